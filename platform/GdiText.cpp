// platform/GdiText.cpp: text of the GDI stand-in over FreeType: character-to-glyph mapping,
// hinted outlines and advances loaded once per process and shared by all fonts of a face and
// size, synthetic bold and italic, and glyphs rasterised into the clipped surface (grey coverage
// spans, kept per glyph and thresholded where the target or the font asks for no
// antialiasing). Advances are whole pixels, as GDI's are, and no kerning is applied.

#include "platform/internal/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include FT_OUTLINE_H

namespace Platform::Gdi {

/// One loaded glyph: its hinted outline and advance at one size, and the coverage its outline
/// rasterises to, recorded on first draw.
struct SLoadedGlyph {
  using SSpan = CSurface::SCoverage;

  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> contours;
  int advance = 0;  ///< pixels
  FT_BBox box{0, 0, 0, 0};
  /// Spans of the whole ink box, once rasterised; guarded by the glyph store's lock.
  mutable std::vector<SSpan> spans;
  mutable FT_BBox spanBox{0, 0, 0, 0};  ///< holds every span (maxima exclusive)
  mutable bool rasterised = false;

  /// The ink box in whole pixels (x to the right, y up from the origin); all 0 for a glyph
  /// without an outline.
  FT_BBox PixelBox() const {
    if (points.empty()) return FT_BBox{0, 0, 0, 0};
    return FT_BBox{box.xMin >> 6, box.yMin >> 6, (box.xMax + 63) >> 6, (box.yMax + 63) >> 6};
  }
};

/// The glyphs a font has asked for, per rendering mode (0 grey, 1 monochrome hinting). The
/// glyphs themselves are shared by every font of the same face, size and synthetic style.
class CGlyphCache {
 public:
  using SGlyph = SLoadedGlyph;

  static constexpr size_t kMaxGlyphs = 4096;

  const SGlyph& Glyph(CFontObject& font, uint32_t glyph, bool mono);
  uint32_t GlyphOfChar(CFontObject& font, uint32_t code, bool bytes);

 private:
  std::unordered_map<uint32_t, std::shared_ptr<const SGlyph>> m_glyphs[2];
  std::unordered_map<uint32_t, uint32_t> m_chars[2];  ///< [bytes]
};

namespace {

// Code page 1252 at 0x80-0x9F, the part where it differs from Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

struct SCharSize {
  FT_F26Dot6 width;
  FT_F26Dot6 height;
};

SCharSize CharSize(const CFontObject& font) {
  FT_F26Dot6 height = static_cast<FT_F26Dot6>(font.ppem) * 64;
  FT_F26Dot6 width = static_cast<FT_F26Dot6>(std::lround(font.ppem * font.xScale * 64));
  return {std::max<FT_F26Dot6>(width, 64), height};
}

// What decides a loaded glyph. The face is named by its address: each entry keeps its face
// open, so no other face can take that address while the entry lasts.
struct SGlyphKey {
  const CFreeTypeFace* face;
  FT_F26Dot6 width;
  FT_F26Dot6 height;
  uint32_t glyph;
  unsigned style;  ///< monochrome hinting, synthetic bold, synthetic italic

  bool operator==(const SGlyphKey&) const = default;
};

struct SGlyphKeyHash {
  size_t operator()(const SGlyphKey& k) const {
    size_t h = std::hash<const void*>()(k.face);
    for (uint64_t part : {static_cast<uint64_t>(k.width), static_cast<uint64_t>(k.height), uint64_t{k.glyph} << 3 | k.style})
      h = (h ^ part) * 0x100000001B3ull;
    return h;
  }
};

// The glyphs loaded so far in the process, so that the fonts made for each new element load
// and hint none again. One lock covers the map, the FreeType loads and the recorded coverage.
struct SGlyphStore {
  struct SEntry {
    std::shared_ptr<CFreeTypeFace> face;
    std::shared_ptr<const SLoadedGlyph> glyph;
  };
  static constexpr size_t kMaxGlyphs = 8192;
  std::mutex lock;
  std::unordered_map<SGlyphKey, SEntry, SGlyphKeyHash> glyphs;
};

SGlyphStore& GlyphStore() {
  // Never freed: nothing at exit needs its faces closed.
  static SGlyphStore* store = new SGlyphStore;
  return *store;
}

// The glyph at the font's size, loaded unless some font of the same face and size has it;
// null when it cannot be loaded.
std::shared_ptr<const SLoadedGlyph> LoadGlyph(CFontObject& font, uint32_t glyph, bool mono) {
  FT_Face face = font.FreeTypeFace();
  if (!face) return nullptr;
  SCharSize size = CharSize(font);
  SGlyphKey key{font.freeType.get(), size.width, size.height, glyph,
                (mono ? 1u : 0u) | (font.syntheticBold ? 2u : 0u) | (font.syntheticItalic ? 4u : 0u)};
  SGlyphStore& store = GlyphStore();
  std::lock_guard<std::mutex> hold(store.lock);
  auto found = store.glyphs.find(key);
  if (found != store.glyphs.end()) return found->second.glyph;
  if (!font.freeType->SetCharSize(size.width, size.height, mono)) return nullptr;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, glyph, flags) != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
    return nullptr;
  FT_GlyphSlot slot = face->glyph;
  auto g = std::make_shared<SLoadedGlyph>();
  FT_Pos advance = slot->advance.x;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline& o = slot->outline;
    if (font.syntheticBold) {
      // As FreeType's own emboldening: a 24th of the em, added to the advance too.
      FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
      FT_Outline_Embolden(&o, strength);
      advance += strength;
    }
    if (font.syntheticItalic) {
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // a slant of about 12 degrees
      FT_Outline_Transform(&o, &shear);
    }
    g->points.assign(o.points, o.points + o.n_points);
    g->tags.assign(o.tags, o.tags + o.n_points);
    g->contours.assign(o.contours, o.contours + o.n_contours);
    FT_Outline_Get_CBox(&o, &g->box);
  }
  g->advance = static_cast<int>((advance + 32) >> 6);
  if (store.glyphs.size() >= SGlyphStore::kMaxGlyphs) store.glyphs.clear();
  store.glyphs.emplace(key, SGlyphStore::SEntry{font.freeType, g});
  return g;
}

bool IsMono(const CFontObject& font, const CBitmapObject& target) {
  return target.bitsPerPixel == 1 || font.logFont.lfQuality == NONANTIALIASED_QUALITY;
}

// Codes and glyphs of the runs drawn and measured, mostly a character or two.
using CCodes = TInlineList<uint32_t, 16>;

// The glyphs and pen advances of a run of codes.
struct SRun {
  CCodes glyphs;
  int width = 0;
};

SRun LayOut(CFontObject& font, const uint32_t* codes, size_t count, bool bytes, bool mono) {
  SRun run;
  CGlyphCache& cache = font.Glyphs();
  for (size_t i = 0; i < count; ++i) {
    uint32_t glyph = cache.GlyphOfChar(font, codes[i], bytes);
    run.glyphs.push_back(glyph);
    run.width += cache.Glyph(font, glyph, mono).advance;
  }
  return run;
}

CCodes Codes(const char* text, int count) {
  CCodes out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>(text[i]));
  return out;
}

CCodes Codes(const WCHAR* text, int count) {
  CCodes out;
  for (int i = 0; i < count; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

struct SSpanTarget {
  CSurface* surface;
  int penX;
  int baseline;
  COLORREF colour;
  bool mono;

  void Blend(int y, int x, int len, int coverage) const {
    int row = baseline - y - 1;  // FreeType's rows grow upwards
    surface->BlendSpan(row, penX + x, penX + x + len, colour, CSurface::CoverageLevel(coverage, mono));
  }
};

void DrawSpans(int y, int count, const FT_Span* spans, void* user) {
  auto& t = *static_cast<SSpanTarget*>(user);
  for (int i = 0; i < count; ++i) t.Blend(y, spans[i].x, spans[i].len, spans[i].coverage);
}

void RecordSpans(int y, int count, const FT_Span* spans, void* user) {
  auto& out = *static_cast<std::vector<SLoadedGlyph::SSpan>*>(user);
  for (int i = 0; i < count; ++i) out.push_back({y, spans[i].x, spans[i].len, spans[i].coverage});
}

void Rasterise(const SLoadedGlyph& g, const FT_BBox& clip, FT_SpanFunc spans, void* user) {
  FT_Outline outline{};
  outline.n_points = static_cast<short>(g.points.size());
  outline.n_contours = static_cast<short>(g.contours.size());
  outline.points = const_cast<FT_Vector*>(g.points.data());
  outline.tags = const_cast<char*>(g.tags.data());
  outline.contours = const_cast<short*>(g.contours.data());
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = spans;
  params.user = user;
  params.clip_box = clip;
  FT_Outline_Render(FreeTypeLibrary(), &outline, &params);
}

// Glyphs up to this many pixels a side keep their coverage, drawn again by replaying it: the
// rasteriser's coverage of a pixel does not depend on the clip box, only which pixels it gives.
constexpr FT_Pos kMaxRecordedSide = 256;

// Whether the glyph's coverage of its whole ink box is recorded, recording it on first use.
bool HasCoverage(const SLoadedGlyph& g) {
  FT_BBox ink = g.PixelBox();
  if (ink.xMax - ink.xMin > kMaxRecordedSide || ink.yMax - ink.yMin > kMaxRecordedSide) return false;
  std::lock_guard<std::mutex> hold(GlyphStore().lock);
  if (!g.rasterised) {
    Rasterise(g, ink, RecordSpans, &g.spans);
    g.spans.shrink_to_fit();
    if (!g.spans.empty()) g.spanBox = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const SLoadedGlyph::SSpan& span : g.spans)
      g.spanBox = {std::min<FT_Pos>(g.spanBox.xMin, span.x), std::min<FT_Pos>(g.spanBox.yMin, span.y),
                   std::max<FT_Pos>(g.spanBox.xMax, span.x + span.len), std::max<FT_Pos>(g.spanBox.yMax, span.y + 1)};
    g.rasterised = true;
  }
  return true;
}

// Rasterises one glyph with its origin at device (penX, baseline), clipped to the surface.
void RenderGlyph(CSurface& surface, const SLoadedGlyph& g, int penX, int baseline, COLORREF colour, bool mono) {
  if (g.points.empty() || !FreeTypeLibrary()) return;
  const RECT& bounds = surface.Bounds();
  // The clip box in the glyph's own coordinates (y up from the baseline, whole pixels).
  FT_BBox ink = g.PixelBox();
  FT_BBox clip{std::max<FT_Pos>(ink.xMin, bounds.left - penX), std::max<FT_Pos>(ink.yMin, baseline - bounds.bottom),
               std::min<FT_Pos>(ink.xMax, bounds.right - penX), std::min<FT_Pos>(ink.yMax, baseline - bounds.top)};
  if (clip.xMin >= clip.xMax || clip.yMin >= clip.yMax) return;
  if (HasCoverage(g)) {
    surface.BlendCoverage(g.spans, g.spanBox, penX, baseline, colour, mono);
    return;
  }
  SSpanTarget target{&surface, penX, baseline, colour, mono};
  Rasterise(g, clip, DrawSpans, &target);
}

}  // namespace

uint32_t CGlyphCache::GlyphOfChar(CFontObject& font, uint32_t code, bool bytes) {
  auto& known = m_chars[bytes ? 1 : 0];
  auto found = known.find(code);
  if (found != known.end()) return found->second;
  FT_Face face = font.FreeTypeFace();
  uint32_t glyph = 0;
  if (face) {
    bool symbol = font.face && font.face->symbolEncoded;
    uint32_t unicode = code;
    if (bytes && !symbol && code >= 0x80 && code < 0xA0) unicode = kCp1252High[code - 0x80];
    if ((!bytes || !symbol) && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) glyph = FT_Get_Char_Index(face, unicode);
    // Symbol fonts take their codes in the private-use row or as they stand.
    if (glyph == 0 && code < 0x100) {
      if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
        glyph = FT_Get_Char_Index(face, 0xF000 + code);
        if (glyph == 0) glyph = FT_Get_Char_Index(face, code);
      } else if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM) == 0) {
        glyph = FT_Get_Char_Index(face, code);
      }
    }
    if (glyph == 0 && bytes && symbol && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
      glyph = FT_Get_Char_Index(face, code);
  }
  if (known.size() >= kMaxGlyphs) known.clear();
  known.emplace(code, glyph);
  return glyph;
}

const CGlyphCache::SGlyph& CGlyphCache::Glyph(CFontObject& font, uint32_t glyph, bool mono) {
  static const SGlyph kEmpty;
  auto& cache = m_glyphs[mono ? 1 : 0];
  auto found = cache.find(glyph);
  if (found != cache.end()) return *found->second;
  std::shared_ptr<const SGlyph> loaded = LoadGlyph(font, glyph, mono);
  if (!loaded) return kEmpty;
  if (cache.size() >= kMaxGlyphs) cache.clear();
  return *cache.emplace(glyph, std::move(loaded)).first->second;
}

CFontObject::CFontObject() = default;
CFontObject::CFontObject(const LOGFONTA& request) : logFont(request), m_mapped(false) {
  logFont.lfFaceName[LF_FACESIZE - 1] = 0;
}
CFontObject::~CFontObject() = default;

CGlyphCache& CFontObject::Glyphs() {
  if (!glyphs) glyphs = std::make_unique<CGlyphCache>();
  return *glyphs;
}

namespace {

BOOL DrawText(HDC hdc, int x, int y, const CCodes& codes, bool bytes) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  CFontObject& font = dc->state.font->Realised();
  CSurface surface(*dc);
  bool mono = IsMono(font, surface.Bitmap());
  SRun run = LayOut(font, codes.data(), codes.size(), bytes, mono);
  UINT align = dc->state.textAlign;
  if (align & TA_UPDATECP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  const TEXTMETRICA& tm = font.metrics;
  if ((align & TA_CENTER) == TA_CENTER) x -= run.width / 2;
  else if (align & TA_RIGHT) x -= run.width;
  int baseline = (align & TA_BASELINE) == TA_BASELINE ? y : (align & TA_BOTTOM) ? y - tm.tmDescent : y + tm.tmAscent;
  int penX = x + surface.OffsetX(), base = baseline + surface.OffsetY();
  if (dc->state.bkMode == OPAQUE)
    for (int row = base - tm.tmAscent; row < base + tm.tmDescent; ++row)
      surface.FillSpan(row, penX, penX + run.width, dc->state.bkColor);
  if (!surface.IsEmpty()) {
    for (uint32_t glyph : run.glyphs) {
      const CGlyphCache::SGlyph& g = font.Glyphs().Glyph(font, glyph, mono);
      RenderGlyph(surface, g, penX, base, dc->state.textColor, mono);
      penX += g.advance;
    }
  }
  if (align & TA_UPDATECP) dc->state.position.x += (align & TA_RIGHT) ? -run.width : run.width;
  return 1;
}

BOOL Extent(HDC hdc, const CCodes& codes, bool bytes, SIZE* size) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !size) return 0;
  CFontObject& font = dc->state.font->Realised();
  SRun run = LayOut(font, codes.data(), codes.size(), bytes, IsMono(font, *dc->state.bitmap));
  *size = {run.width, font.metrics.tmHeight};
  return 1;
}

}  // namespace
}  // namespace Platform::Gdi

using namespace Platform::Gdi;

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count) {
  if (!text && count > 0) return 0;
  return DrawText(hdc, x, y, Codes(text, std::max(0, count)), true);
}

BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count) {
  if (!text && count > 0) return 0;
  return DrawText(hdc, x, y, Codes(text, std::max(0, count)), false);
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size) {
  if (!text && count > 0) return 0;
  return Extent(hdc, Codes(text, std::max(0, count)), true, size);
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size) {
  if (!text && count > 0) return 0;
  return Extent(hdc, Codes(text, std::max(0, count)), false, size);
}

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* widths) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !widths || last < first || last - first > 0xFFFF) return 0;
  CFontObject& font = dc->state.font->Realised();
  bool mono = IsMono(font, *dc->state.bitmap);
  CGlyphCache& cache = font.Glyphs();
  for (UINT c = first; c <= last; ++c) {
    const CGlyphCache::SGlyph& g = cache.Glyph(font, cache.GlyphOfChar(font, c, false), mono);
    FT_BBox ink = g.PixelBox();
    int a = static_cast<int>(ink.xMin), b = static_cast<int>(ink.xMax - ink.xMin);
    widths[c - first] = {a, static_cast<UINT>(b), g.advance - a - b};
  }
  return 1;
}

DWORD GetGlyphOutlineW(HDC hdc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                       const MAT2*) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !metrics || (format != GGO_METRICS && format != GGO_BITMAP && format != GGO_GRAY8_BITMAP)) return GDI_ERROR;
  CFontObject& font = dc->state.font->Realised();
  bool mono = format == GGO_BITMAP || IsMono(font, *dc->state.bitmap);
  CGlyphCache& cache = font.Glyphs();
  const CGlyphCache::SGlyph& g = cache.Glyph(font, cache.GlyphOfChar(font, character, false), mono);
  FT_BBox ink = g.PixelBox();
  int left = static_cast<int>(ink.xMin), right = static_cast<int>(ink.xMax);
  int bottom = static_cast<int>(ink.yMin), top = static_cast<int>(ink.yMax);
  int w = std::max(1, right - left), h = std::max(1, top - bottom);
  *metrics = {static_cast<UINT>(w), static_cast<UINT>(h), {left, top}, static_cast<short>(g.advance), 0};
  if (format == GGO_METRICS) return 0;
  int stride = format == GGO_BITMAP ? ((w + 31) / 32) * 4 : ((w + 3) / 4) * 4;
  DWORD needed = static_cast<DWORD>(stride) * static_cast<DWORD>(h);
  if (g.points.empty()) return 0;
  if (!buffer || size == 0) return needed;
  if (size < needed) return GDI_ERROR;
  // Render into a grey bitmap of the glyph's box, then pack it.
  auto bitmap = std::make_unique<CBitmapObject>();
  bitmap->width = w;
  bitmap->height = h;
  bitmap->bitsPerPixel = 24;
  bitmap->stride = ((w * 3 + 3) / 4) * 4;
  bitmap->owned = std::make_unique<uint8_t[]>(static_cast<size_t>(bitmap->stride) * h);
  bitmap->pixels = bitmap->owned.get();
  CDeviceContext scratch;
  scratch.state.bitmap = bitmap.get();
  CSurface surface(scratch);
  RenderGlyph(surface, g, -left, top, RGB(255, 255, 255), mono);
  auto* out = static_cast<uint8_t*>(buffer);
  std::memset(out, 0, needed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int level = bitmap->pixels[static_cast<size_t>(y) * bitmap->stride + 3 * x];
      if (format == GGO_BITMAP) {
        if (level >= 128) out[y * stride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else {
        out[y * stride + x] = static_cast<uint8_t>((level * 64 + 127) / 255);
      }
    }
  return needed;
}
