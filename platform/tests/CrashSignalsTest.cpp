// Tests of the signal side of the crash handler: what installing and removing do to the signal
// actions, and the debugger test. Crashes themselves are tested with the framework's handler.

#include "platform/CrashSignals.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void EarlierHandler(int) {}

// The sanitizers would report the store themselves; the test wants the signal.
__attribute__((no_sanitize("undefined"), noinline)) void StoreThroughNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

volatile bool g_deepEnough = false;

// Recurses until the thread's stack runs out; the volatile frame keeps it a real recursion.
__attribute__((noinline)) int Descend(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (g_deepEnough) return frame[0];
  return Descend(depth + 1) + frame[0];
}

// Runs `crash` in a child whose handler writes to a pipe; answers what the child wrote and
// sets `status` to its wait status.
template <class Crash>
std::string RunCrashingChild(Crash crash, int& status) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (!Platform::InstallAccessViolationHandler("Internal Error:  Access Violation", STDERR_FILENO)) _exit(3);
    // The log moved after installation: the line must follow it.
    Platform::SetAccessViolationDescriptor(pipeEnds[1]);
    crash();
    _exit(4);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  waitpid(child, &status, 0);
  return text;
}

TEST(CrashSignalsTest, RemovingPutsBackTheEarlierActions) {
  struct sigaction earlier {};
  earlier.sa_handler = &EarlierHandler;
  sigemptyset(&earlier.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGBUS, &earlier, &saved), 0);

  stack_t before{};
  sigaltstack(nullptr, &before);
  Platform::SCrashPlan plan;
  plan.folder = "/nonexistent";
  ASSERT_TRUE(Platform::InstallCrashHandlers(plan));
  EXPECT_TRUE(Platform::AreCrashHandlersInstalled());
  struct sigaction current {};
  sigaction(SIGBUS, nullptr, &current);
  EXPECT_NE(current.sa_handler, &EarlierHandler);
  EXPECT_TRUE(current.sa_flags & SA_ONSTACK);
  // Installing again replaces the plan, not the saved actions.
  ASSERT_TRUE(Platform::InstallCrashHandlers(plan));

  Platform::RemoveCrashHandlers();
  EXPECT_FALSE(Platform::AreCrashHandlersInstalled());
  sigaction(SIGBUS, nullptr, &current);
  EXPECT_EQ(current.sa_handler, &EarlierHandler);
  stack_t after{};
  sigaltstack(nullptr, &after);
  EXPECT_EQ(after.ss_sp, before.ss_sp);
  EXPECT_EQ(after.ss_flags, before.ss_flags);
  sigaction(SIGBUS, &saved, nullptr);
}

TEST(CrashSignalsTest, AnAccessViolationWritesOneStampedLineToTheLogAndExitsWithOne) {
  struct SCase {
    const char* name;
    void (*crash)();
  } const cases[] = {
      {"null store", &StoreThroughNull},
      {"bus error", [] { raise(SIGBUS); }},
      {"stack overflow on a thread", [] {
         std::thread thread([] {
           Platform::CThreadSignalStack stack;
           (void)Descend(0);
         });
         thread.join();
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    int status = 0;
    std::string text = RunCrashingChild(c.crash, status);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  Internal Error:  Access Violation\n)")))
        << text;
  }
}

TEST(CrashSignalsTest, TheAccessViolationLineCarriesTheLocalTimeOfTheCrash) {
  // Half an hour off UTC shows that the offset is applied, minutes included.
  const char* oldZone = getenv("TZ");
  std::string savedZone = oldZone ? oldZone : "";
  setenv("TZ", "XYZ-5:30", 1);
  tzset();
  // The clock the handler reads: time() can lag it by a tick, across a second's turn.
  auto now = [] {
    struct timespec clock {};
    clock_gettime(CLOCK_REALTIME, &clock);
    return static_cast<time_t>(clock.tv_sec);
  };
  int status = 0;
  time_t before = now();
  std::string text = RunCrashingChild(&StoreThroughNull, status);
  time_t after = now();
  char earliest[32], latest[32];
  struct tm local {};
  strftime(earliest, sizeof earliest, "%m/%d/%Y %H:%M:%S", localtime_r(&before, &local));
  strftime(latest, sizeof latest, "%m/%d/%Y %H:%M:%S", localtime_r(&after, &local));
  if (oldZone) setenv("TZ", savedZone.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  std::string stamp = text.substr(0, 19);
  EXPECT_TRUE(stamp == earliest || stamp == latest) << stamp << " not in " << earliest << " .. " << latest;
}

TEST(CrashSignalsTest, RemovingTheAccessViolationHandlerPutsBackTheEarlierActions) {
  struct sigaction earlier {};
  earlier.sa_handler = &EarlierHandler;
  sigemptyset(&earlier.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGSEGV, &earlier, &saved), 0);
  ASSERT_TRUE(Platform::InstallAccessViolationHandler("x", STDERR_FILENO));
  ASSERT_TRUE(Platform::InstallAccessViolationHandler("y", STDERR_FILENO));
  EXPECT_TRUE(Platform::IsAccessViolationHandlerInstalled());
  struct sigaction current {};
  sigaction(SIGSEGV, nullptr, &current);
  EXPECT_TRUE(current.sa_flags & SA_ONSTACK);
  Platform::RemoveAccessViolationHandler();
  EXPECT_FALSE(Platform::IsAccessViolationHandlerInstalled());
  sigaction(SIGSEGV, nullptr, &current);
  EXPECT_EQ(current.sa_handler, &EarlierHandler);
  sigaction(SIGSEGV, &saved, nullptr);
}

TEST(CrashSignalsTest, ADebuggerIsSeenThroughTheTracerOfTheProcess) {
  EXPECT_FALSE(Platform::IsDebuggerAttached());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The parent becomes the tracer; 2 says tracing is not allowed here.
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(2);
    _exit(Platform::IsDebuggerAttached() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "ptrace is not permitted";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
