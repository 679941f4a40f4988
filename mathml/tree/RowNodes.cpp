// mathml/tree/RowNodes.cpp: the row rule for embellished operators and space-like rows.

#include "mathml/tree/RowNodes.h"

const CMoNode* CRowBaseNode::GetCoreOperator() const {
  const CMoNode* core = nullptr;
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (const CMoNode* candidate = child->GetCoreOperator()) {
      if (core != nullptr) return nullptr;
      core = candidate;
    } else if (!child->IsSpaceLike()) {
      return nullptr;
    }
  }
  return core;
}

bool CRowBaseNode::IsSpaceLike() const {
  for (const CMathMLNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (!child->IsSpaceLike()) return false;
  }
  return true;
}
