// Tests of the colour classes: component scales, CMYK views, pen and brush descriptions,
// comparisons, cloning and the shared colours.

#include "graphics/images/Color.h"

#include <gtest/gtest.h>

#include "platform/SysColor.h"

namespace {

using Ulvo::CCMYKColor;
using Ulvo::CRGBColor;

// Checks colours through the values they report: components on a scale chosen by the caller, ink
// amounts, and the GDI structures filled from them. RGB and CMYK objects answer the same
// questions, so conversions are tested by building one from the other and reading both kinds of
// component. Fractions are cut off rather than rounded, which explains many of the expected
// numbers. An invalid colour is tried beside the valid ones, since it reads as black but must not
// be treated as black.
TEST(ColorTest, ComponentsMapOntoTheCallersScale) {
  const CRGBColor& white = Ulvo::WhiteColor();
  const CRGBColor& black = Ulvo::BlackColor();
  // The scales include one that starts above zero and one that starts below it, so the lower bound
  // has to be added after scaling.
  struct { int32_t lo, hi; } scales[] = {{0, 1000}, {10, 20}, {0, 255}, {0, 100}, {-5, 5}};
  for (const auto& s : scales) {
    SCOPED_TRACE(testing::Message() << s.lo << ".." << s.hi);
    EXPECT_EQ(white.GetRed(s.lo, s.hi), s.hi);
    EXPECT_EQ(white.GetGreen(s.lo, s.hi), s.hi);
    EXPECT_EQ(white.GetBlue(s.lo, s.hi), s.hi);
    EXPECT_EQ(black.GetRed(s.lo, s.hi), s.lo);
  }
  const CRGBColor c(RGB(51, 102, 255));
  // 51 * 100 / 255 = 20, and 102 gives 40.
  EXPECT_EQ(c.GetRed(0, 100), 20);
  EXPECT_EQ(c.GetGreen(0, 100), 40);
  EXPECT_EQ(c.GetBlue(0, 1000), 1000);
  // 51 is a fifth of 255. The product 51 * 2000000000 does not fit 32 bits, so the scaling has to
  // use a wider type.
  EXPECT_EQ(c.GetRed(0, 2000000000), 400000000);  // no overflow on a wide scale
}

TEST(ColorTest, CMYKViewsOfRGBColours) {
  const CRGBColor grey(RGB(100, 100, 100));
  EXPECT_EQ(grey.GetCyan(0, 1000), 0);
  EXPECT_EQ(grey.GetMagenta(0, 1000), 0);
  EXPECT_EQ(grey.GetYellow(0, 1000), 0);
  // 100 * 1000 / 255 is 392 after truncation, and 1000 - 392 = 608. The black ink takes up the
  // whole shortfall, so the other three inks are 0.
  EXPECT_EQ(grey.GetBlack(0, 1000), 608);
  const CRGBColor red(RGB(255, 0, 0));
  EXPECT_EQ(red.GetCyan(0, 255), 0);
  // The largest component is full, so black is 0; the lack of green and blue shows as full magenta
  // and yellow.
  EXPECT_EQ(red.GetMagenta(0, 255), 255);
  EXPECT_EQ(red.GetYellow(0, 255), 255);
  EXPECT_EQ(red.GetBlack(0, 255), 0);
}

TEST(ColorTest, CMYKColoursConvertBothWays) {
  const CCMYKColor fromGrey(CRGBColor(RGB(100, 100, 100)));
  EXPECT_EQ(fromGrey.GetBlack(0, 1000), 608);
  EXPECT_EQ(fromGrey.GetCyan(0, 1000), 0);
  // Back from ink to light: 1000 - 608 = 392.
  EXPECT_EQ(fromGrey.GetRed(0, 1000), 392);
  EXPECT_TRUE(fromGrey.IsCMYK());

  const CCMYKColor fromBlue(CRGBColor(RGB(0, 0, 255)));
  EXPECT_EQ(fromBlue.GetCyan(0, 1000), 1000);
  EXPECT_EQ(fromBlue.GetMagenta(0, 1000), 1000);
  EXPECT_EQ(fromBlue.GetYellow(0, 1000), 0);
  EXPECT_EQ(fromBlue.GetBlack(0, 1000), 0);
  EXPECT_EQ(fromBlue.GetColorRef(), RGB(0, 0, 255));

  // Components on a percentage scale; cyan plus black past full ink stays at no red.
  const CCMYKColor c(70, 50, 0, 100, 0, 100, "Spot");
  EXPECT_EQ(c.GetBlack(0, 1000), 700);
  EXPECT_EQ(c.GetCyan(0, 1000), 500);
  // Red is 1000 - 700 - 500, which is below zero and clamped to 0. Green is 1000 - 700 = 300.
  EXPECT_EQ(c.GetRed(0, 255), 0);
  EXPECT_EQ(c.GetGreen(0, 1000), 300);
  EXPECT_EQ(c.GetBlue(0, 1000), 0);
  EXPECT_STREQ(c.GetName().GetText(), "Spot");
  // The inks are compared on a common scale, so 70 of 100 equals 700 of 1000, and the name plays
  // no part.
  EXPECT_TRUE(Ulvo::IsSameCMYK(c, CCMYKColor(700, 500, 0, 1000, 0, 1000)));
  EXPECT_FALSE(Ulvo::IsSameCMYK(c, fromGrey));
}

TEST(ColorTest, RGBComponentsOutsideTheirScaleAreClamped) {
  const CRGBColor c(256, -1, 128, 0, 255, "Name");
  EXPECT_EQ(c.GetColorRef(), RGB(255, 0, 128));
  EXPECT_STREQ(c.GetName().GetText(), "Name");
  // Half of 255 is 127.5, cut to 127.
  EXPECT_EQ(CRGBColor(50, 100, 0, 0, 100).GetColorRef(), RGB(127, 255, 0));
  EXPECT_EQ(CRGBColor().GetColorRef(), Ulvo::BlackColor().GetColorRef());
}

TEST(ColorTest, PenAndBrushDescriptions) {
  const CRGBColor c(RGB(1, 2, 3));
  LOGPEN pen{};
  // The flag selects the inside-frame style; without it the pen is solid. Only the x part of the
  // width is used.
  ASSERT_TRUE(c.GetLogPen(pen, 3, true));
  EXPECT_EQ(pen.lopnStyle, PS_INSIDEFRAME);
  EXPECT_EQ(pen.lopnWidth.x, 3);
  EXPECT_EQ(pen.lopnWidth.y, 0);
  EXPECT_EQ(pen.lopnColor, RGB(1, 2, 3));
  ASSERT_TRUE(c.GetLogPen(pen, 1, false));
  EXPECT_EQ(pen.lopnStyle, PS_SOLID);
  LOGBRUSH brush{};
  ASSERT_TRUE(c.GetLogBrush(brush));
  EXPECT_EQ(brush.lbStyle, BS_SOLID);
  EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
  // For a colour that is not valid the functions answer false, so callers must test the result
  // before they create a pen or brush.
  EXPECT_FALSE(Ulvo::NoColor().GetLogPen(pen, 1, false));
  EXPECT_FALSE(Ulvo::NoColor().GetLogBrush(brush));
}

TEST(ColorTest, NearAndSameColours) {
  const CRGBColor& white = Ulvo::WhiteColor();
  // The limit is 50 on a scale of 1000 for each component: three inks at 50 still pass, a single
  // one at 51 does not.
  const CCMYKColor near(0, 50, 50, 50, 0, 1000), far(0, 51, 0, 0, 0, 1000);
  EXPECT_TRUE(Ulvo::IsNearColor(white, near));
  EXPECT_FALSE(Ulvo::IsNearColor(white, far));
  EXPECT_FALSE(Ulvo::IsSameColor(white, near));
  EXPECT_TRUE(Ulvo::IsSameColor(white, CCMYKColor(0, 0, 0, 0, 0, 1000)));
  // 13 * 1000 / 255 is 50.98, cut to 50, so a step of 13 is still near.
  EXPECT_TRUE(Ulvo::IsNearColor(CRGBColor(RGB(0, 0, 0)), CRGBColor(RGB(13, 0, 13))));

  const Ulvo::CInvalidSolidColor none;
  EXPECT_FALSE(Ulvo::IsNearColor(none, Ulvo::BlackColor()));
  // An invalid colour is near nothing, not even itself, yet it is the same as another invalid
  // colour.
  EXPECT_FALSE(Ulvo::IsNearColor(none, none));
  EXPECT_FALSE(Ulvo::IsSameColor(none, Ulvo::BlackColor()));
  EXPECT_TRUE(Ulvo::IsSameColor(none, Ulvo::NoColor()));
  // Its reference equals that of black, so comparing references alone cannot tell the two apart.
  EXPECT_EQ(none.GetColorRef(), Ulvo::BlackColor().GetColorRef());
}

TEST(ColorTest, GreyLevels) {
  EXPECT_EQ(Ulvo::GetGreyLevel(Ulvo::WhiteColor(), 0, 100), 100);
  EXPECT_EQ(Ulvo::GetGreyLevel(Ulvo::BlackColor(), 0, 100), 0);
  // The level does not rise evenly with the component: 128 is about half of 255, but (128 / 255)
  // squared is 0.252, which gives 25.
  EXPECT_EQ(Ulvo::GetGreyLevel(CRGBColor(RGB(128, 128, 128)), 0, 100), 25);
  EXPECT_EQ(Ulvo::GetGreyLevel(Ulvo::WhiteColor(), 0, 1000), 1000);  // past 32-bit products
}

TEST(ColorTest, SystemColoursAreReadAtEveryCall) {
  const Ulvo::CWinSysColor face(COLOR_BTNFACE);
  // The value must match the system's current answer, so the object may not keep an earlier one.
  EXPECT_EQ(face.GetColorRef(), GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(face.IsSameSysColor(Ulvo::CWinSysColor(COLOR_BTNFACE)));
  EXPECT_FALSE(face.IsSameSysColor(Ulvo::CWinSysColor(COLOR_WINDOW)));
  EXPECT_FALSE(face.IsCMYK());
}

TEST(ColorTest, ClonesKeepValueNameAndProcessFlag) {
  CRGBColor spot(RGB(9, 8, 7));
  spot.SetName("Gold");
  spot.SetProcessColor(false);
  const auto clone = spot.Clone();
  EXPECT_EQ(clone->GetColorRef(), RGB(9, 8, 7));
  EXPECT_STREQ(clone->GetName().GetText(), "Gold");
  EXPECT_FALSE(clone->IsProcessColor());

  // The original is a temporary that is gone after this statement; the clone must stand on its own
  // and still follow the system colour.
  const auto sys = Ulvo::CWinSysColor(COLOR_HIGHLIGHT).Clone();
  EXPECT_EQ(sys->GetColorRef(), GetSysColor(COLOR_HIGHLIGHT));

  Ulvo::CInvalidSolidColor none;
  none.SetProcessColor(false);  // ignored
  EXPECT_TRUE(none.IsProcessColor());
  EXPECT_FALSE(none.Clone()->IsValid());
}

TEST(ColorTest, SharedColoursInTableOrder) {
  // The order has to match the numbering of EStandardColor, because the loop casts its index to
  // that type.
  const COLORREF expected[] = {RGB(255, 255, 255), RGB(0, 0, 0),   RGB(226, 226, 226), RGB(192, 192, 192),
                               RGB(128, 128, 128), RGB(64, 64, 64), RGB(255, 0, 0),     RGB(0, 255, 0),
                               RGB(0, 0, 255),     RGB(128, 255, 255), RGB(0, 128, 0)};
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const auto& c = Ulvo::GetStandardColor(static_cast<Ulvo::EStandardColor>(i));
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetColorRef(), expected[i]);
  }
  EXPECT_FALSE(Ulvo::GetStandardColor(Ulvo::kNoColor).IsValid());
  // The addresses are compared: both functions must return the same shared object, not equal
  // copies.
  EXPECT_EQ(&Ulvo::GetStandardColor(Ulvo::kWhiteColor), &Ulvo::WhiteColor());
  EXPECT_EQ(Ulvo::GetStandardSysColor(0).GetIndex(), COLOR_BTNFACE);
  EXPECT_EQ(Ulvo::GetStandardSysColor(9).GetIndex(), COLOR_WINDOW);
}

}  // namespace
