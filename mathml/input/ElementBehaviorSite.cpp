// mathml/input/ElementBehaviorSite.cpp: the behaviour site around the math element.

#include "mathml/input/ElementBehaviorSite.h"

namespace Ulvo {

// A null element is accepted; the constructor, the destructor and GetElement each test for it.
FakeIElementBehaviorSite::FakeIElementBehaviorSite(IHTMLElement* element) : m_element(element) {
  if (m_element) m_element->AddRef();
}

FakeIElementBehaviorSite::~FakeIElementBehaviorSite() {
  if (m_element) m_element->Release();
}

HRESULT FakeIElementBehaviorSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  return HTMLTree::GiveInterface(iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr, object);
}

// With no element held, the caller's pointer is still written, as null, and the result is E_FAIL.
// Otherwise the caller owns the added reference and must release it.
HRESULT FakeIElementBehaviorSite::GetElement(IHTMLElement** element) {
  if (!element) return E_POINTER;
  *element = m_element;
  if (m_element) m_element->AddRef();
  return m_element ? S_OK : E_FAIL;
}

HRESULT FakeIElementBehaviorSite::RegisterNotification(LONG) { return S_OK; }

}  // namespace Ulvo
