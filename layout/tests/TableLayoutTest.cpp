// Tests of the table layout: growing fit columns, spreading spans, the table's baseline, the
// width a table may take in its line, shrinking the widest columns, breaking cells, rules and
// frame, stretchy cells, row and table heights, and laying a table out again.

#include "layout/tables/TableLayout.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "layout/base/BarEqnNode.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/TableTestSupport.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;

// A 20-px font with the fixed metrics: x-height 10, so 15 x-heights are 150 px.
constexpr int32_t kTableLayoutFont = 20;

CDistance Px(double n) { return CDistance(n, &CDistanceUnit::kPx); }

/// A table under a root, without paddings unless a test sets them.
struct STableTree {
  // The tests go through this harness in two ways: Lay() runs the complete layout from root and
  // leaves its results on the nodes, while Measure() runs single steps on a separate record so
  // that one step's numbers can be read alone.
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, true};
  // Stays reachable as a plain pointer after the constructor hangs the node under root, so tests
  // set attributes and read boxes through it even when the node is moved elsewhere in the tree.
  CTableEqnNode* table = new CTableEqnNode();

  // With the paddings cleared, column widths and row heights come straight from the leaves: leaves
  // of 40 and 60 give a table of 100.
  explicit STableTree(bool padded = false) {
    SetFontSizePx(root, kTableLayoutFont);
    root.AppendChild(table);
    if (!padded) Ulvo::Testing::ClearTablePaddings(*table);
  }
  // Cells go in from left to right with a span of one row and one column. A nullptr is allowed and
  // leaves that place empty; NextRow() then ends the row.
  void Row(std::initializer_list<CEqnNode*> cells) {
    for (CEqnNode* cell : cells) table->AddCell(cell, 1, 1);
    table->NextRow();
  }
  // Starts at root rather than at the table, so messages raised during layout can be read from
  // root and the table sees the width its surroundings leave it.
  void Lay(int32_t width = kUnlimitedWidth) { root.LayoutNode(width); }
  /// A fresh record of the laid-out table, measured and positioned from (0, 0).
  CRect Measure(CTableLayout& record) {
    // The order matters: positions need the measured rows and columns, and spans can only be
    // spread over rows already placed. The callers run Lay() and Sort() before they build the
    // record, as it measures cells that are laid out.
    record.MeasureRowsAndColumns();
    CRect box;
    record.EqualizeAndPosition(box);
    if (record.HasSpans()) record.SpreadSpans(box);
    return box;
  }
  // The table keeps its drawn lines among its children, so they are picked out with IsRuleNode()
  // and returned in child order.
  std::vector<const CStyledBarEqnNode*> Rules() const {
    std::vector<const CStyledBarEqnNode*> rules;
    for (const CEqnNode* child = table->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      if (CTableEqnNode::IsRuleNode(child)) rules.push_back(dynamic_cast<const CStyledBarEqnNode*>(child));
    }
    return rules;
  }
};

// The default leaf is 10 px high, 8 above the baseline and 2 below, so a row of default leaves is
// 10 px high.
CTestLeaf* Leaf(int32_t width, int32_t ascent = 8, int32_t descent = 2) { return new CTestLeaf(width, ascent, descent); }

// The leaves need 40 + 60 = 100, and a quarter of that whole is 25. Column 0 alone is a fit
// column, so it becomes 40 + 25 = 65, not 40 plus a quarter of 40.
TEST(TableFitTest, AFitColumnWithoutWidthLimitTakesAQuarterMoreOfTheWholeTable) {
  STableTree tree;
  tree.table->AddKeyword(Scope::Column(0), RA::ColWidth, kFitKeyword);
  tree.Row({Leaf(40), Leaf(60)});
  tree.Lay();
  EXPECT_EQ(tree.table->advance, 125);
  EXPECT_EQ(tree.table->right - tree.table->left, 125);
  tree.table->Sort();
  // Lay() has already grown the table, but this new record measures the leaves again and starts
  // from 40 and 60, so the growth below comes from this FitWidth() call.
  CTableLayout record(*tree.table);
  CRect box = tree.Measure(record);
  EXPECT_TRUE(record.FitWidth(kUnlimitedWidth, false));
  EXPECT_EQ(record.GetColumn(0).width, 65) << "all the growth goes to the fit column";
  EXPECT_EQ(record.GetColumn(1).width, 60);
  (void)box;
}

// The columns start at 40 + 60 = 100 and the table asks for 201, which leaves 101 to give away. A
// fit column takes it all: 40 + 101 = 141. Two auto columns share it as 51 and 50, the odd pixel
// going to the first, hence 91 and 110. Fixed columns take nothing.
TEST(TableFitTest, AnExplicitWidthWidensFitColumnsElseAutoColumnsElseNothing) {
  struct SCase {
    const char* name;
    int32_t mode0, mode1;
    int32_t width0, width1;
  };
  for (const SCase& k : std::vector<SCase>{{"fit first", kFitKeyword, kAutoKeyword, 141, 60},
                                           {"auto only", kAutoKeyword, kAutoKeyword, 91, 110},
                                           {"fixed only", kNoKeyword, kNoKeyword, 40, 60}}) {
    STableTree tree;
    // The fixed width counts only for kNoKeyword; for the fit and auto cases the column's width
    // comes from its leaf.
    const auto mode = [&](int32_t c, int32_t keyword, int32_t fixed) {
      if (keyword == kNoKeyword) {
        tree.table->AddDistance(Scope::Column(c), RA::ColWidth, Px(fixed));
      } else {
        tree.table->AddKeyword(Scope::Column(c), RA::ColWidth, keyword);
      }
    };
    mode(0, k.mode0, 40);
    mode(1, k.mode1, 60);
    tree.table->AddDistance(Scope::WholeTable(), RA::TableWidth, Px(201));
    tree.Row({Leaf(40), Leaf(60)});
    tree.Lay();
    tree.table->Sort();
    CTableLayout record(*tree.table);
    tree.Measure(record);
    const bool grown = record.FitWidth(201, true);
    EXPECT_EQ(record.GetColumn(0).width, k.width0) << k.name;
    EXPECT_EQ(record.GetColumn(1).width, k.width1) << k.name;
    // FitWidth() reports whether it changed the widths: with fixed columns alone it returns false
    // and the table stays at 100, short of the 201 asked for.
    EXPECT_EQ(grown, k.mode0 != kNoKeyword) << k.name;
  }
}

// For 500, factor 0.66 would cut 136 from the first column and 102 from the second, enough for the
// 200 needed. The first gives its full 136 (264) and the second just the remaining 64 (236). For
// 300, factor 0.44 yields 224 + 150 = 374, short of 400, so 0.33 is tried and both columns end at
// 150.
TEST(TableFitTest, ShrinkingTriesTheFactorsInTurnAndNeverGoesBelowFifteenXHeights) {
  struct SCase {
    int32_t target;
    int32_t width0, width1;
  };
  // Columns of 400 and 300, each cell in a row of its own: 0.66 absorbs 200, 0.33 (after 0.44
  // fails) absorbs 400 at the floor of 150, and nothing absorbs 600.
  for (const SCase& k : std::vector<SCase>{{500, 264, 236}, {300, 150, 150}, {100, 400, 300}}) {
    STableTree tree;
    tree.Row({Leaf(400), nullptr});
    tree.Row({nullptr, Leaf(300)});
    tree.Lay();
    tree.table->Sort();
    CTableLayout record(*tree.table);
    tree.Measure(record);
    // True is expected for the target of 100 as well, although the columns keep 400 and 300 there,
    // so the result does not tell whether the target was reached.
    EXPECT_TRUE(record.FitWidth(k.target, true));
    EXPECT_EQ(record.GetColumn(0).width, k.width0) << k.target;
    EXPECT_EQ(record.GetColumn(1).width, k.width1) << k.target;
  }
}

// The columns sum to 250 against a target of 200, but one stands exactly at the floor of 150 and
// the other below it. Neither gives way, and the smaller one is not raised to the floor either.
TEST(TableFitTest, ColumnsAtTheFloorAreNoCandidates) {
  STableTree tree;
  tree.Row({Leaf(150), nullptr});
  tree.Row({nullptr, Leaf(100)});
  tree.Lay();
  tree.table->Sort();
  CTableLayout record(*tree.table);
  tree.Measure(record);
  record.FitWidth(200, true);
  EXPECT_EQ(record.GetColumn(0).width, 150);
  EXPECT_EQ(record.GetColumn(1).width, 100);
}

/// A line-broken row that breaks to any width it is given.
class CBreakingRow : public CLineBreakEqnNode {
 public:
  explicit CBreakingRow(int32_t natural) : m_natural(natural) {}
  // Takes the smaller of the offered and the natural width, keeps a height of 20, and returns true
  // when it had to become narrower than its natural width. Offered 80 with a natural width of 200,
  // it becomes 80 wide and returns true.
  bool Layout(int32_t width) override {
    const int32_t w = std::min(width, m_natural);
    SetBox({0, -8, w, 12});
    SetOrigin(0, 0);
    advance = w;
    return w < m_natural;
  }

 private:
  int32_t m_natural;
};

// The cell wants 200 in a column fixed at 80. As it is a line-breaking node, the column keeps its
// width and the cell is laid out again to fit, which leaves one message on root.
TEST(TableBreakTest, ACellTooWideForItsFixedColumnBreaksAndReports4098) {
  STableTree tree;
  tree.table->AddDistance(Scope::Column(0), RA::ColWidth, Px(80));
  auto* cell = new CBreakingRow(200);
  tree.Row({cell});
  tree.Lay();
  EXPECT_EQ(cell->right - cell->left, 80);
  EXPECT_EQ(tree.table->advance, 80);
  // The count is asserted first, because reading message 0 makes sense only if there is one.
  ASSERT_EQ(tree.root.GetMessageCount(), 1u);
  EXPECT_EQ(tree.root.GetMessageCode(0), 4098);
}

// The counterpart of the test above: a plain leaf cannot be broken, so the fixed width of 80 gives
// way to the 200 the leaf needs, and no message is left.
TEST(TableBreakTest, WithoutLineBreakingATooWideCellWidensItsColumn) {
  STableTree tree;
  tree.table->AddDistance(Scope::Column(0), RA::ColWidth, Px(80));
  tree.Row({Leaf(200)});
  tree.Lay();
  EXPECT_EQ(tree.table->advance, 200);
  EXPECT_EQ(tree.root.GetMessageCount(), 0u);
}

// The two spanned rows are 10 high each, 20 together, and the cell needs 51. The excess of 31 is
// split into 15 for the first row and 16 for the second, so that no pixel is lost to rounding.
TEST(TableSpanTest, ACellSpanningTwoRowsGrowsThemByHalfTheExcessEachTheFirstByTheSmaller) {
  STableTree tree;
  tree.table->AddInt(Scope::WholeTable(), RA::RowAlign, 0);
  CTestLeaf* tall = Leaf(10, 41, 10);  // 51 high
  tree.table->AddCell(tall, 2, 1);
  tree.table->AddCell(Leaf(10), 1, 1);
  tree.table->NextRow();
  // One cell is enough here, since column 0 of this row is still held by the cell spanning down
  // from row 0.
  tree.table->AddCell(Leaf(10), 1, 1);
  tree.table->NextRow();
  tree.table->AddCell(Leaf(10), 1, 1);
  tree.table->AddCell(Leaf(10), 1, 1);
  tree.table->NextRow();
  tree.Lay();
  tree.table->Sort();
  CTableLayout record(*tree.table);
  const CRect box = tree.Measure(record);
  EXPECT_EQ(record.GetRow(0).height, 10 + 15);
  EXPECT_EQ(record.GetRow(1).height, 10 + 16);
  EXPECT_EQ(record.GetRow(1).position, 25);
  EXPECT_EQ(record.GetRow(2).position, 51) << "later rows move down by the excess";
  // The line belonging to a row carries its own position and must move with the row, or it would
  // be drawn through the grown rows above.
  EXPECT_EQ(record.GetRow(2).line.position, 51);
  EXPECT_EQ(box.bottom, 61);
}

// Without an align row, values 2 and 3 put the baseline at the middle of the table's box. Value 4
// puts it one axis height lower; y grows downwards, so the axis is added and the middle of the
// table ends up on the axis of the surrounding line.
TEST(TableBaselineTest, VerticalAlignmentWithoutAlignRowUsesTheMiddleOrTheAxisBelowIt) {
  struct SCase {
    int32_t vertAlign;
    bool plusAxis;
  };
  for (const SCase& k : std::vector<SCase>{{2, false}, {3, false}, {4, true}}) {
    STableTree tree;
    tree.table->AddInt(Scope::WholeTable(), RA::TableVertAlign, k.vertAlign);
    tree.Row({Leaf(10, 8, 2)});
    tree.Row({Leaf(10, 20, 6)});
    tree.Lay();
    const int32_t middle = (tree.table->top + tree.table->bottom) / 2;
    const int32_t axis = tree.table->GetSizeMetrics(tree.table->GetFontSize()).GetAxis(0);
    // An axis of 0 would make the case with the axis look the same as those without it.
    ASSERT_GT(axis, 0);
    EXPECT_EQ(tree.table->originY, middle + (k.plusAxis ? axis : 0)) << k.vertAlign;
  }
}

// Positive numbers count from 1 at the top and negative ones from the end: with three rows, 1 is
// row 0, -1 is row 2 and -3 is row 0. Numbers beyond either end stop at the nearest row, so 9
// gives row 2 and -10 gives row 0.
TEST(TableBaselineTest, AlignRowCountsFromTheEndAndIsClampedToTheRows) {
  struct SCase {
    int32_t alignRow;
    int32_t row;
  };
  for (const SCase& k : std::vector<SCase>{{1, 0}, {2, 1}, {-1, 2}, {-3, 0}, {9, 2}, {-10, 0}}) {
    STableTree tree;
    tree.table->AddInt(Scope::WholeTable(), RA::TableAlignRow, k.alignRow);
    tree.table->AddInt(Scope::WholeTable(), RA::TableVertAlign, 0);
    for (int i = 0; i < 3; ++i) tree.Row({Leaf(10)});
    tree.Lay();
    // Rows of 10 px from the table's top.
    EXPECT_EQ(tree.table->originY - tree.table->top, 10 * k.row) << k.alignRow;
  }
}

// With no rows, -1 has nothing to count from, so the vertical alignment decides as if no row were
// named. The box is 0 high, so its middle is its top.
TEST(TableBaselineTest, AlignRowOnATableWithoutRowsUsesTheMiddle) {
  STableTree tree;
  tree.table->AddInt(Scope::WholeTable(), RA::TableAlignRow, -1);
  tree.table->AddInt(Scope::WholeTable(), RA::TableVertAlign, 2);
  tree.Lay();
  EXPECT_EQ(tree.table->GetBox().Height(), 0);
  EXPECT_EQ(tree.table->originY, tree.table->top);
}

TEST(TableWidthTest, ATableInARowMayTakeTheWidthLeftBesideItsEarlierSiblings) {
  STableTree tree;
  // Move the table into a row after a 30-px leaf.
  CEqnNode* table = tree.root.RemoveFirstChild();
  // The row now holds the same node that tree.table points to, so the calls below still reach the
  // table. Of the 200 px, the leaf before it uses 30 and leaves 170, which the fit column fills.
  tree.root.AppendChild(new CHRowEqnNode(false, {Leaf(30), table}));
  tree.table->AddDistance(Scope::WholeTable(), RA::TableMaxShrink, Px(50));
  tree.table->AddKeyword(Scope::Column(0), RA::ColWidth, kFitKeyword);
  tree.Row({Leaf(40)});
  tree.Lay(200);
  EXPECT_EQ(tree.table->advance, 170);
}

// The same table with no sibling before it: the fit column grows from 40 to the full 200 instead
// of stopping at 170.
TEST(TableWidthTest, UnderTheRootTheTableMayTakeTheWholeWidth) {
  STableTree tree;
  tree.table->AddDistance(Scope::WholeTable(), RA::TableMaxShrink, Px(50));
  tree.table->AddKeyword(Scope::Column(0), RA::ColWidth, kFitKeyword);
  tree.Row({Leaf(40)});
  tree.Lay(200);
  EXPECT_EQ(tree.table->advance, 200);
}

// The thickness is set for the whole table but a style for row 1 alone, and it is the style that
// makes a line. The line of row 1 lies above that row, so it starts 10 px down, after row 0.
TEST(TableLinesTest, ARowLineWhoseCellsAllSayNoneMakesNoNode) {
  STableTree tree;
  tree.table->AddInt(Scope::Row(1), RA::RowLineStyle, 1);
  tree.table->AddDistance(Scope::WholeTable(), RA::RowLineThick, Px(2));
  for (int i = 0; i < 3; ++i) tree.Row({Leaf(10), Leaf(10)});
  tree.Lay();
  const auto rules = tree.Rules();
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_NE(dynamic_cast<const CHorizBarEqnNode*>(rules[0]), nullptr);
  EXPECT_EQ(rules[0]->GetLineStyle(), 1);
  EXPECT_EQ(rules[0]->top - tree.table->top, 10) << "between rows 0 and 1";
  EXPECT_EQ(rules[0]->bottom - rules[0]->top, 2);
  EXPECT_EQ(rules[0]->GetBox().Width(), tree.table->GetBox().Width());
}

// The first column is 10 wide and its cell covers both rows, so the line between them may not
// cross it. The rule therefore starts at 10 and runs to the table's right edge.
TEST(TableLinesTest, ARowLineIsInterruptedInsideARowSpanningCell) {
  STableTree tree;
  tree.table->AddInt(Scope::Row(1), RA::RowLineStyle, 2);
  tree.table->AddDistance(Scope::WholeTable(), RA::RowLineThick, Px(2));
  tree.table->AddCell(Leaf(10), 2, 1);
  tree.table->AddCell(Leaf(15), 1, 1);
  tree.table->NextRow();
  tree.table->AddCell(Leaf(15), 1, 1);
  tree.table->NextRow();
  tree.Lay();
  const auto rules = tree.Rules();
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0]->left - tree.table->left, 10) << "starts after the spanning cell";
  EXPECT_EQ(rules[0]->right, tree.table->right);
}

TEST(TableLinesTest, AFrameDrawsFourLinesInItsColourAndLayingOutAgainReplacesThem) {
  STableTree tree;
  const uint32_t red = 0x0000FF;
  // In a table of two rows and two columns, index 0 names the leading edge and index 2, one past
  // the last row or column, the closing edge. A last index of -1 lets the scope run to the end.
  for (int32_t i : {0, 2}) {
    tree.table->AddInt({Scope::kRow, i, i, 0, -1}, RA::RowLineStyle, 1);
    tree.table->AddInt({Scope::kColumn, 0, -1, i, i}, RA::ColLineStyle, 1);
  }
  tree.table->AddColor(Scope::WholeTable(), RA::RowLineColor, red);
  tree.table->AddColor(Scope::WholeTable(), RA::ColLineColor, red);
  tree.Row({Leaf(10), Leaf(10)});
  tree.Row({Leaf(10), Leaf(10)});
  tree.Lay();
  auto rules = tree.Rules();
  ASSERT_EQ(rules.size(), 4u);
  // The row and column line colours arrive on the rule nodes as their text colour.
  for (const CStyledBarEqnNode* rule : rules) EXPECT_EQ(rule->GetRenderAttr(RA::TextColor).GetColor(), red);
  const size_t children = tree.table->GetChildCount();

  // The layout state is cleared on the subtree and on the table so that the second Lay() does its
  // work again. The equal child count shows that the old rules were removed before new ones were
  // added.
  tree.root.ResetSubtreeLayout();
  tree.table->SetLaidOut(false);
  tree.Lay();
  EXPECT_EQ(tree.Rules().size(), 4u);
  EXPECT_EQ(tree.table->GetChildCount(), children);
}

// Row 0 is raised from 10 to 30, and with the 10 of row 1 the table is 40 high. In the second
// table the rows need just 20, yet the box takes the full 61 asked for.
TEST(TableHeightTest, RowHeightIsAMinimumAndAnExplicitTableHeightShows) {
  STableTree tree;
  tree.table->AddDistance(Scope::Row(0), RA::RowHeight, Px(30));
  tree.Row({Leaf(10)});
  tree.Row({Leaf(10)});
  tree.Lay();
  EXPECT_EQ(tree.table->GetBox().Height(), 40);

  STableTree tall;
  tall.table->AddDistance(Scope::WholeTable(), RA::TableHeight, Px(61));
  tall.Row({Leaf(10)});
  tall.Row({Leaf(10)});
  tall.Lay();
  EXPECT_EQ(tall.table->GetBox().Height(), 61);
}

/// A stretchy character of a fixed size that writes down its requests.
class CStretchyLeaf : public CStretchyCharEqnNode {
 public:
  // The base class needs a character, but the size comes from the inner leaf, so the test does not
  // depend on the glyph's measurements.
  CStretchyLeaf(int32_t width, int32_t ascent, int32_t descent)
      : CStretchyCharEqnNode(CharFontInfo(u'|'), 1), m_leaf(width, ascent, descent) {}
  bool Layout(int32_t width) override {
    m_leaf.Layout(width);
    SetOrigin(0, 0);
    SetBox(m_leaf.GetBox());
    advance = m_leaf.advance;
    return false;
  }
  // Records the request without changing the box, so the table goes on with the leaf's original
  // size.
  void Stretch(const CSizingInfo& request) override {
    requests.push_back({request.GetRequest(), request.GetFlag(), request.GetBox()});
  }
  struct SRequest {
    int32_t kind;
    uint8_t flag;
    CRect box;
  };
  std::vector<SRequest> requests;

 private:
  CTestLeaf m_leaf;
};

// The stretchy cell is 4 by 8 in a column that the first row makes 50 wide. It is asked to fill 50
// by 8, the column's width and its own row's height, not the height of its taller neighbours.
TEST(TableStretchTest, AStretchyCellIsAskedToFillItsColumnAndRow) {
  STableTree tree;
  tree.table->AddInt(Scope::WholeTable(), RA::RowAlign, 2);
  auto* stretchy = new CStretchyLeaf(4, 6, 2);
  tree.Row({Leaf(50, 20, 10)});
  tree.Row({stretchy});
  tree.Row({Leaf(10, 8, 2)});
  tree.Lay();
  ASSERT_FALSE(stretchy->requests.empty());
  EXPECT_EQ(stretchy->requests[0].kind, 3);
  EXPECT_EQ(stretchy->requests[0].flag, CSizingInfo::kInside);
  EXPECT_EQ(stretchy->requests[0].box, (CRect{0, 0, 50, 8}));
  EXPECT_FALSE(stretchy->GetRenderAttr(RA::FenceIsSymmetric).GetBool());
}

// The small cell is 10 by 10 in a space 50 wide and 30 high. The codes differ by direction: for
// columns 1 is the centre (20) and 2 the far edge (40), while for rows 2 is the centre (10) and 1
// the bottom (20).
TEST(TablePlaceTest, CellsTakeTheirColumnAndRowAlignments) {
  struct SCase {
    int32_t columnAlign, rowAlign;
    int32_t dx, dy;  // of the small cell's box against its column and row
  };
  for (const SCase& k : std::vector<SCase>{{0, 0, 0, 0}, {1, 2, 20, 10}, {2, 1, 40, 20}}) {
    STableTree tree;
    tree.table->AddInt(Scope::Cell(1, 0), RA::ColAlign, k.columnAlign);
    tree.table->AddInt(Scope::Cell(1, 0), RA::RowAlign, k.rowAlign);
    tree.Row({Leaf(50, 10, 0)});
    CTestLeaf* small = Leaf(10, 10, 0);
    tree.Row({small, Leaf(5, 30, 0)});
    tree.Lay();
    EXPECT_EQ(small->left - tree.table->left, k.dx) << k.columnAlign;
    // The 10 taken off is the height of row 0, which leaves the offset within row 1.
    EXPECT_EQ(small->top - tree.table->top - 10, k.dy) << k.rowAlign;
  }
}

TEST(TableLayoutTest, EmptyAndDegenerateTablesLayOutWithoutFailing) {
  STableTree empty;
  empty.Lay();
  EXPECT_EQ(empty.table->GetBox().Width(), 0);
  EXPECT_EQ(empty.table->GetBox().Height(), 0);

  STableTree gaps;
  // A null cell over three rows and two columns, with no NextRow() after it, combined with
  // alignment values that the other tests do not use. Without content the rows stay at height 0.
  gaps.table->AddCell(nullptr, 3, 2);
  gaps.table->AddInt(Scope::WholeTable(), RA::RowAlign, 99);
  gaps.table->AddInt(Scope::WholeTable(), RA::ColAlign, -7);
  gaps.Lay();
  EXPECT_EQ(gaps.table->GetBox().Height(), 0);
}

}  // namespace
