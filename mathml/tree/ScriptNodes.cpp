// mathml/tree/ScriptNodes.cpp: scripts, limits, fractions and mmultiscripts.

#include "mathml/tree/ScriptNodes.h"

// Answers what kind of thing each base-carrying element is: a core operator is sought by asking
// the first child alone, so nested elements pass the question down from base to base until a child
// answers it, and an element without children gives null. Highlight groups are plain constants.
const CMoNode* CScriptedNode::GetCoreOperator() const {
  const CMathMLNode* base = GetFirstChild();
  return base != nullptr ? base->GetCoreOperator() : nullptr;
}

bool CScriptedNode::IsLayoutSchema() const { return true; }

int32_t CScriptedNode::GetHighlightGroup() const { return kHighlightScripts; }

int32_t CMunderNode::GetHighlightGroup() const { return kHighlightLimits; }

int32_t CMoverNode::GetHighlightGroup() const { return kHighlightLimits; }

int32_t CMunderoverNode::GetHighlightGroup() const { return kHighlightLimits; }

int32_t CMfracNode::GetHighlightGroup() const { return kHighlightFraction; }

bool CMmultiscriptsNode::IsLayoutSchema() const { return true; }
