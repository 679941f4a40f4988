// layout/nodes/FractEqnNode.cpp: the fraction's bar and slash layouts.

#include "layout/nodes/FractEqnNode.h"

#include <algorithm>
#include <cmath>

#include "layout/base/BarEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/BandProfile.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/MathStyle.h"

namespace RA = RenderAttr;

namespace {

/// The slash leans 12 degrees from the vertical; its run over a rise is the rise divided by the
/// tangent of the complement.
constexpr int32_t kSlashAngle = 12;
const double kSlashComplement = (90 - kSlashAngle) * 0.017453292519444445;

/// The part's box centre, origin or right edge on the span of width w that starts at `start`.
void PlaceInSpan(CEqnNode& part, int32_t align, int32_t start, int32_t w, int32_t vertKind, int32_t y) {
  switch (align) {
    case CFractEqnNode::kAlignLeft: part.MoveTo(CGlyph::kOriginX, vertKind, start, y); break;
    case CFractEqnNode::kAlignRight: part.MoveTo(CGlyph::kRightEdge, vertKind, start + w, y); break;
    default: part.MoveTo(CGlyph::kBoxCentre, vertKind, start + w / 2, y); break;
  }
}

}  // namespace

CFractEqnNode::CFractEqnNode(int32_t numeratorAlign, int32_t denominatorAlign, int32_t kind, bool showBar,
                             CEqnNode* numerator, CEqnNode* denominator)
    : m_numeratorAlign(numeratorAlign), m_denominatorAlign(denominatorAlign), m_kind(kind), m_showBar(showBar) {
  if (numerator == nullptr) {
    delete denominator;
    return;
  }
  AppendChild(numerator);
  if (denominator != nullptr) AppendChild(denominator);
}

CEqnNode* CFractEqnNode::GetNumerator() const { return GetFirstChild(); }

CEqnNode* CFractEqnNode::GetDenominator() const {
  CEqnNode* numerator = GetFirstChild();
  return numerator != nullptr ? numerator->GetNext() : nullptr;
}

CBarEqnNode* CFractEqnNode::GetBar() const {
  CEqnNode* denominator = GetDenominator();
  return denominator != nullptr ? dynamic_cast<CBarEqnNode*>(denominator->GetNext()) : nullptr;
}

void CFractEqnNode::SetNumeratorAlignment(int32_t code) {
  m_numeratorAlign = code;
  InvalidateAncestors(nullptr);
}

void CFractEqnNode::SetDenominatorAlignment(int32_t code) {
  m_denominatorAlign = code;
  InvalidateAncestors(nullptr);
}

void CFractEqnNode::SetKind(int32_t kind) {
  if (kind == m_kind) return;
  DeleteBar();
  m_kind = kind;
}

void CFractEqnNode::SetShowBar(bool show) {
  if (show == m_showBar) return;
  DeleteBar();
  m_showBar = show;
}

void CFractEqnNode::DeleteBar() {
  // Also without a bar to delete: the parts' places and the bar to make depend on both values,
  // and a fraction still marked laid out would keep the old ones.
  InvalidateAncestors(nullptr);
  delete GetBar();
}

void CFractEqnNode::EnsureBar() {
  // A third child that is not a bar stays; a bar after it would be added again on every layout.
  if (!m_showBar || GetChildCount() != 2) return;
  CBarEqnNode* bar = nullptr;
  if (m_kind == kBarKind) {
    bar = new CHorizBarEqnNode(0, 0, 0, 0, CStyledBarEqnNode::kSolid);
  } else {
    bar = new CSlashBarEqnNode();
    // Placed below before anything reads it; a bar not laid out would invalidate the tree
    // being laid out.
    bar->SetLaidOut(true);
  }
  AppendChild(bar);
}

int32_t CFractEqnNode::GetBarThickness() const {
  // A fraction in script style is set compact, with a script's bar.
  return GetRenderAttrPixels(GetMathStyle(*this).IsScript() ? RA::SubFractBarThick : RA::FractBarThick);
}

bool CFractEqnNode::Layout(int32_t) {
  CEqnNode* numerator = GetNumerator();
  CEqnNode* denominator = GetDenominator();
  if (numerator == nullptr || denominator == nullptr) {
    SetBoxToChildren();
    return false;
  }
  switch (m_kind) {
    case kBarKind: LayoutWithBar(*numerator, *denominator); break;
    case kSlashKind:
    case kAnchoredSlashKind: LayoutWithSlash(*numerator, *denominator); break;
    default: break;
  }
  return false;
}

int32_t CFractEqnNode::GetStyleSize() const {
  return ClampFontSize(RoundHalfAway(GetFontSize() * 100.0 / (m_partScale > 0 ? m_partScale : 100)));
}

void CFractEqnNode::LayoutWithBar(CEqnNode& numerator, CEqnNode& denominator) {
  EnsureBar();
  const int32_t overhang = GetRenderAttrPixels(RA::FractBarOverhang);
  const int32_t thick = GetBarThickness();
  const int32_t size = GetStyleSize();
  // A typesetter sets a stacked fraction between null delimiters: their white keeps the bar's
  // ends clear of its neighbours.
  const int32_t side = TexLength(size, TexParam::kNullDelimiterSpace);

  const int32_t start = side + GetHorizPoint(kOriginX);
  const int32_t baseline = GetBaseline();
  const int32_t w = std::max(numerator.advance, denominator.advance);
  const int32_t length = w + 2 * overhang;
  const int32_t barTop = baseline - GetSizeMetrics(size).GetAxis(thick);

  if (auto* bar = dynamic_cast<CHorizBarEqnNode*>(GetBar())) bar->SetGeometry(start, start + length, barTop, thick);

  if (!m_showBar) {
    // Without a rule nothing overhangs the parts: what stands beside them is the null
    // delimiters' white alone.
    PlaceWithoutRule(numerator, denominator, start, w, size, thick);
    advance = w + 2 * side;
    SetBoxToChildren();
    return;
  }
  // TeX's shifts of the parts (num1 and denom1 in display style, num2 and denom2 in text style),
  // each part kept 3 rule widths (display) or one from the bar.
  const bool display = GetMathStyle(*this).display;
  const int64_t clearance = int64_t{thick} * (display ? 3 : 1);
  const int64_t up = TexLength(size, display ? TexParam::kNum1 : TexParam::kNum2);
  const int64_t down = TexLength(size, display ? TexParam::kDenom1 : TexParam::kDenom2);
  const int64_t numeratorBottom = std::min(baseline - up + numerator.GetDescent(), barTop - clearance);
  PlaceInSpan(numerator, m_numeratorAlign, start + overhang, w, kBottomEdge, ClampLength(numeratorBottom));
  const int64_t denominatorTop = std::max(baseline + down - denominator.GetAscent(), barTop + thick + clearance);
  PlaceInSpan(denominator, m_denominatorAlign, start + overhang, w, kTopEdge, ClampLength(denominatorTop));

  advance = length + 2 * side;
  SetBoxToChildren();
}

void CFractEqnNode::PlaceWithoutRule(CEqnNode& numerator, CEqnNode& denominator, int32_t start, int32_t w,
                                     int32_t size, int32_t thick) {
  // TeX's shifts of the parts of a fraction without a rule (num1 and denom1 in display style,
  // num3 and denom2 in text style), and its clearance of 7 or 3 rule widths between them.
  const bool display = GetMathStyle(*this).display;
  int64_t up = TexLength(size, display ? TexParam::kNum1 : TexParam::kNum3);
  int64_t down = TexLength(size, display ? TexParam::kDenom1 : TexParam::kDenom2);
  const int64_t clearance = int64_t{thick} * (display ? 7 : 3);
  const int64_t gap = (up - numerator.GetDescent()) - (int64_t{denominator.GetAscent()} - down);
  if (gap < clearance) {
    up += (clearance - gap) / 2;
    down += (clearance - gap) - (clearance - gap) / 2;
  }
  const int64_t baseline = GetBaseline();
  PlaceInSpan(numerator, m_numeratorAlign, start, w, kBaseline, ClampLength(baseline - up));
  PlaceInSpan(denominator, m_denominatorAlign, start, w, kBaseline, ClampLength(baseline + down));
}

struct CFractEqnNode::SSlashMetrics {
  int32_t thick, fenceOverhang, side, gap, supShift, subShift;
  double tangent, sine;
};

void CFractEqnNode::LayoutWithSlash(CEqnNode& numerator, CEqnNode& denominator) {
  EnsureBar();
  const SSlashMetrics metrics{GetBarThickness(),
                              GetRenderAttrPixels(RA::FenceOverhang),
                              GetRenderAttrPixels(RA::StdSideBearing),
                              GetRenderAttrPixels(RA::MinGap),
                              GetRenderAttrPixels(RA::SupShift),
                              GetRenderAttrPixels(RA::SubShift),
                              std::tan(kSlashComplement),
                              std::sin(kSlashComplement)};
  if (GetRenderAttr(RA::IsRTL).GetBool()) {
    LayoutWithSlashRightToLeft(numerator, denominator, metrics);
  } else {
    LayoutWithSlashLeftToRight(numerator, denominator, metrics);
  }
  SetOrigin(0, 0);
  SetBoxToChildren();
}

void CFractEqnNode::LayoutWithSlashLeftToRight(CEqnNode& numerator, CEqnNode& denominator, const SSlashMetrics& m) {
  numerator.MoveTo(kOriginX, kBaseline, m.side, -m.supShift);
  const double denominatorTop = double(m.subShift) - denominator.GetAscent();
  const int32_t k1 = RoundLength((numerator.bottom - denominatorTop) / m.tangent);
  const int32_t denominatorLeft = numerator.right + 3 * m.gap + RoundLength(m.thick / m.sine) + k1;
  const int32_t slashBottom = denominator.GetDescent() + m.subShift + m.fenceOverhang;
  const int32_t k2 = RoundLength((double(slashBottom) - numerator.bottom) / m.tangent);
  if (auto* slash = dynamic_cast<CSlashBarEqnNode*>(GetBar())) {
    slash->SetGeometry(m.gap + numerator.right - k2, numerator.top - m.fenceOverhang, slashBottom, kSlashAngle,
                       m.thick);
  }
  denominator.MoveTo(kLeftEdge, kBaseline, denominatorLeft, m.subShift);
  advance = denominator.GetHorizPoint(kAdvanceEnd) + m.side;
}

void CFractEqnNode::LayoutWithSlashRightToLeft(CEqnNode& numerator, CEqnNode& denominator, const SSlashMetrics& m) {
  denominator.MoveTo(kOriginX, kBaseline, 0, m.subShift);
  const int32_t numeratorTop = -m.supShift - numerator.GetAscent();
  const int32_t j1 =
      RoundLength((double(denominator.top) + m.supShift - m.fenceOverhang - numerator.GetDescent()) / m.tangent);
  const int32_t numeratorLeft = denominator.right + 3 * m.gap + RoundLength(m.thick / m.sine) - j1;
  const int32_t j2 = RoundLength((double(denominator.top) - numeratorTop) / m.tangent);
  if (auto* slash = dynamic_cast<CSlashBarEqnNode*>(GetBar())) {
    slash->SetGeometry(m.gap + denominator.right - j2, numeratorTop, m.fenceOverhang + denominator.bottom, -kSlashAngle,
                       m.thick);
  }
  numerator.MoveTo(kLeftEdge, kBaseline, numeratorLeft, -m.supShift);
  advance = numerator.GetHorizPoint(kAdvanceEnd);
}

void CFractEqnNode::GetBounds(int32_t, Ulvo::BandProfile& outline) const {
  const CEqnNode* numerator = GetNumerator();
  const CEqnNode* denominator = GetDenominator();
  const CBarEqnNode* bar = GetBar();
  const Ulvo::CRect bands[3] = {numerator != nullptr ? numerator->GetBox() : Ulvo::CRect(),
                                bar != nullptr ? bar->GetBox() : Ulvo::CRect(),
                                denominator != nullptr ? denominator->GetBox() : Ulvo::CRect()};
  outline.Assign(3, bands);
}

bool CFractEqnNode::FindAnchorPart(int32_t kind) const {
  if (m_kind != kAnchoredSlashKind) return false;
  const CEqnNode* numerator = GetNumerator();
  const CEqnNode* denominator = GetDenominator();
  if (kind == 0) return numerator != nullptr && numerator->FindAnchorPart(0);
  if (kind == 5) return denominator != nullptr && denominator->FindAnchorPart(5);
  return false;
}

bool CFractEqnNode::IsStretchable() const {
  const CEqnNode* numerator = GetNumerator();
  return numerator != nullptr && numerator->IsStretchable();
}
