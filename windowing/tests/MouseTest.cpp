// Tests of mouse events and mouse tracking: points and modifiers from messages, the tracking
// loop's ends (escape, keys, buttons, moves, the timer, quit), the constrained cursor, and the
// drag and double-click metrics.

#include "windowing/mouse/MouseTracker.h"

#include "windowing/mouse/MouseEvent.h"
#include "windowing/tests/WindowTestSupport.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

using Testing::CRecordingWindow;
using Testing::WindowingTest;

class MouseEventTest : public WindowingTest {};

// Each half of lParam is a signed 16-bit number, so 0xFFFF becomes -1 and 0x8000 becomes -32768.
// Bit 0x01 is set in every case; shift and control together add 0x02 and 0x08, giving 0x0B, and
// alt adds 0x04, giving 0x05.
TEST_F(MouseEventTest, PointsAreSignedSixteenBitNumbersAndModifiersComeFromTheMessage) {
  struct SCase {
    const char* name;
    WPARAM wParam;
    LPARAM lParam;
    bool alt;
    CPoint point;
    uint8_t modifiers;
    bool left;
    bool right;
  } const cases[] = {
      {"left of the window", 0, MAKELPARAM(0xFFFF, 5), false, {-1, 5}, 0x01, false, false},
      {"far above", MK_LBUTTON, MAKELPARAM(3, 0x8000), false, {3, -32768}, 0x01, true, false},
      {"shift and control", MK_SHIFT | MK_CONTROL | MK_RBUTTON, MAKELPARAM(10, 20), false, {10, 20}, 0x0B, false, true},
      {"alt from the key state", 0, MAKELPARAM(1, 2), true, {1, 2}, 0x05, false, false},
  };
  CRecordingWindow& window = MakeWindow();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Mouse messages have no flag for alt, so the event takes it from the key state. It is set for
    // each case, which also releases it again.
    Platform::SetKeyState(VK_MENU, c.alt);
    CMouseEvent event(kEventMouseMove, SWindowMessage{window.GetHandle(), WM_MOUSEMOVE, c.wParam, c.lParam});
    EXPECT_EQ(CPoint(event.x, event.y), c.point);
    EXPECT_EQ(event.GetModifiers(), c.modifiers);
    EXPECT_EQ(event.IsLeftDown(), c.left);
    EXPECT_EQ(event.IsRightDown(), c.right);
  }
}

// The top three bits, 0xE0, belong to no modifier and must survive: the result is 0xE0 + 0x13 =
// 0xF3.
TEST(MouseEventCopyTest, SetModifiersKeepsTheUnusedBitsAndCopiesCarryEverything) {
  CMouseEvent event(27, CPoint(4, 5), 1000, 0xE0, true, false);
  event.SetModifiers(true, false, false, true);
  EXPECT_EQ(event.GetModifiers(), 0xE0 | 0x01 | 0x02 | 0x10);
  // Starts with a different id, time, point and buttons, so a field that the assignment missed
  // would show.
  CMouseEvent copy(0, CPoint(), 1, 0, false, true);
  copy = event;
  EXPECT_EQ(copy.GetId(), 27u);
  EXPECT_EQ(copy.GetTime(), 1000u);
  EXPECT_EQ(copy.x, 4);
  EXPECT_EQ(copy.GetModifiers(), event.GetModifiers());
  EXPECT_TRUE(copy.IsLeftDown());
  EXPECT_FALSE(copy.IsRightDown());
  // Built without a time, the event takes the current one.
  CPointEvent now(3, 1, 2);
  EXPECT_NE(now.GetTime(), 0u);
}

class MouseTrackerTest : public WindowingTest {
 protected:
  // The base class sets up first because the window depends on it. The window needs the focus for
  // posted key input to reach it.
  void SetUp() override {
    WindowingTest::SetUp();
    m_window = &MakeWindow(100, 100, 200, 200);
    SetFocus(m_window->GetHandle());
  }
  // Mouse input is posted in screen coordinates, while the tracker reports client coordinates.
  POINT Screen(int x, int y) const {
    CPoint p = m_window->ClientToScreen(CPoint(x, y));
    return POINT{p.x, p.y};
  }

  CRecordingWindow* m_window = nullptr;
};

// The true in the first key input marks a repeat of a key already held down; the loop skips it and
// goes on to escape, which makes TrackNext answer false. The empty queue afterwards shows that
// both were taken out.
TEST_F(MouseTrackerTest, EscapeEndsTrackingAndHeldKeyRepeatsAreIgnored) {
  CMouseTracker tracker(*m_window, nullptr);
  EXPECT_EQ(GetCapture(), m_window->GetHandle());
  Platform::PostKeyInput(WM_KEYDOWN, 'A', true);
  Platform::PostKeyInput(WM_KEYDOWN, VK_ESCAPE);
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  EXPECT_FALSE(tracker.TrackNext(event));
  MSG left{};
  EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE));
}

// A fresh key press ends the step, not the tracking, so the answer is true. The id stays 0, as no
// mouse message caused the step, but the modifiers are current.
TEST_F(MouseTrackerTest, AnotherKeyEndsTheStepWithTheKeyState) {
  CMouseTracker tracker(*m_window, nullptr);
  Platform::SetKeyState(VK_CONTROL, true);
  Platform::PostKeyInput(WM_KEYDOWN, 'A');
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  EXPECT_TRUE(tracker.TrackNext(event));
  EXPECT_EQ(event.GetId(), 0u);
  EXPECT_TRUE(event.IsControlDown());
}

// The move to (80, 20) lies outside the 50 by 50 rectangle, so the cursor is put back to (50, 20):
// x is cut to the edge and y is kept. Such a move ends no step, which is why a key release is
// posted behind it. The later move to (10, 30) lies inside and is returned.
TEST_F(MouseTrackerTest, AConstrainedMoveOutsidePinsTheCursorAndReturnsNothing) {
  CRect inside(0, 0, 50, 50);
  CMouseTracker tracker(*m_window, &inside);
  Platform::PostMouseInput(m_window->GetHandle(), WM_MOUSEMOVE, Screen(80, 20), MK_LBUTTON);
  Platform::PostKeyInput(WM_KEYUP, 'A');
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  EXPECT_TRUE(tracker.TrackNext(event));
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT edge = Screen(50, 20);
  EXPECT_EQ(cursor.x, edge.x);
  EXPECT_EQ(cursor.y, edge.y);

  Platform::PostMouseInput(m_window->GetHandle(), WM_MOUSEMOVE, Screen(10, 30), MK_LBUTTON);
  EXPECT_TRUE(tracker.TrackNext(event));
  EXPECT_EQ(CPoint(event.x, event.y), CPoint(10, 30));
}

// The step reports (7, 9) from the release and not (5, 5) from the right click. The release still
// carries MK_RBUTTON but no MK_LBUTTON, so the left button reads as up although the key state was
// set to down.
TEST_F(MouseTrackerTest, ARightClickIsDroppedAndALeftReleaseEndsTheStepWithTheButtonUp) {
  Platform::SetKeyState(VK_LBUTTON, true);
  CMouseTracker tracker(*m_window, nullptr);
  Platform::PostMouseInput(m_window->GetHandle(), WM_RBUTTONDOWN, Screen(5, 5), MK_LBUTTON | MK_RBUTTON);
  Platform::PostMouseInput(m_window->GetHandle(), WM_LBUTTONUP, Screen(7, 9), MK_RBUTTON);
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  ASSERT_TRUE(tracker.TrackNext(event));
  EXPECT_FALSE(event.IsLeftDown());
  EXPECT_EQ(CPoint(event.x, event.y), CPoint(7, 9));
}

// No input is posted, so the step has to come from the timer, with the button read from the key
// state and the point from the cursor position.
TEST_F(MouseTrackerTest, AStillMouseGivesAStepAfterTheTimersFiftyMilliseconds) {
  Platform::SetKeyState(VK_LBUTTON, true);
  SetCursorPos(Screen(12, 14).x, Screen(12, 14).y);
  CMouseTracker tracker(*m_window, nullptr);
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  uint32_t start = Platform::GetTickCount();
  ASSERT_TRUE(tracker.TrackNext(event));
  // Ten milliseconds of slack below the timer's fifty, because tick counts advance in coarse
  // steps.
  EXPECT_GE(Platform::GetTickCount() - start, 40u);
  EXPECT_TRUE(event.IsLeftDown());
  EXPECT_EQ(CPoint(event.x, event.y), CPoint(12, 14));
  MSG left{};
  // A timer message left in the queue would show up in whatever reads it next.
  EXPECT_FALSE(PeekMessageA(&left, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(MouseTrackerTest, TheQuitMessageEndsTrackingAndIsConsumed) {
  {
    CMouseTracker tracker(*m_window, nullptr);
    PostQuitMessage(3);
    CMouseEvent event(0, CPoint(), 1, 0, false, false);
    EXPECT_FALSE(tracker.TrackNext(event));
  }
  // The tracker's destructor gives the capture back, hence the block around it.
  EXPECT_EQ(GetCapture(), nullptr);
  MSG left{};
  EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MouseTrackerTest, OtherMessagesOfTheWindowAreDispatchedMeanwhile) {
  CMouseTracker tracker(*m_window, nullptr);
  // Posted, not sent, so it is handled only if the loop takes it from the queue and dispatches it.
  // The key release behind it ends the step.
  PostMessageA(m_window->GetHandle(), WM_SIZE, SIZE_RESTORED, 0);
  Platform::PostKeyInput(WM_KEYUP, 'A');
  CMouseEvent event(0, CPoint(), 1, 0, false, false);
  EXPECT_TRUE(tracker.TrackNext(event));
  EXPECT_TRUE(m_window->Saw(kEventResized));
}

TEST_F(WindowingTest, DragAndDoubleClickMetricsTakeTheSmallerSide) {
  struct SCase {
    int x;
    int y;
    int smaller;
  } const cases[] = {{4, 6, 4}, {7, 3, 3}, {5, 5, 5}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
    Platform::SetSystemMetric(SM_CXDRAG, c.x);
    Platform::SetSystemMetric(SM_CYDRAG, c.y);
    // The sides are swapped against the drag metrics, so the smaller one lies on the other axis. A
    // function that read one axis alone would fail in one of the first two cases.
    Platform::SetSystemMetric(SM_CXDOUBLECLK, c.y);
    Platform::SetSystemMetric(SM_CYDOUBLECLK, c.x);
    EXPECT_EQ(GetDragThreshold(), c.smaller);
    EXPECT_EQ(GetDoubleClickDistance(), c.smaller);
  }
  EXPECT_EQ(GetDoubleClickInterval(), 500u);
}

}  // namespace
}  // namespace Ulvo
