// Tests of line breaking on MathML text, built and laid out as the programs do.

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/LayoutDump.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/builders/TokenText.h"
#include "layout/linebreak/LayoutEqnNode.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/values/Distance.h"
#include "framework/text/String.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;

// Checks line breaking on complete MathML texts. SLaidOut does the work in its constructor: it
// builds the math tree, makes the render tree and lays it out at a pixel width, and it turns the
// exception for a layout that is too large into `refused`. The tests then search the render tree
// for the line-breaking node and compare line counts, baselines, characters per line, messages or
// dumps. `root` is null when the parse or the tree building failed, but stays set when the layout
// was refused, so tests check it before use. The fixture loads the shipped fonts before each test.
struct SLaidOut {
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built;
  std::unique_ptr<CMainEqnNode> root;

  /// With `tokenBound`, built as for a bitmap of that many pixels: under the token bound.
  SLaidOut(const char16_t* text, int32_t width, int64_t inkAreaLimit = 0, int64_t sideLimit = 0,
           int64_t tokenBound = 0) {
    built = BuildMathMLFromText(Ulvo::CWString(text), equation, Ulvo::CAttributeCollection());
    if (built.root == nullptr) return;
    try {
      {
        // Lives in a block of its own so that the bound covers the building of the tree and is
        // gone before the layout starts.
        const CTokenSizeLimit tokens(tokenBound, 96);
        root.reset(BuildRenderTree(*built.root, true));
      }
      if (root == nullptr) return;
      LayoutRenderTree(*root, CDistance(width, &CDistanceUnit::kPx), 96, inkAreaLimit, sideLimit);
    } catch (const SLayoutTooLarge&) {
      // Either step may throw. If the building did, `root` was never assigned and is null; if the
      // layout did, the tree is kept as far as it got, and tests inspect it.
      refused = true;
    }
  }
  // The initializer runs before the constructor's body, so a true set in the catch block is not
  // overwritten.
  bool refused = false;
  // The render tree is released while the math tree and the equation record it came from still
  // exist.
  ~SLaidOut() { root.reset(); }

  template <class T>
  T* Find(CEqnNode* n) const {
    // Depth-first search from `n` itself through its children in order, so the result is the first
    // match in document order, or null. A null start is allowed, which lets tests pass the root of
    // a refused build.
    if (n == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(n)) return found;
    for (CEqnNode* c = n->GetFirstChild(); c != nullptr; c = c->GetNext()) {
      if (T* found = Find<T>(c)) return found;
    }
    return nullptr;
  }
  // Needs a non-null `root`. Codes come back in the order in which they are stored, duplicates
  // included.
  std::vector<int32_t> Messages() const {
    std::vector<int32_t> codes;
    for (size_t i = 0; i < root->GetMessageCount(); ++i) codes.push_back(root->GetMessageCode(i));
    return codes;
  }
};

class LineBreakMathMLTest : public testing::Test {
 protected:
  // A fatal failure in the font set-up makes the test framework skip the test's body, so no layout
  // runs on an unusable list.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts()); }
};

// The unlimited layout supplies the yardstick: its own area must be accepted as a limit, and a
// quarter of it refused. The absence of a line-breaking node in the refused tree shows that the
// refusal came before any breaking.
TEST_F(LineBreakMathMLTest, ATokenCoveringMoreThanTheInkLimitIsRefusedBeforeItIsBroken) {
  std::u16string text = u"<math><mtext>" + std::u16string(2000, u'm') + u"</mtext></math>";
  SLaidOut free(text.c_str(), 300);
  ASSERT_NE(free.root, nullptr);
  ASSERT_FALSE(free.refused);
  auto* broken = free.Find<CLineBreakEqnNode>(free.root.get());
  ASSERT_NE(broken, nullptr);
  // Widened to 64 bits before the multiplication, so the product cannot overflow 32 bits.
  const int64_t area = int64_t{free.root->right - free.root->left} * (free.root->bottom - free.root->top);
  // Broken into lines the characters still cover about the area of the picture.
  SLaidOut roomy(text.c_str(), 300, area);
  EXPECT_FALSE(roomy.refused);
  EXPECT_NE(roomy.Find<CLineBreakEqnNode>(roomy.root.get()), nullptr);
  SLaidOut cramped(text.c_str(), 300, area / 4);
  EXPECT_TRUE(cramped.refused);
  EXPECT_EQ(cramped.Find<CLineBreakEqnNode>(cramped.root.get()), nullptr);
}

// Adds up the boxes of the character nodes in the subtree. Overlapping boxes count twice, and the
// space between characters does not count, so the sum can be well below the area of the picture.
int64_t InkArea(const CEqnNode& node) {
  int64_t area = 0;
  if (dynamic_cast<const CCharEqnNode*>(&node) != nullptr) {
    area += int64_t{node.right - node.left} * (node.bottom - node.top);
  }
  for (const CEqnNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) area += InkArea(*c);
  return area;
}

// Builds long inputs: the pieces "<math><mi>", "x" and "</mi></math>" with a count of 3 give
// <math><mi>xxx</mi></math>. A count of zero leaves just the two ends.
std::u16string Repeated(const char16_t* before, const char16_t* piece, int count, const char16_t* after) {
  std::u16string text = before;
  for (int i = 0; i < count; ++i) text += piece;
  return text + after;
}

// Given the size of its own picture as the largest image, every row keeps its layout; given
// half that area, one whose characters' boxes cover less than that is still refused before
// it is broken: in more lines than one, a character takes its line's height.
TEST_F(LineBreakMathMLTest, ARowIsRefusedBeforeItIsBrokenOnlyWhenItsLinesCannotFit) {
  const std::u16string cases[] = {
      Repeated(u"<math><mrow>", u"<mi>x</mi>", 2000, u"</mrow></math>"),
      Repeated(u"<math><mrow>", u"<mi>x</mi><mo>+</mo>", 1000, u"</mrow></math>"),
      Repeated(u"<math><mtext>", u"g", 2000, u"</mtext></math>"),
      Repeated(u"<math><mstyle mathsize='8px'><mrow>", u"<mi mathsize='30px'>y</mi>", 1000, u"</mrow></mstyle></math>"),
      Repeated(u"<math><mrow>", u"<mi>&#x2212;</mi>", 3000, u"</mrow></math>"),
      Repeated(u"<math><mstyle lineleading='0'><mrow>", u"<mi>x</mi>", 2000, u"</mrow></mstyle></math>"),
  };
  for (const std::u16string& text : cases) {
    // The distance from the array's start is the index of the case, which names a failing one
    // without printing its thousands of characters.
    SCOPED_TRACE(testing::Message() << "case " << &text - cases);
    SLaidOut free(text.c_str(), 300);
    ASSERT_NE(free.root, nullptr);
    ASSERT_FALSE(free.refused);
    ASSERT_NE(free.Find<CLineBreakEqnNode>(free.root.get()), nullptr);
    // One pixel is added to each side, so that the limit is not smaller than the picture itself.
    const int64_t width = free.root->right - free.root->left + 1;
    const int64_t height = free.root->bottom - free.root->top + 1;
    // The limits are the row's own picture: its area and its longer side. A refusal here would
    // mean that the estimate made before breaking is higher than the real result.
    SLaidOut fitting(text.c_str(), 300, width * height, std::max(width, height));
    EXPECT_FALSE(fitting.refused);
    ASSERT_NE(fitting.root, nullptr);
    // Equal boxes show that a limit which is not exceeded leaves the layout unchanged.
    EXPECT_EQ(fitting.root->GetBox(), free.root->GetBox());
  }
  const std::u16string& row = cases[0];
  SLaidOut free(row.c_str(), 300);
  const int64_t width = free.root->right - free.root->left + 1;
  const int64_t height = free.root->bottom - free.root->top + 1;
  // The premise of the last check: the characters' boxes alone stay under half the picture's area,
  // so adding them up could not justify a refusal. The height of the lines has to be taken into
  // account.
  ASSERT_LT(InkArea(*free.root), width * height / 2);
  // The side limit stays large enough for the picture; just the area is halved, so it is the area
  // that causes the refusal.
  SLaidOut cramped(row.c_str(), 300, width * height / 2, std::max(width, height));
  EXPECT_TRUE(cramped.refused);
  EXPECT_EQ(cramped.Find<CLineBreakEqnNode>(cramped.root.get()), nullptr);
}

// Makes the dumps of the two kinds of tree comparable by giving a deferred token row the name of a
// plain row. The search resumes at the place of the replacement; the new name does not contain the
// old one, so each step moves on and the loop ends.
std::string DumpAsRows(const CEqnNode& root) {
  std::string dump = DumpLayoutTree(root);
  const std::string deferred = "CTokenTextRowEqnNode";
  for (size_t at = dump.find(deferred); at != std::string::npos; at = dump.find(deferred, at)) {
    dump.replace(at, deferred.size(), "CHRowEqnNode");
  }
  return dump;
}

// Built for a bitmap, a long token makes its characters as it is laid out: the layout is the
// one of the token made whole.
TEST_F(LineBreakMathMLTest, ALongTokenMadeAsItIsLaidOutLaysOutAsOneMadeWhole) {
  // `deferred` tells whether the tree built under the token bound must contain a
  // CTokenTextRowEqnNode. The false cases make sure that such tokens are still made whole.
  const struct {
    std::u16string text;
    bool deferred;
  } cases[] = {
      {Repeated(u"<math><mi>", u"x", 1500, u"</mi></math>"), true},
      {Repeated(u"<math><mtext>", u"e&#x301;a&#x35C;b&#x2229;&#xFE00; ", 400, u"</mtext></math>"), true},
      {Repeated(u"<math><ms>", u"q\"", 700, u"</ms></math>"), true},
      {Repeated(u"<math><mn>", u"31", 800, u"</mn></math>"), true},
      {Repeated(u"<math><mi mathvariant='bold-script'>", u"AB", 800, u"</mi></math>"), true},
      // Read right to left, and split into digits before any layout: made whole.
      {Repeated(u"<math><mtext>", u"&#x5D0;&#x5D1;", 800, u"</mtext></math>"), false},
      {Repeated(u"<math><mstack><mn>", u"12", 600, u"</mn><msline/></mstack></math>"), false},
      {Repeated(u"<math><mrow><mi>y</mi><mtext>", u"k", 1100, u"</mtext><mi>z</mi></mrow></math>"), true},
  };
  for (const auto& c : cases) {
    // The first 20 characters of each text are ASCII markup or letters, so narrowing them to char
    // loses nothing.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + 20));
    SLaidOut whole(c.text.c_str(), 300);
    // An area and a token bound of 2^26 = 67,108,864 and a side of 16,384 are large enough that
    // none of these texts is refused; the limits are there to turn the deferred making on.
    SLaidOut deferred(c.text.c_str(), 300, int64_t{1} << 26, 16384, int64_t{1} << 26);
    ASSERT_NE(whole.root, nullptr);
    ASSERT_NE(deferred.root, nullptr);
    ASSERT_FALSE(deferred.refused);
    // Compares the whole trees, not just the outer boxes, so a character out of place inside the
    // row shows up too.
    EXPECT_EQ(DumpAsRows(*deferred.root), DumpAsRows(*whole.root));
    EXPECT_EQ(deferred.Find<CTokenTextRowEqnNode>(deferred.root.get()) != nullptr, c.deferred);
  }
}

// The 20,000 characters pass the token bound, but their lines could not fit: fewer are made.
TEST_F(LineBreakMathMLTest, ALongTokenNoImageCouldHoldIsRefusedBeforeAllItsCharactersAreMade) {
  const std::u16string text = Repeated(u"<math><mi>", u"x", 20000, u"</mi></math>");
  // Limits: an area of 1,000,000, a side of 2000 and a token bound of 1,000,000 for 20,000
  // characters at a width of 300.
  SLaidOut refused(text.c_str(), 300, 1000000, 2000, 1000000);
  EXPECT_TRUE(refused.refused);
  ASSERT_NE(refused.root, nullptr);
  // Goes down through wrappers with a single child to the first node that has several, which is
  // the row that holds the characters made so far. A chain that ends in a leaf leaves a node with
  // no children, and the count check below then fails.
  const CEqnNode* token = refused.root->GetFirstChild();
  while (token != nullptr && token->GetChildCount() == 1) token = token->GetFirstChild();
  ASSERT_NE(token, nullptr);
  // The row was begun, so more than 1000 characters exist, but the layout gave up before half of
  // the 20,000 were made. The range is wide so that the exact stopping point is not fixed by the
  // test.
  EXPECT_GT(token->GetChildCount(), 1000u);
  EXPECT_LT(token->GetChildCount(), 10000u);
}

// Unlike the long identifier above, this operator is refused while the render tree is being built,
// so there is no root at all. The same text without limits goes through, which shows that the
// bound is the cause.
TEST_F(LineBreakMathMLTest, AnOperatorTooLongForTheBoundIsRefusedBeforeItIsMade) {
  const std::u16string text = Repeated(u"<math><mo>", u"+", 50000, u"</mo></math>");
  SLaidOut bounded(text.c_str(), 300, 1000000, 2000, 1000000);
  EXPECT_TRUE(bounded.refused);
  EXPECT_EQ(bounded.root, nullptr);
  SLaidOut free(text.c_str(), 300);
  EXPECT_FALSE(free.refused);
}

TEST_F(LineBreakMathMLTest, ANewlineSpaceGivesTwoFreeLinesAndTheNameAloneIsReported) {
  // At this width the text splits just once, at the newline space. The name sin then stands by
  // itself on the second line.
  SLaidOut t(u"<math><mrow><mi>a</mi><mo>+</mo><mspace linebreak=\"newline\"/><mi>sin</mi></mrow></math>", 0);
  ASSERT_NE(t.root, nullptr);
  auto* node = t.Find<CLineBreakEqnNode>(t.root.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetLineCount(), 2);
  // A penalty of 0 marks a line end that was free, here because the break was asked for; the last
  // line has 0 as well.
  EXPECT_EQ(node->GetLinePenalty(0), 0);
  EXPECT_EQ(node->GetLinePenalty(1), 0);
  const std::vector<int32_t> codes = t.Messages();
  // Searched for rather than compared with the whole list, so other messages may accompany it.
  EXPECT_NE(std::find(codes.begin(), codes.end(), 4097), codes.end());
}

TEST_F(LineBreakMathMLTest, ALongSumAtANarrowWidthBreaksAndALayoutAgainEqualsAFreshOne) {
  const char16_t* text =
      u"<math><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>+</mo><mi>d</mi><mo>+</mo><mi>e</mi>"
      u"<mo>+</mo><mi>f</mi><mo>+</mo><mi>g</mi><mo>+</mo><mi>h</mi></mrow></math>";
  SLaidOut fresh(text, 60);
  ASSERT_NE(fresh.root, nullptr);
  auto* node = fresh.Find<CLineBreakEqnNode>(fresh.root.get());
  ASSERT_NE(node, nullptr);
  EXPECT_GE(node->GetLineCount(), 2);

  // First laid out at 300, then at 60. Clearing the subtree's layout and the laid-out mark makes
  // the second run compute everything anew; its lines must match those of a tree that has seen no
  // other width.
  SLaidOut again(text, 300);
  ASSERT_NE(again.root, nullptr);
  again.root->ResetSubtreeLayout();
  again.root->SetLaidOut(false);
  LayoutRenderTree(*again.root, CDistance(60, &CDistanceUnit::kPx), 96);
  auto* node2 = again.Find<CLineBreakEqnNode>(again.root.get());
  ASSERT_NE(node2, nullptr);
  Ulvo::CWString a, b;
  node->FormatLineDimensions(1, a);
  node2->FormatLineDimensions(1, b);
  // The formatted text holds the baseline, box and penalty of each line, so one comparison covers
  // them all.
  EXPECT_EQ(a.View(), b.View());
}

TEST_F(LineBreakMathMLTest, DuplicateRepeatsTheOperatorOnTheNextLine) {
  // Checks that a row with a duplicating "=" is broken at 60 px. Where the operator and its copy
  // end up is checked on a hand-built row in LineBreakTest.cpp.
  SLaidOut t(u"<math><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo linebreakstyle=\"duplicate\">=</mo><mi>c</mi><mo>+</mo>"
             u"<mi>d</mi><mo>+</mo><mi>e</mi><mo>+</mo><mi>f</mi></mrow></math>",
             60);
  ASSERT_NE(t.root, nullptr);
  auto* node = t.Find<CLineBreakEqnNode>(t.root.get());
  ASSERT_NE(node, nullptr);
  EXPECT_GE(node->GetLineCount(), 2);
}

/// The baseline of the first character node drawing `code`, INT32_MIN when there is none.
int32_t BaselineOf(const CEqnNode* n, char16_t code) {
  if (n == nullptr) return INT32_MIN;
  if (const auto* c = dynamic_cast<const CCharEqnNode*>(n); c != nullptr && c->GetCharInfo().code == code) {
    return n->GetBaseline();
  }
  for (const CEqnNode* child = n->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    // INT32_MIN doubles as "not found", so the search moves on to the next sibling until a subtree
    // gives a real baseline.
    if (const int32_t y = BaselineOf(child, code); y != INT32_MIN) return y;
  }
  return INT32_MIN;
}

// Q = a + b + p(v,i,w)(sum x + y) + c, as parsed rows with invisible times and as one flat row:
// where the product fits on the line after the plus before it, it goes there whole; where it
// does not, it is still broken between its factors.
TEST_F(LineBreakMathMLTest, AProductThatFitsOnALineIsBrokenBeforeRatherThanBetweenItsFactors) {
  // Shared by both forms below, so that they differ in how rows group the tokens and not in the
  // tokens of the sum.
  const std::u16string sum = u"<munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
                             u"</munderover><msub><mi>x</mi><mi>k</mi></msub>";
  const std::u16string parsed =
      u"<math><mrow><mi>Q</mi><mo>=</mo><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mrow><mrow><mi>p</mi>"
      u"<mo>&#x2062;</mo><mrow><mo stretchy='false'>(</mo><mrow><mi>v</mi><mo>,</mo><mi>i</mi><mo>,</mo><mi>w</mi>"
      u"</mrow><mo stretchy='false'>)</mo></mrow></mrow><mo>&#x2062;</mo><mrow><mo>(</mo><mrow><mrow>" +
      sum + u"</mrow><mo>+</mo><mi>y</mi></mrow><mo>)</mo></mrow></mrow><mo>+</mo><mi>c</mi></mrow></mrow></math>";
  const std::u16string flat =
      u"<math><mrow><mi>Q</mi><mo>=</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>p</mi><mo>&#x2062;</mo>"
      u"<mo stretchy='false'>(</mo><mi>v</mi><mo>,</mo><mi>i</mi><mo>,</mo><mi>w</mi><mo stretchy='false'>)</mo>"
      u"<mo>&#x2062;</mo><mo>(</mo>" +
      sum + u"<mo>+</mo><mi>y</mi><mo>)</mo><mo>+</mo><mi>c</mi></mrow></math>";
  // `whole` says whether the product p(v,i,w)(...) has room on a line of its own: it does at 200
  // and 220 px and does not at 150.
  const struct {
    int32_t width;
    bool whole;
  } cases[] = {{200, true}, {220, true}, {150, false}};
  const struct {
    const char* name;
    const std::u16string& text;
  } forms[] = {{"parsed", parsed}, {"flat", flat}};
  for (const auto& form : forms) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << form.name << " at " << c.width);
      SLaidOut t(form.text.c_str(), c.width);
      ASSERT_NE(t.root, nullptr);
      auto* node = t.Find<CLineBreakEqnNode>(t.root.get());
      ASSERT_NE(node, nullptr);
      ASSERT_GE(node->GetLineCount(), 2);
      const int32_t p = BaselineOf(t.root.get(), u'p');
      // The sum sign stands in the second factor and p begins the first, so equal baselines mean
      // that no break fell between the factors.
      EXPECT_EQ(BaselineOf(t.root.get(), 0x2211) == p, c.whole) << "broken between the factors";
      // A divided product has no fixed place for the rest of its characters, so the checks below
      // apply to the whole one.
      if (!c.whole) continue;
      // b stands just before the plus that precedes the product; a different baseline proves that
      // the line ended there.
      EXPECT_NE(BaselineOf(t.root.get(), u'b'), p) << "the product after the break before it";
      // y is the last term inside the second factor, so the product is on one line up to its end.
      EXPECT_EQ(BaselineOf(t.root.get(), u'y'), p);
    }
  }
}

/// The characters of each line of the first line-broken row, in document order; a character
/// goes to the line whose box holds its middle.
std::vector<std::u16string> LineTexts(const CLineBreakEqnNode& node) {
  std::vector<std::u16string> lines(static_cast<size_t>(node.GetLineCount()));
  // An explicit stack replaces recursion; the node taken next is the last one pushed.
  std::vector<const CEqnNode*> pending{&node};
  while (!pending.empty()) {
    const CEqnNode* n = pending.back();
    pending.pop_back();
    if (const auto* c = dynamic_cast<const CCharEqnNode*>(n)) {
      // The middle is used because a character's box may reach past its line's edge, for instance
      // in a script, while its middle stays inside.
      const int32_t y = (n->top + n->bottom) / 2;
      for (int32_t i = 0; i < node.GetLineCount(); ++i) {
        const Ulvo::CRect box = node.GetLineBox(i);
        // The top counts as inside and the bottom does not, so a middle on the border of two
        // touching boxes goes to one line. A character whose middle lies in no line box is left
        // out.
        if (y >= box.top && y < box.bottom) lines[static_cast<size_t>(i)] += c->GetCharInfo().code;
      }
    }
    std::vector<const CEqnNode*> children;
    for (const CEqnNode* child = n->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      children.push_back(child);
    }
    // Pushed in reverse, so that the first child is taken first and the characters come out in
    // document order.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return lines;
}

// Turns plain tokens into one flat display row. The tokens x, =, 3 become an mi, an mo and an mn,
// with no inner rows that could hint at where to break.
std::u16string FlatRow(std::initializer_list<const char16_t*> tokens) {
  std::u16string row = u"<math display='block'><mrow>";
  for (const char16_t* t : tokens) {
    const std::u16string token = t;
    if (token == u"(" || token == u")") {
      // Parentheses are made unstretchable, so their size does not depend on what stands between
      // them.
      row += u"<mo stretchy='false'>" + token + u"</mo>";
    } else if (token == u"+" || token == u"=" || token == u"," || token == u"\u2212" || token == u".") {
      row += u"<mo>" + token + u"</mo>";
    } else if (token[0] >= u'0' && token[0] <= u'9') {
      // The first character decides: a token that begins with a digit is a number, and whatever is
      // left over becomes an identifier.
      row += u"<mn>" + token + u"</mn>";
    } else {
      row += u"<mi>" + token + u"</mi>";
    }
  }
  return row + u"</mrow></math>";
}

// The sums for x^3 and x^4 in falling factorials (their left sides bare), as one flat row of
// tokens: a line ends at a relation or a plus where one fits, never between two juxtaposed
// factors.
TEST_F(LineBreakMathMLTest, ALongRowBreaksAtAnOperatorRatherThanBetweenTwoFactors) {
  // Each formula is laid out at two widths. One case fixes the exact text of both lines, with the
  // second starting at the "="; the others check just how each later line starts.
  const std::u16string cubes = FlatRow({u"x", u"=", u"S", u"(", u"3", u",", u"1", u")", u"x", u"+", u"S", u"(", u"3",
                                        u",", u"2", u")", u"x", u"(", u"x", u"\u2212", u"1", u")", u"+", u"S", u"(",
                                        u"3", u",", u"3", u")", u"x", u"(", u"x", u"\u2212", u"1", u")", u"(", u"x",
                                        u"\u2212", u"2", u")", u"=", u"x", u"+", u"3", u"x", u"(", u"x", u"\u2212",
                                        u"1", u")", u"+", u"x", u"(", u"x", u"\u2212", u"1", u")", u"(", u"x",
                                        u"\u2212", u"2", u")", u"."});
  const std::u16string fourths =
      FlatRow({u"x", u"=", u"S", u"(", u"4", u",", u"1", u")", u"x", u"+", u"S", u"(", u"4", u",", u"2", u")", u"x",
               u"(", u"x", u"\u2212", u"1", u")", u"+", u"S", u"(", u"4", u",", u"3", u")", u"x", u"(", u"x",
               u"\u2212", u"1", u")", u"(", u"x", u"\u2212", u"2", u")", u"+", u"S", u"(", u"4", u",", u"4", u")",
               u"x", u"(", u"x", u"\u2212", u"1", u")", u"(", u"x", u"\u2212", u"2", u")", u"(", u"x", u"\u2212",
               u"3", u")", u"=", u"x", u"+", u"7", u"x", u"(", u"x", u"\u2212", u"1", u")", u"+", u"6", u"x", u"(",
               u"x", u"\u2212", u"1", u")", u"(", u"x", u"\u2212", u"2", u")", u"+", u"x", u"(", u"x", u"\u2212",
               u"1", u")", u"(", u"x", u"\u2212", u"2", u")", u"(", u"x", u"\u2212", u"3", u")", u"."});
  const struct {
    const std::u16string& text;
    int32_t width;
    std::vector<std::u16string> lines;  ///< empty: only that each line after the first starts at an operator
  } cases[] = {
      {cubes,
       512,
       {u"x=S(3,1)x+S(3,2)x(x\u22121)+S(3,3)x(x\u22121)(x\u22122)", u"=x+3x(x\u22121)+x(x\u22121)(x\u22122)."}},
      {cubes, 300, {}},
      {fourths, 512, {}},
      {fourths, 400, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " at " << c.width);
    SLaidOut t(c.text.c_str(), c.width);
    ASSERT_NE(t.root, nullptr);
    auto* node = t.Find<CLineBreakEqnNode>(t.root.get());
    ASSERT_NE(node, nullptr);
    const std::vector<std::u16string> lines = LineTexts(*node);
    // With a single line the loop over later lines would check nothing, so at least two are
    // required.
    ASSERT_GE(lines.size(), 2u);
    if (!c.lines.empty()) {
      EXPECT_TRUE(lines == c.lines);
    }
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_FALSE(lines[i].empty());
      // A minus is not accepted: in these formulas it stands inside parentheses, as in (x−1), so a
      // line starting with it would split a factor.
      EXPECT_TRUE(lines[i][0] == u'=' || lines[i][0] == u'+') << "line " << i << " starts between two factors";
    }
  }
}

}  // namespace

namespace {

// S_BH = (n−1)V/4G_nR ≡ 2πE_BH R/n as writers group it: MathJax 3 (a slash in a row of its own, a
// script's row), MathJax 2 (rows with a class) and with the fence and what it holds in a row. Where
// no break at an operator fits, the line ends between the same two factors in each (the depth of
// the rows chose an end before ")V" in one and inside "GₙR" in another).
TEST_F(LineBreakMathMLTest, AProductBrokenBetweenItsFactorsBreaksAlikeHoweverItsRowsGroupIt) {
  const std::u16string mathjax3 =
      u"<math><msub><mi>S</mi><mrow data-mjx-texclass='ORD'><mi mathvariant='normal'>B</mi><mi mathvariant='normal'>H"
      u"</mi></mrow></msub><mo>=</mo><mo stretchy='false'>(</mo><mi>n</mi><mo>&#x2212;</mo><mn>1</mn>"
      u"<mo stretchy='false'>)</mo><mi>V</mi><mrow data-mjx-texclass='ORD'><mo>/</mo></mrow><mn>4</mn><msub><mi>G</mi>"
      u"<mrow data-mjx-texclass='ORD'><mi>n</mi></mrow></msub><mi>R</mi><mo>&#x2261;</mo><mn>2</mn><mi>&#x3C0;</mi>"
      u"<msub><mi>E</mi><mrow data-mjx-texclass='ORD'><mi mathvariant='normal'>B</mi><mi mathvariant='normal'>H</mi>"
      u"</mrow></msub><mi>R</mi><mrow data-mjx-texclass='ORD'><mo>/</mo></mrow><mi>n</mi></math>";
  const std::u16string mathjax2 =
      u"<math><msub><mi>S</mi><mrow class='MJX-TeXAtom-ORD'><mi mathvariant='normal'>B</mi><mi mathvariant='normal'>H"
      u"</mi></mrow></msub><mo>=</mo><mo stretchy='false'>(</mo><mi>n</mi><mo>&#x2212;</mo><mn>1</mn>"
      u"<mo stretchy='false'>)</mo><mi>V</mi><mrow class='MJX-TeXAtom-ORD'><mo>/</mo></mrow><mn>4</mn><msub><mi>G</mi>"
      u"<mrow class='MJX-TeXAtom-ORD'><mi>n</mi></mrow></msub><mi>R</mi><mo>&#x2261;</mo><mn>2</mn><mi>&#x3C0;</mi>"
      u"<msub><mi>E</mi><mrow class='MJX-TeXAtom-ORD'><mi mathvariant='normal'>B</mi><mi mathvariant='normal'>H</mi>"
      u"</mrow></msub><mi>R</mi><mrow class='MJX-TeXAtom-ORD'><mo>/</mo></mrow><mi>n</mi></math>";
  // The fence and what it holds in a row of their own, as several writers put them.
  std::u16string grouped = mathjax3;
  // A replacement of length 0 is an insertion: the inner row opens just before the first opening
  // parenthesis.
  grouped.replace(grouped.find(u"<mo stretchy='false'>(</mo>"), 0, u"<mrow>");
  // The 5 skips the characters of "</mo>", so the row closes right after the closing parenthesis
  // and before V. The search runs after the first insertion, so its position already allows for
  // the added tag.
  grouped.replace(grouped.find(u"</mo><mi>V</mi>") + 5, 0, u"</mrow>");
  for (const int32_t width : {60, 70, 80, 90, 100, 110, 120}) {
    SCOPED_TRACE(testing::Message() << "at " << width);
    std::vector<std::vector<std::u16string>> broken;
    // The cast gives all three pointers the same const type, which the braced list needs;
    // `grouped` itself is not const.
    for (const std::u16string* text : {&mathjax3, &mathjax2, static_cast<const std::u16string*>(&grouped)}) {
      SLaidOut t(text->c_str(), width);
      ASSERT_NE(t.root, nullptr);
      auto* node = t.Find<CLineBreakEqnNode>(t.root.get());
      ASSERT_NE(node, nullptr);
      broken.push_back(LineTexts(*node));
      // At least four lines are more than the breaks at "=" and "≡" would give, so some line must
      // end inside a product.
      ASSERT_GE(broken.back().size(), 4u) << "the product itself is broken";
    }
    // The first form serves as the reference. Comparing the text of every line catches a break
    // that moved by a single character even when the number of lines is the same.
    EXPECT_TRUE(broken[1] == broken[0]) << "MathJax 2's rows";
    EXPECT_TRUE(broken[2] == broken[0]) << "the fence in a row";
  }
}

}  // namespace
