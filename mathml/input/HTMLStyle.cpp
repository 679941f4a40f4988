// mathml/input/HTMLStyle.cpp: the style attribute's declarations and the current style of
// the browser-like element tree.

#include "mathml/input/HTMLStyle.h"

#include "platform/ComWrappers.h"

namespace Ulvo {

using HTMLTree::GiveInterface;
using HTMLTree::GiveText;
using HTMLTree::GiveVariantText;

namespace {

bool IsCssSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Only narrows the view, so the result still points into the caller's characters. The empty()
// tests guard front() and back() when the text is all spaces.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsCssSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsCssSpace(text.back())) text.remove_suffix(1);
  return text;
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Equal lengths keep b[i] in range below and rule out prefix matches.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

// The returned view points into `cssText`, so that text must outlive it. For "margin:0; COLOR :
// red" and "color", the first piece fails on its name and the second, trimmed, gives "red".
std::optional<std::u16string_view> FindStyleDeclaration(std::u16string_view cssText, std::u16string_view property) {
  while (!cssText.empty()) {
    size_t semicolon = cssText.find(u';');
    std::u16string_view declaration = cssText.substr(0, semicolon);
    // Step past the semicolon before any `continue`, or a skipped declaration would loop forever.
    // Without a semicolon, the rest was the last declaration.
    cssText = semicolon == std::u16string_view::npos ? std::u16string_view() : cssText.substr(semicolon + 1);
    size_t colon = declaration.find(u':');
    // "color:" is skipped and a later declaration can still match, but "color: " passes and gives
    // an empty value.
    if (colon == std::u16string_view::npos || colon + 1 == declaration.size()) continue;
    if (EqualsNoCase(Trim(declaration.substr(0, colon)), property)) return Trim(declaration.substr(colon + 1));
  }
  return std::nullopt;
}

MyIHTMLStyle_from_attribute::MyIHTMLStyle_from_attribute(IHTMLElement& element) {
  CComVariant style;
  // Success alone is not enough: a missing attribute also returns S_OK, leaving the variant
  // VT_EMPTY.
  if (SUCCEEDED(element.getAttribute(u"style", 0, &style)) && style.vt == VT_BSTR && style.bstrVal) {
    m_cssText.assign(style.bstrVal, SysStringLen(style.bstrVal));
  }
}

HRESULT MyIHTMLStyle_from_attribute::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  bool known = iid == IID_IDispatch || iid == IID_IHTMLStyle;
  // A null interface makes GiveInterface store null and return E_NOINTERFACE.
  return GiveInterface(known ? static_cast<IHTMLStyle*>(this) : nullptr, object);
}

HRESULT MyIHTMLStyle_from_attribute::get_cssText(BSTR* text) { return GiveText(m_cssText, text); }

HRESULT MyIHTMLStyle_from_attribute::get_color(VARIANT* value) {
  if (!value) return E_POINTER;
  std::optional<std::u16string_view> color = FindStyleDeclaration(m_cssText, u"color");
  // Fails before `value` is touched; MyIHTMLCurrentStyle::get_color takes this failure as its cue
  // to fall back.
  if (!color) return E_FAIL;
  return GiveVariantText(*color, value);
}

HRESULT MyIHTMLCurrentStyle::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

HRESULT MyIHTMLCurrentStyle::get_fontFamily(BSTR* family) { return GiveText(u"Times New Roman", family); }

HRESULT MyIHTMLCurrentStyle::get_fontStyle(BSTR* style) { return GiveText(u"normal", style); }

HRESULT MyIHTMLCurrentStyle::get_fontWeight(VARIANT* weight) { return GiveVariantText(u"normal", weight); }

HRESULT MyIHTMLCurrentStyle::get_fontSize(VARIANT* size) { return GiveVariantText(u"12pt", size); }

HRESULT MyIHTMLCurrentStyle::get_display(BSTR* display) { return GiveText(u"inline", display); }

HRESULT MyIHTMLCurrentStyle::get_backgroundColor(VARIANT* color) { return GiveVariantText(m_backgroundColor, color); }

HRESULT MyIHTMLCurrentStyle::get_color(VARIANT* color) {
  if (!color) return E_POINTER;
  // Made anew per call, so the attribute is read afresh. The count starts at 0; the smart
  // pointer's reference keeps the style alive until return.
  CComPtr<IHTMLStyle> style(new MyIHTMLStyle_from_attribute(m_element));
  CComVariant declared;
  if (FAILED(style->get_color(&declared))) return GiveVariantText(m_color, color);
  // The caller's variant is written, not cleared: it may hold anything.
  *color = declared;
  // The BSTR now belongs to the caller; emptying `declared` stops its destructor from freeing it.
  VariantInit(&declared);
  return S_OK;
}

}  // namespace Ulvo
