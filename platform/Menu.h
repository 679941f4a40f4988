// platform/Menu.h: stand-in for USER menus: menu bars and pop-up menus as in-memory entry
// lists, menu templates registered in code per module and number (there are no resource
// files), the window's menu bar, and pop-up tracking answered by a test driver (without one,
// or when the driver answers 0, nothing is chosen). Drawing a menu bar only counts the draws.
//
// Left out on purpose: bitmaps, menu-item drawing, keyboard access, by-command addressing other
// than where noted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"

struct HMENU__;
typedef HMENU__* HMENU;
struct HBITMAP__;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_FTYPE = 0x0100;

inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_CHECKED = 0x0008;

inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

/// 80 bytes.
struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP__* hbmpChecked;
  HBITMAP__* hbmpUnchecked;
  ULONG_PTR dwItemData;
  char* dwTypeData;
  UINT cch;
  HBITMAP__* hbmpItem;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
/// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
/// A fresh copy of the registered template `name` (a number made with MAKEINTRESOURCEA); null,
/// with the last error 1814, when there is none.
HMENU LoadMenuA(void* instance, const char* name);
/// -1 for a handle that names no menu.
int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
/// Reads the fields that fMask names; with MIIM_TYPE or MIIM_STRING a string entry's text is
/// copied into dwTypeData (cut to cch - 1) and cch becomes its length.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
/// An entry before `position` (-1 or past the end: at the end); MF_POPUP makes `id` the
/// sub-menu, MF_OWNERDRAW makes `item` the item data instead of the text.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* item);
/// Replaces the entry (a sub-menu it had is destroyed).
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item);
/// Removes the entry and destroys its sub-menu.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
/// Answers the previous MF_GRAYED and MF_DISABLED bits, or -1 for an entry that does not exist.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
/// The entry's text, cut to size - 1 (`text` null: only the length); 0 for no entry.
int GetMenuStringA(HMENU menu, UINT item, char* text, int size, UINT flags);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);
/// Asks the pop-up driver; answers the chosen identifier (with TPM_RETURNCMD), 0 for none.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

namespace Platform {

/// One entry of a menu template: a popup when it has entries of its own, a separator when its
/// flags say MF_SEPARATOR, a command otherwise.
struct SMenuTemplateItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  std::vector<SMenuTemplateItem> items;
};

void RegisterMenuTemplate(void* module, int id, const std::vector<SMenuTemplateItem>& items);
bool UnregisterMenuTemplate(void* module, int id);
/// How often DrawMenuBar ran for the window.
int GetMenuBarDrawCount(HWND window);
/// How many menus exist (leak checks in tests).
size_t GetLiveMenuCount();
/// Chooses for TrackPopupMenu: the identifier of an entry, 0 for nothing.
using FPopupMenuDriver = std::function<UINT(HMENU menu, POINT screenPoint)>;
void SetPopupMenuDriver(FPopupMenuDriver driver);

}  // namespace Platform
