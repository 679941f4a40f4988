// mathml/input/HTMLStyle.h: styles of the browser-like element tree: the declarations of an
// element's "style" attribute (MyIHTMLStyle_from_attribute) and an element's current style
// (MyIHTMLCurrentStyle), whose answers are fixed but for the colour.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mathml/input/IHTMLElement.h"
#include "mathml/internal/HTMLObject.h"

namespace Ulvo {

/// The value of the first declaration of `property` (ASCII case ignored, names trimmed) in a
/// CSS declaration list cut at ";"; a declaration without ":" or with nothing after it matches
/// nothing. The value is trimmed.
std::optional<std::u16string_view> FindStyleDeclaration(std::u16string_view cssText, std::u16string_view property);

/// The "style" attribute of an element, read once when made. Free-standing.
class MyIHTMLStyle_from_attribute final : public HTMLTree::TRefCounted<IHTMLStyle> {
 public:
  /// The CSS text is the element's "style" attribute when it gives a string, else empty.
  explicit MyIHTMLStyle_from_attribute(IHTMLElement& element);

  /// IDispatch and IHTMLStyle give the style; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_cssText(BSTR* text) override;
  HRESULT get_color(VARIANT* value) override;

 private:
  std::u16string m_cssText;
};

/// Part of an element's element-2 part; `element` is the element whose style it reads.
class MyIHTMLCurrentStyle final : public HTMLTree::TPart<IHTMLCurrentStyle> {
 public:
  MyIHTMLCurrentStyle(IUnknown& owner, IHTMLElement& element) : TPart(owner), m_element(element) {}

  /// E_NOTIMPL: no caller asks.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  /// "Times New Roman".
  HRESULT get_fontFamily(BSTR* family) override;
  /// "normal".
  HRESULT get_fontStyle(BSTR* style) override;
  /// "normal".
  HRESULT get_fontWeight(VARIANT* weight) override;
  /// "12pt", whatever the element says.
  HRESULT get_fontSize(VARIANT* size) override;
  /// "inline".
  HRESULT get_display(BSTR* display) override;
  /// The stored background colour (empty).
  HRESULT get_backgroundColor(VARIANT* color) override;
  /// The "color" declaration of the element's "style" attribute, else the stored colour
  /// (empty).
  HRESULT get_color(VARIANT* color) override;

 private:
  IHTMLElement& m_element;
  std::u16string m_backgroundColor;
  std::u16string m_color;
};

}  // namespace Ulvo
