// layout/builders/TableBuilders.h: the builders of tables and their alignment elements (mtable,
// maligngroup, malignmark).
#pragma once

#include "layout/builders/RenderTreeBuilder.h"

/// An mtable with its rows and cells as one table node: labels of mlabeledtr rows in columns of
/// their own at the side the table names, short rows padded, the markup's attributes as the
/// table's scoped values.
class CRenderTreeTableBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeTableBuilder() = default;

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

/// An alignment group: a space whose width the table sets; only inside a table cell, and there
/// only under row-like elements. Tells its callers that a group was built.
class CRenderTreeAlignGroupBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeAlignGroupBuilder() = default;

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base, then a groupalign given anywhere.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  CEqnNode* CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

/// An alignment mark: a point of no width inside a table cell, at any depth.
class CRenderTreeAlignMarkBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeAlignMarkBuilder() = default;

  /// The base, then an edge given anywhere.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  CEqnNode* CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};
