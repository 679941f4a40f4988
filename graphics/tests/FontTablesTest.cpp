// Tests of the 'cmap', 'post' and 'name' readers and of coverage encodings built from a
// character map, over tables built byte by byte.

#include "graphics/fonts/FontTables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/fonts/Encoding.h"
#include "graphics/tests/FontTableBytes.h"

namespace {

using namespace Ulvo;
using namespace Ulvo::Testing;

// Lays out small tables by hand and checks what the readers answer, down to tables cut short. The
// first tests look up glyphs and names directly. The CMapEncodingTest group turns a character map
// into a coverage encoding, which BuildUnicodeEncoding also enters in the global encoding list;
// each test that gets one removes it, so that the counts taken by other tests stay right.
CTableBytes Format0(uint8_t glyph) {
  CTableBytes t;
  // 262 is the subtable's length: 6 bytes of header and 256 glyph bytes.
  t.U16(0).U16(262).U16(0);
  for (int i = 0; i < 256; ++i) t.U8(glyph);
  return t;
}

TEST(FontTablesTest, UnicodeLookupsPreferThePlatformZeroSubtableWithTheHighestEncoding) {
  // Every subtable maps all its codes to one glyph of its own, so the glyph returned tells which
  // subtable was read.
  CTableBytes bytes = CMap({{0, 3, Format0(1)}, {0, 4, Format0(2)}, {3, 1, Format0(3)}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  EXPECT_EQ(cmap.GlyphOfUnicode('A'), 2);
  EXPECT_EQ(cmap.GlyphOfUnicode(0x100), -1);  // format 0 stops at 255
  CTableBytes only31 = CMap({{3, 1, Format0(3)}});
  CTTCMapTable windows(only31.Data(), only31.Size());
  // Without a platform 0 subtable, the (3, 1) one serves Unicode lookups, but symbol lookups do
  // not use it.
  EXPECT_EQ(windows.GlyphOfUnicode('A'), 3);
  EXPECT_EQ(windows.GlyphOfSymbolCode('A'), -1);
}

TEST(FontTablesTest, SymbolCodesAreLookedUpInThePrivateUseRow) {
  // The delta works modulo 65536: 9 - 0xF041 becomes 0x0FC8, and 0xF041 + 0x0FC8 = 0x10009, whose
  // low 16 bits are glyph 9.
  CTableBytes bytes = CMap({{3, 0, Format4({{0xF041, 0xF041, static_cast<uint32_t>(9 - 0xF041) & 0xFFFF, 0}})}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  // The byte code 0x41 is found at 0xF000 + 0x41.
  EXPECT_EQ(cmap.GlyphOfSymbolCode(0x41), 9);
  EXPECT_EQ(cmap.GlyphOfSymbolCode(0x42), -1);
  CTableBytes mac = CMap({{1, 0, Format0(7)}});
  CTTCMapTable macintosh(mac.Data(), mac.Size());
  // A (1, 0) subtable is asked for the byte code itself; a format-0 table could not hold 0xF041.
  EXPECT_EQ(macintosh.GlyphOfSymbolCode(0x41), 7);
}

TEST(FontTablesTest, FormatFourSegmentsMapThroughDeltasAndGlyphArrays) {
  // Segment 1's range offset points from its idRangeOffset entry to the glyph array.
  CTableBytes bytes = CMap({{3, 1, Format4({{0x41, 0x43, 5, 0}, {0x61, 0x62, 5, 4}}, {7, 0})}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  // In segment 0 the delta is added to the code: 0x41 + 5 = 0x46. Segment 1's offset of 4 bytes
  // skips its own entry and the end marker's, landing on the glyph array, so 0x61 gives 7 + 5 =
  // 12. A stored 0 stays glyph 0 without the delta, which differs from -1, the answer for a code
  // that is not mapped.
  struct {
    uint32_t code;
    int32_t glyph;
  } cases[] = {{0x41, 0x46}, {0x43, 0x48}, {0x44, -1}, {0x61, 12}, {0x62, 0}, {0x63, -1}, {0xFFFF, -1}, {0x20, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(cmap.GlyphOfUnicode(c.code), c.glyph);
  }
}

TEST(FontTablesTest, FormatTwelveGroupsMapWholeRanges) {
  CTableBytes sub;
  // The length is 16 bytes of header plus two groups of 12. Each group holds its first code, last
  // code and first glyph.
  sub.U16(12).U16(0).U32(40).U32(0).U32(2);
  sub.U32(0x41).U32(0x5A).U32(100);
  sub.U32(0x1D400).U32(0x1D433).U32(500);
  CTableBytes bytes = CMap({{3, 10, sub}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  // The glyph is the group's first plus the distance into the group: 100 + (0x42 - 0x41).
  EXPECT_EQ(cmap.GlyphOfUnicode(0x42), 101);
  EXPECT_EQ(cmap.GlyphOfUnicode(0x1D401), 501);
  // 0x60 falls between the groups, and 0x1D434 below is one past the end of the second.
  EXPECT_EQ(cmap.GlyphOfUnicode(0x60), -1);
  EXPECT_EQ(cmap.GlyphOfUnicode(0x1D434), -1);
}

TEST(FontTablesTest, TablesCutShortAnswerNotFound) {
  CTableBytes full = CMap({{3, 1, Format4({{0x41, 0x43, 5, 0}, {0x61, 0x62, 5, 4}}, {7, 0})}});
  for (uint32_t length = 0; length < full.Size(); ++length) {
    SCOPED_TRACE(length);
    CTTCMapTable cmap(full.Data(), length);
    int32_t a = cmap.GlyphOfUnicode(0x61);
    // A cut may lose the answer but must not invent another. The last two bytes belong to 0x62, so
    // the lookup of 0x61 can still succeed without them.
    EXPECT_TRUE(a == -1 || a == 12);
  }
}

TEST(FontTablesTest, PostNamesComeFromTheStandardListAndTheStringArea) {
  CTableBytes post;
  post.U32(0x00020000);
  // With the version, these make up the 32-byte header.
  for (int i = 0; i < 7; ++i) post.U32(0);
  // Indexes below 258 pick a standard name, so 3 is "space"; 258 and up count the strings that
  // follow, so 260 asks for a third one.
  post.U16(5).U16s({0, 258, 259, 3, 260});
  post.U8(5).Text("first").U8(6).Text("second");
  CTTPostTable table(post.Data(), post.Size());
  EXPECT_EQ(table.GetVersion(), 0x00020000u);
  EXPECT_EQ(table.GetGlyphCount(), 5);
  const char* expected[] = {".notdef", "first", "second", "space"};
  for (int g = 0; g < 4; ++g) {
    CString name;
    EXPECT_TRUE(table.GetGlyphName(g, name));
    EXPECT_STREQ(name.GetText(), expected[g]);
  }
  CString name;
  EXPECT_FALSE(table.GetGlyphName(4, name));  // a third string that is not there
  EXPECT_FALSE(table.GetGlyphName(5, name));
  // A string cut by the table's end is no name.
  CTTPostTable cut(post.Data(), post.Size() - 1);
  EXPECT_FALSE(cut.GetGlyphName(2, name));
  // The cut touches only the last string, so the earlier one can still be read.
  EXPECT_TRUE(cut.GetGlyphName(1, name));

  CTableBytes v1;
  v1.U32(0x00010000);
  for (int i = 0; i < 7; ++i) v1.U32(0);
  CTTPostTable standard(v1.Data(), v1.Size());
  // This version stores no count or indexes: the glyph number is itself the index into the 258
  // standard names.
  EXPECT_EQ(standard.GetGlyphCount(), 258);
  EXPECT_TRUE(standard.GetGlyphName(257, name));
  EXPECT_STREQ(name.GetText(), "dcroat");
  EXPECT_FALSE(standard.GetGlyphName(258, name));
}

TEST(FontTablesTest, ThePostScriptNameIsTheWindowsNameSix) {
  CTableBytes name;
  // The strings start after the 6-byte header and two records of 12 bytes.
  name.U16(0).U16(2).U16(6 + 24);
  // A record holds platform, encoding, language, name number, length and offset. This one also has
  // name number 6, with the text "X", and comes first, so a reader that took the first match would
  // fail.
  name.U16s({1, 0, 0, 6, 1, 0});
  // Eight bytes from offset 1: four 16-bit characters that start at an odd place in the string
  // area.
  name.U16s({3, 1, 0x409, 6, 8, 1});
  name.Text("X").U16s({'A', 'b', '-', 'C'});
  CTTNameTable table(name.Data(), name.Size());
  CString text;
  EXPECT_TRUE(table.GetPostScriptName(text));
  EXPECT_STREQ(text.GetText(), "Ab-C");
  CTTNameTable cut(name.Data(), name.Size() - 1);
  // The one-byte name "X" is still whole here, yet it is not used in place of the damaged one.
  EXPECT_FALSE(cut.GetPostScriptName(text));
  CTTNameTable none(nullptr, 0);
  EXPECT_FALSE(none.IsLoaded());
  EXPECT_FALSE(none.GetPostScriptName(text));
}

class CMapEncodingTest : public ::testing::Test {
 protected:
  // Tests compare this count before and after, because the list is shared and may already hold
  // other encodings.
  size_t Registered() const { return GetEncodingList().GetCount(); }
};

TEST_F(CMapEncodingTest, SegmentsBecomePagesOfCoveredCharacters) {
  CTableBytes bytes = CMap({{3, 1, Format4({{0x20, 0x7E, 0, 0}, {0xA0, 0xFF, 0, 0}})}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  size_t before = Registered();
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(Registered(), before + 1);
  // The number in the name is the count of covered characters: 95 from 0x20 to 0x7E and 96 from
  // 0xA0 to 0xFF.
  EXPECT_STREQ(encoding->GetName(), "Unicode191");
  // A page spans 128 codes, so the two ranges fall into pages 0 and 1.
  ASSERT_EQ(encoding->GetPageCount(), 2u);
  EXPECT_EQ(encoding->GetPages()[0].bitsSet, 95);
  EXPECT_EQ(encoding->GetPages()[1].bitsSet, 96);
  EXPECT_FALSE(encoding->HasAnyInRange(0x7F, 0x9F));
  // Counting starts at 0, so 95 is the first code after those of page 0.
  EXPECT_EQ(encoding->NthCode(95), 0xA0);
  GetEncodingList().Remove(encoding);
  EXPECT_EQ(Registered(), before);
}

TEST_F(CMapEncodingTest, AdjacentSegmentsShareAPage) {
  CTableBytes bytes = CMap({{3, 1, Format4({{0x41, 0x45, 0, 0}, {0x61, 0x65, 0, 0}})}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  // Both ranges lie below 0x80, so the second must add to the page of the first and not open
  // another.
  EXPECT_EQ(encoding->GetPageCount(), 1u);
  EXPECT_EQ(encoding->GetCharCount(), 10u);
  GetEncodingList().Remove(encoding);
}

TEST_F(CMapEncodingTest, UnusableSubtablesLeaveNothingRegistered) {
  std::vector<SSegment> tooMany;
  for (uint32_t page = 0; page < 513; ++page) tooMany.push_back({page * 128, page * 128, 0, 0});
  // The (3, 0) and format-0 tables are readable by the glyph lookups tested above; building an
  // encoding asks for more, a format-4 (3, 1) subtable with its pages in order.
  struct {
    const char* what;
    CTableBytes bytes;
  } cases[] = {
      {"pages out of order", CMap({{3, 1, Format4({{0x400, 0x4FF, 0, 0}, {0x100, 0x17F, 0, 0}})}})},
      {"start above end", CMap({{3, 1, Format4({{0x50, 0x40, 0, 0}})}})},
      {"only the end marker", CMap({{3, 1, Format4({})}})},
      {"513 pages", CMap({{3, 1, Format4(tooMany)}})},
      {"no (3, 1) subtable", CMap({{3, 0, Format4({{0x41, 0x42, 0, 0}})}})},
      {"another format", CMap({{3, 1, Format0(1)}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTTCMapTable cmap(c.bytes.Data(), c.bytes.Size());
    size_t before = Registered();
    EXPECT_EQ(cmap.BuildUnicodeEncoding(), nullptr);
    // A build that gives up part of the way must not leave its encoding in the list.
    EXPECT_EQ(Registered(), before);
  }
}

TEST_F(CMapEncodingTest, OverlappingSegmentsCountACodeOnce) {
  CTableBytes bytes = CMap({{3, 1, Format4({{0x41, 0x45, 0, 0}, {0x43, 0x47, 0, 0}})}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  // The union runs from 0x41 to 0x47, which is 7 codes; adding up the segment lengths would give
  // 10.
  EXPECT_EQ(encoding->GetCharCount(), 7u);
  EXPECT_EQ(encoding->NthCode(6), 0x47);
  GetEncodingList().Remove(encoding);
}

// The plane-1 letters of the format-12 subtable are held at their private-use codes; a glyph of
// the font's own at such a code is not the letter.
TEST_F(CMapEncodingTest, PlaneOneLettersJoinAtTheirPrivateUseCodes) {
  CTableBytes groups;
  groups.U16(12).U16(0).U32(16 + 12 * 2).U32(0).U32(2);
  groups.U32(0x41).U32(0x41).U32(3);          // 'A'
  groups.U32(0x1D504).U32(0x1D505).U32(10);  // Fraktur A and B
  // The format-4 part claims 0xF000 to 0xF003 as the font's own. The two Fraktur letters take over
  // 0xF000 and 0xF001, 0xF003 is dropped, and 0xF002 stays; with 0x41 that makes 4.
  CTableBytes bytes = CMap({{3, 1, Format4({{0x41, 0x41, 0, 0}, {0xF000, 0xF003, 0, 0}})}, {3, 10, groups}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  EXPECT_TRUE(encoding->HasCode(0x41));
  EXPECT_TRUE(encoding->HasCode(0xF000));
  EXPECT_TRUE(encoding->HasCode(0xF001));
  EXPECT_FALSE(encoding->HasCode(0xF003)) << "Fraktur D is not in the font";
  // U+F002 stands for a letterlike symbol of the BMP: the font's own code stays.
  EXPECT_EQ(encoding->GetCharCount(), 4u);
  EXPECT_STREQ(encoding->GetName(), "Unicode4");
  EXPECT_EQ(encoding->FromUnicode(0xF000, 0), 0xF000);
  EXPECT_EQ(encoding->FromUnicode(0xF003, 0), 0);
  GetEncodingList().Remove(encoding);
}

// A plane-1 letter whose private-use page the font lacks adds that page in code order among
// the others; a page whose only code was taken back stays, empty.
TEST_F(CMapEncodingTest, PlaneOneLettersAddTheirPageInCodeOrder) {
  CTableBytes groups;
  groups.U16(12).U16(0).U32(16 + 12).U32(0).U32(1);
  groups.U32(0x1D504).U32(0x1D504).U32(10);  // Fraktur A, at U+F000
  // 0xF000 is on page 480, between page 0 of 0x41 and page 510 of 0xFF01, so it has to be
  // inserted, not appended.
  CTableBytes bytes = CMap({{3, 1, Format4({{0x41, 0x41, 0, 0}, {0xFF01, 0xFF01, 0, 0}})}, {3, 10, groups}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(encoding->GetPageCount(), 3u);
  EXPECT_EQ(encoding->GetCharCount(), 3u);
  EXPECT_EQ(encoding->NthCode(0), 0x41);
  EXPECT_EQ(encoding->NthCode(1), 0xF000);
  EXPECT_EQ(encoding->NthCode(2), 0xFF01);
  GetEncodingList().Remove(encoding);

  // There is no format-12 subtable here, so nothing backs 0xF001 as a letter and it is taken back.
  CTableBytes own = CMap({{3, 1, Format4({{0x41, 0x41, 0, 0}, {0xF001, 0xF001, 0, 0}})}});
  CTTCMapTable ownCMap(own.Data(), own.Size());
  encoding = ownCMap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  EXPECT_EQ(encoding->GetPageCount(), 2u);
  EXPECT_EQ(encoding->GetCharCount(), 1u);
  EXPECT_FALSE(encoding->HasCode(0xF001)) << "Fraktur B is not the font's own glyph";
  EXPECT_STREQ(encoding->GetName(), "Unicode1");
  GetEncodingList().Remove(encoding);
}

// Segments are set a mask word at a time: every code of a segment whose ends fall on either
// side of word and page edges is covered, and no other code.
TEST_F(CMapEncodingTest, SegmentsAcrossWordAndPageEdgesCoverExactlyTheirCodes) {
  // The ends sit around multiples of 32 and 128: 0x60 to 0x9F crosses a page edge, 0x100 to 0x27F
  // fills three whole pages, 0x2D0 to 0x2F0 overlaps the segment before it, and the last stops one
  // short of the end marker. None touches the private-use codes, where plane-1 handling could
  // change the result.
  std::vector<SSegment> segments = {{0x1F, 0x20, 0, 0},   {0x3F, 0x40, 0, 0},   {0x60, 0x9F, 0, 0},
                                    {0x9F, 0x9F, 0, 0},   {0x100, 0x27F, 0, 0}, {0x2A1, 0x2A1, 0, 0},
                                    {0x2C0, 0x2DF, 0, 0}, {0x2D0, 0x2F0, 0, 0}, {0xFF80, 0xFFFE, 0, 0}};
  CTableBytes bytes = CMap({{3, 1, Format4(segments)}});
  CTTCMapTable cmap(bytes.Data(), bytes.Size());
  CBitEncoding* encoding = cmap.BuildUnicodeEncoding();
  ASSERT_NE(encoding, nullptr);
  uint32_t expected = 0, wrong = 0;
  // The counter is wider than 16 bits, since a char16_t would wrap at 0xFFFF and never end the
  // loop.
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    // Asks the segment list itself about each code, so an overlap counts once in the expected
    // total.
    bool covered = std::any_of(segments.begin(), segments.end(), [&](const SSegment& s) { return c >= s.start && c <= s.end; });
    expected += covered ? 1 : 0;
    // Mismatches are counted and checked once after the loop, which avoids up to 65536 separate
    // failures.
    if (encoding->HasAnyInRange(static_cast<char16_t>(c), static_cast<char16_t>(c)) != covered) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(encoding->GetCharCount(), expected);
  GetEncodingList().Remove(encoding);
}

}  // namespace
