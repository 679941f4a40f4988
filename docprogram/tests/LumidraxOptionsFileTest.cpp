// Tests of options files: what the reader stores and says for each element, which files it
// refuses, the pre-reader's log file and verbosity, and the writer's escaped one-line file.

#include "docprogram/LumidraxOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/files/HTMLElementNode.h"
#include "framework/files/HTMLNode.h"
#include "framework/files/OptionsFile.h"

namespace {

using LumidraxTest::CProgramTest;
using Ulvo::CFSPath;
using Ulvo::CString;
using R = CLumidraxOptionRecord;

class LumidraxOptionsFileTest : public CProgramTest {
 protected:
  CLumidraxOptions& Options() { return CLumidraxOptions::Get(); }
  CLumidraxOptionRecord& UserXML() { return Options().GetLayer(CLumidraxOptions::kUserXML); }

  /// Writes the file and reads it into the User XML layer; `err` gets the log, stamps removed.
  bool Read(const std::string& text, std::string& err, int layer = CLumidraxOptions::kReadIntoUserXML) {
    m_folder.WriteFile("o.xml", text);
    Options();
    testing::internal::CaptureStderr();
    bool read = Options().ReadOptionsFile(layer, m_folder.Path("o.xml"));
    err = LumidraxTest::WithoutStamps(testing::internal::GetCapturedStderr());
    return read;
  }
};

struct SElementCase {
  const char* element;
  CString R::*field;
  const char* stored;
  const char* message;
};

TEST_F(LumidraxOptionsFileTest, EachElementIsCheckedAndStoredOrRefusedWithItsMessage) {
  const SElementCase cases[] = {
      {"<dpi>-5</dpi>", &R::dpi, "before", "Invalid dpi in options file: -5. Will ignore it.\n"},
      {"<dpi>abc</dpi>", &R::dpi, "before", "Invalid dpi in options file: abc. Will ignore it.\n"},
      {"<dpi>0</dpi>", &R::dpi, "before", "Invalid dpi in options file: 0. Will ignore it.\n"},
      {"<dpi>72abc</dpi>", &R::dpi, "before", "Invalid dpi in options file: 72abc. Will ignore it.\n"},
      {"<dpi>1e3</dpi>", &R::dpi, "before", "Invalid dpi in options file: 1e3. Will ignore it.\n"},
      {"<dpi> 300 </dpi>", &R::dpi, "300", ""},
      {"<DPI>120</DPI>", &R::dpi, "120", ""},
      {"<x:dpi>120</x:dpi>", &R::dpi, "before", ""},
      {"<pointsize>0</pointsize>", &R::pointsize, "before", "Invalid pointsize in options file: 0. Will ignore it.\n"},
      {"<pointsize>big</pointsize>", &R::pointsize, "before",
       "Invalid pointsize in options file: big. Will ignore it.\n"},
      {"<pointsize>  12 </pointsize>", &R::pointsize, "12", ""},
      {"<breakwidth>1024</breakwidth>", &R::breakwidth, "before",
       "Invalid breakwidth in options file: 1024. Will use default (1024px).\n"},
      {"<breakwidth>-5px</breakwidth>", &R::breakwidth, "before",
       "Invalid breakwidth in options file: -5px. Will use default (1024px).\n"},
      {"<breakwidth>800px</breakwidth>", &R::breakwidth, "800px", ""},
      {"<breakwidth>px</breakwidth>", &R::breakwidth, "px", ""},
      {"<bg>   </bg>", &R::bg, "before", "Invalid bg color  in options file: will ignore it.\n"},
      {"<bg></bg>", &R::bg, "before", ""},
      {"<bg>transparent</bg>", &R::bg, "transparent", ""},
      {"<fg>transparent</fg>", &R::fg, "before", "Invalid fg color transparent in options file: will ignore it.\n"},
      {"<fg>#123456</fg>", &R::fg, "#123456", ""},
      {"<imagename>a:b</imagename>", &R::imagename, "img",
       "A file name cannot contain any of the following characters:\n \\ / : * ? \" < > | \n"
       "Will use default \"img\"\n"},
      {"<useantialias>often</useantialias>", &R::useantialias, "before", ""},
      {"<useantialias>FALSE</useantialias>", &R::useantialias, "FALSE", ""},
      {"<verbosity>loud</verbosity>", &R::verbosity, "before", ""},
      {"<imagetype>bmp</imagetype>", &R::imagetype, "bmp", ""},
      {"<basefont>A&amp;B &lt;x&gt;</basefont>", &R::basefont, "A&B <x>", ""},
      {"<basefont><b>x</b></basefont>", &R::basefont, "before", ""},
      {"<basefont>  </basefont>", &R::basefont, "before", ""},
      {"<speechstyle>Simple Speech</speechstyle>", &R::speechstyle, "Simple Speech", ""},
      {"<dpi>1</dpi><dpi>2</dpi>", &R::dpi, "2", ""},
      {"<overwrite>False</overwrite>", &R::overwrite, "before", ""},
  };
  for (const SElementCase& c : cases) {
    SCOPED_TRACE(c.element);
    CLumidraxOptions::Destroy();
    UserXML().*c.field = "before";
    std::string err;
    EXPECT_TRUE(Read(std::string("<options>") + c.element + "</options>", err));
    EXPECT_STREQ(UserXML().*c.field, c.stored);
    EXPECT_EQ(err, c.message);
  }
}

TEST_F(LumidraxOptionsFileTest, PathsAreStoredUncheckedAndTheCodeGoesToTheCommandLineLayer) {
  std::string err;
  EXPECT_TRUE(Read("<options><inputdoc> docs/x.xml </inputdoc><logfile>l.log</logfile><tts>SSML</tts></options>", err,
                   CLumidraxOptions::kReadIntoDefaultXML));
  const CLumidraxOptionRecord& defaults = Options().GetLayer(CLumidraxOptions::kDefaultXML);
  EXPECT_STREQ(defaults.inputdoc.GetTextAfterPrefix(), "docs/x.xml");
  EXPECT_STREQ(defaults.logfile.GetTextAfterPrefix(), "l.log");
  EXPECT_EQ(defaults.tts, CLumidraxOptionRecord::kNoTTS);
  EXPECT_EQ(Options().GetLayer(CLumidraxOptions::kUserEntered).tts, 4);
  EXPECT_EQ(err, "");
}

TEST_F(LumidraxOptionsFileTest, FilesWithoutATopLevelOptionsElementAreRefused) {
  struct {
    const char* text;
    bool read;
  } cases[] = {
      {"<OPTIONS><dpi>70</dpi></OPTIONS>", true},
      {"<q:options><dpi>70</dpi></q:options>", true},
      {"<?xml version=\"1.0\"?>\n<!-- saved -->\n<options><dpi>70</dpi></options>\n", true},
      {"<settings><options><dpi>70</dpi></options></settings>", false},
      {"", false},
      {"plain text", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CLumidraxOptions::Destroy();
    std::string err;
    EXPECT_EQ(Read(c.text, err), c.read);
    EXPECT_STREQ(UserXML().dpi, c.read ? "70" : "");
  }
  EXPECT_FALSE(Options().ReadOptionsFile(CLumidraxOptions::kReadIntoUserXML, m_folder.Path("none.xml")));
  EXPECT_FALSE(Options().ReadOptionsFile(CLumidraxOptions::kReadIntoUserXML, m_folder.Path()));
  EXPECT_FALSE(Options().ReadOptionsFile(2, m_folder.Path("o.xml")));
}

TEST_F(LumidraxOptionsFileTest, AnOptionsFileLargerThanTheBoundIsRefusedUnread) {
  // Small elements make a tree many times the file's size: a wrong path must not cost that.
  std::string big = "<options><dpi>70</dpi>";
  while (big.size() <= Ulvo::kMaxOptionsFileBytes) big += "<x>1</x>";
  std::string err;
  EXPECT_FALSE(Read(big + "</options>", err));
  EXPECT_STREQ(UserXML().dpi, "");
  CLumidraxOptions::Destroy();
  m_folder.WriteFile("v.xml", "<options><verbosity>debug</verbosity>" + big.substr(9) + "</options>");
  EXPECT_FALSE(Options().PreReadOptionsFile(m_folder.Path("v.xml")));
  big.resize(Ulvo::kMaxOptionsFileBytes - 10);
  EXPECT_TRUE(Read(big.substr(0, big.rfind("<x>")) + "</options>", err));
  EXPECT_STREQ(UserXML().dpi, "70");
}

TEST_F(LumidraxOptionsFileTest, ThePreReaderTakesTheLogFileAndTheFirstValidVerbosity) {
  m_folder.WriteFile("o.xml",
                     "<options><verbosity>loud</verbosity><logfile>first.log</logfile><verbosity>debug</verbosity>"
                     "<logfile>second.log</logfile><dpi>5</dpi></options>");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Options().PreReadOptionsFile(m_folder.Path("o.xml")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const CLumidraxOptionRecord& entered = Options().GetLayer(CLumidraxOptions::kUserEntered);
  EXPECT_STREQ(entered.verbosity, "debug");
  EXPECT_STREQ(entered.logfile.GetTextAfterPrefix(), "first.log");
  EXPECT_STREQ(entered.dpi, "");
  EXPECT_TRUE(m_folder.Exists("first.log"));
  EXPECT_FALSE(m_folder.Exists("second.log"));

  m_folder.WriteFile("p.xml", "<options><dpi>5</dpi></options>");
  EXPECT_FALSE(Options().PreReadOptionsFile(m_folder.Path("p.xml")));
  EXPECT_FALSE(Options().PreReadOptionsFile(m_folder.Path("none.xml")));
}

TEST_F(LumidraxOptionsFileTest, TheWriterEscapesValuesAndSkipsEmptyOnes) {
  CLumidraxOptions& options = Options();
  options.SetInputDoc(CFSPath());
  options.SetBaseFont("A&B <x>");
  options.SetSpeechStyle("Simple Speech");
  EXPECT_TRUE(options.SaveOptionsFile(m_folder.Path("o.xml")));
  const std::string text = m_folder.ReadFile("o.xml");
  EXPECT_EQ(text.rfind("<options><outputdoc>_out</outputdoc><outputtype>mathml</outputtype>", 0), 0u) << text;
  EXPECT_NE(text.find("<speechstyle>Simple Speech</speechstyle>"), std::string::npos);
  EXPECT_NE(text.find("<basefont>A&amp;B &lt;x&gt;</basefont>"), std::string::npos);
  EXPECT_EQ(text.find("overwrite"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);

  m_folder.MakeFolder("folder.xml");
  EXPECT_FALSE(options.SaveOptionsFile(m_folder.Path("folder.xml")));
  EXPECT_FALSE(options.SaveOptionsFile(m_folder.Path("no/such/folder/o.xml")));
  EXPECT_FALSE(m_folder.Exists("no"));
}

TEST_F(LumidraxOptionsFileTest, AnOptionElementIsAddedOnlyForAValue) {
  std::unique_ptr<Ulvo::CHTMLElementNode> parentNode(
      Ulvo::CHTMLElementNode::Create(Ulvo::CHTMLElementNode::kClosed, "options"));
  Ulvo::CHTMLElementNode& parent = *parentNode;
  CLumidraxOptions::AddOptionElement(parent, "dpi", "");
  CLumidraxOptions::AddOptionElement(parent, "dpi", "96");
  CLumidraxOptions::AddOptionElement(parent, "bg", "a<b");
  EXPECT_EQ(parent.ToText(), "<options><dpi>96</dpi><bg>a&lt;b</bg></options>");
}

}  // namespace
