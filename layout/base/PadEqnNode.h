// layout/base/PadEqnNode.h: CHiddenToStretchEqnNode, a node through which a stretch group's row
// reaches a stretchy operator below it (padded boxes, scripts), and CPadEqnNode, the padded box
// of mpadded, which changes its child's width, heights and position.
#pragma once

#include <array>
#include <cstdint>

#include "layout/base/EqnNode.h"
#include "mathml/values/Distance.h"

class CHiddenToStretchEqnNode : public CEqnNode {
 public:
  /// Stretchable when its first child is.
  bool IsStretchable() const override;

  /// Levels up to the row of the stretch group; 0 for none.
  int32_t GetStretchLevels() const { return m_stretchLevels; }
  void SetStretchLevels(int32_t levels) { m_stretchLevels = levels; }

 private:
  int32_t m_stretchLevels = 0;
};

class CPadEqnNode : public CHiddenToStretchEqnNode {
 public:
  /// Order of the pad values.
  enum EDimension : int32_t { kWidth = 0, kLSpace = 1, kHeight = 2, kDepth = 3, kVOffset = 4, kDimensionCount = 5 };
  using PadValues = std::array<Ulvo::CPadValue, kDimensionCount>;

  /// Five absent values: the child keeps its dimensions.
  CPadEqnNode() = default;
  /// Appends the child.
  CPadEqnNode(CEqnNode* child, const PadValues& values);

  /// The child's box with the changed width, height and depth; the child moves by lspace and up
  /// by voffset. Always drawn; never a break.
  bool Layout(int32_t width) override;
  /// The effective class of the first child (side 0) or of the last (side 1).
  int32_t GetSpacingClass(int32_t side) const override;
  /// The child's: a slanted letter keeps its overhang, which the row and the scripts after it
  /// make room for; a width change then moves what follows by exactly its length.
  bool FindAnchorPart(int32_t kind) const override;
  /// The child's outline while the box changes nothing of it; else the box.
  int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const override;
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;

  const Ulvo::CPadValue& GetPadValue(int32_t dimension) const { return m_values[static_cast<size_t>(dimension)]; }
  /// Replaces one value (dimension 0-4; others are ignored) and invalidates the node.
  void SetPadValue(int32_t dimension, const Ulvo::CPadValue& value);
  /// The change in pixels that one value makes to its dimension, given the child's dimensions.
  int32_t GetPadChange(int32_t dimension, const std::array<int32_t, kDimensionCount>& reference) const;

 private:
  /// The child while the box, as last laid out, changes nothing of it; else null.
  const CEqnNode* UnchangedChild() const { return m_unchanged ? GetFirstChild() : nullptr; }

  PadValues m_values;
  bool m_unchanged = false;
};
