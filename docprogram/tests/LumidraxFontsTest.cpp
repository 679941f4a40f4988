// Tests of the font step before a document's first equation: which set-up the existing font
// files choose, the debug lines that name them, the encodings folder, the default files beside
// the program, a failed set-up that every element reports, and the base-font check.

#include "docprogram/LumidraxProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docprogram/tests/ProgramTestSupport.h"
#include "graphics/fonts/Encoding.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/files/LocalFileSystem.h"

namespace {

using LumidraxTest::CProgramTest;

constexpr const char* kBadBaseFont = "warning: invalid basefont name: %. Will use default Times New Roman instead";
constexpr const char* kFontsFailed =
    "Font initialization failed. \nCheck that you have at least one \"symbol\" font (e.g. Symbol or Stavane "
    "Symbol) and at least one \"extra\" font (e.g. ZR Extra or Stavane Extra)";

std::string BadBaseFont(const std::string& name) {
  std::string text = kBadBaseFont;
  return text.replace(text.find('%'), 1, name);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

bool IsFontTitle(const std::string& line) {
  static const std::regex title(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \*log file for Kelvaro font initialization\* $)");
  return std::regex_match(line, title);
}

std::string SourceFile(const std::string& relative) {
  const char* source = std::getenv("ULVO_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : "../..") + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ModuleFolder() {
  Ulvo::CFSPath path;
  EXPECT_TRUE(Ulvo::GetLocalFileSystem().ResolvePathDefinition(Ulvo::kFolderModule, path).Succeeded());
  return path.GetTextAfterPrefix();
}

class LumidraxFontsTest : public CProgramTest {
 protected:
  LumidraxFontsTest() { ForgetFonts(); }
  // Later tests of the same process find usable fonts, as after a document's first element.
  ~LumidraxFontsTest() override {
    Platform::Testing::UseTestFonts();
    if (!Ulvo::GetSystemFontList().IsUsable()) Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
  }

  /// As in a process that has not set up its fonts yet.
  static void ForgetFonts() {
    Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
    list.SetUsable(false);
    list.SetFontConfigRead(false);
    list.SetCounts(0, 0, 0);
  }
  /// The shipped files copied into the working folder, so that a test can take them away.
  void CopyShippedFiles(const std::string& folder) {
    m_folder.WriteFile(folder + "/fontinfo.ini", SourceFile("data/fontinfo.ini"));
    m_folder.WriteFile(folder + "/fontconfig.txt", SourceFile("data/fontconfig.txt"));
  }
  /// PrepareFonts on the processing object with standard error captured into `err`.
  Ulvo::RStatus Prepare(const char* config, const char* info, const char* encodings, bool debug, std::string& err) {
    testing::internal::CaptureStderr();
    Ulvo::RStatus status = CLumidraxProcessor::Get().PrepareFonts(config, info, encodings, debug);
    err = testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(LumidraxFontsTest, ADebugRunWithoutFontOptionsNamesTheFilesBesideTheProgram) {
  ASSERT_EQ(RunOnElements(2, {"-verbosity", "debug", "-logfile", "run.log"}), 0);
  std::vector<std::string> lines = Lines(m_folder.ReadFile("run.log"));
  auto title = std::find_if(lines.begin(), lines.end(), IsFontTitle);
  ASSERT_NE(title, lines.end()) << m_folder.ReadFile("run.log");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), IsFontTitle), 1) << "the fonts are set up once";
  ASSERT_GE(lines.end() - title, 3);
  EXPECT_EQ(title[1], ModuleFolder() + "/fontinfo.ini does exist");
  EXPECT_EQ(title[2], ModuleFolder() + "/fontconfig.txt does exist");
  EXPECT_TRUE(Ulvo::GetSystemFontList().WasFontConfigRead());
  EXPECT_GT(Ulvo::GetSystemFontList().GetFontSectionCount(), 0);
}

TEST_F(LumidraxFontsTest, TheFilesThatExistChooseTheSetUpAndTheDebugLinesSayWhichTheyAre) {
  CopyShippedFiles("fonts");
  struct SCase {
    const char* what;
    const char* config;
    const char* info;
    const char* infoLine;
    const char* configLine;
    bool configRead;
    bool infoRead;
  };
  const SCase cases[] = {
      {"neither given", "", "", "no font info file used", "no font config file used", false, false},
      {"both", "fonts/fontconfig.txt", "fonts/fontinfo.ini", "fonts/fontinfo.ini does exist",
       "fonts/fontconfig.txt does exist", true, true},
      {"information only", "", "fonts/fontinfo.ini", "fonts/fontinfo.ini does exist", "no font config file used", false,
       true},
      {"configuration only", "fonts/fontconfig.txt", "", "no font info file used", "fonts/fontconfig.txt does exist",
       true, false},
      {"neither exists", "fonts/none.txt", "fonts/none.ini", "fonts/none.ini does not exist",
       "fonts/none.txt does not exist", false, false},
      {"a folder is no file", "fonts", "fonts", "fonts does not exist", "fonts does not exist", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetFonts();
    std::string err;
    EXPECT_EQ(Prepare(c.config, c.info, "", true, err), Ulvo::Ok);
    std::vector<std::string> lines = Lines(err);
    ASSERT_GE(lines.size(), 3u) << err;
    EXPECT_TRUE(IsFontTitle(lines[0])) << lines[0];
    EXPECT_EQ(lines[1], c.infoLine);
    EXPECT_EQ(lines[2], c.configLine);
    const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
    EXPECT_EQ(list.WasFontConfigRead(), c.configRead);
    EXPECT_EQ(list.GetFontSectionCount() > 0, c.infoRead);
  }
}

TEST_F(LumidraxFontsTest, WithoutDebugNoFileLinesAreLoggedAndReadyFontsAreNotSetUpAgain) {
  CopyShippedFiles("fonts");
  std::string err;
  EXPECT_EQ(Prepare("fonts/fontconfig.txt", "fonts/fontinfo.ini", "", false, err), Ulvo::Ok);
  // The set-up's own reports may come (a font-information file read twice in one process
  // names its sections again), the file lines not.
  for (const std::string& line : Lines(err)) {
    EXPECT_FALSE(IsFontTitle(line)) << line;
    EXPECT_EQ(line.find(" exist"), std::string::npos) << line;
  }

  const uint64_t rebuilds = Ulvo::CSystemFontList::GetRebuildCount();
  EXPECT_EQ(Prepare("", "", "", true, err), Ulvo::Ok);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Ulvo::CSystemFontList::GetRebuildCount(), rebuilds);
}

TEST_F(LumidraxFontsTest, EncodingFilesComeFromTheEncodingsFolderOrElseTheFontInfoFolder) {
  struct SCase {
    const char* what;
    const char* name;
    const char* fileFolder;
    const char* encodingsOption;
    bool loaded;
  };
  const SCase cases[] = {
      {"no encodings folder", "DocEncNoFolder", "fi", "", true},
      {"an encodings folder that is not there", "DocEncMissing", "fi", "no-such-folder", true},
      {"an encodings folder that has the file", "DocEncOption", "enc", "enc", true},
      {"the encodings folder wins over the font-info folder", "DocEncWins", "fi", "enc", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetFonts();
    const std::string name = c.name;
    m_folder.WriteFile("fi/info.ini", "[Encoding]\n" + name + "=" + name + ".txt\n");
    m_folder.MakeFolder("enc");
    m_folder.WriteFile(std::string(c.fileFolder) + "/" + name + ".txt", "FontEncoding 1.0 Byte " + name + "\n41 0391\n");
    std::string err;
    (void)Prepare("", "fi/info.ini", c.encodingsOption, false, err);
    EXPECT_EQ(Ulvo::GetEncodingList().FindByName(c.name) != nullptr, c.loaded) << err;
  }
}

TEST_F(LumidraxFontsTest, TheBaseFontIsCheckedOnceAndReplacedWhenItCannotShowLettersAndDigits) {
  struct SCase {
    const char* what;
    std::vector<std::string> args;
    const char* warnedName;
  };
  const std::vector<SCase> cases = {
      {"the default", {}, nullptr},
      {"the default in other letters", {"-basefont", "times new roman"}, nullptr},
      {"an installed text face", {"-basefont", "STIXGeneral"}, nullptr},
      {"a symbol face", {"-basefont", "Standard Symbols PS"}, "Standard Symbols PS"},
      {"a face that is not there", {"-basefont", "No Such Face"}, "No Such Face"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetFonts();
    ASSERT_EQ(RunOnElements(3, c.args), 0);
    const std::string messages = Messages();
    EXPECT_EQ(CountOf(messages, "invalid basefont"), c.warnedName ? 1u : 0u) << messages;
    if (c.warnedName) {
      EXPECT_EQ(CountOf(messages, BadBaseFont(c.warnedName) + "\n"), 1u) << messages;
    }
    EXPECT_NE(messages.find("out of 3 equations encountered"), std::string::npos) << messages;
  }
}

TEST_F(LumidraxFontsTest, AReplacedBaseFontIsTheCommandLineValueFromThenOn) {
  CLumidraxOptions& options = CLumidraxOptions::Get();
  options.GetLayer(CLumidraxOptions::kUserXML).basefont = "Standard Symbols PS";
  CLumidraxProcessor& processor = CLumidraxProcessor::Get();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(processor.PrepareFontsForElement());
  EXPECT_TRUE(processor.PrepareFontsForElement());
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(processor.GetMessages().size(), 1u);
  EXPECT_STREQ(processor.GetMessages()[0], BadBaseFont("Standard Symbols PS").c_str());
  EXPECT_STREQ(options.GetLayer(CLumidraxOptions::kUserEntered).basefont, "Times New Roman");
  EXPECT_STREQ(options.GetBaseFont(), "Times New Roman");
}

TEST_F(LumidraxFontsTest, WithoutUsableFontsEveryElementFailsWithTheFontMessageAndTriesAgain) {
  Platform::Testing::UseTestFontsWithoutStix();
  // The unconverted copy is written, and the run still failed.
  ASSERT_EQ(RunOnElements(3, {"-verbosity", "debug", "-logfile", "run.log"}), 1);
  const std::string log = m_folder.ReadFile("run.log");
  std::vector<std::string> lines = Lines(log);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), IsFontTitle), 3) << log;
  EXPECT_EQ(CountOf(log, "You must have at least one \"symbol\" font"), 3u) << log;
  std::string crlfMessage = kFontsFailed;
  crlfMessage.replace(crlfMessage.find('\n'), 1, "\r\n");
  EXPECT_EQ(CountOf(log, crlfMessage), 3u) << log;
  // The math was there: the summary counts it.
  EXPECT_NE(log.find("Successfully processed 0 equations out of 3 equations encountered."), std::string::npos);
  EXPECT_EQ(log.find("invalid basefont"), std::string::npos);
  EXPECT_EQ(m_folder.ReadFile("doc_out.xml"), m_folder.ReadFile("doc.xml"));
}

TEST_F(LumidraxFontsTest, AFontFileThatCannotBeReadIsWarnedOf) {
  m_folder.MakeFolder("folder");
  ASSERT_EQ(RunOnElements(1, {"-fontconfig", "missing.txt", "-fontinfo", "folder"}), 0) << Messages();
  const std::string messages = Messages();
  EXPECT_NE(messages.find("warning: the fontconfig file ('missing.txt') can not be read (no such file); the fonts "
                          "are set up without it\n"),
            std::string::npos)
      << messages;
  EXPECT_NE(messages.find("warning: the fontinfo file ('folder') can not be read (a folder); the fonts are set up "
                          "without it\n"),
            std::string::npos)
      << messages;
}

TEST_F(LumidraxFontsTest, AMuteRunSaysNothingAboutFontsThatFail) {
  Platform::Testing::UseTestFontsWithoutStix();
  m_folder.WriteFile("fi/info.ini", "[Encoding]\nBroken=missing.txt\n");
  EXPECT_EQ(RunOnElements(2, {"-verbosity", "mute", "-fontinfo", "fi/info.ini"}), 1);
  EXPECT_EQ(RawErr(), "");
}

}  // namespace
