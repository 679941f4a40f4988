// platform/Menu.cpp: menus as entry lists, menu templates, menu bars and pop-up tracking.

#include "platform/Menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "platform/Kernel.h"
#include "platform/WindowGeometry.h"
#include "platform/internal/WindowState.h"

namespace {

// Keeps menus as heap records with entry lists, registered in one process-wide set under a lock. A
// handle is accepted only while its pointer is in that set, so stale handles are refused without
// being dereferenced. Entries refer to sub-menus by handle, and destroying a menu destroys those
// below it. LoadMenuA builds fresh menus from registered templates, while pop-up tracking hands
// the choice to an installed driver. A window's menu bar is kept in the window record, under the
// separate window lock.
struct SEntry {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  HMENU subMenu = nullptr;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP__* checked = nullptr;
  HBITMAP__* unchecked = nullptr;
};

}  // namespace

struct HMENU__ {
  bool popup = false;
  std::vector<SEntry> entries;
};

namespace {

// The state shared by the menu functions. The helpers below take no lock themselves, so their
// callers must hold this one.
struct SMenus {
  std::recursive_mutex lock;
  std::unordered_set<HMENU> live;
  // Keyed by module and template number, so two modules can use the same number.
  std::map<std::pair<void*, int>, std::vector<Platform::SMenuTemplateItem>> templates;
  Platform::FPopupMenuDriver popupDriver;
};

// A function-local static is built on first use, so menus also work during the static
// initialization of other files.
SMenus& Menus() {
  static SMenus menus;
  return menus;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// Compares the pointer value only, which makes it valid to call with null or with a handle already
// destroyed; both give null.
HMENU Live(HMENU menu) { return menu && Menus().live.count(menu) ? menu : nullptr; }

HMENU NewMenu(bool popup) {
  auto* menu = new HMENU__;
  menu->popup = popup;
  Menus().live.insert(menu);
  return menu;
}

// Works depth first: sub-menus go before the menu that holds them. Commands have a null sub-menu,
// which the check below turns into a no-op, so callers need not test for it.
void Destroy(HMENU menu) {
  if (!Live(menu)) return;
  for (SEntry& entry : menu->entries) Destroy(entry.subMenu);
  Menus().live.erase(menu);
  delete menu;
}

/// The entry by position, or by identifier anywhere below the menu.
SEntry* Locate(HMENU menu, UINT item, bool byPosition, HMENU* owner = nullptr, size_t* index = nullptr) {
  if (!Live(menu)) return nullptr;
  for (size_t i = 0; i < menu->entries.size(); ++i) {
    SEntry& entry = menu->entries[i];
    // An entry with a sub-menu cannot be found by identifier; MakeEntry stores none for it, and
    // the search goes into the sub-menu instead.
    bool hit = byPosition ? i == item : (!entry.subMenu && entry.id == item);
    if (hit) {
      if (owner) *owner = menu;
      if (index) *index = i;
      return &entry;
    }
    if (!byPosition && entry.subMenu) {
      // The first match in depth-first order wins. Owner and index then describe the sub-menu that
      // really holds the entry, not the menu where the search began.
      if (SEntry* found = Locate(entry.subMenu, item, false, owner, index)) return found;
    }
  }
  return nullptr;
}

SEntry MakeEntry(UINT flags, UINT_PTR id, const char* item) {
  SEntry entry;
  // Only these state bits are kept; the other flags select the kind of entry or the addressing.
  entry.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  if (flags & MF_SEPARATOR) {
    // Returns early, so a separator ignores the identifier and the text passed with it.
    entry.type = MFT_SEPARATOR;
    return entry;
  }
  if (flags & MF_POPUP) {
    // Here the identifier argument carries a menu handle; one that is no longer live is stored as
    // null.
    entry.subMenu = Live(reinterpret_cast<HMENU>(id));
  } else {
    entry.id = static_cast<UINT>(id);
  }
  if (flags & MF_OWNERDRAW) {
    entry.type = MFT_OWNERDRAW;
    // The pointer value itself is kept as item data and the text stays empty, whereas ordinary
    // text is copied.
    entry.data = reinterpret_cast<ULONG_PTR>(item);
  } else {
    entry.text = item ? item : "";
  }
  return entry;
}

void Build(HMENU menu, const std::vector<Platform::SMenuTemplateItem>& items) {
  for (const Platform::SMenuTemplateItem& item : items) {
    if (!item.items.empty()) {
      HMENU sub = NewMenu(true);
      // Recurses to fill the sub-menu before it is attached. The template item's own number is not
      // used for a popup.
      Build(sub, item.items);
      menu->entries.push_back(MakeEntry(MF_POPUP | item.flags, reinterpret_cast<UINT_PTR>(sub), item.text.c_str()));
    } else {
      menu->entries.push_back(MakeEntry(item.flags, item.id, item.text.c_str()));
    }
  }
}

void CopyOut(const std::string& text, char* to, UINT size) {
  if (!to || size == 0) return;
  // The zero check above keeps size - 1 from wrapping. With size 5, "Open file" is cut to "Open".
  size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

}  // namespace

HMENU CreateMenu() {
  Guard guard(Menus().lock);
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  Guard guard(Menus().lock);
  return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
  Guard guard(Menus().lock);
  if (!Live(menu)) return 0;
  Destroy(menu);
  return 1;
}

BOOL IsMenu(HMENU menu) {
  Guard guard(Menus().lock);
  return Live(menu) != nullptr;
}

HMENU LoadMenuA(void* instance, const char* name) {
  Guard guard(Menus().lock);
  auto& templates = Menus().templates;
  // Only numeric names can match; a text name goes straight to the not-found branch.
  auto it = IS_INTRESOURCE(name) ? templates.find({instance, static_cast<int>(reinterpret_cast<uintptr_t>(name))})
                                 : templates.end();
  if (it == templates.end()) {
    Platform::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HMENU menu = NewMenu(false);
  // The entries are copied, so later edits to the menu leave the template unchanged.
  Build(menu, it->second);
  return menu;
}

int GetMenuItemCount(HMENU menu) {
  Guard guard(Menus().lock);
  return Live(menu) ? static_cast<int>(menu->entries.size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Guard guard(Menus().lock);
  if (!Live(menu) || position < 0 || static_cast<size_t>(position) >= menu->entries.size()) return nullptr;
  // Gives null for an entry that is a plain command, and also for a sub-menu that has since been
  // destroyed.
  return Live(menu->entries[static_cast<size_t>(position)].subMenu);
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info) {
  // The size check comes first: a structure whose cbSize was not set is refused before other
  // fields are used.
  if (!info || info->cbSize != sizeof(MENUITEMINFOA)) return 0;
  Guard guard(Menus().lock);
  SEntry* entry = Locate(menu, item, byPosition != 0);
  if (!entry) return 0;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = entry->type;
  if (mask & MIIM_STATE) info->fState = entry->state;
  if (mask & MIIM_ID) info->wID = entry->id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = entry->subMenu;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = entry->checked;
    info->hbmpUnchecked = entry->unchecked;
  }
  if (mask & MIIM_DATA) info->dwItemData = entry->data;
  bool stringEntry = !(entry->type & (MFT_SEPARATOR | MFT_OWNERDRAW));
  if ((mask & (MIIM_TYPE | MIIM_STRING)) && stringEntry) {
    CopyOut(entry->text, info->dwTypeData, info->cch);
    // Reports the full length even when the copy was cut: "Open file" with cch 5 yields "Open" and
    // cch 9. A null dwTypeData therefore serves as a length query.
    info->cch = static_cast<UINT>(entry->text.size());
  }
  return 1;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info) {
  if (!info || info->cbSize != sizeof(MENUITEMINFOA)) return 0;
  Guard guard(Menus().lock);
  SEntry* entry = Locate(menu, item, byPosition != 0);
  if (!entry) return 0;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) entry->type = info->fType;
  if (mask & MIIM_STATE) entry->state = info->fState;
  if (mask & MIIM_ID) entry->id = info->wID;
  if (mask & MIIM_SUBMENU) entry->subMenu = Live(info->hSubMenu);
  if (mask & MIIM_CHECKMARKS) {
    entry->checked = info->hbmpChecked;
    entry->unchecked = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) entry->data = info->dwItemData;
  // Evaluated after the type was stored, so a call that changes both type and text is judged by
  // the new type.
  bool stringEntry = !(entry->type & (MFT_SEPARATOR | MFT_OWNERDRAW));
  if ((mask & (MIIM_TYPE | MIIM_STRING)) && stringEntry) entry->text = info->dwTypeData ? info->dwTypeData : "";
  return 1;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item) {
  Guard guard(Menus().lock);
  if (!Live(menu)) return 0;
  // Clamping makes large positions append: position 7 in a menu of three entries becomes 3. By
  // command, the end is the fallback when no entry matches.
  size_t at = (flags & MF_BYPOSITION) ? std::min<size_t>(position, menu->entries.size()) : menu->entries.size();
  if (!(flags & MF_BYPOSITION)) {
    // By command: before the entry of that identifier in this menu.
    for (size_t i = 0; i < menu->entries.size(); ++i) {
      // Unlike Locate, this does not look into sub-menus.
      if (!menu->entries[i].subMenu && menu->entries[i].id == position) {
        at = i;
        break;
      }
    }
  }
  menu->entries.insert(menu->entries.begin() + static_cast<ptrdiff_t>(at), MakeEntry(flags, id, item));
  return 1;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* item) {
  // The largest UINT is clamped to the end by InsertMenuA, which also does the locking.
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, item);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item) {
  Guard guard(Menus().lock);
  SEntry* entry = Locate(menu, position, (flags & MF_BYPOSITION) != 0);
  if (!entry) return 0;
  SEntry replacement = MakeEntry(flags, id, item);
  // A call that keeps the same sub-menu, for instance to change its text, must not destroy it.
  if (entry->subMenu != replacement.subMenu) Destroy(entry->subMenu);
  *entry = replacement;
  return 1;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Guard guard(Menus().lock);
  HMENU owner = nullptr;
  size_t index = 0;
  SEntry* entry = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &owner, &index);
  if (!entry) return 0;
  Destroy(entry->subMenu);
  // Erases from the menu that Locate reported, which may lie below the one passed in. The entry
  // pointer is invalid afterwards, so its sub-menu is destroyed first.
  owner->entries.erase(owner->entries.begin() + static_cast<ptrdiff_t>(index));
  return 1;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Guard guard(Menus().lock);
  SEntry* entry = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!entry) return static_cast<DWORD>(-1);
  DWORD previous = entry->state & (MF_GRAYED | MF_DISABLED);
  // Replaces just the two enabling bits: a checked and grayed entry (0x9) enabled with flags 0
  // becomes 0x8, and the call returns 1.
  entry->state = (entry->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int GetMenuStringA(HMENU menu, UINT item, char* text, int size, UINT flags) {
  Guard guard(Menus().lock);
  SEntry* entry = Locate(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!entry || (entry->type & (MFT_SEPARATOR | MFT_OWNERDRAW))) {
    // Entries without text still leave a terminated buffer.
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  if (!text || size <= 0) return static_cast<int>(entry->text.size());
  CopyOut(entry->text, text, static_cast<UINT>(size));
  // Counts the characters copied, without the terminator: "Open file" with size 5 gives 4.
  return static_cast<int>(std::min<size_t>(entry->text.size(), static_cast<size_t>(size - 1)));
}

BOOL SetMenu(HWND window, HMENU menu) {
  {
    // Released at the end of this block, before the window lock is taken, so the two locks are not
    // held together here.
    Guard guard(Menus().lock);
    if (menu && !Live(menu)) return 0;
  }
  auto& state = Platform::internal::WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = Platform::internal::LiveWindow(state, window);
  // Child windows carry no menu bar; GetMenu applies the same rule.
  if (!record || (record->style & WS_CHILD)) return 0;
  record->menu = menu;
  return 1;
}

HMENU GetMenu(HWND window) {
  auto& state = Platform::internal::WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = Platform::internal::LiveWindow(state, window);
  return record && !(record->style & WS_CHILD) ? static_cast<HMENU>(record->menu) : nullptr;
}

BOOL DrawMenuBar(HWND window) {
  auto& state = Platform::internal::WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = Platform::internal::LiveWindow(state, window);
  if (!record || !record->menu) return 0;
  ++record->menuDraws;
  return 1;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND, const RECT*) {
  Platform::FPopupMenuDriver driver;
  {
    Guard guard(Menus().lock);
    if (!Live(menu)) return 0;
    // Copied under the lock but called after its release, so a slow driver does not block other
    // threads' menu calls.
    driver = Menus().popupDriver;
  }
  UINT chosen = driver ? driver(menu, POINT{x, y}) : 0;
  // If the driver picks 40, TPM_RETURNCMD gives 40; without that flag the result is just 1.
  return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(chosen) : chosen != 0;
}

namespace Platform {

void RegisterMenuTemplate(void* module, int id, const std::vector<SMenuTemplateItem>& items) {
  Guard guard(Menus().lock);
  // Replaces a template already registered under the same key; menus loaded from it earlier keep
  // their entries.
  Menus().templates[{module, id}] = items;
}

bool UnregisterMenuTemplate(void* module, int id) {
  Guard guard(Menus().lock);
  return Menus().templates.erase({module, id}) > 0;
}

int GetMenuBarDrawCount(HWND window) {
  auto& state = Platform::internal::WindowState();
  std::lock_guard<std::mutex> guard(state.lock);
  HWND__* record = Platform::internal::LiveWindow(state, window);
  return record ? record->menuDraws : 0;
}

size_t GetLiveMenuCount() {
  Guard guard(Menus().lock);
  // Sub-menus count separately: a bar with two pop-ups counts as three.
  return Menus().live.size();
}

void SetPopupMenuDriver(FPopupMenuDriver driver) {
  Guard guard(Menus().lock);
  Menus().popupDriver = std::move(driver);
}

}  // namespace Platform
