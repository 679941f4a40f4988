// graphics/canvas/Geometry.h: integer points and rectangles (y grows downwards), the rounding
// helpers that the canvases and the layout engine share, and two code-table helpers of the
// character tables.
#pragma once

#include <cstdint>

namespace Ulvo {

/// A point, or a size or vector (dx, dy).
struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr CPoint() = default;
  constexpr CPoint(int32_t px, int32_t py) : x(px), y(py) {}

  /// Each coordinate (a + b) / 2, rounded half away from zero.
  static CPoint MidPoint(CPoint a, CPoint b);

  friend constexpr bool operator==(CPoint, CPoint) = default;
  friend constexpr CPoint operator+(CPoint a, CPoint b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr CPoint operator-(CPoint a, CPoint b) { return {a.x - b.x, a.y - b.y}; }
};

/// A rectangle; nothing forces left <= right or top <= bottom (see NormalizeRect).
struct CRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }

  friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

/// a * b / c rounded to the nearest integer, halves away from zero. The product is formed in 64
/// bits, so it never overflows; a result outside 32 bits, or a division by 0, saturates.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c);
/// (a + b) / 2 rounded half away from zero.
int32_t RoundedMidpoint(int32_t a, int32_t b);
/// The length of a vector rounded half away from zero; exact along the axes.
int32_t PointLength(CPoint v);
/// v scaled to length n, each component truncated; v must not have length 0.
CPoint ScaleVectorToLength(CPoint v, int32_t n);
/// Platform coordinates are 32 bits wide here, so the value is unchanged.
constexpr int32_t ClampToInt(int32_t n) { return n; }

/// True when `inner` lies within `outer` (edges may touch).
bool RectContainsRect(const CRect& outer, const CRect& inner);
CRect RectUnion(const CRect& a, const CRect& b);
/// The overlap of a and b; false (and the zero rectangle) when they do not overlap.
bool RectIntersection(const CRect& a, const CRect& b, CRect& out);
/// Establishes top <= bottom and left <= right.
void NormalizeRect(CRect& r);
/// Swaps x and y of both corners.
void TransposeRect(CRect& r);
constexpr CPoint TopLeft(const CRect& r) { return {r.left, r.top}; }
constexpr CPoint TopRight(const CRect& r) { return {r.right, r.top}; }
constexpr CPoint BottomRight(const CRect& r) { return {r.right, r.bottom}; }
void InsetRect(CRect& r, int32_t dx, int32_t dy);
CPoint RectCenter(const CRect& r);
/// Moves r, keeping its size, so that its centre lands on p.
void CenterRectOnPoint(CRect& r, CPoint p);
void CenterRectOnRect(CRect& r, const CRect& other);
/// Brings p into r. A point inside moves to the nearest edge when `moveToEdge` is set (ties go
/// to the top, right, bottom, left edge in this order); `keepInside` moves a point on the right
/// or bottom edge one unit back inside.
CPoint PinPointToRect(const CRect& r, CPoint p, bool moveToEdge, bool keepInside);
/// The length of the way PinPointToRect moves p.
int32_t PointToRectDistance(const CRect& r, CPoint p, bool moveToEdge, bool keepInside);

/// `length` characters of upper-case hexadecimal ('0'-'9', 'A'-'F') as a 16-bit number; any
/// other character, and a length below 1, give 0.
uint16_t ParseHexCode(const char* text, int length);

/// One range of a range map: codes first..last map to target + (code - first).
struct SRangeMapEntry {
  uint16_t first;
  uint16_t last;
  uint16_t target;
};
/// Binary search over `count` sorted, disjoint ranges; -1 when no range holds the code.
int32_t RangeMapLookup(const SRangeMapEntry* table, int count, uint16_t code);

}  // namespace Ulvo
