// mathml/values/LengthParser.h: reading a length, a number followed by a unit name, from the
// start of attribute text. The length values call it, strictly or leniently.
#pragma once

#include <cstdint>

namespace Ulvo {

class CDistanceUnit;

/// What ParseNumberAndUnit saw besides the number and unit.
struct CLengthParseResult {
  bool plusSign = false;
  bool minusSign = false;
  /// Code units from the start of the text to its end when a unit was found, else to the start
  /// of the rest after the number (and the white space behind it) that names no unit.
  int32_t consumed = 0;
  /// Lenient mode only: no unit followed, the unit is "x norm".
  bool bareNumber = false;
  /// Strict mode only: no unit followed a zero, the unit is "pt".
  bool unitlessZero = false;
};

/// White space, an optional sign, white space, digits with at most one "." (no exponent), white
/// space, then a unit name that must make up the whole rest but for trailing white space ("%"
/// is "% norm"). Without a unit name, strict mode accepts only a zero (as 0 pt) and lenient mode
/// takes the number as a multiple of the normal value; neither looks at the rest, which the
/// caller checks through `consumed`. False for no digit, a second ".", a non-zero number
/// without a unit in strict mode and a number beyond a double's range; `number`, `unit` and
/// `result` are then meaningless.
bool ParseNumberAndUnit(const char16_t* text, double& number, const CDistanceUnit*& unit,
                        CLengthParseResult& result, bool strict);

}  // namespace Ulvo
