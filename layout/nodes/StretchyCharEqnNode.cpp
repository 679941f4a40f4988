// layout/nodes/StretchyCharEqnNode.cpp: the sizing protocol of the stretchy characters: which
// requests a node obeys, its target, the narrowing by request kind, the overhang and the size
// limits.

#include "layout/nodes/StretchyCharEqnNode.h"

#include <algorithm>

#include "layout/base/LayoutContext.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyTables.h"
#include "layout/tables/TableEqnNode.h"

namespace {

namespace RA = RenderAttr;
namespace SF = StretchFlag;

template <class T>
bool Is(const CEqnNode* node) {
  return dynamic_cast<const T*>(node) != nullptr;
}

int32_t Clamp(int64_t v) { return ClampLength(v); }

}  // namespace

int32_t CStretchyCharEqnNode::GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const {
  return CEqnNode::GetEdge(side, limit, neighbour);
}

void CStretchyCharEqnNode::GetBounds(int32_t side, Ulvo::BandProfile& outline) const {
  CEqnNode::GetBounds(side, outline);
}

bool CStretchyCharEqnNode::FindAnchorPart(int32_t) const { return IsIntegral(); }

bool CStretchyCharEqnNode::GetLargeOpCenter(int32_t& y) const {
  return GetRenderAttr(RA::FenceIsSymmetric).GetBool() && CEqnNode::GetLargeOpCenter(y);
}

bool CStretchyCharEqnNode::IsOperator(int32_t) const { return !m_stretchedVertically; }

void CStretchyCharEqnNode::ApplyStretch(int32_t depth, const CSizingInfo& request) {
  if (depth == m_level) Stretch(request);
}

void CStretchyCharEqnNode::SetStretchGroup(CEqnNode* group) { m_level = GetAncestorDistance(group); }

int32_t CBaseStretchyCharEqnNode::GetAncestorState(int32_t& kind) const {
  const CEqnNode* ancestor = GetAncestor(m_level);
  kind = 0;
  if (Is<CHRowEqnNode>(ancestor)) {
    kind = 2;
  } else if (Is<CAdornEqnNode>(ancestor) || Is<CTableEqnNode>(ancestor)) {
    kind = 3;
  }
  return ancestor != nullptr ? ancestor->GetStoredCount() : 0;
}

bool CBaseStretchyCharEqnNode::Layout(int32_t width) {
  int32_t kind = 0;
  const int32_t state = GetAncestorState(kind);
  m_color = GetRenderAttr(RA::TextColor).GetColor();
  if (state != 0 && state != 1) return false;
  m_flags = GetInitialFlags();
  if (m_horizontalOnly) m_flags &= static_cast<uint16_t>(~SF::kVertical);
  m_stretchedVertically = false;
  ResetAssembly((m_flags & SF::kHorizontal) != 0, m_flags);
  const bool result = CFontCharEqnNode::Layout(width);
  m_glyphSpan = {Clamp(int64_t{top} - originY), Clamp(int64_t{bottom} - originY)};
  const COutsideSizingInfo own(*this, kind, *this);
  SetTarget(own);
  if (state == 0) {
    Stretch(own);
  } else {
    // Until its row stretches it, the node takes no height.
    SetBox({left, originY, right, originY});
  }
  return result;
}

void CBaseStretchyCharEqnNode::ResetAssembly(bool, uint16_t) {}

void CBaseStretchyCharEqnNode::SetHorizontalOnly() {
  m_horizontalOnly = true;
  m_flags &= static_cast<uint16_t>(~SF::kVertical);
}

void CBaseStretchyCharEqnNode::SetTarget(const CSizingInfo& request) {
  m_target = {};
  const SStretchSpan vertical = VerticalTargetFor(request);
  m_target = {request.left, vertical.start, request.right, vertical.end};
}

SStretchSpan CBaseStretchyCharEqnNode::VerticalTargetFor(const CSizingInfo& request) {
  return VerticalSpanFor(request, int64_t{m_target.bottom} - m_target.top);
}

int64_t CBaseStretchyCharEqnNode::SizeTargetFor(const CSizingInfo& request) {
  const int64_t extent = VerticalSpanFor(request, 0).Length();
  const int64_t shortfall = int64_t{5} * 1000 * EffectiveDpi(GetDpi()) / 72;
  const int64_t ruled = std::max<int64_t>(extent * 901, extent * 1000 - shortfall);
  SStretchSpan span{0, Clamp((ruled + 999) / 1000)};
  const int64_t length = span.Length();
  LimitSpan(2, span);
  return span.Length() != length ? span.Length() * 1000 : ruled;
}

bool CBaseStretchyCharEqnNode::GrowsFor(const CSizingInfo& request, bool taller) {
  if (IsOwnRequest(request)) return taller;
  // Content off the axis asks a symmetric fence for more than its own height.
  return (int64_t{m_target.bottom} - m_target.top) * 1000 < SizeTargetFor(request);
}

SStretchSpan CBaseStretchyCharEqnNode::VerticalSpanFor(const CSizingInfo& request, int64_t least) {
  int64_t a = request.GetAscent();
  int64_t b = request.GetDescent();
  const int64_t g = least - (int64_t{request.bottom} - request.top);
  if (g > 0) {
    a += g / 2;
    b += g - g / 2;
  }
  if (GetRenderAttr(RA::FenceIsSymmetric).GetBool()) {
    const int64_t x = request.GetAxisPos(0);
    const int64_t d = std::max(x + b, a - x);
    return {Clamp(-(d + x)), Clamp(d - x)};
  }
  m_flags &= static_cast<uint16_t>(~SF::kSymmetric);
  return {Clamp(-a), Clamp(b)};
}

void CBaseStretchyCharEqnNode::AdjustSpan(int32_t direction, SStretchSpan& span) const {
  if ((m_flags & SF::kOverhang) != 0) {
    const int32_t o = GetRenderAttrPixels((m_flags & SF::kArrowOverhang) != 0 ? RA::ArrowOverhang : RA::FenceOverhang);
    span.start = Clamp(int64_t{span.start} - o);
    span.end = Clamp(int64_t{span.end} + o);
  }
  LimitSpan(direction, span);
}

void CBaseStretchyCharEqnNode::LimitSpan(int32_t direction, SStretchSpan& span) const {
  const int32_t ref = Clamp(direction == 2 ? int64_t{m_target.bottom} - m_target.top
                                           : int64_t{m_target.right} - m_target.left);
  const int32_t lo = GetRenderAttrPixels(RA::FenceMinSize, nullptr, ref);
  const int32_t hi = GetRenderAttrPixels(RA::FenceMaxSize, nullptr, ref);
  const bool anchored =
      direction == 2 && (m_flags & SF::kVertical) != 0 && !GetRenderAttr(RA::FenceIsSymmetric).GetBool();
  const int64_t n = span.Length();
  if (n < std::min(lo, hi)) {
    ResizeSpan(span, std::min(lo, hi), anchored);
  } else if (n > hi) {
    ResizeSpan(span, hi, anchored);
  }
}

void CBaseStretchyCharEqnNode::ResizeSpan(SStretchSpan& span, int32_t length, bool anchored) {
  const int64_t c = anchored ? 0 : (int64_t{span.start} + span.end) / 2;
  const int64_t n = span.Length();
  int64_t x = 0;
  if (n != 0) {
    // Rounded half away from zero; the product stays far inside 64 bits.
    const int64_t p = (c - span.start) * length;
    x = (p >= 0 ? p + n / 2 : p - n / 2) / n;
  }
  span.start = Clamp(c - x);
  span.end = Clamp(int64_t{span.start} + length);
}

bool CBaseStretchyCharEqnNode::GrowsToMinSize(const CSizingInfo& request, bool allowed, int32_t direction,
                                              SStretchSpan& span) const {
  // The operator's own minimum: few have one, and the lookups below are dearer.
  if (!allowed || !Has(RA::FenceMinSize)) return false;
  // A node that a row, an adornment or a table will stretch waits for their request: grown at
  // its own layout, it would make their box, and so their request, larger still.
  int32_t kind = 0;
  if (IsOwnRequest(request) && (GetAncestorState(kind), kind != 0)) return false;
  const int64_t own = span.Length();
  LimitSpan(direction, span);
  return span.Length() > own;
}

bool CBaseStretchyCharEqnNode::IsOwnRequest(const CSizingInfo& request) const {
  const auto* outside = dynamic_cast<const COutsideSizingInfo*>(&request);
  return outside != nullptr && &outside->GetNode() == this;
}

void CBaseStretchyCharEqnNode::Stretch(const CSizingInfo& request) {
  const int32_t kind = request.GetRequest();
  if (m_target.right == m_target.left) SetTarget(COutsideSizingInfo(*this, kind, *this));
  // Asked by no one, the node still grows to a minimum size along its own direction.
  const uint16_t minFlags = kind == 0 ? m_flags : 0;
  switch (kind) {
    case 0: m_flags &= static_cast<uint16_t>(~(SF::kHorizontal | SF::kVertical)); break;
    case 1: m_flags &= static_cast<uint16_t>(~SF::kVertical); break;
    case 2: m_flags &= static_cast<uint16_t>(~SF::kHorizontal); break;
    default: break;
  }
  if (request.GetFlag() != 0) m_flags &= static_cast<uint16_t>(~(SF::kOverhang | SF::kSymmetric));

  const bool h = (m_flags & SF::kHorizontal) != 0;
  const bool v = (m_flags & SF::kVertical) != 0;
  const bool wider = int64_t{request.right} - request.left > int64_t{m_target.right} - m_target.left;
  const bool taller = int64_t{request.bottom} - request.top > int64_t{m_target.bottom} - m_target.top;
  SStretchSpan horizontal, vertical;
  bool grewVertically = v;
  // A node that stretches either way grows to its minimum only upward: sideways, a small minimum
  // would widen a fence.
  const uint16_t limited = m_flags | minFlags;
  const bool minVertical = (limited & SF::kVertical) != 0;
  const bool minHorizontal = !minVertical && (limited & SF::kHorizontal) != 0;
  if (h && v && (wider || taller)) {
    horizontal = {request.left, request.right};
    vertical = {request.top, request.bottom};
    AdjustSpan(1, horizontal);
    AdjustSpan(2, vertical);
  } else if (h && wider) {
    horizontal = {request.left, request.right};
    AdjustSpan(1, horizontal);
  } else if (v && GrowsFor(request, taller)) {
    vertical = VerticalTargetFor(request);
    // No overhang down the line: a typesetter's sizes reach past what they hold by their own
    // design, and its pieces are cut to the delimiter rule, which asks no more than the content.
    m_sizeTarget = SizeTargetFor(request);
    m_fencedInk = {};
    m_enclosedInk = {};
    // A size the author fixed stays, whatever stands out of it.
    if (request.HasInk() && !Has(RA::FenceMaxSize)) {
      m_fencedInk = {Clamp(int64_t{request.GetInkTop()} - request.originY),
                     Clamp(int64_t{request.GetInkBottom()} - request.originY)};
    }
    if (request.HasEnclosedInk() && !Has(RA::FenceMaxSize)) {
      m_enclosedInk = {Clamp(int64_t{request.GetEnclosedInkTop()} - request.originY),
                       Clamp(int64_t{request.GetEnclosedInkBottom()} - request.originY)};
    }
    LimitSpan(2, vertical);
  } else if (GrowsToMinSize(request, minVertical, 2, vertical = {m_target.top, m_target.bottom})) {
    m_sizeTarget = vertical.Length() * 1000;
    m_fencedInk = {};
    m_enclosedInk = {};
    horizontal = {m_target.left, m_target.right};
    m_flags = static_cast<uint16_t>((m_flags & ~SF::kHorizontal) | SF::kVertical);
    grewVertically = true;
  } else if (GrowsToMinSize(request, minHorizontal, 1, horizontal = {m_target.left, m_target.right})) {
    vertical = {m_target.top, m_target.bottom};
    m_flags = static_cast<uint16_t>((m_flags & ~SF::kVertical) | SF::kHorizontal);
    grewVertically = false;
  } else {
    ResetAssembly(h, m_flags);
    // A glyph left at its own size stands where a glyph that never stretches would: the target's
    // room about the axis is not its box.
    const SStretchSpan down = DrawsWithStrokes() ? SStretchSpan{m_target.top, m_target.bottom} : m_glyphSpan;
    SetBox({Clamp(int64_t{m_target.left} + originX), Clamp(int64_t{down.start} + originY),
            Clamp(int64_t{m_target.right} + originX), Clamp(int64_t{down.end} + originY)});
    InvalidateAncestors(nullptr);
    SetLaidOut(true);
    return;
  }
  Assemble(horizontal, vertical);
  if (grewVertically) m_stretchedVertically = true;
  InvalidateAncestors(nullptr);
  SetLaidOut(true);
}

bool IsOwnSizeFenceGlyph(const CEqnNode& node) {
  const auto* glyph = dynamic_cast<const CFontCharEqnNode*>(&node);
  if (glyph == nullptr || glyph->IsIntegral()) return false;
  // A glyph of sizes may take its own glyph as the size that reaches; one drawn with strokes is
  // at its own size until it stretches.
  if (const auto* stretchy = dynamic_cast<const CStretchyCharEqnNode*>(&node)) {
    const auto* sized = dynamic_cast<const CSegStretchyCharEqnNode*>(&node);
    if (sized != nullptr ? !sized->IsOwnGlyph() : stretchy->IsStretchedVertically()) return false;
  }
  const SStretchyCharChoice choice = LookupStretchyChar(glyph->GetCharInfo().code);
  switch (choice.kind) {
    case EStretchyKind::kGlyph:
      return choice.record != nullptr && (choice.initialFlags & SF::kVertical) != 0 &&
             (choice.initialFlags & SF::kSymmetric) != 0;
    case EStretchyKind::kVertBar:
    case EStretchyKind::kDblVertBar:
    case EStretchyKind::kAngleBracket: return true;
    default: return false;
  }
}
