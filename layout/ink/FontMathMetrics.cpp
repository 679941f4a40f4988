// layout/ink/FontMathMetrics.cpp: font metrics measured on reference glyphs, their cache, and
// the per-size records of the size table.

#include "layout/ink/FontMathMetrics.h"

#include "layout/ink/GlyphInkCache.h"
#include "layout/internal/FontKeyedCache.h"
#include "graphics/canvas/Geometry.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/SystemFont.h"

namespace Ulvo {

namespace {

// The resolution separates records but not their measured values: neither the scaled font metrics
// nor the glyph ink below depends on it.
struct SMetricsKey {
  CFontSpec spec;
  int32_t resolution;
  friend bool operator==(const SMetricsKey&, const SMetricsKey&) = default;
};

struct SMetricsKeyHash {
  size_t operator()(const SMetricsKey& key) const {
    return HashFontSpec(key.spec) * 31 + static_cast<uint32_t>(key.resolution);
  }
};

TFontKeyedCache<SMetricsKey, FontMathMetrics, SMetricsKeyHash>& MetricsCache() {
  static TFontKeyedCache<SMetricsKey, FontMathMetrics, SMetricsKeyHash> cache;
  return cache;
}

FontMathMetrics ComputeMathMetrics(const CFontSpec& spec, int32_t resolution) {
  FontMathMetrics m;
  m.spec = spec;
  m.resolution = resolution;
  // The font is dereferenced from here on, so a spec without one leaves early with its key fields
  // set and all metrics 0.
  if (!spec.font) return m;
  SScaledMetrics scaled;
  GetScaledMetrics(*spec.font, spec.size, scaled);
  m.ascent = scaled.ascent;
  m.descent = scaled.descent;
  const char16_t* glyphs = GetReferenceGlyphs(spec.font->GetEncoding()).glyphs;
  // The explicit return type keeps this a reference into the ink cache; a deduced one would copy
  // the whole GlyphInk on each call.
  auto ink = [&](char16_t code) -> const GlyphInk& { return LookupGlyphInk(spec, code, resolution); };
  if (glyphs[0]) {
    // Ink boxes have y downwards from the baseline, so negation turns them into heights. A box
    // from -12 to -5 gives axisTop 12 and axisBottom 5, and GetAxis(0) then answers 17 / 2 = 8.
    m.axisTop = -ink(glyphs[0]).box.top;
    m.axisBottom = -ink(glyphs[0]).box.bottom;
  }
  if (glyphs[1]) m.xHeight = -ink(glyphs[1]).box.top;
  if (glyphs[2]) m.capHeight = -ink(glyphs[2]).box.top;
  if (glyphs[3] && (spec.style & CFontSpec::kItalic)) {
    const GlyphInk& stem = ink(glyphs[3]);
    // An ink box ending at 14 over a baseline row ending at 9 gives a slant of 5.
    m.slant = stem.box.right - stem.baselineRowEnd;
  }
  return m;
}

}  // namespace

// With slant 5 and cap height 20, a dy of 10 gives 50 / 20 = 2.5, rounded to 3. The zero test
// keeps fonts without a measured cap height from dividing by 0.
int32_t FontMathMetrics::SlantFor(int32_t dy) const { return capHeight == 0 ? 0 : MulDivRound(slant, dy, capHeight); }

const SReferenceGlyphs& GetReferenceGlyphs(const CEncoding* encoding) {
  static constexpr SReferenceGlyphs kSymbol{{0x2212, 0x03C0, 0x0399, 0x0399}};
  static constexpr SReferenceGlyphs kExtra{{0x22EF, 0x2235, 0x210F, 0}};
  static constexpr SReferenceGlyphs kOther{{0x003D, 0x0078, 0x0049, 0x0049}};
  struct SEncodings {
    const CEncoding* symbol;
    const CEncoding* extra;
  };
  static const SEncodings known = [] {
    const CEncodingList& list = GetEncodingList();
    const CEncoding* symbol = list.FindByName("Symbol");
    return SEncodings{symbol ? symbol : list.FindByName("Mathematica1"), list.FindByName("ZRExtra")};
  }();
  // The null test matters because a failed FindByName leaves a null entry in `known`, which a null
  // encoding would otherwise match.
  if (encoding && encoding == known.symbol) return kSymbol;
  if (encoding && encoding == known.extra) return kExtra;
  return kOther;
}

const FontMathMetrics& GetMathMetrics(const CFontSpec& spec, int32_t resolution) {
  auto& cache = MetricsCache();
  const SMetricsKey key{spec, resolution};
  if (const FontMathMetrics* found = cache.Find(key)) return *found;
  // Computed in full before the insertion: if measuring a glyph throws, no half-filled record
  // stays in the cache.
  FontMathMetrics metrics = ComputeMathMetrics(spec, resolution);
  return cache.Insert(key, metrics);
}

void FillSizeMetrics(SizeMetrics& out, int32_t size, int32_t resolution, CSystemFont* firstFont,
                     CSystemFont* secondFont) {
  // `first` survives the insertion that the second lookup may make, because the cached values sit
  // in hash-map nodes that do not move.
  const FontMathMetrics& first = GetMathMetrics(CFontSpec(firstFont, size, 0, 0, 0), resolution);
  const FontMathMetrics& second = GetMathMetrics(CFontSpec(secondFont, size, 0, 0, 0), resolution);
  out.ascent = first.ascent;
  out.descent = first.descent;
  out.xHeight = first.xHeight;
  out.axisTop = second.axisTop;
  out.axisBottom = second.axisBottom;
}

size_t GetCachedMathMetricsCount() { return MetricsCache().GetCount(); }

}  // namespace Ulvo
