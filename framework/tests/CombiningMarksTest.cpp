// Tests of the combining classes, the one-level decomposition and the reordering of marks.

#include "framework/text/CombiningMarks.h"

#include <gtest/gtest.h>

#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Combining classes, one-level decomposition and the reordering of marks by class are checked,
// first apart and then joined in DecomposeAndReorder. A class of -1 means that the character is no
// mark. The totals of the tables are pinned too, so a lost or added entry fails even where no
// single case covers it.
TEST(CombiningMarksTest, ClassesOfTellingCharacters) {
  struct { char16_t c; int cls; } cases[] = {
      {0x0301, 5}, {0x0327, 2}, {0x0041, -1}, {0x20DD, 0}, {0x0338, 1}, {0x031B, 3}, {0x0316, 4},
      {0x0315, 6}, {0x05B0, 7}, {0x035C, 8}, {0x035D, 9}, {0x0345, 10}, {0xEE04, 9}, {0xEB19, 4},
      {0x0360, -1}, {0x0000, -1}, {0xFFFF, -1}, {0xFE26, 5}, {0xFE27, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(GetCombiningClass(c.c), c.cls);
  }
}

TEST(CombiningMarksTest, ClassTableHolds570Marks) {
  int marks = 0;
  // The counter is wider than 16 bits, since a char16_t would wrap to 0 after 0xFFFF and the loop
  // would not end.
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (GetCombiningClass(static_cast<char16_t>(c)) >= 0) ++marks;
  }
  EXPECT_EQ(marks, 570);
}

TEST(CombiningMarksTest, DecomposeGoesOneLevel) {
  // One level means that U+01D5 becomes U+00DC and U+0304, and U+00DC is not taken apart further.
  struct { const char16_t* in; const char16_t* out; } cases[] = {
      {u"\u00C9", u"E\u0301"}, {u"\u01D5", u"\u00DC\u0304"}, {u"\uEA02", u"\u226A\u0338"},
      {u"\u212B", u"\u00C5"}, {u"x\uAC00", u"x\uAC00"}, {u"\uFA2E", u"\uFA2E"}, {u"", u""},
      {u"\uEA36", u"\u2AA1\u0338"},
  };
  for (const auto& c : cases) {
    // The leading "<" shows that Decompose appends to its output. This is why the in-place call
    // below keeps the original character in front of its parts.
    CWString out(u"<");
    CWString::Decompose(c.in, out);
    EXPECT_EQ(out, CWString(u"<") + c.out);
  }
  CWString same(u"\u00C9");
  CWString::Decompose(same, same);
  EXPECT_EQ(same, u"\u00C9E\u0301");
}

TEST(CombiningMarksTest, DecompositionTableIsSortedWithoutRepeats) {
  auto table = GetDecompositionTable();
  ASSERT_FALSE(table.empty());
  int marked = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    if (i) {
      EXPECT_LT(table[i - 1].code, table[i].code);
    }
    // Entries without a mark map to a single character, as U+212B does to U+00C5, and are not
    // counted.
    if (table[i].mark) ++marked;
  }
  EXPECT_EQ(marked + static_cast<int>(GetRepeatedDecompositions().size()), 1054);
  for (const SDecomposition& e : GetRepeatedDecompositions()) {
    char16_t base = 0, mark = 0;
    ASSERT_TRUE(LookupDecomposition(e.code, base, mark));
    EXPECT_NE(base, e.base) << "the first entry of a repeated code counts";
  }
}

TEST(CombiningMarksTest, ReorderMarksIsAStableInsertion) {
  // A mark moves left past marks of a higher class and stops at an equal or lower one, or at a
  // base. U+0327 of class 2 passes U+0301 of class 5, but not U+20DD of class 0.
  struct { const char16_t* in; const char16_t* out; } cases[] = {
      {u"a\u0301\u0327", u"a\u0327\u0301"},
      {u"a\u0301\u0300", u"a\u0301\u0300"},
      {u"a\u0301b\u0345\u0327", u"a\u0301b\u0327\u0345"},
      {u"\u0301\u0300\u0327", u"\u0301\u0327\u0300"},  // the mark at the start is never passed
      {u"a\u20DD\u0301\u0327", u"a\u20DD\u0327\u0301"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    CWString out(u"old");
    ReorderMarks(c.in, out);
    EXPECT_EQ(out, c.out);
  }
  CWString inPlace(u"a\u0301\u0327");
  ReorderMarks(inPlace, inPlace);
  EXPECT_EQ(inPlace, u"a\u0327\u0301");
}

TEST(CombiningMarksTest, DecomposeAndReorderAndCount) {
  CWString out;
  // U+00E9 first becomes e and U+0301; then U+0327 moves in front of U+0301. Only the e is left as
  // a non-mark.
  DecomposeAndReorder(u"\u00E9\u0327", out);
  EXPECT_EQ(out, u"e\u0327\u0301");
  EXPECT_EQ(CountNonMarks(out), 1);
  EXPECT_EQ(CountNonMarks(u""), 0);
}

}  // namespace
}  // namespace Ulvo
