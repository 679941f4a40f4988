// layout/nodes/CharEqnNode.h: the character nodes: one character of a token drawn from a font,
// its box taken from the glyph's measured ink.
//
//   CCharEqnNode            the character record, its vertical metrics, class and integral test
//   CFontCharEqnNode        the font choice, the ink box, drawing, ink kerning and the slant
//   CSimpleCharEqnNode      the ordinary character; accents centre on its slanted ink
//   CTransformCharEqnNode   drawn shifted, stretched or resized relative to its font size
//   CLargeOpCharEqnNode     a large operator: 120 % of the size, 10 % of it lower
//
// The font choice itself (ChooseFont and its coverage tests) is in CharFontChoice.h, the factory
// that makes these nodes from character codes in CharFactory.h.
#pragma once

#include <cstdint>

#include "layout/base/EqnNode.h"
#include "layout/base/SpacingClass.h"
#include "graphics/canvas/Geometry.h"
#include "graphics/fonts/FontSpec.h"
#include "framework/text/String.h"

namespace Ulvo {
struct CCharClass;
struct GlyphInk;
}  // namespace Ulvo

struct FontSlotCache;

/// What the character tables say about one character.
struct CharFontInfo {
  /// A UTF-16 code unit; U+F700-U+F7FF stand for the byte codes of a font without a known
  /// encoding.
  char16_t code = 0;
  /// Its class in the spacing table (SpacingClass.h).
  int32_t spacingClass = SpacingClass::kOrdinary;
  /// The font attribute that draws it: 0 other, 1 punctuation, 2 letters, 3 lower-case Greek,
  /// 4 upper-case Greek, 5 mathematical symbols, 6 further symbols, 7 digits, 8 spaces,
  /// 9 control characters.
  int32_t fontKind = 0;

  CharFontInfo() = default;
  explicit CharFontInfo(char16_t c) : code(c) {}
  /// The record of a class from the character tables.
  static CharFontInfo FromClass(const Ulvo::CCharClass& charClass);

  int32_t GetSpacingClass() const { return spacingClass; }
  int32_t GetFontKind() const { return fontKind; }
  bool IsByteCode() const { return code >= 0xF700 && code <= 0xF7FF; }
  /// The style "automatic" stands for: italic (2) for letters and lower-case Greek, else plain.
  int32_t GetAutoStyle() const { return fontKind == 2 || fontKind == 3 ? 2 : 0; }
};

class CCharEqnNode : public CEqnNode {
 public:
  explicit CCharEqnNode(CharFontInfo info) : m_info(std::move(info)) {}

  const CharFontInfo& GetCharInfo() const { return m_info; }

  /// An accent of its own inside a script (IsSubSupScript, and an own IsAccent entry) stands on
  /// its box's bottom: baseline = bottom, descent 0. Otherwise the origin's.
  int32_t GetBaseline() const override;
  int32_t GetAscent() const override;
  int32_t GetDescent() const override;
  /// The integral signs, U+222B-U+2233 and U+2A0B-U+2A17, private-use forms included.
  bool IsIntegral() const override;
  /// The record's class on both sides.
  int32_t GetSpacingClass(int32_t side) const override;
  /// Stretchy characters drawn with strokes answer true: they take no style and report no
  /// missing glyph.
  virtual bool DrawsWithStrokes() const { return false; }

 protected:
  bool IsAccentBaseline() const;

  CharFontInfo m_info;
};

class CFontCharEqnNode : public CCharEqnNode {
 public:
  using CCharEqnNode::CCharEqnNode;

  /// Text colour, font choice, then the box from the glyph's ink. True when LineBreak is 0.
  bool Layout(int32_t width) override;
  /// The drawn code at the origin in the text colour, with the antialias mode `flags`.
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  /// The box edge, moved toward a neighbour's ink outline (when given) by the gap between the
  /// two inks with a margin of 1 px, by at most `limit` inward.
  int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const override;
  /// The ink's bands at the origin.
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;
  /// Slanted: an italic font spec or an integral sign.
  bool FindAnchorPart(int32_t kind) const override;
  /// The slant over dy: an integral's own (top-band end against the baseline row), else the
  /// font's italic slant.
  int32_t ScaleSpacing(int32_t dy) const override;

  /// Fills the drawn code and the font spec (on failure also the colour), reporting a
  /// substitute (4103) or a missing character (4102) to the root. A styled letter that no font
  /// has becomes the plain letter, record and all.
  void ChooseFont();
  /// A bold red question mark in the main font (the first installed font without one; no font
  /// at all gives an empty box); strokes keep their colour.
  void SetMissingGlyph(FontSlotCache& cache);
  /// Box, origin (0, 0) and advance from the ink of the drawn code in the font spec.
  void SetBoxFromInk();

  char16_t GetDrawnCode() const { return m_drawnCode; }
  /// A COLORREF.
  uint32_t GetTextColor() const { return m_color; }
  const Ulvo::CFontSpec& GetFontSpec() const { return m_spec; }
  /// The ink of the drawn code in the font spec; an empty record without a font.
  const Ulvo::GlyphInk& GetInk() const;

 protected:
  /// One character at a point in a font spec and colour (a COLORREF), with the antialias
  /// mode; nothing without a font.
  static void DrawCodeAt(Ulvo::CCanvas& canvas, Ulvo::CPoint at, char16_t code, const Ulvo::CFontSpec& spec,
                         uint32_t color, uint32_t flags);

  char16_t m_drawnCode = 0;
  uint32_t m_color = 0;
  Ulvo::CFontSpec m_spec;
};

class CSimpleCharEqnNode : public CFontCharEqnNode {
 public:
  using CFontCharEqnNode::CFontCharEqnNode;

  /// On a slanted character the ink centroid moved along the slant to height y; else the box
  /// centre.
  int32_t GetHorizAnchor(int32_t kind, int32_t y) const override;
};

class CTransformCharEqnNode : public CFontCharEqnNode {
 public:
  /// No shift or stretch, 100 %.
  explicit CTransformCharEqnNode(CharFontInfo info) : CFontCharEqnNode(std::move(info)) {}
  /// Shifts in percent of the chosen size, the stretch percent (0 none) and the size percent.
  CTransformCharEqnNode(CharFontInfo info, int32_t xShift, int32_t yShift, int32_t stretch, int32_t sizePercent)
      : CFontCharEqnNode(std::move(info)), m_xShift(xShift), m_yShift(yShift), m_stretch(stretch),
        m_sizePercent(sizePercent) {}

  /// As a font character, at the font spec changed by stretch and size, the box moved by the
  /// shift.
  bool Layout(int32_t width) override;
  void Draw(Ulvo::CCanvas& canvas, uint32_t flags) override;
  /// The ink's bands moved by the shift.
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;

  /// The shift in pixels: the chosen size times each shift percent, truncated.
  Ulvo::CPoint GetTransformOffset() const;
  /// The size the font choice gave, before the size percent.
  int32_t GetBaseSize() const { return m_baseSize; }
  int32_t GetSizePercent() const { return m_sizePercent; }
  int32_t GetStretch() const { return m_stretch; }
  /// The stretch percent of the next layout (0 none).
  void SetStretch(int32_t percent) { m_stretch = percent; }

 private:
  int32_t m_xShift = 0;
  int32_t m_yShift = 0;
  int32_t m_stretch = 0;
  int32_t m_sizePercent = 100;
  int32_t m_baseSize = 0;
};

/// A large operator at the size its style gives: TeX draws the text style's from the font's text
/// size, and its row centres it on the axis.
class CLargeOpCharEqnNode : public CTransformCharEqnNode {
 public:
  explicit CLargeOpCharEqnNode(CharFontInfo info) : CTransformCharEqnNode(std::move(info)) {}

  /// 4, a large operator, on both sides.
  int32_t GetSpacingClass(int32_t side) const override;
};
