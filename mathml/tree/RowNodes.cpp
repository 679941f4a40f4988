// mathml/tree/RowNodes.cpp: the row rule for embellished operators and space-like rows.

#include "mathml/tree/RowNodes.h"

const CMoNode* CRowBaseNode::GetCoreOperator() const {
  // The children's cores first: whether the others are space-like matters only beside a core,
  // and asking it of every row in a chain of nested rows would cost the square of its depth.
  const CMoNode* core = nullptr;
  const CMathMLNode* coreChild = nullptr;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (const CMoNode* candidate = child->GetCoreOperator()) {
      if (core != nullptr) return nullptr;
      core = candidate;
      coreChild = child;
    }
  }
  if (core == nullptr) return nullptr;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child != coreChild && !child->IsSpaceLike()) return nullptr;
  }
  return core;
}

bool CRowBaseNode::IsSpaceLike() const {
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!child->IsSpaceLike()) return false;
  }
  return true;
}
