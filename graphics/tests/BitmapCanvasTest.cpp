// Tests of the bitmap canvas and its helpers: drawing through an origin, blits in every mode,
// transparent drawing, scrolling, and the 1-bit BMP and RTF exports of drawn bitmaps.

#include "graphics/canvas/BitmapCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "graphics/images/Bitmap.h"
#include "graphics/images/BitmapExport.h"
#include "graphics/images/Color.h"
#include "framework/files/FSPath.h"

namespace {

using namespace Ulvo;

COLORREF At(const CAddressableBitmap& b, int32_t x, int32_t y) {
  CRGBColor c;
  b.GetPixelColor(x, y, c);
  return c.GetColorRef();
}

// Gives a test a known white start; the canvas is gone again before the caller touches the pixels.
void Clear(CAddressableBitmap& b) {
  CBitmapCanvas canvas(b);
  canvas.FillRect(b.GetBounds(), WhiteColor());
}

TEST(BitmapCanvasTest, AnOriginMovesTheLogicalPointOntoPixelZero) {
  CRGBBitmap bitmap(10, 10);
  Clear(bitmap);
  CPoint origin(100, 50);
  {
    CBitmapCanvas canvas(bitmap, &origin);
    // Less the origin (100, 50), the rectangle covers x 0 to 1 in row 0; its right and bottom
    // edges are exclusive, so (2, 0) and (0, 1) must stay white.
    canvas.FillRect(CRect(100, 50, 102, 51), BlackColor());
  }
  EXPECT_EQ(At(bitmap, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(bitmap, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(At(bitmap, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(At(bitmap, 0, 1), RGB(255, 255, 255));
}

TEST(BitmapCanvasTest, BlitsCopyStretchAndCombine) {
  CRGBBitmap source(2, 1), target(4, 2);
  Clear(source);
  Clear(target);
  source.SetPixelColor(0, 0, CRGBColor(RGB(255, 0, 0)));
  {
    CBitmapCanvas canvas(target);
    // The source row is red, white; placed at x 1 it puts red on pixel 1 and white on pixel 2 of
    // the top row.
    DrawBitmapAt(canvas, source, 1, 0, kBlitCopy);
    // Two source pixels spread over four columns give red, red, white, white in the bottom row.
    DrawBitmap(canvas, source, CRect(0, 1, 4, 2), kBlitCopy);  // stretched twice as wide
  }
  EXPECT_EQ(At(target, 1, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(target, 2, 0), RGB(255, 255, 255));
  EXPECT_EQ(At(target, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(target, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(target, 2, 1), RGB(255, 255, 255));
  // AND with red keeps red; XOR of white with red gives cyan; the inverted copy of white is black.
  CopyBitmapInto(target, 0, 0, source, kBlitAnd, nullptr);
  EXPECT_EQ(At(target, 0, 0), RGB(255, 0, 0));
  CopyBitmapInto(target, 2, 0, source, kBlitInvert, nullptr);
  EXPECT_EQ(At(target, 2, 0), RGB(0, 255, 255));
  CopyBitmapInto(target, 2, 1, source, kBlitNotCopy, nullptr);
  // Pixel 3 receives the inverse of the source's second pixel, which is white.
  EXPECT_EQ(At(target, 3, 1), RGB(0, 0, 0));
}

TEST(BitmapCanvasTest, AMonochromeBitmapDrawsInChosenColours) {
  CMonochromeBitmap mask(3, 1);
  mask.SetPixelValue(1, 0, 1);  // black in its table
  CRGBBitmap target(3, 1);
  Clear(target);
  {
    CBitmapCanvas canvas(target);
    // The mask row reads 0, 1, 0, so blue, the first colour passed, lands on pixel 0 and green on
    // pixel 1.
    DrawBitmapInColors(canvas, mask, 0, 0, kBlitCopy, nullptr, CRGBColor(RGB(0, 0, 255)), CRGBColor(RGB(0, 255, 0)));
  }
  // A 1-bit source's 0 bits take the text colour, its 1 bits the background colour.
  EXPECT_EQ(At(target, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(target, 1, 0), RGB(0, 255, 0));
}

TEST(BitmapCanvasTest, TransparentDrawingLeavesOutTheKeyColour) {
  CRGBBitmap sprite(3, 3), target(5, 5);
  Clear(target);
  {
    CBitmapCanvas canvas(sprite);
    canvas.FillRect(CRect(0, 0, 3, 3), CRGBColor(RGB(0, 255, 0)));  // the key colour, at (1, 1)
    // Only (0, 0) turns red, so (1, 1) stays green and still supplies the key.
    canvas.FillRect(CRect(0, 0, 1, 1), CRGBColor(RGB(255, 0, 0)));
  }
  {
    CBitmapCanvas canvas(target);
    canvas.FillRect(CRect(0, 0, 5, 5), CRGBColor(RGB(0, 0, 255)));
    // The sprite is shifted by (1, 1): its red corner lands on target (1, 1), while its green
    // pixel (1, 1) falls on (2, 2) and must leave the blue there.
    DrawTransparent(canvas, sprite, 1, 1);
  }
  EXPECT_EQ(At(target, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(target, 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(At(target, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(sprite, 1, 1), RGB(0, 255, 0));  // the sprite is as it was
}

TEST(BitmapCanvasTest, ScrollingMovesPixelsAndReportsWhatItUncovers) {
  CRGBBitmap bitmap(6, 2);
  Clear(bitmap);
  bitmap.SetPixelColor(0, 0, BlackColor());
  CRect uncovered;
  {
    CBitmapCanvas canvas(bitmap);
    // The black pixel moves from x 0 to x 2. Columns 0 and 1 would take their pixels from outside
    // the scrolled rectangle, so they are reported as uncovered over both rows.
    ScrollCanvasRect(canvas, CRect(0, 0, 4, 2), 2, 0, &uncovered);
  }
  EXPECT_EQ(At(bitmap, 2, 0), RGB(0, 0, 0));
  EXPECT_EQ(uncovered, CRect(0, 0, 2, 2));
}

TEST(BitmapCanvasTest, TheRTFPictureHoldsTheBitsInHexadecimal) {
  CMonochromeBitmap bitmap(9, 2);
  bitmap.SetPixelValue(0, 0, 1);
  bitmap.SetPixelValue(8, 1, 1);
  CString rtf;
  GetRTFPicture(bitmap, rtf);
  // Nine pixels take two bytes a row. Row 0 has its leftmost bit set, giving 8000; in row 1, pixel
  // 8 is the top bit of the second byte, giving 0080.
  EXPECT_STREQ(rtf.GetText(), "{\\pict\\picw9\\pich2\\wbitmap0\\wbmwidthbytes2\\wbmbitspixel1\n80000080\n}\n");
}

TEST(BitmapCanvasTest, ADrawnOneBitBitmapExportsAsABMPThatAStandardDecoderReads) {
  // The check needs an independent decoder, so the test is skipped where Python cannot import PIL.
  if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-pil is not installed";
  CMonochromeBitmap bitmap(13, 7);
  {
    CBitmapCanvas canvas(bitmap);
    canvas.FillRect(bitmap.GetBounds(), WhiteColor());
    canvas.FillRect(CRect(2, 1, 11, 3), BlackColor());
    canvas.FillOval(CRect(4, 3, 9, 7), BlackColor());
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulvo-bmp-XXXXXX";
  // mkstemp replaces the six X's in place, so it needs the string's own writable buffer, and path
  // then holds the real name.
  int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  // Only the unique name is needed from here on, as the bitmap is saved by path.
  close(fd);
  ASSERT_TRUE(SaveMonochromeBMP(bitmap, CFSPath(path.c_str())));
  // The script prints the width and height on one line, then one line per pixel row with '#' for
  // black, in the same form as the expected text built below.
  std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                        "').convert('1'); w, h = im.size; print(w, h); print('\\n'.join(''.join('#' if im.getpixel((x, y)) == 0 "
                        "else '.' for x in range(w)) for y in range(h)))\" > " + path + ".txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream decoded(path + ".txt");
  std::string size, row, rows;
  std::getline(decoded, size);
  EXPECT_EQ(size, "13 7");
  std::string expected;
  for (int32_t y = 0; y < 7; ++y) {
    std::getline(decoded, row);
    rows += row + "\n";
    // The expected picture comes from the bitmap's own pixel values, where 1 is black, so the
    // comparison tests the export and not the exact shape of the oval.
    for (int32_t x = 0; x < 13; ++x) expected += bitmap.GetPixelValue(x, y) ? '#' : '.';
    expected += "\n";
  }
  EXPECT_EQ(rows, expected);
  // The filled rectangle spans x 2 to 10, nine pixels, so a run of nine must appear; without this,
  // a bitmap left blank by the canvas would still match its own export.
  EXPECT_NE(expected.find("#########"), std::string::npos);
  std::remove(path.c_str());
  std::remove((path + ".txt").c_str());
}

}  // namespace
