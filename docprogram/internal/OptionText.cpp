// docprogram/internal/OptionText.cpp: option numbers, keywords and file-name characters.

#include "docprogram/internal/OptionText.h"

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Lumidrax {
namespace {

const char* SkipBlanks(const char* text) {
  while (*text && Ulvo::IsSpaceAscii(*text)) ++text;
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const char* const kOutputTypeWords[] = {"mathml", "images", nullptr};
const char* const kImageTypeWords[] = {"eps", "png", "gif", nullptr};
const char* const kBooleanWords[] = {"true", "false", nullptr};
const char* const kAntialiasWords[] = {"true", "false", "automatic", nullptr};
const char* const kVerbosityWords[] = {"mute", "normal", "debug", nullptr};

double ReadLeadingNumber(const char* text) {
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // from_chars would take "inf" and "nan", which are no point sizes.
  if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1]))) return 0;
  double value = 0;
  auto [end, error] = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

int32_t ReadLeadingInteger(const char* text) {
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    // Saturates instead of wrapping: a huge dpi must not turn negative or small.
    if (value <= int64_t{std::numeric_limits<int32_t>::max()} + 1) value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

Ulvo::CString FormatPointSize(double value) {
  // to_chars ignores the process locale, so a decimal comma never reaches an options file.
  char digits[400];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (error != std::errc()) return Ulvo::CString();
  int length = static_cast<int>(end - digits);
  Ulvo::CString text;
  if (length < 6) text.AppendRepeat(' ', 6 - length);
  text.Append(digits, length);
  return text;
}

Ulvo::CString FormatInteger(int64_t value) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? Ulvo::CString(digits, static_cast<int>(end - digits)) : Ulvo::CString();
}

bool IsOneOfWords(const char* text, const char* const* words) {
  return text && *text && Ulvo::FindNameNoCase(words, text) >= 0;
}

bool HasFileNameChar(const char* text) { return text && std::strpbrk(text, "\\/:*?\"<>|") != nullptr; }

}  // namespace Lumidrax
