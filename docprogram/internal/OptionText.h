// docprogram/internal/OptionText.h: how the document program reads and writes option texts:
// numbers in the C locale whatever the environment's locale, keyword lists and the characters
// an image name may not hold. Shared by the options object, its files and the command line.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Lumidrax {

/// The decimal number at the start of the text after white space (sign, digits, fraction,
/// exponent); 0 when there is none or it is out of the range of a double. No "inf", "nan" or
/// hexadecimal forms.
double ReadLeadingNumber(const char* text);
/// The decimal integer at the start of the text after white space, clamped to 32 bits; 0 when
/// there is none.
int32_t ReadLeadingInteger(const char* text);
/// "%6.2f" of a finite value.
Ulvo::CString FormatPointSize(double value);
/// "%d" (also of an unsigned 32-bit count).
Ulvo::CString FormatInteger(int64_t value);

/// The text equals one of the null-terminated list's words, ignoring ASCII case.
bool IsOneOfWords(const char* text, const char* const* words);
/// The text holds \ / : * ? " < > or |.
bool HasFileNameChar(const char* text);

// Keyword lists of the options.
extern const char* const kOutputTypeWords[];
extern const char* const kImageTypeWords[];
extern const char* const kBooleanWords[];
extern const char* const kAntialiasWords[];
extern const char* const kVerbosityWords[];

}  // namespace Lumidrax
