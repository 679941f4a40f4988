// mathml/input/HTMLElement.cpp: elements and text nodes of the browser-like element tree, their
// parts and their markup.

#include "mathml/input/HTMLElement.h"

#include "mathml/input/EntityMark.h"

namespace Ulvo {

using HTMLTree::GiveInterface;
using HTMLTree::GiveObject;
using HTMLTree::GiveText;
using HTMLTree::GiveVariantText;

namespace {

// Asks an element for itself, unreferenced; no other interface answers it.
constexpr IID kIID_OwnElement = {0x6B1F2C4E, 0x0D37, 0x4F52, {0x9A, 0x61, 0x3E, 0x87, 0xC5, 0x20, 0xB4, 0x19}};

}  // namespace

// Children go from last to first. The parent pointer is cleared before Release because that call
// may delete the child, after which it must not be touched.
MyIHTMLElementCollection::~MyIHTMLElementCollection() {
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    // A child that someone still holds must not point at its dead parent.
    (*it)->m_parent = nullptr;
    (*it)->Release();
  }
}

HRESULT MyIHTMLElementCollection::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return GiveInterface(iid == IID_IHTMLElementCollection ? static_cast<IHTMLElementCollection*>(this) : nullptr,
                       object);
}

HRESULT MyIHTMLElementCollection::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = static_cast<LONG>(m_items.size());
  return S_OK;
}

// The second argument is ignored: only an index selects a child. On a failed index `*element`
// stays unwritten; on success the caller owns a reference.
HRESULT MyIHTMLElementCollection::item(VARIANT name, VARIANT, IDispatch** element) {
  if (!element) return E_POINTER;
  size_t index;
  HRESULT hr = HTMLTree::GetItemIndex(name, m_items.size(), &index);
  if (FAILED(hr)) return hr;
  *element = m_items[index];
  (*element)->AddRef();
  return S_OK;
}

// Takes the collection's reference only and does not set the child's parent. AppendChildElement
// does both, so children are placed through it.
void MyIHTMLElementCollection::Append(MyIHTMLElement* child) {
  m_items.push_back(child);
  child->AddRef();
}

HRESULT MyIHTMLElement2::QueryInterface(REFIID, void** object) {
  if (!object) return E_POINTER;
  return GiveInterface(static_cast<IHTMLElement2*>(this), object);
}

HRESULT MyIHTMLElement2::get_currentStyle(IHTMLCurrentStyle** style) {
  return GiveObject<IHTMLCurrentStyle>(&m_currentStyle, style);
}

HRESULT MyIHTMLDOMTextNode::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

// Every node object carries a text part, an element's included, so having this interface does not
// prove the node is text. The check here does, and E_FAIL tells the caller.
HRESULT MyIHTMLDOMTextNode::get_data(BSTR* text) {
  if (!text) return E_POINTER;
  if (!m_element.IsTextNode()) return E_FAIL;
  std::u16string raw;
  AppendUnmarkedText(raw, m_element.GetText());
  return GiveText(raw, text);
}

HRESULT MyIHTMLDOMTextNode::GetMarkedData(BSTR* text) {
  if (!text) return E_POINTER;
  if (!m_element.IsTextNode()) return E_FAIL;
  return GiveText(m_element.GetText(), text);
}

MyIHTMLDOMNode::MyIHTMLDOMNode(MyIHTMLElement& element)
    : TPart(element), m_element(element), m_textNode(*this, element) {}

// The node leads back to its element and on to the text part, which is given without looking at
// the node's kind; get_nodeType tells the two apart.
HRESULT MyIHTMLDOMNode::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  IUnknown* answer = nullptr;
  if (iid == IID_IHTMLDOMNode) {
    answer = static_cast<IHTMLDOMNode*>(this);
  } else if (iid == IID_IHTMLElement) {
    answer = static_cast<IHTMLElement*>(&m_element);
  } else if (iid == IID_IHTMLDOMTextNode) {
    answer = static_cast<IHTMLDOMTextNode*>(&m_textNode);
  }
  return GiveInterface(answer, object);
}

HRESULT MyIHTMLDOMNode::get_nodeType(LONG* type) {
  // 3 and 1 are the DOM's node types for text and for an element.
  if (!type) return E_POINTER;
  *type = m_element.IsTextNode() ? 3 : 1;
  return S_OK;
}

HRESULT MyIHTMLDOMNode::get_attributes(IHTMLAttributeCollection** attributes) {
  return GiveObject<IHTMLAttributeCollection>(&m_element.GetAttributes(), attributes);
}

// A node without children gives null and E_FAIL, not S_OK, so a caller that treats failure as
// fatal must expect this on every leaf.
HRESULT MyIHTMLDOMNode::get_firstChild(IHTMLDOMNode** child) {
  if (!child) return E_POINTER;
  const auto& children = m_element.GetChildItems();
  if (children.empty()) {
    *child = nullptr;
    return E_FAIL;
  }
  return GiveObject<IHTMLDOMNode>(&children.front()->GetNode(), child);
}

HRESULT MyIHTMLDOMNode::get_nextSibling(IHTMLDOMNode** sibling) {
  if (!sibling) return E_POINTER;
  *sibling = nullptr;
  return S_OK;
}

MyIHTMLElement::MyIHTMLElement() = default;

// The collection is made on first use and kept until the element goes, so elements without
// attributes cost no allocation. Read-only code uses GetAttributeItems, which creates nothing.
MyIHTMLAttributeCollection& MyIHTMLElement::GetAttributes() {
  if (!m_attributes) m_attributes = std::make_unique<MyIHTMLAttributeCollection>(*this);
  return *m_attributes;
}

MyIHTMLElementCollection& MyIHTMLElement::GetChildren() {
  if (!m_children) m_children = std::make_unique<MyIHTMLElementCollection>(*this);
  return *m_children;
}

// The shared empty vector gives callers a valid reference when there is no collection. Such a
// reference does not follow the element: it stays empty after the first attribute is appended, so
// fetch it again after a change.
const std::vector<MyIHTMLDOMAttribute*>& MyIHTMLElement::GetAttributeItems() const {
  static const std::vector<MyIHTMLDOMAttribute*> none;
  return m_attributes ? m_attributes->GetItems() : none;
}

const std::vector<MyIHTMLElement*>& MyIHTMLElement::GetChildItems() const {
  static const std::vector<MyIHTMLElement*> none;
  return m_children ? m_children->GetItems() : none;
}

const MyIHTMLDOMAttribute* MyIHTMLElement::FindAttribute(std::u16string_view name) const {
  return m_attributes ? m_attributes->FindLast(name) : nullptr;
}

// An empty namespace is stored as a null pointer, which GetNamespaceURI turns back into an empty
// string.
MyIHTMLElement::MyIHTMLElement(std::u16string_view namespaceURI, std::u16string_view localName,
                               std::u16string_view qualifiedName)
    : MyIHTMLElement(namespaceURI.empty() ? nullptr : std::make_shared<const std::u16string>(namespaceURI), localName,
                     qualifiedName) {}

// Taking a shared pointer lets many elements of one namespace hold a single copy of its string.
MyIHTMLElement::MyIHTMLElement(std::shared_ptr<const std::u16string> namespaceURI, std::u16string_view localName,
                               std::u16string_view qualifiedName)
    : MyIHTMLElement() {
  m_namespaceURI = std::move(namespaceURI);
  m_chars = qualifiedName;
  m_qualifiedLength = static_cast<uint32_t>(qualifiedName.size());
  // Usually the local name is the tail of the qualified one and needs no second copy: "m:mi" with
  // "mi" gives length 4 and local start 4 - 2 = 2.
  if (qualifiedName.ends_with(localName)) {
    m_localStart = static_cast<uint32_t>(qualifiedName.size() - localName.size());
  } else {
    // Otherwise the local name is stored behind a null character: "m:mi" with "mo" gives a
    // qualified length of 4 and a local start of 5. GetQualifiedName cuts at the length,
    // GetLocalName reads from the start to the end.
    m_chars += u'\0';
    m_localStart = static_cast<uint32_t>(m_chars.size());
    m_chars += localName;
  }
}

// The text shares m_chars with the names of elements and the name offsets are not set, so code
// that reads names must test m_isText first, as the two name getters do.
MyIHTMLElement* MyIHTMLElement::NewTextNode(std::u16string_view text) {
  auto* node = new MyIHTMLElement;
  node->m_isText = true;
  node->m_chars = text;
  return node;
}

// The view points into m_chars and is valid only as long as the element lives.
std::u16string_view MyIHTMLElement::GetQualifiedName() const {
  return m_isText ? std::u16string_view() : std::u16string_view(m_chars).substr(0, m_qualifiedLength);
}

std::u16string_view MyIHTMLElement::GetLocalName() const {
  return m_isText ? std::u16string_view(u"") : std::u16string_view(m_chars).substr(m_localStart);
}

HRESULT MyIHTMLElement::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Hands out the object's own address without a reference, against the usual COM rule, so the
  // receiver must not release it. The pointer is stored as MyIHTMLElement*, and AsOwnElement must
  // cast the void pointer back to exactly that type.
  if (iid == kIID_OwnElement) {
    *object = this;
    return S_OK;
  }
  IUnknown* answer = nullptr;
  if (iid == IID_IHTMLElement) {
    answer = static_cast<IHTMLElement*>(this);
  } else if (iid == IID_IHTMLElement2) {
    answer = static_cast<IHTMLElement2*>(&GetParts().element2);
  } else if (iid == IID_IHTMLDOMNode) {
    answer = static_cast<IHTMLDOMNode*>(&GetParts().node);
  }
  return GiveInterface(answer, object);
}

// The element2 and node parts are built together when either is first asked for, so elements that
// are only read through this class do not pay for them.
MyIHTMLElement::SParts& MyIHTMLElement::GetParts() {
  if (!m_parts) m_parts = std::make_unique<SParts>(*this);
  return *m_parts;
}

HRESULT MyIHTMLElement::setAttribute(const OLECHAR*, VARIANT, LONG) { return E_NOTIMPL; }

// An absent attribute is not an error: the result is S_OK with an empty VARIANT, so callers must
// look at its type. VariantInit does not free earlier contents, so the caller must pass a VARIANT
// that owns nothing. A null name is looked up as an empty one.
HRESULT MyIHTMLElement::getAttribute(const OLECHAR* name, LONG, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  const MyIHTMLDOMAttribute* attribute = FindAttribute(name ? name : u"");
  if (!attribute) return S_OK;
  std::u16string raw;
  AppendUnmarkedText(raw, attribute->GetValue());
  return GiveVariantText(raw, value);
}

HRESULT MyIHTMLElement::GetMarkedAttribute(const OLECHAR* name, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  const MyIHTMLDOMAttribute* attribute = FindAttribute(name ? name : u"");
  return attribute ? GiveVariantText(attribute->GetValue(), value) : S_OK;
}

// "!" cannot be an element name, so it marks a text node unmistakably; GetNamespaceURI answers the
// same for text.
HRESULT MyIHTMLElement::get_tagName(BSTR* name) { return GiveText(m_isText ? u"!" : GetLocalName(), name); }

HRESULT MyIHTMLElement::GetNamespaceURI(BSTR* uri) { return GiveText(m_isText ? u"!" : m_namespaceURI ? std::u16string_view(*m_namespaceURI) : std::u16string_view(), uri); }

// Writes the subtree depth first, recursing once for each level of nesting. An element without
// children still gets both tags, as in "<mi></mi>". Values stand in double quotes, which is why
// the escaping covers '"' as well.
void MyIHTMLElement::AppendOuterHTML(std::u16string& out) const {
  if (m_isText) {
    AppendEscapedMarkup(out, m_chars);
    return;
  }
  out += u'<';
  out += GetQualifiedName();
  for (const MyIHTMLDOMAttribute* attribute : GetAttributeItems()) {
    out += u' ';
    out += attribute->GetName();
    out += u"=\"";
    AppendEscapedMarkup(out, attribute->GetValue());
    out += u'"';
  }
  out += u'>';
  AppendInnerHTML(out);
  out += u"</";
  out += GetQualifiedName();
  out += u'>';
}

void MyIHTMLElement::AppendInnerHTML(std::u16string& out) const {
  for (const MyIHTMLElement* child : GetChildItems()) child->AppendOuterHTML(out);
}

HRESULT MyIHTMLElement::get_outerHTML(BSTR* html) {
  std::u16string text;
  AppendOuterHTML(text);
  return GiveText(text, html);
}

HRESULT MyIHTMLElement::get_innerHTML(BSTR* html) {
  std::u16string text;
  AppendInnerHTML(text);
  return GiveText(text, html);
}

// The same string as get_innerHTML, tags and escapes included: a "<" in the text comes back as
// "&lt;".
HRESULT MyIHTMLElement::get_innerText(BSTR* text) { return get_innerHTML(text); }

// Creates the collection if there is none, so a childless element answers with a length of 0 where
// get_firstChild fails.
HRESULT MyIHTMLElement::get_children(IHTMLElementCollection** children) {
  return GiveObject<IHTMLElementCollection>(&GetChildren(), children);
}

// Null for a null element or one of another implementation that refuses the private IID. The
// result carries no reference and is valid only while the caller's own pointer keeps the element
// alive.
MyIHTMLElement* AsOwnElement(IHTMLElement* element) {
  void* own = nullptr;
  if (element == nullptr || FAILED(element->QueryInterface(kIID_OwnElement, &own))) return nullptr;
  return static_cast<MyIHTMLElement*>(own);
}

// No reference is taken on the parent, since parent and child holding each other would keep both
// alive for good; the collection's destructor clears the pointer instead. The child gains a
// reference, and the caller still has to release its own.
void AppendChildElement(MyIHTMLElement* parent, MyIHTMLElement* child) {
  child->m_parent = parent;
  parent->GetChildren().Append(child);
}

// As with children, the collection adds its own reference and the caller's remains to be released.
// A repeated name is appended too, not replaced: the markup shows both, and lookups find the later
// one.
void AppendAttribute(MyIHTMLElement* element, MyIHTMLDOMAttribute* attribute) {
  element->GetAttributes().Append(attribute);
}

}  // namespace Ulvo
