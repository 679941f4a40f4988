// bench/LineBreakBench.cpp: times the warm layout of a 40-element expression, a + b + ... of 20
// terms, broken into three lines, beside the same expression laid out unbroken. The goal for
// the broken layout is under 100 µs.

#include "bench/BenchTiming.h"
#include "layout/base/LayoutContext.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"

#include <cstdio>
#include <vector>

namespace {

using Bench::Clock;
using Bench::Median;
using Bench::Microseconds;

/// Size records without fonts, so that only the layout is timed.
void FixedMetrics(Ulvo::SizeMetrics& out, int32_t size, int32_t, Ulvo::CSystemFont*, Ulvo::CSystemFont*) {
  // Integer arithmetic in proportion to the size: 20 gives ascent 16, descent 4, axis from 6 to 5
  // and x-height 10. Ascent and descent match the box from -16 to 4 that CLeaf sets.
  out.ascent = size * 8 / 10;
  out.descent = size * 2 / 10;
  out.axisTop = size * 3 / 10;
  out.axisBottom = size / 4;
  out.xHeight = size / 2;
}

class CLeaf : public CEqnNode {
 public:
  CLeaf(int32_t width, int32_t spacingClass) : m_width(width), m_class(spacingClass) {}
  // Ignores the offered width and always takes its fixed one, so a leaf costs next to nothing and
  // the time measured is that of the nodes above it.
  bool Layout(int32_t) override {
    SetOrigin(0, 0);
    SetBox({0, -16, m_width, 4});
    advance = m_width;
    return false;
  }
  int32_t GetSpacingClass(int32_t) const override { return m_class; }

 private:
  int32_t m_width, m_class;
};

// One row of 20 terms and 19 operators. Their widths alone add up to 20 × 30 + 19 × 10 = 790, so a
// width of 400 can't hold them on one line.
struct STree {
  CMainEqnNode root{nullptr, true};
  CHRowEqnNode* row = new CHRowEqnNode(true);

  STree() {
    root.SetLength(RenderAttr::FontSize, 20, Ulvo::CDistanceUnit::kPx);
    row->SetBool(RenderAttr::Mrow, true);
    for (int i = 0; i < 20; ++i) {
      if (i > 0) {
        auto* op = new CLeaf(10, 5);
        op->SetBool(RenderAttr::Operator, true);
        row->AppendChild(op);
      }
      row->AppendChild(new CLeaf(30, 2));
    }
    root.AppendChild(row);
  }
  // Clears the previous result first, so that the same tree can be laid out repeatedly. This reset
  // is part of the time measured.
  void Lay(int32_t width) {
    root.ResetSubtreeLayout();
    root.SetLaidOut(false);
    root.LayoutNode(width);
  }
};

// 50 untimed passes warm up caches and the allocator. The 2000 after them are timed one by one,
// and the median keeps a few interrupted passes from shifting the result.
double Time(STree& tree, int32_t width) {
  for (int i = 0; i < 50; ++i) tree.Lay(width);
  std::vector<double> times;
  for (int i = 0; i < 2000; ++i) {
    const auto start = Clock::now();
    tree.Lay(width);
    times.push_back(Microseconds(Clock::now() - start));
  }
  return Median(times);
}

}  // namespace

int main() {
  // Installed before the trees are built and laid out, and put back at the end.
  const SizeMetricsFunction previous = SetSizeMetricsFunction(&FixedMetrics);
  CLayoutContext context(96, nullptr, nullptr);
  STree broken;
  STree unbroken;
  const double brokenUs = Time(broken, 400);
  const double unbrokenUs = Time(unbroken, kUnlimitedWidth);
  // The constructor made the row the root's first child. If layout has put a line-break node in
  // its place, the cast succeeds and gives the line count; otherwise it yields null and 1 is
  // printed.
  const auto* node = dynamic_cast<const CLineBreakEqnNode*>(broken.root.GetFirstChild());
  std::printf("40 elements in %d lines: %.2f us (goal < 100 us)\n", node ? node->GetLineCount() : 1, brokenUs);
  std::printf("40 elements unbroken:   %.2f us\n", unbrokenUs);
  SetSizeMetricsFunction(previous);
  return 0;
}
