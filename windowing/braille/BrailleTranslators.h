// windowing/braille/BrailleTranslators.h: Ulvo::IBrailleTranslators, the translator plug-in
// operations the braille-translation dialog relies on: the translations on offer, the
// translator selected for each and the current translation, the translators' information, and
// translating a text. The renderer's plug-in registry answers them for the dialog it opens.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/text/String.h"
#include "platform/Com.h"

namespace Ulvo {

class IBrailleTranslators {
 public:
  virtual ~IBrailleTranslators() = default;

  /// Finds and registers the installed plug-ins (once per process is enough).
  virtual HRESULT DiscoverTranslatorPlugins() = 0;
  /// Empty when there is none.
  virtual HRESULT GetCurrentTranslation(CWString& translation) = 0;
  /// Every translation any plug-in offers, in the registry's order.
  virtual void ListTranslations(std::vector<CWString>& translations) = 0;
  /// The plug-in selected for the translation; E_FAIL when none offers it.
  virtual HRESULT GetTranslatorForTranslation(const CWString& translation, CWString& translator) = 0;
  /// The plug-ins that offer the translation, in registration order.
  virtual void ListTranslatorsForTranslation(const CWString& translation, std::vector<CWString>& translators) = 0;
  /// E_FAIL for an unknown plug-in.
  virtual HRESULT GetTranslatorInfo(const CWString& translator, CWString& version, CWString& description) = 0;
  virtual HRESULT SetTranslationIntParam(int32_t value) = 0;
  /// The text in the current translation, by its selected plug-in.
  virtual HRESULT TranslateText(const CWString& text, bool mode, CWString& result) = 0;
  /// E_FAIL when no plug-in offers it.
  virtual HRESULT SelectTranslation(const CWString& translation) = 0;
  /// E_FAIL unless the plug-in offers the translation.
  virtual HRESULT SelectTranslatorForTranslation(const CWString& translation, const CWString& translator) = 0;
};

}  // namespace Ulvo
