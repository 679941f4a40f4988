// layout/nodes/StrokeTemplates.h: the geometry of the stretchy characters that are drawn with
// strokes instead of glyphs: bars, double bars, angle brackets, slashes, diagonal arrows and
// double vertical arrows, and of the enclosure's arrow. Each function turns a node's box (canvas
// coordinates), font size and bar thickness into the rectangles, polygons and 1-pixel lines to
// draw, in drawing order; the stroked nodes draw what they get in their text colour.
//
// Small sizes are drawn as 1-pixel lines (arrows below 38 px, double arrows below 14 px), where
// filled heads would blur into blots. Arithmetic runs in 64 bits and results saturate to 32
// bits, so absurd boxes and sizes give odd pictures but stay defined.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/canvas/Geometry.h"

namespace Ulvo {
class CCanvas;
class CColor;
}  // namespace Ulvo

/// One figure of a stroked drawing.
struct CStrokeShape {
  enum EKind : uint8_t { kFillRect, kFillPolygon, kLine };
  static constexpr int kMaxPoints = 24;

  EKind kind = kFillRect;
  /// kFillRect.
  Ulvo::CRect rect;
  /// kFillPolygon: the outline; kLine: the two ends.
  uint8_t count = 0;
  std::array<Ulvo::CPoint, kMaxPoints> points{};

  std::span<const Ulvo::CPoint> Points() const { return {points.data(), count}; }
};

/// The figures of one stroked character, in drawing order.
class CStrokeDrawing {
 public:
  static constexpr int kMaxShapes = 6;

  std::span<const CStrokeShape> Shapes() const { return {m_shapes.data(), static_cast<size_t>(m_count)}; }
  bool IsEmpty() const { return m_count == 0; }

  void AddRect(const Ulvo::CRect& r);
  /// At most CStrokeShape::kMaxPoints points.
  void AddPolygon(std::span<const Ulvo::CPoint> points);
  void AddLine(Ulvo::CPoint from, Ulvo::CPoint to);
  /// The smallest rectangle that holds every rectangle and point; empty for no figure.
  Ulvo::CRect Bounds() const;

  /// Set for a drawing that reaches outside the node's box: the node must be drawn even when
  /// its box misses the clip rectangle.
  bool alwaysDrawn = false;

 private:
  CStrokeShape& Next();

  std::array<CStrokeShape, kMaxShapes> m_shapes{};
  int m_count = 0;
};

/// Fills the rectangles and polygons and draws the lines (1 unit, solid) in one colour.
void DrawStrokeDrawing(Ulvo::CCanvas& canvas, const CStrokeDrawing& drawing, const Ulvo::CColor& colour);

/// A single arrowhead with its shaft, thousandths of the font size, tip at the origin, pointing
/// along +x; points 4 and 5 are the shaft's far end.
extern const std::array<Ulvo::CPoint, 9> ArrowHeadTemplate;
/// A double arrowhead, thousandths of the font size, tip at the origin, its two shafts running
/// towards -y (so it points down); points 4, 5 end one shaft, points 9, 10 the other.
extern const std::array<Ulvo::CPoint, 14> DoubleArrowHeadTemplate;

/// Each template point (x, y) becomes ((x·dx − y·dy) / d, (x·dy + y·dx) / d) + tip, truncating:
/// the template turned to the direction (dx, dy) and scaled by |(dx, dy)| / d. `out` has room for
/// every point; d must not be 0.
void TransformTemplatePoints(std::span<const Ulvo::CPoint> points, int64_t dx, int64_t dy, int64_t d,
                             Ulvo::CPoint tip, Ulvo::CPoint* out);

/// ArrowHeadTemplate at the font size, its tip on `tip`, pointing away from `tail`. False (and
/// `out` untouched) when tip and tail coincide: there is no direction to point in.
bool PlaceArrowHead(int32_t size, Ulvo::CPoint tip, Ulvo::CPoint tail, std::array<Ulvo::CPoint, 9>& out);
/// DoubleArrowHeadTemplate at the font size, its tip on `tip`, turned by the unit direction u:
/// (1, 0) keeps it pointing down, (-1, 0) points it up. False when u is (0, 0).
bool PlaceDoubleArrowHead(int32_t size, Ulvo::CPoint tip, Ulvo::CPoint u, std::array<Ulvo::CPoint, 14>& out);

/// The box widened by `extraBefore` on the left and `extraAfter` on the right; always drawn when
/// either is positive.
CStrokeDrawing HorizBarDrawing(const Ulvo::CRect& box, int32_t extraBefore, int32_t extraAfter);
/// Two bars of the thickness along the top and bottom edges.
CStrokeDrawing DblHorizBarDrawing(const Ulvo::CRect& box, int32_t thickness);
CStrokeDrawing VertBarDrawing(const Ulvo::CRect& box);
/// A bar along the top (`top`) or the bottom of the box with a tick across the box at each end.
CStrokeDrawing HorizBracketDrawing(const Ulvo::CRect& box, int32_t thickness, bool top);
/// A parenthesis across the box opening downwards (`over`) or upwards: a crescent from side to
/// side, as deep as the thickness (a third of the box's height at least) at its ends and half as
/// much again at its middle.
CStrokeDrawing HorizParenthesisDrawing(const Ulvo::CRect& box, int32_t thickness, bool over);
/// Two arrows (or harpoons, barbs outwards) across the box, the upper one pointing right when
/// `topRightward` and the lower one the other way: shafts a third of the box from its top and
/// bottom, of the thickness or a seventh of the box, whichever is more.
CStrokeDrawing PairedArrowDrawing(const Ulvo::CRect& box, int32_t thickness, bool harpoons, bool topRightward);
/// Two bars of the thickness along the left and right edges.
CStrokeDrawing DblVertBarDrawing(const Ulvo::CRect& box, int32_t thickness);
/// A 6-point chevron with strokes of the thickness, pointing left when `opening`.
CStrokeDrawing AngleBracketDrawing(const Ulvo::CRect& box, int32_t thickness, bool opening);
/// U+002F and U+005C corner to corner: a band 2 × (size × 3 / 100) wide, or one line when that
/// is 0. Other codes draw nothing.
CStrokeDrawing SlashDrawing(char16_t code, const Ulvo::CRect& box, int32_t size);
/// U+2196-U+2199 (one head) and U+EB05, U+EB06 (heads at both ends) corner to corner: one filled
/// outline from 38 px up, else lines. Other codes draw nothing.
CStrokeDrawing DiagonalArrowDrawing(char16_t code, const Ulvo::CRect& box, int32_t size);
/// An arrow from the tail to the tip at any angle, filled at every size as the bars beside it
/// are: a shaft of the thickness (1 at least), its ends square to it, and ArrowHeadTemplate's
/// head at the font size without its own shaft. The ink passes the tail by half the thickness
/// and the tip's corner by the head's barbs.
CStrokeDrawing StraightArrowDrawing(Ulvo::CPoint tail, Ulvo::CPoint tip, int32_t size, int32_t thickness);
/// U+21D1 (head at the top), U+21D3 (at the bottom) and U+21D5 (both) down the box's middle:
/// filled heads and shafts from 14 px up, else lines. Other codes draw nothing.
CStrokeDrawing DblVertArrowDrawing(char16_t code, const Ulvo::CRect& box, int32_t size);
