// windowing/menus/MenuItem.h: the framework items of a menu's native entries: separators that
// show only between visible items, command entries (a list command stands for several), and
// sub-menus that are greyed when nothing in them is enabled.
#pragma once

#include <cstdint>

#include "platform/Menu.h"

namespace Ulvo {

class CCommand;
class CEventTarget;
class CMenu;
class COSMenu;

class CMenuItem {
 public:
  /// `entries` native entries of `menu` (not owned) belong to the item.
  CMenuItem(COSMenu& menu, int32_t entries) : m_menu(&menu), m_entryCount(entries) {}
  CMenuItem(const CMenuItem&) = delete;
  CMenuItem& operator=(const CMenuItem&) = delete;
  virtual ~CMenuItem() = default;

  /// The menu of that handle below the item; null here.
  virtual CMenu* FindSubMenu(HMENU menu);
  /// Brings the item's entries at `position` up to date; `pending` is the separator waiting to
  /// see whether a visible item follows it. Answers whether anything is enabled; false here.
  virtual bool Update(CEventTarget& target, int32_t position, CMenuItem*& pending);

  int32_t GetEntryCount() const { return m_entryCount; }

 protected:
  COSMenu& GetMenu() const { return *m_menu; }
  void SetEntryCount(int32_t count) { m_entryCount = count; }

 private:
  COSMenu* m_menu;
  int32_t m_entryCount;
};

class CSeparatorMenuItem : public CMenuItem {
 public:
  explicit CSeparatorMenuItem(COSMenu& menu) : CMenuItem(menu, 1) {}
  /// Shows its entry after a visible item, removes it at the top or after another separator.
  bool Update(CEventTarget& target, int32_t position, CMenuItem*& pending) override;
};

class CSimpleMenuItem : public CMenuItem {
 public:
  /// `command` is not owned.
  CSimpleMenuItem(COSMenu& menu, CCommand* command, uint32_t id) : CMenuItem(menu, 1), m_command(command), m_id(id) {}
  /// Asks the target for the command's state; a list command is rebuilt as that many entries
  /// with identifiers id + 1 upwards.
  bool Update(CEventTarget& target, int32_t position, CMenuItem*& pending) override;

 private:
  CCommand* m_command;
  uint32_t m_id;
};

class CSubMenuItem : public CMenuItem {
 public:
  /// Owns a given sub-menu.
  CSubMenuItem(COSMenu& menu, CMenu* subMenu);
  ~CSubMenuItem() override;
  CMenu* FindSubMenu(HMENU menu) override;
  /// Greys its entry when nothing in the sub-menu is enabled.
  bool Update(CEventTarget& target, int32_t position, CMenuItem*& pending) override;

 private:
  bool m_owns;
  CMenu* m_subMenu;
};

}  // namespace Ulvo
