// Tests of the table's grid: cells placed through the cursor around spans and gaps, blocked
// spans, the cells found by position, the layout record built from the grid, and the group
// alignment lists.

#include "layout/tables/TableEqnNode.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableLayout.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

using Ulvo::Testing::CTestLeaf;
namespace RA = RenderAttr;

// No test deletes a leaf: each one is passed to AddCell and left to the table from there on.
CTestLeaf* TableLeaf() { return new CTestLeaf(10, 8, 2); }

TEST(TableGridTest, CellsAfterATwoByTwoSpanGoToTheColumnsBesideIt) {
  CTableEqnNode table;
  CEqnNode* span = TableLeaf();
  CEqnNode* b = TableLeaf();
  CEqnNode* c = TableLeaf();
  CEqnNode* d = TableLeaf();
  // AddCell returns the column it placed the cell in. The span covers columns 0 and 1, so b lands
  // in column 2 and c in column 3.
  EXPECT_EQ(table.AddCell(span, 2, 2), 0);
  EXPECT_EQ(table.AddCell(b, 1, 1), 2);
  EXPECT_EQ(table.AddCell(c, 1, 1), 3);
  // NextRow returns the index of the row being left, not the one entered.
  EXPECT_EQ(table.NextRow(), 0);
  // The cursor enters row 1 at column 0, but the span from row 0 still covers columns 0 and 1, so
  // d is pushed on to column 2.
  EXPECT_EQ(table.AddCell(d, 1, 1), 2);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 4);
  ASSERT_EQ(table.GetSpanGaps().size(), 1u);
  // The value tells the two kinds of record apart: 1 marks a span, 0 a gap. The last four numbers
  // of the scope are first row, last row, first column and last column, both ends included, so 0,
  // 1, 0, 1 is the 2 by 2 block.
  EXPECT_EQ(table.GetSpanGaps()[0].value.GetInt(), 1);
  EXPECT_EQ(table.GetSpanGaps()[0].scope, (CTableAttrScope{0, 0, 1, 0, 1}));

  // A span answers with its node at its top left position only; the other positions it covers give
  // null, just as a gap does.
  EXPECT_EQ(table.GetCellNode(0, 0), span);
  EXPECT_EQ(table.GetCellNode(0, 1), nullptr);
  EXPECT_EQ(table.GetCellNode(1, 1), nullptr);
  EXPECT_EQ(table.GetCellNode(0, 2), b);
  EXPECT_EQ(table.GetCellNode(0, 3), c);
  EXPECT_EQ(table.GetCellNode(1, 2), d);
}

TEST(TableGridTest, AWiderLaterRowTurnsTheNewColumnsOfEarlierRowsIntoGaps) {
  CTableEqnNode table;
  table.AddCell(TableLeaf(), 1, 1);
  table.NextRow();
  table.AddCell(TableLeaf(), 1, 1);
  // Row 0 has one column, so this cell widens the grid to two and leaves a gap at (0, 1); the next
  // widens it to three and leaves one at (0, 2). The two gaps touch but stay separate records.
  table.AddCell(TableLeaf(), 1, 1);
  table.AddCell(TableLeaf(), 1, 1);
  // Each widening adds the gap of the columns it adds.
  ASSERT_EQ(table.GetSpanGaps().size(), 2u);
  EXPECT_EQ(table.GetSpanGaps()[0].value.GetInt(), 0);
  EXPECT_EQ(table.GetSpanGaps()[0].scope, (CTableAttrScope{0, 0, 0, 1, 1}));
  EXPECT_EQ(table.GetSpanGaps()[1].scope, (CTableAttrScope{0, 0, 0, 2, 2}));
  EXPECT_EQ(table.GetCellNode(0, 2), nullptr);
  EXPECT_EQ(table.GetCellNode(0, 1), nullptr);
  EXPECT_NE(table.GetCellNode(1, 0), nullptr);
}

TEST(TableGridTest, ACellWithoutNodeIsAGapAndOverlappingRecordsAreNotAdded) {
  CTableEqnNode table;
  // A null node still uses up a position in the row, but adds no child.
  table.AddCell(nullptr, 1, 1);
  EXPECT_EQ(table.GetChildCount(), 0u);
  ASSERT_EQ(table.GetSpanGaps().size(), 1u);
  EXPECT_EQ(table.GetSpanGaps()[0].value.GetInt(), 0);

  // A 2-row span in column 1, then a 2-column span in the next row over it: the second is not
  // recorded again over the first.
  CTableEqnNode spans;
  spans.AddCell(TableLeaf(), 1, 1);
  spans.AddCell(TableLeaf(), 2, 1);
  spans.NextRow();
  // The arguments are rows, then columns, measured from the cursor, so these checks must run while
  // it stands at (1, 0). Two columns would reach (1, 1), held by the span above; one column fits,
  // and so do three rows, though they run past the last row.
  EXPECT_TRUE(spans.IsSpanBlocked(1, 2));
  EXPECT_FALSE(spans.IsSpanBlocked(1, 1));
  EXPECT_FALSE(spans.IsSpanBlocked(3, 1));
  spans.AddCell(TableLeaf(), 1, 1);
  EXPECT_EQ(spans.AddCell(TableLeaf(), 1, 1), 2) << "column 1 is taken by the span above";
}

TEST(TableGridTest, PositionsOutsideTheGridHaveNoCell) {
  CTableEqnNode table;
  table.AddCell(TableLeaf(), 1, 1);
  table.AddCell(TableLeaf(), 1, 1);
  for (auto [row, column] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {0, -1}, {1, 0}, {0, 2}, {-5, -5}}) {
    EXPECT_EQ(table.GetCellNode(row, column), nullptr) << row << ", " << column;
  }
}

TEST(TableGridTest, SpansAreCutToAThousandAndToAtLeastOne) {
  CTableEqnNode table;
  // One call tests both limits: the row span is cut to kMaxSpan and the column span of 0 is raised
  // to 1. The row count grows at once to take in the whole span, without any NextRow.
  EXPECT_EQ(table.AddCell(TableLeaf(), 1'000'000'000, 0), 0);
  EXPECT_EQ(table.GetRowCount(), CTableEqnNode::kMaxSpan);
  EXPECT_EQ(table.GetColumnCount(), 1);
  // Column 0 is taken, so the cell starts at column 1 and its 5000 columns are cut to kMaxSpan,
  // which gives 1 + kMaxSpan columns. The row span of -3 counts as 1.
  EXPECT_EQ(table.AddCell(TableLeaf(), -3, 5000), 1);
  EXPECT_EQ(table.GetColumnCount(), 1 + CTableEqnNode::kMaxSpan);
}

TEST(TableGridTest, TheCursorStartsBelowTheInitialRows) {
  CTableEqnNode table(3, 2);
  EXPECT_EQ(table.GetCurrentRow(), 3);
  EXPECT_EQ(table.GetCurrentColumn(), 0);
  EXPECT_EQ(table.NextRow(), 3);
  EXPECT_EQ(table.GetCurrentRow(), 4);
}

// ---- the layout record

TEST(TableRecordTest, AnEmptyTableBuildsARecordWithoutRowsColumnsOrCells) {
  CTableEqnNode table;
  // Sort comes after the last change to the table and before a record is built or GetTableAttr is
  // called, here and in the tests below. GetSpanGaps is read without it above.
  table.Sort();
  CTableLayout record(table);
  EXPECT_EQ(record.GetRowCount(), 0);
  EXPECT_EQ(record.GetColumnCount(), 0);
  EXPECT_FALSE(record.HasSpans());
  EXPECT_TRUE(record.AreRowsInline());
  EXPECT_EQ(record.GetRowLine(0).thickness, 0);
}

TEST(TableRecordTest, SpanPositionsGetExtentsAndOnlyTheFirstTakesTheNode) {
  CTableEqnNode table;
  CEqnNode* span = TableLeaf();
  CEqnNode* after = TableLeaf();
  table.AddCell(span, 2, 2);
  table.AddCell(after, 1, 1);
  table.NextRow();
  table.Sort();
  CTableLayout record(table);
  ASSERT_EQ(record.GetRowCount(), 2);
  ASSERT_EQ(record.GetColumnCount(), 3);
  EXPECT_TRUE(record.HasSpans());
  struct SCase {
    int32_t r, c;
    CEqnNode* node;
    int32_t rowExtent, columnExtent;
  };
  // Inside a span, the extents count the rows and columns of it still to come below and to the
  // right: 1, 1 at its first position and 0, 0 at its last. Outside a span both are -1, whether
  // the position holds a single cell, as (0, 2) does, or nothing, as (1, 2).
  for (const SCase& k : std::vector<SCase>{{0, 0, span, 1, 1},
                                           {0, 1, nullptr, 1, 0},
                                           {1, 0, nullptr, 0, 1},
                                           {1, 1, nullptr, 0, 0},
                                           {0, 2, after, -1, -1},
                                           {1, 2, nullptr, -1, -1}}) {
    const CTableCell& cell = record.GetCell(k.r, k.c);
    EXPECT_EQ(cell.node, k.node) << k.r << ", " << k.c;
    EXPECT_EQ(cell.rowExtent, k.rowExtent) << k.r << ", " << k.c;
    EXPECT_EQ(cell.columnExtent, k.columnExtent) << k.r << ", " << k.c;
    EXPECT_EQ(cell.groupTotalWidth, -1);
  }
}

TEST(TableRecordTest, TablesBeyondTenRowsOrColumnsOrAHundredCellsUseTheHeap) {
  struct SCase {
    int32_t rows, columns;
    bool inline_;
  };
  // The limits on rows and columns hold separately from the cell count: 11 by 1 has only 11 cells
  // and still leaves the inline storage, while 10 by 10 just fits.
  for (const SCase& k : std::vector<SCase>{{10, 10, true}, {11, 1, false}, {1, 11, false}, {0, 0, true}}) {
    CTableEqnNode table(k.rows, k.columns);
    table.Sort();
    CTableLayout record(table);
    EXPECT_EQ(record.AreRowsInline(), k.inline_) << k.rows << " x " << k.columns;
  }
}

TEST(TableRecordTest, ReadsPaddingsWidthModesAndLineThicknessesFromTheScopedValues) {
  Ulvo::Testing::CTestLayoutRun run;
  CTableEqnNode table(2, 3);
  Ulvo::Testing::SetFontSizePx(table, 20);
  using Ulvo::CDistance;
  using Ulvo::CDistanceUnit;
  table.AddDistance(CTableAttrScope::Row(1), RA::RowTopPadding, CDistance(7, &CDistanceUnit::kPx));
  table.AddKeyword(CTableAttrScope::Column(0), RA::ColWidth, kFitKeyword);
  table.AddDistance(CTableAttrScope::Column(2), RA::ColWidth, CDistance(30, &CDistanceUnit::kPx));
  table.AddInt(CTableAttrScope::Cell(1, 2), RA::RowLineStyle, 2);
  table.AddDistance(CTableAttrScope::Cell(1, 2), RA::RowLineThick, CDistance(3, &CDistanceUnit::kPx));
  table.AddDistance(CTableAttrScope::Cell(1, 1), RA::RowLineThick, CDistance(9, &CDistanceUnit::kPx));
  table.Sort();
  CTableLayout record(table);
  // Row 0 was given no padding, so this is the default, with an ex taken as 10 px at this font
  // size.
  EXPECT_EQ(record.GetRow(0).topPadding, 5) << "0.5 ex of a 20-px font";
  EXPECT_EQ(record.GetRow(1).topPadding, 7);
  EXPECT_EQ(record.GetColumn(1).leftPadding, 8) << "0.4 em";
  // A keyword gives kFit, a distance kFixed, and a column with no width value kAuto.
  EXPECT_EQ(record.GetColumn(0).widthMode, CTableColumn::kFit);
  EXPECT_EQ(record.GetColumn(1).widthMode, CTableColumn::kAuto);
  EXPECT_EQ(record.GetColumn(2).widthMode, CTableColumn::kFixed);
  EXPECT_EQ(record.GetColumn(2).width, 30);
  EXPECT_EQ(record.GetRowLine(0).thickness, 0);
  EXPECT_EQ(record.GetRowLine(1).thickness, 3) << "only styled segments count";
  EXPECT_EQ(record.GetRowLine(2).thickness, 0);
}

// ---- group alignment lists

TEST(HAlignListTest, IndexingOutsideThrowsAndGroupsBeyondTheListTakeTheLastValue) {
  const CHAlignList list({2, 3});
  EXPECT_EQ(list[1], 3);
  // The index operator is strict, while AlignmentOfGroup accepts any group number here: group 7 of
  // a two-value list takes the last value, 3, and an empty or null list gives kLeft.
  EXPECT_THROW((void)list[2], std::out_of_range);
  EXPECT_EQ(CHAlignList::AlignmentOfGroup(&list.GetValues(), 0), 2);
  EXPECT_EQ(CHAlignList::AlignmentOfGroup(&list.GetValues(), 7), 3);
  const std::vector<int32_t> empty;
  EXPECT_EQ(CHAlignList::AlignmentOfGroup(&empty, 0), CHAlignList::kLeft);
  EXPECT_EQ(CHAlignList::AlignmentOfGroup(nullptr, 3), CHAlignList::kLeft);
}

TEST(HAlignListTest, TheTableOwnsItsListsAndTheDefaultIsOneLeftValue) {
  CTableEqnNode table;
  const CHAlignList& list = table.AddGroupAlignList({1, 2});
  // The attribute holds the address of the list's values, not a copy, so the list has to live as
  // long as the table can be asked for it.
  table.AddPointer(CTableAttrScope::Column(0), RA::GroupAlignList, &list.GetValues());
  table.Sort();
  EXPECT_EQ(table.GetTableAttr(CTableAttrScope::Cell(0, 0), RA::GroupAlignList).GetPointer(), &list.GetValues());
  // Column 1 has no list of its own, yet the lookup gives a usable default list instead of a null
  // pointer.
  const auto* fallback =
      table.GetTableAttr(CTableAttrScope::Cell(0, 1), RA::GroupAlignList).GetPointerAs<std::vector<int32_t>>();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(*fallback, std::vector<int32_t>{0});
}

}  // namespace
