// layout/linebreak/LineBreakEqnNode.h: CLineBreakEqnNode, the line-broken row that the layout
// puts between an overflowing row and its parent. Its layout breaks the row into stacked lines
// through a CLineBreaker and keeps each line's box, baseline and break penalty.
#pragma once

#include <cstdint>
#include <vector>

#include "layout/base/EqnNode.h"

namespace Ulvo {
class CWString;
}

class CLineBreakEqnNode : public CEqnNode {
 public:
  CLineBreakEqnNode() = default;

  /// Moves the node, its subtree and, with several lines, every line box and baseline.
  void Offset(int32_t dx, int32_t dy) override;
  /// Undoes an earlier breaking, then breaks the row at the width; true when it took more than
  /// one line. The box is the lines' box, the origin (left, 0).
  bool Layout(int32_t width) override;
  /// As the base, from the first line for kinds 3 and 4 and from the last for the others.
  int32_t GetAlignOffset(int32_t kind, int32_t shift, int32_t drop) const override;
  /// The first child's edge (side 0) or the last child's.
  int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const override;
  bool IsLineContainer() const override { return true; }

  /// Appends one text line per line, every number divided by `scale` (below 1 counts as 1):
  /// one line gives baseline, left, top, right, bottom and 0 three wide; several give each
  /// line's baseline, box and penalty times 1000 four wide, a penalty beyond 32 bits as
  /// -2147483648.
  void FormatLineDimensions(int32_t scale, Ulvo::CWString& out) const;

  /// The width of the last layout (for a nested row the right edge of its lines); 0 before.
  int32_t GetLayoutWidth() const { return m_layoutWidth; }
  int32_t GetLineCount() const { return m_lineCount; }
  /// The baseline of a line (0 first); with one line the node's. Scripts on a broken base align
  /// with its first or last line.
  int32_t GetLineBaseline(int32_t line) const;
  /// A line's box; with one line the node's.
  Ulvo::CRect GetLineBox(int32_t line) const;
  /// The penalty of the break that ended a line; 0 for a line out of range.
  double GetLinePenalty(int32_t line) const;

  /// What the breaker fills.
  std::vector<Ulvo::CRect>& LineBoxes() { return m_lineBoxes; }
  std::vector<int32_t>& LineBaselines() { return m_lineBaselines; }
  std::vector<double>& LinePenalties() { return m_linePenalties; }

 private:
  int32_t m_layoutWidth = 0;
  int32_t m_lineCount = 0;
  std::vector<Ulvo::CRect> m_lineBoxes;
  std::vector<int32_t> m_lineBaselines;
  std::vector<double> m_linePenalties;
};
