// windowing/menus/OSMenu.cpp: the native menu holder.

#include "windowing/menus/OSMenu.h"

#include <cstring>
#include <string>

#include "windowing/windows/OSWindow.h"
#include "framework/app/Events.h"
#include "framework/app/ResSource.h"

namespace Ulvo {
namespace {

// Holds one native menu handle and works on its entries by position. Attach, Create, Load and
// FromWindow set the handle and whether the destructor destroys it; a pop-up from a resource also
// keeps the loaded menu that contains it. Entry states and labels are written from a
// CCommandUpdate, by reading the entry's record, changing it and writing it back. TrackPopup
// returns the chosen identifier rather than sending a message, and FindSubMenuPath encodes where a
// sub-menu lies as one byte per level.
constexpr uint32_t kMenuResourceType = 4;
constexpr size_t kLabelBuffer = 1000;

MENUITEMINFOA InfoRecord(UINT mask) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return info;
}

}  // namespace

COSMenu::~COSMenu() {
  if (!m_owns) return;
  // Destroying the container destroys the pop-up inside it too, so just one of the two handles may
  // be passed.
  DestroyMenu(m_container ? m_container : m_menu);
}

// Replaces the handles without destroying those held before, so an owned menu has to be dealt with
// before this is called.
void COSMenu::Attach(int32_t, HMENU menu, bool owns) {
  m_menu = menu;
  m_owns = owns;
  m_container = nullptr;
}

void COSMenu::Create(int32_t kind) { Attach(kind, kind == kMenuPopup ? CreatePopupMenu() : ::CreateMenu(), true); }

void COSMenu::Load(int32_t kind, int32_t resourceId, CResSource* source) {
  CResSource* from = source ? source : GetDefaultResSource();
  void* module = from ? from->GetModule(kMenuResourceType, resourceId) : nullptr;
  HMENU loaded = module ? LoadMenuA(module, MAKEINTRESOURCEA(static_cast<uintptr_t>(resourceId) & 0xFFFF)) : nullptr;
  if (kind == kMenuPopup && loaded) {
    // A menu resource loads as a bar-type menu that cannot itself be shown as a pop-up; its first
    // sub-menu is the one to show.
    Attach(kind, ::GetSubMenu(loaded, 0), true);
    // Set after Attach, which clears it.
    m_container = loaded;
    return;
  }
  Attach(kind, loaded, loaded != nullptr);
}

// The menu belongs to the window, so it is not destroyed here.
void COSMenu::FromWindow(const COSWindow& window) { Attach(kMenuBar, GetMenu(window.GetHandle()), false); }

int32_t COSMenu::GetItemCount() const { return GetMenuItemCount(m_menu); }

HMENU COSMenu::GetSubMenu(int32_t position) const { return ::GetSubMenu(m_menu, position); }

// Sorts an entry into 0 command, 1 separator or 2 sub-menu, filling in just the identifier or
// handle that goes with it. An entry that cannot be read gives the default record.
SMenuItemKind COSMenu::GetItemKind(int32_t position) const {
  MENUITEMINFOA info = InfoRecord(MIIM_ID | MIIM_SUBMENU | MIIM_TYPE);
  SMenuItemKind kind;
  if (!GetMenuItemInfoA(m_menu, static_cast<UINT>(position), 1, &info)) return kind;
  if (info.fType & MFT_SEPARATOR) {
    kind.kind = 1;
  } else if (info.hSubMenu) {
    kind.kind = 2;
    kind.subMenu = info.hSubMenu;
  } else {
    kind.id = info.wID;
  }
  return kind;
}

void COSMenu::SetItemId(int32_t position, uint32_t id) const {
  MENUITEMINFOA info = InfoRecord(MIIM_ID);
  if (!GetMenuItemInfoA(m_menu, static_cast<UINT>(position), 1, &info)) return;
  info.wID = id;
  SetMenuItemInfoA(m_menu, static_cast<UINT>(position), 1, &info);
}

void COSMenu::SetItemString(int32_t position, const char* text) const {
  // ModifyMenuA replaces the identifier as well, here with 0, so one that is needed has to be set
  // afterwards with SetItemId.
  ModifyMenuA(m_menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, 0, text);
}

void COSMenu::DeleteItem(int32_t position) const { DeleteMenu(m_menu, static_cast<UINT>(position), MF_BYPOSITION); }

// Answers whether the entry was enabled before the call, not whether the call worked; the menu bar
// compares this with the new state.
bool COSMenu::EnableItem(int32_t position, bool enable) const {
  DWORD previous = EnableMenuItem(m_menu, static_cast<UINT>(position), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
  // A missing entry answers -1, which is not "grayed" either.
  return previous != MF_GRAYED;
}

void COSMenu::InsertSeparator(int32_t position) const {
  InsertMenuA(m_menu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void COSMenu::InsertItem(int32_t position, uint32_t id, const CCommandUpdate& update, const void* itemData) const {
  if (itemData) {
    // For an owner-drawn entry the system takes the text argument as the item's data value and
    // does not read it as a string.
    InsertMenuA(m_menu, static_cast<UINT>(position), MF_BYPOSITION | MF_OWNERDRAW, id,
                static_cast<const char*>(itemData));
  } else {
    InsertMenuA(m_menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, update.text.GetText());
  }
  // A newly inserted entry is already enabled and unchecked, so the state is written only when it
  // differs from that.
  if (!update.enabled || update.state != 0) SetItemState(position, update);
}

// Writes enabled state, mark and label together. The type is read first so that its other bits
// survive; state 1 shows a radio mark, 2 a check mark and other values none.
void COSMenu::SetItemState(int32_t position, const CCommandUpdate& update) const {
  char label[kLabelBuffer] = {};
  MENUITEMINFOA info = InfoRecord(MIIM_STATE | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA);
  info.dwTypeData = label;
  info.cch = sizeof label;
  if (!GetMenuItemInfoA(m_menu, static_cast<UINT>(position), 1, &info)) return;
  info.hbmpChecked = nullptr;
  info.fState = update.enabled ? MFS_ENABLED : MFS_GRAYED;
  if (update.state == 1) {
    info.fState |= MFS_CHECKED;
    info.fType |= MFT_RADIOCHECK;
  } else if (update.state == 2) {
    info.fState |= MFS_CHECKED;
    info.fType &= ~MFT_RADIOCHECK;
  }
  // Without a new text the present label is kept up to its tab, so that second texts do not pile
  // up over repeated updates: "Open\tCtrl+O" with the second text "F3" becomes "Open\tF3".
  std::string text = update.checked ? std::string(update.text.GetText()) : std::string(label, std::strcspn(label, "\t"));
  if (!update.secondText.IsEmpty()) {
    text += '\t';
    text += update.secondText.GetText();
  }
  // The record points into the local string, which therefore has to live until SetMenuItemInfoA
  // has returned.
  info.dwTypeData = text.data();
  info.cch = static_cast<UINT>(text.size());
  SetMenuItemInfoA(m_menu, static_cast<UINT>(position), 1, &info);
}

CString COSMenu::GetItemText(int32_t position) const {
  // With no buffer the call answers the length without the terminator, hence the extra byte in the
  // buffer and in the size passed next.
  int length = GetMenuStringA(m_menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
  if (length < 1) return CString();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  int copied = GetMenuStringA(m_menu, static_cast<UINT>(position), buffer.data(), length + 1, MF_BYPOSITION);
  return CString(buffer.data(), copied);
}

uint32_t COSMenu::TrackPopup(const COSWindow& window, CPoint point) const {
  CPoint screen = window.ClientToScreen(point);
  // TPM_RETURNCMD makes the call return the chosen identifier and TPM_NONOTIFY keeps the window
  // from being told, so the caller has to carry out the command. Zero means nothing was chosen.
  BOOL chosen = TrackPopupMenu(m_menu, TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, screen.x, screen.y, 0,
                               window.GetHandle(), nullptr);
  return chosen > 0 ? static_cast<uint32_t>(chosen) : 0;
}

// Searches depth first and answers the level at which the sub-menu was found, or -1. Bytes are
// filled in on the way back, outermost level lowest: a sub-menu at position 1 inside the pop-up at
// position 2 gives depth 1 and path 0x0102.
int32_t COSMenu::FindPath(HMENU menu, HMENU subMenu, uint32_t& path, int32_t depth) {
  int32_t count = GetMenuItemCount(menu);
  // The path has four bytes; deeper levels wrap around as the shift does.
  uint32_t shift = static_cast<uint32_t>(8 * depth) % 32;
  for (int32_t p = 0; p < count; ++p) {
    HMENU s = ::GetSubMenu(menu, p);
    if (!s) continue;
    int32_t found = s == subMenu ? depth : FindPath(s, subMenu, path, depth + 1);
    if (found >= 0) {
      // Clears the level's byte before setting it, so an old value in the caller's path does not
      // mix in.
      path = (path & ~(0xFFu << shift)) | ((static_cast<uint32_t>(p) & 0xFFu) << shift);
      return found;
    }
  }
  return -1;
}

int32_t COSMenu::FindSubMenuPath(HMENU subMenu, uint32_t& path, int32_t depth) const {
  // Cleared only for a search from the top; at a greater depth the bytes the caller has set for
  // the outer levels are kept.
  if (depth == 0) path = 0;
  return FindPath(m_menu, subMenu, path, depth);
}

void COSMenu::RedrawMenuBar() const {
  // The calling thread's windows: the menu bar belongs to a window of this thread.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        if (GetMenu(window) == reinterpret_cast<HMENU>(data)) DrawMenuBar(window);
        return 1;
      },
      reinterpret_cast<LPARAM>(m_menu));
}

}  // namespace Ulvo
