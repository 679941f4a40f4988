// Tests of line breaking on hand-built rows: the depth penalties, the dimensions text, rows that
// fit, forced and chosen breaks, function names kept with their arguments, fences kept with a
// table, the visible multiplication sign and the repeated operator at a break, indentation,
// the token warnings and a second layout at another width.

#include "layout/linebreak/LineBreakEqnNode.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/linebreak/LayoutEqnNode.h"
#include "layout/linebreak/LineBreaker.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestFonts.h"
#include "layout/tests/RootedTestTree.h"
#include "mathml/values/Distance.h"
#include "framework/text/String.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::CWString;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SRootedTree;
namespace RA = RenderAttr;
namespace SC = SpacingClass;

// A 20-px font: IndentAmount 1 em = 20 px; leaves are 16 above and 4 below the baseline.
constexpr int32_t kLineBreakFont = 20;
// Sum(9) is 350 px: at this width a + b + c, then + d + e + f and + g + h + i one level in.
constexpr int32_t kThreeLines = 140;

// Tests the line breaker on trees made by hand from leaves of fixed size, so that expected
// positions can be worked out by adding widths. SBroken hangs a row under a root and lays it out;
// a row that must be broken gets a CLineBreakEqnNode as its new parent, through which the tests
// read lines, baselines and penalties. Other tests put that node in themselves, or drive a
// CLineBreaker directly, in which case CollectItems has to come before lines, styles or penalties
// are asked for. Changing the width of a laid-out tree needs its layout reset first.
CTestLeaf* LineLeaf(int32_t width = 30) { return new CTestLeaf(width, 16, 4); }

/// An operator leaf of a spacing class.
CTestLeaf* Op(int32_t spacingClass = SC::kBinary, int32_t width = 10) {
  // The spacing class alone does not make a leaf an operator; the Operator attribute does, and
  // several tests pick their operators by it.
  auto* op = new CTestLeaf(width, 16, 4, spacingClass);
  op->SetBool(RA::Operator, true);
  return op;
}

/// A token row of `letters` leaves, 10 px each.
CHRowEqnNode* Token(const CRenderAttrKey& kind, int32_t letters) {
  // `kind` is the attribute that tells the breaker what the row is, such as Identifier or Number.
  // Three letters make a token 30 px wide.
  auto* row = new CHRowEqnNode(false);
  for (int32_t i = 0; i < letters; ++i) row->AppendChild(new CTestLeaf(10, 16, 4));
  row->SetBool(kind, true);
  return row;
}

CHRowEqnNode* Row(std::initializer_list<CEqnNode*> children) {
  auto* row = new CHRowEqnNode(false, children);
  // The Mrow mark makes this an explicit row, whose later lines are indented by one level of 20
  // px; a row without it starts each line at the left edge.
  row->SetBool(RA::Mrow, true);
  return row;
}

/// a + b + c ... with `terms` terms of 30 px and operators of 10 px.
CHRowEqnNode* Sum(int32_t terms) {
  auto* row = new CHRowEqnNode(false);
  row->SetBool(RA::Mrow, true);
  // Width is 30 px per term plus 10 px per operator between them: 3 terms give 110 px, 5 give 190,
  // 11 give 430 and 20 give 790.
  for (int32_t i = 0; i < terms; ++i) {
    if (i > 0) row->AppendChild(Op());
    row->AppendChild(LineLeaf());
  }
  return row;
}

struct SBroken {
  SRootedTree tree;
  CEqnNode* row;
  int32_t width;

  SBroken(CEqnNode* r, int32_t w) : tree(r, kLineBreakFont), row(r), width(w) {}
  // Uses the current `width`, so a test can change it and lay out again after resetting the tree.
  void Lay() { tree.root.LayoutNode(width); }
  /// Null when the row was not wrapped.
  CLineBreakEqnNode* Node() const { return dynamic_cast<CLineBreakEqnNode*>(row->GetParent()); }
  /// The x of a node's origin from the line-broken row's left edge.
  int32_t X(const CEqnNode& n) const { return n.originX - Node()->left; }
  std::string Dimensions() const {
    CWString text;
    Node()->FormatLineDimensions(1, text);
    std::string out;
    // The text consists of digits, minus signs, spaces and newlines, so narrowing to char is
    // lossless.
    for (char16_t c : text.View()) out += static_cast<char>(c);
    return out;
  }
  std::vector<int32_t> Messages() const {
    std::vector<int32_t> codes;
    for (size_t i = 0; i < tree.root.GetMessageCount(); ++i) codes.push_back(tree.root.GetMessageCode(i));
    return codes;
  }
  /// The line of a descendant of the row: the index of the line whose baseline it sits on.
  int32_t LineOf(const CEqnNode& n) const {
    const CLineBreakEqnNode* node = Node();
    for (int32_t i = 0; i < node->GetLineCount(); ++i) {
      // Lines have different baselines, so equality picks out one line. A node shifted off the
      // baseline, or on none of the lines, gives -1.
      if (node->GetLineBaseline(i) == n.GetBaseline()) return i;
    }
    return -1;
  }
};

TEST(LineBreakPenaltyTest, DepthPenaltiesFollowTheTableThenTheFormula) {
  struct Case {
    int32_t depth;
    double penalty;
  };
  // A negative depth counts as 0: -3 gives 0.05 again. The two values beyond depth 15 both fit 1 -
  // 3.482066 / depth: 1 - 0.217629125 = 0.782370875 at 16 and 1 - 0.03482066 = 0.96517934 at 100.
  // A deeper position thus costs more but stays below 1.
  const Case cases[] = {{0, 0.05}, {1, 0.0909091}, {15, 0.760608}, {16, 0.782370875}, {-3, 0.05}, {100, 0.96517934}};
  for (const Case& c : cases) EXPECT_NEAR(CLineBreaker::DepthPenalty(c.depth), c.penalty, 1e-9) << c.depth;
}

TEST(LineBreakDimensionsTest, OneLineIsThreeWideAndLinesFourWideWithTheirPenalties) {
  auto* row = new CHRowEqnNode(false, {new CTestLeaf(50, 10, 4)});
  auto* node = new CLineBreakEqnNode();
  node->AppendChild(row);
  SRootedTree tree(node, kLineBreakFont);
  tree.Lay();
  ASSERT_EQ(node->GetLineCount(), 1);
  // Moves the node so that its left edge and baseline are at 0. The text then shows the leaf's own
  // box: baseline 0, left 0, top -10, right 50, bottom 4, and penalty 0.
  node->Offset(-node->left, -node->originY);
  CWString one;
  node->FormatLineDimensions(1, one);
  EXPECT_EQ(one.View(), u"  0    0 -10   50   4      0\n");

  SBroken broken(Sum(9), kThreeLines);
  broken.Lay();
  ASSERT_NE(broken.Node(), nullptr);
  ASSERT_EQ(broken.Node()->GetLineCount(), 3);
  // Overwrites the middle line's penalty to see how the extreme value is written.
  broken.Node()->LinePenalties()[1] = CLineBreaker::kForbidden;
  const std::string text = broken.Dimensions();
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u);
  // The middle line is left out: its forced penalty has eleven characters and overruns the
  // five-character column. The others have the fixed length 4+2+4+1+4+2+4+1+4+2+5 = 33.
  for (const std::string& line : {lines[0], lines[2]}) {
    EXPECT_EQ(line.size(), 4u + 2 + 4 + 1 + 4 + 2 + 4 + 1 + 4 + 2 + 5) << line;
  }
  std::istringstream numbers(lines[1]);
  // Reading numbers separated by blanks works even where a column is overrun. The order is
  // baseline, left, top, right, bottom, penalty.
  std::vector<int64_t> fields;
  for (int64_t v = 0; numbers >> v;) fields.push_back(v);
  ASSERT_EQ(fields.size(), 6u) << lines[1];
  EXPECT_EQ(fields[0], broken.Node()->GetLineBaseline(1));
  EXPECT_EQ(fields[1], broken.Node()->GetLineBox(1).left);
  EXPECT_EQ(fields[5], -2147483648LL);
  CWString halved;
  broken.Node()->FormatLineDimensions(2, halved);
  // The scale divides the penalty as well: -2147483648 / 2 = -1073741824.
  EXPECT_NE(halved.View().find(u"-1073741824"), std::u16string_view::npos);
  CWString scaleZero;
  broken.Node()->FormatLineDimensions(0, scaleZero);
  std::string unscaled;
  for (char16_t c : scaleZero.View()) unscaled += static_cast<char>(c);
  EXPECT_EQ(unscaled, text) << "a scale below 1 counts as 1";
}

TEST(LineBreakLayoutTest, ARowThatFitsIsOneLineWithTheRowsBox) {
  auto* row = Sum(3);
  auto* node = new CLineBreakEqnNode();
  node->AppendChild(row);
  SRootedTree tree(node, kLineBreakFont);
  tree.Lay();
  EXPECT_EQ(node->GetLineCount(), 1);
  // A single line stores no box of its own; the node's box, equal to the row's, serves for it.
  EXPECT_TRUE(node->LineBoxes().empty());
  EXPECT_EQ(node->GetBox(), row->GetBox());
  EXPECT_EQ(node->GetLinePenalty(0), 0);
  // The qualified calls bypass the override: with one line, alignment must answer exactly as a
  // node without line breaking does.
  EXPECT_EQ(node->GetAlignOffset(0, 5, 0), node->CEqnNode::GetAlignOffset(0, 5, 0));
  EXPECT_EQ(node->GetAlignOffset(4, 5, 0), node->CEqnNode::GetAlignOffset(4, 5, 0));
}

TEST(LineBreakLayoutTest, ANewlineSpaceBreaksAnUnlimitedRowAndATokenAloneIsReported) {
  // a + <newline space> sin
  auto* space = new CDistSpaceEqnNode(CDistance(0, &CDistanceUnit::kPx));
  // A LineBreak value of 0 asks for a new line at this node.
  space->SetInt(RA::LineBreak, 0);
  auto* sin = Token(RA::Identifier, 3);
  // With no width limit nothing has to be broken for lack of room, so the second line can come
  // from the newline space alone.
  SBroken b(Row({LineLeaf(), Op(), space, sin}), kUnlimitedWidth);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  EXPECT_EQ(b.Node()->GetLineCount(), 2);
  EXPECT_EQ(b.Node()->GetLinePenalty(0), 0);
  EXPECT_EQ(b.Node()->GetLinePenalty(1), 0);
  EXPECT_EQ(b.LineOf(*sin), 1);
  // Compares the whole list: the lone name on the second line is reported once, and nothing else
  // is.
  EXPECT_EQ(b.Messages(), std::vector<int32_t>{4097});
}

TEST(LineBreakLayoutTest, LinesFitTheWidthAndStackOneBelowTheOther) {
  SBroken b(Sum(9), kThreeLines);
  b.Lay();
  CLineBreakEqnNode* node = b.Node();
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->GetLineCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CRect line = node->GetLineBox(i);
    // Measured from the node's left edge, so the indentation of the later lines counts towards the
    // width.
    EXPECT_LE(line.right - node->left, kThreeLines);
    if (i > 0) {
      // One font size of ascent below the previous line's descent plus the default leading of
      // half the font size.
      EXPECT_EQ(node->GetLineBaseline(i) - node->GetLineBaseline(i - 1), 4 + 20 + 10);
    }
  }
  // The first line too is given a full font size of ascent: 20 px against the leaves' 16, so the
  // node's top lies 4 px above the line's box.
  EXPECT_EQ(node->GetBox().top, node->GetLineBox(0).top - (20 - 16));
  EXPECT_FALSE(b.tree.Lay()) << "the root no longer overflows";
  EXPECT_TRUE(b.Messages().empty());
}

TEST(LineBreakLayoutTest, WithLeadingZeroBaselinesAreTheFontSizePlusTheDescentApart) {
  auto* row = Sum(9);
  row->SetLength(RA::LineLeading, 0, CDistanceUnit::kPx);
  SBroken b(row, kThreeLines);
  b.Lay();
  ASSERT_EQ(b.Node()->GetLineCount(), 3);
  // Compared with the default leading, the 10 px of half a font size drop out: 24 px instead of
  // 34.
  EXPECT_EQ(b.Node()->GetLineBaseline(1) - b.Node()->GetLineBaseline(0), 20 + 4);
}

TEST(LineBreakLayoutTest, EqualPenaltiesTakeTheLaterPosition) {
  // Every operator of a + b + ... has the same depth; the last that fits ends the line.
  SBroken b(Sum(9), kThreeLines);
  b.Lay();
  std::vector<int32_t> lines;
  for (const CEqnNode* c = b.row->GetFirstChild(); c != nullptr; c = c->GetNext()) lines.push_back(b.LineOf(*c));
  // Lines break before an operator. a + b + c takes 30+10+30+10+30 = 110 px, and another "+ d"
  // would need 150. The second line starts at 20 px, and its three pairs of operator and term add
  // 120, exactly 140. That makes 5, 6 and 6 items.
  EXPECT_EQ(lines, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
}

TEST(LineBreakLayoutTest, NobreakIsTakenOnlyWhenNothingElseFits) {
  // a + b + c + d + e at 100 px: the first "+" fits but says nobreak, the second is only a bad
  // break; after it only nobreak operators are left, and the row's end is a finite position.
  auto* row = Sum(5);
  std::vector<CEqnNode*> ops;
  for (CEqnNode* c = row->GetFirstChild(); c != nullptr; c = c->GetNext()) {
    if (c->Has(RA::Operator)) ops.push_back(c);
  }
  // Every operator first gets nobreak (1); then the second is changed to a bad break (3), which
  // leaves it as the one finite position inside the row.
  for (CEqnNode* op : ops) op->SetInt(RA::LineBreak, 1);
  ops[1]->SetInt(RA::LineBreak, 3);
  SBroken b(row, 100);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_EQ(b.Node()->GetLineCount(), 2);
  EXPECT_EQ(b.LineOf(*ops[0]), 0);
  EXPECT_EQ(b.LineOf(*ops[1]), 1) << "the bad break starts the second line";
  // The second line holds three pairs of 40 px after an indent of 20 px, so it reaches 140 px.
  // Running over the width is preferred to taking a forbidden break.
  EXPECT_GT(b.Node()->GetLineBox(1).right - b.Node()->left, 100) << "no finite break in the second line";

  // Forbidden everywhere: the only finite position is the row's end, and the row stays whole.
  auto* whole = Sum(5);
  for (CEqnNode* c = whole->GetFirstChild(); c != nullptr; c = c->GetNext()) {
    if (c->Has(RA::Operator)) c->SetInt(RA::LineBreak, 1);
  }
  SBroken unbroken(whole, 100);
  unbroken.Lay();
  ASSERT_NE(unbroken.Node(), nullptr);
  // The row is 190 px wide against the 100 available, yet it keeps one line, because a forbidden
  // break is not taken even when nothing fits.
  EXPECT_EQ(unbroken.Node()->GetLineCount(), 1);
}

TEST(LineBreakGroupTest, AFunctionNameStaysWithItsArgument) {
  // a + b + sin x: at 110 px the fill alone would end the first line after "sin".
  auto* sin = Token(RA::Identifier, 3);
  auto* x = LineLeaf(10);
  x->SetBool(RA::Identifier, true);
  // The items up to and including sin add up to exactly 110 px and x would need 120, so filling
  // the line would part the two.
  SBroken b(Row({LineLeaf(), Op(), LineLeaf(), Op(), sin, x}), 110);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  EXPECT_EQ(b.LineOf(*sin), b.LineOf(*x));
  // The name is given a nobreak while lines are chosen. Reading 5 afterwards shows that it does
  // not linger and affect a later layout.
  EXPECT_EQ(sin->GetRenderAttr(RA::LineBreak).GetInt(), 5) << "the nobreak on the name is undone after layout";
}

TEST(LineBreakGroupTest, AOneLetterNameStaysWithItsOpeningParenthesis) {
  // a + b + f(x): the break goes before f, not between f and "(".
  auto* f = Token(RA::Identifier, 1);
  auto* open = Op(SC::kOpening);
  // f ends at 90 px and the parenthesis at exactly 100, with its contents beyond the width.
  SBroken b(Row({LineLeaf(), Op(), LineLeaf(), Op(), f, open, LineLeaf(10), Op(SC::kClosing)}), 100);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  EXPECT_EQ(b.LineOf(*f), b.LineOf(*open));
}

TEST(LineBreakGroupTest, ATableStaysWithBothParentheses) {
  auto* open = Op(SC::kOpening);
  auto* table = new CTableEqnNode();
  table->AppendChild(new CTestLeaf(40, 16, 4));
  auto* close = Op(SC::kClosing);
  // The opening parenthesis ends at 90 px and would fit, but the 40 px leaf in the table goes past
  // 110, so the fence has to move to the next line with the table.
  SBroken b(Row({LineLeaf(), Op(), LineLeaf(), Op(), open, table, close, Op(), LineLeaf()}), 110);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  EXPECT_EQ(b.LineOf(*open), b.LineOf(*table));
  EXPECT_EQ(b.LineOf(*table), b.LineOf(*close));
}

class LineBreakCharTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts()); }
};

TEST_F(LineBreakCharTest, AtAnInvisibleTimesTheNextLineStartsWithAVisibleSign) {
  // Zero width: the operator takes no room while it stays inside a line. The character set below
  // is what appears if a line starts at it.
  auto* times = Op(SC::kBinary, 0);
  times->SetBool(RA::InvisibleTimes, true);
  times->SetChar(RA::LineBreakMultChar, u'\u00D7');
  // A product too wide for a line, with no operator to break at, is broken between its factors.
  auto* row = Row({LineLeaf(70), times, LineLeaf(70)});
  // The two factors need 140 px and just 120 are available.
  SBroken b(row, 120);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_EQ(b.Node()->GetLineCount(), 2);
  CEqnNode* shown = nullptr;
  for (CEqnNode* c = row->GetFirstChild(); c != nullptr; c = c->GetNext()) {
    // The replacement is recognised by its type, since it takes the operator's place among the
    // row's children.
    if (dynamic_cast<CSubstitutionLayoutEqnNode*>(c) != nullptr) shown = c;
  }
  ASSERT_NE(shown, nullptr) << "the invisible times was replaced";
  auto* sign = dynamic_cast<CCharEqnNode*>(shown->GetFirstChild());
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->GetCharInfo().code, u'\u00D7');
  EXPECT_EQ(b.LineOf(*shown), 1) << "the sign begins the next line";
  EXPECT_EQ(shown->GetPrevious()->GetBaseline(), b.Node()->GetLineBaseline(0)) << "no break beside it";

  // The next layout puts the invisible times back.
  b.tree.root.ResetSubtreeLayout();
  b.tree.root.SetLaidOut(false);
  b.width = kUnlimitedWidth;
  b.Lay();
  bool restored = false;
  // Compares addresses: the very node the test made must be back in the row, not an equal copy.
  for (CEqnNode* c = row->GetFirstChild(); c != nullptr; c = c->GetNext()) restored = restored || c == times;
  EXPECT_TRUE(restored);
}

TEST_F(LineBreakCharTest, ADuplicateOperatorEndsTheLineAndACopyBeginsTheNext) {
  auto* equals = Op(SC::kRelation);
  // Style 2 asks for the operator on both sides of the break.
  equals->SetInt(RA::LineBreakStyle, 2);
  auto* row = Row({LineLeaf(), Op(), LineLeaf(), equals, LineLeaf(), Op(), LineLeaf()});
  // a + b = takes 80 px and the next term would end at 110, so the line ends at the "=".
  SBroken b(row, 100);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_EQ(b.Node()->GetLineCount(), 2);
  EXPECT_EQ(b.LineOf(*equals), 0);
  // The copy is inserted as the next sibling of the original, which itself stays at the end of the
  // first line.
  auto* copy = dynamic_cast<CTempCopyLayoutEqnNode*>(equals->GetNext());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(b.LineOf(*copy), 1);
  EXPECT_EQ(b.X(*copy), 20) << "the copy starts the next line, one level in";
  const CEqnNode* shown = copy->GetFirstChild();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->Has(RA::InvisibleTimes)) << "a node without characters repeats as an invisible times";
  // The term after the copy must keep a real width and start no further left than the copy's right
  // edge, so the inserted node does not disturb what follows it.
  EXPECT_LT(copy->GetNext()->left, copy->GetNext()->right);
  EXPECT_GE(copy->GetNext()->left, copy->right);
}

TEST(LineBreakIndentTest, AlignmentsStartTheLinesWhereTheyShould) {
  struct Case {
    const char* name;
    int32_t align;
    int32_t shiftPx;
    bool mrow;
    std::vector<int32_t> starts;  ///< -1: centred
  };
  // A `starts` value of -2 stands for a line flush with the right edge. The negative left shift is
  // expected at 0, because outside a script a line does not start left of the row.
  const std::vector<Case> cases = {
      {"auto, plain row", 0, 0, false, {0, 0, 0}},
      {"auto, explicit row: one level", 0, 0, true, {0, 20, 20}},
      {"left with a shift", 1, 7, true, {7, 7, 7}},
      {"left with a negative shift", 1, -7, true, {0, 0, 0}},
      {"center", 2, 0, true, {-1, -1, -1}},
      {"right", 3, 0, true, {-2, -2, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* row = Sum(9);
    // Without the mark the row counts as a plain one and gets no indentation.
    if (!c.mrow) row->Remove(RA::Mrow);
    if (c.align != 0) row->SetInt(RA::IndentAlign, c.align);
    if (c.shiftPx != 0) row->SetLength(RA::IndentShift, c.shiftPx, CDistanceUnit::kPx);
    SBroken b(row, 140);
    b.Lay();
    CLineBreakEqnNode* node = b.Node();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetLineCount(), static_cast<int32_t>(c.starts.size()));
    for (int32_t i = 0; i < node->GetLineCount(); ++i) {
      const CRect line = node->GetLineBox(i);
      // For a line of 110 px in 140, centred means a start at 15 and flush right a start at 30.
      const int32_t expected = c.starts[i] == -1   ? (140 - line.Width()) / 2
                               : c.starts[i] == -2 ? 140 - line.Width()
                                                   : c.starts[i];
      EXPECT_EQ(line.left - node->left, expected) << "line " << i;
    }
  }
}

TEST(LineBreakIndentTest, NestedCentredLinesCentreOnTheWidestLine) {
  auto* row = Sum(9);
  row->SetInt(RA::IndentAlign, 2);
  auto* node = new CLineBreakEqnNode();
  node->AppendChild(row);
  // Under such a parent the lines centre on the widest of them and not on the available 140 px: a
  // 110 px line beside a 120 px one starts at 5.
  auto* parent = new CTestLeaf(0, 0, 0);  // neither the root nor a table
  parent->AppendChild(node);
  SRootedTree tree(parent, kLineBreakFont);
  tree.root.LayoutNode(140);
  ASSERT_EQ(node->GetLineCount(), 3);
  int32_t widest = 0;
  for (int32_t i = 0; i < 3; ++i) widest = std::max(widest, node->GetLineBox(i).Width());
  EXPECT_EQ(node->GetLayoutWidth(), widest) << "the right edge of the lines";
  // The lines' items move; the line boxes keep the places they were stacked at.
  std::vector<const CEqnNode*> heads{row->GetFirstChild()};
  // An item whose baseline differs from that of the item before it begins a new line. The line
  // starts are found this way because the items move during centring and the line boxes do not.
  for (const CEqnNode* c = row->GetFirstChild(); c->GetNext() != nullptr; c = c->GetNext()) {
    if (c->GetNext()->GetBaseline() != c->GetBaseline()) heads.push_back(c->GetNext());
  }
  ASSERT_EQ(heads.size(), 3u);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heads[i]->left - node->left, (widest - node->GetLineBox(i).Width()) / 2) << i;
  }
}

TEST(LineBreakIndentTest, AnIdLineStartsUnderItsTarget) {
  // Static, because the attributes hold a pointer to the string, and it has to outlive the tree.
  // The operator's ID and the row's target point to the same object.
  static const CWString kId(u"eq");
  auto* equals = Op(SC::kRelation);
  equals->SetPointer(RA::RAttrID, &kId);
  auto* row = Row({LineLeaf(), equals, LineLeaf(), Op(), LineLeaf(), Op(), LineLeaf(), Op(), LineLeaf()});
  // Alignment 4 starts later lines under the node named by IndentTarget, here the "=" that begins
  // 30 px in, after the first term.
  row->SetInt(RA::IndentAlign, 4);
  row->SetPointer(RA::IndentTarget, &kId);
  SBroken b(row, kThreeLines);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_GE(b.Node()->GetLineCount(), 2);
  EXPECT_EQ(b.Node()->GetLineBox(0).left - b.Node()->left, 0) << "the first line is not moved";
  EXPECT_EQ(b.Node()->GetLineBox(1).left, equals->left);
}

TEST(LineBreakIndentTest, LaterLineBreakOpOperatorsStartLinesUnderTheFirst) {
  // a = b + c = d + e = f, every "=" a qxi:linebreakop operator, in a row too wide for 150 px.
  std::vector<CEqnNode*> equals;
  // Makes the operators and records them in row order, so that equals[i] can be matched with line
  // i below.
  auto eq = [&equals] {
    auto* op = Op(SC::kRelation);
    op->SetBool(RA::LineBreakOp, true);
    op->SetInt(RA::LineBreak, 4);
    op->SetInt(RA::IndentAlign, 5);
    equals.push_back(op);
    return op;
  };
  auto* row = Row({LineLeaf(), eq(), LineLeaf(), Op(), LineLeaf(), eq(), LineLeaf(), Op(), LineLeaf(), eq(), LineLeaf()});
  // Six terms and five operators take 230 px. Each "=" starts a line: a = b + c, then = d + e,
  // then = f.
  SBroken b(row, 150);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_EQ(b.Node()->GetLineCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b.LineOf(*equals[static_cast<size_t>(i)]), i);
  EXPECT_EQ(equals[1]->left, equals[0]->left) << "under the anchor";
  EXPECT_EQ(equals[2]->left, equals[0]->left);
  // No penalty is weighed for a break that the operator demands.
  EXPECT_EQ(b.Node()->GetLinePenalty(0), 0) << "a forced line end";
  EXPECT_EQ(equals[1]->GetRenderAttr(RA::LineBreak).GetInt(), 4) << "the forced breaks are undone";
  // The first such operator receives the breaker's default ID and so becomes the anchor for the
  // later ones. The addresses are compared, not the text.
  EXPECT_EQ(equals[0]->GetRenderAttr(RA::RAttrID).GetPointer(), &CLineBreaker::DefaultAnchorId());
}

TEST(LineBreakIndentTest, OnlyARowDirectlyInAScriptStartsLeftOfItsOrigin) {
  struct Case {
    const char* name;
    bool inScript;
    int32_t start;
  };
  const Case cases[] = {{"in a script", true, -7}, {"elsewhere", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* row = Sum(9);
    row->SetInt(RA::IndentAlign, 1);
    row->SetLength(RA::IndentShift, -7, CDistanceUnit::kPx);
    auto* node = new CLineBreakEqnNode();
    node->AppendChild(row);
    // The script holds the line-breaking node as its direct child; in the other case that node is
    // the top of the tree.
    CEqnNode* top = c.inScript ? static_cast<CEqnNode*>(new CAdornEqnNode(node, 0)) : node;
    SRootedTree tree(top, kLineBreakFont);
    tree.Lay();
    // After the layout a second breaker is run by hand on the same row, which gives access to its
    // indents. `inScript` is the one argument that differs between the cases.
    CLineBreaker breaker(*node, kThreeLines, c.inScript, kLineBreakFont, 1.0, 0.2, 0.5, 0.4, 0.3);
    breaker.CollectItems(*row, 0);
    // Items must be collected first; the lines, their count and their indents exist once this has
    // run.
    breaker.AssignLines();
    ASSERT_EQ(breaker.GetLineCount(), 3u);
    // The shift of -7 px survives in a script and is raised to 0 elsewhere.
    EXPECT_EQ(breaker.GetIndents(), (std::vector<int32_t>{c.start, c.start, c.start}));
  }
}

TEST(LineBreakWrapTest, ABrokenRowInAFractionScriptOrRadicalIsReported) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer, so each case can build
    // its own parent around the row.
    CEqnNode* (*make)(CEqnNode* row);
    int32_t code;
  };
  const Case cases[] = {
      {"fraction", [](CEqnNode* row) -> CEqnNode* { return new CFractEqnNode(1, 1, 0, true, row, LineLeaf()); }, 4099},
      {"script base", [](CEqnNode* row) -> CEqnNode* { return new CAdornEqnNode(row, 0); }, 4100},
      {"radical", [](CEqnNode* row) -> CEqnNode* { return new CRootEqnNode(row, nullptr); }, 4101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 790 px the row has to be broken inside a width of 300, whichever parent holds it.
    CEqnNode* row = Sum(20);
    SRootedTree tree(c.make(row), kLineBreakFont);
    tree.root.LayoutNode(300);
    // The wrapper goes directly above the row, inside the fraction, script or radical, so the
    // row's parent is the node to look at.
    auto* node = dynamic_cast<CLineBreakEqnNode*>(row->GetParent());
    ASSERT_NE(node, nullptr);
    EXPECT_GE(node->GetLineCount(), 2);
    std::vector<int32_t> codes;
    for (size_t i = 0; i < tree.root.GetMessageCount(); ++i) codes.push_back(tree.root.GetMessageCode(i));
    EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end());
  }
}

// The inner row may use 85 % of the available width: 300 x 0.85 = 255 px. The limit applies to
// each line's right edge, its indent included.
TEST(LineBreakWrapTest, ARowNestedInARowBreaksAtEightyFivePercent) {
  auto* inner = Sum(20);
  auto* fraction = new CFractEqnNode(1, 1, 0, true, inner, LineLeaf());
  auto* outer = new CHRowEqnNode(false, {fraction});
  SRootedTree tree(outer, kLineBreakFont);
  tree.root.LayoutNode(300);
  auto* node = dynamic_cast<CLineBreakEqnNode*>(inner->GetParent());
  ASSERT_NE(node, nullptr);
  for (int32_t i = 0; i < node->GetLineCount(); ++i) {
    EXPECT_LE(node->GetLineBox(i).right - node->left, 255) << i;
  }
}

TEST(LineBreakStyleTest, StylesComeFromTheAttributeOrTheOperatorsClass) {
  struct Case {
    int32_t style;  ///< -1: none of its own
    int32_t spacingClass;
    bool op;
    int32_t expected;
  };
  // An explicit style wins over the spacing class; without one, opening, binary and relation
  // operators go to the next line, and the others end the current one. Styles 4, 5 and 6 give the
  // same results as 0, 1 and 2. An item that is no operator still follows an explicit style.
  const Case cases[] = {
      {-1, SC::kBinary, true, CLineBreaker::kBefore},
      {-1, SC::kRelation, true, CLineBreaker::kBefore},
      {-1, SC::kOpening, true, CLineBreaker::kBefore},
      {-1, SC::kClosing, true, CLineBreaker::kAfter},
      {-1, SC::kPunctuation, true, CLineBreaker::kAfter},
      {-1, SC::kOrdinary, true, CLineBreaker::kAfter},
      {0, SC::kClosing, true, CLineBreaker::kBefore},
      {1, SC::kBinary, true, CLineBreaker::kAfter},
      {2, SC::kBinary, true, CLineBreaker::kDuplicate},
      {4, SC::kClosing, true, CLineBreaker::kBefore},
      {5, SC::kBinary, true, CLineBreaker::kAfter},
      {6, SC::kBinary, true, CLineBreaker::kDuplicate},
      {-1, SC::kOrdinary, false, CLineBreaker::kNotOperator},
      {1, SC::kOrdinary, false, CLineBreaker::kAfter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.spacingClass << " " << c.op);
    CTestLeaf* item = c.op ? Op(c.spacingClass) : new CTestLeaf(10, 16, 4, c.spacingClass);
    // A negative style leaves the attribute unset, so that the class decides.
    if (c.style >= 0) item->SetInt(RA::LineBreakStyle, c.style);
    auto* row = new CHRowEqnNode(false, {LineLeaf(), item, LineLeaf()});
    CLineBreakEqnNode node;
    node.AppendChild(row);
    CLineBreaker breaker(node, 100, false, 20, 1.0, 0.2, 0.5, 0.4, 0.3);
    breaker.CollectItems(*row, 0);
    // Index 1 is the middle item, between the two plain leaves.
    EXPECT_EQ(breaker.GetBreakStyle(1), c.expected);
  }
}

TEST(LineBreakPenaltyTest, BreaksBesideAnInvisibleTimesOrBetweenAFenceAndATableAreForbidden) {
  auto* times = Op(SC::kBinary, 0);
  times->SetBool(RA::InvisibleTimes, true);
  auto* a = LineLeaf();
  auto* b = LineLeaf();
  auto* open = Op(SC::kOpening);
  auto* table = new CTableEqnNode();
  auto* close = Op(SC::kClosing);
  auto* never = Op(SC::kPunctuation);
  auto* good = Op(SC::kBinary);
  good->SetInt(RA::LineBreak, 2);
  auto* bad = Op(SC::kBinary);
  bad->SetInt(RA::LineBreak, 3);
  auto* plain = Op(SC::kBinary);
  auto* row = new CHRowEqnNode(false, {a, times, b, open, table, close, never, good, bad, plain});
  CLineBreakEqnNode node;
  node.AppendChild(row);
  CLineBreaker breaker(node, 100, false, 20, 1.0, 0.2, 0.5, 0.4, 0.3);
  breaker.CollectItems(*row, 0);
  // Passed by reference to Penalty and checked at the end, so it also records whether any call
  // found a free break.
  double best = 1;
  // The arguments are the item before, the item at which the break is weighed, and the item after
  // it. The last two of the fixed numbers and the depth stay the same in every call, so results
  // differ by neighbours, style and LineBreak value.
  auto penalty = [&](const CEqnNode* p, const CEqnNode* k, const CEqnNode* n, int32_t style) {
    return breaker.Penalty(p, k, n, 0, 100, style, best);
  };
  const double kForbidden = CLineBreaker::kForbidden;
  // The zero-width operator itself is an ordinary place to break; just the positions on either
  // side of it are closed, as the next two checks show.
  EXPECT_EQ(penalty(a, times, b, CLineBreaker::kBefore), penalty(a, plain, b, CLineBreaker::kBefore))
      << "at the invisible times itself";
  EXPECT_EQ(penalty(times, b, open, CLineBreaker::kBefore), kForbidden) << "right after it";
  EXPECT_EQ(penalty(a, a, times, CLineBreaker::kAfter), kForbidden) << "right before it";
  // The three checks from here cover the fence and the table: after the opening parenthesis,
  // before the closing one, and at the table itself.
  EXPECT_EQ(penalty(b, open, table, CLineBreaker::kAfter), kForbidden);
  EXPECT_EQ(penalty(table, close, never, CLineBreaker::kBefore), kForbidden);
  EXPECT_EQ(penalty(open, table, close, CLineBreaker::kNotOperator), kForbidden);
  EXPECT_EQ(penalty(close, never, good, CLineBreaker::kAfter), kForbidden) << "punctuation";
  // At depth 0 with a full line the cost is 0.05 x 0.8: a good break a quarter, a bad one four
  // times that.
  EXPECT_NEAR(penalty(a, plain, b, CLineBreaker::kBefore), 0.04, 1e-12);
  EXPECT_NEAR(penalty(a, good, b, CLineBreaker::kBefore), 0.01, 1e-12);
  EXPECT_NEAR(penalty(a, bad, b, CLineBreaker::kBefore), 0.16, 1e-12);
  EXPECT_NEAR(penalty(a, b, plain, CLineBreaker::kNotOperator), 0.05, 1e-12) << "a non-operator costs a quarter more";
  EXPECT_EQ(best, 1) << "no free break among these";
}

TEST(LineBreakTokenTest, ANumberSplitOverTwoLinesIsReported) {
  auto* number = Token(RA::Number, 12);  // 120 px: entered as a row of digits at this width
  // The term, the operator and the twelve digits need 160 px, 10 more than the width.
  SBroken b(Row({LineLeaf(), Op(), number}), 150);
  b.Lay();
  ASSERT_NE(b.Node(), nullptr);
  ASSERT_GE(b.Node()->GetLineCount(), 2);
  const auto messages = b.Messages();
  // Other messages may be posted too, so the list is searched for this one.
  EXPECT_NE(std::find(messages.begin(), messages.end(), 4096), messages.end());
}

TEST(LineBreakRelayoutTest, ALayoutAgainPostsTheMessagesOfAFreshOne) {
  // A number split over lines inside a fraction: 4096 from the lines, 4099 from the fraction.
  auto make = [] {
    // Builds a new tree on each call; the two layouts compared must not share nodes.
    auto* number = Token(RA::Number, 12);
    return new CFractEqnNode(1, 1, 0, true, Row({LineLeaf(), Op(), number}), LineLeaf());
  };
  auto codes = [](const CMainEqnNode& root) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < root.GetMessageCount(); ++i) out.push_back(root.GetMessageCode(i));
    return out;
  };
  SRootedTree fresh(make(), kLineBreakFont);
  fresh.root.LayoutNode(150);
  const std::vector<int32_t> expected = codes(fresh.root);
  // Two empty lists would be equal, so the fresh layout has to post something for the comparison
  // to mean anything.
  ASSERT_FALSE(expected.empty());

  SRootedTree again(make(), kLineBreakFont);
  again.root.LayoutNode(130);
  // The comparison is for the second layout, so what the run at 130 px posted is dropped before
  // it.
  again.root.ClearMessages();
  again.root.ResetSubtreeLayout();
  again.root.SetLaidOut(false);
  again.root.LayoutNode(150);
  // Compares the order and the number of the codes too, so a message posted twice is caught.
  EXPECT_EQ(codes(again.root), expected);
}

TEST(LineBreakRelayoutTest, ASecondLayoutAtAnotherWidthEqualsAFreshOne) {
  for (int32_t second : {90, 140, 300, kUnlimitedWidth}) {
    SCOPED_TRACE(second);
    // The row is 430 px wide, so the first layout at 120 px breaks it. The second widths are
    // narrower, wider and unlimited.
    SBroken again(Sum(11), 120);
    again.Lay();
    again.tree.root.ResetSubtreeLayout();
    again.tree.root.SetLaidOut(false);
    again.width = second;
    again.Lay();

    SBroken fresh(Sum(11), second);
    fresh.Lay();
    // The wrapper put in by the first layout stays in the tree even when the second one has room
    // for the whole row.
    ASSERT_EQ(again.Node() != nullptr, true);
    // With no width limit the fresh row is not wrapped, so there are no lines to compare; the
    // reused wrapper must then hold one line.
    if (fresh.Node() == nullptr) {
      EXPECT_EQ(again.Node()->GetLineCount(), 1);
      continue;
    }
    EXPECT_EQ(again.Dimensions(), fresh.Dimensions());
    for (const CEqnNode *a = again.row->GetFirstChild(), *f = fresh.row->GetFirstChild(); a && f;
         a = a->GetNext(), f = f->GetNext()) {
      // The children's boxes are compared as well, since equal line dimensions could still hide an
      // item out of place within its line.
      EXPECT_EQ(a->GetBox(), f->GetBox());
    }
  }
}

TEST(LineBreakNodeTest, OffsetMovesLinesWithTheBoxAndScriptsAlignWithTheFirstOrLastLine) {
  SBroken b(Sum(9), kThreeLines);
  b.Lay();
  CLineBreakEqnNode* node = b.Node();
  ASSERT_EQ(node->GetLineCount(), 3);
  const CRect line0 = node->GetLineBox(0);
  const int32_t baseline2 = node->GetLineBaseline(2);
  // A zero move must leave the line boxes untouched.
  node->Offset(0, 0);
  EXPECT_EQ(node->GetLineBox(0), line0);
  node->Offset(3, 5);
  // Line boxes and baselines are kept apart from the node's own box, so they must move by the same
  // amount.
  EXPECT_EQ(node->GetLineBox(0), CRect(line0.left + 3, line0.top + 5, line0.right + 3, line0.bottom + 5));
  EXPECT_EQ(node->GetLineBaseline(2), baseline2 + 5);
  // Kind 2 answers the last line's baseline, kinds 3 and 4 come from the first line.
  EXPECT_EQ(node->GetAlignOffset(2, 0, 0), node->GetLineBaseline(2));
  // Values of y grow downwards: kind 4 answers at or above the first baseline, and kind 3 at or
  // below it but still above the second line's.
  EXPECT_LE(node->GetAlignOffset(4, 0, 0), node->GetLineBaseline(0));
  EXPECT_GE(node->GetAlignOffset(3, 0, 0), node->GetLineBaseline(0));
  EXPECT_LT(node->GetAlignOffset(3, 0, 0), node->GetLineBaseline(1));
}

}  // namespace
