// eqnprogram/OstrevelOutputSteps.cpp: the two output steps of a run, the image and the speech
// string, each through an equation server of its own, with every status entry logged.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/EquationServer.h"
#include "eqnprogram/internal/Messages.h"
#include "framework/files/FSPath.h"
#include "framework/files/WholeFile.h"
#include "platform/ComWrappers.h"

Ulvo::RStatus COstrevelApp::GenerateImage(const Ulvo::CFSPath& imagePath, const Ulvo::CBStr& mathML, int32_t format,
                                          double pointSize, int32_t dpi, Ulvo::CString antialias,
                                          Ulvo::CString breakWidth, Ulvo::CString foreground,
                                          Ulvo::CString background, Ulvo::CString baseFont, Ulvo::CString opDict,
                                          bool scriptsAtSameHeight) {
  CComInitScope com;
  CEquationServer server(nullptr);
  if (FAILED(server.SetMathML(mathML))) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgParseError).GetText());
    return Ulvo::Failure;
  }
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
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgImageError).GetText());
    return Ulvo::Failure;
  }
  return Ulvo::Ok;
}

Ulvo::RStatus COstrevelApp::GenerateSpeechString(const Ulvo::CFSPath& path, const Ulvo::CBStr& mathML) {
  CComInitScope com;
  CEquationServer server(&GetSpeechPreferences());
  if (FAILED(server.SetMathML(mathML))) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgParseError).GetText());
    return Ulvo::Failure;
  }
  // The -tts value is checked before any speech rule is read.
  if (FAILED(server.SetTTSKind(m_tts.GetText()))) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgBadTTS).GetText());
    return Ulvo::Failure;
  }
  Ulvo::CString error;
  (void)server.PrepareSpeechRules(error);
  if (!error.IsEmpty()) {
    LogText(error.GetText());
    return Ulvo::Failure;
  }
  Ulvo::CString speech;
  const HRESULT hr = server.GetSpeechString(speech);
  LogStatusMessages(server);
  if (FAILED(hr)) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgSpeechError).GetText());
    return Ulvo::Failure;
  }
  if (!path.IsSet()) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgBadSpeechPath, {path.GetTextAfterPrefix()}).GetText());
    return Ulvo::Failure;
  }
  speech.AppendChar('\n');
  if (!Ulvo::WriteWholeFile(path, speech.View())) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgSpeechNotWritten, {path.GetTextAfterPrefix()}).GetText());
    return Ulvo::Failure;
  }
  return Ulvo::Ok;
}
