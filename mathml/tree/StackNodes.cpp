// mathml/tree/StackNodes.cpp: elementary math stacks, long division and their parts.

#include "mathml/tree/StackNodes.h"

bool CMstackNode::IsLayoutSchema() const { return true; }

int32_t CMstackNode::GetHighlightGroup() const { return kHighlightTable; }

int32_t CMslineNode::GetHighlightGroup() const { return kHighlightToken; }
