// Tests of the equation program's options files: each element's effect and check, the order of
// file and command line, where -readoptions and -saveoptions look, the exact saved file, and
// saved files that read back to the same options.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include <cerrno>
#include <cstring>

#include "framework/tests/UnreadableOptionsCases.h"

namespace OstrevelTest {
namespace {

// RunWithFile wraps a few elements into o.xml and runs the program on it. The tests then look at
// the messages, at the debug dump of the options through HasLine and DumpLine, or at what the
// recorded steps received in StepCalls. SavedDumpLines reduces the dump to what a saved file can
// carry, so that the run that wrote a file and the run that read it can be compared. The dump
// appears only at debug verbosity, which a test asks for on the command line or in the file
// itself.
class OstrevelOptionsFileTest : public CProgramTest {
 protected:
  /// Runs with an options file holding `elements` and the debug dump on.
  int RunWithFile(const std::string& elements, std::vector<std::string> more = {}) {
    // Replaces the o.xml of an earlier call, so a test may call this repeatedly without elements
    // piling up.
    m_folder.WriteFile("o.xml", "<options>" + elements + "</options>");
    // The equation is supplied here so that no run ends for want of one. As -noimage is also
    // fixed, tests that expect an image call Run themselves.
    std::vector<std::string> args = {"-readoptions", "o.xml", "-noimage", "-mathml", kMath};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  /// Every dump line but those of options that no options file carries.
  std::vector<std::string> SavedDumpLines() const {
    std::vector<std::string> lines;
    bool inDump = false;
    for (const std::string& line : Lines()) {
      // Once the mathml line is met the flag stays set: messages before the dump are dropped,
      // while lines after it are kept and count in comparisons.
      inDump = inDump || line.rfind("mathml = ", 0) == 0;
      if (!inDump) continue;
      for (const char* label : {"mathml = ", "readoptions = ", "saveoptions = "}) {
        // Leaves the label loop and passes over push_back at once; a continue would only move on
        // to the next label.
        if (line.rfind(label, 0) == 0) goto skip;
      }
      lines.push_back(line);
    skip:;
    }
    return lines;
  }
};

// A refused value leaves the default and does not fail the run: "-5", "72abc" and "1e3" all end as
// dpi 96, since the whole text must be a plain number. Zero is accepted with a warning. White
// space around a value is cut off and entities are decoded. Element names ignore case, as DPI
// shows, but the value PNG is refused. Unknown elements, loose text and comments are passed over.
TEST_F(OstrevelOptionsFileTest, EachElementIsCheckedAsItIsRead) {
  struct SCase {
    std::string elements;
    // Options after the run, as the dump prints them. The point size is padded to six places with
    // two decimals, so 7.5 has two spaces more before it than the one after the equals sign, and
    // 12 has one more.
    std::vector<std::string> dump;
    // Lines that must be among the messages; others may stand beside them.
    std::vector<std::string> messages;
  } const cases[] = {
      {"<dpi>-5</dpi>", {"dpi = 96"}, {"Invalid dpi in options file: -5. Will ignore it."}},
      {"<dpi>0</dpi>", {"dpi = 0"}, {"warning: a dpi of 0 in the options file stands for the screen's resolution; the image is made at that"}},
      {"<dpi>72abc</dpi>", {"dpi = 96"}, {"Invalid dpi in options file: 72abc. Will ignore it."}},
      {"<dpi>1e3</dpi>", {"dpi = 96"}, {"Invalid dpi in options file: 1e3. Will ignore it."}},
      {"<pointsize>abc</pointsize>", {"pointsize =  12.00"}, {"Invalid pointsize in options file: abc. Will ignore it."}},
      {"<pointsize> 7.5 </pointsize>", {"pointsize =   7.50"}, {}},
      {"<bg>nocolour</bg>", {"bg = white"}, {"Invalid bg color nocolour in options file: will ignore it."}},
      {"<bg>Transparent</bg><fg>#00ff00</fg>", {"bg = Transparent", "fg = #00ff00"}, {}},
      {"<fg>transparent</fg>", {"fg = black"}, {"Invalid fg color transparent in options file: will ignore it."}},
      {"<fg></fg><fg>rgb(1,2,3)</fg>", {"fg = rgb(1,2,3)"}, {}},
      {"<useantialias>TRUE</useantialias>", {"useantialias = TRUE"}, {}},
      {"<useantialias>often</useantialias>", {"useantialias = automatic"}, {"warning: encountered invalid useantialias argument. Using default value of automatic instead."}},
      {"<imagetype>PNG</imagetype>", {"imagetype = gif"}, {"warning: encountered invalid imagetype argument. generating image as a gif file."}},
      {"<imagename>a*b</imagename>", {"imagename = img"}, {"Will use default \"img\""}},
      {"<noimage>FALSE</noimage><scriptsatsameheight>True</scriptsatsameheight>", {"scriptsatsameheight = true"}, {}},
      {"<DPI>150</DPI><BaseFont>Nonexistent Face</BaseFont>", {"dpi = 150", "basefont = Nonexistent Face"}, {}},
      {"<speechlang>de</speechlang><speechstyle>Fancy</speechstyle><speechrulesdir>/r</speechrulesdir>", {"speechlang = de", "speechstyle = Fancy", "speechrulesdir = /r"}, {}},
      {"<speechstring/><tts>SAPI5</tts><opdict>ops.txt</opdict>", {"speechstring = false", "tts = SAPI5", "opdict = ops.txt"}, {}},
      {"<breakwidth>  A&amp;B &lt;x&gt; </breakwidth><unknown>1</unknown>x<!-- note -->", {"breakwidth = A&B <x>"}, {}},
      {"<imagefolder></imagefolder><fontconfig>c.txt</fontconfig>", {"imagefolder = ", "fontconfig = c.txt"}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.elements);
    // Exit code 0 is part of the check for the refused values too, and debug verbosity brings the
    // dump.
    ASSERT_EQ(RunWithFile(c.elements, {"-verbosity", "debug"}), 0) << RawErr();
    for (const std::string& line : c.dump) EXPECT_TRUE(HasLine(line)) << line << "\nin:\n" << RawErr();
    for (const std::string& line : c.messages) EXPECT_TRUE(HasLine(line)) << line << "\nin:\n" << RawErr();
  }
}

// Options are settled one by one: with dpi 150 and a name in the file and -dpi 200 on the command
// line, the image is made at 200 under the file's name. The noimage option differs, as either side
// can switch the image off.
TEST_F(OstrevelOptionsFileTest, TheCommandLineOverwritesTheFileExceptForItsVerbosityAndLog) {
  m_folder.WriteFile("o.xml", "<options><dpi>150</dpi><imagename>fromfile</imagename><noimage>true</noimage></options>");
  ASSERT_EQ(Run({"-readoptions", "o.xml", "-dpi", "200", "-mathml", kMath}), 0);
  EXPECT_FALSE(StepCalls().imageCalled);
  m_folder.WriteFile("o.xml", "<options><dpi>150</dpi><imagename>fromfile</imagename></options>");
  ASSERT_EQ(Run({"-readoptions", "o.xml", "-dpi", "200", "-mathml", kMath}), 0);
  // The two values below are recorded by the image step, so they mean something only if it was
  // called.
  ASSERT_TRUE(StepCalls().imageCalled);
  EXPECT_EQ(StepCalls().dpi, 200);
  EXPECT_EQ(StepCalls().imagePath, Native("fromfile.gif"));

  // The file's noimage cannot undo the command line's -noimage.
  ASSERT_EQ(RunWithFile("<noimage>false</noimage>"), 0);
  // RunWithFile passes -noimage itself, so the file's false is up against the command line here.
  EXPECT_FALSE(StepCalls().imageCalled);

  // The file's verbosity counts only without -verbosity, whichever of the two it is.
  ASSERT_EQ(RunWithFile("<verbosity>debug</verbosity>"), 0);
  EXPECT_EQ(DumpLine("verbosity"), "verbosity = debug");
  ASSERT_EQ(RunWithFile("<verbosity>debug</verbosity>", {"-verbosity", "normal"}), 0);
  // Normal verbosity prints no dump at all, hence the empty answer.
  EXPECT_EQ(DumpLine("verbosity"), "");
  ASSERT_EQ(RunWithFile("<verbosity>mute</verbosity>", {"stray"}), 0);
  // The warning about stray concerns the command line, yet the mute from the file silences it as
  // well.
  EXPECT_EQ(RawErr(), "");
}

TEST_F(OstrevelOptionsFileTest, ReadOptionsPathsLieBelowTheCurrentFolder) {
  m_folder.WriteFile("sub/dir/o.xml", "<options><dpi>150</dpi></options>");
  // Relative, absolute and with dots: "sub/./dir/../dir/o.xml" comes down to "sub/dir/o.xml".
  for (const std::string& name : {std::string("sub/dir/o.xml"), Native("sub/dir/o.xml"), std::string("sub/./dir/../dir/o.xml")}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run({"-readoptions", name, "-mathml", kMath}), 0) << RawErr();
    EXPECT_EQ(StepCalls().dpi, 150);
  }
}

TEST_F(OstrevelOptionsFileTest, AReadOptionsFileThatCannotBeReadFailsTheRunBeforeAnythingIsWritten) {
  for (const Ulvo::Test::SUnreadableOptionsCase& c : Ulvo::Test::UnreadableOptionsCases(m_folder)) {
    SCOPED_TRACE(c.name);
    // Asks for an image folder, a speech string and a saved options file, so that output begun too
    // early would leave something to find.
    EXPECT_EQ(Run({"-readoptions", c.name, "-mathml", kMath, "-imagefolder", "out", "-speechstring", "-saveoptions",
                   "saved.xml"}),
              1);
    // Compares the whole list: the one message, and nothing before or after it.
    EXPECT_EQ(Lines(), std::vector<std::string>{Ulvo::Test::UnreadableOptionsMessage(c)}) << RawErr();
    EXPECT_FALSE(StepCalls().imageCalled);
    EXPECT_FALSE(StepCalls().speechCalled);
    for (const char* written : {"out", "saved.xml"}) EXPECT_FALSE(m_folder.Exists(written)) << written;
  }
  // An empty options element is an options file that sets nothing.
  m_folder.WriteFile("o.xml", "<options/>");
  EXPECT_EQ(Run({"-readoptions", "o.xml", "-mathml", kMath}), 0);
  EXPECT_EQ(RawErr().find("warning"), std::string::npos) << RawErr();
}

// Defaults are written out as well, while options without a value, such as imagefolder or the font
// files, have no element. The equation and the name of the saved file are left out. The comparison
// is exact, so a change to the order or to a number format shows here.
TEST_F(OstrevelOptionsFileTest, ASavedFileHoldsTheOptionsInItsOrder) {
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-saveoptions", "o.xml"}), 0) << RawErr();
  EXPECT_EQ(m_folder.ReadFile("o.xml"),
            "<options><noimage>true</noimage><imagename>img</imagename><imagetype>gif</imagetype>"
            "<pointsize>12.00</pointsize><dpi>96</dpi><bg>white</bg><fg>black</fg><useantialias>false</useantialias>"
            "<breakwidth>1024px</breakwidth><basefont>Times New Roman</basefont><verbosity>normal</verbosity>"
            "<scriptsatsameheight>false</scriptsatsameheight></options>");

  // The speech options are saved only with a speech string, and only the user's values.
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-speechstring", "sp", "-speechrulesdir", Native(), "-tts", "SSML",
                 "-saveoptions", "o.xml"}),
            0);
  // The text is searched as one unbroken piece, which also proves that speechlang and speechstyle,
  // not given here, have no elements between the others.
  EXPECT_NE(m_folder.ReadFile("o.xml").find("<speechstring>sp</speechstring><speechrulesdir>" + Native() +
                                            "</speechrulesdir><tts>SSML</tts><verbosity>"),
            std::string::npos)
      << m_folder.ReadFile("o.xml");
}

TEST_F(OstrevelOptionsFileTest, ASavedFileReadsBackToTheSameOptions) {
  // Gives nearly every option a value other than its default, so that one lost on the way shows up
  // as a difference. "A&B <x>" has to be escaped in the XML and decoded again. The backslash in
  // the last name works as a folder separator, and the missing folder is made.
  ASSERT_EQ(Run({"-verbosity", "debug", "-mathml", kMath, "-imagefolder", "imgs", "-imagename", "eq", "-imagetype",
                 "png", "-pointsize", "13.25", "-dpi", "120", "-bg", "transparent", "-fg", "red", "-useantialias",
                 "automatic", "-breakwidth", "A&B <x>", "-basefont", "DejaVu Sans", "-fontconfig", "cfg.txt",
                 "-fontinfo", "info.ini", "-fontencodingsdir", "enc", "-opdict", "ops.txt", "-speechstring", "sp",
                 "-speechrulesdir", Native(), "-speechlang", "de", "-speechstyle", "Fancy Speech", "-tts", "SSML",
                 "-scriptsatsameheight", "true", "-saveoptions", "saved\\o.xml"}),
            0)
      << RawErr();
  // Kept in a variable because the next Run replaces the lines.
  std::vector<std::string> written = SavedDumpLines();
  // Without a fixed count two empty dumps would compare as equal. The number has to follow when a
  // line joins or leaves the dump.
  ASSERT_EQ(written.size(), 24u) << RawErr();
  ASSERT_TRUE(m_folder.Exists("saved/o.xml"));

  // Debug verbosity is not asked for here; it comes from the saved file, and without it there
  // would be no dump to compare.
  ASSERT_EQ(Run({"-readoptions", "saved/o.xml", "-mathml", kMath}), 0) << RawErr();
  EXPECT_EQ(SavedDumpLines(), written);
  // The paths are put together again from the options read: folder imgs, name eq and type png.
  // "sp" has no extension, so it is a folder for the speech text, and the file there is named
  // after the image.
  EXPECT_EQ(StepCalls().imagePath, Native("imgs/eq.png"));
  EXPECT_EQ(StepCalls().speechPath, Native("imgs/sp/eq.txt"));
}

TEST_F(OstrevelOptionsFileTest, ASpeechStringWithoutAPathIsNotCarriedOver) {
  // What follows -speechstring is another option, so it is given without a path and there is none
  // to save.
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-speechstring", "-speechrulesdir", Native(), "-saveoptions", "o.xml"}), 0);
  // The saved file says normal, so -verbosity on the command line is needed to get the dump.
  ASSERT_EQ(Run({"-readoptions", "o.xml", "-mathml", kMath, "-verbosity", "debug"}), 0);
  EXPECT_EQ(DumpLine("speechstring"), "speechstring = false");
}

// Three failures, each with the system's reason: no such folder, a plain file where a folder is
// needed, and a full device. The expected texts come from strerror, so they match the wording of
// the platform.
TEST_F(OstrevelOptionsFileTest, AnOptionsFileThatCannotBeWrittenFailsTheRun) {
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-saveoptions", "/proc/no/such/o.xml"}), 1);
  EXPECT_TRUE(HasLine("error: could not write the options file ('/proc/no/such/o.xml'): " +
                      std::string(std::strerror(ENOENT))))
      << RawErr();
  // A file in its way: the folder cannot be made.
  m_folder.WriteFile("taken", "x");
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-saveoptions", "taken/o.xml"}), 1);
  EXPECT_TRUE(HasLine("error: could not write the options file ('" + Native("taken/o.xml") + "'): " +
                      std::strerror(ENOTDIR)))
      << RawErr();
  // On Linux /dev/full can be opened, but each write to it fails for lack of space. This reaches
  // the failure of the writing, not of the opening.
  ASSERT_EQ(Run({"-noimage", "-mathml", kMath, "-saveoptions", "/dev/full"}), 1);
  EXPECT_TRUE(HasLine("error: could not write the options file ('/dev/full'): " + std::string(std::strerror(ENOSPC))))
      << RawErr();
}

}  // namespace
}  // namespace OstrevelTest
