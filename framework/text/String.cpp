// framework/text/String.cpp: the narrow/wide conversions, list items and comparisons of the
// framework strings.

#include "framework/text/String.h"

#include <cstring>

#include "framework/text/CodePage.h"
#include "framework/text/Format.h"
#include "framework/text/WideChar.h"

namespace Ulvo {

// Converts between UTF-8 narrow and UTF-16 wide strings, builds comma-separated lists, and
// compares and joins strings. Both conversions clear the target, measure the result, then encode
// into a buffer of that size plus a terminator. The free helpers at the end wrap those
// conversions.
void CString::AssignWide(const char16_t* text) { AssignWide(text, static_cast<int>(WcsLen(text))); }

void CString::AssignWide(const char16_t* text, int n) {
  // Clearing comes before the text is read, so the text must not point into this string's own
  // characters.
  Clear();
  if (!text || n <= 0) return;
  // Units and bytes differ: a lone U+00E9 is one unit but two bytes, so the buffer takes 3.
  size_t bytes = Utf8LengthOfUtf16(text, static_cast<size_t>(n));
  {
    CBuffer buffer(*this, static_cast<int>(bytes) + 1);
    Utf16ToUtf8(text, static_cast<size_t>(n), buffer, bytes + 1);
  }
}

void CWString::AssignMultiByte(const char* text, int encoding) {
  AssignMultiByte(text, text ? static_cast<int>(std::strlen(text)) : 0, encoding);
}

void CWString::AssignMultiByte(const char* text, int n, int encoding) {
  // Null text, a length of zero or less, or an unsupported encoding therefore leaves the string
  // empty.
  Clear();
  if (!text || n <= 0) return;
  // The system code page is UTF-8 on this platform, so both encodings decode the same way.
  if (encoding != kSystemCodePage && encoding != kUtf8) return;
  size_t units = Utf16LengthOfUtf8(text, static_cast<size_t>(n));
  {
    CBuffer buffer(*this, static_cast<int>(units) + 1);
    Utf8ToUtf16(text, static_cast<size_t>(n), buffer, units + 1);
  }
}

void CWString::AppendListItem(const char16_t* format, va_list args) {
  if (!IsEmpty()) Append(u", ");
  CWString item;
  item.FormatV(format, args);
  // The length covers the whole string, not its last line: at 72 characters with the separator, an
  // 8-character item stays and a 9-character one breaks. Past 80, each further item starts a new
  // line.
  if (item.GetLength() + GetLength() > 80) Append(u"\n  ");
  Append(item);
}

void CWString::AppendListItemFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  AppendListItem(format, args);
  va_end(args);
}

bool operator==(const CString& a, const CString& b) { return a.View() == b.View(); }
// A null pointer compares equal to an empty string.
bool operator==(const CString& a, const char* b) { return a.View() == std::string_view(b ? b : ""); }
std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.View() <=> b.View(); }
bool operator==(const CWString& a, const CWString& b) { return a.View() == b.View(); }
bool operator==(const CWString& a, const char16_t* b) {
  return a.View() == std::u16string_view(b ? b : u"");
}
// Orders by code unit, not code point: U+10000, stored as D800 DC00, sorts before U+FFFD.
std::strong_ordering operator<=>(const CWString& a, const CWString& b) { return a.View() <=> b.View(); }

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CWString operator+(const CWString& a, const CWString& b) {
  CWString r(a);
  r += b;
  return r;
}
CWString operator+(const CWString& a, const char16_t* b) {
  CWString r(a);
  r += b;
  return r;
}

CWString ToWString(const char* text) {
  CWString w;
  w.AssignMultiByte(text, CWString::kUtf8);
  return w;
}

CString ToCString(const char16_t* text) {
  CString s;
  s.AssignWide(text);
  return s;
}

}  // namespace Ulvo
