// Tests of enclosures in the PNG image at 24 pt and 96 dpi: a radical among other notations is
// drawn with all of them, as the same notations around a square root.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnEnclosureTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnEnclosureTest, ARadicalWithOtherNotationsDrawsThemAllAroundTheRoot) {
  const char* const notations[] = {"box",   "updiagonalstrike", "downdiagonalstrike", "horizontalstrike",
                                   "circle", "roundedbox",      "top",                "actuarial"};
  const std::string content = "<mi>x</mi><mo>+</mo><mn>1</mn>";
  for (const char* notation : notations) {
    SCOPED_TRACE(notation);
    const ImageTestSupport::SPixels nested =
        Draw(std::string("<menclose notation='") + notation + "'><msqrt>" + content + "</msqrt></menclose>");
    for (const std::string& list : {std::string(notation) + " radical", "radical " + std::string(notation)}) {
      SCOPED_TRACE(list);
      const ImageTestSupport::SPixels both = Draw("<menclose notation='" + list + "'>" + content + "</menclose>");
      EXPECT_EQ(both.width, nested.width);
      EXPECT_EQ(both.height, nested.height);
      EXPECT_TRUE(both.argb == nested.argb);
    }
  }
}

TEST_F(DrawnEnclosureTest, AStruckRadicalIsStruckThrough) {
  // The red strike crosses the blue radicand.
  const ImageTestSupport::SPixels pixels =
      Draw("<menclose notation='radical updiagonalstrike' mathcolor='red'><mi mathcolor='blue'>x</mi></menclose>");
  const SInkBox ink = Ink(pixels, EInk::kRed);
  const SInkBox radicand = Ink(pixels, EInk::kBlue);
  ASSERT_FALSE(ink.Empty() || radicand.Empty());
  // A radical sign alone reaches no lower left than its own foot; the strike starts at the
  // enclosure's bottom left corner, below the radicand.
  bool crossing = false;
  for (int y = radicand.top; y < radicand.bottom && !crossing; ++y) {
    for (int x = radicand.left; x < radicand.right && !crossing; ++x) {
      crossing = Ulvo::Testing::IsInk(pixels.argb[static_cast<size_t>(y) * pixels.width + x], EInk::kRed);
    }
  }
  EXPECT_TRUE(crossing);
}

}  // namespace
