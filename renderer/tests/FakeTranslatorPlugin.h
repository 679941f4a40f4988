// renderer/tests/FakeTranslatorPlugin.h: a translator plug-in for the tests, which reports what
// it was given and fails where asked, and counts the plug-ins alive; reading an enumerator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/plugins/TranslatorRegistry.h"

namespace Ulvo::Testing {

/// What a fake plug-in reports and where it fails.
struct SPluginSpec {
  std::u16string name;
  std::vector<std::u16string> translations;
  HRESULT infoResult = S_OK;
  HRESULT enumResult = S_OK;
  HRESULT intParamResult = S_OK;
};

/// The strings an enumerator gives, each freed.
std::vector<std::u16string> DrainStrings(IEnumString* strings);

/// Fake plug-ins alive now.
extern int g_livePlugins;

/// Translates into "<name>|<translation>|<int>|<string>|<text>|<mode>".
class CFakePlugin final : public TComObject<ITranslatorPlugin, IID_ITranslatorPlugin> {
 public:
  explicit CFakePlugin(const SPluginSpec& spec) : m_spec(spec) { ++g_livePlugins; }

  HRESULT Translate(BSTR text, uint8_t mode, BSTR* result) override;
  HRESULT EnumTranslations(IEnumString** translations) override;
  HRESULT GetInfo(BSTR* name, BSTR* version, BSTR* description) override;
  HRESULT GetTranslation(BSTR* translation) override;
  HRESULT SetTranslation(BSTR translation) override;
  HRESULT GetIntParam(int32_t* value) override;
  HRESULT SetIntParam(int32_t value) override;
  HRESULT GetStringParam(BSTR* value) override;
  HRESULT SetStringParam(BSTR value) override;

 private:
  ~CFakePlugin() override { --g_livePlugins; }

  SPluginSpec m_spec;
  std::u16string m_translation;
  int32_t m_intParam = -1;
  std::u16string m_stringParam = u"unset";
};

}  // namespace Ulvo::Testing
