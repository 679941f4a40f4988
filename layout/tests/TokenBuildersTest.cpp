// Tests of the token builders through MathML text: the style of identifiers, numbers and text
// runs, ms quoting, mfenced separators, and the mo rules (nothing operators, function
// application, stretchiness, large operators, side spaces, the empty operator).

#include "layout/builders/TokenBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"

namespace {

using namespace BuilderTesting;
namespace RA = RenderAttr;

class TokenBuildersTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so all the trees below are built with the same
  // fonts.
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
};

// A single letter gets style 2 by default and a longer name becomes a row without a style of its
// own. fontweight='bold' adds to the default and gives 3, whereas an inherited mathvariant='bold'
// replaces it and gives 1. The infinity sign is a single character too, but no letter, so it gets
// no style.
TEST_F(TokenBuildersTest, IdentifierStyles) {
  struct SCase {
    const char16_t* text;
    bool row;
    int32_t style;  // -1: no CharStyle of its own
  };
  const SCase cases[] = {
      {u"<math><mi>x</mi></math>", false, 2},
      {u"<math><mi>sin</mi></math>", true, -1},
      {u"<math><mi fontweight='bold'>x</mi></math>", false, 3},
      {u"<math><mi mathvariant='normal'>x</mi></math>", false, 0},
      {u"<math><mi>&#x3B1;</mi></math>", false, 2},
      {u"<math><mi>&#x221E;</mi></math>", false, -1},
      {u"<math><mi fontstyle='normal'>x</mi></math>", false, 0},
      {u"<math><mstyle mathvariant='bold'><mi>x</mi></mstyle></math>", false, 1},
  };
  for (const SCase& c : cases) {
    // The trees made with false are checked on their built nodes alone; tests that read positions
    // or widths leave the argument out and look at tree.layout first.
    STextTree tree(c.text, false);
    CEqnNode* mi = tree.Eqn(TagKw::Mi);
    ASSERT_NE(mi, nullptr) << Narrow(c.text);
    EXPECT_EQ(dynamic_cast<CHRowEqnNode*>(mi) != nullptr, c.row) << Narrow(c.text);
    EXPECT_EQ(OwnInt(mi, RA::CharStyle), c.style) << Narrow(c.text);
    EXPECT_TRUE(OwnBool(mi, RA::Identifier)) << Narrow(c.text);
  }
}

// One digit becomes a character node and several become a row, but both must carry the Number
// mark, since code that looks for numbers cannot rely on the node's type.
TEST_F(TokenBuildersTest, NumbersAndTextRuns) {
  STextTree tree(u"<math><mrow><mn>7</mn><mn>42</mn><mtext>&#x5D0;&#x5D1;</mtext><mn>&#x661;&#x662;</mn></mrow></math>",
                 false);
  CEqnNode* one = tree.Eqn(TagKw::Mn);
  CEqnNode* two = tree.Eqn(TagKw::Mn, 1);
  ASSERT_NE(dynamic_cast<CCharEqnNode*>(one), nullptr);
  EXPECT_TRUE(OwnBool(one, RA::Number));
  ASSERT_NE(dynamic_cast<CHRowEqnNode*>(two), nullptr);
  EXPECT_TRUE(OwnBool(two, RA::Number));
  // The row answers with the class of a digit, so a number of several digits is spaced like a
  // single one.
  EXPECT_EQ(two->GetEffectiveSpacingClass(0), SpacingClass::kDigit);
  EXPECT_EQ(ChildCodes(two), u"42");
  // A Hebrew run reads backwards; Arabic-Indic digits keep their order.
  EXPECT_EQ(ChildCodes(tree.Eqn(TagKw::Mtext)), u"\u05D1\u05D0");
  // Text runs carry the Identifier mark as well, just as mi elements do.
  EXPECT_TRUE(OwnBool(tree.Eqn(TagKw::Mtext), RA::Identifier));
  EXPECT_EQ(ChildCodes(tree.Eqn(TagKw::Mn, 2)), u"\u0661\u0662");
}

// A quote inside the text gets a backslash when it matches the closing quote in use: a"b is shown
// as "a\"b" with the default quotes, and a]b as [a\]b] when the quotes are brackets. The second
// case has the inner quote directly before the closing one, where the two could be confused.
TEST_F(TokenBuildersTest, MsQuotesItsTextAndEscapesTheQuotesInside) {
  struct SCase {
    const char16_t* text;
    const char16_t* shown;
  };
  const SCase cases[] = {
      {u"<math><ms>a\"b</ms></math>", u"\"a\\\"b\""},
      {u"<math><ms>ab\"</ms></math>", u"\"ab\\\"\""},
      {u"<math><ms lquote='' rquote=''>a\"b</ms></math>", u"a\"b"},
      {u"<math><ms lquote='[' rquote=']'>a]b</ms></math>", u"[a\\]b]"},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text, false);
    EXPECT_EQ(ChildCodes(tree.Eqn(TagKw::Ms)), c.shown) << Narrow(c.text);
    // The element keeps the text it was written with.
    EXPECT_EQ(tree.Find(TagKw::Ms)->GetText().View().find(u'\\'), std::u16string_view::npos);
  }
}

TEST_F(TokenBuildersTest, MfencedRepeatsItsLastSeparator) {
  // Blanks in the separator list do not count, so it holds a comma and a semicolon. Four items
  // need three separators, and the last one is used again for the third gap.
  STextTree tree(u"<math><mfenced separators=', ;'><mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi></mfenced></math>", false);
  EXPECT_EQ(ChildCodes(tree.Eqn(TagKw::Mfenced)), u"(a,b;c;d)");
  // No separators are given here, so the comma is used. In reading order from the right the
  // closing bracket comes first on the left, and mirroring turns it into an opening one.
  STextTree rtl(u"<math><mstyle dir='rtl'><mfenced open='[' close=']'><mi>a</mi><mi>b</mi></mfenced></mstyle></math>",
                false);
  // Reversed, and each fence mirrored.
  EXPECT_EQ(ChildCodes(rtl.Eqn(TagKw::Mfenced)), u"[b,a]");
}

// After a function name the operator gets a node of its own when a plain token follows. When a
// parenthesis follows, no node is built and the mark goes to the node of the name instead. After a
// number or a single letter, neither happens.
TEST_F(TokenBuildersTest, FunctionApplicationDependsOnItsNeighbours) {
  struct SCase {
    const char16_t* text;
    bool built;
    bool onPrevious;
  };
  const SCase cases[] = {
      {u"<math><mrow><mi>ln</mi><mo>&#x2061;</mo><mi>x</mi></mrow></math>", true, false},
      {u"<math><mrow><mi>ln</mi><mo>&#x2061;</mo><mn>2</mn></mrow></math>", true, false},
      {u"<math><mrow><mi>ln</mi><mo>&#x2061;</mo><mo>(</mo><mi>x</mi><mo>)</mo></mrow></math>", false, true},
      // Nor is a number: nothing marks it.
      {u"<math><mrow><mn>2</mn><mo>&#x2061;</mo><mi>x</mi></mrow></math>", false, false},
      // A letter is no function name: the application after it is nothing.
      {u"<math><mrow><mi>f</mi><mo>&#x2061;</mo><mi>x</mi></mrow></math>", false, false},
      {u"<math><mrow><mi>f</mi><mo>&#x2061;</mo><mo>(</mo><mi>x</mi><mo>)</mo></mrow></math>", false, false},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text, false);
    // The first mo in the tree is the function application in all these cases, as the parentheses
    // come after it.
    CMathMLNode* mo = tree.Find(TagKw::Mo);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->GetEqnNode() != nullptr, c.built) << Narrow(c.text);
    if (c.built) {
      EXPECT_TRUE(OwnBool(mo->GetEqnNode(), RA::FunctionApplication));
    }
    // Checked for all cases, so a mark that lands on both nodes, or on a number or letter, fails
    // too.
    EXPECT_EQ(OwnBool(mo->GetPrevious()->GetEqnNode(), RA::FunctionApplication), c.onPrevious) << Narrow(c.text);
  }
  // After a single letter the application built nothing in the cases above. Here it has an lspace,
  // and a node is expected that can carry this space as well as the function application mark.
  STextTree spaced(u"<math><mrow><mi>f</mi><mo lspace='1em'>&#x2061;</mo><mo>(</mo></mrow></math>", false);
  // Built as an invisible times that still applies a function.
  CEqnNode* mo = spaced.Eqn(TagKw::Mo);
  ASSERT_NE(mo, nullptr);
  EXPECT_TRUE(OwnBool(mo, RA::FunctionApplication));
  EXPECT_FALSE(mo->Has(RA::InvisibleTimes));
  EXPECT_TRUE(mo->Has(RA::LeftSideSpace));
}

// An operator that may not exceed its normal size has no room to stretch, so maxsize of 1 or 1em
// has the same effect as stretchy='false'. With 2 the parenthesis stays stretchy.
TEST_F(TokenBuildersTest, AMaximumSizeOfOneTurnsStretchingOff) {
  struct SCase {
    const char16_t* text;
    bool stretchy;
  };
  const SCase cases[] = {
      {u"<math><mo>(</mo></math>", true},
      {u"<math><mo maxsize='1'>(</mo></math>", false},
      {u"<math><mo maxsize='1em'>(</mo></math>", false},
      {u"<math><mo maxsize='2'>(</mo></math>", true},
      {u"<math><mo stretchy='false'>(</mo></math>", false},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text, false);
    // The options are read straight from the element, without going through the built node.
    EXPECT_EQ(CRenderTreeMoBuilder::ReadCharOptions(*tree.Find(TagKw::Mo)).stretchy, c.stretchy) << Narrow(c.text);
  }
}

// The same sum sign gets a font size of 135 in display style and 100 inline. Of the two plus
// signs, the one with an lspace gets a LeftSideSpace of its own; the other must not, so that its
// space can still follow from its class.
TEST_F(TokenBuildersTest, OperatorSizesAndSpaces) {
  STextTree display(u"<math display='block'><mrow><mo>&#x2211;</mo><mo lspace='0.5em'>+</mo><mo>+</mo></mrow></math>",
                    false);
  STextTree inline_(u"<math display='inline'><mo>&#x2211;</mo></math>", false);
  const CRenderAttrValue* big = display.Eqn(TagKw::Mo)->Find(RA::FontSize);
  ASSERT_NE(big, nullptr);
  EXPECT_DOUBLE_EQ(big->value.GetNumber(), 135);
  EXPECT_DOUBLE_EQ(inline_.Eqn(TagKw::Mo)->Find(RA::FontSize)->value.GetNumber(), 100);
  EXPECT_TRUE(OwnBool(display.Eqn(TagKw::Mo), RA::LargeOp));
  EXPECT_TRUE(display.Eqn(TagKw::Mo, 1)->Has(RA::LeftSideSpace));
  EXPECT_FALSE(display.Eqn(TagKw::Mo, 2)->Has(RA::LeftSideSpace));
  // The marks for an operator and its precedence do not depend on size or spacing, so the sum sign
  // and both plus signs carry them.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(OwnBool(display.Eqn(TagKw::Mo, i), RA::Operator));
    EXPECT_TRUE(display.Eqn(TagKw::Mo, i)->Has(RA::Precedence));
  }
}

TEST_F(TokenBuildersTest, AnOperatorIsSpacedByTheClassItsRecordAndCharacterDecide) {
  // The class of the red operator's node, before its row demotes a binary one by its neighbours.
  namespace SC = SpacingClass;
  struct SCase {
    const char16_t* text;
    int32_t spacingClass;
  };
  // Wraps the case in a row and checks one operator of it. A failed ASSERT leaves just this
  // lambda, so the remaining cases still run.
  const auto expect = [](const SCase& c) {
    const std::u16string text = std::u16string(u"<math><mrow>") + c.text + u"</mrow></math>";
    STextTree tree(text.c_str(), false);
    const CMathMLNode* red = nullptr;
    // A case may contain several mo elements, and the colour serves to mark the one under test.
    // The search ends at the first coloured mo or when there are no more, in which case red stays
    // null and the check below fails.
    for (int32_t i = 0; red == nullptr && tree.Find(TagKw::Mo, i) != nullptr; ++i) {
      if (tree.Find(TagKw::Mo, i)->GetOwnAttributes().Find(&Ulvo::AttrKw::Mathcolor)) red = tree.Find(TagKw::Mo, i);
    }
    ASSERT_NE(red, nullptr) << Narrow(text.c_str());
    ASSERT_NE(red->GetEqnNode(), nullptr) << Narrow(text.c_str());
    EXPECT_EQ(red->GetEqnNode()->GetEffectiveSpacingClass(CEqnNode::kLeftSide), c.spacingClass) << Narrow(text.c_str());
  };
  // Several characters: the first's class, the one operator a spelling names, a name's.
  for (const SCase& c : {SCase{u"<mi>a</mi><mo mathcolor='red'>:=</mo><mi>b</mi>", SC::kRelation},
                         SCase{u"<mi>a</mi><mo mathcolor='red'>++</mo><mi>b</mi>", SC::kBinary},
                         SCase{u"<mi>a</mi><mo mathcolor='red'>&lt;=</mo><mi>b</mi>", SC::kRelation},
                         SCase{u"<mi>a</mi><mo mathcolor='red'>mod</mo><mi>b</mi>", SC::kLargeOperator},
                         SCase{u"<mo mathcolor='red'>&#x2207;&#xD7;</mo><mi>E</mi>", SC::kLargeOperator}}) {
    expect(c);
  }
  // Where the row has other operators, they set up the situation: in the sin case the first mo
  // applies the function and the red minus follows it, which makes it a sign, while the plus in
  // the same place stays binary.
  const SCase single[] = {
      // A stop by its record, a comma by its character.
      {u"<mi>y</mi><mo>=</mo><mn>2</mn><mo mathcolor='red'>.</mo>", SC::kPunctuation},
      {u"<mi>a</mi><mo mathcolor='red'>,</mo><mi>b</mi>", SC::kPunctuation},
      // Ordinary symbols are inner ones, but those that set tight.
      {u"<mi>a</mi><mo mathcolor='red'>#</mo><mi>b</mi>", SC::kInner},
      {u"<mn>1</mn><mo mathcolor='red'>/</mo><mn>2</mn>", SC::kOrdinary},
      {u"<mi>n</mi><mo mathcolor='red'>!</mo>", SC::kOrdinary},
      // A minus that begins what a function applies to is its sign; a plus there begins nothing.
      {u"<mi>sin</mi><mo>&#x2061;</mo><mo mathcolor='red'>&#x2212;</mo><mi>x</mi>", SC::kSign},
      {u"<mi>ZF</mi><mo>&#x2061;</mo><mo mathcolor='red'>+</mo><mi>AC</mi>", SC::kBinary},
      // A large operator the element makes one keeps that class.
      {u"<mo mathcolor='red' largeop='true'>&#xD7;</mo><mi>x</mi>", SC::kLargeOperator},
  };
  for (const SCase& c : single) expect(c);
}

// Both operators show nothing, but they are treated differently: the empty mo still gets a marked
// node, whereas the one with U+EF41 gets none. The row therefore has three children: a, the empty
// operator and b.
TEST_F(TokenBuildersTest, EmptyAndNothingOperators) {
  STextTree tree(u"<math><mrow><mi>a</mi><mo></mo><mo>&#xEF41;</mo><mi>b</mi></mrow></math>", false);
  CEqnNode* empty = tree.Eqn(TagKw::Mo);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(OwnBool(empty, RA::Operator));
  EXPECT_TRUE(empty->Has(RA::Precedence));
  EXPECT_EQ(tree.Eqn(TagKw::Mo, 1), nullptr);
  EXPECT_EQ(tree.Eqn(TagKw::Mrow)->GetChildCount(), 3u);
}

TEST_F(TokenBuildersTest, AnOperatorWithTheOverlayThatNegatesItIsLaidOutAsTheNegatedOne) {
  // Written with the overlay, in the operator's mo or in one of its own; the same with the
  // negated character. The number after the relation stands where it would.
  struct SCase {
    const char16_t* written;
    const char16_t* negated;
  };
  const SCase cases[] = {
      {u"<mo>&#x2261;&#x338;</mo>", u"<mo>&#x2262;</mo>"},
      {u"<mo>&#x2261;</mo><mo>&#x338;</mo>", u"<mo>&#x2262;</mo>"},
      {u"<mo>=&#x338;</mo>", u"<mo>&#x2260;</mo>"},
      // Without a character of its own, the negation of ≪ is spaced as ≪ is.
      {u"<mo>&#x226A;&#x338;</mo>", u"<mo>&#x226A;</mo>"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.written));
    int32_t x[2] = {0, 0};
    int32_t operators[2] = {0, 0};
    // Round 0 builds the spelling with the overlay and round 1 the reference. Both are laid out
    // fully, since the comparison rests on positions.
    for (int k = 0; k < 2; ++k) {
      const std::u16string text = std::u16string(u"<math><mrow><mi>a</mi>") + (k == 0 ? c.written : c.negated) +
                                  u"<mn>0</mn></mrow></math>";
      STextTree tree(text.c_str());
      ASSERT_NE(tree.layout, nullptr);
      // The number comes right after the relation, so its position adds up the relation's width
      // and the space on both sides; a difference in any of these would usually show here.
      x[k] = tree.Eqn(TagKw::Mn)->originX;
      // Counts all nodes of the row, including a and 0. For the overlay in its own mo, an extra
      // node would make the count 4 instead of 3.
      operators[k] = static_cast<int32_t>(tree.Eqn(TagKw::Mrow)->GetChildCount());
    }
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(operators[0], operators[1]) << "the overlay alone builds nothing";
  }
}

// Building the invisible multiplication sign involves a look-up that must not leave anything
// behind in the MathML tree. The elements are counted, not the built nodes: the row must still
// hold a, the operator and b.
TEST_F(TokenBuildersTest, TheMultiplicationSignLookUpLeavesTheTreeAsItWas) {
  STextTree tree(u"<math><mrow><mi>a</mi><mo>&#x2062;</mo><mi>b</mi></mrow></math>", false);
  CMathMLNode* row = tree.Find(TagKw::Mo)->GetParent();
  size_t count = 0;
  for (CMathMLNode* child = row->GetFirstChild(); child != nullptr; child = child->GetNext()) ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_NE(tree.Eqn(TagKw::Mo), nullptr);
}

// Checks that a mix of token kinds gets through the full layout with real fonts. Widths are just
// required to be positive, because exact values would tie the test to the font files.
TEST_F(TokenBuildersTest, TokensLayOutWithTheShippedFonts) {
  STextTree tree(u"<math><mrow><mi>x</mi><mo>=</mo><mn>12</mn><mtext>ab</mtext><ms>q</ms></mrow></math>");
  ASSERT_NE(tree.layout, nullptr);
  EXPECT_GT(tree.layout->advance, 0);
  EXPECT_GT(tree.Eqn(TagKw::Mi)->advance, 0);
}

}  // namespace
