// Tests of the character classes, the variant mapping, the boxes taller than their glyphs and the
// composition of marks.

#include "graphics/fonts/CharClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/ZRCodeDef.h"
#include "graphics/internal/CharTableData.h"
#include "framework/text/CombiningMarks.h"

namespace Ulvo {
namespace {

// Checks how a character gets its class: a registered definition decides first, otherwise the
// flags map the character to a variant and the variant is looked up in the class table. Other
// tests check the layout of that table, the box heights and the composition of a base with a mark,
// also from several threads at once. The definitions are shared by the whole process, so the test
// that adds one has to clear it again. The last test sweeps all 16-bit codes to show that each
// lookup stays within its range.
TEST(CharClassTest, TellingRowsOfTheClassTable) {
  // Token and style are independent: '+' and '-' are both binary operators but only '+' has the
  // symbol style, and '.' is a number token with the ordinary style.
  struct { char16_t c; int token; int style; } cases[] = {
      {0x0009, kTokenCtrl, kStyleCtrl}, {0x0020, kTokenSpace, kStyleSpace}, {'!', kTokenVar, kStyleOrdinary},
      {'(', kTokenOpen, kStyleOrdinary}, {'[', kTokenOpen, kStyleOrdinary}, {')', kTokenClose, kStyleOrdinary},
      {'+', kTokenBinop, kStyleSymbol}, {'-', kTokenBinop, kStyleOrdinary}, {',', kTokenPunct, kStyleOrdinary},
      {'.', kTokenNum, kStyleOrdinary}, {'0', kTokenNum, kStyleNumber}, {'9', kTokenNum, kStyleNumber},
      {'<', kTokenRelop, kStyleSymbol}, {'=', kTokenRelop, kStyleSymbol}, {'A', kTokenVar, kStyleVariable},
      {'z', kTokenVar, kStyleVariable}, {'|', kTokenRelop, kStyleOrdinary}, {0x00B1, kTokenBinop, kStyleSymbol},
      {0x00D7, kTokenBinop, kStyleSymbol}, {0x0391, kTokenVar, kStyleUCGreek}, {0x03B1, kTokenVar, kStyleLCGreek},
      {0x2032, kTokenNum, kStyleSymbol}, {0x2202, kTokenUnop, kStyleSymbol}, {0x2211, kTokenOper, kStyleSymbol},
      {0x222B, kTokenOper, kStyleSymbol}, {0x221E, kTokenVar, kStyleSymbol}, {0x2192, kTokenRelop, kStyleSymbol},
      {0x2264, kTokenRelop, kStyleSymbol}, {0x2212, kTokenBinop, kStyleSymbol}, {0x4E00, kTokenVar, kStyleNone},
      {0xF705, kTokenVar, kStyleNone}, {0xF700, kTokenVar, kStyleNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    CCharClass cls = LookupCharFontClass(c.c, 0);
    EXPECT_EQ(cls.character, c.c);
    EXPECT_EQ(cls.tokenType, c.token);
    EXPECT_EQ(cls.defaultStyle, c.style);
    // Without a registered definition a class carries no name.
    EXPECT_FALSE(cls.name.has_value());
  }
  EXPECT_TRUE(IsSymbolStyle(LookupCharFontClass('+', 0)));
  EXPECT_FALSE(IsSymbolStyle(LookupCharFontClass('-', 0)));
}

TEST(CharClassTest, ClassTableRowExistsForTheUnknownGlyph) {
  // Lookups stop before the table for U+F700-U+F7FF; the table's own row says "none".
  auto ranges = GetCharClassRanges();
  bool found = false;
  for (const SCharClassRange& r : ranges) {
    if (r.first <= 0xF700 && 0xF700 <= r.last) {
      // The pairs of all ranges lie in one array, and base is the index of the first pair of the
      // range. The row of a character is base plus its distance from first.
      const SCharClassPair& p = GetCharClassPairs()[r.base + (0xF700 - r.first)];
      EXPECT_EQ(p.tokenType, kTokenNone);
      EXPECT_EQ(p.defaultStyle, kStyleNone);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  for (size_t i = 1; i < ranges.size(); ++i) {
    EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1);  // disjoint and not adjacent
    // Each range starts where the previous one ends in the pair array. A range from 10 to 12 takes
    // 3 rows, so the next base is 3 higher. A row added to the pairs without correcting the later
    // bases would shift every class after it.
    EXPECT_EQ(ranges[i].base, ranges[i - 1].base + (ranges[i - 1].last - ranges[i - 1].first + 1));
  }
  // The last range has to end exactly at the end of the array, so no pair is left over and no
  // range reads past it.
  EXPECT_EQ(ranges.back().base + (ranges.back().last - ranges.back().first + 1), GetCharClassPairs().size());
}

TEST(CharClassTest, VariantMapping) {
  // The low bits choose a letter form: 'C' becomes U+2102 with 1 and U+212D with 2. Bit 0x20
  // replaces '-', the apostrophe and the backquote, and does not disturb the letter choice, as 'C'
  // with 0x21 shows. A character without the requested form, such as 'x' with 5, comes back
  // unchanged.
  struct { char16_t c; uint32_t flags; char16_t out; } cases[] = {
      {'-', 0x20, 0x2212}, {'\'', 0x20, 0x2032}, {'`', 0x20, 0x2035}, {'C', 1, 0x2102}, {'C', 2, 0x212D},
      {'c', 3, 0xF11C}, {'C', 0x21, 0x2102}, {'x', 5, 'x'}, {'0', 1, 0xF0C0}, {0x03B1, 1, 0xF220},
      {0x2207, 1, 0xF0CA}, {0x2009, 0x10, 0xEF02}, {0x2009, 0, 0x2009}, {'-', 0, '-'},
      {'a', 2, 0xF01A}, {'l', 3, 0x2113}, {0x23DC, 0x40, 0xFE35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(MapCharVariant(c.c, c.flags), c.out);
  }
}

TEST(CharClassTest, ClassFollowsTheVariant) {
  // The class belongs to the mapped character, not the typed one: '-' alone has the ordinary
  // style, but with 0x20 it becomes U+2212 and takes the symbol style.
  CCharClass minus = LookupCharFontClass('-', 0x20);
  CCharClass real = LookupCharFontClass(0x2212, 0);
  EXPECT_EQ(minus.character, 0x2212);
  EXPECT_EQ(minus.tokenType, real.tokenType);
  EXPECT_EQ(minus.defaultStyle, real.defaultStyle);
  CCharClass doubleStruck = LookupCharFontClass('C', 1);
  EXPECT_EQ(doubleStruck.character, 0x2102);
  EXPECT_EQ(doubleStruck.defaultStyle, kStyleExtra);
  CCharClass byEntity = LookupCharFontClassByEntity("minus", 0);
  EXPECT_EQ(byEntity.character, 0x2212);
  EXPECT_EQ(byEntity.tokenType, kTokenBinop);
}

TEST(CharClassTest, ZRCodeDefinitionDecidesWhateverTheFlags) {
  auto def = std::make_unique<CZRCodeDef>();
  def->code = 'q';
  def->tokenType = kTokenRelop;
  def->defaultStyle = kStyleSymbol;
  def->name = CString("quux");
  // Ownership passes to the registry here, so def must not be used afterwards.
  AddZRCodeDef(std::move(def));
  for (uint32_t flags : {0u, 1u, 0x20u, 0x73u}) {
    CCharClass cls = LookupCharFontClass('q', flags);
    // The character stays 'q' under every flag set, so a definition also prevents the variant
    // mapping.
    EXPECT_EQ(cls.character, 'q');
    EXPECT_EQ(cls.tokenType, kTokenRelop);
    EXPECT_EQ(cls.defaultStyle, kStyleSymbol);
    ASSERT_TRUE(cls.name.has_value());
    EXPECT_EQ(*cls.name, "quux");
  }
  // Without this, 'q' would stay a relation operator for later tests in the process.
  ClearZRCodeDefs();
  EXPECT_EQ(LookupCharFontClass('q', 0).tokenType, kTokenVar);
}

TEST(CharClassTest, OnlyTheVerticalAndDiagonalDotsStandInTallerBoxes) {
  // A height of 0 means that the character has no taller box. The horizontal and the rising
  // diagonal dots are listed because they are easily taken for the two that have one.
  const std::pair<char16_t, int32_t> cases[] = {
      {0x22EE, 1300}, {0x22F1, 1520}, {0x22EF, 0}, {0x22F0, 0}, {0x2026, 0}, {u'.', 0}, {0x22ED, 0}, {0xFFFF, 0},
  };
  for (const auto& [code, height] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(code));
    EXPECT_EQ(GetCharBoxHeight(code), height);
  }
}

TEST(CharClassTest, CompositionHoldsEveryDecompositionWithAMark) {
  EXPECT_EQ(GetCompositionSpillCount(), 0) << "the hash table evicted a composition";
  EXPECT_EQ(ComposeCharWithMark('A', 0x0301), 0x00C1);
  // 0 is the answer for a pair that has no composition.
  EXPECT_EQ(ComposeCharWithMark('A', 0x0327), 0);
  EXPECT_EQ(ComposeCharWithMark(0x226A, 0x0338), 0xEA02);
  EXPECT_EQ(ComposeCharWithMark(0x2AA1, 0x0338), 0xEA36);
  // The base may be given as its Unicode value or as its private-use code, and both give the same
  // result.
  EXPECT_EQ(ComposeCharWithMark(MapUnicodeToPUA(0x2AA1), 0x0338), 0xEA36);
  int composed = 0;
  for (const SDecomposition& e : GetDecompositionTable()) {
    // Entries with a zero mark are decompositions without a combining mark, so there is nothing to
    // compose.
    if (!e.mark) continue;
    EXPECT_EQ(ComposeCharWithMark(e.base, e.mark), e.code) << static_cast<int>(e.code);
    ++composed;
  }
  for (const SDecomposition& e : GetRepeatedDecompositions()) {
    EXPECT_EQ(ComposeCharWithMark(e.base, e.mark), e.code);
    ++composed;
  }
  // The exact total keeps the loops from passing on an empty or shortened table. It has to change
  // whenever an entry with a mark is added or removed.
  EXPECT_EQ(composed, 1054);
}

// Threads that compose marks at once, the first uses of the table among them: each finds every
// composition (the layout and the speech thread of one run both compose negated operators).
bool ThreadsComposingAtOnceFindEveryComposition() {
  constexpr int kThreads = 8;
  // Start gate: each thread lowers the count and then spins until it reaches zero, so all begin
  // composing together. The initial value must equal the number of threads started, or they would
  // spin forever.
  std::atomic<int> waiting{kThreads};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) {
      }
      for (const SDecomposition& e : GetDecompositionTable()) {
        if (e.mark && ComposeCharWithMark(e.base, e.mark) != e.code) wrong.fetch_add(1);
      }
    });
  }
  // The threads use the local counters by reference, so they have to end before the result is read
  // and the function returns.
  for (std::thread& thread : threads) thread.join();
  return wrong.load() == 0;
}

TEST(CharClassTest, TheTablesAreMadeOnceForThreadsThatFirstUseThemAtOnce) {
  // Re-run in a new process: a forked child would inherit the tables an earlier test made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process reports through its exit code, 0 when no thread missed a composition.
  EXPECT_EXIT(std::exit(ThreadsComposingAtOnceFindEveryComposition() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(CharClassTest, EveryCodeUnitGetsAnAnswer) {
  // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the loop
  // would not end.
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    char16_t u = static_cast<char16_t>(c);
    EXPECT_EQ(LookupPUAVariantOfChar(u), 0);
    // 0x7F sets the seven lowest flag bits at once, so combinations that make no sense together
    // must also give a valid class.
    CCharClass cls = LookupCharFontClass(u, 0x7F);
    EXPECT_GE(cls.tokenType, kTokenNone);
    EXPECT_LE(cls.tokenType, kTokenSpace);
    EXPECT_GE(cls.defaultStyle, kStyleNone);
    EXPECT_LE(cls.defaultStyle, kStyleCtrl);
    (void)ComposeCharWithMark(u, 0x0338);
    (void)ComposeCharWithMark(0x0338, u);
  }
  EXPECT_EQ(LookupCharFontClassByEntity("no such entity", 0).character, 0);
}

}  // namespace
}  // namespace Ulvo
