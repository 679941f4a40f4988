// rules/tree/RuleEngineTree.h: Ulvo::CRuleEngineTree, the holder of one attributed tree (the
// input or output tree of a run, the program's manifest and globals nodes).
//
// A root named "#Root" holds the tree proper as its first child (the top node) and extension
// nodes after it; any other root is itself the top node. An extension node carries "_ns" (a
// namespace URI), both or neither of "_start" and "_end", optionally "_range" (its number) and
// its data; nodes of the tree proper refer to it through range attributes ("_range" followed by
// its number) holding node references.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/tree/AttrTreeNode.h"

#include "framework/text/String.h"

namespace Ulvo {

class CRuleEngineTree {
 public:
  using CRangeOnNodeVisitor = Ulvo::CRangeOnNodeVisitor;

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

  // Extension data. Each of these reports failure by its result only.
  /// Parses "name=value;name=value..." into a new node "#ExtensionData" and attaches it. A
  /// leading "#" of a name becomes "_"; names hold ASCII letters, digits and "_". A name that
  /// begins with "_" and a value that is empty or all digits give a number (empty: 0),
  /// anything else a string. A bad name attaches nothing.
  bool SetExtensionData(const char16_t* text);
  /// Attaches a valid extension node as the root's last child, first putting the tree under a
  /// new owned "#Root" when its root has another name. An invalid node is deleted. A tree
  /// that does not own its root takes nothing.
  bool AttachExtensionNode(std::unique_ptr<CAttrTreeNode> node);
  /// Links each child of the top node whose "class" text holds "_ext_" and digits to the
  /// extension node of that number; true when every such link was made.
  bool ResolveExtensionReferences();
  /// Attaches a deep copy of each extension node of `source`; true when any was attached.
  bool CopyExtensionData(const CRuleEngineTree& source);
  /// Sets "_range<number>" on the node to the extension node of that number; false when none.
  bool LinkRange(CAttrTreeNode* node, int32_t number);

  /// The first top-level node whose "_range" reads as `number`; null when none.
  CAttrTreeNode* FindRangeNode(int32_t number) const;
  /// The first top-level node of `root` without "_range" whose "_ns" text equals `uri`.
  static CAttrTreeNode* FindNamespaceNode(const CAttrTreeNode* root, const char16_t* uri);

 private:
  bool m_ownsRoot = false;
  CAttrTreeNode* m_root = nullptr;
};

/// Has "_ns", and "_start" exactly when it has "_end".
bool IsExtensionNode(const CAttrTreeNode* node);

/// Finds a node's extension record for a namespace (its range attributes, "_ns" compared
/// ignoring ASCII case).
class CFindNodeExtDataVisitor : public CRangeOnNodeVisitor {
 public:
  explicit CFindNodeExtDataVisitor(const char16_t* uri) : m_uri(uri ? uri : u"") {}
  bool Visit(CAttrTreeNode* node, const char16_t* attributeName, int32_t range) override;
  CAttrTreeNode* GetFound() const { return m_found; }
  int32_t GetFoundRange() const { return m_range; }

 private:
  CWString m_uri;
  CAttrTreeNode* m_found = nullptr;
  int32_t m_range = -1;
};

/// Re-points range attributes into another tree, deleting those without counterpart there.
class CFixRangeVisitor : public CRangeOnNodeVisitor {
 public:
  explicit CFixRangeVisitor(const CRuleEngineTree& tree) : m_tree(tree) {}
  bool Visit(CAttrTreeNode* node, const char16_t* attributeName, int32_t range) override;
  bool FixedSomething() const { return m_fixed; }

 private:
  const CRuleEngineTree& m_tree;
  bool m_fixed = false;
};

/// The node's extension record for `uri` and its range number; null and -1 when none. A range
/// attribute that holds no node reference throws the conversion error.
CAttrTreeNode* FindNodeExtData(CAttrTreeNode* node, const char16_t* uri, int32_t& range);
/// Re-points the node's range attributes into `tree`; true when it had any.
bool FixRanges(const CRuleEngineTree& tree, CAttrTreeNode* node);

}  // namespace Ulvo
