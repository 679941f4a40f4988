// layout/tables/TableLayout.h: CTableLayout, the record one layout of a table builds from the
// table node and throws away: rows, columns and cells with their sizes, paddings and lines. Its
// passes measure the laid-out cells, size rows and columns, spread spanning cells, fit the table
// to its width (growing fit columns, shrinking wide ones, breaking cells into lines), place the
// cells by their alignments and draw rules and frame as line nodes.
//
// Small tables (10 rows, 10 columns, 100 cells) keep the record without heap allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/canvas/Geometry.h"
#include "layout/internal/InlineBuffer.h"

class CEqnNode;
class CTableEqnNode;

/// Marks the line nodes a table draws, which its next layout deletes.
class CTableRuleMark {
 public:
  virtual ~CTableRuleMark() = default;
};

struct CTableLine {
  enum : int32_t { kRowLine = 0, kColumnLine = 1 };
  int32_t direction = kRowLine;
  /// y of a row line's top edge or x of a column line's left edge.
  int32_t position = 0;
  /// The thickest styled segment of the line; 0 when no segment is styled.
  int32_t thickness = 0;
};

struct CTableRow {
  int32_t topPadding = 0;
  /// y of the content top.
  int32_t position = 0;
  int32_t height = 0;
  int32_t bottomPadding = 0;
  int32_t index = 0;
  /// The line above the row.
  CTableLine line;
  /// Of the baseline-aligned cells.
  int32_t maxAscent = 0;
  int32_t maxDescent = 0;
  /// Of the axis-aligned cells: above and below the math axis.
  int32_t maxAbove = 0;
  int32_t maxBelow = 0;
  /// A RowHeight the row does not get smaller than.
  int32_t minHeight = 0;
  /// Whether the row's cells hold the strut: a row written without cells stands empty.
  bool holdsStrut = true;
};

struct CTableColumn {
  enum : int32_t { kFixed = 0, kAuto = 1, kFit = 2 };
  int32_t leftPadding = 0;
  /// x of the content left.
  int32_t position = 0;
  int32_t width = 0;
  int32_t rightPadding = 0;
  int32_t index = 0;
  /// The line left of the column.
  CTableLine line;
  int32_t widthMode = kAuto;
};

struct CTableCell {
  CTableRow* row = nullptr;
  CTableColumn* column = nullptr;
  /// Null for gaps and for the positions of a span after its first.
  CEqnNode* node = nullptr;
  /// Last row (column) minus this one inside a span or gap record; -1 outside any.
  int32_t rowExtent = -1;
  int32_t columnExtent = -1;
  /// 0 top, 1 bottom, 2 center, 3 baseline, 4 axis.
  int32_t rowAlign = 3;
  /// 0 left, 1 center, 2 right.
  int32_t columnAlign = 1;
  /// The GroupAlignList values of the cell; null when none.
  const std::vector<int32_t>* groupAlign = nullptr;
  /// Set by group alignment: a cell too wide for its column is then cut to it.
  bool groupAligned = false;
  int32_t groupTotalWidth = -1;
  /// Whether the position lies in a span record of a cell (not a gap), and where it starts.
  bool inSpan = false;
  /// The position lies in a gap record: it has no cell.
  bool inGap = false;
  int32_t spanFirstRow = -1;
  int32_t spanFirstColumn = -1;
};

/// A stretchy character: such a cell grows to its row and column.
bool IsStretchyCellNode(const CEqnNode& node);

class CTableLayout {
 public:
  /// The record for the table's current grid; its style list must be sorted.
  explicit CTableLayout(CTableEqnNode& table);
  CTableLayout(const CTableLayout&) = delete;
  CTableLayout& operator=(const CTableLayout&) = delete;

  /// The whole layout at line width `width`: box, origin and advance of the table, cells placed,
  /// rule nodes appended.
  void Run(int32_t width);

  // The passes, in the order Run calls them.

  /// The width the table may take in its line.
  int32_t GetAvailableWidth(int32_t width);
  /// Gives every alignment group its width, column by column, and lays the cells with groups out
  /// again at the table's line width (TableAlignGroups.cpp).
  void AlignGroups(int32_t width);
  void MeasureRowsAndColumns();
  /// Equal rows or columns when asked, then positions from the box's top left; the box's right
  /// and bottom become the table's extent.
  void EqualizeAndPosition(Ulvo::CRect& box);
  /// Grows the rows and columns under a spanning cell that is larger than they are.
  void SpreadSpans(Ulvo::CRect& box);
  /// Grows fit (else auto) columns toward `target`, or shrinks the widest; true when a width
  /// changed. kUnlimitedWidth lets fit columns take a quarter more.
  bool FitWidth(int32_t target, bool grow);
  /// Breaks cells wider than their columns into lines; true when a cell changed.
  bool BreakCells();
  /// Deals an explicit TableHeight above `height` out over the rows; true when it did.
  bool ApplyTableHeight(int32_t height);
  void PlaceCells();
  /// Moves rows down, with their cells, where the placed content of adjacent rows of an mtable
  /// comes closer than a rule's thickness; the box grows by as much.
  void SeparateTouchingRows(Ulvo::CRect& box);
  int32_t GetTableBaseline(const Ulvo::CRect& box) const;
  /// Appends the line nodes of one direction's rules and frame.
  void CreateLines(int32_t direction, const Ulvo::CRect& box);

  // The record.

  int32_t GetRowCount() const { return m_rowCount; }
  int32_t GetColumnCount() const { return m_columnCount; }
  CTableRow& GetRow(int32_t r) { return m_rows[static_cast<size_t>(r)]; }
  CTableColumn& GetColumn(int32_t c) { return m_columns[static_cast<size_t>(c)]; }
  CTableCell& GetCell(int32_t r, int32_t c) {
    return m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_columnCount) + static_cast<size_t>(c)];
  }
  const CTableCell& GetCell(int32_t r, int32_t c) const {
    return m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_columnCount) + static_cast<size_t>(c)];
  }
  /// The line above row i (left of column i); i = the count gives the closing frame line.
  CTableLine& GetRowLine(int32_t i) { return i < m_rowCount ? GetRow(i).line : m_lastRowLine; }
  CTableLine& GetColumnLine(int32_t i) { return i < m_columnCount ? GetColumn(i).line : m_lastColumnLine; }
  bool HasSpans() const { return m_hasSpans; }
  bool AreRowsInline() const { return m_rows.IsInline() && m_columns.IsInline() && m_cells.IsInline(); }

  /// The first alignment mark in the cells of the columns that are not alignment scopes, in
  /// row-major order; null when none (a nested table lends it to the outer table's cell).
  CEqnNode* FindFirstMark() const;

 private:
  void MeasureCell(CTableCell& cell, bool stretchy);
  void RequestCellStretch(CTableCell& cell);
  /// Where a row's baseline-aligned cells put their baseline.
  int32_t RowBaseline(const CTableRow& row) const;
  int32_t TableAxis() const;
  /// Built from an mtable: its rows hold a strut and never touch, and its cells are as wide as
  /// their content's advance; a stack sets its rows tight and its digits by their ink.
  bool IsMathTable() const;
  int32_t Spread(bool rows, const CTableCell& cell, int32_t first, int32_t extent);
  /// The left and right of what a cell sets in its column.
  struct SCellExtent {
    int64_t left, right;
    int64_t Width() const { return right - left; }
  };
  SCellExtent CellExtent(const CTableCell& cell) const;
  bool FitCell(CTableCell& cell, int32_t width);
  /// By column: whether it holds a cell that shares its row with another cell's content.
  std::vector<bool> ColumnsKeptWhole() const;
  void Shrink(int32_t excess);

  CTableEqnNode& m_table;
  int32_t m_rowCount;
  int32_t m_columnCount;
  bool m_hasSpans = false;
  Ulvo::TInlineBuffer<CTableRow, 10> m_rows;
  Ulvo::TInlineBuffer<CTableColumn, 10> m_columns;
  Ulvo::TInlineBuffer<CTableCell, 100> m_cells;
  CTableLine m_lastRowLine;
  CTableLine m_lastColumnLine;
  /// What every row of an mtable holds at least above and below its baseline (0 in stacks).
  int32_t m_strutAbove = 0;
  int32_t m_strutBelow = 0;
};
