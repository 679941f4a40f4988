// renderer/equation/TranslatorSlots.cpp: translator operations with BSTRs.

#include "renderer/equation/TranslatorSlots.h"

#include "renderer/equation/MathMLData.h"
#include "renderer/plugins/TranslatorRegistry.h"
#include "framework/text/String.h"

#include <vector>

namespace {

Ulvo::CWString Wide(BSTR text) {
  return text ? Ulvo::CWString(text, static_cast<int>(SysStringLen(text))) : Ulvo::CWString();
}

HRESULT NewBstr(const Ulvo::CWString& text, BSTR* out) {
  *out = SysAllocStringLen(text.GetText(), static_cast<UINT>(text.GetLength()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

CTranslatorSlots::CTranslatorSlots() : CTranslatorSlots(GetTranslatorRegistry()) {}

void CTranslatorSlots::Discover() { (void)m_registry.DiscoverTranslatorPlugins(); }

HRESULT CTranslatorSlots::HasTranslators() { return m_registry.HasTranslatorPlugins() ? S_OK : S_FALSE; }

HRESULT CTranslatorSlots::TranslateMathML(IMathMLTextSource& source, int32_t mode, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  BSTR text = nullptr;
  HRESULT hr = GetDialogMathMLText(source, &text);
  if (SUCCEEDED(hr)) {
    Discover();
    hr = m_registry.TranslateTextBstr(text, mode == 1, out);
  }
  SysFreeString(text);
  return hr;
}

HRESULT CTranslatorSlots::GetTranslations(IEnumString** out) {
  Discover();
  std::vector<Ulvo::CWString> list;
  m_registry.ListTranslations(list);
  return MakeStringEnumerator(list, out);
}

HRESULT CTranslatorSlots::GetCurrentTranslation(BSTR* out) {
  Discover();
  if (out == nullptr) return E_POINTER;
  Ulvo::CWString name;
  (void)m_registry.GetCurrentTranslation(name);
  return NewBstr(name, out);
}

HRESULT CTranslatorSlots::SetCurrentTranslation(BSTR name) {
  Discover();
  return m_registry.SelectTranslation(Wide(name));
}

HRESULT CTranslatorSlots::GetTranslationIntParam(int32_t* out) {
  Discover();
  if (out == nullptr) return E_POINTER;
  *out = m_registry.GetTranslationIntParam();
  return S_OK;
}

HRESULT CTranslatorSlots::SetTranslationIntParam(int32_t value) {
  Discover();
  return m_registry.SetTranslationIntParam(value);
}

HRESULT CTranslatorSlots::GetTranslationStringParam(BSTR* out) {
  Discover();
  if (out == nullptr) return E_POINTER;
  Ulvo::CWString value;
  m_registry.GetTranslationStringParam(value);
  return NewBstr(value, out);
}

HRESULT CTranslatorSlots::SetTranslationStringParam(BSTR value) {
  Discover();
  m_registry.SetTranslationStringParam(Wide(value).GetText());
  return S_OK;
}

HRESULT CTranslatorSlots::GetTranslatorsForTranslation(BSTR translation, IEnumString** out) {
  Discover();
  std::vector<Ulvo::CWString> list;
  m_registry.ListTranslatorsForTranslation(Wide(translation), list);
  return MakeStringEnumerator(list, out);
}

HRESULT CTranslatorSlots::GetTranslatorInfo(BSTR plugin, BSTR* version, BSTR* description) {
  Discover();
  Ulvo::CWString versionText;
  Ulvo::CWString descriptionText;
  HRESULT hr = m_registry.GetTranslatorInfo(Wide(plugin), versionText, descriptionText);
  if (FAILED(hr)) return hr;
  if (version != nullptr && FAILED(NewBstr(versionText, version))) return E_OUTOFMEMORY;
  if (description != nullptr && FAILED(NewBstr(descriptionText, description))) {
    if (version != nullptr) {
      SysFreeString(*version);
      *version = nullptr;
    }
    return E_OUTOFMEMORY;
  }
  return hr;
}

HRESULT CTranslatorSlots::GetTranslatorForTranslation(BSTR translation, BSTR* plugin) {
  Discover();
  if (plugin == nullptr) return E_POINTER;
  Ulvo::CWString name;
  HRESULT hr = m_registry.GetTranslatorForTranslation(Wide(translation), name);
  if (FAILED(hr)) return hr;
  return SUCCEEDED(NewBstr(name, plugin)) ? hr : E_OUTOFMEMORY;
}

HRESULT CTranslatorSlots::SetTranslatorForTranslation(BSTR translation, BSTR plugin) {
  Discover();
  return m_registry.SelectTranslatorForTranslation(Wide(translation), Wide(plugin));
}
