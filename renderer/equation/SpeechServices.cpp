// renderer/equation/SpeechServices.cpp: the speech library's registered entry points.

#include "renderer/equation/SpeechServices.h"

#include "renderer/equation/RenderStatus.h"

#include <memory>

namespace {

SSpeechServices& Services() {
  static SSpeechServices services;
  return services;
}

}  // namespace

void SetSpeechServices(const SSpeechServices* services) { Services() = services ? *services : SSpeechServices{}; }

const SSpeechServices& GetSpeechServices() { return Services(); }

HRESULT LoadRendererSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest) {
  const SSpeechServices& services = Services();
  if (services.buildSpeechProgram == nullptr) return E_NOTIMPL;
  if (rulesFolder == nullptr || manifest == nullptr) return E_POINTER;
  return services.buildSpeechProgram(rulesFolder, *manifest);
}

HRESULT ComputeRendererSpeechString(const CMathMLNode* root, const CSpeechSettings& settings, Ulvo::CWString& text,
                                    CEquationStatusList& status) {
  if (root == nullptr) return E_FAIL;
  const SSpeechServices& services = Services();
  if (services.computeSpeechString == nullptr) {
    status.Add(kStatusInternalError,
               std::make_unique<Ulvo::CWString>(GetInternalErrorMessage(EInternalErrorMessage::kSpeechUnavailable)));
    return E_NOTIMPL;
  }
  try {
    if (services.computeSpeechString(*root, text, settings)) return S_OK;
    text.Clear();
    return E_ABORT;
  } catch (const SSpeechTooLarge&) {
    text.Clear();
    status.Add(kStatusInternalError,
               std::make_unique<Ulvo::CWString>(GetInternalErrorMessage(EInternalErrorMessage::kSpeechTooLarge)));
    return E_ABORT;
  } catch (...) {
    return E_FAIL;
  }
}
