// Tests of the table markup's attributes as scoped style values: column counting with spans and
// labels, the list rule (row spacing halves, the last value for the rest, empty lists), frames and
// their paddings, per-row and per-cell values and group alignment lists.

#include "layout/tables/TableBuildAttrs.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathMLNode.h"

namespace {

namespace RA = RenderAttr;
namespace AttrKw = Ulvo::AttrKw;
using Ulvo::CDistanceUnit;
using Scope = CTableAttrScope;

/// An element with attributes given as text and children.
CMathMLNode* El(const CTagKeyword& tag, std::initializer_list<std::pair<const Ulvo::CAttrKeyword*, const char16_t*>> attrs,
                std::initializer_list<CMathMLNode*> children = {}) {
  auto* node = new CMathMLNode(&tag, CMathMLNode::kFromSource);
  for (auto [keyword, text] : attrs) node->SetAttributeFromText(keyword, text);
  // With a null reference node the child goes to the end, so children keep the order in which they
  // are written.
  for (CMathMLNode* child : children) node->InsertBefore(child, nullptr);
  return node;
}
CMathMLNode* Td(std::initializer_list<std::pair<const Ulvo::CAttrKeyword*, const char16_t*>> attrs = {}) {
  return El(TagKw::Mtd, attrs);
}
CMathMLNode* Tr(std::initializer_list<CMathMLNode*> cells) { return El(TagKw::Mtr, {}, cells); }

/// A length value's number and unit, or its keyword.
struct SLength {
  // Holds the keyword instead of a length when unit is null.
  double number;
  const CDistanceUnit* unit;
};
SLength LengthAt(const CTableEqnNode& table, const Scope& scope, const CRenderAttrKey& key) {
  const CRenderAttrData& value = table.GetTableAttr(scope, key);
  // A value without a unit is read as a keyword, so a test can compare both kinds through one
  // struct.
  return {value.GetUnit() ? value.GetNumber() : value.GetKeyword(), value.GetUnit()};
}

TEST(TableColumnCountTest, RowsOfTwoThreeAndOneCellsHaveThreeColumns) {
  std::unique_ptr<CMathMLNode> table(
      El(TagKw::Mtable, {}, {Tr({Td(), Td()}), Tr({Td(), Td(), Td()}), Tr({Td()})}));
  // Starts at the opposite of the expected result, so the check below shows that the function
  // writes it even when there are no labels.
  bool labels = true;
  EXPECT_EQ(CountTableColumns(*table, labels), 3);
  EXPECT_FALSE(labels);
}

TEST(TableColumnCountTest, RowSpansOccupyTheColumnsBelowAndLabelsAreNotCounted) {
  // A cell two rows high in column 0 pushes the next row's two cells to columns 1 and 2.
  std::unique_ptr<CMathMLNode> table(El(
      TagKw::Mtable, {},
      {Tr({Td({{&AttrKw::Rowspan, u"2"}}), Td()}), El(TagKw::Mlabeledtr, {}, {Td(), Td(), Td()})}));
  bool labels = false;
  // The first cell of the labelled row is its label. Counting it would give 4 columns: the spanned
  // one and three more.
  EXPECT_EQ(CountTableColumns(*table, labels), 3);
  EXPECT_TRUE(labels);
}

TEST(TableColumnCountTest, HugeSpansAreCut) {
  std::unique_ptr<CMathMLNode> table(El(
      TagKw::Mtable, {},
      {Tr({Td({{&AttrKw::Rowspan, u"1000000000"}, {&AttrKw::Columnspan, u"2000000000"}})}), Tr({Td()})}));
  int32_t rowSpan = 0;
  int32_t columnSpan = 0;
  // For the cell in row 0 of 2 rows the row span is cut to the rows that exist, and the column
  // span to the fixed maximum. Without such limits the spans in the text would ask for billions of
  // cells.
  GetCellSpans(*table->GetFirstChild()->GetFirstChild(), 0, 2, rowSpan, columnSpan);
  EXPECT_EQ(rowSpan, 2) << "to the rows that follow";
  EXPECT_EQ(columnSpan, CTableEqnNode::kMaxSpan);
  bool labels = false;
  // The wide cell also fills its columns in the second row, so the single cell there lands just
  // behind them and adds one column.
  EXPECT_EQ(CountTableColumns(*table, labels), CTableEqnNode::kMaxSpan + 1);
}

TEST(TableBuildAttrsTest, RowSpacingHalvesGoToBothSidesOfEachGapAndNoneStandsOutsideTheRowsOrTheColumns) {
  std::unique_ptr<CMathMLNode> mtable(El(TagKw::Mtable, {{&AttrKw::Rowspacing, u"1ex 2ex"}}));
  CTableEqnNode table;
  // The shape gives 4 rows, 2 columns and no label column. Four rows have three gaps and the list
  // has two values, so the gaps get 1ex, 2ex and again 2ex.
  ApplyTableAttributes(table, *mtable, {4, 2, 0});
  table.Sort();
  struct SCase {
    int32_t row;
    const CRenderAttrKey* key;
    double number;
    const CDistanceUnit* unit;
  };
  // Each gap is split between the bottom of one row and the top of the next: 1ex becomes 0.5 and
  // 0.5, and 2ex becomes 1 and 1. The last two cases are the outer edges of the table, which get
  // zero.
  for (const SCase& k : std::vector<SCase>{{0, &RA::RowBottomPadding, 0.5, &CDistanceUnit::kEx},
                                           {1, &RA::RowTopPadding, 0.5, &CDistanceUnit::kEx},
                                           {1, &RA::RowBottomPadding, 1, &CDistanceUnit::kEx},
                                           {2, &RA::RowTopPadding, 1, &CDistanceUnit::kEx},
                                           {2, &RA::RowBottomPadding, 1, &CDistanceUnit::kEx},
                                           {3, &RA::RowTopPadding, 1, &CDistanceUnit::kEx},
                                           {0, &RA::RowTopPadding, 0, &CDistanceUnit::kPercentFont},
                                           {3, &RA::RowBottomPadding, 0, &CDistanceUnit::kPercentFont}}) {
    const SLength length = LengthAt(table, Scope::Row(k.row), *k.key);
    EXPECT_EQ(length.unit, k.unit) << k.row << " " << k.key->GetName();
    EXPECT_DOUBLE_EQ(length.number, k.number) << k.row << " " << k.key->GetName();
  }
  // The same holds for the columns: the left side of the first and the right side of the last get
  // no padding.
  for (const auto& [column, key] : {std::pair{0, &RA::ColLeftPadding}, std::pair{1, &RA::ColRightPadding}}) {
    const SLength length = LengthAt(table, Scope::Column(column), *key);
    EXPECT_EQ(length.unit, &CDistanceUnit::kPercentFont) << column;
    EXPECT_DOUBLE_EQ(length.number, 0) << column;
  }
  // The gap between the two columns keeps its default, as the markup sets no column spacing.
  EXPECT_EQ(LengthAt(table, Scope::Column(0), RA::ColRightPadding).unit, &CDistanceUnit::kEm) << "the default";
}

TEST(TableBuildAttrsTest, EmptyOrInvalidListsAndTablesWithoutRowsApplyNothing) {
  std::unique_ptr<CMathMLNode> mtable(
      El(TagKw::Mtable, {{&AttrKw::Rowalign, u""}, {&AttrKw::Columnalign, u"   "}, {&AttrKw::Rowlines, u"solid"}}));
  CTableEqnNode table;
  // With no rows and no columns even the valid line style has nowhere to go, so not a single
  // scoped entry is added.
  ApplyTableAttributes(table, *mtable, {0, 0, 0});
  // Names the base class to count the scoped entries of the table list.
  EXPECT_EQ(table.CTableAttrList::GetCount(), 0u);
  CTableEqnNode one;
  // The same markup with one row and one column. Lines stand between rows, so a single row has no
  // place for the solid one.
  ApplyTableAttributes(one, *mtable, {1, 1, 0});
  one.Sort();
  EXPECT_EQ(one.FindTableAttr(Scope::Cell(0, 0), RA::RowLineStyle)->value.GetInt(), 0) << "one row has no lines";
}

TEST(TableBuildAttrsTest, ListValuesGoToTheirRowsAndColumnsAndTheLastToTheRest) {
  std::unique_ptr<CMathMLNode> mtable(El(TagKw::Mtable, {{&AttrKw::Rowalign, u"top axis"},
                                                         {&AttrKw::Columnalign, u"left right center"},
                                                         {&AttrKw::Rowlines, u"solid dashed"},
                                                         {&AttrKw::Columnwidth, u"fit 2em auto"},
                                                         {&AttrKw::Alignmentscope, u"false"}}));
  CTableEqnNode table;
  // The shape is 4 rows, 4 content columns and 1 label column, so the content columns have the
  // indexes 1 to 4.
  ApplyTableAttributes(table, *mtable, {4, 4, 1});
  table.Sort();
  const auto intAt = [&](int32_t r, int32_t c, const CRenderAttrKey& key) {
    return table.GetTableAttr(Scope::Cell(r, c), key).GetInt();
  };
  // Row 0 takes the first value, top, which is stored as 0. Rows 1 to 3 share the last value,
  // axis, stored as 4.
  EXPECT_EQ(intAt(0, 1, RA::RowAlign), 0);
  EXPECT_EQ(intAt(1, 1, RA::RowAlign), 4);
  EXPECT_EQ(intAt(3, 1, RA::RowAlign), 4);
  // Content columns start after the label column.
  EXPECT_EQ(intAt(0, 0, RA::ColAlign), 1) << "the label column keeps the default";
  // The three values go to columns 1 to 3 as 0 for left, 2 for right and 1 for center. Column 4
  // has no value of its own and repeats the last.
  EXPECT_EQ(intAt(0, 1, RA::ColAlign), 0);
  EXPECT_EQ(intAt(0, 2, RA::ColAlign), 2);
  EXPECT_EQ(intAt(0, 3, RA::ColAlign), 1);
  EXPECT_EQ(intAt(0, 4, RA::ColAlign), 1);
  // Lines between rows: above row 1 solid, above rows 2 and 3 dashed, none at the frame.
  EXPECT_EQ(intAt(0, 1, RA::RowLineStyle), 0);
  EXPECT_EQ(intAt(1, 1, RA::RowLineStyle), 1);
  EXPECT_EQ(intAt(2, 2, RA::RowLineStyle), 2);
  EXPECT_EQ(intAt(3, 4, RA::RowLineStyle), 2);
  // A line is stored with the row below it, so index 4, one past the last row, stands for the
  // bottom edge.
  EXPECT_EQ(intAt(4, 1, RA::RowLineStyle), 0);
  EXPECT_EQ(intAt(1, 0, RA::RowLineStyle), 0) << "not across the label column";
  EXPECT_EQ(table.GetTableAttr(Scope::Column(1), RA::ColWidth).GetKeyword(), kFitKeyword);
  EXPECT_EQ(LengthAt(table, Scope::Column(2), RA::ColWidth).unit, &CDistanceUnit::kEm);
  EXPECT_EQ(table.GetTableAttr(Scope::Column(3), RA::ColWidth).GetKeyword(), kAutoKeyword);
  // The single value reaches the last content column too, while the label column keeps the
  // default, true.
  EXPECT_FALSE(table.GetTableAttr(Scope::Column(4), RA::Alignmentscope).GetBool());
  EXPECT_TRUE(table.GetTableAttr(Scope::Column(0), RA::Alignmentscope).GetBool());
}

TEST(TableBuildAttrsTest, AFrameStylesTheOuterLinesOfTheContentAndTakesItsSpacing) {
  std::unique_ptr<CMathMLNode> mtable(
      El(TagKw::Mtable, {{&AttrKw::Frame, u"dashed"}, {&AttrKw::Framespacing, u"3px 5px"}}));
  CTableEqnNode table;
  // Two rows and two content columns after one label column, so the content spans columns 1 and 2.
  ApplyTableAttributes(table, *mtable, {2, 2, 1});
  table.Sort();
  const auto rowLine = [&](int32_t r, int32_t c) { return table.GetTableAttr(Scope::Cell(r, c), RA::RowLineStyle).GetInt(); };
  const auto columnLine = [&](int32_t r, int32_t c) {
    return table.GetTableAttr(Scope::Cell(r, c), RA::ColLineStyle).GetInt();
  };
  EXPECT_EQ(rowLine(0, 1), 2);
  // Index 2 is one past the last row and holds the bottom line of the frame. In the same way
  // column index 3, checked below, holds its right line.
  EXPECT_EQ(rowLine(2, 2), 2);
  // The frame does not touch the line between the two rows, nor the one between the two content
  // columns.
  EXPECT_EQ(rowLine(1, 1), 0);
  EXPECT_EQ(rowLine(0, 0), 0) << "labels stay outside the frame";
  EXPECT_EQ(columnLine(0, 1), 2);
  EXPECT_EQ(columnLine(1, 3), 2);
  EXPECT_EQ(columnLine(0, 2), 0);
  // The second frame spacing value, 5px, goes above the first and below the last row. The first,
  // 3px, goes to the left of column 1 and to the right of column 2, inside the frame and past the
  // labels.
  EXPECT_DOUBLE_EQ(LengthAt(table, Scope::Row(0), RA::RowTopPadding).number, 5);
  EXPECT_DOUBLE_EQ(LengthAt(table, Scope::Row(1), RA::RowBottomPadding).number, 5);
  EXPECT_DOUBLE_EQ(LengthAt(table, Scope::Column(1), RA::ColLeftPadding).number, 3);
  EXPECT_DOUBLE_EQ(LengthAt(table, Scope::Column(2), RA::ColRightPadding).number, 3);
}

TEST(TableBuildAttrsTest, RowAndCellValuesAndGroupAlignListsComeOnlyFromTheElementsThemselves) {
  // Neither element is put into a table, so what is found below can come from their own attributes
  // and the defaults alone.
  std::unique_ptr<CMathMLNode> mtr(El(TagKw::Mtr, {{&AttrKw::Rowalign, u"bottom top"},
                                                   {&AttrKw::Columnalign, u"right"},
                                                   {&AttrKw::GroupalignMtable, u"{left} {decimalpoint right}"}}));
  std::unique_ptr<CMathMLNode> mtd(
      El(TagKw::Mtd, {{&AttrKw::Columnalign, u"left center"}, {&AttrKw::GroupalignMtd, u"center"}}));
  CTableEqnNode table;
  const STableShape shape{3, 3, 0};
  // Applies the row element as row 1 of three and then the cell element as the cell in column 2 of
  // that row, where both set a value.
  ApplyRowAttributes(table, *mtr, 1, shape);
  ApplyCellAttributes(table, *mtd, 1, 2);
  table.Sort();
  // From a list on a row the first value counts: bottom, stored as 1, and not top. Row 0 keeps the
  // default 3.
  EXPECT_EQ(table.GetTableAttr(Scope::Cell(1, 0), RA::RowAlign).GetInt(), 1);
  EXPECT_EQ(table.GetTableAttr(Scope::Cell(0, 0), RA::RowAlign).GetInt(), 3);
  EXPECT_EQ(table.GetTableAttr(Scope::Cell(1, 1), RA::ColAlign).GetInt(), 2);
  // The cell's first value, left, beats the row's right, as a cell scope is narrower than a row
  // scope. Row 2 is outside both and keeps the default 1.
  EXPECT_EQ(table.GetTableAttr(Scope::Cell(1, 2), RA::ColAlign).GetInt(), 0);
  EXPECT_EQ(table.GetTableAttr(Scope::Cell(2, 1), RA::ColAlign).GetInt(), 1);
  // The attribute holds a pointer to a vector; the lambda returns a copy that can be compared by
  // value.
  const auto list = [&](int32_t r, int32_t c) {
    return *table.GetTableAttr(Scope::Cell(r, c), RA::GroupAlignList).GetPointerAs<std::vector<int32_t>>();
  };
  // Each pair of braces is the list for one column: column 0 gets left alone, and column 1 gets
  // decimalpoint and right, stored as 3 and 2. Text without braces on a cell, as in center, gives
  // a list of one value.
  EXPECT_EQ(list(1, 0), std::vector<int32_t>{0});
  EXPECT_EQ(list(1, 1), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(list(1, 2), std::vector<int32_t>{1}) << "the cell's own list";
}

}  // namespace
