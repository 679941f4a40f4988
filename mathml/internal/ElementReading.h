// mathml/internal/ElementReading.h: reading the browser-like element tree through its
// interfaces, as the tree builder needs it: names, children, own attribute names and the data
// of text nodes. Failing calls read as nothing.
#pragma once

#include "framework/text/String.h"
#include "mathml/input/IHTMLElement.h"
#include "platform/ComWrappers.h"

namespace ElementReading {

/// The local name ("!" for a text node); false when the element does not answer.
inline bool GetTagName(Ulvo::IHTMLElement* element, Ulvo::CWString& name) {
  BSTR text = nullptr;
  if (FAILED(element->get_tagName(&text))) return false;
  CComBSTR owner;
  owner.Attach(text);
  name.Assign(text != nullptr ? text : u"", static_cast<int>(owner.Length()));
  return true;
}

/// Calls `visit(IHTMLElement*)` for each child node, text nodes included, in order.
template <class F>
void ForEachChild(Ulvo::IHTMLElement* element, F&& visit) {
  CComPtr<Ulvo::IHTMLElementCollection> children;
  if (FAILED(element->get_children(&children)) || !children) return;
  LONG length = 0;
  if (FAILED(children->get_length(&length))) return;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    CComPtr<Ulvo::IHTMLElement> child;
    if (FAILED(children->item(CComVariant(int32_t{i}), CComVariant(), &item)) || !item) continue;
    if (FAILED(item.QueryInterface(Ulvo::IID_IHTMLElement, &child)) || !child) continue;
    visit(child.Get());
  }
}

/// Calls `visit(const CWString&)` with the name of each specified attribute, in order, until
/// an attribute does not answer or `visit` answers false.
template <class F>
void ForEachAttributeName(Ulvo::IHTMLElement* element, F&& visit) {
  CComPtr<Ulvo::IHTMLDOMNode> node;
  if (FAILED(element->QueryInterface(Ulvo::IID_IHTMLDOMNode, reinterpret_cast<void**>(&node))) || !node) return;
  CComPtr<Ulvo::IHTMLAttributeCollection> attributes;
  if (FAILED(node->get_attributes(&attributes)) || !attributes) return;
  for (int32_t i = 0;; ++i) {
    CComVariant index(i);
    CComPtr<IDispatch> item;
    CComPtr<Ulvo::IHTMLDOMAttribute> attribute;
    if (FAILED(attributes->item(&index, &item)) || !item) return;
    if (FAILED(item.QueryInterface(Ulvo::IID_IHTMLDOMAttribute, &attribute)) || !attribute) return;
    VARIANT_BOOL specified = 0;
    if (FAILED(attribute->get_specified(&specified))) return;
    BSTR text = nullptr;
    if (FAILED(attribute->get_nodeName(&text))) return;
    CComBSTR owner;
    owner.Attach(text);
    if (specified == 0) continue;
    if (!visit(Ulvo::CWString(text != nullptr ? text : u"", static_cast<int>(owner.Length())))) return;
  }
}

/// Appends a text node's data with its entity marks; false for an element.
inline bool AppendTextNodeData(Ulvo::IHTMLElement* element, Ulvo::CWString& text) {
  CComPtr<Ulvo::IHTMLDOMNode> node;
  if (FAILED(element->QueryInterface(Ulvo::IID_IHTMLDOMNode, reinterpret_cast<void**>(&node))) || !node) return false;
  LONG type = 0;
  if (FAILED(node->get_nodeType(&type)) || type != 3) return false;
  CComPtr<Ulvo::IHTMLDOMTextNode> textNode;
  if (FAILED(node.QueryInterface(Ulvo::IID_IHTMLDOMTextNode, &textNode)) || !textNode) return false;
  BSTR data = nullptr;
  if (FAILED(textNode->GetMarkedData(&data))) return false;
  CComBSTR owner;
  owner.Attach(data);
  if (data != nullptr) text.Append(data, static_cast<int>(owner.Length()));
  return true;
}

}  // namespace ElementReading
