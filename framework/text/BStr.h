// framework/text/BStr.h: moving text between the framework strings and the OLE automation
// types: Ulvo::CBStr (a BSTR holder), BSTR and VARIANT conversions to narrow and wide strings,
// variant tests, comparison and coercions, and the COM text helpers. Over platform/Com.h.
#pragma once

#include <cstdint>

#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {

/// Holds one BSTR (or none) and frees it.
class CBStr {
 public:
  enum ETakeOver { kTakeOver };

  CBStr() = default;
  /// A new BSTR copying a wide text (none for null).
  explicit CBStr(const char16_t* text);
  /// Takes over an existing BSTR.
  CBStr(BSTR bstr, ETakeOver) : m_bstr(bstr) {}
  /// A narrow (system code page) text, converted.
  explicit CBStr(const char* text);
  CBStr(const CBStr& other);
  CBStr(CBStr&& other) noexcept;
  ~CBStr();
  /// Nothing when both hold the same BSTR; otherwise a copy of the other's full length.
  CBStr& operator=(const CBStr& other);
  CBStr& operator=(CBStr&& other) noexcept;

  /// A new BSTR of the old text and `n` more units; false when it cannot be made.
  bool Append(const char16_t* text, int n);
  /// Both null is equal, one null unequal, else the texts compare exactly.
  bool Equals(const char16_t* text) const;
  /// The same, ignoring the case of the ASCII letters.
  bool EqualsNoCase(const char16_t* text) const;

  BSTR Get() const { return m_bstr; }
  operator BSTR() const { return m_bstr; }
  int GetLength() const { return static_cast<int>(SysStringLen(m_bstr)); }
  /// Frees the old BSTR and takes `bstr`.
  void Attach(BSTR bstr);
  BSTR Detach();

 private:
  BSTR m_bstr = nullptr;
};

/// The held text; empty for a null BSTR.
void BstrToWString(const CBStr& bstr, CWString& out);
void BstrToWString(BSTR bstr, CWString& out);
void BStrToString(const CBStr& bstr, CString& out);
void BStrToString(BSTR bstr, CString& out);

/// Empty for empty and null variants; the text of a BSTR; other types as the platform changes
/// them to text (empty when it cannot).
void VariantToWString(const VARIANT& v, CWString& out);
void VariantToString(const VARIANT& v, CString& out);

/// The variant a type-12 variant refers to; the variant itself when it is no array; for an
/// array of variants the element at `index` (counted from the lower bound); null otherwise.
const VARIANT* GetVariantElement(const VARIANT& v, int32_t index);

/// A negative index tests the variant itself (or the variant it refers to).
bool IsVariantItemArray(const VARIANT& v, int32_t index);
bool IsVariantItemString(const VARIANT& v, int32_t index);
/// 16- or 32-bit integer or signed byte.
bool IsVariantItemInteger(const VARIANT& v, int32_t index);
bool IsVariantItemBool(const VARIANT& v, int32_t index);

/// Same type and same value: empty and null are equal; numbers compare by their width (a NaN is
/// never equal); BSTRs by length and units; interfaces by pointer; currency, dates and arrays
/// are never equal (except a variant with itself).
bool VariantEquals(const VARIANT& a, const VARIANT& b);

// Coercions: the value directly for the same type, else through the platform's conversion; 0,
// false or null when the platform refuses.
uint8_t VariantToByte(const VARIANT& v);
int16_t VariantToShort(const VARIANT& v);
int32_t VariantToLong(const VARIANT& v);
float VariantToFloat(const VARIANT& v);
double VariantToDouble(const VARIANT& v);
/// The value times 10,000.
int64_t VariantToCurrency(const VARIANT& v);
bool VariantToBool(const VARIANT& v);
/// A new BSTR that the caller frees.
BSTR VariantToBSTR(const VARIANT& v);
/// An interface with one reference added for the caller, or null.
IDispatch* VariantToDispatch(const VARIANT& v);
IUnknown* VariantToUnknown(const VARIANT& v);

/// A new BSTR with the class identifier's braced registry text.
BSTR CLSIDToBSTR(REFCLSID clsid);
/// Frees the holder's BSTR and stores a copy of `text`.
void AssignBSTR(CBStr& holder, const char16_t* text);

}  // namespace Ulvo
