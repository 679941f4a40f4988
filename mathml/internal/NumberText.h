// mathml/internal/NumberText.h: numbers in UTF-16 attribute text, read and written the same way
// whatever the C locale says ("." is always the decimal point). The value classes and the length
// parser scan their own grammars here and convert the digits correctly rounded.
#pragma once

#include <cstdint>
#include <string_view>

namespace Ulvo {

class CWString;

namespace NumberText {

/// What a scan found. `end` is the first code unit after the number, or the start of the text
/// when no number was found.
template <class T>
struct TScan {
  T value = 0;
  const char16_t* end = nullptr;
  bool found = false;
  /// A number was found but does not fit the type; `value` is then the nearest limit (or 0 for
  /// a double too small to be told from zero).
  bool outOfRange = false;
};

/// White space (SkipWSpace), an optional sign, digits with an optional "." and at least one
/// digit, then an optional exponent ("e" or "E", an optional sign, digits). Hexadecimal,
/// infinity and not-a-number forms are no numbers.
TScan<double> ScanDouble(const char16_t* text);

/// White space (SkipWSpace), an optional sign, decimal digits; 32-bit signed range.
TScan<int32_t> ScanInt32(const char16_t* text);

/// Converts ASCII text of the form [-]digits[.digits][e[sign]digits] (a leading "+" is allowed
/// too); false when it is out of the range of a double.
bool ReadDecimal(std::string_view ascii, double& value);

/// True when `x` has no fractional part and lies within the 32-bit signed range.
bool IsInt32Value(double x);

/// Replaces `out` by `value` with exactly `precision` decimals (0 to 20), rounded as printf's
/// "%.*f" rounds the exact binary value.
void FormatFixed(double value, int precision, CWString& out);

/// Formats `x` with `format`, then, while the text reads back into a number that `format`
/// prints differently, formats that number instead; so the text reads back into itself. A
/// format that rounds to a fixed number of decimals and drops trailing zeros settles within as
/// many rounds as it writes decimals.
void FormatStable(double x, void (*format)(double, CWString&), CWString& out);

}  // namespace NumberText
}  // namespace Ulvo
