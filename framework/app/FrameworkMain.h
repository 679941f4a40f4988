// framework/app/FrameworkMain.h: the framework's main routine, to which every program's main
// hands its whole run, and the factory each program supplies.
#pragma once

/// Supplied by each program: constructs its one application object (derived from
/// Ulvo::CCmdApplication, or Ulvo::CGUIApplication in a windowed program), which registers
/// itself; returns nothing.
void CreateApplication();

namespace Ulvo {

/// Builds the chain of run-long objects, creates the application, runs its Execute, deletes
/// the chain (and with it the application) and returns the exit code: 1 when no application
/// was created or an exception ended the run.
int FrameworkMain(int argc, const char* const* argv);

/// FrameworkMain with a given factory (for tests and embedders).
int FrameworkMainWith(void (*factory)(), int argc, const char* const* argv);

/// The windowed twin of FrameworkMain: builds the chain, creates the application and, when it
/// is a windowed one (Ulvo::CGUIApplication), runs its Start with the arguments; returns the
/// application's exit code (0 unless the program set one), 1 when no windowed application was
/// created or an exception ended the run.
int FrameworkWinMain(void* instance, void* previousInstance, const char* commandLine, int showMode);
int FrameworkWinMainWith(void (*factory)(), void* instance, void* previousInstance, const char* commandLine,
                         int showMode);

}  // namespace Ulvo
