// Tests of table-scoped render attributes: scope covering, the sort that makes the first
// covering entry the most specific, and the table node's lookups.

#include "layout/base/TableAttrList.h"

#include <gtest/gtest.h>

#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/TableAttrShuffle.h"

namespace {

using Ulvo::CDistanceUnit;
namespace RA = RenderAttr;

TEST(TableAttrScopeTest, RangesCoverWhatLiesWithinThem) {
  // The range first to last is asked whether it covers b0 to b1. A last of -1 leaves a range open
  // to the end, so {2,-1} covers {2,9}, but the closed {2,4} does not cover {3,-1}. A start of -1
  // is covered by the open range {2,-1} too, although -1 is less than 2, and not by {2,4}.
  struct Case {
    int32_t first, last, b0, b1;
    bool covers;
  } cases[] = {
      {2, 4, 2, 4, true},    {2, 4, 3, 3, true},    {2, 4, 1, 3, false},  {2, 4, 3, 5, false},
      {2, 4, 3, -1, false},  {2, 4, -1, -1, false}, {2, -1, 2, 9, true},  {2, -1, 1, 9, false},
      {2, -1, 5, -1, true},  {2, -1, -1, -1, true}, {0, -1, 0, -1, true}, {3, 3, 3, 3, true},
  };
  for (const Case& c : cases) {
    // Names the failing pair of ranges, as the expectation below has the same text for all cases.
    SCOPED_TRACE(testing::Message() << "{" << c.first << "," << c.last << "} over {" << c.b0 << "," << c.b1 << "}");
    EXPECT_EQ(TableRangeCovers(c.first, c.last, c.b0, c.b1), c.covers);
  }
  // A row scope leaves the columns open, so column 7 lies within it. Covering goes one way: the
  // cell (2,2) at the end of this group does not cover its row.
  EXPECT_TRUE(CTableAttrScope::Row(2).Covers(CTableAttrScope::Cell(2, 7)));
  EXPECT_FALSE(CTableAttrScope::Row(2).Covers(CTableAttrScope::Cell(3, 7)));
  EXPECT_TRUE(CTableAttrScope::Column(1).Covers(CTableAttrScope::Cell(5, 1)));
  EXPECT_TRUE(CTableAttrScope::WholeTable().Covers(CTableAttrScope::Row(4)));
  EXPECT_FALSE(CTableAttrScope::Cell(2, 2).Covers(CTableAttrScope::Row(2)));
}

TEST(TableAttrListTest, ACellEntryBeatsARowEntryWhichBeatsATableEntryInAnyOrder) {
  const CTableAttrScope scopes[] = {CTableAttrScope::WholeTable(), CTableAttrScope::Row(1), CTableAttrScope::Cell(1, 2)};
  // Each order lists indexes into scopes, so the most specific entry is added last, first and in
  // between.
  const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    CTableAttrList list;
    // The value tells which scope was found: 10 for the table, 11 for the row and 12 for the cell.
    for (int i : order) list.AddInt(scopes[i], RA::RowAlign, 10 + i);
    list.Sort();
    // All three entries cover cell (1,2) and the cell entry wins. Cell (1,3) is covered by the row
    // and the table, and cell (0,2) by the table alone.
    EXPECT_EQ(list.Find(CTableAttrScope::Cell(1, 2), RA::RowAlign)->value.GetInt(), 12);
    EXPECT_EQ(list.Find(CTableAttrScope::Cell(1, 3), RA::RowAlign)->value.GetInt(), 11);
    EXPECT_EQ(list.Find(CTableAttrScope::Cell(0, 2), RA::RowAlign)->value.GetInt(), 10);
    // The table entry covers this cell, but under another key, so nothing is found.
    EXPECT_EQ(list.Find(CTableAttrScope::Cell(0, 2), RA::ColAlign), nullptr);
  }
}

TEST(TableAttrListTest, AdditionsClearTheSortedFlagAndEqualEntriesKeepTheirOrder) {
  CTableAttrList list;
  // A list without entries counts as sorted.
  EXPECT_TRUE(list.IsSorted());
  list.AddInt(CTableAttrScope::Row(0), RA::RowAlign, 1);
  list.AddInt(CTableAttrScope::Row(0), RA::RowAlign, 2);
  EXPECT_FALSE(list.IsSorted());
  list.Sort();
  EXPECT_TRUE(list.IsSorted());
  // Sorting keeps both entries of equal scope and key; the later one is merely shadowed by the
  // first.
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list.Find(CTableAttrScope::Row(0), RA::RowAlign)->value.GetInt(), 1) << "the first added wins";
  // A span of rows reaching to the end that starts later is the smaller one.
  list.AddInt({CTableAttrScope::kRow, 0, -1, 0, -1}, RA::ColAlign, 5);
  list.AddInt({CTableAttrScope::kRow, 3, -1, 0, -1}, RA::ColAlign, 6);
  list.AddInt({CTableAttrScope::kRow, 3, 4, 0, -1}, RA::ColAlign, 7);
  list.Sort();
  // Rows 0 and 3 to the end both cover row 9, and the later start wins with 6. Row 4 also lies in
  // the closed span 3 to 4, which is narrower still and gives 7. Row 1 is reached by the first
  // span alone.
  EXPECT_EQ(list.Find(CTableAttrScope::Cell(9, 0), RA::ColAlign)->value.GetInt(), 6);
  EXPECT_EQ(list.Find(CTableAttrScope::Cell(4, 0), RA::ColAlign)->value.GetInt(), 7);
  EXPECT_EQ(list.Find(CTableAttrScope::Cell(1, 0), RA::ColAlign)->value.GetInt(), 5);
}

TEST(TableAttrListTest, ThreeHundredScopedEntriesLookUpAlikeInAnyInsertionOrder) {
  // The check returns a description of the first wrong lookup, so a failure prints it here.
  EXPECT_EQ(Ulvo::Testing::CheckShuffledTableLookups(), "");
}

TEST(TableEqnNodeTest, TheTablesEntriesComeBeforeTheTableDefaults) {
  Ulvo::Testing::CTestLayoutRun run;
  CTableEqnNode table;
  Ulvo::Testing::SetFontSizePx(table, 20);
  EXPECT_EQ(table.GetTableAttr(CTableAttrScope::Cell(0, 0), RA::RowAlign).GetInt(), 3) << "the default";
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 0), RA::ColLeftPadding), 8) << "0.4 em of 20";
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 0), RA::RowTopPadding), 5) << "0.5 ex, x-height 10";
  table.AddInt(CTableAttrScope::Row(2), RA::RowAlign, 0);
  table.AddDistance(CTableAttrScope::WholeTable(), RA::ColLeftPadding, {10, &CDistanceUnit::kPx});
  table.AddDistance(CTableAttrScope::Column(1), RA::ColLeftPadding, {50, &CDistanceUnit::kPercentNorm});
  // The column entry was added after the table entry that also covers its cells. Sorting puts it
  // in front, which the lookups below rely on.
  table.Sort();
  EXPECT_EQ(table.GetTableAttr(CTableAttrScope::Cell(2, 0), RA::RowAlign).GetInt(), 0);
  // Row 1 has no entry of its own and no table entry exists for this key, so the default shows
  // through.
  EXPECT_EQ(table.GetTableAttr(CTableAttrScope::Cell(1, 0), RA::RowAlign).GetInt(), 3);
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 0), RA::ColLeftPadding), 10);
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 1), RA::ColLeftPadding), 5)
      << "50 % of the table's own value";
  // A base passed by the caller replaces the table's own value for the percentage: 50 % of 30
  // instead of 50 % of 10.
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 1), RA::ColLeftPadding, nullptr, 30), 15);
  // Keys found nowhere read as zero.
  EXPECT_EQ(table.GetTableAttr(CTableAttrScope::Cell(0, 0), RA::MinGap), CRenderAttrData());
  // Starts at a value other than the expected one, so the check below proves that the lookup wrote
  // the keyword. The pixel result for a keyword is 0.
  int32_t keyword = -1;
  EXPECT_EQ(table.GetTableAttrPixels(CTableAttrScope::Cell(0, 0), RA::ColWidth, &keyword), 0);
  EXPECT_EQ(keyword, kAutoKeyword);
}

TEST(TableEqnNodeTest, TheTablesOwnLookupTriesTheWholeTableFirst) {
  Ulvo::Testing::CTestLayoutRun run;
  CTableEqnNode table;
  Ulvo::Testing::SetFontSizePx(table, 20);
  table.AddDistance(CTableAttrScope::WholeTable(), RA::TableMaxShrink, {10, &CDistanceUnit::kPx});
  table.AddInt(CTableAttrScope::Row(0), RA::RowAlign, 1);
  table.Sort();
  EXPECT_EQ(table.GetRenderAttrPixels(RA::TableMaxShrink), 10);
  // The row entry's value 1 is passed over and the default 3 is returned.
  EXPECT_EQ(table.GetRenderAttr(RA::RowAlign).GetInt(), 3) << "a row entry is not table-wide";
  EXPECT_EQ(table.GetRenderAttrPixels(RA::FontSize), 20) << "other keys as on any node";
  // The default shrink is relative to what the caller passes; without a base it is 0.
  CTableEqnNode plain;
  EXPECT_EQ(plain.GetRenderAttrPixels(RA::TableMaxShrink), 0);
  // The default is a fifth of the base: 200 gives 40.
  EXPECT_EQ(plain.GetRenderAttrPixels(RA::TableMaxShrink, nullptr, 200), 40);
}

}  // namespace
