// Tests of the canvas base class: a canvas that implements only the two device primitives (and
// rasterises them into a small grid) still fills rectangles and polygons and draws solid and
// dashed lines.

#include "graphics/canvas/Canvas.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "graphics/images/Color.h"

namespace {

using Ulvo::CColor;
using Ulvo::CPoint;
using Ulvo::CRect;

// Records what the canvas base class asks of a device and paints it into a 16 by 16 character
// grid. The tests call the drawing methods of the base class, which reach FillDeviceRect or
// FillDevicePolygon here; each of these first logs the call with its exact coordinates and then
// paints the covered pixels. A test can therefore check the geometry through the log or the
// visible result through the picture. Log and grid only grow, so a test that counts calls or
// compares a whole picture needs a canvas of its own.
class CPrimitiveCanvas : public Ulvo::CCanvas {
 public:
  static constexpr int kSize = 16;

  // The flag tells which member counts: rect for a rectangle, points for a polygon. The other one
  // stays empty.
  struct SCall {
    bool polygon;
    CRect rect;
    std::vector<CPoint> points;
  };

  CPrimitiveCanvas() : m_grid(kSize, std::string(kSize, '.')) {}

  // The bodies from here to DrawLongDivision touch neither the log nor the grid, so what a test
  // sees came through the two device fills.
  void FrameRect(const CRect&, const CColor&, int32_t) override {}
  void FrameRegion(HRGN, const CColor&, int32_t) override {}
  void FillRegion(HRGN, const CColor&) override {}
  void FrameOval(const CRect&, const CColor&, int32_t) override {}
  void FillOval(const CRect&, const CColor&) override {}
  void FrameQuarterArc(const CRect&, int, int32_t, const CColor&) override {}
  void FrameRoundRect(const CRect&, const CColor&, int32_t, int32_t) override {}
  void DrawText(CPoint, const Ulvo::CEncodedString&, const Ulvo::CFontSpec&, const CColor&) override {}
  void FillHorizBar(int32_t, int32_t, int32_t, int32_t, const CColor&, int32_t) override {}
  void FillVertBar(int32_t, int32_t, int32_t, int32_t, const CColor&, int32_t) override {}
  void DrawRadical(const CRect&, int32_t, int32_t, const CColor&, bool, bool) override {}
  void DrawLongDivision(int32_t, const CRect&, int32_t, const CColor&) override {}

  // A rectangle covers its pixels from left/top up to, not including, right/bottom.
  void FillDeviceRect(const CRect& r, const CColor&) override {
    // Logged before painting and without clipping, so a rectangle partly outside the grid, such as
    // one with top -1, keeps its true coordinates.
    calls.push_back({false, r, {}});
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) Paint(x, y);
  }
  // A polygon covers the pixels whose centres lie inside it (even-odd rule).
  void FillDevicePolygon(const CPoint* points, int count, const CColor&) override {
    // The points are copied, so the record stays valid after the caller's array is gone.
    calls.push_back({true, {}, std::vector<CPoint>(points, points + count)});
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Inside(points, count, x + 0.5, y + 0.5)) Paint(x, y);
  }

  // Gives the top row first and ends each row with a newline, the layout of the expected literals.
  std::string Picture() const {
    std::string s;
    for (const auto& row : m_grid) s += row + "\n";
    return s;
  }

  std::vector<SCall> calls;

 private:
  // Drops pixels outside the grid, which lets tests draw beyond 16 pixels and still read the log.
  void Paint(int x, int y) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) m_grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  }
  // Counts how many edges a ray from the point towards larger x crosses; an odd count means
  // inside. A horizontal edge fails the first comparison, so the division by the height of the
  // edge never sees zero.
  static bool Inside(const CPoint* p, int n, double x, double y) {
    bool inside = false;
    // Here j trails i by one and starts at the last point, so the closing edge is tested too.
    for (int i = 0, j = n - 1; i < n; j = i++)
      if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / double(p[j].y - p[i].y) + p[i].x)
        inside = !inside;
    return inside;
  }

  // Indexed by row first, then by column.
  std::vector<std::string> m_grid;
};

const CColor& Ink() {
  return Ulvo::BlackColor();
}

TEST(CanvasTest, ALineBetweenEqualPointsDrawsNothing) {
  CPrimitiveCanvas c;
  // Equal ends give no direction, so even a thickness of 5 produces no shape.
  c.DrawLine({3, 3}, {3, 3}, Ink(), 5, nullptr);
  EXPECT_TRUE(c.calls.empty());
}

TEST(CanvasTest, AxisParallelLinesBecomeRectanglesOnTheSideOfTheThicknessSign) {
  // A positive thickness lies to the right of the direction of travel, with y growing downwards.
  // Going right it extends down; going left from (10,5) with thickness 2 it extends up, covering y
  // 3 to 5; going down at x = 2 with thickness 3 it covers x -1 to 2. A negative thickness takes
  // the other side.
  struct { CPoint from, to; int32_t thickness; CRect expected; } cases[] = {
      {{0, 0}, {10, 0}, 1, {0, 0, 10, 1}},
      {{0, 0}, {10, 0}, -1, {0, -1, 10, 0}},
      {{0, 0}, {10, 0}, 0, {0, 0, 10, 1}},  // never thinner than one pixel
      {{10, 5}, {0, 5}, 2, {0, 3, 10, 5}},
      {{2, 0}, {2, 8}, 3, {-1, 0, 2, 8}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "thickness " << k.thickness);
    CPrimitiveCanvas c;
    c.DrawLine(k.from, k.to, Ink(), k.thickness, nullptr);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_FALSE(c.calls[0].polygon);
    EXPECT_EQ(c.calls[0].rect, k.expected);
  }
}

TEST(CanvasTest, ADiagonalLineIsOneParallelogram) {
  CPrimitiveCanvas c;
  c.DrawLine({1, 1}, {11, 11}, Ink(), 2, nullptr);
  ASSERT_EQ(c.calls.size(), 1u);
  ASSERT_TRUE(c.calls[0].polygon);
  // The order is start, end, end moved sideways, start moved sideways. The line is about 14.14
  // long, so the sideways step is 2 * 10 / 14.14, about 1.41 on each axis, which becomes the whole
  // step (-1, 1).
  EXPECT_EQ(c.calls[0].points, (std::vector<CPoint>{{1, 1}, {11, 11}, {10, 12}, {0, 2}}));
  EXPECT_EQ(c.Picture(),
            "................\n"
            "#...............\n"
            "##..............\n"
            ".##.............\n"
            "..##............\n"
            "...##...........\n"
            "....##..........\n"
            ".....##.........\n"
            "......##........\n"
            ".......##.......\n"
            "........##......\n"
            ".........#......\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
}

TEST(CanvasTest, AThinSlantedLineStaysOnePixelWide) {
  CPrimitiveCanvas c;
  c.DrawLine({0, 0}, {15, 1}, Ink(), 1, nullptr);
  ASSERT_EQ(c.calls.size(), 1u);
  // Turned a quarter: (-(1 * 1 / 15), 15 * 1 / 15) is one pixel straight down.
  EXPECT_EQ(c.calls[0].points[3], CPoint(0, 1));
}

TEST(CanvasTest, ADashedLineFillsOneShapePerDash) {
  // Dashes of 6 and gaps of 3 repeat every 9 units, and the first dash is one unit short. The
  // level line thus starts dashes at 0, 8, 17 and 26, with the last cut off at 30. The diagonal is
  // about 42.4 long, so a fifth dash starting at 35 still fits.
  const Ulvo::CDashPattern pattern(Ulvo::CDashPattern::kDash, 1);
  CPrimitiveCanvas diagonal;
  diagonal.DrawLine({0, 0}, {30, 30}, Ink(), 1, &pattern);
  EXPECT_EQ(diagonal.calls.size(), 5u);
  for (const auto& call : diagonal.calls) EXPECT_TRUE(call.polygon);

  CPrimitiveCanvas level;
  level.DrawLine({0, 2}, {30, 2}, Ink(), 1, &pattern);
  ASSERT_EQ(level.calls.size(), 4u);
  EXPECT_EQ(level.calls[0].rect, CRect(0, 2, 5, 3));
  EXPECT_EQ(level.calls[1].rect, CRect(8, 2, 14, 3));
  EXPECT_EQ(level.calls[2].rect, CRect(17, 2, 23, 3));
  EXPECT_EQ(level.calls[3].rect, CRect(26, 2, 30, 3));
  EXPECT_EQ(pattern.GetLength(0), 6);  // the caller's pattern is not scaled
}

TEST(CanvasTest, DashedLineStyles) {
  CPrimitiveCanvas solid, plain;
  solid.DashedHorizLine(0, 12, 4, 1, Ink(), Ulvo::CCanvas::kSolidLine);
  plain.DrawLine({0, 4}, {12, 4}, Ink(), 1, nullptr);
  // Equal pictures could hide extra calls, so the call count is checked as well.
  EXPECT_EQ(solid.Picture(), plain.Picture());
  EXPECT_EQ(solid.calls.size(), 1u);

  // Four lines share one canvas and the picture shows them together. The dotted ones repeat every
  // 3 pixels, two on and one off, with the first dot one pixel short. Thickness -1 puts the
  // vertical line in column 15, the last one of the grid. Style 7 is none of the named styles used
  // here and comes out solid, as row 6 shows.
  CPrimitiveCanvas dotted;
  dotted.DashedHorizLine(0, 12, 0, 1, Ink(), Ulvo::CCanvas::kDottedLine);
  dotted.DashedVertLine(15, 0, 12, -1, Ink(), Ulvo::CCanvas::kDottedLine);
  dotted.DashedHorizLine(0, 12, 4, 1, Ink(), Ulvo::CCanvas::kDashedLine);
  dotted.DashedHorizLine(0, 12, 6, 1, Ink(), 7);
  EXPECT_EQ(dotted.Picture(),
            "#.##.##.##.#...#\n"
            "................\n"
            "...............#\n"
            "...............#\n"
            "#####...####....\n"
            "...............#\n"
            "############...#\n"
            "................\n"
            "...............#\n"
            "...............#\n"
            "................\n"
            "...............#\n"
            "................\n"
            "................\n"
            "................\n"
            "................\n");
}

TEST(CanvasTest, FillRectAndFillPolygonConvertToDeviceUnits) {
  CPrimitiveCanvas c;
  // The origin is subtracted from logical coordinates: (10,20) becomes (0,0) and (13,22) becomes
  // (3,2).
  c.SetLogicalOrigin(10, 20);
  c.FillRect({10, 20, 13, 22}, Ink());
  std::vector<CPoint> many;
  // A polygon this long shows that conversion neither cuts nor reorders the points. The last one
  // has i = 149, so it lies at (12,24) before conversion and (2,4) after.
  for (int i = 0; i < 150; ++i) many.push_back({10 + i % 7, 20 + i % 5});
  c.FillPolygon(many.data(), static_cast<int>(many.size()), Ink());
  ASSERT_EQ(c.calls.size(), 2u);
  EXPECT_EQ(c.calls[0].rect, CRect(0, 0, 3, 2));
  ASSERT_EQ(c.calls[1].points.size(), 150u);
  EXPECT_EQ(c.calls[1].points[149], CPoint(149 % 7, 149 % 5));
  c.DrawLine({12, 25}, {15, 25}, Ink(), 1, nullptr);
  EXPECT_EQ(c.calls[2].rect, CRect(2, 5, 5, 6));
}

TEST(CanvasTest, ParallelogramsAlongAnAxisAreRectangles) {
  CPrimitiveCanvas c;
  // The arguments are a corner and two edge vectors. A zero edge leaves no area, so nothing is
  // filled.
  c.FillDeviceParallelogram({5, 5}, {0, 0}, {1, 1}, Ink());
  EXPECT_TRUE(c.calls.empty());
  // An edge may point backwards: from x = 5 the step of -3 reaches 2, and the rectangle is still
  // given with left below right, 2 to 5.
  c.FillDeviceParallelogram({5, 5}, {-3, 0}, {0, 2}, Ink());
  ASSERT_EQ(c.calls.size(), 1u);
  EXPECT_EQ(c.calls[0].rect, CRect(2, 5, 5, 7));
}

TEST(CanvasTest, BaseClassDefaults) {
  CPrimitiveCanvas c;
  EXPECT_TRUE(c.IsRectVisible({0, 0, 1, 1}));
  // The base class knows no bounds, so even a point at a negative coordinate counts as visible.
  EXPECT_TRUE(c.IsPointVisible({-100, 100}));
  c.Flush();
  EXPECT_TRUE(c.calls.empty());
}

}  // namespace
