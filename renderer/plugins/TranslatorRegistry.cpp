// renderer/plugins/TranslatorRegistry.cpp: discovery and registration of translator plug-ins,
// the selection of translations and plug-ins, and translating through the selected plug-in.

#include "renderer/plugins/TranslatorRegistry.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace {

// Finds translator plug-ins through COM, files them by name and by the translations they offer,
// and runs text through the one selected for the current translation. Discovery or direct
// registration fills the maps; until then lists are empty and translating fails. Translations lead
// to plug-in names, and names lead to the objects, so a call resolves the current translation to a
// name and then to an object. Registration gives each translation an offer list and a selection
// together, so both maps hold the same keys.
std::u16string Key(const Ulvo::CWString& text) { return std::u16string(text.View()); }

// Takes the length from the BSTR itself, so zero units inside the text survive; null becomes an
// empty string.
std::u16string BstrText(BSTR bstr) { return bstr ? std::u16string(bstr, SysStringLen(bstr)) : std::u16string(); }

Ulvo::CWString Wide(const std::u16string& text) { return Ulvo::CWString(std::u16string_view(text)); }

void CopyList(const std::vector<std::u16string>& from, std::vector<Ulvo::CWString>& to) {
  to.clear();
  for (const std::u16string& text : from) to.push_back(Wide(text));
}

}  // namespace

CTranslatorRegistry::CTranslatorRegistry(const CATID& category) : m_category(category) {}

HRESULT CTranslatorRegistry::EnumerateCategoryClasses(const CATID& category, std::vector<CLSID>& classes) {
  // One category is cached at a time: a successful call for another category replaces it. An empty
  // list counts as cached too, so classes installed later are not noticed while the same category
  // is asked for.
  if (m_categoryCached && m_cachedCategory == category) {
    classes = m_cachedClasses;
    return S_OK;
  }
  classes.clear();
  CComPtr<ICatInformation> manager;
  HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_ALL, IID_ICatInformation,
                                reinterpret_cast<void**>(&manager));
  if (FAILED(hr)) return hr;
  CComPtr<IEnumCLSID> found;
  // The count of -1 with a null array means that no class is left out for the categories it
  // requires; only the one implemented category selects.
  hr = manager->EnumClassesOfCategories(1, &category, static_cast<ULONG>(-1), nullptr, &found);
  if (FAILED(hr)) return hr;
  CLSID clsid;
  while (found && found->Next(1, &clsid, nullptr) == S_OK) classes.push_back(clsid);
  m_categoryCached = true;
  m_cachedCategory = category;
  m_cachedClasses = classes;
  return hr;
}

HRESULT CTranslatorRegistry::DiscoverTranslatorPlugins() {
  std::vector<CLSID> classes;
  HRESULT hr = EnumerateCategoryClasses(m_category, classes);
  if (FAILED(hr)) return hr;
  for (const CLSID& clsid : classes) {
    // Makes repeated discovery cheap and keeps a class from getting a second object.
    if (std::find(m_createdClasses.begin(), m_createdClasses.end(), clsid) != m_createdClasses.end()) continue;
    CComPtr<ITranslatorPlugin> plugin;
    if (FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ITranslatorPlugin, reinterpret_cast<void**>(&plugin))) ||
        !plugin) {
      continue;
    }
    // Recorded before registering, so a class whose plug-in is refused, for example for a name
    // already taken, is not created again. A class that could not be created is not recorded and
    // gets another try at the next discovery.
    m_createdClasses.push_back(clsid);
    (void)RegisterTranslatorPlugin(plugin);
  }
  return hr;
}

// Shares the cached enumeration with DiscoverTranslatorPlugins. True means only that a class is
// listed, not that its object can be created.
bool CTranslatorRegistry::HasTranslatorPlugins() {
  std::vector<CLSID> classes;
  return SUCCEEDED(EnumerateCategoryClasses(m_category, classes)) && !classes.empty();
}

HRESULT CTranslatorRegistry::RegisterTranslatorPlugin(ITranslatorPlugin* plugin) {
  if (!plugin) return E_POINTER;
  CComBSTR nameText, version, description;
  HRESULT hr = plugin->GetInfo(&nameText, &version, &description);
  if (FAILED(hr)) return hr;
  std::u16string name = BstrText(nameText);
  if (m_pluginsByName.count(name)) return E_FAIL;
  // The map's smart pointer holds a reference of its own, so the caller may release the plug-in
  // afterwards.
  m_pluginsByName.emplace(name, CComPtr<ITranslatorPlugin>(plugin));

  CComPtr<IEnumString> offered;
  hr = plugin->EnumTranslations(&offered);
  if (FAILED(hr)) return hr;
  LPOLESTR text = nullptr;
  ULONG fetched = 0;
  // Next reports the end with S_FALSE, which still counts as success, so the fetched count is what
  // ends the loop.
  while (offered && SUCCEEDED(offered->Next(1, &text, &fetched)) && fetched == 1) {
    std::u16string translation = text ? std::u16string(text) : std::u16string();
    // The enumerator hands over each string, so it is freed once copied; the pointer is then reset
    // before the next round.
    CoTaskMemFree(text);
    text = nullptr;
    auto it = m_translations.find(translation);
    if (it != m_translations.end()) {
      // A later plug-in joins the offer list but does not take over the selection. If A offers x
      // and y, then B offers y and z, y lists A and B with A selected, z selects B, and x stays
      // current.
      it->second.push_back(name);
      continue;
    }
    m_translations.emplace(translation, std::vector<std::u16string>{name});
    m_selected[translation] = name;
    if (m_current.empty()) m_current = translation;
  }
  return S_OK;
}

HRESULT CTranslatorRegistry::GetCurrentTranslation(Ulvo::CWString& name) const {
  name = Wide(m_current);
  return S_OK;
}

HRESULT CTranslatorRegistry::SelectTranslation(const Ulvo::CWString& name) {
  // Checking m_selected is enough, since it has a key for every known translation. A refused name
  // leaves m_current as it was.
  if (!m_selected.count(Key(name))) return E_FAIL;
  m_current = Key(name);
  return S_OK;
}

HRESULT CTranslatorRegistry::SetTranslationIntParam(int32_t value) {
  m_intParam = value;
  return S_OK;
}

void CTranslatorRegistry::GetTranslationStringParam(Ulvo::CWString& value) const { value = Wide(m_stringParam); }

void CTranslatorRegistry::SetTranslationStringParam(const char16_t* value) {
  m_stringParam = value ? std::u16string(value) : std::u16string();
}

void CTranslatorRegistry::ListTranslations(std::vector<Ulvo::CWString>& list) const {
  list.clear();
  for (const auto& entry : m_translations) list.push_back(Wide(entry.first));
}

void CTranslatorRegistry::ListTranslatorsForTranslation(const Ulvo::CWString& translation,
                                                        std::vector<Ulvo::CWString>& list) const {
  list.clear();
  auto it = m_translations.find(Key(translation));
  if (it != m_translations.end()) CopyList(it->second, list);
}

HRESULT CTranslatorRegistry::GetTranslatorForTranslation(const Ulvo::CWString& translation,
                                                         Ulvo::CWString& plugin) const {
  auto it = m_selected.find(Key(translation));
  if (it == m_selected.end()) return E_FAIL;
  plugin = Wide(it->second);
  return S_OK;
}

HRESULT CTranslatorRegistry::SelectTranslatorForTranslation(const Ulvo::CWString& translation,
                                                            const Ulvo::CWString& plugin) {
  auto offered = m_translations.find(Key(translation));
  if (offered == m_translations.end()) return E_FAIL;
  const std::vector<std::u16string>& plugins = offered->second;
  // Only a plug-in from the offer list may be selected, so the selected name is also a key of
  // m_pluginsByName. If the translation is the current one, the next translate call already uses
  // the new plug-in.
  if (std::find(plugins.begin(), plugins.end(), Key(plugin)) == plugins.end()) return E_FAIL;
  auto selected = m_selected.find(Key(translation));
  if (selected == m_selected.end()) return E_FAIL;
  selected->second = Key(plugin);
  return S_OK;
}

HRESULT CTranslatorRegistry::GetTranslatorInfo(const Ulvo::CWString& plugin, Ulvo::CWString& version,
                                               Ulvo::CWString& description) const {
  auto it = m_pluginsByName.find(Key(plugin));
  if (it == m_pluginsByName.end()) return E_FAIL;
  CComBSTR name, versionText, descriptionText;
  // Asks the object anew on each call; on failure both output strings keep their former values.
  HRESULT hr = it->second->GetInfo(&name, &versionText, &descriptionText);
  if (SUCCEEDED(hr)) {
    version = Wide(BstrText(versionText));
    description = Wide(BstrText(descriptionText));
  }
  return hr;
}

HRESULT CTranslatorRegistry::TranslateTextBstr(BSTR text, bool mode, BSTR* result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (m_current.empty()) return E_FAIL;
  auto selected = m_selected.find(m_current);
  if (selected == m_selected.end()) return E_FAIL;
  auto found = m_pluginsByName.find(selected->second);
  if (found == m_pluginsByName.end()) return E_FAIL;
  // A local reference keeps the object alive through the calls below, independently of the map
  // entry.
  CComPtr<ITranslatorPlugin> plugin = found->second;

  CComBSTR translation(static_cast<UINT>(m_current.size()), m_current.data());
  if (!translation) return E_OUTOFMEMORY;
  // One object can serve several translations, so the translation and both parameters are sent
  // before every Translate call. The setters of this class only store values; this is where they
  // reach the plug-in.
  HRESULT hr = plugin->SetTranslation(translation);
  if (FAILED(hr)) return hr;
  hr = plugin->SetIntParam(m_intParam);
  if (FAILED(hr)) return hr;
  CComBSTR stringParam(static_cast<UINT>(m_stringParam.size()), m_stringParam.data());
  if (!stringParam) return E_OUTOFMEMORY;
  hr = plugin->SetStringParam(stringParam);
  if (FAILED(hr)) return hr;
  // SysStringLen gives 0 for null, so a null text is handed on as an empty one.
  CComBSTR input(SysStringLen(text), text ? text : u"");
  if (!input) return E_OUTOFMEMORY;
  return plugin->Translate(input, mode ? 1 : 0, result);
}

HRESULT CTranslatorRegistry::TranslateText(const Ulvo::CWString& text, bool mode, Ulvo::CWString& result) {
  // Cleared before `text` is read, so the two arguments must be different objects.
  result.Clear();
  CComBSTR input(static_cast<UINT>(text.GetLength()), text.GetText());
  if (!input) return E_OUTOFMEMORY;
  CComBSTR output;
  HRESULT hr = TranslateTextBstr(input, mode, &output);
  // Copied whatever the result code says, so text a plug-in hands out along with a failure reaches
  // the caller too.
  result = Wide(BstrText(output));
  return hr;
}

CTranslatorRegistry& GetTranslatorRegistry() {
  // Built empty at the first call. Callers see plug-ins only after discovery or registration has
  // run on it.
  static CTranslatorRegistry registry;
  return registry;
}

HRESULT MakeStringEnumerator(const std::vector<Ulvo::CWString>& list, IEnumString** enumerator) {
  if (!enumerator) return E_POINTER;
  std::vector<std::u16string_view> texts;
  try {
    // Reserving up front leaves this as the only allocation here, so the loop below cannot throw
    // for lack of memory.
    texts.reserve(list.size());
  } catch (const std::bad_alloc&) {
    *enumerator = nullptr;
    return E_OUTOFMEMORY;
  }
  // The views point into `list`, which must stay unchanged until the enumerator has been created.
  for (const Ulvo::CWString& text : list) texts.push_back(text.View());
  return Platform::CreateStringEnumerator(texts.data(), texts.size(), enumerator);
}
