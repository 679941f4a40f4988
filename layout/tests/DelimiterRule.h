// layout/tests/DelimiterRule.h: TeX's rule for how tall a delimiter about some content must be,
// for every test that measures a stretched fence, whether on laid-out boxes or on drawn ink.
#pragma once

#include <algorithm>

namespace Ulvo::Testing {

/// Plain TeX's \delimiterfactor (of 1000) and \delimitershortfall (in points).
inline constexpr double kDelimiterFactor = 901;
inline constexpr double kDelimiterShortfallPt = 5;

/// The least height that TeX gives a delimiter centred on the axis about content that reaches
/// `aboveAxis` over the axis and `belowAxis` under it, in pixels at `dpi`: with δ the larger of
/// the two, 901/1000 of 2δ, or 2δ less 5 pt, whichever is more.
inline double DelimiterRuleLeast(double aboveAxis, double belowAxis, double dpi = 96) {
  const double extent = 2 * std::max(aboveAxis, belowAxis);
  return std::max(extent * kDelimiterFactor / 1000, extent - kDelimiterShortfallPt * dpi / 72);
}

}  // namespace Ulvo::Testing
