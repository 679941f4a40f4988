// Tests of the elementary-math stacks from MathML text: digit extents, rows lined up on the
// decimal point or a stack alignment, groups shifting their rows, lines, carries north and as
// scripts, crossed-out digits, row gaps, stacks inside stacks, attribute sizes kept in bounds, and
// the MathML left as it was written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/builders/StackBuilders.h"
#include "layout/tests/StackTestSupport.h"
#include "mathml/tree/StackNodes.h"

namespace {

using namespace BuilderTesting;
using namespace StackTesting;
namespace RA = RenderAttr;
using Scope = CTableAttrScope;

using StackBuildersTest = CStackTest;

// The nodes are asked directly for their extents, so no table is read. Each fragment gets its math
// wrapper in the loop, and the tag picks the element to ask, which may lie inside an mstyle or
// mstack.
TEST_F(StackBuildersTest, DigitExtentsOfNumbersRowsLinesAndCarries) {
  struct SCase {
    const char16_t* text;
    const CTagKeyword& tag;
    // Left counts the columns before the alignment point and right those after it, with the
    // decimal point counted on the right. So 12.5 gives 2 and 2 (the point and the 5), while 125
    // gives 3 and 0.
    int32_t left, right;
  };
  // In a row the first number sets the split: 1.5 followed by 2 has one column before the point
  // and three from it on. What stands before that number counts left, and a row without a number
  // counts wholly left. An empty carry still takes a column, and a line length of 100000 comes out
  // as 256.
  const SCase cases[] = {
      {u"<mn>12.5</mn>", TagKw::Mn, 2, 2},
      {u"<mn>125</mn>", TagKw::Mn, 3, 0},
      {u"<mn>.5</mn>", TagKw::Mn, 0, 2},
      {u"<mstyle decimalpoint=','><mn>1,25</mn></mstyle>", TagKw::Mn, 1, 3},
      {u"<mi>x</mi>", TagKw::Mi, 1, 0},
      {u"<mstack><msline/></mstack>", TagKw::Msline, 0, 0},
      {u"<mstack><msline length='3'/></mstack>", TagKw::Msline, 3, 0},
      {u"<mstack><msline length='100000'/></mstack>", TagKw::Msline, 256, 0},
      {u"<mstack><mscarries><mn>1</mn><none/><mn>2</mn></mscarries></mstack>", TagKw::Mscarries, 3, 0},
      // Whole numbers: the row aligns after its first number.
      {u"<mstack><msrow><mn>12</mn><mo>+</mo></msrow></mstack>", TagKw::Msrow, 2, 1},
      {u"<mstack><msrow><mo>+</mo><mn>12</mn></msrow></mstack>", TagKw::Msrow, 3, 0},
      {u"<mstack><msrow><mn>1.5</mn><mn>2</mn></msrow></mstack>", TagKw::Msrow, 1, 3},
      {u"<mstack><msrow><mi>x</mi><mi>y</mi></msrow></mstack>", TagKw::Msrow, 2, 0},
  };
  for (const SCase& c : cases) {
    const std::u16string text = std::u16string(u"<math>") + c.text + u"</math>";
    STextTree tree(text.c_str(), false, false);
    const CMathMLNode* node = tree.Find(c.tag);
    ASSERT_NE(node, nullptr) << Narrow(c.text);
    // Both start at 0, so a call that wrote nothing would pass for the line without a length; each
    // other case expects at least one number that is not 0.
    int32_t left = 0;
    int32_t right = 0;
    node->GetDigitExtents(left, right);
    EXPECT_EQ(left, c.left) << Narrow(c.text);
    EXPECT_EQ(right, c.right) << Narrow(c.text);
  }
}

// Whole tables are compared as text, so a digit in the wrong column and a wrong gap both show up.
TEST_F(StackBuildersTest, RowsLineUpAsTheStackAlignmentAsks) {
  struct SCase {
    const char16_t* text;
    // One string for each table row, in the notation of RowCells: "~" is an empty column, "~*2" a
    // gap over two columns, and "U+2015*3" one line character that spans three columns.
    std::vector<std::string> rows;
  };
  // The table is as wide as the largest left and the largest right extent together. 12.5 (2 and 2)
  // over 3.25 (1 and 3) needs 2 + 3 = 5 columns, so the first row ends in a gap and the second
  // begins with one. Centring 6 under 12345 leaves 4 spare columns, 2 on each side. A none element
  // holds its column, which is why 345 stops one column short of the right edge.
  const SCase cases[] = {
      {u"<mstack><mn>12.5</mn><mn>3.25</mn></mstack>", {"1 2 . 5 ~", "~ 3 . 2 5"}},
      {u"<mstack stackalign='right'><mn>123</mn><mn>45</mn></mstack>", {"1 2 3", "~ 4 5"}},
      {u"<mstack stackalign='left'><mn>123</mn><mn>45</mn></mstack>", {"1 2 3", "4 5 ~"}},
      {u"<mstack stackalign='center'><mn>12345</mn><mn>6</mn></mstack>", {"1 2 3 4 5", "~*2 6 ~*2"}},
      // Each further row of the group moves one column to the left.
      {u"<mstack><msgroup shift='1'><mn>1</mn><mn>2</mn><mn>3</mn></msgroup></mstack>", {"~*2 1", "~ 2 ~", "3 ~*2"}},
      {u"<mstack><mn>12</mn><msrow position='1'><mn>3</mn></msrow></mstack>", {"1 2", "3 ~"}},
      {u"<mstack><msrow><mo>+</mo><mn>12</mn><none/></msrow><mn>345</mn></mstack>", {"+ 1 2 ~", "3 4 5 ~"}},
      {u"<mstack><mn>123</mn><msline/><mn>45</mn><msline length='2'/></mstack>",
       {"1 2 3", "U+2015*3", "~ 4 5", "~ U+2015*2"}},
  };
  for (const SCase& c : cases) {
    const std::u16string text = std::u16string(u"<math>") + c.text + u"</math>";
    STextTree tree(text.c_str());
    CTableEqnNode* table = FirstTable(tree.layout.get());
    ASSERT_NE(table, nullptr) << Narrow(c.text);
    EXPECT_EQ(AllRows(*table), c.rows) << Narrow(c.text);
  }
}

// A gap between two rows is stored as two halves, the bottom padding of the upper row and the top
// padding of the lower one: 0.4 + 0.4 = 0.8 ex. OwnTableLength returns -1 for a missing entry or
// another unit, so these checks cover the unit as well.
TEST_F(StackBuildersTest, NumbersLinedUpOnThePointMakeFiveColumnsWithGapsOfPointEightEx) {
  STextTree tree(u"<math><mstack><mn>12.5</mn><mn>3.25</mn></mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumnCount(), 5);
  EXPECT_EQ(table->GetRowCount(), 2);
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Row(0), RA::RowBottomPadding, Ulvo::CDistanceUnit::kEx), 0.4);
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Row(1), RA::RowTopPadding, Ulvo::CDistanceUnit::kEx), 0.4);
  // The number's element stands for its first digit.
  EXPECT_EQ(tree.Find(TagKw::Mn)->GetEqnNode(), table->GetCellNode(0, 0));
}

// A number is split into one node for each digit, so whatever was set on the mn element has to be
// repeated on each of them. A digit that lacked it would look different from its neighbour.
TEST_F(StackBuildersTest, DigitsKeepTheColourAndSizeOfTheirNumber) {
  STextTree tree(u"<math><mstack><mn mathcolor='red' mathsize='200%' id='n'>12</mn><mn>3</mn></mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  for (int32_t c = 0; c < 2; ++c) {
    CEqnNode* digit = table->GetCellNode(0, c);
    ASSERT_NE(digit, nullptr);
    // The qualified name picks the lookup of the node's own attribute list.
    EXPECT_NE(digit->CRenderAttrList::Find(RA::TextColor), nullptr) << c;
    EXPECT_NE(digit->CRenderAttrList::Find(RA::FontSize), nullptr) << c;
    const CRenderAttrValue* id = digit->CRenderAttrList::Find(RA::RAttrID);
    ASSERT_NE(id, nullptr) << c;
    // Both digits carry the id of the number, so either of them leads back to the same element.
    EXPECT_EQ(Narrow(id->value.GetPointerAs<Ulvo::CWString>()->View()), "n");
  }
}

TEST_F(StackBuildersTest, TheGapAboveALineIsPointTwoEx) {
  STextTree tree(u"<math><mstack><mn>12</mn><msline/><mn>3</mn></mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  // The gap of 0.2 ex above the line leaves 0.1 as the bottom half of row 0. The line's own row
  // and the last row have 0.4, half of the usual 0.8 ex.
  const double expected[] = {0.1, 0.4, 0.4};
  for (int32_t r = 0; r < 3; ++r) {
    EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Row(r), RA::RowBottomPadding, Ulvo::CDistanceUnit::kEx),
                     expected[r])
        << r;
  }
}

// Column 0 holds the carry and the none element leaves column 1 as a gap, so the carry stands over
// the 1 of 12.
TEST_F(StackBuildersTest, NorthCarriesSitInTheirOwnCentredRowWithoutWidth) {
  STextTree tree(u"<math><mstack><mscarries><mn>1</mn><none/></mscarries><mn>12</mn></mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(AllRows(*table), (std::vector<std::string>{"pad(1) ~", "1 2"}));
  auto* pad = dynamic_cast<CPadEqnNode*>(table->GetCellNode(0, 0));
  ASSERT_NE(pad, nullptr);
  // With no advance the carry cannot widen the digit column it stands over.
  EXPECT_EQ(pad->advance, 0);
  // The left space is an increment of -0.3 times the width it refers to, so a width of 10 px moves
  // the carry 3 px to the left. Units are compared by address here, as in OwnTableLength.
  const Ulvo::CPadValue& shift = pad->GetPadValue(CPadEqnNode::kLSpace);
  EXPECT_TRUE(shift.increment);
  EXPECT_EQ(shift.amount.GetUnit(), &Ulvo::CDistanceUnit::kTimesNorm);
  EXPECT_DOUBLE_EQ(shift.amount.GetValue(), -0.3);
  EXPECT_EQ(shift.referenceDimension, CPadEqnNode::kWidth);
  // The alignment is recorded for the carry's cell, so the digit below it need not share it.
  const CTableAttrValue* align = table->FindTableAttr(Scope::Cell(0, 0), RA::ColAlign);
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(align->value.GetInt(), 1);
  // Carries at north only: the gap below them is 0.5 ex.
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Row(0), RA::RowBottomPadding, Ulvo::CDistanceUnit::kEx), 0.25);
  // The carry is smaller than the digits.
  EXPECT_LT(FontSizeNumber(pad), 100);
}

// The carries' row stays in the table but holds only gaps, because each carry moves into the cell
// of the digit beneath it. The 2 has a none element above it and so stays a plain character.
TEST_F(StackBuildersTest, CornerCarriesBecomeScriptsOfTheDigitsBelowWithoutWidth) {
  STextTree tree(u"<math><mstack><mscarries location='ne'><mn>1</mn><none/></mscarries><mn>12</mn></mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(AllRows(*table), (std::vector<std::string>{"~ ~", "adorn(1,pad(1)) 2"}));
  auto* adorn = dynamic_cast<CAdornEqnNode*>(table->GetCellNode(1, 0));
  ASSERT_NE(adorn, nullptr);
  ASSERT_EQ(adorn->GetAttachmentCount(), 1u);
  EXPECT_EQ(adorn->GetAttachment(0).position, CAdornEqnNode::kRightSuperscript);
  // The last child is the pad around the carry. Its zero advance keeps the script from pushing the
  // digit columns apart.
  EXPECT_EQ(adorn->GetLastChild()->advance, 0);
  // The emptied row adds no gap either, unlike a row of carries at north, which keeps 0.25 ex as
  // its half.
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Row(0), RA::RowBottomPadding, Ulvo::CDistanceUnit::kEx), 0);
  // The carry's element stands for the carry.
  EXPECT_EQ(tree.Find(TagKw::Mn)->GetEqnNode(), adorn->GetLastChild()->GetFirstChild());
}

// The location is given on a single mscarry here, not on the whole mscarries row. West and
// north-west share position 1. North has no entry because such a carry stays in its own row and
// makes no adornment.
TEST_F(StackBuildersTest, CarryLocationsGiveTheirScriptPositions) {
  struct SCase {
    const char16_t* location;
    int32_t position;
  };
  for (const SCase& c : {SCase{u"w", 1}, SCase{u"nw", 1}, SCase{u"e", 5}, SCase{u"se", 4}, SCase{u"s", 3},
                         SCase{u"sw", 2}}) {
    const std::u16string text = std::u16string(u"<math><mstack><mscarries><mscarry location='") + c.location +
                                u"'><mn>1</mn></mscarry></mscarries><mn>2</mn></mstack></math>";
    STextTree tree(text.c_str());
    CTableEqnNode* table = FirstTable(tree.layout.get());
    ASSERT_NE(table, nullptr);
    // Row 0 is the row the carry came from, so the digit with the script is in row 1.
    auto* adorn = dynamic_cast<CAdornEqnNode*>(table->GetCellNode(1, 0));
    ASSERT_NE(adorn, nullptr) << Narrow(c.location);
    EXPECT_EQ(adorn->GetAttachment(0).position, c.position) << Narrow(c.location);
  }
}

// The carry holds only a none element, so nothing is attached to the digit and the strikes alone
// wrap it in a box.
TEST_F(StackBuildersTest, CrossoutsBoxTheDigitBelowWithTheirStrikes) {
  struct SCase {
    const char16_t* crossout;
    // The strikes are bits that add up: two names in the list give both bits, and a none beside
    // another name adds nothing.
    uint16_t notation;
  };
  for (const SCase& c : {SCase{u"updiagonalstrike", CBoxEqnNode::kUpDiagonal},
                         SCase{u"downdiagonalstrike verticalstrike", CBoxEqnNode::kDownDiagonal | CBoxEqnNode::kVerticalStrike},
                         SCase{u"horizontalstrike none", CBoxEqnNode::kHorizontalStrike}}) {
    const std::u16string text = std::u16string(u"<math><mstack><mscarries><mscarry crossout='") + c.crossout +
                                u"'><none/></mscarry></mscarries><mn>7</mn></mstack></math>";
    STextTree tree(text.c_str());
    CTableEqnNode* table = FirstTable(tree.layout.get());
    ASSERT_NE(table, nullptr);
    // The text form of a box shows only its content, so the strikes have to be checked through the
    // notation.
    EXPECT_EQ(RowCells(*table, 1), "box(7)") << Narrow(c.crossout);
    auto* box = dynamic_cast<CBoxEqnNode*>(table->GetCellNode(1, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetNotation(), c.notation) << Narrow(c.crossout);
    const CRenderAttrValue* bearing = box->Find(RA::StdSideBearing);
    ASSERT_NE(bearing, nullptr);
    EXPECT_EQ(bearing->value.GetNumber(), 0);
  }
}

TEST_F(StackBuildersTest, CarriesWithoutADigitBelowAreDropped) {
  // The first carries stand over the padding of the shorter row below, the last over nothing;
  // an empty crossout list counts as none.
  for (const char16_t* text :
       {u"<math><mstack><mscarries location='ne'><mn>1</mn><mn>2</mn><mn>3</mn></mscarries><mn>5</mn></mstack></math>",
        u"<math><mstack><mscarries location='ne' crossout=''><mn>1</mn><mn>2</mn></mscarries><mn>5</mn>"
        u"</mstack></math>",
        u"<math><mstack><mn>55</mn><mscarries location='sw' position='-3'><mn>1</mn><mn>2</mn></mscarries>"
        u"<msline/></mstack></math>",
        u"<math><mstack><mn>5</mn><mscarries location='ne'><mn>1</mn></mscarries></mstack></math>"}) {
    STextTree tree(text);
    ASSERT_NE(FirstTable(tree.layout.get()), nullptr) << Narrow(text);
    // Dropped carries leave no link to a freed node.
    for (int32_t i = 0; CMathMLNode* mn = tree.Find(TagKw::Mn, i); ++i) {
      // A carry that was dropped may have no layout node at all. If it still has one, that node
      // must point back to the same element, which a link to a deleted or reused node would not do
      // reliably.
      if (CEqnNode* eqn = mn->GetEqnNode()) {
        EXPECT_EQ(eqn->GetMathNode(), mn) << Narrow(text);
      }
    }
  }
  // The row of 5 fills only the last of three columns, so carries 1 and 2 stand over padding and
  // vanish, while 3 becomes the script of the 5.
  STextTree tree(u"<math><mstack><mscarries location='ne'><mn>1</mn><mn>2</mn><mn>3</mn></mscarries><mn>5</mn>"
                 u"</mstack></math>");
  // The table is used without a null check because the loop above has already asserted one for
  // this same text.
  EXPECT_EQ(RowCells(*FirstTable(tree.layout.get()), 1), "~*2 adorn(5,pad(3))");
}

// The inner stack takes a single cell of the outer row, so the outer carries 1 and 2 land on the a
// and on the whole inner table. The inner carry 9 must reach only the 6 in the row below it,
// neither the 5 above nor a digit of the outer stack.
TEST_F(StackBuildersTest, AStackInACellKeepsTheOuterStacksCarriesAndRows) {
  STextTree tree(u"<math><mstack><mscarries location='ne'><mn>1</mn><mn>2</mn></mscarries>"
                 u"<msrow><mi>a</mi><mstack><mn>5</mn><mscarries location='ne'><mn>9</mn></mscarries><mn>6</mn>"
                 u"</mstack></msrow><mn>78</mn></mstack></math>");
  CTableEqnNode* outer = FirstTable(tree.layout.get());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(AllRows(*outer), (std::vector<std::string>{"~ ~", "adorn(a,pad(1)) adorn(table,pad(2))", "7 8"}));
  auto* adorn = dynamic_cast<CAdornEqnNode*>(outer->GetCellNode(1, 1));
  ASSERT_NE(adorn, nullptr);
  // The first child of an adornment is its base, here the inner table; the carry follows it.
  auto* inner = dynamic_cast<CTableEqnNode*>(adorn->GetFirstChild());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(AllRows(*inner), (std::vector<std::string>{"5", "~", "adorn(6,pad(9))"}));
}

// The one table is that of the mtable, with three cells in one row. A carries row, a stack row or
// a line that added columns or rows of its own would change these counts.
TEST_F(StackBuildersTest, RowsOutsideAStackBuildAsOrdinaryElements) {
  STextTree tree(u"<math><mtable><mtr><mtd><mscarries><mn>1</mn></mscarries></mtd><mtd><msrow><mn>23</mn></msrow>"
                 u"</mtd><mtd><msline/></mtd></mtr></mtable><msrow><mn>4</mn></msrow></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetColumnCount(), 3);
  EXPECT_EQ(table->GetRowCount(), 1);
  EXPECT_NE(tree.Eqn(TagKw::Mscarries), nullptr);
  EXPECT_NE(tree.Eqn(TagKw::Msrow), nullptr);
}

TEST_F(StackBuildersTest, AttributeSizesStayWithinTheColumnLimit) {
  // The sizes are chosen to strain the arithmetic too: positions of 2000000000 and -2000000000 lie
  // 4000000000 columns apart, more than a 32-bit integer holds, and a group shift of 100000 grows
  // with each further row, to 300000 at the fourth.
  for (const char16_t* text : {u"<math><mstack><mn>1</mn><msline length='100000'/></mstack></math>",
                               u"<math><mstack><msrow position='2000000000'><mn>1</mn></msrow><msrow position='-2000000000'>"
                               u"<mn>2</mn></msrow></mstack></math>",
                               u"<math><mstack><msgroup shift='100000'><mn>1</mn><mn>2</mn><mn>3</mn><mn>4</mn>"
                               u"</msgroup></mstack></math>",
                               u"<math><mstack stackalign='left'><msgroup position='300' shift='-999'><mn>1</mn>"
                               u"<msline/></msgroup></mstack></math>"}) {
    STextTree tree(text);
    CTableEqnNode* table = FirstTable(tree.layout.get());
    ASSERT_NE(table, nullptr) << Narrow(text);
    EXPECT_LE(table->GetColumnCount(), 3 * kMaxStackColumns) << Narrow(text);
    // Drawing onto a small bitmap takes the table through the drawing code as well. No pixel is
    // compared; the drawing only has to finish.
    Ulvo::CRGBBitmap bitmap(64, 48);
    Ulvo::CBitmapCanvas canvas(bitmap);
    tree.layout->DrawSubtree(canvas, Ulvo::CRect(0, 0, 64, 48), 0);
  }
}

// The character spacing is halved between neighbouring columns like the row gaps: 0.4 em becomes
// 0.2 right of column 0 and 0.2 left of column 1. The align value is split into a vertical
// position, stored as 1 for bottom, and the row number 2.
TEST_F(StackBuildersTest, ColumnAlignmentAndSpacingComeFromTheStack) {
  STextTree tree(u"<math><mstack charalign='left' charspacing='0.4em' align='bottom 2'><mn>12</mn><mn>3</mn>"
                 u"</mstack></math>");
  CTableEqnNode* table = FirstTable(tree.layout.get());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetTableAttr(Scope::Cell(1, 1), RA::ColAlign).GetInt(), 0);
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Column(0), RA::ColRightPadding, Ulvo::CDistanceUnit::kEm), 0.2);
  EXPECT_DOUBLE_EQ(OwnTableLength(*table, Scope::Column(1), RA::ColLeftPadding, Ulvo::CDistanceUnit::kEm), 0.2);
  EXPECT_EQ(table->GetTableAttr(Scope::WholeTable(), RA::TableVertAlign).GetInt(), 1);
  EXPECT_EQ(table->GetTableAttr(Scope::WholeTable(), RA::TableAlignRow).GetInt(), 2);
}

TEST_F(StackBuildersTest, ALayoutLeavesTheMathMLAsItWasWritten) {
  // The texts cover carries with a crossout, a shifted group holding a row, a complete long
  // division, and one with a single child, where the other parts are absent.
  for (const char16_t* text :
       {u"<math><mstack><mscarries crossout='updiagonalstrike'><mscarry><none/></mscarry><mn>1</mn></mscarries>"
        u"<mn>12</mn><msline/><msgroup shift='1'><mn>3</mn><msrow><mo>+</mo><mn>4</mn></msrow></msgroup></mstack></math>",
        u"<math><mlongdiv><mn>7</mn><mn>12</mn><mn>84</mn><mn>7</mn><msline/><mn>14</mn></mlongdiv></math>",
        u"<math><mlongdiv longdivstyle='stackedleftleft'><mn>3</mn></mlongdiv></math>"}) {
    STextTree tree(text, false, false);
    ASSERT_NE(tree.Math(), nullptr);
    // This text has to be taken before the layout is built below, or a change made by the builders
    // would be in both strings and go unnoticed.
    const std::string before = WriteCompact(*tree.Math());
    tree.layout.reset(BuildRenderTree(*tree.root, true));
    ASSERT_NE(tree.layout, nullptr);
    // Layout runs before the comparison too, so a change made in either step is caught.
    LayoutRenderTree(*tree.layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
    EXPECT_EQ(WriteCompact(*tree.Math()), before) << Narrow(text);
  }
}

}  // namespace
