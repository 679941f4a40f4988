// Tests of the windowed application, run headless over the window stand-in: the start protocol
// through FrameworkWinMain, the hidden window, and the message loop with filters and idle tasks.

#include "framework/app/GUIApplication.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/COMSupport.h"
#include "framework/app/FrameworkMain.h"
#include "platform/Kernel.h"
#include "platform/MessageBox.h"

namespace Ulvo {
namespace {

// Runs a small windowed application through the framework's start function and checks what it left
// behind. A test puts its inputs into g_run before the run, and the application, its window
// procedure and its idle task record what happens there, so the results can be read after the run
// has ended. InitInstance creates a target window, posts the requested messages and adds an idle
// task that asks to quit, which is how a run that reaches the loop comes to an end. The fixture
// renews g_run and empties the message queue before each test, and tests with several independent
// runs renew g_run themselves.
constexpr UINT kCountMe = WM_USER + 1;
constexpr UINT kFilterMe = WM_USER + 2;

// Inputs and records of a run. They are global because the application is made by a function
// without parameters and the window procedure is a plain function, so neither can be handed a
// test's own object.
struct SRun {
  std::vector<int> launchModes;
  std::vector<std::string> argsAtInit;
  std::vector<UINT> dispatched;
  std::vector<uint32_t> idleTimes;
  bool exitInstance = false;
  bool initResult = true;
  // What InitInstance posts before the loop starts.
  std::vector<UINT> toPost;
  // Idle periods after which the application asks to quit.
  size_t quitAfterIdle = 1;
} g_run;

// Records only timers, key-downs and messages from WM_USER up. The messages that creating and
// destroying the window brings would otherwise disturb the exact lists the tests compare.
LRESULT TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER || message == WM_KEYDOWN || message == WM_TIMER) g_run.dispatched.push_back(message);
  return DefWindowProcA(window, message, wParam, lParam);
}

class CQuitTask : public CIdleTask {
 public:
  explicit CQuitTask(CGUIApplication& app) : CIdleTask(0), m_app(app) {}
  // Only pass 0 records, so idleTimes gets one entry for an idle period however many passes it
  // has. With quitAfterIdle at 1, the first entry already asks to quit.
  bool RunPass(uint32_t pass, uint32_t idleMs) override {
    if (pass != 0) return false;
    g_run.idleTimes.push_back(idleMs);
    if (g_run.idleTimes.size() >= g_run.quitAfterIdle) m_app.RequestQuit();
    return false;
  }

 private:
  CGUIApplication& m_app;
};

class CTestGUIApp : public CGUIApplication {
 public:
  explicit CTestGUIApp(uint32_t flags = 0) : CGUIApplication("TestApp", flags) {}
  // The launch mode and arguments are recorded first, so they are there even when initResult makes
  // this fail. The messages are posted before the idle task can run, so they are waiting when the
  // loop starts.
  bool InitInstance(int launchMode) override {
    g_run.launchModes.push_back(launchMode);
    for (int i = 0; i < GetArgList().GetCount(); ++i) g_run.argsAtInit.emplace_back(GetArgList()[i].GetText());
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &TestWindowProcedure;
    // The application's own address serves as the instance handle. Creating the window and
    // unregistering the class must use the same one.
    windowClass.hInstance = this;
    windowClass.lpszClassName = "TestTarget";
    RegisterClassA(&windowClass);
    m_target = CreateWindowExA(0, "TestTarget", "", 0, 0, 0, 0, 0, nullptr, nullptr, this, nullptr);
    for (UINT message : g_run.toPost) PostMessageA(m_target, message, 0, 0);
    AddIdleTask(new CQuitTask(*this));
    return g_run.initResult;
  }
  // The window has to go first, since a class cannot be unregistered while a window of it exists.
  // m_target is still null when the run ended before InitInstance, as with the help option.
  ~CTestGUIApp() override {
    if (m_target) DestroyWindow(m_target);
    UnregisterClassA("TestTarget", this);
  }
  void ExitInstance() override { g_run.exitInstance = true; }
  void GetUsageText(CString& text) override { text = "-file <name>"; }

 private:
  HWND m_target = nullptr;
};

// The pointer is dropped on purpose: the new application joins the current chain of run-long
// objects, which deletes it.
void MakeTestGUIApp() { new CTestGUIApp(); }

constexpr CLSID kServed = {0x5EB0E5A1, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
// Read by the CServerApp constructor, so a test must set it before it starts the run.
int32_t g_registerScript = 0;
bool g_servedWhileRunning = false;

// Stands in as the creation function of the served class. The tests only ask for the class factory
// and never for an object, but a failing call still has to clear the output pointer.
HRESULT CreateNothing(IUnknown*, REFIID, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}

// Tells whether a class object for kServed can be had right now. The factory comes with a
// reference, which is released at once so that the probe keeps nothing alive.
bool IsServed() {
  void* factory = nullptr;
  if (FAILED(CoGetClassObject(kServed, CLSCTX_ALL, nullptr, IID_IClassFactory, &factory))) return false;
  static_cast<IUnknown*>(factory)->Release();
  return true;
}

/// A windowed COM server with one class.
class CServerApp : public CTestGUIApp {
 public:
  CServerApp() : CTestGUIApp(kModuleCOMServer2) {
    GetCOMSupport()->AddClass(kServed, "Served", &CreateNothing, g_registerScript, 0, nullptr);
  }
  // Probes before the base class does anything, which shows that the class objects are already
  // registered when InitInstance is called.
  bool InitInstance(int launchMode) override {
    g_servedWhileRunning = IsServed();
    return CTestGUIApp::InitInstance(launchMode);
  }
};

void MakeServerApp() { new CServerApp(); }
void MakeNothing() {}

// Returning true takes the message, so it is not dispatched.
bool FilterOut(const MSG& message) { return message.message == kFilterMe; }

// In these tests a run that reaches the loop and quits gives 1, while the help option or a failed
// InitInstance gives 0.
int RunWindowed(const char* commandLine) {
  return FrameworkWinMainWith(&MakeTestGUIApp, Platform::GetMainModuleHandle(), nullptr, commandLine, 1);
}

class GUIApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_run = SRun{};
    Platform::ResetMessageQueue();
  }
  // Empties the queue again, so that nothing left over reaches a later test that uses it.
  void TearDown() override { Platform::ResetMessageQueue(); }
};

// The option counts only as the first argument, with either prefix and in any case. "-automation
// doc.txt" leaves just doc.txt in the list, while "doc.txt -embedding" is a normal launch that
// keeps both arguments.
TEST_F(GUIApplicationTest, TheLaunchOptionSetsTheModeAndLeavesTheList) {
  struct {
    const char* commandLine;
    int mode;
    std::vector<std::string> args;
  } cases[] = {
      {"-embedding", CGUIApplication::kLaunchEmbedding, {}},
      {"/EMBEDDING", CGUIApplication::kLaunchEmbedding, {}},
      {"-automation doc.txt", CGUIApplication::kLaunchAutomation, {"doc.txt"}},
      {"-init", CGUIApplication::kLaunchInit, {}},
      {"", CGUIApplication::kLaunchNormal, {}},
      {"doc.txt -embedding", CGUIApplication::kLaunchNormal, {"doc.txt", "-embedding"}},
      // Without a COM support object the server switches are ordinary arguments.
      {"/regserver", CGUIApplication::kLaunchNormal, {"/regserver"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    // Without a fresh record the launch modes of earlier cases would pile up and the size check
    // below would fail.
    g_run = SRun{};
    EXPECT_EQ(RunWindowed(c.commandLine), 1);
    ASSERT_EQ(g_run.launchModes.size(), 1u);
    EXPECT_EQ(g_run.launchModes[0], c.mode);
    EXPECT_EQ(g_run.argsAtInit, c.args);
    EXPECT_TRUE(g_run.exitInstance);
  }
}

TEST_F(GUIApplicationTest, TheHelpOptionShowsTheUsageInAMessageBoxAndEndsTheRun) {
  std::vector<Platform::SMessageBox> boxes;
  Platform::SetMessageBoxSink([&](const Platform::SMessageBox& box) { boxes.push_back(box); });
  EXPECT_EQ(RunWindowed("/?"), 0);
  // The sink refers to the local vector, so it must be removed before the test returns.
  Platform::SetMessageBoxSink(nullptr);
  EXPECT_TRUE(g_run.launchModes.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "TestApp: Command-line Usage");
  EXPECT_EQ(boxes[0].text, "-file <name>");
  EXPECT_EQ(boxes[0].style, 0x13u);
}

TEST_F(GUIApplicationTest, AFailedInitInstanceEndsTheRunBeforeTheLoop) {
  g_run.initResult = false;
  // InitInstance posts this message before it returns false, so an empty dispatched list proves
  // that the loop never ran.
  g_run.toPost = {kCountMe};
  EXPECT_EQ(RunWindowed(""), 0);
  EXPECT_TRUE(g_run.dispatched.empty());
  EXPECT_FALSE(g_run.exitInstance);
}

TEST_F(GUIApplicationTest, TheLoopDispatchesWhatNoFilterTakesAndNeverAKeyDown) {
  g_run.toPost = {kCountMe, kFilterMe, WM_KEYDOWN, kCountMe};
  AddMessageFilter(&FilterOut);
  AddMessageFilter(&FilterOut);
  EXPECT_EQ(RunWindowed(""), 1);
  // Filters are registered outside the application and before it exists, so the test takes its
  // filter out itself.
  RemoveMessageFilter(&FilterOut);
  // Of the four messages the filter takes kFilterMe and the loop holds back WM_KEYDOWN, which
  // leaves the two kCountMe.
  EXPECT_EQ(g_run.dispatched, (std::vector<UINT>{kCountMe, kCountMe}));
  EXPECT_TRUE(g_run.exitInstance);
  // All four came before the first idle period, which then asked to quit.
  EXPECT_EQ(g_run.idleTimes.size(), 1u);
}

TEST_F(GUIApplicationTest, IdleTimeCountsFromTheLastMessageThatWasNotATimer) {
  // Before any message the idle time counts from 0 (the tick count itself).
  g_run.quitAfterIdle = 1;
  EXPECT_EQ(RunWindowed(""), 1);
  ASSERT_EQ(g_run.idleTimes.size(), 1u);
  uint32_t sinceStart = g_run.idleTimes[0];

  g_run = SRun{};
  g_run.toPost = {kCountMe};
  EXPECT_EQ(RunWindowed(""), 1);
  ASSERT_EQ(g_run.idleTimes.size(), 1u);
  // The posted message restarted the count, so only the short time since then is left.
  EXPECT_LT(g_run.idleTimes[0], 1000u);

  g_run = SRun{};
  g_run.toPost = {WM_TIMER};
  EXPECT_EQ(RunWindowed(""), 1);
  ASSERT_EQ(g_run.idleTimes.size(), 1u);
  EXPECT_EQ(g_run.dispatched, (std::vector<UINT>{WM_TIMER}));
  // The timer was dispatched but did not restart the count, so the value is again the tick count,
  // no smaller than in the first run.
  EXPECT_GE(g_run.idleTimes[0], sinceStart);
}

TEST_F(GUIApplicationTest, TheHiddenWindowKnowsItsApplication) {
  HWND window = nullptr;
  {
    // The chain must exist before the application is created, and the end of this scope deletes
    // both.
    CGlobalInit chain;
    auto* app = new CTestGUIApp();
    EXPECT_EQ(GetGUIApplication(), app);
    window = app->GetAppWindow();
    ASSERT_NE(window, nullptr);
    char title[32];
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "QXAppWindow");
    // The top bit of the style is set, so the signed result is cast before it is compared with the
    // unsigned constant.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), 0x88000000u);
    // The property holds the address of a handle field and not the handle itself; that field in
    // turn holds this window's handle.
    auto* field = static_cast<HWND*>(GetPropA(window, "QXObj_CWinAppWindow"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(*field, window);
    // The two-step cast selects the CResSource base that is reached through CBasicResSource, so
    // the right subobject address is compared.
    EXPECT_EQ(GetDefaultResSource(), static_cast<CResSource*>(static_cast<CBasicResSource*>(app)));

    app->Exit(5);
    MSG message{};
    // GetMessageA returns false for the quit message, whose wParam carries the exit code.
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.wParam, 5u);
    EXPECT_EQ(app->GetExitCode(), 5);
  }
  // Deleting the chain deleted the application and its window.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetGUIApplication(), nullptr);
}

TEST_F(GUIApplicationTest, AServerRegistersOnTheSwitchAndServesItsClassesWhileItRuns) {
  auto runServer = [](const char* commandLine) {
    return FrameworkWinMainWith(&MakeServerApp, Platform::GetMainModuleHandle(), nullptr, commandLine, 1);
  };
  g_registerScript = 0;
  // Both switches do their work and end the run without calling InitInstance, so launchModes stays
  // empty.
  EXPECT_EQ(runServer("/regserver"), 0);
  EXPECT_EQ(runServer("-UNREGSERVER"), 0);
  EXPECT_TRUE(g_run.launchModes.empty());
  // A registration script that cannot be found fails the registration, and the exit code says so.
  g_registerScript = 999999;
  EXPECT_EQ(runServer("-regserver"), 1);
  EXPECT_TRUE(g_run.launchModes.empty());

  g_servedWhileRunning = false;
  EXPECT_EQ(runServer("-embedding"), 1);
  // g_run was not renewed since the registration runs, so the single entry also confirms that they
  // added none.
  EXPECT_EQ(g_run.launchModes, (std::vector<int>{CGUIApplication::kLaunchEmbedding}));
  EXPECT_TRUE(g_servedWhileRunning);
  // Quitting revoked the class objects.
  EXPECT_FALSE(IsServed());
}

TEST_F(GUIApplicationTest, WithoutAWindowedApplicationTheRunGivesOne) {
  // The start function finds no application after the factory has run and reports failure with 1.
  EXPECT_EQ(FrameworkWinMainWith(&MakeNothing, nullptr, nullptr, "", 1), 1);
}

}  // namespace
}  // namespace Ulvo
