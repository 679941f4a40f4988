// Tests of the stretchy-character tables: what each kind of code becomes, the accent forms under
// the factory flag, the look-up by record number, and the fallback chains that the piece fonts
// of a Debian system (no extra-font pieces) make the normal path.

#include "layout/nodes/StretchyTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "graphics/fonts/CharTables.h"

namespace {

std::string Hex(char16_t code) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

int NumberOf(const StretchyPieceRecord* record) {
  return record != nullptr ? record->number : -1;
}

// Read by a static initialiser of this file, which may run before the library's own.
const int kParenthesisRecordAtStartup = NumberOf(LookupStretchyChar(u'(').record);

constexpr uint16_t kStretchy = 1;  // the character factory's "may stretch" flag
constexpr uint16_t kAccent = StretchyFactoryFlag::kAccentForm;
constexpr uint16_t kAssemble = StretchyFactoryFlag::kAssemble;

TEST(StretchyCharChoiceTest, EachCodeBecomesItsClassRecordAndInitialFlags) {
  using enum EStretchyKind;
  struct SCase {
    char16_t code;
    uint16_t factoryFlags;
    char16_t shown;
    EStretchyKind kind;
    int record;  // -1: none
    uint16_t flags;
  };
  const SCase cases[] = {
      // Arrows take their accent forms only under the accent flag.
      {0x2190, kStretchy | kAccent, 0x20D6, kGlyph, 37, 33},
      {0x2190, kStretchy | kAssemble, 0x2190, kGlyph, 21, 13},
      {0x2190, 0, 0x2190, kGlyph, 21, 13},
      {0x2194, kAccent, 0x20E1, kGlyph, 39, 33},
      {0x21BD, kAccent, 0xEB1A, kGlyph, 33, 33},
      {0x21C1, kAccent, 0xEB19, kGlyph, 35, 33},
      {0x2191, kAccent, 0x2191, kGlyph, 24, 22},  // no accent form
      {0x20D6, kAccent, 0x20D6, kGlyph, 37, 33},  // an accent form has none itself
      // A code outside the table scales its glyph.
      {u'A', kStretchy, u'A', kGlyph, -1, 23},
      {0x0000, 0, 0x0000, kGlyph, -1, 23},
      {0x0027, 0, 0x0027, kGlyph, -1, 23},  // just below the first code
      {0xFE39, 0, 0xFE39, kGlyph, -1, 23},  // just above the last
      {0xFFFF, kAccent, 0xFFFF, kGlyph, -1, 23},
      // Both ends of the table and one code of every class.
      {u'(', kStretchy, u'(', kGlyph, 0, 22},
      {0xFE38, kStretchy, 0xFE38, kGlyph, 13, 53},
      {u'{', 0, u'{', kGlyph, 9, 22},
      {0x222B, 0, 0x222B, kGlyph, 15, 22},
      {0x301A, 0, 0x301A, kGlyph, 49, 54},
      {0x00AF, 0, 0x00AF, kHorizBar, -1, 1},
      {0x0333, 0, 0x0333, kDblHorizBar, -1, 1},
      {u'|', 0, u'|', kVertBar, -1, 22},
      {0x2016, 0, 0x2016, kDblVertBar, -1, 6},
      {u'<', 0, u'<', kAngleBracket, -1, 22},
      {0x21D5, 0, 0x21D5, kDblVertArrow, -1, 2},
      {0x2197, 0, 0x2197, kArrow, -1, 3},
      {u'/', 0, u'/', kDiagonal, -1, 3},
      {u'^', 0, u'^', kWideAccent, -1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Hex(c.code) + " flags " + std::to_string(c.factoryFlags));
    const SStretchyCharChoice choice = ChooseStretchyChar(c.code, c.factoryFlags);
    EXPECT_EQ(choice.code, c.shown);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(NumberOf(choice.record), c.record);
    EXPECT_EQ(choice.initialFlags, c.flags);
    EXPECT_EQ(choice.initialFlags, GetInitialStretchFlags(choice.kind, choice.record));
    if (c.kind != kWideAccent) {
      EXPECT_EQ(choice.variants, nullptr);
    }
    if (c.kind != kAngleBracket) {
      EXPECT_FALSE(choice.opening);
    }
  }
}

TEST(StretchyCharChoiceTest, AngleBracketsOfEveryBlockShareTheirDirection) {
  for (char16_t code : {u'<', u'\u2329', u'\u27E8'}) {
    SCOPED_TRACE(Hex(code));
    const SStretchyCharChoice choice = ChooseStretchyChar(code, kStretchy);
    EXPECT_EQ(choice.kind, EStretchyKind::kAngleBracket);
    EXPECT_TRUE(choice.opening);
  }
  for (char16_t code : {u'>', u'\u232A', u'\u27E9'}) {
    SCOPED_TRACE(Hex(code));
    const SStretchyCharChoice choice = ChooseStretchyChar(code, kStretchy);
    EXPECT_EQ(choice.kind, EStretchyKind::kAngleBracket);
    EXPECT_FALSE(choice.opening);
  }
}

TEST(StretchyCharChoiceTest, WideAccentsGetTheirVariantLists) {
  const struct {
    std::initializer_list<char16_t> codes;
    const WideAccentVariants* list;
    char16_t first;
  } cases[] = {
      {{u'^', 0x0302}, &kHatVariants, 0x0302},
      {{u'~', 0x02DC, 0x0303, 0x223C}, &kTildeVariants, 0x223C},
      {{0x2322}, &kFrownVariants, 0x2322},
  };
  for (const auto& c : cases) {
    for (char16_t code : c.codes) {
      SCOPED_TRACE(Hex(code));
      const SStretchyCharChoice choice = LookupStretchyChar(code);
      EXPECT_EQ(choice.kind, EStretchyKind::kWideAccent);
      ASSERT_EQ(choice.variants, c.list);
      // The plain accent comes first, so content as wide as the accent keeps its own glyph.
      EXPECT_EQ(choice.variants->codes[0], c.first);
    }
  }
}

TEST(StretchyCharChoiceTest, TablesAreReadyBeforeStaticInitialisersRun) {
  EXPECT_EQ(kParenthesisRecordAtStartup, 0);
}

TEST(StretchyPieceRecordTest, RecordsAreFoundByTheirNumbersOnly) {
  for (int number : {0, 1, 7, 9, 30, 33, 50}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(NumberOf(FindStretchyPieceRecord(number)), number);
  }
  for (int number : {-1, 8, 31, 32, 51, 127, -128, 1000}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(FindStretchyPieceRecord(number), nullptr);
  }
}

TEST(StretchyPieceRecordTest, AllPiecesAreAskedAboutButAbsentOnes) {
  struct SCase {
    int record;
    std::vector<char16_t> asked;
  };
  const SCase cases[] = {
      {0, {0xF8EB, 0xF8ED, 0xF8EC}},           // no middle piece
      {9, {0xF8F1, 0xF8F2, 0xF8F3, 0xF8F4}},   // first, middle, last, then the extender
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.record);
    std::vector<char16_t> asked;
    EXPECT_TRUE(StretchyRecordHasAllPieces(*FindStretchyPieceRecord(c.record), [&](char16_t code) {
      asked.push_back(code);
      return true;
    }));
    EXPECT_EQ(asked, c.asked);
  }
  // The first missing piece settles it.
  int calls = 0;
  EXPECT_FALSE(StretchyRecordHasAllPieces(*FindStretchyPieceRecord(9), [&](char16_t) { return ++calls > 1; }));
  EXPECT_EQ(calls, 1);
}

// Fonts that hold every code except the listed ones, or none of a range.
struct SFonts {
  std::set<char16_t> missing;
  bool noExtraFontPieces = false;

  bool Has(char16_t code) const {
    if (noExtraFontPieces && code >= 0xEB00 && code <= 0xEEFF) return false;
    return missing.count(code) == 0;
  }
};

TEST(StretchyPieceRecordTest, FallbackChainsEndAtTheFirstRecordTheFontsComplete) {
  struct SCase {
    int start;
    SFonts fonts;
    int expected;  // -1: none
  };
  const SCase cases[] = {
      {13, {}, 13},
      {13, {{0xEC03}}, 11},
      {13, {{0xEC03, 0xEC9C}}, -1},
      {13, {{0xEC01}}, -1},  // the fallback needs the same middle piece
      {14, {{0xEC03}}, 12},
      {44, {{0xEB8C}}, 42},  // the fallback stretches with "=" instead
      {44, {{0xEB6F}}, 42},
      {45, {{0xEB72}}, 43},
      {0, {{0xF8EC}}, -1},   // no fallback
      // No font has the extra-font pieces: the over-arrows become the plain arrows and harpoons.
      {33, {{}, true}, 28},
      {34, {{}, true}, 27},
      {35, {{}, true}, 30},
      {36, {{}, true}, 29},
      {37, {{}, true}, 21},
      {38, {{}, true}, 22},
      {39, {{}, true}, 23},
      {13, {{}, true}, -1},  // no horizontal brace of any kind
      {44, {{}, true}, -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start));
    const StretchyPieceRecord* found = FindCompleteStretchyRecord(
        FindStretchyPieceRecord(c.start), [&](char16_t code) { return c.fonts.Has(code); });
    EXPECT_EQ(NumberOf(found), c.expected);
  }
  EXPECT_EQ(FindCompleteStretchyRecord(nullptr, [](char16_t) { return true; }), nullptr);
}

TEST(StretchyPieceRecordTest, HorizontalFencesKeepTheirShapeAlongTheirFallbacks) {
  using enum EHorizontalFence;
  const struct {
    char16_t code;
    EHorizontalFence shape;
    bool over;
  } cases[] = {
      {0xFE35, kParenthesis, true}, {0xFE36, kParenthesis, false}, {0x0346, kBracket, true},
      {0xEC0D, kBracket, true},     {0xEC0C, kBracket, false},     {0xFE37, kBrace, true},
      {0xFE38, kBrace, false},      {u'(', kNone, false},          {0x2190, kNone, false},
      {0x21C4, kPairedArrows, true}, {0x21C6, kPairedArrows, false}, {0x21CC, kPairedHarpoons, true},
      {0x21CB, kPairedHarpoons, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.code));
    const StretchyPieceRecord* r = LookupStretchyChar(c.code).record;
    ASSERT_NE(r, nullptr);
    // Without extra-font pieces no font completes a horizontal fence: it is drawn instead.
    if (c.shape != kNone) {
      EXPECT_EQ(FindCompleteStretchyRecord(r, [](char16_t code) { return SFonts{{}, true}.Has(code); }), nullptr);
    }
    for (; r != nullptr; r = GetStretchyFallback(*r)) {
      SCOPED_TRACE(r->number);
      const SHorizontalFenceShape shape = GetHorizontalFenceShape(*r);
      EXPECT_EQ(shape.shape, c.shape);
      EXPECT_EQ(shape.over, c.over);
    }
  }
}

TEST(StretchyPieceRecordTest, FallbackChainWalkVisitsEachRecordOnceInOrder) {
  std::vector<int> visited;
  EXPECT_EQ(FindInFallbackChain(FindStretchyPieceRecord(37),
                                [&](const StretchyPieceRecord& r) {
                                  visited.push_back(r.number);
                                  return false;
                                }),
            nullptr);
  EXPECT_EQ(visited, (std::vector<int>{37, 21}));
}

TEST(StretchyPieceRecordTest, SymbolFontPiecesHaveUnicodeOriginalsForTheStixFaces) {
  // The STIX faces hold the symbol font's private-use pieces under their Unicode codes.
  for (int number = 0; number <= 50; ++number) {
    const StretchyPieceRecord* r = FindStretchyPieceRecord(number);
    if (r == nullptr) continue;
    for (char16_t code : {r->first, r->extender, r->middle, r->last}) {
      if (code < 0xF8E0 || code > 0xF8FF) continue;
      SCOPED_TRACE(std::to_string(number) + " " + Hex(code));
      const uint32_t original = Ulvo::MapPUAToUnicode(code);
      EXPECT_NE(original, code);
      EXPECT_GE(original, 0x2300u);
      EXPECT_LE(original, 0x23FFu);
    }
  }
}

}  // namespace
