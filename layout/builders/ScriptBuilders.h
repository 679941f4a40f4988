// layout/builders/ScriptBuilders.h: the builders of the script elements (msub, msup, msubsup),
// the under/over elements (munder, mover, munderover) and mmultiscripts. Each makes an
// adornment node: the base first, the scripts attached at their positions with their script
// levels; a right-to-left element attaches on the other side.
#pragma once

#include <cstdint>

#include "layout/builders/RenderTreeBuilder.h"

class CAdornEqnNode;

class CRenderTreeScriptBuilder : public CRenderTreeBuilder {
 public:
  /// `position` is where the first script goes (the second of msubsup goes to the right
  /// superscript).
  constexpr explicit CRenderTreeScriptBuilder(int32_t position) : m_position(position) {}

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base's attributes, the shifts, and the script flags of every script.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  /// The base's only when the levels differ.
  void ApplyScriptLevel(CEqnNode& eqn, const CMathMLNode& element, int32_t parentLevel, int32_t level, double m1,
                        double m2) const override;

  int32_t GetPosition() const { return m_position; }

  /// Positions 4 and 5 become 2 and 1 on a right-to-left element.
  static int32_t MirrorPosition(int32_t position, bool rightToLeft);
  /// An adornment node of kind 2 when the element's core operator is a large operator, else 0,
  /// linked to the element and in its display style; before a text style is put on the element.
  static CAdornEqnNode* CreateAdornNode(CMathMLNode& node);
  /// The element's displaystyle is only the default: it is built in text style, with a
  /// displaystyle false that it holds while it is built.
  static bool HasDefaultDisplayStyle(const CMathMLNode& node);
  /// Builds the child at a level, attaches it and gives it its script size. Nothing for a
  /// missing child or one that builds nothing.
  void AttachScript(CAdornEqnNode& adorn, CMathMLNode* child, int32_t level, int32_t scriptLevel, int32_t position,
                    uint32_t attachFlags) const;

 private:
  int32_t m_position;
};

class CRenderTreeSubBuilder final : public CRenderTreeScriptBuilder {
 public:
  constexpr CRenderTreeSubBuilder() : CRenderTreeScriptBuilder(4) {}
};

class CRenderTreeSupBuilder final : public CRenderTreeScriptBuilder {
 public:
  constexpr CRenderTreeSupBuilder() : CRenderTreeScriptBuilder(5) {}
};

class CRenderTreeSubSupBuilder final : public CRenderTreeScriptBuilder {
 public:
  constexpr CRenderTreeSubSupBuilder() : CRenderTreeScriptBuilder(4) {}
};

class CRenderTreeOScriptBuilder : public CRenderTreeScriptBuilder {
 public:
  /// The first part's place as a limit (0 over, 3 under) and as a script (5, 4).
  constexpr CRenderTreeOScriptBuilder(int32_t limitPosition, int32_t scriptPosition)
      : CRenderTreeScriptBuilder(scriptPosition), m_limitPosition(limitPosition) {}

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base's attributes, the horizontal stretch group and the script flags of the parts.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
  /// 0 when the part at the child index is an accent (it keeps the base's level), else 1.
  virtual int32_t IsAccent(const CMathMLNode& node, int32_t childIndex) const = 0;

  int32_t GetLimitPosition() const { return m_limitPosition; }

 private:
  int32_t m_limitPosition;
};

/// 1 when the under or over part at the child index is not an accent, 0 when it is: the
/// element's own accent keyword, else the part's core operator.
int32_t UnderOverLevelStep(const CMathMLNode& node, int32_t childIndex, const Ulvo::CAttrKeyword& keyword);

class CRenderTreeOverBuilder final : public CRenderTreeOScriptBuilder {
 public:
  constexpr CRenderTreeOverBuilder() : CRenderTreeOScriptBuilder(0, 5) {}
  int32_t IsAccent(const CMathMLNode& node, int32_t childIndex) const override;
};

class CRenderTreeUnderBuilder final : public CRenderTreeOScriptBuilder {
 public:
  constexpr CRenderTreeUnderBuilder() : CRenderTreeOScriptBuilder(3, 4) {}
  int32_t IsAccent(const CMathMLNode& node, int32_t childIndex) const override;
};

class CRenderTreeUnderOverBuilder final : public CRenderTreeOScriptBuilder {
 public:
  constexpr CRenderTreeUnderOverBuilder() : CRenderTreeOScriptBuilder(3, 4) {}
  int32_t IsAccent(const CMathMLNode& node, int32_t childIndex) const override;
};

class CRenderTreeMultiBuilder final : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeMultiBuilder() = default;

  /// A multiscript adornment node: post-scripts after the base, prescripts after mprescripts;
  /// none leaves an empty slot.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base's attributes, the shifts, and the script flags of every script.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;
};
