// platform/Dialog.cpp: dialog templates, the dialog class, the modal loop and the font dialog.

#include "platform/Dialog.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"
#include "platform/internal/WindowState.h"

namespace {

// Runs modal dialogs from templates kept in a process-wide registry, and passes font choices to a
// replaceable driver. DialogBoxParamA copies the template, builds a hidden window with its items,
// attaches the caller's procedure, sends WM_INITDIALOG and then pumps messages until the shared
// record is marked ended. The window procedure finds that record by window handle, offers messages
// to the caller's procedure first and falls back to built-in handling. EndDialog just marks the
// record; the window is destroyed once the loop has returned.
struct SDialog {
  // Null while the window and its items are being created, so messages sent then get the built-in
  // handling.
  DLGPROC procedure = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  // 0 means that no default button is set.
  WPARAM defaultId = 0;
  WPARAM font = 0;
};

// One mutex guards these members, but not the fields inside the running records. It is not
// recursive, so callbacks and window calls that come back here must run with it released.
struct SDialogs {
  std::mutex lock;
  std::map<std::pair<void*, int>, Platform::SDialogTemplate> templates;
  std::map<HWND, std::shared_ptr<SDialog>> running;
  Platform::FModalDriver modalDriver;
  Platform::FFontDialogDriver fontDriver;
  DWORD lastFontError = 0;
};

SDialogs& Dialogs() {
  static SDialogs dialogs;
  return dialogs;
}

// Answers a shared pointer, so the record outlives its removal from the map while a caller still
// uses it.
std::shared_ptr<SDialog> FindDialog(HWND window) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  auto it = all.running.find(window);
  return it == all.running.end() ? nullptr : it->second;
}

// Sent, not posted: the dialog has handled the command on return, and callers may test `ended` at
// once.
void SendCommand(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

LRESULT DialogWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The parameter points to the creator's own shared pointer, so it is copied here while the
    // creation call is still running.
    auto* created = static_cast<std::shared_ptr<SDialog>*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SDialogs& all = Dialogs();
    std::lock_guard<std::mutex> guard(all.lock);
    all.running[window] = *created;
    return 0;
  }
  std::shared_ptr<SDialog> dialog = FindDialog(window);
  if (dialog && dialog->procedure) {
    // Called without the lock, as the procedure may call EndDialog or run another dialog.
    INT_PTR handled = dialog->procedure(window, message, wParam, lParam);
    // The record is dropped after the procedure has seen WM_DESTROY, so FindDialog and EndDialog
    // still work inside that handler.
    if (message == WM_DESTROY) {
      SDialogs& all = Dialogs();
      std::lock_guard<std::mutex> guard(all.lock);
      all.running.erase(window);
    }
    if (handled) return handled;
  }
  switch (message) {
    case DM_GETDEFID:
      // Packs the number below the marker: button 5 gives 0x534B0005, which IsDialogMessageA
      // splits again.
      return dialog && dialog->defaultId ? MAKELPARAM(static_cast<WORD>(dialog->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (dialog) dialog->defaultId = wParam;
      return 1;
    case WM_SETFONT:
      if (dialog) dialog->font = wParam;
      return 0;
    case WM_GETFONT:
      return dialog ? static_cast<LRESULT>(dialog->font) : 0;
    case WM_CLOSE:
      // A dialog closes through its cancel command, never by being destroyed under its run.
      SendCommand(window, IDCANCEL);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Stops at the first enabled child with WS_TABSTOP; null when there is none, and the focus is then
// left alone.
HWND FirstFocusItem(HWND dialog) {
  HWND first = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        if (!(style & WS_TABSTOP) || (style & WS_DISABLED)) return 1;
        *reinterpret_cast<HWND*>(data) = child;
        return 0;
      },
      reinterpret_cast<LPARAM>(&first));
  return first;
}

HWND CreateDialogWindow(void* instance, const Platform::SDialogTemplate& t, HWND owner,
                        std::shared_ptr<SDialog>& dialog) {
  // WS_VISIBLE is masked out so that the dialog stays hidden until WM_INITDIALOG has been handled.
  HWND window = CreateWindowExA(0, kDialogClassName, t.caption.c_str(), (t.style | WS_POPUP) & ~WS_VISIBLE,
                                t.rect.left, t.rect.top, t.rect.right - t.rect.left, t.rect.bottom - t.rect.top, owner,
                                nullptr, instance, &dialog);
  if (!window) return nullptr;
  auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageA(window, WM_SETFONT, font, 0);
  for (const Platform::SDialogItemTemplate& item : t.items) {
    HWND child = CreateWindowExA(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, item.rect.left,
                                 item.rect.top, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top,
                                 window, reinterpret_cast<void*>(static_cast<intptr_t>(item.id)), instance, nullptr);
    // One item that cannot be made fails the whole dialog; destroying the parent takes the earlier
    // items with it.
    if (!child) {
      DestroyWindow(window);
      return nullptr;
    }
    SendMessageA(child, WM_SETFONT, font, 0);
  }
  return window;
}

void RunModalLoop(HWND window, const std::shared_ptr<SDialog>& dialog) {
  // Both tests are needed: a handler may end the dialog or destroy its window directly.
  while (!dialog->ended && IsWindow(window)) {
    MSG message{};
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The application's loop must still see the quit request.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      // The queue is read for all windows of the thread, so messages that are not the dialog's are
      // dispatched here.
      if (!IsDialogMessageA(window, &message)) DispatchMessageA(&message);
      continue;
    }
    Platform::FModalDriver driver;
    {
      SDialogs& all = Dialogs();
      std::lock_guard<std::mutex> guard(all.lock);
      // Copied under the lock and called outside it, so a driver may replace itself or open a
      // nested dialog.
      driver = all.modalDriver;
    }
    if (driver && driver(window)) continue;
    break;
  }
  // Reached with the dialog still open after a quit request, or when no driver acted on an empty
  // queue.
  if (!dialog->ended && IsWindow(window)) {
    SendCommand(window, IDCANCEL);
    // A dialog that refuses the cancel still ends: nobody is left to close it.
    if (!dialog->ended) {
      dialog->ended = true;
      dialog->result = IDCANCEL;
    }
  }
}

}  // namespace

namespace Platform::internal {

void RegisterDialogClass() { RegisterSystemClass(kDialogClassName, &DialogWindowProcedure); }

}  // namespace Platform::internal

INT_PTR DialogBoxParamA(void* instance, const char* name, HWND owner, DLGPROC procedure, LPARAM parameter) {
  Platform::SDialogTemplate dialogTemplate;
  {
    SDialogs& all = Dialogs();
    std::lock_guard<std::mutex> guard(all.lock);
    // A real string name is never looked up; it takes the same not-found path as an unknown
    // number.
    auto it = IS_INTRESOURCE(name)
                  ? all.templates.find({instance, static_cast<int>(reinterpret_cast<uintptr_t>(name))})
                  : all.templates.end();
    if (it == all.templates.end()) {
      Platform::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return -1;
    }
    // The copy lets the template be replaced or removed while this dialog runs.
    dialogTemplate = it->second;
  }
  auto dialog = std::make_shared<SDialog>();
  HWND window = CreateDialogWindow(instance, dialogTemplate, owner, dialog);
  if (!window) return -1;
  // Set after creation, so the procedure's first message is WM_INITDIALOG, with the items already
  // in place.
  dialog->procedure = procedure;
  HWND first = FirstFocusItem(window);
  LRESULT focusDefault = SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), parameter);
  // An owner that was already disabled, as by an outer dialog, must not be enabled when this one
  // closes.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  // A dialog ended during WM_INITDIALOG is never shown and its owner is never disabled.
  if (!dialog->ended && IsWindow(window)) {
    if (focusDefault && first) SetFocus(first);
    ShowWindow(window, SW_SHOW);
    if (ownerWasEnabled) EnableWindow(owner, 0);
    RunModalLoop(window, dialog);
    if (ownerWasEnabled) EnableWindow(owner, 1);
  }
  // A window destroyed without EndDialog counts as cancelled.
  INT_PTR result = dialog->ended ? dialog->result : IDCANCEL;
  // Must come before the lock is taken: the WM_DESTROY handler locks the same mutex.
  if (IsWindow(window)) DestroyWindow(window);
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  all.running.erase(window);
  return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  std::shared_ptr<SDialog> record = FindDialog(dialog);
  if (!record) return 0;
  // The modal loop sees this at its next test; until then a second call overwrites the result.
  record->ended = true;
  record->result = result;
  return 1;
}

BOOL IsDialogMessageA(HWND dialog, MSG* message) {
  if (!message || !dialog || (message->hwnd != dialog && !IsChild(dialog, message->hwnd))) return 0;
  if (message->message == WM_KEYDOWN && message->wParam == static_cast<WPARAM>(VK_ESCAPE)) {
    SendCommand(dialog, IDCANCEL);
    return 1;
  }
  if (message->message == WM_KEYDOWN && message->wParam == static_cast<WPARAM>(VK_RETURN)) {
    LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // 0x534B0005 sends command 5; an answer of 0 lacks the marker and sends IDOK.
    SendCommand(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
    return 1;
  }
  DispatchMessageA(message);
  return 1;
}

BOOL ChooseFontA(CHOOSEFONTA* choice) {
  SDialogs& all = Dialogs();
  Platform::FFontDialogDriver driver;
  {
    std::lock_guard<std::mutex> guard(all.lock);
    // A null record or a null lpLogFont reports the same error as a wrong size.
    if (!choice || choice->lStructSize != sizeof(CHOOSEFONTA) || !choice->lpLogFont) {
      all.lastFontError = CDERR_STRUCTSIZE;
      return 0;
    }
    // Clears an earlier failure, so that a cancel reads as 0.
    all.lastFontError = 0;
    driver = all.fontDriver;
  }
  return driver && driver(*choice) ? 1 : 0;
}

DWORD CommDlgExtendedError() {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  return all.lastFontError;
}

namespace Platform {

void RegisterDialogTemplate(void* module, int id, const SDialogTemplate& dialogTemplate) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  all.templates[{module, id}] = dialogTemplate;
}

bool UnregisterDialogTemplate(void* module, int id) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  return all.templates.erase({module, id}) > 0;
}

bool HasDialogTemplate(void* module, int id) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  return all.templates.count({module, id}) > 0;
}

// The loop fetches the driver at each idle turn, so a change also reaches a dialog already
// running.
void SetModalDriver(FModalDriver driver) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  all.modalDriver = std::move(driver);
}

void SetFontDialogDriver(FFontDialogDriver driver) {
  SDialogs& all = Dialogs();
  std::lock_guard<std::mutex> guard(all.lock);
  all.fontDriver = std::move(driver);
}

}  // namespace Platform
