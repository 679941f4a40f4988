// mathml/tree/EnclosingNodes.cpp: radicals, enclosures and fenced rows.

#include "mathml/tree/EnclosingNodes.h"

// Answers the queries in which these elements differ from a plain node: the radicals share a
// highlight group, and mfenced alone is fenced.
bool CMsqrtNode::IsLayoutSchema() const { return true; }

int32_t CMsqrtNode::GetHighlightGroup() const { return kHighlightRadical; }

bool CMrootNode::IsLayoutSchema() const { return true; }

int32_t CMrootNode::GetHighlightGroup() const { return kHighlightRadical; }

bool CMencloseNode::IsLayoutSchema() const { return true; }

bool CMfencedNode::IsFenced() const { return true; }
