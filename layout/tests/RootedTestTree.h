// layout/tests/RootedTestTree.h: a hand-built layout tree under a root at a font size, laid out
// without a width limit in a run with fixed size metrics; positions are read relative to a node's
// origin, so that the root's own placement of its child does not matter.
#pragma once

#include <cstdint>
#include <ostream>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"

namespace Ulvo {

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

}  // namespace Ulvo

namespace Ulvo::Testing {

struct SRootedTree {
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, true};

  /// `child` is owned by the root.
  SRootedTree(CEqnNode* child, double fontPx) {
    SetFontSizePx(root, fontPx);
    root.AppendChild(child);
  }
  bool Lay() { return root.LayoutNode(kUnlimitedWidth); }
};

/// The box of `node` in the coordinates of `reference`'s origin.
inline CRect BoxFrom(const CGlyph& reference, const CGlyph& node) {
  return {node.left - reference.originX, node.top - reference.originY, node.right - reference.originX,
          node.bottom - reference.originY};
}

inline CPoint PointFrom(const CGlyph& reference, CPoint p) {
  return {p.x - reference.originX, p.y - reference.originY};
}

}  // namespace Ulvo::Testing
