// graphics/fonts/FontSpec.cpp: CFontSpec values made from face names, their largest glyph
// bounds and scaling, their antialiasing for a drawing mode, and a font's vertical metrics at a
// size.

#include "graphics/fonts/FontSpec.h"

#include "graphics/fonts/SystemFont.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/canvas/Geometry.h"

#include <algorithm>
#include <cstdint>

namespace Ulvo {

namespace {

int32_t SaturatedInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CFontSpec::CFontSpec(const char* faceName, int32_t size_, uint32_t style_, uint32_t flags_)
    : font(GetSystemFontList().FindByName(faceName)), size(size_), style(style_), stretch(0), flags(flags_) {}

void CopyFontSpecWithAntialias(CFontSpec& dst, const CFontSpec& src, uint32_t mode) {
  dst = src;
  if ((mode & kAntialiasAlways) || ((mode & kAntialiasAutomatic) && src.size >= kAutomaticAntialiasSize)) {
    dst.flags |= CFontSpec::kClearType;
  } else if (mode & kAntialiasNever) {
    dst.flags |= CFontSpec::kNoAntialias;
  }
}

void CFontSpec::GetMaxGlyphBounds(CRect& bounds) const {
  // Products in 64 bits: a size near the 32-bit limit must not overflow on the way.
  int64_t z = size, s = stretch;
  int64_t left = -(z / 2), top = (-3 * z) / 2, right = (3 * z) / 2, bottom = z;
  if (s > 0) {
    top = top * s / 100;
    bottom = z * s / 100;
  } else if (s < 0) {
    left = left * s / -100;
    right = right * s / -100;
  }
  bounds.left = SaturatedInt32(left);
  bounds.top = SaturatedInt32(top);
  bounds.right = SaturatedInt32(right);
  bounds.bottom = SaturatedInt32(bottom);
}

CFontSpec CFontSpec::Scaled(int32_t numerator, int32_t denominator) const {
  CFontSpec copy = *this;
  // A zero denominator is the caller's fault; the size is then kept.
  if (denominator == 0) return copy;
  copy.size = SaturatedInt32(static_cast<int64_t>(size) * numerator / denominator);
  return copy;
}

void GetScaledMetrics(const CSystemFont& font, int32_t size, SScaledMetrics& out) {
  out.ascent = MulDivRound(font.GetAscent(), size, font.GetEmHeight());
  out.descent = MulDivRound(font.GetDescent(), size, font.GetEmHeight());
  out.lineGap = MulDivRound(font.GetLeading(), size, font.GetEmHeight());
}

size_t HashFontSpec(const CFontSpec& spec) {
  // Boost's combining step: every field changes every bit of the result.
  size_t h = std::hash<const CSystemFont*>()(spec.font);
  for (uint64_t v : {uint64_t(uint32_t(spec.size)), uint64_t(spec.style), uint64_t(uint32_t(spec.stretch)),
                     uint64_t(spec.flags)})
    h ^= std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

}  // namespace Ulvo
