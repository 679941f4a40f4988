// Tests of right-to-left rows in the PNG image at 24 pt and 96 dpi, measured on the ink of elements
// painted in their own colour: spacing is mirrored as the order is, and an ms element opens at the
// line's right end.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnRightToLeftTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  /// The blank columns between the red, green and blue ink, left to right on the line.
  struct SGaps {
    int first = 0, second = 0;
  };
  SGaps GapsOf(const std::string& body, bool rightToLeft) {
    const ImageTestSupport::SPixels pixels = Draw(body, 24, false, rightToLeft ? u" dir='rtl'" : u"");
    const SInkBox red = Ink(pixels, EInk::kRed), green = Ink(pixels, EInk::kGreen), blue = Ink(pixels, EInk::kBlue);
    EXPECT_FALSE(red.Empty() || green.Empty() || blue.Empty());
    const SInkBox& leftmost = rightToLeft ? blue : red;
    const SInkBox& rightmost = rightToLeft ? red : blue;
    return {green.left - leftmost.right, rightmost.left - green.right};
  }
};

TEST_F(DrawnRightToLeftTest, SpacingIsMirroredAsTheOrderIs) {
  // Red, green, blue in reading order; the reading order's gaps, mirrored on the line, are those
  // of the left-to-right line read backwards; two pixels either way for the glyphs' bearings,
  // which differ on their two sides (a mirrored parenthesis is the other glyph).
  const struct {
    const char* body;
  } cases[] = {
      {"<mn mathcolor='red'>1</mn><mo lspace='1em' rspace='2em' mathcolor='#00ff00'>+</mo><mn mathcolor='blue'>2</mn>"},
      {"<mn mathcolor='red'>1</mn><mo mathcolor='#00ff00'>,</mo><mn mathcolor='blue'>2</mn>"},
      {"<mn mathcolor='red'>1</mn><mo mathcolor='#00ff00'>=</mo><mo mathcolor='blue'>−</mo><mn>2</mn>"},
      {"<mo mathcolor='red'>(</mo><mo mathcolor='#00ff00'>+</mo><mn mathcolor='blue'>2</mn>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const SGaps ltr = GapsOf(c.body, false);
    const SGaps rtl = GapsOf(c.body, true);
    EXPECT_NEAR(rtl.first, ltr.second, 2);
    EXPECT_NEAR(rtl.second, ltr.first, 2);
  }
}

TEST_F(DrawnRightToLeftTest, SideSpacesStandWhereTheSameSpacesAsElementsStand) {
  const SGaps spaces = GapsOf("<mn mathcolor='red'>1</mn><mo lspace='1em' rspace='2em' mathcolor='#00ff00'>+</mo>"
                              "<mn mathcolor='blue'>2</mn>",
                              true);
  const SGaps elements = GapsOf("<mn mathcolor='red'>1</mn><mspace width='1em'/><mo lspace='0' rspace='0' "
                                "mathcolor='#00ff00'>+</mo><mspace width='2em'/><mn mathcolor='blue'>2</mn>",
                                true);
  EXPECT_EQ(spaces.first, elements.first);
  EXPECT_EQ(spaces.second, elements.second);
}

TEST_F(DrawnRightToLeftTest, APrefixOperatorHasTheSameSpaceEitherWay) {
  const auto gap = [&](bool rightToLeft) {
    const ImageTestSupport::SPixels pixels =
        Draw("<mo mathcolor='#00ff00'>+</mo><mn mathcolor='blue'>2</mn>", 24, false, rightToLeft ? u" dir='rtl'" : u"");
    const SInkBox sign = Ink(pixels, EInk::kGreen), digit = Ink(pixels, EInk::kBlue);
    EXPECT_FALSE(sign.Empty() || digit.Empty());
    return rightToLeft ? sign.left - digit.right : digit.left - sign.right;
  };
  EXPECT_NEAR(gap(true), gap(false), 1);
}

TEST_F(DrawnRightToLeftTest, AnMsOpensAtTheRightEndOfARightToLeftLine) {
  // The left quote is a tall bar, the right quote a low dot: the bar ends the line on the side
  // the line is read from.
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft);
    const ImageTestSupport::SPixels pixels =
        Draw("<ms lquote='|' rquote='.' mathcolor='blue'>ab</ms>", 24, false, rightToLeft ? u" dir='rtl'" : u"");
    const SInkBox ink = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(ink.Empty());
    // The topmost ink column among the outermost ones on each side.
    const auto columnTop = [&](int x) {
      for (int y = 0; y < pixels.height; ++y) {
        if (Ulvo::Testing::IsInk(pixels.argb[static_cast<size_t>(y) * pixels.width + x], EInk::kBlue)) return y;
      }
      return pixels.height;
    };
    const int leftTop = columnTop(ink.left), rightTop = columnTop(ink.right - 1);
    if (rightToLeft) {
      EXPECT_LT(rightTop, leftTop);
    } else {
      EXPECT_LT(leftTop, rightTop);
    }
  }
}

}  // namespace
