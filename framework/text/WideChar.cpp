// framework/text/WideChar.cpp: UTF-16 counterparts of the C library's wide-character functions.

#include "framework/text/WideChar.h"

namespace Ulvo {

size_t WcsLen(const char16_t* text) {
  if (!text) return 0;
  const char16_t* p = text;
  while (*p) ++p;
  return static_cast<size_t>(p - text);
}

int WcsCmp(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int WcsNCmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    if (*a != *b || !*a) return static_cast<int>(*a) - static_cast<int>(*b);
  }
  return 0;
}

const char16_t* WcsStr(const char16_t* text, const char16_t* part) {
  if (!text || !part) return nullptr;
  if (!*part) return text;
  size_t n = WcsLen(part);
  for (; *text; ++text) {
    if (*text == *part && WcsNCmp(text, part, n) == 0) return text;
  }
  return nullptr;
}

const char16_t* WcsChr(const char16_t* text, char16_t c) {
  if (!text) return nullptr;
  for (;; ++text) {
    if (*text == c) return text;
    if (!*text) return nullptr;
  }
}

bool IsWSpace(char16_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

char16_t ToWLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
char16_t ToWUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace Ulvo
