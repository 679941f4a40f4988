// mathml/values/PadAttrVal.cpp: padded lengths with their pseudo-units and named spaces, and the
// frame-spacing pair.

#include "mathml/values/PadAttrVal.h"

#include "mathml/values/LengthParser.h"
#include "mathml/values/ListAttrVal.h"

#include "framework/text/String.h"
#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

#include <cmath>
#include <string_view>

namespace Ulvo {

namespace {

// Reads and prints signed lengths that may refer to a dimension or a named space, and pairs of
// plain lengths. A padded length is parsed in stages: the number with its sign, an optional
// percent sign, then one word that must account for all remaining text. The order of the words in
// this table is a rule both directions rely on: an index here is the EDimension value from kWidth
// to kDepth. The pair instead splits its text into tokens and hands one to each of its two
// members.
constexpr const char16_t* kPseudoUnits[] = {u"width", u"lspace", u"height", u"depth"};

// The text without the white space at its end.
std::u16string_view TrimEnd(const char16_t* text) {
  // The view points into the caller's text and is valid only as long as that buffer.
  std::u16string_view view(text);
  while (!view.empty() && IsWSpace(view.back())) view.remove_suffix(1);
  return view;
}

// The index found is returned as the dimension, so "depth" gives 3. kVoffset has no word and never
// comes from text.
int32_t FindPseudoUnit(std::u16string_view rest) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPseudoUnits)); ++i) {
    if (rest == std::u16string_view(kPseudoUnits[i])) return i;
  }
  return CPadNamedspaceAttrVal::kNone;
}

// The padding named space that makes up the whole rest; false for anything else.
bool FindWholeNamedSpace(std::u16string_view rest, uint32_t& value) {
  CWString name;
  CWString text(rest);
  if (!FindNamedSpaceByPrefix(text.GetText(), value) || !GetNamedSpaceName(value, name)) return false;
  // The lookup accepts a name at the start of the text, so the lengths are compared:
  // "thinmathspacex" has 14 units against 13 for the name and is refused.
  return static_cast<size_t>(name.GetLength()) == rest.size();
}

}  // namespace

void CPadNamedspaceAttrVal::ToText(CWString& out) const {
  CReqNamedspaceAttrVal::ToText(out);
  // A "+0" that lost its sign would set the dimension to nought instead of adding nothing.
  if (m_increment && GetLength() && !std::signbit(GetPadNumber())) out.Insert(u"+", 0);
  // The range check also guards the table index: kVoffset is 4, one past the last word, and prints
  // no pseudo-unit.
  if (m_referenceDimension >= kWidth && m_referenceDimension <= kDepth) {
    out.AppendChar(u' ');
    out.Append(kPseudoUnits[m_referenceDimension]);
  } else if (m_referenceDimension == kNone && m_namedSpaceUnit != 0) {
    CWString name;
    if (GetNamedSpaceName(m_namedSpaceUnit, name)) {
      out.AppendChar(u' ');
      out.Append(name);
    }
  }
}

// "+50% depth" holds 50 with the percent unit, sets dimension 3 and, because of the sign, becomes
// an increment. A minus sign makes an increment as well.
EAttrParse CPadNamedspaceAttrVal::Parse(const char16_t* text) {
  Reset();
  auto length = std::make_unique<CReqDistanceAttrVal>();
  CLengthParseResult result;
  if (length->ParseText(text, false, result) != kAttrValid) return kAttrInvalid;
  // The number is read before the pointer is moved into Hold, since length is null afterwards.
  double number = length->GetNumber();
  Hold(std::move(length), true);

  // Only a bare number leaves a rest: a unit must make up the whole rest of the text.
  const char16_t* rest = SkipWSpace(text + result.consumed);
  if (*rest == u'%') {
    SetDistance(number, &CDistanceUnit::kPercentNorm);
    rest = SkipWSpace(rest + 1);
  }
  std::u16string_view restText = TrimEnd(rest);
  if (!restText.empty()) {
    int32_t dimension = FindPseudoUnit(restText);
    uint32_t namedSpace = 0;
    if (dimension != kNone) {
      m_referenceDimension = dimension;
    } else if (FindWholeNamedSpace(restText, namedSpace)) {
      m_namedSpaceUnit = namedSpace;
    } else {
      // The length is already held at this point, so it has to be dropped again for the failed
      // value to end up not set.
      Reset();
      return kAttrInvalid;
    }
  }
  m_increment = result.plusSign || result.minusSign;
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CPadNamedspaceAttrVal::Clone() const {
  return std::make_unique<CPadNamedspaceAttrVal>(*this);
}

void CPadNamedspaceAttrVal::Reset() {
  m_referenceDimension = kNone;
  m_increment = false;
  m_namedSpaceUnit = 0;
  CReqNamedspaceAttrVal::Reset();
}

void CPadNamedspaceAttrVal::SetPadDistance(double number, const CDistanceUnit* unit, bool increment,
                                           int32_t referenceDimension) {
  SetDistance(number, unit);
  m_increment = increment;
  m_referenceDimension = referenceDimension;
}

const char* PadDimensionName(int32_t dimension) {
  constexpr const char* kNames[] = {"padWidth", "padLeftSpace", "padAscent", "padDescent", "padVoffset"};
  // Unlike the word table, this one includes kVoffset. The check also catches kNone, which is -1.
  if (dimension < 0 || dimension >= static_cast<int32_t>(std::size(kNames))) return "(none)";
  return kNames[dimension];
}

void CDualNamedspaceAttrVal::ToText(CWString& out) const {
  out.Clear();
  m_first.ToText(out);
  // The second length gets a buffer of its own because ToText may replace what its argument holds,
  // which would lose the first.
  CWString second;
  m_second.ToText(second);
  out.AppendChar(u' ');
  out.Append(second);
}

// The pair is marked as set only after both members parse. Tokens are split before any length is
// read, so "1 em" offers "1" to the first and "em" to the second.
EAttrParse CDualNamedspaceAttrVal::Parse(const char16_t* text) {
  CAttrValue::Reset();
  const char16_t* cursor = text;
  CWString token;
  if (!NextListToken(cursor, token)) return kAttrInvalid;
  if (EAttrParse result = m_first.Parse(token.GetText()); result != kAttrValid) return result;
  if (!NextListToken(cursor, token)) return kAttrInvalid;
  if (EAttrParse result = m_second.Parse(token.GetText()); result != kAttrValid) return result;
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CDualNamedspaceAttrVal::Clone() const {
  return std::make_unique<CDualNamedspaceAttrVal>(*this);
}

}  // namespace Ulvo
