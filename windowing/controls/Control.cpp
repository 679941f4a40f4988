// windowing/controls/Control.cpp: the framework side shared by every control kind.

#include "windowing/controls/Control.h"

#include "windowing/controls/ControlList.h"
#include "windowing/windows/BaseWindow.h"
#include "platform/Kernel.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace Ulvo {

// Ties a framework control to its owner list and its native child window. Construction registers
// the control first; the window is then bound from a dialog item or created as a child. Both ways
// take the parent handle from the owner's window, so that window must exist by then. Events go up
// to the list, and destruction takes the control out of it again.
CControl::CControl(CControlList& owner, int32_t id, SUnbound) : m_owner(&owner), m_id(id) { owner.AddControl(this); }

CControl::CControl(CControlList& owner, int32_t id) : CControl(owner, id, SUnbound{}) { AttachToItem(); }

CControl::~CControl() {
  if (m_owner) m_owner->RemoveControl(this);
}

bool CControl::DispatchEvent(CCtrlEvent& event) { return m_owner && m_owner->DispatchControlEvent(event); }

bool CControl::HandleMessage(const SWindowMessage&) { return false; }

CBaseWindow* CControl::GetWindow() const { return m_owner ? m_owner->GetWindow() : nullptr; }

HWND CControl::GetParentHandle() const {
  CBaseWindow* window = GetWindow();
  return window ? window->GetHandle() : nullptr;
}

// GetDlgItem answers null when the parent has no such item, and the control is then left without a
// window.
void CControl::AttachToItem() { SetHandle(::GetDlgItem(GetParentHandle(), m_id), false); }

void CControl::CreateChild(const char* className, const char* text, DWORD style, int x, int y, int width, int height) {
  // A failed creation leaves the control without a window; its operations then act on none.
  SetHandle(nullptr, false);
  // For a child window the menu argument carries the control identifier, which GetDlgItem and
  // WM_COMMAND use later.
  Create(0, className, text, style, x, y, width, height, GetParentHandle(),
         reinterpret_cast<void*>(static_cast<intptr_t>(m_id)), Platform::GetMainModuleHandle(), nullptr);
}

void CControl::SetBounds(const CRect& rect) const { Move(rect, true); }

void CControl::MoveBy(int32_t dx, int32_t dy) const {
  // Both edges shift, so the size stays: left 10 and right 60 with dx 5 become 15 and 65.
  CRect r = GetWindowRect();
  Move(CRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy), true);
}

void CControl::SetControlText(const char* text) const { SetText(text); }

void CControl::Show(bool show) const { COSWindow::Show(show ? SW_SHOW : SW_HIDE); }

void CControl::Enable(bool enable) const { COSWindow::Enable(enable); }

}  // namespace Ulvo
