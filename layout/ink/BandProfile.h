// layout/ink/BandProfile.h: BandProfile, the outline of a layout node's ink as up to ten
// horizontal bands. Neighbouring nodes hand each other their profiles to kern by the ink they
// really put on the page rather than by their boxes.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"

namespace Ulvo {

struct BandProfile {
  static constexpr int32_t kMaxBands = 10;
  /// Sides of InkGap.
  enum : int { kLeftSide = 0, kRightSide = 1 };

  /// 0 to kMaxBands; only the first `count` bands are meaningful.
  int32_t count = 0;
  /// Device pixels, y downwards, right and bottom exclusive.
  CRect bands[kMaxBands];

  /// The rectangle as the only band.
  void SetSingle(const CRect& rect);
  /// The first `n` rectangles (n clamped to 0..kMaxBands).
  void Assign(int32_t n, const CRect* rects);
  void Offset(int32_t dx, int32_t dy);
  /// How far `other` must move to the right to clear this ink by `margin` where their bands
  /// overlap vertically (within `tolerance`): with other on the right side (kRightSide) the largest
  /// of own right + margin - other left, on the left side the smallest of own left - margin -
  /// other right. False, and `gap` untouched, when no bands overlap.
  bool InkGap(const BandProfile& other, int side, int32_t margin, int32_t tolerance, int32_t& gap) const;
};

}  // namespace Ulvo
