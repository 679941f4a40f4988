// graphics/canvas/Canvas.cpp: the base-class bodies of CCanvas: filled rectangles and polygons,
// solid and dashed lines, all reduced to FillDeviceRect and FillDevicePolygon.

#include "graphics/canvas/Canvas.h"

#include <cstdlib>
#include <vector>

namespace Ulvo {

CCanvas::~CCanvas() = default;

void CCanvas::FillRect(const CRect& r, const CColor& colour) {
  FillDeviceRect(LogicalToDeviceRect(r), colour);
}

// The points are converted into a private copy, so the caller's array stays in logical units. The
// count check comes first because a negative count would turn into a huge vector size.
void CCanvas::FillPolygon(const CPoint* points, int count, const CColor& colour) {
  if (points == nullptr || count < 1) return;
  std::vector<CPoint> device(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) device[static_cast<size_t>(i)] = LogicalToDevice(points[i]);
  FillDevicePolygon(device.data(), count, colour);
}

void CCanvas::DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness, const CDashPattern* pattern) {
  const CPoint p1 = LogicalToDevice(from);
  const CPoint p2 = LogicalToDevice(to);
  int32_t t = LogicalToDeviceLength(thickness);
  // A thickness that scales to nothing becomes one device unit and keeps its sign, since the sign
  // picks the side of the line.
  if (t == 0) t = thickness < 0 ? -1 : 1;
  const CPoint v = p2 - p1;
  const int32_t m = PointLength(v);
  // A line without length has no direction to turn, and u would have no value to start from.
  if (m == 0) return;
  // v turned a quarter and scaled to the thickness; shrinking the divisor keeps a thin slanted
  // line from rounding away to nothing across.
  CPoint w;
  // With v = (3, 4), m = 5 and t = 1, the first pass gives (0, 0) and u = 4 gives (-1, 0), which
  // ends the loop. At u = 1 the result is v turned and multiplied by t, so w cannot stay (0, 0).
  for (int64_t u = m; u > 0; --u) {
    w = CPoint(static_cast<int32_t>(-(static_cast<int64_t>(v.y) * t / u)), static_cast<int32_t>(static_cast<int64_t>(v.x) * t / u));
    if (w.x != 0 || w.y != 0) break;
  }
  if (pattern == nullptr) {
    FillDeviceParallelogram(p1, v, w, colour);
    return;
  }
  // Dashes are measured along the device line, so a copy of the pattern is scaled and the caller's
  // pattern is left alone.
  CDashPattern device = *pattern;
  device.ScaleToDevice(*this);
  CLineDashVisitor visitor(*this, p1, v, w, colour);
  device.VisitPattern(m, visitor);
}

void CCanvas::DashedHorizLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, const CColor& colour, int style) {
  DrawStyledLine({x1, y}, {x2, y}, thickness, colour, style);
}

void CCanvas::DashedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, const CColor& colour, int style) {
  DrawStyledLine({x, y1}, {x, y2}, thickness, colour, style);
}

void CCanvas::DrawStyledLine(CPoint from, CPoint to, int32_t thickness, const CColor& colour, int style) {
  if (style != kDottedLine && style != kDashedLine) {
    DrawLine(from, to, colour, thickness, nullptr);
    return;
  }
  // The pattern takes the size of the stroke only, while DrawLine still gets the signed thickness
  // to choose the side.
  const CDashPattern pattern(style == kDottedLine ? CDashPattern::kDot : CDashPattern::kDash, std::abs(thickness));
  DrawLine(from, to, colour, thickness, &pattern);
}

bool CCanvas::IsRectVisible(const CRect&) {
  return true;
}

bool CCanvas::IsPointVisible(CPoint) {
  return true;
}

void CCanvas::Flush() {}

void CCanvas::FillDeviceParallelogram(CPoint origin, CPoint along, CPoint across, const CColor& colour) {
  if (along.x == 0 && along.y == 0) return;
  if (along.x != 0 && along.y != 0) {
    const CPoint corners[4] = {origin, origin + along, origin + along + across, origin + across};
    FillDevicePolygon(corners, 4, colour);
    return;
  }
  // One of the components of `along` is 0 here, so two opposite corners describe the whole shape.
  // Origin (10, 5), along (-8, 0) and across (0, -2) give far = (2, 3), which is above and left of
  // the origin, hence the normalizing.
  const CPoint far = origin + along + across;
  CRect r(origin.x, origin.y, far.x, far.y);
  NormalizeRect(r);
  FillDeviceRect(r, colour);
}

void CCanvas::CLineDashVisitor::VisitDash(int32_t start, int32_t length) {
  // The start of each dash is measured from the line's origin and not from the dash before, so
  // rounding does not add up along the line.
  m_canvas.FillDeviceParallelogram(m_origin + ScaleVectorToLength(m_direction, start),
                                   ScaleVectorToLength(m_direction, length), m_thickness, m_colour);
}

}  // namespace Ulvo
