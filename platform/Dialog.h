// platform/Dialog.h: stand-in for modal dialogs and the common font dialog. Dialog templates
// are registered in code per module and number (there are no resource files); a template gives
// the caption, the styles, the rectangle and the items in pixels. The modal loop runs on the
// calling thread's queue. With nothing queued it asks the test driver (Platform::SetModalDriver)
// to act; without a driver, or when the driver has nothing more to do, the dialog is cancelled
// as the Escape key would cancel it, and ended with IDCANCEL if it still stays open, so that a
// modal run never waits for a user who is not there. The font dialog is answered by its own
// driver and is cancelled without one.
//
// Left out on purpose: dialog units, keyboard navigation beyond Escape and Enter, modeless
// dialogs, and the other common dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

struct HDC__;
typedef HDC__* HDC;
struct LOGFONTA;

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
/// The high word of DM_GETDEFID's answer when a default button is set.
inline constexpr WORD DC_HASDEFID = 0x534B;

inline constexpr DWORD DS_MODALFRAME = 0x80;

/// The dialog class's name.
inline constexpr const char* kDialogClassName = "#32770";

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;

/// The common font dialog's record.
struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONTA* lpLogFont;
  INT iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  void* lpfnHook;
  const char* lpTemplateName;
  void* hInstance;
  char* lpszStyle;
  WORD nFontType;
  INT nSizeMin;
  INT nSizeMax;
};

/// Runs the dialog of template `name` (a number made with MAKEINTRESOURCEA) of the module:
/// creates it and its items, sends the items WM_SETFONT with the default GUI font, sends the
/// procedure WM_INITDIALOG with `parameter`, disables the owner and runs the modal loop until
/// EndDialog. Answers the EndDialog result; -1, with the last error 1814, for a template that is
/// not registered, and -1 when a window cannot be made.
INT_PTR DialogBoxParamA(void* instance, const char* name, HWND owner, DLGPROC procedure, LPARAM parameter);
/// Ends the modal run of the dialog with `result`; false for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
/// Escape sends IDCANCEL and Enter the default button's command (IDOK without one) to the
/// dialog; other messages of the dialog or its items are dispatched. False for a message of
/// another window.
BOOL IsDialogMessageA(HWND dialog, MSG* message);

/// Asks the font-dialog driver; cancelled (false) without one.
BOOL ChooseFontA(CHOOSEFONTA* choice);
/// 0 after a cancel; CDERR_STRUCTSIZE after a record of the wrong size.
DWORD CommDlgExtendedError();

namespace Platform {

struct SDialogItemTemplate {
  std::string className;
  std::string text;
  int id = 0;
  /// WS_CHILD is added.
  DWORD style = 0;
  RECT rect{};
};

struct SDialogTemplate {
  std::string caption;
  DWORD style = 0;
  RECT rect{};
  std::vector<SDialogItemTemplate> items;
};

/// Replaces any template of that module and number.
void RegisterDialogTemplate(void* module, int id, const SDialogTemplate& dialogTemplate);
bool UnregisterDialogTemplate(void* module, int id);
bool HasDialogTemplate(void* module, int id);

/// Called with the dialog whenever its modal loop finds nothing queued; answers whether it did
/// something (posted a message, clicked, ended the dialog). An empty function removes it.
using FModalDriver = std::function<bool(HWND dialog)>;
void SetModalDriver(FModalDriver driver);
/// Answers the font dialog: true confirms (the driver may change the LOGFONTA), false cancels.
using FFontDialogDriver = std::function<bool(CHOOSEFONTA& choice)>;
void SetFontDialogDriver(FFontDialogDriver driver);

}  // namespace Platform
