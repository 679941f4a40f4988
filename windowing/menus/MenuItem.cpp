// windowing/menus/MenuItem.cpp: updating separators, command entries and sub-menu entries.

#include "windowing/menus/MenuItem.h"

#include "windowing/menus/Menu.h"
#include "framework/app/Events.h"

namespace Ulvo {

// Keeps the native entries of each menu item up to date during one pass from top to bottom. Items
// are given their current position and share the `pending` separator: a separator sets it, and an
// item that shows an entry clears it. An item inserts or deletes its own native entries and must
// record the new number with SetEntryCount, since the caller works out the following positions
// from it.
CMenu* CMenuItem::FindSubMenu(HMENU) { return nullptr; }

bool CMenuItem::Update(CEventTarget&, int32_t, CMenuItem*&) { return false; }

bool CSeparatorMenuItem::Update(CEventTarget&, int32_t position, CMenuItem*& pending) {
  if (!pending && position != 0) {
    // The entry may have been removed by an earlier pass, so it is inserted again only when
    // missing.
    if (GetEntryCount() == 0) {
      GetMenu().InsertSeparator(position);
      SetEntryCount(1);
    }
    pending = this;
    return false;
  }
  // At the top, or right after another separator: no entry.
  if (GetEntryCount() == 1) {
    GetMenu().DeleteItem(position);
    SetEntryCount(0);
  }
  return false;
}

bool CSimpleMenuItem::Update(CEventTarget& target, int32_t position, CMenuItem*& pending) {
  CCommandUpdate update;
  DoCommand(&target, m_id, m_command, &update);
  // A negative index means a single entry; zero or more is the length of a list.
  if (update.index < 0) {
    if (GetEntryCount() != 1) {
      // A command that stood for a list is one entry again.
      for (int32_t i = 0; i < GetEntryCount(); ++i) GetMenu().DeleteItem(position);
      GetMenu().InsertItem(position, m_id, update);
      SetEntryCount(1);
    }
    GetMenu().SetItemState(position, update);
    pending = nullptr;
    return update.enabled;
  }
  for (int32_t i = 0; i < GetEntryCount(); ++i) GetMenu().DeleteItem(position);
  // Copied before the loop because the same update record is handed to DoCommand again for each
  // entry. With m_id 100 and a count of 3 the entries get 101, 102 and 103; with 0 the item shows
  // nothing and leaves `pending` as it was.
  int32_t count = update.index;
  bool any = false;
  for (int32_t i = 0; i < count; ++i) {
    uint32_t id = m_id + static_cast<uint32_t>(i) + 1;
    DoCommand(&target, id, m_command, &update);
    GetMenu().InsertItem(position + i, id, update);
    pending = nullptr;
    any = any || update.enabled;
  }
  SetEntryCount(count);
  return any;
}

CSubMenuItem::CSubMenuItem(COSMenu& menu, CMenu* subMenu)
    : CMenuItem(menu, 1), m_owns(subMenu != nullptr), m_subMenu(subMenu) {}

CSubMenuItem::~CSubMenuItem() {
  if (m_owns) delete m_subMenu;
}

CMenu* CSubMenuItem::FindSubMenu(HMENU menu) { return m_subMenu ? m_subMenu->FindSubMenu(menu) : nullptr; }

bool CSubMenuItem::Update(CEventTarget& target, int32_t position, CMenuItem*& pending) {
  CCommandUpdate update;
  update.enabled = m_subMenu && m_subMenu->UpdateItems(target);
  GetMenu().SetItemState(position, update);
  // A greyed sub-menu is still visible, so it justifies the separator before it.
  pending = nullptr;
  return update.enabled;
}

}  // namespace Ulvo
