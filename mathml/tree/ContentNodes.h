// mathml/tree/ContentNodes.h: the nodes that tie content markup into the presentation tree:
// content elements, the proxies content conversion puts in for a node it keeps elsewhere, the
// placeholder that holds converted parts nobody sees, and the node of an unknown element.
#pragma once

#include <initializer_list>

#include "mathml/tree/MathMLNode.h"

/// A content element ("apply", "ci", "plus" ...), whichever its tag.
class CContentNode : public CMathMLNode {
 public:
  CContentNode(const CTagKeyword* tag, int32_t origin) : CMathMLNode(tag, origin) {}
  /// The CMathMLNode part only: no separator position.
  CContentNode(const CContentNode& other) : CMathMLNode(other) {}

  CMathMLNode* Clone() const override;

  /// The index into the text before which a cn had a "sep" element; -1 for none.
  int32_t GetSeparatorPosition() const { return m_separatorPosition; }
  void SetSeparatorPosition(int32_t position) { m_separatorPosition = position; }

 private:
  int32_t m_separatorPosition = -1;
};

/// Stands for a node kept elsewhere; that node's content link points back here. The link is
/// cleared at both ends when either node dies, so a proxy may outlive its node and stand for
/// nothing.
class CContentProxyNode : public CMathMLNode {
 public:
  /// The tag is the node's resolved effective tag, the origin 1. A link the node had is undone
  /// first (its target is not deleted).
  explicit CContentProxyNode(CMathMLNode* node);
  /// As above, with the children appended in order.
  CContentProxyNode(CMathMLNode* node, std::initializer_list<CMathMLNode*> children);
  /// The CMathMLNode part only: it stands for nothing.
  CContentProxyNode(const CContentProxyNode& other) : CMathMLNode(other) {}
  ~CContentProxyNode() override;

  CMathMLNode* Clone() const override;

  /// Not owned; null once that node is gone.
  CMathMLNode* GetRepresentedNode() const { return m_represented; }

 private:
  friend class CMathMLNode;

  CMathMLNode* m_represented = nullptr;
};

/// Content conversion's hidden container (tag "placeholder"): kept in the tree, never laid out.
class CContentPlaceholder : public CMathMLNode {
 public:
  explicit CContentPlaceholder(int32_t origin);
  CContentPlaceholder(const CContentPlaceholder& other) = default;

  CMathMLNode* Clone() const override;
};

/// A node without a tag. Nothing puts one into a tree: every name the tree builder meets is in
/// the tag dictionary or becomes an unknown-tag repair. The tag queries answer null and "".
class CUnknownNode : public CMathMLNode {
 public:
  explicit CUnknownNode(int32_t origin) : CMathMLNode(nullptr, origin) {}
};
