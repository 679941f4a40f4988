// Tests of the addressable bitmaps: strides and pixel addresses, pixel access in every format,
// content bounds, used colours in run order, colour remapping, the pixel reader, the averaging
// reduction and bitmaps too large to make.

#include "graphics/images/Bitmap.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Ulvo::CColorList;
using Ulvo::CMonochromeBitmap;
using Ulvo::CRect;
using Ulvo::CRGBBitmap;
using Ulvo::CRGBColor;

const CRGBColor kRed(RGB(255, 0, 0)), kGreen(RGB(0, 255, 0)), kBlue(RGB(0, 0, 255));

// The one format no class of the framework makes.
class CGreyBitmap : public Ulvo::CColorTableBitmap {
 public:
  // The grey table runs downwards: entry i holds the grey 255 - i, so entry 10 is 245.
  CGreyBitmap(int32_t w, int32_t h) : CColorTableBitmap(w, h, Ulvo::EPixelFormat::Grey) { SetGreyColorTable(); }
  // Does nothing, so the free pixel reader functions are not set up for a grey bitmap; the tests
  // read it through its own methods.
  void BeginPixelRead(const CColorList&) override {}
};

// Goes through SetPixelColor, so it needs no knowledge of the row layout, and does nothing on a
// bitmap whose size is 0.
void Fill(CRGBBitmap& b, const Ulvo::CColor& c) {
  for (int32_t y = 0; y < b.GetHeight(); ++y)
    for (int32_t x = 0; x < b.GetWidth(); ++x) b.SetPixelColor(x, y, c);
}

TEST(BitmapTest, StridesAreRoundedToFourBytes) {
  // Width 5 needs 1, 5 and 15 bytes in the three formats, rounded up to 4, 8 and 16; width 33 is
  // the first to need a fifth monochrome byte, so its stride becomes 8.
  struct { int32_t width; int32_t mono, palette, rgb; } cases[] = {
      {1, 4, 4, 4}, {5, 4, 8, 16}, {9, 4, 12, 28}, {32, 4, 32, 96}, {33, 8, 36, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(CMonochromeBitmap(c.width, 2).GetStride(), c.mono);
    EXPECT_EQ(Ulvo::CPaletteBitmap(c.width, 2, {}).GetStride(), c.palette);
    EXPECT_EQ(CRGBBitmap(c.width, 2).GetStride(), c.rgb);
  }
}

TEST(BitmapTest, MonochromePixelsAreBitsMostSignificantFirst) {
  CMonochromeBitmap b(9, 2);
  ASSERT_TRUE(b.GetStatus().Succeeded());
  b.SetPixelValue(8, 0, 1);
  // Pixel 8 is the first of the second byte, and the first pixel of a byte is its highest bit.
  EXPECT_EQ(b.GetPixelMemory()[1], 0x80);
  // A value other than 0 sets the single bit, so 7 reads back as 1. Pixel 1 has the mask 0x40, and
  // row 1 starts one stride into the memory.
  b.SetPixelValue(1, 1, 7);
  EXPECT_EQ(b.GetPixelMemory()[b.GetStride()], 0x40);
  EXPECT_EQ(b.GetPixelValue(1, 1), 1u);
  b.SetPixelValue(1, 1, 0);
  EXPECT_EQ(b.GetPixelValue(1, 1), 0u);

  b.SetPixelColor(0, 0, Ulvo::BlackColor());
  EXPECT_EQ(b.GetPixelValue(0, 0), 1u);
  b.SetPixelColor(0, 0, Ulvo::WhiteColor());
  EXPECT_EQ(b.GetPixelValue(0, 0), 0u);
  b.SetPixelColor(2, 0, kRed);  // anything but entry 0 sets the bit
  CRGBColor c;
  b.GetPixelColor(2, 0, c);
  // Red was stored as bit 1, so what comes back is the table's black and not the colour that was
  // set.
  EXPECT_EQ(c.GetColorRef(), RGB(0, 0, 0));
}

TEST(BitmapTest, PixelAccessInEachFormat) {
  CRGBBitmap rgb(5, 3);
  rgb.SetPixelColor(4, 2, CRGBColor(RGB(1, 2, 3)));
  // Row 2 starts at twice the stride of 16 (5 * 3 bytes rounded up), and pixel 4 lies 4 * 3 = 12
  // bytes into it.
  const uint8_t* p = rgb.GetPixelMemory() + 2 * 16 + 12;
  EXPECT_EQ(p[0], 3);  // blue, green, red
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
  CRGBColor c;
  rgb.GetPixelColor(4, 2, c);
  EXPECT_EQ(c.GetColorRef(), RGB(1, 2, 3));
  // An RGB pixel has no table index, so its value is 0 even though its colour is not black.
  EXPECT_EQ(rgb.GetPixelValue(4, 2), 0u);

  Ulvo::CPaletteBitmap palette(4, 4, {kRed, kGreen});
  palette.SetPixelColor(1, 1, kGreen);
  EXPECT_EQ(palette.GetPixelValue(1, 1), 1u);
  palette.SetPixelColor(2, 1, kBlue);
  // Blue is not in the table; the pixel then holds 255, which is what -1 becomes in one byte and
  // lies past the two entries.
  EXPECT_EQ(palette.GetPixelValue(2, 1), 255u);
  palette.GetPixelColor(1, 1, c);
  EXPECT_EQ(c.GetColorRef(), kGreen.GetColorRef());

  CGreyBitmap grey(3, 1);
  grey.SetPixelColor(0, 0, CRGBColor(RGB(255, 0, 0)));
  EXPECT_EQ(grey.GetPixelMemory()[0], 77);  // 0.3 * 255 + 0.5
  // The memory holds the brightness, while the pixel value is an index into the descending table:
  // 255 - 77 = 178, and entry 178 is again the grey 77.
  EXPECT_EQ(grey.GetPixelValue(0, 0), 255u - 77u);
  grey.GetPixelColor(0, 0, c);
  EXPECT_EQ(c.GetColorRef(), RGB(77, 77, 77));
  EXPECT_EQ((*grey.GetColorTable())[10].GetColorRef(), RGB(245, 245, 245));
}

TEST(BitmapTest, PixelsOutsideTheBitmapAreIgnored) {
  CMonochromeBitmap b(8, 1);
  // The three positions are one past the last column, one before the first and one past the last
  // row, the nearest ones that must be refused.
  b.SetPixelValue(8, 0, 1);
  b.SetPixelValue(-1, 0, 1);
  b.SetPixelValue(0, 1, 1);
  EXPECT_EQ(b.GetPixelMemory()[0], 0);
  EXPECT_EQ(b.GetPixelValue(100, 100), 0u);
}

TEST(BitmapTest, ContentBounds) {
  CMonochromeBitmap empty(10, 10);
  CRect r;
  EXPECT_FALSE(empty.GetContentBounds(r, 0));
  // Without content the result is false and the rectangle is the whole bitmap, not an empty one,
  // so a caller must look at the result first.
  EXPECT_EQ(r, CRect(0, 0, 10, 10));

  CMonochromeBitmap one(10, 10);
  one.SetPixelValue(3, 4, 1);
  EXPECT_TRUE(one.GetContentBounds(r, 0));
  // Right and bottom are exclusive: the single pixel (3, 4) gives a rectangle one wide and one
  // high.
  EXPECT_EQ(r, CRect(3, 4, 4, 5));
  EXPECT_TRUE(one.GetContentBounds(r, 1));  // against a black background everything else differs
  EXPECT_EQ(r, CRect(0, 0, 10, 10));

  CRGBBitmap rgb(20, 10);
  Fill(rgb, Ulvo::WhiteColor());
  rgb.SetPixelColor(2, 7, kRed);
  rgb.SetPixelColor(15, 3, kBlue);
  EXPECT_TRUE(rgb.GetContentBounds(r, Ulvo::WhiteColor()));
  // The sides come from different pixels: red gives left 2 and bottom 7 + 1, blue gives top 3 and
  // right 15 + 1.
  EXPECT_EQ(r, CRect(2, 3, 16, 8));
  CRGBBitmap blank(4, 4);
  // A new RGB bitmap is black throughout, so it has no content against black.
  EXPECT_FALSE(blank.GetContentBounds(r, Ulvo::BlackColor()));
  EXPECT_TRUE(blank.GetContentBounds(r, Ulvo::NoColor()));  // no pixel is "no colour"

  CRect band(0, 0, 20, 5);
  CMonochromeBitmap ink(20, 10);
  ink.SetPixelValue(6, 8, 1);
  ink.SetPixelValue(12, 1, 1);
  // Trimming moves one side of the caller's rectangle and looks at the pixels inside it alone. The
  // band ends before row 5, so the ink at (6, 8) does not count and (12, 1) decides both sides.
  EXPECT_TRUE(ink.TrimLeft(band, 0));
  EXPECT_EQ(band.left, 12);
  EXPECT_TRUE(ink.TrimRight(band, 0));
  EXPECT_EQ(band.right, 13);
  // Rows 2 to 7 hold no ink, as (12, 1) lies above them and (6, 8) on the exclusive bottom edge. A
  // failed trim leaves the rectangle as it was.
  CRect none(0, 2, 20, 8);
  EXPECT_FALSE(ink.TrimTop(none, 0));
  EXPECT_EQ(none, CRect(0, 2, 20, 8));
}

TEST(BitmapTest, UsedColoursComeInRunOrder) {
  // Left column A, B from the top, right column A, A: the runs are A, B, A.
  CRGBBitmap b(2, 2);
  b.SetPixelColor(0, 0, kRed);
  b.SetPixelColor(0, 1, kBlue);
  b.SetPixelColor(1, 0, kRed);
  b.SetPixelColor(1, 1, kRed);
  CColorList list;
  EXPECT_EQ(b.GetUsedColors(list, nullptr), 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].GetColorRef(), kRed.GetColorRef());
  EXPECT_EQ(list[1].GetColorRef(), kBlue.GetColorRef());

  // Blue has more pixels, but green starts more runs.
  CRGBBitmap stripes(1, 9);
  Fill(stripes, kBlue);
  // Green has three pixels in three runs; blue has six in two runs, rows 1 to 3 and 5 to 7.
  for (int32_t y : {0, 4, 8}) stripes.SetPixelColor(0, y, kGreen);
  EXPECT_EQ(stripes.GetUsedColors(list, nullptr), 2);
  EXPECT_EQ(list[0].GetColorRef(), kGreen.GetColorRef());
  // Rows 1 to 3 are blue, so green must not be counted although it borders the rectangle on both
  // sides.
  const CRect top(0, 1, 1, 4);
  EXPECT_EQ(stripes.GetUsedColors(list, &top), 1);
  EXPECT_EQ(list[0].GetColorRef(), kBlue.GetColorRef());
  const CRect outside(10, 10, 20, 20);
  // A rectangle beside the bitmap gives 0 and also empties the list, which still held blue from
  // the call before.
  EXPECT_EQ(stripes.GetUsedColors(list, &outside), 0);
  EXPECT_TRUE(list.empty());
}

TEST(BitmapTest, UsedColoursOfColourTableBitmapsAreTableEntries) {
  CMonochromeBitmap mono(3, 3);
  CColorList list;
  EXPECT_EQ(mono.GetUsedColors(list, nullptr), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].GetColorRef(), RGB(255, 255, 255));
  mono.SetPixelValue(1, 1, 1);
  EXPECT_EQ(mono.GetUsedColors(list, nullptr), 2);
  EXPECT_EQ(list[0].GetColorRef(), RGB(255, 255, 255));
  EXPECT_EQ(list[1].GetColorRef(), RGB(0, 0, 0));

  // A value past the table names no colour.
  Ulvo::CPaletteBitmap palette(2, 1, {kRed});
  palette.SetPixelValue(1, 0, 9);
  // The result counts the used values 0 and 9, but the list gets an entry just for value 0. The
  // two can differ, so the result is no bound for indexing the list.
  EXPECT_EQ(palette.GetUsedColors(list, nullptr), 2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].GetColorRef(), kRed.GetColorRef());
}

TEST(BitmapTest, RemapColorIndexMovesAnRGBColourToTheFront) {
  CRGBBitmap b(1, 1);
  CColorList list = {kRed, kGreen, kBlue, Ulvo::WhiteColor()};
  // The chosen colour goes to the front, the ones before it move back by one in their order, and
  // the new index 0 is returned. For index 0 the order stays the same.
  EXPECT_EQ(b.RemapColorIndex(3, list), 0);
  EXPECT_EQ(list[0].GetColorRef(), RGB(255, 255, 255));
  EXPECT_EQ(list[1].GetColorRef(), kRed.GetColorRef());
  EXPECT_EQ(list[3].GetColorRef(), kBlue.GetColorRef());
  const CColorList before = list;
  EXPECT_EQ(b.RemapColorIndex(0, list), 0);
  EXPECT_EQ(list[1].GetColorRef(), before[1].GetColorRef());
  CMonochromeBitmap mono(1, 1);
  // The pixels of a colour-table bitmap are indices themselves, so the index comes back unchanged.
  EXPECT_EQ(mono.RemapColorIndex(1, list), 1);
}

TEST(BitmapTest, ThePixelReaderAnswersTableIndices) {
  CRGBBitmap rgb(3, 2);
  Fill(rgb, kRed);
  rgb.SetPixelColor(1, 0, kBlue);
  rgb.SetPixelColor(2, 1, kGreen);
  const CColorList table = {kBlue, kRed};
  // ReadPixel and ReadPixelRow are free functions that answer from the bitmap and table given
  // here, so this call must come before them and again whenever the bitmap or the table changes.
  rgb.BeginPixelRead(table);
  EXPECT_EQ(Ulvo::ReadPixel(0, 0), 1);
  EXPECT_EQ(Ulvo::ReadPixel(1, 0), 0);
  // Green is missing from the table, and the next read lies past the last column; -1 stands for
  // both.
  EXPECT_EQ(Ulvo::ReadPixel(2, 1), -1);
  EXPECT_EQ(Ulvo::ReadPixel(3, 0), -1);
  int32_t row[5];
  // Asks for five pixels of a row of three: red, red and green give 1, 1, -1, and the rest of the
  // buffer is filled with -1 too.
  Ulvo::ReadPixelRow(0, 1, 5, row);
  EXPECT_EQ(std::vector<int32_t>(row, row + 5), (std::vector<int32_t>{1, 1, -1, -1, -1}));

  // Rows that repeat the row above are read as well as any other, in any order.
  CRGBBitmap tall(40, 6);
  Fill(tall, kRed);
  tall.SetPixelColor(39, 3, kBlue);
  const CColorList two = {kRed, kBlue};
  // Changing between bitmaps of different size and table, and starting twice on the same one,
  // shows anything the reader keeps from an earlier bitmap or row.
  for (CRGBBitmap* b : {&tall, &rgb, &tall, &tall}) {
    b->BeginPixelRead(b == &tall ? two : table);
    std::vector<int32_t> line(40);
    // Row 3 differs from its neighbours in its last pixel alone, so going back from 5 to 3 and on
    // to 4 fails if a row is wrongly taken for a repeat.
    for (int32_t y : {0, 1, 2, 3, 4, 5, 3, 4, 0}) {
      if (y >= b->GetHeight()) continue;
      Ulvo::ReadPixelRow(0, y, 40, line.data());
      for (int32_t x = 0; x < 40; ++x) {
        // The expected index is found pixel by pixel through GetPixelColor and FindColor, without
        // the reader.
        int32_t expected = -1;
        if (x < b->GetWidth()) {
          CRGBColor c;
          b->GetPixelColor(x, y, c);
          expected = Ulvo::FindColor(b == &tall ? two : table, c);
        }
        ASSERT_EQ(line[static_cast<size_t>(x)], expected) << x << "," << y;
      }
    }
  }

  CMonochromeBitmap mono(10, 1);
  mono.SetPixelValue(9, 0, 1);
  mono.BeginPixelRead(table);
  // For colour-table bitmaps the reader gives the stored value and not a place in the table passed
  // in; below, even 200 comes back, far past the palette's one entry.
  EXPECT_EQ(Ulvo::ReadPixel(9, 0), 1);
  EXPECT_EQ(Ulvo::ReadPixel(8, 0), 0);

  Ulvo::CPaletteBitmap palette(2, 1, {kRed});
  palette.SetPixelValue(1, 0, 200);
  palette.BeginPixelRead(table);
  EXPECT_EQ(Ulvo::ReadPixel(1, 0), 200);
}

TEST(BitmapTest, ReduceFromAveragesBlocksAndTruncates) {
  CRGBBitmap source(4, 4), target(1, 1);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) source.SetPixelColor(x, y, y < 2 ? Ulvo::WhiteColor() : Ulvo::BlackColor());
  ASSERT_TRUE(target.ReduceFrom(source).Succeeded());
  CRGBColor c;
  target.GetPixelColor(0, 0, c);
  // Eight of the 16 pixels are white: 8 * 255 / 16 = 127.5, cut to 127.
  EXPECT_EQ(c.GetColorRef(), RGB(127, 127, 127));
}

TEST(BitmapTest, ReduceFromByFourGivesExactMeans) {
  // The block size is the whole quotient, 13 / 3 = 4 and 9 / 2 = 4, so 12 columns and 8 rows are
  // used.
  CRGBBitmap source(13, 9), target(3, 2);  // the last column and row are not read
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x)
      source.SetPixelColor(x, y, CRGBColor(RGB(static_cast<uint8_t>(x * 19 + y), static_cast<uint8_t>(y * 28), 200)));
  ASSERT_TRUE(target.ReduceFrom(source).Succeeded());
  for (int32_t oy = 0; oy < 2; ++oy)
    for (int32_t ox = 0; ox < 3; ++ox) {
      int r = 0, g = 0;
      for (int32_t y = 4 * oy; y < 4 * oy + 4; ++y)
        for (int32_t x = 4 * ox; x < 4 * ox + 4; ++x) {
          r += x * 19 + y;
          g += y * 28;
        }
      CRGBColor c;
      target.GetPixelColor(ox, oy, c);
      EXPECT_EQ(c.GetColorRef(), RGB(static_cast<uint8_t>(r / 16), static_cast<uint8_t>(g / 16), 200)) << ox << "," << oy;
    }
  // The reduction has given back the pixel access it took on the source.
  EXPECT_EQ(source.GetPixelAccessCount(), 0);
}

TEST(BitmapTest, ReduceFromOtherBlockSizes) {
  // Blocks need not be square: 6 / 2 = 3 columns by 2 / 1 = 2 rows.
  CRGBBitmap source(6, 2), target(2, 1);
  for (int32_t x = 0; x < 6; ++x) {
    source.SetPixelColor(x, 0, CRGBColor(RGB(static_cast<uint8_t>(x * 10), 0, 0)));
    source.SetPixelColor(x, 1, CRGBColor(RGB(0, 0, 7)));
  }
  ASSERT_TRUE(target.ReduceFrom(source).Succeeded());
  CRGBColor c;
  target.GetPixelColor(1, 0, c);
  // Columns 3 to 5 give red 120 / 6 = 20, and the three blue pixels of 7 below them give 21 / 6,
  // cut to 3.
  EXPECT_EQ(c.GetColorRef(), RGB((30 + 40 + 50) / 6, 0, 21 / 6));
  CRGBBitmap big(7, 1);
  EXPECT_TRUE(big.ReduceFrom(target).Failed());  // the source is smaller
}

TEST(BitmapTest, TooLargeBitmapsFailCleanly) {
  // The first case needs about 30 billion bytes; in the third a single row is already longer than
  // 32 bits can count; the last has a negative width.
  struct { int32_t w, h; } cases[] = {{100000, 100000}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 1}, {-1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    CRGBBitmap b(c.w, c.h);
    EXPECT_TRUE(b.GetStatus().Failed());
    EXPECT_EQ(b.GetPixelMemory(), nullptr);
    // A constructor cannot return an error, so a failed bitmap shows it by its status, null memory
    // and width 0. No pixel is then inside, and the calls below must do nothing or fail without
    // touching memory.
    EXPECT_EQ(b.GetWidth(), 0);
    b.SetPixelColor(0, 0, kRed);
    CRect r;
    EXPECT_FALSE(b.GetContentBounds(r, Ulvo::WhiteColor()));
    CColorList list;
    EXPECT_EQ(b.GetUsedColors(list, nullptr), 0);
    CRGBBitmap small(1, 1);
    EXPECT_TRUE(small.ReduceFrom(b).Failed());
  }
  CMonochromeBitmap mono(INT32_MAX, INT32_MAX);
  EXPECT_TRUE(mono.GetStatus().Failed());
}

TEST(BitmapTest, PixelAccessScopesNestAndLockOnce) {
  CRGBBitmap b(2, 2);
  {
    Ulvo::CAddressableBitmap::CPixelAccess outer(b);
    Ulvo::CAddressableBitmap::CPixelAccess inner(b);
    // Scopes are counted, so the inner one must not end the access of the outer one, and
    // SetPixelColor leaves the count as it found it. Both are given back at the closing brace.
    EXPECT_EQ(b.GetPixelAccessCount(), 2);
    b.SetPixelColor(0, 0, kRed);
    EXPECT_EQ(b.GetPixelAccessCount(), 2);
  }
  EXPECT_EQ(b.GetPixelAccessCount(), 0);
}

TEST(BitmapTest, OwnedBitmapsAreReleased) {
  Ulvo::CBitmap* owned = new CMonochromeBitmap(4, 4);
  // Takes the pointer by reference and sets it to null, so the caller keeps no pointer to the
  // deleted bitmap.
  Ulvo::ReleaseOwnedBitmap(owned);
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
