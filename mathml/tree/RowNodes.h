// mathml/tree/RowNodes.h: the rows: mrow and the elements that lay their children out as one
// (mstyle, mphantom, mpadded). A row is an embellished operator when it holds one and nothing
// else but space-like children.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

class CRowBaseNode : public CMathMLNode {
 public:
  /// The core of the one child that has one, when every other child is space-like.
  const CMoNode* GetCoreOperator() const override;
  /// Every child is space-like (so is an empty row).
  bool IsSpaceLike() const override;

 protected:
  CRowBaseNode(const CTagKeyword* tag, int32_t origin) : CMathMLNode(tag, origin) {}
  CRowBaseNode(const CRowBaseNode&) = default;
};

class CMrowNode final : public TElementNode<CMrowNode, TagKw::Mrow, CRowBaseNode> {
 public:
  using TElementNode::TElementNode;
};

class CMstyleNode final : public TElementNode<CMstyleNode, TagKw::Mstyle, CRowBaseNode> {
 public:
  using TElementNode::TElementNode;
};

class CMphantomNode final : public TElementNode<CMphantomNode, TagKw::Mphantom, CRowBaseNode> {
 public:
  using TElementNode::TElementNode;
};

class CMpaddedNode final : public TElementNode<CMpaddedNode, TagKw::Mpadded, CRowBaseNode> {
 public:
  using TElementNode::TElementNode;
};
