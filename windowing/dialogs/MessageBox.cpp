// windowing/dialogs/MessageBox.cpp: the framework's message box over MessageBoxIndirectA.

#include "windowing/dialogs/MessageBox.h"

#include "windowing/windows/OSWindow.h"
#include "windowing/windows/WindowEvents.h"
#include "framework/app/ExecModule.h"
#include "platform/Dialog.h"
#include "platform/WindowInput.h"

namespace Ulvo {
namespace {

// Translates between the framework's message-box flags and answers and those of
// MessageBoxIndirectA. MakeMessageBoxParams builds the record from the icon, button and
// default-button groups of the flags, and ShowMessageBox shows it and maps the pressed button
// back. The style in the record is used a second time when the call fails, to pick an answer the
// box offered. Help requests are sent to the application object as an event when the box has
// neither an owner nor a callback of its own.
void SendHelpToApplication(HELPINFO* help) {
  CExecModule* module = GetExecModule();
  if (!module || !help) return;
  CHelpEvent event(static_cast<uint32_t>(help->dwContextId));
  module->DispatchEvent(event);
}

UINT IconFor(uint32_t flags) {
  switch (flags & 0xF) {
    case 0:
    case 3: return MB_ICONINFORMATION;
    case 1: return MB_ICONWARNING;
    case 2: return MB_ICONERROR;
    case 4: return MB_ICONQUESTION;
    default: return 0;
  }
}

// The default is given by meaning but the system wants a position, so it depends on the button
// set: Cancel (0x200) is second in OK/Cancel but third in Yes/No/Cancel. Flags 0x240 thus give
// MB_DEFBUTTON3, while 0x230 falls back to the first button because Yes/No has no Cancel.
UINT ButtonsFor(uint32_t flags) {
  uint32_t defaultButton = flags & 0xF00;
  switch (flags & 0xF0) {
    case 0x20: return MB_OKCANCEL | (defaultButton == 0x200 ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
    case 0x30: return MB_YESNO | (defaultButton == 0x400 ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
    case 0x40:
      return MB_YESNOCANCEL | (defaultButton == 0x400   ? MB_DEFBUTTON2
                               : defaultButton == 0x200 ? MB_DEFBUTTON3
                                                        : MB_DEFBUTTON1);
    default: return MB_OK;
  }
}

}  // namespace

MSGBOXPARAMSA MakeMessageBoxParams(const COSWindow* owner, const char* caption, const char* text, uint32_t flags,
                                   uint32_t helpId, MSGBOXCALLBACK callback) {
  MSGBOXPARAMSA parameters{};
  parameters.cbSize = sizeof parameters;
  parameters.hwndOwner = owner ? owner->GetHandle() : GetForegroundWindow();
  parameters.lpszText = text;
  parameters.lpszCaption = caption;
  parameters.dwStyle = IconFor(flags) | ButtonsFor(flags);
  if (flags & 0x10000) parameters.dwStyle |= MB_SETFOREGROUND;
  if (flags & 0x20000) parameters.dwStyle |= MB_TASKMODAL;
  if (helpId >= 1) {
    parameters.dwStyle |= MB_HELP;
    parameters.dwContextHelpId = helpId;
  }
  // With an owner and no callback this stays null, and the system then sends WM_HELP to the owner
  // window.
  parameters.lpfnMsgBoxCallback = callback ? callback : owner ? nullptr : &SendHelpToApplication;
  parameters.dwLanguageId = 0x400;
  return parameters;
}

int ShowMessageBox(const COSWindow* owner, const char* caption, const char* text, uint32_t flags, uint32_t helpId,
                   MSGBOXCALLBACK callback) {
  MSGBOXPARAMSA parameters = MakeMessageBoxParams(owner, caption, text, flags, helpId, callback);
  switch (MessageBoxIndirectA(&parameters)) {
    case IDOK: return kMessageBoxOk;
    case IDCANCEL: return kMessageBoxCancel;
    case IDYES: return kMessageBoxYes;
    case IDNO: return kMessageBoxNo;
    // MessageBoxIndirectA answers 0 when the box could not be shown; that case goes on to the
    // choice below the switch.
    case 0: break;
    default: return kMessageBoxOk;
  }
  // A failed question must not read as approval.
  switch (parameters.dwStyle & MB_TYPEMASK) {
    case MB_YESNO: return kMessageBoxNo;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return kMessageBoxCancel;
    default: return kMessageBoxOk;
  }
}

}  // namespace Ulvo
