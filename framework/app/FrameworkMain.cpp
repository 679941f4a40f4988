// framework/app/FrameworkMain.cpp: the run of a program, from the factory to the tear-down.

#include "framework/app/FrameworkMain.h"

#include <cstdio>
#include <exception>
#include <new>

#include "framework/app/Application.h"
#include "framework/app/Console.h"
#include "framework/app/GUIApplication.h"
#include "framework/text/ErrorMessage.h"

namespace Ulvo {
namespace {

// Reports an exception that left the run; the chain is deleted afterwards all the same.
void ReportEscapedException(const char* what) {
  CString line;
  CApplication* app = GetApplication();
  CCmdApplication* console = GetCmdApplication();
  const CString name = console ? console->GetInstalledName() : app ? app->GetName() : CString("error");
  line.Format("%s: %s\n", name.GetText(), what);
  WriteToStandardError(line.View());
}

/// The exit code of `run`, or 1 when an exception ends it (after a report); an exit request
/// gives its code.
template <class F>
int RunReportingExceptions(F run) {
  try {
    return run();
  } catch (const CExitRequest& exit) {
    return exit.code;
  } catch (const CErrorMessage& e) {
    ReportEscapedException(ToCString(e.GetMessage().GetText()).GetText());
  } catch (const RStatus& s) {
    CString text;
    text.Format("unexpected failure %s", GetStatusText(s));
    ReportEscapedException(text.GetText());
  } catch (const std::bad_alloc&) {
    ReportEscapedException("out of memory");
  } catch (const std::exception& e) {
    ReportEscapedException(e.what());
  } catch (...) {
    ReportEscapedException("unexpected exception");
  }
  return 1;
}

bool CreateWith(void (*factory)()) {
  try {
    factory();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int FrameworkMainWith(void (*factory)(), int argc, const char* const* argv) {
  CGlobalInit chain;
  if (!CreateWith(factory)) return 1;
  CCmdApplication* app = GetCmdApplication();
  if (!app) return 1;
  return RunReportingExceptions([&] { return app->Execute(argc, argv); });
}

int FrameworkWinMainWith(void (*factory)(), void* instance, void* previousInstance, const char* commandLine,
                         int showMode) {
  CGlobalInit chain;
  if (!CreateWith(factory)) return 1;
  CGUIApplication* app = GetGUIApplication();
  if (!app) return 1;
  return RunReportingExceptions([&] {
    app->Start(instance, previousInstance, commandLine, showMode);
    return app->GetExitCode();
  });
}

int FrameworkMain(int argc, const char* const* argv) {
  // Messages reach the standard error a character at a time: buffered by line, each line is one
  // write instead of one per character.
  std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
  return FrameworkMainWith(&::CreateApplication, argc, argv);
}

int FrameworkWinMain(void* instance, void* previousInstance, const char* commandLine, int showMode) {
  return FrameworkWinMainWith(&::CreateApplication, instance, previousInstance, commandLine, showMode);
}

}  // namespace Ulvo
