// graphics/canvas/PortCanvas.cpp: the GDI canvas's shapes: frames with inside-frame pens,
// filled ovals, quarter arcs, bars, the square-root sign and the long-division sign.

#include "graphics/canvas/PortCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/images/Color.h"

namespace Ulvo {
namespace {

// Draws shapes, bars and two mathematical signs on a GDI device context. The shape methods take
// logical coordinates, convert them to device units, get a pen or brush from the colour and then
// make the GDI call; a colour that yields none draws nothing. Selections stay in the device
// context, so an operation that relies on a selected pen or brush selects it first. Bars and the
// filled square-root sign end in FillDevicePolygon, which already works in device units. SaveState
// and RestoreState share m_saveCount, which the destructor brings back to 0.
constexpr LOGBRUSH kHollowBrush{BS_NULL, 0, 0};
constexpr LOGPEN kNullPen{PS_NULL, {0, 0}, 0};

// Truncation towards zero, kept inside 32 bits.
int32_t Trunc(double v) {
  // The negated test is also true for NaN, which therefore becomes -2147483647 and never reaches
  // the cast.
  if (!(v > -2147483647.0)) return -2147483647;
  if (!(v < 2147483647.0)) return 2147483647;
  return static_cast<int32_t>(v);
}

// The device thickness of a bar, at least one pixel and at most the distance between the two
// across-coordinates; the larger of them moves back by it, so that the bar lies inside its box.
int32_t FitBarThickness(int32_t& a1, int32_t& a2, int32_t thickness) {
  // The 64-bit difference cannot overflow. The distance wins over the one-pixel minimum, so equal
  // coordinates give 0. With a1 = 10, a2 = 30 and thickness 4 the result is 4 and a2 becomes 26;
  // with a2 = 12 it is 2 and a2 becomes 10.
  const auto s = static_cast<int32_t>(std::min<int64_t>(std::max(1, thickness), std::abs(int64_t{a2} - a1)));
  if (a1 >= a2) a1 -= s;
  else a2 -= s;
  return s;
}

}  // namespace

CPortCanvas::CPortCanvas(CDC* dc) : m_dc(dc) {
  HDC hdc = m_dc->GetHandle();
  SetBkMode(hdc, TRANSPARENT);
  SetBkColor(hdc, WhiteColor().GetColorRef());
  // DrawText passes its converted start point straight to TextOut, which works only while that
  // point means the baseline.
  SetTextAlign(hdc, TA_BASELINE);
  SetMapperFlags(hdc, ASPECT_FILTERING);
}

CPortCanvas::~CPortCanvas() {
  while (m_saveCount > 0) RestoreState();
}

void CPortCanvas::SaveState() {
  ++m_saveCount;
  SaveDC(m_dc->GetHandle());
}

void CPortCanvas::RestoreState() {
  // A call without a matching SaveState is ignored, so states saved on the device context before
  // this canvas are not popped.
  if (m_saveCount <= 0) return;
  --m_saveCount;
  RestoreDC(m_dc->GetHandle(), -1);
}

void CPortCanvas::InvertRect(const CRect& r) { m_dc->InvertRect(LogicalToDeviceRect(r)); }

// Callers draw only on true: after false nothing has been selected, and the pen of an earlier
// operation would still be in use. The hollow brush is needed because Rectangle, Ellipse and
// RoundRect also fill their interior.
bool CPortCanvas::SelectFramePen(const CColor& colour, int32_t thickness) {
  LOGPEN pen;
  if (!colour.GetLogPen(pen, LogicalToDeviceLength(thickness), true)) return false;
  m_dc->SelectPen(pen);
  m_dc->SelectBrush(kHollowBrush);
  return true;
}

void CPortCanvas::FrameRect(const CRect& r, const CColor& colour, int32_t thickness) {
  if (SelectFramePen(colour, thickness)) m_dc->Rectangle(LogicalToDeviceRect(r));
}

void CPortCanvas::FrameRegion(HRGN region, const CColor& colour, int32_t thickness) {
  LOGBRUSH brush;
  if (!region || !colour.GetLogBrush(brush)) return;
  // RegionToDevice changes the region it is given, so the caller's region stays in logical units
  // and only the copy is converted and deleted.
  HRGN copy = CopyRegion(region);
  RegionToDevice(copy, *this);
  int32_t t = LogicalToDeviceLength(thickness);
  m_dc->FrameRegion(copy, brush, t, t);
  DeleteRegion(copy);
}

void CPortCanvas::FillRegion(HRGN region, const CColor& colour) {
  LOGBRUSH brush;
  if (!region || !colour.GetLogBrush(brush)) return;
  HRGN copy = CopyRegion(region);
  RegionToDevice(copy, *this);
  m_dc->FillRegion(copy, brush);
  DeleteRegion(copy);
}

void CPortCanvas::FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) {
  if (SelectFramePen(colour, thickness)) m_dc->Ellipse(LogicalToDeviceRect(bounds));
}

void CPortCanvas::FillOval(const CRect& bounds, const CColor& colour) {
  LOGPEN pen;
  LOGBRUSH brush;
  // Both are fetched before either is selected, so a colour lacking one leaves the current
  // selection alone.
  if (!colour.GetLogPen(pen, 0, false) || !colour.GetLogBrush(brush)) return;
  m_dc->SelectPen(pen);
  m_dc->SelectBrush(brush);
  m_dc->Ellipse(LogicalToDeviceRect(bounds));
}

void CPortCanvas::FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) {
  if (!SelectFramePen(colour, thickness)) return;
  CRect d = LogicalToDeviceRect(bounds);
  // Half the width serves on both axes, which puts the start and end points at the middle of the
  // sides of a square box. GDI draws arcs counterclockwise by default: for a box from (0, 0) to
  // (20, 20), quadrant 0 runs from (20, 10) to (10, 0), the top right quarter; 1, 2 and 3 follow
  // counterclockwise.
  int32_t r = (d.right - d.left) / 2;
  CPoint start, end;
  switch (quadrant) {
    case 0: start = {d.right, d.top + r}, end = {d.right - r, d.top}; break;
    case 1: start = {d.left + r, d.top}, end = {d.left, d.top + r}; break;
    case 2: start = {d.left, d.bottom - r}, end = {d.left + r, d.bottom}; break;
    case 3: start = {d.right - r, d.bottom}, end = {d.right, d.bottom - r}; break;
    default: break;
  }
  m_dc->Arc(d, start, end);
}

void CPortCanvas::FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) {
  if (SelectFramePen(colour, thickness)) m_dc->RoundRect(LogicalToDeviceRect(r), LogicalToDeviceLength(cornerRadius));
}

void CPortCanvas::FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) {
  int32_t X1 = LogicalToDeviceX(x1), Y1 = LogicalToDeviceY(y1), X2 = LogicalToDeviceX(x2), Y2 = LogicalToDeviceY(y2);
  const int32_t s = FitBarThickness(Y1, Y2, LogicalToDeviceLength(thickness));
  // The thickness is measured vertically, also on a slanted bar, and the ends are cut vertically.
  // Y1 = 10, Y2 = 30 and s = 4 give a left end from 10 to 14 and a right end from 26 to 30.
  CPoint points[4] = {{X1, Y1}, {X1, Y1 + s}, {X2, Y2 + s}, {X2, Y2}};
  FillDevicePolygon(points, 4, colour);
}

void CPortCanvas::FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) {
  int32_t X1 = LogicalToDeviceX(x1), Y1 = LogicalToDeviceY(y1), X2 = LogicalToDeviceX(x2), Y2 = LogicalToDeviceY(y2);
  // Here the thickness is horizontal: X1 = 30, X2 = 10 and thickness 4 move X1 to 26, so the bar
  // covers 26 to 30 at Y1 and 10 to 14 at Y2.
  const int32_t s = FitBarThickness(X1, X2, LogicalToDeviceLength(thickness));
  CPoint points[4] = {{X1, Y1}, {X1 + s, Y1}, {X2 + s, Y2}, {X2, Y2}};
  FillDevicePolygon(points, 4, colour);
}

void CPortCanvas::DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour,
                              bool outline, bool fill) {
  // The sign as eleven points in logical units; a box too small for its proportions (a slope
  // or a length that would be divided by comes out 0) draws nothing.
  const int64_t left = bounds.left, top = bounds.top, right = bounds.right, bottom = bounds.bottom;
  const int64_t H = bottom - top, a = checkWidth, t = thickness;
  const int64_t tickThick = t * 70 / 100, downThick = t * 180 / 100;
  // Multiplying before dividing keeps the integer fractions exact to one unit: with H = 1000 the
  // tick starts 330 above the bottom and ends 400 above it. With H = 2 both offsets are 0 and the
  // test below gives up.
  const int64_t vTickStart = bottom - H * 330 / 1000, vTickEnd = bottom - H * 400 / 1000;
  const int64_t hTickEnd = left + t * 280 / 100, hBottom = left + a * 550 / 1000;
  auto length = [](int64_t dx, int64_t dy) { return static_cast<int64_t>(PointLength(CPoint(Trunc(double(dx)), Trunc(double(dy))))); };
  if (H <= 0 || bottom == vTickEnd || hBottom == left + a || left == hTickEnd) return;
  // The horizontal width of a slanted stroke is its thickness times its length over its height. A
  // stroke 164 across and 400 high has length 432, so a downThick of 36 widens it by 432 * 36 /
  // 400 = 38.
  const int64_t pth = hBottom + length(hBottom - hTickEnd, bottom - vTickEnd) * downThick / (bottom - vTickEnd);
  if (pth == hTickEnd) return;
  const double slope83 = double(H) / double(hBottom - (left + a));
  const double slope21 = double(bottom - vTickEnd) / double(pth - hTickEnd);
  const int64_t len10 = length(hTickEnd - left, vTickEnd - vTickStart);
  const double slope01 = double(vTickStart - vTickEnd) / double(left - hTickEnd);
  // Edges of equal slope never meet, and the intersections p[2] and p[9] would divide by 0.
  if (slope83 == slope21 || len10 == 0 || slope21 == slope01) return;

  CPoint p[11];
  p[0] = {Trunc(double(left)), Trunc(double(vTickStart))};
  p[1] = {Trunc(double(hTickEnd)), Trunc(double(vTickEnd))};
  p[3] = {Trunc(double(left + a)), Trunc(double(top))};
  p[4] = {Trunc(double(right)), Trunc(double(top))};
  p[5] = {Trunc(double(right)), Trunc(double(top + t))};
  p[8] = {Trunc(double(hBottom)), Trunc(double(bottom))};
  // The inner corner, where the upper edge of the downstroke through p[1] meets the left edge of
  // the upstroke through p[3].
  p[2].x = Trunc((slope83 * double(left + a) - double(top) + double(vTickEnd) - slope21 * double(hTickEnd)) / (slope83 - slope21));
  p[2].y = Trunc((double(p[2].x) - double(left + a)) * slope83 + double(top));
  p[7] = {Trunc(double(hBottom + length(hBottom - (left + a), H) * t / H)), Trunc(double(bottom))};
  p[6] = {Trunc(double(p[7].x) + std::trunc(double(top + t - bottom) / slope83)), Trunc(double(top + t))};
  // The tick's start moved by tickThick at right angles to the tick, which gives the lower edge of
  // the tick.
  p[10] = {Trunc(double(left) + std::trunc(double(tickThick * (vTickStart - vTickEnd)) / double(len10))),
           Trunc(double(vTickStart) + std::trunc(double(tickThick * (hTickEnd - left)) / double(len10)))};
  // The outer corner, where the lower edge of the downstroke through p[8] meets the lower edge of
  // the tick through p[10].
  p[9].x = Trunc((slope21 * double(hBottom) - slope01 * double(p[10].x) - double(bottom) + double(p[10].y)) / (slope21 - slope01));
  p[9].y = Trunc(double(bottom) + std::trunc((double(p[9].x) - double(hBottom)) * slope21));

  CPoint d[11];
  for (int i = 0; i < 11; ++i) d[i] = LogicalToDevice(p[i]);
  // Every stroke at least one pixel wide.
  d[6].y = std::max(d[6].y, d[3].y + 1);
  d[5].y = std::max(d[5].y, d[4].y + 1);
  d[0].y = std::max(d[0].y, d[1].y + 2);
  // Depends on d[0].y as just adjusted, so it has to follow that line.
  d[10].y = std::max(d[10].y, d[0].y + 1);
  d[9].y = std::max(d[9].y, d[1].y + 1);
  d[7].x = std::max(d[7].x, d[2].x + 1);
  d[3].x = std::min(d[3].x, d[6].x - 1);

  // A sign at most 40 pixels high, or at most 6 from tick to foot, gets the line even when
  // `outline` is false. The line runs midway between the facing edges of each stroke, which are
  // the point pairs 0/10, 1/9, 7/8, 3/6 and 4/5.
  if (outline || int64_t{d[7].y} - d[3].y <= 40 || int64_t{d[7].x} - d[0].x <= 6) {
    LOGPEN pen;
    if (colour.GetLogPen(pen, 0, true)) {
      m_dc->SelectPen(pen);
      m_dc->MoveTo(CPoint::MidPoint(d[0], d[10]));
      m_dc->LineTo(CPoint::MidPoint(d[1], d[9]));
      m_dc->LineTo(CPoint::MidPoint(d[7], d[8]));
      m_dc->LineTo(CPoint::MidPoint(d[3], d[6]));
      m_dc->LineTo(CPoint::MidPoint(d[4], d[5]));
    }
  }
  if (fill) FillDevicePolygon(d, 11, colour);
}

void CPortCanvas::DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) {
  int64_t w = std::max(1, LogicalToDeviceLength(RoundUpToDeviceUnit(thickness)));
  CRect d = LogicalToDeviceRect(r);
  // The bulge of the bracket; the narrowest bracket keeps one pixel, so nothing divides by 0.
  int64_t g = std::max<int64_t>(1, LogicalToDeviceLength(bracketWidth) / 4);
  int64_t H = int64_t{d.bottom} - d.top;
  // The radius of the circle whose chord is H and whose bulge is g: H = 40 and g = 4 give (400 +
  // 16) / 8 = 52.
  int64_t h = (H * H / 4 + g * g) / (2 * g);
  int64_t c = (int64_t{d.top} + d.bottom) / 2, m = d.left + w / 2, k = 2 * w / 3;
  LOGPEN pen;
  if (!colour.GetLogPen(pen, static_cast<int32_t>(w), true)) return;
  // The radius grows with the square of the height: H = 200000 and g = 1 give 5000000000, so box
  // coordinates are limited to 32 bits here.
  auto clamp = [](int64_t v) { return Trunc(double(v)); };
  m_dc->SelectPen(pen);
  // The circle's right edge lies at d.left + g, so the arc bulges to the right as it runs
  // counterclockwise from the bottom up. k draws both ends inwards by about two thirds of the
  // pen's width.
  m_dc->Arc(CRect(clamp(d.left + g - 2 * h), clamp(c - h - 1), clamp(d.left + g), clamp(c + h)),
            CPoint(clamp(m + 1), clamp(d.bottom - k)), CPoint(clamp(m), clamp(d.top + k - 1)));
  m_dc->MoveTo({d.left, d.top});
  m_dc->LineTo({d.right, d.top});
}

bool CPortCanvas::IsRectVisible(const CRect& r) { return m_dc->IsRectVisible(LogicalToDeviceRect(r)); }

bool CPortCanvas::IsPointVisible(CPoint p) { return m_dc->IsPointVisible(LogicalToDevice(p)); }

void CPortCanvas::FillDeviceRect(const CRect& r, const CColor& colour) {
  LOGBRUSH brush;
  if (colour.GetLogBrush(brush)) m_dc->FillRect(r, brush);
}

void CPortCanvas::FillDevicePolygon(const CPoint* points, int count, const CColor& colour) {
  LOGBRUSH brush;
  if (!points || count < 3 || !colour.GetLogBrush(brush)) return;
  // Without a pen only the interior is painted; an outline would make bars thicker than
  // FitBarThickness allowed.
  m_dc->SelectPen(kNullPen);
  m_dc->SelectBrush(brush);
  m_dc->Polygon(points, count);
}

// The holder is the first base, so m_heldDC exists before the canvas takes its address and
// outlives the canvas destructor, which may still restore saved states.
COSPortCanvas::COSPortCanvas(HDC hdc) : TDCHolder<CPortDC>(hdc), CScreenCanvas(&m_heldDC) {}
COSPortCanvas::~COSPortCanvas() = default;

}  // namespace Ulvo
