// mathml/tree/StackNodes.h: elementary math: stacks, long division and their rows, groups,
// carries and lines. Their digit extents come from elementary-math layout.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

class CMstackNode : public TElementNode<CMstackNode, TagKw::Mstack> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;
};

class CMlongdivNode final : public TElementNode<CMlongdivNode, TagKw::Mlongdiv, CMstackNode> {
 public:
  using TElementNode::TElementNode;
};

class CMsgroupNode final : public TElementNode<CMsgroupNode, TagKw::Msgroup> {
 public:
  using TElementNode::TElementNode;
};

class CMsrowNode final : public TElementNode<CMsrowNode, TagKw::Msrow> {
 public:
  using TElementNode::TElementNode;
};

class CMscarriesNode final : public TElementNode<CMscarriesNode, TagKw::Mscarries> {
 public:
  using TElementNode::TElementNode;
};

class CMscarryNode final : public TElementNode<CMscarryNode, TagKw::Mscarry> {
 public:
  using TElementNode::TElementNode;
};

class CMslineNode final : public TElementNode<CMslineNode, TagKw::Msline> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
};
