// platform/Com.h: stand-in for COM and OLE automation, in-process only: result codes, GUIDs,
// the IUnknown and IClassFactory interfaces, CoInitialize/CoUninitialize as counted no-ops,
// class objects in an in-process table (CoRegisterClassObject, CoCreateInstance), BSTR as
// length-prefixed UTF-16 blocks of char16_t, VARIANT with the conversions the engine uses, and
// one-dimensional SAFEARRAYs of variants. Wrapper templates are in platform/ComWrappers.h.
//
// Left out on purpose: apartments, marshalling, out-of-process servers, type libraries and
// IDispatch's methods (no caller uses late binding). Every BSTR the allocator hands out is
// known to it, so its length is never taken past its block, whatever its prefix says; a text
// that did not come from the allocator is measured up to its terminator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

typedef int32_t HRESULT;
typedef int32_t SCODE;
typedef uint32_t ULONG;
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef uint16_t VARTYPE;
typedef int16_t VARIANT_BOOL;
typedef double DATE;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FB);
inline constexpr HRESULT CO_E_CLASS_CREATE_FAILED = static_cast<HRESULT>(0x80080001);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;
typedef const GUID& REFGUID;

bool operator==(const GUID& a, const GUID& b);
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

/// Objects count their references and delete themselves when the last one is released.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

/// Only its identity is used: late binding is not provided.
struct IDispatch : IUnknown {
 protected:
  ~IDispatch() = default;
};

// Class contexts and registration flags.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_ALL = 0x17;
inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

/// Counted: S_OK for the first initialisation, S_FALSE for a nested one.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD model);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

/// Enters a class object in the process's table; `cookie` names the entry for revoking. The
/// table holds one reference on the object.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie);
/// CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);
/// The registered class object, else the built-in factory of the class (see
/// Platform::AddClassCreator); REGDB_E_CLASSNOTREG when there is neither.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
/// A new object of the class through its class object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* block);

/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case); returns the characters written with
/// the terminator, 0 when `size` is below 39.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
/// The braced form back; E_INVALIDARG for any other text.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

// BSTR: a block holding the byte length (32 bits), the UTF-16 units and a terminator; the
// BSTR points at the units. A null BSTR is an empty text.
BSTR SysAllocString(const OLECHAR* text);
/// `length` units of `text` (uninitialised units when `text` is null); null when it fails.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
/// `length` bytes (an odd byte count is kept; the units are padded with a zero byte).
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
/// Replaces `*bstr` by a new copy of `text`; false when it fails (the old one then stays).
BOOL SysReAllocString(BSTR* bstr, const OLECHAR* text);
BOOL SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
/// Frees a BSTR of the allocator; null and foreign pointers are ignored.
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

// Variant types.
enum : VARTYPE {
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7,
  VT_BSTR = 8, VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13,
  VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23,
  VT_ARRAY = 0x2000, VT_BYREF = 0x4000, VT_TYPEMASK = 0x0FFF,
};
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
/// VariantChangeType flag: booleans become "True" and "False" instead of "-1" and "0".
inline constexpr uint16_t VARIANT_ALPHABOOL = 0x2;

/// Currency: the value times 10,000.
union CY {
  int64_t int64;
};

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

/// One-dimensional arrays only.
struct SAFEARRAY {
  uint16_t cDims;
  uint16_t fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
  VARTYPE vt;
};

struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1, wReserved2, wReserved3;
  union {
    int64_t llVal;
    uint64_t ullVal;
    int32_t lVal;
    uint32_t ulVal;
    int16_t iVal;
    uint16_t uiVal;
    int8_t cVal;
    uint8_t bVal;
    int32_t intVal;
    uint32_t uintVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    VARIANT* pvarVal;
  };
};
typedef VARIANT VARIANTARG;

void VariantInit(VARIANT* v);
/// Frees what the variant owns (BSTR, interface reference, array) and makes it empty; an array
/// that is still locked is left as it is, with DISP_E_ARRAYISLOCKED.
HRESULT VariantClear(VARIANT* v);
/// A deep copy: BSTRs and arrays are copied, interfaces get a reference.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
/// Converts between the empty, numeric, boolean, currency, date, BSTR and interface types. A
/// type-12 variant converts the variant it refers to. Numbers from text accept blanks around a
/// decimal or floating-point number; booleans also "True" and "False" in any case.
/// DISP_E_TYPEMISMATCH for a pair it does not convert, DISP_E_OVERFLOW for a value out of range;
/// the destination is left unchanged on failure. `destination` may be `source`.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE type);

/// A one-dimensional array of `count` elements of `type` (VT_VARIANT, VT_BSTR, VT_I4, VT_UI1
/// for bytes, ...), zero-filled, from lower bound `lowerBound`.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
/// DISP_E_ARRAYISLOCKED while the data is accessed: the array stays.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
/// The elements in one block (counts a lock); E_INVALIDARG for a null argument.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
/// Releases one lock; E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
/// The element at `index` (a bound-relative index), or null outside the array.
void* SafeArrayElement(SAFEARRAY* array, LONG index);
HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy);

namespace Platform {

/// Makes a new object of a class for an interface (outer object, interface, out pointer).
using FClassCreator = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);
/// A class the process always serves: CoCreateInstance and CoGetClassObject answer it with a
/// factory over `creator` when no class object is registered for it. A later entry for the
/// same class replaces the earlier one.
void AddClassCreator(REFCLSID clsid, FClassCreator creator);

/// The depth of CoInitialize and OleInitialize calls not yet uninitialised.
int GetComInitializeCount();
int GetOleInitializeCount();
/// BSTRs allocated and not yet freed (for leak checks in tests).
size_t GetLiveBstrCount();

}  // namespace Platform
