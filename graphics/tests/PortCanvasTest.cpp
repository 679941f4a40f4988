// Tests of the GDI canvases drawing into 24-bit and 1-bit bitmaps, pixel by pixel: bars,
// rectangles, ovals, quarter arcs, the radical and long-division signs, saved states and text
// on the baseline.

#include "graphics/canvas/PortCanvas.h"

#include <gtest/gtest.h>
#include <string>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// The picture of an RGB bitmap: '.' white, '#' anything else.
std::string Picture(const CAddressableBitmap& b, const CRect& area) {
  std::string out;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      CRGBColor c;
      b.GetPixelColor(x, y, c);
      out += c.GetColorRef() == RGB(255, 255, 255) ? '.' : '#';
    }
    out += '\n';
  }
  return out;
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\n";
  return out;
}

class PortCanvasTest : public ::testing::Test {
 protected:
  PortCanvasTest() : m_bitmap(40, 45), m_canvas(std::make_unique<CBitmapCanvas>(m_bitmap)) {
    m_canvas->FillRect(CRect(0, 0, 40, 45), WhiteColor());
  }
  CRGBBitmap m_bitmap;
  std::unique_ptr<CBitmapCanvas> m_canvas;
  CRGBColor m_black{RGB(0, 0, 0)};
};

TEST_F(PortCanvasTest, BarsFillTheirBoxFromSideToSide) {
  CRGBBitmap wide(110, 14);
  CBitmapCanvas canvas(wide);
  canvas.FillRect(CRect(0, 0, 110, 14), WhiteColor());
  canvas.FillHorizBar(0, 10, 100, 12, m_black, 2);
  CRect bounds;
  ASSERT_TRUE(wide.GetContentBounds(bounds, WhiteColor()));
  EXPECT_EQ(bounds, CRect(0, 10, 100, 12));
  CRGBBitmap empty(110, 14);
  CBitmapCanvas flat(empty);
  flat.FillRect(CRect(0, 0, 110, 14), WhiteColor());
  flat.FillHorizBar(0, 10, 100, 10, m_black, 2);
  EXPECT_FALSE(empty.GetContentBounds(bounds, WhiteColor()));
  m_canvas->FillVertBar(2, 1, 6, 5, m_black, 1);
  EXPECT_EQ(Picture(m_bitmap, CRect(0, 0, 8, 6)), Rows({"........", "..#.....", "...#....", "....#...", ".....#..", "........"}));
}

TEST_F(PortCanvasTest, RectanglesAndOvals) {
  m_canvas->FillRect(CRect(1, 1, 4, 3), m_black);
  m_canvas->FrameRect(CRect(6, 0, 12, 5), m_black, 2);
  EXPECT_EQ(Picture(m_bitmap, CRect(0, 0, 13, 6)),
            Rows({"......######.", ".###..######.", ".###..##..##.", "......######.", "......######.", "............."}));
  CRGBBitmap oval(12, 10);
  CBitmapCanvas canvas(oval);
  canvas.FillRect(CRect(0, 0, 12, 10), WhiteColor());
  canvas.FillOval(CRect(1, 1, 11, 9), m_black);
  CRect bounds;
  ASSERT_TRUE(oval.GetContentBounds(bounds, WhiteColor()));
  EXPECT_EQ(bounds, CRect(1, 1, 11, 9));  // the whole box, outline included
}

TEST_F(PortCanvasTest, AQuarterArcRunsFromItsStartToItsEnd) {
  m_canvas->FrameQuarterArc(CRect(0, 0, 20, 20), 0, 1, m_black);
  CRect bounds;
  ASSERT_TRUE(m_bitmap.GetContentBounds(bounds, WhiteColor()));
  EXPECT_EQ(bounds, CRect(10, 0, 20, 10));  // from (20, 10) round to (10, 0)
}

TEST_F(PortCanvasTest, SmallRadicalsGetTheCentreLine) {
  // Without fill only the centre line can show: a sign 41 pixels tall (and 7 wide) has none,
  // one 40 pixels tall has it.
  CRect bounds;
  m_canvas->DrawRadical(CRect(0, 0, 30, 41), 10, 2, m_black, false, false);
  EXPECT_FALSE(m_bitmap.GetContentBounds(bounds, WhiteColor()));
  m_canvas->DrawRadical(CRect(0, 0, 30, 40), 10, 2, m_black, false, false);
  EXPECT_TRUE(m_bitmap.GetContentBounds(bounds, WhiteColor()));
  CRGBBitmap filled(40, 45);
  CBitmapCanvas canvas(filled);
  canvas.FillRect(CRect(0, 0, 40, 45), WhiteColor());
  canvas.DrawRadical(CRect(0, 0, 30, 41), 10, 2, m_black, false, true);
  ASSERT_TRUE(filled.GetContentBounds(bounds, WhiteColor()));
  EXPECT_LE(bounds.left, 2);  // the tick's thin start covers no pixel centre at x = 0
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 30);  // the overbar reaches the right edge
  EXPECT_EQ(bounds.bottom, 41);
}

TEST_F(PortCanvasTest, DegenerateSignsNeverDivideByZero) {
  struct {
    CRect r;
    int32_t check, thickness;
  } radicals[] = {{{0, 0, 5, 0}, 3, 1}, {{0, 0, 5, 2}, 1, 1}, {{0, 0, 0, 0}, 0, 0}, {{0, 0, 3, 3}, 0, 0},
                  {{0, 0, 5, 5}, 2, 0}, {{5, 5, 0, 0}, -4, -3}, {{0, 0, 2000000000, 2000000000}, 1000000000, 3}};
  for (const auto& c : radicals) {
    m_canvas->DrawRadical(c.r, c.check, c.thickness, m_black, true, true);
    m_canvas->DrawRadical(c.r, c.check, c.thickness, m_black, false, true);
  }
  for (int32_t width : {0, 1, 3, -8}) m_canvas->DrawLongDivision(width, CRect(2, 2, 20, 2), 1, m_black);
  m_canvas->DrawLongDivision(2, CRect(2, 2, 20, 30), 0, m_black);
  CRect bounds;
  EXPECT_TRUE(m_bitmap.GetContentBounds(bounds, WhiteColor()));  // the narrowest bracket and its bar
}

TEST_F(PortCanvasTest, ALongDivisionHasItsBarAndItsBracket) {
  m_canvas->DrawLongDivision(12, CRect(4, 4, 30, 30), 1, m_black);
  // The bar runs along the top from the left edge; the bracket bulges to the right of it.
  EXPECT_EQ(Picture(m_bitmap, CRect(4, 4, 30, 5)), Rows({"##########################"}));
  CRect bounds;
  ASSERT_TRUE(m_bitmap.GetContentBounds(bounds, WhiteColor()));
  EXPECT_GE(bounds.top, 3);  // the bracket ends a pixel above the bar
  EXPECT_GE(bounds.bottom, 29);
  EXPECT_LE(bounds.left, 4);
  CRGBColor c;
  m_bitmap.GetPixelColor(6, 17, c);  // the middle of the bracket, 3 pixels (12 / 4) in
  EXPECT_NE(c.GetColorRef(), RGB(255, 255, 255));
}

TEST_F(PortCanvasTest, DestroyingACanvasRestoresEverySavedState) {
  HDC hdc = CreateCompatibleDC(nullptr);
  {
    COSPortCanvas canvas(hdc);
    canvas.SaveState();
    canvas.SaveState();
    canvas.SaveState();
    EXPECT_EQ(canvas.GetSaveCount(), 3);
  }
  EXPECT_EQ(SaveDC(hdc), 1);  // nothing left on the stack
  EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
  EXPECT_EQ(GetTextAlign(hdc), TA_BASELINE);
  DeleteDC(hdc);
}

class CanvasTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Testing::UseTestFonts();
    BuildSystemFontList(m_fonts, 15, true, 3, nullptr);
  }
  CSystemFont* Font(const char* face) {
    for (const auto& f : m_fonts)
      if (f->GetFaceName() == face) return f.get();
    return nullptr;
  }
  CSystemFontVector m_fonts;
};

TEST_F(CanvasTextTest, TextLandsOnTheBaselineWithFreeTypesAdvance) {
  struct {
    const char* face;
    char16_t text;
    int32_t advance;  ///< hinted advance at 40 pixels
  } cases[] = {{"Liberation Serif", u'H', 29}, {"STIXGeneral", u'H', 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    CSystemFont* font = Font(c.face);
    ASSERT_NE(font, nullptr);
    CRGBBitmap bitmap(120, 60);
    CBitmapCanvas canvas(bitmap);
    canvas.FillRect(CRect(0, 0, 120, 60), WhiteColor());
    CFontSpec spec(font, 40, 0, 0, 0);
    CZRCodeEncoding& zr = static_cast<CZRCodeEncoding&>(*GetEncodingList().FindByName("ZRCode"));
    CEncodedString run(c.text, &zr);
    canvas.DrawText(CPoint(10, 45), run, spec, CRGBColor(RGB(0, 0, 0)));
    CRect ink;
    ASSERT_TRUE(bitmap.GetContentBounds(ink, WhiteColor()));
    EXPECT_EQ(ink.bottom, 45);
    EXPECT_NEAR(ink.left, 10, 2);
    EXPECT_EQ(canvas.GetTextWidth(run, spec), c.advance);
    CEncodedString two(u"HH", &zr);
    EXPECT_EQ(canvas.GetTextWidth(two, spec), 2 * c.advance);
    // The second H lies one advance further.
    CRGBBitmap pair(120, 60);
    CBitmapCanvas second(pair);
    second.FillRect(CRect(0, 0, 120, 60), WhiteColor());
    second.DrawText(CPoint(10, 45), two, spec, CRGBColor(RGB(0, 0, 0)));
    CRect both;
    ASSERT_TRUE(pair.GetContentBounds(both, WhiteColor()));
    EXPECT_EQ(both.right - ink.right, c.advance);
  }
}

TEST_F(CanvasTextTest, GlyphInkIsMeasuredOnAOneBitRaster) {
  CSystemFont* font = Font("STIXGeneral");
  ASSERT_NE(font, nullptr);
  CMonochromeBitmap raster(80, 80);
  CBitmapCanvas canvas(raster);
  canvas.FillRect(CRect(0, 0, 80, 80), WhiteColor());
  CEncodedString run(static_cast<char16_t>(0x2211), GetEncodingList().FindByName("ZRCode"));
  canvas.DrawText(CPoint(10, 60), run, CFontSpec(font, 48, 0, 0, 0), BlackColor());
  CRect ink;
  ASSERT_TRUE(raster.GetContentBounds(ink, 0));
  EXPECT_GT(ink.Height(), 30);
  EXPECT_LE(ink.bottom, 75);
  EXPECT_GT(ink.bottom, 60);  // the summation sign goes below the baseline
}

TEST_F(CanvasTextTest, FontMetricsMoveAFifthOfTheAscentToTheLeading) {
  CSystemFont* font = Font("Liberation Serif");
  ASSERT_NE(font, nullptr);
  CRGBBitmap bitmap(4, 4);
  CBitmapCanvas canvas(bitmap);
  int32_t ascent = 0, descent = 0, leading = 0;
  canvas.GetFontMetrics(CFontSpec(font, 2048, 0, 0, 0), ascent, descent, leading);
  // tmAscent 1825, tmInternalLeading 220: the cut is min(365, 220).
  EXPECT_EQ(ascent, 1825 - 220);
  EXPECT_EQ(descent, 443);
  EXPECT_EQ(leading, 220 + 87);  // the line gap of Liberation Serif is 87 units
}

}  // namespace
