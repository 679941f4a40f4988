// layout/tests/LayoutTestSupport.h: what the layout node tests share: fixed size metrics in place
// of measured fonts, a layout run at a resolution, and small builders for hand-made trees.
#pragma once

#include <cstdint>

#include "layout/base/LayoutContext.h"

class CEqnNode;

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

/// Sets the node's FontSize in pixels.
void SetFontSizePx(CEqnNode& node, double pixels);

}  // namespace Ulvo::Testing
