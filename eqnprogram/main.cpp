// eqnprogram/main.cpp: process entry of the equation program Ostrevel.

#include "eqnprogram/OstrevelApp.h"
#include "framework/app/FrameworkMain.h"
#include "platform/PageMemory.h"
#include "speech/services/RendererSpeechServices.h"

// The factory that FrameworkMain calls: the one application object registers itself.
void CreateApplication() { new COstrevelApp(); }

int main(int argc, char** argv) {
  Platform::SetHeapGrowthStep(kHeapGrowthStep);
  InstallAccessViolationHandler();
  RegisterRendererSpeechServices();
  return Ulvo::FrameworkMain(argc, argv);
}
