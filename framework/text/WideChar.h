// framework/text/WideChar.h: the C library's wide-character functions for UTF-16 text in char16_t
// (wchar_t is 32 bits here and is not used for the system's wide text).
#pragma once

#include <cstddef>

namespace Ulvo {

/// Code units before the terminator; 0 for null.
size_t WcsLen(const char16_t* text);
int WcsCmp(const char16_t* a, const char16_t* b);
int WcsNCmp(const char16_t* a, const char16_t* b, size_t n);
/// First occurrence of `part` in `text`, or null; an empty part is found at the start.
const char16_t* WcsStr(const char16_t* text, const char16_t* part);
const char16_t* WcsChr(const char16_t* text, char16_t c);

/// White space of the wide string functions: the ASCII white space (blank, tab, LF, VT, FF, CR)
/// and the Unicode space separators and line/paragraph separators.
bool IsWSpace(char16_t c);
/// Case mapping of the default locale, which changes the ASCII letters only.
char16_t ToWLower(char16_t c);
char16_t ToWUpper(char16_t c);

/// ASCII white space as the narrow string functions see it.
inline bool IsSpaceAscii(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace Ulvo
