// platform/ComCategories.h: stand-in for COM's string and class-identifier enumerators and for
// the standard component categories manager, in-process only. The manager answers from a
// process-wide table of (category, class) registrations that Platform::RegisterClassCategory
// fills; nothing is read from a system registry, so a process that registers nothing sees no
// classes in any category.
//
// Left out on purpose: category descriptions and locales, the required-categories filter (only
// "any" is served), and ICatRegister (registration is the plain function below).
#pragma once

#include "platform/Com.h"

#include <string_view>

typedef GUID CATID;
typedef const GUID& REFCATID;

inline constexpr IID IID_IEnumString = {0x00000101, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumGUID = {0x0002E000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ICatInformation = {0x0002E013, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr CLSID CLSID_StdComponentCategoriesMgr = {0x0002E005, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/// Walks a list of texts. Each text handed out by Next is a copy from the task allocator that the
/// caller frees with CoTaskMemFree.
struct IEnumString : IUnknown {
  /// Up to `count` texts into `texts`; S_OK when all came, S_FALSE when fewer (the rest of
  /// `texts` is null). `fetched` may be null only when `count` is 1.
  virtual HRESULT Next(ULONG count, LPOLESTR* texts, ULONG* fetched) = 0;
  /// S_FALSE when fewer than `count` were left (the position is then at the end).
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  /// A new enumerator over the same texts at the same position.
  virtual HRESULT Clone(IEnumString** copy) = 0;

 protected:
  ~IEnumString() = default;
};

/// Walks a list of GUIDs, with the same results as IEnumString.
struct IEnumGUID : IUnknown {
  virtual HRESULT Next(ULONG count, GUID* guids, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumGUID** copy) = 0;

 protected:
  ~IEnumGUID() = default;
};
typedef IEnumGUID IEnumCLSID;

/// The query side of the component categories manager.
struct ICatInformation : IUnknown {
  /// The classes registered under any of the `implementedCount` categories, in registration
  /// order, each once. `requiredCount` must be (ULONG)-1 ("any"); other values answer
  /// E_INVALIDARG. E_POINTER for a null out pointer.
  virtual HRESULT EnumClassesOfCategories(ULONG implementedCount, const CATID* implemented, ULONG requiredCount,
                                          const CATID* required, IEnumCLSID** classes) = 0;

 protected:
  ~ICatInformation() = default;
};

namespace Platform {

/// A new enumerator, with one reference for the caller, over copies of `count` texts in order
/// (an empty list gives an empty enumerator). E_POINTER for a null out pointer, E_OUTOFMEMORY
/// when the copies cannot be made.
HRESULT CreateStringEnumerator(const std::u16string_view* texts, size_t count, IEnumString** enumerator);

/// Enters a class under a category; a pair already present is kept once (S_FALSE).
HRESULT RegisterClassCategory(REFCATID category, REFCLSID clsid);
/// Removes the pair; S_FALSE when it was not registered.
HRESULT UnregisterClassCategory(REFCATID category, REFCLSID clsid);

/// The manager's creator for the built-in class table of Com.cpp.
HRESULT CreateComponentCategoriesManager(IUnknown* outer, REFIID iid, void** object);

}  // namespace Platform
