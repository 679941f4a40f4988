// mathml/tree/ScriptNodes.h: the layout schemata built on a base (scripts, limits, fractions)
// and mmultiscripts. An operator as the base makes the whole an embellished operator.
#pragma once

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ElementNode.h"

/// Scripts, limits and fractions: the first child's core is the core.
class CScriptedNode : public CMathMLNode {
 public:
  // Scripts, limits and denominators are not asked: an operator there leaves the whole without a
  // core, as does an element without children.
  const CMoNode* GetCoreOperator() const override;
  bool IsLayoutSchema() const override;
  int32_t GetHighlightGroup() const override;

 protected:
  CScriptedNode(const CTagKeyword* tag, int32_t origin) : CMathMLNode(tag, origin) {}
  // Protected, like the constructor above, so only derived classes can copy through it.
  CScriptedNode(const CScriptedNode&) = default;
};

// Overrides nothing, so it highlights with the scripts group that the base answers; the under,
// over and fraction classes replace that answer.
class CMsubNode final : public TElementNode<CMsubNode, TagKw::Msub, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
};

class CMsupNode final : public TElementNode<CMsupNode, TagKw::Msup, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
};

class CMsubsupNode final : public TElementNode<CMsubsupNode, TagKw::Msubsup, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
};

class CMunderNode final : public TElementNode<CMunderNode, TagKw::Munder, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
};

class CMoverNode final : public TElementNode<CMoverNode, TagKw::Mover, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
};

class CMunderoverNode final : public TElementNode<CMunderoverNode, TagKw::Munderover, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
};

// The first child is the numerator, so an operator there makes the fraction an embellished
// operator while one in the denominator does not.
class CMfracNode final : public TElementNode<CMfracNode, TagKw::Mfrac, CScriptedNode> {
 public:
  using TElementNode::TElementNode;
  int32_t GetHighlightGroup() const override;
};

// Does not derive from CScriptedNode, so neither the first-child core rule nor the scripts
// highlight group comes from there; it states for itself only that it is a layout schema.
class CMmultiscriptsNode final : public TElementNode<CMmultiscriptsNode, TagKw::Mmultiscripts> {
 public:
  using TElementNode::TElementNode;
  bool IsLayoutSchema() const override;
};
