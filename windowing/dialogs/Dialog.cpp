// windowing/dialogs/Dialog.cpp: the modal run, the dialog procedure, closing and mnemonics.

#include "windowing/dialogs/Dialog.h"

#include <string>

#include "windowing/controls/CtrlEvent.h"
#include "windowing/windows/WindowEvents.h"
#include "framework/app/ResSource.h"
#include "framework/config/VarList.h"
#include "platform/Dialog.h"

namespace Ulvo {
namespace {

// Runs a template dialog modally and links its native handle to a COSDialog object. RunModal
// passes `this` through DialogBoxParamA; DialogProcedure stores it as a window property at
// WM_INITDIALOG and looks it up for later messages. CDialog then turns the creation and
// destruction messages into framework events and closes on a click on OK or Cancel. The value
// given to EndDialog comes back as the result of RunModal, and the variable list is held just for
// the length of DoModal.
constexpr uint32_t kDialogResourceType = 5;

INT_PTR DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* object = reinterpret_cast<COSDialog*>(lParam);
    SetPropA(dialog, kDialogObjectProperty, object);
    if (object) object->SetHandle(dialog, false);
  }
  auto* object = static_cast<COSDialog*>(GetPropA(dialog, kDialogObjectProperty));
  // Messages that arrive before WM_INITDIALOG find no property yet, so they are answered 0 and
  // left to the system's default handling.
  if (!object) return 0;
  bool handled = object->HandleDialogMessage(dialog, message, wParam, lParam);
  // The link is cut after the handler has run, so the object still has its handle while it deals
  // with WM_DESTROY.
  if (message == WM_DESTROY) {
    RemovePropA(dialog, kDialogObjectProperty);
    object->SetHandle(nullptr, false);
  }
  return handled ? 1 : 0;
}

// Takes the first "&" out of a window's text and remembers its place, or puts it back. The place
// is stored plus one because GetPropA answers 0 for a missing property: "Save &As" has it at 5, so
// 6 is stored and the text becomes "Save As".
class CEnableShortcutsVisitor : public COSWindow::CVisitor {
 public:
  explicit CEnableShortcutsVisitor(bool enable) : m_enable(enable) {}
  bool Visit(COSWindow& window) override {
    std::string text = window.GetText().GetText();
    HWND handle = window.GetHandle();
    if (m_enable) {
      auto place = reinterpret_cast<uintptr_t>(GetPropA(handle, kAmpersandProperty));
      if (place < 1) return true;
      // The text may have become shorter since the "&" was taken out, so the place is limited to
      // its end; insert would throw beyond it.
      text.insert(std::min<size_t>(place - 1, text.size()), 1, '&');
      window.SetText(text.c_str());
      RemovePropA(handle, kAmpersandProperty);
      return true;
    }
    size_t at = text.find('&');
    if (at == std::string::npos) return true;
    text.erase(at, 1);
    window.SetText(text.c_str());
    SetPropA(handle, kAmpersandProperty, reinterpret_cast<void*>(static_cast<uintptr_t>(at + 1)));
    return true;
  }

 private:
  bool m_enable;
};

}  // namespace

bool COSDialog::RunModal(HWND owner, int32_t templateId, CResSource* source) {
  CResSource* from = source ? source : GetDefaultResSource();
  void* module = from ? from->GetModule(kDialogResourceType, templateId) : nullptr;
  INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(static_cast<uintptr_t>(templateId)), owner,
                                   &DialogProcedure, reinterpret_cast<LPARAM>(this));
  // Close ends the dialog with 1 or 0, and DialogBoxParamA answers -1 or 0 on failure, so
  // comparing with 1 makes a failure count as false.
  return result == 1;
}

const SEventMapEntry CDialog::s_entries[] = {
    {kEventCreated, &EventThunk<&CDialog::OnCreated>, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr},
};

const SEventMap* CDialog::GetEventMap() const {
  static const SEventMap map = {CBaseWindow::GetEventMap(), s_entries};
  return &map;
}

void CDialog::OnCreated(CEvent&) {
  if (m_variables) SubstituteText(*m_variables);
}

// Control events bypass the event maps and go to the virtual DeliverControlEvent, so a derived
// dialog handles clicks by overriding that method.
void CDialog::DispatchEvent(CEvent& event) {
  if (auto* control = dynamic_cast<CCtrlEvent*>(&event)) {
    DeliverControlEvent(*control);
    return;
  }
  CEventTarget::DispatchEvent(event);
}

bool CDialog::Close() { return Close(false); }

bool CDialog::Close(bool result) {
  if (!result) SetApplicationActive(false);
  CCloseEvent close;
  DispatchEvent(close);
  // A veto leaves before OnEndDialog and EndDialog, so the dialog keeps running.
  if (!close.mayClose) return false;
  OnEndDialog(result);
  RemoveQXProps(true);
  // EndDialog just marks the modal loop to end; the window is destroyed after the dialog procedure
  // returns.
  EndDialog(GetHandle(), result ? 1 : 0);
  return true;
}

bool CDialog::DeliverControlEvent(CCtrlEvent& event) {
  if (event.GetId() != kCtrlEventClicked) return false;
  if (event.GetControlId() == IDOK) return Close(true);
  if (event.GetControlId() == IDCANCEL) return Close(false);
  return false;
}

// HandleMessage comes first: when it answers true, the created and destroyed events below are not
// sent for that message. On creation the event precedes OnInitDialog, so an override there finds
// the placeholders already filled.
bool CDialog::HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleMessage(SWindowMessage{dialog, message, wParam, lParam})) return true;
  if (message == WM_INITDIALOG) {
    CEvent created(kEventCreated);
    DispatchEvent(created);
    OnInitDialog();
    return true;
  }
  if (message == WM_DESTROY) {
    CEvent destroyed(kEventDestroyed);
    DispatchEvent(destroyed);
    return true;
  }
  return false;
}

bool CDialog::DoModal(const COSWindow* owner, int32_t templateId, CResSource* source, const CVarList* variables) {
  // Must be set before RunModal, which does not return until the dialog has ended; OnCreated reads
  // it during that call. It is cleared afterwards because the list belongs to the caller.
  m_variables = variables;
  bool result = RunModal(owner ? owner->GetHandle() : nullptr, templateId, source);
  m_variables = nullptr;
  return result;
}

void CDialog::EnableShortcuts(bool enable) {
  CEnableShortcutsVisitor visitor(enable);
  VisitChildWindows(visitor);
}

}  // namespace Ulvo
