// Tests of the face scanner behind the font enumeration: what it reads from real sfnt and
// Type 1 files, and that cut and bit-flipped copies of them are skipped or read, never read
// past their end.

#include "platform/internal/FontFaces.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/tests/TestFonts.h"

namespace {

using Platform::Gdi::SFaceInfo;
using Platform::Gdi::ScanFontFile;
using Platform::Testing::TestFontPath;

std::vector<char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(GdiFontScanTest, SfntHeadersGiveNamesMetricsAndCharsets) {
  SFaceInfo face;
  ASSERT_TRUE(ScanFontFile(TestFontPath("LiberationSerif-Regular.ttf"), 0, false, face));
  EXPECT_EQ(face.family, "Liberation Serif");
  EXPECT_EQ(face.style, "Regular");
  EXPECT_TRUE(face.sfnt);
  EXPECT_TRUE(face.hasGlyf);
  EXPECT_FALSE(face.hasCff);
  EXPECT_EQ(face.unitsPerEm, 2048);
  EXPECT_EQ(face.ascent, 1825);
  EXPECT_EQ(face.descent, 443);
  EXPECT_EQ(face.weight, 400);
  EXPECT_EQ(face.codePages & 0xFF, 0xBFu);
  ASSERT_TRUE(ScanFontFile(TestFontPath("STIXGeneral-Regular.otf"), 0, false, face));
  EXPECT_TRUE(face.hasCff);
  EXPECT_EQ(face.codePages & 0x80000000u, 0x80000000u);
  EXPECT_FALSE(ScanFontFile(TestFontPath("LiberationSerif-Regular.ttf"), 1, false, face));
}

TEST(GdiFontScanTest, TypeOneHeadersGiveNamesWeightAndBox) {
  SFaceInfo face;
  ASSERT_TRUE(ScanFontFile(TestFontPath("NimbusRoman-Regular.t1"), 0, true, face));
  EXPECT_EQ(face.family, "Nimbus Roman");
  EXPECT_FALSE(face.sfnt);
  EXPECT_FALSE(face.symbolEncoded);
  EXPECT_EQ(face.unitsPerEm, 1000);
  EXPECT_EQ(face.ascent, 1053);  // the top of the font box
  EXPECT_EQ(face.descent, 281);
  EXPECT_EQ(face.weight, 400);
  EXPECT_FALSE(face.italic);
  ASSERT_TRUE(ScanFontFile(TestFontPath("StandardSymbolsPS.t1"), 0, true, face));
  EXPECT_TRUE(face.symbolEncoded);
  EXPECT_EQ(face.codePages, 0x80000000u);
}

TEST(GdiFontScanTest, DamagedFontFilesAreSkippedOrReadWithinTheirBounds) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulvo-scan-XXXXXX";
  int made = mkstemp(path.data());
  ASSERT_GE(made, 0);
  close(made);
  std::mt19937 random(7);
  struct {
    const char* font;
    bool type1;
  } fonts[] = {{"LiberationSerif-Regular.ttf", false}, {"STIXGeneral-Regular.otf", false},
               {"NimbusRoman-Regular.t1", true}, {"StandardSymbolsPS.t1", true}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.font);
    std::vector<char> bytes = ReadFile(TestFontPath(f.font));
    ASSERT_FALSE(bytes.empty());
    auto scan = [&] {
      SFaceInfo face;
      if (ScanFontFile(path, 0, f.type1, face)) {
        EXPECT_FALSE(face.family.empty());
        EXPECT_GE(face.unitsPerEm, 16);
      }
    };
    // Written in place, never emptied: some file systems flush a file that is truncated to
    // nothing and written again.
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto writeAll = [&] {
      ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
    };
    writeAll();
    for (size_t length = std::min<size_t>(4096, bytes.size() - 1); length > 0; length = length > 61 ? length - 61 : 0) {
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0);
      scan();
    }
    writeAll();
    for (int round = 0; round < 150; ++round) {
      std::vector<size_t> places;
      for (int i = 0; i < 4; ++i) places.push_back(random() % std::min<size_t>(bytes.size(), 1024));
      for (size_t at : places) {
        char flipped = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
        pwrite(fd, &flipped, 1, static_cast<off_t>(at));
      }
      scan();
      for (size_t at : places) pwrite(fd, &bytes[at], 1, static_cast<off_t>(at));
    }
    close(fd);
  }
  std::remove(path.c_str());
}

}  // namespace
