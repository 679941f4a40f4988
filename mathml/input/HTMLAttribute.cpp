// mathml/input/HTMLAttribute.cpp: attributes and attribute collections of the browser-like
// element tree.

#include "mathml/input/HTMLAttribute.h"

#include "mathml/input/EntityMark.h"

namespace Ulvo {

using HTMLTree::GiveInterface;
using HTMLTree::GiveText;
using HTMLTree::GiveVariantText;

HRESULT MyIHTMLDOMAttribute::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return GiveInterface(iid == IID_IHTMLDOMAttribute ? static_cast<IHTMLDOMAttribute*>(this) : nullptr, object);
}

HRESULT MyIHTMLDOMAttribute::get_nodeName(BSTR* name) { return GiveText(m_name, name); }

// Gives the readable form, marks turned into "&name;"; GetMarkedValue hands out the stored text,
// from which a reference can still be told from literal text.
HRESULT MyIHTMLDOMAttribute::get_nodeValue(VARIANT* value) {
  std::u16string raw;
  AppendUnmarkedText(raw, m_value);
  return GiveVariantText(raw, value);
}

HRESULT MyIHTMLDOMAttribute::get_specified(VARIANT_BOOL* specified) {
  if (!specified) return E_POINTER;
  *specified = VARIANT_TRUE;
  return S_OK;
}

HRESULT MyIHTMLDOMAttribute::GetMarkedValue(VARIANT* value) { return GiveVariantText(m_value, value); }

MyIHTMLAttributeCollection::~MyIHTMLAttributeCollection() {
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) (*it)->Release();
}

HRESULT MyIHTMLAttributeCollection::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return GiveInterface(iid == IID_IHTMLAttributeCollection ? static_cast<IHTMLAttributeCollection*>(this) : nullptr,
                       object);
}

HRESULT MyIHTMLAttributeCollection::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = static_cast<LONG>(m_items.size());
  return S_OK;
}

// The index is checked against the current size before use. On failure `*attribute` is left
// unwritten, so the caller must go by the result; on success it owns one reference.
HRESULT MyIHTMLAttributeCollection::item(VARIANT* name, IDispatch** attribute) {
  if (!name || !attribute) return E_POINTER;
  size_t index;
  HRESULT hr = HTMLTree::GetItemIndex(*name, m_items.size(), &index);
  if (FAILED(hr)) return hr;
  *attribute = m_items[index];
  (*attribute)->AddRef();
  return S_OK;
}

// The reference is taken after push_back, so if growing the vector throws, no count is left
// raised. The caller keeps its own reference and still has to release it.
void MyIHTMLAttributeCollection::Append(MyIHTMLDOMAttribute* attribute) {
  m_items.push_back(attribute);
  attribute->AddRef();
}

// Searching from the back makes the last of several equal names win. The comparison is exact, so
// case and any prefix count.
const MyIHTMLDOMAttribute* MyIHTMLAttributeCollection::FindLast(std::u16string_view name) const {
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    if ((*it)->GetName() == name) return *it;
  }
  return nullptr;
}

}  // namespace Ulvo
