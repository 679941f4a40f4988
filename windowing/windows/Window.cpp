// windowing/windows/Window.cpp: window classes, window creation and the toolkit's window
// procedure.

#include "windowing/windows/Window.h"

#include "windowing/menus/Menu.h"
#include "windowing/mouse/MouseEvent.h"
#include "windowing/windows/PaintCanvas.h"
#include "windowing/windows/WindowEvents.h"
#include "framework/app/ExecModule.h"
#include "platform/Kernel.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Registers window classes, creates top-level windows and turns their messages into events and
// virtual hooks. Creation passes the object to the window, and WM_CREATE stores it in a property,
// through which later messages reach it. WM_DESTROY or the destructor, whichever comes first, cuts
// that link again. A process-wide count of application windows goes up at WM_CREATE and down when
// the link is cut, and the module is asked to quit when it reaches zero. A window keeps a pointer
// to its class, which must therefore outlive it.
constexpr SEventMapEntry kNoEntries[] = {{0, nullptr, nullptr, nullptr}};

int32_t g_applicationWindows = 0;

void ApplicationWindowGone() {
  // Only the step from 1 to 0 asks for the quit: with two windows, the first to go leaves 1 and
  // nothing happens. The first test keeps the count from falling below zero.
  if (g_applicationWindows > 0 && --g_applicationWindows == 0) {
    if (CExecModule* module = GetExecModule()) module->RequestQuit();
  }
}

DWORD StyleFor(const SWindowStyle& style, DWORD& exStyle) {
  DWORD windowStyle = WS_OVERLAPPEDWINDOW;
  exStyle = 0;
  if (style.kind == kWindowTool) {
    windowStyle = WS_SYSMENU;
    exStyle = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  } else if (style.kind == kWindowPopup) {
    windowStyle = WS_POPUP | WS_BORDER;
  }
  if (style.flags & kWindowAcceptsFiles) exStyle |= WS_EX_ACCEPTFILES;
  // This matters only for overlapped windows, since the tool and popup styles set above contain
  // neither bit.
  if (style.flags & kWindowFixedSize) windowStyle &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  return windowStyle;
}

}  // namespace

CWindowClass::CWindowClass(const char* name, const SWindowStyle& style) : m_name(name), m_style(style) {
  WNDCLASSEXA record{};
  record.cbSize = sizeof record;
  record.lpfnWndProc = &CWindow::WindowProcedure;
  record.hInstance = Platform::GetMainModuleHandle();
  record.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
  // Points into m_name, which the initialiser list has already filled.
  record.lpszClassName = m_name.GetText();
  m_atom = RegisterClassExA(&record);
  if (style.menuBarId != 0) m_menuBar = std::make_unique<CMenuBar>(style.menuBarId, style.menuSource);
}

CWindowClass::~CWindowClass() {
  if (m_atom) UnregisterClassA(m_name.GetText(), Platform::GetMainModuleHandle());
}

// Covers an object that ends while its window still exists. After WM_DESTROY the handle is null,
// so this returns early and the window is not counted down twice.
CWindow::~CWindow() {
  HWND window = GetHandle();
  if (!window || !IsWindow(window)) return;
  // The object is going: the window must not reach it any more, and has no other owner.
  RemovePropA(window, kWindowObjectProperty);
  // With the property gone, the WM_DESTROY that follows goes to DefWindowProcA and not to
  // OnMessage, so the count has to be lowered here.
  if (m_placement.flags & kPlacementApplicationWindow) ApplicationWindowGone();
  SetHandle(nullptr, false);
  DestroyWindow(window);
}

// The map adds no entries of its own and links to the base map, so a derived class that chains to
// this one still reaches the base handlers.
const SEventMap* CWindow::GetEventMap() const {
  static const SEventMap map = {CBaseWindow::GetEventMap(), kNoEntries};
  return &map;
}

// Tries the window's own event map, then the command handler, then the module, and stops at the
// first that takes the command. The result is false when none does or there is no module.
bool CWindow::DispatchCommand(CCommandEvent& event) {
  if (CEventTarget::DispatchCommand(event)) return true;
  if (CEventTarget* handler = GetCommandHandler(); handler && handler->DispatchCommand(event)) return true;
  CExecModule* module = GetExecModule();
  return module && module->DispatchCommand(event);
}

// Dispatches no CCloseEvent, so handlers cannot refuse here; they are asked only at WM_CLOSE.
bool CWindow::Close() {
  Destroy();
  return true;
}

void CWindow::Update() { UpdateWindow(GetHandle()); }

void CWindow::OnMouseDown(CMouseEvent&) {}
void CWindow::OnMouseMove(CMouseEvent&) {}
void CWindow::OnPaint(COSPaintCanvas&) {}

bool CWindow::Create(const CWindowClass& windowClass, const SWindowPlacement& placement, const SWindowRect& rect,
                     const char* title) {
  // Both fields must be set before CreateWindowExA, because WM_CREATE arrives during that call and
  // OnMessage reads them.
  m_class = &windowClass;
  m_placement = placement;
  DWORD exStyle = 0;
  DWORD style = StyleFor(windowClass.GetStyle(), exStyle);
  int32_t x = rect.x, y = rect.y, width = rect.width, height = rect.height;
  RECT r{x, y, x + width, y + height};
  // Only a window that gets a menu bar has one above its client area.
  CMenuBar* bar = windowClass.GetMenuBar();
  bool hasMenu = windowClass.GetStyle().kind == kWindowOverlapped && bar;
  AdjustWindowRectEx(&r, style, hasMenu ? 1 : 0, exStyle);
  // Suppose the frame adds 8 at the left, right and bottom and 31 at the top. A request for 300 by
  // 200 at (100, 100) adjusts to (92, 69) to (408, 308). Without the client position flag it moves
  // to (100, 100) to (416, 339), keeping the outer size.
  if (!(placement.flags & kPlacementClientPosition)) {
    r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
  }
  // Without the client size flag, the requested size is that of the whole window. This comes after
  // the position step because it measures from the final left and top.
  if (!(placement.flags & kPlacementClientSize)) {
    r.right = r.left + width;
    r.bottom = r.top + height;
  }
  HWND window = CreateWindowExA(exStyle, windowClass.GetName(), title, style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, Platform::GetMainModuleHandle(), this);
  if (!window) return false;
  if (hasMenu) SetMenu(window, bar->GetHandle());
  if (placement.flags & kPlacementShow) Show(SW_SHOW);
  return true;
}

int32_t CWindow::GetApplicationWindowCount() { return g_applicationWindows; }

LRESULT CWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // The last argument of CreateWindowExA arrives here. Messages sent before WM_CREATE find no
    // property and get the default handling.
    SetPropA(window, kWindowObjectProperty, create ? create->lpCreateParams : nullptr);
  }
  auto* object = static_cast<CWindow*>(GetPropA(window, kWindowObjectProperty));
  if (!object) return DefWindowProcA(window, message, wParam, lParam);
  return object->OnMessage(SWindowMessage{window, message, wParam, lParam});
}

LRESULT CWindow::OnMessage(const SWindowMessage& m) {
  // A message taken here skips everything below, including the bookkeeping for WM_CREATE and
  // WM_DESTROY.
  if (HandleMessage(m)) return 0;
  const uint32_t classFlags = m_class ? m_class->GetStyle().flags : 0;
  CMenuBar* bar = m_class ? m_class->GetMenuBar() : nullptr;
  switch (m.message) {
    case WM_CREATE: {
      // The handle is set before the event, so that handlers can already use the window.
      SetHandle(m.window, false);
      if (m_placement.flags & kPlacementApplicationWindow) ++g_applicationWindows;
      CEvent created(kEventCreated);
      DispatchEvent(created);
      return 0;
    }
    case WM_DESTROY: {
      CEvent destroyed(kEventDestroyed);
      // Handlers run while the handle and the property are still in place; both are cleared only
      // afterwards.
      DispatchEvent(destroyed);
      RemovePropA(m.window, kWindowObjectProperty);
      SetHandle(nullptr, false);
      if (m_placement.flags & kPlacementApplicationWindow) ApplicationWindowGone();
      return 0;
    }
    case WM_SIZE:
      // Lets through restored, minimized and maximized; the higher values report changes to other
      // windows.
      if (m.wParam <= SIZE_MAXIMIZED) {
        CEvent resized(kEventResized);
        DispatchEvent(resized);
      }
      return DefWindowProcA(m.window, m.message, m.wParam, m.lParam);
    case WM_ACTIVATE:
      // The high word holds the minimized state, so only the low word is compared.
      if (LOWORD(m.wParam) != WA_INACTIVE) {
        SetActive(true);
        if (bar) bar->UpdateMenuBar(*this);
        CActivateEvent activate;
        DispatchEvent(activate);
        // Read after the dispatch, so that a handler has had its chance to clear the flag.
        if (activate.mayTakeFocus) SetFocusTarget(this);
      } else {
        SetActive(false);
        CEvent deactivated(kEventDeactivated);
        DispatchEvent(deactivated);
      }
      return 0;
    case WM_PAINT:
      // With no invalid area there is nothing to paint, and the default handling takes the
      // message.
      if (!GetUpdateRect(m.window, nullptr, 0)) break;
      {
        // The inner block ends the canvas, and with it the painting session, before the procedure
        // returns.
        COSPaintCanvas canvas(m.window);
        OnPaint(canvas);
      }
      return 0;
    case WM_CLOSE: {
      CCloseEvent close;
      DispatchEvent(close);
      if (!close.mayClose) return 0;
      // The default handling destroys the window, which then leads to WM_DESTROY.
      break;
    }
    case WM_SETCURSOR: {
      if (LOWORD(m.lParam) != HTCLIENT) break;
      POINT p{};
      GetCursorPos(&p);
      CGetCursorEvent event(ScreenToClient(CPoint(p.x, p.y)));
      DispatchEvent(event);
      // Without a cursor from a handler, the default handling shows the arrow of the window class.
      if (!event.cursor) break;
      SetCursor(event.cursor);
      return 1;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam);
      if ((classFlags & kWindowFixedSize) || !info) break;
      CRect outer = GetWindowRect(), client = GetClientRect();
      // The system's limits are for the whole window and the event's for the client area. With an
      // outer size of 316 by 239 and a client area of 300 by 200, the frame is 16 by 39, so a
      // handler's minimum of 200 by 100 is stored as 216 by 139.
      CPoint frame(outer.Width() - client.Width(), outer.Height() - client.Height());
      CGetSizeLimitsEvent limits(CPoint(info->ptMinTrackSize.x, info->ptMinTrackSize.y) - frame,
                                 CPoint(info->ptMaxTrackSize.x, info->ptMaxTrackSize.y) - frame);
      DispatchEvent(limits);
      info->ptMinTrackSize = POINT{limits.minimum.x + frame.x, limits.minimum.y + frame.y};
      info->ptMaxTrackSize = POINT{limits.maximum.x + frame.x, limits.maximum.y + frame.y};
      return 0;
    }
    // Returning 1 lets the deactivation proceed but skips the default handling, which would redraw
    // the caption as inactive.
    case WM_NCACTIVATE:
      // A tool window keeps its active look.
      if (m_class && m_class->GetStyle().kind == kWindowTool && m.wParam == 0) return 1;
      break;
    case WM_INITMENUPOPUP:
      if (bar) {
        // Items are refreshed just before the popup opens; a popup that does not belong to the
        // menu bar is left alone.
        if (CMenu* popup = bar->FindSubMenu(reinterpret_cast<HMENU>(m.wParam))) popup->UpdateItems(*this);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      CMouseEvent event(kEventMouseDown, m);
      OnMouseDown(event);
      return 0;
    }
    case WM_MOUSEMOVE: {
      CMouseEvent event(kEventMouseMove, m);
      OnMouseMove(event);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(m.window, m.message, m.wParam, m.lParam);
}

}  // namespace Ulvo
