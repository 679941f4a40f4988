// layout/ink/FontMathMetrics.h: typographic metrics of a font taken from the ink of reference
// glyphs (the math axis, x-height, cap height and the slant of italic), cached process-wide by
// (font spec, resolution), and SizeMetrics, the per-font-size record of the size table
// that rows, fractions, scripts and tables read the axis and the font's extent from.
#pragma once

#include <cstdint>

#include "graphics/fonts/FontSpec.h"

namespace Ulvo {

class CEncoding;
class CSystemFont;

/// (top + bottom + e) / 2, truncated toward zero, from an axis given as the heights of its top
/// and bottom above the baseline; with e = 0 the height of the axis.
constexpr int32_t MathAxis(int32_t top, int32_t bottom, int32_t e) {
  return static_cast<int32_t>((int64_t{top} + bottom + e) / 2);
}

/// Heights above the baseline are positive. Every value is 0 for a font spec without a font.
struct FontMathMetrics {
  CFontSpec spec;
  int32_t resolution = 0;
  /// The font's own, scaled to the size.
  int32_t ascent = 0;
  int32_t descent = 0;
  /// The top and bottom of the axis glyph's ink.
  int32_t axisTop = 0;
  int32_t axisBottom = 0;
  int32_t xHeight = 0;
  int32_t capHeight = 0;
  /// How far the slant glyph's ink reaches right of its stem at the baseline; 0 unless the
  /// font spec is italic.
  int32_t slant = 0;

  /// The slant over a height of dy: slant * dy / cap height rounded half away from zero; 0 when
  /// the cap height is 0.
  int32_t SlantFor(int32_t dy) const;
  int32_t GetAxis(int32_t e) const { return MathAxis(axisTop, axisBottom, e); }
};

/// One record per font size of a layout's size table, which owns them and sets `size`.
struct SizeMetrics {
  int32_t size = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t axisTop = 0;
  int32_t axisBottom = 0;
  int32_t xHeight = 0;

  int32_t GetAxis(int32_t e) const { return MathAxis(axisTop, axisBottom, e); }
};

/// The reference glyphs of a font's encoding: 0 the axis, 1 the x-height, 2 the cap height, 3 the
/// slant; 0 where a set has none.
struct SReferenceGlyphs {
  char16_t glyphs[4];
};
/// By the encoding: the registered "Symbol" encoding (or "Mathematica1" when there is no
/// "Symbol"), "ZRExtra", or any other. The two are looked up on the first call, once per process.
const SReferenceGlyphs& GetReferenceGlyphs(const CEncoding* encoding);

/// The cached metrics; the reference stays valid while other metrics are looked up, until the
/// next lookup after a font-list rebuild.
const FontMathMetrics& GetMathMetrics(const CFontSpec& spec, int32_t resolution);
/// Ascent, descent and x-height from the plain style of `firstFont` at `size`, the axis from that
/// of `secondFont` (the layout root's main and math fonts); `out.size` is left alone. Either
/// font may be null, giving zeros.
void FillSizeMetrics(SizeMetrics& out, int32_t size, int32_t resolution, CSystemFont* firstFont,
                     CSystemFont* secondFont);
/// The records in the metrics cache.
size_t GetCachedMathMetricsCount();

}  // namespace Ulvo
