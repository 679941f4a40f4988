// framework/text/PlainFormat.h: number texts read and written in the C locale whatever the
// process locale says, and message patterns filled without a format string. For option values
// and messages that carry text from the command line or from files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "framework/text/String.h"

namespace Ulvo {

/// The decimal number at the start of the text after white space (sign, digits, fraction,
/// exponent); 0 when there is none, when it is out of the range of a double, and for the "inf",
/// "nan" and hexadecimal forms.
double ReadLeadingDecimal(const char* text);
/// The decimal integer at the start of the text after white space, clamped to 32 bits; 0 when
/// there is none.
int32_t ReadLeadingInteger(const char* text);
/// The text as one decimal integer with white space around it (sign and digits, clamped to 32
/// bits as ReadLeadingInteger does); false, `value` untouched, for anything else: "1e3",
/// "72abc", "7.5", an empty text.
bool ReadWholeInteger(const char* text, int32_t& value);
/// A finite value with `decimals` digits after the point, padded on the left with blanks to
/// `width` ("%6.2f" is width 6, 2 decimals); empty for a value that is not finite.
CString FormatFixed(double value, int width, int decimals);
/// "%d".
CString FormatInteger(int64_t value);

/// The pattern with each "%s" replaced by the next argument, in order (an empty text when the
/// arguments run out). Arguments are copied as they are: never read as a format, never cut.
CString FillPlaces(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace Ulvo
