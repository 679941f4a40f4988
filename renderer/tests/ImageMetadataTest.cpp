// Tests of the image metadata records: the compact MathML as UTF-16 little-endian text with its
// NUL, the dimensions as three 16-bit little-endian values, a writer failure that leaves only
// the dimensions, and the room the caller gives.

#include "renderer/equation/ImageMetadataBuilder.h"

#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>

#include "renderer/equation/EquationMetrics.h"
#include "mathml/input/MathMLWriter.h"
#include "renderer/tests/FakeTextSource.h"

namespace {

using Ulvo::Testing::CEmptyTextSource;
using Ulvo::Testing::CFakeTextSource;

// Builds the records from a fake text source and chosen metrics, then compares their keys, numbers
// and raw bytes. The builder fills the caller's array from the front and returns how many records
// it wrote, so the tests check that count before they read an entry. The text comes first and the
// dimensions second; without the text, the dimensions move to the front. This helper copies a
// record's bytes by its stored length, since the data may hold zeros.
std::vector<uint8_t> Bytes(const Ulvo::CImageMetadataRecord& record) {
  return {record.data.get(), record.data.get() + record.length};
}

std::string Text(const Ulvo::CString& text) { return std::string(text.View()); }

TEST(ImageMetadataTest, TheMathMLRecordHoldsCompactUnicodeTextAndItsNul) {
  // The letter outside ASCII tells the encodings apart: it is E9 00 in UTF-16 little-endian, but
  // would be C3 A9 in UTF-8.
  CFakeTextSource source(u"<math><mi>\u00e9</mi></math>");
  std::array<Ulvo::CImageMetadataRecord, kImageMetadataRoom> records;
  ASSERT_EQ(BuildImageMetadata(source, CEquationMetrics{}, records.data(), kImageMetadataRoom), 2);
  const Ulvo::CImageMetadataRecord& mathml = records[0];
  EXPECT_EQ(Text(mathml.applicationId), "QXI");
  EXPECT_EQ(Text(mathml.key), "MathML");
  EXPECT_EQ(mathml.number, 1);
  std::vector<uint8_t> expected;
  for (char16_t c : std::u16string(u"<math><mi>\u00e9</mi></math>")) {
    expected.push_back(static_cast<uint8_t>(c));
    expected.push_back(static_cast<uint8_t>(c >> 8));
  }
  expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(Bytes(mathml), expected) << "no byte-order mark, a closing NUL";

  // The text must be asked for once; the options of that one write are checked below.
  ASSERT_EQ(source.writes.size(), 1u);
  const CMathMLOutputOptions& options = source.writes[0];
  EXPECT_EQ(options.compact, 1u);
  EXPECT_EQ(options.entityStyle, MMLOutputOptions::kHexadecimal);
  EXPECT_EQ(options.namespaceDeclaration, 0u);
  EXPECT_EQ(options.usePrefix, 0u);
  EXPECT_EQ(options.xmlDeclaration, 0u);
}

TEST(ImageMetadataTest, TheDimensionsAreDescentAndExtentsAsLittleEndianShorts) {
  // The second case shows order, sign and cut: 300 is 0x012C and becomes 2C 01, -1 becomes FF FF,
  // and 0x12345 loses its top digit and becomes 45 23.
  const struct {
    int32_t descent, leftExtent, rightExtent;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {6, 0, 2, {6, 0, 0, 0, 2, 0}},
      {300, -1, 0x12345, {0x2C, 0x01, 0xFF, 0xFF, 0x45, 0x23}},  // low 16 bits only
  };
  for (const auto& c : cases) {
    CFakeTextSource source;
    CEquationMetrics metrics;
    metrics.descent = c.descent;
    metrics.leftExtent = c.leftExtent;
    metrics.rightExtent = c.rightExtent;
    std::array<Ulvo::CImageMetadataRecord, kImageMetadataRoom> records;
    ASSERT_EQ(BuildImageMetadata(source, metrics, records.data(), kImageMetadataRoom), 2);
    EXPECT_EQ(Text(records[1].applicationId), "QXI");
    EXPECT_EQ(Text(records[1].key), "Dimensions");
    EXPECT_EQ(records[1].number, 2);
    EXPECT_EQ(Bytes(records[1]), c.bytes) << c.descent;
  }
}

TEST(ImageMetadataTest, AWriterFailureLeavesOnlyTheDimensions) {
  CEmptyTextSource source;
  std::array<Ulvo::CImageMetadataRecord, kImageMetadataRoom> records;
  ASSERT_EQ(BuildImageMetadata(source, CEquationMetrics{}, records.data(), kImageMetadataRoom), 1);
  EXPECT_EQ(Text(records[0].key), "Dimensions");
  // Three values of two bytes each, present even though the metrics are all defaults.
  EXPECT_EQ(records[0].length, 6u);
}

TEST(ImageMetadataTest, RecordsStopAtTheRoomGiven) {
  CFakeTextSource source;
  std::array<Ulvo::CImageMetadataRecord, 1> one;
  EXPECT_EQ(BuildImageMetadata(source, CEquationMetrics{}, one.data(), 1), 1);
  EXPECT_EQ(Text(one[0].key), "MathML");
  // With no room or no array the answer is 0, whatever the other argument says: the null array is
  // passed with a room of 5.
  EXPECT_EQ(BuildImageMetadata(source, CEquationMetrics{}, one.data(), 0), 0);
  EXPECT_EQ(BuildImageMetadata(source, CEquationMetrics{}, nullptr, 5), 0);
}

}  // namespace
