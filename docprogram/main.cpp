// docprogram/main.cpp: process entry of the document program Tavenor.

#include "docprogram/LumidraxApp.h"
#include "framework/app/FrameworkMain.h"
#include "speech/services/RendererSpeechServices.h"

// The factory that FrameworkMain calls: the one application object registers itself.
void CreateApplication() { new LumidraxApp(); }

int main(int argc, char** argv) {
  RegisterRendererSpeechServices();
  return Ulvo::FrameworkMain(argc, argv);
}
