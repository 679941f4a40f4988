// mathml/tree/TokenNodes.cpp: the presentation tokens but mo.

#include "mathml/tree/TokenNodes.h"

bool CMtextNode::IsSpaceLike() const { return true; }

bool CMspaceNode::IsSpaceLike() const { return true; }
