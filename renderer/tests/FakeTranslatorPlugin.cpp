// renderer/tests/FakeTranslatorPlugin.cpp: the tests' translator plug-in.

#include "renderer/tests/FakeTranslatorPlugin.h"

namespace Ulvo::Testing {

// Gives a plug-in whose answers show its own state: the setters store a translation, a number and
// a string, and Translate joins them with the text and mode into one line a test can compare. The
// results in the spec are checked before anything is written, so a failing call leaves the outputs
// and the stored values alone. The counter goes up in the constructor and down in the destructor,
// so a leaked reference shows as a count that stays above zero.
int g_livePlugins = 0;

namespace {

std::u16string Number(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::vector<std::u16string> DrainStrings(IEnumString* strings) {
  std::vector<std::u16string> out;
  LPOLESTR text = nullptr;
  // Stops at the first answer other than S_OK, the end or a failure alike; a null enumerator gives
  // an empty list.
  while (strings && strings->Next(1, &text, nullptr) == S_OK) {
    out.emplace_back(text);
    CoTaskMemFree(text);
  }
  return out;
}

HRESULT CFakePlugin::Translate(BSTR text, uint8_t mode, BSTR* result) {
  // A new plug-in named A, given a null text and mode 2, answers "A||-1|unset||2".
  std::u16string out = m_spec.name + u"|" + m_translation + u"|" + Number(m_intParam) + u"|" + m_stringParam + u"|" +
                       std::u16string(text ? text : u"") + u"|" + Number(mode);
  *result = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
  return S_OK;
}

HRESULT CFakePlugin::EnumTranslations(IEnumString** translations) {
  if (FAILED(m_spec.enumResult)) return m_spec.enumResult;
  std::vector<Ulvo::CWString> list;
  for (const std::u16string& t : m_spec.translations) list.emplace_back(std::u16string_view(t));
  return MakeStringEnumerator(list, translations);
}

HRESULT CFakePlugin::GetInfo(BSTR* name, BSTR* version, BSTR* description) {
  if (FAILED(m_spec.infoResult)) return m_spec.infoResult;
  *name = SysAllocString(m_spec.name.c_str());
  *version = SysAllocString((u"v-" + m_spec.name).c_str());
  *description = SysAllocString((u"about " + m_spec.name).c_str());
  return S_OK;
}

HRESULT CFakePlugin::GetTranslation(BSTR* translation) {
  *translation = SysAllocString(m_translation.c_str());
  return S_OK;
}

HRESULT CFakePlugin::SetTranslation(BSTR translation) {
  // A null BSTR counts as the empty string; assigning the null pointer itself would be undefined.
  m_translation = translation ? translation : u"";
  return S_OK;
}

HRESULT CFakePlugin::GetIntParam(int32_t* value) {
  *value = m_intParam;
  return S_OK;
}

HRESULT CFakePlugin::SetIntParam(int32_t value) {
  if (FAILED(m_spec.intParamResult)) return m_spec.intParamResult;
  m_intParam = value;
  return S_OK;
}

HRESULT CFakePlugin::GetStringParam(BSTR* value) {
  *value = SysAllocString(m_stringParam.c_str());
  return S_OK;
}

HRESULT CFakePlugin::SetStringParam(BSTR value) {
  m_stringParam = value ? value : u"";
  return S_OK;
}

}  // namespace Ulvo::Testing
