// windowing/controls/Control.h: Ulvo::CControl, the framework side of one native child control
// of a window: it registers with the window's control list, turns the notifications its window
// forwards into control events, and never destroys its native window (the dialog or parent
// does). Each kind (Buttons.h, TextControls.h, ScrollBar.h, ComboBox.h) pairs it with a native
// side; both share one window handle through the virtual base Ulvo::COSWindow.
#pragma once

#include <cstdint>

#include "windowing/windows/OSWindow.h"
#include "windowing/windows/WindowMessage.h"

namespace Ulvo {

class CBaseWindow;
class CControlList;
class CCtrlEvent;

// Protected, not private: the most derived class destroys the virtual base, so a control kind
// derived in turn (a dialog's own button) must reach its destructor.
class CControl : protected virtual COSWindow {
 public:
  /// A plain control over the dialog item of that identifier in the list's window.
  CControl(CControlList& owner, int32_t id);
  /// Leaves the owner list; the native window stays.
  virtual ~CControl();

  /// The owner list's DispatchControlEvent.
  virtual bool DispatchEvent(CCtrlEvent& event);
  /// The check a derived control makes when the user leaves it; true here.
  virtual bool Validate() { return true; }
  /// A notification its window forwards; false: not handled.
  virtual bool HandleMessage(const SWindowMessage& message);

  int32_t GetId() const { return m_id; }
  /// The owner list's window.
  CBaseWindow* GetWindow() const;
  HWND GetControlHandle() const { return GetHandle(); }
  /// The native window, for the window operations the control does not forward.
  COSWindow& GetNativeWindow() { return *this; }
  const COSWindow& GetNativeWindow() const { return *this; }
  void SetBounds(const CRect& rect) const;
  /// By its rectangle in the parent's client coordinates.
  void MoveBy(int32_t dx, int32_t dy) const;
  void SetControlText(const char* text) const;
  CString GetControlText() const { return GetText(); }
  void Show(bool show) const;
  void Enable(bool enable) const;

 protected:
  struct SUnbound {};
  /// For the kinds, whose native side binds or creates the window.
  CControl(CControlList& owner, int32_t id, SUnbound);
  /// The owner window's handle, the parent of the control.
  HWND GetParentHandle() const;
  /// GetDlgItem of the parent.
  void AttachToItem();
  /// A new child window of the parent (the program module as its instance).
  void CreateChild(const char* className, const char* text, DWORD style, int x, int y, int width, int height);

 private:
  CControlList* m_owner;
  int32_t m_id;
};

}  // namespace Ulvo
