// platform/WindowInput.cpp: focus, activation, enabling, capture, the key state, the cursor and
// scripted input for the window stand-in.

#include "platform/WindowInput.h"

#include <algorithm>

#include "platform/Monitor.h"
#include "platform/internal/WindowState.h"

using Platform::internal::LiveWindow;
using Platform::internal::SState;
using Platform::internal::WindowState;

struct HCURSOR__ {
  uintptr_t number;
};

namespace {

// The system cursors live as long as the process and are shared by every caller.
HCURSOR__ g_systemCursors[] = {{IDC_ARROW}, {IDC_IBEAM}, {IDC_WAIT}, {IDC_CROSS}, {IDC_UPARROW}};

HWND TopLevelOf(SState& state, HWND window) {
  HWND__* record = LiveWindow(state, window);
  while (record && (record->style & WS_CHILD)) record = LiveWindow(state, record->parent);
  return record;
}

/// The window an input field names, when it is still alive.
HWND LiveOf(HWND SState::*field) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return LiveWindow(state, state.*field);
}

void SetKey(SState& state, int virtualKey, bool down) {
  uint8_t& key = state.keys[virtualKey & 0xFF];
  // Bit 0 toggles with every press, as the lock keys' state does.
  if (down && !(key & 0x80)) key ^= 0x01;
  key = static_cast<uint8_t>(down ? (key | 0x80) : (key & ~0x80));
}

}  // namespace

namespace Platform::internal {

void ForgetWindowInput(SState& state, HWND window) {
  if (state.focus == window) state.focus = nullptr;
  if (state.active == window) state.active = nullptr;
  if (state.foreground == window) state.foreground = nullptr;
  if (state.capture == window) state.capture = nullptr;
}

void NoteInputMessage(SState& state, const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetKey(state, static_cast<int>(message.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetKey(state, static_cast<int>(message.wParam), false); break;
    case WM_LBUTTONDOWN: SetKey(state, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(state, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetKey(state, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(state, VK_RBUTTON, false); break;
    default: break;
  }
}

}  // namespace Platform::internal

HWND SetFocus(HWND window) {
  SState& state = WindowState();
  HWND old = nullptr;
  HWND top = nullptr;
  bool activate = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (window && !LiveWindow(state, window)) return nullptr;
    old = LiveWindow(state, state.focus);
    if (old == window) return old;
    top = TopLevelOf(state, window);
    activate = top && top != state.active;
  }
  if (activate) SetActiveWindow(top);
  {
    std::lock_guard<std::mutex> guard(state.lock);
    state.focus = LiveWindow(state, window);
  }
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window && IsWindow(window)) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return LiveOf(&SState::focus); }

HWND SetActiveWindow(HWND window) {
  SState& state = WindowState();
  HWND old = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    window = TopLevelOf(state, window);
    old = LiveWindow(state, state.active);
    if (old == window) return old;
    state.active = window;
  }
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, 0, 0);
    SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  }
  if (window) {
    SendMessageA(window, WM_NCACTIVATE, 1, 0);
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND GetActiveWindow() { return LiveOf(&SState::active); }

BOOL SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  SetActiveWindow(window);
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.foreground = TopLevelOf(state, window);
  return 1;
}

HWND GetForegroundWindow() { return LiveOf(&SState::foreground); }

BOOL EnableWindow(HWND window, BOOL enable) {
  SState& state = WindowState();
  bool wasDisabled = false;
  bool loseFocus = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return 0;
    wasDisabled = (record->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) return wasDisabled;
    record->style = enable ? (record->style & ~WS_DISABLED) : (record->style | WS_DISABLED);
    loseFocus = !enable && state.focus == window;
  }
  if (loseFocus) SetFocus(nullptr);
  SendMessageA(window, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record && !(record->style & WS_DISABLED);
}

HWND SetCapture(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND old = LiveWindow(state, state.capture);
  state.capture = LiveWindow(state, window);
  return old;
}

BOOL ReleaseCapture() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.capture = nullptr;
  return 1;
}

HWND GetCapture() { return LiveOf(&SState::capture); }

int16_t GetKeyState(int virtualKey) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  uint8_t key = state.keys[virtualKey & 0xFF];
  return static_cast<int16_t>(((key & 0x80) ? 0xFF80 : 0) | (key & 0x01));
}

BOOL SetCursorPos(int x, int y) {
  Platform::SMonitorRect screen = Platform::GetMonitorRect();
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  // The cursor never leaves the screen.
  state.cursor.x = std::min(std::max(x, screen.left), screen.right - 1);
  state.cursor.y = std::min(std::max(y, screen.top), screen.bottom - 1);
  return 1;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  *point = state.cursor;
  return 1;
}

HCURSOR LoadCursorA(void* instance, const char* name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  uintptr_t number = reinterpret_cast<uintptr_t>(name);
  for (HCURSOR__& cursor : g_systemCursors) {
    if (cursor.number == number) return &cursor;
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  auto* old = static_cast<HCURSOR>(state.cursorShown);
  state.cursorShown = cursor;
  return old;
}

HCURSOR GetCursor() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  return static_cast<HCURSOR>(state.cursorShown);
}

BOOL DestroyCursor(HCURSOR) { return 1; }

namespace Platform {

void SetKeyState(int virtualKey, bool down) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  SetKey(state, virtualKey, down);
}

bool PostKeyInput(UINT message, int virtualKey, bool repeat) {
  HWND target = nullptr;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    target = LiveWindow(state, state.focus);
    if (!target) target = LiveWindow(state, state.active);
    if (!target) target = LiveWindow(state, state.capture);
  }
  if (!target) return false;
  bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  uint32_t flags = 1;
  if (repeat || up) flags |= 1u << 30;
  if (up) flags |= 1u << 31;
  return PostMessageA(target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(flags)) != 0;
}

bool PostMouseInput(HWND window, UINT message, POINT screenPoint, WPARAM keys) {
  HWND target = nullptr;
  POINT client{};
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    target = LiveWindow(state, state.capture);
    if (!target) target = LiveWindow(state, window);
    if (!target) return false;
    POINT origin = Platform::internal::ClientOrigin(state, target);
    client = POINT{screenPoint.x - origin.x, screenPoint.y - origin.y};
    state.cursor = screenPoint;
  }
  return PostMessageA(target, message, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y))) != 0;
}

void ActivateApplication(bool active) {
  EnumThreadWindows(
      0,
      [](HWND window, LPARAM data) -> BOOL {
        SendMessageA(window, WM_ACTIVATEAPP, static_cast<WPARAM>(data), 0);
        return 1;
      },
      active ? 1 : 0);
}

void ResetInput() {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.focus = state.active = state.foreground = state.capture = nullptr;
  for (uint8_t& key : state.keys) key = 0;
  state.cursor = POINT{0, 0};
  state.cursorShown = nullptr;
}

}  // namespace Platform
