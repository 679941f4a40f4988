// Tests of how far stretchy operators grow in the PNG image at 24 pt and 96 dpi, measured on the
// ink of elements painted in their own colour: fences against the delimiter rule for what they
// enclose, and a minimum size that no stretch asks for.

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>

#include "layout/tests/DelimiterRule.h"
#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnStretchyTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  /// The red fence's height and the least height the delimiter rule gives a fence about the blue
  /// ink, with the green minus on the axis, in pixels; zeros when one is not drawn.
  static std::pair<int, double> FenceAndRuleLeast(const ImageTestSupport::SPixels& pixels) {
    const SInkBox fence = Ink(pixels, EInk::kRed), ink = Ink(pixels, EInk::kBlue), axis = Ink(pixels, EInk::kGreen);
    if (fence.Empty() || ink.Empty() || axis.Empty()) return {0, 0};
    return {fence.Height(), Ulvo::Testing::DelimiterRuleLeast((axis.Middle2() - 2 * ink.top) / 2.0,
                                                              (2 * ink.bottom - axis.Middle2()) / 2.0)};
  }
};

TEST_F(DrawnStretchyTest, AFenceReachesWhatTheDelimiterRuleAsksOfItsContent) {
  // The red fences about blue content, the green minus on the axis: at least the rule's height.
  const char* const contents[] = {
      "<msup><mi mathcolor='blue'>x</mi><mn mathcolor='blue'>2</mn></msup>",
      "<msup><mi mathcolor='blue'>e</mi><mrow><mo mathcolor='blue'>−</mo><mi mathcolor='blue'>t</mi></mrow></msup>",
      "<msup><mi mathcolor='blue'>f</mi><mo mathcolor='blue'>′</mo></msup><mo mathcolor='blue'>+</mo><mi "
      "mathcolor='blue'>c</mi>",
      "<mover><mi mathcolor='blue'>x</mi><mo mathcolor='blue'>˙</mo></mover>",
      // Subscripts ask more than the own glyph of a fence reaches, but less than the room its box
      // makes about the axis.
      "<msub><mi mathcolor='blue'>x</mi><mi mathcolor='blue'>i</mi></msub>",
      "<msub><mi mathvariant='double-struck' mathcolor='blue'>Z</mi><mn mathcolor='blue'>4</mn></msub><mo "
      "mathcolor='blue'>;</mo><msub><mo mathcolor='blue'>+</mo><mn mathcolor='blue'>4</mn></msub>",
  };
  const char* const pairs[][2] = {{"(", ")"}, {"[", "]"}, {"{", "}"}};
  for (const char* content : contents) {
    for (const auto& pair : pairs) {
      SCOPED_TRACE(std::string(pair[0]) + content);
      const ImageTestSupport::SPixels pixels =
          Draw(std::string("<mi>J</mi><mrow><mo mathcolor='red'>") + pair[0] + "</mo>" + content +
               "<mo mathcolor='red'>" + pair[1] + "</mo></mrow><mo mathcolor='#00ff00'>−</mo>");
      const auto [fence, least] = FenceAndRuleLeast(pixels);
      ASSERT_GT(least, 0);
      // A pixel either way for the rounding of the ink and of the axis.
      EXPECT_GE(fence + 1, least);
    }
  }
}

TEST_F(DrawnStretchyTest, AStretchedSlashIsAsLongAsTheDelimiterRuleAsks) {
  // The red slashes (TeX's \left/ and \right/) about blue content, the green minus on the axis:
  // the rule's least height, as in the test above, and no more than a pixel either way of it.
  const char* const contents[] = {
      "<msub><mi mathcolor='blue'>x</mi><mi mathcolor='blue'>j</mi></msub>",
      "<mfrac><mi mathcolor='blue'>a</mi><mi mathcolor='blue'>b</mi></mfrac>",
      "<mstyle displaystyle='true'><mfrac><mi mathcolor='blue'>a</mi><mi mathcolor='blue'>b</mi></mfrac></mstyle>",
  };
  for (const char* slash : {"/", "\\"}) {
    for (const char* content : contents) {
      SCOPED_TRACE(std::string(slash) + content);
      const std::string mo = std::string("<mo mathcolor='red' fence='true' stretchy='true' symmetric='true'>") + slash +
                             "</mo>";
      const ImageTestSupport::SPixels pixels =
          Draw("<mrow>" + mo + content + mo + "</mrow><mo mathcolor='#00ff00'>−</mo>");
      const auto [fence, least] = FenceAndRuleLeast(pixels);
      ASSERT_GT(least, 0);
      EXPECT_GE(fence + 1, least);
      EXPECT_LE(fence - 2, least);
    }
  }
}

TEST_F(DrawnStretchyTest, AParenthesisAroundARootRisesAboveItsBar) {
  // The red parentheses about a blue root, alone or after other terms: a root's box holds the
  // white above its bar, so a fence that covers the box covers the bar.
  const char* const contents[] = {
      "<msqrt mathcolor='blue'><mn>2</mn></msqrt>",
      "<msqrt mathcolor='blue'><mi>d</mi></msqrt>",
      "<msqrt mathcolor='blue'><mi>A</mi></msqrt>",
      "<msqrt mathcolor='blue'><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>",
      "<mn>1</mn><mo>+</mo><msqrt mathcolor='blue'><mi>h</mi></msqrt>",
      "<mroot mathcolor='blue'><mi>x</mi><mn>3</mn></mroot>",
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    const ImageTestSupport::SPixels pixels =
        Draw(std::string("<mrow><mo mathcolor='red'>(</mo>") + content + "<mo mathcolor='red'>)</mo></mrow>");
    const SInkBox fence = Ink(pixels, EInk::kRed), root = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(fence.Empty() || root.Empty());
    EXPECT_LT(fence.top, root.top);
    EXPECT_GE(fence.bottom, root.bottom);
  }
}

TEST_F(DrawnStretchyTest, AMinimumSizeHoldsWhereNothingStretchesTheOperator) {
  // 100 px is 75 pt and 3.125 em at 24 pt: each is the same minimum, wherever the operator is.
  const char* const operators[] = {"|", "(", "‖", "["};
  const char* const sizes[] = {"100px", "75pt", "3.125em"};
  const char* const places[][2] = {
      {"<mrow>", "<mn>4</mn></mrow>"},
      {"<msup>", "<mn>2</mn></msup>"},
      {"<mtable><mtr><mtd>", "</mtd></mtr></mtable>"},
      {"<mrow><mi>x</mi><mo>=</mo>", "<mi>y</mi></mrow>"},
  };
  for (const char* op : operators) {
    for (const char* size : sizes) {
      for (const auto& place : places) {
        const std::string mathml = std::string(place[0]) + "<mo mathcolor='red' minsize='" + size + "'>" + op +
                                   "</mo>" + place[1];
        SCOPED_TRACE(mathml);
        const SInkBox drawn = Ink(Draw(mathml), EInk::kRed);
        ASSERT_FALSE(drawn.Empty());
        EXPECT_NEAR(drawn.Height(), 100, 1);
      }
    }
  }
}

TEST_F(DrawnStretchyTest, AMinimumSizeDrawsAsTheSameSizeReachedByAStretch) {
  // Alone beside a digit, and stretched by a tall stack that a maximum of the same size stops.
  const std::string stack =
      "<mfrac><mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac></mfrac>"
      "<mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac><mfrac><mn>1</mn><mn>2</mn></mfrac></mfrac></mfrac>";
  for (const char* op : {"|", "(", "‖"}) {
    SCOPED_TRACE(op);
    const SInkBox alone =
        Ink(Draw(std::string("<mrow><mo mathcolor='red' minsize='90px'>") + op + "</mo><mn>4</mn></mrow>"), EInk::kRed);
    const SInkBox stopped =
        Ink(Draw(std::string("<mrow><mo mathcolor='red' maxsize='90px'>") + op + "</mo>" + stack + "</mrow>"),
            EInk::kRed);
    ASSERT_FALSE(alone.Empty() || stopped.Empty());
    EXPECT_EQ(alone.Height(), stopped.Height());
    EXPECT_EQ(alone.right - alone.left, stopped.right - stopped.left);
  }
}

}  // namespace
