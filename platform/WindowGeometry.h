// platform/WindowGeometry.h: the window stand-in's geometry: rectangles, client areas, show
// states, invalid areas and painting, window device contexts and the fixed system metrics.
// The frame of a window follows from its styles with fixed widths (caption 23, sizing frame 8,
// dialog frame 3, border 1, client edge 2, menu bar 20 pixels), so the same styles always give
// the same client area. A window's device context is a memory device context at the
// pseudo-screen's 96 pixels per inch; what is painted on it is not kept.
#pragma once

#include "platform/Window.h"

struct HDC__;
typedef HDC__* HDC;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

/// The lParam of WM_GETMINMAXINFO.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

/// The client area, with its origin at 0, 0.
BOOL GetClientRect(HWND window, RECT* rect);
/// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
/// Converts points from one window's client coordinates to another's (null: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
/// The rectangle in the parent's client coordinates for a child, screen coordinates otherwise.
/// Sends WM_MOVE, and WM_SIZE (SIZE_RESTORED) when the size changed.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
/// SW_HIDE, SW_SHOW and the others; minimising and maximising send WM_SIZE with
/// SIZE_MINIMIZED or SIZE_MAXIMIZED (a maximised window covers the work area), restoring sends
/// SIZE_RESTORED. Answers whether the window was visible.
BOOL ShowWindow(HWND window, int command);
/// The window and all its parents carry WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsIconic(HWND window);
/// The window rectangle that gives a client area of `rect`, for the styles.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

/// Adds the rectangle (null: the whole client area) to the invalid area. A visible window with
/// an invalid area gets WM_PAINT when its queue holds nothing else.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
/// Removes the rectangle (null: everything) from the invalid area.
BOOL ValidateRect(HWND window, const RECT* rect);
/// False when nothing is invalid; the bounds of the invalid area otherwise.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
/// Sends WM_PAINT at once when something is invalid.
BOOL UpdateWindow(HWND window);
/// A device context for the invalid area, which becomes valid.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
/// A device context of the window (null: the screen); give it back with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC hdc);

/// The fixed metrics of the pseudo-screen (1920 x 1080, drag rectangle 4 x 4, double-click
/// rectangle 4 x 4, scroll bars 17); 0 for an index it does not know.
int GetSystemMetrics(int index);
/// 500 ms.
UINT GetDoubleClickTime();

namespace Platform {

/// Replaces one metric until ResetSystemMetrics (tests of callers that read metrics).
void SetSystemMetric(int index, int value);
void ResetSystemMetrics();

}  // namespace Platform
