// mathml/input/HTMLElement.h: the element of the browser-like element tree (MyIHTMLElement),
// which serves for elements and text nodes alike, with the parts it is made with: element-2,
// DOM node, DOM text node and the child collection. Text parsing builds the tree
// (mathml/input/KvContentHandler.h); the tree builder reads it through mathml/input/IHTMLElement.h.
//
// Ownership: an element holds one reference on each child and each attribute; its parts live
// inside it, and a part handed out holds a reference on its element while it is held. The
// parent pointer is not a reference.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mathml/input/HTMLAttribute.h"
#include "mathml/input/HTMLStyle.h"
#include "mathml/input/IHTMLElement.h"
#include "mathml/internal/HTMLObject.h"

namespace Ulvo {

class MyIHTMLElement;

/// An element's child nodes, each held by one reference; part of the element.
class MyIHTMLElementCollection final : public HTMLTree::TPart<IHTMLElementCollection> {
 public:
  using TPart::TPart;
  /// Releases the children from the last to the first.
  ~MyIHTMLElementCollection();

  /// IHTMLElementCollection gives the collection; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_length(LONG* length) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** element) override;

  /// Takes a reference on the child.
  void Append(MyIHTMLElement* child);
  const std::vector<MyIHTMLElement*>& GetItems() const { return m_items; }

 private:
  std::vector<MyIHTMLElement*> m_items;
};

/// The element-2 part, with the element's current style.
class MyIHTMLElement2 final : public HTMLTree::TPart<IHTMLElement2> {
 public:
  explicit MyIHTMLElement2(IHTMLElement& element) : TPart(element), m_currentStyle(*this, element) {}

  /// The part itself, whatever the identity.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_currentStyle(IHTMLCurrentStyle** style) override;

 private:
  MyIHTMLCurrentStyle m_currentStyle;
};

/// The text-node part of an element's DOM node part.
class MyIHTMLDOMTextNode final : public HTMLTree::TPart<IHTMLDOMTextNode> {
 public:
  MyIHTMLDOMTextNode(IUnknown& owner, const MyIHTMLElement& element) : TPart(owner), m_element(element) {}

  /// E_NOTIMPL: no caller asks.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_data(BSTR* text) override;
  HRESULT GetMarkedData(BSTR* text) override;

 private:
  const MyIHTMLElement& m_element;
};

/// The DOM node part of an element.
class MyIHTMLDOMNode final : public HTMLTree::TPart<IHTMLDOMNode> {
 public:
  explicit MyIHTMLDOMNode(MyIHTMLElement& element);

  /// IHTMLDOMNode gives this part, IHTMLElement the element, IHTMLDOMTextNode the text-node
  /// part; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_nodeType(LONG* type) override;
  HRESULT get_attributes(IHTMLAttributeCollection** attributes) override;
  HRESULT get_firstChild(IHTMLDOMNode** child) override;
  HRESULT get_nextSibling(IHTMLDOMNode** sibling) override;

 private:
  MyIHTMLElement& m_element;
  MyIHTMLDOMTextNode m_textNode;
};

/// An element (names, attributes, children) or a text node (text only). Free-standing: the
/// last Release deletes it, and with it its children and attributes.
class MyIHTMLElement final : public HTMLTree::TRefCounted<IHTMLElement> {
 public:
  /// An empty element: no names, no parent, no children, no attributes.
  MyIHTMLElement();
  /// An element with copies of its names.
  MyIHTMLElement(std::u16string_view namespaceURI, std::u16string_view localName, std::u16string_view qualifiedName);
  /// An element sharing its namespace name (null for none) with others of that namespace.
  MyIHTMLElement(std::shared_ptr<const std::u16string> namespaceURI, std::u16string_view localName,
                 std::u16string_view qualifiedName);
  /// A text node holding a copy of `text` (entity marks included).
  static MyIHTMLElement* NewTextNode(std::u16string_view text);

  /// IHTMLElement gives the element, IHTMLElement2 and IHTMLDOMNode its parts; anything else,
  /// IUnknown and IDispatch included, E_NOINTERFACE, but for the private identity behind
  /// AsOwnElement.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT setAttribute(const OLECHAR* name, VARIANT value, LONG flags) override;
  HRESULT getAttribute(const OLECHAR* name, LONG flags, VARIANT* value) override;
  HRESULT get_tagName(BSTR* name) override;
  HRESULT get_innerHTML(BSTR* html) override;
  HRESULT get_innerText(BSTR* text) override;
  HRESULT get_outerHTML(BSTR* html) override;
  HRESULT get_children(IHTMLElementCollection** children) override;
  HRESULT GetNamespaceURI(BSTR* uri) override;
  HRESULT GetMarkedAttribute(const OLECHAR* name, VARIANT* value) override;

  bool IsTextNode() const { return m_isText; }
  /// Null for the root.
  MyIHTMLElement* GetParent() const { return m_parent; }
  /// Empty for a text node.
  std::u16string_view GetQualifiedName() const;
  /// Empty for a text node; ends in a NUL.
  std::u16string_view GetLocalName() const;
  /// Null for no namespace.
  const std::u16string* GetNamespace() const { return m_namespaceURI.get(); }
  /// A text node's text with its entity marks; empty for an element.
  std::u16string_view GetText() const { return m_isText ? std::u16string_view(m_chars) : std::u16string_view(); }
  /// Adds character data to a text node.
  void AppendText(std::u16string_view text) { m_chars += text; }
  /// The collections, made on first use: a text node has neither, and most elements no
  /// attributes, which a long row would otherwise pay for per token.
  MyIHTMLAttributeCollection& GetAttributes();
  MyIHTMLElementCollection& GetChildren();
  /// What they hold, empty before they are made.
  const std::vector<MyIHTMLDOMAttribute*>& GetAttributeItems() const;
  const std::vector<MyIHTMLElement*>& GetChildItems() const;
  /// The last attribute of that name, or null.
  const MyIHTMLDOMAttribute* FindAttribute(std::u16string_view name) const;
  /// Made on first use.
  MyIHTMLDOMNode& GetNode() { return GetParts().node; }

  void AppendOuterHTML(std::u16string& out) const;
  void AppendInnerHTML(std::u16string& out) const;

 private:
  friend class MyIHTMLElementCollection;
  friend void AppendChildElement(MyIHTMLElement* parent, MyIHTMLElement* child);
  ~MyIHTMLElement() override = default;

  // The element-2 and DOM node parts, which the tree builder never asks for: most elements of a
  // large text would carry them unused.
  struct SParts {
    explicit SParts(MyIHTMLElement& element) : element2(element), node(element) {}
    MyIHTMLElement2 element2;
    MyIHTMLDOMNode node;
  };
  SParts& GetParts();

  bool m_isText = false;
  // Shared: a document's elements mostly have one long namespace name.
  std::shared_ptr<const std::u16string> m_namespaceURI;
  // A text node's text, or an element's qualified name, which mostly ends in its local name;
  // when not, the local name follows after a NUL.
  std::u16string m_chars;
  uint32_t m_localStart = 0;
  uint32_t m_qualifiedLength = 0;
  MyIHTMLElement* m_parent = nullptr;
  // Destroyed in reverse: the parts, the children, then the attributes.
  std::unique_ptr<MyIHTMLAttributeCollection> m_attributes;
  std::unique_ptr<MyIHTMLElementCollection> m_children;
  std::unique_ptr<SParts> m_parts;
};

/// The tree's own element behind `element`, or null for an element of another making; no
/// reference is taken. Spares the tree's readers a BSTR or variant per name, child and value.
MyIHTMLElement* AsOwnElement(IHTMLElement* element);

/// Sets the child's parent and appends it to the parent's children, taking a reference.
void AppendChildElement(MyIHTMLElement* parent, MyIHTMLElement* child);
/// Appends the attribute to the element's attributes, taking a reference.
void AppendAttribute(MyIHTMLElement* element, MyIHTMLDOMAttribute* attribute);

}  // namespace Ulvo
