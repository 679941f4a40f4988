// layout/builders/StackBuilders.h: the builders of elementary math (mstack, mlongdiv, msrow,
// mscarries, msline). Until their bodies are written they build as the base does.
#pragma once

#include "layout/builders/RenderTreeBuilder.h"

class CRenderTreeStackBuilder : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeStackBuilder() = default;
};

class CRenderTreeLongDivBuilder final : public CRenderTreeStackBuilder {
 public:
  constexpr CRenderTreeLongDivBuilder() = default;
};

class CRenderTreeMSRowBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeMSRowBuilder() = default;
};

class CRenderTreeCarriesBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeCarriesBuilder() = default;
};

class CRenderTreeLineBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeLineBuilder() = default;
};
