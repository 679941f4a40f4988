// platform/TemporaryFiles.cpp: the registered temporary files and the SIGINT and SIGTERM
// handler that removes them. The handler makes only async-signal-safe calls (unlink, signal,
// raise) on paths stored before.

#include "platform/TemporaryFiles.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace Platform {
namespace {

constexpr int kSlots = 32;
constexpr size_t kMaxPath = 4096;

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

void InstallHandlersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int signal : {SIGINT, SIGTERM}) {
      struct sigaction current{};
      if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action{};
      action.sa_handler = RemoveAndEnd;
      sigemptyset(&action.sa_mask);
      (void)::sigaction(signal, &action, nullptr);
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

}  // namespace Platform
