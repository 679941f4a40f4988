// layout/nodes/StrokedStretchyCharEqnNode.cpp: the sizes and drawings of the stretchy characters
// drawn with strokes (bars, double bars, angle brackets, arrows, slashes) and the choice of a
// wide accent's glyph.

#include "layout/nodes/StretchyCharEqnNode.h"

#include <cstdlib>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/StretchyTables.h"
#include "layout/nodes/StrokeTemplates.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Color.h"

namespace {

namespace RA = RenderAttr;
namespace SF = StretchFlag;

// Sizes stretchy characters and draws them as strokes instead of font glyphs. Each Assemble turns
// the spans it is given into an origin, a box and an advance, and the matching Draw builds its
// strokes from that stored box, so Assemble has to run first; several classes also hand over
// m_thickness that way. The accent class at the end is the exception: it draws no strokes here but
// picks the glyph variant nearest in width and scales it. Sums are done in 64 bits and clamped
// when stored.
int32_t Clamp(int64_t v) { return ClampLength(v); }

/// The state of the node `level` up is 2: the row lays its children out again.
bool InSecondPass(const CEqnNode& node, int32_t level) {
  // A node with no ancestor that far up counts as being in its first pass.
  const CEqnNode* ancestor = node.GetAncestor(level);
  return ancestor != nullptr && ancestor->GetStoredCount() == 2;
}

/// m of the vertical fences: 5 % of the span and 5 % of the size.
int64_t FenceMargin(int64_t lv, int64_t size) { return lv * 5 / 100 + size * 5 / 100; }

/// Arrows and slashes: `width` wide over the vertical span.
void SetDiagonalBox(CEqnNode& node, int64_t width, SStretchSpan v) {
  // Clamped once, so that the box's right edge and the advance agree.
  const int32_t a = Clamp(width);
  node.SetOrigin(0, 0);
  node.SetBox({0, v.start, a, v.end});
  node.advance = a;
}

constexpr char16_t kTopBracket = 0x23B4;
constexpr char16_t kBottomBracket = 0x23B5;

// The two brackets share the class of the plain horizontal bar; this test gives them their ticks
// and their own drawing.
bool IsBracket(char16_t code) { return code == kTopBracket || code == kBottomBracket; }

}  // namespace

void CStrokedStretchyCharEqnNode::DrawStrokes(Ulvo::CCanvas& canvas, const CStrokeDrawing& drawing) {
  DrawStrokeDrawing(canvas, drawing, Ulvo::CRGBColor(m_color));
}

bool CFenceStrokedStretchyCharEqnNode::Layout(int32_t) {
  // Stretching is not repeated in the second pass; starting over would discard the size reached in
  // the first.
  if (InSecondPass(*this, m_level)) return false;
  m_flags = GetInitialFlags();
  m_stretchedVertically = false;
  // The base class gets the largest int32_t, not this method's own argument, which is unused.
  CFontCharEqnNode::Layout(2147483647);
  // Taken after the base layout, because the node's own sizes are what it is built from.
  const COutsideSizingInfo own(*this, 3, *this);
  SetTarget(own);
  Stretch(own);
  m_thickness = GetRenderAttrPixels(RA::FenceBarThick);
  return false;
}

bool CHorizBarStretchyCharEqnNode::Layout(int32_t) {
  if (InSecondPass(*this, m_level)) return false;
  // A span one unit long gives the bar an advance of 1, so it adds next to nothing to a row unless
  // it is stretched.
  Assemble({0, 1}, {0, 0});
  m_color = GetRenderAttr(RA::TextColor).GetColor();
  return false;
}

void CHorizBarStretchyCharEqnNode::Assemble(SStretchSpan horizontal, SStretchSpan) {
  m_thickness = GetRenderAttrPixels(RA::FenceBarThick);
  const int32_t lh = Clamp(horizontal.Length());
  SetOrigin(0, 0);
  // A bracket's ticks are a quarter of an em long, past the bar's own thickness.
  const int64_t ticks = IsBracket(m_info.code) ? GetFontSize() / 4 : 0;
  // The box stands on 0 and grows upward: thickness 2 at font size 40 gives a top of -2 for a bar
  // and -12 for a bracket.
  SetBox({0, Clamp(-int64_t{m_thickness} - ticks), lh, 0});
  advance = lh;
  // A bar reaching past its box must be drawn when only that part shows.
  SetAlwaysDraw(GetRenderAttrPixels(RA::ExtraBefore) > 0 || GetRenderAttrPixels(RA::ExtraAfter) > 0);
}

void CHorizBarStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  // A bracket's box is higher than its stroke, so the thickness goes along separately; a plain
  // bar's box height is its thickness.
  if (IsBracket(m_info.code)) {
    DrawStrokes(canvas, HorizBracketDrawing(GetBox(), m_thickness, m_info.code == kTopBracket));
    return;
  }
  DrawStrokes(canvas,
              HorizBarDrawing(GetBox(), GetRenderAttrPixels(RA::ExtraBefore), GetRenderAttrPixels(RA::ExtraAfter)));
}

void CDblHorizBarStretchyCharEqnNode::Assemble(SStretchSpan horizontal, SStretchSpan vertical) {
  CHorizBarStretchyCharEqnNode::Assemble(horizontal, vertical);
  // The base call has just set m_thickness and `right`, so it must come first. Thickness 3 gives a
  // top of -12.
  SetBox({0, Clamp(int64_t{-4} * m_thickness), right, 0});
}

void CDblHorizBarStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, DblHorizBarDrawing(GetBox(), m_thickness));
}

void CVertBarStretchyCharEqnNode::Assemble(SStretchSpan, SStretchSpan v) {
  const int32_t t = GetRenderAttrPixels(RA::FenceBarThick);
  const int64_t m = FenceMargin(v.Length(), GetFontSize());
  SetOrigin(0, 0);
  // The box leaves out the margins and the advance counts both. Span 1000, size 400 and thickness
  // 10 give a margin of 70, a box from 70 to 80 and an advance of 150.
  SetBox({Clamp(m), v.start, Clamp(m + t), v.end});
  advance = Clamp(t + 2 * m);
}

void CVertBarStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) { DrawStrokes(canvas, VertBarDrawing(GetBox())); }

void CDblVertBarStretchyCharEqnNode::Assemble(SStretchSpan, SStretchSpan v) {
  m_thickness = GetRenderAttrPixels(RA::FenceBarThick);
  const int64_t t = m_thickness;
  const int64_t m = FenceMargin(v.Length(), GetFontSize());
  // The box is k thicknesses wide, and the advance below comes to k * t + 2 * m. With t = 10 and m
  // = 70, code 0x2225 gets a box from 70 to 130 and an advance of 200.
  const int64_t k = m_info.code == 0x2225 ? 6 : 4;
  SetOrigin(0, 0);
  SetBox({Clamp(m), v.start, Clamp(m + k * t), v.end});
  advance = Clamp((k - 2) * t + 2 * (t + m));
}

void CDblVertBarStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, DblVertBarDrawing(GetBox(), m_thickness));
}

void CAngleBracketStretchyCharEqnNode::Assemble(SStretchSpan, SStretchSpan v) {
  m_thickness = GetRenderAttrPixels(RA::FenceBarThick);
  const int64_t size = GetFontSize();
  const int64_t m = FenceMargin(v.Length(), size);
  // The bracket widens with its height: size 400, span 1000 and thickness 10 give 140 + 10 = 150.
  const int64_t wb = (size + v.Length()) / 10 + m_thickness;
  SetOrigin(0, 0);
  SetBox({Clamp(m), v.start, Clamp(m + wb), v.end});
  advance = Clamp(wb + 2 * m);
}

void CAngleBracketStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, AngleBracketDrawing(GetBox(), m_thickness, m_opening));
}

void CDblVertArrowStretchyCharEqnNode::Assemble(SStretchSpan, SStretchSpan v) {
  // Half the font size, whatever the span, so a longer arrow does not get wider.
  const int32_t aw = static_cast<int32_t>(int64_t{GetFontSize()} * 50 / 100);
  SetOrigin(0, 0);
  SetBox({0, v.start, aw, v.end});
  advance = aw;
}

void CDblVertArrowStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, DblVertArrowDrawing(m_info.code, GetBox(), GetFontSize()));
}

void CArrowStretchyCharEqnNode::Assemble(SStretchSpan h, SStretchSpan v) {
  // Without a horizontal stretch the box is as wide as it is high, so its diagonal runs at 45
  // degrees.
  SetDiagonalBox(*this, (m_flags & SF::kHorizontal) != 0 ? h.Length() : v.Length(), v);
}

void CArrowStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, DiagonalArrowDrawing(m_info.code, GetBox(), GetFontSize()));
}

void CDiagonalStretchyCharEqnNode::Assemble(SStretchSpan h, SStretchSpan v) {
  if ((m_flags & SF::kHorizontal) != 0) {
    SetDiagonalBox(*this, h.Length(), v);
    return;
  }
  // A slash drawn to any length is as long as the delimiter rule asks, as a typesetter's size
  // of it would be, and not as the whole extent it stands beside.
  const int64_t asked = (GetSizeTarget() + 999) / 1000;
  // The target is rounded up from thousandths, 2300 giving 3. It can only shorten the span; a
  // target of zero leaves it alone.
  if (asked > 0 && asked < v.Length()) {
    // Keeps the middle of the span: -700 to 300 with 600 asked becomes -500 to 100.
    const int64_t start = (int64_t{v.start} + v.end - asked) / 2;
    v = {Clamp(start), Clamp(start + asked)};
  }
  SetDiagonalBox(*this, v.Length() * 37 / 100, v);
}

void CDiagonalStretchyCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  DrawStrokes(canvas, SlashDrawing(m_info.code, GetBox(), GetFontSize()));
}

void CMultiStretchyCharEqnNode::Assemble(SStretchSpan h, SStretchSpan) {
  const int64_t w = h.Length();
  // Over a base not half as wide again as itself the accent keeps its glyph, as a typesetter's
  // accent over a letter does.
  const int64_t own = int64_t{m_target.right} - m_target.left;
  // An accent 200 wide keeps its glyph up to a width of 300.
  if (w <= own + own / 2) {
    SetBox({Clamp(int64_t{m_target.left} + originX), Clamp(int64_t{m_target.top} + originY),
            Clamp(int64_t{m_target.right} + originX), Clamp(int64_t{m_target.bottom} + originY)});
    return;
  }
  const int32_t size = GetFontSize();
  Ulvo::CSystemFont* extra = GetRenderAttr(RA::ExtraFont).GetFont();
  bool found = false;
  int64_t bestDiff = 10000;
  int64_t bestWidth = 0;
  // The search relies on the variants running from narrow to wide, as it stops at the first worse
  // match. For a width of 500 and inks of 300, 450 and 700, it keeps 450 and stops at 700.
  for (char16_t variant : m_variants.codes) {
    Ulvo::CSystemFont* font = extra != nullptr && Ulvo::HasGlyph(*extra, variant)
                                  ? extra
                                  : Ulvo::GetSystemFontList().FindFontForChar(variant);
    if (font == nullptr) continue;
    const Ulvo::CFontSpec spec(font, size, 0, 0, 0);
    const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(spec, variant, static_cast<int32_t>(GetDpi()));
    const int64_t iw = int64_t{ink.box.right} - ink.box.left;
    // An empty ink box must not be chosen, since the width found is a divisor below.
    if (iw == 0) continue;
    const int64_t d = std::llabs(w - iw);
    if (d > bestDiff) break;
    found = true;
    bestDiff = d;
    bestWidth = iw;
    m_drawnCode = variant;
    m_spec = spec;
  }
  SetOrigin(0, 0);
  // With no usable glyph the accent takes up no room.
  if (!found) {
    SetBox({});
    advance = 0;
    return;
  }
  // A percentage, stored negated: 500 over 450 gives -111. The box is measured afterwards because
  // it depends on the glyph and this scale.
  m_spec.stretch = static_cast<int32_t>(-std::min<int64_t>(std::max<int64_t>(w, 0) * 100 / bestWidth, 1638400));
  SetBoxFromInk();
}
