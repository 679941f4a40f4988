// platform/WindowQueue.cpp: the per-thread message queues: posting, taking (posted messages,
// then the quit request, then paint requests, then due timers), waiting and dispatching.

#include <algorithm>
#include <chrono>

#include "platform/Kernel.h"
#include "platform/Window.h"
#include "platform/internal/WindowState.h"

using Platform::internal::LiveWindow;
using Platform::internal::SQueue;
using Platform::internal::SState;
using Platform::internal::STimer;
using Platform::internal::WindowState;

namespace {

// A 0-0 range takes every message.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  return (!window || message.hwnd == window) && InRange(message.message, first, last);
}

bool IsDue(uint32_t due, uint32_t now) { return static_cast<int32_t>(due - now) <= 0; }

MSG MakeMessage(SState& state, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, Platform::GetTickCount(), state.cursor};
}

bool TakePaint(SState& state, MSG* out, HWND window, UINT first, UINT last, bool remove) {
  if (!InRange(WM_PAINT, first, last)) return false;
  std::thread::id self = std::this_thread::get_id();
  for (HWND candidate : state.windows) {
    if (candidate->owner != self || !candidate->paintPending || (window && candidate != window)) continue;
    if (!Platform::internal::IsShown(state, candidate)) continue;
    *out = MakeMessage(state, candidate, WM_PAINT, 0, 0);
    if (remove) candidate->paintPending = false;
    return true;
  }
  return false;
}

bool TakeTimer(SQueue& queue, SState& state, MSG* out, HWND window, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  uint32_t now = Platform::GetTickCount();
  for (STimer& timer : queue.timers) {
    if ((window && timer.window != window) || !IsDue(timer.due, now)) continue;
    *out = MakeMessage(state, timer.window, WM_TIMER, timer.id, 0);
    if (remove) timer.due = now + timer.elapse;
    return true;
  }
  return false;
}

/// The first matching message of the calling thread's queue; the lock is held.
bool TakeMessage(SState& state, MSG* out, HWND window, UINT first, UINT last, bool remove) {
  SQueue& queue = state.queues[std::this_thread::get_id()];
  bool taken = false;
  for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
    if (Matches(*it, window, first, last)) {
      *out = *it;
      if (remove) queue.messages.erase(it);
      taken = true;
      break;
    }
  }
  if (!taken && queue.quitRequested && InRange(WM_QUIT, first, last)) {
    *out = MakeMessage(state, nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove) queue.quitRequested = false;
    taken = true;
  }
  if (!taken) taken = TakePaint(state, out, window, first, last, remove);
  if (!taken) taken = TakeTimer(queue, state, out, window, first, last, remove);
  if (taken && remove) {
    queue.lastTime = out->time;
    queue.lastPoint = out->pt;
    Platform::internal::NoteInputMessage(state, *out);
  }
  return taken;
}

/// How long the calling thread may sleep before its next timer is due; the lock is held.
std::chrono::milliseconds UntilNextTimer(SQueue& queue) {
  uint32_t now = Platform::GetTickCount();
  int64_t wait = -1;
  for (const STimer& timer : queue.timers) {
    int64_t left = std::max<int32_t>(0, static_cast<int32_t>(timer.due - now));
    if (wait < 0 || left < wait) wait = left;
  }
  // Without a timer only a post wakes the thread; an hour is as good as for ever.
  return std::chrono::milliseconds(wait < 0 ? 3600000 : wait + 1);
}

}  // namespace

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SState& state = WindowState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    std::thread::id owner = std::this_thread::get_id();
    if (window) {
      HWND__* record = LiveWindow(state, window);
      if (!record) {
        Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      owner = record->owner;
    }
    state.queues[owner].messages.push_back(MakeMessage(state, window, message, wParam, lParam));
  }
  state.posted.notify_all();
  return 1;
}

void PostQuitMessage(int exitCode) {
  SState& state = WindowState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    SQueue& queue = state.queues[std::this_thread::get_id()];
    queue.quitRequested = true;
    queue.quitCode = exitCode;
  }
  state.posted.notify_all();
}

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  if (!message) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return TakeMessage(state, message, window, first, last, (remove & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last) {
  if (!message) return -1;
  SState& state = WindowState();
  std::unique_lock<std::mutex> guard(state.lock);
  while (!TakeMessage(state, message, window, first, last, true)) {
    state.posted.wait_for(guard, UntilNextTimer(state.queues[std::this_thread::get_id()]));
  }
  return message->message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  SState& state = WindowState();
  std::unique_lock<std::mutex> guard(state.lock);
  for (;;) {
    MSG ignored{};
    if (TakeMessage(state, &ignored, nullptr, 0, 0, false)) return 1;
    state.posted.wait_for(guard, UntilNextTimer(state.queues[std::this_thread::get_id()]));
  }
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL TranslateMessage(const MSG*) { return 0; }

LONG GetMessageTime() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<LONG>(state.queues[std::this_thread::get_id()].lastTime);
}

DWORD GetMessagePos() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  POINT p = state.queues[std::this_thread::get_id()].lastPoint;
  return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, void* /*procedure*/) {
  SState& state = WindowState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) {
      Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    uint32_t period = std::max<UINT>(elapse, 1);
    uint32_t due = Platform::GetTickCount() + period;
    auto& timers = state.queues[record->owner].timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const STimer& t) { return t.window == window && t.id == id; });
    if (it != timers.end()) {
      *it = {window, id, period, due};
    } else {
      timers.push_back({window, id, period, due});
    }
  }
  // A waiting thread recomputes how long it may sleep.
  state.posted.notify_all();
  // Windows answers a non-zero value for a window's timer even when its identifier is 0.
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  for (auto& entry : state.queues) {
    auto& timers = entry.second.timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const STimer& t) { return t.window == window && t.id == id; });
    if (it != timers.end()) {
      timers.erase(it);
      return 1;
    }
  }
  return 0;
}

namespace Platform {

void ResetMessageQueue() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.queues.erase(std::this_thread::get_id());
}

}  // namespace Platform
