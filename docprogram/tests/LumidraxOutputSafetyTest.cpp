// Tests of what a run of the document program may never do: write over one of its own input
// files, whatever name or link leads there, or report a run that lost an element as success.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/tests/SharedImageFolderCases.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "speech/services/RendererSpeechServices.h"
#include "speech/tests/SilentSpeechRules.h"

namespace {

using LumidraxTest::CProgramTest;

// One math element, so a run over it numbers its only image 1: doc.xml gives doc1.gif, and without
// -outputdoc the result goes to doc_out.xml.
const char* const kDocument = "<doc><p><math><mn>1</mn></math></p></doc>";
// Here the clash with the input is not on the command line; it shows only once the options file
// has been read.
const char* const kOptionsNamingTheLog = "<options><logfile>doc.xml</logfile></options>";

// The tests mix bare names such as "doc_out.xml" with names made by m_folder.Native, so they rely
// on the test folder being the current directory during a test.
class LumidraxOutputSafetyTest : public CProgramTest {
 protected:
  LumidraxOutputSafetyTest() {
    // The font list is reached through a global function and outlives a single test, so it is
    // filled only when it is not usable yet.
    if (!Ulvo::GetSystemFontList().IsUsable()) Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
  }
};

// One run in which something to be written lands on something that is read. The clash can come
// from args alone, from the options file or from a link; a null pointer leaves that part of the
// set-up out.
struct SOverInputCase {
  const char* what;
  std::vector<std::string> args;
  const char* optionsFile;  // o.xml, when not null
  const char* link;         // a link to doc.xml of this name, when not null
  const char* input;        // the file that must stay as it was
};

// Each case must end with status 1, leave the named input byte for byte as it was, and say why.
// The last case reaches doc.xml through the image name: folder ".", name "doc", number 1 and type
// gif make doc1.gif, which is a link to doc.xml.
TEST_F(LumidraxOutputSafetyTest, AnOutputThatIsAnInputIsRefusedAndTheInputStays) {
  const SOverInputCase cases[] = {
      {"the log", {"-inputdoc", "doc.xml", "-logfile", "doc.xml"}, nullptr, nullptr, "doc.xml"},
      {"the log an options file names", {"-inputdoc", "doc.xml", "-readoptions", "o.xml"}, kOptionsNamingTheLog,
       nullptr, "doc.xml"},
      {"the log over the options file", {"-inputdoc", "doc.xml", "-logfile", "o.xml", "-readoptions", "o.xml"},
       "<options><dpi>96</dpi></options>", nullptr, "o.xml"},
      {"the saved options", {"-inputdoc", "doc.xml", "-saveoptions", "doc.xml"}, nullptr, nullptr, "doc.xml"},
      {"the output under another name", {"-inputdoc", "doc.xml", "-outputdoc", "./doc.xml"}, nullptr, nullptr,
       "doc.xml"},
      {"the output through a link", {"-inputdoc", "doc.xml"}, nullptr, "doc_out.xml", "doc.xml"},
      {"an image", {"-inputdoc", "doc.xml", "-imagefolder", ".", "-imagename", "doc", "-imagetype", "gif"}, nullptr,
       "doc1.gif", "doc.xml"},
  };
  for (const SOverInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Links of an earlier case must go first. create_symlink throws when the name exists, and a
    // doc_out.xml still leading to doc.xml would get the image case refused for its output
    // document instead of its image. remove takes away the link itself, not the file it leads to.
    std::filesystem::remove("doc_out.xml");
    std::filesystem::remove("doc1.gif");
    m_folder.WriteFile("doc.xml", kDocument);
    if (c.optionsFile) m_folder.WriteFile("o.xml", c.optionsFile);
    // The target is a relative name, which is resolved from the folder the link lies in, so it
    // leads to the doc.xml beside it.
    if (c.link) std::filesystem::create_symlink("doc.xml", c.link);
    // Read after the set-up has written its files, since the guarded file is o.xml in one case and
    // doc.xml in the others.
    const std::string before = m_folder.ReadFile(c.input);
    EXPECT_EQ(Run(c.args), 1);
    EXPECT_EQ(m_folder.ReadFile(c.input), before);
    // Status 1 alone could come from another failure; the text shows that the run stopped because
    // the output is an input.
    EXPECT_NE(Messages().find("is the input file"), std::string::npos) << Messages();
  }
}

// A link at an output's name that leads to some other file is no reason to refuse the run: the
// link is replaced by a new file and its target is left alone. This differs from a link to an
// input, which stops the run, and from a link at the log's name, tested at the end.
TEST_F(LumidraxOutputSafetyTest, NoOutputIsWrittenThroughALinkInItsPlace) {
  const struct {
    const char* what;
    const char* link;
    std::vector<std::string> args;
  } cases[] = {
      {"the output document", "out.xml", {"-outputdoc", "out.xml"}},
      {"the saved options", "o.xml", {"-saveoptions", "o.xml"}},
      {"an image", "images/doc1.gif", {"-imagefolder", "images"}},
  };
  // The folder has to be there before the run, because the image case puts its link inside it.
  std::filesystem::create_directory(m_folder.Native("images"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("target", "keep");
    m_folder.WriteFile("doc.xml", kDocument);
    std::filesystem::remove(m_folder.Native(c.link));
    // Both ends go through Native. A bare "target" in the link images/doc1.gif would be looked up
    // as images/target and miss the file.
    std::filesystem::create_symlink(m_folder.Native("target"), m_folder.Native(c.link));
    std::vector<std::string> args = {"-inputdoc", "doc.xml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 0) << Messages();
    EXPECT_EQ(m_folder.ReadFile("target"), "keep");
    // is_symlink looks at the name itself without following it, so false means that the link is
    // gone from there and not merely that its target is a plain file.
    EXPECT_FALSE(std::filesystem::is_symlink(m_folder.Native(c.link)));
    EXPECT_NE(m_folder.ReadFile(c.link), "keep");
  }
  // A log is written where it is opened: a link there is refused, and the log goes to standard
  // error; the run fails, as for any log that cannot be opened.
  std::filesystem::create_symlink(m_folder.Native("target"), m_folder.Native("log.txt"));
  // doc.xml is still there from the last case above, so the log is the one thing that can fail
  // this run.
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-logfile", "log.txt"}), 1) << Messages();
  EXPECT_EQ(m_folder.ReadFile("target"), "keep");
  EXPECT_NE(Messages().find("error: unable to open log file ('log.txt'): a symbolic link, which is not written through"),
            std::string::npos)
      << Messages();
}

// A case with an empty reason must be accepted and get its image; any other must be refused with
// that reason. When c.at is set, the folder is passed as -imagefolder; otherwise the document is
// put in the parent of c.folder and the run finds the image folder by its default name.
TEST_F(LumidraxOutputSafetyTest, AnImageFolderThatAnotherUserMayHavePutThereTakesNoImage) {
  for (const Ulvo::Test::SSharedImageFolderCase& c : Ulvo::Test::SharedImageFolderCases(m_folder)) {
    SCOPED_TRACE(c.what);
    Ulvo::Test::MakeSharedImageFolder(m_folder, c);
    // The images' folder below the output's, as a page's images go.
    const std::string folder = c.folder.substr(0, c.folder.rfind('/'));
    const bool refused = !c.reason.empty();
    const bool above = !c.at.empty();
    if (!above) m_folder.WriteFile(folder + "/doc.xml", kDocument);
    m_folder.WriteFile("doc.xml", kDocument);
    // Results of the case before are removed, or the check that a refused run wrote no output
    // document would see an old one.
    std::filesystem::remove(m_folder.Native(folder + "/doc_out.xml"));
    std::filesystem::remove(m_folder.Native("doc_out.xml"));
    EXPECT_EQ(Run(above ? std::vector<std::string>{"-inputdoc", "doc.xml", "-imagefolder", c.folder}
                        : std::vector<std::string>{"-inputdoc", folder + "/doc.xml"}),
              refused ? 1 : 0)
        << Messages();
    if (refused) {
      // The whole text is compared, not searched: a refused run gives this one error and no count
      // of processed equations, so it stopped before the elements.
      EXPECT_EQ(Messages(), "error: the image folder ('" + c.folder + "') is " + c.reason + "; nothing is written into it\n\n");
      EXPECT_TRUE(Ulvo::Test::NothingWrittenElsewhere(m_folder));
      EXPECT_FALSE(m_folder.Exists(above ? "doc_out.xml" : folder + "/doc_out.xml"));
    } else {
      EXPECT_TRUE(m_folder.Exists(c.folder + "/doc1.gif"));
    }
  }
}

// The output document is refused as an image folder is, before anything is written.
TEST_F(LumidraxOutputSafetyTest, AnOutputReachedThroughAnotherUsersLinkIsRefused) {
  for (const Ulvo::Test::SSharedImageFolderCase& c : Ulvo::Test::SharedImageFolderCases(m_folder)) {
    // Without c.at there is no folder to put the output below, and without a reason there is no
    // refusal to expect.
    if (c.at.empty() || c.reason.empty()) continue;
    SCOPED_TRACE(c.what);
    Ulvo::Test::MakeSharedImageFolder(m_folder, c);
    m_folder.WriteFile("doc.xml", kDocument);
    // The image folder is a harmless one, so the refusal can come only from the folder of
    // -outputdoc. That "images" does not exist afterwards shows that the output is checked before
    // the image folder is made.
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-outputdoc", c.at + "/out/o.xml", "-imagefolder", "images"}), 1);
    EXPECT_EQ(Messages(),
              "error: the folder of -outputdoc ('" + c.at + "/out') is " + c.reason + "; nothing is written there\n\n");
    EXPECT_TRUE(Ulvo::Test::NothingWrittenElsewhere(m_folder));
    EXPECT_FALSE(m_folder.Exists("images"));
  }
}

// The built program, run as a child in a clean environment, as a pipeline would run it.
TEST_F(LumidraxOutputSafetyTest, AHomeFolderThatDoesNotExistIsNotMade) {
  // /proc/self/exe leads to the running test binary, so the program is found from there and not
  // from the current directory, which is the test folder.
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../bin/Tavenor";
  // A build of the tests alone has no program to start, so the test is skipped and does not fail.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "no built program at " << program;
  m_folder.WriteFile("doc.xml", kDocument);
  // The variables that could name a cache or settings folder are taken out, which leaves HOME to
  // decide, and HOME names a folder that does not exist. The single quotes keep blanks in the
  // paths together. The child inherits the current directory, so the bare doc.xml is found.
  const std::string command = "env -u ULVO_CACHE_DIR -u ULVO_REGISTRY_DIR -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME='" +
                              m_folder.Native("gone") + "' '" + program.string() +
                              "' -inputdoc doc.xml -alttext true 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(m_folder.Exists("gone"));
  // The "1" of the document was spoken, followed by a blank: the run does its work without a home
  // folder and does not just exit early with status 0.
  EXPECT_NE(m_folder.ReadFile("doc_out.xml").find("alttext=\"1 \""), std::string::npos) << m_folder.ReadFile("doc_out.xml");
}

// A rule failure costs the run its success: status 1, the element counted as encountered but not
// as processed, and no alttext attribute at all. The absent attribute sets it apart from an
// element with nothing to speak, which gets an empty one.
TEST_F(LumidraxOutputSafetyTest, AnElementWhoseSpeechTheRulesCouldNotMakeFails) {
  RegisterRendererSpeechServices();
  // An assertion, because without these rules the run below would fail for another reason and
  // prove nothing.
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, m_folder.Native("stopping")));
  // Long enough that the message must shorten it.
  std::string row;
  // Each cell is 41 characters, so the row is 8200 characters long, well over the 1000 that the
  // messages may take below. The plus sign in the cells is where these rules stop.
  for (int i = 0; i < 200; ++i) row += "<mtd><mi>x</mi><mo>+</mo><mn>1</mn></mtd>";
  m_folder.WriteFile("doc.xml", "<doc><p><math><mtable><mtr>" + row + "</mtr></mtable></math></p></doc>");
  // With -altimg false no image attribute is asked for, so the status speaks for the speech alone.
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false", "-alttext", "true", "-speechrulesdir",
                 m_folder.Native("stopping")}),
            1);
  EXPECT_NE(Messages().find("error: no speech text for MathML (the speech rules failed or ran out of time): "
                            "math element 1, line 1: <math><mtable><mtr><mtd>"),
            std::string::npos)
      << Messages();
  EXPECT_LT(Messages().size(), 1000u);
  EXPECT_NE(Messages().find("Successfully processed 0 equations out of 1"), std::string::npos) << Messages();
  EXPECT_EQ(m_folder.ReadFile("doc_out.xml").find("alttext"), std::string::npos);
}

// The limit is met before the rules run: 1100000 characters would pass 1000000 nodes, and the
// message gives that reason in place of the general one about failed rules. The small second
// element is still converted, so the count is 1 of 2, while the run as a whole fails.
TEST_F(LumidraxOutputSafetyTest, AnElementTooLargeToSpeakIsRefusedWithTheRenderersReason) {
  RegisterRendererSpeechServices();
  // More characters than a rule run may make nodes.
  m_folder.WriteFile("doc.xml", "<doc><p><math><mtext>" + std::string(1'100'000, 'a') +
                                    "</mtext></math></p><p><math><mi>y</mi></math></p></doc>");
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false", "-alttext", "true", "-speechrulesdir",
                 ULVO_SPEECH_RULES_DIR}),
            1);
  EXPECT_NE(Messages().find("error: no speech text for MathML (expression too large to speak: 4 elements and 1100000 "
                            "characters, whose speech would pass the 1000000 nodes that a speech may take): "
                            "math element 1, line 1: <math><mtext>aaa"),
            std::string::npos)
      << Messages().substr(0, 1000);
  // The two reasons exclude each other; a refusal for size must not also be reported as a failure
  // of the rules.
  EXPECT_EQ(Messages().find("the speech rules failed"), std::string::npos) << Messages().substr(0, 1000);
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 2"), std::string::npos) << Messages().substr(0, 1000);
  EXPECT_NE(m_folder.ReadFile("doc_out.xml").find("<math alttext=\"y \"><mi>y</mi></math>"), std::string::npos);
  EXPECT_EQ(m_folder.ReadFile("doc_out.xml").find("<math alttext=\"a"), std::string::npos);
}

// Speech that exists only in part is worse than none, as a listener could not tell that the rest
// is lost. So the text made before the stop is dropped, and the next element must be spoken as if
// nothing had happened.
TEST_F(LumidraxOutputSafetyTest, AnElementWhoseRulesStopPartWayGetsNoAlttext) {
  RegisterRendererSpeechServices();
  // The rules stop at the plus sign, when the x before it has been spoken.
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, m_folder.Native("stopping")));
  // The second element has no plus sign, so the same rules carry it to its end.
  m_folder.WriteFile("doc.xml", "<doc><p><math><mi>x</mi><mo>+</mo><mn>1</mn></math></p><p><math><mi>y</mi></math></p></doc>");
  (void)Run({"-inputdoc", "doc.xml", "-altimg", "false", "-alttext", "true", "-speechrulesdir",
             m_folder.Native("stopping")});
  EXPECT_NE(Messages().find("error: no speech text for MathML (the speech rules failed or ran out of time): "
                            "math element 1, line 1: <math><mi>x</mi><mo>+</mo>"),
            std::string::npos)
      << Messages();
  EXPECT_NE(Messages().find("Successfully processed 1 equations out of 2"), std::string::npos) << Messages();
  const std::string written = m_folder.ReadFile("doc_out.xml");
  // Looks for the start of a value, so "x " and any longer piece of the first element's speech
  // would both be caught.
  EXPECT_EQ(written.find("alttext=\"x"), std::string::npos) << written;
  EXPECT_NE(written.find("<math alttext=\"y \"><mi>y</mi></math>"), std::string::npos) << written;
}

// The element has both an image and speech to make, and the failure of one must undo the whole
// element. The test holds whichever of the two is made first.
TEST_F(LumidraxOutputSafetyTest, AnElementWhoseSpeechFailsLeavesNoImageBehind) {
  RegisterRendererSpeechServices();
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, m_folder.Native("stopping")));
  m_folder.WriteFile("doc.xml", "<doc><p><math><mi>x</mi><mo>+</mo><mn>1</mn></math></p></doc>");
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-imagetype", "png", "-alttext", "true", "-speechrulesdir",
                 m_folder.Native("stopping")}),
            1);
  EXPECT_NE(Messages().find("Successfully processed 0 equations out of 1"), std::string::npos) << Messages();
  // The only element failed, so it is copied with neither altimg nor alttext, and the output
  // equals the input byte for byte.
  EXPECT_EQ(m_folder.ReadFile("doc_out.xml"), m_folder.ReadFile("doc.xml"));
  EXPECT_FALSE(m_folder.Exists("_images/doc1.png"));
}

// Blanks of every kind, phantoms and empty tokens: the rules run to their end and say nothing.
const char* const kNothingToSpeak[] = {
    "<math></math>",
    "<math><mtext> </mtext></math>",
    "<math><mtext>&#xA0;</mtext></math>",
    "<math><mtext>&#x2003;&#x2009;</mtext></math>",
    "<math><mpadded height=\"0\" depth=\"0\"><mphantom><mn>0</mn></mphantom></mpadded></math>",
    "<math><mphantom><mi>x</mi></mphantom></math>",
    "<math><mi></mi></math>",
    "<math><mspace width=\"1em\"/></math>",
    "<math><mo>&#x2062;</mo></math>",
};

// Silence here is a result and not a failure: status 0, a warning, both elements counted, and
// alttext="" written.
TEST_F(LumidraxOutputSafetyTest, AnElementWithNothingToSpeakIsConvertedWithAnEmptyAlttext) {
  RegisterRendererSpeechServices();
  for (const char* blank : kNothingToSpeak) {
    SCOPED_TRACE(blank);
    // The blank element comes first, so it is math element 1 in the warning and its image is
    // doc1.png; the x after it is an ordinary element that does speak.
    m_folder.WriteFile("doc.xml", std::string("<doc><p>") + blank + "</p><p><math><mi>x</mi></math></p></doc>");
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-imagetype", "png", "-alttext", "true", "-speechrulesdir",
                   ULVO_SPEECH_RULES_DIR}),
              0)
        << Messages();
    EXPECT_NE(Messages().find("warning: the MathML has nothing to speak; its alttext is empty: "
                              "math element 1, line 1: <math"),
              std::string::npos)
        << Messages();
    EXPECT_NE(Messages().find("Successfully processed 2 equations out of 2"), std::string::npos) << Messages();
    EXPECT_NE(m_folder.ReadFile("doc_out.xml").find("<math altimg=\"_images/doc1.png\""), std::string::npos)
        << m_folder.ReadFile("doc_out.xml");
    // An empty attribute, not a missing one: a missing alttext is what an element with failed
    // speech has.
    EXPECT_NE(m_folder.ReadFile("doc_out.xml").find("alttext=\"\""), std::string::npos)
        << m_folder.ReadFile("doc_out.xml");
    EXPECT_TRUE(m_folder.Exists("_images/doc1.png"));
  }
}

// The markup is some 20000 characters (2000 times the 10 of <mi>x</mi>), yet the whole text of the
// run must stay below 1000. The excerpt therefore keeps the start of the element and its number
// and line, which are enough to find it.
TEST_F(LumidraxOutputSafetyTest, AFailedElementIsNamedByAShortExcerptOfItsMarkup) {
  std::string math = "<math><mrow>";
  for (int i = 0; i < 2000; ++i) math += "<mi>x</mi>";
  // A plain file where a folder is needed, so that creating blocked/images/doc1.gif fails with
  // ENOTDIR.
  m_folder.WriteFile("blocked", "x");
  m_folder.WriteFile("doc.xml", "<doc><p>" + math + "</mrow></math></p></doc>");
  EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-imagefolder", "blocked/images"}), 1);
  // The system's own wording is taken from strerror, since it differs between platforms.
  EXPECT_NE(Messages().find(std::string("error: Unable to create GIF for MathML: could not write 'blocked/images/doc1.gif': ") +
                            std::strerror(ENOTDIR) + "\nmath element 1, line 1: <math><mrow><mi>x</mi>"),
            std::string::npos)
      << Messages();
  EXPECT_LT(Messages().size(), 1000u) << Messages();
}

// Opening a pipe that has no writer would block, and /dev/zero has no end, so reading either as a
// document would hang. That each run comes back with status 1 is the heart of the test.
TEST_F(LumidraxOutputSafetyTest, APipeOrADeviceIsNeverReadAsTheInputDocument) {
  ASSERT_EQ(::mkfifo(m_folder.Native("pipe.xml").c_str(), 0600), 0);
  EXPECT_EQ(Run({"-inputdoc", "pipe.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not parse the inputdoc file ('pipe.xml'): "), std::string::npos) << Messages();
  // The output is named because the default name lies beside the input, which here would be in
  // /dev.
  EXPECT_EQ(Run({"-inputdoc", "/dev/zero", "-outputdoc", "zero.xml"}), 1);
  EXPECT_FALSE(m_folder.Exists("zero.xml"));
}

}  // namespace
