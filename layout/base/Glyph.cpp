// layout/base/Glyph.cpp: the box record and its reference points.

#include "layout/base/Glyph.h"

CGlyph::CGlyph(const Ulvo::CRect& box, Ulvo::CPoint origin, int32_t advance_)
    : left(box.left), top(box.top), right(box.right), bottom(box.bottom), originX(origin.x), originY(origin.y),
      advance(advance_) {}

CGlyph::CGlyph(const Ulvo::CRect& box)
    : CGlyph(box, {box.left, box.bottom}, box.right - box.left) {}

// The advance is a distance from the origin, not a position, so it stays as it is.
void CGlyph::Offset(int32_t dx, int32_t dy) {
  left += dx;
  right += dx;
  originX += dx;
  top += dy;
  bottom += dy;
  originY += dy;
}

int32_t CGlyph::GetHorizPoint(int32_t kind) const {
  switch (kind) {
    case kLeftEdge: return left;
    case kOriginX: return originX;
    case kBoxCentre: return Ulvo::RoundedMidpoint(left, right);
    // Integer division drops the fraction towards zero: an advance of 7 adds 3, and one of -7 adds
    // -3.
    case kAdvanceCentre: return originX + advance / 2;
    case kAdvanceEnd: return originX + advance;
    case kRightEdge: return right;
    default: return 0;
  }
}

int32_t CGlyph::GetVertPoint(int32_t kind) const {
  switch (kind) {
    case kTopEdge: return top;
    // The sum is taken in 64 bits, as two large coordinates could overflow 32.
    case kBoxMiddle: return static_cast<int32_t>((int64_t{top} + bottom) / 2);
    // Goes through the virtual call, so a derived class that answers another baseline is aligned
    // by that one.
    case kBaseline: return GetBaseline();
    case kBottomEdge: return bottom;
    default: return 0;
  }
}

// Moves by the difference: a left edge at 10 sent to 25 shifts everything by 15. Using the virtual
// Offset takes a layout node's subtree along.
void CGlyph::MoveTo(int32_t horizKind, int32_t vertKind, int32_t x, int32_t y) {
  const Ulvo::CPoint p = GetPoint(horizKind, vertKind);
  Offset(x - p.x, y - p.y);
}

void CGlyph::AlignTo(int32_t horizKind, int32_t vertKind, const CGlyph& other, int32_t otherHorizKind,
                     int32_t otherVertKind) {
  // The target is read before anything moves, so a box can also be aligned to a point of its own.
  const Ulvo::CPoint target = other.GetPoint(otherHorizKind, otherVertKind);
  MoveTo(horizKind, vertKind, target.x, target.y);
}

// Origin, advance and children stay where they are; use Offset or MoveTo to move a box as a whole.
void CGlyph::SetBox(const Ulvo::CRect& box) {
  left = box.left;
  top = box.top;
  right = box.right;
  bottom = box.bottom;
}

// Assigns the fields without calling Offset, so a node's subtree does not follow.
void CGlyph::CopyGeometry(const CGlyph& other) {
  SetBox(other.GetBox());
  originX = other.originX;
  originY = other.originY;
  advance = other.advance;
}
