// layout/base/PixelRounding.cpp: rounding and the pixel bounds.

#include "layout/base/PixelRounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Converts computed lengths and font sizes to bounded whole pixels, with NaN and out-of-range
// values settled before any conversion to an integer.
int32_t RoundHalfAway(double x) {
  if (std::isnan(x)) return 0;
  // Truncating after moving half a unit outwards sends 2.5 to 3 and -2.5 to -3.
  const double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  // Converting an out-of-range double to an integer is undefined: saturate first.
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int32_t RoundLength(double x) { return ClampLength(RoundHalfAway(x)); }

// Takes 64 bits so that callers can add or subtract 32-bit lengths without overflow before the
// limit applies.
int32_t ClampLength(int64_t pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(pixels, -kMaxLengthPixels, kMaxLengthPixels));
}

int32_t ClampFontSize(int64_t pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(pixels, 1, kMaxFontSizePixels));
}
