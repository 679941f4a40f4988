// eqnprogram/main.cpp: process entry of the equation program Ostrevel.

#include "eqnprogram/OstrevelApp.h"
#include "speech/services/RendererSpeechServices.h"
#include "BuildVersion.h"
#include "framework/app/Application.h"
#include "framework/app/FrameworkMain.h"
#include "platform/PageMemory.h"
#include "platform/TemporaryFiles.h"

// The factory that FrameworkMain calls: the one application object registers itself.
void CreateApplication() { new COstrevelApp(); }

int main(int argc, char** argv) {
  // A signal that ends the run takes its temporary files with it; a file-size limit or a pipe
  // whose reader has gone makes a write fail with a message instead of ending the run unheard.
  Platform::PrepareOutputSignals();
  Platform::SetHeapGrowthStep(kHeapGrowthStep);
  InstallAccessViolationHandler();
  RegisterRendererSpeechServices();
  Ulvo::SetProgramVersion(kBuildVersion);
  return Ulvo::FrameworkMain(argc, argv);
}
