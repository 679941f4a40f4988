// mathml/values/ColorAttrVal.h: colour attribute values: a colour in CSS text ("#rgb",
// "#rrggbb", "rgb(...)", colour names) and the background colour that may be "transparent".
#pragma once

#include "mathml/values/AttrValue.h"

#include "platform/GdiTypes.h"

#include <cstdint>

namespace Ulvo {

/// A COLORREF (red in the low byte).
class COSColorAttrVal : public CAttrValue {
 public:
  /// Black, not set.
  COSColorAttrVal() = default;
  /// red + green * 256 + blue * 65536; not set (the colour defaults are defaults that hold
  /// nothing).
  COSColorAttrVal(uint8_t red, uint8_t green, uint8_t blue) : m_colour(RGB(red, green, blue)) {}

  /// "#" and six lower-case hexadecimal digits.
  void ToText(CWString& out) const override;
  /// No Reset first: a failed parse keeps the previous colour and set state.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  COLORREF GetColor() const { return m_colour; }

 protected:
  COLORREF m_colour = 0;
};

/// A colour or "transparent".
class CTransOSColorAttrVal : public COSColorAttrVal {
 public:
  /// White, transparent, not set.
  CTransOSColorAttrVal() : m_transparent(true) { m_colour = RGB(255, 255, 255); }
  /// White with that transparency, set (the form of the background defaults).
  explicit CTransOSColorAttrVal(bool transparent) : CTransOSColorAttrVal() {
    m_transparent = transparent;
    MarkSet();
  }

  /// "transparent", or the colour.
  void ToText(CWString& out) const override;
  /// "transparent" (exactly) keeps the colour field; any other text is read as a colour.
  [[nodiscard]] EAttrParse Parse(const char16_t* text) override;
  std::unique_ptr<CAttrValue> Clone() const override;

  bool IsTransparent() const { return m_transparent; }

 private:
  bool m_transparent;
};

}  // namespace Ulvo
