// mathml/values/ScalarAttrVal.cpp: parsing and printing of the scalar attribute values.

#include "mathml/values/ScalarAttrVal.h"

#include "mathml/internal/NumberText.h"

#include "framework/text/StringUtils.h"

namespace Ulvo {

namespace {

// Converts the scalar values to and from text. Parsing of booleans and numbers clears the set flag
// first and raises it only when the whole text is accepted, so after a failure the flag, not the
// stored value, tells the outcome. Characters and strings accept whatever they are given. The
// integer kinds share one routine, and the signed and non-negative ones add their own step before
// or after it.
bool Equals(const char16_t* text, const char16_t* keyword) {
  while (*keyword && *text == *keyword) ++text, ++keyword;
  return *text == 0 && *keyword == 0;
}

// Without decimals when the number is a 32-bit integer, else with two.
void FormatDouble(double value, CWString& out) {
  // 3 prints as "3" and 2.5 as "2.50"; 2147483648 is one beyond the 32-bit range and prints as
  // "2147483648.00".
  NumberText::FormatFixed(value, NumberText::IsInt32Value(value) ? 0 : 2, out);
}

void FormatInt(int32_t value, CWString& out) {
  // The longest result, "-2147483648", takes 11 units and a terminator.
  char16_t digits[34];
  out.Assign(IntToWString(value, digits, 10));
}

}  // namespace

void CBoolAttrVal::ToText(CWString& out) const { out.Assign(m_value ? u"true" : u"false"); }

EAttrParse CBoolAttrVal::Parse(const char16_t* text) {
  Reset();
  if (Equals(text, u"true")) {
    m_value = true;
  } else if (Equals(text, u"false")) {
    m_value = false;
  } else {
    // The match is exact, so "True" and "true " end here. m_value keeps its former content, but
    // the value is no longer set.
    return kAttrInvalid;
  }
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CBoolAttrVal::Clone() const { return std::make_unique<CBoolAttrVal>(*this); }

void CDoubleAttrVal::ToText(CWString& out) const {
  // 2.999 would print "3.00", which reads back as 3 and prints "3": print what reads back into
  // itself.
  NumberText::FormatStable(m_value, FormatDouble, out);
}

EAttrParse CDoubleAttrVal::Parse(const char16_t* text) {
  Reset();
  NumberText::TScan<double> scan = NumberText::ScanDouble(text);
  // The number is stored before the checks: "1.5x" leaves 1.5 behind, yet answers kAttrInvalid and
  // stays not set.
  m_value = scan.value;
  if (scan.outOfRange) return kAttrOutOfRange;
  if (*scan.end != 0) return kAttrInvalid;
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CDoubleAttrVal::Clone() const { return std::make_unique<CDoubleAttrVal>(*this); }

void CCharAttrVal::ToText(CWString& out) const {
  out.Clear();
  if (m_value != 0) out.AppendChar(m_value);
}

EAttrParse CCharAttrVal::Parse(const char16_t* text) {
  // For the empty text this reads the terminator, which is the NUL that ToText leaves out.
  m_value = text[0];
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CCharAttrVal::Clone() const { return std::make_unique<CCharAttrVal>(*this); }

void CIntAttrVal::ToText(CWString& out) const { FormatInt(m_value, out); }

EAttrParse CIntAttrVal::ParseInteger(const char16_t* text) {
  Reset();
  NumberText::TScan<int32_t> scan = NumberText::ScanInt32(text);
  m_value = scan.value;
  if (scan.outOfRange) return kAttrOutOfRange;
  // The scan must have reached the terminator, so "12 " is refused for its trailing blank.
  if (*scan.end != 0) return kAttrInvalid;
  MarkSet();
  return kAttrValid;
}

EAttrParse CIntAttrVal::Parse(const char16_t* text) { return ParseInteger(text); }

std::unique_ptr<CAttrValue> CIntAttrVal::Clone() const { return std::make_unique<CIntAttrVal>(*this); }

void CSignedIntAttrVal::ToText(CWString& out) const {
  FormatInt(m_value, out);
  // A "+" before a negative number (possible only through the constructor) would not read back.
  if (m_signMode == kPlus && m_value >= 0) out.Insert(u"+", 0);
  // A negative number already carries its "-", so only zero needs one added: without it "-0" would
  // print as "0" and read back with no sign.
  if (m_signMode == kMinus && m_value == 0) out.Insert(u"-", 0);
}

EAttrParse CSignedIntAttrVal::Parse(const char16_t* text) {
  // The sign is taken from the text because the number alone cannot tell "+1" from "1". The mode
  // is stored even when the number then fails to parse.
  m_signMode = text[0] == u'+' ? kPlus : text[0] == u'-' ? kMinus : kNoSign;
  return ParseInteger(text);
}

std::unique_ptr<CAttrValue> CSignedIntAttrVal::Clone() const { return std::make_unique<CSignedIntAttrVal>(*this); }

EAttrParse CPosIntAttrVal::Parse(const char16_t* text) {
  EAttrParse result = ParseInteger(text);
  if (result != kAttrValid || m_value >= 0) return result;
  // ParseInteger has already marked "-3" as set, so the flag is cleared again. A number below the
  // 32-bit range has returned earlier with kAttrOutOfRange.
  Reset();
  return kAttrInvalid;
}

std::unique_ptr<CAttrValue> CPosIntAttrVal::Clone() const { return std::make_unique<CPosIntAttrVal>(*this); }

EAttrParse CPosIntAttrVal::SetValue(int32_t value) {
  // A refused negative number is still stored; only the cleared flag shows that it does not count.
  m_value = value;
  if (value < 0) {
    Reset();
    return kAttrInvalid;
  }
  MarkSet();
  return kAttrValid;
}

void CStringAttrVal::ToText(CWString& out) const { out.Assign(m_text); }

EAttrParse CStringAttrVal::Parse(const char16_t* text) {
  m_text.Assign(text);
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CStringAttrVal::Clone() const { return std::make_unique<CStringAttrVal>(*this); }

void CErrorAttrVal::ToText(CWString& out) const {
  // The error code is not part of the text: attribute "width" with text "abc" prints "width=abc".
  out.Assign(m_attributeName);
  out.AppendChar(u'=');
  out.Append(m_text);
}

// The record is left as it was, including its set flag.
EAttrParse CErrorAttrVal::Parse(const char16_t*) { return kAttrInvalid; }

std::unique_ptr<CAttrValue> CErrorAttrVal::Clone() const { return std::make_unique<CErrorAttrVal>(*this); }

}  // namespace Ulvo
