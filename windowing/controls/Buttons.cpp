// windowing/controls/Buttons.cpp: the button kinds and their shared notification handling.

#include "windowing/controls/Buttons.h"

#include "windowing/controls/CtrlEvent.h"
#include "windowing/windows/BaseWindow.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Implements push buttons, check boxes and radio buttons, each either attached to an existing
// dialog item or created as a child window. All three pass their messages to HandleButtonMessage,
// which turns button notifications into control events. The OSControl methods reach the native
// button through its parent and its control number, so that number must be unique within the
// parent.
constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;

// A height of 0 asks for the default: 0 gives the fallback, 30 stays 30. Widths have no such
// fallback.
int HeightOr(int height, int fallback) { return height == 0 ? fallback : height; }

/// The body every button kind shares.
bool HandleButtonMessage(CControl& control, const SWindowMessage& message) {
  if (message.message != WM_COMMAND) return false;
  // WM_COMMAND carries the notification code in the high word of wParam and the control number in
  // the low word.
  switch (HIWORD(message.wParam)) {
    case BN_CLICKED: {
      CCtrlEvent event(kCtrlEventClicked, &control);
      return control.DispatchEvent(event);
    }
    case BN_SETFOCUS: {
      // Moving to the cancel button skips the deferred check of the control just left.
      if (LOWORD(message.wParam) == IDCANCEL) {
        if (CBaseWindow* window = control.GetWindow()) window->SetApplicationActive(false);
      }
      CCtrlEvent event(kCtrlEventFocusGained, &control);
      return control.DispatchEvent(event);
    }
    case BN_KILLFOCUS:
      // Posted rather than handled at once, so the work runs after the focus change has finished.
      // wParam is passed on unchanged and still names the control that lost the focus.
      PostMessageA(message.window, WM_APP, message.wParam, message.lParam);
      return false;
    default:
      return false;
  }
}

}  // namespace

void CPushButtonOSControl::MakeDefault() const {
  HWND button = GetHandle();
  // The dialog must know the default button's number for the Enter key; the style set next only
  // gives the button its look, with 1 asking for a redraw.
  SendMessageA(::GetParent(button), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  ::SetFocus(button);
}

void CCheckboxOSControl::SetState(int32_t state) const {
  // 0 is checked, 1 indeterminate, and any other value unchecked. GetState reports unchecked as 2,
  // so a state of 7 reads back as 2.
  UINT check = state == 0 ? BST_CHECKED : state == 1 ? BST_INDETERMINATE : BST_UNCHECKED;
  CheckDlgButton(::GetParent(GetHandle()), GetDlgCtrlID(GetHandle()), check);
}

int32_t CCheckboxOSControl::GetState() const {
  UINT check = IsDlgButtonChecked(::GetParent(GetHandle()), GetDlgCtrlID(GetHandle()));
  return check == BST_CHECKED ? 0 : check == BST_INDETERMINATE ? 1 : 2;
}

void CRadioButtonOSControl::SetChecked(bool checked) const {
  // Changes this button alone; the others in its group keep their state.
  CheckDlgButton(::GetParent(GetHandle()), GetDlgCtrlID(GetHandle()), checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CRadioButtonOSControl::IsChecked() const {
  return IsDlgButtonChecked(::GetParent(GetHandle()), GetDlgCtrlID(GetHandle())) == BST_CHECKED;
}

CPushButtonControl::CPushButtonControl(CControlList& owner, int32_t id) : CControl(owner, id, SUnbound{}) {
  AttachToItem();
}

CPushButtonControl::CPushButtonControl(CControlList& owner, int32_t id, int x, int y, int width, int height,
                                       const char* text, bool defaultButton)
    : CControl(owner, id, SUnbound{}) {
  // Without BS_NOTIFY a button reports clicks but not the focus changes HandleButtonMessage also
  // handles.
  DWORD style = kChildVisible | BS_NOTIFY | (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  CreateChild("BUTTON", text, style, x, y, width, HeightOr(height, kDefaultHeight));
}

bool CPushButtonControl::HandleMessage(const SWindowMessage& message) { return HandleButtonMessage(*this, message); }

CCheckboxControl::CCheckboxControl(CControlList& owner, int32_t id, int32_t state) : CControl(owner, id, SUnbound{}) {
  AttachToItem();
  SetState(2);
  SetState(state);
}

CCheckboxControl::CCheckboxControl(CControlList& owner, int32_t id, int x, int y, int width, int height,
                                   const char* text, int32_t state)
    : CControl(owner, id, SUnbound{}) {
  // BS_AUTOCHECKBOX makes the box toggle itself on a click, so the clicked event finds the new
  // state already set.
  CreateChild("BUTTON", text, kChildVisible | BS_NOTIFY | BS_AUTOCHECKBOX, x, y, width, HeightOr(height, kDefaultHeight));
  SetState(state);
}

bool CCheckboxControl::HandleMessage(const SWindowMessage& message) { return HandleButtonMessage(*this, message); }

CRadioButtonControl::CRadioButtonControl(CControlList& owner, int32_t id) : CControl(owner, id, SUnbound{}) {
  AttachToItem();
}

CRadioButtonControl::CRadioButtonControl(CControlList& owner, int32_t id, int x, int y, int width, int height,
                                         const char* text)
    : CControl(owner, id, SUnbound{}) {
  // Unlike the check box, BS_RADIOBUTTON does not change its own state on a click, so whoever
  // handles the event must call SetChecked.
  CreateChild("BUTTON", text, kChildVisible | BS_NOTIFY | BS_RADIOBUTTON, x, y, width,
              HeightOr(height, kDefaultHeight));
  SetChecked(false);
}

bool CRadioButtonControl::HandleMessage(const SWindowMessage& message) { return HandleButtonMessage(*this, message); }

}  // namespace Ulvo
