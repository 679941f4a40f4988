// mathml/input/HTMLAttribute.h: an attribute of the browser-like element tree
// (MyIHTMLDOMAttribute) and an element's attribute collection (MyIHTMLAttributeCollection).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mathml/input/IHTMLElement.h"
#include "mathml/internal/HTMLObject.h"

namespace Ulvo {

/// One attribute: its qualified name as written and its value as the reader gave it, entity
/// marks included. Free-standing: the last Release deletes it.
class MyIHTMLDOMAttribute final : public HTMLTree::TRefCounted<IHTMLDOMAttribute> {
 public:
  MyIHTMLDOMAttribute(std::u16string_view name, std::u16string_view value) : m_name(name), m_value(value) {}

  /// IHTMLDOMAttribute gives the attribute; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_nodeName(BSTR* name) override;
  HRESULT get_nodeValue(VARIANT* value) override;
  HRESULT get_specified(VARIANT_BOOL* specified) override;
  HRESULT GetMarkedValue(VARIANT* value) override;

  const std::u16string& GetName() const { return m_name; }
  /// With its entity marks.
  const std::u16string& GetValue() const { return m_value; }

 private:
  std::u16string m_name;
  std::u16string m_value;
};

/// An element's attributes, each held by one reference; part of the element.
class MyIHTMLAttributeCollection final : public HTMLTree::TPart<IHTMLAttributeCollection> {
 public:
  using TPart::TPart;
  /// Releases the attributes from the last to the first.
  ~MyIHTMLAttributeCollection();

  /// IHTMLAttributeCollection gives the collection; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_length(LONG* length) override;
  HRESULT item(VARIANT* name, IDispatch** attribute) override;

  /// Takes a reference on the attribute.
  void Append(MyIHTMLDOMAttribute* attribute);
  /// Room for `count` attributes, so that a start tag's are appended without regrowing.
  void Reserve(size_t count) { m_items.reserve(count); }
  /// The last attribute of that name, or null.
  const MyIHTMLDOMAttribute* FindLast(std::u16string_view name) const;
  const std::vector<MyIHTMLDOMAttribute*>& GetItems() const { return m_items; }

 private:
  std::vector<MyIHTMLDOMAttribute*> m_items;
};

}  // namespace Ulvo
