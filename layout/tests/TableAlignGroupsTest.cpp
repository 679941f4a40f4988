// Tests of group alignment in table columns: groups before terms line up their operators,
// numbers in decimal-point groups align on their dots, marks align the edge of a neighbour, and
// the degenerate cases (no list, an empty row beside a mark, a cell without groups, laying out
// again) give sound widths.

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/TableTestSupport.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;

/// A character of a fixed width: digits 10 px, the dot 4 px.
class CTestChar : public CCharEqnNode {
 public:
  explicit CTestChar(char16_t code) : CCharEqnNode(CharFontInfo(code)) {}
  // Ignores its argument and derives the width from the code alone, so expected positions can be
  // added up by hand: the characters of "12" take 20 px before a dot.
  bool Layout(int32_t) override {
    const int32_t w = m_info.code == u'.' ? 4 : 10;
    SetOrigin(0, 0);
    SetBox({0, -8, w, 2});
    advance = w;
    return false;
  }
};

/// A number as a row of characters with its Number entry.
CHRowEqnNode* Number(const char16_t* digits) {
  auto* row = new CHRowEqnNode(false);
  row->SetBool(RA::Number, true);
  // The text must end in a zero character, as the loop has no other bound.
  for (const char16_t* c = digits; *c != 0; ++c) row->AppendChild(new CTestChar(*c));
  return row;
}

CTestLeaf* AlignLeaf(int32_t width) { return new CTestLeaf(width, 8, 2); }
CAlignGroupEqnNode* Group(int32_t align = CAlignGroupEqnNode::kAlignFromList) { return new CAlignGroupEqnNode(align); }
CHRowEqnNode* Cell(std::initializer_list<CEqnNode*> children) { return new CHRowEqnNode(false, children); }

/// A one-column table of aligned cells under a root, without paddings.
struct SAlignedColumn {
  // Declared first, so it is constructed before the root and the table and destroyed after the
  // root.
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, false};
  CTableEqnNode* table = new CTableEqnNode();

  // Puts each given cell into a row of its own. NextRow also follows the last cell, so a later
  // AddCell on the table starts one more row instead of widening the last one.
  explicit SAlignedColumn(std::initializer_list<CEqnNode*> cells) {
    SetFontSizePx(root, 20);
    root.AppendChild(table);
    Ulvo::Testing::ClearTablePaddings(*table);
    for (CEqnNode* cell : cells) {
      table->AddCell(cell, 1, 1);
      table->NextRow();
    }
    table->SetAlignGroups(true);
  }
  void SetGroupAlign(std::vector<int32_t> values) {
    // The attribute holds a bare pointer, so it is taken from the list that the table hands back
    // and not from the parameter, which is moved from and gone when this method returns.
    table->AddPointer(Scope::WholeTable(), RA::GroupAlignList, &table->AddGroupAlignList(std::move(values)).GetValues());
  }
  void Lay() {
    // Clears the results of an earlier layout first, so a test can call this repeatedly and check
    // that a second pass gives the same positions.
    root.SetLaidOut(false);
    root.ResetSubtreeLayout();
    root.LayoutNode(kUnlimitedWidth);
  }
  // Measured from the table's left edge, so the expected numbers do not depend on where the root
  // places the table.
  int32_t X(const CEqnNode* node) const { return node->left - table->left; }
};

TEST(AlignGroupsTest, GroupsBeforeTheTermsLineUpThePlusSigns) {
  CTestLeaf* plusA = AlignLeaf(8);
  CTestLeaf* plusB = AlignLeaf(8);
  CAlignGroupEqnNode* secondA = Group();
  CAlignGroupEqnNode* secondB = Group();
  SAlignedColumn column{Cell({Group(), AlignLeaf(10), secondA, plusA, AlignLeaf(10)}),
                        Cell({Group(), AlignLeaf(20), secondB, plusB, AlignLeaf(10)})};
  column.Lay();
  EXPECT_EQ(column.X(plusA), column.X(plusB));
  // The wider first term sets the position: 20 px in the second row. The first row's term is 10 px
  // wide, so its second group fills the other 10 px and both operators start at 20.
  EXPECT_EQ(column.X(plusA), 20);
  EXPECT_EQ(secondA->GetWidth(), 10) << "the difference of the first terms";
  EXPECT_EQ(secondB->GetWidth(), 0);
}

TEST(AlignGroupsTest, NumbersInDecimalPointGroupsAlignOnTheDotOrTheirRightEnd) {
  CHRowEqnNode* a = Number(u"3.25");
  CHRowEqnNode* b = Number(u"12.5");
  CHRowEqnNode* c = Number(u"7");
  SAlignedColumn column{Cell({Group(), a}), Cell({Group(), b}), Cell({Group(), c})};
  column.SetGroupAlign({CHAlignList::kDecimalPoint});
  // The second pass would show widths left over from the first, for instance a group that grows
  // again by the shift it already has.
  for (int pass = 0; pass < 2; ++pass) {
    column.Lay();
    // The dot is the second character of "3.25" but the third of "12.5", hence the different
    // number of steps along the row.
    const int32_t dotA = column.X(a->GetFirstChild()->GetNext());
    const int32_t dotB = column.X(b->GetFirstChild()->GetNext()->GetNext());
    // "12.5" has the most before its dot, 2 * 10 = 20 px. "3.25" has 10 px there and is moved
    // right by 10, and "7", which has no dot, ends where the dots begin.
    EXPECT_EQ(dotA, 20) << "pass " << pass;
    EXPECT_EQ(dotB, 20) << "pass " << pass;
    EXPECT_EQ(c->right - column.table->left, 20) << "pass " << pass;
  }
}

TEST(AlignGroupsTest, MarksAlignTheEdgeOfTheirNeighbourSkippingOtherMarksAndGroups) {
  struct SCase {
    const char* name;
    // The value handed to the mark: 2 for the right edge, 0 for the left edge and 4 for no edge.
    int32_t edge;
  };
  for (const SCase& k : std::vector<SCase>{{"right edge", 2}, {"left edge", 0}, {"no edge", 4}}) {
    // Right: the node before the mark; otherwise the node after it, past a second mark.
    CTestLeaf* beforeA = AlignLeaf(10);
    CTestLeaf* afterA = AlignLeaf(10);
    CTestLeaf* beforeB = AlignLeaf(30);
    CTestLeaf* afterB = AlignLeaf(10);
    SAlignedColumn column{
        Cell({Group(), AlignLeaf(10), beforeA, new CAlignMarkEqnNode(k.edge), new CAlignMarkEqnNode(0), afterA}),
        Cell({Group(), beforeB, new CAlignMarkEqnNode(k.edge), afterB})};
    column.Lay();
    // With 2 the aligned edge belongs to the node before the mark, so those nodes' right sides are
    // compared. With 0 and 4 the nodes after the marks have to start at the same position.
    if (k.edge == 2) {
      EXPECT_EQ(beforeA->right, beforeB->right) << k.name;
    } else {
      EXPECT_EQ(column.X(afterA), column.X(afterB)) << k.name;
    }
    // The second row has 30 px before its mark and the first 10 + 10 = 20, so the second row sets
    // the position and stays unshifted in each of the three cases.
    EXPECT_EQ(column.X(afterB), 30) << k.name;
  }
}

TEST(AlignGroupsTest, WithoutAListGroupsAlignLeftAndAnEmptyListCountsAsLeft) {
  struct SCase {
    const char* name;
    std::vector<int32_t> list;
    int32_t widthA;
  };
  // The cells are 10 and 20 px wide. Aligned left, the first group needs no width; aligned right,
  // it takes the difference, 20 - 10 = 10.
  for (const SCase& k : std::vector<SCase>{{"default list", {}, 0}, {"empty list", {}, 0}, {"right", {2}, 10}}) {
    CAlignGroupEqnNode* groupA = Group();
    SAlignedColumn column{Cell({groupA, AlignLeaf(10)}), Cell({Group(), AlignLeaf(20)})};
    // The first case leaves the attribute unset, while the second sets it to a list without
    // values. The string_view makes this a comparison of the text and not of two pointers.
    if (k.name != std::string_view("default list")) column.SetGroupAlign(k.list);
    column.Lay();
    EXPECT_EQ(groupA->GetWidth(), k.widthA) << k.name;
  }
}

TEST(AlignGroupsTest, AnEmptyRowBesideAMarkIsALeaf) {
  CHRowEqnNode* empty = new CHRowEqnNode(false);
  CTestLeaf* after = AlignLeaf(10);
  SAlignedColumn column{Cell({Group(), AlignLeaf(10), new CAlignMarkEqnNode(0), empty, after}),
                        Cell({Group(), AlignLeaf(25), new CAlignMarkEqnNode(0), AlignLeaf(10)})};
  column.Lay();
  // The second row has 25 px before its mark against 10 in the first, so the first is moved by 15.
  // The childless row adds no width, which leaves the leaf behind it at 25 as well.
  EXPECT_EQ(column.X(after), 25);
}

TEST(AlignGroupsTest, ACellWithoutGroupsAndAColumnWithoutGroupsKeepTheirWidths) {
  CTestLeaf* plain = AlignLeaf(30);
  CTestLeaf* other = AlignLeaf(17);
  SAlignedColumn column{Cell({Group(), AlignLeaf(10)}), plain};
  // The constructor has already moved on to a new row, so this becomes the third row of the same
  // column, again a cell without a group.
  column.table->AddCell(other, 1, 1);
  column.Lay();
  // The column is as wide as this cell, 30 px, yet neither the narrower leaf below nor this one
  // may be stretched or squeezed by the alignment of the first row.
  EXPECT_EQ(plain->right - plain->left, 30);
  EXPECT_EQ(other->right - other->left, 17);
}

}  // namespace
