// Tests of the standard control classes: state messages, the notifications scripted user
// actions send, and combo-box entries.

#include "platform/Controls.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/WindowGeometry.h"
#include "platform/WindowInput.h"

namespace {

// Creates standard controls under a real parent window, acts on them by messages or as a scripted
// user, and checks both their state and what the parent hears. The parent's procedure stores
// WM_COMMAND and scroll messages in these two globals, which SetUp empties before each test.
// Controls are addressed by the id given to Child, which returns in the low word of the recorded
// commands. The order of the recorded entries is part of what is checked.
std::vector<WPARAM> g_commands;
std::vector<UINT> g_scrolls;

LRESULT ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  if (message == WM_HSCROLL || message == WM_VSCROLL) g_scrolls.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetInput();
    g_commands.clear();
    g_scrolls.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &ParentProcedure;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "ControlParent";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    m_parent = CreateWindowExA(0, "ControlParent", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, &m_instance, nullptr);
  }
  void TearDown() override {
    // The window goes before its class, because a class still in use cannot be unregistered; the
    // children are destroyed along with their parent.
    DestroyWindow(m_parent);
    UnregisterClassA("ControlParent", &m_instance);
    Platform::ResetMessageQueue();
  }
  // For a child window the menu argument carries the control id, hence the cast of a number to a
  // pointer.
  HWND Child(const char* className, int id, DWORD style) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, m_parent,
                           reinterpret_cast<void*>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  // Its address serves as the module handle under which the class is registered; the value is not
  // used.
  int m_instance = 0;
  HWND m_parent = nullptr;
};

TEST_F(ControlsTest, ClicksChangeAutomaticButtonsAndNotifyTheParent) {
  struct SCase {
    const char* name;
    DWORD style;
    // The expected state after the first and the second click.
    std::vector<UINT> states;
  } const cases[] = {
      {"push button", BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED}},
      {"automatic check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
      {"automatic three states", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE}},
      {"plain radio button", BS_RADIOBUTTON, {BST_UNCHECKED, BST_UNCHECKED}},
      {"automatic radio button", BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}},
  };
  int id = 10;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = Child("BUTTON", ++id, c.style);
    g_commands.clear();
    for (UINT state : c.states) {
      ASSERT_TRUE(Platform::ClickButton(button));
      EXPECT_EQ(IsDlgButtonChecked(m_parent, id), state);
    }
    // Exactly two commands per button, one per click, including the kinds whose state a click
    // leaves unchanged: for a plain radio button the parent is expected to set the check.
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                                               MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED)}));
  }
  HWND disabled = Child("BUTTON", 30, BS_PUSHBUTTON | WS_DISABLED);
  EXPECT_FALSE(Platform::ClickButton(disabled));
  EXPECT_FALSE(Platform::ClickButton(Child("STATIC", 31, 0)));
}

TEST_F(ControlsTest, CheckStatesOutsideTheThreeAreUnchecked) {
  HWND box = Child("BUTTON", 40, BS_AUTOCHECKBOX);
  EXPECT_TRUE(CheckDlgButton(m_parent, 40, BST_INDETERMINATE));
  EXPECT_EQ(IsDlgButtonChecked(m_parent, 40), BST_INDETERMINATE);
  // A value that is none of the three check states falls back to unchecked and does not keep the
  // earlier indeterminate state.
  SendMessageA(box, BM_SETCHECK, 7, 0);
  EXPECT_EQ(IsDlgButtonChecked(m_parent, 40), BST_UNCHECKED);
  // No control has this id, so setting fails and asking answers 0.
  EXPECT_FALSE(CheckDlgButton(m_parent, 41, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(m_parent, 41), 0u);
}

TEST_F(ControlsTest, FocusNotificationsNeedNotifyOnButtonsAndAlwaysComeFromEdits) {
  HWND quiet = Child("BUTTON", 50, BS_PUSHBUTTON);
  HWND notifying = Child("BUTTON", 51, BS_PUSHBUTTON | BS_NOTIFY);
  HWND edit = Child("EDIT", 52, 0);
  // The first button lacks BS_NOTIFY and stays silent both when it gains and when it loses the
  // focus. The second reports both, and the edit field reports without needing a style, which
  // leaves three commands in this order.
  SetFocus(quiet);
  SetFocus(notifying);
  SetFocus(edit);
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(51, BN_SETFOCUS), MAKEWPARAM(51, BN_KILLFOCUS),
                                             MAKEWPARAM(52, EN_SETFOCUS)}));
}

TEST_F(ControlsTest, AScrollBarKeepsItsPositionInsideTheRangeAPageLeaves) {
  HWND bar = Child("SCROLLBAR", 60, 1);
  // With range 0 to 100 and a page of 10, the last position is 100 - 10 + 1 = 91, so the requested
  // 250 is cut to 91.
  SCROLLINFO set{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 250, 0};
  EXPECT_EQ(SendMessageA(bar, SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&set)), 91);
  // Dragging reports 30 as the track position but leaves the position at 91; moving it is up to
  // the parent, which gets the scroll message. The style value 1 makes the bar vertical, hence
  // WM_VSCROLL.
  ASSERT_TRUE(Platform::ScrollBarInput(bar, SB_THUMBTRACK, 30));
  SCROLLINFO got{sizeof(SCROLLINFO), SIF_POS | SIF_TRACKPOS | SIF_PAGE, 0, 0, 0, 0, 0};
  SendMessageA(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.nPos, 91);
  EXPECT_EQ(got.nTrackPos, 30);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(g_scrolls, std::vector<UINT>{WM_VSCROLL});
}

TEST_F(ControlsTest, ComboEntriesCanBeInsertedFoundDeletedAndChosen) {
  HWND combo = Child("COMBOBOX", 70, CBS_DROPDOWNLIST);
  auto text = [](const char* t) { return reinterpret_cast<LPARAM>(t); };
  EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, text("beta")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, text("alpha")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 9, text("late")), CB_ERR);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
  // Inserting in front of the selected "beta" shifts it from index 1 to 2, and the selection moves
  // with it.
  EXPECT_EQ(SendMessageA(combo, CB_INSERTSTRING, 0, text("first")), 0);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  // The search compares without regard to case and starts after the given index: -1 covers the
  // list from the top, while 1 in the next call wraps round and finds entry 1 last.
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text("ALPHA")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, 1, text("alpha")), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 5, 0), CB_ERR);
  // Answers the number of entries left. The deleted entry was the selected one, so no selection
  // remains.
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 2, 0), 2);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_FALSE(Platform::ChooseComboItem(combo, 2));
  ASSERT_TRUE(Platform::ChooseComboItem(combo, 1));
  // The single notification comes from the scripted choice; setting the selection by message, as
  // above, does not notify the parent.
  EXPECT_EQ(g_commands, std::vector<WPARAM>{MAKEWPARAM(70, CBN_SELCHANGE)});
  char buffer[16];
  // The answer 5 leaves out the terminator, so the buffer needs room for one character more.
  EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "alpha");
}

}  // namespace
