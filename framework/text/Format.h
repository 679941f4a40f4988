// framework/text/Format.h: the framework's printf formatting, for narrow (UTF-8) and wide
// (UTF-16) output alike.
//
// Conversions follow C's printf with the framework's string rules, the same in narrow and wide
// formats: "%s" takes a narrow string (const char*), "%S" a wide one (const char16_t*); "%c"
// a narrow character, "%C" a wide one; the size "l" or "w" makes "s"/"c" wide, "h" makes "S"/"C"
// narrow. Integer sizes: hh, h, l, ll, I32, I64, I, q, j, z, t; "L" for long double. The flag "!"
// is accepted and ignored. "%n" writes nothing (its argument is skipped).
//
// Output never passes the given capacity: what does not fit is cut at a character boundary and
// the text is always terminated.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace Ulvo {

/// Formats into `out`, which holds `capacity` units including the terminator; returns the units
/// written without the terminator.
int FormatTextV(char* out, size_t capacity, const char* format, va_list args);
int FormatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args);

/// printf-style formatting into a caller's buffer of `size` units.
int FormatToBuffer(char* buffer, size_t size, const char* format, ...);
int FormatToBufferW(char16_t* buffer, size_t size, const char16_t* format, ...);

/// Wide formatting with the framework's meaning of "%s" and "%S"; an empty format gives an
/// empty buffer and 0.
int FormatWide(char16_t* buffer, size_t size, const char16_t* format, va_list args);

/// Work-buffer size of the framework's Format operations, terminator included.
inline constexpr size_t kFormatBufferSize = 5000;

}  // namespace Ulvo
