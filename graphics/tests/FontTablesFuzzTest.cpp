// A fuzz-style test of the font-table readers: cut and bit-flipped copies of the 'cmap',
// 'post', 'name' and 'CFF ' tables of real fonts go through every lookup. The readers must
// answer (anything) without reading past a table's end; the sanitizer build checks that.

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "graphics/fonts/CFFTable.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontTables.h"
#include "graphics/fonts/SystemFont.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace Ulvo;

// Feeds damaged copies of real font tables to the readers. Table fetches a table from an installed
// font, Mutate makes the cut and bit-flipped copies, and one Exercise function per table type
// builds a reader over each copy and calls its lookups. Results are ignored, because a damaged
// table has no right answer; a failure shows as a crash or a sanitizer report.
void ExerciseCMap(const std::vector<uint8_t>& bytes) {
  CTTCMapTable cmap(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The codes range from ASCII through the end marker 0xFFFF to 0x1D400, which does not fit in 16
  // bits.
  for (uint32_t c : {0x20u, 0x41u, 0xE9u, 0x3B1u, 0x2211u, 0xFFFEu, 0xFFFFu, 0x1D400u}) {
    cmap.GlyphOfUnicode(c);
    cmap.GlyphOfSymbolCode(c & 0xFF);
  }
  // A built encoding is entered in the global list, so it is taken out again or hundreds of rounds
  // would pile up there.
  if (CBitEncoding* encoding = cmap.BuildUnicodeEncoding()) GetEncodingList().Remove(encoding);
}

void ExercisePost(const std::vector<uint8_t>& bytes) {
  CTTPostTable post(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CString name;
  int count = post.GetGlyphCount();
  // 257 and 258 lie on either side of the border between standard names and the table's own
  // strings. With a count of 0, count - 1 asks for glyph -1.
  for (int g : {0, 1, 2, 3, 100, 257, 258, 1000, count - 1, count, 65535}) post.GetGlyphName(g, name);
}

void ExerciseName(const std::vector<uint8_t>& bytes) {
  CTTNameTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CString name;
  table.GetPostScriptName(name);
}

void ExerciseCFF(const std::vector<uint8_t>& bytes) {
  CTTCFFTable cff(bytes.data(), static_cast<uint32_t>(bytes.size()));
  CString name;
  int count = cff.GetGlyphCount();
  for (int g : {0, 1, 2, 50, 500, 3000, count - 1, count}) cff.GetGlyphName(g, name);
}

class FontTablesFuzzTest : public ::testing::Test {
 protected:
  // The test fonts have to be in place before the body builds its font list.
  void SetUp() override { Platform::Testing::UseTestFonts(); }

  // Returns the table of the first font with this face that has one, or an empty vector, which
  // Mutate reports as a failure.
  static std::vector<uint8_t> Table(CSystemFontVector& fonts, const char* face, uint32_t tag) {
    for (const auto& f : fonts) {
      if (f->GetFaceName() != face) continue;
      uint32_t size = 0;
      auto bytes = GetFontTable(f.get(), 0, tag, size);
      if (bytes) return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
    }
    return {};
  }

  // Cuts at spread-out lengths, then copies with a few bits flipped near the front, where the
  // headers, directories and offsets are.
  template <class Exercise>
  static void Mutate(const std::vector<uint8_t>& table, Exercise exercise, uint32_t seed) {
    // This returns from Mutate only; the caller goes on with the next table.
    ASSERT_FALSE(table.empty());
    // Gives at most 97 cuts whatever the size; the + 1 keeps the step above zero for tables
    // shorter than 97 bytes.
    size_t step = table.size() / 97 + 1;
    // Each cut is a vector of its own with exactly that length, so a read past the cut leaves the
    // allocation and the sanitizer sees it.
    for (size_t length = 0; length < table.size(); length += step)
      exercise(std::vector<uint8_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(length)));
    // The standard fixes this generator's output for a given seed, so a failing round can be
    // repeated.
    std::mt19937 random(seed);
    size_t front = std::min<size_t>(table.size(), 2048);
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> copy = table;
      int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        // Odd rounds damage the first 2048 bytes, even rounds any place in the table.
        size_t at = round % 2 ? random() % front : random() % copy.size();
        copy[at] ^= static_cast<uint8_t>(1u << (random() % 8));
      }
      exercise(copy);
    }
  }
};

TEST_F(FontTablesFuzzTest, DamagedTablesOfRealFontsNeverCrashAReader) {
  CSystemFontVector fonts;
  BuildSystemFontList(fonts, 15, false, 3, nullptr);
  for (const char* face : {"Liberation Serif", "STIXGeneral", "Standard Symbols PS"}) {
    SCOPED_TRACE(face);
    Mutate(Table(fonts, face, MakeTableTag('c', 'm', 'a', 'p')), ExerciseCMap, 1);
    Mutate(Table(fonts, face, MakeTableTag('p', 'o', 's', 't')), ExercisePost, 2);
    Mutate(Table(fonts, face, MakeTableTag('n', 'a', 'm', 'e')), ExerciseName, 3);
  }
  Mutate(Table(fonts, "STIXGeneral", MakeTableTag('C', 'F', 'F', ' ')), ExerciseCFF, 4);
  Mutate(Table(fonts, "Nimbus Roman", MakeTableTag('C', 'F', 'F', ' ')), ExerciseCFF, 5);
}

}  // namespace
