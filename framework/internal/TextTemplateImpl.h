// framework/internal/TextTemplateImpl.h: the placeholder search and field formatting shared by
// the narrow and the wide text template (framework/config/TextTemplate.cpp).
#pragma once

#include "framework/text/StringUtils.h"

#include <cstdint>

namespace Ulvo::TextTemplateImpl {

/// A field format "[0][width][conversion]".
struct SFieldFormat {
  bool zeroPad = false;
  int width = 0;
  /// 'd', 'u', 'x', 'X', 'o' or 'c'.
  char conversion = 'd';
};

/// Widths beyond this are taken as this: a format comes from a message text, and a huge width
/// would only allocate.
inline constexpr int kMaxFieldWidth = 4096;
/// A placeholder's format holds at most this many characters.
inline constexpr int kMaxFormatLength = 10;
/// Replacements of one Replace call, so that a value holding its own placeholder stops.
inline constexpr int kMaxReplacements = 1000;

template <class Ch>
SFieldFormat ParseFieldFormat(const Ch* format) {
  SFieldFormat result;
  const Ch* p = format;
  if (!p || !*p) return result;
  if (*p == '0') {
    result.zeroPad = true;
    ++p;
  }
  while (*p >= '0' && *p <= '9') {
    result.width = result.width * 10 + (*p - '0');
    if (result.width > kMaxFieldWidth) result.width = kMaxFieldWidth;
    ++p;
  }
  result.conversion = 'u';
  if (*p) {
    switch (*p) {
      case 'd': case 'u': case 'x': case 'X': case 'o': case 'c':
        result.conversion = static_cast<char>(*p);
        break;
      default:
        result.conversion = 'd';
    }
  }
  return result;
}

/// Appends `text` (n units) padded on the left to the format's width.
template <class Str, class Ch>
void AppendPadded(const SFieldFormat& format, const Ch* text, int n, Str& out) {
  for (int i = n; i < format.width; ++i) out.AppendChar(format.zeroPad ? Ch('0') : Ch(' '));
  out.Append(text, n);
}

template <class Str, class Ch>
void AppendNumber(const SFieldFormat& format, int32_t value, Str& out) {
  Ch digits[40];
  if (format.conversion == 'c') {
    digits[0] = static_cast<Ch>(static_cast<unsigned char>(value & 0xFF));
    AppendPadded<Str, Ch>(format, digits, 1, out);
    return;
  }
  int radix = format.conversion == 'x' || format.conversion == 'X' ? 16 : format.conversion == 'o' ? 8 : 10;
  bool negative = format.conversion == 'd' && value < 0;
  if constexpr (sizeof(Ch) == 1) {
    UIntToDigits(static_cast<uint32_t>(value), digits, radix, negative);
  } else {
    UIntToWDigits(static_cast<uint32_t>(value), digits, radix, negative);
  }
  int n = 0;
  for (; digits[n]; ++n) {
    if (format.conversion == 'X' && digits[n] >= Ch('a')) digits[n] = static_cast<Ch>(digits[n] - 'a' + 'A');
  }
  AppendPadded<Str, Ch>(format, digits, n, out);
}

/// Finds the next placeholder of `name` at or after `from`: its start (the open delimiter) or
/// -1, its end (after the close delimiter) and its format text (empty when none).
template <class Str, class Ch>
int FindPlaceholder(const Str& text, const Ch* name, int nameLength, Ch open, Ch close, int from, int& end,
                    Str& format) {
  const int length = text.GetLength();
  const Ch* t = text.GetText();
  for (int i = from; i < length; ++i) {
    if (t[i] != open) continue;
    int p = i + 1;
    if (p + nameLength > length) return -1;
    bool same = true;
    for (int k = 0; k < nameLength && same; ++k) same = t[p + k] == name[k];
    if (!same) continue;
    p += nameLength;
    if (p < length && t[p] == close) {
      format.Clear();
      end = p + 1;
      return i;
    }
    if (p < length && t[p] == Ch(':')) {
      int q = p + 1;
      while (q < length && q - (p + 1) <= kMaxFormatLength && t[q] != close) ++q;
      if (q < length && t[q] == close && q - (p + 1) <= kMaxFormatLength) {
        format.Assign(t + p + 1, q - (p + 1));
        end = q + 1;
        return i;
      }
    }
  }
  return -1;
}

/// Replace of a template text; `format` is the caller's formatter over its value.
template <class Str, class Ch, class Formatter>
bool ReplaceAll(Str& text, const Ch* name, int nameLength, Ch open, Ch close, Formatter format) {
  bool replaced = false;
  int position = 0;
  Str fieldFormat, output;
  for (int count = 0; count < kMaxReplacements; ++count) {
    int end = 0;
    int start = FindPlaceholder(text, name, nameLength, open, close, position, end, fieldFormat);
    if (start < 0) break;
    text.Delete(start, end - start);
    output.Clear();
    if (format(fieldFormat.GetText(), output)) {
      text.Insert(output.GetText(), start, output.GetLength());
      replaced = true;
    }
    // The inserted text is searched as well, within the bound above.
    position = start;
  }
  return replaced;
}

}  // namespace Ulvo::TextTemplateImpl
