// mathml/tree/TableNodes.h: tables, their rows and cells.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

// Tables and both kinds of row answer that they are layout schemata, the rows through the one
// override in CMtrBaseNode. The table also sets its own highlight group.
class CMtableNode final : public TElementNode<CMtableNode, TagKw::Mtable> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;
};

/// A table row, labelled or not.
class CMtrBaseNode : public CMathMLNode {
 public:
  bool IsLayoutSchema() const override;

 protected:
  CMtrBaseNode(const CTagKeyword* tag, int32_t origin) : CMathMLNode(tag, origin) {}
  CMtrBaseNode(const CMtrBaseNode&) = default;
};

class CMtrNode final : public TElementNode<CMtrNode, TagKw::Mtr, CMtrBaseNode> {
 public:
  using TElementNode::TElementNode;
};

// Differs from CMtrNode in tag and type alone; code that handles either can work on CMtrBaseNode.
class CMlabeledtrNode final : public TElementNode<CMlabeledtrNode, TagKw::Mlabeledtr, CMtrBaseNode> {
 public:
  using TElementNode::TElementNode;
};

class CMtdNode final : public TElementNode<CMtdNode, TagKw::Mtd> {
 public:
  using TElementNode::TElementNode;
};
