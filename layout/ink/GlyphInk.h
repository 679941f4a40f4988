// layout/ink/GlyphInk.h: GlyphInk, the measured ink of one glyph in one font spec: its
// ink box, pen advance and a left/right outline in up to ten horizontal bands, with the queries
// that kerning and accent placement make on it. The measurement and its cache are in
// GlyphInkCache.h.
//
// Coordinates are device pixels, y downwards, relative to the glyph origin (the point on the
// baseline where the glyph is drawn); right and bottom edges are exclusive.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"
#include "graphics/fonts/FontSpec.h"

class CGlyph;

namespace Ulvo {

struct BandProfile;

struct GlyphInk {
  static constexpr int32_t kMaxBands = 10;

  GlyphInk() = default;
  /// The rectangle as ink of min(height, 10) bands, each spanning its full width; no key.
  explicit GlyphInk(const CRect& rect);

  /// A character node's box from its ink: the ink box around the origin (0, 0), the advance.
  static void SetNodeBox(const GlyphInk& ink, ::CGlyph& node);

  /// The centre of the ink, weighting each band by its width: x over the bands (0 when they have
  /// no width), y the middle of the box, both rounded half away from zero.
  CPoint GetCentroid() const;
  /// Band i's rectangle; false when there is no band i.
  bool GetBand(int32_t i, CRect& out) const;
  /// The bands, moved by `origin`, as a profile.
  void ToProfile(BandProfile& profile, CPoint origin) const;

  /// The band that holds row y: the first above the box, the last below it; 0 without bands.
  int32_t BandIndexAt(int32_t y) const;
  /// The first row of band i; the box top without bands.
  int32_t BandTop(int32_t i) const;
  /// The ink's left (right) edge in the band of row y.
  int32_t LeftEdgeAt(int32_t y) const;
  int32_t RightEdgeAt(int32_t y) const;
  /// The leftmost left (rightmost right) edge of the bands of rows y1 to y2. Without bands these
  /// and the single-row queries answer the box's edges.
  int32_t LeftEdgeBetween(int32_t y1, int32_t y2) const;
  int32_t RightEdgeBetween(int32_t y1, int32_t y2) const;

  CRect box;
  /// x just past the last ink pixel of the row just above the baseline; the box's right edge when
  /// that row holds no ink. The box right minus this is the slant of an italic stem.
  int32_t baselineRowEnd = 0;
  /// The right edge of band 0.
  int32_t topBandEnd = 0;
  /// 0 for a blank glyph.
  int32_t bandCount = 0;
  /// Band i covers rows BandTop(i) to BandTop(i + 1); a band without ink has both edges at the
  /// middle of the box. Edges past the band count stay 0.
  int32_t leftEdges[kMaxBands] = {};
  int32_t rightEdges[kMaxBands] = {};
  /// The pen advance (text width) of the glyph.
  int32_t advance = 0;
  /// What was measured.
  CFontSpec spec;
  char16_t code = 0;

  friend bool operator==(const GlyphInk&, const GlyphInk&) = default;
};

/// Box values scaled by a / b rounded half away from zero; the advance, the row ends and every
/// band edge scaled truncating toward zero. The band count stays. A b of 0 changes nothing.
void ScaleGlyphInk(GlyphInk& ink, int32_t a, int32_t b);
/// Moves every horizontal value but the advance by dx, the box's top and bottom by dy.
void OffsetGlyphInk(GlyphInk& ink, int32_t dx, int32_t dy);

}  // namespace Ulvo
