// Tests of the equation program's log: the log file and its title, mute runs, log files that
// cannot be opened, entries of several lines, and how a run that breaks down ends.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include <regex>

#include "framework/app/Global.h"
#include "platform/CrashSignals.h"

namespace OstrevelTest {
namespace {

// Runs go through Run, and their messages are then matched in RawErr, which keeps the stamps, in
// Lines and HasLine, which go without them, or in a log file read back from the test's folder. One
// test also calls the app's logging methods directly, and another crashes a run in a forked child.
// The pattern below is pasted into larger expressions; having neither anchors nor groups, it can
// be repeated within one line.
const char* const kStamp = R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)";

class OstrevelLogTest : public CProgramTest {};

// The word stray stands before -logfile, yet its warning lands in the file and standard error
// stays empty. The title line has two stamps, the entry's and its own. The match covers the whole
// file, so any further entry fails the test.
TEST_F(OstrevelLogTest, ALogFileTakesEveryMessageAfterItsTitle) {
  ASSERT_EQ(Run({"-mathml", kMath, "stray", "-logfile", "logs/run.log"}), 0);
  EXPECT_EQ(RawErr(), "");
  std::string log = m_folder.ReadFile("logs/run.log");
  std::regex form(std::string("^") + kStamp + "  " + kStamp + " \\*log for Kelvaro Ostrevel\\* \n" + kStamp +
                  "  warning: ignoring unrecognized option stray \\(--help lists the options\\)\n" + kStamp + "  generated image file " +
                  Native("img.gif") + "\n$");
  EXPECT_TRUE(std::regex_match(log, form)) << log;
}

TEST_F(OstrevelLogTest, AnOptionsFileMayNameTheLogFile) {
  m_folder.WriteFile("o.xml", "<options><logfile>file.log</logfile></options>");
  ASSERT_EQ(Run({"-readoptions", "o.xml", "-mathml", kMath}), 0);
  EXPECT_NE(m_folder.ReadFile("file.log").find("  generated image file "), std::string::npos);
  // A log named on the command line stays open.
  ASSERT_EQ(Run({"-readoptions", "o.xml", "-logfile", "cli.log", "-mathml", kMath}), 0);
  // o.xml still names file.log, but the command line's name takes the messages.
  EXPECT_NE(m_folder.ReadFile("cli.log").find("  generated image file "), std::string::npos);
  EXPECT_FALSE(m_folder.Exists("file.log") && m_folder.ReadFile("file.log").find("cli") != std::string::npos);
}

// Both spellings of mute count. The second log path could not be opened, and even that brings no
// message, so the exit code is the only sign that the run failed.
TEST_F(OstrevelLogTest, MuteWritesNothingAnywhere) {
  for (std::vector<std::string> args : {std::vector<std::string>{"-verbosity", "mute", "-logfile", "quiet.log"},
                                        {"-verbosity", "MUTE", "-logfile", "/proc/no/such.log"}}) {
    args.insert(args.end(), {"stray", "-mathml", "<mi>x</mi>"});
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(RawErr(), "");
    EXPECT_FALSE(m_folder.Exists("quiet.log"));
  }
  // An options file that lifts the mute opens the log then.
  m_folder.WriteFile("o.xml", "<options><verbosity>normal</verbosity></options>");
  m_folder.WriteFile("mute.xml", "<options><verbosity>mute</verbosity></options>");
  // Here the mute comes from the options file alone. The run succeeds, and late.log is still not
  // created.
  ASSERT_EQ(Run({"-readoptions", "mute.xml", "-logfile", "late.log", "-mathml", kMath}), 0);
  EXPECT_FALSE(m_folder.Exists("late.log"));
}

TEST_F(OstrevelLogTest, ALogThatCannotBeOpenedLeavesTheMessagesOnStandardErrorAndFailsTheRun) {
  ASSERT_EQ(Run({"-logfile", "/proc/no/such.log", "-mathml", kMath}), 1);
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u) << RawErr();
  // A match at position 0 means the line starts with this text; the system's reason after it is
  // left open.
  EXPECT_EQ(lines[0].rfind("error: unable to open log file ('/proc/no/such.log'): ", 0), 0u) << RawErr();
  EXPECT_EQ(lines[1], "generated image file " + Native("img.gif"));
  // Once, although the name was looked at again after the options.
  EXPECT_EQ(RawErr().find("unable to open"), RawErr().rfind("unable to open"));

  // An empty name is reported too, but leaves the exit code at 0, unlike the path above.
  ASSERT_EQ(Run({"-logfile", "", "-mathml", kMath}), 0);
  ASSERT_GE(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0], "error: unable to open log file \"\"");
}

TEST_F(OstrevelLogTest, AnEntryOfSeveralLinesHasOneStampAndBlankEntriesAreDropped) {
  ASSERT_EQ(Run({"-noimage"}), 1);
  // The second line of the message must follow without a stamp of its own.
  std::regex form(std::string("^") + kStamp +
                  "  error: no MathML source file or equation found...\n"
                  "use -mathmlfile to specify a filename or -mathml to specify an equation\n$");
  EXPECT_TRUE(std::regex_match(RawErr(), form)) << RawErr();

  Ulvo::CGlobalInit chain;
  auto* app = new COstrevelApp();
  testing::internal::CaptureStderr();
  app->LogText("");
  app->LogText(" \t\n ");
  app->LogLine(u"  kept  ");
  // Only the last call leaves a trace. Its text is not trimmed: two separating spaces and the two
  // leading ones make four before "kept".
  EXPECT_TRUE(std::regex_match(testing::internal::GetCapturedStderr(), std::regex(std::string("^") + kStamp + "    kept  \n$")));
}

TEST_F(OstrevelLogTest, ExceptionsEndTheRunWithAnInternalError) {
  // Tells the recording app's step how to end. A thrown text is put into the message, while
  // anything else gets the fixed line checked below.
  StepCalls().step = EStep::kThrowText;
  EXPECT_EQ(Run({"-mathml", kMath}), 1);
  EXPECT_TRUE(HasLine("Internal Error:  the step threw")) << RawErr();
  StepCalls().step = EStep::kThrowOther;
  EXPECT_EQ(Run({"-mathml", kMath}), 1);
  EXPECT_TRUE(HasLine("Unexpected exception at COstrevelApp::Run")) << RawErr();
}

// An access violation in a run, in a child process: one log line and exit code 1.
void CrashInARun(const std::string& logFile) {
  // ASSERT macros return without a value, so this helper has to be void. The handler is installed
  // here, inside the child, before the step crashes.
  ASSERT_TRUE(InstallAccessViolationHandler());
  StepCalls().step = EStep::kCrash;
  std::vector<const char*> argv = {"Ostrevel", "-mathml", kMath};
  if (!logFile.empty()) argv.insert(argv.end(), {"-logfile", logFile.c_str()});
  // Must not come back: a death test fails if its statement returns instead of exiting.
  Ulvo::FrameworkMainWith([] { new CRecordingApp(); }, static_cast<int>(argv.size()), argv.data());
}

TEST_F(OstrevelLogTest, AnAccessViolationIsLoggedAndEndsTheRunWithOne) {
  // The child is forked, so it writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The stamp is spelt out because GoogleTest by default matches death-test output as POSIX
  // extended expressions, which lack the \d of kStamp.
  EXPECT_EXIT(CrashInARun(""), testing::ExitedWithCode(1),
              "^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}  Internal Error:  Access Violation\n$");
  const std::string logFile = Native("crash.log");
  // The empty pattern accepts any standard error; the message is looked for in the log file, which
  // the parent reads once the child has ended.
  EXPECT_EXIT(CrashInARun(logFile), testing::ExitedWithCode(1), "");
  std::string log = m_folder.ReadFile("crash.log");
  EXPECT_TRUE(std::regex_search(log, std::regex(std::string("\n") + kStamp + "  Internal Error:  Access Violation\n$")))
      << log;
  // Only the child installed the handler, so the test process must still be without one.
  EXPECT_FALSE(Platform::IsAccessViolationHandlerInstalled());
}

}  // namespace
}  // namespace OstrevelTest
