// docprogram/LumidraxApp.h: the application object of the document program Tavenor (framework
// application name "Lumidrax"): the run, its command line and its end.
#pragma once

#include "framework/app/Application.h"

class LumidraxApp : public Ulvo::CCmdApplication {
 public:
  LumidraxApp();
  /// Runs FinishRun once more: the counters are written again, the processing object is gone.
  ~LumidraxApp() override;

  /// 1 with the usage text when no argument was given, 1 for a rejected command line, 1 when the
  /// output document could not be made; 0 when it was written.
  int Run() override;
  /// Its usage lines and manual page.
  const Ulvo::SProgramManual* GetManual() const override;

  /// Reads the command line into the options (and the -readoptions file, the log, -saveoptions);
  /// 0 when accepted, 1 when rejected with a message.
  int ParseCommandLine();
  /// Writes the usage counters and destroys the processing and options objects.
  static void FinishRun();
};
