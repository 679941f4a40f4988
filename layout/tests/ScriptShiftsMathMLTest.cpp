// Tests through MathML text of where TeX's rules set the parts of fractions and scripts: the
// shifts of each style (display, text, cramped), the drops beside a base that is no lone
// character, and the clearances between the parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "layout/base/EqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/dictionaries/TagKeywords.h"

namespace {

using namespace BuilderTesting;

constexpr int32_t kShiftsFont = 32;

/// TeX's parameters of its math fonts in ems, the published values of cmsy10's σ8-σ19 and
/// cmex10's ξ8-ξ12 (the TeXbook's Appendix G names them): the outside measure of where the parts
/// stand.
namespace TeX {
constexpr double kNum1 = 0.676508, kNum2 = 0.393732, kNum3 = 0.443731;
constexpr double kDenom1 = 0.685951, kDenom2 = 0.344841;
constexpr double kSup1 = 0.412892, kSup2 = 0.362892, kSup3 = 0.288889;
constexpr double kSub1 = 0.15, kSub2 = 0.247217;
constexpr double kSupDrop = 0.386108, kSubDrop = 0.05;
constexpr double kDefaultRuleThickness = 0.04;
constexpr double kBigOpSpacing1 = 0.111112, kBigOpSpacing2 = 0.166667, kBigOpSpacing3 = 0.2, kBigOpSpacing4 = 0.6;
}  // namespace TeX

/// `em` ems at a font size in pixels, to the nearest pixel.
int32_t Px(double em, int32_t fontSize) { return static_cast<int32_t>(std::lround(em * fontSize)); }

class ScriptShiftsMathMLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
};

/// The body at 32 px in inline math, or in display math.
std::u16string ShiftsMath(const std::string& body, bool display = false) {
  const std::string text = std::string("<math display='") + (display ? "block" : "inline") +
                           "'><mstyle mathsize='32px'>" + body + "</mstyle></math>";
  return std::u16string(text.begin(), text.end());
}

/// How far below the first element with `from`'s tag the baseline of the `skip`th element with
/// `to`'s tag stands (above: negative).
struct SBaselineDrop {
  const CTagKeyword* from;
  int32_t fromSkip;
  const CTagKeyword* to;
  int32_t toSkip;
};

int32_t BaselineDrop(const STextTree& tree, const SBaselineDrop& d) {
  const CEqnNode* from = tree.Eqn(*d.from, d.fromSkip);
  const CEqnNode* to = tree.Eqn(*d.to, d.toSkip);
  if (from == nullptr || to == nullptr) {
    ADD_FAILURE() << "an element is missing";
    return 0;
  }
  return to->GetBaseline() - from->GetBaseline();
}

TEST_F(ScriptShiftsMathMLTest, AScriptOfALoneCharacterStandsAtItsStylesShift) {
  // A letter's own descent or height moves none of its scripts; the shifts are of the script
  // node's size.
  struct SCase {
    const char* body;
    bool display;
    SBaselineDrop drop;
    double parameter;
    int32_t sign;
  };
  const SCase cases[] = {
      {"<msup><mi>x</mi><mn>2</mn></msup>", false, {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSup2, -1},
      {"<msup><mi>f</mi><mn>2</mn></msup>", false, {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSup2, -1},
      {"<msup><mi>x</mi><mn>2</mn></msup>", true, {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSup1, -1},
      {"<msqrt><msup><mi>x</mi><mn>2</mn></msup></msqrt>", false, {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSup3, -1},
      {"<mover accent='true'><msup><mi>x</mi><mn>2</mn></msup><mo>^</mo></mover>", false,
       {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSup3, -1},
      {"<msub><mi>x</mi><mn>2</mn></msub>", false, {&TagKw::Mi, 0, &TagKw::Mn, 0}, TeX::kSub1, 1},
      {"<msub><mi>j</mi><mi>m</mi></msub>", false, {&TagKw::Mi, 0, &TagKw::Mi, 1}, TeX::kSub1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(ShiftsMath(c.body, c.display).c_str());
    const CEqnNode* script = tree.Eqn(*c.drop.from, c.drop.fromSkip)->GetParent();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(BaselineDrop(tree, c.drop), c.sign * Px(c.parameter, script->GetFontSize()));
  }
}

TEST_F(ScriptShiftsMathMLTest, ASuperscriptInADenominatorOrASubscriptRisesLess) {
  // Cramped with all a cramped part holds, down to a table's cells, which start afresh.
  const struct {
    const char* body;
    double parameter;
  } cases[] = {
      {"<mfrac><mn>1</mn><msup><mi>x</mi><mn>2</mn></msup></mfrac>", TeX::kSup3},
      {"<msub><mi>y</mi><msup><mi>x</mi><mn>2</mn></msup></msub>", TeX::kSup3},
      {"<munder><mi>y</mi><msup><mi>x</mi><mn>2</mn></msup></munder>", TeX::kSup3},
      {"<mmultiscripts><mi>y</mi><msup><mi>x</mi><mn>2</mn></msup><none/></mmultiscripts>", TeX::kSup3},
      {"<mmultiscripts><mi>y</mi><mprescripts/><msup><mi>x</mi><mn>2</mn></msup><none/></mmultiscripts>",
       TeX::kSup3},
      {"<mfrac><mn>1</mn><mrow><mn>2</mn><mo>+</mo><msqrt><msup><mi>x</mi><mn>2</mn></msup></msqrt></mrow></mfrac>",
       TeX::kSup3},
      {"<mfrac><msup><mi>x</mi><mn>2</mn></msup><mn>1</mn></mfrac>", TeX::kSup2},
      {"<mfrac><mn>1</mn><mtable><mtr><mtd><msup><mi>x</mi><mn>2</mn></msup></mtd></mtr></mtable></mfrac>",
       TeX::kSup2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(ShiftsMath(c.body).c_str());
    const CEqnNode* script = tree.Eqn(TagKw::Msup);
    ASSERT_NE(script, nullptr);
    const CEqnNode* base = script->GetFirstChild();
    const CEqnNode* sup = base->GetNext();
    EXPECT_EQ(base->GetBaseline() - sup->GetBaseline(), Px(c.parameter, script->GetFontSize()));
  }
}

TEST_F(ScriptShiftsMathMLTest, BesideABoxScriptsHangTheirDropFromItsEdges) {
  // A row and a large operator are boxes: a superscript's baseline at least its drop below the
  // box's top, a subscript's its drop below the box's bottom.
  for (const char* body : {"<msup><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow><mn>2</mn></msup>",
                           "<msub><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow><mn>2</mn></msub>",
                           "<msub><mo>&#x2211;</mo><mi>k</mi></msub>",
                           // A fence drawn larger than its glyph is a box, alone or in a row.
                           "<msup><mrow><mo minsize='1.623em' maxsize='1.623em'>)</mo></mrow><mn>2</mn></msup>",
                           "<msub><mo minsize='2.047em' maxsize='2.047em'>|</mo><mn>0</mn></msub>"}) {
    SCOPED_TRACE(body);
    STextTree tree(ShiftsMath(body).c_str());
    const bool sup = tree.Eqn(TagKw::Msup) != nullptr;
    const CEqnNode* node = tree.Eqn(sup ? TagKw::Msup : TagKw::Msub);
    ASSERT_NE(node, nullptr);
    const CEqnNode* base = node->GetFirstChild();
    const CEqnNode* script = base->GetNext();
    ASSERT_NE(script, nullptr);
    const int32_t size = script->GetFontSize();
    if (sup) {
      EXPECT_EQ(script->GetBaseline(), base->top + Px(TeX::kSupDrop, size));
    } else {
      EXPECT_EQ(script->GetBaseline(), base->bottom + Px(TeX::kSubDrop, size));
    }
  }
}

/// How far above its base's baseline the script node's first script stands.
int32_t ScriptRise(const char* body) {
  STextTree tree(ShiftsMath(body).c_str());
  const CEqnNode* node = tree.Eqn(TagKw::Msup);
  if (node == nullptr || node->GetFirstChild() == nullptr || node->GetFirstChild()->GetNext() == nullptr) {
    ADD_FAILURE() << "no superscript";
    return 0;
  }
  return node->GetFirstChild()->GetBaseline() - node->GetFirstChild()->GetNext()->GetBaseline();
}

TEST_F(ScriptShiftsMathMLTest, APrimeBesideABoxRisesAsASuperscriptDoes) {
  // A prime is drawn at the base's size on the baseline beside a letter; beside a fenced group
  // it rises above that place as far as a superscript rises above its own place beside a letter.
  const int32_t primeOnLetter = ScriptRise("<msup><mi>f</mi><mo>&#x2032;</mo></msup>");
  const int32_t supOnLetter = ScriptRise("<msup><mi>f</mi><mn>2</mn></msup>");
  for (const char* group : {"<mrow><mo stretchy='false'>(</mo><mi>f</mi><mo>&#x2218;</mo><mi>g</mi>"
                            "<mo stretchy='false'>)</mo></mrow>",
                            "<mrow><mo>[</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>]</mo></mrow>"}) {
    SCOPED_TRACE(group);
    const int32_t prime = ScriptRise(("<msup>" + std::string(group) + "<mo>&#x2032;</mo></msup>").c_str());
    const int32_t sup = ScriptRise(("<msup>" + std::string(group) + "<mn>2</mn></msup>").c_str());
    EXPECT_NEAR(prime - primeOnLetter, sup - supOnLetter, 1);
  }
}

TEST_F(ScriptShiftsMathMLTest, TheScriptsOfAnAccentedLetterStandAsTheLetters) {
  // The accent over the letter moves neither a prime nor a superscript up.
  const struct {
    const char* accented;
    const char* plain;
  } cases[] = {
      {"<msup><mover><mi>x</mi><mo stretchy='false'>&#x2192;</mo></mover><mo>&#x2032;</mo></msup>",
       "<msup><mi>x</mi><mo>&#x2032;</mo></msup>"},
      {"<msup><mover accent='true'><mi>x</mi><mo>^</mo></mover><mn>2</mn></msup>", "<msup><mi>x</mi><mn>2</mn></msup>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accented);
    EXPECT_EQ(ScriptRise(c.accented), ScriptRise(c.plain));
  }
}

TEST_F(ScriptShiftsMathMLTest, ALargeOperatorsLimitsStandAtTeXsSpacingFromIt) {
  // Of an em of the operator's style: the upper limit's baseline at least 0.2 above the
  // operator's top and its bottom 0.111; the lower one's at least 0.6 below the bottom and its
  // top 0.167. The n-ary operators of sets and logic are large operators as the sum is.
  for (const char* op : {"&#x2211;", "&#x222B;", "&#x22C3;", "&#x22C2;", "&#x22C0;", "&#x22C1;", "&#x2A01;", "&#x2A02;",
                         "&#x2A06;", "&#x2A09;"}) {
    SCOPED_TRACE(op);
    STextTree tree(ShiftsMath(std::string("<munderover><mo>") + op +
                                  "</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>",
                              true)
                       .c_str());
    const CEqnNode* node = tree.Eqn(TagKw::Munderover);
    ASSERT_NE(node, nullptr);
    const CEqnNode* base = node->GetFirstChild();
    const CEqnNode* under = base->GetNext();
    const CEqnNode* over = under->GetNext();
    const int32_t size = node->GetFontSize();
    EXPECT_EQ(base->top - over->bottom,
              std::max(Px(TeX::kBigOpSpacing1, size), Px(TeX::kBigOpSpacing3, size) - over->GetDescent()));
    EXPECT_EQ(under->top - base->bottom,
              std::max(Px(TeX::kBigOpSpacing2, size), Px(TeX::kBigOpSpacing4, size) - under->GetAscent()));
  }
}

TEST_F(ScriptShiftsMathMLTest, AnNaryOperatorIsDrawnLargerInDisplayAndItsLimitsMoveBesideItInline) {
  for (const char* op : {"&#x2211;", "&#x22C3;", "&#x22C2;", "&#x22C0;", "&#x2A01;", "&#x2A03;", "&#x2AFF;"}) {
    SCOPED_TRACE(op);
    const std::string body = std::string("<munder><mo>") + op + "</mo><mi>i</mi></munder>";
    STextTree display(ShiftsMath(body, true).c_str());
    STextTree inlined(ShiftsMath(body).c_str());
    const CEqnNode* big = display.Eqn(TagKw::Mo);
    const CEqnNode* small = inlined.Eqn(TagKw::Mo);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_GT(big->bottom - big->top, small->bottom - small->top);
    // Inline the limit is a subscript: it starts right of the operator.
    const CEqnNode* limit = inlined.Eqn(TagKw::Mi);
    ASSERT_NE(limit, nullptr);
    EXPECT_GE(limit->left, small->right - small->GetFontSize() / 4);
  }
}

TEST_F(ScriptShiftsMathMLTest, ALargeOperatorIsItsFontsTextGlyphInTextStyleAndTeXsDisplaySizeInDisplay) {
  // TeX's text-style operator is the font's text glyph; in display the sum and its kin grow
  // by 1.35 and the integral doubles, as MathJax draws them.
  struct SCase {
    const char* op;
    int32_t displayPercent;
  };
  const SCase cases[] = {{"&#x222B;", 200}, {"&#x222C;", 200}, {"&#x222E;", 200},
                         {"&#x2A01;", 135}, {"&#x2A02;", 135}, {"&#x2211;", 135}};
  const auto height = [](const std::string& body, bool display) {
    STextTree tree(ShiftsMath(body, display).c_str());
    const CEqnNode* op = tree.Eqn(TagKw::Mo);
    return op != nullptr ? op->bottom - op->top : 0;
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.op);
    const std::string op = std::string("<mo>") + c.op + "</mo>";
    const int32_t glyph = height(std::string("<mo largeop='false'>") + c.op + "</mo>", false);
    ASSERT_GT(glyph, 0);
    EXPECT_NEAR(height(op, false), glyph, 1);
    EXPECT_NEAR(height(op, true), glyph * c.displayPercent / 100, 2);
  }
}

TEST_F(ScriptShiftsMathMLTest, ScriptsAreFollowedByTeXsScriptSpace) {
  // A relation after a scripted base stands its thick space and the script space after the
  // scripts' ink, in either reading direction, whether the space is the class's or the
  // operator's own.
  struct SCase {
    const char* scripted;
    const char* relation;
    bool rightToLeft;
  };
  const SCase cases[] = {
      {"<msup><mi>x</mi><mn>2</mn></msup>", "<mo>=</mo>", false},
      {"<msub><mi>x</mi><mi>k</mi></msub>", "<mo>=</mo>", false},
      {"<msubsup><mi>x</mi><mi>k</mi><mn>2</mn></msubsup>", "<mo>=</mo>", false},
      {"<msubsup><mo>&#x2211;</mo><mi>k</mi><mi>n</mi></msubsup>", "<mo>=</mo>", false},
      {"<msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup>", "<mo>=</mo>", false},
      {"<mmultiscripts><mi>x</mi><mi>k</mi><none/></mmultiscripts>", "<mo>=</mo>", false},
      {"<msup><mi>x</mi><mn>2</mn></msup>", "<mo lspace='thickmathspace' rspace='thickmathspace'>=</mo>", false},
      {"<msup><mi>x</mi><mn>2</mn></msup>", "<mo>=</mo>", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.scripted) + c.relation);
    const std::string text = std::string("<math") + (c.rightToLeft ? " dir='rtl'" : "") + "><mstyle mathsize='32px'>" +
                             c.scripted + c.relation + "<mi>y</mi></mstyle></math>";
    STextTree tree(std::u16string(text.begin(), text.end()).c_str());
    const CEqnNode* scripted = nullptr;
    for (const CTagKeyword* tag : {&TagKw::Msup, &TagKw::Msub, &TagKw::Msubsup, &TagKw::Mmultiscripts}) {
      if (const CEqnNode* node = tree.Eqn(*tag)) scripted = node;
    }
    const CEqnNode* next = nullptr;
    for (int32_t skip = 0; const CMathMLNode* mo = tree.Find(TagKw::Mo, skip); ++skip) {
      if (mo->GetText().GetLength() == 1 && mo->GetText()[0] == u'=') next = mo->GetEqnNode();
    }
    ASSERT_NE(scripted, nullptr);
    ASSERT_NE(next, nullptr);
    const int32_t space = next->GetRenderAttrPixels(RenderAttr::ThickSpace) +
                          TexLength(scripted->GetFontSize(), TexParam::kScriptSpace);
    if (c.rightToLeft) {
      EXPECT_GE(scripted->left - (next->originX + next->advance), space);
    } else {
      EXPECT_GE(next->originX - scripted->right, space);
    }
  }
}

TEST_F(ScriptShiftsMathMLTest, ASubscriptAndASuperscriptTogetherKeepFourRulesApart) {
  // TeX's 0.16 em is 5 px at 32 px: four rule thicknesses each rounded to a pixel would be 4.
  for (const char* body : {"<msubsup><mi>x</mi><mi>k</mi><mn>2</mn></msubsup>",
                           "<msubsup><mi>x</mi><mi>j</mi><mrow><mo>&#x2032;</mo></mrow></msubsup>",
                           "<msubsup><mi>x</mi><mfrac><mi>a</mi><mi>b</mi></mfrac><mfrac><mi>c</mi><mi>d</mi></mfrac></msubsup>"}) {
    SCOPED_TRACE(body);
    STextTree tree(ShiftsMath(body).c_str());
    const CEqnNode* node = tree.Eqn(TagKw::Msubsup);
    ASSERT_NE(node, nullptr);
    const CEqnNode* base = node->GetFirstChild();
    const CEqnNode* sub = base->GetNext();
    const CEqnNode* sup = sub->GetNext();
    EXPECT_GE(sub->GetBaseline() - base->GetBaseline(), Px(TeX::kSub2, kShiftsFont));
    EXPECT_GE(sub->top - sup->bottom, Px(4 * TeX::kDefaultRuleThickness, kShiftsFont));
  }
}

TEST_F(ScriptShiftsMathMLTest, AFractionsPartsStandAtItsStylesShifts) {
  // Of the style's size, not of the parts' smaller one; small parts never reach the clearances.
  struct SCase {
    const char* body;
    bool display;
    double up, down;
  };
  const SCase cases[] = {
      {"<mfrac><mn>4</mn><mn>5</mn></mfrac>", false, TeX::kNum2, TeX::kDenom2},
      {"<mfrac><mn>4</mn><mn>5</mn></mfrac>", true, TeX::kNum1, TeX::kDenom1},
      {"<mfrac linethickness='0'><mi>n</mi><mi>k</mi></mfrac>", false, TeX::kNum3, TeX::kDenom2},
      {"<mfrac linethickness='0'><mi>n</mi><mi>k</mi></mfrac>", true, TeX::kNum1, TeX::kDenom1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body << (c.display ? " display" : " inline"));
    STextTree tree(ShiftsMath(c.body, c.display).c_str());
    const auto* fraction = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac));
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(fraction->GetBaseline() - fraction->GetNumerator()->GetBaseline(), Px(c.up, kShiftsFont));
    EXPECT_EQ(fraction->GetDenominator()->GetBaseline() - fraction->GetBaseline(), Px(c.down, kShiftsFont));
  }
}

TEST_F(ScriptShiftsMathMLTest, AFractionIsSetInTheStyleOfItsOwnLevelWhereverItStands) {
  // The same fraction at the same level and display style, once inside a script: the same bar,
  // parts and shifts.
  struct SCase {
    const char* alone;
    const char* inScript;
  };
  const SCase cases[] = {
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>",
       "<msup><mi>x</mi><mstyle scriptlevel='0'><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle></msup>"},
      {"<mstyle displaystyle='true'><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle>",
       "<msup><mi>x</mi><mstyle scriptlevel='0' displaystyle='true'><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle>"
       "</msup>"},
      {"<mstyle scriptlevel='1'><mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle>",
       "<msup><mi>x</mi><mfrac><mi>a</mi><mi>b</mi></mfrac></msup>"},
  };
  struct SShape {
    int32_t bar, up, down, partSize;
  };
  auto shape = [](const char* body) {
    // Large enough that a script's bar and a text bar differ by whole pixels.
    const std::string text =
        std::string("<math display='inline'><mstyle mathsize='100px'>") + body + "</mstyle></math>";
    STextTree tree(std::u16string(text.begin(), text.end()).c_str());
    const auto* fraction = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac));
    if (fraction == nullptr || fraction->GetBar() == nullptr) {
      ADD_FAILURE() << "no fraction with a bar";
      return SShape{};
    }
    const CEqnNode& bar = *fraction->GetBar();
    return SShape{bar.bottom - bar.top, fraction->GetBaseline() - fraction->GetNumerator()->GetBaseline(),
                  fraction->GetDenominator()->GetBaseline() - fraction->GetBaseline(),
                  fraction->GetNumerator()->GetFontSize()};
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.inScript);
    const SShape alone = shape(c.alone);
    const SShape inScript = shape(c.inScript);
    EXPECT_EQ(inScript.bar, alone.bar);
    EXPECT_EQ(inScript.up, alone.up);
    EXPECT_EQ(inScript.down, alone.down);
    EXPECT_EQ(inScript.partSize, alone.partSize);
  }
}

}  // namespace
