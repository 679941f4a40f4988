// Tests of the table's grid: cells placed through the cursor around spans and gaps, blocked
// spans, the cells found by position, the layout record built from the grid, and the group
// alignment lists.

#include "layout/tables/TableEqnNode.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "layout/base/RenderAttrKeys.h"
#include "layout/tables/TableLayout.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

using Ulvo::Testing::CTestLeaf;
namespace RA = RenderAttr;

CTestLeaf* Leaf() { return new CTestLeaf(10, 8, 2); }

TEST(TableGridTest, CellsAfterATwoByTwoSpanGoToTheColumnsBesideIt) {
  CTableEqnNode table;
  EXPECT_EQ(table.AddCell(Leaf(), 2, 2), 0);
  EXPECT_EQ(table.AddCell(Leaf(), 1, 1), 2);
  EXPECT_EQ(table.AddCell(Leaf(), 1, 1), 3);
  EXPECT_EQ(table.NextRow(), 0);
  EXPECT_EQ(table.AddCell(Leaf(), 1, 1), 2);
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 4);
  ASSERT_EQ(table.GetSpanGaps().size(), 1u);
  EXPECT_EQ(table.GetSpanGaps()[0].value.GetInt(), 1);
  EXPECT_EQ(table.GetSpanGaps()[0].scope, (CTableAttrScope{0, 0, 1, 0, 1}));
}

}  // namespace
