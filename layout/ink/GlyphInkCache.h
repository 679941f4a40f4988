// layout/ink/GlyphInkCache.h: glyph ink measurement and its process-wide cache. A glyph is
// drawn black on white into one shared 1-bit raster through the bitmap canvas (so the ink is what
// a drawing without antialiasing shows) and the raster is scanned for its box and bands.
//
// Design: each (font spec, code) is measured once for the life of the process, or until
// a font list is rebuilt, which empties the cache because its keys hold font records. Glyphs
// above 128 px are measured at 128 px and scaled, which bounds the raster. The raster starts at
// the largest box a glyph of the size can take and grows by 20 px on each side that the ink
// touches, until the ink lies inside it. No locking: layout runs on one thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/ink/GlyphInk.h"

namespace Ulvo {

class CFontSpec;

/// The cached ink of `code` (a character of the identity encoding; U+F700-U+F7FF stand for the
/// byte codes of the font) in `spec`. The resolution is not part of the key: ink is measured in
/// device pixels. The reference stays valid while other glyphs are looked up, until the next
/// lookup after a font-list rebuild. An allocation failure of the raster throws std::bad_alloc
/// and leaves the cache as it was.
const GlyphInk& LookupGlyphInk(const CFontSpec& spec, char16_t code, int32_t resolution);
/// A new measurement, uncached. A glyph without ink (and any glyph of a size below 1) is blank:
/// box {0, -1, advance, 0}, no bands, both row ends at the advance. The ∂ of the Symbol face
/// (also under its free name "Standard Symbols PS") gets 10 % more advance, at least 1 px.
GlyphInk MeasureGlyphInk(const CFontSpec& spec, char16_t code);

/// The records in the ink cache.
size_t GetCachedGlyphInkCount();
/// The measurements the cache has made since the process started.
uint64_t GetGlyphInkMeasurementCount();

}  // namespace Ulvo
