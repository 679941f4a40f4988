// layout/builders/RenderTreeBuilder.h: CRenderTreeBuilder, the base of the builders that turn a
// MathML tree into a layout tree, and the entry points around them.
//
// There is one builder per element kind, a stateless process-wide object; GetRenderTreeBuilder
// picks it by the node's tag. The base runs the build protocol (create the layout node, link it
// to the MathML node, build the children, apply the attributes; a one-child mrow gives way to its
// child, as every wrapper that changes nothing does) and holds the attribute translations every
// element shares. The third argument of the build operations is the element's script level (0
// at the root).
//
// A build returns a new layout node owned by the caller, or null when the element contributes
// none. Allocation failures propagate as exceptions; a node under construction is freed then.
#pragma once

#include <cstdint>

#include "layout/nodes/MathStyle.h"

namespace Ulvo {
class CAttrKeyword;
class CAttrValue;
class CSystemFont;
class CWString;
}  // namespace Ulvo

class CEqnNode;
class CMainEqnNode;
class CMathMLNode;
class CRenderAttrKey;
enum class EBarPlace : uint8_t;

/// Bits of the build-flag word a builder passes to each child's Build.
namespace BuildFlag {
/// Only carried along: set by the caller, cleared by builders of composite nodes.
inline constexpr uint32_t kCarried = 0x1;
/// The subtree holds an alignment group.
inline constexpr uint32_t kHasAlignGroup = 0x2;
/// Given to BuildElement: the part and all it holds are set cramped (a denominator, a subscript,
/// a radicand, an accented base), or start uncramped again (a table's cells).
inline constexpr uint32_t kCramped = 0x4;
inline constexpr uint32_t kUncramped = 0x8;
}  // namespace BuildFlag

/// Style codes of ApplyFontStyle and the CharStyle render attribute.
namespace CharStyleCode {
inline constexpr int32_t kPlain = 0;
inline constexpr int32_t kBold = 1;
inline constexpr int32_t kItalic = 2;
inline constexpr int32_t kBoldItalic = 3;
/// Nothing given: CharStyle is left unset.
inline constexpr int32_t kNone = 5;
}  // namespace CharStyleCode

class CRenderTreeBuilder {
 public:
  constexpr CRenderTreeBuilder() = default;
  virtual ~CRenderTreeBuilder() = default;
  CRenderTreeBuilder(const CRenderTreeBuilder&) = delete;
  CRenderTreeBuilder& operator=(const CRenderTreeBuilder&) = delete;

  // The operations, in slot order.

  /// The build protocol; null when the element builds no layout node.
  virtual CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const;
  /// Every own attribute through ApplyAttribute, then the stretch groups, the classes of the bars
  /// (RowBars.h) and Mrow of rows.
  virtual void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const;
  /// id, mathcolor and mathbackground; false for any other keyword.
  virtual bool ApplyAttribute(const Ulvo::CAttrKeyword& keyword, const Ulvo::CAttrValue& value, CEqnNode& eqn) const;
  /// The line-breaking attributes the element has itself.
  virtual void ApplyLineBreakAttributes(CEqnNode& eqn, const CMathMLNode& node) const;
  /// A row with spacing; null for elements with the empty-element flag.
  virtual CEqnNode* CreateNode(CMathMLNode& node, CEqnNode* parent, int32_t level) const;
  /// Builds every MathML child and links what they built; right to left in reverse order, except
  /// in an mn.
  virtual void BuildChildren(CEqnNode& eqn, CMathMLNode& node, int32_t level, uint32_t& flags) const;
  /// Builds one child and appends it; it goes first instead when `appendOnly` is false and the
  /// child's parent is right to left. Answers the child's node (null when it built none).
  virtual CEqnNode* BuildChild(CEqnNode& eqn, CMathMLNode& child, int32_t level, bool appendOnly,
                               uint32_t& flags) const;
  /// A CharStyleCode from the element's own weight, style and variant values (each may be null)
  /// and the inherited ones.
  virtual int32_t ApplyFontStyle(const CMathMLNode& node, const Ulvo::CAttrValue* fontweight,
                                 const Ulvo::CAttrValue* fontstyle, const Ulvo::CAttrValue* mathvariant) const;
  /// FontSize of a part whose level goes from `parentLevel` to `level`.
  virtual void ApplyScriptLevel(CEqnNode& eqn, const CMathMLNode& element, int32_t parentLevel, int32_t level,
                                double m1, double m2) const;
  /// Merges a child's word into `flags`: bit 1 of either, bit 0 of both; answers the result.
  virtual uint32_t CombineFlags(uint32_t& flags, uint32_t childFlags) const;
  /// The node of a wrapper that changes nothing: its content's, built in its place, with the
  /// wrapper's id and colours where the content has none of its own. Null when the content
  /// builds none.
  CEqnNode* BuildInPlaceOfWrapper(CMathMLNode& wrapper, CMathMLNode& content, CEqnNode* parent, int32_t level,
                                  uint32_t& flags) const;
  /// Gives the node built in a wrapper's place the wrapper's id (unless `id` is false: a table's
  /// row or cell, whose content is not it) and colours where it has none of its own.
  void TakeWrapperAttributes(const CMathMLNode& wrapper, CEqnNode& built, bool id = true) const;

  // Shared translations.

  /// An explicit length as {unit, number}; a named space as its keyword index 3-9; anything
  /// else keyword 0.
  static void SetDistanceRenderAttr(CEqnNode& eqn, const CRenderAttrKey& key, const Ulvo::CAttrValue& value);
  /// Points a text render attribute at a copy of the text that the node keeps.
  static void SetTextRenderAttr(CEqnNode& eqn, const CRenderAttrKey& key, const Ulvo::CWString& text);
  /// The stretch group of the core operator's layout node becomes `group`; every hidden-to-stretch
  /// node between them records its distance to the group.
  static void JoinStretchGroup(CEqnNode& group, const CMathMLNode& coreOperator);
  /// Unless the element is an embellished operator itself, every child whose core operator is
  /// vertically stretchy joins the group.
  static void JoinVerticalStretchGroups(CEqnNode& group, const CMathMLNode& node);
  /// Where a token stands as a bar of the rows around it (CRowBarPlaces in RowBars.h), each row
  /// read once per tree built; kOwn for a token that is no bar.
  static EBarPlace GetBarPlace(const CMathMLNode& token);
  /// Spaces a bar's character node by its place (CMathMLOpDictionary::GetBarSpacingClass), as an
  /// identifier's or a text's bar and an mfenced's fence are; kOwn, or a node of no one
  /// character, keeps its character's class.
  static void SetBarSpacing(CEqnNode* node, EBarPlace place);
  /// Clears the layout-node link of every node of the subtree (their layout nodes are gone or
  /// about to go).
  static void ClearLayoutLinks(CMathMLNode& top);
};

/// The builder for the node's tag.
const CRenderTreeBuilder& GetRenderTreeBuilder(const CMathMLNode& node);

/// The node that the element's builder makes of it at a script level, set in the element's
/// style (StyleOfElement, the MathStyle render attribute, which what it holds inherits) unless
/// its builder set a style of its own: the one place a part's style follows from its level, its
/// displaystyle and its place (the kCramped and kUncramped flags).
CEqnNode* BuildElement(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags);

/// The style of an element at a script level, cramped as what is being built around it.
SMathStyle StyleOfElement(const CMathMLNode& node, int32_t level);
/// The style of the element whose builder runs now (display text style outside any).
SMathStyle StyleBeingBuilt();

/// The layout tree of a MathML tree's root, or null when its builder makes no main node.
/// `collectMessages` is the main node's collection switch.
CMainEqnNode* BuildRenderTree(CMathMLNode& root, bool collectMessages);

/// The collection switch BuildRenderTree stored for the math builder.
bool GetBuildCollectFlag();

/// 100 times the font-size factor between two script levels: going up one level from L
/// multiplies by m1 for L = -1 or 0 and by m2 for L = -2 or 1, going down divides likewise;
/// other steps change nothing. A multiplier that is not a positive finite number counts as 1.
double ScriptSizeFactor(int32_t from, int32_t to, double m1, double m2);

/// The element's two script-size multipliers: scriptsizemultiplier when given anywhere (and
/// positive and finite), else qxi:scriptsizemultiplier1 and 2 (0.71 each when unusable).
void GetScriptSizeMultipliers(const CMathMLNode& element, double& m1, double& m2);

/// The element's own scriptlevel value, or that of the element a wrapper that changes nothing
/// gives way to.
/// True with the value and whether it is signed (a step).
bool FindOwnScriptLevel(const CMathMLNode& element, int32_t& value, bool& isStep);

/// A level moved by a step or replaced, kept within +-1,000,000.
int32_t ApplyLevelChange(int32_t level, int32_t value, bool isStep);

/// What is built at a script level above 0 is set in script style, as TeX sets scripts and the
/// parts of a fraction in text style: no operator takes the dictionary's spaces, and a row
/// spaces its children by the script table, with no medium space about a binary operator and
/// no thick space about a relation.
inline bool IsScriptStyleLevel(int32_t level) { return SMathStyle::AtLevel(level, false, false).IsScript(); }

/// The font for a fontfamily value and a mathvariant value (each may be null); null when none
/// fits.
Ulvo::CSystemFont* ChooseFont(const CMathMLNode& node, const Ulvo::CAttrValue* fontfamily,
                              const Ulvo::CAttrValue* mathvariant);
/// Whether a mathvariant asks for a sans-serif or monospace face.
bool VariantAsksForFaceClass(const Ulvo::CAttrValue* mathvariant);

/// Stores the parsed text under the keyword, or, when it does not parse, an error value naming
/// the keyword and the text.
void SetAttributeText(CMathMLNode& node, const Ulvo::CAttrKeyword& keyword, const Ulvo::CWString& text);

/// Whether a value's text contains a word ("bold", "italic").
bool ValueTextContains(const Ulvo::CAttrValue* value, const char16_t* word);
