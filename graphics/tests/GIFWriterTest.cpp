// Tests of the GIF writer: files of synthetic bitmaps decode with giflib to exactly the pixels
// written; the screen descriptor, code sizes, the 1 x 1 image, transparency, sub-blocks, the
// application extensions and the reduction of more than 256 colours hold.

#include "graphics/images/GIFWriter.h"

#include "ImageTestSupport.h"
#include "graphics/images/Bitmap.h"

#include "framework/text/MemStream.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using Ulvo::CImageMetadataRecord;
using Ulvo::CRect;
using Ulvo::CRGBBitmap;
using Ulvo::CRGBColor;

// Encodes small bitmaps to GIF in memory and checks the result in two ways: byte by byte at known
// offsets, and by decoding the file and comparing pixels with the source. Encode produces the file
// and ImageDescriptorOffset finds the image in it, past the parts whose size varies. The later
// tests cover the stream version and the inputs that must fail.
std::vector<uint8_t> Encode(Ulvo::CAddressableBitmap& b, bool transparent, int count = 0,
                            const CImageMetadataRecord* records = nullptr) {
  std::vector<uint8_t> file;
  // An ASSERT cannot be used in a function that returns a value, so after a failure the caller
  // still gets the file as it stands.
  EXPECT_TRUE(Ulvo::EncodeGIF(b, file, transparent, nullptr, nullptr, count, records).Succeeded());
  return file;
}

// The offset of the image descriptor: after header, screen descriptor, table and the optional
// graphic control extension.
size_t ImageDescriptorOffset(const std::vector<uint8_t>& file) {
  // 13 is the 6-byte signature and the 7-byte screen descriptor. The low three bits n of byte 10
  // give a table of 2 << n entries of 3 bytes: 0xF1 means 4 entries, so the table ends at 25.
  size_t at = 13 + 3 * (size_t{2} << (file[10] & 7));
  // The extension takes 8 bytes: two of introducer, a length, four of data and a terminator.
  if (file[at] == 0x21 && file[at + 1] == 0xF9) at += 8;
  return at;
}

TEST(GIFWriterTest, SyntheticImagesDecodeToThePixelsWritten) {
  // The table size is rounded up to a power of two, at least 2: 17 colours need 32 entries, hence
  // 0xF4 and code size 5. The code size does not go below 2, even for a table of two entries.
  struct { int32_t w, h; int colours; bool transparent; uint8_t packed, codeSize; } cases[] = {
      {1, 1, 1, false, 0xF0, 2},    {1, 1, 1, true, 0xF0, 2},     {37, 11, 2, false, 0xF0, 2},
      {37, 11, 3, true, 0xF1, 2},   {48, 16, 17, false, 0xF4, 5}, {120, 40, 256, true, 0xF7, 8},
      {4000, 1000, 1, false, 0xF0, 2}, {4000, 1000, 2, true, 0xF0, 2}, {4000, 1000, 17, false, 0xF4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << c.colours << " colours, transparent "
                                    << c.transparent);
    CRGBBitmap b(c.w, c.h);
    ImageTestSupport::FillWithColours(b, c.colours);
    const std::vector<uint8_t> file = Encode(b, c.transparent);
    // Guards the fixed offsets read below.
    ASSERT_GT(file.size(), 13u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    EXPECT_EQ(file[10], c.packed);
    // The image descriptor is 10 bytes long, so the code size comes right after it.
    EXPECT_EQ(file[ImageDescriptorOffset(file) + 10], c.codeSize);
    EXPECT_EQ(file.back(), 0x3B);

    const auto decoded = ImageTestSupport::DecodeGIF(file);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.width, c.w);
    ASSERT_EQ(decoded.height, c.h);
    // No transparent colour is passed, and the file then marks table entry 0, here the first
    // synthetic colour.
    EXPECT_EQ(decoded.transparentIndex, c.transparent ? 0 : -1);
    // -1 stands for no transparent colour; the wider type keeps it apart from 32-bit colour
    // values.
    const int64_t key = c.transparent ? static_cast<int64_t>(ImageTestSupport::SyntheticColor(0)) : -1;
    EXPECT_EQ(ImageTestSupport::FirstDifference(ImageTestSupport::ExpectedPixels(b, b.GetBounds(), key), decoded.argb), -1);
  }
}

TEST(GIFWriterTest, TheOnePixelImage) {
  CRGBBitmap b(1, 1);
  const std::vector<uint8_t> file = Encode(b, false);
  const size_t at = ImageDescriptorOffset(file);
  // 13 bytes plus a table of two 3-byte entries.
  ASSERT_EQ(at, 19u);  // no graphic control extension
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 6, file.begin() + 13), (std::vector<uint8_t>{1, 0, 1, 0, 0xF0, 0, 0}));
  // The two data bytes hold three 3-bit codes, lowest bits first: clear (4), pixel 0 and end (5).
  // 4 + (0 << 3) + (5 << 6) = 0x144, stored as 0x44, 0x01.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at), file.end()),
            (std::vector<uint8_t>{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B}));
}

TEST(GIFWriterTest, TheGraphicControlExtensionNamesTheTransparentIndex) {
  CRGBBitmap b(6, 6);
  ImageTestSupport::FillWithColours(b, 3);
  const std::vector<uint8_t> file = Encode(b, true);
  // Three colours are padded to a table of four.
  const size_t gce = 13 + 3 * 4;
  // The 1 in the fourth byte switches transparency on; the delay and the transparent index after
  // it are 0.
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + gce, file.begin() + gce + 8),
            (std::vector<uint8_t>{0x21, 0xF9, 4, 1, 0, 0, 0, 0}));
  const CRGBColor missing(RGB(1, 2, 3));
  std::vector<uint8_t> without;
  ASSERT_TRUE(Ulvo::EncodeGIF(b, without, true, nullptr, &missing, 0, nullptr).Succeeded());
  // A transparent colour that the bitmap does not contain leaves the extension out, so the image
  // descriptor follows the table directly.
  EXPECT_EQ(without[gce], 0x2C);
}

TEST(GIFWriterTest, ImageDataComesInFullSubBlocksButTheLast) {
  CRGBBitmap b(300, 200);
  ImageTestSupport::FillWithColours(b, 17);
  const std::vector<uint8_t> file = Encode(b, false);
  // Skips the 10-byte descriptor and the code size to reach the first sub-block's length byte.
  size_t at = ImageDescriptorOffset(file) + 11;
  std::vector<size_t> sizes;
  while (file[at] != 0) {
    sizes.push_back(file[at]);
    at += 1 + file[at];
  }
  ASSERT_GT(sizes.size(), 2u);
  for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], 255u);
  EXPECT_EQ(file[at + 1], 0x3B);
}

TEST(GIFWriterTest, RecordsBecomeApplicationExtensionsAfterTheImage) {
  CRGBBitmap b(4, 4);
  CImageMetadataRecord records[3];
  records[0].applicationId = "QXI";
  records[0].number = 1;
  records[0].length = 300;
  records[0].data = std::make_unique<uint8_t[]>(300);
  for (size_t i = 0; i < 300; ++i) records[0].data[i] = static_cast<uint8_t>(i);
  // This record gets no data, and its extension must still be written, empty.
  records[1].applicationId = "LONGERNAME";
  records[1].number = 1234;
  records[2].applicationId = "QXI";
  records[2].number = 2;
  records[2].length = 6;
  records[2].data = std::make_unique<uint8_t[]>(6);

  const std::vector<uint8_t> file = Encode(b, false, 3, records);
  const auto decoded = ImageTestSupport::DecodeGIF(file);
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.applications.size(), 3u);
  // The identifier is 8 bytes padded with zeros, then three digits. The explicit length keeps the
  // embedded zeros, and the split literal stops the last \0 from taking in the digits as an octal
  // escape.
  EXPECT_EQ(decoded.applications[0].first, std::string("QXI\0\0\0\0\0" "001", 11));
  EXPECT_EQ(decoded.applications[0].second, std::vector<uint8_t>(records[0].data.get(), records[0].data.get() + 300));
  // Both parts are cut to fit: the name to 8 characters, and 1234 to its first three digits.
  EXPECT_EQ(decoded.applications[1].first, "LONGERNA123");
  EXPECT_TRUE(decoded.applications[1].second.empty());
  EXPECT_EQ(decoded.applications[2].first, std::string("QXI\0\0\0\0\0" "002", 11));

  // The 300 bytes go into sub-blocks of 255 and 45 bytes.
  const uint8_t head[] = {0x21, 0xFF, 11, 'Q', 'X', 'I', 0, 0, 0, 0, 0, '0', '0', '1', 255};
  const auto it = std::search(file.begin(), file.end(), head, head + sizeof head);
  ASSERT_NE(it, file.end());
  // head ends with the length byte 255, so the next length byte comes 255 bytes after it.
  EXPECT_EQ(*(it + sizeof head + 255), 45);
  EXPECT_EQ(*(it + sizeof head + 255 + 1 + 45), 0);
}

TEST(GIFWriterTest, MoreThan256ColoursAreReducedToTheNearestKeptColour) {
  CRGBBitmap b(120, 40);
  ImageTestSupport::FillWithColours(b, 300);
  const auto decoded = ImageTestSupport::DecodeGIF(Encode(b, false));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.colorCount, 256);
  ASSERT_EQ(decoded.argb.size(), 4800u);
  size_t exact = 0;
  const auto expected = ImageTestSupport::ExpectedPixels(b, b.GetBounds(), -1);
  for (size_t i = 0; i < expected.size(); ++i) exact += expected[i] == decoded.argb[i];
  // 4800 * 256 / 300 = 4096 pixels would keep their colour if all 300 were equally common; 100 are
  // allowed for an uneven spread.
  EXPECT_GT(exact, expected.size() * 256 / 300 - 100);
}

TEST(GIFWriterTest, WriteGIFPutsTheFileIntoTheStreamOrFails) {
  CRGBBitmap b(30, 7);
  ImageTestSupport::FillWithColours(b, 4);
  Ulvo::CMemStream stream;
  ASSERT_TRUE(Ulvo::WriteGIF(b, stream, false, nullptr, nullptr, 0, nullptr));
  uint32_t length = 0;
  ASSERT_TRUE(stream.GetLength(length));
  EXPECT_EQ(std::vector<uint8_t>(stream.GetData(), stream.GetData() + length), Encode(b, false));
  // The signature, screen descriptor and four-entry table alone take 25 bytes, more than the 20
  // given here.
  ImageTestSupport::CFullStream full(20);
  EXPECT_FALSE(Ulvo::WriteGIF(b, full, false, nullptr, nullptr, 0, nullptr));
}

TEST(GIFWriterTest, ImagesTooLargeOrWithoutPixelsAreFailures) {
  // Starts with a byte in it, so that the check below proves a failed call empties the output.
  std::vector<uint8_t> file = {1};
  // GIF stores width and height in 16 bits, so 65535 is the limit.
  CRGBBitmap wide(70000, 1);
  EXPECT_TRUE(Ulvo::EncodeGIF(wide, file, false, nullptr, nullptr, 0, nullptr).Failed());
  EXPECT_TRUE(file.empty());
  CRGBBitmap b(4, 4);
  const CRect empty(0, 0, 0, 0);
  EXPECT_TRUE(Ulvo::EncodeGIF(b, file, false, &empty, nullptr, 0, nullptr).Failed());
}

TEST(GIFWriterTest, ColourTableBitmapsAreWrittenInTheirColours) {
  Ulvo::CMonochromeBitmap mono(19, 7);
  // Sets a pixel in every second column, with x % 7 keeping the row within the 7 rows.
  for (int32_t x = 0; x < 19; x += 2) mono.SetPixelValue(x, x % 7, 1);
  const auto decoded = ImageTestSupport::DecodeGIF(Encode(mono, false));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(ImageTestSupport::FirstDifference(ImageTestSupport::ExpectedPixels(mono, mono.GetBounds(), -1), decoded.argb), -1);
}

}  // namespace
