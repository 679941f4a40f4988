// windowing/menus/Menu.cpp: building and updating menus and menu bars.

#include "windowing/menus/Menu.h"

#include <memory>

#include "windowing/menus/MenuItem.h"
#include "framework/app/Events.h"
#include "framework/app/ExecModule.h"

namespace Ulvo {

// Wraps native menus in framework items and keeps both in step. BuildItems walks the native
// entries once, makes an item for each usable one and deletes the rest; UpdateItems later walks
// the items with a running native position, since an item may cover no entry, one or several. A
// menu bar holds one CMenu per pop-up in the order of its entries, notes changes of their enabled
// state and redraws later from an idle task. Items and pop-ups are held by raw pointers and
// deleted by the destructors here.
CMenu::CMenu(int32_t kind, int32_t resourceId, CResSource* source) {
  Load(kind, resourceId, source);
  BuildItems();
}

// Not owned, because destroying a native menu also destroys the sub-menus inside it; the handle
// goes with the menu that contains it.
CMenu::CMenu(int32_t kind, HMENU menu) {
  Attach(kind, menu, false);
  BuildItems();
}

CMenu::CMenu(int32_t kind) {
  Create(kind);
  BuildItems();
}

CMenu::~CMenu() {
  for (CMenuItem* item : m_items) delete item;
}

void CMenu::BuildItems() {
  // The count is read again after every entry: entries without an item are deleted.
  for (int32_t p = 0; p < GetItemCount(); ++p) {
    SMenuItemKind kind = GetItemKind(p);
    CMenuItem* item = nullptr;
    if (kind.kind == 0) {
      CCommand* command = FindCommand(kind.id);
      if (command && command->IsEnabled()) item = new CSimpleMenuItem(*this, command, kind.id);
    } else if (kind.kind == 1) {
      item = new CSeparatorMenuItem(*this);
    } else {
      auto subMenu = std::make_unique<CMenu>(kMenuTakenSubMenu, kind.subMenu);
      // An empty sub-menu is not released from the unique_ptr, so its wrapper is freed here and
      // its entry deleted below. Separators count as items in this test.
      if (subMenu->GetItemCountOfItems() > 0) item = new CSubMenuItem(*this, subMenu.release());
    }
    if (item) {
      m_items.push_back(item);
    } else {
      // The next entry moves to position p, so p steps back to meet it: with the second of three
      // entries deleted, the third is now at 1 and is read next.
      DeleteItem(p);
      --p;
    }
  }
}

bool CMenu::UpdateItems(CEventTarget& target) {
  CMenuItem* pending = nullptr;
  int32_t position = 0;
  bool any = false;
  for (CMenuItem* item : m_items) {
    // Update stands on the left of the "||" so that it runs even when an earlier item was enabled.
    any = item->Update(target, position, pending) || any;
    // The count is read after the update because Update may change it: a list at position 2 that
    // now has three entries puts the next item at 5.
    position += item->GetEntryCount();
  }
  // A separator left at the end has nothing after it.
  if (pending) pending->Update(target, position - 1, pending);
  return any;
}

CMenu* CMenu::FindSubMenu(HMENU menu) {
  if (menu && menu == GetHandle()) return this;
  for (CMenuItem* item : m_items) {
    if (CMenu* found = item->FindSubMenu(menu)) return found;
  }
  return nullptr;
}

bool CMenu::TrackPopup(const COSWindow& window, CPoint point, CEventTarget& target) {
  UpdateItems(target);
  uint32_t chosen = COSMenu::TrackPopup(window, point);
  if (chosen == 0) return false;
  DoCommand(&target, chosen, nullptr, nullptr);
  return true;
}

bool CMenuBarUpdateIdleTask::RunPass(uint32_t, uint32_t) {
  m_bar->RedrawIfChanged();
  return false;
}

CMenuBar::CMenuBar(int32_t resourceId, CResSource* source) {
  Load(kMenuBar, resourceId, source);
  for (int32_t p = 0; p < GetItemCount(); ++p) {
    // A bar entry without a pop-up gives a null handle, which yields no items, so that entry is
    // removed as well.
    auto popup = std::make_unique<CMenu>(kMenuSubMenu, GetSubMenu(p));
    if (popup->GetItemCountOfItems() == 0) {
      DeleteItem(p);
      --p;
    } else {
      m_subMenus.push_back(popup.release());
    }
  }
  if (CExecModule* module = GetExecModule()) {
    m_idleTask = new CMenuBarUpdateIdleTask(*this);
    module->AddIdleTask(m_idleTask);
  }
}

CMenuBar::~CMenuBar() {
  // The task must not outlive the bar it points to.
  if (CExecModule* module = GetExecModule(); module && m_idleTask) module->RemoveIdleTask(m_idleTask);
  for (CMenu* popup : m_subMenus) delete popup;
}

bool CMenuBar::UpdateMenuBar(CEventTarget& target) {
  bool any = false;
  for (size_t i = 0; i < m_subMenus.size(); ++i) {
    bool enabled = m_subMenus[i]->UpdateItems(target);
    // The index serves as the bar position because the constructor kept one pop-up for each
    // remaining entry. EnableItem answers the former state, so a redraw is noted just for a real
    // change.
    bool was = EnableItem(static_cast<int32_t>(i), enabled);
    if (enabled != was) m_redraw = true;
    any = any || enabled;
  }
  return any;
}

CMenu* CMenuBar::FindSubMenu(HMENU menu) {
  for (CMenu* popup : m_subMenus) {
    if (CMenu* found = popup->FindSubMenu(menu)) return found;
  }
  return nullptr;
}

void CMenuBar::RedrawIfChanged() {
  if (!m_redraw) return;
  RedrawMenuBar();
  m_redraw = false;
}

}  // namespace Ulvo
