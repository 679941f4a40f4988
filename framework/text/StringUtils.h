// framework/text/StringUtils.h: stateless helpers over terminated narrow and wide texts:
// character tests, ASCII case-insensitive comparison and search, trimming, numbers and hex.
// Only the ASCII letters fold their case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Ulvo {

class CWString;

// Character tests and single-character conversions (narrow = one byte of the system code page).
char16_t NarrowCharToWide(unsigned char byte);
unsigned char WideCharToNarrow(char16_t unit);
/// 0-9, A-F, a-f give 0-15; anything else -1.
int HexValue(int c);
/// The upper-case digit of 0-15; anything else gives '0'.
char HexDigit(int n);
/// The two upper-case hex digits of a byte, high nibble first (no terminator written).
void ByteToHex(unsigned char byte, char out[2]);
/// 16 * HexValue(text[0]) + HexValue(text[1]).
int HexPairValue(const char* text);
bool IsHexDigit(int c);
bool IsAlnum(int c);
/// An ASCII letter or digit, '-', '.' or '_'.
bool IsNameChar(unsigned char c);
/// IsNameChar or '~'.
bool IsUnreservedChar(unsigned char c);
/// Printable ASCII except '%' and the URI reserved characters.
bool IsUrlSafe(unsigned char c);
/// '_' and ASCII letters; ASCII digits only when not first.
bool IsIdentifierChar(int c, bool first);

// Comparison and search.
int StrICmpAscii(const char* a, const char* b);
int StrNICmpAscii(const char* a, const char* b, size_t n);
int WcsICmp(const char16_t* a, const char16_t* b);
int WcsNICmp(const char16_t* a, const char16_t* b, size_t n);
/// First position of `part` in `text`, ASCII case ignored; null when absent.
const char* StrIStr(const char* text, const char* part);
const char16_t* WcsIStr(const char16_t* text, const char16_t* part);
/// Index of `name` in a null-terminated table, ASCII case ignored; -1 when absent.
int FindNameNoCase(const char* const* table, const char* name);
int CountChar(const char* text, char c);
int CountChar(const char16_t* text, char16_t c);
/// The first line feed or carriage return; null when there is none.
const char* FindLineBreak(const char* text);
const char16_t* FindLineBreak(const char16_t* text);

// Trimming and case.
const char* SkipSpace(const char* text);
const char16_t* SkipWSpace(const char16_t* text);
char* TrimTrailingSpace(char* text);
char16_t* TrimTrailingWSpace(char16_t* text);
char* StrLwrAscii(char* text);
char* StrUprAscii(char* text);

// Numbers. The buffer must hold 34 characters (32 binary digits, sign, terminator).
char* UIntToDigits(uint32_t value, char* buffer, int radix, bool negative);
char16_t* UIntToWDigits(uint32_t value, char16_t* buffer, int radix, bool negative);
/// A minus sign only in radix 10; other radixes write the unsigned 32-bit pattern.
char* IntToString(int32_t value, char* buffer, int radix);
char16_t* IntToWString(int32_t value, char16_t* buffer, int radix);

/// Pairs of hex digits into bytes until the text ends or `maximum` bytes are written; a final
/// single digit is ignored. Returns the byte count.
int HexTextToBytes(const char* text, unsigned char* out, int maximum);

/// Copies a wide printf format, rewriting its conversions for a wide printf in which "s" and "c"
/// mean wide strings: s<->S, c<->C, "ls"/"lc" lose the "l". Returns the new length (0 and an
/// empty text for an empty format).
int RewriteWideFormat(const char16_t* format, CWString& newFormat);

/// 32-bit sum of the bytes.
uint32_t SumBytes(const void* bytes, size_t count);
/// The first position of `pattern` in the buffer, or null (also when it is longer).
const void* FindBytes(const void* buffer, size_t size, const void* pattern, size_t length);

/// True when `text` is valid UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Ulvo
