// eqnprogram/OstrevelApp.h: the application object of the equation program Ostrevel.
#pragma once

#include "framework/app/Application.h"

class COstrevelApp : public Ulvo::CCmdApplication {
 public:
  COstrevelApp();
  ~COstrevelApp() override;

  /// 0 on success, 1 on any failure; prints the usage when no argument was given.
  int Run() override;
  void GetUsageText(Ulvo::CString& text) override;
};
