// layout/linebreak/LayoutEqnNode.h: CLayoutEqnNode, the base of the temporary nodes that line
// breaking puts into the tree in place of other nodes; the next layout puts the originals back.
#pragma once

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
