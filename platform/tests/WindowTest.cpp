// Tests of the display-free window stand-in: classes, creation and destruction, properties, and
// the thread message queue.

#include "platform/Window.h"

#include <gtest/gtest.h>
#include <chrono>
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

namespace {

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) g_seen.push_back({window, message, wParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetMessageQueue();
    g_seen.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &PlainProcedure;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "TreeWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void TearDown() override {
    UnregisterClassA("TreeWindow", &m_instance);
    Platform::ResetMessageQueue();
  }
  HWND Make(HWND parent = nullptr, int id = 0, DWORD style = 0) {
    return CreateWindowExA(0, "TreeWindow", "", style | (parent ? WS_CHILD : WS_POPUP), 0, 0, 10, 10, parent,
                           reinterpret_cast<void*>(static_cast<intptr_t>(id)), &m_instance, nullptr);
  }
  int m_instance = 0;
};

TEST_F(WindowTreeTest, ChildrenAreFoundByIdAndWalkedDepthFirstInCreationOrder) {
  HWND top = Make();
  HWND a = Make(top, 1);
  HWND b = Make(top, 2);
  HWND a1 = Make(a, 3);
  EXPECT_EQ(GetDlgItem(top, 2), b);
  EXPECT_EQ(GetDlgItem(top, 3), nullptr);
  EXPECT_EQ(GetDlgCtrlID(a1), 3);
  EXPECT_EQ(GetParent(a1), a);
  EXPECT_TRUE(IsChild(top, a1));
  EXPECT_FALSE(IsChild(a, b));
  std::vector<HWND> walked;
  EnumChildWindows(
      top,
      [](HWND w, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(w);
        return 1;
      },
      reinterpret_cast<LPARAM>(&walked));
  EXPECT_EQ(walked, (std::vector<HWND>{a, a1, b}));
  size_t before = Platform::GetLiveWindowCount();
  DestroyWindow(top);
  EXPECT_EQ(Platform::GetLiveWindowCount(), before - 4);
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[0].window, top);
  EXPECT_FALSE(IsWindow(a1));
}

TEST_F(WindowTreeTest, AChildNeedsAParentAndOwnedWindowsGoWithTheirOwner) {
  EXPECT_EQ(CreateWindowExA(0, "TreeWindow", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, &m_instance, nullptr),
            nullptr);
  HWND owner = Make();
  HWND owned = CreateWindowExA(0, "TreeWindow", "", WS_POPUP, 0, 0, 1, 1, owner, nullptr, &m_instance, nullptr);
  EXPECT_EQ(GetParent(owned), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowTreeTest, WindowValuesAndPropertiesCanBeReadChangedAndWalked) {
  HWND window = Make();
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&PlainProcedure));
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 5), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 5);
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_HWNDPARENT, 1), 0);
  EXPECT_TRUE(SetWindowTextA(window, "caption"));
  EXPECT_EQ(GetWindowTextLengthA(window), 7);
  char name[5];
  EXPECT_EQ(GetClassNameA(window, name, sizeof name), 4);
  EXPECT_STREQ(name, "Tree");
  int data = 0;
  SetPropA(window, "one", &data);
  SetPropA(window, "two", &data);
  // The callback may remove the property it is handed.
  EnumPropsExA(
      window, [](HWND w, char* n, void*, ULONG_PTR) -> BOOL { return RemovePropA(w, n) != nullptr; }, 0);
  EXPECT_EQ(GetPropA(window, "one"), nullptr);
  EXPECT_EQ(GetPropA(window, "two"), nullptr);
  EXPECT_EQ(EnumPropsExA(window, [](HWND, char*, void*, ULONG_PTR) -> BOOL { return 1; }, 0), -1);
  DestroyWindow(window);
}

TEST_F(WindowTreeTest, TimersComeOnlyWhenNothingElseIsQueuedAndStopWhenKilled) {
  HWND window = Make();
  EXPECT_EQ(SetTimer(window, 4, 1, nullptr), 4u);
  PostMessageA(window, WM_USER, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  MSG message{};
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_USER);
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_EQ(message.wParam, 4u);
  EXPECT_TRUE(KillTimer(window, 4));
  EXPECT_FALSE(KillTimer(window, 4));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  SetTimer(window, 1, 1, nullptr);
  DestroyWindow(window);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
