// windowing/menus/Menu.h: Ulvo::CMenu, a native menu with one framework item per entry group,
// and Ulvo::CMenuBar, a window's menu bar with its pop-ups and the idle task that redraws it
// when an entry's enabled state changed. Entries whose command is not registered or not
// available, and sub-menus left empty, are removed when a menu is built.
#pragma once

#include <cstdint>
#include <vector>

#include "windowing/menus/OSMenu.h"
#include "framework/app/IdleTask.h"

namespace Ulvo {

class CEventTarget;
class CMenuBar;
class CMenuItem;

class CMenu : public COSMenu {
 public:
  /// From a menu resource.
  CMenu(int32_t kind, int32_t resourceId, CResSource* source);
  /// Over an existing menu, not owned.
  CMenu(int32_t kind, HMENU menu);
  /// A new empty menu.
  explicit CMenu(int32_t kind);
  /// Deletes the items, then the menu when owned.
  ~CMenu() override;

  /// Brings every entry up to date; true when anything is enabled.
  bool UpdateItems(CEventTarget& target);
  /// This menu when the handle is its own, else the first item's answer.
  CMenu* FindSubMenu(HMENU menu);
  /// Updates, shows the pop-up and sends the chosen command to the target; false when nothing
  /// was chosen.
  bool TrackPopup(const COSWindow& window, CPoint point, CEventTarget& target);

  size_t GetItemCountOfItems() const { return m_items.size(); }
  CMenuItem* GetItem(size_t index) const { return m_items[index]; }

 private:
  void BuildItems();

  std::vector<CMenuItem*> m_items;
};

class CMenuBarUpdateIdleTask : public CIdleTask {
 public:
  explicit CMenuBarUpdateIdleTask(CMenuBar& bar) : CIdleTask(0), m_bar(&bar) {}
  /// Redraws a changed bar; never asks for another pass.
  bool RunPass(uint32_t pass, uint32_t idleMs) override;

 private:
  CMenuBar* m_bar;
};

class CMenuBar : public COSMenu {
 public:
  /// Loads the bar; pop-ups without items and their bar entries are removed. With an
  /// application object, its idle tasks get the bar's redraw task.
  CMenuBar(int32_t resourceId, CResSource* source);
  /// Takes the idle task out, deletes the pop-ups, then the menu when owned.
  ~CMenuBar() override;

  /// Enables each bar entry whose pop-up has something enabled; true when any has.
  bool UpdateMenuBar(CEventTarget& target);
  CMenu* FindSubMenu(HMENU menu);
  void RedrawIfChanged();
  bool NeedsRedraw() const { return m_redraw; }
  size_t GetSubMenuCount() const { return m_subMenus.size(); }
  CMenu* GetSubMenuAt(size_t index) const { return m_subMenus[index]; }

 private:
  std::vector<CMenu*> m_subMenus;
  bool m_redraw = false;
  CMenuBarUpdateIdleTask* m_idleTask = nullptr;
};

}  // namespace Ulvo
