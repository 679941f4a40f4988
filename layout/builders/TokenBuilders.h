// layout/builders/TokenBuilders.h: the builders of the token elements (mi, mn, mo, ms, mtext)
// and of mfenced. A token becomes one character node, or a row of character nodes for longer
// text; the builders choose the character factory's flags and map the token attributes to render
// attributes.
#pragma once

#include <cstdint>

#include "layout/base/SpacingClass.h"
#include "layout/builders/RenderTreeBuilder.h"

namespace Ulvo {
class CCharClusterIterator;
}

class CHRowEqnNode;

/// Options of one token's characters.
struct STokenCharOptions {
  bool stretchy = false;
  bool accent = false;
  bool largeop = false;
  bool rightToLeft = false;
  /// The mathvariant's variant class: 1 double-struck, 2 Fraktur, 3 script, 0 other.
  uint32_t variantClass = 0;
  int32_t stretchGroup = 1;
  bool stretchBySegments = true;
  bool exactSizing = true;
  int32_t sizePercent = 70;
  /// A hyphen of the text is drawn as a minus sign: BuildTokenText sets it for the text it
  /// builds, only a number's.
  bool hyphenIsMinus = true;
};

class CMoNode;

class CRenderTreeCharBuilder : public CRenderTreeBuilder {
 public:
  constexpr CRenderTreeCharBuilder(bool mathToken, int32_t rowSpacingClass)
      : m_mathToken(mathToken), m_rowSpacingClass(rowSpacingClass) {}

  /// One character node for one code unit, a zero-width space for an empty token, a row for
  /// longer text, or the node of a single mglyph.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  /// The base's own attributes, then size, colours, character style and font.
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;

  /// The token text as a row of its clusters; a right-to-left run reads backwards. A text beyond
  /// the token bound throws SLayoutTooLarge (CTokenSizeLimit). With `deferred`, a long text read
  /// left to right makes its clusters only as the row is laid out (CTokenTextRowEqnNode).
  virtual CHRowEqnNode* BuildTokenText(const CMathMLNode& node, const Ulvo::CWString& text,
                                       const STokenCharOptions& options, uint32_t& flags, int32_t rowSpacingClass,
                                       bool deferred = false) const;

  bool IsMathToken() const { return m_mathToken; }
  int32_t GetRowSpacingClass() const { return m_rowSpacingClass; }

  /// Code units of the text plus one per mglyph child (or repair merror around one).
  static int32_t CountTokenItems(const CMathMLNode& node, const Ulvo::CWString& text);
  /// The element's inherited mathvariant as a variant class.
  static uint32_t GetVariantClass(const CMathMLNode& node);
  /// One code unit followed only by combining marks.
  static bool IsSingleCluster(const Ulvo::CWString& text);
  static bool IsRightToLeftChar(char16_t c);

 protected:
  /// The node of one code unit; sets `flags` to 0.
  CEqnNode* CreateSingleCharNode(char16_t code, const STokenCharOptions& options, uint32_t& flags) const;
  /// Builds the mglyph children of a one-item token; the last one built is the result.
  CEqnNode* BuildGlyphChildren(CMathMLNode& node, CEqnNode* parent, int32_t level) const;
  /// The zero-width space node of an empty token, linked to the element; an empty mi's is an
  /// ordinary of no width, as TeX's empty group.
  CEqnNode* CreateEmptyTokenNode(CMathMLNode& node) const;

 private:
  friend class CTokenTextSource;
  CEqnNode* BuildCluster(Ulvo::CCharClusterIterator& clusters, uint32_t lookupFlags, uint32_t factoryFlags,
                         int32_t rowSpacingClass, const STokenCharOptions& options) const;

  bool m_mathToken;
  int32_t m_rowSpacingClass;
};

class CRenderTreeMnBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeMnBuilder() : CRenderTreeCharBuilder(true, SpacingClass::kDigit) {}
};

class CRenderTreeMiBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeMiBuilder() : CRenderTreeCharBuilder(true, SpacingClass::kOrdinary) {}

  /// A single letter is italic unless the element sets its own style or variant.
  int32_t ApplyFontStyle(const CMathMLNode& node, const Ulvo::CAttrValue* fontweight, const Ulvo::CAttrValue* fontstyle,
                         const Ulvo::CAttrValue* mathvariant) const override;
};

class CRenderTreeMtextBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeMtextBuilder() : CRenderTreeCharBuilder(false, SpacingClass::kOrdinary) {}
};

class CRenderTreeMsBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeMsBuilder() : CRenderTreeCharBuilder(false, SpacingClass::kOrdinary) {}

  /// The text between its quotes, with the quote characters inside escaped by a backslash.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;

  /// The shown text: lquote, the content with quotes escaped, rquote.
  static Ulvo::CWString MakeQuotedText(const Ulvo::CWString& text, const Ulvo::CWString& lquote,
                                       const Ulvo::CWString& rquote);
};

class CRenderTreeMoBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeMoBuilder() : CRenderTreeCharBuilder(true, SpacingClass::kLargeOperator) {}

  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
  void ApplyAttributes(CEqnNode& eqn, CMathMLNode& node, CEqnNode* parent, int32_t level) const override;

  /// Walking up through one-child rows and other elements to the first script element: whether
  /// the mo is in its base (first child) or in one of its scripts.
  static bool IsScriptBase(const CMathMLNode& node);
  static bool IsScriptChild(const CMathMLNode& node);
  /// The character options the element's attributes and its operator's entry ask for.
  static STokenCharOptions ReadCharOptions(const CMathMLNode& node);
  /// The stretch directions (COpKeyword flags) of the operator's record; sideways too for the
  /// rule, the brackets and the parentheses that converters set over and under a base and that
  /// the records do not make stretchy (U+2015, U+23B4, U+23B5, U+23DC, U+23DD).
  static uint16_t GetStretchDirections(const CMoNode& mo);

 private:
  /// The same, with the element's accent attribute already looked up.
  static STokenCharOptions ReadCharOptions(const CMathMLNode& node, bool accent);
  void ApplyMultCharSpaces(CEqnNode& eqn, CMathMLNode& node) const;
};

class CRenderTreeFencedBuilder final : public CRenderTreeCharBuilder {
 public:
  constexpr CRenderTreeFencedBuilder() : CRenderTreeCharBuilder(false, SpacingClass::kOrdinary) {}

  /// A row of the open fence, the children with separators between them, and the close fence.
  CEqnNode* Build(CMathMLNode& node, CEqnNode* parent, int32_t level, uint32_t& flags) const override;
};
