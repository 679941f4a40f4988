// layout/builders/StructureBuilders.h: the builders of the schemata that are neither tokens,
// scripts nor tables: math, mstyle, mfrac, msqrt and mroot, menclose, mphantom, merror,
// maction, mglyph, mspace, mpadded and the content placeholder.
#pragma once

#include <cstdint>

#include "layout/builders/RenderTreeBuilder.h"

/// The colour of error text and error frames: red.
inline constexpr uint32_t kErrorColorRef = 0x0000FF;

/// The style attributes shared by mstyle and math: stretch groups, colours, font style and
/// font, named spaces, scriptminsize, the font size of a changed script level, line breaking.
void ApplyStyleAttributes(const CRenderTreeBuilder& builder, CEqnNode& eqn, CMathMLNode& node, int32_t level);

/// The error state a build of repair merror elements leaves for the math builder.
struct SBuildErrorState {
  bool errorsFound = false;
  bool lastErrorRepaired = true;
};
/// The state of the current thread's build; the math builder resets it when it starts.
SBuildErrorState& GetBuildErrorState();

class CRenderTreeMathBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeMathBuilder() = default;
  /// The main node with the math element's children; a red frame after unrepaired errors.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The renderer's ambient attributes, the font slots, maxwidth and the style attributes.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  /// A main node with the collection switch BuildRenderTree stored.
  CEqnNode* CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreeStyleBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeStyleBuilder() = default;
  /// A row whose children are built at the level the element's scriptlevel or fontsize sets.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreePhantomBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreePhantomBuilder() = default;
  /// The base's attributes; the subtree is not drawn.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreeErrorBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeErrorBuilder() = default;
  /// A row; a repair merror also posts its records and may unwrap a nested math.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base's attributes in the error colour.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreeActionBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeActionBuilder() = default;
  /// A row of the selected child: toggle's selection, nothing for menu, else the first.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The highlight colours while the element is highlighted.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreeGlyphBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeGlyphBuilder() = default;
  /// The glyph of an installed font, else the alt text in the error colour, else U+FFFD.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};

class CRenderTreeSpaceBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeSpaceBuilder() = default;
  /// width, height, depth; linebreak only when none of them is given.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  /// A space as wide as its SpaceWidth.
  CEqnNode* CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreePaddedBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreePaddedBuilder() = default;
  /// A pad node around the child, or around a row of the children.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The five pad values.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};

class CRenderTreePlaceholderBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreePlaceholderBuilder() = default;
  /// No layout node.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};
