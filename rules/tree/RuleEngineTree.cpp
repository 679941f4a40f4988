// rules/tree/RuleEngineTree.cpp: holding a tree's root and finding its top node.

#include "rules/tree/RuleEngineTree.h"

#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {

// Pairs a root pointer with a flag that decides whether the holder deletes it; a move hands over
// the flag and leaves the source a plain pointer.
CRuleEngineTree::~CRuleEngineTree() {
  if (m_ownsRoot) delete m_root;
}

CRuleEngineTree::CRuleEngineTree(CRuleEngineTree&& other) noexcept
    : m_ownsRoot(other.m_ownsRoot), m_root(other.m_root) {
  other.m_ownsRoot = false;
}

CRuleEngineTree& CRuleEngineTree::operator=(CRuleEngineTree&& other) noexcept {
  if (this != &other) {
    SetRoot(other.m_root, other.m_ownsRoot);
    other.m_ownsRoot = false;
  }
  return *this;
}

void CRuleEngineTree::SetRoot(CAttrTreeNode* root, bool owns) {
  // Passing the root already held changes only the ownership flag; deleting it here would leave
  // m_root dangling.
  if (m_ownsRoot && m_root != root) delete m_root;
  m_root = root;
  m_ownsRoot = owns;
}

CAttrTreeNode* CRuleEngineTree::GetTopNode() const {
  if (!m_root) return nullptr;
  if (m_root->GetName() == u"#Root") return m_root->GetChild(0);
  return m_root;
}

}  // namespace Ulvo
