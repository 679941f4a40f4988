// windowing/transfer/ComObject.h: Ulvo::TComObject, the reference counting and interface
// answer shared by the toolkit's COM objects. A new object has no reference: its maker takes
// the first one; the object deletes itself when the last is released.
#pragma once

#include "platform/Com.h"

namespace Ulvo {

template <class Interface>
class TComObject : public Interface {
 public:
  /// The object for IUnknown and for `OwnIid`, with a new reference; E_NOINTERFACE otherwise.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == OwnIid()) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  ULONG GetReferenceCount() const { return m_references; }

 protected:
  TComObject() = default;
  virtual ~TComObject() = default;
  virtual const IID& OwnIid() const = 0;

 private:
  ULONG m_references = 0;
};

}  // namespace Ulvo
