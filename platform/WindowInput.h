// platform/WindowInput.h: the window stand-in's input state: focus, activation, enabling,
// mouse capture, the key state, the cursor and its shapes, and scripted input. There is no
// keyboard or mouse: tests post input messages through Platform::PostKeyInput and
// Platform::PostMouseInput, and GetKeyState follows the input messages as they are taken from
// the queue, as in Windows. Focus and activation are process-wide (one user-interface thread).
#pragma once

#include "platform/Window.h"

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WORD HTCLIENT = 1;

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_ALT = 0x0020;

/// The system cursors, as resource numbers (pass them through MAKEINTRESOURCEA).
inline constexpr uintptr_t IDC_ARROW = 32512;
inline constexpr uintptr_t IDC_IBEAM = 32513;
inline constexpr uintptr_t IDC_WAIT = 32514;
inline constexpr uintptr_t IDC_CROSS = 32515;
inline constexpr uintptr_t IDC_UPARROW = 32516;

/// Sends WM_KILLFOCUS to the old holder and WM_SETFOCUS to the new one, after activating the
/// new one's top-level window; answers the old holder. Null takes the focus away.
HWND SetFocus(HWND window);
HWND GetFocus();
/// WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the window losing activation, then the same
/// (WA_ACTIVE) to the new one; answers the previous active window.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
/// Sets or clears WS_DISABLED and sends WM_ENABLE when that changes; a disabled window loses
/// the focus. Answers whether it was disabled.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

/// Scripted mouse input goes to the capture window while there is one; answers the previous.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

/// Negative while the key is down.
int16_t GetKeyState(int virtualKey);

BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);
/// A system cursor (`instance` null; any unknown number gives null), shared and never
/// destroyed; from a module there are no cursor resources, so the answer is null.
HCURSOR LoadCursorA(void* instance, const char* name);
/// Answers the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
/// True; system cursors stay.
BOOL DestroyCursor(HCURSOR cursor);

namespace Platform {

/// Sets a key down or up directly (modifiers held before the script starts).
void SetKeyState(int virtualKey, bool down);
/// Posts WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP to the focus window (else the
/// active window, else the capture window). A repeat carries bit 30 of lParam (the key was down
/// already), as a held key's messages do. False when there is no window to receive it.
bool PostKeyInput(UINT message, int virtualKey, bool repeat = false);
/// Posts a mouse message for a screen point to the capture window, else to `window`: lParam
/// holds the point in that window's client coordinates (16 bits each), wParam the MK_ flags;
/// the cursor moves to the point. False when there is no window to receive it.
bool PostMouseInput(HWND window, UINT message, POINT screenPoint, WPARAM keys);
/// WM_ACTIVATEAPP with `active` to every top-level window of the calling thread (the user
/// switching to or from another program).
void ActivateApplication(bool active);
/// No focus, active window, capture or keys down; the cursor at 0, 0.
void ResetInput();

}  // namespace Platform
