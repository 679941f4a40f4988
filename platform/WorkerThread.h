// platform/WorkerThread.h: threads a program starts to work beside its main thread. Linux queues
// a new thread on the processor of the thread that creates it; while the creator keeps that
// processor busy, the new one waits there, up to milliseconds, though other processors are idle.
// A worker is therefore moved off its creator's processor as it starts, and lets itself run
// anywhere again once it runs.
#pragma once

#include <cstdint>
#include <thread>
#include <utility>

#include "platform/CrashSignals.h"
#include "platform/TemporaryFiles.h"

namespace Platform {

/// The processors a thread may run on.
class CProcessorSet {
 public:
  /// The calling thread's set.
  static CProcessorSet OfThisThread();
  /// Makes this the calling thread's set; false when the system refuses it.
  bool ApplyToThisThread() const;
  /// Makes this set without the calling thread's current processor the set of `thread`; nothing
  /// when that would leave no processor (a single one, or the caller's processor unknown).
  void ApplyElsewhere(std::thread& thread) const;
  int Count() const;

 private:
  static constexpr int kWords = 16;  // 1,024 processors, the C library's own fixed set
  uint64_t m_words[kWords] = {};
};

/// Starts `body` on a thread away from the caller's processor, with an alternate signal stack so
/// that a stack overflow there is reported like one on the main thread. Throws what std::thread
/// throws. Should the thread reach its first step before it is moved, it keeps the smaller set:
/// every processor but one. The worker never takes the signals that remove temporary files:
/// one taken there while the creating thread holds them back would end the process before that
/// thread's new file is registered.
template <class F>
std::thread StartWorkerThread(F&& body) {
  const CProcessorSet every = CProcessorSet::OfThisThread();
  CTerminationSignalsHeld inherited;
  std::thread thread([every, body = std::forward<F>(body)]() mutable {
    (void)every.ApplyToThisThread();
    CThreadSignalStack signalStack;
    body();
  });
  every.ApplyElsewhere(thread);
  return thread;
}

}  // namespace Platform
