// layout/builders/TableBuilders.h: the builders of tables and their alignment elements (mtable,
// maligngroup, malignmark). Until their bodies are written they build as the base does.
#pragma once

#include "layout/builders/RenderTreeBuilder.h"

class CRenderTreeTableBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeTableBuilder() = default;
};

class CRenderTreeAlignGroupBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeAlignGroupBuilder() = default;
};

class CRenderTreeAlignMarkBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeAlignMarkBuilder() = default;
};
