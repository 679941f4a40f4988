// framework/text/CodePage.cpp: UTF-8 <-> UTF-16, the system code page of this platform.

#include "framework/text/CodePage.h"

#include <cstring>
#include <new>

#include "framework/text/WideChar.h"

namespace Ulvo {

int32_t DecodeUtf8(const unsigned char* p, const unsigned char* end, int& length) {
  unsigned char b = *p;
  length = 1;
  if (b < 0x80) return b;
  int need;
  uint32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0Fu;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    cp = b & 0x07u;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return kReplacementChar;
  }
  for (int i = 1; i <= need; ++i) {
    if (p + i >= end) {
      length = static_cast<int>(end - p);
      return -1;
    }
    unsigned char c = p[i];
    unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
    if (c < l || c > h) {
      length = i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  length = need + 1;
  return static_cast<int32_t>(cp);
}

int EncodeUtf8(uint32_t cp, char* out) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

namespace {

// Reads one code point from UTF-16; a lone surrogate reads as U+FFFD.
uint32_t NextUtf16(const char16_t*& p, const char16_t* end) {
  uint32_t c = *p++;
  if (IsHighSurrogate(c)) {
    if (p < end && IsLowSurrogate(*p)) return CombineSurrogates(c, *p++);
    return kReplacementChar;
  }
  if (IsLowSurrogate(c)) return kReplacementChar;
  return c;
}

}  // namespace

size_t Utf16LengthOfUtf8(const char* text, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + n;
  size_t units = 0;
  while (p < end) {
    int len;
    int32_t cp = DecodeUtf8(p, end, len);
    if (cp < 0) break;
    units += cp >= 0x10000 ? 2 : 1;
    p += len;
  }
  return units;
}

size_t Utf8LengthOfUtf16(const char16_t* text, size_t n) {
  const char16_t* end = text + n;
  size_t bytes = 0;
  char scratch[4];
  while (text < end) bytes += static_cast<size_t>(EncodeUtf8(NextUtf16(text, end), scratch));
  return bytes;
}

size_t Utf8ToUtf16(const char* text, size_t n, char16_t* out, size_t capacity) {
  if (capacity == 0) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + n;
  size_t w = 0;
  while (p < end) {
    int len;
    int32_t cp = DecodeUtf8(p, end, len);
    if (cp < 0) break;
    if (cp >= 0x10000) {
      if (w + 2 >= capacity) break;
      out[w++] = HighSurrogateOf(static_cast<uint32_t>(cp));
      out[w++] = LowSurrogateOf(static_cast<uint32_t>(cp));
    } else {
      if (w + 1 >= capacity) break;
      out[w++] = static_cast<char16_t>(cp);
    }
    p += len;
  }
  out[w] = 0;
  return w;
}

size_t Utf16ToUtf8(const char16_t* text, size_t n, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  const char16_t* end = text + n;
  size_t w = 0;
  char bytes[4];
  while (text < end) {
    const char16_t* save = text;
    int len = EncodeUtf8(NextUtf16(text, end), bytes);
    if (w + static_cast<size_t>(len) >= capacity) {
      text = save;
      break;
    }
    std::memcpy(out + w, bytes, static_cast<size_t>(len));
    w += static_cast<size_t>(len);
  }
  out[w] = 0;
  return w;
}

int ToWide(const char* text, char16_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 0;
  }
  return static_cast<int>(Utf8ToUtf16(text, std::strlen(text), buffer, static_cast<size_t>(size)));
}

int ToNarrow(const char16_t* text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (!text) {
    buffer[0] = 0;
    return 1;
  }
  return static_cast<int>(Utf16ToUtf8(text, WcsLen(text), buffer, static_cast<size_t>(size))) + 1;
}

char16_t* NewWide(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  size_t units = Utf16LengthOfUtf8(text, n) + 1;
  char16_t* out = new (std::nothrow) char16_t[units];
  if (out) Utf8ToUtf16(text, n, out, units);
  return out;
}

char* NewNarrow(const char16_t* text) {
  if (!text) return nullptr;
  size_t n = WcsLen(text);
  // UTF-8 takes up to three bytes per UTF-16 unit, not two as in a double-byte code page.
  size_t bytes = Utf8LengthOfUtf16(text, n) + 1;
  char* out = new (std::nothrow) char[bytes];
  if (out) Utf16ToUtf8(text, n, out, bytes);
  return out;
}

}  // namespace Ulvo
