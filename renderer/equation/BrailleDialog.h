// renderer/equation/BrailleDialog.h: the braille-translation dialog as the renderer opens it:
// the translator registry seen through the dialog's translator interface, and the operation
// that shows the equation's MathML text in the dialog.
#pragma once

#include "windowing/braille/BrailleTranslators.h"

class CTranslatorRegistry;
class IMathMLTextSource;

/// The dialog's translator operations answered by a translator registry.
class CRendererBrailleTranslators final : public Ulvo::IBrailleTranslators {
 public:
  /// Over the process's registry.
  CRendererBrailleTranslators();
  explicit CRendererBrailleTranslators(CTranslatorRegistry& registry) : m_registry(registry) {}

  HRESULT DiscoverTranslatorPlugins() override;
  HRESULT GetCurrentTranslation(Ulvo::CWString& translation) override;
  void ListTranslations(std::vector<Ulvo::CWString>& translations) override;
  HRESULT GetTranslatorForTranslation(const Ulvo::CWString& translation, Ulvo::CWString& translator) override;
  void ListTranslatorsForTranslation(const Ulvo::CWString& translation,
                                     std::vector<Ulvo::CWString>& translators) override;
  HRESULT GetTranslatorInfo(const Ulvo::CWString& translator, Ulvo::CWString& version,
                            Ulvo::CWString& description) override;
  HRESULT SetTranslationIntParam(int32_t value) override;
  HRESULT TranslateText(const Ulvo::CWString& text, bool mode, Ulvo::CWString& result) override;
  HRESULT SelectTranslation(const Ulvo::CWString& translation) override;
  HRESULT SelectTranslatorForTranslation(const Ulvo::CWString& translation, const Ulvo::CWString& translator) override;

 private:
  CTranslatorRegistry& m_registry;
};

/// The renderer's ShowBrailleDialog: the equation's MathML text (as translators get it) shown
/// in the modal dialog, which is destroyed afterwards. The text step's failure, else S_OK; a
/// renderer without MathML shows the error text. Without a user the dialog ends at once.
HRESULT ShowBrailleDialog(IMathMLTextSource& source, CTranslatorRegistry& registry);
HRESULT ShowBrailleDialog(IMathMLTextSource& source);
