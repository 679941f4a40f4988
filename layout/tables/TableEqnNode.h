// layout/tables/TableEqnNode.h: CTableEqnNode, the table: its cells are its children in row-major
// order, followed after a layout by the rule and frame lines it drew. The grid is a row and a
// column count with records of the blocks that spanning cells and gaps cover; every style value
// is a table-scoped render attribute of a cell, a row, a column or the whole table, looked up
// before the table-wide defaults.
//
// Builders place cells through a cursor (AddCell, NextRow). Each layout builds a transient
// CTableLayout (TableLayout.h) from the node and throws it away.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "layout/base/EqnNode.h"
#include "layout/base/TableAttrList.h"
#include "layout/tables/HAlignList.h"

class CTableEqnNode : public CEqnNode, public CTableAttrList {
 public:
  /// Spans beyond this are cut to it: no huge grids from input.
  static constexpr int32_t kMaxSpan = 1000;

  /// Builds the process-wide table defaults on the first call. The cursor starts below the
  /// initial rows.
  explicit CTableEqnNode(int32_t rows = 0, int32_t columns = 0);
  /// Appends the children in order (null entries are skipped).
  CTableEqnNode(int32_t rows, int32_t columns, std::initializer_list<CEqnNode*> children);
  ~CTableEqnNode() override;

  using CRenderAttrList::Find;
  using CTableAttrList::Find;

  /// Lays the cells out in the grid (see TableLayout.h); never asks for a line break.
  bool Layout(int32_t width) override;
  /// The cells' content: a table's rows hold a line's strut, which a fence's own glyph covers
  /// by its box in TeX's fonts and not in ours, whose boxes are their ink. A strut alone makes
  /// no row taller than a line, and takes no fence a size up. The box without cells.
  bool WidenToContent(int64_t& top, int64_t& bottom) const override;

  // Building.

  /// Appends the node (when given) as the next cell of the current row at its next free column,
  /// taking `rowSpan` rows and `columnSpan` columns (each cut to 1 .. kMaxSpan); without a node
  /// the block becomes a gap. Answers the cell's first column.
  int32_t AddCell(CEqnNode* node, int32_t rowSpan, int32_t columnSpan);
  /// Whether a block of the spans at the current row and its next free column would overlap a
  /// span or gap already recorded; false for a column span of 1.
  bool IsSpanBlocked(int32_t rowSpan, int32_t columnSpan) const;
  /// The next column of the current row at or after `column` that no record covers.
  int32_t NextFreeColumn(int32_t column) const;
  /// The column the next cell of the current row goes to.
  int32_t NextFreeColumn() const { return NextFreeColumn(m_currentColumn); }
  /// Answers the current row and moves the cursor to the start of the next one.
  int32_t NextRow();
  /// The node of the cell at a position; null for a gap, a position inside a span other than
  /// its first, or outside the grid.
  CEqnNode* GetCellNode(int32_t row, int32_t column) const;
  /// The span or gap record covering a position; null when none does.
  const CTableAttrValue* FindSpanGap(int32_t row, int32_t column) const;
  const std::vector<CTableAttrValue>& GetSpanGaps() const { return m_spanGaps; }

  int32_t GetRowCount() const { return m_rowCount; }
  int32_t GetColumnCount() const { return m_columnCount; }
  int32_t GetCurrentRow() const { return m_currentRow; }
  int32_t GetCurrentColumn() const { return m_currentColumn; }
  /// The cell being handled; the layout points it at each cell it fits to its column.
  void SetCursor(int32_t row, int32_t column) {
    m_currentRow = row;
    m_currentColumn = column;
  }

  /// Set when a cell holds an alignment group: only then does the layout align groups.
  bool HasAlignGroups() const { return m_alignGroups; }
  void SetAlignGroups(bool on) { m_alignGroups = on; }
  /// Set when the first and last columns hold a labelled row's labels at the margins.
  bool HasLabelColumns() const { return m_labelColumns; }
  void SetLabelColumns(bool on) { m_labelColumns = on; }
  /// A new list owned by the table; GroupAlignList entries point at its values.
  const CHAlignList& AddGroupAlignList(std::vector<int32_t> values);

  /// Whether a child is a rule or frame line the table drew (it is not a cell).
  static bool IsRuleNode(const CEqnNode* node);
  /// Appends a rule line after the cells; the table owns it until its next layout.
  void AppendRuleNode(CEqnNode* rule);
  /// The child that holds the cell's node: the node itself, or the line-broken row put around it.
  CEqnNode* GetCellChild(CEqnNode* node) const;

  // Scoped lookups.

  /// The table's own entry covering the scope, else the table-wide default; null when neither.
  /// Sort the list before the first lookup.
  const CTableAttrValue* FindTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const;
  /// The value found, else an all-zero value.
  const CRenderAttrData& GetTableAttr(const CTableAttrScope& scope, const CRenderAttrKey& key) const;
  /// As GetRenderAttrPixels, with the value from FindTableAttr; relative lengths refer to the
  /// table node.
  int32_t GetTableAttrPixels(const CTableAttrScope& scope, const CRenderAttrKey& key, int32_t* keyword = nullptr,
                             std::optional<int32_t> base = std::nullopt) const;

  /// A whole-table entry first, then the ordinary lookup.
  const CRenderAttrValue* FindRenderAttr(const CRenderAttrKey& key, const CEqnNode*& owner) const override;

 private:
  /// Adds a record unless it would overlap one; false when it would.
  bool AddSpanGap(const CTableAttrScope& block, bool cell);
  bool OverlapsSpanGap(const CTableAttrScope& block) const;
  void DeleteRuleNodes();

  int32_t m_rowCount;
  int32_t m_columnCount;
  int32_t m_currentRow;
  int32_t m_currentColumn = 0;
  bool m_alignGroups = false;
  bool m_labelColumns = false;
  std::vector<CTableAttrValue> m_spanGaps;
  std::vector<std::unique_ptr<CHAlignList>> m_groupAlignLists;
};
