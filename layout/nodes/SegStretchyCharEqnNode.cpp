// layout/nodes/SegStretchyCharEqnNode.cpp: the glyph-based stretchy character: the first of its
// sizes that reaches the span, its glyph scaled to the span, or first, extender, middle and last
// pieces from a font that holds them all, and the drawing of the pieces with extenders filling
// the gaps.

#include "layout/nodes/StretchyCharEqnNode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/internal/FontKeyedCache.h"
#include "layout/nodes/StretchyTables.h"
#include "layout/nodes/StrokeTemplates.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Color.h"

namespace {

namespace RA = RenderAttr;
namespace SF = StretchFlag;
using Ulvo::CSystemFont;

/// Scaled glyphs stop at the largest font size a node can have.
constexpr int64_t kMaxScaledSize = 16384;
constexpr int32_t kMaxExtenders = 1 << 20;

int32_t Clamp(int64_t v) { return ClampLength(v); }

/// Canvas positions: the node's box may lie further out than any one length reaches.
int32_t CanvasCoord(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

/// Installed faces found by name once per font list; null where one is missing.
template <size_t N>
class CNamedFaces {
 public:
  explicit CNamedFaces(const std::array<const char*, N>& names) : m_names(names) {}

  std::array<CSystemFont*, N> Get() {
    // Images may be drawn on more than one thread.
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_watch.Moved()) m_found = false;
    if (!m_found) {
      const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
      for (size_t i = 0; i < N; ++i) m_faces[i] = list.FindByName(m_names[i]);
      m_found = true;
    }
    return m_faces;
  }

 private:
  std::array<const char*, N> m_names;
  std::array<CSystemFont*, N> m_faces{};
  Ulvo::CFontListWatch m_watch;
  bool m_found = false;
  std::mutex m_guard;
};

/// The faces that hold pieces other fonts lack.
std::array<CSystemFont*, 3> StixPieceFaces() {
  static CNamedFaces<3> faces({"STIXGeneral", "STIXSizeOneSym", "STIXNonUnicode"});
  return faces.Get();
}

/// The faces of the larger sizes of fences, smallest first.
std::array<CSystemFont*, 5> StixSizeFaces() {
  static CNamedFaces<5> faces(
      {"STIXSizeOneSym", "STIXSizeTwoSym", "STIXSizeThreeSym", "STIXSizeFourSym", "STIXSizeFiveSym"});
  return faces.Get();
}

/// A glyph's height in thousandths of a pixel as its outline draws it large: the edges of a
/// small glyph snap to pixels, which can cost a size that fits its place the pixel or two that
/// decides.
int64_t OutlineHeight(const Ulvo::CFontSpec& spec, char16_t code, int32_t dpi) {
  constexpr int32_t kLargeSize = 128;
  if (spec.size <= 0) return 0;
  Ulvo::CFontSpec large = spec;
  large.size = std::max(spec.size, kLargeSize);
  const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(large, code, dpi);
  return (int64_t{ink.box.bottom} - ink.box.top) * spec.size * 1000 / large.size;
}

/// The heights a glyph can take, smallest first: its own, then those of the faces of sizes that
/// hold its code or the code's Unicode original.
struct SSizeLadder {
  struct SStep {
    CSystemFont* face;  ///< null for the glyph's own
    char16_t code;
    int64_t height;  ///< thousandths of a pixel
  };
  std::array<SStep, 6> steps{};
  size_t count = 0;
};

struct SSizeLadderKey {
  Ulvo::CFontSpec spec;
  char16_t drawn = 0;
  char16_t code = 0;
  friend bool operator==(const SSizeLadderKey&, const SSizeLadderKey&) = default;
};

/// Each stretch of a fence asks again: a few glyphs' ladders are kept. Layout runs on one
/// thread.
const SSizeLadder& SizeLadder(const Ulvo::CFontSpec& spec, char16_t drawn, char16_t code, int32_t dpi) {
  static Ulvo::TFontKeyedRing<SSizeLadderKey, SSizeLadder, 16> ladders;
  const SSizeLadderKey key{spec, drawn, code};
  int32_t slot = ladders.FindSlot(key);
  if (slot >= 0) return ladders.GetAt(slot);
  SSizeLadder ladder;
  ladder.steps[ladder.count++] = {nullptr, drawn, OutlineHeight(spec, drawn, dpi)};
  const uint32_t original = Ulvo::MapPUAToUnicode(code);
  const char16_t codes[2] = {code, original <= 0xFFFF ? static_cast<char16_t>(original) : code};
  for (CSystemFont* face : StixSizeFaces()) {
    if (face == nullptr) continue;
    for (char16_t c : codes) {
      if (!Ulvo::HasGlyph(*face, c)) continue;
      ladder.steps[ladder.count++] = {face, c, OutlineHeight(Ulvo::CFontSpec(face, spec.size, 0, 0, 0), c, dpi)};
      break;
    }
  }
  return ladders.GetAt(ladders.Insert(key, ladder));
}

/// The ink extent of a glyph along the main axis (x when horizontal) and across it.
struct SInkExtent {
  int32_t t = 0, b = 0, c0 = 0, c1 = 0, advance = 0;
};

SInkExtent ExtentOf(const Ulvo::GlyphInk& ink, bool horizontal) {
  if (horizontal) return {ink.box.left, ink.box.right, ink.box.top, ink.box.bottom, ink.advance};
  return {ink.box.top, ink.box.bottom, ink.box.left, ink.box.right, ink.advance};
}

}  // namespace

CSegStretchyCharEqnNode::CSegStretchyCharEqnNode(CharFontInfo info, int32_t level, const StretchyPieceRecord* record,
                                                 uint32_t factoryFlags, int32_t sizePercent)
    : CBaseStretchyCharEqnNode(std::move(info), level),
      m_record(record),
      m_factoryFlags(factoryFlags & 0xFFFF),
      m_sizePercent(sizePercent) {}

uint16_t CSegStretchyCharEqnNode::GetInitialFlags() const {
  return m_record != nullptr ? static_cast<uint16_t>(m_record->flags) : 23;
}

void CSegStretchyCharEqnNode::ResetAssembly(bool, uint16_t) {
  m_assembled = false;
  m_drawnFence = false;
  // Back to the glyph in its own place: a size, scale or shift given up must not reach the
  // drawing.
  RestoreGlyph();
  m_offset = 0;
}

void CSegStretchyCharEqnNode::KeepGlyph() {
  if (m_changed) return;
  m_glyphCode = m_drawnCode;
  m_glyphSpec = m_spec;
  m_changed = true;
}

void CSegStretchyCharEqnNode::RestoreGlyph() {
  if (!m_changed) return;
  m_drawnCode = m_glyphCode;
  m_spec = m_glyphSpec;
  m_changed = false;
  m_sizeVariant = false;
}

int32_t CSegStretchyCharEqnNode::GetOverlapStep() const {
  const uint32_t dpi = GetDpi();
  return dpi > 150 ? static_cast<int32_t>(dpi / 144) : 1;
}

int32_t CSegStretchyCharEqnNode::ScaleSpacing(int32_t dy) const {
  if (!IsIntegral()) return 0;
  if (m_assembled) return Ulvo::MulDivRound(dy, 10, 100);
  return bottom != top ? CFontCharEqnNode::ScaleSpacing(dy) : 0;
}

CSystemFont* CSegStretchyCharEqnNode::PieceFontFor(char16_t code, CSystemFont* font, char16_t& drawn) {
  drawn = code;
  if (font == nullptr) return nullptr;
  if (Ulvo::HasGlyph(*font, code)) return font;
  const std::array<CSystemFont*, 3> faces = StixPieceFaces();
  if (std::find(faces.begin(), faces.end(), font) == faces.end()) return nullptr;
  // The STIX faces hold the symbol font's private-use pieces under their Unicode originals.
  const uint32_t original = Ulvo::MapPUAToUnicode(code);
  for (int i = 0; i < 3; ++i) {
    if (faces[i] == nullptr) continue;
    if (Ulvo::HasGlyph(*faces[i], code)) return faces[i];
    if (original != code && original <= 0xFFFF && Ulvo::HasGlyph(*faces[i], static_cast<char16_t>(original))) {
      drawn = static_cast<char16_t>(original);
      return faces[i];
    }
  }
  return nullptr;
}

bool CSegStretchyCharEqnNode::FontHasAllPieces(CSystemFont* font, const StretchyPieceRecord& record) {
  return StretchyRecordHasAllPieces(record, [font](char16_t code) {
    char16_t drawn = 0;
    return PieceFontFor(code, font, drawn) != nullptr;
  });
}

CSystemFont* CSegStretchyCharEqnNode::FindPieceFontForRecord(const StretchyPieceRecord& record) {
  const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  const auto mapping = [&list](char16_t code) -> CSystemFont* {
    if (CSystemFont* f = list.FindFontForChar(code)) return f;
    const uint32_t original = Ulvo::MapPUAToUnicode(code);
    return original != code && original <= 0xFFFF ? list.FindFontForChar(static_cast<char16_t>(original)) : nullptr;
  };
  CSystemFont* f = mapping(record.extender);
  if (f == nullptr) return nullptr;
  if (FontHasAllPieces(f, record)) return f;
  const char16_t other = record.first != 0 ? record.first : record.last;
  if (other == 0) return nullptr;
  CSystemFont* g = mapping(other);
  if (g == nullptr || g == f || !FontHasAllPieces(g, record)) return nullptr;
  return g;
}

CSystemFont* CSegStretchyCharEqnNode::FindPieceFont(CSystemFont* preferred) {
  if (m_record == nullptr) return nullptr;
  if (const StretchyPieceRecord* complete = FindInFallbackChain(
          m_record, [&](const StretchyPieceRecord& r) { return FontHasAllPieces(preferred, r); })) {
    m_record = complete;
    return preferred;
  }
  CSystemFont* found = nullptr;
  if (const StretchyPieceRecord* r = FindInFallbackChain(m_record, [&](const StretchyPieceRecord& rec) {
        found = FindPieceFontForRecord(rec);
        return found != nullptr;
      })) {
    m_record = r;
    return found;
  }
  return nullptr;
}

void CSegStretchyCharEqnNode::Assemble(SStretchSpan horizontalSpan, SStretchSpan verticalSpan) {
  const bool horizontal = (m_flags & SF::kHorizontal) != 0;
  const SStretchSpan span = horizontal ? horizontalSpan : verticalSpan;
  const int64_t length = span.Length();
  const int64_t size = GetFontSize();
  const bool pieces = HasPieces();
  m_drawnFence = false;
  // As a typesetter picks a delimiter: the first size that reaches, and only pieces are cut to
  // the exact length.
  if (!horizontal && TakesSizes() && TakeSize(GetSizeTarget(), verticalSpan)) return;
  RestoreGlyph();
  const bool scale = !pieces || (!m_assembled && length <= size * m_record->threshold / 100);
  // A parenthesis set over or under is its glyph until it is drawn: scaled sideways, its stroke
  // would thicken with the span.
  const bool keepsShape = horizontal && m_record != nullptr &&
                          GetHorizontalFenceShape(*m_record).shape == EHorizontalFence::kParenthesis;
  if (scale && !keepsShape) {
    ScaleGlyph(horizontal, length, verticalSpan);
  } else if (!AssemblePieces(horizontal, span) && !(horizontal && SetDrawnFenceBox(span))) {
    SetStretchedBoxFromInk();
  }
}

bool CSegStretchyCharEqnNode::SetDrawnFenceBox(SStretchSpan span) {
  if (m_record == nullptr) return false;
  const SHorizontalFenceShape fence = GetHorizontalFenceShape(*m_record);
  const EHorizontalFence shape = fence.shape;
  if (shape == EHorizontalFence::kNone) return false;
  const Ulvo::GlyphInk& ink = GetInk();
  // Paired arrows and parentheses keep their glyph until the span, with its overhang, is half as
  // wide again: strokes drawn as short as a letter would crowd.
  const bool keepsGlyph = shape == EHorizontalFence::kPairedArrows || shape == EHorizontalFence::kPairedHarpoons ||
                          shape == EHorizontalFence::kParenthesis;
  const int64_t inkWidth = int64_t{ink.box.right} - ink.box.left;
  if (keepsGlyph && span.Length() <= inkWidth + inkWidth / 2) return false;
  m_assembled = false;
  m_drawnFence = true;
  int32_t inkTop = ink.box.top, inkBottom = ink.box.bottom;
  // A parenthesis is a quarter of an em deep at least, so that its ends show as it widens; it
  // grows away from what it covers.
  const int32_t depth = GetFontSize() / 4;
  if (shape == EHorizontalFence::kParenthesis && inkBottom - inkTop < depth) {
    if (fence.over) {
      inkTop = inkBottom - depth;
    } else {
      inkBottom = inkTop + depth;
    }
  }
  SetBox({span.start, inkTop, span.end, inkBottom});
  SetOrigin(span.start, 0);
  advance = Clamp(span.Length());
  return true;
}

void CSegStretchyCharEqnNode::ScaleGlyph(bool horizontal, int64_t length, SStretchSpan vertical) {
  m_assembled = false;
  m_drawnFence = false;
  m_offset = 0;
  if (m_spec.font == nullptr) return;
  const SInkExtent ink = ExtentOf(GetInk(), horizontal);
  const int64_t extent = int64_t{ink.b} - ink.t;
  // A glyph without ink keeps its box.
  if (extent <= 0) return;
  KeepGlyph();
  const int64_t factor = std::min<int64_t>(std::max<int64_t>(length, 0) * 100 / extent, kMaxScaledSize * 100);
  m_spec.size = static_cast<int32_t>(std::clamp<int64_t>(factor * m_spec.size / 100, 1, kMaxScaledSize));
  m_spec.stretch = horizontal ? m_sizePercent : -m_sizePercent;
  SetBoxFromInk();
  if (!horizontal) CentreOn(vertical);
}

void CSegStretchyCharEqnNode::CentreOn(SStretchSpan vertical) {
  m_offset = Clamp((int64_t{vertical.start} + vertical.end) / 2 - (int64_t{top} + bottom) / 2);
  SetBox({left, Clamp(int64_t{top} + m_offset), right, Clamp(int64_t{bottom} + m_offset)});
}

bool CSegStretchyCharEqnNode::HasPieces() const {
  return m_record != nullptr && (m_factoryFlags & StretchyFactoryFlag::kAssemble) != 0;
}

bool CSegStretchyCharEqnNode::TakesSizes() const { return HasPieces() && !m_assembled && m_spec.font != nullptr; }

bool CSegStretchyCharEqnNode::GrowsFor(const CSizingInfo& request, bool taller) {
  // The glyph is measured as its larger sizes are: a glyph off the axis reaches only its own
  // ink, short of the room its target makes about the axis.
  if (!TakesSizes() || IsOwnRequest(request)) return CBaseStretchyCharEqnNode::GrowsFor(request, taller);
  // Beside a fence of its own size that holds the content, it is that fence's size.
  if (request.GetOwnSizeFence() == GetFontSize()) return false;
  const Ulvo::CFontSpec& spec = m_changed ? m_glyphSpec : m_spec;
  const char16_t code = m_changed ? m_glyphCode : m_drawnCode;
  const SSizeLadder& ladder = SizeLadder(spec, code, m_info.code, static_cast<int32_t>(GetDpi()));
  return ladder.steps[0].height < SizeTargetFor(request);
}

bool CSegStretchyCharEqnNode::TakeSize(int64_t length, SStretchSpan vertical) {
  RestoreGlyph();
  m_assembled = false;
  m_offset = 0;
  const SSizeLadder& ladder = SizeLadder(m_spec, m_drawnCode, m_info.code, static_cast<int32_t>(GetDpi()));
  // The rule is TeX's over boxes that reach past their ink; over ours, which are their ink, a
  // size it allows can leave what the fence encloses standing out of it. Its outline, centred
  // as it will be, must cover that ink but for a pixel at either end, the same for both fences
  // of a pair.
  const SStretchSpan ink = GetFencedInk();
  const int64_t middle = (int64_t{vertical.start} + vertical.end) * 1000;
  const auto reaches = [&](const SSizeLadder::SStep& step) {
    return step.height >= length &&
           (ink.Length() <= 0 || (middle - step.height <= (int64_t{ink.start} + 1) * 2000 &&
                                  middle + step.height >= (int64_t{ink.end} - 1) * 2000));
  };
  const SSizeLadder::SStep* step = std::find_if(ladder.steps.begin(), ladder.steps.begin() + ladder.count, reaches);
  if (step == ladder.steps.begin() + ladder.count) return false;
  if (step->face != nullptr) {
    KeepGlyph();
    m_spec = Ulvo::CFontSpec(step->face, m_spec.size, 0, 0, 0);
    m_drawnCode = step->code;
    m_sizeVariant = true;
  }
  SetBoxFromInk();
  CentreOn(vertical);
  KeepInkInside();
  return true;
}

void CSegStretchyCharEqnNode::KeepInkInside() {
  const SStretchSpan ink = GetEnclosedInk();
  if (ink.Length() <= 0) return;
  // A size covers what it must but for a pixel at either end, centred as its outline is; its
  // whole pixels can put both of them at one end. It moves toward that end as far as the other
  // keeps within a pixel, and no further than a sixteenth of an em, so that it still reads as on
  // the axis and beside its partner.
  const int64_t above = int64_t{top} - ink.start;
  const int64_t below = int64_t{ink.end} - bottom;
  const int64_t most = std::max(GetFontSize() / 16, 1);
  int64_t move = 0;
  if (below > 1) {
    move = std::min({below - 1, 1 - above, most});
  } else if (above > 1) {
    move = -std::min({above - 1, 1 - below, most});
  }
  if (move == 0 || (move > 0) != (below > 1)) return;
  m_offset = Clamp(int64_t{m_offset} + move);
  SetBox({left, Clamp(int64_t{top} + move), right, Clamp(int64_t{bottom} + move)});
}

bool CSegStretchyCharEqnNode::AssemblePieces(bool horizontal, SStretchSpan span) {
  CSystemFont* preferred = GetRenderAttr((m_flags & SF::kExtraFont) != 0 ? RA::ExtraFont : RA::SymbolFont).GetFont();
  CSystemFont* font = FindPieceFont(preferred);
  if (font == nullptr) return false;
  const int32_t size = GetFontSize();
  const char16_t codes[4] = {m_record->first, m_record->extender, m_record->middle, m_record->last};
  SInkExtent cross;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    m_pieces[i] = {};
    if (codes[i] == 0) continue;
    char16_t drawn = 0;
    CSystemFont* pieceFont = PieceFontFor(codes[i], font, drawn);
    if (pieceFont == nullptr) return false;
    m_pieces[i] = {drawn, Ulvo::CFontSpec(pieceFont, size, 0, 0, 0)};
    if (i == kExtenderPiece && codes[kFirstPiece] != 0) continue;
    const SInkExtent e =
        ExtentOf(Ulvo::LookupGlyphInk(m_pieces[i].spec, drawn, static_cast<int32_t>(GetDpi())), horizontal);
    if (!any) {
      cross = e;
      any = true;
    } else {
      cross.c0 = std::min(cross.c0, e.c0);
      cross.c1 = std::max(cross.c1, e.c1);
    }
  }
  if (horizontal) {
    SetBox({span.start, cross.c0, span.end, cross.c1});
    SetOrigin(span.start, 0);
    advance = Clamp(span.Length());
  } else {
    SetBox({cross.c0, span.start, cross.c1, span.end});
    SetOrigin(0, 0);
    advance = cross.advance;
  }
  m_assembled = true;
  return true;
}

void CSegStretchyCharEqnNode::SetStretchedBoxFromInk() {
  m_assembled = false;
  SetBoxFromInk();
  SetTarget(COutsideSizingInfo(*this, 3, *this));
}

namespace {

/// Draws pieces along the main axis of a node: y when vertical, x when horizontal.
class CPieceDrawer {
 public:
  CPieceDrawer(Ulvo::CCanvas& canvas, bool horizontal, int32_t cross, uint32_t color, uint32_t flags, int32_t dpi,
               void (*draw)(Ulvo::CCanvas&, Ulvo::CPoint, char16_t, const Ulvo::CFontSpec&, uint32_t, uint32_t))
      : m_canvas(canvas), m_horizontal(horizontal), m_cross(cross), m_color(color), m_flags(flags), m_dpi(dpi),
        m_draw(draw) {}

  SInkExtent Ink(const CSegStretchyCharEqnNode::SPiece& piece) const {
    return ExtentOf(Ulvo::LookupGlyphInk(piece.spec, piece.code, m_dpi), m_horizontal);
  }
  void Draw(const CSegStretchyCharEqnNode::SPiece& piece, int64_t main, const Ulvo::CFontSpec* spec = nullptr) {
    const int32_t at = CanvasCoord(main);
    const Ulvo::CPoint point = m_horizontal ? Ulvo::CPoint(at, m_cross) : Ulvo::CPoint(m_cross, at);
    m_draw(m_canvas, point, piece.code, spec ? *spec : piece.spec, m_color, m_flags);
  }
  bool Visible(int64_t from, int64_t to) const {
    const Ulvo::CRect r = m_horizontal ? Ulvo::CRect(CanvasCoord(from), INT32_MIN / 2, CanvasCoord(to), INT32_MAX / 2)
                                       : Ulvo::CRect(INT32_MIN / 2, CanvasCoord(from), INT32_MAX / 2, CanvasCoord(to));
    return m_canvas.IsRectVisible(r);
  }

 private:
  Ulvo::CCanvas& m_canvas;
  bool m_horizontal;
  int32_t m_cross;
  uint32_t m_color;
  uint32_t m_flags;
  int32_t m_dpi;
  void (*m_draw)(Ulvo::CCanvas&, Ulvo::CPoint, char16_t, const Ulvo::CFontSpec&, uint32_t, uint32_t);
};

/// The end of the run of k from `lo` up to `hi` for which `holds` is true.
template <class F>
int64_t PrefixEnd(int64_t lo, int64_t hi, F holds) {
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

/// Extenders from a position up to a limit, within a range they may overlap into.
struct SExtenderFiller {
  CPieceDrawer& drawer;
  const CSegStretchyCharEqnNode::SPiece& extender;
  int64_t p;
  bool horizontal;

  void Fill(int64_t a, int64_t rs, int64_t re, int64_t limit) {
    const SInkExtent ink = drawer.Ink(extender);
    const int64_t h = int64_t{ink.b} - ink.t;
    const int64_t q0 = a - p;
    if (q0 >= limit || h < 1) return;
    // An extender no longer than the overlap step would never advance: one scaled extender.
    bool scaledRest = h <= p;
    if (!scaledRest && q0 + h <= re) {
      // Extender k has its ink top at q0 + k * step. The whole ones end at the first that reaches
      // the limit (then nothing follows) or would pass the range end (then the last one below).
      const int64_t step = h - p;
      const int64_t toLimit = (limit - q0 + step - 1) / step;
      const int64_t toRange = (re - h - q0) / step + 1;
      const int64_t count = std::min(toLimit, toRange);
      const auto topOf = [&](int64_t k) { return q0 + k * step; };
      // Only those the clip shows are drawn, found by halving: huge spans stay cheap.
      const int64_t first = PrefixEnd(0, count, [&](int64_t k) { return !drawer.Visible(q0, topOf(k) + h); });
      const int64_t end =
          PrefixEnd(first, count, [&](int64_t k) { return drawer.Visible(topOf(k), topOf(count - 1) + h); });
      // On a canvas that shows everything, past a million the rest is one scaled extender.
      const int64_t last = std::min(end, first + kMaxExtenders);
      for (int64_t k = first; k < last; ++k) drawer.Draw(extender, topOf(k) - ink.t);
      if (last < end) {
        a = topOf(last) + p;
        rs = a;
        scaledRest = true;
      } else {
        if (toLimit <= toRange) return;
        a = topOf(count) + p;
      }
    }
    if (scaledRest || re - h < rs) {
      const int64_t s0 = (rs + a) / 2;
      const int64_t s1 = (re + limit) / 2;
      if (s0 >= s1) return;
      Ulvo::CFontSpec scaled = extender.spec;
      const int64_t percent = std::min<int64_t>((s1 - s0) * 100 / h, kMaxScaledSize * 100);
      scaled.stretch = static_cast<int32_t>(horizontal ? -percent : percent);
      drawer.Draw(extender, s0 - ink.t * (s1 - s0) / h, &scaled);
    } else {
      drawer.Draw(extender, re - h - ink.t);
    }
  }
};

}  // namespace

void CSegStretchyCharEqnNode::DrawFence(Ulvo::CCanvas& canvas) {
  const SHorizontalFenceShape shape = GetHorizontalFenceShape(*m_record);
  const Ulvo::CRGBColor colour(m_color);
  const int64_t t = std::max(GetRenderAttrPixels(RA::FenceBarThick), 1);
  const int64_t l = left, r = right, top_ = top, b = bottom;
  const int64_t h = std::max<int64_t>(b - top_, 1);
  const auto rect = [](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return Ulvo::CRect(CanvasCoord(x0), CanvasCoord(y0), CanvasCoord(x1), CanvasCoord(y1));
  };
  // An over fence opens towards the content below it.
  const bool over = shape.over;
  const Ulvo::CRect box = rect(l, top_, r, b);
  const int32_t w = static_cast<int32_t>(t);
  switch (shape.shape) {
    case EHorizontalFence::kBracket:
      DrawStrokeDrawing(canvas, HorizBracketDrawing(box, w, over), colour);
      break;
    case EHorizontalFence::kParenthesis:
      DrawStrokeDrawing(canvas, HorizParenthesisDrawing(box, w, over), colour);
      break;
    case EHorizontalFence::kPairedArrows:
    case EHorizontalFence::kPairedHarpoons:
      DrawStrokeDrawing(canvas, PairedArrowDrawing(box, w, shape.shape == EHorizontalFence::kPairedHarpoons, over),
                        colour);
      break;
    case EHorizontalFence::kBrace: {
      // Quadrants: 0 top right, 1 top left, 2 bottom left, 3 bottom right.
      const int64_t mid = (l + r) / 2;
      const int64_t yc = (top_ + b) / 2;
      const int64_t rad = std::max<int64_t>(std::min(h / 2, (r - l) / 4), 1);
      if (over) {
        canvas.FrameQuarterArc(rect(l, yc, l + 2 * rad, yc + 2 * rad), 1, w, colour);
        canvas.FrameQuarterArc(rect(mid - 2 * rad, yc - 2 * rad, mid, yc), 3, w, colour);
        canvas.FrameQuarterArc(rect(mid, yc - 2 * rad, mid + 2 * rad, yc), 2, w, colour);
        canvas.FrameQuarterArc(rect(r - 2 * rad, yc, r, yc + 2 * rad), 0, w, colour);
        canvas.FillRect(rect(l + rad, yc, mid - rad, yc + t), colour);
        canvas.FillRect(rect(mid + rad, yc, r - rad, yc + t), colour);
      } else {
        canvas.FrameQuarterArc(rect(l, yc - 2 * rad, l + 2 * rad, yc), 2, w, colour);
        canvas.FrameQuarterArc(rect(mid - 2 * rad, yc, mid, yc + 2 * rad), 0, w, colour);
        canvas.FrameQuarterArc(rect(mid, yc, mid + 2 * rad, yc + 2 * rad), 1, w, colour);
        canvas.FrameQuarterArc(rect(r - 2 * rad, yc - 2 * rad, r, yc), 3, w, colour);
        canvas.FillRect(rect(l + rad, yc - t, mid - rad, yc), colour);
        canvas.FillRect(rect(mid + rad, yc - t, r - rad, yc), colour);
      }
      break;
    }
    case EHorizontalFence::kNone: break;
  }
}

void CSegStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t flags) {
  if (m_drawnFence && m_record != nullptr) {
    DrawFence(canvas);
    return;
  }
  const bool horizontal = (m_flags & SF::kHorizontal) != 0;
  if (!m_assembled || m_record == nullptr) {
    DrawCodeAt(canvas, {originX, CanvasCoord(int64_t{originY} + m_offset)}, m_drawnCode, m_spec, m_color, flags);
    return;
  }
  CPieceDrawer drawer(canvas, horizontal, horizontal ? originY : originX, m_color, flags, static_cast<int32_t>(GetDpi()),
                      &CFontCharEqnNode::DrawCodeAt);
  const int64_t boxTop = horizontal ? left : top;
  const int64_t boxBottom = horizontal ? right : bottom;
  SExtenderFiller filler{drawer, m_pieces[kExtenderPiece], GetOverlapStep(), horizontal};
  const StretchyPieceRecord& r = *m_record;

  int64_t e = boxTop;
  int64_t o = 0;
  if (m_pieces[kFirstPiece].code != 0) {
    const SInkExtent first = drawer.Ink(m_pieces[kFirstPiece]);
    drawer.Draw(m_pieces[kFirstPiece], boxTop - first.t);
    e = boxTop + (int64_t{first.b} - first.t);
    o = Ulvo::MulDivRound(first.b - first.t, r.endOverlap, 100);
  }
  if (m_pieces[kMiddlePiece].code != 0) {
    const SInkExtent middle = drawer.Ink(m_pieces[kMiddlePiece]);
    const int64_t hm = int64_t{middle.b} - middle.t;
    const int64_t ym = (boxTop + boxBottom) / 2 - (hm + 1) / 2 - middle.t;
    drawer.Draw(m_pieces[kMiddlePiece], ym);
    const int64_t om = Ulvo::MulDivRound(Clamp(hm), r.middleOverlap, 100);
    filler.Fill(e, e - o, ym + middle.t + om, ym + middle.t);
    e = ym + middle.b;
    o = om;
  }
  int64_t end = boxBottom;
  int64_t ol = 0;
  if (m_pieces[kLastPiece].code != 0) {
    const SInkExtent last = drawer.Ink(m_pieces[kLastPiece]);
    drawer.Draw(m_pieces[kLastPiece], boxBottom - last.b);
    end = boxBottom - (int64_t{last.b} - last.t);
    ol = Ulvo::MulDivRound(last.b - last.t, r.endOverlap, 100);
  }
  filler.Fill(e, e - o, end + ol, end);
}
