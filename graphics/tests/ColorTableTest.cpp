// Tests of colour tables: order and transparent index, sizes and bits, palette bytes, the
// nearest-colour reduction of large tables, and the grey histogram.

#include "graphics/images/ColorTable.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ulvo::CColorList;
using Ulvo::CRect;
using Ulvo::CRGBBitmap;
using Ulvo::CRGBColor;

// White at the top, then black and grey in alternate rows: in the column scan white is one run,
// black and grey are many.
void DrawText(CRGBBitmap& b) {
  // In a 10 by 10 bitmap this gives one white row, five black rows and four grey ones, so white is
  // the rarest colour and sorts last.
  for (int32_t y = 0; y < b.GetHeight(); ++y)
    for (int32_t x = 0; x < b.GetWidth(); ++x)
      b.SetPixelColor(x, y, y == 0 ? Ulvo::WhiteColor() : y % 2 ? Ulvo::BlackColor() : Ulvo::GetStandardColor(Ulvo::kGreyColor));
}

TEST(ColorTableTest, TheTransparentTopLeftColourOfAnRGBBitmapComesFirst) {
  CRGBBitmap b(10, 10);
  DrawText(b);
  CColorList table;
  CRect region;
  // Without transparency the answer is -1. The null part selects the whole bitmap, which comes
  // back in region.
  EXPECT_EQ(Ulvo::BuildColorTable(b, false, nullptr, nullptr, region, table), -1);
  EXPECT_EQ(region, CRect(0, 0, 10, 10));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].GetColorRef(), RGB(255, 255, 255));  // by run count alone

  // With no colour named, the top left pixel decides: white moves from the last place to the
  // first, and its index is returned.
  EXPECT_EQ(Ulvo::BuildColorTable(b, true, nullptr, nullptr, region, table), 0);
  EXPECT_EQ(table[0].GetColorRef(), RGB(255, 255, 255));

  const CRGBColor red(RGB(255, 0, 0));
  // Red does not occur in the bitmap, so there is no transparent index although transparency was
  // asked for.
  EXPECT_EQ(Ulvo::BuildColorTable(b, true, nullptr, &red, region, table), -1);
  // A colour named by the caller takes precedence over the white top left pixel.
  EXPECT_EQ(Ulvo::BuildColorTable(b, true, nullptr, &Ulvo::BlackColor(), region, table), 0);
  EXPECT_EQ(table[0].GetColorRef(), RGB(0, 0, 0));

  // Right and bottom are exclusive. The transparent colour is now taken from the top left of the
  // part, not of the bitmap, and the table holds only what the part shows.
  const CRect part(3, 1, 4, 2);  // one black pixel
  EXPECT_EQ(Ulvo::BuildColorTable(b, true, &part, nullptr, region, table), 0);
  EXPECT_EQ(region, part);
  EXPECT_EQ(table.size(), 1u);
}

TEST(ColorTableTest, ColourTableBitmapsKeepTheirPositions) {
  Ulvo::CMonochromeBitmap mono(4, 4);
  // The top left pixel gets value 1, which is the black that the last check expects as the
  // transparent colour.
  mono.SetPixelValue(0, 0, 1);
  mono.SetPixelValue(0, 1, 1);
  mono.SetPixelValue(3, 3, 1);
  CColorList table;
  CRect region;
  // Runs: black, white, black, white... the table is (white, black) or (black, white) by count;
  // the transparent black keeps whatever position it has.
  const int32_t index = Ulvo::BuildColorTable(mono, true, nullptr, nullptr, region, table);
  // Only a valid index is required, not 0, because the table of such a bitmap is not reordered for
  // transparency.
  ASSERT_GE(index, 0);
  EXPECT_EQ(table[static_cast<size_t>(index)].GetColorRef(), RGB(0, 0, 0));
}

TEST(ColorTableTest, BitsAndSizesArePowersOfTwo) {
  struct { int colours, bits, size, lzw; } cases[] = {
      {0, 0, 1, 0},  {1, 1, 2, 2},  {2, 1, 2, 2},   {3, 2, 4, 2},    {4, 2, 4, 2},    {5, 3, 8, 3},
      {16, 4, 16, 4}, {17, 5, 32, 5}, {129, 8, 256, 8}, {256, 8, 256, 8}, {257, 9, 512, 9},
  };
  // The size is 2 to the power of the bits: 17 colours need 5 bits and so 32 entries. An empty
  // table has 0 bits and size 1, a single colour still takes 1 bit, and the LZW code size is at
  // least 2 once there is a colour.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colours);
    // The table holds that many equal default colours; only their number matters to the three
    // functions.
    const CColorList table(static_cast<size_t>(c.colours));
    EXPECT_EQ(Ulvo::GetColorBits(table), c.bits);
    EXPECT_EQ(Ulvo::GetPaletteSize(table), c.size);
    EXPECT_EQ(Ulvo::GetLZWCodeSize(table), c.lzw);
  }
}

TEST(ColorTableTest, APaletteIsPaddedWithBlack) {
  const CColorList table = {CRGBColor(RGB(1, 2, 3)), CRGBColor(RGB(4, 5, 6)), CRGBColor(RGB(7, 8, 9))};
  std::vector<uint8_t> bytes;
  Ulvo::AppendPalette(table, bytes);
  // Three colours need 2 bits, so the palette has four entries of red, green and blue, and the
  // last three of its 12 bytes are zero.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
  // The palette takes 12 bytes, so a limit of 11 is one too few and must make the write fail.
  ImageTestSupport::CFullStream stream(100), full(11);
  EXPECT_TRUE(Ulvo::WritePalette(table, stream));
  EXPECT_EQ(stream.bytes, bytes);
  EXPECT_FALSE(Ulvo::WritePalette(table, full));
}

TEST(ColorTableTest, LargeTablesAreReducedToTheNearestKeptColour) {
  CRGBBitmap b(120, 40);
  // With 300 colours and a limit of 256, 44 colours have to be drawn as others.
  ImageTestSupport::FillWithColours(b, 300);
  Ulvo::CIndexedImage image;
  ASSERT_TRUE(image.Prepare(b, false, nullptr, nullptr, 256).Succeeded());
  // The used count is the one before the reduction, so it may exceed the table size.
  EXPECT_EQ(image.GetUsedColorCount(), 300u);
  const CColorList& table = image.GetTable();
  ASSERT_EQ(table.size(), 256u);
  std::vector<uint8_t> row(120);
  for (int32_t y = 0; y < 40; ++y) {
    image.ReadRow(y, row.data());
    for (int32_t x = 0; x < 120; ++x) {
      CRGBColor c;
      b.GetPixelColor(x, y, c);
      // A colour that was kept must map to its own entry, not just to a near one.
      const int exact = Ulvo::FindColor(table, c);
      if (exact >= 0) {
        EXPECT_EQ(row[static_cast<size_t>(x)], exact);
        continue;
      }
      // A dropped colour is drawn as a kept colour at least as near as every other kept one.
      auto distance = [&](const CRGBColor& k) {
        const int dr = k.GetRed(0, 255) - c.GetRed(0, 255), dg = k.GetGreen(0, 255) - c.GetGreen(0, 255),
                  db = k.GetBlue(0, 255) - c.GetBlue(0, 255);
        // The squared distance is enough for comparing. Its maximum, 3 * 255 * 255 = 195075, fits
        // an int.
        return dr * dr + dg * dg + db * db;
      };
      const int chosen = distance(table[row[static_cast<size_t>(x)]]);
      // Less or equal leaves open which entry is chosen when several kept colours are equally
      // near.
      for (const auto& k : table) EXPECT_LE(chosen, distance(k));
    }
  }
}

TEST(ColorTableTest, IndexedImagesOfColourTableBitmapsIndexTheUsedColours) {
  // The first palette colour is never used by a pixel, so the image's table has two entries
  // instead of three.
  Ulvo::CPaletteBitmap palette(3, 1, {CRGBColor(RGB(9, 9, 9)), CRGBColor(RGB(200, 0, 0)), CRGBColor(RGB(0, 0, 200))});
  palette.SetPixelValue(0, 0, 2);
  palette.SetPixelValue(1, 0, 2);
  palette.SetPixelValue(2, 0, 1);
  Ulvo::CIndexedImage image;
  ASSERT_TRUE(image.Prepare(palette, false, nullptr, nullptr, 256).Succeeded());
  ASSERT_EQ(image.GetTable().size(), 2u);
  uint8_t row[3];
  // The row holds indices into the image's table and not the bitmap's pixel values: the value 2
  // would lie outside a table of two.
  image.ReadRow(0, row);
  for (int x = 0; x < 3; ++x) {
    CRGBColor c;
    palette.GetPixelColor(x, 0, c);
    EXPECT_EQ(image.GetTable()[row[x]].GetColorRef(), c.GetColorRef()) << x;
  }
}

TEST(ColorTableTest, AnImageWithoutPixelsIsRefused) {
  CRGBBitmap b(4, 4);
  Ulvo::CIndexedImage image;
  // The first rectangle has a height but no width; the second lies wholly beyond the 4 by 4
  // bitmap.
  const CRect empty(2, 2, 2, 4), outside(10, 10, 20, 20);
  EXPECT_TRUE(image.Prepare(b, false, &empty, nullptr, 256).Failed());
  EXPECT_TRUE(image.Prepare(b, false, &outside, nullptr, 256).Failed());
  CRGBBitmap none(0, 0);
  EXPECT_TRUE(image.Prepare(none, false, nullptr, nullptr, 256).Failed());
}

TEST(ColorTableTest, GreyHistogram) {
  Ulvo::CGreyHistogram h;
  // Add hands back its argument, even 300, which is beyond the grey range and is not counted.
  for (uint32_t v : {7u, 200u, 7u, 300u, 0u, 7u, 200u}) EXPECT_EQ(h.Add(v), v);
  EXPECT_EQ(h.GetCount(7), 3);
  EXPECT_EQ(h.GetCount(300), 0);
  CColorList list = {Ulvo::WhiteColor()};
  // The white already in the list is replaced. The greys come out by falling count: 7 three times,
  // 200 twice, 0 once.
  EXPECT_EQ(h.GetColors(list), 3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].GetColorRef(), RGB(7, 7, 7));
  EXPECT_EQ(list[1].GetColorRef(), RGB(200, 200, 200));
  EXPECT_EQ(list[2].GetColorRef(), RGB(0, 0, 0));
}

}  // namespace
