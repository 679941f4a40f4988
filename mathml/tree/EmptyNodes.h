// mathml/tree/EmptyNodes.h: the elements that take no children and are no tokens: the alignment
// marks, none and mprescripts.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

class CMaligngroupNode final : public TElementNode<CMaligngroupNode, TagKw::Maligngroup> {
 public:
  using TElementNode::TElementNode;
  bool IsSpaceLike() const override;
};

class CMalignmarkNode final : public TElementNode<CMalignmarkNode, TagKw::Malignmark> {
 public:
  using TElementNode::TElementNode;
  bool IsSpaceLike() const override;
};

class CNoneNode final : public TElementNode<CNoneNode, TagKw::None> {
 public:
  using TElementNode::TElementNode;
};

/// Separates the post-scripts from the pre-scripts of an mmultiscripts.
class CMprescriptsNode final : public TElementNode<CMprescriptsNode, TagKw::Mprescripts> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
};
