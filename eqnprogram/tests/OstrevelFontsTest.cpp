// Tests of the equation program's font set-up: which files it uses, what the debug log says
// about them, a set-up that fails, and the shipped files beside the built program.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include <cstdio>
#include <memory>
#include <regex>

#include "framework/app/Global.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/tests/ChildProgram.h"
#include "platform/tests/TestFonts.h"

namespace OstrevelTest {
namespace {

// Font set-up is reached in three ways: Initialize calls InitializeFonts on a fresh app, other
// tests pass a whole command line to Run, and the last one starts the built program as a child.
// The system font list outlives a single test, and its usable flag decides whether a run sets the
// fonts up. A test that needs a set-up therefore clears the flag first, and the destructor puts
// the shipped fonts back after each test.
class OstrevelFontsTest : public CProgramTest {
 protected:
  // Every test here sets the fonts up anew; the next test finds them as the others expect.
  ~OstrevelFontsTest() override { UseShippedFonts(); }

  /// InitializeFonts on a list that must be set up again, with the debug lines; answers whether
  /// it succeeded and leaves the log in Lines().
  bool Initialize(const std::string& config, const std::string& info, const std::string& encodings) {
    // The flag may still be set from an earlier test, and a run with a usable list logs no
    // initialization. Clearing it makes the result independent of the test order.
    Ulvo::GetSystemFontList().SetUsable(false);
    // Made before the app and kept until the return, so the whole call to InitializeFonts lies
    // within its lifetime.
    Ulvo::CGlobalInit chain;
    auto* app = new COstrevelApp();
    // Capturing starts after the app is made, so only the lines of the set-up are collected.
    // GoogleTest allows one capture of standard error at a time, so it must be ended below before
    // the next call.
    testing::internal::CaptureStderr();
    bool done = app->InitializeFonts(config.c_str(), info.c_str(), encodings.c_str(), true).Succeeded();
    m_log = testing::internal::GetCapturedStderr();
    return done;
  }
  std::vector<std::string> Log() const { return LinesWithoutStamps(m_log); }

  // Standard error of the latest Initialize call with its stamps; each call replaces it, and
  // failed checks print it.
  std::string m_log;
};

TEST_F(OstrevelFontsTest, TheDebugLogSaysWhichFontFilesWereUsed) {
  const std::string data = SourceDataFolder().GetTextAfterPrefix();
  struct SCase {
    std::string config, info;
    std::string infoLine, configLine;
  } const cases[] = {
      {"", "", "no font info file used", "no font config file used"},
      {"nothere.txt", Native("nothere.ini"), Native("nothere.ini") + " does not exist", "nothere.txt does not exist"},
      {data + "/fontconfig.txt", data + "/fontinfo.ini", data + "/fontinfo.ini does exist",
       data + "/fontconfig.txt does exist"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.config);
    ASSERT_TRUE(Initialize(c.config, c.info, Native("no-encodings"))) << m_log;
    std::vector<std::string> lines = Log();
    // Guards the three index accesses below; further lines may follow them.
    ASSERT_GE(lines.size(), 3u) << m_log;
    // Log() has already taken off the entry's own stamp. The one matched here belongs to the title
    // text itself.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \*Kelvaro font initialization\* )")))
        << lines[0];
    // The info file is reported before the config file, the reverse of the argument order.
    EXPECT_EQ(lines[1], c.infoLine);
    EXPECT_EQ(lines[2], c.configLine);
  }
}

// Unlike its neighbours, this test leaves the usable flag alone. Even a -fontinfo naming a missing
// file then starts no set-up, and debug verbosity would show one.
TEST_F(OstrevelFontsTest, AUsableFontListIsNotSetUpAgain) {
  ASSERT_EQ(Run({"-verbosity", "debug", "-noimage", "-mathml", kMath, "-fontinfo", "nothere.ini"}), 0);
  EXPECT_EQ(RawErr().find("font initialization"), std::string::npos) << RawErr();
}

TEST_F(OstrevelFontsTest, AFontFileThatCannotBeReadIsWarnedOf) {
  Ulvo::GetSystemFontList().SetUsable(false);
  EXPECT_EQ(Run({"-mathml", kMath, "-noimage", "-fontconfig", "nothere.txt"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("warning: the fontconfig file ('nothere.txt') can not be read (no such file); the fonts are set "
                      "up without it"))
      << RawErr();
}

// The font swap comes before the flag is cleared, so the set-up inside Run meets the reduced
// fonts. The missing config file alone would only bring a warning and exit code 0, as the test
// above shows.
TEST_F(OstrevelFontsTest, ASetUpWithoutSymbolFontsEndsTheRun) {
  Platform::Testing::UseTestFontsWithoutStix();
  Ulvo::GetSystemFontList().SetUsable(false);
  EXPECT_EQ(Run({"-mathml", kMath, "-fontconfig", "nothere.txt"}), 1);
  EXPECT_TRUE(HasLine("Font initialization failed. ")) << RawErr();
  EXPECT_TRUE(HasLine("Check that you have at least one \"symbol\" font (e.g. Symbol or Stavane Symbol) and at least "
                      "one \"extra\" font (e.g. ZR Extra or Stavane Extra)"));
  EXPECT_FALSE(StepCalls().imageCalled);
}

TEST(OstrevelShippedFontsTest, TheShippedFilesOfAFolderAreFoundEachWhenPresent) {
  Ulvo::Test::CTestFolder folder;
  struct SCase {
    std::vector<std::string> files;
    bool found;
    bool config, info;
  } const cases[] = {
      {{}, false, false, false},
      {{"fontconfig.txt"}, true, true, false},
      {{"fontinfo.ini"}, true, false, true},
      {{"fontconfig.txt", "fontinfo.ini"}, true, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.files));
    std::filesystem::remove(folder.Native("fontconfig.txt"));
    std::filesystem::remove(folder.Native("fontinfo.ini"));
    for (const std::string& file : c.files) folder.WriteFile(file, "x");
    // The old text shows that a file not found empties its string: with only fontinfo.ini present
    // the answer is true, config becomes "" and info holds the full path.
    Ulvo::CString config("stale"), info("stale");
    EXPECT_EQ(COstrevelApp::FindShippedFontFiles(folder.Path(), config, info), c.found);
    EXPECT_EQ(std::string(config.View()), c.config ? folder.Native("fontconfig.txt") : "");
    EXPECT_EQ(std::string(info.View()), c.info ? folder.Native("fontinfo.ini") : "");
  }
}

// The built program, run as a child: without font options it uses the files beside it.
TEST_F(OstrevelFontsTest, TheBuiltProgramUsesTheShippedFilesBesideIt) {
  std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // Resolves links, because the log lines are compared with this folder's path character by
  // character.
  std::filesystem::path folder = std::filesystem::canonical(program.parent_path());
  // The quotes keep the shell from taking the angle brackets as redirections. popen reads standard
  // output only, so 2>&1 brings the log along.
  std::string command = "'" + program.string() + "' -verbosity debug -noimage -mathml '<math/>' 2>&1";
  // Closes the pipe on every way out, including an early return from a failed ASSERT.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
  // The output is unstripped, yet both paths must start a line: the lines after an entry's first
  // carry no stamp.
  EXPECT_NE(output.find("\n" + (folder / "fontinfo.ini").string() + " does exist\n" +
                        (folder / "fontconfig.txt").string() + " does exist\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\nnoimage = true\n"), std::string::npos) << output;
}

}  // namespace
}  // namespace OstrevelTest
