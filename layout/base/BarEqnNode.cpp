// layout/base/BarEqnNode.cpp: geometry and drawing of bars, slashes, arrows, ellipses and rounded
// boxes.

#include "layout/base/BarEqnNode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/StrokeTemplates.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/canvas/DashPattern.h"
#include "graphics/images/Color.h"

namespace {

// Places and paints simple line shapes whose size is given from outside and not computed from
// content. A SetGeometry or SetFromPoints call stores the box and stroke data and marks the node
// as laid out; Draw later works from the current box and takes its colour from the node's text
// colour. Bars keep their thickness in the box itself, while the other shapes store it separately.
Ulvo::CRGBColor LineColour(const CEqnNode& node) {
  return Ulvo::CRGBColor(node.GetRenderAttr(RenderAttr::TextColor).GetColor());
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Angles are measured from the vertical, so 90 either way is horizontal. Expects an angle already
// reduced to within 180 degrees.
bool IsLevel(int32_t angle) { return angle == 90 || angle == -90; }

}  // namespace

// Ignores the width offered and empties the box, so a size set earlier is lost if this runs
// afterwards.
bool CBarEqnNode::Layout(int32_t) {
  SetBox({});
  return false;
}

// Any style other than dashed or dotted is drawn solid. The pattern is local and is lent to the
// canvas for the one call.
void CStyledBarEqnNode::DrawStyledLine(Ulvo::CCanvas& canvas, Ulvo::CPoint from, Ulvo::CPoint to, int32_t thickness) {
  const Ulvo::CRGBColor colour = LineColour(*this);
  if (m_style == kDashed || m_style == kDotted) {
    const Ulvo::CDashPattern pattern(m_style == kDashed ? Ulvo::CDashPattern::kDash : Ulvo::CDashPattern::kDot,
                                     thickness);
    canvas.DrawLine(from, to, colour, thickness, &pattern);
    return;
  }
  canvas.DrawLine(from, to, colour, thickness, nullptr);
}

CHorizBarEqnNode::CHorizBarEqnNode(int32_t left_, int32_t right_, int32_t top_, int32_t thickness, int32_t style)
    : CStyledBarEqnNode(style) {
  SetGeometry(left_, right_, top_, thickness);
}

int32_t CHorizBarEqnNode::SetGeometry(int32_t left_, int32_t right_, int32_t top_, int32_t thickness) {
  SetBox({left_, top_, right_, top_ + thickness});
  SetLaidOut(true);
  return thickness;
}

void CHorizBarEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  // The stroke thickness is the box height, so changing the box changes the stroke.
  DrawStyledLine(canvas, {left, top}, {right, top}, bottom - top);
}

CVertBarEqnNode::CVertBarEqnNode(int32_t left_, int32_t top_, int32_t bottom_, int32_t thickness, int32_t style)
    : CStyledBarEqnNode(style) {
  SetGeometry(left_, top_, bottom_, thickness);
}

int32_t CVertBarEqnNode::SetGeometry(int32_t left_, int32_t top_, int32_t bottom_, int32_t thickness) {
  SetBox({left_, top_, left_ + thickness, bottom_});
  SetLaidOut(true);
  return thickness;
}

void CVertBarEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  // Runs from bottom to top, so a dash pattern starts at the bottom.
  DrawStyledLine(canvas, {left, bottom}, {left, top}, right - left);
}

void CSlashBarEqnNode::SetGeometry(int32_t left_, int32_t top_, int32_t bottom_, int32_t angle, int32_t thickness) {
  // The remainder keeps its sign: 200 becomes 20 and -200 becomes -20.
  m_angle = angle % 180;
  m_thickness = thickness;
  int64_t width = 0;
  if (IsLevel(m_angle)) {
    // Both the run and the stroke width would divide by zero.
    width = std::abs(int64_t{bottom_} - top_);
  } else {
    // `x` is the slope from the horizontal. With angle 30 and height 100 it is 60 degrees and the
    // run is 100 / 1.732, about 58. With angle -30 the tangent is negative, and so is the height
    // as taken below, which gives 58 again. The second term adds the horizontal width of the
    // stroke.
    const double x = Radians(90.0 - m_angle);
    const double height = angle < 1 ? double(top_) - bottom_ : double(bottom_) - top_;
    width = int64_t{RoundLength(height / std::tan(x))} + RoundLength(thickness / std::sin(x));
  }
  // Summed in 64 bits and then clamped, so a very flat slash can't overflow the coordinate.
  SetBox({left_, top_, ClampLength(int64_t{left_} + width), bottom_});
  SetLaidOut(true);
}

void CSlashBarEqnNode::SetFromPoints(Ulvo::CPoint p1, Ulvo::CPoint p2, int32_t thickness) {
  int32_t angle = 0;
  if (p1.x != p2.x) {
    // The y axis points down, hence the swapped order. From (0, 10) to (10, 0) the slope is 1 and
    // the angle 45; from (0, 0) to (10, 10) it is -1 and the angle 135. Swapping the points
    // changes nothing. Equal x values keep angle 0 and avoid dividing by zero.
    const double slope = (double(p1.y) - p2.y) / (double(p2.x) - p1.x);
    angle = 90 - RoundHalfAway(std::atan(slope) * 180.0 / std::numbers::pi);
  }
  m_angle = angle % 180;
  m_thickness = thickness;
  SetBox({std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)});
  SetLaidOut(true);
}

void CSlashBarEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  const Ulvo::CRGBColor colour = LineColour(*this);
  if (IsLevel(m_angle)) {
    const int32_t t = std::max(m_thickness, 1);
    // Centres the strip, so a box without height still shows: at y 50 with thickness 4 it covers
    // 48 to 52.
    const int32_t y = static_cast<int32_t>((int64_t{top} + bottom - t) / 2);
    canvas.FillRect({left, y, right, y + t}, colour);
    return;
  }
  const double x = Radians(90.0 - m_angle);
  // The horizontal cut through the stroke, at least 1 wide. The level case has returned by now, so
  // the sine is not zero.
  const int32_t s = std::max(RoundLength(m_thickness / std::sin(std::abs(x))), 1);
  Ulvo::CPoint points[4];
  // These angles lean from bottom left to top right, the others from top left to bottom right. The
  // four points go round the outline in order, and `s` is taken inwards so that the ends stay on
  // the box edges.
  if ((m_angle >= 1 && m_angle <= 90) || (m_angle >= -179 && m_angle <= -90)) {
    points[0] = {right, top};
    points[1] = {left + s, bottom};
    points[2] = {left, bottom};
    points[3] = {right - s, top};
  } else {
    points[0] = {left, top};
    points[1] = {right - s, bottom};
    points[2] = {right, bottom};
    points[3] = {left + s, top};
  }
  canvas.FillPolygon(points, 4, colour);
}

void CArrowBarEqnNode::SetFromPoints(Ulvo::CPoint tail, Ulvo::CPoint tip, int32_t size, int32_t thickness) {
  const CStrokeDrawing drawing = StraightArrowDrawing(tail, tip, size, thickness);
  // An arrow without strokes has no bounds, so its box shrinks to the tip.
  const Ulvo::CRect box = drawing.IsEmpty() ? Ulvo::CRect{tip.x, tip.y, tip.x, tip.y} : drawing.Bounds();
  SetBox(box);
  // Both ends are stored relative to the box corner, so moving the box moves the arrow. Draw adds
  // the corner back and rebuilds the same strokes.
  m_tail = tail - Ulvo::CPoint{box.left, box.top};
  m_tip = tip - Ulvo::CPoint{box.left, box.top};
  m_size = size;
  m_thickness = thickness;
  SetLaidOut(true);
}

void CArrowBarEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  const Ulvo::CPoint corner{left, top};
  DrawStrokeDrawing(canvas, StraightArrowDrawing(m_tail + corner, m_tip + corner, m_size, m_thickness),
                    LineColour(*this));
}

void CEllipseEqnNode::SetGeometry(const Ulvo::CRect& box, int32_t thickness) {
  SetBox(box);
  m_thickness = thickness;
  SetLaidOut(true);
}

void CEllipseEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  canvas.FrameOval(GetBox(), LineColour(*this), m_thickness);
}

// Radius and thickness are stored as given; they take effect when the frame is drawn.
void CRoundedRectEqnNode::SetGeometry(const Ulvo::CRect& box, int32_t cornerRadius, int32_t thickness) {
  SetBox(box);
  m_cornerRadius = cornerRadius;
  m_thickness = thickness;
  SetLaidOut(true);
}

void CRoundedRectEqnNode::Draw(Ulvo::CCanvas& canvas, uint32_t) {
  canvas.FrameRoundRect(GetBox(), LineColour(*this), m_cornerRadius, m_thickness);
}
