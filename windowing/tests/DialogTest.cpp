// Tests of modal dialogs and the message box: the modal run and how it ends, closing and its
// veto, keyboard mnemonics, placeholders, and the message box's flags and answers.

#include "windowing/dialogs/Dialog.h"

#include <functional>
#include <string>

#include "windowing/controls/Buttons.h"
#include "windowing/dialogs/MessageBox.h"
#include "windowing/tests/WindowTestSupport.h"
#include "framework/config/VarList.h"
#include "platform/Controls.h"
#include "platform/Kernel.h"

namespace Ulvo {
namespace {

using Testing::WindowingTest;

constexpr int32_t kTemplate = 7301;
constexpr int32_t kLabel = 5;

// Counts what a run does to the dialog, so tests can tell apart a close that was asked for, one
// that was refused and one that ended the run.
class CTestDialog : public CDialog {
 public:
  const SEventMap* GetEventMap() const override {
    // The entries end with a zero id, and the map points on to CDialog's map so that the base
    // events still work. Both are static because the caller keeps just a pointer.
    static const SEventMapEntry entries[] = {
        {kEventClose, &EventThunk<&CTestDialog::OnClose>, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr},
    };
    static const SEventMap map = {CDialog::GetEventMap(), entries};
    return &map;
  }
  void OnInitDialog() override {
    // Given no more than an id, the controls attach to the items that the template has already
    // created.
    new CPushButtonControl(*this, IDOK);
    new CPushButtonControl(*this, IDCANCEL);
    ++initialised;
  }
  void OnEndDialog(bool result) override { ended.push_back(result); }
  void OnClose(CEvent& event) {
    ++closeEvents;
    // A handler refuses a close by clearing mayClose. The cast depends on kEventClose being raised
    // with a CCloseEvent.
    if (veto) static_cast<CCloseEvent&>(event).mayClose = false;
  }

  int initialised = 0;
  int closeEvents = 0;
  bool veto = false;
  // Empty means that OnEndDialog was never called, and more than one entry would mean that the
  // dialog ended twice.
  std::vector<bool> ended;
};

class DialogTest : public WindowingTest {
 protected:
  // The item texts serve several tests: the ampersands at index 0 and index 5 are for the
  // shortcuts, and <Name> is the placeholder.
  void SetUp() override {
    WindowingTest::SetUp();
    Platform::SDialogTemplate t;
    t.caption = "Test";
    t.rect = RECT{0, 0, 200, 100};
    t.items = {
        {"BUTTON", "&OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{10, 60, 80, 84}},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, RECT{100, 60, 170, 84}},
        {"STATIC", "Save &as <Name>", kLabel, SS_LEFT, RECT{10, 10, 190, 28}},
    };
    Platform::RegisterDialogTemplate(Platform::GetMainModuleHandle(), kTemplate, t);
  }
  void TearDown() override {
    Platform::UnregisterDialogTemplate(Platform::GetMainModuleHandle(), kTemplate);
    WindowingTest::TearDown();
  }

  /// Runs the dialog with `step` as the user, once per idle loop, until it answers false.
  bool Run(CTestDialog& dialog, std::function<bool(HWND)> step, const CVarList* variables = nullptr) {
    Platform::SetModalDriver(std::move(step));
    bool result = dialog.DoModal(nullptr, kTemplate, nullptr, variables);
    // The step refers to local variables of the calling test, so it must not stay installed after
    // the run.
    Platform::SetModalDriver(nullptr);
    return result;
  }

  static std::string ItemText(HWND dialog, int id) { return COSWindow(GetDlgItem(dialog, id)).GetText().GetText(); }
};

TEST_F(DialogTest, OkEndsTheRunWithTrueAndCancelWithFalse) {
  struct SCase {
    int button;
    bool result;
  } const cases[] = {{IDOK, true}, {IDCANCEL, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case takes a new dialog, which keeps the counters at what a single run produces.
    CTestDialog dialog;
    EXPECT_EQ(Run(dialog, [&](HWND d) { return Platform::ClickButton(GetDlgItem(d, c.button)); }), c.result);
    EXPECT_EQ(dialog.initialised, 1);
    EXPECT_EQ(dialog.ended, std::vector<bool>{c.result});
    EXPECT_EQ(dialog.GetHandle(), nullptr);
  }
}

TEST_F(DialogTest, WithNobodyToAnswerTheRunEndsCancelled) {
  CTestDialog dialog;
  EXPECT_FALSE(dialog.DoModal(nullptr, kTemplate, nullptr, nullptr));
  EXPECT_EQ(dialog.ended, std::vector<bool>{false});
  EXPECT_FALSE(dialog.IsApplicationActive());
}

// A veto can't keep the run going once no driver supplies input. The dialog window is still
// destroyed, but OnEndDialog isn't called, so code placed there doesn't run in this case.
TEST_F(DialogTest, ADialogThatRefusesEveryCloseStillEndsWhenNobodyIsLeft) {
  CTestDialog dialog;
  dialog.veto = true;
  EXPECT_FALSE(dialog.DoModal(nullptr, kTemplate, nullptr, nullptr));
  EXPECT_TRUE(dialog.ended.empty());
  EXPECT_GE(dialog.closeEvents, 1);
  EXPECT_EQ(Platform::GetLiveWindowCount(), 0u);
}

TEST_F(DialogTest, AVetoedCloseAnswersFalseAndKeepsTheDialogOpen) {
  CTestDialog dialog;
  int step = 0;
  bool closed = true;
  bool stillOpen = false;
  bool result = Run(dialog, [&](HWND d) {
    if (step++ == 0) {
      dialog.veto = true;
      // The close is asked for inside the run, at the first idle step. It answers false and the
      // window remains, and the veto is then lifted so that the OK button can end the run at the
      // second step.
      closed = dialog.Close(true);
      stillOpen = IsWindow(d) && dialog.ended.empty();
      dialog.veto = false;
      return true;
    }
    return Platform::ClickButton(GetDlgItem(d, IDOK));
  });
  EXPECT_FALSE(closed);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(result);
}

TEST_F(DialogTest, AMissingTemplateFailsAtOnce) {
  CTestDialog dialog;
  bool asked = false;
  Platform::SetModalDriver([&](HWND) { return asked = true; });
  // No template has this id. The run fails before OnInitDialog and before the driver is asked, so
  // `asked` stays false.
  EXPECT_FALSE(dialog.DoModal(nullptr, kTemplate + 1, nullptr, nullptr));
  EXPECT_FALSE(asked);
  EXPECT_EQ(dialog.initialised, 0);
}

TEST_F(DialogTest, ShortcutsLoseTheirAmpersandAndGetItBackAtTheSamePlace) {
  CTestDialog dialog;
  std::string okOff, labelOff, okOn, labelOn;
  void* remembered = nullptr;
  Run(dialog, [&](HWND d) {
    dialog.EnableShortcuts(false);
    okOff = ItemText(d, IDOK);
    labelOff = ItemText(d, kLabel);
    // The ampersand's place is kept as a window property of the item. For "&OK" the index 0 is
    // stored as 1, since a 0 would look like the null that GetPropA returns for a missing
    // property.
    remembered = GetPropA(GetDlgItem(d, IDOK), kAmpersandProperty);
    dialog.EnableShortcuts(true);
    okOn = ItemText(d, IDOK);
    labelOn = ItemText(d, kLabel);
    return false;
  });
  EXPECT_EQ(okOff, "OK");
  EXPECT_EQ(labelOff, "Save as <Name>");
  EXPECT_EQ(remembered, reinterpret_cast<void*>(1));
  EXPECT_EQ(okOn, "&OK");
  EXPECT_EQ(labelOn, "Save &as <Name>");
}

TEST_F(DialogTest, ClosingRemovesTheToolkitsPropertiesFromTheItems) {
  CTestDialog dialog;
  HWND item = nullptr;
  bool removed = false;
  Run(dialog, [&](HWND d) {
    item = GetDlgItem(d, IDOK);
    // Puts the property on the item first, since otherwise there would be nothing for the close to
    // remove.
    dialog.EnableShortcuts(false);
    dialog.Close(true);
    removed = GetPropA(item, kAmpersandProperty) == nullptr;
    return true;
  });
  EXPECT_TRUE(removed);
}

TEST_F(DialogTest, TheRunsVariablesFillThePlaceholders) {
  CTestDialog dialog;
  CVarList variables;
  variables.Set("Name", "Lumidrax");
  std::string label;
  Run(
      dialog,
      [&](HWND d) {
        label = ItemText(d, kLabel);
        return false;
      },
      &variables);
  // The placeholder is replaced together with its angle brackets, and the ampersand before it is
  // kept.
  EXPECT_EQ(label, "Save &as Lumidrax");
}

class MessageBoxTest : public WindowingTest {};

TEST_F(MessageBoxTest, FlagsGiveIconButtonsDefaultAndHelp) {
  // The lowest digit picks the icon, the next the buttons, and the third the default button by
  // meaning and not by place. So 0x200 marks Cancel, which is the third button of Yes, No, Cancel
  // in 0x242 but the second of OK, Cancel in 0x221. The help button comes from a help id other
  // than 0, not from the flags.
  struct SCase {
    uint32_t flags;
    uint32_t help;
    UINT style;
  } const cases[] = {
      {0x442, 1, MB_ICONERROR | MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_HELP},
      {0x242, 0, MB_ICONERROR | MB_YESNOCANCEL | MB_DEFBUTTON3},
      {0x020, 0, MB_ICONINFORMATION | MB_OKCANCEL},
      {0x221, 0, MB_ICONWARNING | MB_OKCANCEL | MB_DEFBUTTON2},
      {0x434, 0, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2},
      {0x013, 0, MB_ICONINFORMATION | MB_OK},
      {0x005, 0, MB_OK},
      {0x30010, 0, MB_ICONINFORMATION | MB_OK | MB_SETFOREGROUND | MB_TASKMODAL},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.flags);
    MSGBOXPARAMSA seen{};
    Platform::SetMessageBoxDriver([&](const MSGBOXPARAMSA& p) {
      // Copied because the parameters belong to the call in progress, while the checks run after
      // it.
      seen = p;
      return IDOK;
    });
    ShowMessageBox(nullptr, "Caption", "Text", c.flags, c.help);
    // The size of the structure in a 64-bit build.
    EXPECT_EQ(seen.cbSize, 80u);
    EXPECT_EQ(seen.dwStyle, c.style);
    EXPECT_EQ(seen.dwContextHelpId, c.help);
    EXPECT_EQ(seen.dwLanguageId, 0x400u);
    EXPECT_STREQ(seen.lpszCaption, "Caption");
  }
}

TEST_F(MessageBoxTest, AnswersAreTheFrameworksAndAFailedQuestionIsNeverApproval) {
  // A system answer of 0 stands for a box that failed. It becomes Cancel where there is such a
  // button and No for a plain Yes or No question, so failure never counts as consent. With OK as
  // the sole button, every answer is OK.
  struct SCase {
    uint32_t flags;
    int system;
    int answer;
  } const cases[] = {
      {0x40, IDYES, kMessageBoxYes}, {0x40, IDNO, kMessageBoxNo},     {0x40, IDCANCEL, kMessageBoxCancel},
      {0x10, IDOK, kMessageBoxOk},   {0x10, IDABORT, kMessageBoxOk},  {0x10, 0, kMessageBoxOk},
      {0x20, 0, kMessageBoxCancel},  {0x30, 0, kMessageBoxNo},        {0x40, 0, kMessageBoxCancel},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.system);
    Platform::SetMessageBoxDriver([&](const MSGBOXPARAMSA&) { return c.system; });
    EXPECT_EQ(ShowMessageBox(nullptr, "c", "t", c.flags, 0), c.answer);
  }
}

TEST_F(MessageBoxTest, WithoutAnOwnerTheHelpGoesToTheApplicationAndWithOneNowhere) {
  // The parameters are built without showing a box. The same help id of 3 sets a callback when
  // there is no owner and none when there is one.
  MSGBOXPARAMSA alone = MakeMessageBoxParams(nullptr, "c", "t", 0x10, 3, nullptr);
  EXPECT_NE(alone.lpfnMsgBoxCallback, nullptr);
  Testing::CRecordingWindow& owner = MakeWindow();
  MSGBOXPARAMSA owned = MakeMessageBoxParams(&owner, "c", "t", 0x10, 3, nullptr);
  EXPECT_EQ(owned.lpfnMsgBoxCallback, nullptr);
  EXPECT_EQ(owned.hwndOwner, owner.GetHandle());
  SetForegroundWindow(owner.GetHandle());
  // With no owner passed, the foreground window is used if there is one, so the box doesn't open
  // without a parent.
  EXPECT_EQ(MakeMessageBoxParams(nullptr, "c", "t", 0x10, 0, nullptr).hwndOwner, owner.GetHandle());
}

}  // namespace
}  // namespace Ulvo
