// layout/base/SpaceEqnNode.h: the space nodes: a blank of some width between neighbours (mspace,
// the invisible operators, the spaces builders put in), and the alignment groups and marks that
// table alignment moves. A space is space-like: rows look past it for their outer classes.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"
#include "mathml/values/Distance.h"

class CSpaceEqnNode : public CEqnNode {
 public:
  CSpaceEqnNode();

  /// The width in pixels; it may be negative, which pulls the neighbours together.
  virtual int32_t GetSpaceWidth() const = 0;

  /// A box of max(width, 0) from the origin, SpaceAscent above and SpaceDescent below it, and the
  /// width as advance. True (a forced break) when LineBreak is 0.
  bool Layout(int32_t width) override;
  /// 5 for an invisible times or function application (an own entry), else 13: no spacing.
  int32_t GetSpacingClass(int32_t side) const override;
};

class CDistSpaceEqnNode : public CSpaceEqnNode {
 public:
  explicit CDistSpaceEqnNode(const Ulvo::CDistance& width) : m_width(width) {}

  int32_t GetSpaceWidth() const override;
  const Ulvo::CDistance& GetWidth() const { return m_width; }

 private:
  Ulvo::CDistance m_width;
};

/// A space as wide as a render attribute length of the node times a factor.
class CAttrSpaceEqnNode : public CSpaceEqnNode {
 public:
  CAttrSpaceEqnNode(const CRenderAttrKey& key, double factor) : m_key(key), m_factor(factor) {}

  int32_t GetSpaceWidth() const override;
  const CRenderAttrKey& GetKey() const { return m_key; }

 private:
  const CRenderAttrKey& m_key;
  double m_factor;
};

/// An alignment group; the table alignment sets its width.
class CAlignGroupEqnNode : public CSpaceEqnNode {
 public:
  explicit CAlignGroupEqnNode(int32_t groupAlign) : m_groupAlign(groupAlign) {}

  int32_t GetSpaceWidth() const override { return m_width; }
  /// Box (0, 0, width, 0), origin (0, 0); never a break.
  bool Layout(int32_t width) override;

  void SetWidth(int32_t width) { m_width = width; }
  /// Left 0, center 1, right 2, decimal point 3.
  int32_t GetGroupAlign() const { return m_groupAlign; }

 private:
  int32_t m_width = 0;
  int32_t m_groupAlign;
};

/// An alignment mark: a space of no width that remembers the edge it marks.
class CAlignMarkEqnNode : public CSpaceEqnNode {
 public:
  explicit CAlignMarkEqnNode(int32_t edge) : m_edge(edge) {}

  int32_t GetSpaceWidth() const override { return 0; }
  /// Left 0, right 2.
  int32_t GetEdgeCode() const { return m_edge; }

 private:
  int32_t m_edge;
};
