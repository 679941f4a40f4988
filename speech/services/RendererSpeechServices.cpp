// speech/services/RendererSpeechServices.cpp: the speech library behind the renderer's speech seam.

#include "speech/services/RendererSpeechServices.h"

#include "renderer/equation/SpeechServices.h"
#include "speech/program/SpeechProgram.h"

namespace {

// Fills a table of function pointers with the speech library's entry points and registers it with
// the renderer. This wrapper bridges a difference in signature: the table's callback takes the
// root by reference, ComputeSpeechString by pointer.
bool ComputeFromRoot(const CMathMLNode& root, Ulvo::CWString& text, const CSpeechSettings& settings) {
  return ComputeSpeechString(&root, text, settings);
}

}  // namespace

void RegisterRendererSpeechServices() {
  SSpeechServices services;
  services.computeSpeechString = &ComputeFromRoot;
  services.buildSpeechProgram = &BuildSpeechProgram;
  services.speechInputNodeLimit = &GetDefaultSpeechInputNodeLimit;
  SetSpeechServices(&services);
}
