// Tests of event dispatch through chained maps, commands and focus.

#include "framework/app/Events.h"

#include <gtest/gtest.h>
#include <string>

namespace Ulvo {
namespace {

std::string g_calls;

class CBaseTarget : public CEventTarget {
 public:
  const SEventMap* GetEventMap() const override { return &s_map; }
  void OnOpen(CEvent&) { g_calls += "base22 "; }
  void OnCommand(CCommandEvent& e, const SEventMapEntry&) { g_calls += "base" + std::to_string(e.GetCommandId()) + " "; }
  void OnFocus(CEvent& e) {
    auto& f = static_cast<CFocusEvent&>(e);
    g_calls += std::string(name) + std::to_string(e.GetId()) + ":" + (f.GetOther() ? static_cast<CBaseTarget*>(f.GetOther())->name : "-") + " ";
  }
  const char* name = "?";
  static CCommand s_single;
  static const SEventMapEntry s_entries[];
  static const SEventMap s_map;
};

class CDerivedTarget : public CBaseTarget {
 public:
  const SEventMap* GetEventMap() const override { return &s_map; }
  void OnOpen(CEvent&, const SEventMapEntry&) { g_calls += "derived22 "; }
  void OnRange(CCommandEvent& e, const SEventMapEntry&) { g_calls += "derived" + std::to_string(e.GetCommandId()) + " "; }
  void OnRangeUpdate(CCommandEvent& e, const SEventMapEntry&) { e.GetUpdate()->checked = true; }
  static CCommand s_range;
  static CCommand s_noUpdate;
  static const SEventMapEntry s_entries[];
  static const SEventMap s_map;
};

CCommand CBaseTarget::s_single("single", 205);
CCommand CDerivedTarget::s_range("range", 200, 210);
CCommand CDerivedTarget::s_noUpdate("noupdate", 300);

const SEventMapEntry CBaseTarget::s_entries[] = {
    {kEventOpenFile, &EventThunk<&CBaseTarget::OnOpen>, nullptr, nullptr},
    {kEventFocusGained, &EventThunk<&CBaseTarget::OnFocus>, nullptr, nullptr},
    {kEventFocusLost, &EventThunk<&CBaseTarget::OnFocus>, nullptr, nullptr},
    {kEventCommand, &EventThunk<&CBaseTarget::OnCommand>, &CBaseTarget::s_single, nullptr},
    {0, nullptr, nullptr, nullptr},
};
const SEventMap CBaseTarget::s_map = {CEventTarget().GetEventMap(), s_entries};

const SEventMapEntry CDerivedTarget::s_entries[] = {
    {kEventOpenFile, &EventThunk<&CDerivedTarget::OnOpen>, nullptr, nullptr},
    {kEventCommand, &EventThunk<&CDerivedTarget::OnRange>, &CDerivedTarget::s_range,
     &UpdateThunk<&CDerivedTarget::OnRangeUpdate>},
    {kEventCommand, &EventThunk<&CDerivedTarget::OnRange>, &CDerivedTarget::s_noUpdate, nullptr},
    {0, nullptr, nullptr, nullptr},
};
const SEventMap CDerivedTarget::s_map = {&CBaseTarget::s_map, s_entries};

TEST(EventsTest, AllMatchingEntriesRunMostDerivedFirst) {
  g_calls.clear();
  CDerivedTarget t;
  COpenFileEvent e(CFSPath("a.xml"));
  t.DispatchEvent(e);
  EXPECT_EQ(g_calls, "derived22 base22 ");
}

TEST(EventsTest, TheFirstCommandRangeDecides) {
  g_calls.clear();
  CDerivedTarget t;
  CCommandEvent e(205, nullptr, nullptr);
  EXPECT_TRUE(t.DispatchCommand(e));
  EXPECT_EQ(g_calls, "derived205 ");
  CCommandEvent none(999, nullptr, nullptr);
  EXPECT_FALSE(t.DispatchCommand(none));
}

TEST(EventsTest, UpdateRecordsAreMarkedEnabledAndUpdated) {
  g_calls.clear();
  CDerivedTarget t;
  CCommandUpdate update;
  update.enabled = false;
  CCommandEvent withHandler(201, nullptr, &update);
  EXPECT_TRUE(t.DispatchCommand(withHandler));
  EXPECT_TRUE(update.enabled);
  EXPECT_TRUE(update.checked);
  CCommandUpdate plain;
  plain.enabled = false;
  CCommandEvent noHandler(300, nullptr, &plain);
  EXPECT_TRUE(t.DispatchCommand(noHandler));
  EXPECT_TRUE(plain.enabled);
  EXPECT_FALSE(plain.checked);
  EXPECT_EQ(g_calls, "");
}

TEST(EventsTest, CommandsAreRegisteredBelowTenThousand) {
  // Registered commands live as long as the process, as the programs' static commands do.
  static CCommand high("high", 10000);
  EXPECT_EQ(FindCommand(10000), nullptr);
  static CCommand low("lowtest", 7777);
  EXPECT_EQ(FindCommand(7777), &low);
  EXPECT_EQ(FindCommandByName("lowtest"), &low);
  EXPECT_EQ(FindCommand(205)->GetFirstId(), 200u);  // newest registration first
}

TEST(EventsTest, DoCommandNeedsACommand) {
  g_calls.clear();
  CDerivedTarget t;
  EXPECT_FALSE(DoCommand(&t, 77, nullptr, nullptr));
  EXPECT_EQ(g_calls, "");
  EXPECT_TRUE(DoCommand(&t, 0, &CDerivedTarget::s_range, nullptr));
  EXPECT_EQ(g_calls, "derived200 ");
}

TEST(EventsTest, FocusMovesWithLostThenGained) {
  g_calls.clear();
  CBaseTarget a, b;
  a.name = "A";
  b.name = "B";
  CEventTarget::SetFocusTarget(&a);
  g_calls.clear();
  EXPECT_EQ(CEventTarget::SetFocusTarget(&a), &a);
  EXPECT_EQ(g_calls, "");
  EXPECT_EQ(CEventTarget::SetFocusTarget(&b), &a);
  EXPECT_EQ(g_calls, "A16:B B15:A ");
  EXPECT_EQ(GetFocusTarget(), &b);
  CEventTarget::SetFocusTarget(nullptr);
}

TEST(EventsTest, ADestroyedFocusHolderGivesUpTheFocus) {
  {
    CBaseTarget a;
    CEventTarget::SetFocusTarget(&a);
  }
  EXPECT_EQ(GetFocusTarget(), nullptr);
}

TEST(EventsTest, EventTimeDefaultsToTheTickCount) {
  CEvent fixed(5, 1234);
  EXPECT_EQ(fixed.GetTime(), 1234u);
  CEvent now(5);
  EXPECT_NE(now.GetTime(), 0u);
}

}  // namespace
}  // namespace Ulvo
