// Tests of the dialog stand-in: templates, the dialog procedure's messages, the modal loop with
// and without a driver, the owner, and the font dialog.

#include "platform/Dialog.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/Kernel.h"
#include "platform/WindowInput.h"

namespace {

// Registers a small template, runs it as a modal dialog, and checks the answer and the messages
// its procedure saw. An installed driver stands in for the user: the modal loop calls it with the
// dialog, and it clicks, posts a key or requests a quit. Without one the loop cancels the dialog
// itself. TestProcedure records into the globals below, and its results 7 and 3 differ from the
// command ids, so a test can tell an EndDialog by the procedure from one forced by the loop.
constexpr int kTemplate = 501;
std::vector<UINT> g_dialogMessages;
LPARAM g_parameter = 0;
bool g_ignoreCancel = false;

INT_PTR TestProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_dialogMessages.push_back(message);
  if (message == WM_INITDIALOG) {
    g_parameter = lParam;
    return 1;
  }
  if (message == WM_COMMAND) {
    // Claims to have handled the cancel without ending the dialog, which forces the loop to end
    // it.
    if (LOWORD(wParam) == IDCANCEL && g_ignoreCancel) return 1;
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 7 : 3);
    return 1;
  }
  return 0;
}

class DialogStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetMessageQueue();
    Platform::ResetInput();
    g_dialogMessages.clear();
    g_ignoreCancel = false;
    Platform::SDialogTemplate t;
    t.caption = "Test";
    t.rect = RECT{0, 0, 100, 100};
    // The edit field is a tab stop too but disabled, so the initial focus has to land on the OK
    // button.
    t.items = {{"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{0, 0, 40, 20}},
               {"EDIT", "", 9, WS_TABSTOP | WS_DISABLED, RECT{0, 30, 40, 50}}};
    Platform::RegisterDialogTemplate(Platform::GetMainModuleHandle(), kTemplate, t);
  }
  void TearDown() override {
    // Drivers capture a test's locals by reference, so none may stay installed beyond its test.
    Platform::SetModalDriver(nullptr);
    Platform::UnregisterDialogTemplate(Platform::GetMainModuleHandle(), kTemplate);
    Platform::ResetMessageQueue();
  }
  INT_PTR Run(HWND owner = nullptr) {
    return DialogBoxParamA(Platform::GetMainModuleHandle(), MAKEINTRESOURCEA(kTemplate), owner, &TestProcedure, 42);
  }
};

TEST_F(DialogStandInTest, AMissingTemplateAnswersMinusOne) {
  EXPECT_EQ(DialogBoxParamA(Platform::GetMainModuleHandle(), MAKEINTRESOURCEA(kTemplate + 1), nullptr, &TestProcedure, 0),
            -1);
  EXPECT_EQ(Platform::GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_TRUE(g_dialogMessages.empty());
}

TEST_F(DialogStandInTest, TheDriverActsAndEndDialogsResultIsTheAnswer) {
  int focusId = 0;
  WPARAM font = 0;
  Platform::SetModalDriver([&](HWND dialog) {
    // Focus and font are read before the click, because the click ends the dialog and its controls
    // go with it.
    focusId = GetDlgCtrlID(GetFocus());
    font = static_cast<WPARAM>(SendMessageA(GetDlgItem(dialog, 9), WM_GETFONT, 0, 0));
    return Platform::ClickButton(GetDlgItem(dialog, IDOK));
  });
  EXPECT_EQ(Run(), 7);
  EXPECT_EQ(g_parameter, 42);
  EXPECT_EQ(g_dialogMessages.front(), WM_INITDIALOG);
  EXPECT_EQ(focusId, IDOK);
  EXPECT_EQ(font, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_EQ(Platform::GetLiveWindowCount(), 0u);
}

TEST_F(DialogStandInTest, WithoutADriverTheDialogIsCancelledAndEndsEvenIfItRefuses) {
  // The loop's cancel reaches the procedure as a command, which answers 3. When the procedure
  // refuses, the loop ends the dialog itself and the answer is IDCANCEL.
  EXPECT_EQ(Run(), 3);
  g_ignoreCancel = true;
  EXPECT_EQ(Run(), IDCANCEL);
  EXPECT_EQ(Platform::GetLiveWindowCount(), 0u);
}

TEST_F(DialogStandInTest, EscapeAndEnterBecomeTheirCommands) {
  struct SCase {
    int key;
    INT_PTR result;
  } const cases[] = {{VK_RETURN, 7}, {VK_ESCAPE, 3}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.key);
    // The key is merely posted here; the modal loop has to turn it into IDOK or IDCANCEL for the
    // procedure to answer 7 or 3.
    Platform::SetModalDriver([&](HWND) { return Platform::PostKeyInput(WM_KEYDOWN, c.key); });
    EXPECT_EQ(Run(), c.result);
  }
}

TEST_F(DialogStandInTest, TheOwnerIsDisabledForTheRunAndAQuitRequestEndsIt) {
  WNDCLASSA owner{};
  int module = 0;
  owner.lpfnWndProc = &DefWindowProcA;
  owner.hInstance = &module;
  owner.lpszClassName = "DialogOwner";
  RegisterClassA(&owner);
  HWND window = CreateWindowExA(0, "DialogOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, &module, nullptr);
  bool enabledDuring = true;
  Platform::SetModalDriver([&](HWND) {
    enabledDuring = IsWindowEnabled(window);
    PostQuitMessage(5);
    return true;
  });
  // With cancelling ignored, the procedure cannot produce its 3, so IDCANCEL below shows that the
  // quit request ended the loop.
  g_ignoreCancel = true;
  EXPECT_EQ(Run(window), IDCANCEL);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(window));
  MSG message{};
  // The quit message must still be in the queue with its exit code 5 after the dialog has ended,
  // or an outer message loop would not learn that it should stop.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 5u);
  DestroyWindow(window);
  UnregisterClassA("DialogOwner", &module);
}

TEST(FontDialogTest, WithoutADriverTheFontDialogIsCancelled) {
  LOGFONTA font{};
  CHOOSEFONTA choice{};
  choice.lStructSize = sizeof choice;
  choice.lpLogFont = &font;
  EXPECT_FALSE(ChooseFontA(&choice));
  // A cancelled dialog and a failed one both answer false; the extended error tells them apart,
  // and 0 means cancelled.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  Platform::SetFontDialogDriver([](CHOOSEFONTA& c) {
    c.lpLogFont->lfHeight = -20;
    return true;
  });
  EXPECT_TRUE(ChooseFontA(&choice));
  EXPECT_EQ(font.lfHeight, -20);
  // The accepting driver is still installed, so the refusal comes from the structure size alone.
  choice.lStructSize = 3;
  EXPECT_FALSE(ChooseFontA(&choice));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  Platform::SetFontDialogDriver(nullptr);
}

}  // namespace
