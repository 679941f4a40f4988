// mathml/tree/MathMLNodeEvents.cpp: how a MathML node meets the outside: mouse events on links
// and ids, and the mapping back to the element of the browser-like tree it was built from.

#include "mathml/tree/MathMLNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/input/IHTMLElement.h"
#include "mathml/tree/IEqnLibMouseHost.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/ScalarAttrVal.h"

#include "platform/ComWrappers.h"

#include <string_view>

namespace {

using Ulvo::IHTMLElement;

// Repair wrappers and inferred rows have no element of their own: their children stand among
// the children of the element of the nearest node above that has one.
bool HasNoElement(const CMathMLNode& node) {
  return node.GetOrigin() == CMathMLNode::kFromRepair || node.GetOrigin() == CMathMLNode::kInferred;
}

// Counts the nodes with elements before `node` among the children of `container`, looking
// through the children of nodes without one. False when `node` is not there.
bool CountElementsBefore(const CMathMLNode& container, const CMathMLNode* node, int32_t& count) {
  for (const CMathMLNode* child = container.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (child == node) return true;
    if (!HasNoElement(*child)) {
      ++count;
    } else if (CountElementsBefore(*child, node, count)) {
      return true;
    }
  }
  return false;
}

bool IsTextNode(IHTMLElement& element) {
  CComBSTR tag;
  return SUCCEEDED(element.get_tagName(&tag)) && std::u16string_view(tag ? tag : u"") == u"!";
}

// The position-th child element of `parent`. The collection holds text nodes too, which a
// browser's children collection would not, and no MathML node stands for them.
IHTMLElement* FindChildElement(IHTMLElement& parent, int32_t position) {
  CComPtr<Ulvo::IHTMLElementCollection> children;
  if (FAILED(parent.get_children(&children)) || children == nullptr) return nullptr;
  LONG length = 0;
  if (FAILED(children->get_length(&length))) return nullptr;
  for (LONG i = 0; i < length; ++i) {
    CComVariant index(static_cast<int32_t>(i));
    CComPtr<IDispatch> item;
    if (FAILED(children->item(index, index, &item)) || item == nullptr) return nullptr;
    CComPtr<IHTMLElement> element;
    if (FAILED(item.QueryInterface(Ulvo::IID_IHTMLElement, &element)) || element == nullptr) return nullptr;
    if (IsTextNode(*element)) continue;
    if (position-- == 0) return element.Detach();
  }
  return nullptr;
}

}  // namespace

IHTMLElement* CMathMLNode::GetHTMLElement() const {
  if (HasNoElement(*this)) return nullptr;
  const CMathMLNode* container = GetParent();
  while (container != nullptr && HasNoElement(*container)) container = container->GetParent();
  if (container == nullptr) return nullptr;

  if (container->GetParent() == nullptr) {
    const auto* root = dynamic_cast<const CMainMathMLNode*>(container);
    Ulvo::IElementBehaviorSite* site = root != nullptr ? root->GetBehaviorSite() : nullptr;
    if (site == nullptr) return nullptr;
    CComPtr<IHTMLElement> element;
    if (FAILED(site->GetElement(&element))) return nullptr;
    return element.Detach();
  }

  CComPtr<IHTMLElement> parentElement;
  parentElement.Attach(container->GetHTMLElement());
  int32_t position = 0;
  if (parentElement == nullptr || !CountElementsBefore(*container, this, position)) return nullptr;
  return FindChildElement(*parentElement, position);
}

void CMathMLNode::CopyAttributeToElement(const Ulvo::CAttrKeyword* keyword) const {
  const Ulvo::CAttrValue* value = m_attributes.Find(keyword);
  if (value == nullptr) return;
  CComPtr<IHTMLElement> element;
  element.Attach(GetHTMLElement());
  if (element == nullptr) return;
  Ulvo::CWString text;
  value->ToText(text);
  CComVariant textValue(text.GetText());
  element->setAttribute(keyword->GetName(), textValue, 0);
}

void CMathMLNode::HandleEvent(CSdEvent& event, IEqnLibMouseHost* host, uint32_t) {
  const Ulvo::CStringAttrVal* href = nullptr;
  const Ulvo::CStringAttrVal* id = nullptr;
  if (!FindOwnAttributeAs(&Ulvo::AttrKw::Href, href) && !FindOwnAttributeAs(&Ulvo::AttrKw::Id, id)) return;
  const auto* mouse = dynamic_cast<const CMouseSdEvent*>(&event);
  if (mouse == nullptr || !mouse->inside || host == nullptr) return;
  if (event.kind != CSdEvent::kButtonDown && event.kind != CSdEvent::kButtonUp) return;

  if (href != nullptr) {
    CComBSTR link(href->GetText().GetText());
    host->Navigate(link, 0);
    host->SetPressed(event.kind == CSdEvent::kButtonDown ? 1 : 0);
    host->Update(IEqnLibMouseHost::kUpdateLink);
    return;
  }
  LONG answer = -1;
  host->QueryTip(&answer);
  if (answer != 0) return;
  Ulvo::CWString tip(u"ID = ");
  tip += id->GetText();
  CComBSTR text(tip.GetText());
  host->ShowTip(text);
}
