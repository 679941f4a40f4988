// mathml/input/IHTMLElement.h: the browser-like interface shapes through which the tree
// builder reads the element tree that text parsing makes (mathml/input/HTMLElement.h): element,
// element-2, DOM node, text node, attribute, the two collections, style, current style and the
// behaviour site. Plain abstract classes with only the operations the engine calls, compared
// by the browser's interface identities; no browser is involved.
//
// Common rules: reference counts start at 0 and an object is destroyed when Release takes its
// count back to 0; texts and variants handed out are new and owned by the caller (BSTRs,
// VT_BSTR or VT_EMPTY variants); an out parameter is not freed before it is written.
//
// Entity marks: a text or attribute value may hold entity references the reader could not
// expand, as marks (mathml/input/EntityMark.h). The browser-shaped operations hand out the raw
// text, in which a mark reads "&name;"; the markup (outerHTML, innerHTML, innerText) escapes
// "&", "<", ">" and '"' and writes a mark as "&name;", so that only marks read as references;
// the Marked operations, beyond the browser's shapes, give the text with its marks.
#pragma once

#include "platform/Com.h"

namespace Ulvo {

inline constexpr IID IID_IHTMLElement = {0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLElement2 = {0x3050F434, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLDOMNode = {0x3050F5DA, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLDOMTextNode = {0x3050F4B1, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLDOMAttribute = {0x3050F4B0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLAttributeCollection = {0x3050F4C3, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLElementCollection = {0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLStyle = {0x3050F25E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLCurrentStyle = {0x3050F3DB, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

struct IHTMLAttributeCollection;
struct IHTMLCurrentStyle;
struct IHTMLElementCollection;

/// An element or a text node.
struct IHTMLElement : IDispatch {
  /// The tree is read-only: always E_NOTIMPL. The MathML tree still writes an maction's new
  /// selection through it, for an element tree that keeps it.
  virtual HRESULT setAttribute(const OLECHAR* name, VARIANT value, LONG flags) = 0;
  /// The last attribute whose name equals `name` exactly, as a VT_BSTR of its raw value; the
  /// variant stays VT_EMPTY (still S_OK) when there is none. `flags` is ignored.
  virtual HRESULT getAttribute(const OLECHAR* name, LONG flags, VARIANT* value) = 0;
  /// The local name; "!" for a text node.
  virtual HRESULT get_tagName(BSTR* name) = 0;
  /// The children's outerHTML, concatenated in order.
  virtual HRESULT get_innerHTML(BSTR* html) = 0;
  /// The same text as innerHTML.
  virtual HRESULT get_innerText(BSTR* text) = 0;
  /// A text node's escaped text; an element as "<" qualified name, ' name="value"' per
  /// attribute, ">", its innerHTML, "</" qualified name, ">".
  virtual HRESULT get_outerHTML(BSTR* html) = 0;
  virtual HRESULT get_children(IHTMLElementCollection** children) = 0;
  /// Beyond the browser's shape: the namespace URI; "!" for a text node.
  virtual HRESULT GetNamespaceURI(BSTR* uri) = 0;
  /// Beyond the browser's shape: getAttribute with the value's entity marks kept.
  virtual HRESULT GetMarkedAttribute(const OLECHAR* name, VARIANT* value) = 0;

 protected:
  ~IHTMLElement() = default;
};

struct IHTMLElement2 : IDispatch {
  virtual HRESULT get_currentStyle(IHTMLCurrentStyle** style) = 0;

 protected:
  ~IHTMLElement2() = default;
};

struct IHTMLDOMNode : IDispatch {
  /// 3 for a text node, 1 for an element.
  virtual HRESULT get_nodeType(LONG* type) = 0;
  virtual HRESULT get_attributes(IHTMLAttributeCollection** attributes) = 0;
  /// E_FAIL and null without children.
  virtual HRESULT get_firstChild(IHTMLDOMNode** child) = 0;
  /// Always null and S_OK.
  virtual HRESULT get_nextSibling(IHTMLDOMNode** sibling) = 0;

 protected:
  ~IHTMLDOMNode() = default;
};

struct IHTMLDOMTextNode : IDispatch {
  /// The raw text; E_FAIL for an element.
  virtual HRESULT get_data(BSTR* text) = 0;
  /// Beyond the browser's shape: the text with its entity marks.
  virtual HRESULT GetMarkedData(BSTR* text) = 0;

 protected:
  ~IHTMLDOMTextNode() = default;
};

struct IHTMLDOMAttribute : IDispatch {
  /// The name as written, prefix included.
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  /// A VT_BSTR of the raw value.
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;
  /// Always VARIANT_TRUE.
  virtual HRESULT get_specified(VARIANT_BOOL* specified) = 0;
  /// Beyond the browser's shape: a VT_BSTR of the value with its entity marks.
  virtual HRESULT GetMarkedValue(VARIANT* value) = 0;

 protected:
  ~IHTMLDOMAttribute() = default;
};

/// An element's attributes in document order.
struct IHTMLAttributeCollection : IDispatch {
  virtual HRESULT get_length(LONG* length) = 0;
  /// `name` must be a VT_I4 index (else E_FAIL); E_INVALIDARG outside 0 to length - 1; the
  /// result, an IHTMLDOMAttribute, is untouched on failure.
  virtual HRESULT item(VARIANT* name, IDispatch** attribute) = 0;

 protected:
  ~IHTMLAttributeCollection() = default;
};

/// An element's child nodes, elements and text nodes, in document order.
struct IHTMLElementCollection : IDispatch {
  virtual HRESULT get_length(LONG* length) = 0;
  /// As IHTMLAttributeCollection::item, `index` ignored; the result is an IHTMLElement.
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** element) = 0;

 protected:
  ~IHTMLElementCollection() = default;
};

/// The declarations of an element's "style" attribute.
struct IHTMLStyle : IDispatch {
  virtual HRESULT get_cssText(BSTR* text) = 0;
  /// The "color" declaration's value as a VT_BSTR; E_FAIL and an untouched variant when the
  /// text declares none.
  virtual HRESULT get_color(VARIANT* value) = 0;

 protected:
  ~IHTMLStyle() = default;
};

/// Fixed answers, but for the colour, which comes from the element's "style" attribute.
struct IHTMLCurrentStyle : IDispatch {
  virtual HRESULT get_fontFamily(BSTR* family) = 0;
  virtual HRESULT get_fontStyle(BSTR* style) = 0;
  virtual HRESULT get_fontWeight(VARIANT* weight) = 0;
  virtual HRESULT get_fontSize(VARIANT* size) = 0;
  virtual HRESULT get_display(BSTR* display) = 0;
  virtual HRESULT get_backgroundColor(VARIANT* color) = 0;
  virtual HRESULT get_color(VARIANT* color) = 0;

 protected:
  ~IHTMLCurrentStyle() = default;
};

/// What the MathML tree keeps of the element tree: the math element.
struct IElementBehaviorSite : IUnknown {
  virtual HRESULT GetElement(IHTMLElement** element) = 0;
  virtual HRESULT RegisterNotification(LONG event) = 0;

 protected:
  ~IElementBehaviorSite() = default;
};

}  // namespace Ulvo
