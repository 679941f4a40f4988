// Tests of the character tables: entities, surrogates, private-use codes, mirrors, styled letters.

#include "graphics/fonts/CharTables.h"

#include <gtest/gtest.h>

#include "graphics/internal/CharTableData.h"
#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Checks the fixed character tables in both directions: entity names and codes, Unicode values and
// private-use codes, styled letters and their plain forms. Single known values are tested first,
// then whole tables or code ranges are swept to show that no entry is lost and that codes without
// an entry pass through unchanged. Several functions answer through reference arguments, so the
// tests preset these to see whether they were written.
TEST(CharTablesTest, EntityNamesBothWays) {
  EXPECT_EQ(LookupEntityName("Alpha"), 0x0391);
  EXPECT_EQ(LookupEntityName("alpha"), 0x03B1);
  // Names are case-sensitive: Alpha and alpha are different letters, and ALPHA is none.
  EXPECT_EQ(LookupEntityName("ALPHA"), 0);
  EXPECT_EQ(LookupHTMLEntityName("Alpha"), 0x0391);
  // The HTML lookup knows fewer names: Agr is an entity name of U+0391 but is refused here.
  EXPECT_EQ(LookupHTMLEntityName("Agr"), 0);
  EXPECT_STREQ(FindEntityNameForChar(0x2212), "minus");
  EXPECT_STREQ(FindEntityNameForChar(0x2061), "ApplyFunction");
  // U+0391 has three names, yet this function returns none of them; GetEntityNamesForChar lists
  // them all, separated by spaces.
  EXPECT_EQ(FindEntityNameForChar(0x0391), nullptr);
  for (char16_t c : {u'x', u'5', u' ', u'-', u'Q'}) EXPECT_EQ(FindEntityNameForChar(c), nullptr);
  CString names;
  EXPECT_TRUE(GetEntityNamesForChar(0x0391, names));
  EXPECT_EQ(names, "Agr Alpha CapitalAlpha");
  EXPECT_TRUE(GetEntityNamesForChar(0x2212, names));
  EXPECT_EQ(names, "Dash endash minus");
  EXPECT_FALSE(GetEntityNamesForChar(u'x', names));
  // A failed call empties the string, which still held the names of U+2212.
  EXPECT_TRUE(names.IsEmpty());
}

TEST(CharTablesTest, EntityWalkVisitsEveryRecordOnce) {
  const char* name = "unset";
  char16_t first = NextEntityName(true, name);
  EXPECT_EQ(first, LookupEntityName(name));
  // Starts at 1 because the first record has already been fetched.
  int count = 1;
  while (NextEntityName(false, name) != 0) ++count;
  const char* last = name;
  EXPECT_EQ(NextEntityName(false, name), 0);
  // At the end the name is left alone. Both sides are char pointers, so this compares addresses,
  // not text.
  EXPECT_EQ(name, last);
  EXPECT_GT(count, 2000);
  EXPECT_EQ(NextEntityName(true, name), first);
}

TEST(CharTablesTest, Surrogates) {
  EXPECT_TRUE(IsSurrogatePair(0xD834, 0xDD1E));
  EXPECT_FALSE(IsSurrogatePair(0xDD1E, 0xD834));
  // The high half gives 0xD834 - 0xD800 = 0x34, shifted left by 10 bits to 0xD000; the low half
  // gives 0x11E. With 0x10000 added, the sum is 0x1D11E.
  EXPECT_EQ(SurrogatePairToCodePoint(0xD834, 0xDD1E), 0x1D11Eu);
  EXPECT_EQ(SurrogatePairToCodePoint(0xD800, 0xDC00), 0x10000u);
  EXPECT_EQ(SurrogatePairToCodePoint(0xDBFF, 0xDFFF), 0x10FFFFu);
  EXPECT_EQ(SurrogatePairToCodePoint(0xD834, 0x0041), 0u);
  EXPECT_EQ(SurrogatePairToCodePoint(0xF834, 0xDD1E), 0u);  // not a high surrogate
  // The steps take a sample, as all pairs would be over four billion. A step of 0x101 gives values
  // with two equal bytes, so the high surrogates 0xD8D8, 0xD9D9, 0xDADA and 0xDBDB are among them.
  for (uint32_t high = 0; high <= 0xFFFF; high += 0x101) {
    for (uint32_t low = 0; low <= 0xFFFF; low += 0x7) {
      uint32_t cp = SurrogatePairToCodePoint(static_cast<char16_t>(high), static_cast<char16_t>(low));
      EXPECT_TRUE(cp == 0 || (cp >= 0x10000 && cp <= 0x10FFFF));
    }
  }
}

TEST(CharTablesTest, PrivateUseCodesOfTheFonts) {
  struct { uint32_t unicode; char16_t pua; } cases[] = {
      {0x23DC, 0xFE35}, {0x23DF, 0xFE38}, {0x239B, 0xF8EB}, {0x239D, 0xF8ED}, {0x23A7, 0xF8F1},
      {0x23AA, 0xF8F4}, {0x21BA, 0xEE00}, {0x21BB, 0xEE01}, {0x1D7FF, 0xF555}, {0x1D400, 0xF260},
      {0x1D504, 0xF000}, {0x1D538, 0xF080}, {0x1D49C, 0xF100}, {0x1D7D8, 0xF0C0}, {0x1D6A8, 0xF408},
      {0x0360, 0xEE04}, {0x20EC, 0xEB19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unicode);
    EXPECT_EQ(MapUnicodeToPUA(c.unicode), c.pua);
    EXPECT_EQ(MapPUAToUnicode(c.pua), c.unicode);
  }
  EXPECT_EQ(MapUnicodeToPUA(0x41), 0x41);
  EXPECT_EQ(MapUnicodeToPUA(0x1D455), 0xD455);  // a hole of the italic letters: cut to 16 bits
  EXPECT_EQ(MapPUAToUnicode(0x41), 0x41u);
}

TEST(CharTablesTest, PrivateUseTablesAreExactInverses) {
  auto byUnicode = GetPUAPairsByUnicode();
  auto byCode = GetPUAPairsByCode();
  ASSERT_EQ(byUnicode.size(), byCode.size());
  // Strictly rising keys in both tables mean that no Unicode value and no private-use code occurs
  // twice.
  for (size_t i = 1; i < byUnicode.size(); ++i) {
    EXPECT_LT(byUnicode[i - 1].unicode, byUnicode[i].unicode);
    EXPECT_LT(byCode[i - 1].pua, byCode[i].pua);
  }
  for (const SUnicodeToPUA& p : byUnicode) EXPECT_EQ(MapPUAToUnicode(p.pua), p.unicode);
  for (const SPUAToUnicode& p : byCode) EXPECT_EQ(MapUnicodeToPUA(p.unicode), p.pua);
}

TEST(CharTablesTest, EveryCodePointGetsAnAnswer) {
  int mapped = 0;
  for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
    char16_t pua = MapUnicodeToPUA(c);
    // The result is compared with the code cut to 16 bits, because that is what an unmapped code
    // returns. U+1D455 gives 0xD455 and so does not count as mapped.
    if (pua != static_cast<char16_t>(c)) ++mapped;
  }
  // Equality means that nothing outside the table is changed and that each entry gives something
  // other than its own low 16 bits.
  EXPECT_EQ(mapped, static_cast<int>(GetPUAPairsByUnicode().size()));
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    char16_t u = static_cast<char16_t>(c);
    (void)GetMirroredChar(u);
    int variant = -7, style = -7;
    (void)SplitStyledChar(u, variant, style);
    (void)MapPUAToUnicode(u);
  }
  // A value beyond the Unicode range is cut to 16 bits like any unmapped one.
  EXPECT_EQ(MapUnicodeToPUA(0xFFFFFFFFu), 0xFFFF);
}

TEST(CharTablesTest, MirroredCharacters) {
  // A character without a mirror, such as 'a', is returned as it is.
  struct { char16_t c, mirror; } cases[] = {
      {'(', ')'}, {')', '('}, {'<', '>'}, {'[', ']'}, {'{', '}'}, {0x00AB, 0x00BB}, {'a', 'a'}, {0x2208, 0x220B},
  };
  for (const auto& c : cases) EXPECT_EQ(GetMirroredChar(c.c), c.mirror);
}

TEST(CharTablesTest, StyledLettersSplit) {
  // Alphabets follow each other in runs of 26: 0xF260 is the bold capital A, 26 further 0xF27A is
  // the small a, and 26 further 0xF294 is A again with variant 2. The plain form need not be
  // ASCII: 0xF141 gives U+212C, and 0xF040 gives another private-use code.
  struct { char16_t code, plain; int variant, style; } cases[] = {
      {0xF27A, 'a', 1, 1}, {0xF294, 'A', 2, 1}, {0xF52F, '1', 1, 1}, {0xF141, 0x212C, 1, 0},
      {0xF3FF, 'z', 5, 3}, {0xF2FC, 'A', 5, 2}, {0xF408, 0x0391, 1, 1}, {0xF421, 0x2207, 1, 1},
      {0xF529, 0x03D6, 3, 2}, {0xF52A, 0x03DC, 1, 1}, {0xF555, '9', 5, 3}, {0xF040, 0xF000, 1, 0},
      {0xF042, 0x212D, 1, 0}, {0xF173, 0xF133, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    int variant = -1, style = -1;
    EXPECT_EQ(SplitStyledChar(c.code, variant, style), c.plain);
    EXPECT_EQ(variant, c.variant);
    EXPECT_EQ(style, c.style);
  }
  int variant = 9, style = 9;
  EXPECT_EQ(SplitStyledChar(0xE942, variant, style), 0x22DA);  // a character with U+FE00
  // For such a character only the style is written, and the variant keeps its old value.
  EXPECT_EQ(variant, 9);
  EXPECT_EQ(style, 4);
  // Both are set again because the call above left 4 in style. The next two calls must leave both
  // at 9.
  variant = style = 9;
  EXPECT_EQ(SplitStyledChar(0xEA02, variant, style), 0xEA02);  // decomposes, but not with U+FE00
  EXPECT_EQ(SplitStyledChar('A', variant, style), 'A');
  EXPECT_EQ(variant, 9);
  EXPECT_EQ(style, 9);
}

TEST(CharTablesTest, PairHashAndStyleNames) {
  // The key holds the base in its high half and the mark in its low half. Here 769 * 65081 + 65 =
  // 50047354, and the remainder by 65449 is 44318. Even for the largest key the sum is 4265148870,
  // which still fits in 32 bits.
  EXPECT_EQ(CharPairHash(0x00410301u), (0x0301u * 65081u + 0x41u) % 65449u);
  EXPECT_LT(CharPairHash(0xFFFFFFFFu), 65449u);
  CString name;
  EXPECT_TRUE(GetDefaultStyleName(0, name));
  EXPECT_EQ(name, "None");
  EXPECT_TRUE(GetDefaultStyleName(9, name));
  EXPECT_EQ(name, "Ctrl");
  // Style numbers run from 0 to 9, and a number just outside either end is refused.
  EXPECT_FALSE(GetDefaultStyleName(10, name));
  EXPECT_FALSE(GetDefaultStyleName(-1, name));
}

}  // namespace
}  // namespace Ulvo
