// layout/linebreak/LineBreakEqnNode.cpp: the line-broken row's layout, its lines and their text.

#include "layout/linebreak/LineBreakEqnNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/linebreak/LineBreaker.h"
#include "layout/tables/TableEqnNode.h"
#include "framework/text/String.h"

namespace RA = RenderAttr;

namespace {

bool IsRootOrTable(const CEqnNode* node) {
  return dynamic_cast<const CMainEqnNode*>(node) != nullptr || dynamic_cast<const CTableEqnNode*>(node) != nullptr;
}

// The buffer holds the longest result: six numbers of at most 11 characters plus the separators of
// the formats used below come to fewer than 80. Dividing needs a scale other than 0, which
// FormatLineDimensions ensures by raising it to at least 1.
void AppendLine(Ulvo::CWString& out, const char* format, const int32_t (&values)[6], int32_t scale) {
  char text[96];
  std::snprintf(text, sizeof text, format, values[0] / scale, values[1] / scale, values[2] / scale, values[3] / scale,
                values[4] / scale, values[5] / scale);
  for (const char* c = text; *c != 0; ++c) out += static_cast<char16_t>(*c);
}

/// Truncated toward zero; what does not fit 32 bits (1e30, not a number) is the lowest value.
int32_t PenaltyPerMille(double penalty) {
  // The test is negated so that a NaN, which fails both comparisons, takes the early return as
  // well; casting such a value to an integer would be undefined.
  const double scaled = penalty * 1000;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

}  // namespace

void CLineBreakEqnNode::Offset(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // Line boxes and baselines are kept in the same coordinates as the nodes, so they have to follow
  // a move. After a one-line layout both vectors are empty.
  if (m_lineCount > 1) {
    for (int32_t& baseline : m_lineBaselines) baseline += dy;
    for (Ulvo::CRect& box : m_lineBoxes) box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  }
  CEqnNode::Offset(dx, dy);
}

bool CLineBreakEqnNode::Layout(int32_t width) {
  // A node that was laid out before has its subtree reset and its children laid out anew, so that
  // the row is measured whole and not as the lines of the last breaking.
  if (m_layoutWidth >= 1 && IsLaidOut()) {
    ResetSubtreeLayout();
    if (CEqnNode* row = GetFirstChild()) row->MoveTo(kOriginX, kBaseline, 0, 0);
    LayoutChildren(width);
  }
  // A row laid out again in place keeps the origin its lines gave it; breaking starts from the
  // origin, as for a fresh row.
  if (CEqnNode* row = GetFirstChild()) row->MoveTo(kOriginX, kBaseline, 0, 0);
  m_layoutWidth = width;
  m_lineCount = 1;
  m_lineBoxes.clear();
  m_lineBaselines.clear();

  CEqnNode* row = GetFirstChild();
  Ulvo::CRect box = row != nullptr ? row->GetBox() : Ulvo::CRect();
  if (row != nullptr) {
    const bool nested = !IsRootOrTable(GetParent());
    // Font sizes are at least 1 px; the guard keeps the division safe whatever the row answers.
    const int32_t ems = width / std::max(row->GetFontSize(), 1);
    // The wider the line in ems, the less of it counts as full: 40 ems or fewer give 1.0, 100 or
    // more give 0.85. A width of 1200 at font size 20 is 60 ems and gives 0.95.
    const double fillRatio = 1.1 - std::clamp(ems, 40, 100) * 0.0025;
    const double fillPenaltyRatio = row->GetRenderAttr(RA::FillPenaltyRatio).GetDouble();
    const int32_t indentAmount = row->GetRenderAttrPixels(RA::IndentAmount, nullptr, width);

    // The breaker's undo list is applied when it goes out of scope, also on an exception.
    CLineBreaker breaker(*this, width, nested, indentAmount, fillRatio, fillPenaltyRatio, 0.5, 0.4, 0.3);
    // The order matters: the preparation goes through the collected items, and the choice of lines
    // reads the break values and the anchor that it sets.
    breaker.CollectItems(*row, 0);
    breaker.PrepareLineBreakOps();
    breaker.AssignLines();
    m_lineCount = std::max<int32_t>(static_cast<int32_t>(breaker.GetLineCount()), 1);
    if (m_lineCount != 1) {
      m_lineBoxes.assign(static_cast<size_t>(m_lineCount), Ulvo::CRect());
      m_lineBaselines.assign(static_cast<size_t>(m_lineCount), 0);
      box = breaker.PlaceLines(*row);
      // Inside another construct the node takes just the room its lines need, so their right edge
      // replaces the offered width and the lines are aligned again to it.
      if (nested) {
        m_layoutWidth = box.right;
        breaker.RealignLines(box.right);
      }
    }
  }
  SetBox(box);
  advance = box.right - box.left;
  SetOrigin(box.left, 0);
  SetLaidOut(true);
  return m_lineCount > 1;
}

int32_t CLineBreakEqnNode::GetAlignOffset(int32_t kind, int32_t shift, int32_t drop) const {
  if (m_lineCount <= 1 || m_lineBoxes.empty()) return CEqnNode::GetAlignOffset(kind, shift, drop);
  const size_t line = kind == 3 || kind == 4 ? 0 : m_lineBoxes.size() - 1;
  const int32_t baseline = m_lineBaselines[line];
  const Ulvo::CRect& box = m_lineBoxes[line];
  // The line's height and depth are measured from its own baseline: baseline 40 in a box from 25
  // to 46 gives 15 and 6. Widening first keeps the subtraction from overflowing.
  return ScriptBaselineBeside(kind, shift, drop, baseline, int64_t{baseline} - box.top, int64_t{box.bottom} - baseline);
}

int32_t CLineBreakEqnNode::GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const {
  const CEqnNode* child = side == kLeftSide ? GetFirstChild() : GetLastChild();
  return child != nullptr ? child->GetEdge(side, limit, neighbour) : CEqnNode::GetEdge(side, limit, neighbour);
}

int32_t CLineBreakEqnNode::GetLineBaseline(int32_t line) const {
  if (m_lineCount <= 1 || line < 0 || static_cast<size_t>(line) >= m_lineBaselines.size()) return originY;
  return m_lineBaselines[static_cast<size_t>(line)];
}

Ulvo::CRect CLineBreakEqnNode::GetLineBox(int32_t line) const {
  if (m_lineCount <= 1 || line < 0 || static_cast<size_t>(line) >= m_lineBoxes.size()) return GetBox();
  return m_lineBoxes[static_cast<size_t>(line)];
}

double CLineBreakEqnNode::GetLinePenalty(int32_t line) const {
  // The line count is not asked here, as a one-line row has a penalty entry too.
  if (line < 0 || static_cast<size_t>(line) >= m_linePenalties.size()) return 0;
  return m_linePenalties[static_cast<size_t>(line)];
}

void CLineBreakEqnNode::FormatLineDimensions(int32_t scale, Ulvo::CWString& out) const {
  scale = std::max(scale, 1);
  if (m_lineCount < 1) return;
  // A single line is written from the node's own box, with 0 in place of its stored penalty.
  if (m_lineCount == 1 || m_lineBoxes.empty()) {
    AppendLine(out, "%3d  %3d %3d  %3d %3d  %5d\n", {originY, left, top, right, bottom, 0}, scale);
    return;
  }
  for (size_t i = 0; i < m_lineBoxes.size(); ++i) {
    const Ulvo::CRect& box = m_lineBoxes[i];
    const int32_t penalty = PenaltyPerMille(i < m_linePenalties.size() ? m_linePenalties[i] : 0);
    AppendLine(out, "%4d  %4d %4d  %4d %4d  %5d\n", {m_lineBaselines[i], box.left, box.top, box.right, box.bottom, penalty},
               scale);
  }
}
