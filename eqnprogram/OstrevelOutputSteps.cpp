// eqnprogram/OstrevelOutputSteps.cpp: the two output steps of a run, the image and the speech
// string, each through an equation server of its own, with every status entry logged.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/EquationServer.h"
#include "eqnprogram/internal/Messages.h"
#include "framework/files/FSPath.h"
#include "framework/files/WholeFile.h"
#include "platform/ComWrappers.h"
#include "platform/WorkerThread.h"
#include "renderer/equation/RenderStatus.h"
#include "rules/run/RuleRunContext.h"
#include "speech/program/SpeechSetup.h"

#include <cstring>
#include <system_error>

namespace {

// The server said itself why no image was made ("image too large"): nothing to blame on the MathML.
bool HasInternalError(const CEquationServer& server) {
  const int32_t* codes = nullptr;
  const Ulvo::CBStr* messages = nullptr;
  int32_t count = 0;
  (void)server.GetStatus(&codes, &messages, &count);
  for (int32_t i = 0; i < count && codes; ++i)
    if (codes[i] == kStatusInternalError) return true;
  return false;
}

bool SameText(const Ulvo::CBStr& a, const Ulvo::CBStr& b) {
  return a.GetLength() == b.GetLength() &&
         (a.GetLength() == 0 || std::memcmp(a.Get(), b.Get(), sizeof(char16_t) * static_cast<size_t>(a.GetLength())) == 0);
}

}  // namespace

Ulvo::RStatus COstrevelApp::GenerateImage(const Ulvo::CFSPath& imagePath, const Ulvo::CBStr& mathML, int32_t format,
                                          double pointSize, int32_t dpi, Ulvo::CString antialias,
                                          Ulvo::CString breakWidth, Ulvo::CString foreground,
                                          Ulvo::CString background, Ulvo::CString baseFont, Ulvo::CString opDict,
                                          bool scriptsAtSameHeight) {
  CComInitScope com;
  CEquationServer server(nullptr);
  // The server ends here, before the caller's text: a long text is held once less.
  server.LendMathML(mathML);
  SServerImageOptions options;
  options.format = format;
  options.pointSize = pointSize;
  options.dpi = dpi;
  options.antialias = antialias;
  options.breakWidth = breakWidth;
  options.foreground = foreground;
  options.background = background;
  options.baseFont = baseFont;
  options.opDict = opDict;
  options.scriptsAtSameHeight = scriptsAtSameHeight;
  int32_t descent = 0;
  Ulvo::CString metricsText;
  SServerImageOutputs outputs;
  outputs.descent = &descent;
  outputs.metricsText = &metricsText;
  const HRESULT hr = server.RenderImage(imagePath.GetTextAfterPrefix(), options, outputs);
  LogStatusMessages(server);
  if (FAILED(hr)) {
    const Ulvo::CString reason = Ulvo::GetWriteFailureReason(imagePath);
    if (reason.IsEmpty() && HasInternalError(server)) return Ulvo::Failure;
    LogText((reason.IsEmpty() ? Ostrevel::MakeMessage(Ostrevel::kMsgImageError)
                              : Ostrevel::MakeMessage(Ostrevel::kMsgImageNotWritten,
                                                      {imagePath.GetTextAfterPrefix(), reason.View()}))
                .GetText());
    return Ulvo::Failure;
  }
  return Ulvo::Ok;
}

COstrevelApp::SSpeechOutcome COstrevelApp::ComputeSpeech(const Ulvo::CBStr& mathML) {
  CComInitScope com;
  SSpeechOutcome outcome;
  outcome.server = std::make_unique<CEquationServer>(&GetSpeechPreferences());
  CEquationServer& server = *outcome.server;
  server.SetSpeechReportsValidation(m_noImage);
  if (FAILED(server.SetMathML(mathML))) {
    outcome.step = SSpeechOutcome::kParseError;
    return outcome;
  }
  // The -tts value is checked before any speech rule is read.
  if (FAILED(server.SetTTSKind(m_tts.GetText()))) {
    outcome.step = SSpeechOutcome::kBadTTS;
    return outcome;
  }
  // The MathML is read while the rules may still be compiling on the thread set up ahead.
  (void)server.ReadSpeechMathML();
  if (Ulvo::CRuleRunContext::IsStopRequested()) return outcome;
  (void)server.PrepareSpeechRules(outcome.error);
  if (!outcome.error.IsEmpty()) {
    outcome.step = SSpeechOutcome::kRulesError;
    return outcome;
  }
  outcome.result = server.GetSpeechString(outcome.speech);
  outcome.step = SSpeechOutcome::kSpoken;
  return outcome;
}

void COstrevelApp::StartSpeechAhead(const Ulvo::CBStr& mathML) {
  FinishSpeechAhead();
  m_speechAheadOutcome = SSpeechOutcome();
  m_speechAheadStop = false;
  auto compute = [this, mathML] {
    const Ulvo::CRuleRunContext::CStopRequest stop(&m_speechAheadStop);
    try {
      m_speechAheadOutcome = ComputeSpeech(mathML);
      // What the speech step compares its own text with; a long text, made no speech ahead of,
      // is held once less.
      m_speechAheadOutcome.mathML = mathML;
    } catch (...) {
      // Not run: the speech step runs again where it stands and meets the failure there.
      m_speechAheadOutcome = SSpeechOutcome();
    }
  };
  // The thread compiling the rules goes on with the text, which would wait for the rules anyway.
  if (RunAfterSpeechProgramSetUp(compute)) {
    m_speechAheadOnSetUp = true;
    return;
  }
  try {
    m_speechAhead = Platform::StartWorkerThread(compute);
  } catch (const std::system_error&) {
  }
}

void COstrevelApp::FinishSpeechAhead() {
  if (m_speechAheadOnSetUp) {
    m_speechAheadOnSetUp = false;
    FinishSpeechProgramSetUp();
  }
  if (m_speechAhead.joinable()) m_speechAhead.join();
}

Ulvo::RStatus COstrevelApp::GenerateSpeechString(const Ulvo::CFSPath& path, const Ulvo::CBStr& mathML) {
  FinishSpeechAhead();
  SSpeechOutcome outcome = std::move(m_speechAheadOutcome);
  m_speechAheadOutcome = SSpeechOutcome();
  if (outcome.step == SSpeechOutcome::kNotRun || !SameText(outcome.mathML, mathML)) outcome = ComputeSpeech(mathML);
  switch (outcome.step) {
    case SSpeechOutcome::kNotRun:
    case SSpeechOutcome::kParseError:
      LogText(Ostrevel::MakeMessage(Ostrevel::kMsgParseError).GetText());
      return Ulvo::Failure;
    case SSpeechOutcome::kBadTTS:
      LogText(Ostrevel::MakeMessage(Ostrevel::kMsgBadTTS).GetText());
      return Ulvo::Failure;
    case SSpeechOutcome::kRulesError:
      LogText(outcome.error.GetText());
      return Ulvo::Failure;
    case SSpeechOutcome::kSpoken:
      break;
  }
  LogStatusMessages(*outcome.server);
  // Rules that stopped before the end leave no speech of the whole: nothing is written.
  if (outcome.result == E_ABORT) {
    // The server said itself why ("expression too large to speak"): no rule failed.
    if (!HasInternalError(*outcome.server)) LogText(Ostrevel::MakeMessage(Ostrevel::kMsgNoSpeechText).GetText());
    return Ulvo::Failure;
  }
  if (FAILED(outcome.result)) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgSpeechError).GetText());
    return Ulvo::Failure;
  }
  Ulvo::CString speech = outcome.speech;
  Ulvo::CString trimmed = speech;
  trimmed.Trim();
  // Rules that ran to their end and said nothing found nothing to speak (blanks, phantoms,
  // invisible characters): the speech string is rightly empty.
  if (trimmed.IsEmpty()) LogText(Ostrevel::MakeMessage(Ostrevel::kMsgNothingToSpeak).GetText());
  if (!path.IsSet()) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgBadSpeechPath, {path.GetTextAfterPrefix()}).GetText());
    return Ulvo::Failure;
  }
  speech.AppendChar('\n');
  if (!Ulvo::WriteWholeFile(path, speech.View())) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgSpeechNotWritten,
                                  {path.GetTextAfterPrefix(), Ulvo::GetWriteFailureReason(path).View()})
                .GetText());
    return Ulvo::Failure;
  }
  return Ulvo::Ok;
}
