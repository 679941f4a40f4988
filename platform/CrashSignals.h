// platform/CrashSignals.h: the Linux side of the crash handler. Handlers for the fatal signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) run on an alternate stack, write a crash report and
// a message to standard error, and end the process by the signal itself (so the exit status
// is never success).
//
// Inside a handler only async-signal-safe calls are made: every text is prepared before a
// crash, the report is written with write(2), numbers are formatted by hand. The report file is
// created in a folder owned by the user and not writable by others, with O_EXCL and O_NOFOLLOW,
// readable by the user only. Left out: minidumps and other threads' stacks.
//
// A program that keeps a log may install the short access-violation handler instead: one log
// line, then exit code 1. A C++ exception cannot be thrown out of a signal handler here.
#pragma once

#include <string>

namespace Platform {

/// Markers in the templates of a crash plan, replaced when a crash is reported.
inline constexpr char kCrashMarkCode = '\x01';     ///< the signal number as eight hex digits
inline constexpr char kCrashMarkReport = '\x02';   ///< the report's path, or the not-written text
inline constexpr char kCrashMarkDate = '\x03';     ///< the local date "%y%m%d"
inline constexpr char kCrashMarkCounter = '\x04';  ///< the first counter 0, 1, ... whose file is new

/// Everything a crash report needs, prepared before any crash.
struct SCrashPlan {
  std::string folder;        ///< native folder of the reports; made (mode 0700) when missing
  std::string fileName;      ///< file-name template with the date and counter markers
  std::string reportHeader;  ///< the report's first lines (program, version)
  std::string message;       ///< text for standard error, with the code and report markers
  std::string notWritten;    ///< stands for the path when no report could be written
};

/// Installs the handlers with a copy of the plan (replacing an earlier one); false when the
/// alternate stack or a handler cannot be set up, and then nothing stays installed.
bool InstallCrashHandlers(const SCrashPlan& plan);
/// Puts back the signal actions and the alternate stack that were there before.
void RemoveCrashHandlers();
bool AreCrashHandlersInstalled();

/// Handlers for SIGSEGV and SIGBUS on an alternate stack that write "MM/DD/YYYY HH:MM:SS  ",
/// `text` and a line feed to `descriptor` and end the process with _exit(1). The time is local,
/// from the clock and the UTC offset at installation. Replaces an earlier installation; false
/// when the alternate stack or a handler cannot be set up, and then nothing stays installed.
bool InstallAccessViolationHandler(const std::string& text, int descriptor);
/// Where the line goes from now on (the log moved to a file, or back to standard error).
void SetAccessViolationDescriptor(int descriptor);
/// Puts back the two signal actions and the alternate stack that were there before.
void RemoveAccessViolationHandler();
bool IsAccessViolationHandlerInstalled();

/// An alternate signal stack for the calling thread while the object lives. Signal stacks are
/// per thread: without one, a stack overflow on a thread the program starts kills the process
/// before either handler above can report it.
class CThreadSignalStack {
 public:
  CThreadSignalStack();
  ~CThreadSignalStack();
  CThreadSignalStack(const CThreadSignalStack&) = delete;
  CThreadSignalStack& operator=(const CThreadSignalStack&) = delete;

 private:
  void* m_stack = nullptr;
};

/// True when a tracer (a debugger) is attached to this process (TracerPid of /proc/self/status).
bool IsDebuggerAttached();

}  // namespace Platform
