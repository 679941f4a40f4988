// Tests of the run protocol: FrameworkMain, Execute, the help option, error reports and the
// order of tear-down.

#include "framework/app/Application.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "framework/app/FrameworkMain.h"
#include "framework/config/VarList.h"
#include "framework/files/LocalFileSystem.h"
#include "framework/tests/InstalledNameCases.h"
#include "framework/tests/TestFolder.h"

// FrameworkMain's factory for this test program; the tests use FrameworkMainWith.
void CreateApplication() {}

namespace Ulvo {
namespace {

std::string g_log;
int g_runResult = 0;
enum class EAction { Return, ReportFatal, Throw, ExitWithCode } g_action = EAction::Return;

class CTestApp : public CCmdApplication {
 public:
  CTestApp() : CCmdApplication("Lumidrax", kModuleUsesCurrentDir) {}
  ~CTestApp() override { g_log += "~app "; }
  int Run() override {
    g_log += "run(" + std::to_string(GetArgList().GetCount()) + ") ";
    switch (g_action) {
      case EAction::ReportFatal:
        ReportError(true, "fatal %s", "stop");
        g_log += "after-fatal ";
        break;
      case EAction::Throw:
        throw std::runtime_error("boom");
      case EAction::ExitWithCode:
        Exit(7);
      case EAction::Return:
        break;
    }
    return g_runResult;
  }
  void GetUsageText(CString& text) override { text = "-x <y>"; }
};

class COlderMember : public CGlobal {
 public:
  ~COlderMember() override { g_log += "~older "; }
};

void MakeTestApp() { new CTestApp(); }
void MakeNothing() {}
void MakeAppWithOlderMember() {
  new COlderMember();
  new CTestApp();
}

int RunWith(void (*factory)(), std::initializer_list<const char*> args) {
  std::vector<const char*> argv(args);
  return FrameworkMainWith(factory, static_cast<int>(argv.size()), argv.data());
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_runResult = 0;
    g_action = EAction::Return;
  }
};

TEST_F(ApplicationTest, AFactoryThatBuildsNothingGivesExitCodeOne) {
  EXPECT_EQ(RunWith(&MakeNothing, {"prog"}), 1);
  EXPECT_EQ(g_log, "");
}

TEST_F(ApplicationTest, TheExitCodeIsRunsResultAndTheAppDiesAfterRun) {
  g_runResult = 42;
  EXPECT_EQ(RunWith(&MakeTestApp, {"prog", "-in", "x"}), 42);
  EXPECT_EQ(g_log, "run(3) ~app ");
  EXPECT_EQ(GetCmdApplication(), nullptr);
  EXPECT_EQ(GetApplication(), nullptr);
  EXPECT_EQ(GetExecModule(), nullptr);
}

TEST_F(ApplicationTest, AskedForTheUsageOrTheVersionItAnswersOnStandardOutputAndSkipsRun) {
  SetProgramVersion("1.2.3 (commit 0123456789ab)");
  for (auto [ask, answer] : {std::pair{"-?", "Usage: prog -x <y>\n"}, {"/?", "Usage: prog -x <y>\n"},
                             {"--help", "Usage: prog -x <y>\n"}, {"-h", "Usage: prog -x <y>\n"},
                             {"--version", "Lumidrax 1.2.3 (commit 0123456789ab)\n"}}) {
    SCOPED_TRACE(ask);
    g_log.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith(&MakeTestApp, {"prog", ask}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), answer);
    EXPECT_EQ(g_log, "~app ");
  }
  SetProgramVersion(nullptr);
}

TEST_F(ApplicationTest, MessagesNameTheProgramAsItWasStartedAndTheModuleKeepsItsOwnName) {
  for (const Ulvo::Test::SInstalledNameCase& c : Ulvo::Test::InstalledNameCases()) {
    SCOPED_TRACE(c.start);
    const std::string name = c.name ? c.name : "Lumidrax";
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWith(&MakeTestApp, {c.start, "-?"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Usage: " + name + " -x <y>\n");
    g_action = EAction::Throw;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith(&MakeTestApp, {c.start, "a"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), name + ": boom\n");
    g_action = EAction::Return;
  }
  CGlobalInit chain;
  auto* app = new CTestApp();
  app->GetArgList().Append("/opt/x/Tavenor");
  EXPECT_EQ(app->GetInstalledName(), "Tavenor");
  EXPECT_EQ(app->GetName(), "Lumidrax");
}

TEST_F(ApplicationTest, OtherFirstArgumentsReachRun) {
  for (auto args : {std::vector<const char*>{"prog", "-help"}, {"prog", "x", "-?"}, {"prog", "x", "--version"},
                    {"prog", "--helpx"}, {"prog"}}) {
    g_log.clear();
    EXPECT_EQ(FrameworkMainWith(&MakeTestApp, static_cast<int>(args.size()), args.data()), 0);
    EXPECT_EQ(g_log.substr(0, 3), "run");
  }
}

TEST_F(ApplicationTest, ConsoleReportErrorWritesNameAndMessage) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  app->GetArgList().Append("/usr/bin/prog");
  testing::internal::CaptureStderr();
  app->ReportError(false, "bad value %d", 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: bad value 5\n");
}

TEST_F(ApplicationTest, AFatalReportEndsTheRunWithCodeOneAndStillTearsDown) {
  g_action = EAction::ReportFatal;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunWith(&MakeTestApp, {"prog", "a"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: fatal stop\n");
  EXPECT_EQ(g_log, "run(2) ~app ");
}

TEST_F(ApplicationTest, ExitUnwindsToFrameworkMainWithItsCode) {
  g_action = EAction::ExitWithCode;
  EXPECT_EQ(RunWith(&MakeTestApp, {"prog", "a"}), 7);
  EXPECT_EQ(g_log, "run(2) ~app ");
}

TEST_F(ApplicationTest, AnEscapingExceptionIsReportedAndGivesOne) {
  g_action = EAction::Throw;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunWith(&MakeTestApp, {"prog", "a"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: boom\n");
  EXPECT_EQ(g_log, "run(2) ~app ");
}

TEST_F(ApplicationTest, ChainMembersDieNewestFirst) {
  EXPECT_EQ(RunWith(&MakeAppWithOlderMember, {"prog", "a"}), 0);
  EXPECT_EQ(g_log, "run(2) ~app ~older ");
}

TEST_F(ApplicationTest, TheAppIsTheDefaultResourceSourceWhileItLives) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  EXPECT_EQ(GetDefaultResSource(), static_cast<CResSource*>(static_cast<CBasicResSource*>(app)));
  EXPECT_EQ(GetCmdApplication(), app);
  EXPECT_EQ(GetExecModule(), app);
}

TEST_F(ApplicationTest, BaseUsageTextNamesTheApplication) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  CString text;
  app->CApplication::GetUsageText(text);
  EXPECT_EQ(text, "Lumidrax: no usage information available.");
}

TEST_F(ApplicationTest, OpenFilesDispatchesOneEventPerFileOrTheEmptyEvent) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  struct CSink : CEventTarget {
    std::vector<uint32_t> ids;
    void DispatchEvent(CEvent& e) override { ids.push_back(e.GetId()); }
  } sink;
  app->OpenFiles(&sink);
  app->GetFileList().push_back(CFSPath("a"));
  app->GetFileList().push_back(CFSPath("b"));
  app->OpenFiles(&sink);
  EXPECT_EQ(sink.ids, (std::vector<uint32_t>{23, 22, 22}));
  EXPECT_TRUE(app->GetFileList().empty());
}

TEST_F(ApplicationTest, ScreenKeepsRectanglesOnTheMonitor) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  CScreen::SRect r{-50, 10, 50, 110};
  app->GetScreen().ConstrainRect(r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 100);
  CScreen::SRect big{1900, 1000, 2000, 1100};
  app->GetScreen().ConstrainRect(big);
  EXPECT_EQ(big.right, 1920);
  EXPECT_EQ(big.bottom, 1080);
  CScreen::SPoint p{-5, 5000};
  app->GetScreen().ConstrainPoint(p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1079);
}

TEST_F(ApplicationTest, ConfigFileIsNamedByKeyAndVersion) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  CFSPath folder, path;
  ASSERT_TRUE(GetLocalFileSystem().ResolvePathDefinition(kFolderAppPrivate, folder).Succeeded());
  ASSERT_TRUE(app->FindConfigFile(path));
  EXPECT_EQ(std::string(path.GetText()), std::string(CFSPath(folder, ".qxc").GetText()));
  GetGlobalVariables().Set("ShortAppKey", "QX");
  GetGlobalVariables().Set("MajVersion", "3");
  ASSERT_TRUE(app->FindConfigFile(path));
  EXPECT_EQ(std::string(path.GetText()), std::string(CFSPath(folder, "QX3.qxc").GetText()));
  GetGlobalVariables().Remove("ShortAppKey");
  GetGlobalVariables().Remove("MajVersion");
}

TEST_F(ApplicationTest, ConfigPathsResolveBracketedFolders) {
  CGlobalInit chain;
  auto* app = new CTestApp();
  CFSPath appDir, path;
  ASSERT_TRUE(GetLocalFileSystem().ResolvePathDefinition(kFolderApp, appDir).Succeeded());
  GetGlobalVariables().Set("HelpDir", "[AppDir]help");
  ASSERT_TRUE(app->GetHelpDir(path));
  EXPECT_EQ(std::string(path.GetText()), std::string(CFSPath(appDir, "help").GetText()));
  GetGlobalVariables().Set("HelpDir", "C:\\help");
  ASSERT_TRUE(app->GetHelpDir(path));
  EXPECT_STREQ(path.GetTextAfterPrefix(), "C:\\help");
  GetGlobalVariables().Set("HelpDir", "[NoSuchDir]help");
  EXPECT_FALSE(app->GetHelpDir(path));
  GetGlobalVariables().Set("HelpDir", "");
  EXPECT_FALSE(app->GetHelpDir(path));
  GetGlobalVariables().Remove("HelpDir");
  EXPECT_FALSE(app->GetConfigPath("HelpDir", path));
}

TEST_F(ApplicationTest, AppConfigFileLoadsOnlyItsVersion) {
  Ulvo::Test::CTestFolder folder;
  folder.WriteFile("app.cfg", "Corvanta Configuration File 1.0\nQXCMajVersion:STRING=3\nTestColour:STRING=red\n");
  EXPECT_EQ(LoadAppConfigFile(folder.Path("app.cfg"), "4"), E_Version);
  EXPECT_EQ(GetGlobalVariables().GetValueText("TestColour"), nullptr);
  EXPECT_EQ(LoadAppConfigFile(folder.Path("missing.cfg"), "3"), E_NotFound);
  ASSERT_EQ(LoadAppConfigFile(folder.Path("app.cfg"), "3"), Ok);
  EXPECT_STREQ(GetGlobalVariables().GetValueText("TestColour"), "red");
  EXPECT_STREQ(GetGlobalVariables().GetValueText("ConfigPath"), folder.Native("app.cfg").c_str());
  for (const char* name : {"TestColour", "ConfigPath", "QXCMajVersion"}) GetGlobalVariables().Remove(name);
}

}  // namespace
}  // namespace Ulvo
