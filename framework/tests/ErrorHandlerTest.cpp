// Tests of the error handlers: message templates with file and line, contexts, the log header,
// the source stack, the message box and the recording handler.

#include "framework/app/ErrorHandler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/ResSource.h"
#include "framework/app/ResString.h"
#include "framework/config/VarList.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/StringStream.h"
#include "platform/MessageBox.h"

namespace Ulvo {

// Drives the error handlers through their common interface and compares what they write or answer.
// A source or context is pushed first, then Report fills the placeholders of a message from the
// current source and the global variables and returns an answer. Most tests write through a
// CStreamErrorHandler into the fixture's string, while others use a message box sink, a recorder
// or a log file.
extern const SResourceModuleData kFrameworkTestResources;

namespace {

// Supplies the values for "<AppName>" and "<Company>" as global variables and removes them
// afterwards, so that they do not reach other tests.
class ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGlobalVariables().Set("AppName", "Lumidrax");
    GetGlobalVariables().Set("Company", "Corvanta");
  }
  void TearDown() override {
    GetGlobalVariables().Remove("AppName");
    GetGlobalVariables().Remove("Company");
  }

  // Must be declared before m_stream, which is constructed on this string and has to be destroyed
  // before it.
  CString m_log;
  CStringStream m_stream{m_log};
};

TEST_F(ErrorHandlerTest, FileAndLineTemplate) {
  CStreamErrorHandler handler(&m_stream, false);
  handler.PushSourceFile(CFSPath("fonts.ini"));
  for (int i = 1; i < 12; ++i) handler.NextLine();
  // Nobody is asked here, so the answer is the default passed as the third argument.
  EXPECT_TRUE(handler.Report("Syntax error.", CErrorHandler::kTemplateFileLine, true, 0));
  EXPECT_EQ(m_log, "Error in fonts.ini, line 12:\n  Syntax error.\n");
  EXPECT_EQ(handler.GetReportCount(), 1);
}

TEST_F(ErrorHandlerTest, TemplatesByFlags) {
  struct {
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {0, "Bad Lumidrax value in <ErrFile>\n"},
      {CErrorHandler::kTemplateFile, "Error in <ErrFile>:\n  Bad Lumidrax value in <ErrFile>\n"},
      {CErrorHandler::kTemplateInternal, "Internal Error: Bad Lumidrax value in <ErrFile>\nContact Corvanta.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    m_log.Clear();
    // The string is emptied and the stream rewound together, so that the next case writes from the
    // start.
    m_stream.SetPos(0);
    CStreamErrorHandler handler(&m_stream, false);
    handler.Report("Bad <AppName> value in <ErrFile>", c.flags, false, 0);
    // Without an open source "<ErrFile>" stays as it is.
    EXPECT_EQ(m_log, c.expected);
  }
}

TEST_F(ErrorHandlerTest, NamedTextSourceFillsFileAndLine) {
  CStreamErrorHandler handler(&m_stream, false);
  handler.PushSourceText("options");
  handler.NextLine();
  handler.Report("<AppName>: <ErrFile> at <ErrLine>", 0, false, 0);
  EXPECT_EQ(m_log, "Lumidrax: options at 2\n");
}

TEST_F(ErrorHandlerTest, ContextHeadingIsWrittenOnceBeforeItsFirstReport) {
  CStreamErrorHandler handler(&m_stream, false, "Reading fonts");
  handler.Report("one", 0, false, 0);
  handler.Report("two", 0, false, 0);
  handler.PopContext();
  handler.PushContext("Reading <AppName> encodings");
  handler.Report("three", 0, false, 0);
  EXPECT_EQ(m_log, "Reading fonts\none\ntwo\nReading Lumidrax encodings\nthree\n");
  // The count belongs to the current context: only "three" was reported since the second heading
  // was pushed.
  EXPECT_EQ(handler.GetContextErrorCount(), 1);
}

TEST_F(ErrorHandlerTest, HeaderLineBeforeTheFirstReportOnly) {
  CStreamErrorHandler handler(&m_stream, true);
  handler.Report("first", 0, false, 0);
  handler.Report("second", 0, false, 0);
  std::string log = m_log.GetText();
  EXPECT_EQ(log.rfind("Lumidrax log: started ", 0), 0u) << log;
  // The header's own "log: started" begins at offset 9, so a search from 20 finds only a second
  // header.
  EXPECT_EQ(log.find("log: started", 20), std::string::npos);
  EXPECT_NE(log.find(".\n\nfirst\nsecond\n"), std::string::npos) << log;
  // A leftover "%c" would mean that the time was not filled into the header.
  EXPECT_EQ(log.find("%c"), std::string::npos);
}

TEST_F(ErrorHandlerTest, ClosedStreamAnswersFalseAndWritesNothing) {
  m_stream.SetState(CStream::kClosed);
  CStreamErrorHandler handler(&m_stream, true);
  // The default answer is true, so false can only mean that the report was not written.
  EXPECT_FALSE(handler.Report("lost", 0, true, 0));
  CStreamErrorHandler none(nullptr, false);
  EXPECT_FALSE(none.Report("lost", 0, true, 0));
  EXPECT_TRUE(m_log.IsEmpty());
}

TEST_F(ErrorHandlerTest, IgnoreHandlerAnswersTheDefault) {
  CIgnoreErrorHandler handler("heading");
  EXPECT_TRUE(handler.Report("a", CErrorHandler::kAnswerYesNo, true, 0));
  EXPECT_FALSE(handler.Report("b", 0, false, 0));
  EXPECT_EQ(handler.GetReportCount(), 2);
  EXPECT_EQ(handler.GetContextErrorCount(), 2);
}

// Capacity goes up in steps of 20: the first push gives 20, the 21st gives 40 and the 41st gives
// 60, which is i + 20 at i = 0, 20 and 40.
TEST_F(ErrorHandlerTest, SourceStackGrowsByTwentyAndRestoresOnPop) {
  CIgnoreErrorHandler handler;
  EXPECT_EQ(handler.GetSourceCapacity(), 0);
  for (int i = 0; i < 45; ++i) {
    handler.PushSourceText(std::to_string(i).c_str());
    // Gives each source a line number of its own, i + 1, so that the pops below can tell whether
    // the entries survived the growth.
    for (int k = 0; k < i; ++k) handler.NextLine();
    if (i == 0 || i == 20 || i == 40) {
      EXPECT_EQ(handler.GetSourceCapacity(), i + 20) << i;
    }
  }
  for (int i = 44; i >= 0; --i) {
    CString name;
    handler.GetSourceName(name);
    EXPECT_EQ(name, std::to_string(i).c_str());
    EXPECT_EQ(handler.GetLineNumber(), i + 1);
    handler.PopSource();
  }
  EXPECT_EQ(handler.GetSourceCount(), 0);
}

TEST_F(ErrorHandlerTest, FrameworkMessagesAndWideTexts) {
  CStreamErrorHandler handler(&m_stream, false, nullptr);
  // The int32_t selects the overload that takes a message number instead of a text.
  handler.Report(int32_t{CErrorHandler::kMsgErrorCaption}, 0, false, 0);
  handler.Report(u"caf\u00e9", 0, false, 0);
  CStreamErrorHandler numbered(&m_stream, false);
  numbered.PushContext(int32_t{CErrorHandler::kMsgInfoCaption});
  CString heading;
  numbered.GetContextText(heading);
  EXPECT_EQ(heading, "Lumidrax Info");
  EXPECT_EQ(m_log, "Lumidrax Error\ncaf\xC3\xA9\n");
}

TEST_F(ErrorHandlerTest, OwnStringTableSuppliesTheTemplates) {
  CResourceModule module(kFrameworkTestResources);
  CBasicResSource source(module.GetHandle());
  CResStringArray table(5000, 0, &source);
  CStreamErrorHandler handler(&m_stream, false, nullptr, &table);
  // The log holds only the table's string "three", which has no place for the message "x".
  handler.Report("x", CErrorHandler::kTemplateFile, false, 0);
  EXPECT_EQ(m_log, "three\n");
}

TEST_F(ErrorHandlerTest, MessageBoxStylesAndAnswers) {
  std::vector<Platform::SMessageBox> boxes;
  // Collects the boxes instead of showing them.
  Platform::SetMessageBoxSink([&](const Platform::SMessageBox& box) { boxes.push_back(box); });
  CMessageBoxErrorHandler handler;
  EXPECT_TRUE(handler.Report("ok?", CErrorHandler::kAnswerOkCancel | CErrorHandler::kSeverityError, true, 0));
  EXPECT_FALSE(handler.Report("no?", CErrorHandler::kAnswerYesNo, false, 5));
  EXPECT_TRUE(handler.Report("info", CErrorHandler::kSeverityInfo, true, 0));
  handler.Report("bug", CErrorHandler::kSeverityInternal, false, 0);
  // The sink refers to the local vector, so it has to be removed before the test returns.
  Platform::SetMessageBoxSink(nullptr);
  // Stops the test on a wrong count, since the lines below index the vector.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].style, 0x122u);
  EXPECT_EQ(boxes[0].caption, "Lumidrax Error");
  EXPECT_EQ(boxes[1].style, 0x431u);
  EXPECT_EQ(boxes[1].caption, "Lumidrax Warning");
  EXPECT_TRUE(boxes[1].hasHelp);
  EXPECT_EQ(boxes[2].caption, "Lumidrax Info");
  // The box text has no line end after the last line, unlike the same template written to a
  // stream.
  EXPECT_EQ(boxes[3].text, "Internal Error: bug\nContact Corvanta.");
}

TEST_F(ErrorHandlerTest, RecordedReportsReplayOnce) {
  CRecordingErrorHandler recorder;
  recorder.PushSourceText("opts");
  recorder.WriteText("note on <ErrFile>");
  EXPECT_TRUE(recorder.Report("bad", CErrorHandler::kTemplateFileLine | CErrorHandler::kAnswerYesNo, true, 9));
  recorder.Report("worse", 0, false, 0);
  CStreamErrorHandler target(&m_stream, false);
  EXPECT_TRUE(recorder.Replay(target));
  EXPECT_EQ(m_log, "note on opts\nError in opts, line 1:\n  bad\nworse\n");
  // The first replay used up the reports, so a second one has nothing to pass on and answers
  // false.
  EXPECT_FALSE(recorder.Replay(target));
}

TEST_F(ErrorHandlerTest, FileHandlerAppendsEachReportToItsLog) {
  Ulvo::Test::CTestFolder folder;
  CFileErrorHandler handler(folder.Path("logs/fonts.log"), false, "Fonts");
  ASSERT_EQ(handler.Reset(), Ok);
  EXPECT_EQ(folder.ReadFile("logs/fonts.log"), "");
  EXPECT_TRUE(handler.Report("one", 0, true, 0));
  // Read while the handler is still alive, so each report must have reached the file by the time
  // Report returns.
  EXPECT_EQ(folder.ReadFile("logs/fonts.log"), "Fonts\none\n");
  handler.Report("two", 0, true, 0);
  EXPECT_EQ(folder.ReadFile("logs/fonts.log"), "Fonts\none\ntwo\n");
  // An empty path gives no log: Reset names the error, and Report answers false in spite of the
  // default true.
  CFileErrorHandler nowhere(CFSPath(), false);
  EXPECT_EQ(nowhere.Reset(), E_BadName);
  EXPECT_FALSE(nowhere.Report("lost", 0, true, 0));
}

}  // namespace
}  // namespace Ulvo
