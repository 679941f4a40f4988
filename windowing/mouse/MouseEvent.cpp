// windowing/mouse/MouseEvent.cpp: mouse events from messages, and the drag and double-click
// metrics.

#include "windowing/mouse/MouseEvent.h"

#include <algorithm>

#include "windowing/windows/WindowMessage.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo {

// Turns mouse messages into events and reads the system's drag and double-click metrics. The
// coordinates are cut from lParam as signed halves, because a captured mouse can be left of or
// above the client area: a low word of 0xFFFB gives x = -5, not 65531. Alt has no flag in wParam,
// so it is asked of the key state.
CMouseEvent::CMouseEvent(uint32_t id, const SWindowMessage& message)
    : CPointEvent(id, static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(message.lParam))),
                  static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(message.lParam))),
                  static_cast<uint32_t>(GetMessageTime())),
      m_modifiers(kAlways),
      m_left((message.wParam & MK_LBUTTON) != 0),
      m_right((message.wParam & MK_RBUTTON) != 0) {
  SetModifiers((message.wParam & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0, (message.wParam & MK_SHIFT) != 0, false);
}

void CMouseEvent::SetModifiers(bool control, bool alt, bool shift, bool fourth) {
  uint8_t bits = kAlways | (control ? kControl : 0) | (alt ? kAlt : 0) | (shift ? kShift : 0) | (fourth ? kFourth : 0);
  // The mask 0xE0 carries bits 5 to 7 over: 0xE3 with only shift down becomes 0xE0 | 0x09 = 0xE9.
  m_modifiers = static_cast<uint8_t>((m_modifiers & 0xE0) | bits);
}

int32_t GetDragThreshold() { return std::min(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)); }

int32_t GetDoubleClickDistance() {
  return std::min(GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK));
}

uint32_t GetDoubleClickInterval() { return GetDoubleClickTime(); }

}  // namespace Ulvo
