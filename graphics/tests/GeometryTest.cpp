// Tests of the integer geometry helpers: rounding, vectors, rectangles, pinning, hex codes and
// range maps.

#include "graphics/canvas/Geometry.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using Ulvo::CPoint;
using Ulvo::CRect;

// Pins the integer geometry helpers to exact results for inputs that can be worked by hand, with
// the limits of int32_t and points on edges among them. The tests share no state, so they can run
// in any order. Two of them loop over a local table of inputs and results. The rectangle helpers
// that change their argument in place are chained on one rectangle, so an early failure there
// spoils the later expectations too.
TEST(GeometryTest, MulDivRoundRoundsHalvesAwayFromZero) {
  struct { int32_t a, b, c, expected; } cases[] = {
      {3, 1, 2, 2},   {-3, 1, 2, -2}, {5, 1, 4, 1},  {6, 1, 4, 2}, {-6, 1, 4, -2}, {3, 1, -2, -2},
      {7, 3, 1, 21},  {0, 5, 7, 0},   {1, 1, 3, 0},  {2, 1, 3, 1},
      // The product does not fit 32 bits, the quotient does.
      {100000, 100000, 100000, 100000}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MIN, 2, 4, INT32_MIN / 2},
  };
  for (const auto& c : cases) {
    // The rows share one expectation, so the trace is what tells which row failed.
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
    EXPECT_EQ(Ulvo::MulDivRound(c.a, c.b, c.c), c.expected);
  }
}

TEST(GeometryTest, MulDivRoundSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(Ulvo::MulDivRound(INT32_MAX, INT32_MAX, 1), INT32_MAX);
  EXPECT_EQ(Ulvo::MulDivRound(INT32_MIN, INT32_MAX, 1), INT32_MIN);
  // With a zero divisor the sign of the product picks the limit: 25 gives the maximum, -25 the
  // minimum, and a product of 0 stays 0.
  EXPECT_EQ(Ulvo::MulDivRound(5, 5, 0), INT32_MAX);
  EXPECT_EQ(Ulvo::MulDivRound(-5, 5, 0), INT32_MIN);
  EXPECT_EQ(Ulvo::MulDivRound(0, 5, 0), 0);
}

TEST(GeometryTest, MidpointsRoundHalvesAwayFromZero) {
  EXPECT_EQ(Ulvo::RoundedMidpoint(1, 2), 2);
  EXPECT_EQ(Ulvo::RoundedMidpoint(-1, -2), -2);
  // The sum of the two coordinates does not fit 32 bits, so adding them as int32_t would overflow
  // before the halving.
  EXPECT_EQ(Ulvo::RoundedMidpoint(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(CPoint::MidPoint({1, -1}, {2, -2}), CPoint(2, -2));
}

TEST(GeometryTest, PointLengthIsExactAlongTheAxesAndRoundedOtherwise) {
  EXPECT_EQ(Ulvo::PointLength({3, 4}), 5);
  EXPECT_EQ(Ulvo::PointLength({0, -7}), 7);
  EXPECT_EQ(Ulvo::PointLength({-9, 0}), 9);
  // The square root of 2 is 1.41 and gives 1, that of 8 is 2.83 and gives 3: the length goes to
  // the nearest integer and is not cut off.
  EXPECT_EQ(Ulvo::PointLength({1, 1}), 1);
  EXPECT_EQ(Ulvo::PointLength({2, 2}), 3);
  EXPECT_EQ(Ulvo::PointLength({0, 0}), 0);
}

TEST(GeometryTest, ScaleVectorToLengthTruncatesEachComponent) {
  EXPECT_EQ(Ulvo::ScaleVectorToLength({3, 4}, 10), CPoint(6, 8));
  // The vector has length 5, so the exact result is (1.2, -1.6). Truncation goes towards zero and
  // gives -1, where rounding or flooring would give -2.
  EXPECT_EQ(Ulvo::ScaleVectorToLength({3, -4}, 2), CPoint(1, -1));
  EXPECT_EQ(Ulvo::ScaleVectorToLength({10, 0}, 3), CPoint(3, 0));
}

TEST(GeometryTest, RectanglesThatOnlyTouchDoNotIntersect) {
  // Starts with other values, to show that a failed intersection resets the output to the default
  // rectangle.
  CRect out(1, 2, 3, 4);
  EXPECT_FALSE(Ulvo::RectIntersection({0, 0, 10, 10}, {10, 0, 20, 10}, out));
  EXPECT_EQ(out, CRect());
  EXPECT_TRUE(Ulvo::RectIntersection({0, 0, 10, 10}, {5, -5, 20, 5}, out));
  EXPECT_EQ(out, CRect(5, 0, 10, 5));
}

TEST(GeometryTest, RectangleHelpers) {
  EXPECT_TRUE(Ulvo::RectContainsRect({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(Ulvo::RectContainsRect({0, 0, 10, 10}, {0, 0, 11, 10}));
  EXPECT_EQ(Ulvo::RectUnion({0, 5, 3, 6}, {-1, 7, 2, 9}), CRect(-1, 5, 3, 9));

  // Left and right, and top and bottom, are the wrong way round here. The following steps work on
  // this same rectangle, so their order matters.
  CRect r(10, 20, 0, 5);
  Ulvo::NormalizeRect(r);
  EXPECT_EQ(r, CRect(0, 5, 10, 20));
  Ulvo::TransposeRect(r);
  EXPECT_EQ(r, CRect(5, 0, 20, 10));
  Ulvo::InsetRect(r, 1, 2);
  EXPECT_EQ(r, CRect(6, 2, 19, 8));
  EXPECT_EQ(Ulvo::TopRight(r), CPoint(19, 2));
  EXPECT_EQ(Ulvo::BottomRight(r), CPoint(19, 8));

  // The exact centre is (2.5, 2.5), and the halves round up to 3.
  EXPECT_EQ(Ulvo::RectCenter({0, 0, 5, 5}), CPoint(3, 3));
  CRect moved(0, 0, 4, 2);
  Ulvo::CenterRectOnPoint(moved, {10, 10});
  EXPECT_EQ(moved, CRect(8, 9, 12, 11));
  // The 4 by 2 size is kept: around the centre (10, 20) it spans 8 to 12 and 19 to 21.
  Ulvo::CenterRectOnRect(moved, {0, 0, 20, 40});
  EXPECT_EQ(moved, CRect(8, 19, 12, 21));
}

TEST(GeometryTest, PinPointToRect) {
  const CRect square(0, 0, 10, 10);
  struct { CPoint p; bool edge, inside; CPoint expected; } cases[] = {
      {{5, 5}, true, false, {5, 0}},     // the centre: the top edge wins the tie
      {{5, 5}, false, false, {5, 5}},    // inside, left where it is
      {{8, 5}, true, false, {10, 5}},    // nearest the right edge
      {{5, 9}, true, true, {5, 9}},      // nearest the bottom edge, kept inside
      {{1, 6}, true, false, {0, 6}},     // nearest the left edge
      {{-5, 5}, true, false, {0, 5}},    // left of the rectangle: onto the edge, no further move
      {{15, 20}, false, true, {9, 9}},   // past the corner, kept inside
      {{5, -3}, true, false, {5, 0}},    // above: onto the top edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " edge " << c.edge << " inside " << c.inside);
    EXPECT_EQ(Ulvo::PinPointToRect(square, c.p, c.edge, c.inside), c.expected);
  }
  // The point is pinned to the corner (10, 10), which leaves an offset of (3, 4) and so a distance
  // of 5.
  EXPECT_EQ(Ulvo::PointToRectDistance(square, {13, 14}, false, false), 5);
}

TEST(GeometryTest, ParseHexCodeTakesUpperCaseDigitsOnly) {
  EXPECT_EQ(Ulvo::ParseHexCode("00E9", 4), 0x00E9);
  EXPECT_EQ(Ulvo::ParseHexCode("00e9", 4), 0);
  EXPECT_EQ(Ulvo::ParseHexCode("1D4A3", 5), 0xD4A3);  // kept to 16 bits
  EXPECT_EQ(Ulvo::ParseHexCode("12", 0), 0);
  // One bad digit discards the whole code, so the result is 0 and not 0x12.
  EXPECT_EQ(Ulvo::ParseHexCode("12G", 3), 0);
}

TEST(GeometryTest, RangeMapLookupFindsTheRangeOfACode) {
  // An entry holds the first code, the last code (inclusive) and the value of the first, so 0x1F
  // gives 0x100 + 0xF = 0x10F. The third range maps 0x40 to 0, which is why a miss has to be -1.
  const Ulvo::SRangeMapEntry table[] = {{0x10, 0x1F, 0x100}, {0x30, 0x30, 0x7}, {0x40, 0x4F, 0x0}};
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x10), 0x100);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x1F), 0x10F);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x30), 0x7);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x45), 0x5);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x20), -1);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 3, 0x50), -1);
  EXPECT_EQ(Ulvo::RangeMapLookup(table, 0, 0x10), -1);
  EXPECT_EQ(Ulvo::RangeMapLookup(nullptr, 3, 0x10), -1);
}

}  // namespace
