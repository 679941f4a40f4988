// layout/linebreak/LineBreakEqnNode.h: CLineBreakEqnNode, the line-broken row that the layout
// puts between an overflowing row and its parent. Until lines are broken it keeps its row on one
// line: the node takes the row's box and reports no break.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"

class CLineBreakEqnNode : public CEqnNode {
 public:
  CLineBreakEqnNode() = default;

  /// One line: the row's box, origin (left, 0), laid out; false (no break).
  bool Layout(int32_t width) override;
  bool IsLineContainer() const override { return true; }

  /// The width of the last layout; 0 before.
  int32_t GetLayoutWidth() const { return m_layoutWidth; }
  int32_t GetLineCount() const { return m_lineCount; }
  /// The baseline of a line (0 first); scripts on a broken base align with its first or last line.
  int32_t GetLineBaseline(int32_t line) const;

 private:
  int32_t m_layoutWidth = 0;
  int32_t m_lineCount = 0;
};
