// layout/tables/TableLines.cpp: the rule and frame lines of a table, one line node per run of
// equally styled cells along each row or column line.

#include <cstdint>

#include "layout/base/BarEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tables/TableLayout.h"

namespace {

namespace RA = RenderAttr;

// The bar does the drawing; the mark adds no behaviour and only lets a rule be told from the
// table's other nodes by its type.
class CTableRowRule : public CHorizBarEqnNode, public CTableRuleMark {
 public:
  using CHorizBarEqnNode::CHorizBarEqnNode;
};

class CTableColumnRule : public CVertBarEqnNode, public CTableRuleMark {
 public:
  using CVertBarEqnNode::CVertBarEqnNode;
};

// The default style 0 draws nothing, so a fresh run can be passed to emit before any styled
// segment has been met.
struct SLineRun {
  int32_t style = 0;
  int32_t thickness = 0;
  uint32_t color = 0x80000000;

  friend bool operator==(const SLineRun&, const SLineRun&) = default;
};

}  // namespace

void CTableLayout::CreateLines(int32_t direction, const Ulvo::CRect& box) {
  const bool rows = direction == CTableLine::kRowLine;
  const int32_t count = rows ? m_rowCount : m_columnCount;
  const int32_t crossCount = rows ? m_columnCount : m_rowCount;
  const CRenderAttrKey& styleKey = rows ? RA::RowLineStyle : RA::ColLineStyle;
  const CRenderAttrKey& thickKey = rows ? RA::RowLineThick : RA::ColLineThick;
  const CRenderAttrKey& colorKey = rows ? RA::RowLineColor : RA::ColLineColor;
  const int32_t edge = rows ? box.right : box.bottom;

  // Runs one past the last row or column, because the closing frame line has index count.
  for (int32_t i = 0; i <= count; ++i) {
    const CTableLine line = rows ? GetRowLine(i) : GetColumnLine(i);
    if (line.thickness <= 0) continue;
    const auto emit = [&](const SLineRun& run, int32_t start, int32_t end) {
      if (run.style == 0 || run.thickness <= 0 || start >= end) return;
      // Centres a thinner run within the line: thickness 6 at position 100 with a run of 2 gives
      // (6 - 2) / 2 + 100 = 102.
      const int32_t centre = (line.thickness - run.thickness) / 2 + line.position;
      CEqnNode* rule = rows ? static_cast<CEqnNode*>(new CTableRowRule(start, end, centre, run.thickness, run.style))
                            : new CTableColumnRule(centre, start, end, run.thickness, run.style);
      rule->SetColor(RA::TextColor, run.color);
      m_table.AppendRuleNode(rule);
    };
    SLineRun run;
    int32_t start = 0;
    for (int32_t j = 0; j < crossCount; ++j) {
      const int32_t r = rows ? i : j;
      const int32_t c = rows ? j : i;
      const CTableAttrScope scope = CTableAttrScope::Cell(r, c);
      SLineRun item{m_table.GetTableAttr(scope, styleKey).GetInt(), m_table.GetTableAttrPixels(scope, thickKey),
                    m_table.GetTableAttr(scope, colorKey).GetColor()};
      // A line does not cross a cell that spans over it.
      if (r < m_rowCount && c < m_columnCount) {
        // The closing line has no cell behind it, so the bounds check above must come before this
        // access.
        const CTableCell& cell = GetCell(r, c);
        if (cell.inSpan && (rows ? cell.spanFirstRow : cell.spanFirstColumn) != i) item.style = 0;
      }
      if (item == run) continue;
      const CTableLine cross = rows ? GetColumnLine(j) : GetRowLine(j);
      // The old run ends at the far edge of the crossing line and the new one starts at its near
      // edge, so both cover the crossing and leave no notch there.
      emit(run, start, cross.position + cross.thickness);
      run = item;
      start = cross.position;
    }
    // The loop emits only on a change, so the last run is still pending and extends to the box
    // edge.
    emit(run, start, edge);
  }
}
