// mathml/input/KvContentHandler.cpp: building the browser-like element tree from SAX callbacks.

#include "mathml/input/KvContentHandler.h"

#include <string>
#include <string_view>

#include "framework/text/StringUtils.h"
#include "mathml/dictionaries/TagDictionary.h"
#include "mathml/input/EntityMark.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/XmlName.h"

namespace Ulvo {

namespace {

// A null pointer or a length of zero or less gives an empty view, so a negative length is never
// cast to a huge size_t.
std::u16string_view View(const OLECHAR* text, int length) {
  return text && length > 0 ? std::u16string_view(text, static_cast<size_t>(length)) : std::u16string_view();
}

// Empty text counts as white space too, since the loop finds nothing against it.
bool IsXmlWhitespace(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!IsXmlSpace(c)) return false;
  }
  return true;
}

}  // namespace

KvContentHandler::~KvContentHandler() {
  // A parse cut off inside the math element leaves text and elements open that no parent
  // holds; the text first, which a released element may hold.
  if (m_currentText != nullptr && m_currentText->GetParent() == nullptr && m_currentText != m_root)
    m_currentText->Release();
  // From the innermost: what an element holds is never released before it.
  for (size_t i = m_open.size(); i-- > 0;) {
    // An element with a parent goes with that parent, and the root has its own reference, released
    // last; only elements begun under a taken container carry one that must be given back here.
    if (m_open[i]->GetParent() == nullptr && m_open[i] != m_root) m_open[i]->Release();
  }
  if (m_root) m_root->Release();
}

void KvContentHandler::HandOverText() {
  if (m_currentText == nullptr) return;
  MyIHTMLElement* text = m_currentText;
  // Cleared before the sink is called, so the member never points at a node that the Release below
  // may delete.
  m_currentText = nullptr;
  if (text->GetParent() != nullptr || text == m_root) return;
  m_sink->AddChild(text);
  text->Release();
}

HRESULT KvContentHandler::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return HTMLTree::GiveInterface(iid == IID_ISAXContentHandler ? static_cast<ISAXContentHandler*>(this) : nullptr,
                                 object);
}

// A SAX callback that returns a failure stops the parse, so the events that add nothing to the
// tree still answer S_OK.
HRESULT KvContentHandler::putDocumentLocator(ISAXLocator*) { return S_OK; }
HRESULT KvContentHandler::startDocument() { return S_OK; }
HRESULT KvContentHandler::endDocument() { return S_OK; }
HRESULT KvContentHandler::startPrefixMapping(const OLECHAR*, int, const OLECHAR*, int) { return S_OK; }
HRESULT KvContentHandler::endPrefixMapping(const OLECHAR*, int) { return S_OK; }
HRESULT KvContentHandler::ignorableWhitespace(const OLECHAR*, int) { return S_OK; }
HRESULT KvContentHandler::processingInstruction(const OLECHAR*, int, const OLECHAR*, int) { return S_OK; }

HRESULT KvContentHandler::startElement(const OLECHAR* uri, int uriLength, const OLECHAR* localName, int localLength,
                                       const OLECHAR* qName, int qLength, ISAXAttributes* attributes) {
  const std::u16string_view space = View(uri, uriLength);
  if (space.empty()) {
    m_namespace = nullptr;
  } else if (!m_namespace || *m_namespace != space) {
    // A new string is made instead of changing the old one, because earlier elements were given
    // the same shared pointer and must keep their own name.
    m_namespace = std::make_shared<const std::u16string>(space);
  }
  auto* element = new MyIHTMLElement(m_namespace, View(localName, localLength), View(qName, qLength));
  // Worked out before m_current moves to the new element: the text, the reference count and the
  // sink calls below all depend on where the parent stands.
  const bool inTaken = IsTaken(m_current);
  if (inTaken) {
    HandOverText();
  } else {
    m_currentText = nullptr;
  }
  if (!m_current) {
    element->AddRef();
    if (m_root) m_root->Release();
    m_root = element;
  } else if (!inTaken) {
    AppendChildElement(m_current, element);
  } else {
    // No parent will hold this element, so the handler takes a reference itself; endElement gives
    // it back, or the destructor if the parse stops first.
    element->AddRef();
  }
  // A child of a taken container is the handler's until the sink has it.
  m_current = element;
  m_open.push_back(element);
  int count = 0;
  if (attributes && SUCCEEDED(attributes->getLength(&count))) {
    if (count > 0) element->GetAttributes().Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const OLECHAR* name = nullptr;
      const OLECHAR* value = nullptr;
      int nameLength = 0;
      int valueLength = 0;
      // An attribute that cannot be read is left out alone; the ones after it are still added.
      if (FAILED(attributes->getQName(i, &name, &nameLength)) || FAILED(attributes->getValue(i, &value, &valueLength))) {
        continue;
      }
      AppendAttribute(element, new MyIHTMLDOMAttribute(View(name, nameLength), View(value, valueLength)));
    }
  }
  // The sink is asked only after the attributes are in. When it declines, the element stays out of
  // m_taken, so its descendants are appended to it as an ordinary subtree until endElement hands
  // it over whole.
  if (m_sink != nullptr && inTaken) {
    if (m_sink->BeginContainer(element)) m_taken.push_back(element);
  } else if (m_sink != nullptr && !m_mathSeen && element->GetLocalName() != std::u16string_view(u"html")) {
    // The element the builder would look for: the first that is no html wrapper.
    m_mathSeen = true;
    if (element->GetLocalName() == std::u16string_view(u"math") && m_sink->BeginMath(element)) m_taken.push_back(element);
  }
  // A nested annotation-xml does not replace the outer one, so its end does not switch white space
  // dropping back on too early.
  if (m_foreign == nullptr && element->GetLocalName() == std::u16string_view(u"annotation-xml")) m_foreign = element;
  return S_OK;
}

HRESULT KvContentHandler::endElement(const OLECHAR*, int, const OLECHAR*, int, const OLECHAR*, int) {
  // Pending text must reach the sink before EndContainer or the next sibling, or the children
  // would arrive out of order.
  if (IsTaken(m_current)) {
    HandOverText();
  } else {
    m_currentText = nullptr;
  }
  if (m_current == m_foreign) m_foreign = nullptr;
  if (m_open.empty()) {
    m_current = nullptr;
    return S_OK;
  }
  // The parent comes from m_open and not from GetParent, which is null for an element begun under
  // a taken container.
  MyIHTMLElement* ended = m_open.back();
  m_open.pop_back();
  m_current = m_open.empty() ? nullptr : m_open.back();
  if (IsTaken(ended)) {
    m_taken.pop_back();
    m_sink->EndContainer();
    // The math element is the root or has a parent, so it stays; a nested container has only the
    // handler's reference from startElement.
    if (ended->GetParent() == nullptr && ended != m_root) ended->Release();
  } else if (IsTaken(m_current)) {
    // An element the sink declined as a container is now complete, and is handed over before the
    // handler's reference goes.
    m_sink->AddChild(ended);
    ended->Release();
  }
  return S_OK;
}

// The white space between a container's children is never looked at; kept, an indented or
// padded expression would cost its length again in every parse.
bool IsWhitespaceDroppedIn(const char16_t* localName) {
  const CTagKeyword* tag = kMathMLTagDictionary.Find(localName);
  // A name missing from the dictionary answers false, so unknown elements keep their white space.
  return tag != nullptr && !tag->IsToken();
}

bool KvContentHandler::IsDroppedWhitespace(std::u16string_view text) const {
  if (m_current == nullptr || m_foreign != nullptr || !IsXmlWhitespace(text)) return false;
  const std::u16string* space = m_current->GetNamespace();
  // An element without a namespace is treated like a MathML one; any other namespace keeps its
  // white space.
  if (space != nullptr && *space != u"http://www.w3.org/1998/Math/MathML") return false;
  return IsWhitespaceDroppedIn(m_current->GetLocalName().data());
}

HRESULT KvContentHandler::characters(const OLECHAR* chars, int length) {
  std::u16string_view text = View(chars, length);
  // The reader may deliver one run in several pieces. Once a node is open, even a blank piece is
  // appended: "a" then " " gives "a ". The dropping test below is met only while no text node is
  // open.
  if (m_currentText) {
    m_currentText->AppendText(text);
    return S_OK;
  }
  if (IsDroppedWhitespace(text)) return S_OK;
  MyIHTMLElement* node = MyIHTMLElement::NewTextNode(text);
  if (!m_current) {
    node->AddRef();
    if (m_root) m_root->Release();
    m_root = node;
    m_current = node;
    m_open.push_back(node);
  } else if (!IsTaken(m_current)) {
    AppendChildElement(m_current, node);
  } else {
    // Balanced by the Release in HandOverText, or by the destructor when the parse is cut off.
    node->AddRef();
  }
  m_currentText = node;
  return S_OK;
}

HRESULT KvContentHandler::skippedEntity(const OLECHAR* name, int length) {
  std::u16string_view entity = View(name, length);
  if (entity.empty()) return S_OK;
  // The size is checked first, so the comparison never reads beyond the name and a longer name
  // that begins with "[dtd]" is not ignored.
  if (entity.size() == 5 && WcsNICmp(entity.data(), u"[dtd]", 5) == 0) return S_OK;
  std::u16string mark;
  AppendEntityMark(mark, entity);
  // Sent through characters so that the mark joins the text around it in the same node.
  return characters(mark.data(), static_cast<int>(mark.size()));
}

void KvContentHandler::SetParseError(HRESULT result, const CWString& message) {
  m_parseResult = result;
  m_message = message;
}

}  // namespace Ulvo
