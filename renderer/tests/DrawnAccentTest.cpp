// Tests of accents in the PNG image at 24 pt and 96 dpi, measured on the ink of elements painted in
// their own colour: accents that do not stretch drawn in their accent shapes, and the skew of an
// accent over a slanted letter, which moves the accent but not what follows it.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnAccentTest : public Ulvo::Testing::DrawnImageTest {};

TEST_F(DrawnAccentTest, AnAccentThatDoesNotStretchIsDrawnInItsAccentShape) {
  // The red accent over a blue letter not half as wide again as the accent: the circumflex as
  // U+02C6, the tilde as U+02DC, an arrow that may not stretch as its accent form, in the same place
  // and making an image of the same size.
  struct SCase {
    const char* accent;
    const char* shape;
    const char* overAttributes;
    const char* moAttributes;
  };
  const SCase cases[] = {
      {"^", "\u02C6", " accent='true'", ""},
      {"~", "\u02DC", " accent='true'", ""},
      {"\u2192", "\u20D7", "", " stretchy='false'"},
      {"\u2190", "\u20D6", "", " stretchy='false'"},
      {"\u2194", "\u20E1", " accent='true'", " stretchy='false'"},
  };
  for (const SCase& c : cases) {
    for (const char* base : {"r", "i", "t"}) {
      const auto draw = [&](const char* accent) {
        return Draw(std::string("<mover") + c.overAttributes + "><mi mathcolor='blue'>" + base +
                    "</mi><mo mathcolor='red'" + c.moAttributes + ">" + accent + "</mo></mover>");
      };
      SCOPED_TRACE(std::string(c.accent) + " over " + base);
      const ImageTestSupport::SPixels drawnAsIs = draw(c.accent);
      const ImageTestSupport::SPixels asShape = draw(c.shape);
      const SInkBox drawn = Ink(drawnAsIs, EInk::kRed);
      const SInkBox expected = Ink(asShape, EInk::kRed);
      ASSERT_FALSE(drawn.Empty() || expected.Empty());
      EXPECT_EQ(drawn.left, expected.left);
      EXPECT_EQ(drawn.right, expected.right);
      EXPECT_EQ(drawn.top, expected.top);
      EXPECT_EQ(drawn.bottom, expected.bottom);
      EXPECT_EQ(drawnAsIs.height, asShape.height);
      EXPECT_EQ(drawnAsIs.width, asShape.width);
    }
  }
}

TEST_F(DrawnAccentTest, ACombiningArrowKeepsOneSizeOverEveryBase) {
  // Converters write TeX's \vec as the combining mark or as its arrow that may not stretch: the
  // red mark is drawn as that arrow is, over a narrow letter and over wide ones alike, and covers
  // the base only when asked to stretch.
  const char* const pairs[][2] = {{"\u20D7", "\u2192"},
                                  {"\u20D6", "\u2190"},
                                  {"\u20E1", "\u2194"},
                                  {"\u20D1", "\u21C0"},
                                  {"\u20D0", "\u21BC"}};
  for (const auto& pair : pairs) {
    SInkBox overR;
    for (const char* base : {"r", "F", "g", "B", "AB"}) {
      const auto draw = [&](const char* mark, const char* attributes) {
        return Draw(std::string("<mover accent='true'><mi mathcolor='blue'>") + base + "</mi><mo mathcolor='red'" +
                    attributes + ">" + mark + "</mo></mover>");
      };
      SCOPED_TRACE(std::string(pair[0]) + " over " + base);
      const SInkBox mark = Ink(draw(pair[0], ""), EInk::kRed);
      const SInkBox arrow = Ink(draw(pair[1], " stretchy='false'"), EInk::kRed);
      ASSERT_FALSE(mark.Empty() || arrow.Empty());
      EXPECT_EQ(mark.right - mark.left, arrow.right - arrow.left);
      EXPECT_EQ(mark.Height(), arrow.Height());
      if (overR.Empty()) overR = mark;
      EXPECT_EQ(mark.right - mark.left, overR.right - overR.left);
      EXPECT_EQ(mark.Height(), overR.Height());
    }
    const ImageTestSupport::SPixels stretched = Draw(std::string("<mover accent='true'><mi mathcolor='blue'>ABCD</mi>") +
                                                     "<mo mathcolor='red' stretchy='true'>" + pair[0] + "</mo></mover>");
    const SInkBox base = Ink(stretched, EInk::kBlue), mark = Ink(stretched, EInk::kRed);
    EXPECT_GE(mark.right - mark.left, base.right - base.left - 2) << pair[0];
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
