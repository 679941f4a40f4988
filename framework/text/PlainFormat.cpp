// framework/text/PlainFormat.cpp: locale-free number texts and the filling of "%s" places.

#include "framework/text/PlainFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

// Reads numbers from text, writes them as text and fills message patterns by plain copying.
// Floating-point input and all number output rest on from_chars and to_chars, which ignore the
// process locale; integers are read digit by digit. ReadWholeInteger checks only the form of the
// text and leaves the conversion to ReadLeadingInteger, so both clamp alike.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipLeadingSpace(const char* text) {
  while (*text && IsSpaceAscii(*text)) ++text;
  return text;
}

}  // namespace

double ReadLeadingDecimal(const char* text) {
  if (!text) return 0;
  const char* p = SkipLeadingSpace(text);
  // from_chars takes no leading plus, so the sign is consumed here and applied to the result at
  // the end. A second sign, as in "+-5", then fails the digit test and gives 0.
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // from_chars alone would accept "inf" and "nan".
  if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1]))) return 0;
  double value = 0;
  auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

int32_t ReadLeadingInteger(const char* text) {
  if (!text) return 0;
  const char* p = SkipLeadingSpace(text);
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // This is the magnitude of the smallest int32_t, so "-2147483648" is reached exactly while
  // "2147483648" is clamped to 2147483647 below. Capping after each digit keeps the product by 10
  // far inside int64_t.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  // Saturating: a long run of digits must not wrap round to a small or negative number.
  for (; IsDigit(*p); ++p) magnitude = std::min(kLimit, magnitude * 10 + (*p - '0'));
  int64_t value = negative ? -magnitude : magnitude;
  value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(value);
}

bool ReadWholeInteger(const char* text, int32_t& value) {
  if (!text) return false;
  const char* p = SkipLeadingSpace(text);
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  if (*SkipLeadingSpace(p) != '\0') return false;
  value = ReadLeadingInteger(text);
  return true;
}

CString FormatFixed(double value, int width, int decimals) {
  // A finite double has at most 309 digits before the point.
  char digits[400];
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  // A text longer than the buffer, such as 1e308 with 100 decimals, is an error in to_chars and
  // gives an empty result, not a cut one.
  if (result.ec != std::errc() || !std::isfinite(value)) return CString();
  int length = static_cast<int>(result.ptr - digits);
  CString text;
  if (length < width) text.AppendRepeat(' ', width - length);
  text.Append(digits, length);
  return text;
}

CString FormatInteger(int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return CString(digits, static_cast<int>(result.ptr - digits));
}

CString FillPlaces(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  CString text;
  const std::string_view* next = arguments.begin();
  for (size_t at; (at = pattern.find("%s")) != std::string_view::npos;) {
    text.Append(pattern.data(), static_cast<int>(at));
    if (next != arguments.end()) {
      // An empty view may carry a null pointer, so it is not passed on, but it still uses up its
      // place.
      if (!next->empty()) text.Append(next->data(), static_cast<int>(next->size()));
      ++next;
    }
    // Only the pattern is searched further, so a "%s" inside an inserted argument stays as it is.
    // "a%sb%s" with the single argument "X" becomes "aXb".
    pattern.remove_prefix(at + 2);
  }
  if (!pattern.empty()) text.Append(pattern.data(), static_cast<int>(pattern.size()));
  return text;
}

}  // namespace Ulvo
