// layout/linebreak/LayoutEqnNode.h: CLayoutEqnNode, the base of the temporary nodes that line
// breaking puts into the tree in place of other nodes, and its two kinds: a substitute
// character shown in a node's place (a visible multiplication sign at a break) and a copy of an
// operator's character repeated at the start of the next line. The next layout puts the
// originals back.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"

class CLayoutEqnNode : public CEqnNode {
 public:
  /// Puts the node this one replaces back in its place and answers it (null when it stands for
  /// none); this node is then outside the tree, for the caller to delete.
  virtual CEqnNode* RestoreOriginal() = 0;

  /// RestoreOriginal on the node and on every temporary node it gives back, deleting those inner
  /// ones (the outermost is the caller's); answers the last node given back, or null.
  static CEqnNode* RestoreOriginalChain(CLayoutEqnNode* node);
};

class CSubstitutionLayoutEqnNode : public CLayoutEqnNode {
 public:
  /// Takes `replaced`'s render attributes (without LineBreakMultChar) and its place in the
  /// parent, owning it from then on; `substitute` (may be null) becomes the only child; then
  /// lays itself out at the width.
  CSubstitutionLayoutEqnNode(CEqnNode* replaced, CEqnNode* substitute, int32_t width);
  ~CSubstitutionLayoutEqnNode() override;

  /// The child's box, origin and advance; the child's left class as the spacing override.
  bool Layout(int32_t width) override;
  int32_t GetSpacingClass(int32_t side) const override;
  /// The replaced node, back in this node's place at its origin when this node is laid out.
  CEqnNode* RestoreOriginal() override;

  CEqnNode* GetReplaced() const { return m_replaced; }

 private:
  CEqnNode* m_replaced;
};

class CTempCopyLayoutEqnNode : public CLayoutEqnNode {
 public:
  /// A character node of the first character in the chain of first children from `copied`
  /// (U+2062 when there is none), with `copied`'s render attributes (without
  /// LineBreakMultChar), right after `copied` in its parent, laid out at the width at `copied`'s
  /// origin.
  CTempCopyLayoutEqnNode(CEqnNode* copied, int32_t width);

  bool Layout(int32_t width) override;
  int32_t GetSpacingClass(int32_t side) const override;
  /// Null: the copy stands for no node.
  CEqnNode* RestoreOriginal() override { return nullptr; }
};
