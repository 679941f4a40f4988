// Tests of accents in the PNG image at 24 pt and 96 dpi, measured on the ink of elements painted in
// their own colour: the ASCII accents drawn in their accent shapes, and the skew of an accent over a
// slanted letter, which moves the accent but not what follows it.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnAccentTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnAccentTest, AnAsciiAccentIsDrawnAsItsSpacingAccent) {
  // The red accent over a blue letter not half as wide again as the accent: the circumflex as
  // U+02C6, the tilde as U+02DC, in the same place and making an image of the same size.
  const char* const pairs[][2] = {{"^", "\u02C6"}, {"~", "\u02DC"}};
  for (const auto& pair : pairs) {
    for (const char* base : {"r", "i", "t"}) {
      const auto draw = [&](const char* accent) {
        return Draw(std::string("<mover accent='true'><mi mathcolor='blue'>") + base + "</mi><mo mathcolor='red'>" +
                    accent + "</mo></mover>");
      };
      SCOPED_TRACE(std::string(pair[0]) + " over " + base);
      const ImageTestSupport::SPixels ascii = draw(pair[0]);
      const ImageTestSupport::SPixels spacing = draw(pair[1]);
      const SInkBox drawn = Ink(ascii, EInk::kRed);
      const SInkBox expected = Ink(spacing, EInk::kRed);
      ASSERT_FALSE(drawn.Empty() || expected.Empty());
      EXPECT_EQ(drawn.left, expected.left);
      EXPECT_EQ(drawn.right, expected.right);
      EXPECT_EQ(drawn.top, expected.top);
      EXPECT_EQ(drawn.bottom, expected.bottom);
      EXPECT_EQ(ascii.height, spacing.height);
      EXPECT_EQ(ascii.width, spacing.width);
    }
  }
}

TEST_F(DrawnAccentTest, AnAsciiAccentStillStretchesOverAWideBase) {
  for (const char* accent : {"^", "~"}) {
    SCOPED_TRACE(accent);
    const ImageTestSupport::SPixels pixels = Draw(std::string("<mover accent='true'><mi mathcolor='blue'>rrrr</mi>"
                                                              "<mo mathcolor='red'>") + accent + "</mo></mover>");
    const SInkBox drawn = Ink(pixels, EInk::kRed);
    const SInkBox base = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(drawn.Empty() || base.Empty());
    EXPECT_GE(drawn.right - drawn.left, base.right - base.left - 2);
  }
}

TEST_F(DrawnAccentTest, AnAccentsSkewDoesNotWidenItsBase) {
  // The blue slanted letter between red fences, with and without a green accent over it: the
  // fences keep their distance from the letter (a pixel either way for the rounding of the
  // accent's place), and the accent's ink stays inside the image.
  const char* const cases[][2] = {{"p", "^"}, {"p", "\u02C7"}, {"f", "\u02D9"}, {"v", "^"}, {"y", "\u02DC"}};
  for (const auto& c : cases) {
    const auto fenced = [&](const std::string& item) {
      // Fences that keep their glyph: a larger size is wider.
      return "<mo mathcolor='red' stretchy='false'>{</mo>" + item + "<mo mathcolor='red' stretchy='false'>}</mo>";
    };
    const std::string plain = std::string("<mi mathcolor='blue'>") + c[0] + "</mi>";
    const std::string item = "<mover accent='true'>" + plain + "<mo mathcolor='#00ff00'>" + c[1] + "</mo></mover>";
    SCOPED_TRACE(item);
    const ImageTestSupport::SPixels alone = Draw(fenced(plain));
    const ImageTestSupport::SPixels accented = Draw(fenced(item));
    const ImageTestSupport::SPixels last = Draw(item);
    const SInkBox fences = Ink(accented, EInk::kRed), fencesAlone = Ink(alone, EInk::kRed);
    const SInkBox base = Ink(accented, EInk::kBlue), baseAlone = Ink(alone, EInk::kBlue);
    const SInkBox mark = Ink(last, EInk::kGreen);
    ASSERT_FALSE(fences.Empty() || base.Empty() || mark.Empty());
    EXPECT_NEAR(fences.right - base.right, fencesAlone.right - baseAlone.right, 1);
    EXPECT_NEAR(base.left - fences.left, baseAlone.left - fencesAlone.left, 1);
    EXPECT_LT(mark.right, last.width);
  }
}

}  // namespace
