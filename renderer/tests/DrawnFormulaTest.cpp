// Tests of what real formulas look like in the PNG image at 24 pt and 96 dpi, measured on the ink
// of elements painted in their own colour: fences after a stretch they gave up, horizontal
// arrows in tall rows, table rows without spacing, percentage sizes of scripts, the space around
// function names, the spacing of the solidus, the colon and nabla, and italic operators.

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnFormulaTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnFormulaTest, AFenceIsItsGlyphInItsOwnPlaceOrALargerOneCentredOnTheAxis) {
  // The blue letter stands on the baseline; the green minus marks the axis.
  const char* const contents[] = {
      "<msqrt><mrow><mn>3</mn><mo>/</mo><mn>2</mn></mrow></msqrt><mo>+</mo><mi mathcolor='blue'>ε</mi>",
      "<mi mathcolor='blue'>x</mi><mo>∈</mo><mi>A</mi><mo>∣</mo><msup><mi>x</mi><mn>2</mn></msup><mo>&lt;</mo><mn>2</mn>",
  };
  for (const char* fences : {"()", "{}"}) {
    const std::string open(1, fences[0]), close(1, fences[1]);
    const auto fenced = [&](const std::string& content) {
      return "<mrow><mo mathcolor='red'>" + open + "</mo>" + content + "<mo>" + close +
             "</mo></mrow><mo mathcolor='#00ff00'>−</mo>";
    };
    const ImageTestSupport::SPixels plain = Draw(fenced("<mi mathcolor='blue'>x</mi>"));
    const SInkBox plainFence = Ink(plain, EInk::kRed);
    const SInkBox plainLetter = Ink(plain, EInk::kBlue);
    for (const char* content : contents) {
      SCOPED_TRACE(open + content);
      const ImageTestSupport::SPixels pixels = Draw(fenced(content));
      const SInkBox fence = Ink(pixels, EInk::kRed);
      const SInkBox letter = Ink(pixels, EInk::kBlue);
      const SInkBox axis = Ink(pixels, EInk::kGreen);
      ASSERT_FALSE(fence.Empty() || letter.Empty() || axis.Empty());
      EXPECT_TRUE(InkClearOfTopAndBottom(pixels));
      EXPECT_GE(fence.Height(), plainFence.Height());
      if (fence.Height() == plainFence.Height()) {
        EXPECT_EQ(fence.bottom - letter.bottom, plainFence.bottom - plainLetter.bottom);
      } else {
        EXPECT_NEAR(fence.Middle2(), axis.Middle2(), 2);
      }
    }
  }
}

TEST_F(DrawnFormulaTest, AFenceAroundScriptsGrowsOnlyAsFarAsTheirInkNeeds) {
  // The red fence about blue letters with scripts, the green minus on the axis: the fence is no
  // larger than one held to twice the ink's larger distance from the axis (a typesetter's
  // delimiters cover 901/1000 of that, or all but 5 pt), with no overhang beyond it.
  for (const char* content :
       {"<msub><mi mathcolor='blue'>j</mi><mrow><mi mathcolor='blue'>ν</mi><mo mathcolor='blue'>,</mo>"
        "<mi mathcolor='blue'>m</mi></mrow></msub>",
        "<msub><mi mathcolor='blue'>a</mi><msub><mi mathcolor='blue'>k</mi><mi mathcolor='blue'>j</mi></msub></msub>",
        "<msubsup><mi mathcolor='blue'>x</mi><mi mathcolor='blue'>i</mi><mn mathcolor='blue'>2</mn></msubsup>"}) {
    SCOPED_TRACE(content);
    const ImageTestSupport::SPixels pixels = Draw(std::string("<mi>J</mi><mrow><mo mathcolor='red'>(</mo>") + content +
                                                  "<mo>)</mo></mrow><mo mathcolor='#00ff00'>−</mo>");
    const SInkBox fence = Ink(pixels, EInk::kRed);
    const SInkBox ink = Ink(pixels, EInk::kBlue);
    const SInkBox axis = Ink(pixels, EInk::kGreen);
    ASSERT_FALSE(fence.Empty() || ink.Empty() || axis.Empty());
    const int reach2 = 2 * std::max(axis.Middle2() - 2 * ink.top, 2 * ink.bottom - axis.Middle2());
    const std::string held = std::to_string((reach2 + 1) / 2) + "px";
    const SInkBox fixed = Ink(Draw("<mrow><mo mathcolor='red' minsize='" + held + "' maxsize='" + held +
                                   "'>(</mo><mn>4</mn></mrow>"),
                              EInk::kRed);
    ASSERT_FALSE(fixed.Empty());
    EXPECT_LE(fence.Height(), fixed.Height());
  }
}

TEST_F(DrawnFormulaTest, HorizontalArrowsKeepTheirHeightInATallRowAndSitOnTheAxis) {
  for (const char* arrow : {"↦", "↪"}) {
    for (const char* after :
         {"<mi>B</mi>", "<mfrac><mi>a</mi><mi>b</mi></mfrac>", "<msqrt><mfrac><mi>a</mi><mi>b</mi></mfrac></msqrt>"}) {
      SCOPED_TRACE(std::string(arrow) + after);
      const ImageTestSupport::SPixels pixels = Draw("<mi mathcolor='blue'>A</mi><mo mathcolor='red'>" +
                                                    std::string(arrow) + "</mo>" + after +
                                                    "<mo mathcolor='#00ff00'>−</mo>");
      const SInkBox a = Ink(pixels, EInk::kBlue);
      const SInkBox drawn = Ink(pixels, EInk::kRed);
      const SInkBox axis = Ink(pixels, EInk::kGreen);
      ASSERT_FALSE(a.Empty() || drawn.Empty() || axis.Empty());
      EXPECT_TRUE(InkClearOfTopAndBottom(pixels));
      EXPECT_LT(drawn.Height(), a.Height());
      EXPECT_LE(drawn.bottom, a.bottom);
      EXPECT_NEAR(drawn.Middle2(), axis.Middle2(), 3);
    }
  }
}

TEST_F(DrawnFormulaTest, TableRowsWithoutSpacingDoNotTouch) {
  for (const char* spacing : {"0pt", "0ex"}) {
    SCOPED_TRACE(spacing);
    const ImageTestSupport::SPixels pixels =
        Draw(std::string("<mtable rowspacing='") + spacing +
             "'><mtr><mtd><msub><mi mathcolor='red'>j</mi><mn mathcolor='red'>1</mn></msub></mtd></mtr>"
             "<mtr><mtd><mi mathcolor='blue'>m</mi></mtd></mtr><mtr><mtd><mi mathcolor='#00ff00'>M</mi></mtd></mtr></mtable>");
    const SInkBox upper = Ink(pixels, EInk::kRed);
    const SInkBox middle = Ink(pixels, EInk::kBlue);
    const SInkBox lower = Ink(pixels, EInk::kGreen);
    ASSERT_FALSE(upper.Empty() || middle.Empty() || lower.Empty());
    EXPECT_GT(middle.top - upper.bottom, 1);
    EXPECT_GT(lower.top - middle.bottom, 1);
  }
}

TEST_F(DrawnFormulaTest, APercentageSizeOfAScriptIsOfTheScriptSize) {
  const auto script = [&](const char* size) {
    return Ink(Draw(std::string("<msup><mi mathcolor='blue'>x</mi><mi mathcolor='red'") + size + ">n</mi></msup>"),
               EInk::kRed);
  };
  const SInkBox reduced = script("");
  const SInkBox grown = script(" mathsize='142%'");
  const SInkBox halved = script(" mathsize='50%'");
  ASSERT_FALSE(reduced.Empty() || grown.Empty() || halved.Empty());
  EXPECT_NEAR(grown.Height(), reduced.Height() * 1.42, 1.5);
  EXPECT_NEAR(halved.Height(), reduced.Height() * 0.5, 1.5);
}

/// The blank columns between the ink of the blue element and the red one after it.
int GapBetween(const SInkBox& before, const SInkBox& after) { return after.left - before.right; }

TEST_F(DrawnFormulaTest, AFunctionNameIsSpacedFromAnOrdinaryBeforeItAndAnUnfencedArgument) {
  // Each case: blue, then red, with a thin space (5 px at 24 pt) expected between them; the
  // reference is the same pair with a letter in place of the function.
  const struct {
    const char* spaced;
    const char* tight;
  } cases[] = {
      {"<mn mathcolor='blue'>2</mn><mo>⁢</mo><mi mathcolor='red'>sin</mi><mo>⁡</mo><mi>u</mi>",
       "<mn mathcolor='blue'>2</mn><mo>⁢</mo><mi mathcolor='red'>s</mi>"},
      {"<mrow><mi mathcolor='blue'>ln</mi><mo>⁡</mo><mrow><mi mathcolor='red'>tan</mi><mo>⁡</mo><mi>x</mi></mrow></mrow>",
       "<mrow><mi mathcolor='blue'>n</mi><mrow><mi mathcolor='red'>t</mi></mrow></mrow>"},
      {"<mrow><msup><mi mathcolor='blue'>cos</mi><mn mathcolor='blue'>2</mn></msup><mo>⁡</mo><mi mathcolor='red'>u</mi></mrow>",
       "<mrow><msup><mi mathcolor='blue'>s</mi><mn mathcolor='blue'>2</mn></msup><mi mathcolor='red'>u</mi></mrow>"},
      {"<mrow><mo mathcolor='blue'>)</mo><mi mathcolor='red'>sin</mi><mo>⁡</mo><mi>x</mi></mrow>",
       "<mrow><mo mathcolor='blue'>)</mo><mi mathcolor='red'>s</mi></mrow>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spaced);
    const ImageTestSupport::SPixels spaced = Draw(c.spaced);
    const ImageTestSupport::SPixels tight = Draw(c.tight);
    EXPECT_GE(GapBetween(Ink(spaced, EInk::kBlue), Ink(spaced, EInk::kRed)),
              GapBetween(Ink(tight, EInk::kBlue), Ink(tight, EInk::kRed)) + 4);
  }
  // A fenced argument stays tight.
  const ImageTestSupport::SPixels fenced =
      Draw("<mrow><mi mathcolor='blue'>sin</mi><mo>⁡</mo><mrow><mo mathcolor='red'>(</mo><mi>x</mi><mo>)</mo></mrow></mrow>");
  const ImageTestSupport::SPixels letter =
      Draw("<mrow><mi mathcolor='blue'>n</mi><mrow><mo mathcolor='red'>(</mo><mi>x</mi><mo>)</mo></mrow></mrow>");
  EXPECT_EQ(GapBetween(Ink(fenced, EInk::kBlue), Ink(fenced, EInk::kRed)),
            GapBetween(Ink(letter, EInk::kBlue), Ink(letter, EInk::kRed)));
}

TEST_F(DrawnFormulaTest, TheSolidusSetsTightTheColonIsARelationAndACrossAfterNablaIsBinary) {
  // Blue, red, green in a row: the gaps before and after the red operator.
  const auto gaps = [&](const std::string& left, const std::string& op, const std::string& right) {
    const ImageTestSupport::SPixels pixels = Draw(left + "<mo mathcolor='red'>" + op + "</mo>" + right);
    const SInkBox l = Ink(pixels, EInk::kBlue), o = Ink(pixels, EInk::kRed), r = Ink(pixels, EInk::kGreen);
    return std::pair<int, int>{GapBetween(l, o), GapBetween(o, r)};
  };
  const std::string one = "<mn mathcolor='blue'>1</mn>", two = "<mn mathcolor='#00ff00'>2</mn>";
  // As tight as the same operator without spaces.
  const auto solidus = gaps(one, "/", two);
  const ImageTestSupport::SPixels ordinary = Draw(one + "<mo mathcolor='red' lspace='0' rspace='0'>/</mo>" + two);
  const SInkBox o = Ink(ordinary, EInk::kRed);
  EXPECT_EQ(solidus.first, GapBetween(Ink(ordinary, EInk::kBlue), o));
  EXPECT_EQ(solidus.second, GapBetween(o, Ink(ordinary, EInk::kGreen)));

  const std::string f = "<mi mathcolor='blue'>f</mi>", a = "<mi mathcolor='#00ff00'>A</mi>";
  const auto colon = gaps(f, ":", a);
  const auto equals = gaps(f, "=", a);
  EXPECT_NEAR(colon.first, equals.first, 2);
  EXPECT_NEAR(colon.second, equals.second, 2);

  const auto cross = gaps("<mo mathcolor='blue'>∇</mo>", "×", "<mi mathcolor='#00ff00'>E</mi>");
  const auto crossAfterLetter = gaps("<mi mathcolor='blue'>D</mi>", "×", "<mi mathcolor='#00ff00'>E</mi>");
  EXPECT_GE(cross.first, 5);
  EXPECT_NEAR(cross.second, crossAfterLetter.second, 1);
}

TEST_F(DrawnFormulaTest, ASetMinusIsAFullBackslash) {
  // As TeX's \setminus: the red mark rises above the blue capitals and reaches a fifth of an em
  // (32 px at 24 pt) below their baseline, in every spelling.
  for (const char* op : {"&#x2216;", "&setminus;", "&Backslash;"}) {
    SCOPED_TRACE(op);
    const ImageTestSupport::SPixels pixels =
        Draw(std::string("<mi mathcolor='blue'>A</mi><mo mathcolor='red'>") + op + "</mo><mi mathcolor='blue'>B</mi>");
    const SInkBox letters = Ink(pixels, EInk::kBlue), mark = Ink(pixels, EInk::kRed);
    ASSERT_FALSE(letters.Empty() || mark.Empty());
    EXPECT_LE(mark.top, letters.top);
    EXPECT_GE(mark.bottom, letters.bottom + 32 / 5);
  }
}

TEST_F(DrawnFormulaTest, AHyphenAmongOtherCharactersIsAHyphenAndANumbersIsAMinus) {
  // The red token drawn as the other one of each pair, alone between letters.
  const auto box = [this](const std::string& token) {
    return Ink(Draw("<mi>a</mi><mo>+</mo>" + token + "<mo>+</mo><mi>b</mi>"), EInk::kRed);
  };
  const char* const pairs[][2] = {
      {"<mo mathcolor='red'>n-k</mo>", "<mtext mathcolor='red'>n-k</mtext>"},
      {"<mo mathcolor='red'>--</mo>", "<mtext mathcolor='red'>--</mtext>"},
      {"<mi mathcolor='red'>x-ray</mi>", "<mi mathcolor='red'>x&#x2010;ray</mi>"},
      {"<mn mathcolor='red'>-1</mn>", "<mn mathcolor='red'>&#x2212;1</mn>"},
      {"<mo mathcolor='red'>-</mo>", "<mo mathcolor='red'>&#x2212;</mo>"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    const SInkBox drawn = box(pair[0]), expected = box(pair[1]);
    ASSERT_FALSE(drawn.Empty() || expected.Empty());
    EXPECT_EQ(drawn.right - drawn.left, expected.right - expected.left);
    EXPECT_EQ(drawn.top, expected.top);
    EXPECT_EQ(drawn.bottom, expected.bottom);
  }
}

TEST_F(DrawnFormulaTest, AnOperatorWithoutAnItalicFormIsDrawnAsThePlainOperator) {
  // The red operator between letters, styled and plain: italic as its own variant or one it
  // inherits is drawn as the operator without it, bold italic as bold; a name of letters keeps
  // its italic.
  const auto box = [this](const std::string& op) { return Ink(Draw("<mi>a</mi>" + op + "<mi>b</mi>"), EInk::kRed); };
  const char* const pairs[][2] = {
      {"<mo mathvariant='italic' mathcolor='red'>=</mo>", "<mo mathcolor='red'>=</mo>"},
      {"<mo mathvariant='italic' mathcolor='red'>&#x2212;</mo>", "<mo mathcolor='red'>&#x2212;</mo>"},
      {"<mo mathvariant='italic' mathcolor='red'>+</mo>", "<mo mathcolor='red'>+</mo>"},
      {"<mo mathvariant='italic' mathcolor='red'>(</mo>", "<mo mathcolor='red'>(</mo>"},
      {"<mo mathvariant='italic' mathcolor='red'>)</mo>", "<mo mathcolor='red'>)</mo>"},
      {"<mstyle mathvariant='italic'><mo mathcolor='red'>+</mo></mstyle>", "<mo mathcolor='red'>+</mo>"},
      {"<mo mathvariant='bold-italic' mathcolor='red'>+</mo>", "<mo mathvariant='bold' mathcolor='red'>+</mo>"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    const SInkBox styled = box(pair[0]);
    const SInkBox plain = box(pair[1]);
    ASSERT_FALSE(styled.Empty() || plain.Empty());
    EXPECT_TRUE(styled == plain);
  }
  EXPECT_FALSE(box("<mo mathvariant='italic' mathcolor='red'>sin</mo>") == box("<mo mathcolor='red'>sin</mo>"));
}

}  // namespace
