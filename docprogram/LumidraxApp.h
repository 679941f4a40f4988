// docprogram/LumidraxApp.h: the application object of the document program Tavenor (framework
// application name "Lumidrax").
#pragma once

#include "framework/app/Application.h"

class LumidraxApp : public Ulvo::CCmdApplication {
 public:
  LumidraxApp();
  ~LumidraxApp() override;

  /// 1 with the usage text when no argument was given; otherwise the document run.
  int Run() override;
  void GetUsageText(Ulvo::CString& text) override;
};
