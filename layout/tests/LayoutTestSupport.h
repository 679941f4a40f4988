// layout/tests/LayoutTestSupport.h: what the layout node tests share: fixed size metrics in place
// of measured fonts, a layout run at a resolution, and small builders for hand-made trees.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"
#include "layout/base/LayoutContext.h"
#include "layout/base/SpacingClass.h"

namespace Ulvo::Testing {

/// Size table records without fonts: ascent 80 %, descent 20 %, axis 25 to 30 %, x-height 50 %
/// of the size (truncated).
void FixedSizeMetrics(SizeMetrics& out, int32_t size, int32_t resolution, CSystemFont*, CSystemFont*);

/// Replaces the size metrics by FixedSizeMetrics while it lives.
class CFixedSizeMetrics {
 public:
  CFixedSizeMetrics() : m_previous(SetSizeMetricsFunction(&FixedSizeMetrics)) {}
  ~CFixedSizeMetrics() { SetSizeMetricsFunction(m_previous); }
  CFixedSizeMetrics(const CFixedSizeMetrics&) = delete;
  CFixedSizeMetrics& operator=(const CFixedSizeMetrics&) = delete;

 private:
  SizeMetricsFunction m_previous;
};

/// A layout run at a resolution without fonts, with fixed size metrics.
class CTestLayoutRun {
 public:
  explicit CTestLayoutRun(uint32_t dpi = 96) : m_context(dpi, nullptr, nullptr) {}
  CLayoutContext& Context() { return m_context; }

 private:
  CFixedSizeMetrics m_metrics;
  CLayoutContext m_context;
};

/// A leaf whose box reaches `ascent` above and `descent` below its origin and `width` (and `lean`
/// more) to its right, with an advance of `width` and one spacing class. Tests set the slant
/// flags of its edges (kinds 0 and 5 of FindAnchorPart) and the stretch-free answers they need.
class CTestLeaf : public CEqnNode {
 public:
  CTestLeaf(int32_t width, int32_t ascent, int32_t descent, int32_t spacingClass = SpacingClass::kOrdinary)
      : m_width(width), m_ascent(ascent), m_descent(descent), m_class(spacingClass) {}

  bool Layout(int32_t) override {
    SetOrigin(0, 0);
    SetBox({0, -m_ascent, m_width + lean, m_descent});
    advance = m_width;
    ++layouts;
    return false;
  }
  int32_t GetSpacingClass(int32_t) const override { return m_class; }
  bool FindAnchorPart(int32_t kind) const override { return kind == 0 ? slantedLeft : kind == 5 && slantedRight; }

  bool slantedLeft = false;
  bool slantedRight = false;
  int32_t lean = 0;
  int32_t layouts = 0;

 private:
  int32_t m_width, m_ascent, m_descent, m_class;
};

/// Sets the node's FontSize in pixels.
void SetFontSizePx(CEqnNode& node, double pixels);

}  // namespace Ulvo::Testing
