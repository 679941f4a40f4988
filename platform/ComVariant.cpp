// platform/ComVariant.cpp: variants (initialise, clear, copy, change type) and one-dimensional
// SAFEARRAYs, for the COM stand-in of platform/Com.h.

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Com.h"
#include "platform/internal/AsciiCase.h"

namespace {

// A variant's value in a form every conversion can start from.
struct SValue {
  // The kind tells which field holds the value: `i` for kSigned, kCurrency, kBool and kError, `u`
  // for kUnsigned, `d` for kReal, `text` for kText and `object` for kInterface. kEmpty, kNull and
  // kOther use none.
  enum EKind { kEmpty, kNull, kSigned, kUnsigned, kReal, kCurrency, kBool, kText, kInterface, kError, kOther };
  EKind kind = kOther;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0;
  // Both pointers are borrowed from the source variant, with no copy and no added reference, so
  // the value must not outlive that variant and nothing here frees them.
  BSTR text = nullptr;
  IUnknown* object = nullptr;
};

// Reads just the member that `vt` selects. A type not listed keeps kOther, which ToReal and ToText
// answer with DISP_E_TYPEMISMATCH.
SValue ReadValue(const VARIANT& v) {
  SValue value;
  switch (v.vt) {
    case VT_EMPTY: value.kind = SValue::kEmpty; break;
    case VT_NULL: value.kind = SValue::kNull; break;
    case VT_I1: value.kind = SValue::kSigned; value.i = v.cVal; break;
    case VT_I2: value.kind = SValue::kSigned; value.i = v.iVal; break;
    case VT_I4: value.kind = SValue::kSigned; value.i = v.lVal; break;
    case VT_INT: value.kind = SValue::kSigned; value.i = v.intVal; break;
    case VT_I8: value.kind = SValue::kSigned; value.i = v.llVal; break;
    case VT_UI1: value.kind = SValue::kUnsigned; value.u = v.bVal; break;
    case VT_UI2: value.kind = SValue::kUnsigned; value.u = v.uiVal; break;
    case VT_UI4: value.kind = SValue::kUnsigned; value.u = v.ulVal; break;
    case VT_UINT: value.kind = SValue::kUnsigned; value.u = v.uintVal; break;
    case VT_UI8: value.kind = SValue::kUnsigned; value.u = v.ullVal; break;
    case VT_R4: value.kind = SValue::kReal; value.d = v.fltVal; break;
    case VT_R8: value.kind = SValue::kReal; value.d = v.dblVal; break;
    case VT_DATE: value.kind = SValue::kReal; value.d = v.date; break;
    // Currency stays in its raw ten-thousandths, so 1.5 is held as 15000; ToReal and ToText do the
    // scaling.
    case VT_CY: value.kind = SValue::kCurrency; value.i = v.cyVal.int64; break;
    // Whatever nonzero value the source holds, true becomes -1, the number the numeric conversions
    // pass on.
    case VT_BOOL: value.kind = SValue::kBool; value.i = v.boolVal ? -1 : 0; break;
    case VT_ERROR: value.kind = SValue::kError; value.i = v.scode; break;
    case VT_BSTR: value.kind = SValue::kText; value.text = v.bstrVal; break;
    case VT_UNKNOWN: value.kind = SValue::kInterface; value.object = v.punkVal; break;
    case VT_DISPATCH: value.kind = SValue::kInterface; value.object = v.pdispVal; break;
    default: break;
  }
  return value;
}

// The BSTR as ASCII, blanks at both ends removed; false for any other character.
bool AsciiText(BSTR text, std::string& out) {
  out.clear();
  UINT n = SysStringLen(text);
  for (UINT k = 0; k < n; ++k) {
    // A zero unit must be refused here: strtod in ParseNumber would stop at it and take "12",
    // zero, "junk" for a complete 12. The upper limit also means the cast to char loses nothing.
    if (text[k] == 0 || text[k] > 0x7E) return false;
    out += static_cast<char>(text[k]);
  }
  size_t first = out.find_first_not_of(" \t");
  // Text of blanks alone, or no text, succeeds with an empty result; ParseNumber is what turns
  // that away for numeric targets.
  if (first == std::string::npos) {
    out.clear();
    return true;
  }
  out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
  return true;
}

// A decimal or floating-point number: digits, one point, an exponent; no "inf", "nan" or hex.
bool ParseNumber(const std::string& text, double& out) {
  // strtod on an empty string converts nothing and leaves `end` at the terminator, which the last
  // test would accept as a zero.
  if (text.empty()) return false;
  for (char c : text) {
    // strtod also takes "inf", "nan", "0x10" and leading white space; limiting the characters
    // beforehand keeps these out.
    if (!std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("+-.eE", c)) return false;
  }
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The whole text must be used up and the result finite: "1e5" gives 100000, "1-2" fails because
  // parsing stops at the minus, and "1e999" fails because it becomes infinity.
  return end && *end == 0 && std::isfinite(out);
}

// The value as a real number, for the numeric targets. `boolText` lets "True"/"False" count.
HRESULT ToReal(const SValue& value, bool boolText, double& out) {
  switch (value.kind) {
    case SValue::kEmpty: out = 0; return S_OK;
    case SValue::kSigned:
    case SValue::kBool: out = static_cast<double>(value.i); return S_OK;
    case SValue::kUnsigned: out = static_cast<double>(value.u); return S_OK;
    case SValue::kReal: out = value.d; return S_OK;
    case SValue::kCurrency: out = static_cast<double>(value.i) / 10000.0; return S_OK;
    case SValue::kText: {
      std::string text;
      if (!AsciiText(value.text, text)) return DISP_E_TYPEMISMATCH;
      // Convert sets `boolText` for the VT_BOOL target alone, so the text "True" converts to a
      // Boolean but is a type mismatch for VT_I4 or VT_R8.
      if (boolText && Platform::EqualsNoCase(text, "True")) {
        out = -1;
        return S_OK;
      }
      if (boolText && Platform::EqualsNoCase(text, "False")) {
        out = 0;
        return S_OK;
      }
      return ParseNumber(text, out) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

// An integer target: exact for integer sources, rounded half to even for real ones.
HRESULT ToInteger(const SValue& value, double minimum, double maximum, int64_t& signedOut, uint64_t& unsignedOut) {
  // Integer sources use a double for the range test only and pass on the original bits, so
  // 9007199254740993, which a double cannot hold, arrives unchanged. Currency, text and real
  // sources go through ToReal instead.
  if (value.kind == SValue::kSigned || value.kind == SValue::kBool) {
    if (static_cast<double>(value.i) < minimum || static_cast<double>(value.i) > maximum) return DISP_E_OVERFLOW;
    signedOut = value.i;
    unsignedOut = static_cast<uint64_t>(value.i);
    return S_OK;
  }
  if (value.kind == SValue::kUnsigned) {
    if (static_cast<double>(value.u) > maximum) return DISP_E_OVERFLOW;
    signedOut = static_cast<int64_t>(value.u);
    unsignedOut = value.u;
    return S_OK;
  }
  double real = 0;
  HRESULT hr = ToReal(value, false, real);
  if (FAILED(hr)) return hr;
  // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Rounding comes before the
  // range test, so 255.4 still fits a VT_UI1 while 255.5 becomes 256 and overflows.
  real = std::nearbyint(real);
  if (real < minimum || real > maximum) return DISP_E_OVERFLOW;
  // Values for VT_UI8 can exceed what int64_t holds, and casting such a double straight to int64_t
  // is undefined, so non-negative values go through uint64_t. Negative ones take the opposite
  // route, since a negative double must not be cast to an unsigned type.
  signedOut = real < 0 ? static_cast<int64_t>(real) : static_cast<int64_t>(static_cast<uint64_t>(real));
  unsignedOut = real < 0 ? static_cast<uint64_t>(signedOut) : static_cast<uint64_t>(real);
  return S_OK;
}

// Widens each char to one UTF-16 unit, which is right for ASCII only; ToText passes nothing but
// its own formatted numbers and words. An empty string still asks for a BSTR of length 0, so null
// means a failed allocation.
BSTR TextOf(const std::string& text) {
  std::u16string wide(text.begin(), text.end());
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT ToText(const SValue& value, VARTYPE sourceType, uint16_t flags, BSTR& out) {
  char buffer[64];
  switch (value.kind) {
    case SValue::kEmpty: buffer[0] = 0; break;
    case SValue::kSigned: std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value.i)); break;
    case SValue::kUnsigned: std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value.u)); break;
    // ReadValue has widened a float to double, so the original type picks the digits: seven for
    // VT_R4, fifteen for VT_R8. More digits would show the binary error, such as
    // 0.10000000000000001 for 0.1.
    case SValue::kReal: std::snprintf(buffer, sizeof buffer, sourceType == VT_R4 ? "%.7G" : "%.15G", value.d); break;
    case SValue::kBool:
      std::snprintf(buffer, sizeof buffer, "%s",
                    (flags & VARIANT_ALPHABOOL) ? (value.i ? "True" : "False") : (value.i ? "-1" : "0"));
      break;
    case SValue::kCurrency: {
      // Four decimal places, trailing zeros dropped.
      int64_t whole = value.i / 10000, fraction = value.i % 10000;
      bool negative = value.i < 0;
      // Division truncates toward zero, so -5000 gives whole 0 and fraction -5000, and the sign
      // would be lost. It is written by hand in that case: "-0", then ".5000", trimmed to "-0.5".
      int n = std::snprintf(buffer, sizeof buffer, "%s%lld", negative && whole == 0 ? "-" : "",
                            static_cast<long long>(whole));
      if (fraction != 0) {
        // Padding to four digits keeps the place value: 10500 gives whole 1 and fraction 500,
        // written "1.0500" and trimmed to "1.05". The trimming loop stops before the point because
        // the fraction is not zero.
        n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%04lld",
                           static_cast<long long>(fraction < 0 ? -fraction : fraction));
        while (buffer[n - 1] == '0') buffer[--n] = 0;
      }
      break;
    }
    case SValue::kText:
      out = SysAllocStringLen(value.text, SysStringLen(value.text));
      return out || !value.text ? S_OK : E_OUTOFMEMORY;
    default: return DISP_E_TYPEMISMATCH;
  }
  out = TextOf(buffer);
  return out ? S_OK : E_OUTOFMEMORY;
}

// Converts into `result` (an empty variant); the caller installs it.
HRESULT Convert(const VARIANT& source, uint16_t flags, VARTYPE type, VARIANT& result) {
  // A variant that refers to another is replaced by the one it points to, at any depth. This has
  // to come before the by-reference test below, which would refuse it.
  if ((source.vt & VT_TYPEMASK) == VT_VARIANT && !(source.vt & VT_ARRAY)) {
    return source.pvarVal ? Convert(*source.pvarVal, flags, type, result) : DISP_E_TYPEMISMATCH;
  }
  // Arrays and by-reference values can get through only here, as a copy of the same type; the next
  // line refuses them for any real conversion.
  if (source.vt == type) return VariantCopy(&result, &source);
  if ((source.vt | type) & (VT_ARRAY | VT_BYREF)) return DISP_E_TYPEMISMATCH;
  SValue value = ReadValue(source);
  if (value.kind == SValue::kNull) return type == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
  int64_t i = 0;
  uint64_t u = 0;
  double real = 0;
  HRESULT hr = S_OK;
  switch (type) {
    case VT_EMPTY: break;
    case VT_I1: hr = ToInteger(value, INT8_MIN, INT8_MAX, i, u); result.cVal = static_cast<int8_t>(i); break;
    case VT_I2: hr = ToInteger(value, INT16_MIN, INT16_MAX, i, u); result.iVal = static_cast<int16_t>(i); break;
    case VT_I4: hr = ToInteger(value, INT32_MIN, INT32_MAX, i, u); result.lVal = static_cast<int32_t>(i); break;
    case VT_INT: hr = ToInteger(value, INT32_MIN, INT32_MAX, i, u); result.intVal = static_cast<int32_t>(i); break;
    // The bounds are doubles because ToInteger compares doubles. The upper one is the largest
    // double below 2^63: INT64_MAX itself would round up to 2^63, which the cast could not hold.
    // VT_UI8 below uses the largest double below 2^64 for the same reason.
    case VT_I8: hr = ToInteger(value, -9.2233720368547758e18, 9.2233720368547748e18, i, u); result.llVal = i; break;
    case VT_UI1: hr = ToInteger(value, 0, UINT8_MAX, i, u); result.bVal = static_cast<uint8_t>(u); break;
    case VT_UI2: hr = ToInteger(value, 0, UINT16_MAX, i, u); result.uiVal = static_cast<uint16_t>(u); break;
    case VT_UI4: hr = ToInteger(value, 0, UINT32_MAX, i, u); result.ulVal = static_cast<uint32_t>(u); break;
    case VT_UINT: hr = ToInteger(value, 0, UINT32_MAX, i, u); result.uintVal = static_cast<uint32_t>(u); break;
    case VT_UI8: hr = ToInteger(value, 0, 1.8446744073709550e19, i, u); result.ullVal = u; break;
    case VT_ERROR:
      if (value.kind != SValue::kSigned && value.kind != SValue::kUnsigned) return DISP_E_TYPEMISMATCH;
      // The range spans both signed and unsigned 32-bit codes, so 0x80004005 gives the same scode
      // whether it comes as the unsigned 2147500037 or as the signed -2147467259.
      hr = ToInteger(value, INT32_MIN, UINT32_MAX, i, u);
      result.scode = static_cast<SCODE>(static_cast<uint32_t>(u));
      break;
    case VT_R4:
      hr = ToReal(value, false, real);
      if (SUCCEEDED(hr) && std::fabs(real) > FLT_MAX) hr = DISP_E_OVERFLOW;
      result.fltVal = static_cast<float>(real);
      break;
    case VT_R8: hr = ToReal(value, false, real); result.dblVal = real; break;
    case VT_DATE: hr = ToReal(value, false, real); result.date = real; break;
    case VT_CY:
      hr = ToReal(value, false, real);
      // Rounds to four decimal places: 1.23456 becomes 12345.6, then 12346, which stands for
      // 1.2346. The limit below lies just under the int64_t range, so the cast stays defined.
      real = std::nearbyint(real * 10000.0);
      if (SUCCEEDED(hr) && std::fabs(real) > 9.2e18) hr = DISP_E_OVERFLOW;
      result.cyVal.int64 = SUCCEEDED(hr) ? static_cast<int64_t>(real) : 0;
      break;
    case VT_BOOL:
      hr = ToReal(value, true, real);
      result.boolVal = real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR: hr = ToText(value, source.vt, flags, result.bstrVal); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      // An empty source or a null interface succeeds with a null pointer of the new type, relying
      // on the caller having zeroed `result` with VariantInit.
      if (value.kind == SValue::kEmpty) break;
      if (value.kind != SValue::kInterface) return DISP_E_TYPEMISMATCH;
      if (!value.object) break;
      // A successful query returns a new reference, which `result` then owns and VariantClear
      // later releases.
      hr = value.object->QueryInterface(type == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch,
                                        reinterpret_cast<void**>(&result.punkVal));
      if (hr == E_NOINTERFACE) hr = DISP_E_TYPEMISMATCH;
      break;
    default: return DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) return hr;
  // The type is set last. On a failure `result` is still VT_EMPTY, so clearing it does not try to
  // free a half-written member.
  result.vt = type;
  return S_OK;
}

// Bytes per array element; 0 marks a type that arrays cannot hold, and SafeArrayCreateVector
// answers that with null.
size_t ElementSize(VARTYPE type) {
  switch (type) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

}  // namespace

// Overwrites without freeing, so it is for fresh storage or for a variant whose value has been
// moved elsewhere. A variant that still owns something needs VariantClear.
void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // A by-reference variant does not own what it points to, so it is only reset.
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      // A locked array stops the call before the reset, leaving the variant as it was, so the
      // caller can clear it again after unlocking.
      if (FAILED(SafeArrayDestroy(v->parray))) return DISP_E_ARRAYISLOCKED;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal) {
      v->punkVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  if (destination == source) return S_OK;
  // The copy is completed before the destination is touched: a failed allocation leaves the old
  // value in place, and an object held by both variants gains its new reference before the old one
  // is released. By-reference values stay shallow and point to the same storage.
  VARIANT copy = *source;
  if (!(source->vt & VT_BYREF)) {
    if (source->vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (source->parray && FAILED(SafeArrayCopy(source->parray, &copy.parray))) return E_OUTOFMEMORY;
    } else if (source->vt == VT_BSTR && source->bstrVal) {
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
      source->punkVal->AddRef();
    }
  }
  VariantClear(destination);
  *destination = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE type) {
  if (!destination || !source) return E_INVALIDARG;
  // Converting into a local lets `destination` and `source` be the same variant, as
  // CComVariant::ChangeType does, and keeps the old value when the conversion fails. On success
  // ownership moves with the plain assignment, so `result` must not be cleared afterwards.
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = Convert(*source, flags, type, result);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  VariantClear(destination);
  *destination = result;
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count) {
  size_t size = ElementSize(type);
  if (size == 0 || count > 0x10000000u) return nullptr;
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!array) return nullptr;
  array->cDims = 1;
  array->cbElements = static_cast<ULONG>(size);
  array->rgsabound[0] = {count, lowerBound};
  array->vt = type;
  // Asks for at least one element because calloc may return null for a size of zero, which would
  // look like a failure. The zeroed memory also makes BSTR and interface elements null, so an
  // array that is only partly filled can be destroyed.
  array->pvData = std::calloc(count ? count : 1, size);
  if (!array->pvData) {
    std::free(array);
    return nullptr;
  }
  if (type == VT_VARIANT) {
    auto* elements = static_cast<VARIANT*>(array->pvData);
    for (ULONG k = 0; k < count; ++k) VariantInit(&elements[k]);
  }
  return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // Tested before anything is freed, so a refused call leaves the array whole.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  ULONG count = array->rgsabound[0].cElements;
  for (ULONG k = 0; k < count; ++k) {
    void* element = static_cast<char*>(array->pvData) + static_cast<size_t>(k) * array->cbElements;
    if (array->vt == VT_VARIANT) {
      VariantClear(static_cast<VARIANT*>(element));
    } else if (array->vt == VT_BSTR) {
      SysFreeString(*static_cast<BSTR*>(element));
    } else if ((array->vt == VT_UNKNOWN || array->vt == VT_DISPATCH) && *static_cast<IUnknown**>(element)) {
      (*static_cast<IUnknown**>(element))->Release();
    }
  }
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  // Each access needs its own SafeArrayUnaccessData; until the count is back at zero,
  // SafeArrayDestroy and VariantClear refuse the array.
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  // Arrays here have one dimension, numbered 1. A null pointer is reported as E_INVALIDARG even
  // when the dimension is wrong too.
  if (!array || !bound || dimension != 1) return array && bound ? DISP_E_BADINDEX : E_INVALIDARG;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

// The last valid index: lower bound 1 with three elements gives 3, and an empty array with lower
// bound 0 gives -1. The sum is made in 64 bits so that it cannot overflow on the way.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (!array || !bound || dimension != 1) return array && bound ? DISP_E_BADINDEX : E_INVALIDARG;
  *bound = static_cast<LONG>(array->rgsabound[0].lLbound + static_cast<int64_t>(array->rgsabound[0].cElements) - 1);
  return S_OK;
}

// Returns an address inside the array, not a copy, and takes no lock. With lower bound 1, index 3
// is offset 2; an index outside the bounds gives null.
void* SafeArrayElement(SAFEARRAY* array, LONG index) {
  if (!array) return nullptr;
  int64_t offset = static_cast<int64_t>(index) - array->rgsabound[0].lLbound;
  if (offset < 0 || offset >= static_cast<int64_t>(array->rgsabound[0].cElements)) return nullptr;
  return static_cast<char*>(array->pvData) + static_cast<size_t>(offset) * array->cbElements;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
  if (!source || !copy) return E_INVALIDARG;
  *copy = nullptr;
  // The new array starts zeroed and unlocked whatever the source's lock count, so the failure
  // paths below can hand it to SafeArrayDestroy at any point of the loop.
  SAFEARRAY* array = SafeArrayCreateVector(source->vt, source->rgsabound[0].lLbound, source->rgsabound[0].cElements);
  if (!array) return E_OUTOFMEMORY;
  ULONG count = source->rgsabound[0].cElements;
  for (ULONG k = 0; k < count; ++k) {
    size_t offset = static_cast<size_t>(k) * source->cbElements;
    void* from = static_cast<char*>(source->pvData) + offset;
    void* to = static_cast<char*>(array->pvData) + offset;
    if (source->vt == VT_VARIANT) {
      if (FAILED(VariantCopy(static_cast<VARIANT*>(to), static_cast<VARIANT*>(from)))) {
        SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
      }
    } else if (source->vt == VT_BSTR) {
      BSTR text = *static_cast<BSTR*>(from);
      BSTR& copied = *static_cast<BSTR*>(to);
      copied = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
      if (text && !copied) {
        SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
      }
    } else {
      // Plain values are done after the byte copy, but a copied interface pointer needs its own
      // reference, since both arrays will release it.
      std::memcpy(to, from, source->cbElements);
      if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && *static_cast<IUnknown**>(to)) {
        (*static_cast<IUnknown**>(to))->AddRef();
      }
    }
  }
  *copy = array;
  return S_OK;
}
