// layout/ink/GlyphInk.cpp: the geometry of measured glyph ink: bands, edges, the centroid,
// profiles, scaling and moving.

#include "layout/ink/GlyphInk.h"

#include "layout/base/Glyph.h"
#include "layout/ink/BandProfile.h"

#include <algorithm>
#include <cstdlib>

namespace Ulvo {

namespace {

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// p / q rounded half away from zero; q != 0.
int64_t DivideRounded(int64_t p, int64_t q) {
  int64_t quotient = p / q;
  const int64_t remainder = p % q;
  // The signs of p and q choose the direction, since a quotient of 0 has lost its own: -1 / 2
  // truncates to 0 and must become -1. Likewise 7 / 2 gives 4 and -7 / 2 gives -4.
  if (remainder != 0 && 2 * std::llabs(remainder) >= std::llabs(q)) quotient += (p < 0) == (q < 0) ? 1 : -1;
  return quotient;
}

// The product of two 32-bit values fits in 64 bits, so only the quotient needs saturating. b must
// not be 0, which ScaleGlyphInk checks before calling.
int32_t ScaleTruncated(int32_t v, int32_t a, int32_t b) { return Saturate(int64_t{v} * a / b); }

}  // namespace

void GlyphInk::SetNodeBox(const GlyphInk& ink, ::CGlyph& node) {
  node.SetBox(ink.box);
  node.SetOrigin(0, 0);
  node.advance = ink.advance;
}

GlyphInk::GlyphInk(const CRect& rect)
    : box(rect), baselineRowEnd(rect.right), topBandEnd(rect.right), advance(rect.right) {
  // A rectangle 4 rows high gets four bands of one row, and one 25 high gets ten of two or three
  // rows. An empty or inverted one gets none, and the edge queries then fall back to the box.
  bandCount = std::clamp(rect.Height(), 0, kMaxBands);
  std::fill_n(leftEdges, bandCount, rect.left);
  std::fill_n(rightEdges, bandCount, rect.right);
}

CPoint GlyphInk::GetCentroid() const {
  // 64 bits: ten bands of a glyph scaled far beyond the measuring size would overflow 32.
  int64_t moment = 0, width = 0;
  for (int32_t i = 0; i < bandCount; ++i) {
    const int64_t l = leftEdges[i], r = rightEdges[i];
    // Half of (r + l) * (r - l) is the band's centre times its width. Bands 0 to 4 and 0 to 10 add
    // 8 and 50, and 58 over a total width of 14 rounds to x = 4. A band with equal edges adds
    // nothing.
    moment += DivideRounded((r + l) * (r - l), 2);
    width += r - l;
  }
  const int32_t x = width == 0 ? 0 : Saturate(DivideRounded(moment, width));
  return CPoint(x, Saturate(DivideRounded(int64_t{box.top} + box.bottom, 2)));
}

bool GlyphInk::GetBand(int32_t i, CRect& out) const {
  if (i < 0 || i >= bandCount) return false;
  out = CRect(leftEdges[i], BandTop(i), rightEdges[i], BandTop(i + 1));
  return true;
}

void GlyphInk::ToProfile(BandProfile& profile, CPoint origin) const {
  // The count needs no clamp as both types hold ten bands, and GetBand cannot fail for the indices
  // of this loop.
  profile.count = bandCount;
  for (int32_t i = 0; i < bandCount; ++i) GetBand(i, profile.bands[i]);
  profile.Offset(origin.x, origin.y);
}

int32_t GlyphInk::BandIndexAt(int32_t y) const {
  if (bandCount == 0 || y < box.top) return 0;
  if (y >= box.bottom) return bandCount - 1;
  return static_cast<int32_t>(int64_t{y - box.top} * bandCount / box.Height());
}

int32_t GlyphInk::BandTop(int32_t i) const {
  if (bandCount == 0) return box.top;
  // Multiplying before dividing makes BandTop(bandCount) exactly the box bottom, so the bands tile
  // the box without gaps. A height of 25 in ten bands starts them at rows 0, 2, 5, 7, 10 and so
  // on.
  return box.top + static_cast<int32_t>(int64_t{box.Height()} * i / bandCount);
}

int32_t GlyphInk::LeftEdgeAt(int32_t y) const { return LeftEdgeBetween(y, y); }

int32_t GlyphInk::RightEdgeAt(int32_t y) const { return RightEdgeBetween(y, y); }

int32_t GlyphInk::LeftEdgeBetween(int32_t y1, int32_t y2) const {
  if (bandCount == 0) return box.left;
  // The rows may come in either order. The braced list makes minmax return values, not references
  // to the two temporaries.
  const auto [first, last] = std::minmax({BandIndexAt(y1), BandIndexAt(y2)});
  return *std::min_element(leftEdges + first, leftEdges + last + 1);
}

int32_t GlyphInk::RightEdgeBetween(int32_t y1, int32_t y2) const {
  if (bandCount == 0) return box.right;
  const auto [first, last] = std::minmax({BandIndexAt(y1), BandIndexAt(y2)});
  return *std::max_element(rightEdges + first, rightEdges + last + 1);
}

void ScaleGlyphInk(GlyphInk& ink, int32_t a, int32_t b) {
  if (b == 0) return;
  // The box is rounded but the edges below are truncated, so they can part by a pixel: at 1 / 2, a
  // right edge of 7 becomes 4 in the box and 3 in a band.
  ink.box = CRect(MulDivRound(ink.box.left, a, b), MulDivRound(ink.box.top, a, b), MulDivRound(ink.box.right, a, b),
                  MulDivRound(ink.box.bottom, a, b));
  ink.baselineRowEnd = ScaleTruncated(ink.baselineRowEnd, a, b);
  ink.topBandEnd = ScaleTruncated(ink.topBandEnd, a, b);
  ink.advance = ScaleTruncated(ink.advance, a, b);
  for (int32_t i = 0; i < ink.bandCount; ++i) {
    ink.leftEdges[i] = ScaleTruncated(ink.leftEdges[i], a, b);
    ink.rightEdges[i] = ScaleTruncated(ink.rightEdges[i], a, b);
  }
}

void OffsetGlyphInk(GlyphInk& ink, int32_t dx, int32_t dy) {
  ink.box.left += dx;
  ink.box.right += dx;
  ink.box.top += dy;
  ink.box.bottom += dy;
  ink.baselineRowEnd += dx;
  ink.topBandEnd += dx;
  // Edges past the band count must stay 0, because the defaulted comparison of GlyphInk looks at
  // the whole arrays.
  for (int32_t i = 0; i < ink.bandCount; ++i) {
    ink.leftEdges[i] += dx;
    ink.rightEdges[i] += dx;
  }
}

}  // namespace Ulvo
