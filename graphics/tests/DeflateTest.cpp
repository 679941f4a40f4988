// Tests of the deflate compressor: every stream inflates to its input, whatever size the caller
// expected, and a window cut to a small input compresses as well as zlib's full one.

#include "graphics/images/Deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

// Rows of a drawing: runs of background with some ink, as the image writers deflate.
std::vector<uint8_t> Picture(size_t size) {
  std::vector<uint8_t> out(size, 0xff);
  uint32_t seed = 7;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 9 == 0) out[i] = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& input, size_t expected) {
  Ulvo::CDeflater deflater;
  EXPECT_TRUE(deflater.Begin(Ulvo::kDefaultDeflateLevel, expected).Succeeded());
  std::vector<uint8_t> out;
  // In two pieces, the first sync-flushed, as the PNG writer ends a chunk.
  const size_t half = input.size() / 2;
  EXPECT_TRUE(deflater.Compress(input.data(), half, true, false, out).Succeeded());
  EXPECT_TRUE(deflater.Compress(input.data() + half, input.size() - half, false, true, out).Succeeded());
  return out;
}

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t size) {
  std::vector<uint8_t> out(size + 1);
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
  out.resize(length);
  return out;
}

TEST(DeflateTest, EveryStreamInflatesToItsInput) {
  struct {
    size_t size, expected;
  } cases[] = {
      {0, 0},       {1, 1},        {300, 300},     {4000, 4000},  {70000, 70000}, {200000, 200000},
      {4000, 0},    {200000, 0},   {70000, 1000},  // expected too small: still one whole stream
      {100, 90000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, " << c.expected << " expected");
    const std::vector<uint8_t> input = Picture(c.size);
    EXPECT_EQ(Inflated(Deflated(input, c.expected), c.size), input);
  }
}

TEST(DeflateTest, ASmallWindowCompressesAsWellAsTheFullOne) {
  for (size_t size : {600u, 5000u, 15000u}) {
    const std::vector<uint8_t> input = Picture(size);
    const size_t sized = Deflated(input, size).size();
    const size_t full = Deflated(input, 0).size();
    EXPECT_LE(sized, full + full / 50 + 8) << size << " bytes";
  }
}

}  // namespace
