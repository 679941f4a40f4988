// eqnprogram/OstrevelOutputSteps.cpp: the two output steps of a run, the image and the speech
// string. They need the equation renderer and the speech program, which are not part of the
// program yet: until then each step says so and fails, so that a run never reports an output
// it did not write.

#include "eqnprogram/OstrevelApp.h"

#include "eqnprogram/internal/Messages.h"

Ulvo::RStatus COstrevelApp::GenerateImage(const Ulvo::CFSPath&, const Ulvo::CBStr&, int32_t, double, int32_t,
                                          Ulvo::CString, Ulvo::CString, Ulvo::CString, Ulvo::CString,
                                          Ulvo::CString, Ulvo::CString, bool) {
  LogText(Ostrevel::MakeMessage(Ostrevel::kMsgImagesNotBuilt).GetText());
  return Ulvo::Failure;
}

Ulvo::RStatus COstrevelApp::GenerateSpeechString(const Ulvo::CFSPath&, const Ulvo::CBStr&) {
  // The speech step checks -tts first, before any speech rule is read.
  int32_t kind = 0;
  if (!ReadTTSKind(m_tts.GetText(), kind)) {
    LogText(Ostrevel::MakeMessage(Ostrevel::kMsgBadTTS).GetText());
    return Ulvo::Failure;
  }
  LogText(Ostrevel::MakeMessage(Ostrevel::kMsgSpeechNotBuilt).GetText());
  return Ulvo::Failure;
}
