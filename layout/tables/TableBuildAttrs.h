// layout/tables/TableBuildAttrs.h: how the attributes of mtable, mtr, mlabeledtr and mtd become
// the table's scoped style values, and the column count of a table's markup. List attributes
// give their k-th value to the k-th row or column and their last value to the rest.
#pragma once

#include <cstdint>
#include <vector>

class CMathMLNode;
class CTableEqnNode;

/// The grid a table's markup makes: its rows, its content columns, and the label column before
/// them (1) or none (0).
struct STableShape {
  int32_t rows = 0;
  int32_t contentColumns = 0;
  int32_t labelOffset = 0;
};

/// Occupied columns per row while columns are counted; rows are added on demand.
class CTableOccupancy {
 public:
  /// Places a cell of `rowSpan` rows and `columnSpan` columns in `row` at the first free column
  /// from `column`; a span that meets an occupied column becomes 1 wide. Answers the column after
  /// the cell.
  int32_t Place(int32_t row, int32_t column, int32_t rowSpan, int32_t columnSpan);

 private:
  bool IsOccupied(int32_t row, int32_t column) const;
  void Occupy(int32_t row, int32_t column);

  std::vector<std::vector<int32_t>> m_rows;
};

/// The rowspan and columnspan an mtd gives itself: 1 when not set, the row span cut to the rows
/// from `row` to `rowCount`, the column span to the table's limit.
void GetCellSpans(const CMathMLNode& cell, int32_t row, int32_t rowCount, int32_t& rowSpan, int32_t& columnSpan);

/// The content column count of an mtable's rows (labels of mlabeledtr rows not counted); sets
/// `hasLabels` when a row has a label.
int32_t CountTableColumns(const CMathMLNode& table, bool& hasLabels);

/// Whether labels go left of the content (side left or leftoverlap).
bool LabelsOnTheLeft(const CMathMLNode& table);

/// The whole-table, row, column and frame attributes of the mtable, in that order.
void ApplyTableAttributes(CTableEqnNode& table, const CMathMLNode& mtable, const STableShape& shape);
/// The row's own rowalign, columnalign and groupalign for row `row`.
void ApplyRowAttributes(CTableEqnNode& table, const CMathMLNode& mtr, int32_t row, const STableShape& shape);
/// The cell's own rowalign, columnalign and groupalign at its first position.
void ApplyCellAttributes(CTableEqnNode& table, const CMathMLNode& mtd, int32_t row, int32_t column);
/// The label columns: marked on the table, fit, the left one aligned left, the right one right.
void ApplyLabelColumns(CTableEqnNode& table, const STableShape& shape);
