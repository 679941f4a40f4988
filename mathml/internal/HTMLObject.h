// mathml/internal/HTMLObject.h: what the objects of the browser-like element tree share: the
// reference counting of free-standing objects and of an element's parts, and handing texts out
// as BSTRs and string variants.
#pragma once

#include <string_view>

#include "platform/Com.h"

namespace Ulvo::HTMLTree {

/// A free-standing object: its count starts at 0 and the last Release deletes it.
template <class Interface>
class TRefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~TRefCounted() = default;

 private:
  ULONG m_references = 0;
};

/// A part living inside its owner (an element or another part). The owner holds the part's
/// first reference; while anyone else holds one, the part holds a reference on its owner, so
/// that a part handed out never outlives the element it belongs to.
template <class Interface>
class TPart : public Interface {
 public:
  explicit TPart(IUnknown& owner) : m_owner(owner) {}
  TPart(const TPart&) = delete;
  TPart& operator=(const TPart&) = delete;

  ULONG AddRef() override {
    if (++m_references == 2) m_owner.AddRef();
    return m_references;
  }
  ULONG Release() override {
    ULONG left = --m_references;
    // May destroy the owner and with it this part.
    if (left == 1) m_owner.Release();
    return left;
  }

 protected:
  ~TPart() = default;
  IUnknown& GetOwner() const { return m_owner; }

 private:
  IUnknown& m_owner;
  ULONG m_references = 1;
};

/// Gives `*object` the interface with a reference, or null and E_NOINTERFACE for none.
HRESULT GiveInterface(IUnknown* interface, void** object);
/// Gives `*out` the object with a reference; E_POINTER for a null out parameter.
template <class T>
HRESULT GiveObject(T* object, T** out) {
  if (!out) return E_POINTER;
  *out = object;
  object->AddRef();
  return S_OK;
}
/// A new BSTR of the text; E_POINTER for a null out parameter, E_OUTOFMEMORY when it cannot
/// be made (the out parameter is then null).
HRESULT GiveText(std::u16string_view text, BSTR* out);
/// A VT_BSTR variant of the text (VT_EMPTY and E_OUTOFMEMORY when it cannot be made).
HRESULT GiveVariantText(std::u16string_view text, VARIANT* out);
/// The VT_I4 index of a collection's item call: E_FAIL for another variant type, E_INVALIDARG
/// outside 0 to count - 1.
HRESULT GetItemIndex(const VARIANT& name, size_t count, size_t* index);

}  // namespace Ulvo::HTMLTree
