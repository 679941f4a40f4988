// renderer/opdict/OpDictText.h: the text rules of the operator dictionary file's lines: the
// split at a separator, trimming, the numbers of spacings, operator codes and percentages, and
// the conversion of a spacing field into a length text. Numbers are read the same whatever the
// process locale says ("." is the decimal point), and written so too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// `head` is the text before the first `separator`, `rest` the text after it; without one
/// `head` is the whole text and `rest` is empty.
void SplitAtFirst(std::u16string_view text, char16_t separator, std::u16string& head, std::u16string& rest);

/// The text without the wide-character white space at either end.
std::u16string_view TrimOpDictText(std::u16string_view text);

/// The decimal floating-point number at the start of the text, after white space; reading
/// stops at the first character that cannot continue it; 0 when there is none. Hexadecimal,
/// infinity and not-a-number forms are no numbers here; a number too large for a double reads
/// as an infinity of its sign.
double ReadOpDictNumber(std::u16string_view text);

/// The integer in `radix` (10 or 16) at the start of the text, after white space and an
/// optional sign; reading stops at the first character that is not a digit; 0 without digits.
/// Magnitudes beyond 64 bits saturate.
int64_t ReadOpDictInteger(std::u16string_view text, int radix);

/// A spacing field as a length text: a text containing "em" (case-sensitive) unchanged, any
/// other read as a number of hundredths of an em and written "%f em" (six decimals): 27 gives
/// "0.270000 em".
std::u16string ConvertOpDictSpacing(std::u16string_view text);
