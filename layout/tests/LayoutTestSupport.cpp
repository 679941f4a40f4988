// layout/tests/LayoutTestSupport.cpp: shared helpers of the layout node tests.

#include "layout/tests/LayoutTestSupport.h"

#include "layout/base/EqnNode.h"
#include "layout/base/RenderAttrKeys.h"

namespace Ulvo::Testing {

// Gives layout tests size metrics computed from the font size alone, and a short way to set that
// size on a node.
void FixedSizeMetrics(SizeMetrics& out, int32_t size, int32_t, CSystemFont*, CSystemFont*) {
  // Multiplying before dividing limits the loss to one truncation: size 15 gives 12, 3, 4, 3 and
  // 7.
  out.ascent = size * 8 / 10;
  out.descent = size * 2 / 10;
  out.axisTop = size * 3 / 10;
  out.axisBottom = size * 25 / 100;
  out.xHeight = size / 2;
}

void SetFontSizePx(CEqnNode& node, double pixels) {
  node.SetLength(RenderAttr::FontSize, pixels, CDistanceUnit::kPx);
}

}  // namespace Ulvo::Testing
