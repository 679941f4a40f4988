// mathml/values/LengthParser.cpp: the number-and-unit reader of length attribute text.

#include "mathml/values/LengthParser.h"

#include "mathml/internal/NumberText.h"
#include "mathml/values/Distance.h"

#include "framework/text/StringUtils.h"

#include <string>

namespace Ulvo {

bool ParseNumberAndUnit(const char16_t* text, double& number, const CDistanceUnit*& unit,
                        CLengthParseResult& result, bool strict) {
  result = CLengthParseResult();
  number = 0;
  const char16_t* p = SkipWSpace(text);
  if (*p == u'+') {
    result.plusSign = true;
    ++p;
  } else if (*p == u'-') {
    result.minusSign = true;
    ++p;
  }
  p = SkipWSpace(p);

  // The digits go to one correctly rounded conversion rather than a digit-by-digit sum, which
  // would drift (0.3 as 3 * 0.1) and overflow an integer accumulator on long digit strings.
  std::string ascii("0");
  bool digit = false;
  bool point = false;
  for (;; ++p) {
    if (*p >= u'0' && *p <= u'9') {
      ascii.push_back(static_cast<char>(*p));
      digit = true;
    } else if (*p == u'.') {
      if (point) return false;
      point = true;
      ascii.push_back('.');
    } else {
      break;
    }
  }
  if (!digit) return false;
  // "5." is five; the conversion wants a digit after the point.
  if (ascii.back() == '.') ascii.pop_back();
  if (!NumberText::ReadDecimal(ascii, number)) return false;
  if (result.minusSign) number = -number;

  const char16_t* rest = SkipWSpace(p);
  // A blank after the unit must not turn "12pt " into twelve times the normal value.
  unit = CDistanceUnit::FindByPaddedName(rest);
  if (unit) {
    result.consumed = static_cast<int32_t>(rest - text + std::char_traits<char16_t>::length(rest));
    return true;
  }
  if (strict) {
    if (number != 0) return false;
    unit = &CDistanceUnit::kPt;
    result.unitlessZero = true;
  } else {
    unit = &CDistanceUnit::kTimesNorm;
    result.bareNumber = true;
  }
  result.consumed = static_cast<int32_t>(rest - text);
  return true;
}

}  // namespace Ulvo
