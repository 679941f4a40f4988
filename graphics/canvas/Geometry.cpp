// graphics/canvas/Geometry.cpp: rounding, vector and rectangle helpers over CPoint and CRect,
// and the code-table helpers.

#include "graphics/canvas/Geometry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace Ulvo {

namespace {

// Nearest integer, halves away from zero (std::round does exactly this), kept in 32 bits.
int32_t RoundToInt(double v) {
  const double r = std::round(v);
  // The limits are tested while the value is still a double, because converting an out-of-range
  // double to int32_t is undefined.
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace

int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  const int64_t p = static_cast<int64_t>(a) * b;
  // Division by 0 saturates by the sign of the product; 0 / 0 gives 0.
  if (c == 0) return p == 0 ? 0 : (p > 0 ? INT32_MAX : INT32_MIN);
  // Integer rounding keeps full precision where a double would lose the last bits of p.
  int64_t q = p / c;
  const int64_t rem = p % c;
  // The quotient was truncated towards zero, so a remainder of at least half of c moves it one
  // step away from zero. 7 * 3 / 2: p = 21, q = 10, rem = 1, and 2 * 1 >= 2 gives 11; with -7 the
  // result is -11.
  if (rem != 0 && 2 * std::llabs(rem) >= std::llabs(static_cast<int64_t>(c))) q += ((p < 0) == (c < 0)) ? 1 : -1;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(q);
}

int32_t RoundedMidpoint(int32_t a, int32_t b) {
  // The sum is formed as a double, which holds any sum of two 32-bit values exactly. 3 and 4 give
  // 3.5 and so 4; -3 and -4 give -4.
  return RoundToInt((static_cast<double>(a) + b) * 0.5);
}

CPoint CPoint::MidPoint(CPoint a, CPoint b) {
  return {RoundedMidpoint(a.x, b.x), RoundedMidpoint(a.y, b.y)};
}

int32_t PointLength(CPoint v) {
  if (v.x == 0) return v.y < 0 ? -v.y : v.y;
  if (v.y == 0) return v.x < 0 ? -v.x : v.x;
  const double x = v.x, y = v.y;
  // The squares are formed as doubles because they would overflow 32 bits from 46341 upwards. (1,
  // 1) has length 1.41 and gives 1.
  return RoundToInt(std::sqrt(x * x + y * y));
}

CPoint ScaleVectorToLength(CPoint v, int32_t n) {
  // This is the rounded length, held in 64 bits so that the divisions below are done in 64 bits
  // too. (3, 4) with n = 10 gives (6, 8).
  const int64_t len = PointLength(v);
  if (len == 0) return {0, 0};
  return {static_cast<int32_t>(static_cast<int64_t>(v.x) * n / len),
          static_cast<int32_t>(static_cast<int64_t>(v.y) * n / len)};
}

bool RectContainsRect(const CRect& outer, const CRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

CRect RectUnion(const CRect& a, const CRect& b) {
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

bool RectIntersection(const CRect& a, const CRect& b, CRect& out) {
  const CRect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  // Strict comparisons make rectangles that share just an edge count as separate: 0..10 and 10..20
  // give left = right = 10. The result is built in r first, so `out` may be the same object as a
  // or b.
  if (r.right > r.left && r.bottom > r.top) {
    out = r;
    return true;
  }
  out = CRect();
  return false;
}

void NormalizeRect(CRect& r) {
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (r.left > r.right) std::swap(r.left, r.right);
}

void TransposeRect(CRect& r) {
  r = CRect(r.top, r.left, r.bottom, r.right);
}

void InsetRect(CRect& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.top += dy;
  r.right -= dx;
  r.bottom -= dy;
}

CPoint RectCenter(const CRect& r) {
  // The centre is rounded as MidPoint rounds: a rectangle from (0, 0) to (5, 5) has its centre at
  // (3, 3).
  return CPoint::MidPoint(TopLeft(r), BottomRight(r));
}

void CenterRectOnPoint(CRect& r, CPoint p) {
  const CPoint d = p - RectCenter(r);
  r = CRect(r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y);
}

void CenterRectOnRect(CRect& r, const CRect& other) {
  CenterRectOnPoint(r, RectCenter(other));
}

CPoint PinPointToRect(const CRect& r, CPoint p, bool moveToEdge, bool keepInside) {
  bool changed = false;
  if (p.x < r.left) {
    p.x = r.left;
    changed = true;
  } else if (p.x > r.right) {
    p.x = r.right;
    changed = true;
  }
  // Moving a point up to the top edge does not count as a change; that is how the callers
  // expect a point above the rectangle to be treated.
  if (p.y < r.top) {
    p.y = r.top;
  } else if (p.y > r.bottom) {
    p.y = r.bottom;
    changed = true;
  } else if (!changed && moveToEdge) {
    // This branch is reached with p.y within the rectangle and p.x not moved. In 0..10 by 0..10,
    // the point (8, 5) has distances 5, 2, 5, 8 and moves to (10, 5); `keepInside` then makes it
    // (9, 5).
    const CPoint candidates[] = {{p.x, r.top}, {r.right, p.y}, {p.x, r.bottom}, {r.left, p.y}};
    const int32_t distances[] = {p.y - r.top, r.right - p.x, r.bottom - p.y, p.x - r.left};
    int best = 0;
    // The strict < keeps the earlier candidate on a tie, so the order of the two arrays decides
    // and must be the same in both.
    for (int i = 1; i < 4; ++i)
      if (distances[i] < distances[best]) best = i;
    p = candidates[best];
  }
  if (keepInside) {
    if (p.x == r.right) p.x = r.right - 1;
    if (p.y == r.bottom) p.y = r.bottom - 1;
  }
  return p;
}

int32_t PointToRectDistance(const CRect& r, CPoint p, bool moveToEdge, bool keepInside) {
  return PointLength(p - PinPointToRect(r, p, moveToEdge, keepInside));
}

uint16_t ParseHexCode(const char* text, int length) {
  if (text == nullptr || length < 1) return 0;
  uint16_t value = 0;
  for (int i = 0; i < length; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return 0;
    // Longer input keeps its last four digits: "12345" gives 0x2345.
    value = static_cast<uint16_t>(value * 16 + digit);
  }
  return value;
}

int32_t RangeMapLookup(const SRangeMapEntry* table, int count, uint16_t code) {
  if (table == nullptr || count < 1) return -1;
  int low = 0, high = count - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const SRangeMapEntry& e = table[middle];
    // The sum is formed in 32 bits, so a hit is at least 0 and cannot be confused with -1. With
    // the range 0x41..0x5A and target 0x61, code 0x43 gives 0x63.
    if (code < e.first) high = middle - 1;
    else if (code > e.last) low = middle + 1;
    else return static_cast<int32_t>(e.target) + (code - e.first);
  }
  return -1;
}

}  // namespace Ulvo
