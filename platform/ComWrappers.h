// platform/ComWrappers.h: the small owning wrappers of the COM stand-in (platform/Com.h): an
// interface pointer that holds one reference, a BSTR holder, a variant holder, and the
// reference counting of an object with one interface. Only what the engine uses; no
// aggregation, no type-library support.
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "platform/Com.h"

/// Holds one reference on an interface; copying adds one, destruction releases it.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.m_p) {}
  CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ~CComPtr() { Release(); }
  CComPtr& operator=(const CComPtr& other) {
    CComPtr(other).Swap(*this);
    return *this;
  }
  CComPtr& operator=(CComPtr&& other) noexcept {
    CComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  CComPtr& operator=(T* p) {
    CComPtr(p).Swap(*this);
    return *this;
  }

  T* operator->() const { return m_p; }
  operator T*() const { return m_p; }
  /// For an out parameter: the holder must be empty.
  T** operator&() { return &m_p; }
  T* Get() const { return m_p; }
  void Release() {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  /// Takes over a reference the caller owns.
  void Attach(T* p) {
    Release();
    m_p = p;
  }
  /// Hands the reference to the caller.
  T* Detach() { return std::exchange(m_p, nullptr); }
  /// A new reference for the caller.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = m_p;
    if (m_p) m_p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(REFIID iid, Q** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    return m_p ? m_p->QueryInterface(iid, reinterpret_cast<void**>(out)) : E_POINTER;
  }
  void Swap(CComPtr& other) noexcept { std::swap(m_p, other.m_p); }

 private:
  T* m_p = nullptr;
};

/// Owns one BSTR (or none).
class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(const OLECHAR* text) : m_str(SysAllocString(text)) {}
  CComBSTR(UINT length, const OLECHAR* text) : m_str(SysAllocStringLen(text, length)) {}
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
  ~CComBSTR() { SysFreeString(m_str); }
  CComBSTR& operator=(const CComBSTR& other) {
    if (this != std::addressof(other)) Attach(other.Copy());
    return *this;
  }
  CComBSTR& operator=(CComBSTR&& other) noexcept {
    if (this != std::addressof(other)) Attach(std::exchange(other.m_str, nullptr));
    return *this;
  }

  operator BSTR() const { return m_str; }
  /// For an out parameter: the holder must be empty.
  BSTR* operator&() { return &m_str; }
  UINT Length() const { return SysStringLen(m_str); }
  /// A new copy for the caller (null for none).
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
  void Attach(BSTR bstr) {
    if (bstr == m_str) return;
    SysFreeString(m_str);
    m_str = bstr;
  }
  BSTR Detach() { return std::exchange(m_str, nullptr); }
  void Empty() { Attach(nullptr); }
  /// Appends `length` units; false when the new BSTR cannot be made (the old one stays).
  bool Append(const OLECHAR* text, UINT length) {
    UINT old = SysStringLen(m_str);
    BSTR joined = SysAllocStringLen(nullptr, old + length);
    if (!joined) return false;
    for (UINT k = 0; k < old; ++k) joined[k] = m_str[k];
    for (UINT k = 0; k < length; ++k) joined[old + k] = text[k];
    Attach(joined);
    return true;
  }

 private:
  BSTR m_str = nullptr;
};

/// Owns one variant, cleared on destruction.
class CComVariant : public VARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const VARIANT& other) {
    VariantInit(this);
    VariantCopy(this, &other);
  }
  CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
  CComVariant(int32_t value) {
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
  }
  CComVariant(double value) {
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
  }
  CComVariant(bool value) {
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
  CComVariant(const OLECHAR* text) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = SysAllocString(text);
  }
  /// Holds a reference on the interface.
  CComVariant(IUnknown* object) {
    VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = object;
    if (object) object->AddRef();
  }
  ~CComVariant() { VariantClear(this); }
  CComVariant& operator=(const CComVariant& other) {
    VariantCopy(this, &other);
    return *this;
  }

  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* source) { return VariantCopy(this, source); }
  HRESULT ChangeType(VARTYPE type, const VARIANT* source = nullptr) {
    return VariantChangeType(this, source ? source : this, 0, type);
  }
  /// Moves the value into `out` (cleared first); this holder becomes empty.
  HRESULT Detach(VARIANT* out) {
    if (!out) return E_POINTER;
    VariantClear(out);
    *out = *this;
    VariantInit(this);
    return S_OK;
  }
};

/// The IUnknown half of an object that offers one interface: QueryInterface answers IUnknown
/// and `kIid` with this object, and the object deletes itself when its last reference goes.
/// Objects start with no reference; their maker adds the first.
template <class Interface, const IID& kIid>
class TComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == kIid) {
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

 private:
  ULONG m_references = 0;
};

/// A class creator over a TComObject class: a new T asked for `iid`. E_POINTER for a null out
/// pointer, CLASS_E_NOAGGREGATION for an outer object, E_OUTOFMEMORY, else the answer of T's
/// QueryInterface (the object is deleted again when it has no such interface).
template <class T>
HRESULT CreateComObject(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  T* made = new (std::nothrow) T;
  if (!made) return E_OUTOFMEMORY;
  made->AddRef();
  HRESULT hr = made->QueryInterface(iid, object);
  made->Release();
  return hr;
}

/// CoInitialize for a scope, undone on every way out.
class CComInitScope {
 public:
  CComInitScope() { (void)CoInitialize(nullptr); }
  ~CComInitScope() { CoUninitialize(); }
  CComInitScope(const CComInitScope&) = delete;
  CComInitScope& operator=(const CComInitScope&) = delete;
};
