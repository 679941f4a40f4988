// platform/internal/WindowState.h: the records behind the window stand-in, shared by its files
// (records and tree, queue and timers, geometry, input). One lock guards all of them; window
// procedures are always called with the lock released, because they call back in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Window.h"

struct HWND__ {
  std::string className;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC procedure = nullptr;
  void* instance = nullptr;
  std::thread::id owner;
  DWORD threadId = 0;
  /// A child's parent, or the owner of a top-level window.
  HWND parent = nullptr;
  /// Child windows in creation order.
  std::vector<HWND> children;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  void* menu = nullptr;
  int menuDraws = 0;
  /// Screen coordinates for a top-level window, the parent's client coordinates for a child.
  RECT rect{};
  /// The rectangle a minimised or maximised window goes back to.
  RECT restoreRect{};
  bool hasUpdate = false;
  RECT update{};
  /// One WM_PAINT is generated per invalidation, so that a procedure that never validates
  /// cannot keep a loop busy for ever.
  bool paintPending = false;
  std::vector<std::pair<std::string, void*>> properties;
};

namespace Platform::internal {

struct SWindowClass {
  std::string name;
  void* instance = nullptr;
  WNDPROC procedure = nullptr;
  /// A system class (the controls, the dialog class) serves every module.
  bool system = false;
};

struct STimer {
  HWND window;
  UINT_PTR id;
  uint32_t elapse;
  uint32_t due;
};

struct SQueue {
  std::deque<MSG> messages;
  bool quitRequested = false;
  int quitCode = 0;
  std::vector<STimer> timers;
  /// Time and screen point of the message taken last.
  DWORD lastTime = 0;
  POINT lastPoint{0, 0};
};

struct SState {
  std::mutex lock;
  std::condition_variable posted;
  std::vector<SWindowClass> classes;
  std::unordered_set<HWND> windows;
  /// Top-level windows in creation order, for enumeration.
  std::vector<HWND> topLevel;
  std::map<std::thread::id, SQueue> queues;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  uint8_t keys[256] = {};
  POINT cursor{0, 0};
  void* cursorShown = nullptr;
};

SState& WindowState();
/// A class that serves every module (controls, dialogs); 0 when it exists already.
ATOM RegisterSystemClass(const char* name, WNDPROC procedure);
/// Registers the control and dialog classes; the first window creation calls it once.
void RegisterStandardClasses();

/// The record when the handle names a live window; the lock is held.
inline HWND__* LiveWindow(SState& state, HWND window) {
  return window && state.windows.count(window) ? window : nullptr;
}

/// Left, top, right and bottom widths of the frame the styles give a window.
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu);
/// The screen position of the window's client origin; the lock is held.
POINT ClientOrigin(SState& state, const HWND__* record);
/// Forgets the window in the input state (focus, capture, timers ...); the lock is held.
void ForgetWindowInput(SState& state, HWND window);
/// Updates the key state for an input message being taken from the queue; the lock is held.
void NoteInputMessage(SState& state, const MSG& message);
/// The window and all its parents carry WS_VISIBLE; the lock is held.
bool IsShown(SState& state, const HWND__* record);

}  // namespace Platform::internal
