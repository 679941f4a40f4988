// layout/nodes/BoxEqnNode.h: CBoxEqnNode, the enclosure of menclose and of elementary math's
// boxes: the content as first child, then the drawn parts of its notation (side bars, strikes,
// diagonals, an arrow, an angle, a circle, a rounded box, the ")" of a long division), which its
// layout sizes and places around the content.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"

class CBoxEqnNode : public CEqnNode {
 public:
  /// Notation flags.
  enum ENotation : uint16_t {
    kLeft = 1,
    kTop = 2,
    kRight = 4,
    kBottom = 8,
    /// With kLeft the left side is a ")".
    kLongDivision = 16,
    kVerticalStrike = 32,
    kHorizontalStrike = 64,
    /// Top left to bottom right.
    kDownDiagonal = 128,
    /// Bottom left to top right.
    kUpDiagonal = 256,
    /// Bottom left to top right with its head there.
    kUpDiagonalArrow = 512,
    /// A line along the bottom and one rising from its left end, the content inside the angle.
    kPhasorAngle = 1024,
  };

  /// No content, no notation.
  CBoxEqnNode() = default;
  /// The content (may be null) as first child, then SetNotation.
  CBoxEqnNode(CEqnNode* content, uint16_t flags, bool circle, bool rounded);

  /// Stores the notation and appends its parts after the content, in the order of the flags,
  /// then the circle, then the rounded box; the parts of an earlier call are deleted first.
  /// Without content no part is made.
  void SetNotation(uint16_t flags, bool circle, bool rounded);
  uint16_t GetNotation() const { return m_flags; }
  bool HasCircle() const { return m_circle; }
  bool HasRoundedBox() const { return m_rounded; }

  /// The content inside side bearings, spacings and bars, and every part on its place; the box
  /// grows to hold an arrow's head. Never an overflow.
  bool Layout(int32_t width) override;

  /// The first child; null when absent.
  CEqnNode* GetContent() const { return GetFirstChild(); }
  /// The ")" of a long division: the part after the content when the notation has kLeft and
  /// kLongDivision and that part is not a bar; else null.
  CEqnNode* GetLongDivisionSign() const;

 private:
  uint16_t m_flags = 0;
  bool m_circle = false;
  bool m_rounded = false;
};
