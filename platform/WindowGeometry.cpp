// platform/WindowGeometry.cpp: window rectangles and frames, coordinate conversion, show
// states, invalid areas, painting and window device contexts, and the fixed system metrics.

#include "platform/WindowGeometry.h"

#include <algorithm>
#include <map>

#include "platform/Gdi.h"
#include "platform/Monitor.h"
#include "platform/internal/WindowState.h"

using Platform::internal::LiveWindow;
using Platform::internal::SState;
using Platform::internal::WindowState;

namespace {

// Overridden metric values by index, with the mutex that guards them. An index without an entry
// falls back to DefaultMetric.
struct SMetrics {
  std::mutex lock;
  std::map<int, int> overrides;
};

// A function-local static is built on first use and its construction is thread-safe, so a metric
// can be read even during static initialisation elsewhere.
SMetrics& Metrics() {
  static SMetrics metrics;
  return metrics;
}

// Runs with the metrics lock held by GetSystemMetrics, so it must not call GetSystemMetrics
// itself. The screen size is worked out from the monitor rectangle on each call; the rest are
// constants.
int DefaultMetric(int index) {
  Platform::SMonitorRect screen = Platform::GetMonitorRect();
  switch (index) {
    case SM_CXSCREEN: return screen.right - screen.left;
    case SM_CYSCREEN: return screen.bottom - screen.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CYMENU: return 20;
    case SM_CXFRAME:
    case SM_CYFRAME: return 8;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYSMCAPTION: return 17;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
  }
}

void Offset(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// The caller holds the window state lock. For a child, `menu` carries the identifier rather than a
// menu, so it must not add a menu bar to the insets. A 200 x 100 window with WS_OVERLAPPEDWINDOW
// and no menu has insets 8, 31, 8, 8 and so a client area of 184 x 61.
RECT ClientRectOf(const HWND__* record) {
  RECT insets = Platform::internal::FrameInsets(record->style, record->exStyle,
                                                record->menu != nullptr && !(record->style & WS_CHILD));
  // A window smaller than its own frame gets an empty client area instead of a negative one.
  int width = std::max(0, record->rect.right - record->rect.left - insets.left - insets.right);
  int height = std::max(0, record->rect.bottom - record->rect.top - insets.top - insets.bottom);
  return RECT{0, 0, width, height};
}

// Grows `into` to the bounds of both rectangles. It has no notion of an empty `into`: a zeroed one
// would pull the result to 0, 0, so callers must know that it already holds an area.
void Unite(RECT& into, const RECT& r) {
  into.left = std::min(into.left, r.left);
  into.top = std::min(into.top, r.top);
  into.right = std::max(into.right, r.right);
  into.bottom = std::max(into.bottom, r.bottom);
}

/// Sends the size message after the lock is released.
void SendSize(HWND window, WPARAM kind) {
  // GetClientRect takes the state lock itself and std::mutex is not recursive, so calling this
  // under that lock would deadlock. The zeroed rectangle covers a window that has gone by now, for
  // which GetClientRect writes nothing.
  RECT client{};
  GetClientRect(window, &client);
  SendMessageA(window, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

}  // namespace

namespace Platform::internal {

// Answers the thickness of each side as a RECT, not a position. The frame kinds exclude each other
// and the widest wins, while the client edge adds to whichever was chosen. It takes the metrics
// lock, often while the caller holds the window state lock, so code holding the metrics lock must
// not ask for the state lock.
RECT FrameInsets(DWORD style, DWORD exStyle, bool hasMenu) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    // One CX metric serves all four sides, so overriding the matching CY metric leaves the insets
    // unchanged.
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  int top = frame;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain "not zero"
  // test would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  if (hasMenu) top += GetSystemMetrics(SM_CYMENU);
  return RECT{frame, top, frame, frame};
}

// Needs the state lock held. It walks from the window up through its parents, adding each one's
// position and insets, and stops at the first window without WS_CHILD because its rectangle is
// already in screen coordinates. A frameless child at 10, 20 in a WS_OVERLAPPEDWINDOW parent at
// 100, 100 without a menu gives 10 + 100 + 8 = 118 and 20 + 100 + 31 = 151. A null record gives 0,
// 0.
POINT ClientOrigin(SState& state, const HWND__* record) {
  POINT origin{0, 0};
  for (const HWND__* r = record; r; r = (r->style & WS_CHILD) ? LiveWindow(state, r->parent) : nullptr) {
    RECT insets = FrameInsets(r->style, r->exStyle, r->menu != nullptr && !(r->style & WS_CHILD));
    origin.x += r->rect.left + insets.left;
    origin.y += r->rect.top + insets.top;
  }
  return origin;
}

// Takes the same path up as ClientOrigin, under the same lock. An owner's visibility does not
// count, since the walk stops at a top-level window.
bool IsShown(SState& state, const HWND__* record) {
  for (const HWND__* r = record; r; r = (r->style & WS_CHILD) ? LiveWindow(state, r->parent) : nullptr) {
    if (!(r->style & WS_VISIBLE)) return false;
  }
  return true;
}

}  // namespace Platform::internal

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  *rect = ClientRectOf(record);
  return 1;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  *rect = record->rect;
  // A child's stored rectangle is relative to its parent's client area, so the parent's client
  // origin is added, not the child's own.
  if (record->style & WS_CHILD) {
    POINT origin = Platform::internal::ClientOrigin(state, LiveWindow(state, record->parent));
    Offset(*rect, origin.x, origin.y);
  }
  return 1;
}

namespace {

/// Moves the point by the window's client origin, forwards (`sign` 1) or back (-1).
BOOL OffsetByClientOrigin(HWND window, POINT* point, int sign) {
  if (!point) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  POINT origin = Platform::internal::ClientOrigin(state, record);
  point->x += sign * origin.x;
  point->y += sign * origin.y;
  return 1;
}

}  // namespace

BOOL ClientToScreen(HWND window, POINT* point) { return OffsetByClientOrigin(window, point, 1); }

BOOL ScreenToClient(HWND window, POINT* point) { return OffsetByClientOrigin(window, point, -1); }

// Both origins are resolved before a point is touched, so a failure leaves the array as it was.
// With origins 118, 151 and 50, 60 each point moves by 68, 91.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if (!points) return 0;
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  POINT a{0, 0}, b{0, 0};
  if (from) {
    HWND__* record = LiveWindow(state, from);
    if (!record) return 0;
    a = Platform::internal::ClientOrigin(state, record);
  }
  if (to) {
    HWND__* record = LiveWindow(state, to);
    if (!record) return 0;
    b = Platform::internal::ClientOrigin(state, record);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is packed as two 16-bit words, so a negative one must be read back as signed. 0
  // means either failure or that no shift was needed.
  return MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The record is changed under the lock and the messages go out after it is released, because a
// window procedure may call back into functions that take the lock. WM_MOVE is sent even when the
// position is the same.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL /*repaint*/) {
  bool resized = false;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return 0;
    resized = record->rect.right - record->rect.left != width || record->rect.bottom - record->rect.top != height;
    record->rect = RECT{x, y, x + width, y + height};
    // Only a window in its normal state updates the restore rectangle, so ShowWindow can bring
    // back the last normal placement after minimising or maximising.
    if (!(record->style & (WS_MINIMIZE | WS_MAXIMIZE))) record->restoreRect = record->rect;
  }
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (resized) SendSize(window, SIZE_RESTORED);
  return 1;
}

BOOL ShowWindow(HWND window, int command) {
  bool wasVisible = false;
  // -1 stands for "no size message", since SIZE_RESTORED is itself 0.
  int sizeKind = -1;
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return 0;
    wasVisible = (record->style & WS_VISIBLE) != 0;
    bool minimised = record->style & WS_MINIMIZE, maximised = record->style & WS_MAXIMIZE;
    switch (command) {
      case SW_HIDE:
        record->style &= ~WS_VISIBLE;
        break;
      case SW_SHOWNORMAL:
      case SW_RESTORE:
        record->style |= WS_VISIBLE;
        if (minimised || maximised) {
          record->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
          record->rect = record->restoreRect;
          sizeKind = static_cast<int>(SIZE_RESTORED);
        }
        break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
        record->style |= WS_VISIBLE;
        // Minimising changes only the style bits and leaves the rectangle alone, so the WM_SIZE
        // that follows still carries the client size of that rectangle. Repeating the command
        // sends nothing.
        if (!minimised) {
          record->style = (record->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
          sizeKind = static_cast<int>(SIZE_MINIMIZED);
        }
        break;
      case SW_MAXIMIZE:
        record->style |= WS_VISIBLE;
        if (!maximised) {
          record->style = (record->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
          Platform::SMonitorRect area = Platform::GetMonitorWorkArea();
          // `restoreRect` is left untouched here; it is what SW_RESTORE puts back.
          record->rect = RECT{area.left, area.top, area.right, area.bottom};
          sizeKind = static_cast<int>(SIZE_MAXIMIZED);
        }
        break;
      default:
        // SW_SHOW, the other show commands and unknown values only set the visible bit and send no
        // size message.
        record->style |= WS_VISIBLE;
        break;
    }
  }
  if (sizeKind >= 0) SendSize(window, static_cast<WPARAM>(sizeKind));
  // This reports the window's own bit before the call, whatever its parents show; IsWindowVisible
  // is the one that checks them.
  return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND window) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  return record && Platform::internal::IsShown(state, record);
}

BOOL IsZoomed(HWND window) { return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_MAXIMIZE) != 0; }

BOOL IsIconic(HWND window) { return (static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_MINIMIZE) != 0; }

// The reverse of ClientRectOf, as both use FrameInsets. For WS_OVERLAPPEDWINDOW without a menu, 0,
// 0, 184, 61 becomes -8, -31, 192, 69, which is 200 x 100.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return 0;
  RECT insets = Platform::internal::FrameInsets(style, exStyle, menu != 0);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  return 1;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL /*erase*/) {
  SState& state = WindowState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return 0;
    RECT area = rect ? *rect : ClientRectOf(record);
    // `update` means something only while `hasUpdate` is set, so the first area replaces the old
    // value and later ones widen it. Invalidating 0, 0, 10, 10 and then 50, 50, 60, 60 leaves 0,
    // 0, 60, 60.
    if (record->hasUpdate) {
      Unite(record->update, area);
    } else {
      record->update = area;
      record->hasUpdate = true;
    }
    record->paintPending = true;
  }
  // Wakes threads waiting on the queue so that they can notice the pending paint.
  state.posted.notify_all();
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record) return 0;
  // The invalid area is kept as its bounds: only covering them all makes it valid.
  const RECT& u = record->update;
  // A rectangle that covers only part of the bounds changes nothing: with 0, 0, 60, 60 invalid,
  // validating 0, 0, 60, 30 leaves all of it invalid.
  if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
    record->hasUpdate = false;
    record->paintPending = false;
  }
  return 1;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL /*erase*/) {
  SState& state = WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = LiveWindow(state, window);
  if (!record || !record->hasUpdate) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return 0;
  }
  if (rect) *rect = record->update;
  return 1;
}

BOOL UpdateWindow(HWND window) {
  if (!IsWindow(window)) return 0;
  // Sending WM_PAINT does not clear the invalid area; the window procedure has to do so through
  // BeginPaint or ValidateRect, otherwise the area stays invalid. No lock is held during the call,
  // so the procedure can use both.
  if (GetUpdateRect(window, nullptr, 0)) SendMessageA(window, WM_PAINT, 0, 0);
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  {
    SState& state = WindowState();
    std::lock_guard<std::mutex> guard(state.lock);
    HWND__* record = LiveWindow(state, window);
    if (!record) return nullptr;
    // `rcPaint` stays all zero when nothing was invalid. The area is marked valid before painting
    // starts, so an InvalidateRect made while painting counts towards the next paint.
    if (record->hasUpdate) paint->rcPaint = record->update;
    record->hasUpdate = false;
    record->paintPending = false;
  }
  paint->hdc = CreateCompatibleDC(nullptr);
  return paint->hdc;
}

// Deletes the context that BeginPaint created, so each successful BeginPaint needs one EndPaint
// with the same record.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) DeleteDC(paint->hdc);
  return 1;
}

// Each call creates a new memory context that the caller owns until ReleaseDC deletes it.
HDC GetDC(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  return CreateCompatibleDC(nullptr);
}

int ReleaseDC(HWND, HDC hdc) { return hdc && DeleteDC(hdc) ? 1 : 0; }

int GetSystemMetrics(int index) {
  SMetrics& metrics = Metrics();
  std::lock_guard<std::mutex> guard(metrics.lock);
  auto it = metrics.overrides.find(index);
  // An override wins even when its value is 0 or the index is one that DefaultMetric does not
  // know.
  return it != metrics.overrides.end() ? it->second : DefaultMetric(index);
}

UINT GetDoubleClickTime() { return 500; }

namespace Platform {

// Window insets are worked out from the metrics on each call, so a changed frame or caption metric
// also alters the client areas of windows that already exist, without any WM_SIZE.
void SetSystemMetric(int index, int value) {
  SMetrics& metrics = Metrics();
  std::lock_guard<std::mutex> guard(metrics.lock);
  metrics.overrides[index] = value;
}

void ResetSystemMetrics() {
  SMetrics& metrics = Metrics();
  std::lock_guard<std::mutex> guard(metrics.lock);
  metrics.overrides.clear();
}

}  // namespace Platform
