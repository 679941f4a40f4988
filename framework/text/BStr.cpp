// framework/text/BStr.cpp: BSTR holder, conversions, variant tests and coercions.

#include "framework/text/BStr.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {

BSTR CopyOf(BSTR bstr) { return bstr ? SysAllocStringLen(bstr, SysStringLen(bstr)) : nullptr; }

// The variant behind a type-12 reference.
const VARIANT* Resolve(const VARIANT* v) {
  if (v && (v->vt & VT_TYPEMASK) == VT_VARIANT && !(v->vt & VT_ARRAY)) return v->pvarVal;
  return v;
}

// Changes a copy to `type` and hands it to `take`; false when the platform refuses.
template <class Take>
bool Coerce(const VARIANT& v, VARTYPE type, Take take) {
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, &v, 0, type))) return false;
  take(copy);
  VariantClear(&copy);
  return true;
}

// The value `get` takes from the variant when it has `type`, else from a copy changed to it;
// a zero value when the platform refuses.
template <class T, class Get>
T CoerceValue(const VARIANT& v, VARTYPE type, Get get) {
  if (v.vt == type) return get(v);
  T out{};
  Coerce(v, type, [&](const VARIANT& c) { out = get(c); });
  return out;
}

// The interface with one reference added for the caller.
template <class I>
I* WithReference(I* object) {
  if (object) object->AddRef();
  return object;
}

VARTYPE ItemType(const VARIANT& v, int32_t index) {
  const VARIANT* item = Resolve(GetVariantElement(v, index));
  return item ? item->vt : static_cast<VARTYPE>(0xFFFF);
}

}  // namespace

CBStr::CBStr(const char16_t* text) : m_bstr(SysAllocString(text)) {}

CBStr::CBStr(const char* text) {
  if (!text) return;
  CWString wide;
  wide.AssignMultiByte(text, CWString::kSystemCodePage);
  m_bstr = SysAllocStringLen(wide.GetText(), static_cast<UINT>(wide.GetLength()));
}

CBStr::CBStr(const CBStr& other) : m_bstr(CopyOf(other.m_bstr)) {}

CBStr::CBStr(CBStr&& other) noexcept : m_bstr(std::exchange(other.m_bstr, nullptr)) {}

CBStr::~CBStr() { SysFreeString(m_bstr); }

CBStr& CBStr::operator=(const CBStr& other) {
  if (m_bstr != other.m_bstr) Attach(CopyOf(other.m_bstr));
  return *this;
}

CBStr& CBStr::operator=(CBStr&& other) noexcept {
  if (this != &other) Attach(std::exchange(other.m_bstr, nullptr));
  return *this;
}

bool CBStr::Append(const char16_t* text, int n) {
  if (n < 0) n = 0;
  UINT old = SysStringLen(m_bstr);
  BSTR joined = SysAllocStringLen(nullptr, old + static_cast<UINT>(n));
  if (!joined) return false;
  if (old) std::memcpy(joined, m_bstr, old * sizeof(OLECHAR));
  if (n && text) std::memcpy(joined + old, text, static_cast<size_t>(n) * sizeof(OLECHAR));
  Attach(joined);
  return true;
}

bool CBStr::Equals(const char16_t* text) const {
  if (!m_bstr || !text) return !m_bstr && !text;
  size_t n = WcsLen(text);
  return n == SysStringLen(m_bstr) && std::memcmp(m_bstr, text, n * sizeof(OLECHAR)) == 0;
}

bool CBStr::EqualsNoCase(const char16_t* text) const {
  if (!m_bstr || !text) return !m_bstr && !text;
  size_t n = WcsLen(text);
  return n == SysStringLen(m_bstr) && WcsNICmp(m_bstr, text, n) == 0;
}

void CBStr::Attach(BSTR bstr) {
  if (bstr == m_bstr) return;
  SysFreeString(m_bstr);
  m_bstr = bstr;
}

BSTR CBStr::Detach() { return std::exchange(m_bstr, nullptr); }

void BstrToWString(BSTR bstr, CWString& out) {
  if (!bstr) {
    out.Clear();
    return;
  }
  out.Assign(bstr, static_cast<int>(SysStringLen(bstr)));
}

void BstrToWString(const CBStr& bstr, CWString& out) { BstrToWString(bstr.Get(), out); }

void BStrToString(BSTR bstr, CString& out) {
  if (!bstr) {
    out.Clear();
    return;
  }
  out.AssignWide(bstr, static_cast<int>(SysStringLen(bstr)));
}

void BStrToString(const CBStr& bstr, CString& out) { BStrToString(bstr.Get(), out); }

void VariantToWString(const VARIANT& v, CWString& out) {
  out.Clear();
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) return;
  if (v.vt == VT_BSTR) {
    BstrToWString(v.bstrVal, out);
    return;
  }
  Coerce(v, VT_BSTR, [&](const VARIANT& text) { BstrToWString(text.bstrVal, out); });
}

void VariantToString(const VARIANT& v, CString& out) {
  CWString wide;
  VariantToWString(v, wide);
  out.AssignWide(wide.GetText(), wide.GetLength());
}

const VARIANT* GetVariantElement(const VARIANT& v, int32_t index) {
  if ((v.vt & VT_TYPEMASK) == VT_VARIANT && !(v.vt & VT_ARRAY)) return v.pvarVal;
  if (!(v.vt & VT_ARRAY)) return &v;
  if (!v.parray || v.parray->vt != VT_VARIANT) return nullptr;
  return static_cast<const VARIANT*>(SafeArrayElement(v.parray, index));
}

bool IsVariantItemArray(const VARIANT& v, int32_t index) {
  const VARIANT* item = index < 0 ? Resolve(&v) : Resolve(GetVariantElement(v, index));
  return item && (item->vt & VT_ARRAY);
}

bool IsVariantItemString(const VARIANT& v, int32_t index) { return ItemType(v, index) == VT_BSTR; }

bool IsVariantItemInteger(const VARIANT& v, int32_t index) {
  VARTYPE type = ItemType(v, index);
  return type == VT_I2 || type == VT_I4 || type == VT_I1;
}

bool IsVariantItemBool(const VARIANT& v, int32_t index) { return ItemType(v, index) == VT_BOOL; }

bool VariantEquals(const VARIANT& a, const VARIANT& b) {
  if (&a == &b) return true;
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I2:
    case VT_BOOL: return a.iVal == b.iVal;
    case VT_I4:
    case VT_ERROR: return a.lVal == b.lVal;
    case VT_R4: return a.fltVal == b.fltVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_BSTR: {
      UINT length = SysStringByteLen(a.bstrVal);
      return length == SysStringByteLen(b.bstrVal) &&
             (length == 0 || std::memcmp(a.bstrVal, b.bstrVal, length) == 0);
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: return a.punkVal == b.punkVal;
    case VT_UI1: return a.bVal == b.bVal;
    default: return false;
  }
}

uint8_t VariantToByte(const VARIANT& v) {
  return CoerceValue<uint8_t>(v, VT_UI1, [](const VARIANT& c) { return c.bVal; });
}

int16_t VariantToShort(const VARIANT& v) {
  return CoerceValue<int16_t>(v, VT_I2, [](const VARIANT& c) { return c.iVal; });
}

int32_t VariantToLong(const VARIANT& v) {
  return CoerceValue<int32_t>(v, VT_I4, [](const VARIANT& c) { return c.lVal; });
}

float VariantToFloat(const VARIANT& v) {
  return CoerceValue<float>(v, VT_R4, [](const VARIANT& c) { return c.fltVal; });
}

double VariantToDouble(const VARIANT& v) {
  return CoerceValue<double>(v, VT_R8, [](const VARIANT& c) { return c.dblVal; });
}

int64_t VariantToCurrency(const VARIANT& v) {
  return CoerceValue<int64_t>(v, VT_CY, [](const VARIANT& c) { return c.cyVal.int64; });
}

bool VariantToBool(const VARIANT& v) {
  return CoerceValue<bool>(v, VT_BOOL, [](const VARIANT& c) { return c.boolVal != 0; });
}

BSTR VariantToBSTR(const VARIANT& v) {
  return CoerceValue<BSTR>(v, VT_BSTR, [](const VARIANT& c) { return CopyOf(c.bstrVal); });
}

IDispatch* VariantToDispatch(const VARIANT& v) {
  return CoerceValue<IDispatch*>(v, VT_DISPATCH, [](const VARIANT& c) { return WithReference(c.pdispVal); });
}

IUnknown* VariantToUnknown(const VARIANT& v) {
  return CoerceValue<IUnknown*>(v, VT_UNKNOWN, [](const VARIANT& c) { return WithReference(c.punkVal); });
}

BSTR CLSIDToBSTR(REFCLSID clsid) {
  OLECHAR text[39];
  return StringFromGUID2(clsid, text, 39) ? SysAllocString(text) : nullptr;
}

void AssignBSTR(CBStr& holder, const char16_t* text) { holder.Attach(SysAllocString(text)); }

}  // namespace Ulvo
