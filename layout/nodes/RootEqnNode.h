// layout/nodes/RootEqnNode.h: CRootEqnNode, a square root or a root with an index, and
// CRadicalEqnNode, its radical sign: a shape computed from the box around the base, drawn as a
// filled outline of eleven points or, when small, as four strokes.
#pragma once

#include <array>
#include <cstdint>

#include "layout/base/EqnNode.h"

class CRadicalEqnNode : public CEqnNode {
 public:
  /// Tick start, tick top, inner crossing, top of the rising stroke, overbar end (top, bottom),
  /// inner corner under the overbar, foot of the rising stroke's inner edge, bottom vertex,
  /// tick's lower corner, tick's lower start.
  using Outline = std::array<Ulvo::CPoint, 11>;
  /// Outlines higher than this (and wide enough) are filled; smaller ones are stroked.
  static constexpr int32_t kMaxStrokedHeight = 40;

  /// Zeros its box: the root sets the sign's geometry around the base.
  bool Layout(int32_t width) override;
  /// The filled outline, or the four strokes tick, descent, rise and overbar.
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;

  /// Sets the box, origin, advance and stored values around a laid-out base, and moves the
  /// index (may be null) above the tick.
  void LayoutAround(CEqnNode& base, CEqnNode* index);
  /// The outline from the current box and stored values, in absolute coordinates. False when the
  /// box is too small or flat for the outline's intersections: the points on the four strokes
  /// (0, 1, 3, 4, and 7, which is then the bottom vertex) and the tick top (1, also as 2) are
  /// still set, and the sign draws as strokes.
  bool ComputeOutline(Outline& points) const;

  int32_t GetSignFontSize() const { return m_fontSize; }
  int32_t GetStroke() const { return m_stroke; }
  int32_t GetSignWidth() const { return m_signWidth; }
  bool IsRightToLeft() const { return m_rightToLeft; }

 private:
  int32_t m_fontSize = 0;
  int32_t m_stroke = 0;
  int32_t m_signWidth = 0;
  uint32_t m_colour = 0;
  bool m_rightToLeft = false;
};

/// The sign's tick-and-V width at a font size: 60 % of it scaled by the node's RadicalWidthFactor.
int32_t RadicalSignWidth(const CEqnNode& node, int32_t fontSize);

class CRootEqnNode : public CEqnNode {
 public:
  /// With its sign as the first child; the builder appends the base and the index.
  CRootEqnNode();
  /// The sign, then the base and, when given, the index.
  CRootEqnNode(CEqnNode* base, CEqnNode* index);

  /// The sign's geometry, grown to take in the index. Never an overflow.
  bool Layout(int32_t width) override;

  /// Null when the first child is not a sign.
  CRadicalEqnNode* GetSign() const;
  /// The child after the sign, and the one after that; null when absent.
  CEqnNode* GetBase() const;
  CEqnNode* GetIndex() const;
  /// Puts the index (owned; null for none) after the base in place of an index already there.
  /// Without a base there is no place for it: false, and the index is deleted.
  bool SetIndex(CEqnNode* index);
};
