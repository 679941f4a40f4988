// renderer/equation/BrailleDialog.cpp: the dialog's translators over the registry, and showing
// the dialog.

#include "renderer/equation/BrailleDialog.h"

#include "renderer/equation/MathMLData.h"
#include "renderer/plugins/TranslatorRegistry.h"
#include "windowing/braille/BrailleTranslationDialog.h"
#include "platform/ComWrappers.h"

CRendererBrailleTranslators::CRendererBrailleTranslators() : CRendererBrailleTranslators(GetTranslatorRegistry()) {}

HRESULT CRendererBrailleTranslators::DiscoverTranslatorPlugins() { return m_registry.DiscoverTranslatorPlugins(); }

HRESULT CRendererBrailleTranslators::GetCurrentTranslation(Ulvo::CWString& translation) {
  return m_registry.GetCurrentTranslation(translation);
}

void CRendererBrailleTranslators::ListTranslations(std::vector<Ulvo::CWString>& translations) {
  m_registry.ListTranslations(translations);
}

HRESULT CRendererBrailleTranslators::GetTranslatorForTranslation(const Ulvo::CWString& translation,
                                                                 Ulvo::CWString& translator) {
  return m_registry.GetTranslatorForTranslation(translation, translator);
}

void CRendererBrailleTranslators::ListTranslatorsForTranslation(const Ulvo::CWString& translation,
                                                                std::vector<Ulvo::CWString>& translators) {
  m_registry.ListTranslatorsForTranslation(translation, translators);
}

HRESULT CRendererBrailleTranslators::GetTranslatorInfo(const Ulvo::CWString& translator, Ulvo::CWString& version,
                                                       Ulvo::CWString& description) {
  return m_registry.GetTranslatorInfo(translator, version, description);
}

HRESULT CRendererBrailleTranslators::SetTranslationIntParam(int32_t value) {
  return m_registry.SetTranslationIntParam(value);
}

HRESULT CRendererBrailleTranslators::TranslateText(const Ulvo::CWString& text, bool mode, Ulvo::CWString& result) {
  return m_registry.TranslateText(text, mode, result);
}

HRESULT CRendererBrailleTranslators::SelectTranslation(const Ulvo::CWString& translation) {
  return m_registry.SelectTranslation(translation);
}

HRESULT CRendererBrailleTranslators::SelectTranslatorForTranslation(const Ulvo::CWString& translation,
                                                                    const Ulvo::CWString& translator) {
  return m_registry.SelectTranslatorForTranslation(translation, translator);
}

HRESULT ShowBrailleDialog(IMathMLTextSource& source, CTranslatorRegistry& registry) {
  CComBSTR text;
  HRESULT hr = GetDialogMathMLText(source, &text);
  if (FAILED(hr)) return hr;
  Ulvo::CWString shown(text, static_cast<int>(text.Length()));
  CRendererBrailleTranslators translators(registry);
  (void)Ulvo::ShowBrailleTranslationDialog(translators, shown);
  return S_OK;
}

HRESULT ShowBrailleDialog(IMathMLTextSource& source) { return ShowBrailleDialog(source, GetTranslatorRegistry()); }
