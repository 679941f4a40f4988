// framework/app/Application.h: the application classes. Ulvo::CApplication adds the argument
// and file lists, usage text and configured folders to the module; Ulvo::CCmdApplication is a
// console application that runs once with its command line and reports to standard error.
// Each program derives its class from CCmdApplication and supplies its manual (the usage text)
// and Run.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/app/ArgList.h"
#include "framework/app/ExecModule.h"
#include "framework/files/FSPath.h"

namespace Ulvo {

struct SProgramManual;

class CApplication : public CExecModule {
 public:
  CApplication(const char* name, uint32_t flags);
  ~CApplication() override;

  /// Ends the application with `code`: the console application at once, the windowed one when
  /// its message loop takes the quit message (so there it returns).
  virtual void Exit(int code) = 0;
  /// ShortAppKey + MajVersion + ".qxc" in the application's private folder; true when the
  /// folder could be resolved (the file need not exist).
  virtual bool FindConfigFile(CFSPath& path);
  /// The path named by the global variable `key`: a bracketed path is resolved, any other text
  /// taken as a native path. False when the variable is absent or empty.
  virtual bool GetConfigPath(const char* key, CFSPath& path);
  virtual bool GetHelpDir(CFSPath& path);
  virtual bool GetUserDocDir(CFSPath& path);
  /// "<name>: no usage information available."
  virtual void GetUsageText(CString& text);
  /// When the first argument proper is exactly "-?" or "/?": shows the usage, answers true.
  virtual bool CheckHelpOption();
  virtual void ShowUsage() = 0;

  /// Dispatches an open-file event per listed file to `target` (null: this application), or
  /// one open-without-files event when the list is empty; then empties the list.
  void OpenFiles(CEventTarget* target);
  /// Dispatches a print-file event per listed file to this application; empties the list.
  void PrintFiles();

  CArgList& GetArgList() { return m_args; }
  const CArgList& GetArgList() const { return m_args; }
  std::vector<CFSPath>& GetFileList() { return m_files; }
  int GetExitCode() const { return m_exitCode; }
  void SetExitCode(int code) { m_exitCode = code; }

 protected:
  /// Index of the first argument proper: 1 in a console application (0 is the program path).
  virtual int FirstArgumentIndex() const { return 1; }

 private:
  int m_exitCode = 0;
  std::vector<CFSPath> m_files;
  CArgList m_args;
};

class CCmdApplication : public CApplication {
 public:
  /// Becomes the process's command-line application and its default resource source.
  CCmdApplication(const char* name, uint32_t flags);
  ~CCmdApplication() override;

  /// Stores the module handle and the arguments, answers a first argument that asks for the
  /// usage or the version (returning 0), and otherwise returns Run().
  virtual int Execute(int argc, const char* const* argv);
  /// The program's whole work; returns the exit code.
  virtual int Run() = 0;

  /// The program's usage lines and manual page; null for a program without them.
  virtual const SProgramManual* GetManual() const { return nullptr; }
  /// The manual's usage lines, three blanks of indentation per level before every line (an
  /// empty one too); without a manual, the application's text.
  void GetUsageText(CString& text) override;
  /// A first argument "--help", "-h", "-?" or "/?" prints the usage, "--version" the version,
  /// on standard output; answers true when it did.
  bool CheckHelpOption() override;

  /// The program file's own name, as its manual gives it; the module's name (GetName), which
  /// keys its stored settings and counters, without a manual.
  CString GetProgramName() const;
  /// The name the program was started under, as a user would type it again: the last name of
  /// its path (argument 0). The program's own name where that is empty, longer than a name is,
  /// not UTF-8 or holds a control character, which would write on the user's terminal.
  CString GetInstalledName() const;
  /// Writes "<installed name>: <message>" to standard error; when fatal, ends the run with code 1.
  void ReportErrorV(bool fatal, const char* format, va_list args) override;
  /// Ends the run: FrameworkMain deletes the chain (so destructors that save state run) and
  /// returns `code`. Implemented by throwing CExitRequest; code that catches every exception
  /// must let it pass.
  [[noreturn]] void Exit(int code) override;
  /// "Usage: <installed name> <usage text>\n" on standard error.
  void ShowUsage() override;

 private:
  void WriteUsage(bool toStandardOutput);
  /// Writes what a user asked for on standard output; a failure is said on standard error.
  void Answer(std::string_view text);

  bool m_answerLost = false;
};

/// The version that --version gives, "1.0.0 (commit 0123abcd4567)": set once by the program's
/// main from its build; null until then.
void SetProgramVersion(const char* text);
const char* GetProgramVersion();

/// Loads a configuration file (read silently) into the global variable list when its variable
/// "QXCMajVersion" equals `expectedVersion`, and sets "ConfigPath" to the file's display text.
/// E_NotFound when the file cannot be read, E_Version for another version (nothing is added).
RStatus LoadAppConfigFile(const CFSPath& path, const char* expectedVersion);

/// Thrown by CCmdApplication::Exit and caught by FrameworkMain.
struct CExitRequest {
  int code;
};

}  // namespace Ulvo
