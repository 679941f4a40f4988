// platform/Window.h: display-free stand-in for USER windows and the thread message queue.
// Windows exist only as records (a class, a title, styles, a window procedure and properties);
// nothing is ever shown. Each thread has a queue that any thread may post to; a thread's
// GetMessage waits on it, and the quit request of PostQuitMessage is delivered once the queue
// holds no other message, as in Windows.
//
// Left out on purpose: drawing, input, focus, geometry, parent and child windows, timers, and
// every message the system would send besides create and destroy.
#pragma once

#include <cstdint>

#include "platform/GdiTypes.h"
#include "platform/WinTypes.h"

struct HWND__;
typedef HWND__* HWND;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  ///< the tick count when it was posted
  POINT pt;
};

/// The fields of a window class that the stand-in keeps; the others must be 0.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  void* hInstance;
  void* hIcon;
  void* hCursor;
  void* hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

/// The lParam of WM_CREATE.
struct CREATESTRUCTA {
  void* lpCreateParams;
  void* hInstance;
  void* hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

/// A class per name and module; 0, with the last error 1410, when it is registered already.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(const char* className, void* instance);

/// Makes the window record and sends it WM_CREATE (before this returns); a procedure that
/// answers -1 to it makes the creation fail (null). Null, with the last error 1407, for a class
/// not registered with that module.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, void* instance, void* param);
/// Sends WM_DESTROY, then forgets the window, its properties and the messages queued for it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
/// The title, cut to size - 1 bytes; answers the length copied.
int GetWindowTextA(HWND window, char* text, int size);
/// GWL_STYLE or GWL_EXSTYLE; 0 for anything else.
LONG GetWindowLongA(HWND window, int index);

BOOL SetPropA(HWND window, const char* name, void* data);
/// Null when the window has no such property.
void* GetPropA(HWND window, const char* name);
/// Removes the property and answers its data.
void* RemovePropA(HWND window, const char* name);

/// Calls the window's procedure at once; 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Does nothing and answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Queues the message on the queue of the window's thread (a null window: the calling thread's
/// queue, as a thread message); false for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Asks the calling thread's loop to end with WM_QUIT carrying `exitCode`.
void PostQuitMessage(int exitCode);
/// Takes the first queued message that matches (a null window and a 0-0 range match every
/// message) without waiting; false when there is none. WM_QUIT comes once nothing else is queued.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
/// Waits for a message: 0 for WM_QUIT, 1 otherwise.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
/// Waits until the calling thread's queue holds a message or a quit request.
BOOL WaitMessage();
/// Calls the procedure of the message's window; 0 for a thread message or a window that no
/// longer exists.
LRESULT DispatchMessageA(const MSG* message);

namespace Platform {

/// Empties the calling thread's queue and drops its quit request (tests start from nothing).
void ResetMessageQueue();

}  // namespace Platform
