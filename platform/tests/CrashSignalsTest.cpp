// Tests of the signal side of the crash handler: what installing and removing do to the signal
// actions, and the debugger test. Crashes themselves are tested with the framework's handler.

#include "platform/CrashSignals.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void EarlierHandler(int) {}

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
