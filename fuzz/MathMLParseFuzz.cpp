// fuzz/MathMLParseFuzz.cpp: MathML text as the renderer hands it to text input: UTF-8 bytes
// (or, after a UTF-16LE byte-order mark, raw UTF-16 units, unpaired surrogates included) are
// parsed into the element tree, which is then walked through every operation the tree builder
// uses. A parse result is negative exactly when a message is recorded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/text/String.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLText.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;

void Walk(IHTMLElement* element) {
  CComBSTR text;
  element->get_tagName(&text);
  text.Empty();
  element->GetNamespaceURI(&text);
  CComVariant value;
  element->getAttribute(u"style", 0, &value);
  CComPtr<IHTMLElement2> element2;
  if (SUCCEEDED(element->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&element2)))) {
    CComPtr<IHTMLCurrentStyle> style;
    element2->get_currentStyle(&style);
    CComVariant color;
    style->get_color(&color);
  }
  CComPtr<IHTMLDOMNode> node;
  element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  CComPtr<IHTMLDOMNode> first;
  node->get_firstChild(&first);
  CComPtr<IHTMLDOMTextNode> textNode;
  node->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&textNode));
  text.Empty();
  textNode->get_data(&text);
  CComPtr<IHTMLAttributeCollection> attributes;
  node->get_attributes(&attributes);
  for (int32_t i = -1;; ++i) {
    CComVariant index(i);
    CComPtr<IDispatch> item;
    HRESULT hr = attributes->item(&index, &item);
    if (i >= 0 && FAILED(hr)) break;
    if (!item) continue;
    CComPtr<IHTMLDOMAttribute> attribute;
    item.QueryInterface(IID_IHTMLDOMAttribute, &attribute);
    CComVariant attributeValue;
    attribute->get_nodeValue(&attributeValue);
  }
  CComPtr<IHTMLElementCollection> children;
  element->get_children(&children);
  LONG count = 0;
  children->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    children->item(CComVariant(int32_t{i}), CComVariant(), &item);
    CComPtr<IHTMLElement> child;
    if (SUCCEEDED(item.QueryInterface(IID_IHTMLElement, &child))) Walk(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CWString text;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    for (size_t i = 2; i + 1 < size; i += 2) text.AppendChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), CWString::kUtf8);
  }
  CComPtr<KvContentHandler> handler;
  handler.Attach(ParseMathMLText(text));
  if (!handler) std::abort();
  if (FAILED(handler->GetParseResult()) != !handler->GetErrorMessage().IsEmpty()) std::abort();
  if (MyIHTMLElement* root = handler->GetRootElement()) {
    Walk(root);
    CComBSTR markup;
    root->get_outerHTML(&markup);
  }
  return 0;
}
