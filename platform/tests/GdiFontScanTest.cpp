// Tests of the face scanner behind the font enumeration: what it reads from real sfnt and
// Type 1 files, and that cut and bit-flipped copies of them are skipped or read, never read
// past their end.

#include "platform/internal/FontFaces.h"

#include <algorithm>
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

using Platform::Gdi::FindFaceTable;
using Platform::Gdi::ReadFaceBytes;
using Platform::Gdi::SFaceInfo;
using Platform::Gdi::SFaceTable;
using Platform::Gdi::ScanFontFile;
using Platform::Testing::TestFontPath;

// Reads the whole file in binary mode. A path that can't be opened gives an empty vector and no
// error, so the tests check the size before they index into it.
std::vector<char> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// mkstemp replaces the X's in the string itself and creates the file, which is why it gets
// path.data(). The descriptor is closed at once and just the name is kept. An empty string means
// no file was made; otherwise the caller removes it.
std::string TempPath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulvo-scan-XXXXXX";
  int made = mkstemp(path.data());
  if (made >= 0) close(made);
  return made >= 0 ? path : std::string();
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads a big-endian value, the byte order of sfnt files. Each byte goes through uint8_t first,
// since a plain char of 0x80 or more could sign-extend and spoil the higher bits. The caller must
// keep at + 3 inside the vector.
uint32_t U32At(const std::vector<char>& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 | static_cast<uint8_t>(b[at + 3]);
}

// The inverse of U32At: i = 0 stores the top byte with a shift of 24, i = 3 the lowest with a
// shift of 0.
void PutU32(std::vector<char>& b, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Packs a four-letter tag the way U32At reads it, so the two compare directly: "hmtx" becomes
// 0x686D7478. Short tags need their padding space, as in "CFF ".
constexpr uint32_t TagOf(const char* t) {
  return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
         static_cast<uint32_t>(t[3]);
}

// Tables are read straight from the file by the directory the scan kept, with the directory
// mended as FreeType mends it: a table outside the file is none, the metrics table is cut to
// whole entries at the file's end, an empty table is none.
TEST(GdiFontScanTest, TablesAreReadFromTheFileByTheKeptDirectory) {
  std::vector<char> bytes = ReadFile(TestFontPath("LiberationSerif-Regular.ttf"));
  ASSERT_GT(bytes.size(), 4096u);
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // The sfnt header is 12 bytes long and holds the table count at bytes 4 and 5. Entries of 16
  // bytes follow, with the tag at 0, the offset at 8 and the length at 12.
  size_t count = static_cast<uint8_t>(bytes[4]) << 8 | static_cast<uint8_t>(bytes[5]);
  uint32_t hmtxOffset = 0, cmapOffset = 0, cmapLength = 0;
  bool cut = false, outside = false, empty = false, pastEnd = false;
  for (size_t i = 0; i < count; ++i) {
    size_t entry = 12 + 16 * i;
    uint32_t tag = U32At(bytes, entry);
    if (tag == TagOf("hmtx")) {
      hmtxOffset = U32At(bytes, entry + 8);
      // The table now claims to end 7 bytes past the file. The scan should keep it, with its
      // length cut to the bytes left and rounded down to a multiple of four.
      PutU32(bytes, entry + 12, size - hmtxOffset + 7);
      cut = true;
    } else if (tag == TagOf("kern")) {
      PutU32(bytes, entry + 8, size + 10);
      outside = true;
    } else if (tag == TagOf("gasp")) {
      PutU32(bytes, entry + 12, 0);
      empty = true;
    } else if (tag == TagOf("GPOS")) {
      // A length of the whole file from an offset above zero also runs past the end, but this
      // table must be dropped, not cut as hmtx is.
      PutU32(bytes, entry + 12, size);
      pastEnd = true;
    } else if (tag == TagOf("cmap")) {
      cmapOffset = U32At(bytes, entry + 8);
      cmapLength = U32At(bytes, entry + 12);
    }
  }
  // If the font lacked one of these tables, its case below would pass or fail for the wrong
  // reason, so the damage is confirmed first.
  ASSERT_TRUE(cut && outside && empty && pastEnd && cmapLength > 0);
  std::string path = TempPath();
  ASSERT_FALSE(path.empty());
  WriteFile(path, bytes);

  SFaceInfo face;
  ASSERT_TRUE(ScanFontFile(path, 0, false, face));
  SFaceTable whole{};
  struct {
    const char* tag;
    bool present;
    uint32_t length;
  } cases[] = {{"kern", false, 0}, {"gasp", false, 0}, {"GPOS", false, 0}, {"CFF ", false, 0},
               {"hmtx", true, (size - hmtxOffset) & ~3u}, {"cmap", true, cmapLength}};
  // "CFF " was never damaged: it is absent because this font has glyf outlines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const SFaceTable* t = FindFaceTable(face, TagOf(c.tag), whole);
    ASSERT_EQ(t != nullptr, c.present);
    if (t) { EXPECT_EQ(t->length, c.length); }
  }
  const SFaceTable* cmap = FindFaceTable(face, TagOf("cmap"), whole);
  ASSERT_NE(cmap, nullptr);
  std::vector<char> read(cmap->length);
  ASSERT_TRUE(ReadFaceBytes(face, cmap->offset, read.data(), read.size()));
  EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + cmapOffset));
  // Tag 0 asks for the file as a whole, so the length is the file size and not that of a table.
  const SFaceTable* file = FindFaceTable(face, 0, whole);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->length, size);
  char beyond[8];
  // Four bytes are left but eight are asked for: the read fails as a whole and doesn't return a
  // short count.
  EXPECT_FALSE(ReadFaceBytes(face, size - 4, beyond, sizeof beyond));

  // A file that changed after the scan is not read as the face it was.
  bytes.resize(bytes.size() + 16);
  // The 16 extra bytes go at the end, so the cmap bytes are still where they were. The read must
  // fail because the file is no longer the one scanned, not because the offset went bad.
  WriteFile(path, bytes);
  EXPECT_FALSE(ReadFaceBytes(face, cmap->offset, read.data(), read.size()));
  std::remove(path.c_str());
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
  // The mask keeps the check to the low eight bits, of which bit 6 alone is clear.
  EXPECT_EQ(face.codePages & 0xFF, 0xBFu);
  ASSERT_TRUE(ScanFontFile(TestFontPath("STIXGeneral-Regular.otf"), 0, false, face));
  EXPECT_TRUE(face.hasCff);
  EXPECT_EQ(face.codePages & 0x80000000u, 0x80000000u);
  // The file holds a single face, so index 1 has nothing to give.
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
  // The descent is a positive distance below the baseline, though the font box stores its bottom
  // as a negative coordinate.
  EXPECT_EQ(face.descent, 281);
  EXPECT_EQ(face.weight, 400);
  EXPECT_FALSE(face.italic);
  ASSERT_TRUE(ScanFontFile(TestFontPath("StandardSymbolsPS.t1"), 0, true, face));
  EXPECT_TRUE(face.symbolEncoded);
  // Bit 31 is the whole value here: a font with its own encoding claims no other code page.
  EXPECT_EQ(face.codePages, 0x80000000u);
}

TEST(GdiFontScanTest, DamagedFontFilesAreSkippedOrReadWithinTheirBounds) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulvo-scan-XXXXXX";
  int made = mkstemp(path.data());
  ASSERT_GE(made, 0);
  close(made);
  // The fixed seed makes a failing run repeat with the same flips.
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
    // Either result of the scan is accepted. What is checked is that a face reported as read has a
    // family name and a usable em size.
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
    // Starts at 4096 bytes, or one byte short of a smaller file, and drops 61 at a time: 4096,
    // 4035 and so on down to 9, then stops. The lengths only shrink, so ftruncate alone makes the
    // next cut.
    for (size_t length = std::min<size_t>(4096, bytes.size() - 1); length > 0; length = length > 61 ? length - 61 : 0) {
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(length)), 0);
      scan();
    }
    // The last cut left a few bytes, so the full file has to be put back before the flips.
    writeAll();
    for (int round = 0; round < 150; ++round) {
      std::vector<size_t> places;
      for (int i = 0; i < 4; ++i) places.push_back(random() % std::min<size_t>(bytes.size(), 1024));
      for (size_t at : places) {
        // The flip is worked out from the intact copy in memory, which never changes. A place
        // drawn twice therefore just gets the later flip, and the loop after the scan restores it,
        // so damage doesn't pile up over the rounds.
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
