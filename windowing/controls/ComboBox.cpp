// windowing/controls/ComboBox.cpp: combo boxes.

#include "windowing/controls/ComboBox.h"

#include <algorithm>
#include <string>

#include "windowing/controls/CtrlEvent.h"
#include "platform/Controls.h"

namespace Ulvo {

// Wraps the messages of a native combo box in typed calls and turns its selection notification
// into a framework event. The operations keep no copy of the entries: they ask the shared window
// handle each time, so an index holds only until entries are inserted or cleared. The control
// binds to an existing dialog item, and a change of selection passes through DispatchEvent to the
// owner list.
int32_t CComboBoxOSControl::GetSelection() const {
  return static_cast<int32_t>(SendMessageA(GetHandle(), CB_GETCURSEL, 0, 0));
}

void CComboBoxOSControl::SetSelection(int32_t index) const {
  SendMessageA(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t CComboBoxOSControl::InsertItem(int32_t index, const char* text) const {
  return static_cast<int32_t>(
      SendMessageA(GetHandle(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

void CComboBoxOSControl::Clear() const { SendMessageA(GetHandle(), CB_RESETCONTENT, 0, 0); }

int32_t CComboBoxOSControl::FindExact(int32_t start, const char* text) const {
  return static_cast<int32_t>(
      SendMessageA(GetHandle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}

CString CComboBoxOSControl::GetItemText(int32_t index) const {
  if (index < 0) return CString();
  // The length excludes the terminator, hence the extra byte in the buffer. CB_ERR is negative, so
  // a bad index and an empty entry both leave at the next check.
  LRESULT length = SendMessageA(GetHandle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 1) return CString();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  LRESULT copied =
      SendMessageA(GetHandle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == CB_ERR) return CString();
  return CString(buffer.data(), static_cast<int>(std::min<LRESULT>(copied, length)));
}

int32_t CComboBoxOSControl::GetCount() const {
  LRESULT count = SendMessageA(GetHandle(), CB_GETCOUNT, 0, 0);
  // CB_ERR is -1 and becomes 0, so loops over the count simply do not run.
  return count < 0 ? 0 : static_cast<int32_t>(count);
}

CComboBoxControl::CComboBoxControl(CControlList& owner, int32_t id) : CControl(owner, id, SUnbound{}) {
  AttachToItem();
}

bool CComboBoxControl::HandleMessage(const SWindowMessage& message) {
  // Windows sends CBN_SELCHANGE for the user's choices, not for CB_SETCURSEL, so SetSelection
  // raises no event.
  if (message.message != WM_COMMAND || HIWORD(message.wParam) != CBN_SELCHANGE) return false;
  CCtrlEvent event(kCtrlEventSelectionChanged, this);
  return DispatchEvent(event);
}

}  // namespace Ulvo
