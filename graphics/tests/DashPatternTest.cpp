// Tests of dash patterns: built-in patterns, scaling and the centred layout along a line.

#include "graphics/canvas/DashPattern.h"

#include <stdexcept>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "graphics/canvas/CoordSys.h"

namespace {

using Ulvo::CDashPattern;
using Dashes = std::vector<std::pair<int32_t, int32_t>>;

// Collects the dashes that a pattern reports for a line, so that a layout can be compared as a
// list of start and length. A pattern holds alternating lengths of dash and gap, multiplied by a
// scale. VisitPattern fits them to the line and calls VisitDash from its start to its end; the
// gaps are what lies between the calls. Layout wraps this into one call for the tests.
class CRecorder : public CDashPattern::CVisitor {
 public:
  void VisitDash(int32_t start, int32_t length) override { dashes.emplace_back(start, length); }
  Dashes dashes;
};

Dashes Layout(const CDashPattern& pattern, int32_t length) {
  CRecorder r;
  pattern.VisitPattern(length, r);
  return r.dashes;
}

TEST(DashPatternTest, BuiltInPatternsAreScaledByTheThickness) {
  // The unscaled dot is 2 on and 1 off, the dash 6 on and 3 off. A scale of 0 counts as 1.
  struct { int index; int32_t scale, a, b, total; } cases[] = {
      {CDashPattern::kDot, 3, 6, 3, 9}, {CDashPattern::kDash, 1, 6, 3, 9}, {CDashPattern::kDot, 0, 2, 1, 3},
      {CDashPattern::kDash, 2, 12, 6, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " x " << c.scale);
    const CDashPattern p(c.index, c.scale);
    ASSERT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetLength(0), c.a);
    EXPECT_EQ(p.GetLength(1), c.b);
    EXPECT_EQ(p.GetTotal(), c.total);
  }
}

TEST(DashPatternTest, ThePatternIsCentredOnTheLine) {
  // For 6, 3 over 30 the parts are 5, 3, 6, 3, 6, 3, 4, which add up to 30. The end dashes take up
  // the remainder and differ by at most one, and a line shorter than the period of 9 becomes one
  // solid dash.
  const int32_t six3[] = {6, 3}, three2[] = {3, 2}, four[] = {4, 4, 2, 4};
  struct { const int32_t* values; int count; int32_t length; Dashes expected; } cases[] = {
      {six3, 2, 30, {{0, 5}, {8, 6}, {17, 6}, {26, 4}}},
      {three2, 2, 20, {{0, 4}, {6, 3}, {11, 3}, {16, 4}}},
      {six3, 2, 8, {{0, 8}}},
      {six3, 2, 10, {{0, 4}, {7, 3}}},
      // Too short for a whole period: a dash at each end.
      {four, 4, 14, {{0, 5}, {9, 5}}},
      {four, 4, 40, {{0, 8}, {12, 2}, {18, 4}, {26, 2}, {32, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values[0] << "," << c.values[1] << " over " << c.length);
    EXPECT_EQ(Layout(CDashPattern(c.values, c.count, 1), c.length), c.expected);
  }
}

TEST(DashPatternTest, CopiesKeepTheirOwnLengths) {
  CDashPattern a(CDashPattern::kDash, 1);
  CDashPattern b = a;
  const int32_t values[] = {4, 4, 2, 4};
  b.SetPattern(values, 4, 2);
  EXPECT_EQ(a.GetTotal(), 9);
  EXPECT_EQ(b.GetCount(), 4);
  // (4 + 4 + 2 + 4) * 2 = 28, while the source of the copy keeps its 9.
  EXPECT_EQ(b.GetTotal(), 28);
  a = b;
  EXPECT_EQ(a.GetLength(3), 8);
}

TEST(DashPatternTest, ScaleToDeviceNeverLeavesALengthOfZero) {
  CDashPattern p(CDashPattern::kDot, 1);
  p.ScaleToDevice(Ulvo::CCoordSys(0, 0, 1, 0, 0, 4));
  // 2 / 4 and 1 / 4 both truncate to 0 and are raised to 1; a total of zero would leave no period
  // to repeat.
  EXPECT_EQ(p.GetLength(0), 1);
  EXPECT_EQ(p.GetLength(1), 1);
  EXPECT_EQ(p.GetTotal(), 2);
  // Dashes and gaps of 1 over a length of 9 give dashes at 0, 2, 4, 6 and 8.
  EXPECT_EQ(Layout(p, 9).size(), 5u);
}

TEST(DashPatternTest, BadIndicesAndShortPatternsAreRefused) {
  const CDashPattern p(CDashPattern::kDash, 1);
  EXPECT_THROW((void)p.GetLength(2), std::out_of_range);
  EXPECT_THROW((void)p.GetLength(-1), std::out_of_range);
  const int32_t one[] = {5};
  CRecorder r;
  EXPECT_THROW(CDashPattern(one, 1, 1).VisitPattern(10, r), std::out_of_range);
  // The pattern is checked before the first dash is reported, so a refused one leaves no partial
  // drawing.
  EXPECT_TRUE(r.dashes.empty());
}

TEST(DashPatternTest, APatternWithoutExtentDrawsSolid) {
  const int32_t zeros[] = {0, 0};
  // The period is zero here, so the line cannot be divided and is reported as one dash.
  EXPECT_EQ(Layout(CDashPattern(zeros, 2, 1), 12), (Dashes{{0, 12}}));
}

}  // namespace
