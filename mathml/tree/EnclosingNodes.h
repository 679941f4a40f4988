// mathml/tree/EnclosingNodes.h: the elements drawn around their content: radicals, enclosures
// and fenced rows.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

// Binds each enclosing element to its tag through TElementNode, which supplies Clone and the
// constructors from an origin or a list of children. The overrides cover just the answers that
// differ from CMathMLNode's defaults, so CMfencedNode is fenced but no layout schema.
class CMsqrtNode final : public TElementNode<CMsqrtNode, TagKw::Msqrt> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;
};

class CMrootNode final : public TElementNode<CMrootNode, TagKw::Mroot> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;
};

class CMencloseNode final : public TElementNode<CMencloseNode, TagKw::Menclose> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
};

class CMfencedNode final : public TElementNode<CMfencedNode, TagKw::Mfenced> {
 public:
  using TElementNode::TElementNode;
  bool IsFenced() const override;
};
