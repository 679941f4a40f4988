// platform/MessageBox.h: stand-ins for the modal message box: the framework's own form
// (Platform::ShowMessageBox, with the framework's flags) and MessageBoxIndirectA with the
// system's MB_ styles. There is no display: a box is written as "caption: text" to standard
// error (or handed to a sink or driver that a test installs) and answered at once with its
// default button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Window.h"

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;

/// The lParam of WM_HELP and the argument of a message box's help callback.
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  void* hItemHandle;
  ULONG_PTR dwContextId;
  POINT MousePos;
};
typedef void (*MSGBOXCALLBACK)(HELPINFO* help);

/// 80 bytes.
struct MSGBOXPARAMSA {
  UINT cbSize;
  HWND hwndOwner;
  void* hInstance;
  const char* lpszText;
  const char* lpszCaption;
  DWORD dwStyle;
  const char* lpszIcon;
  ULONG_PTR dwContextHelpId;
  MSGBOXCALLBACK lpfnMsgBoxCallback;
  DWORD dwLanguageId;
};

/// The answer of the default button (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7), or the driver's;
/// 0 (failure) for a record of the wrong size.
int MessageBoxIndirectA(const MSGBOXPARAMSA* parameters);

namespace Platform {

/// Answers of a message box.
enum EMessageBoxAnswer : int { kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 2, kAnswerNo = 3 };

/// What a shown box looked like, as a test sink receives it.
struct SMessageBox {
  std::string caption;
  std::string text;
  uint32_t style = 0;
  int icon = 0;          // low four bits: 0 and 3 information, 1 warning, 2 error, 4 question
  int buttons = 0x10;    // 0x10 OK, 0x20 OK/Cancel, 0x30 Yes/No, 0x40 Yes/No/Cancel
  bool hasHelp = false;  // a help id above 0 adds a Help button
  int answer = kAnswerOk;
};

/// Shows a box (UTF-8 texts) and returns its default button's answer.
int ShowMessageBox(void* owner, const char* caption, const char* text, uint32_t style, int helpId);

/// Replaces the standard-error output by `sink` (an empty function restores it).
void SetMessageBoxSink(std::function<void(const SMessageBox&)> sink);

/// Answers MessageBoxIndirectA in place of the default button (0 makes the box fail); an
/// empty function restores the default.
using FMessageBoxDriver = std::function<int(const MSGBOXPARAMSA& parameters)>;
void SetMessageBoxDriver(FMessageBoxDriver driver);

}  // namespace Platform
