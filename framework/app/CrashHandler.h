// framework/app/CrashHandler.h: Ulvo::CCrashHandler, which an application may install at
// start-up. A crash (a fatal signal) then writes a report into "[TempDir]/QXICrashes", tells the
// user on standard error what happened and where the report is, and ends the process by the
// signal, so that callers never see success. The signal side is platform/CrashSignals.h.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {

class CFSPath;

class CCrashHandler {
 public:
  /// Becomes the installed handler. Unless a debugger is attached, prepares the report (the
  /// application name, the program's version, the report folder and the support contact as
  /// they are now) and installs the signal handlers.
  explicit CCrashHandler(const char* applicationKey);
  /// Removes the signal handlers it installed and stops being the installed handler.
  ~CCrashHandler();
  CCrashHandler(const CCrashHandler&) = delete;
  CCrashHandler& operator=(const CCrashHandler&) = delete;

  /// The installed handler, or null.
  static CCrashHandler* GetInstalled();

  /// Whether a crash is caught: false with a debugger attached or when the handlers could not
  /// be set up.
  bool IsActive() const { return m_active; }
  const CString& GetApplicationKey() const { return m_key; }

  /// "[TempDir]/QXICrashes/<key>_<version>_<yymmdd>_<counter>.dmp" with today's local date and
  /// the program's file version ("xxxx" when it cannot be read); false when the temporary
  /// folder cannot be resolved.
  static bool MakeDumpPath(const char* applicationKey, int counter, CFSPath& path);
  /// Writes the crash message ("<name> Error: <name> has encountered a problem ...") to
  /// standard error, naming the report's path or "not written"; the process goes on.
  static void ShowCrashMessage(bool written, const CFSPath& path, const char* problemText);
  /// The support e-mail address and telephone number of the message's contact lines (product
  /// settings); a handler installed afterwards uses them.
  static void SetSupportContact(const char* email, const char* phone);

 private:
  CString m_key;
  bool m_active = false;
};

}  // namespace Ulvo
