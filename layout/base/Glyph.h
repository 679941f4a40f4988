// layout/base/Glyph.h: CGlyph, the box of every layout node and sizing record: a rectangle, an
// origin on the baseline and a horizontal advance, in device pixels with y growing downwards,
// with the reference points by which boxes are aligned to one another.
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"

class CGlyph {
 public:
  /// Horizontal reference points of GetPoint, MoveTo and AlignTo.
  enum EHorizPoint : int32_t {
    kLeftEdge = 0,
    kOriginX = 1,
    kBoxCentre = 2,      ///< RoundedMidpoint(left, right)
    kAdvanceCentre = 3,  ///< origin x + advance / 2
    kAdvanceEnd = 4,     ///< origin x + advance
    kRightEdge = 5,
  };
  /// Vertical reference points.
  enum EVertPoint : int32_t {
    kTopEdge = 0,
    kBoxMiddle = 1,  ///< (top + bottom) / 2
    kBaseline = 2,
    kBottomEdge = 3,
  };

  CGlyph() = default;
  CGlyph(const Ulvo::CRect& box, Ulvo::CPoint origin, int32_t advance_);
  /// The origin at the bottom left corner, the advance the width.
  explicit CGlyph(const Ulvo::CRect& box);
  CGlyph(const CGlyph&) = default;
  CGlyph& operator=(const CGlyph&) = default;
  virtual ~CGlyph() = default;

  /// Moves box and origin; a layout node moves its subtree too.
  virtual void Offset(int32_t dx, int32_t dy);
  virtual int32_t GetBaseline() const { return originY; }
  virtual int32_t GetAscent() const { return originY - top; }
  virtual int32_t GetDescent() const { return bottom - originY; }

  /// x of a horizontal reference point (EHorizPoint); 0 for an unknown kind.
  int32_t GetHorizPoint(int32_t kind) const;
  /// y of a vertical reference point (EVertPoint, the baseline through GetBaseline); 0 for an
  /// unknown kind.
  int32_t GetVertPoint(int32_t kind) const;
  Ulvo::CPoint GetPoint(int32_t horizKind, int32_t vertKind) const {
    return {GetHorizPoint(horizKind), GetVertPoint(vertKind)};
  }
  /// Offsets the box (through Offset) so that its reference point lands on (x, y).
  void MoveTo(int32_t horizKind, int32_t vertKind, int32_t x, int32_t y);
  /// Offsets the box so that its reference point lands on the other box's.
  void AlignTo(int32_t horizKind, int32_t vertKind, const CGlyph& other, int32_t otherHorizKind,
               int32_t otherVertKind);

  Ulvo::CRect GetBox() const { return {left, top, right, bottom}; }
  void SetBox(const Ulvo::CRect& box);
  Ulvo::CPoint GetOrigin() const { return {originX, originY}; }
  void SetOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
  }
  /// Box, origin and advance of the other box.
  void CopyGeometry(const CGlyph& other);

  // Right and bottom are exclusive.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t originX = 0;
  /// The baseline.
  int32_t originY = 0;
  /// From origin x to where the next item starts; may be negative.
  int32_t advance = 0;
};
