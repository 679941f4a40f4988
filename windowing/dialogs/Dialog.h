// windowing/dialogs/Dialog.h: modal dialogs from dialog templates. Ulvo::COSDialog runs the
// native modal loop and links the dialog's handle to its object through the "QXObj_COSDialog"
// property; Ulvo::CDialog is the framework dialog: its buttons 1 (OK) and 2 (Cancel) close it,
// its texts can carry "<name>" placeholders filled from a variable list, and its keyboard
// mnemonics can be switched off and on.
#pragma once

#include <cstdint>

#include "windowing/windows/BaseWindow.h"

namespace Ulvo {

class CResSource;
class CVarList;

/// The property that links a dialog to its object.
inline constexpr const char* kDialogObjectProperty = "QXObj_COSDialog";
/// The property where a window whose "&" was taken out keeps its place (plus one).
inline constexpr const char* kAmpersandProperty = "QX_AmperPos";

class COSDialog : public virtual COSWindow {
 public:
  COSDialog() = default;
  ~COSDialog() override = default;

  /// Every message of the dialog; true when handled.
  virtual bool HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;

  /// The template of the module that the source (the default one when null) names for dialog
  /// resources; true when the dialog ended with a true result, false also when it could not be
  /// made (a missing template).
  bool RunModal(HWND owner, int32_t templateId, CResSource* source);
};

class CDialog : public CBaseWindow, private COSDialog {
 public:
  CDialog() = default;
  ~CDialog() override = default;

  /// The created event fills the placeholders of the run's variables.
  const SEventMap* GetEventMap() const override;
  /// Control events go to the control-event handler, other events through the event maps.
  void DispatchEvent(CEvent& event) override;
  /// Close(false).
  bool Close() override;
  /// Offers a close event; unless a handler vetoes it, ends the run with the result (false also
  /// clears the application-active flag). False when vetoed.
  bool Close(bool result);

  virtual void OnInitDialog() {}
  virtual void OnEndDialog(bool result) { (void)result; }

  /// A click on 1 closes with true, on 2 with false.
  bool DeliverControlEvent(CCtrlEvent& event) override;
  bool HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  /// `variables` (may be null) fill the texts' placeholders for this run.
  bool DoModal(const COSWindow* owner, int32_t templateId, CResSource* source, const CVarList* variables);
  /// Takes the first "&" out of every child's text, or puts it back.
  void EnableShortcuts(bool enable);

 private:
  void OnCreated(CEvent& event);

  static const SEventMapEntry s_entries[];
  const CVarList* m_variables = nullptr;
};

}  // namespace Ulvo
