// Tests of the style attribute's declarations and of the current style.

#include "mathml/input/HTMLStyle.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/text/String.h"
#include "mathml/input/HTMLElement.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;

std::string Text(const VARIANT& v) {
  if (v.vt != VT_BSTR) return "<vt " + std::to_string(v.vt) + ">";
  return ToCString(std::u16string(v.bstrVal, SysStringLen(v.bstrVal)).c_str()).GetText();
}

// This overload frees its argument while the VARIANT one only reads it. The tests can therefore
// reuse one BSTR variable for call after call, provided each string goes through here once.
std::string Text(BSTR bstr) {
  CComBSTR owner;
  owner.Attach(bstr);
  return ToCString(std::u16string(bstr ? bstr : u"", owner.Length()).c_str()).GetText();
}

// An element with the given style attribute (none for null) and its current style.
struct SStyled {
  // Null leaves the attribute out altogether, whereas an empty string adds an empty one.
  explicit SStyled(const char16_t* style) : element(new MyIHTMLElement(u"", u"mi", u"mi")) {
    if (style) AppendAttribute(element, new MyIHTMLDOMAttribute(u"style", style));
    CComPtr<IHTMLElement2> element2;
    element->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&element2));
    // Only the element and its current style are kept; the element-2 part was just the way to
    // reach the style.
    element2->get_currentStyle(&current);
  }
  CComPtr<MyIHTMLElement> element;
  CComPtr<IHTMLCurrentStyle> current;
};

// Names must match whole, so background-color does not count as color. A declaration with an empty
// value is skipped: "color:;color:teal" gives teal, and "color:" alone gives nothing. Of two
// filled ones the first wins, while getAttribute takes the later of two attributes.
TEST(HTMLStyleTest, FindsTheFirstMatchingDeclarationByTrimmedNameWithoutCase) {
  const struct {
    const char16_t* css;
    const char* color;  // null: not found
  } cases[] = {
      {u"font-size:12pt; Color : red", "red"},
      {u"color:blue;color:green", "blue"},
      {u"  COLOR\t:  #00ff00  ;", "#00ff00"},
      {u"background-color: red", nullptr},
      {u"color", nullptr},
      {u"color:", nullptr},
      {u"color:;color:teal", "teal"},
      {u"font-size:12pt", nullptr},
      {u"", nullptr},
      {u";;;", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToCString(c.css).GetText());
    std::optional<std::u16string_view> found = FindStyleDeclaration(c.css, u"color");
    ASSERT_EQ(found.has_value(), c.color != nullptr);
    if (c.color) {
      EXPECT_EQ(ToCString(std::u16string(*found).c_str()), c.color);
    }

    SStyled styled(c.css);
    CComPtr<IHTMLStyle> style(new MyIHTMLStyle_from_attribute(*styled.element));
    // An integer variant, type 3, makes a write by the failing call visible.
    CComVariant color(int32_t{7});
    EXPECT_EQ(style->get_color(&color), c.color ? S_OK : E_FAIL);
    EXPECT_EQ(Text(color), c.color ? c.color : "<vt 3>") << "untouched when not found";
    CComVariant current;
    // The two style objects differ on a missing color: the attribute's style fails and leaves the
    // output alone, the current style succeeds with an empty string.
    EXPECT_EQ(styled.current->get_color(&current), S_OK);
    EXPECT_EQ(Text(current), c.color ? c.color : "");
  }
}

// The element's font-size, font-family and display are ignored here: 30pt still reads as 12pt.
// Color, tested above, does follow the attribute.
TEST(HTMLStyleTest, TheCurrentStyleAnswersFixedValuesWhateverTheElementSays) {
  SStyled styled(u"font-size: 30pt; font-family: Arial; display: block");
  BSTR text = nullptr;
  styled.current->get_fontFamily(&text);
  EXPECT_EQ(Text(text), "Times New Roman");
  styled.current->get_fontStyle(&text);
  EXPECT_EQ(Text(text), "normal");
  styled.current->get_display(&text);
  EXPECT_EQ(Text(text), "inline");
  CComVariant size, weight, background;
  styled.current->get_fontSize(&size);
  EXPECT_EQ(Text(size), "12pt");
  styled.current->get_fontWeight(&weight);
  EXPECT_EQ(Text(weight), "normal");
  styled.current->get_backgroundColor(&background);
  EXPECT_EQ(Text(background), "");
  void* object = &object;
  // The object refuses even its own interface, so it is obtained through get_currentStyle rather
  // than by a query.
  EXPECT_EQ(styled.current->QueryInterface(IID_IHTMLCurrentStyle, &object), E_NOTIMPL);
}

TEST(HTMLStyleTest, TheStyleObjectGivesItsTextAndAnswersItsIdentities) {
  SStyled styled(u"color: red");
  CComPtr<IHTMLStyle> style(new MyIHTMLStyle_from_attribute(*styled.element));
  BSTR css = nullptr;
  style->get_cssText(&css);
  EXPECT_EQ(Text(css), "color: red");
  for (const IID* iid : {&IID_IDispatch, &IID_IHTMLStyle}) {
    // Receives the added reference and releases it at the end of each round.
    CComPtr<IUnknown> same;
    EXPECT_EQ(style->QueryInterface(*iid, reinterpret_cast<void**>(&same)), S_OK);
  }
  void* other = &other;
  EXPECT_EQ(style->QueryInterface(IID_IUnknown, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);

  // Without a style attribute the text is empty and the style object can still be made and asked.
  SStyled none(nullptr);
  CComPtr<IHTMLStyle> empty(new MyIHTMLStyle_from_attribute(*none.element));
  empty->get_cssText(&css);
  EXPECT_EQ(Text(css), "");
}

}  // namespace
