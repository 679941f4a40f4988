// renderer/plugins/TranslatorRegistry.h: the translator plug-in registry. Discovery asks the
// component categories manager for the classes of the translator category, creates one object
// of each class once, and registers it by the name it reports with the translations it offers.
// A translation may have several plug-ins; one is selected to perform it (at first the first
// registered), and one translation is the current one, which every translation uses.
//
// The registry the renderer and the braille dialog use is process-wide (GetTranslatorRegistry)
// and unguarded; COM must be initialised on the calling thread. No plug-in ships with the
// programs, so there all lists are empty and translating fails with E_FAIL. Results of the
// plug-ins are passed through unchanged; nothing writes messages.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "renderer/plugins/TranslatorPlugin.h"
#include "framework/text/String.h"
#include "platform/ComWrappers.h"

class CTranslatorRegistry {
 public:
  /// Empty, finding its plug-ins under `category`.
  explicit CTranslatorRegistry(const CATID& category = CATID_TranslatorPlugins);
  CTranslatorRegistry(const CTranslatorRegistry&) = delete;
  CTranslatorRegistry& operator=(const CTranslatorRegistry&) = delete;

  /// The classes of a category. A successful enumeration is kept and answered again without
  /// asking the manager; a failed one is not kept, so a later call asks again.
  HRESULT EnumerateCategoryClasses(const CATID& category, std::vector<CLSID>& classes);
  /// Creates and registers one object of every class of the category not created before; the
  /// enumeration's result (a class that cannot be created is skipped).
  HRESULT DiscoverTranslatorPlugins();
  /// Whether the category lists any class; creates nothing.
  bool HasTranslatorPlugins();
  /// Enters a plug-in under the name its GetInfo reports, with its translations. E_POINTER for
  /// null; GetInfo's failure; E_FAIL for a name already registered (the object is not kept);
  /// EnumTranslations' failure, with the plug-in kept without translations.
  HRESULT RegisterTranslatorPlugin(ITranslatorPlugin* plugin);

  /// The current translation; empty when there is none.
  HRESULT GetCurrentTranslation(Ulvo::CWString& name) const;
  /// E_FAIL when no plug-in offers the translation (the current one stays).
  HRESULT SelectTranslation(const Ulvo::CWString& name);
  int32_t GetTranslationIntParam() const { return m_intParam; }
  HRESULT SetTranslationIntParam(int32_t value);
  void GetTranslationStringParam(Ulvo::CWString& value) const;
  /// An empty or null text empties the parameter.
  void SetTranslationStringParam(const char16_t* value);

  /// Every translation, in ordinal order of the names.
  void ListTranslations(std::vector<Ulvo::CWString>& list) const;
  /// The plug-ins offering a translation, in registration order; empty for an unknown name.
  void ListTranslatorsForTranslation(const Ulvo::CWString& translation, std::vector<Ulvo::CWString>& list) const;
  /// The plug-in selected for a translation; E_FAIL when the translation is unknown.
  HRESULT GetTranslatorForTranslation(const Ulvo::CWString& translation, Ulvo::CWString& plugin) const;
  /// Selects a plug-in that offers the translation (the current translation stays); E_FAIL
  /// when it does not offer it.
  HRESULT SelectTranslatorForTranslation(const Ulvo::CWString& translation, const Ulvo::CWString& plugin);
  /// The version and description a registered plug-in reports now; E_FAIL for an unknown
  /// plug-in, else its GetInfo's result.
  HRESULT GetTranslatorInfo(const Ulvo::CWString& plugin, Ulvo::CWString& version, Ulvo::CWString& description) const;

  /// Translates with the current translation's selected plug-in after passing it the
  /// translation and both parameters. E_POINTER for a null result pointer (else it is cleared
  /// first); E_FAIL without a current translation or its plug-in; the first failure of the
  /// plug-in's calls (E_OUTOFMEMORY when a BSTR cannot be made); else Translate's result.
  HRESULT TranslateTextBstr(BSTR text, bool mode, BSTR* result);
  /// The same over framework strings; `result` is empty when the plug-in gave none.
  HRESULT TranslateText(const Ulvo::CWString& text, bool mode, Ulvo::CWString& result);

 private:
  CATID m_category;
  std::map<std::u16string, CComPtr<ITranslatorPlugin>> m_pluginsByName;
  std::map<std::u16string, std::vector<std::u16string>> m_translations;
  std::map<std::u16string, std::u16string> m_selected;
  std::u16string m_current;
  int32_t m_intParam = 0;
  std::u16string m_stringParam;
  std::vector<CLSID> m_createdClasses;
  bool m_categoryCached = false;
  CATID m_cachedCategory{};
  std::vector<CLSID> m_cachedClasses;
};

/// The process-wide registry over the translator category; its plug-ins are released at exit.
CTranslatorRegistry& GetTranslatorRegistry();

/// A new enumerator over copies of the list's texts, one entry per element, in order, with one
/// reference for the caller. E_POINTER for a null out pointer; E_OUTOFMEMORY.
HRESULT MakeStringEnumerator(const std::vector<Ulvo::CWString>& list, IEnumString** enumerator);
