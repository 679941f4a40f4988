// Tests of what a run of the equation program may never do: write over one of its own input
// files, collide with runs beside it in one folder, or report a failed step as success.

#include "eqnprogram/tests/OstrevelTestSupport.h"
#include "speech/tests/SilentSpeechRules.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/files/WholeFile.h"
#include "framework/tests/SharedImageFolderCases.h"
#include "platform/tests/ChildProgram.h"
#include "platform/tests/Sanitizers.h"

namespace OstrevelTest {
namespace {

// Runs the equation program on small MathML inputs and judges each run by its exit code, its
// standard error and the files it leaves in the test's own folder. Most tests go through Run or
// RunReal, which call the program inside the test process. Tests that need a memory limit, their
// own environment variables or a process that has not set its fonts up yet start the built program
// through a shell, and skip themselves when it has not been built. Many tests loop over a table in
// one folder, so files left by one pass are still there in the next unless the loop removes them.
class OstrevelOutputSafetyTest : public CRealProgramTest {};

// Eight forked children run the same command line in the same working folder, so all of them write
// img.png and img.txt. The test then asks for three things: every child exits with 0, the speech
// file is whole, and no other file is left behind.
TEST_F(OstrevelOutputSafetyTest, ManyRunsAtOnceIntoOneFolderAllSucceed) {
  // A temporary name taken before the runs start: every run inherits what picks the next one.
  ASSERT_TRUE(Ulvo::WriteWholeFile(m_folder.Path("before.txt"), "x"));
  constexpr int kRuns = 8;
  std::vector<pid_t> children;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would carry it on into the parent's loop and
    // assertions and then into the fixture's destructor. The exit code of the run becomes the
    // child's status, which the parent counts below.
    if (child == 0) ::_exit(RunReal({"-mathml", kSum, "-imagetype", "png", "-speechstring"}));
    children.push_back(child);
  }
  int succeeded = 0;
  for (pid_t child : children) {
    int status = 0;
    // Each child is waited for by its own pid, so the order in which they finish does not matter
    // and none is counted twice.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED comes first; a child ended
    // by a signal is not counted as a success.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
  }
  EXPECT_EQ(succeeded, kRuns);
  EXPECT_EQ(m_folder.ReadFile("img.txt"), "x plus 1 \n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Native()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  // The whole listing is compared, so a temporary file that any run left behind fails the test as
  // surely as a missing output does.
  EXPECT_EQ(names, (std::vector<std::string>{"before.txt", "img.png", "img.txt"}));
}

// One way of aiming an output at an input. The test writes the input file, runs with args and then
// compares the file with what it wrote; args leave out the speech rules folder, which the test
// adds.
struct SOverInputCase {
  const char* what;
  const char* input;  // holds the MathML, or the options when it is o.xml
  std::vector<std::string> args;
};

// Every folder case is tried with an image and a speech string. A refused folder must give exit
// code 1 and leave nothing elsewhere; an accepted one must receive both files.
TEST_F(OstrevelOutputSafetyTest, AnImageFolderThatAnotherUserMayHavePutThereTakesNoImage) {
  for (const Ulvo::Test::SSharedImageFolderCase& c : Ulvo::Test::SharedImageFolderCases(m_folder)) {
    SCOPED_TRACE(c.what);
    Ulvo::Test::MakeSharedImageFolder(m_folder, c);
    // An empty reason marks a folder that the program accepts. This one flag picks the expected
    // exit code and the checks that follow.
    const bool refused = !c.reason.empty();
    EXPECT_EQ(RunReal({"-mathml", kMath, "-imagefolder", c.folder, "-speechstring"}), refused ? 1 : 0) << RawErr();
    if (refused) {
      // Comparing all the lines, not searching for one, also shows that no message about a
      // generated file came with the refusal.
      EXPECT_EQ(Lines(), std::vector<std::string>{"error: the image folder ('" + Native(c.folder) + "') is " + c.reason +
                                                  "; nothing is written into it"});
      EXPECT_TRUE(Ulvo::Test::NothingWrittenElsewhere(m_folder));
    } else {
      // No -imagetype is given, so the image is expected under the default type, as img.gif.
      EXPECT_TRUE(m_folder.Exists(c.folder + "/img.gif"));
      EXPECT_TRUE(m_folder.Exists(c.folder + "/img.txt"));
    }
  }
}

// The speech string and the log are refused as an image folder is, before anything is written.
TEST_F(OstrevelOutputSafetyTest, AnOutputReachedThroughAnotherUsersLinkIsRefused) {
  for (const Ulvo::Test::SSharedImageFolderCase& c : Ulvo::Test::SharedImageFolderCases(m_folder)) {
    // Only cases that are refused and name a place in `at` fit here: the speech path is built
    // below that place, and the expected message quotes the reason.
    if (c.at.empty() || c.reason.empty()) continue;
    SCOPED_TRACE(c.what);
    Ulvo::Test::MakeSharedImageFolder(m_folder, c);
    // The image goes to a plain folder of its own, so the refusal can only come from the path of
    // the speech string.
    EXPECT_EQ(RunReal({"-mathml", kMath, "-imagefolder", "images", "-speechstring", Native(c.at + "/out/s.txt")}), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"error: the folder of -speechstring ('" + Native(c.at + "/out") +
                                                "') is " + c.reason + "; nothing is written there"});
    EXPECT_TRUE(Ulvo::Test::NothingWrittenElsewhere(m_folder));
    // The image folder was acceptable, so a missing image shows that the speech path is checked
    // before the image step runs.
    EXPECT_FALSE(m_folder.Exists("images/img.gif"));
  }
}

// Each row names one file as both input and output. The run must exit with 1, say that the path is
// the input file, and leave its text as it was.
TEST_F(OstrevelOutputSafetyTest, AnOutputThatIsAnInputIsRefusedAndTheInputStays) {
  // The image row works through the default type: -imagename e gives e.gif, which is the MathML
  // file. The row with ./m.xml spells the same file in another way, so comparing the two arguments
  // as text would not be enough to catch it.
  const SOverInputCase cases[] = {
      {"the image", "e.gif", {"-mathmlfile", "e.gif", "-imagename", "e"}},
      {"the speech string", "e.txt", {"-mathmlfile", "e.txt", "-speechstring", "e.txt"}},
      {"the log", "m.xml", {"-mathmlfile", "m.xml", "-logfile", "m.xml"}},
      {"the log through another name", "m.xml", {"-mathmlfile", "m.xml", "-logfile", "./m.xml"}},
      {"the saved options", "m.xml", {"-mathmlfile", "m.xml", "-saveoptions", "m.xml"}},
      {"the log over the options file", "o.xml", {"-mathml", kSum, "-readoptions", "o.xml", "-logfile", "o.xml"}},
  };
  for (const SOverInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The input is turned into a std::string so that the text is compared and not the pointers.
    // The options file needs options in it, since that row takes its MathML from the command line.
    const std::string text = std::string(c.input) == "o.xml" ? "<options><dpi>96</dpi></options>" : kSum;
    m_folder.WriteFile(c.input, text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-speechrulesdir", ULVO_SPEECH_RULES_DIR});
    // This is the recording application, whose output steps succeed without writing. The exit code
    // of 1 therefore comes from the code around those steps.
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(m_folder.ReadFile(c.input), text);
    EXPECT_NE(RawErr().find("is the input file"), std::string::npos) << RawErr();
  }
}

TEST_F(OstrevelOutputSafetyTest, RulesThatRunToTheirEndAndSayNothingFindNothingToSpeak) {
  // No rule failed: what the rules made of the expression is its speech, which is empty.
  ASSERT_TRUE(Ulvo::Test::WriteSilentSpeechRules(ULVO_SPEECH_RULES_DIR, Native("silent")));
  // Run is called with real set to true, and not RunReal, because RunReal would add the shipped
  // rules folder to the one named here.
  EXPECT_EQ(Run({"-mathml", "<math><mi>x</mi></math>", "-noimage", "-speechstring", "t.txt", "-speechrulesdir",
                 Native("silent")},
                true),
            0);
  EXPECT_TRUE(HasLine("warning: the expression has nothing to speak; its speech string is empty")) << RawErr();
  EXPECT_FALSE(HasLine("error: no speech text -- the speech rules failed or ran out of time")) << RawErr();
  // An empty speech still makes a file, which holds just the line end.
  EXPECT_EQ(m_folder.ReadFile("t.txt"), "\n");
}

TEST_F(OstrevelOutputSafetyTest, SpeechOfRulesThatStopPartWayIsAFailureAndNoFile) {
  // The rules stop at the plus sign, when the x before it has been spoken.
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, Native("stopping")));
  // The failed speech must fail the run both when it is the only output and when an image is made
  // beside it.
  for (const bool image : {false, true}) {
    SCOPED_TRACE(image ? "beside the image" : "alone");
    std::vector<std::string> args = {"-mathml", kSum, "-speechstring", "t.txt", "-speechrulesdir", Native("stopping")};
    if (image) {
      args.insert(args.end(), {"-imagetype", "png"});
    } else {
      args.push_back("-noimage");
    }
    EXPECT_EQ(Run(args, true), 1);
    EXPECT_TRUE(HasLine("error: no speech text -- the speech rules failed or ran out of time")) << RawErr();
    EXPECT_FALSE(HasLine("generated speechstring file " + Native("t.txt"))) << RawErr();
    // The x that was already spoken must not reach the disk as if it were the whole speech.
    // Neither pass should make the file, so nothing has to be removed between them.
    EXPECT_FALSE(m_folder.Exists("t.txt"));
  }
}

TEST_F(OstrevelOutputSafetyTest, AnExpressionWithNothingToSpeakIsNoFailure) {
  // Blanks of every kind, phantoms and empty tokens: the rules run to their end and say nothing.
  for (const char* math : {"<math/>", "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"> <mrow/> </math>",
                           "<math><mtext> </mtext></math>", "<math><mtext>&#xA0;</mtext></math>",
                           "<math><mtext>&#x2003;&#x2009;</mtext></math>",
                           "<math><mpadded height=\"0\" depth=\"0\"><mphantom><mn>0</mn></mphantom></mpadded></math>",
                           "<math><mphantom><mi>x</mi></mphantom></math>", "<math><mi></mi></math>",
                           "<math><mspace width=\"1em\"/></math>", "<math><mo>&#x2062;</mo></math>"}) {
    SCOPED_TRACE(math);
    // Files of the pass before would satisfy the checks below, so both are removed. On the first
    // pass there is nothing to remove, which remove reports by its result and not as an error.
    std::filesystem::remove(Native("t.txt"));
    std::filesystem::remove(Native("img.png"));
    EXPECT_EQ(RunReal({"-mathml", math, "-imagetype", "png", "-speechstring", "t.txt"}), 0) << RawErr();
    EXPECT_TRUE(HasLine("warning: the expression has nothing to speak; its speech string is empty")) << RawErr();
    EXPECT_FALSE(HasLine("error: no speech text -- the speech rules failed or ran out of time")) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("t.txt"), "\n");
    EXPECT_TRUE(m_folder.Exists("img.png"));
  }
}

// Each output finds a symbolic link to another file under its own name. The run must succeed, put
// a file of its own in place of the link, and leave the link's target alone.
TEST_F(OstrevelOutputSafetyTest, NoOutputIsWrittenThroughALinkInItsPlace) {
  const struct {
    const char* what;
    const char* link;
    std::vector<std::string> args;
  } cases[] = {
      {"the image", "img.png", {"-imagetype", "png"}},
      {"the speech string", "s.txt", {"-noimage", "-speechstring", "s.txt"}},
      {"the saved options", "o.xml", {"-noimage", "-saveoptions", "o.xml"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("target", "keep");
    // create_symlink fails if the name is taken. remove takes away a link itself and not the file
    // it points to.
    std::filesystem::remove(Native(c.link));
    std::filesystem::create_symlink(Native("target"), Native(c.link));
    std::vector<std::string> args = {"-mathml", kSum};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(RunReal(args), 0) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("target"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(Native(c.link)));
    // Together with the two checks before, this shows a new file under the name: the target still
    // says keep, the name is no longer a link, and it holds something else.
    EXPECT_NE(m_folder.ReadFile(c.link), "keep");
  }
  // A log is written where it is opened: a link there is refused, and the log goes to standard
  // error; the run fails, as for any log that cannot be opened.
  std::filesystem::create_symlink(Native("target"), Native("log.txt"));
  EXPECT_EQ(RunReal({"-mathml", kSum, "-noimage", "-logfile", "log.txt"}), 1) << RawErr();
  EXPECT_EQ(m_folder.ReadFile("target"), "keep");
  EXPECT_NE(RawErr().find("error: unable to open log file ('log.txt'): a symbolic link, which is not written through"),
            std::string::npos)
      << RawErr();
}

// A token no image could hold is refused before a node is made for each character: in an
// address space far smaller than those nodes would take, the run still ends with its reason.
TEST_F(OstrevelOutputSafetyTest, ATokenTooLongForAnyImageIsRefusedInLittleMemory) {
  // The limit set below counts reserved address space, not memory in use, and the sanitizers
  // reserve far more than that at the start.
  if (Platform::Testing::kAddressSanitizer || Platform::Testing::kThreadSanitizer)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the bound";
  const std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  m_folder.WriteFile("long.xml", "<math><mi>x</mi><mtext>" + std::string(3'000'000, 'a') + "</mtext></math>");
  // ulimit -v counts in KiB, so 393216 is 384 MiB. For three million characters that is about 134
  // bytes each for the whole process. The limit is set in the shell that std::system starts, so
  // the test process keeps its own.
  const std::string command = "ulimit -v 393216 && cd '" + Native() + "' && '" + program.string() +
                              "' -mathmlfile long.xml -imagetype png 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // The exact code matters: a run that was killed or ran out of memory in some other way would not
  // be expected to end with 1 and the reason looked for below.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(m_folder.ReadFile("err.txt").find("Internal Error: image too large"), std::string::npos)
      << m_folder.ReadFile("err.txt");
  EXPECT_FALSE(m_folder.Exists("img.png"));
}

// More characters than a rule run may make nodes: refused before the speech input is all made,
// with the renderer's reason rather than a failure of the rules.
TEST_F(OstrevelOutputSafetyTest, AnExpressionTooLargeToSpeakIsRefusedBeforeTheRulesRun) {
  // The refusal says the expression's size, its elements as the tree holds them and their
  // characters, beside the bound.
  const struct {
    const char* math;
    const char* size;
  } cases[] = {
      {"<math><mtext>%s</mtext></math>", "4 elements and 1100000 characters"},
      {"<math><mi>x</mi><mo>+</mo><mtext>%s</mtext></math>", "6 elements and 1100002 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.math);
    std::string text = c.math;
    // The 2 is the length of the placeholder, which gives way to 1.1 million letters, above the
    // bound of 1000000 nodes.
    text.replace(text.find("%s"), 2, std::string(1'100'000, 'a'));
    m_folder.WriteFile("long.xml", text);
    // With -noimage no image step can refuse the long token first, so the message is that of the
    // speech.
    EXPECT_EQ(RunReal({"-mathmlfile", "long.xml", "-noimage", "-speechstring", "t.txt"}), 1);
    EXPECT_TRUE(HasLine(std::string("Internal Error: expression too large to speak: ") + c.size +
                        ", whose speech would pass the 1000000 nodes that a speech may take"))
        << RawErr();
    EXPECT_FALSE(HasLine("error: no speech text -- the speech rules failed or ran out of time")) << RawErr();
    EXPECT_FALSE(m_folder.Exists("t.txt"));
  }
}

// The speech debug file is written only when asked for: an ordinary run leaves nothing in the
// temporary folder; ULVO_SPEECH_DEBUG brings the compile log.
TEST_F(OstrevelOutputSafetyTest, TheSpeechDebugFileIsWrittenOnlyWhenAsked) {
  const std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // Each entry is put before the command as it stands: the empty one adds nothing, the other is a
  // shell assignment that holds for this one command.
  for (const char* asked : {"", "ULVO_SPEECH_DEBUG=1 "}) {
    SCOPED_TRACE(asked);
    // The file is looked for under the same name in both passes, so each pass starts without it.
    std::filesystem::remove(Native("speech-debug.txt"));
    // TMPDIR makes the test folder the program's temporary folder, so a debug file turns up where
    // the test can look for it.
    const std::string command = "cd '" + Native() + "' && " + asked + "TMPDIR='" + Native() + "' '" + program.string() +
                                "' -mathml '<math><mi>x</mi></math>' -noimage -speechstring t.txt -speechrulesdir '" +
                                ULVO_SPEECH_RULES_DIR + "' 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << m_folder.ReadFile("err.txt");
    EXPECT_EQ(m_folder.ReadFile("t.txt"), "x \n");
    ASSERT_EQ(m_folder.Exists("speech-debug.txt"), *asked != '\0');
    if (*asked) EXPECT_NE(m_folder.ReadFile("speech-debug.txt").find("compiling rule program (full)"), std::string::npos);
  }
}

// The rules stop at the plus sign with a line in the speech debug file: only a speech that was
// made leaves one.
TEST_F(OstrevelOutputSafetyTest, AnExpressionWhoseImageIsRefusedGetsNoSpeech) {
  const std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, Native("stopping")));
  // One token serves both needs: it begins with the plus sign that stops the rules, and its 300000
  // letters at 600 dpi are too wide for an image. If the speech were tried at all, the rules would
  // reach the plus sign.
  m_folder.WriteFile("long.xml", "<math><mi>+" + std::string(300'000, 'x') + "</mi></math>");
  const std::string command = "cd '" + Native() + "' && TMPDIR='" + Native() + "' '" + program.string() +
                              "' -mathmlfile long.xml -dpi 600 -imagetype png -speechstring t.txt -speechrulesdir '" +
                              Native("stopping") + "' 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(m_folder.ReadFile("err.txt").find("Internal Error: image too large"), std::string::npos)
      << m_folder.ReadFile("err.txt");
  EXPECT_FALSE(m_folder.Exists("t.txt"));
  // The debug file may rightly be missing, since no speech should have begun; it then counts as
  // empty text and the search below finds nothing.
  const std::string debug = m_folder.Exists("speech-debug.txt") ? m_folder.ReadFile("speech-debug.txt") : "";
  EXPECT_EQ(debug.find("aborted"), std::string::npos) << debug.substr(0, 2000);
}

// The fonts are set up once per process: a fresh one meets the font files.
TEST_F(OstrevelOutputSafetyTest, ABinaryFontFileIsWarnedOfAndPassedOver) {
  const std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // The length is given because the text holds zero bytes: without it the string would end after
  // the first 8 of its 16 bytes.
  m_folder.WriteFile("fonts.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  for (const char* option : {"-fontinfo", "-fontconfig"}) {
    SCOPED_TRACE(option);
    const std::string command = "cd '" + Native() + "' && '" + program.string() + "' -mathml '" + kSum + "' " + option +
                                " fonts.bin -imagetype png 2>err.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << m_folder.ReadFile("err.txt");
    // option + 1 skips the dash, so -fontinfo is named as fontinfo in the expected message.
    EXPECT_NE(m_folder.ReadFile("err.txt").find("warning: the " + std::string(option + 1) +
                                                " file ('fonts.bin') can not be read (it holds binary data, not "
                                                "text); the fonts are set up without it"),
              std::string::npos)
        << m_folder.ReadFile("err.txt");
    EXPECT_TRUE(m_folder.Exists("img.png"));
  }
}

// The built program, run as a child in a clean environment, as a pipeline would run it.
TEST_F(OstrevelOutputSafetyTest, AHomeFolderThatDoesNotExistIsNotMade) {
  const std::filesystem::path program = Platform::Testing::BuiltProgram("Ostrevel");
  if (program.empty()) GTEST_SKIP() << "no built program";
  // The variables that could name other cache or settings folders are taken out of the
  // environment, which leaves HOME to decide. There is no cd here: the child inherits the working
  // folder that the fixture has set, so img.txt lands in m_folder.
  const std::string command = "env -u ULVO_CACHE_DIR -u ULVO_REGISTRY_DIR -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME='" +
                              Native("gone") + "' '" + program.string() +
                              "' -mathml '<math><mi>x</mi></math>' -speechstring 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(m_folder.Exists("gone"));
  EXPECT_TRUE(m_folder.Exists("img.txt"));
}

// Each row makes the write fail for a reason known beforehand, and the message must hold the full
// path and the system's own text for that error.
TEST_F(OstrevelOutputSafetyTest, AnImageThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  // A plain file used as a folder in a path gives ENOTDIR.
  m_folder.WriteFile("blocked", "x");
  // 300 characters are more than the 255 bytes that common file systems allow for one name, so
  // creating the file gives ENAMETOOLONG.
  const std::string tooLong(300, 'n');
  const struct {
    std::vector<std::string> args;
    std::string file;
    int error;
  } cases[] = {
      {{"-imagefolder", "blocked/x", "-imagetype", "png"}, Native("blocked/x/img.png"), ENOTDIR},
      {{"-imagefolder", "blocked/x", "-imagetype", "eps"}, Native("blocked/x/img.eps"), ENOTDIR},
      {{"-imagename", tooLong, "-imagetype", "gif"}, Native(tooLong + ".gif"), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    // The path with the long name is cut to 80 characters to keep the trace readable.
    SCOPED_TRACE(c.file.substr(0, 80));
    std::vector<std::string> args = {"-mathml", kSum};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(RunReal(args), 1);
    const std::string line = "error generating image: could not write the image file '" + c.file +
                             "': " + std::strerror(c.error);
    EXPECT_TRUE(HasLine(line)) << RawErr();
    // The failure is told once, and no line claims that an image was generated.
    EXPECT_EQ(Lines().size(), 1u) << RawErr();
  }
  EXPECT_EQ(RunReal({"-mathml", kSum, "-noimage", "-speechstring", "blocked/s.txt"}), 1);
  EXPECT_TRUE(HasLine("could not write speeschstring file: " + Native("blocked/s.txt") + " (" + std::strerror(ENOTDIR) +
                      ")"))
      << RawErr();
}

TEST_F(OstrevelOutputSafetyTest, ALogThatCannotBeWrittenOrOpenedFailsTheRunAndItsLinesGoToStandardError) {
  // The run goes on, but the log it lost fails it.
  EXPECT_EQ(Run({"-mathml", kSum, "-logfile", "/dev/full", "-verbosity", "debug"}), 1);
  const std::vector<std::string> lines = Lines();
  // This must be an ASSERT, since the next lines index into the vector.
  ASSERT_GE(lines.size(), 3u) << RawErr();
  EXPECT_EQ(lines[0], "error: could not write to the log file ('/dev/full'); this and later messages go to standard error");
  // The heading of the log was written before the failure was known, and it still has to appear on
  // standard error.
  EXPECT_NE(lines[1].find("*log for Kelvaro Ostrevel*"), std::string::npos) << RawErr();
  EXPECT_TRUE(HasLine("generated image file " + Native("img.gif"))) << RawErr();
  // The search starts at 1 to step over the message at the very beginning, so it finds a second
  // one if the failure is reported again.
  EXPECT_EQ(RawErr().find("error: could not write", 1), std::string::npos) << RawErr();
  m_folder.MakeFolder("logdir");
  EXPECT_EQ(Run({"-mathml", kSum, "-logfile", "logdir"}), 1);
  // The image line shows that the run went on after the log was refused, although its exit code is
  // 1.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"error: unable to open log file ('logdir'): a folder",
                                                "generated image file " + Native("img.gif")}));
}

TEST_F(OstrevelOutputSafetyTest, APipeOrADeviceIsNeverReadAsAnInputFile) {
  // Nobody writes to this pipe, so a plain open for reading would wait without end; a program that
  // tried it would hang the test.
  ASSERT_EQ(::mkfifo(Native("pipe").c_str(), 0600), 0);
  EXPECT_EQ(RunReal({"-mathmlfile", "pipe"}), 1);
  // /dev/zero never comes to an end, so reading it whole would not finish.
  EXPECT_EQ(RunReal({"-mathmlfile", "/dev/zero"}), 1);
  // Sparse: the size is there without the bytes.
  m_folder.WriteFile("huge.xml", "<math>");
  // 1 << 30 bytes is 1 GiB; the file begins like MathML, so its size is what sets it apart.
  std::filesystem::resize_file(Native("huge.xml"), uint64_t{1} << 30);
  EXPECT_EQ(RunReal({"-mathmlfile", "huge.xml"}), 1);
  for (const char* option : {"-readoptions", "-opdict", "-fontconfig"}) {
    SCOPED_TRACE(option);
    // Options that cannot be read fail the run; the other files are warned of.
    const int status = std::string(option) == "-readoptions" ? 1 : 0;
    // The image names p and z keep the outputs of the two runs apart.
    EXPECT_EQ(RunReal({"-mathml", kSum, option, "pipe", "-imagename", "p"}), status) << RawErr();
    EXPECT_EQ(RunReal({"-mathml", kSum, option, "/dev/zero", "-imagename", "z"}), status) << RawErr();
  }
}

TEST_F(OstrevelOutputSafetyTest, AnOperatorDictionaryBeyondItsBoundIsNamedAndNotRead) {
  // Sparse: the size is there without the bytes.
  m_folder.WriteFile("big.txt", "+, 100, 100\n");
  // 5 << 20 is 5242880 bytes, above the bound of 4 MiB, which is 4194304. The first line is a
  // proper entry, so the content gives no cause for passing the file over.
  std::filesystem::resize_file(Native("big.txt"), uint64_t{5} << 20);
  EXPECT_EQ(RunReal({"-mathml", kSum, "-opdict", "big.txt", "-imagetype", "png"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("warning: the opdict file ('big.txt') is larger than 4 MiB; it is not read")) << RawErr();
  EXPECT_EQ(RunReal({"-mathml", kSum, "-opdict", "/dev/null", "-imagetype", "png"}), 0) << RawErr();
  // /dev/null is not read either, but it is not too large, so the message about size must not
  // appear for it.
  EXPECT_EQ(RawErr().find("larger than"), std::string::npos) << RawErr();
}

// A dictionary that cannot be read costs a warning and not the run: the exit code stays 0 and the
// built-in dictionary is used. The reason in brackets tells a missing file from one that is no
// regular file.
TEST_F(OstrevelOutputSafetyTest, AnOperatorDictionaryThatCannotBeReadIsWarnedOf) {
  EXPECT_EQ(RunReal({"-mathml", kSum, "-opdict", "missing.txt", "-imagetype", "png"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("warning: the opdict file ('missing.txt') can not be read (no such file); the built-in operator "
                      "dictionary is used"))
      << RawErr();
  EXPECT_EQ(RunReal({"-mathml", kSum, "-opdict", "/dev/null", "-imagetype", "png"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("warning: the opdict file ('/dev/null') can not be read (not a regular file); the built-in "
                      "operator dictionary is used"))
      << RawErr();
}

}  // namespace
}  // namespace OstrevelTest
