// renderer/equation/SpeechServices.cpp: the speech library's registered entry points.

#include "renderer/equation/SpeechServices.h"

#include "renderer/equation/RenderStatus.h"

#include "mathml/input/BuildBound.h"
#include "mathml/tree/MathMLNode.h"

#include <memory>

namespace {

// Forwards speech requests to functions registered at run time and turns their outcomes into
// HRESULTs and status entries. The registered record is one process-wide object that each entry
// point reads when called, so registration has to come before loading rules or computing speech.
// Without a speech function, requests that get as far as checking for it add an internal error
// entry and answer E_NOTIMPL.
SSpeechServices& Services() {
  static SSpeechServices services;
  return services;
}

// The elements of the tree and the characters of their texts, without recursion: a refused
// tree may be deep.
struct SExpressionSize {
  int64_t elements = 0;
  int64_t characters = 0;
};

SExpressionSize MeasureExpression(const CMathMLNode& root) {
  SExpressionSize size;
  // The walk includes the root, so the element count is at least 1.
  for (const CMathMLNode* node = &root; node != nullptr; node = node->GetNextWithin(&root)) {
    ++size.elements;
    size.characters += node->GetText().GetLength();
  }
  return size;
}

}  // namespace

// The record is copied, so the caller's need not outlive the call; null puts back a
// default-constructed one.
void SetSpeechServices(const SSpeechServices* services) { Services() = services ? *services : SSpeechServices{}; }

const SSpeechServices& GetSpeechServices() { return Services(); }

HRESULT LoadRendererSpeechRules(const char* rulesFolder, const CSpeechRuleManifest* manifest) {
  const SSpeechServices& services = Services();
  // Checked before the arguments, so null arguments also get E_NOTIMPL while no builder is
  // registered.
  if (services.buildSpeechProgram == nullptr) return E_NOTIMPL;
  if (rulesFolder == nullptr || manifest == nullptr) return E_POINTER;
  return services.buildSpeechProgram(rulesFolder, *manifest);
}

namespace {

// True means the entry has been added and the caller should return at once.
bool ReportUnavailable(CEquationStatusList& status) {
  if (Services().computeSpeechString != nullptr) return false;
  status.Add(kStatusInternalError,
             std::make_unique<Ulvo::CWString>(GetInternalErrorMessage(EInternalErrorMessage::kSpeechUnavailable)));
  return true;
}

}  // namespace

HRESULT ReportRefusedSpeech(const SBuildRefusal& refusal, CEquationStatusList& status) {
  // A missing speech library takes precedence over the size refusal, so only one entry is added.
  if (ReportUnavailable(status)) return E_NOTIMPL;
  status.Add(kStatusInternalError, std::make_unique<Ulvo::CWString>(GetSpeechTooLargeMessage(
                                       refusal.elements, refusal.characters, refusal.speechLimit)));
  return E_ABORT;
}

HRESULT ComputeRendererSpeechString(const CMathMLNode* root, const CSpeechSettings& settings, Ulvo::CWString& text,
                                    CEquationStatusList& status) {
  if (root == nullptr) return E_FAIL;
  const SSpeechServices& services = Services();
  if (ReportUnavailable(status)) return E_NOTIMPL;
  try {
    if (services.computeSpeechString(*root, text, settings)) return S_OK;
    // A false result gives E_ABORT without a status entry, and text written so far is dropped.
    text.Clear();
    return E_ABORT;
  } catch (const SSpeechTooLarge& refusal) {
    text.Clear();
    // The exception supplies the limit, while the sizes for the message are measured only now,
    // sparing successful calls the walk.
    const SExpressionSize size = MeasureExpression(*root);
    status.Add(kStatusInternalError, std::make_unique<Ulvo::CWString>(
                                         GetSpeechTooLargeMessage(size.elements, size.characters, refusal.limit)));
    return E_ABORT;
  } catch (...) {
    return E_FAIL;
  }
}
