// layout/tables/TableBuildAttrs.cpp: the table's markup attributes as scoped style values.

#include "layout/tables/TableBuildAttrs.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/AttributeLookups.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/PadAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

namespace RA = RenderAttr;
namespace AttrKw = Ulvo::AttrKw;
using Ulvo::CDistanceUnit;
using Scope = CTableAttrScope;

// Turns the markup attributes of a table, its rows and its cells into style values stored on the
// table node under row and column ranges. List attributes go through ForListItems, which spreads
// the values over the rows, columns or gaps, and column numbers are shifted by the shape's label
// offset so that they count the label column. CountTableColumns works from the markup alone, using
// the occupancy grid to place cells around row spans. The frame is applied after the lists and
// fills in the outer edges that they leave out.
constexpr uint32_t kRanges = 40;

// The columns are written as 0 to -1, an open range, so callers name only the rows.
Scope Rows(int32_t first, int32_t last) { return {kRanges, first, last, 0, -1}; }
Scope Columns(int32_t first, int32_t last, uint32_t kind = kRanges) { return {kind, 0, -1, first, last}; }

/// A value found anywhere but in the built-in defaults.
template <class V>
const V* Given(const CMathMLNode& node, const Ulvo::CAttrKeyword& keyword) {
  const V* value = nullptr;
  // Defaults are turned away so that only values the markup supplies become style values. A lookup
  // that sets nothing also ends in null, since `value` starts that way.
  if (node.LookupAttributeAs(&keyword, value) == CMathMLNode::kDefaultValue) return nullptr;
  return value;
}

using BuilderLookup::FindOwn;

/// n values over `items` items: item k below count = min(n, items) - 1 gets value k, the items
/// from count on the value count. Nothing for an empty list or no items.
template <class F>
void ForListItems(size_t n, int32_t items, F apply) {
  // Without items, items - 1 below would be negative and turn into a huge size_t.
  if (n == 0 || items <= 0) return;
  // Two values over five items give count 1: item 0 gets value 0 and items 1 to 4 get value 1.
  // Four values over three items give count 2, and the fourth value is never used.
  const int32_t count = static_cast<int32_t>(std::min<size_t>(n - 1, static_cast<size_t>(items - 1)));
  for (int32_t k = 0; k < count; ++k) apply(k, k, static_cast<size_t>(k));
  // The tail is passed as one range, so a single value for a long table adds one entry and not one
  // per row.
  apply(count, items - 1, static_cast<size_t>(count));
}

/// A length as stored, scaled by `factor`; a named space as its keyword, unscaled.
std::optional<CRenderAttrData> Length(const Ulvo::CReqNamedspaceAttrVal& value, double factor = 1.0) {
  uint32_t named = 0;
  if (value.GetNamedspace(named)) {
    // The seven named spaces map to consecutive keywords, so 3 becomes kFirstNamedSpace + 2. Any
    // other number yields nothing, and callers then store no value.
    if (named < 1 || named > 7) return std::nullopt;
    return CRenderAttrData::FromKeyword(kFirstNamedSpace + static_cast<int32_t>(named) - 1);
  }
  if (!value.IsDistance() || value.GetUnit() == nullptr) return std::nullopt;
  return CRenderAttrData::FromLength(value.GetNumber() * factor, value.GetUnit());
}

/// A new group alignment list of the table from a list value.
const std::vector<int32_t>& MakeList(CTableEqnNode& table, const Ulvo::TGroupAlignList& list) {
  std::unique_ptr<std::vector<int32_t>> values = MakeGroupAlignList(list);
  // A missing list becomes an empty one, which AlignmentOfGroup reads as left. Callers store the
  // address of the result in the style values, so the table must keep the list in place for as
  // long as those are read.
  return table.AddGroupAlignList(values ? std::move(*values) : std::vector<int32_t>{}).GetValues();
}

void ApplyTableLevel(CTableEqnNode& table, const CMathMLNode& mtable) {
  if (const auto* align = Given<Ulvo::CTableAlignAttrVal>(mtable, AttrKw::Align)) {
    table.AddInt(Scope::WholeTable(), RA::TableVertAlign, MapRowAlign(align->GetValue()));
    // Row 0 is not stored, so TableAlignRow is present only when the attribute names a row.
    if (align->GetRow() != 0) table.AddInt(Scope::WholeTable(), RA::TableAlignRow, align->GetRow());
  }
  if (const auto* equal = Given<Ulvo::CBoolAttrVal>(mtable, AttrKw::Equalrows)) {
    table.AddBool(Scope::WholeTable(), RA::EqualRows, equal->GetValue());
  }
  if (const auto* equal = Given<Ulvo::CBoolAttrVal>(mtable, AttrKw::Equalcolumns)) {
    table.AddBool(Scope::WholeTable(), RA::EqualCols, equal->GetValue());
  }
  if (const auto* width = Given<Ulvo::TDistanceAndEnumAttrVal<Ulvo::CTableWidth, 0>>(mtable, AttrKw::WidthMtable)) {
    // Anything but a length (or a named space) is auto.
    if (!width->IsKeyword()) {
      if (auto data = Length(*width)) table.Add(Scope::WholeTable(), RA::TableWidth, *data);
    }
  }
  if (const auto* shrink = Given<Ulvo::CReqNamedspaceAttrVal>(mtable, AttrKw::QxiMaxtableshrink)) {
    if (auto data = Length(*shrink)) table.Add(Scope::WholeTable(), RA::TableMaxShrink, *data);
  }
}

void ApplyRowLists(CTableEqnNode& table, const CMathMLNode& mtable, const STableShape& shape) {
  const int32_t n = shape.rows;
  const int32_t g = shape.labelOffset;
  // g and h are the first and last content columns; offset 1 with three content columns gives 1
  // and 3. Row lines are limited to them so that they do not run through the labels.
  const int32_t h = g + shape.contentColumns - 1;
  using AlignList = Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CVAlign>>;
  using LineList = Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CLineStyle>>;
  using SpaceList = Ulvo::TListAttrVal<Ulvo::CReqNamedspaceAttrVal>;
  if (const auto* aligns = Given<AlignList>(mtable, AttrKw::Rowalign)) {
    ForListItems(aligns->GetCount(), n, [&](int32_t first, int32_t last, size_t v) {
      table.AddInt(Rows(first, last), RA::RowAlign, MapRowAlign(aligns->GetElement(v).GetValue()));
    });
  }
  if (const auto* lines = Given<LineList>(mtable, AttrKw::Rowlines); lines != nullptr && n >= 2) {
    // The lines between rows: value k is the line above row k + 1.
    ForListItems(lines->GetCount(), n - 1, [&](int32_t first, int32_t last, size_t v) {
      // With four rows and two values, row 1 gets the first style and rows 2 and 3 get the second.
      table.AddInt({kRanges, first + 1, last + 1, g, h}, RA::RowLineStyle, MapLineStyle(lines->GetElement(v).GetValue()));
    });
  }
  if (const auto* spacing = Given<SpaceList>(mtable, AttrKw::Rowspacing)) {
    ForListItems(spacing->GetCount(), n - 1, [&](int32_t first, int32_t last, size_t v) {
      // A length is split between the two rows that meet at the gap, so 10 becomes 5 below the
      // upper row and 5 above the lower one.
      if (auto half = Length(spacing->GetElement(v), 0.5)) {
        table.Add(Rows(first, last), RA::RowBottomPadding, *half);
        // The same gaps seen from the lower row, hence the shift by one. One value over three rows
        // pads the bottom of rows 0 and 1 and the top of rows 1 and 2; the outer edges are left to
        // ApplyFrame.
        table.Add(Rows(first + 1, last + 1), RA::RowTopPadding, *half);
      }
    });
  }
}

void ApplyColumnLists(CTableEqnNode& table, const CMathMLNode& mtable, const STableShape& shape) {
  const int32_t n = shape.contentColumns;
  const int32_t g = shape.labelOffset;
  using AlignList = Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CHAlign>>;
  using WidthList = Ulvo::TListAttrVal<Ulvo::TDistanceAndEnumAttrVal<Ulvo::CColWidth, 0>>;
  using LineList = Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CLineStyle>>;
  using SpaceList = Ulvo::TListAttrVal<Ulvo::CReqNamedspaceAttrVal>;
  using ScopeList = Ulvo::TListAttrVal<Ulvo::CBoolAttrVal>;
  if (const auto* aligns = Given<AlignList>(mtable, AttrKw::Columnalign)) {
    ForListItems(aligns->GetCount(), n, [&](int32_t first, int32_t last, size_t v) {
      table.AddInt(Columns(g + first, g + last), RA::ColAlign, MapColumnAlign(aligns->GetElement(v).GetValue()));
    });
  }
  if (const auto* widths = Given<WidthList>(mtable, AttrKw::Columnwidth)) {
    ForListItems(widths->GetCount(), n, [&](int32_t first, int32_t last, size_t v) {
      const auto& width = widths->GetElement(v);
      if (width.IsKeyword()) {
        // Fit is the one keyword that is stored; any other leaves ColWidth unset for these
        // columns.
        if (width.GetKeyword() == Ulvo::CColWidth::kFit) {
          table.AddKeyword(Columns(g + first, g + last), RA::ColWidth, kFitKeyword);
        }
      } else if (auto data = Length(width)) {
        table.Add(Columns(g + first, g + last), RA::ColWidth, *data);
      }
    });
  }
  if (const auto* lines = Given<LineList>(mtable, AttrKw::Columnlines); lines != nullptr && n >= 2) {
    ForListItems(lines->GetCount(), n - 1, [&](int32_t first, int32_t last, size_t v) {
      // A column's line style belongs to the line before it, so the gap after content column k is
      // stored on column k + 1.
      table.AddInt(Columns(g + first + 1, g + last + 1), RA::ColLineStyle, MapLineStyle(lines->GetElement(v).GetValue()));
    });
  }
  if (const auto* spacing = Given<SpaceList>(mtable, AttrKw::Columnspacing)) {
    ForListItems(spacing->GetCount(), n - 1, [&](int32_t first, int32_t last, size_t v) {
      // Halved and shifted as the row spacing is, with n - 1 gaps for n columns.
      if (auto half = Length(spacing->GetElement(v), 0.5)) {
        table.Add(Columns(g + first, g + last, Scope::kColumn), RA::ColRightPadding, *half);
        table.Add(Columns(g + first + 1, g + last + 1), RA::ColLeftPadding, *half);
      }
    });
  }
  if (const auto* groups = Given<Ulvo::CGroupAlignListListAttrVal>(mtable, AttrKw::GroupalignMtable)) {
    ForListItems(groups->GetCount(), n, [&](int32_t first, int32_t last, size_t v) {
      // The list is made once per range, so all columns that repeat the last value share one list.
      table.AddPointer(Columns(g + first, g + last), RA::GroupAlignList, &MakeList(table, groups->GetElement(v)));
    });
  }
  if (const auto* scopes = Given<ScopeList>(mtable, AttrKw::Alignmentscope)) {
    ForListItems(scopes->GetCount(), n, [&](int32_t first, int32_t last, size_t v) {
      // CTableLayout::FindFirstMark skips columns where this is true, so it decides whether a
      // nested table's marks can align a group outside it.
      table.AddBool(Columns(g + first, g + last), RA::Alignmentscope, scopes->GetElement(v).GetValue());
    });
  }
}

void ApplyFrame(CTableEqnNode& table, const CMathMLNode& mtable, const STableShape& shape) {
  // Without rows `last` would be -1, which the ranges use for an open end.
  if (shape.rows < 1) return;
  const int32_t g = shape.labelOffset;
  const int32_t h = g + shape.contentColumns - 1;
  const int32_t last = shape.rows - 1;
  const auto* frame = Given<Ulvo::TEnumAttrVal<Ulvo::CLineStyle>>(mtable, AttrKw::Frame);
  // No frame attribute gives the same 0 as a frame without a line, and both take the branch that
  // zeroes the outer padding.
  const int32_t style = frame ? MapLineStyle(frame->GetValue()) : 0;
  std::optional<CRenderAttrData> horizontal;
  std::optional<CRenderAttrData> vertical;
  if (style != 0) {
    table.AddInt({kRanges, 0, 0, g, h}, RA::RowLineStyle, style);
    // The bottom edge is stored as the line above a row one past the end, and the right edge
    // likewise on column h + 1. Three rows and two columns without labels use rows 0 and 3 and
    // columns 0 and 2.
    table.AddInt({kRanges, shape.rows, shape.rows, g, h}, RA::RowLineStyle, style);
    table.AddInt(Columns(g, g), RA::ColLineStyle, style);
    table.AddInt(Columns(h + 1, h + 1), RA::ColLineStyle, style);
    // With a frame but no given spacing both values stay empty, and no outer padding is added
    // here.
    if (const auto* spacing = Given<Ulvo::CDualNamedspaceAttrVal>(mtable, AttrKw::Framespacing)) {
      horizontal = Length(spacing->GetFirst());
      vertical = Length(spacing->GetSecond());
    }
  } else {
    // Row and column spacing stand between rows and columns only: without a frame nothing is
    // above the first row or below the last, nor before the first column or after the last, as
    // TeX sets a matrix (no column separation outside it) and MathJax a table.
    horizontal = CRenderAttrData::FromLength(0, &CDistanceUnit::kPercentFont);
    vertical = horizontal;
  }
  if (vertical) {
    table.Add(Rows(0, 0), RA::RowTopPadding, *vertical);
    table.Add(Rows(last, last), RA::RowBottomPadding, *vertical);
  }
  // With no content columns h would lie before g, so there is no edge to pad.
  if (horizontal && shape.contentColumns > 0) {
    table.Add(Columns(g, g), RA::ColLeftPadding, *horizontal);
    table.Add(Columns(h, h), RA::ColRightPadding, *horizontal);
  }
}

}  // namespace

// ---- column counting

bool CTableOccupancy::IsOccupied(int32_t row, int32_t column) const {
  // Rows are added only when something is marked in them, so a row past the end is free.
  if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return false;
  const std::vector<int32_t>& taken = m_rows[static_cast<size_t>(row)];
  return std::binary_search(taken.begin(), taken.end(), column);
}

void CTableOccupancy::Occupy(int32_t row, int32_t column) {
  if (static_cast<size_t>(row) >= m_rows.size()) m_rows.resize(static_cast<size_t>(row) + 1);
  std::vector<int32_t>& taken = m_rows[static_cast<size_t>(row)];
  // Keeps each row sorted and without duplicates, which the binary search in IsOccupied needs.
  auto at = std::lower_bound(taken.begin(), taken.end(), column);
  if (at == taken.end() || *at != column) taken.insert(at, column);
}

int32_t CTableOccupancy::Place(int32_t row, int32_t column, int32_t rowSpan, int32_t columnSpan) {
  while (IsOccupied(row, column)) ++column;
  // A cell whose span runs into a taken column shrinks to one column and not to the gap's width:
  // starting at 1 with span 3 and column 3 taken, it covers column 1 only and returns 2.
  for (int32_t c = column + 1; c < column + columnSpan; ++c) {
    if (IsOccupied(row, c)) {
      columnSpan = 1;
      break;
    }
  }
  // Only the rows below are marked. In its own row the returned column keeps the next cell clear,
  // so cells must be placed from left to right and rows from top to bottom.
  for (int32_t r = row + 1; r < row + rowSpan; ++r) {
    for (int32_t c = column; c < column + columnSpan; ++c) Occupy(r, c);
  }
  return column + columnSpan;
}

void GetCellSpans(const CMathMLNode& cell, int32_t row, int32_t rowCount, int32_t& rowSpan, int32_t& columnSpan) {
  rowSpan = columnSpan = 1;
  // A child that is not an mtd still fills one place in the grid.
  if (cell.GetTag() != &TagKw::Mtd) return;
  if (const auto* rows = FindOwn<Ulvo::CPosIntAttrVal>(cell, AttrKw::Rowspan)) {
    // A span ends with the table: 9 asked in row 3 of 5 gives 2. The inner max keeps the upper
    // bound from falling below 1, as std::clamp requires.
    rowSpan = std::clamp(rows->GetValue(), 1, std::max(rowCount - row, 1));
  }
  if (const auto* columns = FindOwn<Ulvo::CPosIntAttrVal>(cell, AttrKw::Columnspan)) {
    // The limit also bounds the loops in CTableOccupancy::Place, which visit each spanned column.
    columnSpan = std::clamp(columns->GetValue(), 1, CTableEqnNode::kMaxSpan);
  }
}

int32_t CountTableColumns(const CMathMLNode& table, bool& hasLabels) {
  hasLabels = false;
  int32_t rowCount = 0;
  // The rows are counted beforehand because GetCellSpans cuts row spans at the last one.
  for (const CMathMLNode* row = table.GetFirstChild(); row != nullptr; row = row->GetNext()) ++rowCount;
  CTableOccupancy occupancy;
  int32_t columns = 0;
  int32_t i = 0;
  for (const CMathMLNode* row = table.GetFirstChild(); row != nullptr; row = row->GetNext(), ++i) {
    const CMathMLNode* cell = row->GetFirstChild();
    // The first child of a labeled row is its label and takes no content column. A labeled row
    // without children does not set hasLabels.
    if (row->GetTag() == &TagKw::Mlabeledtr && cell != nullptr) {
      hasLabels = true;
      cell = cell->GetNext();
    }
    int32_t at = 0;
    for (; cell != nullptr; cell = cell->GetNext()) {
      int32_t rowSpan = 1;
      int32_t columnSpan = 1;
      GetCellSpans(*cell, i, rowCount, rowSpan, columnSpan);
      at = occupancy.Place(i, at, rowSpan, columnSpan);
    }
    // Columns held by a span from above need no extra count, since the row where that span starts
    // already included them.
    columns = std::max(columns, at);
  }
  return columns;
}

bool LabelsOnTheLeft(const CMathMLNode& table) {
  const Ulvo::TEnumAttrVal<Ulvo::CSide>* side = nullptr;
  // Unlike Given, this lookup accepts a default value too. If nothing is found the labels are not
  // on the left.
  table.LookupAttributeAs(&AttrKw::Side, side);
  return side != nullptr && (side->GetValue() == Ulvo::CSide::kLeft || side->GetValue() == Ulvo::CSide::kLeftOverlap);
}

void ApplyTableAttributes(CTableEqnNode& table, const CMathMLNode& mtable, const STableShape& shape) {
  ApplyTableLevel(table, mtable);
  ApplyRowLists(table, mtable, shape);
  ApplyColumnLists(table, mtable, shape);
  // The lists write only to edges between rows and columns and the frame only to the outer ones,
  // so neither replaces the other's lines or padding.
  ApplyFrame(table, mtable, shape);
}

void ApplyRowAttributes(CTableEqnNode& table, const CMathMLNode& mtr, int32_t row, const STableShape& shape) {
  const int32_t g = shape.labelOffset;
  if (const auto* aligns = FindOwn<Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CVAlign>>>(mtr, AttrKw::Rowalign);
      aligns != nullptr && aligns->GetCount() > 0) {
    // The attribute is a list, but a single row can use only its first value.
    table.AddInt(Scope::Row(row), RA::RowAlign, MapRowAlign(aligns->GetElement(0).GetValue()));
  }
  const auto cells = [&](int32_t first, int32_t last) {
    // Limits a column range to this one row; the list indexes count content columns, so the label
    // offset is added here.
    return Scope{Scope::kColumn, row, row, g + first, g + last};
  };
  if (const auto* aligns = FindOwn<Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CHAlign>>>(mtr, AttrKw::Columnalign)) {
    ForListItems(aligns->GetCount(), shape.contentColumns, [&](int32_t first, int32_t last, size_t v) {
      table.AddInt(cells(first, last), RA::ColAlign, MapColumnAlign(aligns->GetElement(v).GetValue()));
    });
  }
  if (const auto* groups = FindOwn<Ulvo::CGroupAlignListListAttrVal>(mtr, AttrKw::GroupalignMtable)) {
    ForListItems(groups->GetCount(), shape.contentColumns, [&](int32_t first, int32_t last, size_t v) {
      // As at table level, each call makes one list that its whole range shares.
      table.AddPointer(cells(first, last), RA::GroupAlignList, &MakeList(table, groups->GetElement(v)));
    });
  }
}

void ApplyCellAttributes(CTableEqnNode& table, const CMathMLNode& mtd, int32_t row, int32_t column) {
  // The column is used as given, with no label offset added, so the caller has to count the label
  // column in it.
  const Scope scope = Scope::Cell(row, column);
  if (const auto* aligns = FindOwn<Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CVAlign>>>(mtd, AttrKw::Rowalign);
      aligns != nullptr && aligns->GetCount() > 0) {
    table.AddInt(scope, RA::RowAlign, MapRowAlign(aligns->GetElement(0).GetValue()));
  }
  if (const auto* aligns = FindOwn<Ulvo::TListAttrVal<Ulvo::TEnumAttrVal<Ulvo::CHAlign>>>(mtd, AttrKw::Columnalign);
      aligns != nullptr && aligns->GetCount() > 0) {
    table.AddInt(scope, RA::ColAlign, MapColumnAlign(aligns->GetElement(0).GetValue()));
  }
  if (const auto* groups = FindOwn<Ulvo::TGroupAlignList>(mtd, AttrKw::GroupalignMtd)) {
    // A cell has a single list of group alignments, where a row or table has one such list per
    // column.
    table.AddPointer(scope, RA::GroupAlignList, &MakeList(table, *groups));
  }
}

void ApplyLabelColumns(CTableEqnNode& table, const STableShape& shape) {
  // The label columns stand on both sides of the content: with three content columns they are 0
  // and 4. The content then starts at column 1, which the shape's labelOffset has to match.
  const int32_t right = shape.contentColumns + 1;
  table.SetLabelColumns(true);
  table.AddKeyword(Scope::Column(0), RA::ColWidth, kFitKeyword);
  table.AddKeyword(Scope::Column(right), RA::ColWidth, kFitKeyword);
  table.AddInt(Scope::Column(0), RA::ColAlign, 0);
  table.AddInt(Scope::Column(right), RA::ColAlign, 2);
}
