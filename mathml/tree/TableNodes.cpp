// mathml/tree/TableNodes.cpp: tables, their rows and cells.

#include "mathml/tree/TableNodes.h"

bool CMtableNode::IsLayoutSchema() const { return true; }

int32_t CMtableNode::GetHighlightGroup() const { return kHighlightTable; }

bool CMtrBaseNode::IsLayoutSchema() const { return true; }
