// Tests of the picture canvas's recording: the group and equation comments, the colours a
// picture uses, its METAFILEPICT blocks, scaling and unit conversions.

#include "graphics/canvas/PictureCanvas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/GlobalMem.h"
#include "graphics/canvas/PicturePlayer.h"
#include "graphics/images/Color.h"
#include "graphics/images/ColorList.h"

namespace {

using namespace Ulvo;

/// The bytes of every comment record of a picture, in order.
std::vector<std::string> Comments(const CPicture& picture) {
  std::vector<std::string> out;
  Platform::EnumMetaFileRecords(
      picture.GetMetaFile(),
      [](const METARECORD& record, void* data) {
        // Records that are not escapes are skipped, but the callback still returns true so that
        // the enumeration goes on to the next record.
        if (record.rdFunction != META_ESCAPE) return true;
        // Word 4 follows the record's size (words 0 and 1), its function (word 2) and the escape
        // number (word 3). It counts bytes, not words.
        size_t count = Platform::GetMetaRecordWord(record, 4);
        std::string bytes;
        for (size_t i = 0; i < count; ++i) {
          WORD word = Platform::GetMetaRecordWord(record, 5 + i / 2);
          // Two bytes share each word, low byte first, so byte 0 is the low half of word 5 and
          // byte 1 its high half. With an odd count the last high half is padding and is not read.
          bytes.push_back(static_cast<char>(i % 2 ? word >> 8 : word & 0xFF));
        }
        // The lambda captures nothing, so the result vector reaches it through the untyped data
        // pointer.
        static_cast<std::vector<std::string>*>(data)->push_back(bytes);
        return true;
      },
      &out);
  return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  // Bytes are appended one by one, so zeros inside the list are kept; building from a C string
  // would end at the first one.
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

/// A picture made of hand-written records.
CPicture PictureOf(const std::vector<std::pair<WORD, std::vector<WORD>>>& records) {
  HDC dc = CreateMetaFileA(nullptr);
  // Each pair is a record's function number and its parameter words. For an escape those are the
  // escape number, the byte count and then the data, and nothing here checks that the count fits,
  // which lets a test write damaged records.
  for (const auto& r : records) Platform::RecordMetaFile(dc, r.first, r.second.data(), r.second.size());
  CPicture picture;
  picture.Set(CloseMetaFile(dc), CRect{0, 0, 10, 10}, 96);
  return picture;
}

TEST(PictureCanvasTest, APictureClosedWithoutDrawingHoldsOnlyTheGroupComments) {
  CPictureCanvas canvas(CRect{10, 20, 110, 70}, 96);
  EXPECT_TRUE(canvas.IsOpen());
  CPicture picture;
  ASSERT_TRUE(canvas.ClosePicture(picture));
  EXPECT_FALSE(canvas.IsOpen());
  // A canvas can be closed once; the second call reports failure, and the checks below show that
  // the picture still has its bounds and comments.
  EXPECT_FALSE(canvas.ClosePicture(picture));
  EXPECT_EQ(picture.GetBounds(), (CRect{10, 20, 110, 70}));
  EXPECT_EQ(picture.GetUnitsPerInch(), 96);
  std::vector<std::string> comments = Comments(picture);
  ASSERT_EQ(comments.size(), 2u);
  // The opening comment ends with the bounds 10, 20, 110, 70 as low-byte-first words. They take
  // the eight bytes that the 8 before them counts; the closing comment has a zero there and
  // nothing after it.
  EXPECT_EQ(comments[0], Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 8, 0, 0, 0, 10, 0, 20, 0, 110, 0, 70, 0}));
  EXPECT_EQ(comments[1], Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0}));
}

TEST(PictureCanvasTest, TheBaselineIsKeptIn1152thsOfAnInch) {
  CPictureCanvas canvas(CRect{0, 0, 100, 50}, 96);
  EXPECT_TRUE(canvas.WriteBaselineComment(30));
  CPicture picture;
  canvas.ClosePicture(picture);
  std::vector<std::string> comments = Comments(picture);
  // The baseline comment lies between the opening and the closing group comments, hence index 1
  // below.
  ASSERT_EQ(comments.size(), 3u);
  // 30 * 1152 / 96 = 360 = 0x168.
  EXPECT_EQ(comments[1], std::string("Calvane\0", 8) + Bytes({0, 0, 0x68, 0x01}));
  struct {
    int32_t resolution;
    // The stored 360 is converted to the reader's resolution: 360 * 192 / 1152 = 60, and 360 * 100
    // / 1152 = 31.25, which comes back as 31.
    int32_t baseline;
  } cases[] = {{96, 30}, {192, 60}, {100, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resolution);
    CPictureInfo info;
    ReadPictureComments(picture, c.resolution, info);
    EXPECT_TRUE(info.hasBaseline);
    EXPECT_EQ(info.baseline, c.baseline);
  }
}

TEST(PictureCanvasTest, EquationDataComesBackFromTheComments) {
  CPictureCanvas canvas(CRect{0, 0, 100, 50}, 2304);
  const std::string mathml = "<math><mi>x</mi></math>";
  EXPECT_TRUE(canvas.WriteEquationData(mathml.size(), mathml.data()));
  // Three bytes do not fill whole words, so this also checks that the padding byte of the record
  // is not returned as data.
  EXPECT_TRUE(canvas.WriteEquationData2(3, "odd"));
  // The signature, kind and length fields take 12 bytes, as the hand-written records of the next
  // test show. 65524 + 12 = 65536, one more than the 16-bit byte count of a comment can hold.
  std::vector<char> tooLong(65524, 'x');
  EXPECT_FALSE(canvas.WriteEquationData(tooLong.size(), tooLong.data()));
  CPicture picture;
  canvas.ClosePicture(picture);
  // Once the picture is closed there is no recording left to write to, so even a one-byte comment
  // is refused.
  EXPECT_FALSE(canvas.WriteEquationData(1, "x"));
  CPictureInfo info;
  ReadPictureComments(picture, 96, info);
  EXPECT_EQ(std::string(info.equationData.begin(), info.equationData.end()), mathml);
  EXPECT_EQ(std::string(info.furtherData.begin(), info.furtherData.end()), "odd");
  EXPECT_FALSE(info.hasBaseline);
}

TEST(PictureCanvasTest, DamagedOrForeignCommentsAreLeftAlone) {
  // A comment whose byte count runs past its record, one too short for the signature, one of
  // another writer, and one whose length field runs past its bytes.
  std::vector<WORD> longer = {15, 200, 'C' | 'a' << 8};
  // Four bytes hold only the first half of the eight-byte signature.
  std::vector<WORD> shorter = {15, 4, 'C' | 'a' << 8, 'l' | 'v' << 8};
  // This comment has the same kind word, 0x5555, in the same place as the equation comment below,
  // so only the signature tells them apart.
  std::vector<WORD> foreign = {15, 12, 'X' | 'Y' << 8, 0, 0, 0, 0x5555, 0};
  // The length field says 100, but of the 14 bytes only 2 remain after the 12-byte header. The
  // reader cuts the data to those two, "ok", and does not drop the comment.
  std::vector<WORD> overlong = {15, 14, 'C' | 'a' << 8, 'l' | 'v' << 8, 'a' | 'n' << 8, 'e', 0x5555, 100, 'o' | 'k' << 8};
  CPicture picture = PictureOf({{META_ESCAPE, longer}, {META_ESCAPE, shorter}, {META_ESCAPE, foreign},
                                {META_ESCAPE, overlong}});
  CPictureInfo info;
  ReadPictureComments(picture, 96, info);
  EXPECT_EQ(std::string(info.equationData.begin(), info.equationData.end()), "ok");
}

TEST(PictureCanvasTest, ThePictureColorsAreTheColoursItSetsEachOnce) {
  CPictureCanvas canvas(CRect{0, 0, 100, 50}, 96);
  CRGBColor red(RGB(255, 0, 0)), blue(RGB(0, 0, 255)), green(RGB(0, 128, 0));
  canvas.FillRect(CRect{0, 0, 10, 10}, red);
  canvas.FrameRect(CRect{0, 0, 10, 10}, blue, 1);
  canvas.FillOval(CRect{0, 0, 10, 10}, red);
  canvas.DrawLine(CPoint{0, 0}, CPoint{10, 0}, green, 1, nullptr);
  CPicture picture;
  canvas.ClosePicture(picture);
  CColorList colours;
  GetPictureColors(picture, colours);
  // Red is used by two calls but listed once, and the order is that of first use.
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0].GetColorRef(), RGB(255, 0, 0));
  EXPECT_EQ(colours[1].GetColorRef(), RGB(0, 0, 255));
  EXPECT_EQ(colours[2].GetColorRef(), RGB(0, 128, 0));

  // Brushes of the null and pattern styles paint no colour of their own.
  CPicture brushes = PictureOf({{META_CREATEBRUSHINDIRECT, {1, 0x00FF, 0, 0}},
                                {META_CREATEBRUSHINDIRECT, {3, 0x0FF0, 0, 0}},
                                {META_SETTEXTCOLOR, {0x1234, 0x0056}}});
  CColorList found;
  GetPictureColors(brushes, found);
  ASSERT_EQ(found.size(), 1u);
  // The colour is stored low word first: 0x1234 and 0x0056 make 0x00561234.
  EXPECT_EQ(found[0].GetColorRef(), 0x561234u);
}

TEST(PictureCanvasTest, AMetafilePictureCarriesTheExtentsInHundredthsOfAMillimetre) {
  CPictureCanvas canvas(CRect{0, 0, 1440, 720}, 1440);
  CPicture picture;
  canvas.ClosePicture(picture);
  CGlobalMem block;
  block.Attach(MetafilePictToGlobal(picture), true);
  ASSERT_EQ(block.GetSize(), sizeof(METAFILEPICT));
  METAFILEPICT pict{};
  ASSERT_TRUE(block.Read(&pict, sizeof pict, 0));
  EXPECT_EQ(pict.mm, MM_ANISOTROPIC);
  // 1440 units at 1440 per inch are one inch, or 2540 hundredths of a millimetre; the height of
  // 720 is half of that.
  EXPECT_EQ(pict.xExt, 2540);
  EXPECT_EQ(pict.yExt, 1270);
  // The block holds a metafile handle of its own, distinct from the picture's.
  EXPECT_NE(pict.hMF, picture.GetMetaFile());

  CPicture back;
  ASSERT_TRUE(MetafilePictFromGlobal(back, block.GetHandle()));
  // The block carries extents but no origin, so the bounds that come back start at (0, 0).
  EXPECT_EQ(back.GetBounds(), (CRect{0, 0, 2540, 1270}));
  EXPECT_EQ(back.GetUnitsPerInch(), 2540);
  EXPECT_EQ(Comments(back), Comments(picture));
  block.FreeMetafilePicture();

  struct {
    LONG mode;
    int32_t units;
  } modes[] = {{MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000},
               {MM_TWIPS, 1440},   {MM_ISOTROPIC, 2540}, {MM_TEXT, 77}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    METAFILEPICT other{m.mode, 10, 20, picture.GetMetaFile()};
    CGlobalMem otherBlock(sizeof other, &other);
    CPicture read;
    // MM_TEXT names no physical unit, so the value set here must survive that case; the other
    // modes replace it.
    read.SetUnitsPerInch(77);
    ASSERT_TRUE(MetafilePictFromGlobal(read, otherBlock.GetHandle()));
    EXPECT_EQ(read.GetUnitsPerInch(), m.units);
  }
  CGlobalMem small(4);
  // Four bytes are too few for a METAFILEPICT, so the size has to be checked before the fields are
  // read.
  EXPECT_FALSE(MetafilePictFromGlobal(back, small.GetHandle()));
  METAFILEPICT empty{MM_ANISOTROPIC, 1, 1, nullptr};
  CGlobalMem withoutMetafile(sizeof empty, &empty);
  EXPECT_FALSE(MetafilePictFromGlobal(back, withoutMetafile.GetHandle()));
  CPicture none;
  EXPECT_EQ(MetafilePictToGlobal(none), nullptr);
}

TEST(PictureCanvasTest, BoundsScaleToAResolutionAndUnitsConvert) {
  CPictureCanvas canvas(CRect{0, 0, 2304, 1153}, 2304);
  CRect scaled;
  ScaleToResolution(canvas, 96, scaled);
  // 1153 * 96 / 2304 is 48.04, which gives 48; at 300 per inch the same height is 150.13 and gives
  // 150.
  EXPECT_EQ(scaled, (CRect{0, 0, 96, 48}));
  CPicture picture;
  canvas.ClosePicture(picture);
  ScaleToResolution(picture, 300, scaled);
  EXPECT_EQ(scaled, (CRect{0, 0, 300, 150}));
  EXPECT_EQ(ToHundredthsOfMillimetre(2304), 2540);
  EXPECT_EQ(FromHundredthsOfMillimetre(2540), 2304);
  EXPECT_EQ(ToHundredthsOfMillimetre(1), 1);
  // The result is cut, not rounded: 2304 / 2540 is about 0.91 and becomes 0. A length of 1
  // therefore does not survive the way there and back.
  EXPECT_EQ(FromHundredthsOfMillimetre(1), 0);
}

TEST(PictureCanvasTest, TheBytesAreThoseOfTheMetafileAndNothingLeaks) {
  size_t before = Platform::GetLiveMetaFileCount();
  {
    // This canvas is destroyed while still open, so its destructor has to release the unfinished
    // metafile for the count to match again.
    CPictureCanvas open(CRect{0, 0, 10, 10}, 96);
    open.FillRect(CRect{0, 0, 5, 5}, BlackColor());
  }
  EXPECT_EQ(Platform::GetLiveMetaFileCount(), before);
  CPictureCanvas canvas(CRect{0, 0, 10, 10}, 96);
  CPicture picture;
  canvas.ClosePicture(picture);
  size_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = GetMetaFileBits(picture, size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(size, GetMetaFileBitsEx(picture.GetMetaFile(), 0, nullptr));
  // A metafile header starts with its type, 1 for one in memory, and then its own size of 9 words;
  // these are the low bytes of those two fields.
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[2], 9);
  CPicture moved = std::move(picture);
  EXPECT_EQ(picture.GetMetaFile(), nullptr);
  EXPECT_EQ(GetMetaFileBits(picture, size), nullptr);
  // The size held the earlier byte count, so a failed call must reset it as well as return null.
  EXPECT_EQ(size, 0u);
}

}  // namespace
