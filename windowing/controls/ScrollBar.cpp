// windowing/controls/ScrollBar.cpp: scroll bars.

#include "windowing/controls/ScrollBar.h"

#include "platform/Controls.h"
#include "platform/WindowGeometry.h"

namespace Ulvo {

// Drives a native scroll bar through SCROLLINFO messages and turns its scroll notifications into
// events. The mask names the fields a call sets, so range and position are set separately.
// HandleMessage sends the kind of step with a snapshot of the state but does not move the thumb; a
// handler does that with SetPosition.
void CScrollBarOSControl::SetRange(int32_t minimum, int32_t maximum, int32_t page, bool redraw) const {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, minimum, maximum,
                  static_cast<UINT>(page), 0, 0};
  SendMessageA(GetHandle(), SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LPARAM>(&info));
}

void CScrollBarOSControl::SetPosition(int32_t position, bool redraw) const {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
  SendMessageA(GetHandle(), SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LPARAM>(&info));
}

CScrollInfo CScrollBarOSControl::GetScrollInfo() const {
  // The structure size and mask must be set before the query. The remaining fields start at zero,
  // which is what the caller sees if nothing fills them.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
  SendMessageA(GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return CScrollInfo{info.nMin, info.nMax, static_cast<int32_t>(info.nPage), info.nPos, info.nTrackPos};
}

CScrollBarControl::CScrollBarControl(CControlList& owner, int32_t id) : CControl(owner, id, SUnbound{}) {
  AttachToItem();
}

CScrollBarControl::CScrollBarControl(CControlList& owner, int32_t id, const CScrollBarGeometry& geometry)
    : CControl(owner, id, SUnbound{}) {
  // Adding 2 turns orientations 0 to 3 into the SBS_ alignment bits plus the vertical bit: 1 gives
  // 3, vertical and left-aligned, and 2 gives 4, horizontal and bottom-aligned. Other values give
  // a plain horizontal bar.
  DWORD orientation = geometry.orientation >= 0 && geometry.orientation <= 3
                          ? static_cast<DWORD>(geometry.orientation + 2)
                          : 0;
  CreateChild("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | orientation, geometry.left, geometry.top,
              geometry.right - geometry.left, geometry.bottom - geometry.top);
  // With no page the thumb can reach 100; a page of 11 would stop it at 90.
  SetRange(0, 100, 0, true);
}

bool CScrollBarControl::HandleMessage(const SWindowMessage& message) {
  if (message.message != WM_HSCROLL && message.message != WM_VSCROLL) return false;
  int32_t kind = 0;
  switch (LOWORD(message.wParam)) {
    case SB_THUMBTRACK: kind = CScrollCtrlEvent::kThumbTrack; break;
    case SB_THUMBPOSITION: kind = CScrollCtrlEvent::kThumbPosition; break;
    // The left and right codes share the values of up and down, so these cases serve horizontal
    // bars too.
    case SB_LINEUP: kind = CScrollCtrlEvent::kLineUp; break;
    case SB_LINEDOWN: kind = CScrollCtrlEvent::kLineDown; break;
    case SB_PAGEUP: kind = CScrollCtrlEvent::kPageUp; break;
    case SB_PAGEDOWN: kind = CScrollCtrlEvent::kPageDown; break;
    default: return false;
  }
  // While the thumb is dragged, the track position holds the current place in full 32 bits; the
  // message itself carries only 16.
  CScrollCtrlEvent event(this, kind, GetScrollInfo());
  return DispatchEvent(event);
}

int32_t CScrollBarControl::GetHorizontalHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

int32_t CScrollBarControl::GetVerticalWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

}  // namespace Ulvo
