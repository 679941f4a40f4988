// Tests of enclosures in the PNG image at 24 pt and 96 dpi: a radical among other notations is
// drawn with all of them, as the same notations around a square root; the up diagonal arrow
// and the phasor angle are drawn where they belong, whole, and with the other notations.

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnEnclosureTest : public Ulvo::Testing::DrawnImageTest {};

/// Pixels of the ink in the rectangle, which may reach past the image.
int EnclosureInkIn(const ImageTestSupport::SPixels& pixels, EInk ink, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, pixels.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, pixels.width); ++x) {
      count += Ulvo::Testing::IsInk(pixels.argb[static_cast<size_t>(y) * pixels.width + x], ink) ? 1 : 0;
    }
  }
  return count;
}

int EnclosureInk(const ImageTestSupport::SPixels& pixels, EInk ink) {
  return EnclosureInkIn(pixels, ink, 0, 0, pixels.width, pixels.height);
}

/// A red enclosure around blue content.
std::string RedEnclosure(const std::string& notation, const std::string& content) {
  return "<menclose notation='" + notation + "' mathcolor='red'><mstyle mathcolor='blue'>" + content +
         "</mstyle></menclose>";
}

// A letter, a wide flat row and a tall narrow fraction: the arrow's head leans out of the
// corner upwards over the row and rightwards beside the fraction.
const char* const kEnclosedContents[] = {
    "<mi>x</mi>",
    "<mi>x</mi><mo>+</mo><mi>y</mi><mo>+</mo><mi>z</mi><mo>+</mo><mi>w</mi>",
    "<mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mfrac><mi>c</mi><mi>d</mi></mfrac></mfrac>",
};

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
  EXPECT_GT(EnclosureInkIn(pixels, EInk::kRed, radicand.left, radicand.top, radicand.right, radicand.bottom), 0);
}

TEST_F(DrawnEnclosureTest, TheArrowRunsFromTheContentsLowerLeftToItsHeadBeyondItsUpperRight) {
  // At 48 pt an em is 64 px and the head about 17 px long.
  for (const char* notation : {"updiagonalarrow", "northeastarrow"}) {
    for (const char* content : kEnclosedContents) {
      SCOPED_TRACE(std::string(notation) + " " + content);
      const ImageTestSupport::SPixels pixels = Draw(RedEnclosure(notation, content), 48);
      const SInkBox arrow = Ink(pixels, EInk::kRed);
      const SInkBox inside = Ink(pixels, EInk::kBlue);
      ASSERT_FALSE(arrow.Empty() || inside.Empty());
      // Near the lower left corner: within half an em of it.
      EXPECT_LE(arrow.left, inside.left);
      EXPECT_GE(arrow.left, inside.left - 32);
      EXPECT_GE(arrow.bottom, inside.bottom);
      EXPECT_LE(arrow.bottom, inside.bottom + 32);
      EXPECT_GT(arrow.right, inside.right);
      EXPECT_LT(arrow.top, inside.top);
      // The head's barbs put more ink into the upper right corner than the shaft alone leaves
      // in the lower left one.
      const int head = EnclosureInkIn(pixels, EInk::kRed, arrow.right - 16, arrow.top, arrow.right, arrow.top + 16);
      const int tail =
          EnclosureInkIn(pixels, EInk::kRed, arrow.left, arrow.bottom - 16, arrow.left + 16, arrow.bottom);
      EXPECT_GT(head, tail * 3 / 2) << head << " against " << tail;
    }
  }
}

TEST_F(DrawnEnclosureTest, TheNorthEastArrowIsTheUpDiagonalArrow) {
  for (const char* content : kEnclosedContents) {
    SCOPED_TRACE(content);
    const ImageTestSupport::SPixels older = Draw(RedEnclosure("updiagonalarrow", content));
    const ImageTestSupport::SPixels newer = Draw(RedEnclosure("northeastarrow", content));
    EXPECT_GT(EnclosureInk(newer, EInk::kRed), 0);
    EXPECT_EQ(newer.width, older.width);
    EXPECT_EQ(newer.height, older.height);
    EXPECT_TRUE(newer.argb == older.argb);
  }
}

TEST_F(DrawnEnclosureTest, ThePhasorAngleLiesAlongTheBottomAndRisesOnTheLeft) {
  for (const char* content : kEnclosedContents) {
    SCOPED_TRACE(content);
    const ImageTestSupport::SPixels pixels = Draw(RedEnclosure("phasorangle", content));
    const SInkBox angle = Ink(pixels, EInk::kRed);
    const SInkBox inside = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(angle.Empty() || inside.Empty());
    EXPECT_LT(angle.left, inside.left);
    EXPECT_GT(angle.bottom, inside.bottom);
    EXPECT_GE(angle.right, inside.right);
    EXPECT_LT(angle.top, inside.top);
    // Nothing above the line on the bottom right of the content's left edge: no top, no right.
    EXPECT_EQ(EnclosureInkIn(pixels, EInk::kRed, inside.left, 0, pixels.width, inside.bottom), 0);
    // The line along the bottom runs from the angle's corner to past the content.
    const int bottomRow = angle.bottom - 1;
    EXPECT_GE(EnclosureInkIn(pixels, EInk::kRed, angle.left, bottomRow, angle.right, angle.bottom),
              inside.right - angle.left);
    // The rising line leans to the right: its top end is well right of the corner.
    const uint32_t* topRow = &pixels.argb[static_cast<size_t>(angle.top) * pixels.width];
    int topEnd = angle.left;
    while (topEnd < angle.right && !Ulvo::Testing::IsInk(topRow[topEnd], EInk::kRed)) ++topEnd;
    EXPECT_GT(topEnd, angle.left + angle.Height() / 4);
  }
}

TEST_F(DrawnEnclosureTest, NoInkOfTheArrowOrTheAngleIsCutOff) {
  // Between tall spaces nothing can be cut off; alone the image is as large as the box.
  const std::string space = "<mspace width='1em' height='3em' depth='2em'/>";
  for (const char* notation : {"updiagonalarrow", "phasorangle", "box updiagonalarrow"}) {
    for (const char* content : kEnclosedContents) {
      SCOPED_TRACE(std::string(notation) + " " + content);
      const int alone = EnclosureInk(Draw(RedEnclosure(notation, content)), EInk::kRed);
      const int spaced = EnclosureInk(Draw(space + RedEnclosure(notation, content) + space), EInk::kRed);
      EXPECT_GT(alone, 0);
      EXPECT_EQ(alone, spaced);
    }
  }
}

TEST_F(DrawnEnclosureTest, TheArrowAndTheAngleAreDrawnWithTheOtherNotations) {
  const std::pair<const char*, const char*> pairs[] = {
      {"box", "updiagonalarrow"},
      {"circle", "phasorangle"},
      {"updiagonalarrow", "phasorangle"},
      {"horizontalstrike", "northeastarrow"},
      {"roundedbox", "phasorangle"},
  };
  const std::string content = kEnclosedContents[1];
  for (const auto& [first, second] : pairs) {
    const std::string both = std::string(first) + " " + second;
    SCOPED_TRACE(both);
    const int together = EnclosureInk(Draw(RedEnclosure(both, content)), EInk::kRed);
    EXPECT_GT(together, EnclosureInk(Draw(RedEnclosure(first, content)), EInk::kRed));
    EXPECT_GT(together, EnclosureInk(Draw(RedEnclosure(second, content)), EInk::kRed));
  }
}

}  // namespace
