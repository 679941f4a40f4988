// platform/TemporaryFiles.cpp: the registered temporary files and the handler of the
// terminating signals that removes them. The handler makes only async-signal-safe calls
// (unlink, signal, raise) on paths stored before.

#include "platform/TemporaryFiles.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace Platform {
namespace {

constexpr int kSlots = 32;
constexpr size_t kMaxPath = 4096;
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

static_assert(sizeof(sigset_t) <= 128, "a signal mask fits the storage of CTerminationSignalsHeld");

enum : int { kFree = 0, kFilling = 1, kSet = 2 };

struct SSlot {
  std::atomic<int> state{kFree};
  char path[kMaxPath]{};
};

// Constant-initialised, so that the 128 KiB stay untouched zero pages until a file is registered
// instead of being written by a start-up constructor in every run.
constinit SSlot g_slots[kSlots];

void RemoveAndEnd(int signal) {
  for (SSlot& slot : g_slots) {
    if (slot.state.load(std::memory_order_acquire) == kSet) ::unlink(slot.path);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Whether the signal still does what it does by default (not ignored, not caught).
bool HasDefaultAction(int signal) {
  struct sigaction current{};
  return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         !(current.sa_flags & SA_SIGINFO);
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Every terminating signal waits while the handler removes the files.
  for (int other : kTerminatingSignals) sigaddset(&action.sa_mask, other);
  (void)::sigaction(signal, &action, nullptr);
}

void InstallHandlersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : kTerminatingSignals) {
      if (HasDefaultAction(signal)) SetAction(signal, RemoveAndEnd);
    }
  });
}

}  // namespace

int RegisterTemporaryFile(const char* path) {
  if (!path || std::strlen(path) >= kMaxPath) return -1;
  InstallHandlersOnce();
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
    std::strcpy(g_slots[i].path, path);
    g_slots[i].state.store(kSet, std::memory_order_release);
    return i;
  }
  return -1;
}

void UnregisterTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_slots[slot].state.store(kFree, std::memory_order_release);
}

void PrepareOutputSignals() {
  InstallHandlersOnce();
  if (HasDefaultAction(SIGXFSZ)) SetAction(SIGXFSZ, SIG_IGN);
  IgnoreBrokenPipes();
}

void IgnoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (HasDefaultAction(SIGPIPE)) SetAction(SIGPIPE, SIG_IGN);
  });
}

CTerminationSignalsHeld::CTerminationSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kTerminatingSignals) sigaddset(&held, signal);
  m_held = ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(m_previous)) == 0;
}

CTerminationSignalsHeld::~CTerminationSignalsHeld() {
  if (m_held) (void)::pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(m_previous), nullptr);
}

}  // namespace Platform
