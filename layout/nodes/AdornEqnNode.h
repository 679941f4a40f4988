// layout/nodes/AdornEqnNode.h: CAdornEqnNode, a base with scripts, limits or accents around it.
// So far only its shape as the node base sees it: the base is its first child.
#pragma once

#include <cstdint>

#include "layout/base/PadEqnNode.h"

class CAdornEqnNode : public CHiddenToStretchEqnNode {
 public:
  /// Takes the base (may be null) as the first child.
  CAdornEqnNode(CEqnNode* base, int32_t kind) : m_kind(kind) {
    if (base != nullptr) AppendChild(base);
  }

  int32_t GetKind() const { return m_kind; }

 private:
  int32_t m_kind;
};
