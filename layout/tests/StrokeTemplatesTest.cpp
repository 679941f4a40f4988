// Tests of the stroked stretchy characters' geometry: placing the arrowhead templates, the switch
// from filled outlines to 1-pixel lines at small sizes, the figures of each kind for a given box,
// and boxes and sizes at the ends of the 32-bit range.

#include "layout/nodes/StrokeTemplates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "graphics/canvas/Canvas.h"
#include "graphics/images/Color.h"

namespace {

using Ulvo::CPoint;
using Ulvo::CRect;

// Gives points as "(x, y)". The expected strings, the failure messages and the canvas log below
// all share this form, so changing it changes them together.
std::string Show(CPoint p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Turns a drawing into text with one line per figure, in the order in which they were added, so
// that one string comparison covers kinds, coordinates and order. A drawing without figures gives
// "", which several cases below expect. The alwaysDrawn flag is not part of the text and has to be
// checked on its own.
std::string Show(const CStrokeDrawing& drawing) {
  std::string out;
  for (const CStrokeShape& s : drawing.Shapes()) {
    switch (s.kind) {
      case CStrokeShape::kFillRect:
        out += "rect {" + std::to_string(s.rect.left) + ", " + std::to_string(s.rect.top) + ", " +
               std::to_string(s.rect.right) + ", " + std::to_string(s.rect.bottom) + "}";
        break;
      case CStrokeShape::kFillPolygon:
        out += "polygon";
        for (CPoint p : s.Points()) out += " " + Show(p);
        break;
      case CStrokeShape::kLine:
        out += "line " + Show(s.points[0]) + " " + Show(s.points[1]);
        break;
    }
    out += "\n";
  }
  return out;
}

// Builds the expected text by adding the lines to a drawing and showing that, so both sides of a
// comparison have the same format. Direction counts: a line from A to B does not equal one from B
// to A.
std::string Lines(std::initializer_list<std::pair<CPoint, CPoint>> lines) {
  CStrokeDrawing d;
  for (const auto& [from, to] : lines) d.AddLine(from, to);
  return Show(d);
}

// The starting point and the direction round the outline are part of the text, so the same area
// listed from another corner does not match.
std::string Polygons(std::initializer_list<std::vector<CPoint>> polygons) {
  CStrokeDrawing d;
  for (const auto& p : polygons) d.AddPolygon(p);
  return Show(d);
}

std::string Rects(std::initializer_list<CRect> rects) {
  CStrokeDrawing d;
  for (const CRect& r : rects) d.AddRect(r);
  return Show(d);
}

// With sign -1 both coordinates are negated before the move, which is a half turn about the
// template's origin, the tip. The offset itself is never negated: {-900, 22} moved by {0, 50} with
// -1 becomes {900, 28}.
template <size_t N>
std::vector<CPoint> Moved(const std::array<CPoint, N>& points, CPoint by, int sign = 1) {
  std::vector<CPoint> out;
  for (CPoint p : points) out.push_back({sign * p.x + by.x, sign * p.y + by.y});
  return out;
}

// Copies an array into a vector so that it compares directly with what Moved returns.
template <size_t N>
std::vector<CPoint> Vec(const std::array<CPoint, N>& points) {
  return {points.begin(), points.end()};
}

// ---------------------------------------------------------------------------------------------
// Templates.

TEST(ArrowHeadTest, AxisParallelHeadsAreTheTemplateTurnedByQuarterTurns) {
  // Left without values, since a successful placement fills it. Each call is asserted because a
  // failed one leaves the array as it was, and the comparison after it would then read unset
  // points.
  std::array<CPoint, 9> h;
  // At 1000 px a template unit is one pixel.
  ASSERT_TRUE(PlaceArrowHead(1000, {100, 50}, {0, 50}, h));
  // The second argument is the tip and the third the point the arrow comes from. The template
  // itself points to the right, so this direction needs no turn and the opposite one a half turn.
  EXPECT_EQ(Vec(h), Moved(ArrowHeadTemplate, {100, 50}));
  ASSERT_TRUE(PlaceArrowHead(1000, {0, 50}, {100, 50}, h));
  EXPECT_EQ(Vec(h), Moved(ArrowHeadTemplate, {0, 50}, -1));
  ASSERT_TRUE(PlaceArrowHead(1000, {50, 100}, {50, 0}, h));  // pointing down
  // A quarter turn takes (x, y) to (-y, x). As y grows downwards on the page, this turns a head
  // that points right into one that points down.
  for (size_t i = 0; i < h.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(h[i], (CPoint{50 - ArrowHeadTemplate[i].y, 100 + ArrowHeadTemplate[i].x}));
  }
}

// At size 10 a template unit is a hundredth of a pixel. The offset is truncated before the tip is
// added: for h[2], -2.75 becomes -2 and 100 - 2 gives 98, whereas truncating the sum 97.25 would
// give 97.
TEST(ArrowHeadTest, PointsTruncateTowardsZeroAndTheLengthIsRounded) {
  std::array<CPoint, 9> h;
  ASSERT_TRUE(PlaceArrowHead(10, {100, 50}, {0, 50}, h));
  EXPECT_EQ(h[2], (CPoint{98, 52}));  // (-2.75, 2.32)
  EXPECT_EQ(h[4], (CPoint{91, 50}));  // (-9, 0.22)
  EXPECT_EQ(h[6], (CPoint{99, 50}));  // (-1.1, -0.22)

  ASSERT_TRUE(PlaceArrowHead(1000, {3, 4}, {0, 0}, h));  // length 5
  // The direction is (0.6, 0.8) and the template point (-900, 22). Turned, x is -900 * 0.6 - 22 *
  // 0.8 = -557.6 and y is -900 * 0.8 + 22 * 0.6 = -706.8, both then cut towards zero.
  EXPECT_EQ(h[4], (CPoint{3 - 557, 4 - 706}));         // (-557.6, -706.8)
  // |(1, 1)| rounds to 1: the head grows by the diagonal's factor.
  ASSERT_TRUE(PlaceArrowHead(1000, {1, 1}, {0, 0}, h));
  // The length 1.41 is rounded to 1, so the direction stays (1, 1) instead of about (0.71, 0.71).
  // The same template point gives x = -900 - 22 and y = -900 + 22.
  EXPECT_EQ(h[4], (CPoint{1 - 922, 1 - 878}));
}

// When the tip equals the starting point, or the direction is (0, 0), the functions return false
// and leave the array alone. The arrays are zeroed here so that the check afterwards reads a known
// value.
TEST(ArrowHeadTest, NoHeadWithoutADirection) {
  std::array<CPoint, 9> h{};
  EXPECT_FALSE(PlaceArrowHead(40, {7, 7}, {7, 7}, h));
  EXPECT_EQ(h[1], (CPoint{0, 0}));
  std::array<CPoint, 14> g{};
  EXPECT_FALSE(PlaceDoubleArrowHead(40, {7, 7}, {0, 0}, g));
  EXPECT_EQ(g[1], (CPoint{0, 0}));
}

// Unlike PlaceArrowHead, this function takes a direction as its third argument, not the point the
// arrow comes from. (1, 0) keeps the template as it is, which points down, and (-1, 0) gives it a
// half turn.
TEST(ArrowHeadTest, DoubleHeadPointsDownOrUp) {
  std::array<CPoint, 14> g;
  ASSERT_TRUE(PlaceDoubleArrowHead(1000, {10, 40}, {1, 0}, g));
  EXPECT_EQ(Vec(g), Moved(DoubleArrowHeadTemplate, {10, 40}));
  ASSERT_TRUE(PlaceDoubleArrowHead(1000, {10, 40}, {-1, 0}, g));
  EXPECT_EQ(Vec(g), Moved(DoubleArrowHeadTemplate, {10, 40}, -1));
  ASSERT_TRUE(PlaceDoubleArrowHead(20, {10, 40}, {1, 0}, g));
  // Here too the offset is cut before it is added: 10 + 4 = 14 and 40 - 5 = 35, where truncating
  // the sum 34.82 would give 34.
  EXPECT_EQ(g[2], (CPoint{14, 35}));  // (4.1, -5.18)
}

// ---------------------------------------------------------------------------------------------
// Bars, angle brackets, slashes.

TEST(StrokeDrawingTest, BarsFillTheirEdges) {
  struct SCase {
    const char* what;
    CStrokeDrawing drawing;
    std::string expected;
    bool alwaysDrawn;
  };
  // The two numbers after a single bar's box lengthen it to the left and to the right: 10 - 3 = 7
  // and 50 + 2 = 52. A negative one shortens it, 10 + 3 = 13, and does not set alwaysDrawn. Double
  // bars measure their thickness inwards from the outer edges, so 5 in a box from -20 to 0 fills
  // -20 to -15 and -5 to 0.
  const SCase cases[] = {
      {"bar", HorizBarDrawing({10, -2, 50, 0}, 0, 0), Rects({{10, -2, 50, 0}}), false},
      {"bar, 3 px before", HorizBarDrawing({10, -2, 50, 0}, 3, 0), Rects({{7, -2, 50, 0}}), true},
      {"bar, 2 px after", HorizBarDrawing({10, -2, 50, 0}, 0, 2), Rects({{10, -2, 52, 0}}), true},
      {"bar, -3 px before", HorizBarDrawing({10, -2, 50, 0}, -3, 0), Rects({{13, -2, 50, 0}}), false},
      {"double bar", DblHorizBarDrawing({0, -20, 40, 0}, 5), Rects({{0, -20, 40, -15}, {0, -5, 40, 0}}), false},
      {"vertical bar", VertBarDrawing({3, -30, 5, 10}), Rects({{3, -30, 5, 10}}), false},
      {"double vertical bar", DblVertBarDrawing({5, -30, 25, 10}, 4), Rects({{5, -30, 9, 10}, {21, -30, 25, 10}}),
       false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Show(c.drawing), c.expected);
    // Show leaves this flag out, so equal text alone would not reveal a wrong value.
    EXPECT_EQ(c.drawing.alwaysDrawn, c.alwaysDrawn);
  }
}

// Each outline runs down the right edge of the stroke and back up its left edge, one pixel to the
// left at thickness 1. The bend lies at the middle of the height: (10 + 31) / 2 = 20.5 becomes 20,
// and (-31 + 0) / 2 = -15.5 becomes -15, not -16.
TEST(StrokeDrawingTest, AngleBracketsAreChevronsOfTheThickness) {
  struct SCase {
    CRect box;
    bool opening;
    std::vector<CPoint> expected;
  };
  const SCase cases[] = {
      // Thickness 1: each stroke is a sliver one pixel wide.
      {{2, 10, 12, 30}, true, {{12, 10}, {3, 20}, {12, 30}, {11, 30}, {2, 20}, {11, 10}}},
      {{2, 10, 12, 30}, false, {{3, 10}, {12, 20}, {3, 30}, {2, 30}, {11, 20}, {2, 10}}},
      // The middle truncates towards zero.
      {{2, 10, 12, 31}, true, {{12, 10}, {3, 20}, {12, 31}, {11, 31}, {2, 20}, {11, 10}}},
      {{2, -31, 12, 0}, true, {{12, -31}, {3, -15}, {12, 0}, {11, 0}, {2, -15}, {11, -31}}},
  };
  for (const SCase& c : cases) {
    // Not a position: the point form is borrowed to name the case by the top and bottom of its
    // box.
    SCOPED_TRACE(Show(CPoint{c.box.top, c.box.bottom}));
    EXPECT_EQ(Show(AngleBracketDrawing(c.box, 1, c.opening)), Polygons({c.expected}));
  }
}

// The polygon takes up the whole point capacity of a shape, the first half for the outer arc and
// the second half for the inner one. The figure and kMaxPoints therefore have to change together.
TEST(StrokeDrawingTest, HorizontalParenthesesAreOneCrescentFromCornerToCorner) {
  const CRect box{10, -8, 90, 0};
  for (const bool over : {true, false}) {
    SCOPED_TRACE(over);
    const CStrokeDrawing drawing = HorizParenthesisDrawing(box, 1, over);
    ASSERT_EQ(drawing.Shapes().size(), 1u);
    const std::span<const CPoint> points = drawing.Shapes()[0].Points();
    ASSERT_EQ(points.size(), static_cast<size_t>(CStrokeShape::kMaxPoints));
    // The outer arc runs from the right side over the far side to the left side, starting a third
    // of the depth (the least stroke) from the open side; the inner one comes back along it.
    const int32_t open = over ? box.bottom : box.top, far = over ? box.top : box.bottom;
    // The depth is 8, and 8 / 3 = 2.67 rounds to 3. With the parenthesis above, the open side is
    // at y 0 and the outer arc ends at -3; below, the open side is at -8 and it ends at -5.
    const int32_t end = over ? open - 3 : open + 3;
    EXPECT_EQ(points.front(), (CPoint{box.right, end}));
    EXPECT_EQ(points[points.size() / 2 - 1], (CPoint{box.left, end}));
    EXPECT_EQ(points[points.size() / 2], (CPoint{box.left, open}));
    EXPECT_EQ(points.back(), (CPoint{box.right, open}));
    // Staying inside the box is not enough, as a flat curve would do that too. At least one point
    // has to touch the side opposite the opening.
    bool reachesFarSide = false;
    for (const CPoint p : points) {
      EXPECT_TRUE(p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom) << Show(p);
      reachesFarSide = reachesFarSide || p.y == far;
    }
    EXPECT_TRUE(reachesFarSide) << Show(drawing);
  }
}

TEST(StrokeDrawingTest, PairedArrowsAreTwoShaftsWithBarbsAtOppositeEnds) {
  const CRect box{0, -12, 60, 0};
  // The barbs are counted over both shafts: an arrowhead has two, a harpoon only one, so the
  // drawings hold six or four figures.
  struct SCase {
    bool harpoons;
    bool topRightward;
    size_t barbs;
  };
  for (const SCase& c : {SCase{false, true, 4}, SCase{false, false, 4}, SCase{true, true, 2}, SCase{true, false, 2}}) {
    SCOPED_TRACE(std::to_string(c.harpoons) + std::to_string(c.topRightward));
    const CStrokeDrawing drawing = PairedArrowDrawing(box, 1, c.harpoons, c.topRightward);
    ASSERT_EQ(drawing.Shapes().size(), 2 + c.barbs) << Show(drawing);
    // Shafts a third of the box from its top and bottom, across its whole width; the strokes
    // are a seventh of the box thick when the thickness is less.
    int shafts = 0;
    // The upper shaft is expected before the lower one, since the counter decides which position
    // applies. In this box, 12 high, they start at -12 + 4 = -8 and 0 - 4 = -4, and each is one
    // pixel thick.
    for (const CStrokeShape& s : drawing.Shapes()) {
      if (s.kind != CStrokeShape::kFillRect) continue;
      EXPECT_EQ(s.rect.left, box.left);
      EXPECT_EQ(s.rect.right, box.right);
      EXPECT_EQ(s.rect.bottom - s.rect.top, 1);
      EXPECT_EQ(s.rect.top, shafts++ == 0 ? box.top + 4 : box.bottom - 4);
    }
    EXPECT_EQ(shafts, 2);
    // Each barb starts at its shaft's tip: the upper one's at the right when it points right.
    for (const CStrokeShape& s : drawing.Shapes()) {
      if (s.kind != CStrokeShape::kFillPolygon) continue;
      // A barb does not say which shaft it belongs to, so its first point is compared with the
      // middle of the box, y -6.
      const bool upper = s.points[0].y < (box.top + box.bottom) / 2;
      // The two shafts point in opposite ways. When the upper one points right, an upper barb has
      // its tip at the right and a lower one at the left; when it points left, both swap, which is
      // what the equality expresses.
      const int32_t tip = upper == c.topRightward ? box.right : box.left;
      EXPECT_EQ(s.points[0].x, tip) << Show(drawing);
      for (const CPoint p : s.Points()) EXPECT_TRUE(p.y >= box.top && p.y <= box.bottom) << Show(drawing);
      // A harpoon's barb points away from the other shaft.
      if (c.harpoons) {
        // With y growing downwards, the second point of an upper barb has to be above its first,
        // and that of a lower barb must not be.
        EXPECT_EQ(s.points[1].y < s.points[0].y, upper) << Show(drawing);
      }
    }
  }
}

TEST(StrokeDrawingTest, SlashesAreOneLineBelow34Px) {
  // From 34 px on the slash is a parallelogram centred on the corners: 1 px to each side at size
  // 34, 3 px at 100. Its points may therefore lie outside the box, as -1 and 21 do here for a box
  // from 0 to 20. Size 0 still gives a line, and a code that is no slash gives an empty drawing.
  const CRect box{0, 0, 20, 60};
  struct SCase {
    char16_t code;
    int32_t size;
    std::string expected;
  };
  const SCase cases[] = {
      {u'/', 33, Lines({{{20, 0}, {0, 60}}})},
      {u'/', 34, Polygons({{{19, 0}, {21, 0}, {1, 60}, {-1, 60}}})},
      {u'\\', 33, Lines({{{0, 0}, {20, 60}}})},
      {u'\\', 100, Polygons({{{-3, 0}, {3, 0}, {23, 60}, {17, 60}}})},
      {u'\\', 0, Lines({{{0, 0}, {20, 60}}})},
      {u'|', 100, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.size));
    EXPECT_EQ(Show(SlashDrawing(c.code, box, c.size)), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// Diagonal arrows.

TEST(DiagonalArrowTest, NorthEastArrowIsThreeLinesAt37AndOneOutlineAt38) {
  const CRect box{0, 0, 100, 100};
  // The shaft comes first, from tail to tip. The two head strokes then run along the sides of the
  // box, each starting 18 px from the tip (100 - 18 = 82) and ending on it.
  EXPECT_EQ(Show(DiagonalArrowDrawing(0x2197, box, 37)),
            Lines({{{0, 100}, {100, 0}}, {{82, 0}, {100, 0}}, {{100, 18}, {100, 0}}}));

  const CStrokeDrawing filled = DiagonalArrowDrawing(0x2197, box, 38);
  ASSERT_EQ(filled.Shapes().size(), 1u);
  const CStrokeShape& s = filled.Shapes()[0];
  EXPECT_EQ(s.kind, CStrokeShape::kFillPolygon);
  ASSERT_EQ(s.count, 9);
  std::array<CPoint, 9> head;
  // The same head is placed separately, so the outline is checked against the template without
  // fixed numbers. Only points 4 and 5, the template's shaft end, may differ from it.
  ASSERT_TRUE(PlaceArrowHead(38, {100, 0}, {0, 100}, head));
  // The shaft reaches the tail with its width kept; the head is untouched.
  EXPECT_EQ(s.points[5], (CPoint{0, 100}));
  EXPECT_EQ(s.points[4] - s.points[5], head[4] - head[5]);
  for (size_t i : {0u, 1u, 2u, 3u, 6u, 7u, 8u}) EXPECT_EQ(s.points[i], head[i]) << i;
}

// The box is twice as high as it is wide and starts away from the origin, so a mix-up of axes or
// corners changes the result.
TEST(DiagonalArrowTest, EachCodeRunsFromItsTailCornerToItsTipCorner) {
  const CRect box{10, 20, 110, 220};
  struct SCase {
    char16_t code;
    CPoint tail;
    CPoint tip;
    bool twoHeads;
  };
  const SCase cases[] = {
      {0x2196, {110, 220}, {10, 20}, false},  {0x2197, {10, 220}, {110, 20}, false},
      {0x2198, {10, 20}, {110, 220}, false},  {0x2199, {110, 20}, {10, 220}, false},
      {0xEB05, {10, 220}, {110, 20}, true},   {0xEB06, {110, 220}, {10, 20}, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(int{c.code});
    const CStrokeDrawing lines = DiagonalArrowDrawing(c.code, box, 37);
    ASSERT_EQ(lines.Shapes().size(), c.twoHeads ? 5u : 3u);
    EXPECT_EQ(lines.Shapes()[0].points[0], c.tail);
    EXPECT_EQ(lines.Shapes()[0].points[1], c.tip);

    const CStrokeDrawing filled = DiagonalArrowDrawing(c.code, box, 60);
    ASSERT_EQ(filled.Shapes().size(), 1u);
    const CStrokeShape& s = filled.Shapes()[0];
    ASSERT_EQ(s.count, c.twoHeads ? 14 : 9);
    EXPECT_EQ(s.points[0], c.tip);
    // In the two-headed outline point 7 is the second head's tip and so lies on the tail corner.
    // With one head it is point 5, the shaft end that was moved there.
    EXPECT_EQ(s.points[c.twoHeads ? 7 : 5], c.tail);
  }
  // A horizontal arrow is no diagonal. It is tried at 60 and at 20 so that both the filled and the
  // line form have to give nothing.
  EXPECT_TRUE(DiagonalArrowDrawing(0x2190, box, 60).IsEmpty());
  EXPECT_TRUE(DiagonalArrowDrawing(0x2190, box, 20).IsEmpty());
}

TEST(DiagonalArrowTest, TwoHeadedArrowsJoinBothHeadsIntoOneOutline) {
  const CRect box{0, 0, 100, 100};
  std::array<CPoint, 9> h, g;
  ASSERT_TRUE(PlaceArrowHead(50, {100, 0}, {0, 100}, h));
  ASSERT_TRUE(PlaceArrowHead(50, {0, 100}, {100, 0}, g));
  // Points 4 and 5 of both heads, the shaft ends, are left out. The edges from h[3] to g[6] and
  // from g[3] to h[6] become the two sides of the shaft. The heads face opposite ways, so a point
  // numbered 3 on one is on the same side as a point numbered 6 on the other. That leaves 4 + 3 +
  // 4 + 3 = 14 points.
  EXPECT_EQ(Show(DiagonalArrowDrawing(0xEB05, box, 50)),
            Polygons({{h[0], h[1], h[2], h[3], g[6], g[7], g[8], g[0], g[1], g[2], g[3], h[6], h[7], h[8]}}));

  // The tail's strokes sit one pixel off the corner.
  EXPECT_EQ(Show(DiagonalArrowDrawing(0xEB05, box, 37)),
            Lines({{{0, 100}, {100, 0}}, {{82, 0}, {100, 0}}, {{100, 18}, {100, 0}},
                   {{18, 101}, {0, 100}}, {{1, 82}, {0, 100}}}));
  // This is not the mirror image of the case above: here the upright stroke at the tail starts at
  // x 101, but the level one stays on y 100.
  EXPECT_EQ(Show(DiagonalArrowDrawing(0xEB06, box, 37)),
            Lines({{{100, 100}, {0, 0}}, {{18, 0}, {0, 0}}, {{0, 18}, {0, 0}},
                   {{82, 100}, {100, 100}}, {{101, 82}, {100, 100}}}));
}

// An empty box puts tail and tip on the same point, so there is no direction to place a head by,
// and the filled form gives up the whole figure, not only its head.
TEST(DiagonalArrowTest, AnEmptyBoxDrawsNoHead) {
  EXPECT_TRUE(DiagonalArrowDrawing(0x2197, {5, 5, 5, 5}, 40).IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Straight arrows at any angle.

TEST(StraightArrowTest, TheShaftIsTheThicknessAcrossAndEndsInsideTheTemplateHead) {
  struct SCase {
    const char* name;
    CPoint tail, tip;
    int32_t size, thickness;
    std::string expected;
  };
  // The shaft is listed before the head. The size sets the scale of the head and the thickness
  // only that of the shaft, so the heads of "rightward" and "none wide" are equal. The shaft stops
  // at 100 - 100 / 10 = 90 while the head's notch is at 89, and this overlap of one pixel leaves
  // no gap between them.
  const SCase cases[] = {
      // The head is the template's at a tenth without its shaft points; the shaft stops a tenth
      // of the size short of the tip.
      {"rightward", {0, 0}, {100, 0}, 100, 6,
       Polygons({{{0, 3}, {90, 3}, {90, -3}, {0, -3}},
                 {{100, 0}, {76, 25}, {73, 23}, {89, 2}, {89, -2}, {73, -23}, {76, -25}}})},
      // An odd width about a whole coordinate keeps its width; none at all is drawn as one.
      {"upward, odd", {0, 100}, {0, 0}, 100, 5,
       Polygons({{{3, 100}, {3, 10}, {-2, 10}, {-2, 100}},
                 {{0, 0}, {25, 24}, {23, 27}, {2, 11}, {-2, 11}, {-23, 27}, {-25, 24}}})},
      {"none wide", {0, 0}, {100, 0}, 100, 0,
       Polygons({{{0, 1}, {90, 1}, {90, 0}, {0, 0}},
                 {{100, 0}, {76, 25}, {73, 23}, {89, 2}, {89, -2}, {73, -23}, {76, -25}}})},
      // Shorter than a tenth of the size: all head.
      {"short", {95, 0}, {100, 0}, 100, 6,
       Polygons({{{100, 0}, {76, 25}, {73, 23}, {89, 2}, {89, -2}, {73, -23}, {76, -25}}})},
      {"no direction", {7, 7}, {7, 7}, 100, 6, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(StraightArrowDrawing(c.tail, c.tip, c.size, c.thickness)), c.expected);
  }
}

TEST(StraightArrowTest, TheBoundsHoldTheBarbsAndTheTailsCorners) {
  // Corner to corner of a 46 x 66 box at a 100-px font: the lower barb passes the tip's x,
  // the shaft's square end passes the tail's corner.
  const CStrokeDrawing drawing = StraightArrowDrawing({8, 18}, {54, -48}, 100, 5);
  // Only the top, -48, comes from the tip itself. The barb reaches 61, 7 px past the tip's x of
  // 54, and the shaft's square end goes 2 px left of the tail and 1 px below it. An area taken
  // from the two end points alone would cut these off.
  EXPECT_EQ(drawing.Bounds(), (CRect{6, -48, 61, 19}));
  EXPECT_EQ(CStrokeDrawing().Bounds(), CRect());
  CStrokeDrawing rects;
  rects.AddRect({5, 6, 7, 8});
  rects.AddLine({-1, 9}, {0, 0});
  // The result spans all figures and takes the ends of a line as they are, with no allowance for
  // its width: left and bottom come from (-1, 9), top from (0, 0), right from the rectangle.
  EXPECT_EQ(rects.Bounds(), (CRect{-1, 0, 7, 9}));
}

// ---------------------------------------------------------------------------------------------
// Double vertical arrows.

TEST(DoubleVerticalArrowTest, BelowFourteenPixelsShaftsAndHeadsAreLines) {
  struct SCase {
    char16_t code;
    CRect box;
    int32_t size;
    std::string expected;
  };
  // In the first case the middle 3.5 rounds to 4, which puts the shafts at 3 and 5. The lower head
  // has its apex on the left shaft and the upper one on the right shaft; at size 10 the apex is on
  // the middle, x 3, instead. Shafts stop short of a head but run to the box edge where there is
  // none.
  const SCase cases[] = {
      // Two shafts 2 px apart around the rounded middle, V-shaped heads at both ends.
      {0x21D5, {0, 0, 7, 40}, 13,
       Lines({{{3, 2}, {3, 39}}, {{5, 2}, {5, 39}}, {{3, 40}, {0, 36}}, {{3, 40}, {7, 36}},
              {{5, 0}, {0, 4}}, {{5, 0}, {7, 4}}})},
      // Below 11 px the heads close on the middle.
      {0x21D1, {0, 0, 6, 30}, 10,
       Lines({{{2, 1}, {2, 30}}, {{4, 1}, {4, 30}}, {{3, 0}, {0, 3}}, {{3, 0}, {6, 3}}})},
      {0x21D3, {0, 0, 6, 30}, 13,
       Lines({{{2, 0}, {2, 29}}, {{4, 0}, {4, 29}}, {{2, 30}, {0, 27}}, {{2, 30}, {6, 27}}})},
      {0x21D5, {-7, -40, 0, 0}, 13,  // halves round away from zero
       Lines({{{-5, -38}, {-5, -1}}, {{-3, -38}, {-3, -1}}, {{-5, 0}, {-7, -4}}, {{-5, 0}, {0, -4}},
              {{-3, -40}, {-7, -36}}, {{-3, -40}, {0, -36}}})},
      {0x21D4, {0, 0, 7, 40}, 13, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.size));
    EXPECT_EQ(Show(DblVertArrowDrawing(c.code, c.box, c.size)), c.expected);
  }
}

// The filled form truncates the middle, 3.5 to 3, where the line form rounds it to 4. The heads
// come first, the lower one before the upper, then the right and the left shaft, 1 to 2 px either
// side of the middle.
TEST(DoubleVerticalArrowTest, FromFourteenPixelsBothHeadsAreFilledAndJoinedByTwoShafts) {
  const CRect box{0, 0, 7, 100};
  std::array<CPoint, 14> down, up;
  ASSERT_TRUE(PlaceDoubleArrowHead(14, {3, 100}, {1, 0}, down));
  ASSERT_TRUE(PlaceDoubleArrowHead(14, {3, 0}, {-1, 0}, up));
  EXPECT_EQ(Show(DblVertArrowDrawing(0x21D5, box, 14)),
            Polygons({Vec(down), Vec(up), {{5, 92}, {4, 92}, {4, 8}, {5, 8}}, {{2, 92}, {1, 92}, {1, 8}, {2, 8}}}));
}

TEST(DoubleVerticalArrowTest, OneHeadedArrowsStretchBothShaftsToTheFarEnd) {
  const CRect box{0, 0, 7, 100};
  struct SCase {
    char16_t code;
    CPoint tip;
    CPoint u;
    // The y of the box edge opposite the tip, to which the shafts are stretched.
    int32_t farEnd;
  };
  const SCase cases[] = {{0x21D1, {3, 0}, {-1, 0}, 100}, {0x21D3, {3, 100}, {1, 0}, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(int{c.code});
    std::array<CPoint, 14> head;
    ASSERT_TRUE(PlaceDoubleArrowHead(20, c.tip, c.u, head));
    const CStrokeDrawing drawing = DblVertArrowDrawing(c.code, box, 20);
    ASSERT_EQ(drawing.Shapes().size(), 1u);
    const CStrokeShape& s = drawing.Shapes()[0];
    ASSERT_EQ(s.count, 14);
    for (size_t i = 0; i < 14; ++i) {
      SCOPED_TRACE(i);
      // These four points are the ends of the head's two shaft stubs. Moving only their y makes
      // the shafts as long as needed without changing their width, so head and shafts stay one
      // polygon.
      const bool shaftEnd = i == 4 || i == 5 || i == 9 || i == 10;
      EXPECT_EQ(s.points[i].x, head[i].x);
      EXPECT_EQ(s.points[i].y, shaftEnd ? c.farEnd : head[i].y);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Limits and the canvas.

TEST(StrokeDrawingTest, ExtremeBoxesAndSizesStayDefined) {
  // The whole range, the same box turned inside out, and an empty one. The width of the first is
  // 2^32 - 1, which does not fit in 32 bits. Only the number of figures is checked, not their
  // coordinates.
  const CRect boxes[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
                         {0, 0, 0, 0}};
  // Besides the extremes, these are values on both sides of the switches at 14 and 38 px, and 10
  // for the closed heads of the double arrows. The same numbers also serve as thicknesses and bar
  // extensions.
  const int32_t sizes[] = {INT32_MIN, -1, 0, 10, 13, 14, 37, 38, INT32_MAX};
  for (const CRect& box : boxes) {
    for (int32_t size : sizes) {
      SCOPED_TRACE(std::to_string(box.left) + " at " + std::to_string(size));
      for (char16_t code : {u'\u2196', u'\u2197', u'\u2198', u'\u2199', u'\uEB05', u'\uEB06'})
        EXPECT_LE(DiagonalArrowDrawing(code, box, size).Shapes().size(), 5u);
      // The double arrows take their direction from the code, not from the box, so even an empty
      // box gives figures. The diagonals above can come out empty, hence only an upper limit for
      // them.
      for (char16_t code : {u'\u21D1', u'\u21D3', u'\u21D5'})
        EXPECT_FALSE(DblVertArrowDrawing(code, box, size).IsEmpty());
      for (char16_t code : {u'/', u'\\'}) EXPECT_EQ(SlashDrawing(code, box, size).Shapes().size(), 1u);
      EXPECT_EQ(AngleBracketDrawing(box, size, true).Shapes().size(), 1u);
      EXPECT_EQ(DblVertBarDrawing(box, size).Shapes().size(), 2u);
      EXPECT_EQ(DblHorizBarDrawing(box, size).Shapes().size(), 2u);
      EXPECT_EQ(HorizBarDrawing(box, size, size).Shapes().size(), 1u);
      EXPECT_EQ(HorizParenthesisDrawing(box, size, true).Shapes().size(), 1u);
      EXPECT_EQ(PairedArrowDrawing(box, size, false, true).Shapes().size(), 6u);
      // At most a shaft and a head: a short arrow has no shaft, and one without a direction has
      // neither.
      EXPECT_LE(StraightArrowDrawing({box.left, box.bottom}, {box.right, box.top}, size, size).Shapes().size(), 2u);
    }
  }
  std::array<CPoint, 9> h;
  EXPECT_TRUE(PlaceArrowHead(INT32_MAX, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, h));
  // The tip is the template's origin, so it has to come out exactly, whatever the scale and the
  // distance.
  EXPECT_EQ(h[0], (CPoint{INT32_MAX, INT32_MAX}));
}

// A canvas that writes down rectangles, polygons and lines as text and ignores every other call. A
// figure sent through one of the ignored methods, such as FillDeviceRect, would be missing from
// the list and fail the comparison.
class CTemplateCanvas : public Ulvo::CCanvas {
 public:
  void FrameRect(const CRect&, const Ulvo::CColor&, int32_t) override {}
  void FrameRegion(HRGN, const Ulvo::CColor&, int32_t) override {}
  void FillRegion(HRGN, const Ulvo::CColor&) override {}
  void FrameOval(const CRect&, const Ulvo::CColor&, int32_t) override {}
  void FillOval(const CRect&, const Ulvo::CColor&) override {}
  void FrameQuarterArc(const CRect&, int, int32_t, const Ulvo::CColor&) override {}
  void FrameRoundRect(const CRect&, const Ulvo::CColor&, int32_t, int32_t) override {}
  void DrawText(CPoint, const Ulvo::CEncodedString&, const Ulvo::CFontSpec&, const Ulvo::CColor&) override {}
  void FillHorizBar(int32_t, int32_t, int32_t, int32_t, const Ulvo::CColor&, int32_t) override {}
  void FillVertBar(int32_t, int32_t, int32_t, int32_t, const Ulvo::CColor&, int32_t) override {}
  void DrawRadical(const CRect&, int32_t, int32_t, const Ulvo::CColor&, bool, bool) override {}
  void DrawLongDivision(int32_t, const CRect&, int32_t, const Ulvo::CColor&) override {}
  void FillDeviceRect(const CRect&, const Ulvo::CColor&) override {}
  void FillDevicePolygon(const CPoint*, int, const Ulvo::CColor&) override {}

  void FillRect(const CRect& r, const Ulvo::CColor& colour) override {
    Note(colour, "rect " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
                     " " + std::to_string(r.bottom));
  }
  void FillPolygon(const CPoint* points, int count, const Ulvo::CColor& colour) override {
    std::string text = "polygon";
    for (int i = 0; i < count; ++i) text += " " + Show(points[i]);
    Note(colour, text);
  }
  // The thickness and the presence of a pattern are recorded as well, so a line that is not 1 px
  // wide or is dashed does not match.
  void DrawLine(CPoint from, CPoint to, const Ulvo::CColor& colour, int32_t thickness,
                const Ulvo::CDashPattern* pattern) override {
    Note(colour, "line " + Show(from) + " " + Show(to) + " " + std::to_string(thickness) +
                     (pattern != nullptr ? " dashed" : ""));
  }

  std::vector<std::string> calls;

 private:
  // Adds the colour as at least six hex digits. The buffer also has room for the eight digits of a
  // full 32-bit value.
  void Note(const Ulvo::CColor& colour, std::string text) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " #%06X", static_cast<unsigned>(colour.GetColorRef()));
    calls.push_back(text + buffer);
  }
};

TEST(StrokeDrawingTest, DrawingPutsEveryFigureOnTheCanvasInOrderInOneColour) {
  CStrokeDrawing drawing;
  drawing.AddRect({1, 2, 3, 4});
  // Three points, far fewer than a shape can hold, so the canvas has to be given the number in use
  // and not the capacity.
  const CPoint triangle[] = {{0, 0}, {4, 0}, {2, 3}};
  drawing.AddPolygon(triangle);
  drawing.AddLine({5, 6}, {7, 8});
  CTemplateCanvas canvas;
  DrawStrokeDrawing(canvas, drawing, Ulvo::CRGBColor(0x0000FF));
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"rect 1 2 3 4 #0000FF", "polygon (0, 0) (4, 0) (2, 3) #0000FF",
                                                    "line (5, 6) (7, 8) 1 #0000FF"}));
}

}  // namespace
