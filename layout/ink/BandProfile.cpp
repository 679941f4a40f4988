// layout/ink/BandProfile.cpp: band profiles and the ink gap between two of them.

#include "layout/ink/BandProfile.h"

#include <algorithm>

namespace Ulvo {

void BandProfile::SetSingle(const CRect& rect) {
  count = 1;
  bands[0] = rect;
}

void BandProfile::Assign(int32_t n, const CRect* rects) {
  // Null `rects` gives an empty profile whatever `n` says, and the clamp keeps the copy inside
  // `bands`: n = 12 takes ten, n = -3 none.
  count = rects ? std::clamp(n, 0, kMaxBands) : 0;
  std::copy(rects, rects + count, bands);
}

void BandProfile::Offset(int32_t dx, int32_t dy) {
  for (int32_t i = 0; i < count; ++i) {
    bands[i].left += dx;
    bands[i].right += dx;
    bands[i].top += dy;
    bands[i].bottom += dy;
  }
}

bool BandProfile::InkGap(const BandProfile& other, int side, int32_t margin, int32_t tolerance, int32_t& gap) const {
  bool found = false;
  int32_t best = 0;
  for (int32_t i = 0; i < count; ++i) {
    const CRect& d = bands[i];
    for (int32_t j = 0; j < other.count; ++j) {
      const CRect& r = other.bands[j];
      if (r.bottom < d.top - tolerance || r.top > d.bottom + tolerance) continue;
      // A negative result means a move to the left. On the right side, d.right 20, margin 2 and
      // r.left 15 give 7.
      const int32_t g = side == kRightSide ? d.right + margin - r.left : d.left - margin - r.right;
      // The first overlapping pair is taken whatever its sign, so the initial 0 of `best` does not
      // compete with gaps that are all negative.
      if (!found || (side == kRightSide ? g > best : g < best)) best = g;
      found = true;
    }
  }
  if (found) gap = best;
  return found;
}

}  // namespace Ulvo
