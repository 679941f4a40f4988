// framework/app/GUIApplication.h: Ulvo::CGUIApplication, a windowed application: it owns a
// hidden application window, starts from the windowed entry point FrameworkWinMain (see
// FrameworkMain.h) with one command-line text, understands the COM server switches and runs a
// message loop with message filters and idle tasks. The windowing toolkit builds on it; the
// console programs do not use it.
#pragma once

#include <cstdint>

#include "framework/app/Application.h"
#include "platform/Window.h"

namespace Ulvo {

/// Offered every message of the loop before it is dispatched; true when it handled it.
using FMessageFilter = bool (*)(const MSG& message);

/// The process-wide filters, offered messages in the order they were added; a filter is in the
/// set at most once.
void AddMessageFilter(FMessageFilter filter);
void RemoveMessageFilter(FMessageFilter filter);

class CGUIApplication : public CApplication {
 public:
  /// Launch modes given to InitInstance.
  enum : int {
    kLaunchInit = 0,        ///< "-init"
    kLaunchNormal = 1,      ///< no launch option
    kLaunchEmbedding = 3,   ///< "-embedding": started by COM to serve an object
    kLaunchAutomation = 4,  ///< "-automation"
  };

  /// Creates the hidden application window, becomes the process's windowed application and
  /// the default resource source.
  CGUIApplication(const char* name, uint32_t flags);
  /// Stops being the windowed application and destroys the window.
  ~CGUIApplication() override;

  /// This class's own map, without entries, chained to the base's.
  const SEventMap* GetEventMap() const override;
  /// Exit(1).
  void RequestQuit() override;
  /// Revokes the COM class objects of a serving module, makes `code` the exit code and posts
  /// the quit message with it; the loop ends when it comes up. Returns at once.
  void Exit(int code) override;
  /// "<name>: Command-line Usage" with the usage text, in an information message box.
  void ShowUsage() override;

  /// True: the application may start.
  virtual bool CanStart() { return true; }
  /// The program's start; false ends the run at once.
  virtual bool InitInstance(int launchMode) = 0;
  /// Runs after the message loop; does nothing here.
  virtual void ExitInstance() {}
  /// The windowed run: arguments, help, COM switches, launch mode, InitInstance, the message
  /// loop and ExitInstance. False when the run ended before the loop.
  virtual bool Start(void* instance, void* previousInstance, const char* commandLine, int showMode);

  /// The hidden application window (null when it could not be made).
  HWND GetAppWindow() const { return m_window; }

 protected:
  /// The list holds only the arguments: the first proper one is at 0.
  int FirstArgumentIndex() const override { return 0; }
  /// Takes and handles messages until the quit message; runs the idle tasks when none waits.
  void RunMessageLoop();

 private:
  /// With a COM support object: its start hook; "regserver" and "unregserver" run the
  /// (un)registration scripts and end the run (false; exit code 1 when a script fails);
  /// otherwise the class objects are registered.
  bool HandleServerSwitches();
  int TakeLaunchMode();

  HWND m_window = nullptr;
};

}  // namespace Ulvo
