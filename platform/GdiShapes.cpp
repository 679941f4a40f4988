// platform/GdiShapes.cpp: the rasteriser of the GDI stand-in's shapes, with GDI's pixel rules.
// A pixel belongs to a filled figure when its centre does, so a filled rectangle or polygon
// leaves out its right column and bottom row. Frames of rectangles, ellipses, rounded
// rectangles and arcs lie inside the figure's box, as inside-frame pens draw them. A one-pixel
// line is Bresenham's and leaves out its end point; wider lines have round ends.

#include "platform/internal/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Gdi {
namespace {

// Boxes and lines that span 16777216 pixels or more in either direction are not drawn; ValidBox
// and both line routines compare against this limit.
constexpr int64_t kMaxExtent = 1 << 24;

// Edges in surface coordinates, after OffsetX and OffsetY have been added. Pixel x covers x to x +
// 1 and has its centre at x + 0.5, hence the halves in the code below.
struct SBox {
  double left, top, right, bottom;
};

// The pixels of row y whose centres lie in a rectangle with elliptic corners of radii ex, ey
// (ex, ey half the box give an ellipse): [x0, x1), empty when x0 >= x1.
void RoundedSpan(const SBox& box, double ex, double ey, int y, int& x0, int& x1) {
  // Set first, so that every early return leaves an empty span.
  x0 = x1 = 0;
  double yc = y + 0.5;
  if (yc < box.top || yc > box.bottom || box.right <= box.left) return;
  // How far the row's centre reaches into the top or bottom corner band; it stays 0 between the
  // bands, where the row has the box's full width.
  double d = 0;
  if (yc < box.top + ey) d = box.top + ey - yc;
  else if (yc > box.bottom - ey) d = yc - (box.bottom - ey);
  double inset = 0;
  if (d > 0) {
    if (ey <= 0 || d > ey) return;
    double q = d / ey;
    // The ellipse equation solved for x. For a 10 by 10 box at 0 with radii 5, row 0 has its
    // centre at 0.5, so d = 4.5, q = 0.9 and the inset is about 2.82: the span is [3, 7). The max
    // keeps rounding from handing sqrt a negative number.
    inset = ex - ex * std::sqrt(std::max(0.0, 1 - q * q));
  }
  // A centre exactly on either edge counts as inside. With whole edges 2 and 5 and no inset this
  // gives [2, 5), so the right column stays out.
  x0 = static_cast<int>(std::ceil(box.left + inset - 0.5));
  x1 = static_cast<int>(std::floor(box.right - inset - 0.5)) + 1;
}

// A figure with elliptic corners and, with `width` > 0, only its frame of that width.
template <class Visit>
void RoundedFigure(const SBox& box, double ex, double ey, double width, Visit visit) {
  // Rounded outwards; RoundedSpan answers an empty span for a row whose centre is outside the box.
  int top = static_cast<int>(std::floor(box.top)), bottom = static_cast<int>(std::ceil(box.bottom));
  // The hole of a frame. Its corner radii shrink by the pen width too, and stop at 0, which makes
  // the hole's corners square.
  SBox inner{box.left + width, box.top + width, box.right - width, box.bottom - width};
  double ix = std::max(0.0, ex - width), iy = std::max(0.0, ey - width);
  for (int y = top; y < bottom; ++y) {
    int a, b;
    RoundedSpan(box, ex, ey, y, a, b);
    if (a >= b) continue;
    // c = d = b means that the row has no hole: it crosses the top or bottom of the frame, or the
    // frame is so thick that no interior is left.
    int c = b, d = b;
    if (width > 0 && inner.right > inner.left && inner.bottom > inner.top) {
      RoundedSpan(inner, ix, iy, y, c, d);
      if (c >= d) c = d = b;
    }
    if (width <= 0) {
      visit(y, a, b);
    } else {
      // With a width of 2, a middle row [0, 10) has the hole [2, 8) and is visited as [0, 2) and
      // [8, 10). A row without a hole is visited once, as [0, 10).
      visit(y, a, std::clamp(c, a, b));
      if (d < b) visit(y, std::max(d, a), b);
    }
  }
}

// Takes 64-bit values so that the difference of two 32-bit coordinates cannot overflow. Empty and
// reversed boxes fail as well, so callers that accept corners in any order must swap them first.
bool ValidBox(int64_t l, int64_t t, int64_t r, int64_t b) {
  return l < r && t < b && r - l < kMaxExtent && b - t < kMaxExtent;
}

// A pen of width 0 or less draws one pixel wide.
int PenWidth(const CPenObject& pen) { return std::max<LONG>(1, pen.logPen.lopnWidth.x); }
// PS_NULL is the one pen style told apart here; all others draw a solid line in lopnColor.
bool HasPen(const CDeviceContext& dc) { return dc.state.pen->logPen.lopnStyle != PS_NULL; }
// Likewise, every brush style but BS_NULL fills with plain lbColor.
bool HasBrush(const CDeviceContext& dc) { return dc.state.brush->logBrush.lbStyle != BS_NULL; }

// A box, its brush interior and its pen frame, with the figure's corner radii.
void DrawRoundedFigure(CDeviceContext& dc, int l, int t, int r, int b, double ex, double ey) {
  // The corners may come in any order, but ValidBox refuses a reversed box.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  CSurface surface(dc);
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  if (!ValidBox(l, t, r, b) || surface.IsEmpty()) return;
  if (!HasPen(dc)) {
    // Without a pen GDI fills the figure one pixel smaller at the right and bottom.
    if (!HasBrush(dc) || r - l < 2 || b - t < 2) return;
    SBox box{double(l + ox), double(t + oy), double(r - 1 + ox), double(b - 1 + oy)};
    COLORREF fill = dc.state.brush->logBrush.lbColor;
    // The radii are cut to half of the reduced box. A figure from 0 to 10 fills columns 0 to 8,
    // and its horizontal radius is at most 4.5.
    RoundedFigure(box, std::min(ex, (r - l - 1) / 2.0), std::min(ey, (b - t - 1) / 2.0), 0,
                  [&](int y, int x0, int x1) { surface.FillSpan(y, x0, x1, fill); });
    return;
  }
  double w = PenWidth(*dc.state.pen);
  SBox box{double(l + ox), double(t + oy), double(r + ox), double(b + oy)};
  ex = std::min(ex, (r - l) / 2.0);
  ey = std::min(ey, (b - t) / 2.0);
  // When the box is no larger than two pen widths, the frame alone covers it: a box 4 wide with a
  // pen of 2 has no interior to fill.
  if (HasBrush(dc) && r - l > 2 * w && b - t > 2 * w) {
    // The same box and radii that RoundedFigure works out for the frame's hole. Keep the two in
    // step: the fill then ends on the very pixel where the frame begins, with no gap and no
    // overlap.
    SBox inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
    COLORREF fill = dc.state.brush->logBrush.lbColor;
    RoundedFigure(inner, std::max(0.0, ex - w), std::max(0.0, ey - w), 0,
                  [&](int y, int x0, int x1) { surface.FillSpan(y, x0, x1, fill); });
  }
  COLORREF ink = dc.state.pen->logPen.lopnColor;
  RoundedFigure(box, ex, ey, w, [&](int y, int x0, int x1) { surface.FillSpan(y, x0, x1, ink); });
}

// Bresenham's line from (x0, y0) towards (x1, y1), the end point left out; ties step late.
void CosmeticLine(CSurface& surface, int x0, int y0, int x1, int y1, COLORREF colour) {
  // Widened before subtracting, so that far-apart end points cannot overflow.
  int64_t dx = std::abs(int64_t{x1} - x0), dy = std::abs(int64_t{y1} - y0);
  if (dx >= kMaxExtent || dy >= kMaxExtent) return;
  // Walk the major axis; `along` and `across` are the steps of the two coordinates.
  int64_t p[2] = {x0, y0};
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int along = xMajor ? 0 : 1, across = 1 - along;
  const int step[2] = {x0 < x1 ? 1 : -1, y0 < y1 ? 1 : -1};
  // From (0, 0) to (4, 2) the error starts at 2 * 2 - 4 = 0 and the pixels are (0, 0), (1, 0), (2,
  // 1) and (3, 1). An error of exactly 0 does not step across, which is the late tie. Equal end
  // points give major = 0 and draw nothing.
  int64_t error = 2 * minor - major;
  for (int64_t i = 0; i < major; ++i) {
    surface.FillSpan(static_cast<int>(p[1]), static_cast<int>(p[0]), static_cast<int>(p[0]) + 1, colour);
    if (error > 0) {
      p[across] += step[across];
      error -= 2 * major;
    }
    error += 2 * minor;
    p[along] += step[along];
  }
}

// A stroke `width` wide with round ends: the pixels whose centres lie within (width - 1) / 2
// of the segment, which runs through pixel centres for odd widths and pixel corners for even.
void WideLine(CSurface& surface, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
  // Width 3 at y = 10 has its axis at 10.5 and radius 1, covering rows 9 to 11. Width 4 has its
  // axis at 10.0 and radius 2, covering rows 8 to 11.
  double shift = width % 2 ? 0.5 : 0.0, radius = (width - 1) / 2.0 + (width % 2 ? 0 : 0.5);
  double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
  // Zero when both ends coincide; s is then fixed at 0 below, which avoids the division and draws
  // a round dot.
  double vx = bx - ax, vy = by - ay, length2 = vx * vx + vy * vy;
  int left = static_cast<int>(std::floor(std::min(ax, bx) - radius)) - 1;
  int right = static_cast<int>(std::ceil(std::max(ax, bx) + radius)) + 1;
  int top = static_cast<int>(std::floor(std::min(ay, by) - radius)) - 1;
  int bottom = static_cast<int>(std::ceil(std::max(ay, by) + radius)) + 1;
  if (int64_t{right} - left >= kMaxExtent || int64_t{bottom} - top >= kMaxExtent) return;
  // Only the pixels of the surface can change.
  left = std::max<int>(left, surface.Bounds().left - 1);
  right = std::min<int>(right, surface.Bounds().right);
  top = std::max<int>(top, surface.Bounds().top);
  bottom = std::min<int>(bottom, surface.Bounds().bottom - 1);
  for (int y = top; y <= bottom; ++y) {
    // INT32_MIN marks that no run of inside pixels is open.
    int start = INT32_MIN;
    // Goes one column past right, where `in` stays false, so that a run reaching the last column
    // is still closed and drawn.
    for (int x = left; x <= right + 1; ++x) {
      bool in = false;
      if (x <= right) {
        double px = x + 0.5 - ax, py = y + 0.5 - ay;
        // The position of the nearest point on the segment, 0 at the start and 1 at the end. The
        // clamp is what makes the ends round: beyond an end, distance is measured to the end point
        // itself.
        double s = length2 > 0 ? std::clamp((px * vx + py * vy) / length2, 0.0, 1.0) : 0.0;
        double qx = px - s * vx, qy = py - s * vy;
        in = qx * qx + qy * qy <= radius * radius + 1e-9;
      }
      if (in && start == INT32_MIN) start = x;
      if (!in && start != INT32_MIN) {
        surface.FillSpan(y, start, x, colour);
        start = INT32_MIN;
      }
    }
  }
}

// Takes device context coordinates and adds the surface offset itself, so callers must pass points
// without it. In a chain of thin segments, each one draws the end point its predecessor left out.
void StrokeSegment(CDeviceContext& dc, CSurface& surface, POINT from, POINT to) {
  const LOGPEN& pen = dc.state.pen->logPen;
  if (pen.lopnStyle == PS_NULL) return;
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  if (pen.lopnWidth.x <= 1) CosmeticLine(surface, from.x + ox, from.y + oy, to.x + ox, to.y + oy, pen.lopnColor);
  else WideLine(surface, from.x + ox, from.y + oy, to.x + ox, to.y + oy, pen.lopnWidth.x, pen.lopnColor);
}

// Scan-line fill of a polygon by pixel centres, alternate or winding.
void FillPolygonSpans(CSurface& surface, const POINT* points, int count, int mode, COLORREF colour) {
  if (count < 3) return;
  double top = 1e300, bottom = -1e300;
  for (int i = 0; i < count; ++i) {
    top = std::min<double>(top, points[i].y + surface.OffsetY());
    bottom = std::max<double>(bottom, points[i].y + surface.OffsetY());
  }
  // Only rows on the surface are scanned; columns go to FillSpan as computed.
  int y0 = std::max(static_cast<int>(std::floor(top)), static_cast<int>(surface.Bounds().top));
  int y1 = std::min(static_cast<int>(std::ceil(bottom)), static_cast<int>(surface.Bounds().bottom));
  struct SCrossing {
    double x;
    int direction;
  };
  std::vector<SCrossing> crossings;
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      double ay = p.y + surface.OffsetY(), by = q.y + surface.OffsetY();
      // Horizontal edges have no crossing. The half-open test counts a vertex where the outline
      // passes through for only one of its two edges; counting both would turn the rest of the row
      // inside out.
      if (ay == by || yc < std::min(ay, by) || yc >= std::max(ay, by)) continue;
      double ax = p.x + surface.OffsetX(), bx = q.x + surface.OffsetX();
      // For an edge from (0, 0) to (4, 8), row 3 has its centre at 3.5 and crosses at x = 1.75,
      // with direction 1 because y grows along the edge.
      crossings.push_back({ax + (yc - ay) * (bx - ax) / (by - ay), by > ay ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(), [](const SCrossing& a, const SCrossing& b) { return a.x < b.x; });
    int winding = 0;
    // Looks at the gap between crossings k and k + 1. Two nested squares drawn in the same
    // direction give windings 1, 2, 1, so WINDING fills all three gaps, while alternate mode skips
    // k = 1 and leaves a hole.
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].direction;
      bool inside = mode == WINDING ? winding != 0 : k % 2 == 0;
      if (!inside) continue;
      // The same rounding at both ends: a centre on the left crossing is in, one on the right
      // crossing is out, so figures sharing an edge do not share pixels.
      int a = static_cast<int>(std::ceil(crossings[k].x - 0.5)), b = static_cast<int>(std::ceil(crossings[k + 1].x - 0.5));
      surface.FillSpan(y, a, b, colour);
    }
  }
}

// y is negated because it grows downwards on the surface, so angles increase counter-clockwise as
// seen.
double Angle(double x, double y, double cx, double cy) { return std::atan2(-(y - cy), x - cx); }

}  // namespace
}  // namespace Platform::Gdi

using namespace Platform::Gdi;

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  if (previous) *previous = dc->state.position;
  dc->state.position = {x, y};
  return 1;
}

BOOL LineTo(HDC hdc, int x, int y) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  CSurface surface(*dc);
  StrokeSegment(*dc, surface, dc->state.position, POINT{x, y});
  // The position moves even when a null pen drew nothing.
  dc->state.position = {x, y};
  return 1;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !points || count < 2) return 0;
  CSurface surface(*dc);
  // Neither reads nor changes the current position. With a thin pen the last point stays undrawn.
  for (int i = 1; i < count; ++i) StrokeSegment(*dc, surface, points[i - 1], points[i]);
  return 1;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !points || count < 2) return 0;
  CSurface surface(*dc);
  // The interior goes first so that the outline lies on top. Two points are accepted, but only the
  // outline can show then.
  if (HasBrush(*dc)) FillPolygonSpans(surface, points, count, dc->state.polyFillMode, dc->state.brush->logBrush.lbColor);
  if (HasPen(*dc))
    for (int i = 0; i < count; ++i) StrokeSegment(*dc, surface, points[i], points[(i + 1) % count]);
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  DrawRoundedFigure(*dc, left, top, right, bottom, 0, 0);
  return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  // Radii far beyond any valid box; DrawRoundedFigure cuts them to half the sides, which makes an
  // ellipse.
  DrawRoundedFigure(*dc, left, top, right, bottom, 1e9, 1e9);
  return 1;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  // The arguments are the full axes of the corner ellipse, so they are halved into radii; their
  // sign does not matter.
  DrawRoundedFigure(*dc, left, top, right, bottom, std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
  return 1;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc) return 0;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  CSurface surface(*dc);
  if (!HasPen(*dc) || !ValidBox(left, top, right, bottom) || surface.IsEmpty()) return 1;
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  SBox box{double(left + ox), double(top + oy), double(right + ox), double(bottom + oy)};
  double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // Only the direction of the two points from the centre counts; they need not lie on the ellipse.
  double start = Angle(xStart + ox, yStart + oy, cx, cy), end = Angle(xEnd + ox, yEnd + oy, cx, cy);
  constexpr double kTurn = 2 * std::numbers::pi;
  // Counter-clockwise from start to end. The added turns keep the fmod argument positive: a start
  // of 0 and an end of -pi/2 give a sweep of 3/2 pi.
  double sweep = std::fmod(end - start + 2 * kTurn, kTurn);
  if (sweep == 0) sweep = kTurn;  // equal radials draw the whole ellipse
  COLORREF ink = dc->state.pen->logPen.lopnColor;
  RoundedFigure(box, (right - left) / 2.0, (bottom - top) / 2.0, PenWidth(*dc->state.pen), [&](int y, int x0, int x1) {
    // Splits each frame span into runs of pixels whose centre angle is within the sweep. x1 itself
    // never counts as in, which closes the last run.
    int run = x0;
    for (int x = x0; x <= x1; ++x) {
      bool in = x < x1 && std::fmod(Angle(x + 0.5, y + 0.5, cx, cy) - start + 2 * kTurn, kTurn) <= sweep + 1e-12;
      if (!in) {
        if (run < x) surface.FillSpan(y, run, x, ink);
        run = x + 1;
      }
    }
  });
  return 1;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  CBrushObject* brush = AsBrush(handle);
  if (!dc || !rect || !brush) return 0;
  if (brush->logBrush.lbStyle == BS_NULL) return 1;
  CSurface surface(*dc);
  if (!ValidBox(rect->left, rect->top, rect->right, rect->bottom)) return 1;
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  // Rows are cut to the surface here, so a tall rectangle costs no more than the visible rows.
  int y0 = std::max<int>(rect->top + oy, surface.Bounds().top), y1 = std::min<int>(rect->bottom + oy, surface.Bounds().bottom);
  for (int y = y0; y < y1; ++y) surface.FillSpan(y, rect->left + ox, rect->right + ox, brush->logBrush.lbColor);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  CBrushObject* brush = AsBrush(handle);
  if (!dc || !rect || !brush) return 0;
  if (brush->logBrush.lbStyle == BS_NULL || !ValidBox(rect->left, rect->top, rect->right, rect->bottom)) return 1;
  CSurface surface(*dc);
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  SBox box{double(rect->left + ox), double(rect->top + oy), double(rect->right + ox), double(rect->bottom + oy)};
  // Zero radii and width 1 give a square one-pixel border inside the rectangle.
  RoundedFigure(box, 0, 0, 1, [&](int y, int x0, int x1) { surface.FillSpan(y, x0, x1, brush->logBrush.lbColor); });
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  if (!dc || !rect) return 0;
  if (!ValidBox(rect->left, rect->top, rect->right, rect->bottom)) return 1;
  CSurface surface(*dc);
  int ox = surface.OffsetX(), oy = surface.OffsetY();
  int y0 = std::max<int>(rect->top + oy, surface.Bounds().top), y1 = std::min<int>(rect->bottom + oy, surface.Bounds().bottom);
  for (int y = y0; y < y1; ++y) surface.InvertSpan(y, rect->left + ox, rect->right + ox);
  return 1;
}

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brush) {
  CRegionObject* region = AsRegion(handle);
  if (!region) return 0;
  // FillRect answers 0 only for a bad device context, rectangle pointer or brush, so a failure
  // shows at the first rectangle, before anything is painted. A region without rectangles answers
  // 1.
  for (const RECT& r : region->rects)
    if (!FillRect(hdc, &r, brush)) return 0;
  return 1;
}

BOOL FrameRgn(HDC hdc, HRGN handle, HBRUSH brushHandle, int width, int height) {
  CDeviceContext* dc = AsDeviceContext(hdc);
  CRegionObject* region = AsRegion(handle);
  CBrushObject* brush = AsBrush(brushHandle);
  if (!dc || !region || !brush || width < 1 || height < 1) return 0;
  RECT box;
  if (GetRgnBox(handle, &box) == NULLREGION || brush->logBrush.lbStyle == BS_NULL) return 1;
  if (!ValidBox(box.left, box.top, box.right, box.bottom)) return 1;
  CSurface surface(*dc);
  // Tests in the region's own coordinates; the surface offset is added only when painting.
  auto in = [&](int x, int y) { return PtInRegion(handle, x, y) != 0; };
  // A region pixel belongs to the frame when a point `width` to its left or right, or `height`
  // above or below, is outside. For a 10 by 10 square with width 2 and height 1 that is columns 0,
  // 1, 8 and 9 and rows 0 and 9. Holes and notches are framed too, at up to five region tests a
  // pixel.
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (in(x, y) && !(in(x - width, y) && in(x + width, y) && in(x, y - height) && in(x, y + height)))
        surface.FillSpan(y + surface.OffsetY(), x + surface.OffsetX(), x + surface.OffsetX() + 1, brush->logBrush.lbColor);
  return 1;
}
