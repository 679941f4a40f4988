// windowing/windows/BaseWindow.cpp: message routing, placement and saved positions of
// framework windows.

#include "windowing/windows/BaseWindow.h"

#include "windowing/controls/Control.h"
#include "windowing/controls/CtrlEvent.h"
#include "windowing/transfer/TransferStatus.h"
#include "windowing/windows/WindowEvents.h"
#include "graphics/canvas/DC.h"
#include "graphics/fonts/SavedWindowPositions.h"
#include "framework/app/ExecModule.h"
#include "platform/MessageBox.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Routes window messages to commands, controls and the event map, and sizes, places and remembers
// windows. HandleMessage finds a control by the id in the message and passes the message on, or
// answers false when there is no such control, except for the deferred check. The placement
// methods work from the current window rectangle, and RestorePosition goes through PlaceAt. The
// drop hooks report nothing dropped unless a derived class overrides them.
constexpr SEventMapEntry kNoEntries[] = {{0, nullptr, nullptr, nullptr}};
constexpr const char* kBaseWindowProperty = "QXObj_CBaseWindow";

}  // namespace

CBaseWindow::CBaseWindow() : CControlList(nullptr) {
  // The list answers for the window, so it is its own owner.
  SetOwner(this);
}

CBaseWindow::~CBaseWindow() = default;

const SEventMap* CBaseWindow::GetEventMap() const {
  // The map adds no handlers of its own; the lookup continues in CEventTarget's map.
  static const SEventMap map = {CEventTarget::GetEventMap(), kNoEntries};
  return &map;
}

bool CBaseWindow::Close() { return false; }

void CBaseWindow::Update() {}

RStatus CBaseWindow::OnDragEnter(CTransferredData&, const SDragState&) { return S_DropNothing; }
RStatus CBaseWindow::OnDragOver(const SDragState&, uint32_t) { return S_DropNothing; }
RStatus CBaseWindow::OnDragLeave() { return S_DropNothing; }
RStatus CBaseWindow::OnDrop(CTransferredData&, const SDragState&) { return S_DropNothing; }
RStatus CBaseWindow::OnDropFeedback(bool) { return Ok; }

CBaseWindow* CBaseWindow::GetWindow() const { return const_cast<CBaseWindow*>(this); }

bool CBaseWindow::DeliverControlEvent(CCtrlEvent& event) {
  // The event maps directly: a dialog's own dispatch would hand control events back here.
  CEventTarget::DispatchEvent(event);
  // The answer is false whether or not the map had a handler.
  return false;
}

bool CBaseWindow::HandleMessage(const SWindowMessage& message) {
  switch (message.message) {
    case WM_ACTIVATEAPP:
      m_applicationActive = message.wParam != 0;
      return false;
    case WM_HELP: {
      auto* help = reinterpret_cast<const HELPINFO*>(message.lParam);
      CHelpEvent event(help ? static_cast<uint32_t>(help->dwContextId) : 0);
      DispatchEvent(event);
      return true;
    }
    case WM_COMMAND:
      // A zero lParam marks a menu or accelerator command; otherwise it is the handle of the
      // control that sent the notification.
      if (message.lParam == 0) return DoCommand(this, LOWORD(message.wParam), nullptr, nullptr);
      if (CControl* control = FindControl(LOWORD(message.wParam))) return control->HandleMessage(message);
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      auto bar = reinterpret_cast<HWND>(message.lParam);
      // The window's own scroll bars send a null handle, which leaves the message unhandled.
      CControl* control = bar ? FindControl(GetDlgCtrlID(bar)) : nullptr;
      return control && control->HandleMessage(message);
    }
    case WM_APP:
      if (!m_applicationActive) return false;
      // An id without a control still counts as handled; only an inactive application makes the
      // answer false.
      if (CControl* control = FindControl(LOWORD(message.wParam))) control->Validate();
      return true;
    default:
      return false;
  }
}

void CBaseWindow::SetShowState(int state) const {
  if (!IsVisible()) return;
  // Indexed by state, so 2 gives SW_MAXIMIZE; other values change nothing.
  static constexpr int kCommands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  if (state >= 0 && state <= 2) Show(kCommands[state]);
}

int CBaseWindow::GetShowState() const { return IsZoomed() ? 2 : IsIconic() ? 1 : 0; }

void CBaseWindow::BringToFront() const {
  // SW_SHOW would leave a minimised window minimised, so that case needs SW_RESTORE.
  Show(IsIconic() ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(GetHandle());
}

void CBaseWindow::SetClientSize(const CRect& rect) const {
  CRect outer = GetWindowRect();
  CRect client = GetClientRect();
  // The frame keeps its thickness: with a client width of 300 in a 316 wide window, asking for 400
  // gives dw = 100 and a window 416 wide.
  int32_t dw = rect.Width() - client.Width(), dh = rect.Height() - client.Height();
  Move(CRect(outer.left, outer.top, outer.right + dw, outer.bottom + dh), true);
}

void CBaseWindow::PlaceAt(CPoint point, uint32_t flags) const {
  CRect r = GetWindowRect();
  CScreen screen;
  uint32_t mode = flags & 0xF00;
  // This mode ignores the point and the anchors and centres the window in its monitor's work area.
  if (mode == kPlaceCentreOnScreen) {
    SMonitorInfo monitor{};
    GetMonitorInfoForRect(r, monitor);
    CenterRectOnRect(r, monitor.workArea);
    MoveTo(TopLeft(r));
    return;
  }
  // Only the anchor point is constrained here, before the rectangle is built, so the window itself
  // may still reach past the edge.
  if (mode == kPlaceConstrainPoint) {
    CScreen::SPoint p{point.x, point.y};
    screen.ConstrainPoint(p);
    point = CPoint(p.x, p.y);
  }
  int32_t width = r.Width(), height = r.Height();
  uint32_t horizontal = flags & 0xF, vertical = flags & 0xF0;
  // For point (500, 300) and a 200 by 100 window, right and bottom give corner (300, 200), and
  // both centres give (400, 250).
  int32_t left = horizontal == kPlaceLeft ? point.x : horizontal == kPlaceRight ? point.x - width : point.x - width / 2;
  int32_t top = vertical == kPlaceVCentre ? point.y - height / 2 : vertical == kPlaceBottom ? point.y - height : point.y;
  r = CRect(left, top, left + width, top + height);
  if (mode == kPlaceConstrainRect) {
    CScreen::SRect s{r.left, r.top, r.right, r.bottom};
    screen.ConstrainRect(s);
    r = CRect(s.left, s.top, s.right, s.bottom);
  }
  MoveTo(TopLeft(r));
}

void CBaseWindow::SavePosition(const char* name) const { StoreSavedWindowPosition(name, TopLeft(GetWindowRect())); }

void CBaseWindow::RestorePosition(const char* name) const {
  CPoint stored;
  if (LookupSavedWindowPosition(name, stored)) {
    // The flags hold no anchor bits, which means left and top, matching the corner SavePosition
    // stored. Constraining the rectangle matters when the screen layout has changed since.
    PlaceAt(stored, kPlaceConstrainRect);
  } else {
    PlaceAt(CPoint(), kPlaceCentreOnScreen);
  }
}

bool CBaseWindow::VisitApplicationWindows(CVisitor& visitor) {
  class CFilter : public COSWindow::CVisitor {
   public:
    explicit CFilter(CBaseWindow::CVisitor& inner) : m_inner(inner) {}
    bool Visit(COSWindow& window) override {
      // The property must hold a CBaseWindow pointer exactly: with several base classes, a pointer
      // to another base can have a different address, and this cast from void* would not adjust
      // it.
      auto* object = static_cast<CBaseWindow*>(GetPropA(window.GetHandle(), kBaseWindowProperty));
      // Windows without the property are skipped by answering true, which keeps the walk going.
      return !object || m_inner.Visit(*object);
    }

   private:
    CBaseWindow::CVisitor& m_inner;
  } filter(visitor);
  return COSWindow::VisitThreadWindows(filter);
}

}  // namespace Ulvo
