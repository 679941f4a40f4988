// Tests of playing pictures: a drawing recorded as a picture and played back makes the same
// canvas calls (a recording canvas) and the same pixels (a bitmap canvas) as drawing directly;
// playing into a larger rectangle scales; visitors see every record.

#include "graphics/canvas/PicturePlayer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/canvas/DC.h"
#include "graphics/canvas/PictureCanvas.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// The attribute makes the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not accept it there on a definition.
std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Text(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  // Output beyond 255 characters is cut off, still terminated. Long calls are therefore joined
  // from several short pieces and not formatted in one go.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Of(const CRect& r) { return Text("(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom); }
// A COLORREF keeps red in its lowest byte, so the hex digits read blue, green, red: RGB(200, 0, 0)
// prints as #0000C8.
std::string Of(const CColor& c) { return Text("#%06X", static_cast<unsigned>(c.GetColorRef())); }

/// Writes down every call in device units (through its own coordinate system).
class CRecordingCanvas : public CCanvas {
 public:
  // Tests compare these strings whole, so a difference in order, position, colour or thickness
  // shows up as a mismatch.
  std::vector<std::string> calls;

  CRect Device(const CRect& r) const {
    // LogicalToDevice changes its argument in place, so a copy is converted.
    CRect out = r;
    LogicalToDevice(out);
    return out;
  }
  void Add(const std::string& call) { calls.push_back(call); }

  void FrameRect(const CRect& r, const CColor& c, int32_t t) override {
    Add("FrameRect" + Of(Device(r)) + Of(c) + Text(" %d", LogicalToDeviceLength(t)));
  }
  // Regions are translated to device units, never scaled.
  CRect DeviceBox(HRGN region) const {
    RECT box{};
    GetRgnBox(region, &box);
    // The offset is the device position of the logical origin. With logical (100, 50) mapped to
    // device (0, 0) it is (-100, -50), and a region at (240, 130) is written down at (140, 80).
    CPoint by{LogicalToDeviceX(0), LogicalToDeviceY(0)};
    return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
  }
  void FrameRegion(HRGN region, const CColor& c, int32_t t) override {
    Add("FrameRegion" + Of(DeviceBox(region)) + Of(c) + Text(" %d", LogicalToDeviceLength(t)));
  }
  void FillRegion(HRGN region, const CColor& c) override { Add("FillRegion" + Of(DeviceBox(region)) + Of(c)); }
  void FrameOval(const CRect& r, const CColor& c, int32_t t) override {
    Add("FrameOval" + Of(Device(r)) + Of(c) + Text(" %d", LogicalToDeviceLength(t)));
  }
  void FillOval(const CRect& r, const CColor& c) override { Add("FillOval" + Of(Device(r)) + Of(c)); }
  void FrameQuarterArc(const CRect& r, int q, int32_t t, const CColor& c) override {
    Add("Arc" + Of(Device(r)) + Text(" q%d %d", q, LogicalToDeviceLength(t)) + Of(c));
  }
  void FrameRoundRect(const CRect& r, const CColor& c, int32_t radius, int32_t t) override {
    Add("RoundRect" + Of(Device(r)) + Of(c) +
        Text(" %d %d", LogicalToDeviceLength(radius), LogicalToDeviceLength(t)));
  }
  void DrawText(CPoint p, const CEncodedString& text, const CFontSpec& font, const CColor& c) override {
    std::string codes;
    // Character codes are written as four hex digits each, so "Hx=2" becomes 0048 0078 003D 0032
    // and the text does not depend on an encoding being present.
    for (int i = 0; i < text.GetText().GetLength(); ++i) codes += Text("%04X", text.GetText()[i]);
    Add(Text("Text(%d,%d) ", LogicalToDeviceX(p.x), LogicalToDeviceY(p.y)) + codes + " " +
        (text.GetEncoding() ? text.GetEncoding()->GetName() : "-") + " " +
        (font.font ? font.font->GetFaceName().GetText() : "-") +
        Text(" %d %u %d %u", LogicalToDeviceLength(font.size), font.style, font.stretch, font.flags) + Of(c));
  }
  void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& c, int32_t t) override {
    Add("HorizBar" + Of(Device(CRect{x1, y1, x2, y2})) + Of(c) + Text(" %d", LogicalToDeviceLength(t)));
  }
  void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& c, int32_t t) override {
    Add("VertBar" + Of(Device(CRect{x1, y1, x2, y2})) + Of(c) + Text(" %d", LogicalToDeviceLength(t)));
  }
  void DrawRadical(const CRect& r, int32_t check, int32_t t, const CColor& c, bool outline, bool fill) override {
    Add("Radical" + Of(Device(r)) +
        Text(" %d %d %d %d", LogicalToDeviceLength(check), LogicalToDeviceLength(t), outline, fill) + Of(c));
  }
  void DrawLongDivision(int32_t bracket, const CRect& r, int32_t t, const CColor& c) override {
    Add("LongDivision" + Text(" %d", LogicalToDeviceLength(bracket)) + Of(Device(r)) +
        Text(" %d", LogicalToDeviceLength(t)) + Of(c));
  }
  // The rectangle and the polygon below arrive in device units already; converting them again
  // would apply the mapping twice.
  void FillDeviceRect(const CRect& r, const CColor& c) override { Add("DeviceRect" + Of(r) + Of(c)); }
  void FillDevicePolygon(const CPoint* points, int count, const CColor& c) override {
    std::string call = "DevicePolygon";
    for (int i = 0; i < count; ++i) call += Text(" %d,%d", points[i].x, points[i].y);
    Add(call + Of(c));
  }
};

/// Everything a canvas offers, in logical units around (100, 50).
void DrawScene(CCanvas& canvas, CSystemFont* font) {
  CRGBColor red(RGB(200, 0, 0)), blue(RGB(0, 0, 180)), grey(RGB(90, 90, 90));
  canvas.FillRect(CRect{102, 52, 130, 60}, red);
  canvas.FrameRect(CRect{135, 52, 160, 70}, blue, 2);
  canvas.FillOval(CRect{165, 52, 185, 66}, grey);
  canvas.FrameOval(CRect{190, 52, 215, 70}, red, 3);
  canvas.FrameQuarterArc(CRect{220, 52, 250, 80}, 1, 2, blue);
  canvas.FrameRoundRect(CRect{255, 52, 290, 75}, grey, 6, 1);
  const CPoint triangle[] = {{105, 100}, {125, 80}, {140, 105}};
  canvas.FillPolygon(triangle, 3, blue);
  canvas.DrawLine(CPoint{150, 80}, CPoint{200, 110}, red, 3, nullptr);
  CDashPattern dashes(CDashPattern::kDash, 2);
  canvas.DrawLine(CPoint{150, 115}, CPoint{280, 115}, grey, 2, &dashes);
  canvas.FillHorizBar(205, 85, 260, 95, blue, 4);
  canvas.FillVertBar(265, 80, 280, 110, red, 3);
  canvas.DashedHorizLine(105, 200, 125, 2, blue, CCanvas::kDottedLine);
  canvas.DashedVertLine(290, 80, 140, 1, grey, CCanvas::kDashedLine);
  canvas.DrawRadical(CRect{105, 130, 160, 160}, 12, 2, red, true, false);
  canvas.DrawLongDivision(10, CRect{170, 130, 230, 160}, 2, blue);
  HRGN region = CreateRectRegion(CRect{240, 130, 260, 145});
  canvas.FillRegion(region, grey);
  canvas.FrameRegion(region, red, 1);
  // The region is gone before a recorded picture is played, so the recording has to hold its shape
  // and cannot rely on the handle.
  DeleteRegion(region);
  // These points and the rectangle after them are in device units, counted from the top-left
  // corner of the bounds, which is why they are small while the logical coordinates start near
  // (100, 50).
  const CPoint device[] = {{5, 120}, {25, 118}, {15, 135}};
  canvas.FillDevicePolygon(device, 3, red);
  canvas.FillDeviceRect(CRect{30, 120, 40, 128}, blue);
  // With a null font the scene is drawn without its two text runs, so it can be recorded without
  // any font lookup.
  if (font) {
    CEncodedString run(u"Hx=2", GetEncodingList().FindByName("ZRCode"));
    canvas.DrawText(CPoint{110, 190}, run, CFontSpec(font, 28, 0, 0, 0), blue);
    canvas.DrawText(CPoint{200, 190}, run, CFontSpec(font, 20, CFontSpec::kItalic, 0, 0), red);
  }
}

CPicture Record(const CRect& bounds, CSystemFont* font) {
  CPictureCanvas canvas(bounds, 96);
  DrawScene(canvas, font);
  CPicture picture;
  canvas.ClosePicture(picture);
  return picture;
}

const CRect kBounds{100, 50, 300, 200};

class PicturePlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test fonts have to be in place before the list is rebuilt, because the lookups in Font()
    // go to that list.
    Platform::Testing::UseTestFonts();
    GetSystemFontList().Rebuild(15, true, 3, nullptr);
  }
  CSystemFont* Font() { return GetSystemFontList().FindByName("Liberation Serif"); }
};

TEST_F(PicturePlayerTest, PlayingMakesTheCallsThatDrawingDirectlyMakes) {
  CSystemFont* font = Font();
  ASSERT_NE(font, nullptr);
  CRecordingCanvas direct;
  // The picture's device units start at its bounds' top-left corner.
  static_cast<CCoordSys&>(direct) = CCoordSys(0, 0, 1, kBounds.left, kBounds.top, 1);
  DrawScene(direct, font);
  CPicture picture = Record(kBounds, font);
  CRecordingCanvas played;
  // The target has the picture's own size, 200 by 150, so nothing is scaled and the calls can be
  // compared as they are.
  PlayPicture(played, picture, CRect{0, 0, kBounds.Width(), kBounds.Height()});
  EXPECT_EQ(played.calls, direct.calls);
  // The count guards against two lists that are equal only because both are short. Fifteen of the
  // scene's calls are overridden and add one entry each; the other 34 entries come from the six
  // calls that the base class breaks up.
  EXPECT_EQ(played.calls.size(), 49u);
}

TEST_F(PicturePlayerTest, PlayingIntoALargerRectangleScalesEachAxis) {
  CPictureCanvas canvas(CRect{0, 0, 100, 50}, 96);
  CRGBColor black(RGB(0, 0, 0));
  canvas.FrameRect(CRect{10, 10, 20, 30}, black, 2);
  canvas.FillHorizBar(0, 10, 50, 14, black, 4);
  canvas.DrawLine(CPoint{0, 0}, CPoint{0, 40}, black, 3, nullptr);
  CPicture picture;
  canvas.ClosePicture(picture);
  CRecordingCanvas played;
  // The canvas starts with two device units to a logical unit, so the test can tell whether
  // playing disturbs or uses this mapping.
  static_cast<CCoordSys&>(played) = CCoordSys(0, 0, 2, 0, 0, 1);
  // The target is in device units: the canvas's own factor of 2 is not applied to it. The scale
  // comes from the sizes alone, 200 / 100 = 2 across and 150 / 50 = 3 down.
  PlayPicture(played, picture, CRect{5, 5, 205, 155});
  // Twice as wide, three times as high; the earlier mapping is back afterwards.
  EXPECT_EQ(played.GetDeviceUnits(), 2);
  ASSERT_GE(played.calls.size(), 2u);
  // Left is 5 + 10 * 2 = 25 and top is 5 + 10 * 3 = 35. The frame has one thickness for both
  // directions, and it follows the horizontal scale: 2 becomes 4.
  EXPECT_EQ(played.calls[0], "FrameRect(25,35,45,95)#000000 4");
  // A horizontal bar's thickness runs along y, so it takes the vertical scale: 4 becomes 12, the
  // same as the bar's height of 47 - 35.
  EXPECT_EQ(played.calls[1], "HorizBar(5,35,105,47)#000000 12");
  // An upright line's thickness runs along x: 3 becomes 6.
  EXPECT_EQ(played.calls[2], "DeviceRect(-1,5,5,125)#000000");
}

TEST_F(PicturePlayerTest, APlayedPictureGivesTheBitmapThatDrawingDirectlyGives) {
  CSystemFont* font = Font();
  ASSERT_NE(font, nullptr);
  CRGBBitmap direct(kBounds.Width(), kBounds.Height());
  {
    CBitmapCanvas canvas(direct);
    // Device units are the picture's: counted from the bounds' top-left corner.
    static_cast<CCoordSys&>(canvas) = CCoordSys(0, 0, 1, kBounds.left, kBounds.top, 1);
    // This canvas's mapping is shifted, so the background is cleared in logical units with
    // kBounds; the other canvas has no shift and clears from (0, 0).
    canvas.FillRect(kBounds, WhiteColor());
    DrawScene(canvas, font);
  }
  CPicture picture = Record(kBounds, font);
  CRGBBitmap played(kBounds.Width(), kBounds.Height());
  {
    CBitmapCanvas canvas(played);
    canvas.FillRect(CRect{0, 0, kBounds.Width(), kBounds.Height()}, WhiteColor());
    PlayPicture(canvas, picture, CRect{0, 0, kBounds.Width(), kBounds.Height()});
  }
  int differing = 0;
  int inked = 0;
  for (int32_t y = 0; y < kBounds.Height(); ++y) {
    for (int32_t x = 0; x < kBounds.Width(); ++x) {
      CRGBColor a, b;
      direct.GetPixelColor(x, y, a);
      played.GetPixelColor(x, y, b);
      if (a.GetColorRef() != b.GetColorRef()) ++differing;
      // Pixels that are not white are counted because two blank bitmaps would also be equal; of
      // the 30000 pixels more than 2000 must carry ink.
      if (a.GetColorRef() != RGB(255, 255, 255)) ++inked;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 2000);
}

TEST_F(PicturePlayerTest, VisitorsSeeEveryRecordAndMayStop) {
  CPicture picture = Record(kBounds, nullptr);
  class CCounter : public CMetaFileVisitor {
   public:
    int seen = 0;
    int stopAt = 1000;
    bool VisitRecord(CPicturePlayer& player, const METARECORD& record) override {
      // The visitor passes the record back to the player, so drawing happens inside the visit and
      // before the decision to stop.
      player.PlayRecord(record);
      // The count goes up before the comparison. With stopAt at 3 the third record is still
      // played, then 3 < 3 is false and the enumeration ends with seen at 3.
      return ++seen < stopAt;
    }
  };
  CRecordingCanvas canvas;
  CCounter all;
  PlayPictureWithVisitor(canvas, picture, kBounds, all);
  CCounter some;
  some.stopAt = 3;
  CRecordingCanvas partial;
  PlayPictureWithVisitor(partial, picture, kBounds, some);
  EXPECT_EQ(some.seen, 3);
  EXPECT_GT(all.seen, 20);
  // The colour-carrying player draws exactly what the plain one draws.
  CRecordingCanvas plain, coloured;
  PlayPicture(plain, picture, kBounds);
  // The colour passed here is none of the scene's three, so if it replaced one of them the call
  // lists would differ.
  PlayPictureWithColor(coloured, picture, kBounds, CRGBColor(RGB(1, 2, 3)));
  EXPECT_EQ(plain.calls, coloured.calls);
}

TEST_F(PicturePlayerTest, TextOfAFontThatIsNotInstalledKeepsItsCodesAndNoFont) {
  CPictureCanvas canvas(CRect{0, 0, 50, 50}, 96);
  CEncodedString run(u"ab", nullptr);
  canvas.DrawText(CPoint{1, 2}, run, CFontSpec(nullptr, 10, 0, 0, 0), BlackColor());
  CPicture picture;
  canvas.ClosePicture(picture);
  CRecordingCanvas played;
  PlayPicture(played, picture, CRect{0, 0, 50, 50});
  ASSERT_EQ(played.calls.size(), 1u);
  // The codes survive without an encoding or a font, and the font's size is kept as 10. The
  // position stays (1, 2) because the target has the size and origin of the picture's bounds.
  EXPECT_EQ(played.calls[0], "Text(1,2) 00610062 - - 10 0 0 0#000000");
}

}  // namespace
