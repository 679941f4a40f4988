// Tests of the display-free window stand-in: classes, creation and destruction, properties, and
// the thread message queue.

#include "platform/Window.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/Kernel.h"

namespace {

struct SSeen {
  HWND window;
  UINT message;
  WPARAM wParam;
};
std::vector<SSeen> g_seen;
void* g_createParam = nullptr;

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) g_createParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
  g_seen.push_back({window, message, wParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT RefusingProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_CREATE ? -1 : 0; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetMessageQueue();
    g_seen.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &RecordingProcedure;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "TestWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void TearDown() override {
    EXPECT_TRUE(UnregisterClassA("TestWindow", &m_instance));
    Platform::ResetMessageQueue();
  }
  HWND Create(void* param = nullptr) {
    return CreateWindowExA(0, "TestWindow", "Title", WS_POPUP | WS_DISABLED, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, &m_instance, param);
  }

  int m_instance = 0;
};

TEST_F(WindowTest, AClassIsRegisteredOncePerModule) {
  WNDCLASSA again{};
  again.lpfnWndProc = &RecordingProcedure;
  again.hInstance = &m_instance;
  again.lpszClassName = "testwindow";
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(Platform::GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  int otherModule = 0;
  EXPECT_EQ(CreateWindowExA(0, "TestWindow", "", 0, 0, 0, 0, 0, nullptr, nullptr, &otherModule, nullptr), nullptr);
  EXPECT_EQ(Platform::GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, CreationSendsTheCreationParameterAndDestructionForgetsTheWindow) {
  int field = 0;
  HWND window = Create(&field);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_createParam, &field);
  char title[16];
  EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 5);
  EXPECT_STREQ(title, "Title");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x88000000u);

  EXPECT_TRUE(SetPropA(window, "Owner", &field));
  EXPECT_EQ(GetPropA(window, "OWNER"), &field);
  EXPECT_EQ(RemovePropA(window, "Owner"), &field);
  EXPECT_EQ(GetPropA(window, "Owner"), nullptr);

  EXPECT_TRUE(DestroyWindow(window));
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, WM_CREATE);
  EXPECT_EQ(g_seen[1].message, WM_DESTROY);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowTest, AProcedureThatRefusesCreationMakesItFail) {
  WNDCLASSA refusing{};
  refusing.lpfnWndProc = &RefusingProcedure;
  refusing.hInstance = &m_instance;
  refusing.lpszClassName = "Refusing";
  ASSERT_NE(RegisterClassA(&refusing), 0);
  EXPECT_EQ(CreateWindowExA(0, "Refusing", "", 0, 0, 0, 0, 0, nullptr, nullptr, &m_instance, nullptr), nullptr);
  EXPECT_TRUE(UnregisterClassA("Refusing", &m_instance));
}

TEST_F(WindowTest, PostedMessagesComeInOrderAndTheQuitRequestLast) {
  HWND window = Create();
  g_seen.clear();
  PostMessageA(window, WM_USER, 1, 0);
  PostQuitMessage(7);
  PostMessageA(nullptr, WM_USER + 1, 2, 0);
  PostMessageA(window, WM_USER + 2, 3, 0);

  MSG message{};
  EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER);
  std::vector<UINT> order;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    order.push_back(message.message);
    DispatchMessageA(&message);
  }
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2}));
  // The thread message reaches no procedure.
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].wParam, 1u);
  EXPECT_EQ(g_seen[1].wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

TEST_F(WindowTest, MessagesForADestroyedWindowAreDropped) {
  HWND window = Create();
  PostMessageA(window, WM_USER, 0, 0);
  DestroyWindow(window);
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
}

TEST_F(WindowTest, APostFromAnotherThreadWakesTheWaitingQueue) {
  HWND window = Create();
  std::thread poster([window] { PostMessageA(window, WM_USER, 5, 0); });
  MSG message{};
  EXPECT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  poster.join();
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(message.wParam, 5u);
  DestroyWindow(window);
}

}  // namespace
