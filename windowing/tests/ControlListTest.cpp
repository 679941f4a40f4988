// Tests of control lists and groups: the dispatch of control events through the groups to the
// window, the radio-button group, the walks that stop at a missing control, and the order in
// which a list deletes what it owns.

#include "windowing/controls/ControlList.h"

#include <string>
#include <vector>

#include "windowing/controls/Buttons.h"
#include "windowing/controls/TextControls.h"
#include "windowing/tests/WindowTestSupport.h"
#include "platform/Controls.h"

namespace Ulvo {
namespace {

using Testing::CRecordingWindow;
using Testing::WindowingTest;

// Checks how controls, groups and their list work together, using real native controls in a
// recording window and, for the deletion tests, lists without a window. A click travels from the
// native control to the groups that contain its identifier and, unless one of them claims it, on
// to the window, which notes it in seen. Controls and groups are created with new and not deleted
// by most tests, because they register with the list given to their constructor and the list
// deletes them.
class ControlListTest : public WindowingTest {};

TEST_F(ControlListTest, ARadioClickChecksOneButtonAndStillReachesTheWindow) {
  CRecordingWindow& window = MakeWindow();
  std::vector<CRadioButtonControl*> buttons;
  for (int32_t id = 10; id <= 12; ++id) buttons.push_back(new CRadioButtonControl(window, id, 0, id * 20, 80, 0, "r"));
  auto* group = new CRadioButtonControlGroup(window, 10, 12, 11);
  // The group is given an identifier but answers with an index: 11 in the range 10 to 12 is index
  // 1.
  EXPECT_EQ(group->GetCheckedIndex(), 1u);
  ASSERT_TRUE(Platform::ClickButton(buttons[2]->GetControlHandle()));
  EXPECT_FALSE(buttons[0]->IsChecked());
  EXPECT_FALSE(buttons[1]->IsChecked());
  EXPECT_TRUE(buttons[2]->IsChecked());
  EXPECT_EQ(group->GetCheckedIndex(), 2u);
  // The group reacts to the click without claiming it, so the window gets the event as well.
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_EQ(window.seen[0].id, kCtrlEventClicked);
  EXPECT_EQ(window.seen[0].controlId, 12);
}

TEST_F(ControlListTest, ARadioGroupMakesTheButtonsItsListLacks) {
  CRecordingWindow& window = MakeWindow();
  for (int id = 20; id <= 22; ++id) {
    // For a child window the menu argument carries the control identifier.
    CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_RADIOBUTTON, 0, 0, 10, 10, window.GetHandle(),
                    reinterpret_cast<void*>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }
  // Only 21 gets a control object here; the group has to add those for 20 and 22, which makes the
  // three counted below.
  new CRadioButtonControl(window, 21);
  auto* group = new CRadioButtonControlGroup(window, 20, 22, 22);
  EXPECT_EQ(window.GetControlCount(), 3u);
  ASSERT_NE(group->GetRadioButton(0), nullptr);
  EXPECT_TRUE(group->GetRadioButton(2)->IsChecked());
  EXPECT_EQ(group->GetCheckedIndex(), 2u);
}

TEST_F(ControlListTest, ACheckedIdOutsideTheRangeChecksNothing) {
  CRecordingWindow& window = MakeWindow();
  for (int32_t id = 30; id <= 32; ++id) new CRadioButtonControl(window, id, 0, 0, 10, 0, "r");
  // 99 lies outside 30 to 32, so no button is checked.
  auto* group = new CRadioButtonControlGroup(window, 30, 32, 99);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(group->GetRadioButton(i)->IsChecked());
  // Index 0 is also the answer when nothing is checked; only asking the buttons tells this from a
  // checked first button, as the last lines show.
  EXPECT_EQ(group->GetCheckedIndex(), 0u);
  group->SetCheckedId(30);
  EXPECT_EQ(group->GetCheckedIndex(), 0u);
  EXPECT_TRUE(group->GetRadioButton(0)->IsChecked());
}

TEST_F(ControlListTest, GroupWalksStopAtTheFirstMissingControl) {
  CRecordingWindow& window = MakeWindow();
  std::vector<CStaticTextControl*> labels;
  // 12 is left out on purpose: a walk from 10 to 14 handles 10 and 11 and stops there, so 13 and
  // 14 stay visible and enabled.
  for (int32_t id : {10, 11, 13, 14}) {
    labels.push_back(new CStaticTextControl(window, id, 0, 0, 10, 0, "l", CStaticTextAlignment::kLeft));
  }
  auto* group = new CControlGroup(window, 10, 14);
  group->Show(false);
  bool expectedVisible[] = {false, false, true, true};
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i]->GetId());
    EXPECT_EQ(IsWindowVisible(labels[i]->GetControlHandle()) != 0, expectedVisible[i]);
  }
  group->Enable(false);
  EXPECT_FALSE(IsWindowEnabled(labels[1]->GetControlHandle()));
  EXPECT_TRUE(IsWindowEnabled(labels[2]->GetControlHandle()));
}

TEST_F(ControlListTest, MembershipAndLookupByIndexOrId) {
  CRecordingWindow& window = MakeWindow();
  auto* label = new CStaticTextControl(window, 42, nullptr);
  // Identifiers may come in any order and need no control: 7 and 9 have none, so their positions
  // hold a null control.
  const int32_t ids[] = {7, 42, 9};
  auto* group = new CControlGroup(window, ids, 3);
  EXPECT_EQ(group->GetCount(), 3u);
  EXPECT_TRUE(group->Contains(42));
  EXPECT_EQ(group->IndexOf(9), 2u);
  // An identifier that isn't a member gives the count, here 3, which is one past the last index.
  EXPECT_EQ(group->IndexOf(8), 3u);
  EXPECT_EQ(group->GetControl(1), label);
  EXPECT_EQ(group->GetControl(0), nullptr);
  EXPECT_EQ(group->GetControl(3), nullptr);
  EXPECT_EQ(group->FindControl(42), label);
  // A range whose end lies before its start makes an empty group.
  auto* backwards = new CControlGroup(window, 5, 2);
  EXPECT_EQ(backwards->GetCount(), 0u);
}

// A group for one identifier that logs its name when asked and answers with a fixed claim. The log
// is held by reference and belongs to the test, so no event may arrive after the test's vector is
// gone.
class CClaimingGroup : public CControlGroup {
 public:
  CClaimingGroup(CControlList& list, int32_t id, bool claim, std::vector<std::string>& log, const char* name)
      : CControlGroup(list, id, id), m_claim(claim), m_log(log), m_name(name) {}
  bool HandleEvent(CCtrlEvent&) override {
    m_log.push_back(m_name);
    return m_claim;
  }

 private:
  bool m_claim;
  std::vector<std::string>& m_log;
  const char* m_name;
};

TEST_F(ControlListTest, AGroupThatClaimsTheEventStopsItAndOthersLetItThrough) {
  CRecordingWindow& window = MakeWindow();
  std::vector<std::string> log;
  auto* claimed = new CPushButtonControl(window, 50, 0, 0, 10, 0, "a", false);
  auto* passed = new CPushButtonControl(window, 51, 0, 0, 10, 0, "b", false);
  auto* alone = new CPushButtonControl(window, 52, 0, 0, 10, 0, "c", false);
  // Groups are asked in the order they were made. The first group for 50 claims the click, so
  // neither the second group nor the window sees it; 51 is passed on, and 52 has no group at all,
  // so both reach the window.
  new CClaimingGroup(window, 50, true, log, "claims 50");
  new CClaimingGroup(window, 50, false, log, "never reached");
  new CClaimingGroup(window, 51, false, log, "passes 51");
  Platform::ClickButton(claimed->GetControlHandle());
  Platform::ClickButton(passed->GetControlHandle());
  Platform::ClickButton(alone->GetControlHandle());
  EXPECT_EQ(log, (std::vector<std::string>{"claims 50", "passes 51"}));
  ASSERT_EQ(window.seen.size(), 2u);
  EXPECT_EQ(window.seen[0].controlId, 51);
  EXPECT_EQ(window.seen[1].controlId, 52);
}

TEST(CtrlEventTest, WithoutAControlTheEventKeepsTheIdentifierItWasGiven) {
  // With a control the identifier could be taken from it; with null, the given 17 is the only
  // source.
  CCtrlEvent event(kCtrlEventClicked, nullptr, 17);
  EXPECT_EQ(event.GetControl(), nullptr);
  EXPECT_EQ(event.GetControlId(), 17);
}

// Global because the destructors that write to it run from within the list's own destructor; a
// test that reads it clears it first.
std::vector<std::string> g_deletions;

class CLoggedControl : public CControl {
 public:
  CLoggedControl(CControlList& list, int32_t id) : CControl(list, id) {}
  // GetId still works here, as the CControl part is destroyed only after this body.
  ~CLoggedControl() override { g_deletions.push_back("control " + std::to_string(GetId())); }
};

class CLoggedGroup : public CControlGroup {
 public:
  CLoggedGroup(CControlList& list, int32_t id) : CControlGroup(list, id, id), m_id(id) {}
  ~CLoggedGroup() override { g_deletions.push_back("group " + std::to_string(m_id)); }

 private:
  int32_t m_id;
};

TEST(ControlListDeletionTest, GroupsGoFirstThenControlsLastFirst) {
  g_deletions.clear();
  {
    // Controls and groups are made alternately, so the expected order can't come from creation
    // order alone: the groups go first, newest to oldest, then the controls, newest to oldest.
    CControlList list(nullptr);
    new CLoggedControl(list, 1);
    new CLoggedGroup(list, 1);
    new CLoggedControl(list, 2);
    new CLoggedGroup(list, 2);
    new CLoggedControl(list, 3);
    EXPECT_EQ(list.GetWindow(), nullptr);
  }
  EXPECT_EQ(g_deletions, (std::vector<std::string>{"group 2", "group 1", "control 3", "control 2", "control 1"}));
}

TEST(ControlListDeletionTest, AControlDeletedEarlyLeavesTheList) {
  CControlList list(nullptr);
  auto* first = new CLoggedControl(list, 1);
  new CLoggedControl(list, 2);
  // The control takes itself off the list as it dies; otherwise the list's destructor would delete
  // it a second time.
  delete first;
  EXPECT_EQ(list.GetControlCount(), 1u);
  EXPECT_EQ(list.FindControl(1), nullptr);
  EXPECT_NE(list.FindControl(2), nullptr);
}

}  // namespace
}  // namespace Ulvo
