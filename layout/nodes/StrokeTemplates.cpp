// layout/nodes/StrokeTemplates.cpp: the arrowhead templates and the drawings of the stroked
// stretchy characters, computed from a node's box and font size.

#include "layout/nodes/StrokeTemplates.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "graphics/canvas/Canvas.h"

using Ulvo::CPoint;
using Ulvo::CRect;

namespace {

// Callers add and subtract coordinates in 64 bits first and narrow here last. Clamping pins an
// out-of-range result to the nearest 32-bit limit, where a plain cast would wrap it to the other
// side of the canvas.
int32_t Sat(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The one way from 64-bit coordinates to a point; each axis saturates on its own, so a point far
// outside on x keeps its exact y.
CPoint Pt(int64_t x, int64_t y) {
  return {Sat(x), Sat(y)};
}

// Overflow saturates; only absurd directions get there.
int64_t MulSat(int64_t a, int64_t b) {
  // The product overflows only when neither factor is zero, so comparing the signs is enough to
  // pick the limit: equal signs go to INT64_MAX, different ones to INT64_MIN.
  int64_t p;
  if (!__builtin_mul_overflow(a, b, &p)) return p;
  return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
}

// A difference can overflow upwards only when b is negative and downwards only when b is positive,
// so the sign of b alone picks the limit.
int64_t SubSat(int64_t a, int64_t b) {
  int64_t d;
  if (!__builtin_sub_overflow(a, b, &d)) return d;
  return b < 0 ? INT64_MAX : INT64_MIN;
}

// The mirror of SubSat: a sum overflows upwards only for a positive b.
int64_t AddSat(int64_t a, int64_t b) {
  int64_t s;
  if (!__builtin_add_overflow(a, b, &s)) return s;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// Halves round up, so that an odd width about a whole coordinate keeps its width.
CPoint RoundedPt(double x, double y) {
  // The clamp comes before the cast, since converting a double outside the integer's range is
  // undefined. Floor of v + 0.5 sends -1.5 to -1 and 1.5 to 2, a width of 3; std::lround would
  // give -2 and 2, a width of 4.
  const auto round = [](double v) {
    return static_cast<int64_t>(std::floor(std::clamp<double>(v, INT32_MIN, INT32_MAX) + 0.5));
  };
  return Pt(round(x), round(y));
}

// v / 2 rounded half away from zero.
int64_t HalfRounded(int64_t v) {
  // Division truncates towards zero, so moving v one step away from zero first rounds the halves
  // outwards: 5 gives 3, -5 gives -3, and 4 stays 2.
  return (v + (v >= 0 ? 1 : -1)) / 2;
}

// The arrow sizes switch from lines to filled outlines here.
constexpr int32_t kFilledArrowSize = 38;
constexpr int32_t kFilledDoubleArrowSize = 14;

}  // namespace

// The order of the points is relied on by index. Points 0 to 3 run from the tip round one barb to
// the neck, 6 to 8 mirror 3 to 1 on the other side, and drawings that build their own shaft move
// or leave out 4 and 5. At font size 100, pointing right, point 1 lands 24 behind the tip and 25
// to the side.
const std::array<CPoint, 9> ArrowHeadTemplate = {{
    {0, 0}, {-240, 257}, {-275, 232}, {-110, 22}, {-900, 22}, {-900, -22}, {-110, -22}, {-275, -232}, {-240, -257},
}};

// Point i mirrors point 14 - i across the vertical axis, with 0 the tip and 7 the notch between
// the shafts. DblVertArrowDrawing picks the shaft ends by index, so the order must not change.
const std::array<CPoint, 14> DoubleArrowHeadTemplate = {{
    {0, 0}, {250, -250}, {205, -259}, {145, -189}, {145, -600}, {95, -600}, {95, -165},
    {0, -65}, {-95, -165}, {-95, -600}, {-145, -600}, {-145, -189}, {-205, -259}, {-250, -250},
}};

// Hands out the next slot without clearing it, so each Add method has to set the kind and count
// itself. With asserts compiled out, a figure beyond the limit overwrites the last one rather than
// running past the array.
CStrokeShape& CStrokeDrawing::Next() {
  assert(m_count < kMaxShapes && "a stroked drawing has at most kMaxShapes figures");
  if (m_count == kMaxShapes) return m_shapes[kMaxShapes - 1];
  return m_shapes[static_cast<size_t>(m_count++)];
}

void CStrokeDrawing::AddRect(const CRect& r) {
  CStrokeShape& s = Next();
  s.kind = CStrokeShape::kFillRect;
  s.rect = r;
  // Keeps Points() empty for a rectangle, also when Next() has returned a slot that held a
  // polygon.
  s.count = 0;
}

void CStrokeDrawing::AddPolygon(std::span<const CPoint> points) {
  assert(points.size() <= CStrokeShape::kMaxPoints && "a stroked polygon has at most kMaxPoints points");
  CStrokeShape& s = Next();
  s.kind = CStrokeShape::kFillPolygon;
  // With asserts compiled out, surplus points are dropped, so the copy stays within the array.
  s.count = static_cast<uint8_t>(std::min<size_t>(points.size(), CStrokeShape::kMaxPoints));
  std::copy_n(points.begin(), s.count, s.points.begin());
}

void CStrokeDrawing::AddLine(CPoint from, CPoint to) {
  CStrokeShape& s = Next();
  s.kind = CStrokeShape::kLine;
  s.count = 2;
  s.points[0] = from;
  s.points[1] = to;
}

CRect CStrokeDrawing::Bounds() const {
  // Without this, a drawing with no figure would return the inverted start values below as its
  // bounds.
  if (m_count == 0) return {};
  CRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  const auto add = [&bounds](CPoint p) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
  };
  for (const CStrokeShape& s : Shapes()) {
    if (s.kind == CStrokeShape::kFillRect) {
      // Two opposite corners are enough, and since each goes through min and max, a rectangle with
      // swapped edges still widens the bounds correctly.
      add({s.rect.left, s.rect.top});
      add({s.rect.right, s.rect.bottom});
      continue;
    }
    for (CPoint p : s.Points()) add(p);
  }
  return bounds;
}

void DrawStrokeDrawing(Ulvo::CCanvas& canvas, const CStrokeDrawing& drawing, const Ulvo::CColor& colour) {
  for (const CStrokeShape& s : drawing.Shapes()) {
    switch (s.kind) {
      case CStrokeShape::kFillRect:
        canvas.FillRect(s.rect, colour);
        break;
      case CStrokeShape::kFillPolygon:
        canvas.FillPolygon(s.points.data(), s.count, colour);
        break;
      case CStrokeShape::kLine:
        canvas.DrawLine(s.points[0], s.points[1], colour, 1, nullptr);
        break;
    }
  }
}

void TransformTemplatePoints(std::span<const CPoint> points, int64_t dx, int64_t dy, int64_t d, CPoint tip,
                             CPoint* out) {
  for (const CPoint& p : points) {
    // This is a complex multiplication, (x + iy)(dx + i·dy), with the division last so that no
    // fraction is lost early. For an arrow pointing straight down at size 40 over a distance of
    // 100, dx = 0, dy = 4000 and d = 100000: template point (-240, 257) becomes (-10, -9) relative
    // to the tip.
    const int64_t x = SubSat(MulSat(p.x, dx), MulSat(p.y, dy)) / d;
    const int64_t y = AddSat(MulSat(p.x, dy), MulSat(p.y, dx)) / d;
    *out++ = Pt(AddSat(x, tip.x), AddSat(y, tip.y));
  }
}

bool PlaceArrowHead(int32_t size, CPoint tip, CPoint tail, std::array<CPoint, 9>& out) {
  const CPoint v = Pt(int64_t{tip.x} - tail.x, int64_t{tip.y} - tail.y);
  // A zero vector has no direction, and its zero length would become the divisor d.
  if (v.x == 0 && v.y == 0) return false;
  // The length cancels that of v, and 1000 cancels the template's units, so the head's size
  // follows the font size and not the distance to the tail.
  const int64_t d = int64_t{Ulvo::PointLength(v)} * 1000;
  TransformTemplatePoints(ArrowHeadTemplate, int64_t{v.x} * size, int64_t{v.y} * size, d, tip, out.data());
  return true;
}

bool PlaceDoubleArrowHead(int32_t size, CPoint tip, CPoint u, std::array<CPoint, 14>& out) {
  if (u.x == 0 && u.y == 0) return false;
  // The length of u is divided out, so only its direction counts. (-1, 0) negates both
  // coordinates, a half turn: point 4, right of the axis in the template, then lies on the left.
  const int64_t d = int64_t{Ulvo::PointLength(u)} * 1000;
  TransformTemplatePoints(DoubleArrowHeadTemplate, int64_t{u.x} * size, int64_t{u.y} * size, d, tip, out.data());
  return true;
}

CStrokeDrawing HorizBarDrawing(const CRect& box, int32_t extraBefore, int32_t extraAfter) {
  CStrokeDrawing drawing;
  drawing.AddRect({Sat(int64_t{box.left} - extraBefore), box.top, Sat(int64_t{box.right} + extraAfter), box.bottom});
  // Negative extras shorten the bar instead of widening it, and then leave the flag unset.
  drawing.alwaysDrawn = extraBefore > 0 || extraAfter > 0;
  return drawing;
}

CStrokeDrawing DblHorizBarDrawing(const CRect& box, int32_t thickness) {
  CStrokeDrawing drawing;
  // Each bar is measured inwards from its own edge, so the outer edges stay flush with the box at
  // any height; in a box lower than two thicknesses the bars overlap.
  drawing.AddRect({box.left, box.top, box.right, Sat(int64_t{box.top} + thickness)});
  drawing.AddRect({box.left, Sat(int64_t{box.bottom} - thickness), box.right, box.bottom});
  return drawing;
}

CStrokeDrawing VertBarDrawing(const CRect& box) {
  CStrokeDrawing drawing;
  drawing.AddRect(box);
  return drawing;
}

CStrokeDrawing HorizBracketDrawing(const CRect& box, int32_t thickness, bool top) {
  CStrokeDrawing drawing;
  if (top) {
    drawing.AddRect({box.left, box.top, box.right, Sat(int64_t{box.top} + thickness)});
  } else {
    drawing.AddRect({box.left, Sat(int64_t{box.bottom} - thickness), box.right, box.bottom});
  }
  // The ticks span the full height of the box and so overlap the bar at the corners, leaving no
  // gap there.
  drawing.AddRect({box.left, box.top, Sat(int64_t{box.left} + thickness), box.bottom});
  drawing.AddRect({Sat(int64_t{box.right} - thickness), box.top, box.right, box.bottom});
  return drawing;
}

CStrokeDrawing HorizParenthesisDrawing(const CRect& box, int32_t thickness, bool over) {
  // Half of the points go to each arc: 24 points give 12 per arc, hence 11 steps.
  constexpr int kSteps = CStrokeShape::kMaxPoints / 2 - 1;
  const double cx = (double(box.left) + box.right) / 2, a = (double(box.right) - box.left) / 2;
  // An inverted box counts as having no height, which brings t and m down to 0 as well.
  const double h = std::max(double(box.bottom) - box.top, 0.0);
  // Measured down the box, so that no column of a flat arc goes without ink; a hair stroke
  // would break up at the steep ends, so a third of the depth at least.
  const double t = std::min(std::max<double>(thickness, h / 3), h);
  // The depth of ink at the middle, capped by the box. With a height of 12 and a thickness of 2, t
  // is 4 and m is 6: opening downwards, the outer arc rises from 4 above the bottom edge to its
  // top, the inner one from the bottom edge to halfway.
  const double m = std::min(h, t * 3 / 2);
  // The ends stand on the open side of the box; the arcs rise from there towards the other side.
  const double base = over ? box.bottom : box.top;
  const double up = over ? -1 : 1;
  std::array<CPoint, CStrokeShape::kMaxPoints> points;
  for (int i = 0; i <= kSteps; ++i) {
    const double angle = std::numbers::pi * i / kSteps;
    const double s = std::sin(angle);
    const int64_t x = std::lround(cx + a * std::cos(angle));
    points[static_cast<size_t>(i)] = Pt(x, std::lround(base + up * (t + (h - t) * s)));
    // Filling the inner arc from the end of the array makes the outline run right to left along
    // the outer arc and back along the inner one, so it does not cross itself.
    points[static_cast<size_t>(CStrokeShape::kMaxPoints - 1 - i)] = Pt(x, std::lround(base + up * (h - m) * s));
  }
  CStrokeDrawing drawing;
  drawing.AddPolygon(points);
  return drawing;
}

namespace {

// A stroke of the thickness about the line from p to q, its ends square; it stays at least a
// pixel wide where its width rounds to nothing.
void AddThickSegment(CStrokeDrawing& drawing, CPoint p, CPoint q, int64_t thickness) {
  const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
  // The floor of 1 avoids dividing by zero when p and q coincide.
  const double length = std::max(std::hypot(double(dx), double(dy)), 1.0);
  // (nx, ny) is the direction turned by a quarter and scaled to the thickness, that is, the full
  // step from one long side of the stroke to the other.
  int64_t nx = std::lround(double(-dy) * double(thickness) / length);
  int64_t ny = std::lround(double(dx) * double(thickness) / length);
  // A mostly horizontal stroke gets its pixel of width vertically, a steep one horizontally, so
  // the width lies across the line and not along it.
  if (nx == 0 && ny == 0) (std::llabs(dx) >= std::llabs(dy) ? ny : nx) = 1;
  // Half the width on each side, the odd pixel on the second.
  const int64_t ax = nx / 2, ay = ny / 2, bx = nx - ax, by = ny - ay;
  const CPoint outline[] = {Pt(p.x - ax, p.y - ay), Pt(q.x - ax, q.y - ay), Pt(q.x + bx, q.y + by),
                            Pt(p.x + bx, p.y + by)};
  drawing.AddPolygon(outline);
}

}  // namespace

// Two shafts and four barbs make six figures, exactly CStrokeDrawing::kMaxShapes, so another
// figure per arrow would not fit. Harpoons use four.
CStrokeDrawing PairedArrowDrawing(const CRect& box, int32_t thickness, bool harpoons, bool topRightward) {
  CStrokeDrawing drawing;
  const int64_t l = box.left, r = box.right, h = int64_t{box.bottom} - box.top;
  // As heavy as a glyph's strokes: a seventh of the box, or the thickness when that is more.
  const int64_t t = std::max<int64_t>({thickness, h / 7, 1});
  // A barb reaches a third of the box across the shaft, to the box's edge (its stroke within) or
  // to the other shaft's height, and twice that back along it.
  const int64_t across = std::max<int64_t>(h / 3 - t, 0), along = std::min<int64_t>(h * 2 / 3, (r - l) / 2);
  for (const bool upper : {true, false}) {
    const int64_t mid = upper ? box.top + h / 3 : box.bottom - h / 3;
    // For the lower arrow `upper` is false, so the comparison turns out opposite and the two point
    // in different directions.
    const bool rightward = upper == topRightward;
    drawing.AddRect({Sat(l), Sat(mid - t / 2), Sat(r), Sat(mid - t / 2 + t)});
    const int64_t tip = rightward ? r : l, back = rightward ? r - along : l + along;
    // Harpoons keep the barb on the outer side: up on the upper one, down on the lower one.
    for (const int64_t side : {int64_t{-1}, int64_t{1}}) {
      if (harpoons && (side < 0) != upper) continue;
      AddThickSegment(drawing, Pt(tip, mid), Pt(back, mid + side * across), t);
    }
  }
  return drawing;
}

CStrokeDrawing DblVertBarDrawing(const CRect& box, int32_t thickness) {
  CStrokeDrawing drawing;
  drawing.AddRect({box.left, box.top, Sat(int64_t{box.left} + thickness), box.bottom});
  drawing.AddRect({Sat(int64_t{box.right} - thickness), box.top, box.right, box.bottom});
  return drawing;
}

CStrokeDrawing AngleBracketDrawing(const CRect& box, int32_t thickness, bool opening) {
  const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom, w = thickness;
  const int64_t mid = (t + b) / 2;
  CStrokeDrawing drawing;
  if (opening) {
    // The outline goes down the right-hand edge of the chevron and back up the left-hand one. The
    // thickness is measured horizontally: a box 10 wide and 20 high with thickness 2 gives (10,
    // 0), (2, 10), (10, 20), (8, 20), (0, 10), (8, 0).
    const CPoint points[] = {Pt(r, t), Pt(l + w, mid), Pt(r, b), Pt(r - w, b), Pt(l, mid), Pt(r - w, t)};
    drawing.AddPolygon(points);
  } else {
    const CPoint points[] = {Pt(l + w, t), Pt(r, mid), Pt(l + w, b), Pt(l, b), Pt(r - w, mid), Pt(l, t)};
    drawing.AddPolygon(points);
  }
  return drawing;
}

CStrokeDrawing SlashDrawing(char16_t code, const CRect& box, int32_t size) {
  CStrokeDrawing drawing;
  if (code != u'/' && code != u'\\') return drawing;
  // The stroke runs from corner c at the top to corner e at the bottom.
  const int64_t c = code == u'/' ? box.right : box.left;
  const int64_t e = code == u'/' ? box.left : box.right;
  // Half the band's width, truncated: sizes up to 33 give 0 and so a single line, 34 gives 1 and a
  // band 2 wide.
  const int64_t h = int64_t{size} * 3 / 100;
  if (h > 0) {
    const CPoint points[] = {Pt(c - h, box.top), Pt(c + h, box.top), Pt(e + h, box.bottom), Pt(e - h, box.bottom)};
    drawing.AddPolygon(points);
  } else {
    drawing.AddLine(Pt(c, box.top), Pt(e, box.bottom));
  }
  return drawing;
}

CStrokeDrawing DiagonalArrowDrawing(char16_t code, const CRect& box, int32_t size) {
  CStrokeDrawing drawing;
  bool rightward = false, downward = false, twoHeads = false;
  switch (code) {
    case 0x2196: break;
    case 0x2197: rightward = true; break;
    case 0x2198: rightward = downward = true; break;
    case 0x2199: downward = true; break;
    case 0xEB05: rightward = twoHeads = true; break;
    case 0xEB06: twoHeads = true; break;
    default: return drawing;
  }
  // The flags name the corner the tip lies in, and the tail takes the opposite one. With no flag
  // set, as for 0x2196, the arrow runs from bottom right to top left.
  const CPoint tail{rightward ? box.left : box.right, downward ? box.top : box.bottom};
  const CPoint tip{rightward ? box.right : box.left, downward ? box.bottom : box.top};

  if (size >= kFilledArrowSize) {
    std::array<CPoint, 9> h;
    // A box with neither width nor height puts tip and tail on the same point, and the drawing
    // stays empty.
    if (!PlaceArrowHead(size, tip, tail, h)) return drawing;
    if (!twoHeads) {
      // Stretch the shaft to the tail, keeping its width.
      h[4] = Pt(int64_t{h[4].x} + (int64_t{tail.x} - h[5].x), int64_t{h[4].y} + (int64_t{tail.y} - h[5].y));
      // This has to follow the move of h[4], whose shift is measured from the old h[5].
      h[5] = tail;
      drawing.AddPolygon(h);
      return drawing;
    }
    std::array<CPoint, 9> g;
    PlaceArrowHead(size, tail, tip, g);
    // g is turned by half a turn against h, so its point 6 lies on the same side of the shaft as
    // h[3]. Joining h[3] to g[6] and g[3] to h[6] draws the shaft's two long sides, which is why
    // points 4 and 5 of both heads are left out.
    const CPoint outline[] = {h[0], h[1], h[2], h[3], g[6], g[7], g[8], g[0], g[1], g[2], g[3], h[6], h[7], h[8]};
    drawing.AddPolygon(outline);
    return drawing;
  }

  const int64_t c = int64_t{size} * 50 / 100;
  // The signs point from tail to tip, so subtracting them at the tip and adding them at the tail
  // lays the barbs back over the box. One barb runs horizontally and the other vertically, each
  // half the font size long.
  const int64_t sx = tip.x > tail.x ? 1 : -1;
  const int64_t sy = tip.y > tail.y ? 1 : -1;
  drawing.AddLine(tail, tip);
  drawing.AddLine(Pt(tip.x - sx * c, tip.y), tip);
  drawing.AddLine(Pt(tip.x, tip.y - sy * c), tip);
  if (twoHeads) {
    const int64_t y1 = code == 0xEB05 ? int64_t{tail.y} + 1 : tail.y;
    drawing.AddLine(Pt(tail.x + sx * c, y1), tail);
    drawing.AddLine(Pt(int64_t{tail.x} + 1, tail.y + sy * c), tail);
  }
  return drawing;
}

CStrokeDrawing StraightArrowDrawing(CPoint tail, CPoint tip, int32_t size, int32_t thickness) {
  CStrokeDrawing drawing;
  std::array<CPoint, 9> h;
  if (!PlaceArrowHead(size, tip, tail, h)) return drawing;
  const double dx = double(tip.x) - tail.x;
  const double dy = double(tip.y) - tail.y;
  const double length = std::hypot(dx, dy);
  // A tenth of the size behind the tip the head is wider than any bar, so the shaft's end is
  // hidden in it; a shorter arrow is all head.
  const double end = length - size / 10.0;
  if (end > 0) {
    const double ux = dx / length;
    const double uy = dy / length;
    const double half = std::max(thickness, 1) / 2.0;
    // Gives the point `along` from the tail, moved sideways by half the thickness. From (0, 0) to
    // (100, 0) at size 50 and thickness 3, end is 95 and the corners are (0, 2), (95, 2), (95,
    // -1), (0, -1): exactly 3 high.
    const auto at = [&](double along, double side) {
      return RoundedPt(tail.x + ux * along - uy * half * side, tail.y + uy * along + ux * half * side);
    };
    const CPoint shaft[] = {at(0, 1), at(end, 1), at(end, -1), at(0, -1)};
    drawing.AddPolygon(shaft);
  }
  // Without points 4 and 5, the edge from h[3] to h[6] closes the head straight across its neck.
  const CPoint head[] = {h[0], h[1], h[2], h[3], h[6], h[7], h[8]};
  drawing.AddPolygon(head);
  return drawing;
}

CStrokeDrawing DblVertArrowDrawing(char16_t code, const CRect& box, int32_t size) {
  CStrokeDrawing drawing;
  if (code != 0x21D1 && code != 0x21D3 && code != 0x21D5) return drawing;
  const bool headAtTop = code != 0x21D3;
  const bool headAtBottom = code != 0x21D1;
  const int64_t l = box.left, t = box.top, r = box.right, b = box.bottom;

  if (size >= kFilledDoubleArrowSize) {
    const CPoint bottomTip = Pt((l + r) / 2, b), topTip = Pt((l + r) / 2, t);
    constexpr CPoint kDown{1, 0}, kUp{-1, 0};
    std::array<CPoint, 14> down, up;
    if (headAtTop && headAtBottom) {
      PlaceDoubleArrowHead(size, bottomTip, kDown, down);
      PlaceDoubleArrowHead(size, topTip, kUp, up);
      drawing.AddPolygon(down);
      drawing.AddPolygon(up);
      // The upper head is turned by half a turn, so its points 9 and 10 lie on the side of the
      // lower head's 4 and 5. Pairing equal indices would cross the shafts. The two rectangles
      // fill the stretch between the heads' own shaft ends.
      const CPoint shaft1[] = {down[4], down[5], up[9], up[10]};
      const CPoint shaft2[] = {down[9], down[10], up[4], up[5]};
      drawing.AddPolygon(shaft1);
      drawing.AddPolygon(shaft2);
      return drawing;
    }
    std::array<CPoint, 14>& head = headAtTop ? up : down;
    PlaceDoubleArrowHead(size, headAtTop ? topTip : bottomTip, headAtTop ? kUp : kDown, head);
    // Both shafts reach the far end of the box.
    const int64_t shift = (headAtTop ? b : t) - head[4].y;
    // The four shaft ends share one y, so a single shift serves them all. With the head at the top
    // of a box from 0 to 40 and size 20, they start at 12 and move by 28 to 40.
    for (size_t i : {4u, 5u, 9u, 10u}) head[i].y = Sat(head[i].y + shift);
    drawing.AddPolygon(head);
    return drawing;
  }

  // m is the middle column and u half the width, so each barb climbs about as far as it goes
  // across, at roughly 45 degrees. A box from 0 to 7 gives 4 for both.
  const int64_t m = HalfRounded(l + r), u = HalfRounded(r - l);
  const int64_t s = size >= 11 ? 1 : 0;
  // At a top head the shafts start below the tip, so they do not stick out beside its point: 2
  // below from size 11 up, 1 below under that.
  const int64_t y0 = headAtTop ? t + s + 1 : t;
  const int64_t y1 = headAtBottom ? b - s : b;
  drawing.AddLine(Pt(m - 1, y0), Pt(m - 1, y1));
  drawing.AddLine(Pt(m + 1, y0), Pt(m + 1, y1));
  // With heads at both ends, the two shafts and four barbs use all six figures a drawing can hold.
  if (headAtBottom) {
    drawing.AddLine(Pt(m - s, b), Pt(l, b - u));
    drawing.AddLine(Pt(m - s, b), Pt(r, b - u));
  }
  if (headAtTop) {
    drawing.AddLine(Pt(m + s, t), Pt(l, t + u));
    drawing.AddLine(Pt(m + s, t), Pt(r, t + u));
  }
  return drawing;
}
