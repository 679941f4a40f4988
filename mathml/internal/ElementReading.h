// mathml/internal/ElementReading.h: reading the browser-like element tree through its
// interfaces, as the tree builder needs it: names, children, own attribute names and the data
// of text nodes. Failing calls read as nothing. The tree's own elements are read directly, an
// element of another making through its interfaces.
#pragma once

#include <string_view>

#include "framework/text/String.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/IHTMLElement.h"
#include "platform/ComWrappers.h"

namespace ElementReading {

/// The local name ("!" for a text node); false when the element does not answer.
inline bool GetTagName(Ulvo::IHTMLElement* element, Ulvo::CWString& name) {
  if (const Ulvo::MyIHTMLElement* own = Ulvo::AsOwnElement(element)) {
    const std::u16string_view local = own->IsTextNode() ? std::u16string_view(u"!") : own->GetLocalName();
    name.Assign(local.data(), static_cast<int>(local.size()));
    return true;
  }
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
  if (const Ulvo::MyIHTMLElement* own = Ulvo::AsOwnElement(element)) {
    for (Ulvo::MyIHTMLElement* child : own->GetChildItems()) visit(static_cast<Ulvo::IHTMLElement*>(child));
    return;
  }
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

/// Calls `visit(std::u16string_view)` with the name of each specified attribute, in order,
/// until an attribute does not answer or `visit` answers false. The name lasts for the call.
template <class F>
void ForEachAttributeName(Ulvo::IHTMLElement* element, F&& visit) {
  if (Ulvo::MyIHTMLElement* own = Ulvo::AsOwnElement(element)) {
    for (const Ulvo::MyIHTMLDOMAttribute* attribute : own->GetAttributeItems()) {
      if (!visit(std::u16string_view(attribute->GetName()))) return;
    }
    return;
  }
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
    if (!visit(text != nullptr ? std::u16string_view(text, owner.Length()) : std::u16string_view())) return;
  }
}

/// Appends a text node's data with its entity marks; false for an element.
inline bool AppendTextNodeData(Ulvo::IHTMLElement* element, Ulvo::CWString& text) {
  if (const Ulvo::MyIHTMLElement* own = Ulvo::AsOwnElement(element)) {
    if (!own->IsTextNode()) return false;
    text.Append(own->GetText().data(), static_cast<int>(own->GetText().size()));
    return true;
  }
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
