// windowing/mouse/MouseTracker.cpp: the tracking loop.

#include "windowing/mouse/MouseTracker.h"

#include "windowing/mouse/MouseEvent.h"
#include "windowing/windows/BaseWindow.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Runs a private message loop that turns keys, left-button changes, moves and timer ticks into one
// event per call. The capture lasts as long as the tracker object, while the timer is set and
// killed within each TrackNext call.
constexpr UINT_PTR kTimerId = 0;
constexpr UINT kStepMs = 50;

bool IsKeyboardMessage(UINT m) { return m >= WM_KEYDOWN && m <= WM_KEYLAST; }
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MOUSELAST; }

}  // namespace

CMouseTracker::CMouseTracker(CBaseWindow& window, const CRect* constraint)
    : m_window(&window), m_constrained(constraint != nullptr) {
  // Kept in screen coordinates, since the loop compares it with message.pt, which is a screen
  // point.
  if (constraint) m_constraint = window.ClientToScreen(*constraint);
  SetCapture(window.GetHandle());
}

CMouseTracker::~CMouseTracker() { ReleaseCapture(); }

bool CMouseTracker::TrackNext(CMouseEvent& event) {
  HWND window = m_window->GetHandle();
  SetTimer(window, kTimerId, kStepMs, nullptr);
  MSG message{};
  for (;;) {
    if (GetMessageA(&message, window, 0, 0) == 0) {
      KillTimer(window, kTimerId);
      return false;
    }
    UINT m = message.message;
    if (m == WM_KEYDOWN) {
      // Bit 30 says that the key was already down, so auto-repeat makes no steps.
      if (message.lParam & (1 << 30)) continue;
      if (message.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
        KillTimer(window, kTimerId);
        return false;
      }
      break;
    }
    if (m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_TIMER || m == WM_LBUTTONDOWN ||
        m == WM_LBUTTONUP) {
      break;
    }
    if (m == WM_MOUSEMOVE) {
      if (!m_constrained) break;
      CPoint p(message.pt.x, message.pt.y);
      const CRect& r = m_constraint;
      // The right and bottom edges count as outside; a move there puts the cursor back and waits
      // on.
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) break;
      CPoint pinned = PinPointToRect(r, p, false, false);
      SetCursorPos(pinned.x, pinned.y);
      continue;
    }
    // Input not taken above is dropped, so the window's own handlers don't act on it during
    // tracking; other messages, such as painting, are still dispatched.
    if (IsKeyboardMessage(m) || IsMouseMessage(m)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  CPoint client = m_window->ScreenToClient(CPoint(message.pt.x, message.pt.y));
  // The step may be a key or a tick, whose wParam carries no button flags, so the key state is
  // asked.
  event = CMouseEvent(0, client, message.time, CMouseEvent::kAlways, GetKeyState(VK_LBUTTON) < 0,
                      GetKeyState(VK_RBUTTON) < 0);
  event.SetModifiers(GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0, GetKeyState(VK_SHIFT) < 0, false);
  KillTimer(window, kTimerId);
  return true;
}

}  // namespace Ulvo
