// framework/app/ComHelpers.cpp: the COM object identity test.

#include "framework/app/ComHelpers.h"

namespace Ulvo {
namespace {

/// The object's IUnknown identity, without keeping a reference on it; null when it has none.
IUnknown* IdentityOf(IUnknown* object) {
  void* identity = nullptr;
  if (FAILED(object->QueryInterface(IID_IUnknown, &identity)) || !identity) return nullptr;
  auto* unknown = static_cast<IUnknown*>(identity);
  unknown->Release();
  return unknown;
}

}  // namespace

bool IsSameObject(IUnknown* a, IUnknown* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  IUnknown* identity = IdentityOf(a);
  return identity && identity == IdentityOf(b);
}

}  // namespace Ulvo
