// Tests of the window stand-in's geometry: frames by style, client areas, coordinate
// conversion, show states and their size messages, invalid areas and paint requests.

#include "platform/WindowGeometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<UINT> g_geometryMessages;
std::vector<WPARAM> g_sizes;

LRESULT GeometryProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_geometryMessages.push_back(message);
  if (message == WM_SIZE) g_sizes.push_back(wParam);
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ResetMessageQueue();
    Platform::ResetSystemMetrics();
    g_geometryMessages.clear();
    g_sizes.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &GeometryProcedure;
    windowClass.hInstance = &m_instance;
    windowClass.lpszClassName = "GeometryWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void TearDown() override {
    for (HWND w : m_windows) DestroyWindow(w);
    UnregisterClassA("GeometryWindow", &m_instance);
    Platform::ResetMessageQueue();
  }
  HWND Make(DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent = nullptr) {
    HWND window = CreateWindowExA(exStyle, "GeometryWindow", "", style, x, y, w, h, parent, nullptr, &m_instance,
                                  nullptr);
    m_windows.push_back(window);
    return window;
  }
  int m_instance = 0;
  std::vector<HWND> m_windows;
};

TEST_F(WindowGeometryTest, TheFrameFollowsTheStyles) {
  struct SCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    BOOL menu;
    RECT frame;
  } const cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, 0, 0, {8, 31, 8, 8}},
      {"with menu", WS_OVERLAPPEDWINDOW, 0, 1, {8, 51, 8, 8}},
      {"dialog", WS_POPUP | WS_CAPTION, 0, 0, {3, 26, 3, 3}},
      {"tool window", WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, 0, {3, 20, 3, 3}},
      {"border", WS_POPUP | WS_BORDER, 0, 0, {1, 1, 1, 1}},
      {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, 0, {2, 2, 2, 2}},
      {"bare popup", WS_POPUP, 0, 0, {0, 0, 0, 0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    RECT r{100, 100, 300, 200};
    AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle);
    EXPECT_EQ(100 - r.left, c.frame.left);
    EXPECT_EQ(100 - r.top, c.frame.top);
    EXPECT_EQ(r.right - 300, c.frame.right);
    EXPECT_EQ(r.bottom - 200, c.frame.bottom);
    if (c.menu) continue;
    HWND window = Make(c.style, c.exStyle, r.left, r.top, r.right - r.left, r.bottom - r.top);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 100);
  }
}

TEST_F(WindowGeometryTest, ChildrenAreMeasuredFromTheirParentsClientArea) {
  HWND top = Make(WS_POPUP | WS_BORDER, 0, 10, 20, 100, 100);
  HWND child = Make(WS_CHILD, 0, 5, 6, 30, 40, top);
  RECT r{};
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 16);
  EXPECT_EQ(r.top, 27);
  POINT p{20, 20};
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 4);
  POINT q{0, 0};
  MapWindowPoints(child, top, &q, 1);
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.y, 6);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(child, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowGeometryTest, ShowStatesSendTheirSizeMessagesAndRestoreTheRectangle) {
  HWND window = Make(WS_OVERLAPPEDWINDOW, 0, 10, 10, 200, 100);
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  EXPECT_TRUE(ShowWindow(window, SW_MAXIMIZE));
  EXPECT_TRUE(IsZoomed(window));
  RECT r{};
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 1920);
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_FALSE(IsZoomed(window));
  ShowWindow(window, SW_RESTORE);
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 210);
  EXPECT_EQ(g_sizes, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_RESTORED}));
  MoveWindow(window, 0, 0, 300, 100, 1);
  EXPECT_EQ(g_sizes.back(), SIZE_RESTORED);
  EXPECT_EQ(g_sizes.size(), 4u);
}

TEST_F(WindowGeometryTest, OnePaintRequestComesPerInvalidationOfAVisibleWindow) {
  HWND window = Make(WS_POPUP, 0, 0, 0, 50, 50);
  InvalidateRect(window, nullptr, 0);
  MSG message{};
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  ValidateRect(window, nullptr);
  ShowWindow(window, SW_SHOW);
  RECT a{1, 2, 3, 4}, b{10, 1, 12, 20};
  InvalidateRect(window, &a, 0);
  InvalidateRect(window, &b, 0);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(window, &update, 0));
  EXPECT_EQ(update.left, 1);
  EXPECT_EQ(update.right, 12);
  EXPECT_EQ(update.bottom, 20);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_PAINT);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&message);
  EXPECT_FALSE(GetUpdateRect(window, nullptr, 0));
}

TEST(SystemMetricsTest, FixedValuesCanBeReplacedForATest) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
  Platform::SetSystemMetric(SM_CXDRAG, 9);
  EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 9);
  Platform::ResetSystemMetrics();
  EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

}  // namespace
