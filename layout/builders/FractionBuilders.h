// layout/builders/FractionBuilders.h: the builders of mfrac, msqrt and mroot, and menclose.
#pragma once

#include <cstdint>

#include "layout/builders/RenderTreeBuilder.h"

class CRenderTreeFracBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeFracBuilder() = default;
};

class CRenderTreeRootBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeRootBuilder() = default;
};

class CRenderTreeEncloseBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeEncloseBuilder() = default;
};
