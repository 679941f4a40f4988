// Tests of the 1-bit BMP export: headers, colour table, bottom-up rows, the file written and a
// file that cannot be written.

#include "graphics/images/BitmapExport.h"

#include "graphics/images/Bitmap.h"

#include "framework/tests/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// Reads a little-endian number. The top byte is made unsigned before its shift, since 0x80 or more
// shifted by 24 as an int would reach the sign bit. The offset is not checked, so the caller
// asserts the size first.
uint32_t DWord(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(BitmapExportTest, AMonochromeBitmapIsWrittenBottomUpWithItsTable) {
  Ulvo::CMonochromeBitmap b(9, 3);
  b.SetPixelValue(0, 0, 1);
  b.SetPixelValue(8, 2, 1);
  std::vector<uint8_t> file;
  ASSERT_TRUE(Ulvo::EncodeMonochromeBMP(b, file).Succeeded());
  // The headers take 14 + 40 bytes and the two table entries 8, which makes 62. Nine pixels need 2
  // bytes a row, padded to 4, so three rows take 12.
  ASSERT_EQ(file.size(), 62u + 12u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(DWord(file, 2), 74u);
  EXPECT_EQ(DWord(file, 10), 62u);
  EXPECT_EQ(DWord(file, 14), 40u);
  EXPECT_EQ(DWord(file, 18), 9u);
  EXPECT_EQ(DWord(file, 22), 3u);
  EXPECT_EQ(file[26] | file[27] << 8, 1);
  EXPECT_EQ(file[28] | file[29] << 8, 1);
  EXPECT_EQ(DWord(file, 30), 0u);
  EXPECT_EQ(DWord(file, 34), 12u);
  // Entries are blue, green, red and a zero byte: value 0 is white and value 1 black.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 62), (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 0, 0}));
  // The last row first: pixel (8, 2) is bit 7 of the second byte; pixel (0, 0) opens the last row.
  EXPECT_EQ(file[62], 0);
  EXPECT_EQ(file[63], 0x80);
  EXPECT_EQ(file[70], 0x80);
}

TEST(BitmapExportTest, OtherBitmapsBecomeBlackAndWhite) {
  Ulvo::CRGBBitmap b(2, 1);
  b.SetPixelColor(0, 0, Ulvo::WhiteColor());
  b.SetPixelColor(1, 0, Ulvo::CRGBColor(RGB(30, 30, 30)));
  std::vector<uint8_t> file;
  ASSERT_TRUE(Ulvo::EncodeMonochromeBMP(b, file).Succeeded());
  // Entry 0 is black here and entry 1 white, the reverse of the monochrome table, so the white
  // pixel sets bit 7 and the dark grey one leaves its bit clear.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 62), (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  EXPECT_EQ(file[62], 0x80);
}

TEST(BitmapExportTest, SavedFilesAndFailures) {
  Ulvo::Test::CTestFolder folder;
  Ulvo::CMonochromeBitmap b(5, 5);
  b.SetPixelValue(2, 2, 1);
  std::vector<uint8_t> expected;
  ASSERT_TRUE(Ulvo::EncodeMonochromeBMP(b, expected).Succeeded());
  // The old file is longer than the new 82 bytes, so x characters would remain at its end if
  // saving did not cut it.
  folder.WriteFile("old.bmp", std::string(500, 'x'));
  ASSERT_TRUE(Ulvo::SaveMonochromeBMP(b, folder.Path("old.bmp")));
  EXPECT_EQ(folder.ReadFile("old.bmp"), std::string(expected.begin(), expected.end()));

  EXPECT_FALSE(Ulvo::SaveMonochromeBMP(b, folder.Path("missing/x.bmp")));
  Ulvo::CMonochromeBitmap empty(0, 4);
  EXPECT_FALSE(Ulvo::SaveMonochromeBMP(empty, folder.Path("empty.bmp")));
  EXPECT_FALSE(folder.Exists("empty.bmp"));
}

}  // namespace
