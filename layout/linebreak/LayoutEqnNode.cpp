// layout/linebreak/LayoutEqnNode.cpp: undoing chains of temporary nodes.

#include "layout/linebreak/LayoutEqnNode.h"

CEqnNode* CLayoutEqnNode::RestoreOriginalChain(CLayoutEqnNode* node) {
  CEqnNode* restored = node->RestoreOriginal();
  while (auto* inner = dynamic_cast<CLayoutEqnNode*>(restored)) {
    restored = inner->RestoreOriginal();
    delete inner;
  }
  return restored;
}
