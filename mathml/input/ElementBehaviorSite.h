// mathml/input/ElementBehaviorSite.h: the behaviour site the renderer wraps around the math
// element it found (FakeIElementBehaviorSite); the MathML tree keeps it, and through it the
// element tree, for as long as it lives.
#pragma once

#include "mathml/input/IHTMLElement.h"
#include "mathml/internal/HTMLObject.h"

namespace Ulvo {

/// Holds one reference on the element. Free-standing: the last Release deletes it.
class FakeIElementBehaviorSite final : public HTMLTree::TRefCounted<IElementBehaviorSite> {
 public:
  explicit FakeIElementBehaviorSite(IHTMLElement* element);
  FakeIElementBehaviorSite(const FakeIElementBehaviorSite&) = delete;
  FakeIElementBehaviorSite& operator=(const FakeIElementBehaviorSite&) = delete;

  /// IUnknown gives the site; anything else E_NOINTERFACE (no caller asks).
  HRESULT QueryInterface(REFIID iid, void** object) override;
  /// The element, with a reference.
  HRESULT GetElement(IHTMLElement** element) override;
  /// Nothing to register: S_OK.
  HRESULT RegisterNotification(LONG event) override;

 private:
  ~FakeIElementBehaviorSite() override;

  IHTMLElement* m_element;
};

}  // namespace Ulvo
