// platform/Window.cpp: window records and classes, the tree of parents and children, titles,
// window values, properties and enumeration.

#include "platform/Window.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/Kernel.h"
#include "platform/internal/AsciiCase.h"
#include "platform/internal/WindowState.h"

namespace Platform::internal {

SState& WindowState() {
  static SState state;
  return state;
}

}  // namespace Platform::internal

using Platform::internal::LiveWindow;
using Platform::internal::SState;
using Platform::internal::SWindowClass;
using Platform::internal::WindowState;

namespace {

// Class and property names are atoms in Windows: ASCII case does not matter.
bool SameName(std::string_view a, std::string_view b) { return Platform::EqualsNoCase(a, b); }

WNDPROC ProcedureOf(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record ? record->procedure : nullptr;
}

ATOM AddClass(const char* name, WNDPROC procedure, void* instance) {
  if (!name || !procedure) {
    Platform::SetLastError(Platform::kErrorInvalidParameter);
    return 0;
  }
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  for (const SWindowClass& known : state.classes) {
    if (!known.system && known.instance == instance && SameName(known.name, name)) {
      Platform::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  state.classes.push_back({name, instance, procedure, false});
  // Atoms of registered classes lie in 0xC000-0xFFFF.
  return static_cast<ATOM>(0xC000 + (state.classes.size() & 0x3FFF));
}

/// A class of the module, else a system class of that name.
const SWindowClass* FindClass(SState& state, const char* name, void* instance) {
  if (!name) return nullptr;
  const SWindowClass* system = nullptr;
  for (const SWindowClass& known : state.classes) {
    if (!SameName(known.name, name)) continue;
    if (!known.system && known.instance == instance) return &known;
    if (known.system) system = &known;
  }
  return system;
}

// Depth first, each window before its children.
void CollectTree(SState& state, HWND window, std::vector<HWND>& out) {
  out.push_back(window);
  for (HWND child : window->children) CollectTree(state, child, out);
}

void Unlink(SState& state, HWND window) {
  if (HWND parent = LiveWindow(state, window->parent); parent && (window->style & WS_CHILD)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  state.topLevel.erase(std::remove(state.topLevel.begin(), state.topLevel.end(), window), state.topLevel.end());
}

void CopyText(const std::string& from, char* to, int size, int* copied) {
  size_t n = std::min(from.size(), static_cast<size_t>(size - 1));
  if (n) std::memcpy(to, from.data(), n);
  to[n] = 0;
  *copied = static_cast<int>(n);
}

std::atomic<DWORD> g_nextThreadId{1};

}  // namespace

namespace Platform::internal {

// Used by the control and dialog stand-ins, which register their classes for every module.
ATOM RegisterSystemClass(const char* name, WNDPROC procedure) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  for (const SWindowClass& known : state.classes) {
    if (known.system && SameName(known.name, name)) return 0;
  }
  state.classes.push_back({name, nullptr, procedure, true});
  return static_cast<ATOM>(0xC000 + (state.classes.size() & 0x3FFF));
}

}  // namespace Platform::internal

DWORD GetCurrentThreadId() {
  thread_local DWORD id = g_nextThreadId++;
  return id;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass) {
    Platform::SetLastError(Platform::kErrorInvalidParameter);
    return 0;
  }
  return AddClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    Platform::SetLastError(Platform::kErrorInvalidParameter);
    return 0;
  }
  return AddClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance);
}

BOOL UnregisterClassA(const char* className, void* instance) {
  if (!className) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  auto it = std::find_if(state.classes.begin(), state.classes.end(), [&](const SWindowClass& known) {
    return !known.system && known.instance == instance && SameName(known.name, className);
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
  static std::once_flag standardClasses;
  std::call_once(standardClasses, Platform::internal::RegisterStandardClasses);
  HWND window = nullptr;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    const SWindowClass* found = FindClass(state, className, instance);
    if (!found) {
      Platform::SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    HWND__* parentRecord = LiveWindow(state, parent);
    if ((style & WS_CHILD) && !parentRecord) {
      Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    window = new HWND__;
    window->className = found->name;
    window->title = windowName ? windowName : "";
    window->style = style;
    window->exStyle = exStyle;
    window->procedure = found->procedure;
    window->instance = instance;
    window->owner = std::this_thread::get_id();
    window->threadId = GetCurrentThreadId();
    window->parent = parentRecord;
    auto coordinate = [](int v) { return v == CW_USEDEFAULT ? 0 : v; };
    window->rect = {coordinate(x), coordinate(y), coordinate(x) + coordinate(width), coordinate(y) + coordinate(height)};
    window->restoreRect = window->rect;
    if (style & WS_CHILD) {
      window->id = reinterpret_cast<LONG_PTR>(menu);
      parentRecord->children.push_back(window);
    } else {
      window->menu = menu;
      state.topLevel.push_back(window);
    }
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
  SState& state = WindowState();
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    for (HWND other : state.topLevel) {
      if (other->parent == window) owned.push_back(other);
    }
  }
  for (HWND other : owned) DestroyWindow(other);
  SendMessageA(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!LiveWindow(state, window)) return 1;
    children = window->children;
  }
  for (HWND child : children) DestroyWindow(child);
  std::lock_guard<std::mutex> guard(state.lock);
  // The procedure may have destroyed the window itself.
  if (!LiveWindow(state, window)) return 1;
  Unlink(state, window);
  state.windows.erase(window);
  Platform::internal::ForgetWindowInput(state, window);
  // Its queued messages go with it, so that a later window at the same address never gets them.
  for (auto& entry : state.queues) {
    auto& messages = entry.second.messages;
    messages.erase(std::remove_if(messages.begin(), messages.end(), [&](const MSG& m) { return m.hwnd == window; }),
                   messages.end());
    auto& timers = entry.second.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const auto& t) { return t.window == window; }),
                 timers.end());
  }
  delete window;
  return 1;
}

BOOL IsWindow(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return LiveWindow(state, window) != nullptr;
}

int GetWindowTextA(HWND window, char* text, int size) {
  if (!text || size <= 0) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  int copied = 0;
  CopyText(record ? record->title : std::string(), text, size, &copied);
  return copied;
}

int GetWindowTextLengthA(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record ? static_cast<int>(record->title.size()) : 0;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) {
    Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  record->title = text ? text : "";
  return 1;
}

int GetClassNameA(HWND window, char* name, int size) {
  if (!name || size <= 0) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  int copied = 0;
  CopyText(record->className, name, size, &copied);
  return copied;
}

LONG GetWindowLongA(HWND window, int index) {
  if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(record->parent);
    case GWLP_ID: return record->id;
    case GWL_STYLE: return static_cast<LONG>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    case GWLP_USERDATA: return record->userData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) {
    Platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR previous = 0;
  switch (index) {
    case GWLP_WNDPROC:
      if (!value) return 0;
      previous = reinterpret_cast<LONG_PTR>(record->procedure);
      record->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      previous = record->id;
      record->id = value;
      break;
    case GWL_STYLE:
      previous = static_cast<LONG>(record->style);
      record->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      previous = record->userData;
      record->userData = value;
      break;
    default: return 0;
  }
  return previous;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

HWND GetParent(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record ? LiveWindow(state, record->parent) : nullptr;
}

BOOL IsChild(HWND parent, HWND child) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, child);
  while (record && (record->style & WS_CHILD)) {
    record = LiveWindow(state, record->parent);
    if (record && record == parent) return 1;
  }
  return 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, dialog);
  if (!record) return nullptr;
  for (HWND child : record->children) {
    if (child->id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record && (record->style & WS_CHILD) ? static_cast<int>(record->id) : 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data) {
  if (!callback) return 0;
  std::vector<HWND> windows;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, parent);
    if (!record) return 0;
    CollectTree(state, record, windows);
    windows.erase(windows.begin());
  }
  for (HWND window : windows) {
    // A callback may destroy windows further on.
    if (IsWindow(window) && !callback(window, data)) break;
  }
  return 1;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM data) {
  if (!callback) return 0;
  if (threadId == 0) threadId = GetCurrentThreadId();
  std::vector<HWND> windows;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (HWND window : state.topLevel) {
      if (window->threadId == threadId) windows.push_back(window);
    }
  }
  for (HWND window : windows) {
    if (IsWindow(window) && !callback(window, data)) break;
  }
  return 1;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  if (processId) *processId = 1;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record ? record->threadId : 0;
}

BOOL SetPropA(HWND window, const char* name, void* data) {
  if (!name) return 0;
  SState& state = WindowState();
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
  SState& state = WindowState();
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
  SState& state = WindowState();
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

int EnumPropsExA(HWND window, PROPENUMPROCEXA callback, ULONG_PTR parameter) {
  if (!callback) return -1;
  std::vector<std::pair<std::string, void*>> properties;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return -1;
    properties = record->properties;
  }
  if (properties.empty()) return -1;
  BOOL last = 1;
  for (auto& property : properties) {
    last = callback(window, property.first.data(), property.second, parameter);
    if (!last) break;
  }
  return last;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = ProcedureOf(window);
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT:
      return SetWindowTextA(window, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
      return GetWindowTextA(window, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return GetWindowTextLengthA(window);
    default:
      return 0;
  }
}

namespace Platform {

size_t GetLiveWindowCount() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.windows.size();
}

}  // namespace Platform
