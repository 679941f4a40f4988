// layout/builders/FractionBuilders.h: the builders of mfrac, msqrt and mroot, and menclose.
#pragma once

#include <cstdint>

#include "layout/builders/RenderTreeBuilder.h"

class CRenderTreeFracBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeFracBuilder() = default;
  /// A bar fraction of numerator and denominator, one level up in text style; in display style
  /// both are built in text style at the same level.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// linethickness, numalign, denomalign, bevelled and display style.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreeRootBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeRootBuilder() = default;
  /// A root node with the base and, for mroot, the index two levels up.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

class CRenderTreeEncloseBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeEncloseBuilder() = default;
  /// A box with the notation's parts, or a square root when the notation names radical.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;

  /// The notation list folded into box flags, circle and rounded box; true when it names radical.
  static bool FoldNotation(const CMathMLNode& node, uint16_t& boxFlags, bool& circle, bool& rounded);
};
