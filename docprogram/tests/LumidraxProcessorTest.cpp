// Tests of the processing object's log: the line form, the verbosity gate, opening, keeping and
// switching log files with their messages, and the joined messages of a run.

#include "docprogram/LumidraxProcessor.h"

#include <gtest/gtest.h>

#include <string>

#include "docprogram/tests/ProgramTestSupport.h"

namespace {

using LumidraxTest::CProgramTest;

class LumidraxProcessorTest : public CProgramTest {
 protected:
  // Get returns a shared object, so a log file opened or a message added by a test is state of
  // that object and not of the fixture.
  CLumidraxProcessor& Processor() { return CLumidraxProcessor::Get(); }
};

// The stamp goes once in front of each logged text, not in front of each line of it: "two\nlines"
// has a single stamp. On standard error the text ends with a plain line feed.
TEST_F(LumidraxProcessorTest, ALogLineIsTheStampTwoBlanksAndTheText) {
  testing::internal::CaptureStderr();
  Processor().Log("hello");
  Processor().Log("two\nlines");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_search(err, LumidraxTest::StampPattern())) << err;
  // The stamp's value changes from run to run but its length does not: 19 characters, then two
  // blanks. Comparing sizes with a sample stamp checks the blanks without knowing the time.
  EXPECT_EQ(err.size(), std::string("01/02/2025 10:11:12  hello\n01/02/2025 10:11:12  two\nlines\n").size());
  EXPECT_EQ(LumidraxTest::WithoutStamps(err), "hello\ntwo\nlines\n");

  // Given in capitals here and in small letters further down; both silence the log, so case does
  // not count.
  CLumidraxOptions::Get().SetVerbosity("MUTE");
  testing::internal::CaptureStderr();
  Processor().Log("silent");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LumidraxProcessorTest, MessagesAreJoinedEachWithALineFeed) {
  // No messages give an empty string and not a null pointer, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(Processor().JoinMessages(), "");
  Processor().AddMessage("one");
  Processor().AddMessage("");
  Processor().AddMessage("three");
  // The empty message still gets its line feed, which shows as the blank line between the two
  // others.
  EXPECT_STREQ(Processor().JoinMessages(), "one\n\nthree\n");
  Processor().ClearMessages();
  EXPECT_TRUE(Processor().GetMessages().empty());
}

// Opening is safe to repeat: the same name goes on with the open file, and another name starts a
// new file with its own title. In a file the lines end with a carriage return and a line feed,
// unlike those on standard error.
TEST_F(LumidraxProcessorTest, OpeningTheLogMakesItsFoldersAndWritesTheTitle) {
  EXPECT_TRUE(Processor().OpenLog("sub/dir/x.log"));
  Processor().Log("after");
  // The same name keeps the file, and its title stays the first line only.
  EXPECT_TRUE(Processor().OpenLog("sub/dir/x.log"));
  EXPECT_TRUE(Processor().IsLogFileOpen());
  std::string log = m_folder.ReadFile("sub/dir/x.log");
  EXPECT_EQ(LumidraxTest::WithoutStamps(log), " *log for Kelvaro Lumidrax* \r\nafter\r\n");
  EXPECT_TRUE(std::regex_search(log, LumidraxTest::StampPattern()));

  EXPECT_TRUE(Processor().OpenLog("y.log"));
  Processor().Log("elsewhere");
  EXPECT_EQ(LumidraxTest::WithoutStamps(m_folder.ReadFile("y.log")),
            " *log for Kelvaro Lumidrax* \r\nelsewhere\r\n");
  // The first file is compared with its text from before the switch, so no line meant for the new
  // log went into the old one.
  EXPECT_EQ(m_folder.ReadFile("sub/dir/x.log"), log);
}

TEST_F(LumidraxProcessorTest, LogsThatCannotBeOpenedLeaveStandardErrorWithAMessage) {
  // No folder can be made below a plain file, so opening blocker/x.log must fail.
  m_folder.WriteFile("blocker", "a file where a folder should be");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Processor().OpenLog("blocker/x.log"));
  std::string err = testing::internal::GetCapturedStderr();
  // rfind from position 0 tests for a prefix. The end is tested apart, and the system's reason
  // between them is left open because its wording depends on the platform.
  EXPECT_EQ(err.rfind("error: unable to open log file ('blocker/x.log'): ", 0), 0u) << err;
  EXPECT_TRUE(err.ends_with("\n Will use stderr.\n")) << err;
  EXPECT_FALSE(Processor().IsLogFileOpen());

  // A working log is opened first, so that the empty name has something to close: afterwards no
  // log file is open.
  ASSERT_TRUE(Processor().OpenLog("x.log"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Processor().OpenLog(""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: empty log file name, will use stderr.");
  EXPECT_FALSE(Processor().IsLogFileOpen());

  // When mute, a log cannot be opened, and that is not reported either. A good name and the empty
  // one both return false, and no file is made.
  CLumidraxOptions::Get().SetVerbosity("mute");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Processor().OpenLog("z.log"));
  EXPECT_FALSE(Processor().OpenLog(""));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(m_folder.Exists("z.log"));
}

// Mute covers the log and its file, not the work: the output document is still written and the
// status is 0.
TEST_F(LumidraxProcessorTest, AMuteRunWithALogFileCreatesNothingAndSaysNothing) {
  m_folder.WriteFile("a.xml", "<doc/>");
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-verbosity", "mute", "-logfile", "x.log"}), 0);
  EXPECT_EQ(RawErr(), "");
  EXPECT_FALSE(m_folder.Exists("x.log"));
  EXPECT_TRUE(m_folder.Exists("a_out.xml"));
}

TEST_F(LumidraxProcessorTest, ARunWithALogFileWritesEveryLineThere) {
  m_folder.WriteFile("a.xml", "<doc><math/></doc>");
  // An unknown option is a warning, so the status stays 0. The empty math element counts as one
  // equation processed.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-logfile", "sub/dir/x.log", "-foo"}), 0);
  EXPECT_EQ(RawErr(), "");
  // The log opens in the second phase and is named again when the options are applied: one
  // title.
  EXPECT_EQ(LumidraxTest::WithoutStamps(m_folder.ReadFile("sub/dir/x.log")),
            " *log for Kelvaro Lumidrax* \r\n"
            "warning: ignoring unrecognized option -foo (--help lists the options)\r\n"
            "Successfully processed 1 equations out of 1 equations encountered.\r\n\r\n");
}

TEST_F(LumidraxProcessorTest, AnOptionsFileCanNameTheLogButNotOverruleTheCommandLine) {
  m_folder.WriteFile("a.xml", "<doc/>");
  m_folder.WriteFile("o.xml", "<options><logfile>file.log</logfile></options>");
  // The log's name is known only after the options file has been read. That standard error stays
  // empty shows that nothing was reported before the log was opened.
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-readoptions", "o.xml"}), 0);
  EXPECT_EQ(RawErr(), "");
  EXPECT_EQ(LumidraxTest::WithoutStamps(m_folder.ReadFile("file.log")),
            " *log for Kelvaro Lumidrax* \r\nSuccessfully processed 0 equations out of 0 equations encountered.\r\n\r\n");

  // The command line's mute beats the file's verbosity: no log opens.
  m_folder.WriteFile("p.xml", "<options><verbosity>normal</verbosity></options>");
  EXPECT_EQ(Run({"-inputdoc", "a.xml", "-verbosity", "mute", "-logfile", "late.log", "-readoptions", "p.xml"}), 0);
  EXPECT_FALSE(m_folder.Exists("late.log"));
}

}  // namespace
