// windowing/menus/OSMenu.h: Ulvo::COSMenu, the holder of one native menu handle, with the
// position-addressed operations the menus use. A command's state arrives in the framework's
// Ulvo::CCommandUpdate: `state` is the check mark (0 none, 1 radio mark, 2 check mark),
// `checked` says that `text` replaces the label, `secondText` is the shortcut text and `index`
// the list count (-1 for a single command).
#pragma once

#include <cstdint>

#include "graphics/canvas/Geometry.h"
#include "framework/text/String.h"
#include "platform/Menu.h"

namespace Ulvo {

class CCommandUpdate;
class COSWindow;
class CResSource;

/// Menu kinds: 2 is a pop-up menu, the others ordinary menus (3 a menu bar).
enum : int32_t { kMenuSubMenu = 0, kMenuTakenSubMenu = 1, kMenuPopup = 2, kMenuBar = 3 };

/// What an entry is: 0 a command (with its identifier), 1 a separator, 2 a sub-menu.
struct SMenuItemKind {
  int32_t kind = 0;
  HMENU subMenu = nullptr;
  uint32_t id = 0;
};

class COSMenu {
 public:
  COSMenu() = default;
  COSMenu(const COSMenu&) = delete;
  COSMenu& operator=(const COSMenu&) = delete;
  /// Destroys an owned menu.
  virtual ~COSMenu();

  void Attach(int32_t kind, HMENU menu, bool owns);
  /// A new empty menu, owned.
  void Create(int32_t kind);
  /// The menu resource of the source's module (the default source when null), owned; a pop-up
  /// kind takes the resource's first sub-menu. A missing resource leaves no menu.
  void Load(int32_t kind, int32_t resourceId, CResSource* source);
  /// The window's menu bar, not owned.
  void FromWindow(const COSWindow& window);

  HMENU GetHandle() const { return m_menu; }
  int32_t GetItemCount() const;
  HMENU GetSubMenu(int32_t position) const;
  SMenuItemKind GetItemKind(int32_t position) const;
  void SetItemId(int32_t position, uint32_t id) const;
  /// The entry becomes a plain string entry with identifier 0.
  void SetItemString(int32_t position, const char* text) const;
  void DeleteItem(int32_t position) const;
  /// Answers whether the entry was anything but grayed before (also for a missing entry).
  bool EnableItem(int32_t position, bool enable) const;
  void InsertSeparator(int32_t position) const;
  /// A string entry with the record's text, or owner-drawn with `itemData`; its state follows
  /// the record unless that says enabled without a mark.
  void InsertItem(int32_t position, uint32_t id, const CCommandUpdate& update, const void* itemData = nullptr) const;
  /// State, check mark and label (the label up to its tab, or the record's text, then a tab and
  /// the shortcut text when there is one).
  void SetItemState(int32_t position, const CCommandUpdate& update) const;
  CString GetItemText(int32_t position) const;
  /// The chosen identifier, 0 for none; the point is in the window's client coordinates.
  uint32_t TrackPopup(const COSWindow& window, CPoint point) const;
  /// Where the sub-menu lies below this menu: one byte per depth; -1 when it does not.
  int32_t FindSubMenuPath(HMENU subMenu, uint32_t& path, int32_t depth = 0) const;
  /// Redraws every window of the calling thread whose menu bar this is.
  void RedrawMenuBar() const;

 private:
  static int32_t FindPath(HMENU menu, HMENU subMenu, uint32_t& path, int32_t depth);

  HMENU m_menu = nullptr;
  bool m_owns = false;
  /// The loaded menu whose first sub-menu a pop-up took; destroyed with it.
  HMENU m_container = nullptr;
};

}  // namespace Ulvo
