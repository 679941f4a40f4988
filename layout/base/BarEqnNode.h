// layout/base/BarEqnNode.h: the line-shaped nodes that fractions, radicals and enclosures place:
// horizontal and vertical bars (solid, dashed or dotted), slashes at an angle, arrows, ellipses
// and rounded rectangles. Each takes its geometry from its constructor or setter, which marks it
// laid out, and draws in the node's TextColor.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"

class CBarEqnNode : public CEqnNode {
 public:
  /// A bar that nothing placed has an empty box.
  bool Layout(int32_t width) override;
};

class CStyledBarEqnNode : public CBarEqnNode {
 public:
  enum ELineStyle : int32_t { kNoLine = 0, kSolid = 1, kDashed = 2, kDotted = 3 };

  explicit CStyledBarEqnNode(int32_t style) : m_style(style) {}
  int32_t GetLineStyle() const { return m_style; }

 protected:
  /// A line of the style (none draws solid) from one point to the other.
  void DrawStyledLine(Ulvo::CCanvas& canvas, Ulvo::CPoint from, Ulvo::CPoint to, int32_t thickness);

 private:
  int32_t m_style;
};

class CHorizBarEqnNode : public CStyledBarEqnNode {
 public:
  CHorizBarEqnNode(int32_t left, int32_t right, int32_t top, int32_t thickness, int32_t style);
  /// Box (left, top, right, top + thickness), laid out; answers the thickness.
  int32_t SetGeometry(int32_t left, int32_t right, int32_t top, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
};

class CVertBarEqnNode : public CStyledBarEqnNode {
 public:
  CVertBarEqnNode(int32_t left, int32_t top, int32_t bottom, int32_t thickness, int32_t style);
  /// Box (left, top, left + thickness, bottom), laid out; answers the thickness.
  int32_t SetGeometry(int32_t left, int32_t top, int32_t bottom, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
};

/// A slanted stroke; the angle is in degrees from the vertical, kept in -179..179.
class CSlashBarEqnNode : public CBarEqnNode {
 public:
  /// From the left edge, between top and bottom. A horizontal slash (+-90 degrees) gets a square
  /// box as high as the span and is drawn as a level bar across its middle.
  void SetGeometry(int32_t left, int32_t top, int32_t bottom, int32_t angle, int32_t thickness);
  /// The stroke between two points; the box is the rectangle they span.
  void SetFromPoints(Ulvo::CPoint p1, Ulvo::CPoint p2, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;

  int32_t GetAngle() const { return m_angle; }
  int32_t GetThickness() const { return m_thickness; }

 private:
  int32_t m_angle = 0;
  int32_t m_thickness = 0;
};

/// A straight arrow with a filled head; its box holds all of its ink.
class CArrowBarEqnNode : public CBarEqnNode {
 public:
  /// From the tail to the tip, the shaft of the thickness and the head sized for the font size
  /// (pixels); the box is the drawing's bounds, which pass beyond both points.
  void SetFromPoints(Ulvo::CPoint tail, Ulvo::CPoint tip, int32_t size, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;

 private:
  // From the box's top left corner, so that the arrow moves with its box.
  Ulvo::CPoint m_tail;
  Ulvo::CPoint m_tip;
  int32_t m_size = 0;
  int32_t m_thickness = 0;
};

class CEllipseEqnNode : public CBarEqnNode {
 public:
  void SetGeometry(const Ulvo::CRect& box, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;

 private:
  int32_t m_thickness = 0;
};

class CRoundedRectEqnNode : public CBarEqnNode {
 public:
  void SetGeometry(const Ulvo::CRect& box, int32_t cornerRadius, int32_t thickness);
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;

 private:
  int32_t m_cornerRadius = 0;
  int32_t m_thickness = 0;
};
