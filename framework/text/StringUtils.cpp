// framework/text/StringUtils.cpp: character tests, ASCII case folding, numbers and hex.

#include "framework/text/StringUtils.h"

#include <cstring>

#include "framework/internal/StringsFile.h"
#include "framework/text/CodePage.h"
#include "framework/text/String.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

inline unsigned char FoldA(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

template <class Ch>
Ch* DigitsInto(uint32_t value, Ch* buffer, int radix, bool negative) {
  if (radix < 2 || radix > 36) radix = 10;
  Ch* p = buffer;
  if (negative) {
    *p++ = '-';
    value = 0u - value;
  }
  Ch digits[33];
  int n = 0;
  do {
    uint32_t d = value % static_cast<uint32_t>(radix);
    digits[n++] = static_cast<Ch>(d < 10 ? '0' + d : 'a' + (d - 10));
    value /= static_cast<uint32_t>(radix);
  } while (value != 0);
  while (n > 0) *p++ = digits[--n];
  *p = 0;
  return buffer;
}

}  // namespace

char16_t NarrowCharToWide(unsigned char byte) {
  // A byte of 0x80 or above is only part of a UTF-8 sequence; on its own it converts to U+FFFD.
  return byte < 0x80 ? byte : kReplacementChar;
}

unsigned char WideCharToNarrow(char16_t unit) {
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  char bytes[4];
  EncodeUtf8(unit, bytes);
  return static_cast<unsigned char>(bytes[0]);
}

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char HexDigit(int n) { return (n >= 0 && n <= 15) ? "0123456789ABCDEF"[n] : '0'; }

void ByteToHex(unsigned char byte, char out[2]) {
  out[0] = HexDigit(byte >> 4);
  out[1] = HexDigit(byte & 0xF);
}

int HexPairValue(const char* text) { return 16 * HexValue(text[0]) + HexValue(text[1]); }

bool IsHexDigit(int c) { return HexValue(c) >= 0; }

bool IsAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameChar(unsigned char c) { return IsAlnum(c) || c == '-' || c == '.' || c == '_'; }

bool IsUnreservedChar(unsigned char c) { return IsNameChar(c) || c == '~'; }

bool IsUrlSafe(unsigned char c) {
  if (c < 33 || c > 126) return false;
  return std::strchr("%:/?#[]@!$&'()*+,;=", c) == nullptr;
}

bool IsIdentifierChar(int c, bool first) {
  if (c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return !first && c >= '0' && c <= '9';
}

int StrICmpAscii(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  while (*p && FoldA(*p) == FoldA(*q)) {
    ++p;
    ++q;
  }
  return static_cast<int>(FoldA(*p)) - static_cast<int>(FoldA(*q));
}

int StrNICmpAscii(const char* a, const char* b, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (; n > 0; --n, ++p, ++q) {
    int d = static_cast<int>(FoldA(*p)) - static_cast<int>(FoldA(*q));
    if (d != 0 || !*p) return d;
  }
  return 0;
}

int WcsICmp(const char16_t* a, const char16_t* b) {
  while (*a && ToWLower(*a) == ToWLower(*b)) {
    ++a;
    ++b;
  }
  return static_cast<int>(ToWLower(*a)) - static_cast<int>(ToWLower(*b));
}

int WcsNICmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n > 0; --n, ++a, ++b) {
    int d = static_cast<int>(ToWLower(*a)) - static_cast<int>(ToWLower(*b));
    if (d != 0 || !*a) return d;
  }
  return 0;
}

const char* StrIStr(const char* text, const char* part) {
  if (!text || !part) return nullptr;
  size_t n = std::strlen(text), m = std::strlen(part);
  if (m > n) return nullptr;
  for (size_t i = 0; i + m <= n; ++i) {
    if (StrNICmpAscii(text + i, part, m) == 0) return text + i;
  }
  return nullptr;
}

const char16_t* WcsIStr(const char16_t* text, const char16_t* part) {
  if (!text || !part) return nullptr;
  size_t n = WcsLen(text), m = WcsLen(part);
  if (m > n) return nullptr;
  for (size_t i = 0; i + m <= n; ++i) {
    if (WcsNICmp(text + i, part, m) == 0) return text + i;
  }
  return nullptr;
}

int FindNameNoCase(const char* const* table, const char* name) {
  if (!table || !name) return -1;
  for (int i = 0; table[i]; ++i) {
    if (StrICmpAscii(table[i], name) == 0) return i;
  }
  return -1;
}

int CountChar(const char* text, char c) {
  int n = 0;
  for (; text && *text; ++text) n += *text == c;
  return n;
}

int CountChar(const char16_t* text, char16_t c) {
  int n = 0;
  for (; text && *text; ++text) n += *text == c;
  return n;
}

const char* FindLineBreak(const char* text) {
  for (; text && *text; ++text) {
    if (*text == '\n' || *text == '\r') return text;
  }
  return nullptr;
}

const char16_t* FindLineBreak(const char16_t* text) {
  for (; text && *text; ++text) {
    if (*text == u'\n' || *text == u'\r') return text;
  }
  return nullptr;
}

const char* SkipSpace(const char* text) {
  while (*text && IsSpaceAscii(*text)) ++text;
  return text;
}

const char16_t* SkipWSpace(const char16_t* text) {
  while (*text && IsWSpace(*text)) ++text;
  return text;
}

char* TrimTrailingSpace(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && IsSpaceAscii(text[n - 1])) text[--n] = 0;
  return text;
}

char16_t* TrimTrailingWSpace(char16_t* text) {
  size_t n = WcsLen(text);
  while (n > 0 && IsWSpace(text[n - 1])) text[--n] = 0;
  return text;
}

char* StrLwrAscii(char* text) {
  for (char* p = text; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  }
  return text;
}

char* StrUprAscii(char* text) {
  for (char* p = text; *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
  }
  return text;
}

char* UIntToDigits(uint32_t value, char* buffer, int radix, bool negative) {
  return DigitsInto(value, buffer, radix, negative);
}

char16_t* UIntToWDigits(uint32_t value, char16_t* buffer, int radix, bool negative) {
  return DigitsInto(value, buffer, radix, negative);
}

char* IntToString(int32_t value, char* buffer, int radix) {
  return DigitsInto(static_cast<uint32_t>(value), buffer, radix, radix == 10 && value < 0);
}

char16_t* IntToWString(int32_t value, char16_t* buffer, int radix) {
  return DigitsInto(static_cast<uint32_t>(value), buffer, radix, radix == 10 && value < 0);
}

int HexTextToBytes(const char* text, unsigned char* out, int maximum) {
  int n = 0;
  while (n < maximum && text[0] && text[1]) {
    int hi = HexValue(text[0]), lo = HexValue(text[1]);
    if (hi < 0 || lo < 0) break;
    out[n++] = static_cast<unsigned char>(hi * 16 + lo);
    text += 2;
  }
  return n;
}

int RewriteWideFormat(const char16_t* format, CWString& newFormat) {
  newFormat.Clear();
  if (!format || !*format) return 0;
  const char16_t* p = format;
  while (*p) {
    if (*p != u'%') {
      newFormat.AppendChar(*p++);
      continue;
    }
    newFormat.AppendChar(*p++);
    while (*p && std::u16string_view(u" !#+-0").find(*p) != std::u16string_view::npos) newFormat.AppendChar(*p++);
    if (*p == u'*') {
      newFormat.AppendChar(*p++);
    } else {
      while (*p >= u'0' && *p <= u'9') newFormat.AppendChar(*p++);
    }
    if (*p == u'.') {
      newFormat.AppendChar(*p++);
      if (*p == u'*') {
        newFormat.AppendChar(*p++);
      } else {
        while (*p >= u'0' && *p <= u'9') newFormat.AppendChar(*p++);
      }
    }
    bool hasL = false;
    if (*p == u'l') {
      hasL = true;
      ++p;
    }
    char16_t conv = *p;
    if (!conv) {
      if (hasL) newFormat.AppendChar(u'l');
      break;
    }
    ++p;
    switch (conv) {
      case u's': newFormat.AppendChar(hasL ? u's' : u'S'); break;
      case u'c': newFormat.AppendChar(hasL ? u'c' : u'C'); break;
      case u'S': if (hasL) newFormat.AppendChar(u'l'); newFormat.AppendChar(u's'); break;
      case u'C': if (hasL) newFormat.AppendChar(u'l'); newFormat.AppendChar(u'c'); break;
      default:
        if (hasL) newFormat.AppendChar(u'l');
        newFormat.AppendChar(conv);
        break;
    }
  }
  return newFormat.GetLength();
}

uint32_t SumBytes(const void* bytes, size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += p[i];
  return sum;
}

const void* FindBytes(const void* buffer, size_t size, const void* pattern, size_t length) {
  if (!buffer || !pattern || length > size) return nullptr;
  const unsigned char* b = static_cast<const unsigned char*>(buffer);
  if (length == 0) return b;
  for (size_t i = 0; i + length <= size; ++i) {
    if (std::memcmp(b + i, pattern, length) == 0) return b + i;
  }
  return nullptr;
}

bool IsValidUtf8(std::string_view text) { return StringsFile::IsValidUtf8(text); }

}  // namespace Ulvo
