// mathml/input/HTMLObject.cpp: handing interfaces, texts and variants out of the browser-like
// element tree.

#include "mathml/internal/HTMLObject.h"

namespace Ulvo::HTMLTree {

HRESULT GiveInterface(IUnknown* interface, void** object) {
  *object = interface;
  if (!interface) return E_NOINTERFACE;
  interface->AddRef();
  return S_OK;
}

HRESULT GiveText(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveVariantText(std::u16string_view text, VARIANT* out) {
  if (!out) return E_POINTER;
  VariantInit(out);
  BSTR copy = nullptr;
  HRESULT hr = GiveText(text, &copy);
  if (FAILED(hr)) return hr;
  out->vt = VT_BSTR;
  out->bstrVal = copy;
  return S_OK;
}

HRESULT GetItemIndex(const VARIANT& name, size_t count, size_t* index) {
  if (name.vt != VT_I4) return E_FAIL;
  // A negative index is refused like one past the end.
  if (name.lVal < 0 || static_cast<size_t>(name.lVal) >= count) return E_INVALIDARG;
  *index = static_cast<size_t>(name.lVal);
  return S_OK;
}

}  // namespace Ulvo::HTMLTree
