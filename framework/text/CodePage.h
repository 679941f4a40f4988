// framework/text/CodePage.h: conversion between narrow text in the system code page and UTF-16.
// The system code page of this platform is UTF-8 (code page 65001); the other code pages are
// the encodings of the graphics subsystem.
//
// Decoding is strict UTF-8: four-byte sequences become surrogate pairs, and a byte that starts no
// valid sequence (a stray continuation byte, an overlong form, an encoded surrogate, a value
// above U+10FFFF) becomes U+FFFD. A valid sequence cut short by the end of the text ends the
// conversion. Encoding writes a surrogate pair as one four-byte sequence and a lone surrogate as
// U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Ulvo {

inline constexpr uint32_t kCodePageUtf8 = 65001;
inline constexpr char16_t kReplacementChar = 0xFFFD;

inline constexpr bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
/// The code point of a high and a low surrogate.
inline constexpr uint32_t CombineSurrogates(uint32_t high, uint32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
/// The two halves of a code point above U+FFFF.
inline constexpr char16_t HighSurrogateOf(uint32_t codePoint) {
  return static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
}
inline constexpr char16_t LowSurrogateOf(uint32_t codePoint) {
  return static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
}

/// Decodes one UTF-8 sequence at `p` (before `end`): the code point, and in `length` the bytes it
/// took. An invalid sequence gives U+FFFD with the length of its maximal valid prefix (at least
/// 1); a valid prefix cut by `end` gives -1 and the bytes left.
int32_t DecodeUtf8(const unsigned char* p, const unsigned char* end, int& length);

/// Encodes a code point as UTF-8 into `out` (room for 4 bytes); returns the byte count.
/// Surrogates and values above U+10FFFF are written as U+FFFD.
int EncodeUtf8(uint32_t codePoint, char* out);

/// UTF-16 units that `n` bytes of UTF-8 decode to (the terminator not counted).
size_t Utf16LengthOfUtf8(const char* text, size_t n);
/// UTF-8 bytes that `n` UTF-16 units encode to (the terminator not counted).
size_t Utf8LengthOfUtf16(const char16_t* text, size_t n);

/// Decodes `n` bytes into `out`, which has room for `capacity` units and is always terminated;
/// returns the units written, the terminator not counted. Stops before a character that does
/// not fit whole.
size_t Utf8ToUtf16(const char* text, size_t n, char16_t* out, size_t capacity);
/// Encodes `n` units into `out` (room for `capacity` bytes, always terminated); returns the bytes
/// written, the terminator not counted. Stops before a character that does not fit whole.
size_t Utf16ToUtf8(const char16_t* text, size_t n, char* out, size_t capacity);

/// Converts a terminated system-code-page text into `buffer` (`size` units, terminated);
/// returns the units written without the terminator.
int ToWide(const char* text, char16_t* buffer, int size);
/// Converts a terminated wide text into `buffer` (`size` bytes, terminated); returns the bytes
/// written including the terminator (0 when nothing could be written).
int ToNarrow(const char16_t* text, char* buffer, int size);

/// Newly allocated converted copies (free with delete[]); null for a null text or when the
/// allocation fails.
char16_t* NewWide(const char* text);
char* NewNarrow(const char16_t* text);

}  // namespace Ulvo
