// mathml/values/ListAttrVal.cpp: the list splitters, the separator characters, the groups of
// group alignments and the table alignment with its row.

#include "mathml/values/ListAttrVal.h"

#include "mathml/internal/NumberText.h"

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

namespace Ulvo {

namespace {

// Turns attribute text into list values and back. The two splitters move a cursor owned by the
// caller forward on each call, so the Parse methods loop on them until they answer false and then
// decide from what was gathered and from where the cursor stopped. The notation list also keeps
// the words themselves, so its text can hold more than its elements. The table alignment is no
// list, but reads its keyword and row with the same splitter.
bool IsListSeparator(char16_t c) { return c == u',' || IsWSpace(c); }

const char16_t* SkipSeparators(const char16_t* p) {
  while (*p && IsListSeparator(*p)) ++p;
  return p;
}

}  // namespace

// A run of separators counts as one, so no token is ever empty: "a, b" gives "a", then "b", then
// false, and ",,a" gives just "a".
bool NextListToken(const char16_t*& cursor, CWString& token) {
  token.Clear();
  cursor = SkipSeparators(cursor);
  if (*cursor == 0) return false;
  const char16_t* start = cursor;
  while (*cursor && !IsListSeparator(*cursor)) ++cursor;
  token.Assign(start, static_cast<int>(cursor - start));
  return true;
}

// "{}" answers true with an empty token; refusing an empty group is left to the parser of the
// group.
bool NextGroupToken(const char16_t*& cursor, CWString& token) {
  token.Clear();
  cursor = SkipSeparators(cursor);
  if (*cursor != u'{') return false;
  const char16_t* start = ++cursor;
  while (*cursor && *cursor != u'}') ++cursor;
  token.Assign(start, static_cast<int>(cursor - start));
  if (*cursor == 0) return false;
  // The cursor must pass the "}", or the next call would stop on it and answer false.
  ++cursor;
  return true;
}

CMultiCharAttrVal::CMultiCharAttrVal(const CCharAttrVal& element) : TListAttrVal(element) {}

void CMultiCharAttrVal::ToText(CWString& out) const {
  out.Clear();
  if (!IsSet()) return;
  // Nothing is put between the characters, because Parse would read a blank back as one more
  // separator.
  for (const CCharAttrVal& element : m_elements) {
    if (element.GetValue() != 0) out.AppendChar(element.GetValue());
  }
}

// The text is not split into tokens, since blanks and commas are themselves values here: ", ;"
// gives three elements. MarkSet is called directly because emplace_back bypasses Append and the
// empty text must count as set too.
EAttrParse CMultiCharAttrVal::Parse(const char16_t* text) {
  Clear();
  for (const char16_t* p = text; *p; ++p) m_elements.emplace_back(*p);
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CMultiCharAttrVal::Clone() const { return std::make_unique<CMultiCharAttrVal>(*this); }

void CGroupAlignListListAttrVal::ToText(CWString& out) const {
  out.Clear();
  CWString group;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    if (i > 0) out.AppendChar(u' ');
    m_elements[i].ToText(group);
    // An empty group gets no braces, as "{}" would be refused when read back.
    if (group.IsEmpty()) continue;
    out.AppendChar(u'{');
    out.Append(group);
    out.AppendChar(u'}');
  }
}

EAttrParse CGroupAlignListListAttrVal::Parse(const char16_t* text) {
  Clear();
  const char16_t* cursor = text;
  CWString token;
  while (NextGroupToken(cursor, token)) {
    TGroupAlignList group;
    if (EAttrParse result = group.Parse(token.GetText()); result != kAttrValid) return result;
    Append(group);
  }
  // The loop ends at the end of the text, at an unclosed group or at a character other than "{".
  // The first two leave the cursor at the end: "{left} {right" is valid with one group. For "left"
  // it rests on the "l", which makes the text invalid.
  return *SkipSeparators(cursor) == 0 ? kAttrValid : kAttrInvalid;
}

std::unique_ptr<CAttrValue> CGroupAlignListListAttrVal::Clone() const {
  return std::make_unique<CGroupAlignListListAttrVal>(*this);
}

void CTableAlignAttrVal::ToText(CWString& out) const {
  TEnumAttrVal::ToText(out);
  if (m_row == 0) return;
  char16_t digits[34];
  out.AppendChar(u' ');
  out.Append(IntToWString(m_row, digits, 10));
}

void CNotationListAttrVal::ToText(CWString& out) const {
  // The words take precedence over the elements, so unknown and repeated words come back as they
  // were read.
  if (m_words.IsEmpty()) {
    KnownToText(out);
    return;
  }
  out = m_words;
}

EAttrParse CNotationListAttrVal::Parse(const char16_t* text) {
  Clear();
  m_words.Clear();
  const char16_t* cursor = text;
  CWString token;
  while (NextListToken(cursor, token)) {
    if (!m_words.IsEmpty()) m_words.AppendChar(u' ');
    m_words.Append(token);
    TEnumAttrVal<CNotation> element;
    // An unknown word has already joined m_words above, so it is only left out of the elements.
    if (element.Parse(token.GetText()) == kAttrValid) Add(element);
  }
  // The words decide, not the elements: a text of unknown words alone is valid and gives an empty
  // list. Add does not mark the value as set, hence the call that follows.
  if (m_words.IsEmpty()) return kAttrInvalid;
  MarkSet();
  return kAttrValid;
}

namespace {

// One arrow has two names.
uint32_t DrawnNotation(uint32_t value) {
  // The mapping serves comparison only; the element stored in the list keeps its own value.
  return value == CNotation::kNorthEastArrow ? static_cast<uint32_t>(CNotation::kUpDiagonalArrow) : value;
}

bool IsDiagonalStrike(uint32_t value) {
  return value == CNotation::kUpDiagonalStrike || value == CNotation::kDownDiagonalStrike;
}

}  // namespace

// Up strike, box, down strike is stored as up strike, down strike, box. The position starts at the
// end and moves only when a different diagonal strike is found; a notation already drawn returns
// before anything is inserted.
void CNotationListAttrVal::Add(const TEnumAttrVal<CNotation>& notation) {
  const uint32_t drawn = DrawnNotation(notation.GetValue());
  auto at = m_elements.end();
  for (auto it = m_elements.begin(); it != m_elements.end(); ++it) {
    const uint32_t before = DrawnNotation(it->GetValue());
    if (before == drawn) return;
    if (IsDiagonalStrike(drawn) && IsDiagonalStrike(before)) at = it + 1;
  }
  m_elements.insert(at, notation);
}

std::unique_ptr<CAttrValue> CNotationListAttrVal::Clone() const {
  return std::make_unique<CNotationListAttrVal>(*this);
}

EAttrParse CTableAlignAttrVal::Parse(const char16_t* text) {
  const char16_t* cursor = text;
  CWString token;
  if (!NextListToken(cursor, token)) return kAttrInvalid;
  // A keyword that fails returns before m_row is touched, so the former row stays.
  if (EAttrParse result = TEnumAttrVal::Parse(token.GetText()); result != kAttrValid) return result;
  // A text without a row means row 0, also when the value held another one before.
  m_row = 0;
  if (!NextListToken(cursor, token)) return kAttrValid;
  NumberText::TScan<int32_t> row = NumberText::ScanInt32(token.GetText());
  if (row.outOfRange) return kAttrOutOfRange;
  // The number must fill the whole token, so "2x" is invalid. The row is then left at 0, although
  // the keyword has already been read.
  if (!row.found || *row.end != 0) return kAttrInvalid;
  m_row = row.value;
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CTableAlignAttrVal::Clone() const { return std::make_unique<CTableAlignAttrVal>(*this); }

// Each of these definitions pairs with an extern declaration in the header, which keeps other
// sources from instantiating the members that are not inline. A type added to one list must be
// added to the other, or linking can fail.
template class TListAttrVal<CBoolAttrVal>;
template class TListAttrVal<CCharAttrVal>;
template class TListAttrVal<CReqNamedspaceAttrVal>;
template class TListAttrVal<TDistanceAndEnumAttrVal<CColWidth, 0>>;
template class TListAttrVal<TEnumAttrVal<CCrossout>>;
template class TListAttrVal<TEnumAttrVal<CGroupAlign>>;
template class TListAttrVal<TEnumAttrVal<CHAlign>>;
template class TListAttrVal<TEnumAttrVal<CLineStyle>>;
template class TListAttrVal<TEnumAttrVal<CNotation>>;
template class TListAttrVal<TEnumAttrVal<CVAlign>>;
template class TListAttrVal<TGroupAlignList>;

}  // namespace Ulvo
