// layout/nodes/HRowEqnNode.h: CHRowEqnNode, the row: children side by side on one baseline, the
// layout node of mrow, of inferred rows and of table cells. So far it answers only what the
// node base and the builders ask of it: it holds lines, and it is made with its spacing flag.
#pragma once

#include "layout/base/EqnNode.h"

class CHRowEqnNode : public CEqnNode {
 public:
  /// With spacing, the row's classes are those of its first and last children that are not
  /// space-like, and it puts spacing between its children.
  explicit CHRowEqnNode(bool spacing) : m_spacing(spacing) {}

  bool IsLineContainer() const override { return true; }
  bool HasSpacing() const { return m_spacing; }

 private:
  bool m_spacing;
};
