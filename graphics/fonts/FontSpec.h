// graphics/fonts/FontSpec.h: Ulvo::CFontSpec, the small value by which layout, the canvases and
// the EPS writer name a font: an installed font, a size in logical units, style bits, a stretch
// and rendering flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Ulvo {

class CSystemFont;
struct CRect;

/// A font's vertical metrics at a size.
struct SScaledMetrics {
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t lineGap = 0;
};

class CFontSpec {
 public:
  /// Style bits.
  static constexpr uint32_t kBold = 0x1;
  static constexpr uint32_t kItalic = 0x2;
  /// Rendering flags.
  static constexpr uint32_t kClearType = 0x1;
  static constexpr uint32_t kNoAntialias = 0x2;

  CFontSpec() = default;
  CFontSpec(CSystemFont* font_, int32_t size_, uint32_t style_, int32_t stretch_, uint32_t flags_)
      : font(font_), size(size_), style(style_), stretch(stretch_), flags(flags_) {}
  /// The installed font of the face in the process-wide list (null when it is not installed),
  /// without stretch.
  CFontSpec(const char* faceName, int32_t size_, uint32_t style_, uint32_t flags_);

  /// The largest box a glyph of this size and stretch can take: left, top, right, bottom around
  /// the origin on the baseline (integer divisions truncate toward zero).
  void GetMaxGlyphBounds(CRect& bounds) const;
  /// A copy whose size is size * numerator / denominator, truncated toward zero; a denominator of
  /// 0 keeps the size.
  CFontSpec Scaled(int32_t numerator, int32_t denominator) const;

  CSystemFont* font = nullptr;  ///< the installed font, not owned; null when not installed
  int32_t size = 0;             ///< in logical units
  uint32_t style = 0;           ///< kBold, kItalic
  int32_t stretch = 0;          ///< percent: > 0 stretches the height, < 0 the width by its magnitude
  uint32_t flags = 0;           ///< kClearType, kNoAntialias

  friend bool operator==(const CFontSpec&, const CFontSpec&) = default;
  /// Font (by the record's identity), then size, style, stretch and flags.
  friend bool operator<(const CFontSpec& a, const CFontSpec& b) {
    if (a.font != b.font) return std::less<const CSystemFont*>()(a.font, b.font);
    if (a.size != b.size) return a.size < b.size;
    if (a.style != b.style) return a.style < b.style;
    if (a.stretch != b.stretch) return a.stretch < b.stretch;
    return a.flags < b.flags;
  }
};

/// Antialias modes of drawing and image export.
enum EAntialiasMode : uint32_t {
  kAntialiasAlways = 0x1,
  kAntialiasNever = 0x2,
  kAntialiasAutomatic = 0x4,  ///< smooth from kAutomaticAntialiasSize up
};
/// The smallest size (in logical units) that automatic antialiasing smooths.
inline constexpr int32_t kAutomaticAntialiasSize = 18;

/// `dst` becomes `src` with the rendering flags of the mode added: kClearType for "always" or
/// for "automatic" at kAutomaticAntialiasSize and above, else kNoAntialias for "never".
void CopyFontSpecWithAntialias(CFontSpec& dst, const CFontSpec& src, uint32_t mode);

/// The font's ascent, descent and line gap (in em-height units) scaled to `size`, rounded.
void GetScaledMetrics(const CSystemFont& font, int32_t size, SScaledMetrics& out);

/// A hash over all five fields, for caches keyed by font specs.
size_t HashFontSpec(const CFontSpec& spec);

}  // namespace Ulvo

template <>
struct std::hash<Ulvo::CFontSpec> {
  size_t operator()(const Ulvo::CFontSpec& spec) const { return Ulvo::HashFontSpec(spec); }
};
