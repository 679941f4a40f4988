// layout/ink/GlyphInkCache.cpp: measuring glyph ink in the shared 1-bit raster, and the cache of
// measurements by (font spec, code).

#include "layout/ink/GlyphInkCache.h"

#include "layout/internal/FontKeyedCache.h"
#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/BuiltinEncodings.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFont.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Ulvo {

namespace {

constexpr int32_t kMaxMeasuredSize = 128;
constexpr int32_t kGrowth = 20;
// Outlines far outside their em (broken or hostile font files) must not grow the raster for
// ever; 32 steps give 640 px beyond the estimate on every side.
constexpr int kMaxGrowthSteps = 32;

struct SInkKey {
  CFontSpec spec;
  char16_t code;
  friend bool operator==(const SInkKey&, const SInkKey&) = default;
};

struct SInkKeyHash {
  size_t operator()(const SInkKey& key) const { return HashFontSpec(key.spec) * 31 + key.code; }
};

TFontKeyedCache<SInkKey, GlyphInk, SInkKeyHash>& InkCache() {
  static TFontKeyedCache<SInkKey, GlyphInk, SInkKeyHash> cache;
  return cache;
}

uint64_t g_measurements = 0;

const CEncoding* IdentityEncoding() {
  static const CEncoding* const encoding = FindBuiltinEncoding("ZRCode");
  return encoding;
}

// The shared raster, at least width x height; it only grows.
CMonochromeBitmap& EnsureInkRaster(int32_t width, int32_t height) {
  static std::unique_ptr<CMonochromeBitmap> raster;
  if (!raster || raster->GetWidth() < width || raster->GetHeight() < height) {
    if (raster) {
      width = std::max(width, raster->GetWidth());
      height = std::max(height, raster->GetHeight());
    }
    raster.reset();
    raster = std::make_unique<CMonochromeBitmap>(width, height);
  }
  if (raster->GetStatus().Failed()) {
    raster.reset();
    throw std::bad_alloc();
  }
  return *raster;
}

void SetBlank(GlyphInk& ink) {
  ink.box = CRect(0, -1, ink.advance, 0);
  ink.baselineRowEnd = ink.advance;
  ink.topBandEnd = ink.advance;
  ink.bandCount = 0;
}

// The ink columns of one raster row: the first, and one past the last; equal when the row has
// none.
struct SRowInk {
  int32_t left = 0;
  int32_t right = 0;
};

// The first and the last nonzero byte of p[0, n), eight at a time; n when there is none.
int32_t FirstNonzeroByte(const uint8_t* p, int32_t n) {
  int32_t i = 0;
  for (uint64_t word = 0; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    if (word != 0) break;
  }
  while (i < n && p[i] == 0) ++i;
  return i;
}

int32_t LastNonzeroByte(const uint8_t* p, int32_t n) {
  int32_t i = n;
  for (uint64_t word = 0; i >= 8; i -= 8) {
    std::memcpy(&word, p + i - 8, 8);
    if (word != 0) break;
  }
  while (i > 0 && p[i - 1] == 0) --i;
  return i == 0 ? n : i - 1;
}

SRowInk ScanRow(const uint8_t* row, int32_t width) {
  // Bits run from the most significant down; those of the last byte past the width are no pixels.
  const int32_t whole = width / 8;
  const uint8_t tail = width % 8 ? row[whole] & static_cast<uint8_t>(0xFFu << (8 - width % 8)) : 0;
  const int32_t first = FirstNonzeroByte(row, whole);
  SRowInk ink;
  if (first < whole) {
    ink.left = first * 8 + std::countl_zero(row[first]);
  } else if (tail != 0) {
    ink.left = whole * 8 + std::countl_zero(tail);
  } else {
    return ink;
  }
  if (tail != 0) {
    ink.right = whole * 8 + 8 - std::countr_zero(tail);
  } else {
    const int32_t last = LastNonzeroByte(row, whole);
    ink.right = last * 8 + 8 - std::countr_zero(row[last]);
  }
  return ink;
}

// Box, baseline-row end and bands of the ink in the raster, moved to glyph coordinates; false
// when the raster holds no ink. The rows are read byte by byte: testing pixel by pixel would cost
// several times the drawing itself.
bool ScanInk(CMonochromeBitmap& raster, CPoint origin, GlyphInk& ink) {
  CAddressableBitmap::CPixelAccess access(raster);
  ink.bandCount = 0;
  const uint8_t* pixels = raster.GetPixelMemory();
  const int32_t height = raster.GetHeight();
  std::vector<SRowInk> rows(static_cast<size_t>(height));
  CRect bounds(INT32_MAX, -1, INT32_MIN, -1);
  for (int32_t y = 0; pixels && y < height; ++y) {
    const SRowInk r = ScanRow(pixels + static_cast<size_t>(y) * raster.GetStride(), raster.GetWidth());
    rows[y] = r;
    if (r.left == r.right) continue;
    if (bounds.top < 0) bounds.top = y;
    bounds.bottom = y + 1;
    bounds.left = std::min(bounds.left, r.left);
    bounds.right = std::max(bounds.right, r.right);
  }
  if (bounds.top < 0) return false;
  ink.box = bounds;
  ink.bandCount = std::min(bounds.Height(), GlyphInk::kMaxBands);
  const int32_t baselineRow = origin.y - 1;
  const bool baselineInked = baselineRow >= 0 && baselineRow < height && rows[baselineRow].left != rows[baselineRow].right;
  ink.baselineRowEnd = baselineInked ? rows[baselineRow].right : bounds.right;
  // Raster coordinates are never negative, so this is the floor of the middle.
  const int32_t middle = (bounds.left + bounds.right) / 2;
  for (int32_t i = 0; i < ink.bandCount; ++i) {
    int32_t left = INT32_MAX, right = INT32_MIN;
    for (int32_t y = ink.BandTop(i); y < ink.BandTop(i + 1); ++y) {
      if (rows[y].left == rows[y].right) continue;
      left = std::min(left, rows[y].left);
      right = std::max(right, rows[y].right);
    }
    const bool inked = left != INT32_MAX;
    ink.leftEdges[i] = inked ? left : middle;
    ink.rightEdges[i] = inked ? right : middle;
  }
  ink.topBandEnd = ink.rightEdges[0];
  OffsetGlyphInk(ink, -origin.x, -origin.y);
  return true;
}

// Draws the glyph into the raster so that `area` (glyph coordinates) covers it, and scans it.
// The area widens to the whole raster, which may be larger than asked for.
bool RasteriseGlyphInk(GlyphInk& ink, const CFontSpec& spec, char16_t code, CRect& area) {
  CMonochromeBitmap& raster = EnsureInkRaster(area.Width(), area.Height());
  area.right = area.left + raster.GetWidth();
  area.bottom = area.top + raster.GetHeight();
  const CPoint origin(-area.left, -area.top);
  // White is bit 0: clearing the memory is the canvas's white fill, without its pixel-by-pixel
  // colour matching.
  std::memset(raster.GetPixelMemory(), 0, static_cast<size_t>(raster.GetStride()) * raster.GetHeight());
  {
    CBitmapCanvas canvas(raster);
    const CEncodedString run(code, IdentityEncoding());
    canvas.DrawText(origin, run, spec, BlackColor());
    ink.advance = canvas.GetTextWidth(run, spec);
  }
  return ScanInk(raster, origin, ink);
}

void MeasureGlyphInkAtSize(GlyphInk& ink, const CFontSpec& spec, char16_t code) {
  CRect area;
  spec.GetMaxGlyphBounds(area);
  // The device font of a size below 1 would be the platform's default size, not an empty one.
  if (spec.size < 1 || area.Width() <= 0 || area.Height() <= 0) {
    ink.advance = 0;
    SetBlank(ink);
    return;
  }
  for (int step = 0;; ++step) {
    if (!RasteriseGlyphInk(ink, spec, code, area)) {
      SetBlank(ink);
      return;
    }
    // Ink on an edge of the area may have been cut there.
    const bool left = ink.box.left <= area.left, top = ink.box.top <= area.top;
    const bool bottom = ink.box.bottom >= area.bottom, right = ink.box.right >= area.right;
    if (!(left || top || bottom || right) || step == kMaxGrowthSteps) return;
    area = CRect(area.left - (left ? kGrowth : 0), area.top - (top ? kGrowth : 0), area.right + (right ? kGrowth : 0),
                 area.bottom + (bottom ? kGrowth : 0));
  }
}

bool IsSymbolFace(const CSystemFont* font) {
  if (!font) return false;
  const char* face = font->GetFaceName().GetText();
  return std::strcmp(face, "Symbol") == 0 || std::strcmp(face, "Standard Symbols PS") == 0;
}

}  // namespace

GlyphInk MeasureGlyphInk(const CFontSpec& spec, char16_t code) {
  GlyphInk ink;
  ink.spec = spec;
  ink.code = code;
  if (spec.size > kMaxMeasuredSize) {
    CFontSpec measured = spec;
    measured.size = kMaxMeasuredSize;
    MeasureGlyphInkAtSize(ink, measured, code);
    ScaleGlyphInk(ink, spec.size, kMaxMeasuredSize);
  } else {
    MeasureGlyphInkAtSize(ink, spec, code);
  }
  // Standard Symbols PS has the Symbol face's metrics, so it takes the same correction.
  if (code == 0x2202 && IsSymbolFace(spec.font)) ink.advance += std::max(ink.advance * 10 / 100, 1);
  return ink;
}

const GlyphInk& LookupGlyphInk(const CFontSpec& spec, char16_t code, int32_t /*resolution*/) {
  auto& cache = InkCache();
  const SInkKey key{spec, code};
  if (const GlyphInk* found = cache.Find(key)) return *found;
  GlyphInk ink = MeasureGlyphInk(spec, code);
  ++g_measurements;
  return cache.Insert(key, std::move(ink));
}

size_t GetCachedGlyphInkCount() { return InkCache().GetCount(); }

uint64_t GetGlyphInkMeasurementCount() { return g_measurements; }

}  // namespace Ulvo
