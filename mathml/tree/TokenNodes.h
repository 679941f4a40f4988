// mathml/tree/TokenNodes.h: the presentation tokens but mo (MoNode.h): mi, mn, ms, mtext, mspace
// and mglyph. They hold text (mspace and mglyph none) and highlight as one word.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

/// The part every token answers alike.
template <class Derived, const CTagKeyword& Tag>
class TTokenNode : public TElementNode<Derived, Tag> {
 public:
  using TElementNode<Derived, Tag>::TElementNode;
  /// With a copy of the text.
  TTokenNode(const char16_t* text, int32_t origin) : TElementNode<Derived, Tag>(origin) { this->SetText(text); }

  int32_t GetHighlightGroup() const override { return CMathMLNode::kHighlightToken; }
};

class CMiNode final : public TTokenNode<CMiNode, TagKw::Mi> {
 public:
  using TTokenNode::TTokenNode;
};

class CMnNode final : public TTokenNode<CMnNode, TagKw::Mn> {
 public:
  using TTokenNode::TTokenNode;
  /// Every code unit is a column; those from the first decimal point on (the decimalpoint found
  /// for the element, else ".") are right of the point.
  void GetDigitExtents(int32_t& left, int32_t& right) const override;
};

class CMsNode final : public TTokenNode<CMsNode, TagKw::Ms> {
 public:
  using TTokenNode::TTokenNode;
};

class CMtextNode final : public TTokenNode<CMtextNode, TagKw::Mtext> {
 public:
  using TTokenNode::TTokenNode;
  bool IsSpaceLike() const override;
};

class CMspaceNode final : public TTokenNode<CMspaceNode, TagKw::Mspace> {
 public:
  using TTokenNode::TTokenNode;
  bool IsSpaceLike() const override;
};

class CMglyphNode final : public TTokenNode<CMglyphNode, TagKw::Mglyph> {
 public:
  using TTokenNode::TTokenNode;
};
