// Tests of the glyph ink record's geometry on hand-made records: scaling, moving, bands and
// their queries, profiles and the centroid; records without bands answer without dividing.

#include "layout/ink/GlyphInk.h"

#include "layout/base/Glyph.h"
#include "layout/ink/BandProfile.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace Ulvo {
namespace {

// Box (-3, -40, 17, 8) in four bands of 12 rows: 'A'-like edges widening downwards, band 2 empty.
GlyphInk FourBands() {
  GlyphInk ink;
  ink.box = CRect(-3, -40, 17, 8);
  ink.bandCount = 4;
  // Band 2 has both edges at 7, the middle of the box from -3 to 17, which is how a band without
  // ink is recorded.
  const int32_t left[] = {5, 1, 7, -3}, right[] = {9, 12, 7, 17};
  for (int i = 0; i < 4; ++i) {
    ink.leftEdges[i] = left[i];
    ink.rightEdges[i] = right[i];
  }
  ink.baselineRowEnd = 15;
  ink.topBandEnd = 9;
  ink.advance = 19;
  return ink;
}

// Has the shape of a measured blank glyph: one row on the baseline, as wide as the advance, with
// the band count left at 0.
GlyphInk Blank(int32_t advance) {
  GlyphInk ink;
  ink.box = CRect(0, -1, advance, 0);
  ink.baselineRowEnd = ink.topBandEnd = ink.advance = advance;
  return ink;
}

// The factor is 200 / 128 = 1.5625. Because the box rounds while the edges are cut, an edge can
// end up just inside the box: the right edge of band 3 and the box's right both start at 17, and
// become 26 and 27.
TEST(GlyphInkTest, ScalingRoundsTheBoxAndTruncatesEverythingElse) {
  GlyphInk ink = FourBands();
  ScaleGlyphInk(ink, 200, 128);
  // -3 * 1.5625 = -4.6875, -40 → -62.5, 17 → 26.5625, 8 → 12.5: rounded half away from zero.
  EXPECT_EQ(ink.box, CRect(-5, -63, 27, 13));
  // 15 → 23.4, 9 → 14.06, 19 → 29.7; edges 5 → 7.8, -3 → -4.7: truncated toward zero.
  EXPECT_EQ(ink.baselineRowEnd, 23);
  EXPECT_EQ(ink.topBandEnd, 14);
  EXPECT_EQ(ink.advance, 29);
  EXPECT_EQ(ink.leftEdges[0], 7);
  EXPECT_EQ(ink.leftEdges[3], -4);
  EXPECT_EQ(ink.rightEdges[3], 26);
  EXPECT_EQ(ink.bandCount, 4);

  GlyphInk same = FourBands();
  // A quotient with 0 below has no value, so the record must come back exactly as it was, band
  // edges included.
  ScaleGlyphInk(same, 5, 0);
  EXPECT_EQ(same, FourBands()) << "a zero divisor changes nothing";
}

// The advance is a width and not a position, so it stays 19. Row ends and band edges move by the x
// offset alone, the box by both.
TEST(GlyphInkTest, OffsetMovesEveryPositionButNotTheAdvance) {
  GlyphInk ink = FourBands();
  OffsetGlyphInk(ink, 10, -2);
  EXPECT_EQ(ink.box, CRect(7, -42, 27, 6));
  EXPECT_EQ(ink.baselineRowEnd, 25);
  EXPECT_EQ(ink.topBandEnd, 19);
  EXPECT_EQ(ink.leftEdges[3], 7);
  EXPECT_EQ(ink.rightEdges[1], 22);
  EXPECT_EQ(ink.leftEdges[4], 0) << "edges past the band count stay 0";
  EXPECT_EQ(ink.advance, 19);
}

// The four bands start at -40, -28, -16 and -4. A row is assigned by its distance from the box's
// top, so -29 is still in band 0 and -28 opens band 1. Rows above the box answer with band 0, and
// rows from the bottom edge 8 onwards with band 3.
TEST(GlyphInkTest, BandQueriesFollowTheRowsOfTheBox) {
  const GlyphInk ink = FourBands();
  struct { int32_t y, band, left, right; } cases[] = {
      {-100, 0, 5, 9}, {-40, 0, 5, 9}, {-29, 0, 5, 9}, {-28, 1, 1, 12},
      {-5, 2, 7, 7},   {-4, 3, -3, 17}, {7, 3, -3, 17}, {8, 3, -3, 17}, {500, 3, -3, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(ink.BandIndexAt(c.y), c.band);
    EXPECT_EQ(ink.LeftEdgeAt(c.y), c.left);
    EXPECT_EQ(ink.RightEdgeAt(c.y), c.right);
  }
  EXPECT_EQ(ink.BandTop(0), -40);
  EXPECT_EQ(ink.BandTop(3), -4);
  // The index one past the last band gives the box's bottom, so BandTop(i + 1) works as the end of
  // each band.
  EXPECT_EQ(ink.BandTop(4), 8);
  // Over bands 0-2, in either order.
  EXPECT_EQ(ink.LeftEdgeBetween(-40, -10), 1);
  EXPECT_EQ(ink.LeftEdgeBetween(-10, -40), 1);
  EXPECT_EQ(ink.RightEdgeBetween(-10, -40), 12);
  // Row 0 lies in band 3, which brings its right edge of 17 into the range.
  EXPECT_EQ(ink.RightEdgeBetween(-40, 0), 17);

  CRect band;
  ASSERT_TRUE(ink.GetBand(1, band));
  EXPECT_EQ(band, CRect(1, -28, 12, -16));
  EXPECT_FALSE(ink.GetBand(4, band));
  EXPECT_FALSE(ink.GetBand(-1, band));
}

// The band count is 0 here, so a query that divided by it would fail. Each one answers from the
// box instead, whatever the row.
TEST(GlyphInkTest, ARecordWithoutBandsAnswersWithItsBox) {
  const GlyphInk blank = Blank(11);
  for (int32_t y : {-50, -1, 0, 50}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(blank.BandIndexAt(y), 0);
    EXPECT_EQ(blank.LeftEdgeAt(y), 0);
    EXPECT_EQ(blank.RightEdgeAt(y), 11);
    EXPECT_EQ(blank.LeftEdgeBetween(y, -y), 0);
    EXPECT_EQ(blank.RightEdgeBetween(y, -y), 11);
  }
  EXPECT_EQ(blank.BandTop(3), -1);
  CRect band;
  EXPECT_FALSE(blank.GetBand(0, band));
  BandProfile profile;
  // Gives the profile a band beforehand, so that a count of 0 shows that ToProfile cleared it.
  profile.SetSingle(CRect(1, 2, 3, 4));
  blank.ToProfile(profile, CPoint(5, 5));
  EXPECT_EQ(profile.count, 0);
  EXPECT_EQ(blank.GetCentroid(), CPoint(0, -1)) << "y is -0.5 rounded away from zero";
}

// x is the mean of the band centres weighted by the band widths; y is the middle of the box,
// whatever the bands. When all widths are 0 there is no weight to divide by, and x is 0.
TEST(GlyphInkTest, CentroidWeighsEachBandByItsWidth) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<int32_t, int32_t>> bands;
    CRect box;
    CPoint centroid;
  } cases[] = {
      // Centres 5 and 15, widths 10 and 10.
      {"two equal bands", {{0, 10}, {10, 20}}, CRect(0, 0, 20, 2), CPoint(10, 1)},
      // Centres 2 (width 4) and 11 (width 2): (8 + 22) / 6 = 5.
      {"a wide and a narrow band", {{0, 4}, {10, 12}}, CRect(0, -3, 12, 0), CPoint(5, -2)},
      // Each band's moment rounds: 3 * 1 / 2 = 1.5 → 2; 2 / 1 = 2.
      {"halves round away from zero", {{1, 2}}, CRect(1, -5, 2, 0), CPoint(2, -3)},
      {"negative x", {{-9, -5}}, CRect(-9, 0, -5, 1), CPoint(-7, 1)},
      {"bands without width", {{4, 4}, {6, 6}}, CRect(4, 0, 6, 2), CPoint(0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphInk ink;
    ink.box = c.box;
    // The band count starts at 0 and serves as the write index; it is raised with the right edge,
    // after both edges of the pair have used it.
    for (auto [l, r] : c.bands) {
      ink.leftEdges[ink.bandCount] = l;
      ink.rightEdges[ink.bandCount++] = r;
    }
    EXPECT_EQ(ink.GetCentroid(), c.centroid);
  }
}

// Band 0 covers 5 to 9 in rows -40 to -28, which the origin (100, 50) moves to 105 to 109 and 10
// to 22.
TEST(GlyphInkTest, ProfileHoldsTheBandsMovedByTheOrigin) {
  BandProfile profile;
  FourBands().ToProfile(profile, CPoint(100, 50));
  ASSERT_EQ(profile.count, 4);
  EXPECT_EQ(profile.bands[0], CRect(105, 10, 109, 22));
  EXPECT_EQ(profile.bands[3], CRect(97, 46, 117, 58));
}

// Ten bands at most, and one per row below that: 30 rows give 10, 3 rows give 3. A height of 0, or
// a bottom above the top as in the last case, gives none.
TEST(GlyphInkTest, ARectangleBecomesInkOfAtMostTenFullWidthBands) {
  struct { CRect rect; int32_t bands; } cases[] = {
      {CRect(0, -30, 8, 0), 10}, {CRect(2, -3, 8, 0), 3}, {CRect(0, 0, 8, 0), 0}, {CRect(0, 5, 8, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.Height());
    const GlyphInk ink(c.rect);
    EXPECT_EQ(ink.box, c.rect);
    EXPECT_EQ(ink.bandCount, c.bands);
    for (int32_t i = 0; i < c.bands; ++i) {
      CRect band;
      ASSERT_TRUE(ink.GetBand(i, band));
      EXPECT_EQ(band.left, c.rect.left);
      EXPECT_EQ(band.right, c.rect.right);
    }
  }
}

// The node starts with another box and the origin (44, 48); both are replaced, and the origin
// becomes (0, 0). The advance of 8 comes from the record and not from the box, which is 6 wide.
TEST(GlyphInkTest, ANodeTakesTheInkBoxAroundItsOriginAndTheAdvance) {
  GlyphInk ink(CRect(1, -9, 7, 2));
  ink.advance = 8;
  CGlyph node(CRect(40, 40, 50, 50), {44, 48}, 3);
  GlyphInk::SetNodeBox(ink, node);
  EXPECT_EQ(node.GetBox(), CRect(1, -9, 7, 2));
  EXPECT_EQ(node.GetOrigin(), CPoint(0, 0));
  EXPECT_EQ(node.advance, 8);
}

}  // namespace
}  // namespace Ulvo
