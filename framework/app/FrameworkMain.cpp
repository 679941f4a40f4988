// framework/app/FrameworkMain.cpp: the run of a program, from the factory to the tear-down.

#include "framework/app/FrameworkMain.h"

#include <exception>
#include <new>

#include "framework/app/Application.h"
#include "framework/app/Console.h"
#include "framework/text/ErrorMessage.h"

namespace Ulvo {
namespace {

// Reports an exception that left Execute; the chain is deleted afterwards all the same.
void ReportEscapedException(const char* what) {
  CString line;
  CCmdApplication* app = GetCmdApplication();
  line.Format("%s: %s\n", app ? app->GetName().GetText() : "error", what);
  WriteToStandardError(line.View());
}

}  // namespace

int FrameworkMainWith(void (*factory)(), int argc, const char* const* argv) {
  int exitCode = 1;
  CGlobalInit chain;
  try {
    factory();
  } catch (const std::bad_alloc&) {
    return 1;
  }
  CCmdApplication* app = GetCmdApplication();
  if (!app) return 1;
  try {
    exitCode = app->Execute(argc, argv);
  } catch (const CExitRequest& exit) {
    exitCode = exit.code;
  } catch (const CErrorMessage& e) {
    ReportEscapedException(ToCString(e.GetMessage().GetText()).GetText());
    exitCode = 1;
  } catch (const RStatus& s) {
    CString text;
    text.Format("unexpected failure %s", GetStatusText(s));
    ReportEscapedException(text.GetText());
    exitCode = 1;
  } catch (const std::bad_alloc&) {
    ReportEscapedException("out of memory");
    exitCode = 1;
  } catch (const std::exception& e) {
    ReportEscapedException(e.what());
    exitCode = 1;
  } catch (...) {
    ReportEscapedException("unexpected exception");
    exitCode = 1;
  }
  return exitCode;
}

int FrameworkMain(int argc, const char* const* argv) { return FrameworkMainWith(&::CreateApplication, argc, argv); }

}  // namespace Ulvo
