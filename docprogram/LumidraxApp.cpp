// docprogram/LumidraxApp.cpp: start of the document program: the run and its end. The command
// line is read in LumidraxCommandLine.cpp, the usage text is in TavenorManual.h.

#include "docprogram/LumidraxApp.h"

#include "docprogram/LumidraxOptions.h"
#include "docprogram/LumidraxProcessor.h"
#include "docprogram/LumidraxUsageStats.h"
#include "docprogram/TavenorManual.h"

LumidraxApp::LumidraxApp() : CCmdApplication("Lumidrax", Ulvo::kModuleUsesCurrentDir) {}

LumidraxApp::~LumidraxApp() { FinishRun(); }

void LumidraxApp::FinishRun() {
  WriteUsageStats();
  CLumidraxProcessor::Destroy();
  // Also when no processing object was ever made (the usage path), whose end takes the options.
  CLumidraxOptions::Destroy();
}

const Ulvo::SProgramManual* LumidraxApp::GetManual() const { return &Lumidrax::kManual; }

int LumidraxApp::Run() {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  if (GetArgList().GetCount() < 2) {
    ShowUsage();
    return 1;
  }
  if (ParseCommandLine() != 0) {
    LumidraxUsage::ErrsUsage.Add(1);
    FinishRun();
    return 1;
  }
  if (options.GetOverwrite()) LumidraxUsage::OptOverwrite.Add(1);
  CLumidraxProcessor& processor = CLumidraxProcessor::Get();
  // A document that could not be read or written is a failure for the caller's script too, and
  // so is a copy in which a math element was not converted whole, and a run whose log or saved
  // options could not be written.
  bool written = processor.ProcessDocument();
  processor.Log(processor.JoinMessages());
  const bool whole = !processor.LostElement() && !processor.WasOutputRefused() && !processor.LostLogOrSavedOptions();
  FinishRun();
  return written && whole ? 0 : 1;
}
