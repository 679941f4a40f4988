// mathml/tree/EmptyNodes.cpp: the alignment marks, none and mprescripts.

#include "mathml/tree/EmptyNodes.h"

bool CMaligngroupNode::IsSpaceLike() const { return true; }

bool CMalignmarkNode::IsSpaceLike() const { return true; }

bool CMprescriptsNode::IsLayoutSchema() const { return true; }
