// Tests of what an export paints behind the equation: white, the background attribute's colour,
// or for a transparent background a key colour the text does not use; and the EPS background
// rectangle in whole points.

#include "renderer/equation/ImageBackground.h"

#include <gtest/gtest.h>

#include "renderer/records/AmbientEnvironment.h"
#include "renderer/records/RenderOptions.h"

namespace {

TEST(ImageBackgroundTest, TheKeyColourAvoidsTheTextColour) {
  EXPECT_EQ(ChooseImageKeyColor(u"#f5f5f5"), RGB(200, 200, 200));
  EXPECT_EQ(ChooseImageKeyColor(u"#F5F5F5"), RGB(200, 200, 200));
  EXPECT_EQ(ChooseImageKeyColor(u"#f5f5f6"), RGB(245, 245, 245));
  EXPECT_EQ(ChooseImageKeyColor(u"black"), RGB(245, 245, 245));
  EXPECT_EQ(ChooseImageKeyColor(nullptr), RGB(245, 245, 245));
}

TEST(ImageBackgroundTest, TheBackgroundFollowsTheOptions) {
  const struct {
    const char16_t* foreground;
    const char16_t* background;
    COLORREF color;
    bool transparent;
  } cases[] = {
      {nullptr, nullptr, RGB(255, 255, 255), false},
      {u"black", u"#ff0000", RGB(255, 0, 0), false},
      {u"black", u"transparent", RGB(245, 245, 245), true},
      {u"#F5F5F5", u"transparent", RGB(200, 200, 200), true},
  };
  for (const auto& c : cases) {
    CRenderOptions options(u"serif", 12, 96, u"0px");
    options.foreground = c.foreground;
    options.background = c.background;
    CAmbientEnvironment environment(options);
    const SImageBackground background = GetImageBackground(&environment);
    EXPECT_EQ(background.color, c.color) << (c.background ? "given" : "none");
    EXPECT_EQ(background.transparent, c.transparent);
  }
  EXPECT_EQ(GetImageBackground(nullptr).color, RGB(255, 255, 255));
}

TEST(ImageBackgroundTest, TheEPSBackgroundCoversWholePoints) {
  // At 72 dots per inch points are pixels: the box itself, ending one past the bottom.
  EXPECT_EQ(ComputeEPSBackgroundRect(0, 0, 9, 9, 72), Ulvo::CRect(0, 0, 10, 10));
  // At 96: 10 px is 7.5 pt, rounded up to 8 pt, which is 10.67 px: right 11, and the top moves
  // up by what rounding the bottom gained (11 - 10).
  EXPECT_EQ(ComputeEPSBackgroundRect(0, 0, 9, 9, 96), Ulvo::CRect(0, -1, 11, 10));
  EXPECT_EQ(ComputeEPSBackgroundRect(5, 3, 9, 9, 0), Ulvo::CRect(5, 3, 9, 9));
}

}  // namespace
