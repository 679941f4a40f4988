// Tests of the window stand-in's input state: focus and activation messages, enabling, the
// key state following taken input messages, scripted mouse input and capture, the cursor.

#include "platform/WindowInput.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "platform/WindowGeometry.h"

namespace {

std::vector<std::pair<HWND, UINT>> g_inputMessages;

LRESULT InputProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ACTIVATE || message == WM_ENABLE) {
    g_inputMessages.emplace_back(window, message);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetMessageQueue();
    Platform::ResetInput();
    g_inputMessages.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &InputProcedure;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "InputWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    m_top = CreateWindowExA(0, "InputWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr,
                            &m_instance, nullptr);
    m_child = CreateWindowExA(0, "InputWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_top, nullptr, &m_instance,
                              nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_top);
    UnregisterClassA("InputWindow", &m_instance);
    Platform::ResetMessageQueue();
    Platform::ResetInput();
  }
  int m_instance = 0;
  HWND m_top = nullptr;
  HWND m_child = nullptr;
};

TEST_F(WindowInputTest, FocusActivatesItsWindowAndMovesWithKillAndSetMessages) {
  EXPECT_EQ(SetFocus(m_child), nullptr);
  EXPECT_EQ(GetActiveWindow(), m_top);
  EXPECT_EQ(SetFocus(m_top), m_child);
  EXPECT_EQ(g_inputMessages, (std::vector<std::pair<HWND, UINT>>{{m_top, WM_ACTIVATE},
                                                            {m_child, WM_SETFOCUS},
                                                            {m_child, WM_KILLFOCUS},
                                                            {m_top, WM_SETFOCUS}}));
  EXPECT_FALSE(EnableWindow(m_top, 0));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(m_top, 0));
  EXPECT_FALSE(IsWindowEnabled(m_top));
  EXPECT_TRUE(EnableWindow(m_top, 1));
}

TEST_F(WindowInputTest, TheKeyStateFollowsTheMessagesAsTheyAreTaken) {
  SetFocus(m_top);
  ASSERT_TRUE(Platform::PostKeyInput(WM_KEYDOWN, VK_SHIFT));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(message.hwnd, m_top);
  Platform::PostKeyInput(WM_KEYDOWN, VK_SHIFT, true);
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  EXPECT_NE(message.lParam & (1 << 30), 0);
  Platform::PostKeyInput(WM_KEYUP, VK_SHIFT);
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  Platform::SetKeyState(VK_MENU, true);
  EXPECT_LT(GetKeyState(VK_MENU), 0);
}

TEST_F(WindowInputTest, MouseInputGoesToTheCaptureWindowInItsClientCoordinates) {
  ASSERT_TRUE(Platform::PostMouseInput(m_child, WM_LBUTTONDOWN, POINT{103, 104}, MK_LBUTTON));
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, m_child);
  EXPECT_EQ(message.lParam, MAKELPARAM(3, 4));
  EXPECT_EQ(message.pt.x, 103);
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELPARAM(103, 104)));
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(SetCapture(m_top), nullptr);
  Platform::PostMouseInput(m_child, WM_MOUSEMOVE, POINT{90, 95}, 0);
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  EXPECT_EQ(message.hwnd, m_top);
  EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(message.lParam))), -10);
  EXPECT_EQ(GetCapture(), m_top);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 90);
  SetCursorPos(5000, -5);
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 1919);
  EXPECT_EQ(cursor.y, 0);
}

TEST(CursorShapeTest, SystemCursorsAreSharedAndModulesHaveNone) {
  HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW)), arrow);
  EXPECT_NE(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_WAIT)), arrow);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  int module = 0;
  EXPECT_EQ(LoadCursorA(&module, MAKEINTRESOURCEA(IDC_ARROW)), nullptr);
  SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_TRUE(DestroyCursor(arrow));
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW)), arrow);
}

}  // namespace
