// Tests of the window layer: placement, show states, closing, cursors, the window procedure's
// events and hooks, message routing, and the handle holder's child walks.

#include "windowing/windows/Window.h"

#include <cstring>
#include <functional>

#include "windowing/controls/Control.h"
#include "windowing/tests/WindowTestSupport.h"
#include "windowing/windows/Cursor.h"
#include "graphics/fonts/SavedWindowPositions.h"
#include "framework/config/VarList.h"
#include "platform/Gdi.h"
#include "platform/tests/TestFonts.h"

namespace Ulvo {
namespace {

using Testing::CRecordingWindow;
using Testing::WindowingTest;

class WindowPlacementTest : public WindowingTest {};

// The low two digits choose the anchor and the third the mode, as the case names spell out. With
// 0x111 the point (1900, 540) would push the window over the right edge, so it ends at 1920. With
// 0x202 the point itself is clamped first, from (2500, -50) to (1919, 0), and the window hangs
// from there. 0x300 ignores the point.
TEST_F(WindowPlacementTest, AnchorsAndModesPutTheRectangleWhereTheFlagsSay) {
  CRecordingWindow& window = MakeWindow();
  // The size is taken once, before the first move, so the expected rectangles also require that
  // placing never resizes the window.
  const CRect start = window.GetWindowRect();
  const int w = start.Width(), h = start.Height();
  struct SCase {
    const char* name;
    CPoint point;
    uint32_t flags;
    std::function<CRect()> expected;
  } const cases[] = {
      {"0x111 centres on the point", {500, 500}, 0x111, [&] { return CRect(500 - w / 2, 500 - h / 2, 500 - w / 2 + w, 500 - h / 2 + h); }},
      {"0x111 stays inside the work area", {1900, 540}, 0x111,
       [&] { return CRect(1920 - w, 540 - h / 2, 1920, 540 - h / 2 + h); }},
      {"0x202 puts the top-right corner on the clamped point", {2500, -50}, 0x202,
       [&] { return CRect(1919 - w, 0, 1919, h); }},
      {"0x020 puts the bottom-left corner on the point", {10, 500}, 0x020,
       [&] { return CRect(10, 500 - h, 10 + w, 500); }},
      {"0x300 centres on the work area", {5, 5}, 0x300,
       [&] { return CRect((1920 - w) / 2, (1080 - h) / 2, (1920 - w) / 2 + w, (1080 - h) / 2 + h); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    window.PlaceAt(c.point, c.flags);
    EXPECT_EQ(window.GetWindowRect(), c.expected());
  }
}

TEST_F(WindowPlacementTest, APositionComesBackUnderItsNameAndAnUnknownNameCentres) {
  CRecordingWindow& window = MakeWindow(30, 80);
  CPoint corner = TopLeft(window.GetWindowRect());
  window.SavePosition("Placement test");
  // Moves the window away first, so that coming back to the old corner can only be the work of
  // RestorePosition.
  window.PlaceAt({900, 900}, 0x100);
  window.RestorePosition("Placement test");
  EXPECT_EQ(TopLeft(window.GetWindowRect()), corner);
  window.RestorePosition("Placement test, never saved");
  CPoint centre = RectCenter(window.GetWindowRect());
  // The centre of the 1920 by 1080 work area, with one pixel allowed for halving an odd size.
  EXPECT_NEAR(centre.x, 960, 1);
  EXPECT_NEAR(centre.y, 540, 1);
  // The saved position isn't tied to the window's lifetime, so it is removed here to keep it from
  // later tests.
  RemoveSavedWindowPosition("Placement test");
}

TEST_F(WindowPlacementTest, SetClientSizeKeepsThePositionAndGivesTheClientAreaThatSize) {
  CRecordingWindow& window = MakeWindow(50, 60, 200, 100);
  CPoint corner = TopLeft(window.GetWindowRect());
  // Just the size of this rectangle counts. Its corner (0, 0) must not move the window, which
  // keeps its place while its outer size makes room for the frame.
  window.SetClientSize(CRect(0, 0, 320, 240));
  EXPECT_EQ(window.GetClientRect(), CRect(0, 0, 320, 240));
  EXPECT_EQ(TopLeft(window.GetWindowRect()), corner);
}

// While the window is hidden, asking for state 2 has no effect and the state still reads 0. Once
// it is shown, the same request is followed, and so are the changes to 1 and back to 0.
TEST_F(WindowingTest, ShowStatesChangeOnlyAVisibleWindow) {
  CRecordingWindow& window = MakeWindow();
  window.Show(SW_HIDE);
  window.SetShowState(2);
  EXPECT_EQ(window.GetShowState(), 0);
  window.Show(SW_SHOW);
  struct SCase {
    int state;
    int shown;
  } const cases[] = {{2, 2}, {1, 1}, {0, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.state);
    window.SetShowState(c.state);
    EXPECT_EQ(window.GetShowState(), c.shown);
  }
  EXPECT_TRUE(window.Saw(kEventResized));
}

TEST_F(WindowingTest, ACloseHandlerThatClearsMayCloseKeepsTheWindow) {
  CRecordingWindow& window = MakeWindow();
  // Kept aside because the window object forgets its handle on destruction, and IsWindow needs the
  // old value to ask about.
  HWND handle = window.GetHandle();
  // Makes the close handler refuse: the close event arrives, but no destroyed event follows and
  // the native window lives on.
  window.vetoClose = true;
  Send(window, WM_CLOSE);
  EXPECT_TRUE(IsWindow(handle));
  EXPECT_TRUE(window.Saw(kEventClose));
  EXPECT_FALSE(window.Saw(kEventDestroyed));

  window.vetoClose = false;
  Send(window, WM_CLOSE);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_TRUE(window.Saw(kEventDestroyed));
  // The object outlives its native window and must not keep a handle that Windows may give to
  // another one.
  EXPECT_EQ(window.GetHandle(), nullptr);
}

// Activating the second window deactivates the first, so a single call moves both the active flag
// and the focus target.
TEST_F(WindowingTest, ActivationReachesTheEventMapAndMakesTheFocusTarget) {
  CRecordingWindow& first = MakeWindow();
  CRecordingWindow& second = MakeWindow();
  SetActiveWindow(first.GetHandle());
  EXPECT_TRUE(first.IsActive());
  EXPECT_EQ(GetFocusTarget(), &first);
  SetActiveWindow(second.GetHandle());
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(first.Saw(kEventDeactivated));
  EXPECT_EQ(GetFocusTarget(), &second);
}

// This flag is about the whole application and is separate from IsActive, which tells one window
// of it from another.
TEST_F(WindowingTest, TheApplicationActiveFlagFollowsActivateApp) {
  CRecordingWindow& window = MakeWindow();
  EXPECT_TRUE(window.IsApplicationActive());
  Platform::ActivateApplication(false);
  EXPECT_FALSE(window.IsApplicationActive());
  Platform::ActivateApplication(true);
  EXPECT_TRUE(window.IsApplicationActive());
}

TEST_F(WindowingTest, HelpCarriesTheContextIdToTheEventMap) {
  CRecordingWindow& window = MakeWindow();
  // The fifth field, 42, is the context id. The structure passes by address through lParam and
  // only has to live until Send returns.
  HELPINFO help{sizeof(HELPINFO), 0, 0, nullptr, 42, {0, 0}};
  EXPECT_EQ(Send(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), 0);
  EXPECT_TRUE(window.Saw(kEventHelp));
}

TEST_F(WindowingTest, PaintingGoesToTheHookOnceAndValidates) {
  CRecordingWindow& window = MakeWindow();
  RECT area{10, 20, 30, 40};
  // Marks a part of the client area, and the hook must receive just that part. The first Update
  // paints and validates it, so the second finds nothing to paint and the count stays 1.
  InvalidateRect(window.GetHandle(), &area, 0);
  window.Update();
  window.Update();
  EXPECT_EQ(window.paints, 1);
  EXPECT_EQ(window.paintRect, CRect(10, 20, 30, 40));
}

TEST_F(WindowingTest, MouseMessagesReachTheHooksAsMouseEvents) {
  CRecordingWindow& window = MakeWindow();
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 34));
  // The x half 0xFFFF is a signed number, so a point left of the window arrives as -1 and not as
  // 65535.
  Send(window, WM_MOUSEMOVE, 0, MAKELPARAM(0xFFFF, 5));
  ASSERT_EQ(window.mouse.size(), 2u);
  EXPECT_EQ(window.mouse[0].GetId(), kEventMouseDown);
  EXPECT_EQ(window.mouse[0].x, 12);
  EXPECT_TRUE(window.mouse[0].IsShiftDown());
  EXPECT_TRUE(window.mouse[0].IsLeftDown());
  EXPECT_EQ(window.mouse[1].GetId(), kEventMouseMove);
  EXPECT_EQ(window.mouse[1].x, -1);
}

/// Names a cursor for the left half of its client area and limits its client size.
class CShapedWindow : public CRecordingWindow {
 public:
  // Chains to the recording window's map, so events without a row here are still handled as in the
  // base class.
  const SEventMap* GetEventMap() const override {
    static const SEventMapEntry entries[] = {
        {kEventGetCursor, &EventThunk<&CShapedWindow::OnGetCursor>, nullptr, nullptr},
        {kEventGetSizeLimits, &EventThunk<&CShapedWindow::OnSizeLimits>, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr},
    };
    static const SEventMap map = {CRecordingWindow::GetEventMap(), entries};
    return &map;
  }
  void OnGetCursor(CEvent& event) {
    auto& e = static_cast<CGetCursorEvent&>(event);
    // From x = 200 on the cursor stays unset, which tells the window that it has no cursor of its
    // own for that point.
    if (e.point.x < 200) e.cursor = GetSharedCursor(CCursor::kCross).GetHandle();
  }
  void OnSizeLimits(CEvent& event) {
    auto& e = static_cast<CGetSizeLimitsEvent&>(event);
    // Limits are given for the client area; the window adds its frame. The maximum is left as it
    // came.
    e.minimum = CPoint(100, 50);
  }
};

TEST_F(WindowingTest, ACursorNamedForThePointIsShownOverTheClientArea) {
  auto& window = MakeWindow<CShapedWindow>(0, 100, 400, 300);
  // Starting without a cursor makes it visible whether the message set one.
  SetCursor(nullptr);
  // WM_SETCURSOR carries a hit-test code but no point, so the window has to ask for the cursor
  // position. That's why the cursor is moved before each message.
  SetCursorPos(window.ClientToScreen(CPoint(300, 10)).x, window.ClientToScreen(CPoint(300, 10)).y);
  EXPECT_EQ(Send(window, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0)), 0);
  EXPECT_EQ(GetCursor(), nullptr);
  SetCursorPos(window.ClientToScreen(CPoint(10, 10)).x, window.ClientToScreen(CPoint(10, 10)).y);
  // The answer 1 tells Windows that the cursor has been set and stops further processing; the 0
  // above leaves the choice open.
  EXPECT_EQ(Send(window, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0)), 1);
  EXPECT_EQ(GetCursor(), GetSharedCursor(CCursor::kCross).GetHandle());
}

TEST_F(WindowingTest, ClientSizeLimitsBecomeWindowSizeLimits) {
  auto& window = MakeWindow<CShapedWindow>();
  CRect outer = window.GetWindowRect(), client = window.GetClientRect();
  MINMAXINFO info{};
  info.ptMaxTrackSize = POINT{1920, 1080};
  Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The frame is the difference between the outer and the client size, so a minimum client width
  // of 100 becomes 100 plus that difference. The maximum, which the handler didn't touch, keeps
  // its 1920.
  EXPECT_EQ(info.ptMinTrackSize.x, 100 + outer.Width() - client.Width());
  EXPECT_EQ(info.ptMinTrackSize.y, 50 + outer.Height() - client.Height());
  EXPECT_EQ(info.ptMaxTrackSize.x, 1920);
}

// Counts the calls of Validate and always passes, so a check leaves no trace but the count.
class CCountingControl : public CControl {
 public:
  CCountingControl(CControlList& list, int32_t id) : CControl(list, id) {}
  bool Validate() override {
    ++checks;
    return true;
  }
  int checks = 0;
};

TEST_F(WindowingTest, TheDeferredCheckRunsOnlyWhileTheApplicationIsActive) {
  CRecordingWindow& window = MakeWindow();
  auto* control = new CCountingControl(window, 7);
  // The deferred check arrives as WM_APP with the control's id, 7, in wParam. While the
  // application is inactive the same message answers false and the control isn't asked.
  EXPECT_TRUE(window.HandleMessage({window.GetHandle(), WM_APP, 7, 0}));
  EXPECT_EQ(control->checks, 1);
  window.SetApplicationActive(false);
  EXPECT_FALSE(window.HandleMessage({window.GetHandle(), WM_APP, 7, 0}));
  EXPECT_EQ(control->checks, 1);
}

// Indexes 0 to 4 have a cursor of their own; 5, just past the end, and -1 both fall back to the
// arrow.
TEST(CursorTest, AnIndexGivesItsSystemCursorAndAnyOtherTheArrow) {
  struct SCase {
    int index;
    uintptr_t system;
  } const cases[] = {{0, IDC_ARROW}, {1, IDC_IBEAM}, {2, IDC_CROSS}, {3, IDC_WAIT},
                     {4, IDC_UPARROW}, {5, IDC_ARROW}, {-1, IDC_ARROW}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.index);
    HCURSOR expected = LoadCursorA(nullptr, MAKEINTRESOURCEA(c.system));
    {
      CCursor cursor(c.index);
      EXPECT_EQ(cursor.GetHandle(), expected);
      // System cursors are shared by all programs and must not be destroyed, so the holder doesn't
      // count itself as the owner. The shared cursor is compared after this holder is gone.
      EXPECT_FALSE(cursor.IsOwned());
    }
    EXPECT_EQ(GetSharedCursor(c.index).GetHandle(), expected);
  }
}

class COSWindowTest : public WindowingTest {};

// Answers WM_USER itself, so 77 proves that the subclass sees messages first; the rest goes on to
// the stored procedure. The holder is made anew for each message, and its end must leave the
// window alive.
LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 77;
  COSWindow holder(window);
  return holder.CallOriginalWindowProc(message, wParam, lParam);
}

TEST_F(COSWindowTest, SubclassingKeepsTheOwnProcedureForTheSubclass) {
  CRecordingWindow& window = MakeWindow();
  window.SubclassWindow(&CountingProcedure);
  // Subclassing twice must not store CountingProcedure as the original. It would then pass each
  // message to itself without end, so the property has to keep the window class's own procedure.
  window.SubclassWindow(&CountingProcedure);
  EXPECT_EQ(Send(window, WM_USER), 77);
  EXPECT_EQ(GetPropA(window.GetHandle(), kOriginalProcedureProperty), reinterpret_cast<void*>(&CWindow::WindowProcedure));
  window.vetoClose = true;
  // A close message still travels through the subclass to the window's event map. The veto keeps
  // the window alive afterwards.
  Send(window, WM_CLOSE);
  EXPECT_TRUE(window.Saw(kEventClose));
}

TEST_F(COSWindowTest, RemoveQXPropsTakesOnlyQXUnderscorePropertiesAndWithTheFlagTheChildrens) {
  CRecordingWindow& window = MakeWindow();
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window.GetHandle(), nullptr, nullptr, nullptr);
  // Serves merely as a non-null address to store and compare.
  int data = 0;
  SetPropA(window.GetHandle(), "QX_One", &data);
  SetPropA(window.GetHandle(), "Other", &data);
  SetPropA(child, "QX_Two", &data);
  // Without the flag the child keeps its property. "Other" and the window object property stay
  // too, as their names lack the prefix.
  window.RemoveQXProps(false);
  EXPECT_EQ(GetPropA(window.GetHandle(), "QX_One"), nullptr);
  EXPECT_EQ(GetPropA(window.GetHandle(), "Other"), &data);
  EXPECT_NE(GetPropA(window.GetHandle(), kWindowObjectProperty), nullptr);
  EXPECT_EQ(GetPropA(child, "QX_Two"), &data);
  window.RemoveQXProps(true);
  EXPECT_EQ(GetPropA(child, "QX_Two"), nullptr);
}

// Variables are set by bare name, while the texts carry the names in angle brackets. One call
// handles the window's title and the text of its child, which has two placeholders to fill.
TEST_F(COSWindowTest, SubstituteTextFillsThePlaceholdersOfTheChildrenAndTheWindow) {
  CRecordingWindow& window = MakeWindow();
  window.SetText("About <App>");
  HWND child = CreateWindowExA(0, "STATIC", "<App> version <Version>", WS_CHILD, 0, 0, 10, 10, window.GetHandle(),
                               nullptr, nullptr, nullptr);
  CVarList variables;
  variables.Set("App", "Ostrevel");
  variables.Set("Version", "1.0");
  window.SubstituteText(variables);
  EXPECT_STREQ(window.GetText().GetText(), "About Ostrevel");
  EXPECT_STREQ(COSWindow(child).GetText().GetText(), "Ostrevel version 1.0");
}

// The child at (5, 6) with size 20 by 10 reads as (5, 6, 25, 16) within its parent. In screen
// coordinates its corner is 100 + 5 and 100 + 6. MoveTo takes parent coordinates as well and keeps
// the size.
TEST_F(COSWindowTest, ChildRectanglesAreInTheParentsClientCoordinates) {
  CRecordingWindow& window = MakeWindow(100, 100);
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 5, 6, 20, 10, window.GetHandle(), nullptr, nullptr, nullptr);
  COSWindow holder(child);
  EXPECT_EQ(holder.GetWindowRect(), CRect(5, 6, 25, 16));
  EXPECT_EQ(holder.ClientToScreen(CPoint(0, 0)), CPoint(105, 106));
  holder.MoveTo(CPoint(8, 9));
  EXPECT_EQ(holder.GetWindowRect(), CRect(8, 9, 28, 19));
}

TEST_F(COSWindowTest, WithoutAWindowTheResolutionIsOneToOneAndNothingMeasures) {
  COSWindow none;
  CCoordSys resolution;
  none.GetResolution(resolution);
  EXPECT_EQ(resolution, CCoordSys(0, 0, 1, 0, 0, 1));
  // Starting at 5 shows that a failed measurement sets both results to 0 and doesn't leave them as
  // they were.
  int width = 5, height = 5;
  EXPECT_FALSE(none.GetTextExtent("abc", width, height));
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  CRecordingWindow& window = MakeWindow();
  window.GetResolution(resolution);
  EXPECT_EQ(resolution, CCoordSys(0, 0, 96, 0, 0, 72));
}

TEST_F(COSWindowTest, TextIsMeasuredInTheHeldFont) {
  // Comes before the font is set, so that the named face can be found on any machine.
  Platform::Testing::UseTestFonts();
  CRecordingWindow& window = MakeWindow();
  LOGFONTA description{};
  // A negative height asks for the character height and a positive one for the cell height. The
  // measured line may thus be taller than 40, but not smaller.
  description.lfHeight = -40;
  std::strcpy(description.lfFaceName, "DejaVu Sans");
  ASSERT_TRUE(window.SetLogFont(description));
  LOGFONTA held{};
  ASSERT_TRUE(window.GetLogFont(held));
  EXPECT_EQ(held.lfHeight, -40);
  int wide = 0, high = 0, narrow = 0, unused = 0;
  ASSERT_TRUE(window.GetTextExtent("WWWW", wide, high));
  ASSERT_TRUE(window.GetTextExtent("W", narrow, unused));
  // Four letters against three times one leaves room for rounding and kerning between them.
  EXPECT_GT(wide, 3 * narrow);
  EXPECT_GE(high, 40);
}

}  // namespace
}  // namespace Ulvo
