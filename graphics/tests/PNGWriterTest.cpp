// Tests of the PNG writer: files of synthetic bitmaps decode with libpng to exactly the pixels
// written and pass pngcheck; bit depths, pHYs, tRNS, the IDAT slicing and the text chunks hold.

#include "graphics/images/PNGWriter.h"

#include "ImageTestSupport.h"
#include "graphics/images/Bitmap.h"

#include "framework/text/MemStream.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using ImageTestSupport::SChunk;
using Ulvo::CImageMetadataRecord;
using Ulvo::CRect;
using Ulvo::CRGBBitmap;
using Ulvo::CRGBColor;

// Encodes synthetic bitmaps and examines the resulting files from several sides. The helper below
// encodes into a byte vector; tests then decode it with libpng to compare pixels, or split it into
// chunks to check their order, sizes and bytes. Image data is also inflated with zlib directly, to
// see the filter bytes and the total size. The last tests cover regions, colour-table bitmaps,
// writing to a stream and the failures that must be reported.
std::vector<uint8_t> Encode(Ulvo::CAddressableBitmap& b, bool transparent, const CRect* region = nullptr,
                            const Ulvo::CColor* colour = nullptr, int count = 0,
                            const CImageMetadataRecord* records = nullptr) {
  std::vector<uint8_t> file;
  // A failed encoding is recorded and the file still returned; ASSERT could not be used here, as
  // it needs a function that returns void.
  EXPECT_TRUE(Ulvo::EncodePNG(b, file, transparent, region, colour, count, records).Succeeded());
  return file;
}

// The result points into the given vector, which must stay alive and unchanged while it is used.
// Null means that no chunk has this type.
const SChunk* Find(const std::vector<SChunk>& chunks, const char* type) {
  for (const auto& c : chunks)
    if (c.type == type) return &c;
  return nullptr;
}

uint32_t BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

TEST(PNGWriterTest, SyntheticImagesDecodeToThePixelsWritten) {
  // The depth is the smallest of 1, 2, 4 and 8 whose palette holds the colours: 2 colours take 1
  // bit, 3 take 2, 5 and 16 take 4, and 17 take 8. Colour type 3 is a palette image; 300 colours
  // exceed 256 entries and give type 2, plain RGB.
  struct { int32_t w, h; int colours; bool transparent; int depth, colourType; } cases[] = {
      {1, 1, 1, false, 1, 3},      {1, 1, 1, true, 1, 3},     {37, 11, 2, false, 1, 3},  {37, 11, 2, true, 1, 3},
      {50, 20, 3, true, 2, 3},     {50, 20, 5, false, 4, 3},  {48, 16, 16, false, 4, 3}, {48, 16, 17, true, 8, 3},
      {120, 40, 256, false, 8, 3}, {120, 40, 300, false, 8, 2}, {120, 40, 300, true, 8, 2},
      {4000, 1000, 2, true, 1, 3}, {4000, 1000, 17, false, 8, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << c.colours << " colours, transparent "
                                    << c.transparent);
    CRGBBitmap b(c.w, c.h);
    ImageTestSupport::FillWithColours(b, c.colours);
    const std::vector<uint8_t> file = Encode(b, c.transparent);

    const auto decoded = ImageTestSupport::DecodePNG(file);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.width, c.w);
    ASSERT_EQ(decoded.height, c.h);
    // No transparent colour is passed to the writer, so the expected one is that of the top left
    // pixel, which is colour 0.
    const int64_t key = c.transparent ? static_cast<int64_t>(ImageTestSupport::SyntheticColor(0)) : -1;
    EXPECT_EQ(ImageTestSupport::FirstDifference(ImageTestSupport::ExpectedPixels(b, b.GetBounds(), key), decoded.argb), -1);

    const auto chunks = ImageTestSupport::ReadChunks(file);
    // Four is the count without a palette: IHDR, pHYs, IDAT and IEND. It must be an ASSERT, since
    // the lines below use the first and last chunk.
    ASSERT_GE(chunks.size(), 4u);
    for (const auto& chunk : chunks) EXPECT_TRUE(chunk.crcOk) << chunk.type;
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    // In IHDR, width and height take the first 8 bytes; bit depth and colour type follow.
    EXPECT_EQ(chunks.front().data[8], c.depth);
    EXPECT_EQ(chunks.front().data[9], c.colourType);
    const SChunk* trns = Find(chunks, "tRNS");
    EXPECT_EQ(trns != nullptr, c.transparent);
    if (c.colourType == 2) {
      EXPECT_EQ(Find(chunks, "PLTE"), nullptr);
    }
    if (c.colourType == 2 && trns) {
      const COLORREF k = ImageTestSupport::SyntheticColor(0);
      // An RGB image stores its transparent colour as three 16-bit big-endian samples, so a 0
      // precedes each 8-bit channel.
      EXPECT_EQ(trns->data, (std::vector<uint8_t>{0, GetRValue(k), 0, GetGValue(k), 0, GetBValue(k)}));
    }
    // Leaves the two images of 4000 by 1000 pixels out of the external check.
    if (c.w * c.h < 100000) {
      std::string report;
      EXPECT_TRUE(ImageTestSupport::CheckWithPngcheck(file, report)) << report;
    }
  }
}

TEST(PNGWriterTest, HeaderChunksOfThe100By20EightColourImage) {
  CRGBBitmap b(100, 20);
  ImageTestSupport::FillWithColours(b, 8);
  const auto chunks = ImageTestSupport::ReadChunks(Encode(b, false));
  ASSERT_EQ(chunks.size(), 5u);
  const char* types[] = {"IHDR", "pHYs", "PLTE", "IDAT", "IEND"};
  // The palette takes 8 colours of 3 bytes, so 24. The size of IDAT depends on the compression and
  // is not compared; its 0 is a filler.
  const size_t sizes[] = {13, 9, 24, 0, 0};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(chunks[i].type, types[i]);
    if (i != 3) {
      EXPECT_EQ(chunks[i].data.size(), sizes[i]) << types[i];
    }
  }
  EXPECT_EQ(BigEndian(&chunks[0].data[0]), 100u);
  EXPECT_EQ(BigEndian(&chunks[0].data[4]), 20u);
  // Depth 4, colour type 3 (palette), then 0 for compression, filter method and no interlacing.
  EXPECT_EQ(std::vector<uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()), (std::vector<uint8_t>{4, 3, 0, 0, 0}));
  // 0x0EC4 is 3780 pixels per metre on both axes, about 96 per inch; the final 1 names the metre
  // as the unit.
  EXPECT_EQ(chunks[1].data, (std::vector<uint8_t>{0, 0, 0x0E, 0xC4, 0, 0, 0x0E, 0xC4, 1}));

  // One zlib stream of 20 rows, each a filter byte 0 and 50 bytes of two pixels.
  uLongf size = 4096;
  std::vector<uint8_t> raw(size);
  ASSERT_EQ(uncompress(raw.data(), &size, chunks[3].data.data(), chunks[3].data.size()), Z_OK);
  // A row is 1 filter byte and 100 pixels of 4 bits, so 51 bytes, and 20 rows make 1020.
  ASSERT_EQ(size, 1020u);
  for (size_t row = 0; row < 20; ++row) EXPECT_EQ(raw[row * 51], 0);
}

TEST(PNGWriterTest, ImageDataIsCutIntoSlicesOf16834Bytes) {
  // Two colours, depth 1: (ceil(width / 8) + 1) x height bytes of image data.
  struct { int32_t w, h; size_t chunks; } cases[] = {{3536, 38, 1}, {272, 481, 2}, {2000, 500, 8}};
  // The limit counts bytes before compression. The first image has (442 + 1) x 38 = 16834 bytes
  // and just fits one slice, the second has 35 x 481 = 16835 and needs two, and the third has 251
  // x 500 = 125500, which takes eight.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    CRGBBitmap b(c.w, c.h);
    ImageTestSupport::FillWithColours(b, 2);
    const std::vector<uint8_t> file = Encode(b, false);
    const auto chunks = ImageTestSupport::ReadChunks(file);
    std::vector<uint8_t> stream;
    size_t idats = 0;
    for (const auto& chunk : chunks)
      if (chunk.type == "IDAT") {
        ++idats;
        // The slices form one zlib stream, so they have to be joined in file order before
        // inflating.
        stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
      }
    EXPECT_EQ(idats, c.chunks);
    const size_t expected = static_cast<size_t>((c.w + 7) / 8 + 1) * static_cast<size_t>(c.h);
    // The spare 100 bytes let a slightly too long stream inflate, so that it shows up as a wrong
    // size below.
    uLongf size = static_cast<uLongf>(expected + 100);
    std::vector<uint8_t> raw(size);
    ASSERT_EQ(uncompress(raw.data(), &size, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(size, expected);
    EXPECT_EQ(ImageTestSupport::DecodePNG(file).error, "");
  }
}

TEST(PNGWriterTest, TransparencyMarksThePaletteEntryOfTheTransparentColour) {
  CRGBBitmap b(8, 8);
  ImageTestSupport::FillWithColours(b, 3);
  // White is not among the three synthetic colours, so the palette gets four entries. The white
  // row makes it frequent, and the white pixel at the top left makes it the transparent colour.
  for (int32_t x = 0; x < 8; ++x) b.SetPixelColor(x, 7, Ulvo::WhiteColor());
  b.SetPixelColor(0, 0, Ulvo::WhiteColor());

  const auto top = ImageTestSupport::ReadChunks(Encode(b, true));
  const SChunk* trns = Find(top, "tRNS");
  ASSERT_NE(trns, nullptr);
  // One alpha byte per palette entry: the first is clear, the other three opaque.
  EXPECT_EQ(trns->data, (std::vector<uint8_t>{0, 255, 255, 255}));  // white first, whatever its count
  const SChunk* plte = Find(top, "PLTE");
  EXPECT_EQ(std::vector<uint8_t>(plte->data.begin(), plte->data.begin() + 3), (std::vector<uint8_t>{255, 255, 255}));

  EXPECT_EQ(Find(ImageTestSupport::ReadChunks(Encode(b, false)), "tRNS"), nullptr);

  const CRGBColor missing(RGB(1, 2, 3));
  const auto none = ImageTestSupport::ReadChunks(Encode(b, true, nullptr, &missing));
  // The colour asked for does not occur in the bitmap. tRNS is still written, but its four entries
  // are opaque.
  EXPECT_EQ(Find(none, "tRNS")->data, (std::vector<uint8_t>(4, 255)));
}

TEST(PNGWriterTest, MetadataRecordsBecomeTextChunksAfterTheImageData) {
  CRGBBitmap b(5, 5);
  ImageTestSupport::FillWithColours(b, 2);
  CImageMetadataRecord records[2];
  const char16_t mathml[] = u"<math/>";
  records[0].applicationId = "QXI";
  records[0].key = "MathML";
  records[0].number = 1;
  records[0].length = sizeof mathml;  // UTF-16 with its terminating NUL
  records[0].data = std::make_unique<uint8_t[]>(records[0].length);
  std::memcpy(records[0].data.get(), mathml, sizeof mathml);
  records[1].applicationId = "QXI";
  records[1].key = "Dimensions";
  records[1].number = 2;
  records[1].length = 6;
  records[1].data = std::make_unique<uint8_t[]>(6);
  for (int i = 0; i < 6; ++i) records[1].data[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);

  const std::vector<uint8_t> file = Encode(b, false, nullptr, nullptr, 2, records);
  const auto chunks = ImageTestSupport::ReadChunks(file);
  // IHDR, pHYs, PLTE and IDAT, then three text chunks and IEND. The two records share one
  // application, which is named once.
  ASSERT_EQ(chunks.size(), 8u);
  EXPECT_EQ(chunks[3].type, "IDAT");
  // A text chunk is a keyword, a zero byte and the value, which has no terminator.
  std::vector<uint8_t> created = {'C', 'r', 'e', 'a', 't', 'e', 'd', ' ', 'B', 'y', 0, 'Q', 'X', 'I'};
  EXPECT_EQ(chunks[4].data, created);
  std::vector<uint8_t> text = {'M', 'a', 't', 'h', 'M', 'L', 0};
  text.insert(text.end(), records[0].data.get(), records[0].data.get() + records[0].length);
  EXPECT_EQ(chunks[5].data, text);
  EXPECT_EQ(chunks[6].data, (std::vector<uint8_t>{'D', 'i', 'm', 'e', 'n', 's', 'i', 'o', 'n', 's', 0, 1, 2, 3, 4, 5, 6}));

  const auto texts = ImageTestSupport::ReadPNGTexts(file);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], (std::pair<std::string, std::string>("Created By", "QXI")));
  EXPECT_EQ(texts[1].first, "MathML");
  EXPECT_EQ(texts[2].first, "Dimensions");
  // The values are stored as the renderer gives them (UTF-16 MathML, binary dimensions), which
  // libpng reads without complaint; pngcheck, stricter, objects to the zero bytes in them.
  EXPECT_EQ(ImageTestSupport::DecodePNG(file).error, "");
  // Its value has no zero bytes, so this file can go through pngcheck, unlike the one above.
  CImageMetadataRecord plain;
  plain.applicationId = "QXI";
  plain.key = "Comment";
  plain.length = 5;
  plain.data = std::make_unique<uint8_t[]>(5);
  std::memcpy(plain.data.get(), "x + y", 5);
  std::string report;
  EXPECT_TRUE(ImageTestSupport::CheckWithPngcheck(Encode(b, false, nullptr, nullptr, 1, &plain), report)) << report;

  records[0].data.reset();  // a first record without data: no "Created By", and itself skipped
  const auto rest = ImageTestSupport::ReadChunks(Encode(b, false, nullptr, nullptr, 2, records));
  // Four leading chunks, a single text chunk and IEND; the D is the start of "Dimensions".
  ASSERT_EQ(rest.size(), 6u);
  EXPECT_EQ(rest[4].data[0], 'D');
}

TEST(PNGWriterTest, ARegionIsWrittenAlone) {
  CRGBBitmap b(30, 20);
  ImageTestSupport::FillWithColours(b, 5);
  // Right and bottom are exclusive, so the region is 17 - 4 = 13 wide and 19 - 3 = 16 high.
  const CRect region(4, 3, 17, 19);
  const auto decoded = ImageTestSupport::DecodePNG(Encode(b, false, &region));
  ASSERT_EQ(decoded.width, 13);
  ASSERT_EQ(decoded.height, 16);
  EXPECT_EQ(ImageTestSupport::FirstDifference(ImageTestSupport::ExpectedPixels(b, region, -1), decoded.argb), -1);

  const CRect over(25, 15, 40, 40);  // only the part on the bitmap
  // The region starts at column 25 of 30, which leaves 5 columns on the bitmap.
  EXPECT_EQ(ImageTestSupport::DecodePNG(Encode(b, false, &over)).width, 5);
}

TEST(PNGWriterTest, ColourTableBitmapsAreWrittenInTheirColours) {
  Ulvo::CMonochromeBitmap mono(19, 7);
  // Sets every other column at one row, with x % 7 staying within the 7 rows. The width of 19
  // leaves the last byte of a row partly filled.
  for (int32_t x = 0; x < 19; x += 2) mono.SetPixelValue(x, x % 7, 1);
  const auto decoded = ImageTestSupport::DecodePNG(Encode(mono, false));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(ImageTestSupport::FirstDifference(ImageTestSupport::ExpectedPixels(mono, mono.GetBounds(), -1), decoded.argb), -1);
}

TEST(PNGWriterTest, WritePNGPutsTheFileIntoTheStream) {
  CRGBBitmap b(30, 7);
  ImageTestSupport::FillWithColours(b, 4);
  Ulvo::CMemStream stream;
  ASSERT_TRUE(Ulvo::WritePNG(b, stream, true, nullptr, nullptr, 0, nullptr));
  uint32_t length = 0;
  ASSERT_TRUE(stream.GetLength(length));
  // Both routes must give identical bytes for the same bitmap and settings.
  EXPECT_EQ(std::vector<uint8_t>(stream.GetData(), stream.GetData() + length), Encode(b, true));
  // The big-endian flag is still set on the stream after the write.
  EXPECT_TRUE(stream.HasFlag(Ulvo::CStream::kBigEndian));
}

TEST(PNGWriterTest, AStreamThatFailsMakesTheWriteFail) {
  CRGBBitmap b(30, 7);
  ImageTestSupport::FillWithColours(b, 4);
  // The file cannot fit whatever the compression: the signature takes 8 bytes, IHDR 25, pHYs 21, a
  // palette of 4 colours 24, and IDAT and IEND at least 12 each, so 102 in all.
  ImageTestSupport::CFullStream full(100);
  EXPECT_FALSE(Ulvo::WritePNG(b, full, false, nullptr, nullptr, 0, nullptr));
  ImageTestSupport::CFullStream roomy(100000);
  EXPECT_TRUE(Ulvo::WritePNG(b, roomy, false, nullptr, nullptr, 0, nullptr));
  // Zero width: the write must fail although the stream has room.
  const CRect empty(0, 0, 0, 5);
  EXPECT_FALSE(Ulvo::WritePNG(b, roomy, false, &empty, nullptr, 0, nullptr));
}

TEST(PNGWriterTest, AnImageWithoutPixelsIsAFailure) {
  CRGBBitmap b(4, 4);
  const CRect empty(1, 1, 1, 3);
  // Starts with old bytes to show that a failed encoding leaves the output empty.
  std::vector<uint8_t> file = {1, 2, 3};
  EXPECT_TRUE(Ulvo::EncodePNG(b, file, false, &empty, nullptr, 0, nullptr).Failed());
  EXPECT_TRUE(file.empty());
  // 2^20 pixels on both sides make 2^40, which must come back as a failed result.
  CRGBBitmap tooLarge(1 << 20, 1 << 20);
  EXPECT_TRUE(Ulvo::EncodePNG(tooLarge, file, false, nullptr, nullptr, 0, nullptr).Failed());
}

}  // namespace
