// renderer/opdict/OpDictText.cpp: splitting, trimming and the locale-independent numbers of
// operator dictionary lines.

#include "renderer/opdict/OpDictText.h"

#include "framework/text/WideChar.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Cuts operator dictionary lines into fields and turns number text into values without asking the
// process locale. The functions keep no state. Both number readers skip leading white space, take
// one optional sign and stop at the first character that does not fit, so a malformed field yields
// a value and not an error. A spacing without a unit passes through ReadOpDictNumber and comes
// back as a length text.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The radix test comes last: the letter a gives 10 in radix 16 but -1 in radix 10, and -1 is what
// ends the digit loop in ReadOpDictInteger.
int DigitValue(char16_t c, int radix) {
  int value = -1;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < radix ? value : -1;
}

size_t SkipSpace(std::u16string_view text, size_t i) {
  while (i < text.size() && Ulvo::IsWSpace(text[i])) ++i;
  return i;
}

}  // namespace

void SplitAtFirst(std::u16string_view text, char16_t separator, std::u16string& head, std::u16string& rest) {
  size_t at = text.find(separator);
  if (at == std::u16string_view::npos) {
    // `head` is filled before `rest` is cleared because `text` may view `rest`; the other order
    // would wipe the characters being copied.
    head.assign(text);
    rest.clear();
    return;
  }
  // `text` may view `head` or `rest`: build both before assigning.
  std::u16string before(text.substr(0, at)), after(text.substr(at + 1));
  head = std::move(before);
  rest = std::move(after);
}

// The result views the caller's characters and is valid only as long as they are. For white space
// alone `begin` reaches the end of the text, and the result is empty.
std::u16string_view TrimOpDictText(std::u16string_view text) {
  size_t begin = SkipSpace(text, 0);
  size_t end = text.size();
  while (end > begin && Ulvo::IsWSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

double ReadOpDictNumber(std::u16string_view text) {
  size_t i = SkipSpace(text, 0);
  // Only the ASCII form of a decimal number is taken, so the copy below is exact.
  std::string number;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while a lone sign or
  // point reads as 0.
  size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == u'.') {
    number += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) number += static_cast<char>(text[i]);
  }
  if (digits == 0) return 0;
  // The exponent is gathered apart and joined only when it has a digit: "2em" reads as 2, "2e+3"
  // as 2000.
  if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (text[j] == u'+' || text[j] == u'-') exponent += static_cast<char>(text[j++]);
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
      number += exponent;
    }
  }
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too small reads as 0 (as strtod's underflow), too large as an infinity.
    bool tiny = number.find("e-") != std::string::npos;
    value = tiny ? 0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

int64_t ReadOpDictInteger(std::u16string_view text, int radix) {
  size_t i = SkipSpace(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t magnitude = 0;
  for (int digit; i < text.size() && (digit = DigitValue(text[i], radix)) >= 0; ++i) {
    // Tested before multiplying, so the product cannot wrap. Once at kLimit the magnitude stays
    // there for further digits, and as kLimit is the int64_t maximum, the negation below cannot
    // overflow.
    magnitude = magnitude > (kLimit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(radix)
                    ? kLimit
                    : magnitude * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
  }
  int64_t value = static_cast<int64_t>(magnitude);
  return negative ? -value : value;
}

std::u16string ConvertOpDictSpacing(std::u16string_view text) {
  if (text.find(u"em") != std::u16string_view::npos) return std::u16string(text);
  double em = ReadOpDictNumber(text) / 100;
  // A finite double divided by 100 has at most 307 digits before the point; sign, point and six
  // decimals still fit.
  char buffer[400];
  std::string written;
  if (std::isfinite(em)) {
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, em, std::chars_format::fixed, 6);
    written = error == std::errc() ? std::string(buffer, end) : std::string("inf");
  } else {
    written = em < 0 ? "-inf" : "inf";
  }
  written += " em";
  return std::u16string(written.begin(), written.end());
}
