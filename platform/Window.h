// platform/Window.h: display-free stand-in for USER windows and the thread message queue.
// Windows exist only as records (a class, a title, styles, a procedure, a parent, an identifier,
// a rectangle and properties); nothing is ever shown. Each thread has a queue that any thread
// may post to; a thread's GetMessage waits on it. As in Windows, a taken message comes from the
// posted messages first, then the quit request, then paint requests, then due timers.
// Geometry and show states are in WindowGeometry.h; focus, activation, capture, keys, cursors
// and scripted input in WindowInput.h.
//
// Left out on purpose: drawing on a screen, real input, hit testing, z-order changes, and the
// many messages the system would send besides those the stand-ins document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/GdiTypes.h"
#include "platform/WinTypes.h"

struct HWND__;
typedef HWND__* HWND;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef WORD ATOM;
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM data);
typedef BOOL (*PROPENUMPROCEXA)(HWND window, char* name, void* data, ULONG_PTR parameter);

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(low) | static_cast<WPARAM>(high) << 16; }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16);
}
/// A resource number in the place of a name.
inline const char* MAKEINTRESOURCEA(uintptr_t number) { return reinterpret_cast<const char*>(number & 0xFFFF); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSELAST = 0x020E;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000u;
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_MINIMIZE = 0x20000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_DISABLED = 0x08000000u;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_HSCROLL = 0x00100000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001u;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010u;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100u;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200u;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  ///< the tick count when it was posted
  POINT pt;    ///< the cursor's screen position then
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

/// The extended class record (80 bytes); the stand-in keeps what WNDCLASSA keeps.
struct WNDCLASSEXA {
  UINT cbSize;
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
  void* hIconSm;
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
/// 0 also when cbSize is not the record's size.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(const char* className, void* instance);

/// Makes the window record and sends it WM_CREATE (before this returns); a procedure that
/// answers -1 to it makes the creation fail (null). Null, with the last error 1407, for a class
/// registered neither with that module nor by the system. With WS_CHILD, `parent` is the parent
/// and `menu` the child identifier; otherwise `parent` is the owner. CW_USEDEFAULT gives 0.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, void* instance, void* param);
/// Sends WM_DESTROY, destroys the children and the owned windows, then forgets the window, its
/// properties, its timers and the messages queued for it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
/// The title, cut to size - 1 bytes; answers the length copied.
int GetWindowTextA(HWND window, char* text, int size);
int GetWindowTextLengthA(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
/// The class name, cut to size - 1 bytes; 0 for no window.
int GetClassNameA(HWND window, char* name, int size);
/// GWL_STYLE or GWL_EXSTYLE; 0 for anything else.
LONG GetWindowLongA(HWND window, int index);
/// GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_HWNDPARENT, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA.
LONG_PTR GetWindowLongPtrA(HWND window, int index);
/// Answers the previous value; 0 for an index it does not keep (GWLP_HWNDPARENT is read-only).
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// A child's parent, or the owner of a top-level window; null for none.
HWND GetParent(HWND window);
/// True when `child` lies below `parent` in the tree of child windows.
BOOL IsChild(HWND parent, HWND child);
/// The first direct child with that identifier.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
/// Every descendant, depth first in creation order, until the callback answers false.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data);
/// The top-level windows of the thread (0: the calling thread) in creation order.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM data);
/// A small number naming the calling thread, the same for the thread's whole life.
DWORD GetCurrentThreadId();
/// The thread that created the window; 0 for no window.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

BOOL SetPropA(HWND window, const char* name, void* data);
/// Null when the window has no such property.
void* GetPropA(HWND window, const char* name);
/// Removes the property and answers its data.
void* RemovePropA(HWND window, const char* name);
/// Every property, oldest first, until the callback answers false (it may remove the property
/// it was handed); -1 when there is none.
int EnumPropsExA(HWND window, PROPENUMPROCEXA callback, ULONG_PTR parameter);

/// Calls the window's procedure at once; 0 for a window that does not exist.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// WM_CLOSE destroys the window; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH work on the title;
/// everything else answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Queues the message on the queue of the window's thread (a null window: the calling thread's
/// queue, as a thread message); false for a window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Asks the calling thread's loop to end with WM_QUIT carrying `exitCode`.
void PostQuitMessage(int exitCode);
/// Takes the first queued message that matches (a null window and a 0-0 range match every
/// message) without waiting; false when there is none.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
/// Waits for a message: 0 for WM_QUIT, 1 otherwise.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
/// Waits until the calling thread's queue holds a message, a quit request or a due timer.
BOOL WaitMessage();
/// Calls the procedure of the message's window; 0 for a thread message or a window that no
/// longer exists.
LRESULT DispatchMessageA(const MSG* message);
/// Nothing to translate without a keyboard layout: answers false.
BOOL TranslateMessage(const MSG* message);
/// Time and screen point of the message the calling thread took last.
LONG GetMessageTime();
DWORD GetMessagePos();

/// Queues WM_TIMER for the window every `elapse` ms (at least 1), generated when the queue
/// holds nothing else; the same identifier replaces the timer. Answers the identifier, or 0
/// without a window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, void* procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

namespace Platform {

/// Empties the calling thread's queue and drops its quit request and timers (tests start from
/// nothing).
void ResetMessageQueue();
/// How many windows exist (leak checks in tests).
size_t GetLiveWindowCount();

}  // namespace Platform
