// mathml/values/DistanceAttrVal.cpp: the length values, their parsing modes and the printing of
// a length with as many decimals as it needs.

#include "mathml/values/DistanceAttrVal.h"

#include "mathml/internal/LengthText.h"
#include "mathml/internal/NumberText.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/LengthParser.h"

#include "framework/text/String.h"
#include "framework/text/StringUtils.h"

#include <cmath>
#include <string_view>

namespace Ulvo {

namespace LengthText {

namespace {

// Reads, holds and prints lengths, alone or as one choice beside named spaces and keywords. Text
// passes through a chain of attempts (a keyword where the class has one, a named space, a negative
// named space, then a number with a unit), and the first that succeeds is kept as an owned inner
// value. A flag stored with it says whether it is a length; the getters cast by that flag, so the
// two must change together. Printing goes through the inner value to the decimal formatter. Some
// keywords stand for lengths and take their numbers from tables.
void FormatOnce(double x, CWString& out) {
  if (NumberText::IsInt32Value(x)) {
    NumberText::FormatFixed(x, 0, out);
    return;
  }
  double magnitude = std::fabs(x);
  // Leading decimals: enough to reach the first significant digit.
  int leading = 1;
  // For 0.0625 the loop steps from 0.1 to 0.01 and stops with leading at 2. A magnitude below
  // about 1e-14 runs into the limit of 15 and is printed without decimals.
  for (double t = 0.1; t > magnitude && leading < 15; t /= 10) ++leading;
  if (leading == 15) {
    NumberText::FormatFixed(x, 0, out);
    return;
  }
  // At most three more, while the scaled number's fraction exceeds the tolerance.
  int further = 0;
  double scale = std::pow(10.0, leading);
  double tolerance = 0.001;
  // The tolerance grows with the scale, so it stands for the same absolute remainder in each
  // round. 0.0625 scales to 6.25, 62.5 and 625, which gives two further decimals and "0.0625";
  // 0.1234567 uses all three and prints "0.1235".
  while (further < 3) {
    double scaled = magnitude * scale;
    if (!(scaled - std::floor(scaled) > tolerance)) break;
    scale *= 10;
    tolerance *= 10;
    ++further;
  }
  NumberText::FormatFixed(x, leading + further, out);
  // Rounding may leave zeros behind ("0.10", "1.0"); without them the text reads back into
  // a number that prints the same.
  int length = out.GetLength();
  while (length > 0 && out[length - 1] == u'0') --length;
  // At least one decimal was requested, so the zero loop stops at the point and cannot eat zeros
  // of the integer part: 9.99999 is rounded to "10.0000", cut to "10." and ends as "10".
  if (length > 0 && out[length - 1] == u'.') --length;
  out.Delete(length, out.GetLength() - length);
}

}  // namespace

void FormatNumber(double x, CWString& out) {
  // The tolerance test looks at the binary fraction, so a number's printed text may choose
  // fewer decimals for itself; print what reads back into itself.
  NumberText::FormatStable(x, FormatOnce, out);
}

// The text must be the pointer that was given to the parser, because the consumed count is an
// offset from it.
bool RestIsSpace(const char16_t* text, const CLengthParseResult& result) {
  return *SkipWSpace(text + result.consumed) == 0;
}

}  // namespace LengthText

// CReqDistanceAttrVal

void CReqDistanceAttrVal::ToText(CWString& out) const {
  LengthText::FormatNumber(m_number, out);
  // The null checks cover a unit passed unchecked to the constructor and kHpt, which has no parse
  // name. kTimesNorm has an empty one, so 2 "x norm" prints as "2".
  if (!m_bareZero && m_unit && m_unit->GetParseName()) out.Append(m_unit->GetParseName());
}

EAttrParse CReqDistanceAttrVal::Parse(const char16_t* text) { return ParseText(text, true); }

std::unique_ptr<CAttrValue> CReqDistanceAttrVal::Clone() const {
  return std::make_unique<CReqDistanceAttrVal>(*this);
}

EAttrParse CReqDistanceAttrVal::SetDistance(double number, const CDistanceUnit* unit) {
  m_number = number;
  // A null unit becomes kTimesNorm here, which keeps GetUnit from answering null after this call.
  m_unit = unit ? unit : &CDistanceUnit::kTimesNorm;
  MarkSet();
  return kAttrValid;
}

EAttrParse CReqDistanceAttrVal::ParseText(const char16_t* text, bool strict, CLengthParseResult& result) {
  Reset();
  m_bareZero = false;
  // The parser fills locals, so when it fails the old number and unit stay in the fields while the
  // value is no longer set.
  double number = 0;
  const CDistanceUnit* unit = nullptr;
  if (!ParseNumberAndUnit(text, number, unit, result, strict)) return kAttrInvalid;
  m_number = number;
  m_unit = unit;
  m_bareZero = result.unitlessZero;
  MarkSet();
  return kAttrValid;
}

EAttrParse CReqDistanceAttrVal::ParseText(const char16_t* text, bool strict) {
  CLengthParseResult result;
  EAttrParse parsed = ParseText(text, strict, result);
  if (parsed != kAttrValid) return parsed;
  if (LengthText::RestIsSpace(text, result)) return kAttrValid;
  // The inner parse has already stored the number and marked the value set, so trailing text has
  // to undo that mark.
  Reset();
  return kAttrInvalid;
}

// CNegativeSpaceAttrVal

namespace {

constexpr std::u16string_view kNegativePrefix = u"negative";
// ToText hands data() to Assign without a length, and a string_view alone does not promise a
// terminator.
static_assert(kNegativePrefix.data()[kNegativePrefix.size()] == 0);

}  // namespace

CNegativeSpaceAttrVal::CNegativeSpaceAttrVal(uint32_t namedspace) : m_namedspace(namedspace) {
  // The cast comes before the minus sign because negating the unsigned number would wrap around.
  // Number 3 gives -3/18, about -0.167 em.
  SetDistance(-static_cast<double>(namedspace) / 18, &CDistanceUnit::kEm);
}

void CNegativeSpaceAttrVal::ToText(CWString& out) const {
  const char16_t* name = FindEnumKeyword(CNamedspace::GetRecords(), m_namedspace);
  // Number 0 marks a value that was read as an ordinary length; a number without a keyword record
  // also falls back to the length text.
  if (m_namedspace == 0 || name == nullptr) {
    CReqDistanceAttrVal::ToText(out);
    return;
  }
  out.Assign(kNegativePrefix.data());
  out.Append(name);
}

EAttrParse CNegativeSpaceAttrVal::Parse(const char16_t* text) {
  // The number is replaced before the length is tried, so an earlier name is forgotten even when
  // the text turns out to be invalid.
  m_namedspace = Find(text);
  if (m_namedspace == 0) return CReqDistanceAttrVal::Parse(text);
  return SetDistance(-static_cast<double>(m_namedspace) / 18, &CDistanceUnit::kEm);
}

std::unique_ptr<CAttrValue> CNegativeSpaceAttrVal::Clone() const {
  return std::make_unique<CNegativeSpaceAttrVal>(*this);
}

uint32_t CNegativeSpaceAttrVal::Find(const char16_t* text) {
  const std::u16string_view view(text);
  if (!view.starts_with(kNegativePrefix)) return 0;
  TEnumAttrVal<CNamedspace> name;
  // What follows the prefix must itself parse as a CNamedspace keyword. 0 can mean "not found"
  // because the named spaces are numbered from 1.
  return name.Parse(text + kNegativePrefix.size()) == kAttrValid ? name.GetValue() : 0;
}

// CEnumDistAttrVal

CEnumDistAttrVal::~CEnumDistAttrVal() = default;

CEnumDistAttrVal::CEnumDistAttrVal(double number, const CDistanceUnit* unit)
    : m_inner(std::make_unique<CReqDistanceAttrVal>(number, unit)), m_isDistance(true) {
  MarkSet();
}

// The inner value is owned, so a copy needs its own. The virtual Clone keeps the inner class, and
// a copied negative space still prints its name. The Clone methods of the derived classes rely on
// this constructor.
CEnumDistAttrVal::CEnumDistAttrVal(const CEnumDistAttrVal& other)
    : CAttrValue(other), m_inner(other.m_inner ? other.m_inner->Clone() : nullptr), m_isDistance(other.m_isDistance) {}

CEnumDistAttrVal& CEnumDistAttrVal::operator=(const CEnumDistAttrVal& other) {
  if (this != &other) {
    CAttrValue::operator=(other);
    m_inner = other.m_inner ? other.m_inner->Clone() : nullptr;
    m_isDistance = other.m_isDistance;
  }
  return *this;
}

void CEnumDistAttrVal::ToText(CWString& out) const {
  if (m_inner) m_inner->ToText(out);
}

EAttrParse CEnumDistAttrVal::Parse(const char16_t* text) { return ParseText(text, true); }

void CEnumDistAttrVal::Reset() {
  m_inner.reset();
  m_isDistance = false;
  CAttrValue::Reset();
}

EAttrParse CEnumDistAttrVal::SetDistance(double number, const CDistanceUnit* unit) {
  // The virtual call reaches the derived Reset, which also drops the keyword flag. Otherwise
  // GetKeyword would later cast the new length to an enumeration value.
  Reset();
  Hold(std::make_unique<CReqDistanceAttrVal>(number, unit), true);
  return kAttrValid;
}

double CEnumDistAttrVal::GetNumber() const {
  const CReqDistanceAttrVal* length = GetLength();
  return length ? length->GetNumber() : 0;
}

const CDistanceUnit* CEnumDistAttrVal::GetNamedUnit() const { return &CDistanceUnit::kTimesNorm; }

const CDistanceUnit* CEnumDistAttrVal::GetUnit() const {
  const CReqDistanceAttrVal* length = GetLength();
  // GetNamedUnit is virtual, so a class whose keywords count in "% font" reports the unit that
  // matches its GetNumber.
  return length ? length->GetUnit() : GetNamedUnit();
}

// Pass true only for a CReqDistanceAttrVal or a class derived from it, since GetLength casts on
// the strength of this flag without checking the type.
void CEnumDistAttrVal::Hold(std::unique_ptr<CAttrValue> inner, bool isDistance) {
  m_inner = std::move(inner);
  m_isDistance = isDistance;
  MarkSet();
}

const CReqDistanceAttrVal* CEnumDistAttrVal::GetLength() const {
  return m_isDistance ? static_cast<const CReqDistanceAttrVal*>(m_inner.get()) : nullptr;
}

// CReqNamedspaceAttrVal

CReqNamedspaceAttrVal::CReqNamedspaceAttrVal(uint32_t namedspace) {
  Hold(std::make_unique<TEnumAttrVal<CNamedspace>>(namedspace), false);
}

EAttrParse CReqNamedspaceAttrVal::Parse(const char16_t* text) { return ParseText(text, false); }

std::unique_ptr<CAttrValue> CReqNamedspaceAttrVal::Clone() const {
  return std::make_unique<CReqNamedspaceAttrVal>(*this);
}

EAttrParse CReqNamedspaceAttrVal::ParseText(const char16_t* text, bool strict) {
  // Each attempt below parses into a fresh object and is held only on success, so invalid text
  // leaves the value empty and unset.
  Reset();
  auto namedspace = std::make_unique<TEnumAttrVal<CNamedspace>>();
  if (namedspace->Parse(text) == kAttrValid) {
    Hold(std::move(namedspace), false);
    return kAttrValid;
  }
  if (const uint32_t negative = CNegativeSpaceAttrVal::Find(text)) {
    // A negative space is held as a length, so IsDistance is true and GetNumber gives its em
    // value, while GetNamedspace refuses it.
    Hold(std::make_unique<CNegativeSpaceAttrVal>(negative), true);
    return kAttrValid;
  }
  auto length = std::make_unique<CReqDistanceAttrVal>();
  if (length->ParseText(text, strict) != kAttrValid) return kAttrInvalid;
  Hold(std::move(length), true);
  return kAttrValid;
}

bool CReqNamedspaceAttrVal::GetNamedspace(uint32_t& namedspace) const {
  if (!IsSet() || IsDistance() || !GetInner()) return false;
  // The inner value may also be a keyword of another enumeration, held by a derived class. The
  // dynamic cast tells it from a named space, and the output argument stays untouched on failure.
  auto* keyword = dynamic_cast<const TEnumAttrVal<CNamedspace>*>(GetInner());
  if (!keyword) return false;
  namedspace = keyword->GetValue();
  return true;
}

uint32_t CReqNamedspaceAttrVal::GetNamedspaceOrZero() const {
  uint32_t namedspace = 0;
  return GetNamedspace(namedspace) ? namedspace : 0;
}

std::unique_ptr<CAttrValue> COptNamedspaceAttrVal::Clone() const {
  return std::make_unique<COptNamedspaceAttrVal>(*this);
}

// TDistanceAndEnumAttrVal

template <class E, int Unused>
TDistanceAndEnumAttrVal<E, Unused>::TDistanceAndEnumAttrVal(uint32_t keyword) : m_isKeyword(true) {
  Hold(std::make_unique<TEnumAttrVal<E>>(keyword), false);
}

template <class E, int Unused>
EAttrParse TDistanceAndEnumAttrVal<E, Unused>::Parse(const char16_t* text) {
  Reset();
  auto keyword = std::make_unique<TEnumAttrVal<E>>();
  // The keywords of E go first, so a word that E shares with the named spaces is taken as E's
  // keyword.
  if (keyword->Parse(text) == kAttrValid) {
    Hold(std::move(keyword), false);
    m_isKeyword = true;
    return kAttrValid;
  }
  // The inherited ParseText knows no keywords of E, so text given to it directly is read only as a
  // named space or a length.
  return CReqNamedspaceAttrVal::ParseText(text, false);
}

template <class E, int Unused>
std::unique_ptr<CAttrValue> TDistanceAndEnumAttrVal<E, Unused>::Clone() const {
  return std::make_unique<TDistanceAndEnumAttrVal>(*this);
}

template <class E, int Unused>
void TDistanceAndEnumAttrVal<E, Unused>::Reset() {
  // The keyword flag may be true only while the inner value is a TEnumAttrVal of E, so it is
  // cleared along with that value.
  m_isKeyword = false;
  CReqNamedspaceAttrVal::Reset();
}

template <class E, int Unused>
double TDistanceAndEnumAttrVal<E, Unused>::GetNumber() const {
  // A held named space is neither a length nor a keyword of E and therefore answers 0.
  if (GetLength()) return CReqNamedspaceAttrVal::GetNumber();
  return m_isKeyword ? EnumToNumber(GetKeyword()) : 0;
}

template <class E, int Unused>
double TDistanceAndEnumAttrVal<E, Unused>::EnumToNumber(uint32_t) const {
  return 0;
}

template <class E, int Unused>
uint32_t TDistanceAndEnumAttrVal<E, Unused>::GetKeyword() const {
  // 0 is also the number of the first keyword, so ask IsKeyword first where the difference
  // matters.
  if (!m_isKeyword) return 0;
  return static_cast<const TEnumAttrVal<E>*>(GetInner())->GetValue();
}

// TDistanceAndNumberEnumAttrVal

template <class E, int S, int Unused>
std::unique_ptr<CAttrValue> TDistanceAndNumberEnumAttrVal<E, S, Unused>::Clone() const {
  return std::make_unique<TDistanceAndNumberEnumAttrVal>(*this);
}

template <class E, int S, int Unused>
bool TDistanceAndNumberEnumAttrVal<E, S, Unused>::IsDistance() const {
  // Named spaces still answer false, so readers go on to GetNamedspace for them.
  return this->CReqNamedspaceAttrVal::IsDistance() || this->IsKeyword();
}

template <class E, int S, int Unused>
const CDistanceUnit* TDistanceAndNumberEnumAttrVal<E, S, Unused>::GetNamedUnit() const {
  return S == 1 ? &CDistanceUnit::kTimesNorm : &CDistanceUnit::kPercentFont;
}

template <class E, int S, int Unused>
double TDistanceAndNumberEnumAttrVal<E, S, Unused>::EnumToNumber(uint32_t keyword) const {
  TKeywordNumbers numbers = GetKeywordNumbers<E>();
  // With CMathSize, keyword 2 gives 1.25 in "x norm"; with CLineThick, keyword 1 gives 7.5 in "%
  // font". A number past the table gives 0.
  return keyword < numbers.size() ? numbers[keyword] : 0;
}

template <>
TKeywordNumbers GetKeywordNumbers<CMathSize>() {
  // The returned span only points at the array, so the array must be static to outlive the call.
  // The same holds for the tables below.
  static constexpr double kNumbers[] = {0.8, 1.0, 1.25};
  return kNumbers;
}

template <>
TKeywordNumbers GetKeywordNumbers<CInfinity>() {
  static constexpr double kNumbers[] = {10000};
  return kNumbers;
}

template <>
TKeywordNumbers GetKeywordNumbers<CCharSpacing>() {
  static constexpr double kNumbers[] = {10, 20, 40};
  return kNumbers;
}

template <>
TKeywordNumbers GetKeywordNumbers<CLineThick>() {
  static constexpr double kNumbers[] = {4, 7.5, 12};
  return kNumbers;
}

// The member bodies are in this source file, so a new enumeration needs a line here and its extern
// twin in the header, or its users will not link.
template class TDistanceAndEnumAttrVal<CCharSpacing>;
template class TDistanceAndEnumAttrVal<CColWidth>;
template class TDistanceAndEnumAttrVal<CIndentShift>;
template class TDistanceAndEnumAttrVal<CInfinity>;
template class TDistanceAndEnumAttrVal<CLineThick>;
template class TDistanceAndEnumAttrVal<CMathSize>;
template class TDistanceAndEnumAttrVal<CTableWidth>;
template class TDistanceAndEnumAttrVal<CVAlignment>;
template class TDistanceAndNumberEnumAttrVal<CCharSpacing, 0>;
template class TDistanceAndNumberEnumAttrVal<CInfinity, 1>;
template class TDistanceAndNumberEnumAttrVal<CLineThick, 0>;
template class TDistanceAndNumberEnumAttrVal<CMathSize, 1>;

}  // namespace Ulvo
