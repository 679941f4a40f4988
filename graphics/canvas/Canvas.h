// graphics/canvas/Canvas.h: Ulvo::CCanvas, the drawing interface on which the layout engine draws
// its boxes and the renderer paints backgrounds. Callers give logical units; the base class turns
// filled rectangles, polygons and (dashed) lines into two device primitives, FillDeviceRect and
// FillDevicePolygon, so that a new kind of canvas gets those operations for free.
#pragma once

#include <cstdint>

#include "graphics/canvas/CoordSys.h"
#include "graphics/canvas/DashPattern.h"
#include "graphics/canvas/Geometry.h"
#include "platform/GdiTypes.h"

namespace Ulvo {

class CColor;
class CEncodedString;
class CFontSpec;

/// Canvas operations report no errors: a failed platform drawing call is ignored. Colours are
/// borrowed for the call and never kept unless a canvas says so.
class CCanvas : public CCoordSys {
 public:
  /// Dash styles of DashedHorizLine and DashedVertLine; any other value draws solid.
  enum : int { kSolidLine = 0, kDottedLine = 1, kDashedLine = 2 };

  /// Fills each dash of a pattern laid out along a device line as one parallelogram.
  class CLineDashVisitor : public CDashPattern::CVisitor {
   public:
    CLineDashVisitor(CCanvas& canvas, CPoint origin, CPoint direction, CPoint thickness, const CColor& colour)
        : m_canvas(canvas), m_origin(origin), m_direction(direction), m_thickness(thickness), m_colour(colour) {}
    void VisitDash(int32_t start, int32_t length) override;

   private:
    CCanvas& m_canvas;
    CPoint m_origin;
    CPoint m_direction;
    CPoint m_thickness;
    const CColor& m_colour;
  };

  CCanvas() = default;
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;
  virtual ~CCanvas();

  virtual void FrameRect(const CRect& r, const CColor& colour, int32_t thickness) = 0;
  virtual void FillRect(const CRect& r, const CColor& colour);
  virtual void FrameRegion(HRGN region, const CColor& colour, int32_t thickness) = 0;
  virtual void FillRegion(HRGN region, const CColor& colour) = 0;
  virtual void FrameOval(const CRect& bounds, const CColor& colour, int32_t thickness) = 0;
  virtual void FillOval(const CRect& bounds, const CColor& colour) = 0;
  /// Quadrant 0 top right, 1 top left, 2 bottom left, 3 bottom right.
  virtual void FrameQuarterArc(const CRect& bounds, int quadrant, int32_t thickness, const CColor& colour) = 0;
  virtual void FrameRoundRect(const CRect& r, const CColor& colour, int32_t cornerRadius, int32_t thickness) = 0;
  /// Any number of points.
  virtual void FillPolygon(const CPoint* points, int count, const CColor& colour);
  /// Draws a text run with its baseline starting at `start`.
  virtual void DrawText(CPoint start, const CEncodedString& text, const CFontSpec& font, const CColor& colour) = 0;
  /// A stroke of |thickness| (at least one device unit) along the line, on one side of it: the
  /// sign of the thickness chooses the side. A pattern, when given, is not changed.
  virtual void DrawLine(CPoint from, CPoint to, const CColor& colour, int32_t thickness, const CDashPattern* pattern);
  /// (x1, y1) and (x2, y2) are opposite corners of the box that holds the bar: at the x1 side it
  /// covers the `thickness` units next to y1 inside the box, at the x2 side those next to y2,
  /// with straight edges between (a level bar of thickness t has y2 = y1 + t).
  virtual void FillHorizBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) = 0;
  /// FillHorizBar with x and y exchanged.
  virtual void FillVertBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour, int32_t thickness) = 0;
  virtual void DashedHorizLine(int32_t x1, int32_t x2, int32_t y, int32_t thickness, const CColor& colour, int style);
  virtual void DashedVertLine(int32_t x, int32_t y1, int32_t y2, int32_t thickness, const CColor& colour, int style);
  /// The square-root sign in `bounds`, its check `checkWidth` wide.
  virtual void DrawRadical(const CRect& bounds, int32_t checkWidth, int32_t thickness, const CColor& colour,
                           bool outline, bool fill) = 0;
  virtual void DrawLongDivision(int32_t bracketWidth, const CRect& r, int32_t thickness, const CColor& colour) = 0;
  virtual bool IsRectVisible(const CRect& r);
  virtual bool IsPointVisible(CPoint p);
  virtual void Flush();
  /// Device units.
  virtual void FillDeviceRect(const CRect& r, const CColor& colour) = 0;
  /// Device units; any number of points.
  virtual void FillDevicePolygon(const CPoint* points, int count, const CColor& colour) = 0;

  /// The parallelogram origin, origin + along, origin + along + across, origin + across (device
  /// units; `across` perpendicular to `along`); an axis-parallel one as a rectangle; nothing when
  /// `along` is (0, 0).
  void FillDeviceParallelogram(CPoint origin, CPoint along, CPoint across, const CColor& colour);

 private:
  void DrawStyledLine(CPoint from, CPoint to, int32_t thickness, const CColor& colour, int style);
};

}  // namespace Ulvo
