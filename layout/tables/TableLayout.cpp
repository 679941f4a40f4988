// layout/tables/TableLayout.cpp: the table layout record, the order of the passes, the available
// width, measuring, positioning, spreading spans, placing cells and the table's baseline. Fitting
// to the width is in TableFit.cpp, the lines in TableLines.cpp, group alignment in
// TableAlignGroups.cpp.

#include "layout/tables/TableLayout.h"

#include <algorithm>
#include <limits>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

namespace {

namespace RA = RenderAttr;
using Scope = CTableAttrScope;

// Cuts to the 32-bit range first, so that the cast cannot wrap, and then to ClampLength's own
// limits.
int32_t Clamp64(int64_t v) { return ClampLength(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX))); }

int32_t AxisOf(const CEqnNode& node) { return node.GetSizeMetrics(node.GetFontSize()).GetAxis(0); }

/// A table row's strut above and below its baseline, in em: a line of MathJax's, which, with
/// the default 1 ex between rows, sets a table's rows as its do.
constexpr double kStrutAbove = 0.75;
constexpr double kStrutBelow = 0.25;

/// Whether everything below `node` was put in by the reader, none of it written: an mtr written
/// empty reads as one inferred mtd holding an empty inferred mrow.
bool OnlyInferred(const CMathMLNode& node) {
  // A node without children answers true; one written node at any depth below makes the answer
  // false.
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child->GetOrigin() != CMathMLNode::kInferred || !OnlyInferred(*child)) return false;
  }
  return true;
}

/// Explicit lengths and named spaces are lengths; auto and fit are not.
bool IsLengthKeyword(int32_t keyword) {
  return keyword == kNoKeyword || (keyword >= kFirstNamedSpace && keyword <= kLastNamedSpace);
}

/// Rows or columns one after the other from `start`, each after its line and padding, all as
/// large as the largest when `equal`; answers the end of the closing line.
template <class T>
int32_t PositionItems(T* items, int32_t count, int32_t T::*size, int32_t T::*before, int32_t T::*after, bool equal,
                      int32_t start, CTableLine& closing) {
  // The largest size replaces each item's own, a fixed column's width too, before positions are
  // dealt out.
  if (equal) {
    int32_t largest = 0;
    for (int32_t i = 0; i < count; ++i) largest = std::max(largest, items[i].*size);
    for (int32_t i = 0; i < count; ++i) items[i].*size = largest;
  }
  int64_t at = start;
  for (int32_t i = 0; i < count; ++i) {
    T& item = items[i];
    // From 10, with a line of 1, padding of 4 and 5 and a size of 20, the line stands at 10, the
    // item at 15 and the next line at 40. The sum runs in 64 bits and is clamped when stored.
    item.line.position = Clamp64(at);
    item.position = Clamp64(at + item.line.thickness + item.*before);
    at = int64_t{item.position} + item.*size + item.*after;
  }
  closing.position = Clamp64(at);
  return Clamp64(at + closing.thickness);
}

}  // namespace

bool IsStretchyCellNode(const CEqnNode& node) { return dynamic_cast<const CStretchyCharEqnNode*>(&node) != nullptr; }

CTableLayout::CTableLayout(CTableEqnNode& table)
    : m_table(table),
      m_rowCount(table.GetRowCount()),
      m_columnCount(table.GetColumnCount()),
      m_rows(static_cast<size_t>(m_rowCount)),
      m_columns(static_cast<size_t>(m_columnCount)),
      m_cells(static_cast<size_t>(m_rowCount) * static_cast<size_t>(m_columnCount)) {
  // The thickest styled segment of line i across the cells of the other direction.
  const auto lineThickness = [&](bool rows, int32_t i) {
    const CRenderAttrKey& styleKey = rows ? RA::RowLineStyle : RA::ColLineStyle;
    const CRenderAttrKey& thickKey = rows ? RA::RowLineThick : RA::ColLineThick;
    int32_t thickness = 0;
    for (int32_t j = 0, n = rows ? m_columnCount : m_rowCount; j < n; ++j) {
      // Line i stands before row or column i, so i equal to the count is the closing line, asked
      // for at a position one past the grid.
      const Scope scope = rows ? Scope::Cell(i, j) : Scope::Cell(j, i);
      // A segment without a style takes no room, whatever thickness is set for it.
      if (m_table.GetTableAttr(scope, styleKey).GetInt() == 0) continue;
      thickness = std::max(thickness, m_table.GetTableAttrPixels(scope, thickKey));
    }
    return thickness;
  };
  const auto rowLineThickness = [&](int32_t r) { return lineThickness(true, r); };
  const auto columnLineThickness = [&](int32_t c) { return lineThickness(false, c); };

  // As MathJax sets an mtr written without an mtd: its cell is padding, so the row takes only the
  // spacing about it (two such rows stood 64 px of strut above a table at 32 px).
  const CMathMLNode* sourceRow = IsMathTable() ? m_table.GetMathNode()->GetFirstChild() : nullptr;
  for (int32_t r = 0; r < m_rowCount; ++r) {
    CTableRow& row = GetRow(r);
    row.index = r;
    if (sourceRow != nullptr) {
      row.holdsStrut = !OnlyInferred(*sourceRow);
      // The mtable's children are walked in step with the grid's rows; rows beyond them keep
      // holdsStrut as it was.
      sourceRow = sourceRow->GetNext();
    }
    row.topPadding = m_table.GetTableAttrPixels(Scope::Row(r), RA::RowTopPadding);
    row.bottomPadding = m_table.GetTableAttrPixels(Scope::Row(r), RA::RowBottomPadding);
    int32_t keyword = 0;
    const int32_t height = m_table.GetTableAttrPixels(Scope::Row(r), RA::RowHeight, &keyword);
    // MeasureRowsAndColumns starts from minHeight, so an explicit height outlasts each new
    // measuring; content may still make the row taller.
    if (keyword != kAutoKeyword && keyword != kFitKeyword && height > 0) row.minHeight = row.height = height;
    row.line = {CTableLine::kRowLine, 0, rowLineThickness(r)};
  }
  m_lastRowLine = {CTableLine::kRowLine, 0, rowLineThickness(m_rowCount)};

  for (int32_t c = 0; c < m_columnCount; ++c) {
    CTableColumn& column = GetColumn(c);
    column.index = c;
    column.leftPadding = m_table.GetTableAttrPixels(Scope::Column(c), RA::ColLeftPadding);
    column.rightPadding = m_table.GetTableAttrPixels(Scope::Column(c), RA::ColRightPadding);
    int32_t keyword = 0;
    const int32_t width = m_table.GetTableAttrPixels(Scope::Column(c), RA::ColWidth, &keyword);
    if (keyword == kAutoKeyword) {
      column.widthMode = CTableColumn::kAuto;
    } else if (keyword == kFitKeyword) {
      column.widthMode = CTableColumn::kFit;
    } else if (IsLengthKeyword(keyword)) {
      // A fixed width is neither reset by MeasureRowsAndColumns nor widened by MeasureCell.
      column.width = std::max(column.width, width);
      column.widthMode = CTableColumn::kFixed;
    }
    column.line = {CTableLine::kColumnLine, 0, columnLineThickness(c)};
  }
  m_lastColumnLine = {CTableLine::kColumnLine, 0, columnLineThickness(m_columnCount)};

  // Records never overlap, so each position is marked by at most one.
  for (const CTableAttrValue& record : m_table.GetSpanGaps()) {
    const bool cell = record.value.GetInt() == 1;
    const int32_t lastRow = record.scope.lastRow < 0 ? m_rowCount - 1 : std::min(record.scope.lastRow, m_rowCount - 1);
    const int32_t lastColumn =
        record.scope.lastColumn < 0 ? m_columnCount - 1 : std::min(record.scope.lastColumn, m_columnCount - 1);
    for (int32_t r = std::max(record.scope.firstRow, 0); r <= lastRow; ++r) {
      for (int32_t c = std::max(record.scope.firstColumn, 0); c <= lastColumn; ++c) {
        CTableCell& position = GetCell(r, c);
        if (cell) {
          m_hasSpans = true;
          position.inSpan = true;
          // The rows and columns still to come in the span: a cell of 2 rows and 3 columns has 1
          // and 2 at its first position. A span of one row has rowExtent 0, not the -1 that marks
          // a cell outside spans, so MeasureCell leaves its height to SpreadSpans.
          position.rowExtent = lastRow - r;
          position.columnExtent = lastColumn - c;
          position.spanFirstRow = record.scope.firstRow;
          position.spanFirstColumn = record.scope.firstColumn;
        } else {
          position.inGap = true;
        }
      }
    }
  }

  CEqnNode* child = m_table.GetFirstChild();
  for (int32_t r = 0; r < m_rowCount; ++r) {
    for (int32_t c = 0; c < m_columnCount; ++c) {
      CTableCell& cell = GetCell(r, c);
      cell.row = &GetRow(r);
      cell.column = &GetColumn(c);
      // The same walk as GetCellNode's: a gap takes no child, and a span takes one at its first
      // position. The two must agree, or a cell's node would differ from the one the table
      // answers.
      const bool takesNode = !cell.inGap && (!cell.inSpan || (cell.spanFirstRow == r && cell.spanFirstColumn == c));
      if (takesNode && child != nullptr && !CTableEqnNode::IsRuleNode(child)) {
        cell.node = child;
        child = child->GetNext();
      }
      const Scope scope = Scope::Cell(r, c);
      cell.rowAlign = m_table.GetTableAttr(scope, RA::RowAlign).GetInt();
      cell.columnAlign = m_table.GetTableAttr(scope, RA::ColAlign).GetInt();
      cell.groupAlign = m_table.GetTableAttr(scope, RA::GroupAlignList).GetPointerAs<std::vector<int32_t>>();
    }
  }
}

void CTableLayout::Run(int32_t width) {
  if (IsMathTable()) {
    // Rows hold a strut as a line of text does, and rowspacing adds to it.
    const int64_t em = m_table.GetFontSize();
    // At a font size of 32 a row gets 24 above and 8 below its baseline.
    m_strutAbove = RoundLength(double(em) * kStrutAbove);
    m_strutBelow = RoundLength(double(em) * kStrutBelow);
  }
  int32_t available = GetAvailableWidth(width);
  // Group alignment sizes cells, so it comes before they are measured.
  if (m_table.HasAlignGroups()) AlignGroups(width);
  MeasureRowsAndColumns();
  Ulvo::CRect box{m_table.left, m_table.top, m_table.left, m_table.top};
  EqualizeAndPosition(box);
  // Needs the positions just dealt out. The sizes it enlarges stay in the rows and columns, so
  // positioning again keeps them; measuring again does not.
  if (m_hasSpans) SpreadSpans(box);

  int32_t keyword = 0;
  const int32_t tableWidth = m_table.GetTableAttrPixels(Scope::WholeTable(), RA::TableWidth, &keyword);
  const bool explicitWidth = IsLengthKeyword(keyword);
  if (explicitWidth) available = tableWidth;
  // An explicit width, or a table wider than the room, lets FitWidth work on auto columns;
  // otherwise it acts only when there is a fit column.
  if (FitWidth(available, explicitWidth || available < box.Width())) EqualizeAndPosition(box);

  if (BreakCells()) {
    MeasureRowsAndColumns();
    // The result is not needed here: measuring has reset the sizes, so positions are dealt out
    // again either way.
    FitWidth(available, explicitWidth || available < box.Width());
    EqualizeAndPosition(box);
    // Measuring again forgot what the spans added; without it a spanning cell overlaps.
    if (m_hasSpans) SpreadSpans(box);
  }
  // After the last measuring pass, which would otherwise undo it.
  if (ApplyTableHeight(box.Height())) EqualizeAndPosition(box);

  PlaceCells();
  // Works on the cells' placed boxes, so it follows PlaceCells. It may move rows, lines and the
  // box's bottom, so setting the box, finding the baseline and drawing the lines come after it.
  SeparateTouchingRows(box);
  m_table.SetBox(box);
  m_table.SetOrigin(box.left, GetTableBaseline(box));
  m_table.advance = box.Width();
  CreateLines(CTableLine::kRowLine, box);
  CreateLines(CTableLine::kColumnLine, box);
}

int32_t CTableLayout::GetAvailableWidth(int32_t width) {
  CEqnNode* parent = m_table.GetParent();
  // No limit stays no limit: a shrink allowance must not turn it into a huge finite width.
  if (width == kUnlimitedWidth || parent == nullptr || dynamic_cast<CMainEqnNode*>(parent) != nullptr) return width;
  // The least width the table is offered: with 600 and a shrink of 200 it is 400. In a row of the
  // main node, neighbours using 150 leave the table 450, and neighbours using 250 leave it 400.
  const int64_t base = int64_t{width} - m_table.GetTableAttrPixels(Scope::WholeTable(), RA::TableMaxShrink);
  int64_t used = 0;
  CEqnNode* x = &m_table;
  // Climbs through nested rows, adding up at each level what stands before the table on its line.
  while (parent != nullptr && dynamic_cast<CHRowEqnNode*>(parent) != nullptr) {
    for (CEqnNode* sibling = x->GetPrevious(); sibling != nullptr; sibling = sibling->GetPrevious()) {
      used += int64_t{sibling->advance} + 2 * int64_t{sibling->left};
      CEqnNode* scriptBase = sibling->DescendScriptBases();
      // Going back, the nearest line break ends the search: only what follows it, and its indent,
      // share the table's line.
      if (scriptBase == nullptr || scriptBase->GetRenderAttr(RA::LineBreak).GetInt() != 0) continue;
      const int64_t indent = int64_t{scriptBase->GetRenderAttrPixels(RA::IndentShift)} +
                             scriptBase->GetRenderAttrPixels(RA::IndentAmount);
      int32_t style = scriptBase->GetRenderAttr(RA::LineBreakStyle).GetInt();
      // Style 3 is settled by the spacing class: 1 for a closing right side, else 0.
      if (style == 3) style = scriptBase->GetEffectiveSpacingClass(CEqnNode::kRightSide) == SpacingClass::kClosing ? 1 : 0;
      // The sum already holds this sibling; with style 1 it counts, otherwise it is taken off
      // again. With 150 used, 20 of it the sibling's advance, a left of 0 and an indent of 30, the
      // answer is 180 or 160.
      const int64_t at = style == 1 ? used + indent : used + indent - 2 * int64_t{sibling->left} - sibling->advance;
      return Clamp64(at + base < width ? width - at : base);
    }
    if (used + base >= width) return Clamp64(base);
    if (x == &m_table && x->GetNext() != nullptr) {
      CEqnNode* next = x->GetNext();
      // The node right after the table may have no advance yet, so it is laid out before it is
      // counted.
      next->EnsureLaidOut(width);
      used += int64_t{next->advance} + 2 * int64_t{next->left};
      if (used + base >= width) return Clamp64(base);
    }
    x = parent;
    parent = parent->GetParent();
  }
  // The width left over is used only when the rows lead straight up to the main node; inside
  // another construct the table gets the base.
  return Clamp64(dynamic_cast<CMainEqnNode*>(parent) != nullptr ? width - used : base);
}

int32_t CTableLayout::TableAxis() const { return AxisOf(m_table); }

// A table with no source node, or with another element's, gets no strut, is measured by its plain
// boxes and is not spaced by SeparateTouchingRows.
bool CTableLayout::IsMathTable() const {
  const CMathMLNode* source = m_table.GetMathNode();
  return source != nullptr && source->GetTag() == &TagKw::Mtable;
}

CTableLayout::SCellExtent CTableLayout::CellExtent(const CTableCell& cell) const {
  const CEqnNode& node = *cell.node;
  // As TeX's alignment sets boxes, and a row its children: the side bearings of the first and
  // last glyphs and a fraction's side space stay at the cell's edges, though no ink stands
  // there. A stack sets its digits by their ink, and a cell that group alignment sized keeps
  // that size.
  if (!IsMathTable() || cell.groupAligned) return {node.left, node.right};
  const CHRowEqnNode::SPlacement placement = CHRowEqnNode::PlacementOf(node);
  // With the origin at 10, no lead, a width of 40 and ink from 12 to 48, the extent is 10 to 50.
  // The cell must have a node.
  const int64_t start = int64_t{node.originX} + placement.lead;
  return {std::min<int64_t>(node.left, start), std::max<int64_t>(node.right, start + placement.width)};
}

int32_t CTableLayout::RowBaseline(const CTableRow& row) const {
  // Centres the ascent and descent in the row: for a height of 40, an ascent of 20 and a descent
  // of 10 the baseline is 25 down, with 5 free above and below.
  int32_t baseline = row.position + (row.height - row.maxDescent + row.maxAscent) / 2;
  // Both are zero when no cell of the row is aligned on its baseline; the baseline then goes where
  // the axis falls on the row's middle.
  if (row.maxAscent == 0 && row.maxDescent == 0) baseline += TableAxis();
  return baseline;
}

void CTableLayout::MeasureCell(CTableCell& cell, bool stretchy) {
  const CEqnNode* node = cell.node;
  if (node == nullptr || IsStretchyCellNode(*node) != stretchy) return;
  // A cell in a span adds no height here; SpreadSpans makes room for it once the rows have
  // positions.
  if (cell.rowExtent == -1 && cell.rowAlign >= 0) {
    CTableRow& row = *cell.row;
    const int32_t strutAbove = row.holdsStrut ? m_strutAbove : 0;
    const int32_t strutBelow = row.holdsStrut ? m_strutBelow : 0;
    switch (cell.rowAlign) {
      case 0:
      case 1:
      case 2:
        row.height = std::max({row.height, node->bottom - node->top, Clamp64(int64_t{strutAbove} + strutBelow)});
        break;
      case 3: {
        // Ascent and descent are kept apart, since the largest of each may come from different
        // cells: 30 + 5 and 10 + 20 need 50, not 35.
        row.maxAscent = std::max({row.maxAscent, node->GetAscent(), strutAbove});
        row.maxDescent = std::max({row.maxDescent, node->GetDescent(), strutBelow});
        row.height = std::max(row.height, Clamp64(int64_t{row.maxAscent} + row.maxDescent));
        break;
      }
      case 4: {
        const int32_t axis = AxisOf(*node);
        const int32_t tableAxis = TableAxis();
        // As for the baseline, but split at the axis: an ascent of 20, a descent of 10 and an axis
        // of 6 give 14 above and 16 below. The strut uses the table's axis, a cell its own.
        row.maxAbove = std::max({row.maxAbove, node->GetAscent() - axis, strutAbove - tableAxis});
        row.maxBelow = std::max({row.maxBelow, axis + node->GetDescent(), tableAxis + strutBelow});
        row.height = std::max(row.height, Clamp64(int64_t{row.maxAbove} + row.maxBelow));
        break;
      }
      default:
        break;
    }
  }
  if (cell.columnExtent == -1) {
    CTableColumn& column = *cell.column;
    const int32_t width = Clamp64(CellExtent(cell).Width());
    if (width > column.width && column.widthMode != CTableColumn::kFixed) column.width = width;
  }
}

// Spanning cells are left to PlaceCells, which works with all the rows and columns they cover.
void CTableLayout::RequestCellStretch(CTableCell& cell) {
  CEqnNode* node = cell.node;
  if (node == nullptr || !IsStretchyCellNode(*node) || cell.rowExtent != -1 || cell.columnExtent != -1) return;
  const bool onBaseline = cell.rowAlign == 3 || cell.rowAlign == 4;
  if (!onBaseline) node->SetBool(RA::FenceIsSymmetric, false);
  // A zero size means that neither an ordinary cell nor an explicit size has set one, so the fence
  // keeps its own.
  const int32_t width = cell.column->width != 0 ? cell.column->width : node->right - node->left;
  const int32_t height = cell.row->height != 0 ? cell.row->height : node->bottom - node->top;
  const int32_t shift = onBaseline ? RowBaseline(*cell.row) - node->GetBaseline() : 0;
  CGlyph target;
  // The box is given relative to the baseline: a height of 40 and a shift of 25 run from -25 to
  // 15.
  target.SetBox({0, -shift, width, height - shift});
  target.SetOrigin(0, 0);
  target.advance = width;
  node->ApplyStretchToSubtree(1, CInsideSizingInfo(target, 3, AxisOf(*node)));
}

void CTableLayout::MeasureRowsAndColumns() {
  for (int32_t r = 0; r < m_rowCount; ++r) {
    CTableRow& row = GetRow(r);
    row.height = row.minHeight;
    row.maxAscent = row.maxDescent = row.maxAbove = row.maxBelow = 0;
    if (r == 0) {
      for (int32_t c = 0; c < m_columnCount; ++c) {
        // Widths are cleared once, before the first row, since they gather the maximum over all
        // rows.
        if (GetColumn(c).widthMode != CTableColumn::kFixed) GetColumn(c).width = 0;
      }
    }
    for (int32_t c = 0; c < m_columnCount; ++c) MeasureCell(GetCell(r, c), false);
  }
  const size_t count = static_cast<size_t>(m_rowCount) * static_cast<size_t>(m_columnCount);
  // Stretchy cells are sized to what the ordinary ones need and measured after that; measured
  // first, their old size would set the row's.
  for (size_t i = 0; i < count; ++i) RequestCellStretch(m_cells[i]);
  for (size_t i = 0; i < count; ++i) MeasureCell(m_cells[i], true);
}

void CTableLayout::EqualizeAndPosition(Ulvo::CRect& box) {
  const bool equalRows = m_table.GetTableAttr(Scope::WholeTable(), RA::EqualRows).GetBool();
  const bool equalColumns = m_table.GetTableAttr(Scope::WholeTable(), RA::EqualCols).GetBool();
  box.bottom = PositionItems(m_rows.data(), m_rowCount, &CTableRow::height, &CTableRow::topPadding,
                             &CTableRow::bottomPadding, equalRows, box.top, m_lastRowLine);
  box.right = PositionItems(m_columns.data(), m_columnCount, &CTableColumn::width, &CTableColumn::leftPadding,
                            &CTableColumn::rightPadding, equalColumns, box.left, m_lastColumnLine);
}

int32_t CTableLayout::Spread(bool rows, const CTableCell& cell, int32_t first, int32_t extent) {
  const int32_t count = rows ? m_rowCount : m_columnCount;
  const int32_t last = std::min(first + extent, count - 1);
  const auto position = [&](int32_t i) -> int32_t& { return rows ? GetRow(i).position : GetColumn(i).position; };
  const auto size = [&](int32_t i) -> int32_t& { return rows ? GetRow(i).height : GetColumn(i).width; };
  const auto keepLine = [&](int32_t i) {
    if (rows) {
      GetRow(i).line.position = GetRow(i).position - GetRow(i).topPadding - GetRow(i).line.thickness;
    } else {
      GetColumn(i).line.position = GetColumn(i).position - GetColumn(i).leftPadding - GetColumn(i).line.thickness;
    }
  };
  const int32_t wanted = rows ? cell.node->bottom - cell.node->top : Clamp64(CellExtent(cell).Width());
  // The room at hand includes the lines and padding between the spanned items.
  const int32_t need = Clamp64(int64_t{wanted} - (int64_t{position(last)} + size(last) - position(first)));
  if (need < 1) return 0;
  int32_t rest = need;
  // Each item takes its share of what is left: 10 over three items gives 3, 3 and 4, and they move
  // by 0, 3 and 6.
  for (int32_t i = first, m = last - first + 1; i <= last; ++i, --m) {
    position(i) += need - rest;
    const int32_t share = rest / m;
    size(i) += share;
    rest -= share;
    keepLine(i);
  }
  for (int32_t i = last + 1; i < count; ++i) {
    position(i) += need;
    keepLine(i);
  }
  return need;
}

void CTableLayout::SpreadSpans(Ulvo::CRect& box) {
  int64_t down = 0;
  int64_t across = 0;
  for (int32_t r = 0; r < m_rowCount; ++r) {
    for (int32_t c = 0; c < m_columnCount; ++c) {
      const CTableCell& cell = GetCell(r, c);
      // Within a span only the first position has a node, so each span is spread once. What
      // earlier spans added is already in the sizes.
      if (cell.node == nullptr || (cell.rowExtent == -1 && cell.columnExtent == -1)) continue;
      down += Spread(true, cell, r, std::max(cell.rowExtent, 0));
      across += Spread(false, cell, c, std::max(cell.columnExtent, 0));
    }
  }
  m_lastColumnLine.position = Clamp64(m_lastColumnLine.position + across);
  m_lastRowLine.position = Clamp64(m_lastRowLine.position + down);
  box.right = Clamp64(box.right + across);
  box.bottom = Clamp64(box.bottom + down);
}

void CTableLayout::SeparateTouchingRows(Ulvo::CRect& box) {
  if (m_rowCount < 2 || !IsMathTable()) return;
  // The table-wide row line thickness serves as the least distance between the contents of rows
  // that have no line between them.
  const int32_t clearance = m_table.GetTableAttrPixels(Scope::WholeTable(), RA::RowLineThick);
  // Where the placed content of a row reaches; cells that span rows and rows with nothing of
  // their own (an empty cell's box has no height) do not count.
  const auto reach = [this](int32_t r, bool downward, int64_t& edge) {
    bool found = false;
    for (int32_t c = 0; c < m_columnCount; ++c) {
      const CTableCell& cell = GetCell(r, c);
      if (cell.node == nullptr || cell.rowExtent != -1 || cell.columnExtent != -1) continue;
      if (cell.node->bottom == cell.node->top) continue;
      const int64_t at = downward ? cell.node->bottom : cell.node->top;
      edge = !found ? at : downward ? std::max(edge, at) : std::min(edge, at);
      found = true;
    }
    return found;
  };
  for (int32_t r = 1; r < m_rowCount; ++r) {
    CTableRow& row = GetRow(r);
    const int64_t between = int64_t{GetRow(r - 1).bottomPadding} + row.line.thickness + row.topPadding;
    if (row.line.thickness > 0 || between >= clearance) continue;
    int64_t upperBottom = 0, lowerTop = 0;
    if (!reach(r - 1, true, upperBottom) || !reach(r, false, lowerTop)) continue;
    // With a clearance of 2, an upper row reaching 100 and a lower one starting at 97, the need is
    // 5.
    const int32_t need = Clamp64(int64_t{clearance} - (lowerTop - upperBottom));
    if (need <= 0) continue;
    // Rows never touch, whatever the spacing asked: the rows below move down with the cells that
    // start in them.
    for (int32_t below = r; below < m_rowCount; ++below) {
      CTableRow& moved = GetRow(below);
      moved.position = Clamp64(int64_t{moved.position} + need);
      moved.line.position = Clamp64(int64_t{moved.line.position} + need);
      for (int32_t c = 0; c < m_columnCount; ++c) {
        if (CEqnNode* node = GetCell(below, c).node) node->Offset(0, need);
      }
    }
    m_lastRowLine.position = Clamp64(int64_t{m_lastRowLine.position} + need);
    box.bottom = Clamp64(int64_t{box.bottom} + need);
  }
}

void CTableLayout::PlaceCells() {
  for (int32_t r = 0; r < m_rowCount; ++r) {
    for (int32_t c = 0; c < m_columnCount; ++c) {
      CTableCell& cell = GetCell(r, c);
      CEqnNode* node = cell.node;
      if (node == nullptr) continue;
      const CTableRow& first = GetRow(r);
      const CTableColumn& firstColumn = GetColumn(c);
      const CTableRow& last = GetRow(r + std::max(cell.rowExtent, 0));
      const CTableColumn& lastColumn = GetColumn(c + std::max(cell.columnExtent, 0));
      const bool inSpan = cell.rowExtent != -1 || cell.columnExtent != -1;
      int32_t rowAlign = cell.rowAlign;
      // RequestCellStretch passed spanning fences over; they are stretched here, to the final size
      // of the whole block.
      if (inSpan && IsStretchyCellNode(*node)) {
        CGlyph target;
        const int32_t width = lastColumn.position + lastColumn.width - firstColumn.position;
        target.SetBox({0, 0, width, last.position + last.height - first.position});
        target.SetOrigin(0, 0);
        target.advance = width;
        node->SetBool(RA::FenceIsSymmetric, false);
        node->ApplyStretchToSubtree(1, CInsideSizingInfo(target, 3, 0));
      }
      const int64_t bottom = int64_t{last.position} + last.height;
      int64_t dy = 0;
      // A spanning cell was not measured into its row's ascent or axis extents, so it is centred
      // in its block instead.
      if (inSpan && (rowAlign == 3 || rowAlign == 4)) rowAlign = 2;
      switch (rowAlign) {
        case 0: dy = int64_t{first.position} - node->top; break;
        case 1: dy = bottom - node->bottom; break;
        // A row from 100 to 140 and a node from 0 to 20 give 110, so 10 stays free on each side.
        case 2: dy = (bottom + first.position - node->bottom - node->top) / 2; break;
        case 3: dy = int64_t{RowBaseline(first)} - node->GetBaseline(); break;
        case 4:
          // As in RowBaseline, but centred on the axis: for a height of 40 with 14 above and 16
          // below, the axis is 19 down, and the node's baseline goes its own axis below that.
          dy = (int64_t{first.maxAbove} + first.height - first.maxBelow) / 2 + first.position + AxisOf(*node) -
               node->GetBaseline();
          break;
        default: break;
      }
      const int64_t right = int64_t{lastColumn.position} + lastColumn.width;
      const SCellExtent extent = CellExtent(cell);
      int64_t dx = 0;
      switch (cell.columnAlign) {
        case 0: dx = int64_t{firstColumn.position} - extent.left; break;
        case 1: dx = (right + firstColumn.position - extent.right - extent.left) / 2; break;
        case 2: dx = right - extent.right; break;
        default: break;
      }
      node->Offset(Clamp64(dx), Clamp64(dy));
    }
  }
}

int32_t CTableLayout::GetTableBaseline(const Ulvo::CRect& box) const {
  const int32_t alignRow = m_table.GetTableAttr(Scope::WholeTable(), RA::TableAlignRow).GetInt();
  const int32_t vertAlign = m_table.GetTableAttr(Scope::WholeTable(), RA::TableVertAlign).GetInt();
  const int32_t middle = static_cast<int32_t>((int64_t{box.top} + box.bottom) / 2);
  if (alignRow != 0 && m_rowCount > 0) {
    // Positive rows count from 1 at the top, negative ones from the bottom, and both are cut to
    // the grid: with 3 rows, 2 is index 1, -1 is index 2, 9 is index 2 and -5 is index 0.
    const int32_t index = alignRow > 0 ? std::min(alignRow - 1, m_rowCount - 1) : std::max(m_rowCount + alignRow, 0);
    const CTableRow& row = m_rows[static_cast<size_t>(index)];
    switch (vertAlign) {
      case 0: return row.position;
      case 1: return row.position + row.height;
      case 2: return row.position + row.height / 2;
      default: return RowBaseline(row);
    }
  }
  switch (vertAlign) {
    // The first row's top, not the box's: the line and the padding above that row are left out.
    case 0: return m_rowCount > 0 ? m_rows[0].position : box.top;
    case 1: return m_rowCount > 0 ? m_rows[static_cast<size_t>(m_rowCount - 1)].position + m_rows[static_cast<size_t>(m_rowCount - 1)].height : box.bottom;
    case 2:
    case 3: return middle;
    // The baseline goes below the middle by the axis, so the table is centred on the axis of the
    // line it stands in.
    default: return middle + TableAxis();
  }
}
