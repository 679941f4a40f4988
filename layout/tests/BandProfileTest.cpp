// Tests of band profiles: filling and moving them, and the ink gap that kerning reads between
// an own profile and a neighbour's.

#include "layout/ink/BandProfile.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

namespace Ulvo {
namespace {

BandProfile Profile(std::initializer_list<CRect> bands) {
  BandProfile p;
  p.Assign(static_cast<int32_t>(bands.size()), bands.begin());
  return p;
}

TEST(BandProfileTest, AssignKeepsAtMostTenBandsAndOffsetMovesEachOne) {
  CRect many[12];
  for (int i = 0; i < 12; ++i) many[i] = CRect(i, i, i + 1, i + 1);
  BandProfile p;
  p.Assign(12, many);
  EXPECT_EQ(p.count, BandProfile::kMaxBands);
  p.Assign(-1, many);
  EXPECT_EQ(p.count, 0);
  p.Assign(2, many);
  p.Offset(3, -4);
  EXPECT_EQ(p.bands[0], CRect(3, -4, 4, -3));
  EXPECT_EQ(p.bands[1], CRect(4, -3, 5, -2));
  p.SetSingle(CRect(0, 0, 9, 9));
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.bands[0], CRect(0, 0, 9, 9));
}

TEST(BandProfileTest, InkGapComparesOnlyBandsThatOverlapWithinTheTolerance) {
  // An own glyph: a wide top band, a narrow stem below.
  const BandProfile own = Profile({CRect(0, -20, 20, -10), CRect(0, -10, 6, 0)});
  struct Case {
    const char* name;
    BandProfile other;
    int side;
    int32_t tolerance;
    std::optional<int32_t> gap;
  } cases[] = {
      // A neighbour on the right beside the stem only: it may come in to 6 + 1.
      {"right, beside the stem", Profile({CRect(10, -5, 15, 0)}), BandProfile::kRightSide, 1, -3},
      // Reaching up into the top band's rows: the wide band decides.
      {"right, under both bands", Profile({CRect(10, -15, 15, 0)}), BandProfile::kRightSide, 1, 11},
      // A band that ends just above the top band still meets it with a tolerance of 1.
      {"right, touching within tolerance", Profile({CRect(25, -30, 30, -21)}), BandProfile::kRightSide, 1, -4},
      {"right, out of reach", Profile({CRect(25, -40, 30, -22)}), BandProfile::kRightSide, 1, std::nullopt},
      // Gaps 3 beside the top band and 0 beside the stem.
      {"left, the smallest gap", Profile({CRect(-10, -15, -4, -12), CRect(-10, -8, -1, -5)}), BandProfile::kLeftSide,
       0, 0},
      {"no other bands", Profile({}), BandProfile::kRightSide, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t gap = 12345;
    const bool found = own.InkGap(c.other, c.side, 1, c.tolerance, gap);
    EXPECT_EQ(found, c.gap.has_value());
    EXPECT_EQ(gap, c.gap.value_or(12345)) << "the gap is written only when found";
  }
}

}  // namespace
}  // namespace Ulvo
