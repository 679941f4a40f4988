// mathml/values/ColorAttrVal.cpp: colour attribute values over the CSS colour text.

#include "mathml/values/ColorAttrVal.h"

#include "graphics/images/CSSColor.h"

#include <string_view>

namespace Ulvo {

// Turns CSS colour text into a COLORREF and back, with a variant that checks for the word
// "transparent" in both directions before falling back to the plain colour code.
void COSColorAttrVal::ToText(CWString& out) const { FormatCSSColor(m_colour, out); }

EAttrParse COSColorAttrVal::Parse(const char16_t* text) {
  COLORREF colour = 0;
  if (!ParseCSSColor(text, colour)) return kAttrInvalid;
  m_colour = colour;
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> COSColorAttrVal::Clone() const { return std::make_unique<COSColorAttrVal>(*this); }

void CTransOSColorAttrVal::ToText(CWString& out) const {
  if (m_transparent) {
    out.Assign(u"transparent");
    return;
  }
  COSColorAttrVal::ToText(out);
}

EAttrParse CTransOSColorAttrVal::Parse(const char16_t* text) {
  // Unlike the base parse, this clears the set state first, so text that is neither form leaves
  // the value unset and m_transparent false.
  Reset();
  m_transparent = std::u16string_view(text) == std::u16string_view(u"transparent");
  if (!m_transparent) return COSColorAttrVal::Parse(text);
  MarkSet();
  return kAttrValid;
}

std::unique_ptr<CAttrValue> CTransOSColorAttrVal::Clone() const {
  return std::make_unique<CTransOSColorAttrVal>(*this);
}

}  // namespace Ulvo
