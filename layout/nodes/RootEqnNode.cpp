// layout/nodes/RootEqnNode.cpp: the root's layout, the radical sign's box, outline and drawing.

#include "layout/nodes/RootEqnNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/images/Color.h"

namespace RA = RenderAttr;

namespace {

/// Boxes beyond this are not given an outline: every product of the outline fits 64 bits and
/// every point 32 bits.
constexpr int64_t kMaxOutlineExtent = int64_t{1} << 24;

struct SPoint64 {
  int64_t x = 0;
  int64_t y = 0;
};

int64_t Length(SPoint64 v) { return Ulvo::PointLength({static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)}); }

/// Truncation toward zero of the outline's floating-point steps; a step that gives no finite
/// value in range (a zero divisor, parallel lines) marks the outline as failed.
class CTruncation {
 public:
  int64_t operator()(double v) {
    if (!std::isfinite(v) || std::fabs(v) > double(kMaxOutlineExtent) * 4) {
      m_ok = false;
      return 0;
    }
    return static_cast<int64_t>(v);
  }
  /// A divisor that must not be 0.
  double Divisor(double v) {
    if (v == 0) m_ok = false;
    return v == 0 ? 1 : v;
  }
  bool Ok() const { return m_ok; }

 private:
  bool m_ok = true;
};

/// The points between the tick, the two strokes and the overbar, relative to the start point;
/// false when the box is too small or flat for them (H < 3 makes the tick's rise 0).
bool ComputeInnerPoints(SPoint64 (&p)[11], int64_t height, int64_t s) {
  if (height < 3) return false;
  CTruncation trunc;
  const int64_t rise81 = p[8].y - p[1].y;
  const int64_t rise83 = p[8].y - p[3].y;

  const int64_t len1 = Length({p[8].x - p[1].x, p[8].y - p[1].y});
  const int64_t off1 = (s * 180 / 100 * len1) / rise81;
  const double m1 = double(rise83) / trunc.Divisor(double(p[8].x - p[3].x));
  const double m2 = double(rise81) / trunc.Divisor(double(p[8].x + off1 - p[1].x));
  p[2].x = trunc((p[3].x * m1 - p[3].y + p[1].y - p[1].x * m2) / trunc.Divisor(m1 - m2));

  const Ulvo::CPoint mid = Ulvo::CPoint::MidPoint({static_cast<int32_t>(p[8].x), static_cast<int32_t>(p[8].y)},
                                                  {static_cast<int32_t>(p[3].x), static_cast<int32_t>(p[3].y)});
  const int64_t len2 = Ulvo::PointLength(mid);
  // Measured on the midpoint, a tall sign's rising stroke comes out half the stroke thickness
  // wide: it is never thinner than a stroke of that thickness along it.
  const int64_t along = Length({p[3].x - p[8].x, p[3].y - p[8].y});
  const int64_t off2 = std::max((len2 * s) / rise83, (along * s) / rise83);
  p[7] = {p[8].x + off2, 0};
  p[6].y = p[5].y;

  const int64_t len3 = Length({p[1].x - p[0].x, p[1].y - p[0].y});
  if (len3 == 0) return false;
  // The tick is thinner than the strokes, but never under two pixels (or the stroke, if less):
  // a band a pixel across along a slanted edge misses whole rows of the fill's pixel centres,
  // and the tick, the sign's leftmost ink, came and went with the radicand's height.
  const int64_t t = std::max(s * 70 / 100, std::min<int64_t>(s, 2));
  p[10] = {(p[0].y - p[1].y) * t / len3 + p[0].x, (p[1].x - p[0].x) * t / len3 + p[0].y};

  const double m3 = double(p[0].y - p[1].y) / trunc.Divisor(double(p[0].x - p[1].x));
  const double xi = (p[8].x * m2 - p[10].x * m3 - p[8].y + p[10].y) / trunc.Divisor(m2 - m3);
  const int64_t a = trunc((trunc(xi) - p[10].x) * m3);
  p[9].x = p[8].x + trunc((a - p[8].y + p[10].y) / trunc.Divisor(m2));
  p[9].y = trunc((p[9].x - p[10].x) * m3) + p[10].y;

  p[2].y = trunc((p[2].x - p[1].x) * m2) + p[1].y;
  const double m4 = (p[3].y - p[2].y) / trunc.Divisor(double(p[3].x - p[2].x));
  p[6].x = trunc((p[6].y - p[7].y) / trunc.Divisor(m4)) + p[7].x;
  return trunc.Ok();
}

/// The thickness that makes DrawLine's stroke from `from` to `to` at least `s` across in whole
/// pixels: the canvas truncates the offset across a slanted line, which left a steep stroke of
/// thickness 2 one pixel wide.
int32_t StrokeThickness(Ulvo::CPoint from, Ulvo::CPoint to, int32_t s) {
  const int64_t dx = std::llabs(int64_t{to.x} - from.x), dy = std::llabs(int64_t{to.y} - from.y);
  const int64_t length = Ulvo::PointLength({static_cast<int32_t>(dx), static_cast<int32_t>(dy)});
  const int64_t major = std::max(dx, dy);
  if (major == 0) return s;
  const int64_t magnitude = (std::llabs(int64_t{s}) * length + major - 1) / major;
  return ClampLength(s < 0 ? -magnitude : magnitude);
}

}  // namespace

int32_t RadicalSignWidth(const CEqnNode& node, int32_t fontSize) {
  const int64_t factor = node.GetRenderAttr(RA::RadicalWidthFactor).GetInt();
  return ClampLength((int64_t{fontSize} * 60 / 100) * factor / 100);
}

bool CRadicalEqnNode::Layout(int32_t) {
  SetBox({});
  return false;
}

void CRadicalEqnNode::LayoutAround(CEqnNode& base, CEqnNode* index) {
  m_fontSize = GetFontSize();
  const int32_t w = RadicalSignWidth(*this, m_fontSize);
  const int32_t s = GetRenderAttrPixels(RA::RadicalStrokeThick);
  const int32_t side = GetRenderAttrPixels(RA::StdSideBearing);
  const int32_t horizGap = GetRenderAttrPixels(RA::RadicalHorizGap);
  const int32_t overhang = GetRenderAttrPixels(RA::FractBarOverhang);
  m_rightToLeft = GetRenderAttr(RA::IsRTL).GetBool();

  const int64_t o = base.GetHorizPoint(kOriginX);
  const int64_t e = base.GetHorizPoint(kAdvanceEnd);
  const int32_t signLeft = ClampLength(m_rightToLeft ? o - overhang : o - w - horizGap);
  const int32_t signRight = ClampLength(m_rightToLeft ? e + w + horizGap : e + overhang);
  // As a typesetter sets a root, white as thick as the bar lies above it inside the box: what
  // clears the box, a fence or a script, clears the bar.
  const int32_t barTop = ClampLength(int64_t{base.top} - s - GetRenderAttrPixels(RA::RadicalVertGap));
  const int32_t signTop = ClampLength(int64_t{barTop} - std::max(s, 0));
  const int32_t signBottom = ClampLength(int64_t{base.bottom} + GetRenderAttrPixels(RA::FenceOverhang));
  SetBox({signLeft, signTop, signRight, signBottom});
  // A side bearing before the sign only: the overbar's overhang already ends the root, as the
  // white after a number ends it.
  SetOrigin(ClampLength(m_rightToLeft ? signLeft : int64_t{signLeft} - side), base.GetBaseline());
  advance = ClampLength(int64_t{signRight} - signLeft + side);
  m_stroke = s;
  m_signWidth = w;
  m_colour = GetRenderAttr(RA::TextColor).GetColor();

  if (index == nullptr) return;
  Outline points;
  ComputeOutline(points);
  // As TeX sets a root's index: its baseline raised by 60 % of the sign's height less its depth,
  // and never lower than a gap above the tick; its end the gap before the rising stroke's ink at
  // its bottom, where the stroke comes nearest.
  const int32_t gap = GetRenderAttrPixels(RA::MinGap);
  const int64_t baseline = GetBaseline();
  const int64_t raise = ((baseline - top) - (int64_t{bottom} - baseline)) * 6 / 10;
  const int64_t depth = int64_t{index->bottom} - index->GetBaseline();
  const int64_t indexBottom = std::min<int64_t>(baseline - raise + depth, int64_t{points[1].y} - gap);
  // Where the rising stroke's ink begins at that height: a stroke's width from its line.
  const SPoint64 from{points[7].x, points[7].y}, to{points[3].x, points[3].y};
  const int64_t rise = from.y - to.y;
  const int64_t along = rise > 0 ? from.x + (to.x - from.x) * (from.y - indexBottom) / rise : to.x;
  const int64_t clear = m_rightToLeft ? along + std::max(s, 0) + gap : along - std::max(s, 0) - gap;
  if (m_rightToLeft) {
    index->MoveTo(kLeftEdge, kBottomEdge, ClampLength(clear), ClampLength(indexBottom));
  } else {
    index->MoveTo(kRightEdge, kBottomEdge, ClampLength(clear), ClampLength(indexBottom));
  }
}

bool CRadicalEqnNode::ComputeOutline(Outline& points) const {
  const int64_t width = int64_t{right} - left;
  // The white above the bar is as thick as the bar.
  const int64_t height = int64_t{bottom} - top - std::max(m_stroke, 0);
  const int64_t s = m_stroke;
  const int64_t w = m_signWidth;
  const bool inRange = std::max({std::llabs(width), std::llabs(height), std::llabs(s), std::llabs(w)}) <=
                       kMaxOutlineExtent;

  SPoint64 p[11];
  if (inRange) {
    p[0] = {0, -(height * 330 / 1000)};
    p[1] = {s * 280 / 100, -(height * 400 / 1000)};
    p[3] = {w, -height};
    p[4] = {width, -height};
    p[5] = {width, -height + s};
    p[8] = {w * 550 / 1000, 0};
  }
  const bool full = inRange && ComputeInnerPoints(p, height, s);
  if (!full) {
    // The strokes alone: tick, descent to the bottom vertex, rise, overbar; the index sits on
    // the tick's top.
    p[2] = p[1];
    p[7] = p[8];
    p[6] = {p[3].x + 1, p[5].y};
    p[9] = p[8];
    p[10] = p[0];
  }

  if (p[6].y <= p[3].y) p[6].y = p[3].y + 1;
  if (p[5].y <= p[4].y) p[5].y = p[4].y + 1;
  if (p[0].y < p[1].y + 2) p[0].y = p[1].y + 2;
  if (p[10].y <= p[0].y) p[10].y = p[0].y + 1;
  if (p[9].y <= p[1].y) p[9].y = p[1].y + 1;
  if (full) {
    if (p[7].x <= p[2].x) p[7].x = p[2].x + 1;
    if (p[6].x <= p[3].x) p[3].x = p[6].x - 1;
  }

  const int64_t startX = m_rightToLeft ? right : left;
  const int64_t direction = m_rightToLeft ? -1 : 1;
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = {ClampLength(startX + direction * p[i].x), ClampLength(int64_t{bottom} + p[i].y)};
  }
  return full;
}

void CRadicalEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  Outline p;
  const bool full = ComputeOutline(p);
  const Ulvo::CRGBColor colour(m_colour);
  if (full && p[7].y - p[3].y > kMaxStrokedHeight && std::abs(int64_t{p[7].x} - p[0].x) > 6) {
    canvas.FillPolygon(p.data(), static_cast<int>(p.size()), colour);
    return;
  }
  // The descent lies on the other side of its line than the other strokes; mirroring turns
  // every side over.
  const int32_t s = m_rightToLeft ? -m_stroke : m_stroke;
  canvas.DrawLine(p[0], p[1], colour, StrokeThickness(p[0], p[1], s), nullptr);
  canvas.DrawLine(p[1], p[7], colour, StrokeThickness(p[1], p[7], -s), nullptr);
  canvas.DrawLine(p[7], p[3], colour, StrokeThickness(p[7], p[3], s), nullptr);
  canvas.DrawLine(p[3], p[4], colour, StrokeThickness(p[3], p[4], s), nullptr);
}

CRootEqnNode::CRootEqnNode() { AppendChild(new CRadicalEqnNode()); }

CRootEqnNode::CRootEqnNode(CEqnNode* base, CEqnNode* index) : CRootEqnNode() {
  if (base == nullptr) return;
  AppendChild(base);
  if (index != nullptr) AppendChild(index);
}

CRadicalEqnNode* CRootEqnNode::GetSign() const { return dynamic_cast<CRadicalEqnNode*>(GetFirstChild()); }

CEqnNode* CRootEqnNode::GetBase() const {
  CEqnNode* sign = GetFirstChild();
  return sign != nullptr ? sign->GetNext() : nullptr;
}

CEqnNode* CRootEqnNode::GetIndex() const {
  CEqnNode* base = GetBase();
  return base != nullptr ? base->GetNext() : nullptr;
}

bool CRootEqnNode::SetIndex(CEqnNode* index) {
  if (GetBase() == nullptr) {
    delete index;
    return false;
  }
  if (CEqnNode* old = GetIndex()) {
    InvalidateAncestors(nullptr);
    delete old;
  }
  if (index != nullptr) AppendChild(index);
  return true;
}

bool CRootEqnNode::Layout(int32_t) {
  CRadicalEqnNode* sign = GetSign();
  CEqnNode* base = GetBase();
  if (sign == nullptr || base == nullptr) {
    SetBoxToChildren();
    return false;
  }
  CEqnNode* index = GetIndex();
  sign->LayoutAround(*base, index);
  CopyGeometry(*sign);
  if (index == nullptr) return false;
  top = std::min(top, index->top);
  if (index->left < left) {
    const int32_t d = left - index->left;
    left -= d;
    originX -= d;
    advance += d;
  }
  // Right to left the index stands right of the sign; it must not be drawn over what follows.
  if (index->right > right) {
    const int32_t d = index->right - right;
    right += d;
    advance += d;
  }
  return false;
}
