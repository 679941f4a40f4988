// rules/tree/RuleEngineTree.h: Ulvo::CRuleEngineTree, the holder of one attributed tree (the
// input or output tree of a run, the program's manifest and globals nodes).
//
// A root named "#Root" holds the tree proper as its first child (the top node) and extension
// nodes after it; any other root is itself the top node.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;

class CRuleEngineTree {
 public:
  CRuleEngineTree() = default;
  /// Holds `root`, deleting it with the holder when `owns` is set.
  explicit CRuleEngineTree(CAttrTreeNode* root, bool owns = true) : m_ownsRoot(owns), m_root(root) {}
  ~CRuleEngineTree();
  CRuleEngineTree(const CRuleEngineTree&) = delete;
  CRuleEngineTree& operator=(const CRuleEngineTree&) = delete;
  /// Moving transfers root and ownership; the source keeps the root but no longer owns it.
  CRuleEngineTree(CRuleEngineTree&& other) noexcept;
  CRuleEngineTree& operator=(CRuleEngineTree&& other) noexcept;

  /// Deletes the old root when it was owned and differs, then holds the new one.
  void SetRoot(CAttrTreeNode* root, bool owns);
  CAttrTreeNode* GetRoot() const { return m_root; }
  bool OwnsRoot() const { return m_ownsRoot; }

  /// The root's first child under "#Root" (null when it has none), otherwise the root.
  CAttrTreeNode* GetTopNode() const;

 private:
  bool m_ownsRoot = false;
  CAttrTreeNode* m_root = nullptr;
};

}  // namespace Ulvo
