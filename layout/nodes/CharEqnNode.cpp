// layout/nodes/CharEqnNode.cpp: the character nodes' metrics, ink box, drawing, kerning and
// slant. The font choice is in CharFontChoice.cpp.

#include "layout/nodes/CharEqnNode.h"

#include <algorithm>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/BandProfile.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/MathStyle.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/fonts/BuiltinEncodings.h"
#include "graphics/fonts/CharClass.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/EncodedString.h"
#include "graphics/images/Color.h"

namespace {

namespace RA = RenderAttr;

// Looked up on the first call and kept for the life of the process, whatever the result was.
const Ulvo::CEncoding* IdentityEncoding() {
  static const Ulvo::CEncoding* const encoding = Ulvo::FindBuiltinEncoding("ZRCode");
  return encoding;
}

}  // namespace

// The table's default style becomes the font kind here, from which GetAutoStyle later derives
// italic or plain.
CharFontInfo CharFontInfo::FromClass(const Ulvo::CCharClass& charClass) {
  CharFontInfo info(charClass.character);
  info.spacingClass = charClass.tokenType;
  info.fontKind = charClass.defaultStyle;
  return info;
}

// Baseline, ascent and descent all ask this one test, so that ascent plus descent equals the box
// height in either case.
bool CCharEqnNode::IsAccentBaseline() const {
  return GetRenderAttr(RA::IsSubSupScript).GetBool() && Has(RA::IsAccent);
}

int32_t CCharEqnNode::GetBaseline() const { return IsAccentBaseline() ? bottom : originY; }

// With top -10, bottom -6 and origin 0, an ordinary character has ascent 10 and descent -6; as an
// accent in a script it has ascent 4 and descent 0.
int32_t CCharEqnNode::GetAscent() const { return IsAccentBaseline() ? bottom - top : originY - top; }

int32_t CCharEqnNode::GetDescent() const { return IsAccentBaseline() ? 0 : bottom - originY; }

bool CCharEqnNode::IsIntegral() const {
  const uint32_t c = Ulvo::MapPUAToUnicode(m_info.code);
  return (c >= 0x222B && c <= 0x2233) || (c >= 0x2A0B && c <= 0x2A17);
}

int32_t CCharEqnNode::GetSpacingClass(int32_t) const { return m_info.spacingClass; }

// The colour is read first because a failed font choice replaces it, and the box comes last
// because the ink depends on the drawn code and font spec just chosen.
bool CFontCharEqnNode::Layout(int32_t) {
  m_color = GetRenderAttr(RA::TextColor).GetColor();
  ChooseFont();
  SetBoxFromInk();
  return GetRenderAttr(RA::LineBreak).GetInt() == 0;
}

const Ulvo::GlyphInk& CFontCharEqnNode::GetInk() const {
  // Static, so that the returned reference stays valid after the call.
  static const Ulvo::GlyphInk empty;
  if (m_spec.font == nullptr) return empty;
  return Ulvo::LookupGlyphInk(m_spec, m_drawnCode, static_cast<int32_t>(GetDpi()));
}

void CFontCharEqnNode::SetBoxFromInk() {
  Ulvo::GlyphInk::SetNodeBox(GetInk(), *this);
  // The tabled height can only raise the top, never lower it: ink top -5 with a height of 7 px
  // gives -7, while ink top -9 stays. It is looked up by the record's code, not by the drawn one.
  if (const int32_t height = Ulvo::GetCharBoxHeight(m_info.code); height > 0)
    top = std::min(top, originY - TexLength(GetFontSize(), height));
}

void CFontCharEqnNode::DrawCodeAt(Ulvo::CCanvas& canvas, Ulvo::CPoint at, char16_t code, const Ulvo::CFontSpec& spec,
                                  uint32_t color, uint32_t flags) {
  if (spec.font == nullptr) return;
  Ulvo::CFontSpec drawn;
  // The antialias mode goes into a copy, so the node's own spec, which also keys its ink lookup,
  // stays as chosen.
  Ulvo::CopyFontSpecWithAntialias(drawn, spec, flags);
  canvas.DrawText(at, Ulvo::CEncodedString(code, IdentityEncoding()), drawn, Ulvo::CRGBColor(color));
}

void CFontCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t flags) {
  DrawCodeAt(canvas, GetOrigin(), m_drawnCode, m_spec, m_color, flags);
}

int32_t CFontCharEqnNode::GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const {
  const int32_t e = side == kRightSide ? right : left;
  if (neighbour == nullptr) return e;
  Ulvo::BandProfile own;
  // The virtual call lets a shifted character compare its outline where it is really drawn.
  GetBounds(side, own);
  int32_t gap = 0;
  if (!own.InkGap(*neighbour, side, 1, 1, gap)) return e;
  // The limit bounds only the inward move. Right edge 20, gap -3 and limit 2 give 18; left edge 5,
  // gap 4 and limit 2 give 7. The sum is formed in 64 bits and clamped, so extreme edges cannot
  // wrap.
  const int64_t moved = side == kRightSide ? int64_t{e} + std::max<int64_t>(gap, -int64_t{limit})
                                           : int64_t{e} + std::min<int64_t>(gap, limit);
  return static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

void CFontCharEqnNode::GetBounds(int32_t, Ulvo::BandProfile& outline) const {
  GetInk().ToProfile(outline, GetOrigin());
}

bool CFontCharEqnNode::FindAnchorPart(int32_t) const {
  return (m_spec.style & Ulvo::CFontSpec::kItalic) != 0 || IsIntegral();
}

int32_t CFontCharEqnNode::ScaleSpacing(int32_t dy) const {
  // Integrals come first, so their slant is measured from their own ink even in an upright font.
  // For dy = 10, band ends 12 and 4 and an ink height of 20, the result is 10 * 8 / 20 = 4. Ink
  // without height returns 0 instead of dividing by it.
  if (IsIntegral()) {
    const Ulvo::GlyphInk& ink = GetInk();
    const int32_t height = ink.box.bottom - ink.box.top;
    if (height == 0) return 0;
    return Ulvo::MulDivRound(dy, ink.topBandEnd - ink.baselineRowEnd, height);
  }
  if (m_spec.font == nullptr) return 0;
  return Ulvo::GetMathMetrics(m_spec, static_cast<int32_t>(GetDpi())).SlantFor(dy);
}

int32_t CSimpleCharEqnNode::GetHorizAnchor(int32_t, int32_t y) const {
  if (!FindAnchorPart(2)) return Ulvo::RoundedMidpoint(left, right);
  const Ulvo::CPoint c = GetInk().GetCentroid();
  // The centroid is relative to the origin, and the slant is taken over the distance from y up to
  // it. With origin (0, 0), centroid (6, -4) and y = -14, dy is 10; a slant of 2 over that
  // distance gives 8.
  return originX + c.x + ScaleSpacing(c.y + originY - y);
}

// Based on the size before the size percent, so resizing the glyph does not change its shift. Base
// size 40 with a shift of 10 gives 4; 25 with -10 gives -2, as the division truncates toward zero.
Ulvo::CPoint CTransformCharEqnNode::GetTransformOffset() const {
  return {static_cast<int32_t>(int64_t{m_baseSize} * m_xShift / 100),
          static_cast<int32_t>(int64_t{m_baseSize} * m_yShift / 100)};
}

bool CTransformCharEqnNode::Layout(int32_t) {
  m_color = GetRenderAttr(RA::TextColor).GetColor();
  ChooseFont();
  // Saved before the percent is applied, since the offset below is computed from it.
  m_baseSize = m_spec.size;
  if (m_stretch != 0) m_spec.stretch = m_stretch;
  if (m_sizePercent != 100) m_spec.size = static_cast<int32_t>(int64_t{m_spec.size} * m_sizePercent / 100);
  SetBoxFromInk();
  const Ulvo::CPoint d = GetTransformOffset();
  // Only the box moves; the origin stays, which is why Draw and GetBounds each add the same offset
  // themselves. The three must stay in step, or ink and box drift apart.
  SetBox({left + d.x, top + d.y, right + d.x, bottom + d.y});
  return GetRenderAttr(RA::LineBreak).GetInt() == 0;
}

void CTransformCharEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t flags) {
  const Ulvo::CPoint d = GetTransformOffset();
  DrawCodeAt(canvas, {originX + d.x, originY + d.y}, m_drawnCode, m_spec, m_color, flags);
}

void CTransformCharEqnNode::GetBounds(int32_t side, Ulvo::BandProfile& outline) const {
  CFontCharEqnNode::GetBounds(side, outline);
  const Ulvo::CPoint d = GetTransformOffset();
  outline.Offset(d.x, d.y);
}

// The record's own class is ignored, so any character made into this node is spaced as a large
// operator.
int32_t CLargeOpCharEqnNode::GetSpacingClass(int32_t) const { return SpacingClass::kLargeOperator; }
