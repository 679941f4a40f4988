// Tests of menus: building (unregistered and unavailable commands, empty sub-menus), updating
// (separators, list commands, labels and marks, greyed sub-menus and bar entries), the redraw
// idle task, pop-up tracking and sub-menu paths.

#include "windowing/menus/Menu.h"

#include <map>
#include <string>
#include <vector>

#include "windowing/menus/MenuItem.h"
#include "windowing/tests/WindowTestSupport.h"
#include "framework/app/ExecModule.h"
#include "framework/app/Global.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

using Testing::WindowingTest;
using Item = Platform::SMenuTemplateItem;

// The values matter beyond being distinct. The list test compares against literal strings such as
// "9111", and the ids 9197 to 9199 stand for unregistered commands elsewhere, so no command here
// may take them. A list entry has the id kList + n, which gives room for entries 1 to 20 (9111 to
// 9130).
enum : uint32_t { kA = 9101, kB = 9102, kC = 9103, kOpen = 9104, kList = 9110, kListLast = 9130, kHidden = 9140 };

// Registered like the others, so a menu that leaves it out does so because IsEnabled answers false
// and not because the id is unknown.
class CUnavailableCommand : public CCommand {
 public:
  using CCommand::CCommand;
  bool IsEnabled() const override { return false; }
};

// Registered commands live as long as the process.
CCommand g_a("A", kA);
CCommand g_b("B", kB);
CCommand g_c("C", kC);
CCommand g_open("Open", kOpen);
CCommand g_list("List", kList, kListLast);
CUnavailableCommand g_hidden("Hidden", kHidden);

const Item kSeparator{"", 0, MF_SEPARATOR, {}};
Item Command(const char* text, uint32_t id) { return Item{text, id, 0, {}}; }

/// Answers state requests from a table; counts the commands it carries out.
class CMenuTarget : public CEventTarget {
 public:
  // Pairs each command with Run for carrying it out and State for answering updates. The map holds
  // no entry count, so the zero row has to stay last. The base map is chained in, which keeps the
  // inherited handlers reachable.
  const SEventMap* GetEventMap() const override {
    static const SEventMapEntry entries[] = {
        {kEventCommand, &EventThunk<&CMenuTarget::Run>, &g_a, &UpdateThunk<&CMenuTarget::State>},
        {kEventCommand, &EventThunk<&CMenuTarget::Run>, &g_b, &UpdateThunk<&CMenuTarget::State>},
        {kEventCommand, &EventThunk<&CMenuTarget::Run>, &g_c, &UpdateThunk<&CMenuTarget::State>},
        {kEventCommand, &EventThunk<&CMenuTarget::Run>, &g_open, &UpdateThunk<&CMenuTarget::State>},
        {kEventCommand, &EventThunk<&CMenuTarget::Run>, &g_list, &UpdateThunk<&CMenuTarget::State>},
        {0, nullptr, nullptr, nullptr},
    };
    static const SEventMap map = {CEventTarget::GetEventMap(), entries};
    return &map;
  }
  void Run(CCommandEvent& event, const SEventMapEntry&) { run.push_back(event.GetCommandId()); }
  // Answers one state request. Ids above kList belong to single list entries and return early, so
  // the tables below never apply to them: 9112 - 9110 gives "Entry 2". The id kList itself is the
  // question of how many entries to show.
  void State(CCommandEvent& event, const SEventMapEntry&) {
    CCommandUpdate& update = *event.GetUpdate();
    uint32_t id = event.GetCommandId();
    if (id > kList && id <= kListLast) {
      update.text.Format("Entry %u", id - kList);
      update.checked = true;
      return;
    }
    // Presence of the key counts, not the stored bool, so a test has to erase a key or clear the
    // map to enable a command again.
    update.enabled = !disabled.count(id);
    // The count goes out through index, and the next line removes it from the front. With {3, 1}
    // the first request answers 3, the second 1, and later ones 0. This relies on a menu asking
    // for kList once per update.
    if (id == kList) update.index = listCounts.empty() ? 0 : listCounts.front();
    if (id == kList && !listCounts.empty()) listCounts.erase(listCounts.begin());
    // The mark comes from state, while the checked flag set below goes with a replaced text: the
    // "text replaces the label" case sets that flag and still expects an entry without a mark.
    if (auto it = states.find(id); it != states.end()) update.state = it->second;
    if (auto it = labels.find(id); it != labels.end()) {
      update.checked = true;
      update.text = it->second.c_str();
    }
    // An empty string in the table still counts as an answer and removes the shortcut from the
    // entry; a missing key leaves secondText untouched.
    if (auto it = shortcuts.find(id); it != shortcuts.end()) update.secondText = it->second.c_str();
  }

  std::map<uint32_t, bool> disabled;
  std::map<uint32_t, uint32_t> states;
  std::map<uint32_t, std::string> labels;
  std::map<uint32_t, std::string> shortcuts;
  // Answers for successive updates, used up from the front; once empty, the list has no entries.
  std::vector<int32_t> listCounts;
  std::vector<uint32_t> run;
};

class MenuTest : public WindowingTest {
 protected:
  static constexpr int kPopup = 7401;
  static constexpr int kBar = 7402;

  // Both templates are unregistered whether or not the test registered them, so one test's menu
  // can't be loaded by the next. The base class is torn down last, the reverse of setting up.
  void TearDown() override {
    Platform::UnregisterMenuTemplate(Platform::GetMainModuleHandle(), kPopup);
    Platform::UnregisterMenuTemplate(Platform::GetMainModuleHandle(), kBar);
    WindowingTest::TearDown();
  }
  /// A pop-up menu of these entries.
  static void Popup(const std::vector<Item>& entries) {
    // The entries sit one level down, inside a single top-level item, and a pop-up menu loaded
    // from the template shows that inner level. Tests that loop over cases call this again under
    // the same id and expect the newest entries.
    Platform::RegisterMenuTemplate(Platform::GetMainModuleHandle(), kPopup, {Item{"Popup", 0, 0, entries}});
  }
  /// Each entry as "sep", its identifier, or "sub".
  static std::vector<std::string> Shown(const COSMenu& menu) {
    std::vector<std::string> shown;
    for (int32_t p = 0; p < menu.GetItemCount(); ++p) {
      SMenuItemKind kind = menu.GetItemKind(p);
      shown.push_back(kind.kind == 1 ? "sep" : kind.kind == 2 ? "sub" : std::to_string(kind.id));
    }
    return shown;
  }
  // Reads one entry by position, which is what the third argument 1 selects; with 0 the number
  // would be taken for a command id. The type is needed to tell a radio mark from a check mark, as
  // both give the same state.
  static UINT StateOf(const COSMenu& menu, int32_t position, UINT* type = nullptr) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_TYPE;
    GetMenuItemInfoA(menu.GetHandle(), static_cast<UINT>(position), 1, &info);
    if (type) *type = info.fType;
    return info.fState;
  }

  CMenuTarget m_target;
};

// A separator survives when a visible entry stands on both sides, and a run of them shrinks to
// one. "sep A sep sep B sep" therefore becomes A, sep, B. In the List(0) case listCounts is empty,
// so the list shows nothing and the separators around it become neighbours that merge into one.
TEST_F(MenuTest, SeparatorsShowOnlyBetweenVisibleItems) {
  const std::string a = std::to_string(kA), b = std::to_string(kB);
  struct SCase {
    const char* name;
    std::vector<Item> entries;
    std::vector<std::string> shown;
  } const cases[] = {
      {"sep A sep sep B sep", {kSeparator, Command("A", kA), kSeparator, kSeparator, Command("B", kB), kSeparator},
       {a, "sep", b}},
      {"A sep sep", {Command("A", kA), kSeparator, kSeparator}, {a}},
      {"sep sep", {kSeparator, kSeparator}, {}},
      {"A sep List(0) sep B", {Command("A", kA), kSeparator, Command("List", kList), kSeparator, Command("B", kB)},
       {a, "sep", b}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Popup(c.entries);
    // Built anew for each case, after Popup has registered that case's template, because the
    // entries are loaded on construction.
    CMenu menu(kMenuPopup, kPopup, nullptr);
    menu.UpdateItems(m_target);
    EXPECT_EQ(Shown(menu), c.shown);
    // A second update finds the same entries.
    menu.UpdateItems(m_target);
    EXPECT_EQ(Shown(menu), c.shown);
  }
}

// 9199 and 9198 belong to no registered command, and kHidden is registered but unavailable.
// "Empty" loses its one entry and goes with it, while "Sub" keeps C and stays, which leaves two
// items out of five.
TEST_F(MenuTest, BuildingDropsUnknownAndUnavailableCommandsAndEmptySubMenus) {
  Popup({Command("A", kA), Command("Unknown", 9199), Command("Hidden", kHidden),
         Item{"Empty", 0, 0, {Command("Unknown", 9198)}}, Item{"Sub", 0, 0, {Command("C", kC)}}});
  CMenu menu(kMenuPopup, kPopup, nullptr);
  EXPECT_EQ(Shown(menu), (std::vector<std::string>{std::to_string(kA), "sub"}));
  EXPECT_EQ(menu.GetItemCountOfItems(), 2u);
}

TEST_F(MenuTest, AListCommandShowsAsManyEntriesAsItAnswersEachTime) {
  Popup({Command("A", kA), Command("List", kList), Command("B", kB)});
  CMenu menu(kMenuPopup, kPopup, nullptr);
  // Two answers for the two updates below: the list first grows to three entries and then has to
  // shrink to one.
  m_target.listCounts = {3, 1};
  menu.UpdateItems(m_target);
  // The list's own id 9110 is a placeholder and never appears; its entries take 9111 to 9113 in
  // its place, between A and B.
  EXPECT_EQ(Shown(menu), (std::vector<std::string>{"9101", "9111", "9112", "9113", "9102"}));
  EXPECT_STREQ(menu.GetItemText(2).GetText(), "Entry 2");
  menu.UpdateItems(m_target);
  // The entries 9112 and 9113 of the first update must be gone, and B moves up to position 2.
  EXPECT_EQ(Shown(menu), (std::vector<std::string>{"9101", "9111", "9102"}));
  EXPECT_STREQ(menu.GetItemText(1).GetText(), "Entry 1");
}

// The template text is "Open\tCtrl+O", with the label before the tab and the shortcut after it.
// The two halves are replaced independently: a null label keeps "Open", and an empty shortcut
// removes the tab as well.
TEST_F(MenuTest, LabelsShortcutsAndMarksFollowTheCommandState) {
  struct SCase {
    const char* name;
    const char* label;
    const char* shortcut;
    // 1 asks for a radio mark and 2 for a check mark. Both end up as MFS_CHECKED, so the radio
    // column checks the type flag that separates them.
    uint32_t check;
    bool disabled;
    const char* shown;
    UINT state;
    bool radio;
  } const cases[] = {
      {"empty shortcut drops it", nullptr, "", 0, false, "Open", MFS_ENABLED, false},
      {"new shortcut replaces it", nullptr, "F3", 0, false, "Open\tF3", MFS_ENABLED, false},
      {"text replaces the label", "Load", "Ctrl+L", 0, false, "Load\tCtrl+L", MFS_ENABLED, false},
      {"radio mark", nullptr, "", 1, false, "Open", MFS_CHECKED, true},
      {"check mark", nullptr, "", 2, false, "Open", MFS_CHECKED, false},
      {"disabled", nullptr, "", 0, true, "Open", MFS_GRAYED, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Popup({Command("Open\tCtrl+O", kOpen)});
    CMenu menu(kMenuPopup, kPopup, nullptr);
    // A target per case keeps one case's labels and states from leaking into the next.
    CMenuTarget target;
    if (c.label) target.labels[kOpen] = c.label;
    target.shortcuts[kOpen] = c.shortcut;
    target.states[kOpen] = c.check;
    if (c.disabled) target.disabled[kOpen] = true;
    // UpdateItems answers whether anything in the menu is enabled. This menu has one entry, so
    // disabling it turns the answer to false.
    EXPECT_EQ(menu.UpdateItems(target), !c.disabled);
    EXPECT_STREQ(menu.GetItemText(0).GetText(), c.shown);
    UINT type = 0;
    EXPECT_EQ(StateOf(menu, 0, &type), c.state);
    EXPECT_EQ((type & MFT_RADIOCHECK) != 0, c.radio);
  }
}

TEST_F(MenuTest, ASubMenuWithNothingEnabledIsGreyed) {
  Popup({Command("A", kA), Item{"Sub", 0, 0, {Command("C", kC)}}});
  CMenu menu(kMenuPopup, kPopup, nullptr);
  m_target.disabled[kC] = true;
  // A is still enabled, so the whole menu answers true although the sub-menu at position 1 has
  // nothing left to choose and is greyed.
  EXPECT_TRUE(menu.UpdateItems(m_target));
  EXPECT_EQ(StateOf(menu, 1), MFS_GRAYED);
  m_target.disabled.clear();
  menu.UpdateItems(m_target);
  EXPECT_EQ(StateOf(menu, 1), MFS_ENABLED);
  // FindSubMenu leads from the native handle back to the menu object that was built for it.
  EXPECT_NE(menu.FindSubMenu(menu.GetSubMenu(1)), nullptr);
}

// "Gone" holds just an unregistered command and is dropped while the bar is built, so two pop-ups
// remain and "Edit" moves to position 1.
TEST_F(MenuTest, TheBarGreysEmptyPopupsAndRedrawsOnlyAfterAChange) {
  Platform::RegisterMenuTemplate(Platform::GetMainModuleHandle(), kBar,
                                 {Item{"File", 0, 0, {Command("A", kA)}}, Item{"Gone", 0, 0, {Command("X", 9197)}},
                                  Item{"Edit", 0, 0, {Command("B", kB)}}});
  CMenuBar bar(kBar, nullptr);
  EXPECT_EQ(bar.GetSubMenuCount(), 2u);
  EXPECT_EQ(bar.GetItemCount(), 2);
  Testing::CRecordingWindow& window = MakeWindow();
  // The draw count is kept per window, so the bar has to be attached before a redraw can be
  // counted.
  SetMenu(window.GetHandle(), bar.GetHandle());

  m_target.disabled[kB] = true;
  EXPECT_TRUE(bar.UpdateMenuBar(m_target));
  // Masked because a greyed bar entry may carry further state bits.
  EXPECT_EQ(StateOf(bar, 1) & MF_GRAYED, MF_GRAYED);
  EXPECT_TRUE(bar.NeedsRedraw());
  bar.RedrawIfChanged();
  EXPECT_EQ(Platform::GetMenuBarDrawCount(window.GetHandle()), 1);
  // The answers are the same as before, so no entry changes and the redraw flag stays clear. The
  // draw count is still 1 after the next RedrawIfChanged.
  bar.UpdateMenuBar(m_target);
  EXPECT_FALSE(bar.NeedsRedraw());
  bar.RedrawIfChanged();
  EXPECT_EQ(Platform::GetMenuBarDrawCount(window.GetHandle()), 1);
}

TEST_F(MenuTest, TheRedrawTaskRunsInTheIdleLoopAndLeavesWithTheBar) {
  CGlobalInit chain;
  auto* module = new CExecModule("MenuTest", 0);
  Platform::RegisterMenuTemplate(Platform::GetMainModuleHandle(), kBar, {Item{"File", 0, 0, {Command("A", kA)}}});
  Testing::CRecordingWindow& window = MakeWindow();
  {
    // Constructing the bar adds its redraw task to the module, so the module has to exist first.
    // The inner block ends the bar's life before the final checks.
    CMenuBar bar(kBar, nullptr);
    EXPECT_EQ(module->GetIdleTaskCount(), 1u);
    SetMenu(window.GetHandle(), bar.GetHandle());
    // Disabling the one command under "File" greys its bar entry, which gives the idle task a
    // change to draw.
    m_target.disabled[kA] = true;
    bar.UpdateMenuBar(m_target);
    module->RunIdleTasks(0);
    EXPECT_EQ(Platform::GetMenuBarDrawCount(window.GetHandle()), 1);
    // Windows destroys a menu together with the window it is attached to, so the menu is detached
    // before the bar goes and its handle keeps a single owner.
    SetMenu(window.GetHandle(), nullptr);
  }
  EXPECT_EQ(module->GetIdleTaskCount(), 0u);
  // With the task gone, an idle round must not reach the destroyed bar.
  module->RunIdleTasks(0);
}

// EnableItem answers whether the entry was usable before the call. Position 4 of the empty menu
// doesn't exist and counts as not greyed. Disabling A then answers true, since it was enabled, and
// enabling it answers false, since it was greyed.
TEST_F(MenuTest, EnablingAMissingEntryAnswersThatItWasNotGreyed) {
  COSMenu menu;
  menu.Create(kMenuPopup);
  EXPECT_TRUE(menu.EnableItem(4, false));
  AppendMenuA(menu.GetHandle(), MF_STRING, kA, "A");
  EXPECT_TRUE(menu.EnableItem(0, false));
  EXPECT_FALSE(menu.EnableItem(0, true));
}

// The result is the depth of the sub-menu, or -1 when it isn't in the tree. The path holds one
// byte per depth, with the outermost position in the lowest byte.
TEST_F(MenuTest, ASubMenuPathHoldsOnePositionPerDepth) {
  Platform::RegisterMenuTemplate(
      Platform::GetMainModuleHandle(), kBar,
      {Item{"File", 0, 0, {Command("A", kA)}},
       Item{"Edit", 0, 0, {Command("A", kA), kSeparator, Item{"Deep", 0, 0, {Command("B", kB)}}}}});
  COSMenu bar;
  bar.Load(kMenuBar, kBar, nullptr);
  HMENU edit = bar.GetSubMenu(1);
  // Position 2, because the separator takes a position of its own.
  HMENU deep = GetSubMenu(edit, 2);
  // Starting with all bits set shows that the search clears the bytes it doesn't use: the first
  // result is exactly 1.
  uint32_t path = 0xFFFFFFFF;
  EXPECT_EQ(bar.FindSubMenuPath(edit, path), 0);
  EXPECT_EQ(path, 1u);
  EXPECT_EQ(bar.FindSubMenuPath(deep, path), 1);
  // "Edit" is at position 1 of the bar and "Deep" at position 2 within it, so the path is 1 + 2 *
  // 256 = 513.
  EXPECT_EQ(path, 1u | 2u << 8);
  HMENU elsewhere = CreatePopupMenu();
  EXPECT_EQ(bar.FindSubMenuPath(elsewhere, path), -1);
  // This menu was never attached to a window or another menu, so nothing else would free it.
  DestroyMenu(elsewhere);
}

TEST_F(MenuTest, APopupSendsTheChosenCommandAndNothingWithoutAChoice) {
  Popup({Command("A", kA), Command("B", kB)});
  CMenu menu(kMenuPopup, kPopup, nullptr);
  Testing::CRecordingWindow& window = MakeWindow(100, 100);
  // No driver is set yet, so nothing is chosen: the call answers false and sends no command, as
  // the run list further down confirms.
  EXPECT_FALSE(menu.TrackPopup(window, CPoint(5, 5), m_target));
  POINT asked{};
  // The driver plays the user: it notes where the menu was opened and picks B. The point it
  // receives must already be in screen coordinates, although TrackPopup was given client
  // coordinates.
  Platform::SetPopupMenuDriver([&](HMENU, POINT p) {
    asked = p;
    return static_cast<UINT>(kB);
  });
  EXPECT_TRUE(menu.TrackPopup(window, CPoint(5, 5), m_target));
  EXPECT_EQ(m_target.run, std::vector<uint32_t>{kB});
  CPoint screen = window.ClientToScreen(CPoint(5, 5));
  EXPECT_EQ(asked.x, screen.x);
  EXPECT_EQ(asked.y, screen.y);
}

TEST_F(MenuTest, MenusLeaveNoNativeMenusBehind) {
  // Counted before the menu is built. The menu below lives in its own block, so its destructor,
  // sub-menu included, has run by the time of the second count.
  size_t before = Platform::GetLiveMenuCount();
  Popup({Command("A", kA), Item{"Sub", 0, 0, {Command("C", kC)}}});
  { CMenu menu(kMenuPopup, kPopup, nullptr); }
  EXPECT_EQ(Platform::GetLiveMenuCount(), before);
}

}  // namespace
}  // namespace Ulvo
