// mathml/input/XmlName.cpp: XML name characters.

#include "mathml/input/XmlName.h"

namespace Ulvo {

namespace {

// The letter test, fixed instead of the locale's: ASCII letters and, above the ranges the
// start test lists itself, the letter blocks of XML's name rules.
bool IsLetter(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  return (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

// A start character followed by name characters, by the tests given.
template <class FStart, class FName>
bool IsNameOf(std::u16string_view text, FStart isStart, FName isName) {
  if (text.empty() || !isStart(text.front())) return false;
  for (char16_t c : text.substr(1)) {
    if (!isName(c)) return false;
  }
  return true;
}

}  // namespace

bool IsXmlNameStartChar(char16_t c) {
  if (IsLetter(c) || c == u'_') return true;
  if (c >= 0x00C0 && c <= 0x02FF) return c != 0x00D7 && c != 0x00F7;
  if (c >= 0x0370 && c <= 0x1FFF) return c != 0x037E;
  return false;
}

bool IsXmlNameChar(char16_t c) {
  return IsXmlNameStartChar(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || (c >= 0x0300 && c <= 0x036F) ||
         c == 0x203F || c == 0x2040;
}

bool IsXmlName(std::u16string_view text) { return IsNameOf(text, IsXmlNameStartChar, IsXmlNameChar); }

bool IsReaderXmlName(std::u16string_view text) {
  const auto start = [](char16_t c) { return c < 0x80 ? IsXmlNameStartChar(c) : IsReaderNameStartCharBeyondAscii(c); };
  const auto name = [](char16_t c) { return c < 0x80 ? IsXmlNameChar(c) : IsReaderNameCharBeyondAscii(c); };
  return IsNameOf(text, start, name);
}

}  // namespace Ulvo
