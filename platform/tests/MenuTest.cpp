// Tests of the menu stand-in: templates, entry information and text, enabling, deleting, the
// window's menu bar and pop-up tracking.

#include "platform/Menu.h"

#include <gtest/gtest.h>

#include "platform/Kernel.h"

namespace {

using Item = Platform::SMenuTemplateItem;

TEST(MenuStandInTest, ATemplateLoadsAsAFreshMenuTree) {
  // The variable's address serves as the module handle; registering, loading and unregistering
  // must all use the same one.
  int module = 0;
  Platform::RegisterMenuTemplate(&module, 3, {Item{"File", 0, 0, {Item{"Open\tCtrl+O", 11, 0, {}},
                                                                   Item{"", 0, MF_SEPARATOR, {}},
                                                                   Item{"Quit", 12, MF_GRAYED, {}}}}});
  size_t before = Platform::GetLiveMenuCount();
  HMENU bar = LoadMenuA(&module, MAKEINTRESOURCEA(3));
  ASSERT_NE(bar, nullptr);
  // Two menus come to life, the bar and its File pop-up. Counting from before keeps other menus
  // out of the check.
  EXPECT_EQ(Platform::GetLiveMenuCount(), before + 2);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetMenuItemCount(file), 3);

  // Six bytes hold "Open", the tab and the terminator. The text is cut to fit, while cch reports
  // the full length, 4 + 1 + 6 = 11.
  char text[6];
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(file, 0, 1, &info));
  EXPECT_STREQ(text, "Open\t");
  EXPECT_EQ(info.cch, 11u);
  EXPECT_EQ(info.wID, 11u);
  EXPECT_EQ(GetMenuStringA(file, 0, nullptr, 0, MF_BYPOSITION), 11);
  info.dwTypeData = text;
  // The call before left the full text length in cch, so the buffer size has to be set again.
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(file, 1, 1, &info));
  EXPECT_EQ(info.fType, MFT_SEPARATOR);
  // With the third argument 0 the entry is looked up by its command, 12, not by its position.
  ASSERT_TRUE(GetMenuItemInfoA(file, 12, 0, &info));
  EXPECT_EQ(info.fState, MF_GRAYED);

  // EnableMenuItem returns the state before the change, so the second call sees what the first one
  // set. A position that doesn't exist gives -1.
  EXPECT_EQ(EnableMenuItem(file, 2, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(file, 2, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(file, 9, MF_BYPOSITION), static_cast<DWORD>(-1));
  EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  // Deleting the entry destroys the pop-up it opened, so the old handle is no longer a menu.
  EXPECT_FALSE(IsMenu(file));
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(Platform::GetLiveMenuCount(), before);
  EXPECT_EQ(LoadMenuA(&module, MAKEINTRESOURCEA(4)), nullptr);
  EXPECT_EQ(Platform::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // The key is the address of a local variable, so the template must not outlive this test.
  Platform::UnregisterMenuTemplate(&module, 3);
}

TEST(MenuStandInTest, EntriesAreInsertedModifiedAndTrackedByTheDriver) {
  HMENU popup = CreatePopupMenu();
  EXPECT_TRUE(AppendMenuA(popup, MF_STRING, 21, "B"));
  EXPECT_TRUE(InsertMenuA(popup, 0, MF_BYPOSITION | MF_STRING, 20, "A"));
  // Goes in before the entry with command 21, giving A, separator, B.
  EXPECT_TRUE(InsertMenuA(popup, 21, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_TRUE(ModifyMenuA(popup, 0, MF_BYPOSITION | MF_STRING, 0, "Renamed"));
  char text[16];
  EXPECT_EQ(GetMenuStringA(popup, 0, text, sizeof text, MF_BYPOSITION), 7);
  EXPECT_STREQ(text, "Renamed");
  // With no driver set nothing is chosen, and the result is 0.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 6, 0, nullptr, nullptr), 0);
  Platform::SetPopupMenuDriver([](HMENU, POINT p) { return static_cast<UINT>(p.x + p.y); });
  // The driver gets the position passed to TrackPopupMenu, and its result comes back as the
  // command: 5 + 6 = 11.
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 5, 6, 0, nullptr, nullptr), 11);
  // The driver is set for the whole process, so it is taken out again for later tests.
  Platform::SetPopupMenuDriver(nullptr);
  DestroyMenu(popup);
}

}  // namespace
