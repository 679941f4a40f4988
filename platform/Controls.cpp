// platform/Controls.cpp: the standard control classes: their state, their window procedures
// and the scripted user actions.

#include "platform/Controls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WindowInput.h"
#include "platform/internal/WindowState.h"

namespace {

// One record serves every control class, each using its own part: buttons `check`, edits `limit`
// and the selection range, scroll bars `scroll`, combo boxes `items` and `selection`. `selection`
// is an index into `items`, or -1 for none.
struct SControl {
  WPARAM font = 0;
  UINT check = BST_UNCHECKED;
  LRESULT limit = 0;
  DWORD selectionStart = 0;
  DWORD selectionEnd = 0;
  SCROLLINFO scroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
  std::vector<std::string> items;
  int selection = -1;
};

// The lock guards the map and the records inside it, so a reference to a record must not be kept
// after the lock is released.
struct SControls {
  std::mutex lock;
  std::map<HWND, SControl> controls;
};

SControls& Controls() {
  static SControls controls;
  return controls;
}

/// Runs `f` on the control's state under the lock; `fallback` for a window without one.
template <class F>
LRESULT WithControl(HWND window, LRESULT fallback, F f) {
  // `f` runs with the lock held, and the mutex is not recursive. It must not send messages, call
  // Notify or enter WithControl again; callers that notify the parent do so after this returns.
  SControls& all = Controls();
  std::lock_guard<std::mutex> guard(all.lock);
  auto it = all.controls.find(window);
  return it == all.controls.end() ? fallback : f(it->second);
}

// Tells the parent synchronously: the control's id in the low word, the code in the high word, its
// handle in `lParam`. The parent may query the control while handling this, so the controls' lock
// must not be held here.
void Notify(HWND control, WORD code) {
  SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

bool HasClass(HWND window, const char* name) {
  // Room for the names compared here, the longest passed being "SCROLLBAR" with nine characters. A
  // longer class name is cut short and still does not match.
  char className[16];
  return GetClassNameA(window, className, sizeof className) > 0 && std::strcmp(className, name) == 0;
}

/// The messages every control answers the same way; true when `message` was one of them.
bool CommonMessage(HWND window, UINT message, WPARAM wParam, LRESULT& result) {
  switch (message) {
    // State exists from WM_CREATE to WM_DESTROY; outside that span WithControl answers with its
    // fallback. The result 0 lets window creation go on.
    case WM_CREATE: {
      std::lock_guard<std::mutex> guard(Controls().lock);
      Controls().controls[window] = SControl{};
      result = 0;
      return true;
    }
    case WM_DESTROY: {
      std::lock_guard<std::mutex> guard(Controls().lock);
      Controls().controls.erase(window);
      result = 0;
      return true;
    }
    case WM_SETFONT:
      result = WithControl(window, 0, [&](SControl& c) { c.font = wParam; return LRESULT{0}; });
      return true;
    case WM_GETFONT:
      result = WithControl(window, 0, [](SControl& c) { return static_cast<LRESULT>(c.font); });
      return true;
    default:
      return false;
  }
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, result)) return result;
  switch (message) {
    case BM_GETCHECK:
      return WithControl(window, 0, [](SControl& c) { return static_cast<LRESULT>(c.check); });
    case BM_SETCHECK:
      return WithControl(window, 0, [&](SControl& c) {
        // A value above BST_INDETERMINATE counts as unchecked. Setting the state this way sends
        // the parent nothing, unlike ClickButton.
        c.check = wParam <= BST_INDETERMINATE ? static_cast<UINT>(wParam) : BST_UNCHECKED;
        return LRESULT{0};
      });
    case BM_SETSTYLE:
      // Only the low 16 bits, where the button's own styles lie, are replaced; the general window
      // styles above them stay. A style of 0x50010003 with `wParam` 9 becomes 0x50010009.
      SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG>((StyleOf(window) & ~0xFFFFu) | (wParam & 0xFFFF)));
      return 0;
    case BM_CLICK:
      // Takes the same path as a scripted click, so a disabled button ignores the message.
      Platform::ClickButton(window);
      return 0;
    case WM_SETFOCUS:
      // Buttons report focus changes only when created with BS_NOTIFY; edit controls report them
      // without such a style.
      if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, result)) return result;
  switch (message) {
    case EM_LIMITTEXT:
      return WithControl(window, 0, [&](SControl& c) {
        c.limit = static_cast<LRESULT>(wParam);
        return LRESULT{0};
      });
    case EM_GETLIMITTEXT:
      // 0 stands for the largest limit.
      return WithControl(window, 0, [](SControl& c) { return c.limit ? c.limit : LRESULT{0x7FFFFFFE}; });
    case EM_SETSEL:
      return WithControl(window, 0, [&](SControl& c) {
        c.selectionStart = static_cast<DWORD>(wParam);
        c.selectionEnd = static_cast<DWORD>(lParam);
        return LRESULT{0};
      });
    case EM_GETSEL:
      return WithControl(window, 0, [](SControl& c) {
        // Start and end are packed into one result, 16 bits each: 2 and 5 come back as 0x00050002.
        return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(c.selectionStart), static_cast<WORD>(c.selectionEnd)));
      });
    case WM_SETFOCUS:
      Notify(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(window, EN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, result)) return result;
  return DefWindowProcA(window, message, wParam, lParam);
}

/// The position stays within the range that a page leaves, as the real bar keeps it.
void ClampScroll(SCROLLINFO& s) {
  // The last position still shows a full page: for a range of 0 to 99 and a page of 10 it is 90,
  // so 95 is pulled back to 90. A page of 0 or 1 allows the whole range, and a page larger than
  // the range leaves only `nMin`.
  int last = s.nMax - std::max<int>(static_cast<int>(s.nPage) - 1, 0);
  s.nPos = std::max(s.nMin, std::min(s.nPos, std::max(last, s.nMin)));
  s.nTrackPos = std::max(s.nMin, std::min(s.nTrackPos, std::max(last, s.nMin)));
}

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, result)) return result;
  auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
  switch (message) {
    case SBM_SETSCROLLINFO:
      if (!info) return 0;
      // Only the fields named in the mask change. Clamping waits until all are in, because a new
      // range or page can put the old position out of bounds; the answer is the position after
      // clamping.
      return WithControl(window, 0, [&](SControl& c) {
        if (info->fMask & SIF_RANGE) {
          c.scroll.nMin = info->nMin;
          c.scroll.nMax = info->nMax;
        }
        if (info->fMask & SIF_PAGE) c.scroll.nPage = info->nPage;
        if (info->fMask & SIF_POS) c.scroll.nPos = info->nPos;
        ClampScroll(c.scroll);
        return static_cast<LRESULT>(c.scroll.nPos);
      });
    case SBM_GETSCROLLINFO:
      if (!info) return 0;
      // Fills only what the mask asks for and leaves the caller's other fields alone. The answer
      // is 1, or 0 for a null pointer or a window without state.
      return WithControl(window, 0, [&](SControl& c) {
        if (info->fMask & SIF_RANGE) {
          info->nMin = c.scroll.nMin;
          info->nMax = c.scroll.nMax;
        }
        if (info->fMask & SIF_PAGE) info->nPage = c.scroll.nPage;
        if (info->fMask & SIF_POS) info->nPos = c.scroll.nPos;
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = c.scroll.nTrackPos;
        return LRESULT{1};
      });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// The index is unsigned, so a -1 passed as WPARAM is a huge number and fails the test too.
bool ValidIndex(const SControl& c, WPARAM index) { return index < c.items.size(); }

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonMessage(window, message, wParam, result)) return result;
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case CB_ADDSTRING:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        c.items.emplace_back(text ? text : "");
        return static_cast<LRESULT>(c.items.size() - 1);
      });
    case CB_INSERTSTRING:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        auto at = static_cast<intptr_t>(wParam);
        // A negative index appends; an index equal to the count is also allowed and does the same.
        if (at < 0) at = static_cast<intptr_t>(c.items.size());
        if (static_cast<size_t>(at) > c.items.size()) return CB_ERR;
        c.items.insert(c.items.begin() + at, text ? text : "");
        // Keeps the same item selected when one is inserted at or before it: selection 2 becomes 3
        // after an insert at 1. With no selection, -1 is below every valid position and stays.
        if (c.selection >= at) ++c.selection;
        return static_cast<LRESULT>(at);
      });
    case CB_DELETESTRING:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        if (!ValidIndex(c, wParam)) return CB_ERR;
        c.items.erase(c.items.begin() + static_cast<ptrdiff_t>(wParam));
        // Deleting the selected item leaves no selection; deleting one before it moves the index
        // down so that it still names the same item.
        if (c.selection == static_cast<int>(wParam)) c.selection = -1;
        else if (c.selection > static_cast<int>(wParam)) --c.selection;
        return static_cast<LRESULT>(c.items.size());
      });
    case CB_RESETCONTENT:
      return WithControl(window, 0, [](SControl& c) {
        c.items.clear();
        c.selection = -1;
        return LRESULT{1};
      });
    case CB_GETCOUNT:
      return WithControl(window, CB_ERR, [](SControl& c) { return static_cast<LRESULT>(c.items.size()); });
    case CB_GETCURSEL:
      return WithControl(window, CB_ERR, [](SControl& c) { return static_cast<LRESULT>(c.selection); });
    case CB_SETCURSEL:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        // An invalid index, -1 included, clears the selection and answers CB_ERR. The parent is
        // not notified; ChooseComboItem adds that for a user's choice.
        c.selection = ValidIndex(c, wParam) ? static_cast<int>(wParam) : -1;
        return c.selection < 0 ? CB_ERR : static_cast<LRESULT>(c.selection);
      });
    case CB_GETLBTEXTLEN:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        // The length leaves out the terminator, which CB_GETLBTEXT does write, so the buffer needs
        // one char more.
        return ValidIndex(c, wParam) ? static_cast<LRESULT>(c.items[wParam].size()) : CB_ERR;
      });
    case CB_GETLBTEXT:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        if (!ValidIndex(c, wParam) || !lParam) return CB_ERR;
        // The caller sized the buffer from CB_GETLBTEXTLEN, as the real control expects.
        const std::string& item = c.items[wParam];
        std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
        return static_cast<LRESULT>(item.size());
      });
    case CB_FINDSTRINGEXACT:
      return WithControl(window, CB_ERR, [&](SControl& c) {
        if (!text || c.items.empty()) return CB_ERR;
        size_t count = c.items.size();
        // A negative or too large start becomes the last item, so the search begins at index 0.
        // With three items, -1 checks 0, 1, 2, while 1 checks 2, 0, 1, coming to the start item
        // last.
        size_t start = static_cast<intptr_t>(wParam) < 0 || wParam >= count ? count - 1 : wParam;
        // The search begins after `start`, wraps, and ignores case, like the real control's.
        for (size_t step = 1; step <= count; ++step) {
          size_t i = (start + step) % count;
          const std::string& item = c.items[i];
          // Comparing the lengths first keeps std::equal from reading past the end of `text`. Case
          // is folded for ASCII letters only.
          if (item.size() == std::strlen(text) &&
              std::equal(item.begin(), item.end(), text, [](char a, char b) {
                auto fold = [](char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x; };
                return fold(a) == fold(b);
              })) {
            return static_cast<LRESULT>(i);
          }
        }
        return CB_ERR;
      });
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

namespace Platform::internal {

void RegisterDialogClass();

// Binds each class name to its procedure. HasClass compares against these same spellings, case
// included, so a name changed here must change in the scripted actions below as well.
void RegisterStandardClasses() {
  RegisterSystemClass("BUTTON", &ButtonProcedure);
  RegisterSystemClass("EDIT", &EditProcedure);
  RegisterSystemClass("STATIC", &StaticProcedure);
  RegisterSystemClass("SCROLLBAR", &ScrollBarProcedure);
  RegisterSystemClass("COMBOBOX", &ComboBoxProcedure);
  RegisterDialogClass();
}

}  // namespace Platform::internal

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  // A missing item gives 0 here; IsDlgButtonChecked also answers 0 then, the same as for an
  // unchecked button.
  if (!button) return 0;
  SendMessageA(button, BM_SETCHECK, check, 0);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button ? static_cast<UINT>(SendMessageA(button, BM_GETCHECK, 0, 0)) : 0;
}

namespace Platform {

bool ClickButton(HWND button) {
  if (!HasClass(button, "BUTTON") || !IsWindowEnabled(button)) return false;
  DWORD kind = StyleOf(button) & BS_TYPEMASK;
  // Only the automatic kinds change their own state; for the others the parent decides when it
  // gets BN_CLICKED. A three-state box goes from 0 to 1 to 2 and back to 0.
  WithControl(button, 0, [&](SControl& c) {
    if (kind == BS_AUTOCHECKBOX) c.check = c.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    if (kind == BS_AUTO3STATE) c.check = (c.check + 1) % 3;
    if (kind == BS_AUTORADIOBUTTON) c.check = BST_CHECKED;
    return LRESULT{0};
  });
  // Sent after the state has changed and the lock is free, so a handler that asks for BM_GETCHECK
  // sees the new value.
  Notify(button, BN_CLICKED);
  return true;
}

bool ChooseComboItem(HWND combo, int index) {
  if (!HasClass(combo, "COMBOBOX") || index < 0) return false;
  // An index past the end ends here with false and no notification, and CB_SETCURSEL has then
  // cleared the selection.
  if (SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR) return false;
  Notify(combo, CBN_SELCHANGE);
  return true;
}

bool ScrollBarInput(HWND bar, int code, int position) {
  if (!HasClass(bar, "SCROLLBAR")) return false;
  WithControl(bar, 0, [&](SControl& c) {
    // Dragging moves only the tracked position; releasing the thumb sets both. Other codes, such
    // as line and page steps, leave the state as it is, and the parent moves the bar with
    // SBM_SETSCROLLINFO.
    if (code == SB_THUMBTRACK) c.scroll.nTrackPos = position;
    if (code == SB_THUMBPOSITION) c.scroll.nPos = c.scroll.nTrackPos = position;
    ClampScroll(c.scroll);
    return LRESULT{0};
  });
  // The lowest style bit marks a vertical bar and picks the message.
  UINT message = (StyleOf(bar) & 1) ? WM_VSCROLL : WM_HSCROLL;
  // The message carries the requested position before clamping, cut to 16 bits; the clamped values
  // can be read with SBM_GETSCROLLINFO.
  SendMessageA(GetParent(bar), message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
               reinterpret_cast<LPARAM>(bar));
  return true;
}

}  // namespace Platform
