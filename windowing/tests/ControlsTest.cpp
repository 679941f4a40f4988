// Tests of the control kinds: creation styles and heights, check states, line ends, the
// notifications that become control events, the deferred check on leaving a control, scroll
// bars, combo boxes and the control font cache.

#include "windowing/controls/Buttons.h"

#include <string>

#include "windowing/controls/ComboBox.h"
#include "windowing/controls/ControlFont.h"
#include "windowing/controls/ScrollBar.h"
#include "windowing/controls/TextControls.h"
#include "windowing/tests/WindowTestSupport.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"
#include "platform/tests/TestFonts.h"

namespace Ulvo {
namespace {

using Testing::CRecordingWindow;
using Testing::WindowingTest;

// Both helpers ask the native window rather than the control object, so a test compares what the
// system holds and not what the class believes it asked for.
class ControlsTest : public WindowingTest {
 protected:
  DWORD StyleOf(const CControl& control) const {
    return static_cast<DWORD>(GetWindowLongA(control.GetControlHandle(), GWL_STYLE));
  }
  int HeightOf(const CControl& control) const { return control.GetNativeWindow().GetWindowRect().Height(); }
};

// Each carriage return, line feed or pair of them must come out as exactly one pair. In the second
// case the first carriage return stands alone and the next belongs to a pair, so "\r\r\n" gives
// two line ends and not three. A text whose ends are already pairs comes back unchanged.
TEST(EditTextLineEndsTest, EveryLineEndBecomesCarriageReturnLineFeed) {
  struct SCase {
    const char* text;
    const char* shown;
  } const cases[] = {
      {"a\rb\nc\r\nd\r", "a\r\nb\r\nc\r\nd\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(CEditTextControl::ToEditLineEnds(c.text).GetText(), c.shown);
  }
  // A null text is accepted and reads as an empty one.
  EXPECT_STREQ(CEditTextControl::ToEditLineEnds(nullptr).GetText(), "");
}

// A height of 0 asks for the default of the control's kind, which differs: 24 for a push button,
// 20 for check boxes, radio buttons and edit fields, 18 for static text. A height that is given,
// such as the 30 of the second button, is kept.
TEST_F(ControlsTest, CreatedControlsGetTheirStylesAndDefaultHeights) {
  CRecordingWindow& window = MakeWindow();
  auto* push = new CPushButtonControl(window, 10, 0, 0, 80, 0, "Push", false);
  auto* byDefault = new CPushButtonControl(window, 11, 0, 0, 80, 30, "Default", true);
  auto* check = new CCheckboxControl(window, 12, 0, 0, 80, 0, "Check", 2);
  auto* radio = new CRadioButtonControl(window, 13, 0, 0, 80, 0, "Radio");
  auto* edit = new CEditTextControl(window, 14, 0, 0, 80, 0, "Edit", CEditTextOptions{});
  auto* many = new CEditTextControl(window, 15, 0, 0, 80, 0, "", CEditTextOptions{10, true, true, true});
  auto* right = new CStaticTextControl(window, 16, 0, 0, 80, 0, "Right", CStaticTextAlignment::kRight);
  auto* centred = new CStaticTextControl(window, 17, 0, 0, 80, 0, "Centre", CStaticTextAlignment::kCentred);
  auto* bar = new CScrollBarControl(window, 18, CScrollBarGeometry{0, 0, 17, 100, 3});
  auto* oddBar = new CScrollBarControl(window, 19, CScrollBarGeometry{0, 0, 100, 17, 7});
  struct SCase {
    const char* name;
    const CControl* control;
    DWORD style;
    // The styles are written as numbers so that a change in how a class builds them shows here.
    // 0x50000000 is WS_CHILD with WS_VISIBLE. The 0x4000 on the buttons is BS_NOTIFY, without
    // which Windows would not report their focus changes to the parent.
    int height;
  } const cases[] = {
      {"push", push, 0x50004000, 24},   {"default push", byDefault, 0x50004001, 30},
      {"check box", check, 0x50004003, 20}, {"radio button", radio, 0x50004004, 20},
      {"edit", edit, 0x50000080, 20},   {"multi-line edit", many, 0x500010E4, 20},
      {"static right", right, 0x50000002, 18}, {"static centred", centred, 0x50000001, 18},
      {"scroll bar", bar, 0x50000005, 100}, {"other orientation", oddBar, 0x50000000, 17},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StyleOf(*c.control), c.style);
    EXPECT_EQ(HeightOf(*c.control), c.height);
  }
  // The 10 that opens this field's options is its text limit, read back from the native control.
  EXPECT_EQ(SendMessageA(many->GetControlHandle(), EM_GETLIMITTEXT, 0, 0), 10);
  // A new scroll bar has the range 0 to 100 although nothing has set one.
  CScrollInfo info = bar->GetScrollInfo();
  EXPECT_EQ(info.minimum, 0);
  EXPECT_EQ(info.maximum, 100);
}

// The framework's numbers differ from those of Windows: 0 is checked, 1 is indeterminate and 2 is
// unchecked. Every other number tried, above or below that range, ends as unchecked and reads back
// as 2, so a caller can't count on getting back what it set.
TEST_F(ControlsTest, CheckStatesAreTranslatedBothWays) {
  CRecordingWindow& window = MakeWindow();
  auto* check = new CCheckboxControl(window, 20, 0, 0, 80, 0, "Check", 0);
  struct SCase {
    int32_t set;
    int32_t read;
    UINT native;
  } const cases[] = {{0, 0, BST_CHECKED}, {1, 1, BST_INDETERMINATE}, {2, 2, BST_UNCHECKED},
                     {5, 2, BST_UNCHECKED}, {-1, 2, BST_UNCHECKED}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.set);
    check->SetState(c.set);
    EXPECT_EQ(check->GetState(), c.read);
    // Asking through the parent by id 20 checks the native state apart from the translation in
    // GetState.
    EXPECT_EQ(IsDlgButtonChecked(window.GetHandle(), 20), c.native);
  }
}

// The box starts unchecked, as 2, and one click must both send a single event and turn the state
// to 0, which is checked.
TEST_F(ControlsTest, AClickReachesTheWindowAsEventEight) {
  CRecordingWindow& window = MakeWindow();
  auto* check = new CCheckboxControl(window, 21, 0, 0, 80, 0, "Check", 2);
  ASSERT_TRUE(Platform::ClickButton(check->GetControlHandle()));
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_EQ(window.seen[0].id, kCtrlEventClicked);
  EXPECT_EQ(window.seen[0].controlId, 21);
  EXPECT_EQ(check->GetState(), 0);
}

// Counts how often its check is run and approves each time, so that the check itself never
// interferes with a focus change.
class CCheckedButton : public CPushButtonControl {
 public:
  using CPushButtonControl::CPushButtonControl;
  bool Validate() override {
    ++checks;
    return true;
  }
  int checks = 0;
};

TEST_F(ControlsTest, FocusOnTheCancelButtonClearsApplicationActiveBeforeEventNineAndSkipsTheCheck) {
  CRecordingWindow& window = MakeWindow();
  auto* first = new CCheckedButton(window, 1, 0, 0, 80, 0, "OK", true);
  auto* cancel = new CPushButtonControl(window, 2, 100, 0, 80, 0, "Cancel", false);
  SetActiveWindow(window.GetHandle());
  // Activating the window may already have produced events. They are dropped so that seen[0] is
  // the focus arriving on the first button.
  window.seen.clear();
  SetFocus(first->GetControlHandle());
  SetFocus(cancel->GetControlHandle());
  // Checks on leaving a control run from the message queue, so the queue is emptied before the
  // counter is read. Without this loop a count of 0 would prove nothing.
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);

  ASSERT_GE(window.seen.size(), 2u);
  EXPECT_EQ(window.seen[0].id, kCtrlEventFocusGained);
  EXPECT_TRUE(window.seen[0].applicationActive);
  // The last event is examined instead of the second because others may arrive between the two
  // focus gains.
  EXPECT_EQ(window.seen.back().id, kCtrlEventFocusGained);
  EXPECT_EQ(window.seen.back().controlId, 2);
  EXPECT_FALSE(window.seen.back().applicationActive);
  EXPECT_EQ(first->checks, 0);
}

// The counterpart of the cancel button test: focus moves to an ordinary button, so the check has
// to run, but not inside SetFocus. The count is 0 right after the move and 1 once the queue has
// been emptied.
TEST_F(ControlsTest, LeavingAnEditFieldRunsItsCheckLater) {
  CRecordingWindow& window = MakeWindow();
  struct CCheckedEdit : CEditTextControl {
    using CEditTextControl::CEditTextControl;
    bool Validate() override {
      ++checks;
      return true;
    }
    int checks = 0;
  };
  auto* edit = new CCheckedEdit(window, 30, 0, 0, 80, 0, "", CEditTextOptions{});
  auto* other = new CPushButtonControl(window, 31, 0, 40, 80, 0, "Other", false);
  SetFocus(edit->GetControlHandle());
  SetFocus(other->GetControlHandle());
  EXPECT_EQ(edit->checks, 0);
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(edit->checks, 1);
}

// Listens to the scroll events of one control by joining the window's control list with that
// control's id passed for both id arguments of the group.
class CScrollRecorder : public CControlGroup {
 public:
  CScrollRecorder(CControlList& list, int32_t id) : CControlGroup(list, id, id) {}
  bool HandleEvent(CCtrlEvent& event) override {
    // Events of other types fail the cast and leave the record untouched.
    if (auto* scroll = dynamic_cast<CScrollCtrlEvent*>(&event)) {
      kinds.push_back(scroll->GetScrollKind());
      position = scroll->GetScrollInfo().position;
      fromBar = scroll->GetScrollBar() != nullptr;
    }
    // Answering false leaves the event unhandled, so recording doesn't claim it.
    return false;
  }
  std::vector<int32_t> kinds;
  // No test sends -1, so this value left in place would show that no scroll event arrived.
  int32_t position = -1;
  bool fromBar = false;
};

TEST_F(ControlsTest, ScrollStepsBecomeScrollEventsAndTheOtherCodesAreNotHandled) {
  CRecordingWindow& window = MakeWindow();
  auto* bar = new CScrollBarControl(window, 40, CScrollBarGeometry{0, 0, 17, 100, 1});
  auto* recorder = new CScrollRecorder(window, 40);
  struct SCase {
    int code;
    int32_t kind;
  } const cases[] = {{SB_THUMBTRACK, 1}, {SB_THUMBPOSITION, 2}, {SB_LINEUP, 3},
                     {SB_LINEDOWN, 4},   {SB_PAGEUP, 5},        {SB_PAGEDOWN, 6}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    // Emptied for each code, so the comparison below also fails when one input yields two events.
    recorder->kinds.clear();
    Platform::ScrollBarInput(bar->GetControlHandle(), c.code, 40);
    EXPECT_EQ(recorder->kinds, std::vector<int32_t>{c.kind});
    EXPECT_TRUE(recorder->fromBar);
  }
  // Every round passed 40, so the last position reported and the bar's own position must agree on
  // it.
  EXPECT_EQ(recorder->position, 40);
  EXPECT_EQ(bar->GetPosition(), 40);
  recorder->kinds.clear();
  for (int code : {SB_TOP, SB_BOTTOM, SB_ENDSCROLL}) {
    SCOPED_TRACE(code);
    // These codes go straight to HandleMessage because its return value is what matters: false
    // means the message was not taken. The scroll code travels in the low word of the parameter.
    EXPECT_FALSE(bar->HandleMessage({window.GetHandle(), WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0),
                                     reinterpret_cast<LPARAM>(bar->GetControlHandle())}));
  }
  EXPECT_TRUE(recorder->kinds.empty());
}

TEST_F(ControlsTest, AComboBoxListsItsEntriesAndReportsAChoice) {
  CRecordingWindow& window = MakeWindow();
  // The native box is made first, since the two-argument constructor attaches to an existing item
  // by its id. The style lacks CBS_SORT, so entries stay where they are inserted.
  CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, window.GetHandle(),
                  reinterpret_cast<void*>(50), nullptr, nullptr);
  auto* combo = new CComboBoxControl(window, 50);
  // An index of -1 appends. Inserting "zero" at 0 then moves the others down, giving "zero",
  // "first", "Second", and this is why "Second" is looked up at index 2 below.
  EXPECT_EQ(combo->InsertItem(-1, "first"), 0);
  EXPECT_EQ(combo->InsertItem(-1, "Second"), 1);
  EXPECT_EQ(combo->InsertItem(0, "zero"), 0);
  EXPECT_EQ(combo->GetCount(), 3);
  EXPECT_STREQ(combo->GetItemText(2).GetText(), "Second");
  EXPECT_STREQ(combo->GetItemText(3).GetText(), "");
  EXPECT_STREQ(combo->GetItemText(-1).GetText(), "");
  // The search compares whole entries without regard to case, and starting from -1 covers the list
  // from its first entry.
  EXPECT_EQ(combo->FindExact(-1, "second"), 2);
  EXPECT_EQ(combo->FindExact(-1, "third"), -1);
  EXPECT_EQ(combo->GetSelection(), -1);
  ASSERT_TRUE(Platform::ChooseComboItem(combo->GetControlHandle(), 1));
  EXPECT_EQ(combo->GetSelection(), 1);
  // A single event after three insertions and one choice shows that filling the box reports
  // nothing.
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_EQ(window.seen[0].id, kCtrlEventSelectionChanged);
  combo->Clear();
  EXPECT_EQ(combo->GetCount(), 0);
  EXPECT_EQ(combo->GetSelection(), -1);
}

// Wrapping an id that has no window is allowed: the handle is null, the count is 0 and texts are
// empty.
TEST_F(ControlsTest, AControlOverAMissingItemActsOnNoWindow) {
  CRecordingWindow& window = MakeWindow();
  auto* missing = new CComboBoxControl(window, 99);
  EXPECT_EQ(missing->GetControlHandle(), nullptr);
  EXPECT_EQ(missing->GetCount(), 0);
  EXPECT_STREQ(missing->GetItemText(0).GetText(), "");
}

TEST_F(ControlsTest, MoveByShiftsTheRectangleInTheParentsCoordinates) {
  CRecordingWindow& window = MakeWindow();
  auto* push = new CPushButtonControl(window, 60, 10, 20, 80, 0, "Push", false);
  push->MoveBy(5, -3);
  // Moving (10, 20, 90, 44) by (5, -3) gives (15, 17, 95, 41). The bottom edge of 44 comes from
  // the default button height of 24.
  EXPECT_EQ(push->GetNativeWindow().GetWindowRect(), CRect(15, 17, 95, 41));
}

TEST_F(ControlsTest, ControlsOfTheSameFontHeightShareOneCachedFont) {
  Platform::Testing::UseTestFonts();
  // The cache outlives a single test, so entries left by an earlier one would spoil the count
  // checked below.
  DeleteControlFontCache();
  CRecordingWindow& window = MakeWindow();
  // Makes a label with a font of its own. WM_SETFONT doesn't hand over ownership, so the font is
  // returned as well and deleted at the end of the test.
  auto makeStatic = [&](int id, LONG height) {
    HWND label = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window.GetHandle(),
                                 reinterpret_cast<void*>(static_cast<intptr_t>(id)), nullptr, nullptr);
    LOGFONTA description{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    description.lfHeight = height;
    HFONT font = CreateFontIndirectA(&description);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return std::make_pair(label, font);
  };
  auto [a, fontA] = makeStatic(70, -12);
  auto [b, fontB] = makeStatic(71, -12);
  auto [c, fontC] = makeStatic(72, -20);
  HWND none = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window.GetHandle(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(IsMultiByteCodePage());
  for (HWND label : {a, b, c, none}) ApplyControlFont(label);
  // Four labels leave two entries: the two of height -12 share one, the one of -20 has its own,
  // and the label without a font adds none.
  EXPECT_EQ(GetControlFontCacheCount(), 2);
  auto fontOf = [](HWND w) { return SendMessageA(w, WM_GETFONT, 0, 0); };
  EXPECT_EQ(fontOf(a), fontOf(b));
  EXPECT_NE(fontOf(a), fontOf(c));
  // The label receives a font made by the cache in place of its own, which is why fontA can be
  // deleted while the label lives.
  EXPECT_NE(fontOf(a), reinterpret_cast<LRESULT>(fontA));
  EXPECT_EQ(fontOf(none), 0);
  LOGFONTA shared{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(fontOf(a)), sizeof shared, &shared);
  EXPECT_EQ(shared.lfHeight, -12);
  for (HFONT f : {fontA, fontB, fontC}) DeleteObject(f);
  DeleteControlFontCache();
}

}  // namespace
}  // namespace Ulvo
