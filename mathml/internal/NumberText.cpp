// mathml/internal/NumberText.cpp: scanning and printing numbers of attribute text.

#include "mathml/internal/NumberText.h"

#include "framework/text/String.h"
#include "framework/text/StringUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Ulvo::NumberText {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool ReadDecimal(std::string_view ascii, double& value) {
  if (!ascii.empty() && ascii.front() == '+') ascii.remove_prefix(1);
  const char* first = ascii.data();
  const char* last = first + ascii.size();
  double result = 0;
  auto [end, error] = std::from_chars(first, last, result, std::chars_format::general);
  if (error != std::errc() || end != last) return false;
  // A finite text cannot mean infinity; some conversions answer it instead of a range error.
  if (!std::isfinite(result)) return false;
  value = result;
  return true;
}

TScan<double> ScanDouble(const char16_t* text) {
  TScan<double> scan;
  scan.end = text;
  const char16_t* p = SkipWSpace(text);
  std::string ascii;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  if (negative) ascii.push_back('-');
  // Without an integer part the conversion still wants a digit before the point.
  ascii.push_back('0');
  // The decimal order of the first non-zero digit (digits before the point, or minus the zeros
  // after it), to tell overflow from underflow, which the conversion does not.
  int64_t order = 0;
  bool nonZero = false;
  const char16_t* digitsStart = p;
  for (; IsDigit(*p); ++p) {
    nonZero = nonZero || *p != u'0';
    if (nonZero) ++order;
    ascii.push_back(static_cast<char>(*p));
  }
  bool any = p != digitsStart;
  if (*p == u'.' && (any || IsDigit(p[1]))) {
    ascii.push_back('.');
    const char16_t* fraction = ++p;
    for (; IsDigit(*p); ++p) {
      if (!nonZero && *p == u'0') --order;
      nonZero = nonZero || *p != u'0';
      ascii.push_back(static_cast<char>(*p));
    }
    any = any || p != fraction;
  }
  if (!any) return scan;
  int64_t exponent = 0;
  if (*p == u'e' || *p == u'E') {
    const char16_t* q = p + 1;
    bool negativeExponent = *q == u'-';
    if (*q == u'+' || *q == u'-') ++q;
    if (IsDigit(*q)) {
      ascii.push_back('e');
      if (negativeExponent) ascii.push_back('-');
      for (; IsDigit(*q); ++q) {
        if (exponent < 1000000000) exponent = exponent * 10 + (*q - u'0');
        ascii.push_back(static_cast<char>(*q));
      }
      if (negativeExponent) exponent = -exponent;
      p = q;
    }
  }
  scan.found = true;
  scan.end = p;
  if (!ReadDecimal(ascii, scan.value)) {
    scan.outOfRange = true;
    double limit = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    scan.value = negative ? -limit : limit;
  }
  return scan;
}

TScan<int32_t> ScanInt32(const char16_t* text) {
  TScan<int32_t> scan;
  scan.end = text;
  const char16_t* p = SkipWSpace(text);
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  if (!IsDigit(*p)) return scan;
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; IsDigit(*p); ++p) {
    // Saturate past the range so that long digit strings cannot overflow the accumulator.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - u'0');
  }
  scan.found = true;
  scan.end = p;
  int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int32_t>::max()) {
    scan.outOfRange = true;
    scan.value = std::numeric_limits<int32_t>::max();
  } else if (signedValue < std::numeric_limits<int32_t>::min()) {
    scan.outOfRange = true;
    scan.value = std::numeric_limits<int32_t>::min();
  } else {
    scan.value = static_cast<int32_t>(signedValue);
  }
  return scan;
}

bool IsInt32Value(double x) {
  return x >= -2147483648.0 && x <= 2147483647.0 && x == std::trunc(x);
}

void FormatFixed(double value, int precision, CWString& out) {
  // The largest double has 309 integer digits; sign, point and 20 decimals fit besides.
  char buffer[400];
  if (precision < 0) precision = 0;
  if (precision > 20) precision = 20;
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (error != std::errc()) end = buffer;
  out.Clear();
  for (const char* p = buffer; p != end; ++p) out.AppendChar(static_cast<char16_t>(*p));
}

void FormatStable(double x, void (*format)(double, CWString&), CWString& out) {
  format(x, out);
  CWString again;
  CString ascii;
  // Each round that changes the text drops a decimal; 20 rounds cover every precision used.
  for (int round = 0; round < 20; ++round) {
    ascii.AssignWide(out.GetText());
    double reread = 0;
    if (!ReadDecimal(ascii.View(), reread)) return;
    format(reread, again);
    if (again == out) return;
    out = again;
  }
}

}  // namespace Ulvo::NumberText
