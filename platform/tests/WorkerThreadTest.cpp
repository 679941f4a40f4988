// Tests of the worker threads: the body runs with the creator's processor set, a thread moved
// elsewhere leaves the creator's processor out, and a worker never takes the signals that
// remove temporary files.

#include "platform/WorkerThread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <csignal>

namespace {

cpu_set_t SetOf(pthread_t thread) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(::pthread_getaffinity_np(thread, sizeof set, &set), 0);
  return set;
}

// The set that `set` gives a thread moved elsewhere by the calling thread.
cpu_set_t SetGivenElsewhere(const Platform::CProcessorSet& set) {
  std::atomic<bool> release{false};
  std::thread waiting([&release] {
    while (!release) std::this_thread::yield();
  });
  set.ApplyElsewhere(waiting);
  cpu_set_t given = SetOf(waiting.native_handle());
  release = true;
  waiting.join();
  return given;
}

// Restores the test thread's processors whatever a test narrowed them to.
struct SKeepProcessors {
  Platform::CProcessorSet saved = Platform::CProcessorSet::OfThisThread();
  ~SKeepProcessors() { (void)saved.ApplyToThisThread(); }
};

TEST(WorkerThreadTest, BodyRunsOnTheCreatorsProcessorsAtMostOneLess) {
  SKeepProcessors keep;
  const int creatorCount = Platform::CProcessorSet::OfThisThread().Count();
  ASSERT_GT(creatorCount, 0);
  std::atomic<bool> started{false};
  std::atomic<int> count{-1};
  std::thread worker = Platform::StartWorkerThread([&] {
    while (!started) std::this_thread::yield();
    count = Platform::CProcessorSet::OfThisThread().Count();
  });
  started = true;
  worker.join();
  // Every processor as a rule; one less when the body won the race against the move.
  EXPECT_GE(count.load(), creatorCount > 1 ? creatorCount - 1 : 1);
  EXPECT_LE(count.load(), creatorCount);
}

TEST(WorkerThreadTest, ApplyElsewhereLeavesTheCreatorsProcessorOut) {
  SKeepProcessors keep;
  const Platform::CProcessorSet every = Platform::CProcessorSet::OfThisThread();
  if (every.Count() < 2) GTEST_SKIP() << "one processor";
  // Pinned to one processor, the creator knows where it runs when it moves the thread.
  const int here = ::sched_getcpu();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(here, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);

  const cpu_set_t moved = SetGivenElsewhere(every);
  EXPECT_FALSE(CPU_ISSET(here, &moved));
  EXPECT_EQ(CPU_COUNT(&moved), every.Count() - 1);
}

TEST(WorkerThreadTest, ASingleProcessorIsKept) {
  SKeepProcessors keep;
  const int here = ::sched_getcpu();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(here, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const Platform::CProcessorSet single = Platform::CProcessorSet::OfThisThread();
  ASSERT_EQ(single.Count(), 1);

  const cpu_set_t kept = SetGivenElsewhere(single);
  EXPECT_TRUE(CPU_ISSET(here, &kept));
  EXPECT_EQ(CPU_COUNT(&kept), 1);
}

// The creator holds them while it makes a temporary file; one taken by a worker then would end
// the process before the file is registered.
TEST(WorkerThreadTest, AWorkerHoldsTheSignalsThatRemoveTemporaryFiles) {
  sigset_t before;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &before), 0);
  sigset_t seen;
  sigemptyset(&seen);
  Platform::StartWorkerThread([&seen] { ::pthread_sigmask(SIG_BLOCK, nullptr, &seen); }).join();
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    EXPECT_EQ(sigismember(&seen, signal), 1);
  }
  sigset_t after;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &after), 0);
  EXPECT_EQ(sigismember(&after, SIGINT), sigismember(&before, SIGINT)) << "the creator's own mask is back";
}

}  // namespace
