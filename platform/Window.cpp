// platform/Window.cpp: window records, window classes and the per-thread message queues.
// One lock guards all of them; window procedures are always called with the lock released,
// because they call back into these functions.

#include "platform/Window.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Kernel.h"
#include "platform/internal/AsciiCase.h"

struct HWND__ {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC procedure = nullptr;
  std::thread::id owner;
  std::vector<std::pair<std::string, void*>> properties;
};

namespace {

struct SWindowClass {
  std::string name;
  void* instance = nullptr;
  WNDPROC procedure = nullptr;
};

struct SQueue {
  std::deque<MSG> messages;
  bool quitRequested = false;
  int quitCode = 0;
};

struct SState {
  std::mutex lock;
  std::condition_variable posted;
  std::vector<SWindowClass> classes;
  std::unordered_set<HWND> windows;
  std::map<std::thread::id, SQueue> queues;
};

SState& State() {
  static SState state;
  return state;
}

// Class and property names are atoms in Windows: ASCII case does not matter.
bool SameName(std::string_view a, std::string_view b) { return Platform::EqualsNoCase(a, b); }

HWND__* LiveWindow(SState& state, HWND window) {
  return window && state.windows.count(window) ? window : nullptr;
}

WNDPROC ProcedureOf(HWND window) {
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record ? record->procedure : nullptr;
}

// A 0-0 range takes every message.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  return (!window || message.hwnd == window) && InRange(message.message, first, last);
}

/// The first matching message of the calling thread's queue; the lock is held.
bool TakeMessage(SState& state, MSG* out, HWND window, UINT first, UINT last, bool remove) {
  SQueue& queue = state.queues[std::this_thread::get_id()];
  for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
    if (Matches(*it, window, first, last)) {
      *out = *it;
      if (remove) queue.messages.erase(it);
      return true;
    }
  }
  if (queue.quitRequested && InRange(WM_QUIT, first, last)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, Platform::GetTickCount(), {0, 0}};
    if (remove) queue.quitRequested = false;
    return true;
  }
  return false;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
    Platform::SetLastError(Platform::kErrorInvalidParameter);
    return 0;
  }
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  for (const SWindowClass& known : state.classes) {
    if (known.instance == windowClass->hInstance && SameName(known.name, windowClass->lpszClassName)) {
      Platform::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  state.classes.push_back({windowClass->lpszClassName, windowClass->hInstance, windowClass->lpfnWndProc});
  // Atoms of registered classes lie in 0xC000-0xFFFF.
  return static_cast<ATOM>(0xC000 + (state.classes.size() & 0x3FFF));
}

BOOL UnregisterClassA(const char* className, void* instance) {
  if (!className) return 0;
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  auto it = std::find_if(state.classes.begin(), state.classes.end(), [&](const SWindowClass& known) {
    return known.instance == instance && SameName(known.name, className);
  });
  if (it == state.classes.end()) {
    Platform::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return 0;
  }
  state.classes.erase(it);
  return 1;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, void* instance, void* param) {
  HWND window = nullptr;
  {
    SState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = std::find_if(state.classes.begin(), state.classes.end(), [&](const SWindowClass& known) {
      return className && known.instance == instance && SameName(known.name, className);
    });
    if (it == state.classes.end()) {
      Platform::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    window = new HWND__;
    window->className = it->name;
    window->title = windowName ? windowName : "";
    window->style = style;
    window->exStyle = exStyle;
    window->procedure = it->procedure;
    window->owner = std::this_thread::get_id();
    state.windows.insert(window);
  }
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!IsWindow(window)) {
    Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  SendMessageA(window, WM_DESTROY, 0, 0);
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // The procedure may have destroyed the window itself.
  if (!state.windows.erase(window)) return 1;
  // Its queued messages go with it, so that a later window at the same address never gets them.
  for (auto& entry : state.queues) {
    auto& messages = entry.second.messages;
    messages.erase(std::remove_if(messages.begin(), messages.end(), [&](const MSG& m) { return m.hwnd == window; }),
                   messages.end());
  }
  delete window;
  return 1;
}

BOOL IsWindow(HWND window) {
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return LiveWindow(state, window) != nullptr;
}

int GetWindowTextA(HWND window, char* text, int size) {
  if (!text || size <= 0) return 0;
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  size_t n = record ? std::min(record->title.size(), static_cast<size_t>(size - 1)) : 0;
  if (n) std::memcpy(text, record->title.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

LONG GetWindowLongA(HWND window, int index) {
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(record->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(record->exStyle);
  return 0;
}

BOOL SetPropA(HWND window, const char* name, void* data) {
  if (!name) return 0;
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  for (auto& property : record->properties) {
    if (SameName(property.first, name)) {
      property.second = data;
      return 1;
    }
  }
  record->properties.emplace_back(name, data);
  return 1;
}

void* GetPropA(HWND window, const char* name) {
  if (!name) return nullptr;
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return nullptr;
  for (const auto& property : record->properties) {
    if (SameName(property.first, name)) return property.second;
  }
  return nullptr;
}

void* RemovePropA(HWND window, const char* name) {
  if (!name) return nullptr;
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return nullptr;
  auto& properties = record->properties;
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    if (SameName(it->first, name)) {
      void* data = it->second;
      properties.erase(it);
      return data;
    }
  }
  return nullptr;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = ProcedureOf(window);
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SState& state = State();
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
    state.queues[owner].messages.push_back(MSG{window, message, wParam, lParam, Platform::GetTickCount(), {0, 0}});
  }
  state.posted.notify_all();
  return 1;
}

void PostQuitMessage(int exitCode) {
  SState& state = State();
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
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return TakeMessage(state, message, window, first, last, (remove & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last) {
  if (!message) return -1;
  SState& state = State();
  std::unique_lock<std::mutex> guard(state.lock);
  state.posted.wait(guard, [&] { return TakeMessage(state, message, window, first, last, true); });
  return message->message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  SState& state = State();
  std::unique_lock<std::mutex> guard(state.lock);
  state.posted.wait(guard, [&] {
    const SQueue& queue = state.queues[std::this_thread::get_id()];
    return queue.quitRequested || !queue.messages.empty();
  });
  return 1;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

namespace Platform {

void ResetMessageQueue() {
  SState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.queues.erase(std::this_thread::get_id());
}

}  // namespace Platform
