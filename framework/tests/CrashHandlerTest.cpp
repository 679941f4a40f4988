// Tests of the crash handler: a child process crashes on purpose (a death test), and the parent
// finds the report in the crash folder and the message on the child's standard error.

#include "framework/app/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "framework/config/TimeStamp.h"
#include "framework/files/FSPath.h"
#include "framework/tests/TestFolder.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

// Checks a crash handler from both sides of a process boundary. Death tests crash a child whose
// TMPDIR points into a CTestFolder; the parent then matches the child's standard error and reads
// the QXICrashes folder left on disk. ReportName rebuilds in the parent the file name that the
// child is expected to have chosen. The remaining tests call the handler's functions in the test
// process itself, so they have to put back the environment and the installed handler.
constexpr const char* kKey = "CrashTest";

// Each crash runs in a forked child, which points the temporary folder at the test's folder.
[[noreturn]] void CrashWithHandler(const std::string& tempDir, int how) {
  ::setenv("TMPDIR", tempDir.c_str(), 1);
  // Held by a static pointer and not deleted, so the handler is still installed when the signal
  // arrives.
  static CCrashHandler* handler = new CCrashHandler(kKey);
  // An exit code instead of a signal makes KilledBySignal fail in the parent; 99 means no active
  // handler, 98 below means that the signal did not end the process.
  if (!handler->IsActive()) std::_Exit(99);
  if (how == SIGSEGV) {
    // An address that is never mapped; volatile keeps the store.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
  }
  // SIGSEGV comes from a real bad store and SIGABRT from abort(); the other signals have no such
  // trigger here and are raised.
  if (how == SIGABRT) std::abort();
  std::raise(how);
  std::_Exit(98);
}

std::string Today() {
  CString date;
  EXPECT_TRUE(CTimeStamp::Now().Format("%y%m%d", date));
  return date.GetText();
}

// With counter 2 this gives "CrashTest_1.00_", the date, then "_2.dmp".
std::string ReportName(int counter) {
  return std::string(kKey) + "_1.00_" + Today() + "_" + std::to_string(counter) + ".dmp";
}

TEST(CrashHandlerDeathTest, AFatalSignalWritesAReportAndEndsTheProcessByTheSignal) {
  struct {
    int signal;
    const char* name;
  } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each signal keeps counter 0 free; in a shared one the second report would
    // have to take counter 1.
    CTestFolder folder;
    char problem[40];
    // The text becomes part of a regular expression, hence the escaped full stop. Signal 11 gives
    // "Exception = 0x0000000B\.".
    std::snprintf(problem, sizeof problem, "Exception = 0x%08X\\.", c.signal);
    std::string expected = std::string("CrashTest Error: .*has encountered a problem.*Problem: ") + problem +
                           "\nCrash dump file: " + folder.Native("QXICrashes/") + ReportName(0);
    // KilledBySignal demands that the process dies by the signal itself, so a handler that wrote
    // its report and then called exit would fail here.
    EXPECT_EXIT(CrashWithHandler(folder.Native(), c.signal), ::testing::KilledBySignal(c.signal), expected);

    std::string report = folder.ReadFile("QXICrashes/" + ReportName(0));
    EXPECT_NE(report.find("Signal: " + std::to_string(c.signal) + " (" + c.name + ")"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
    EXPECT_NE(report.find("Memory map:\n"), std::string::npos);
    // The permissions must be exactly read and write for the owner, with nothing for group or
    // others.
    auto perms = std::filesystem::status(folder.Native("QXICrashes/" + ReportName(0))).permissions();
    EXPECT_EQ(perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
}

TEST(CrashHandlerDeathTest, TheReportTakesTheFirstFreeCounter) {
  CTestFolder folder;
  folder.WriteFile("QXICrashes/" + ReportName(0), "earlier");
  folder.WriteFile("QXICrashes/" + ReportName(1), "earlier");
  // Set explicitly, because a crash folder that others may write to is refused and the report
  // would then not be written.
  std::filesystem::permissions(folder.Native("QXICrashes"), std::filesystem::perms::owner_all);
  EXPECT_EXIT(CrashWithHandler(folder.Native(), SIGSEGV), ::testing::KilledBySignal(SIGSEGV),
              "Crash dump file: .*_2\\.dmp");
  // The earlier reports take counters 0 and 1, so the new one lands at 2 and must leave the old
  // contents alone.
  EXPECT_EQ(folder.ReadFile("QXICrashes/" + ReportName(0)), "earlier");
  EXPECT_NE(folder.ReadFile("QXICrashes/" + ReportName(2)).find("SIGSEGV"), std::string::npos);
}

TEST(CrashHandlerDeathTest, WithoutAUsableFolderTheMessageSaysNotWritten) {
  CTestFolder folder;
  // A file where the temporary folder should be.
  folder.WriteFile("temp", "x");
  // No folder can be made below a plain file, yet the message must still appear and the process
  // must still end by the signal.
  EXPECT_EXIT(CrashWithHandler(folder.Native("temp"), SIGSEGV), ::testing::KilledBySignal(SIGSEGV),
              "Crash dump file: not written\n");
  // A crash folder that others may write to is not used either.
  folder.MakeFolder("shared/QXICrashes");
  std::filesystem::permissions(folder.Native("shared/QXICrashes"), std::filesystem::perms::all);
  EXPECT_EXIT(CrashWithHandler(folder.Native("shared"), SIGSEGV), ::testing::KilledBySignal(SIGSEGV),
              "Crash dump file: not written\n");
  EXPECT_FALSE(folder.Exists("shared/QXICrashes/" + ReportName(0)));
}

TEST(CrashHandlerTest, DumpPathsFollowTheKeyVersionDateAndCounter) {
  CTestFolder folder;
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer that getenv returned; afterwards the
  // old pointer is only tested for null.
  std::string saved = old ? old : "";
  ::setenv("TMPDIR", folder.Native().c_str(), 1);
  CFSPath path;
  EXPECT_TRUE(CCrashHandler::MakeDumpPath(kKey, 3, path));
  // The path's own text carries "[]" in front of the native path. Counter 3 is used as given,
  // although 0 to 2 are free in this folder.
  EXPECT_EQ(path.GetText().View(), "[]" + folder.Native("QXICrashes/") + ReportName(3));
  // A variable that was unset is removed again rather than set to an empty string.
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(CrashHandlerTest, InstallingAndRemovingLeavesTheProcessAsItWas) {
  EXPECT_EQ(CCrashHandler::GetInstalled(), nullptr);
  {
    CCrashHandler handler(kKey);
    EXPECT_EQ(CCrashHandler::GetInstalled(), &handler);
    EXPECT_EQ(handler.GetApplicationKey(), kKey);
  }
  EXPECT_EQ(CCrashHandler::GetInstalled(), nullptr);
}

TEST(CrashHandlerTest, TheCrashMessageNamesTheProblemAndTheReport) {
  ::testing::internal::CaptureStderr();
  CCrashHandler::SetSupportContact("help@example.org", "555 0199");
  // Both calls pass the same path; only the first argument decides whether the message shows it or
  // says "not written".
  CCrashHandler::ShowCrashMessage(false, CFSPath("/tmp/x.dmp"), "Exception = 0x0000000B.");
  CCrashHandler::ShowCrashMessage(true, CFSPath("/tmp/x.dmp"), "Exception = 0x0000000B.");
  std::string text = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(text.find("Problem: Exception = 0x0000000B.\nCrash dump file: not written\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Crash dump file: /tmp/x.dmp\n"), std::string::npos) << text;
  EXPECT_NE(text.find("information.\nEmail: help@example.org\nPhone: 555 0199\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace Ulvo
