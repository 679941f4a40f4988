// Tests of the equation program's command line: messages and exit codes of whole runs, the
// argument readers, where the image and speech-string files go, and where the MathML comes from.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include "framework/app/ArgList.h"
#include "framework/app/Global.h"
#include "renderer/equation/RendererClient.h"

namespace OstrevelTest {
namespace {

// Adds nothing to CProgramTest; it gives the whole-run tests a suite name of their own.
class OstrevelCommandLineTest : public CProgramTest {};

TEST_F(OstrevelCommandLineTest, RunsEndWithTheirMessagesAndExitCodes) {
  // One run: its arguments, the exit code and the lines that have to be among its messages.
  // Further messages do not fail a case, so a row lists just those that matter to it.
  struct SCase {
    std::vector<std::string> args;
    int code;
    std::vector<std::string> lines;
  } const cases[] = {
      {{"-VERBOSITY", "debug"}, 1, {"error: expected argument to option -verbosity"}},
      {{"-verbosity"}, 1, {"error: expected argument to option -verbosity"}},
      {{"-verbosity", "loud"}, 1, {"error: \"mute\", \"normal\" and \"debug\" are the only valid values for option -verbosity"}},
      {{"-readoptions", "-noimage"}, 1, {"error: expected argument to option -readoptions"}},
      {{"-logfile"}, 1, {"error: expected argument for option -logfile"}},
      {{"-noimage", "-fontinfo"}, 1, {"error: expected argument for option -fontinfo"}},
      {{"-fontencodingsdir", "-noimage"}, 1, {"error: expected argument for option -fontencodingsdir"}},
      {{"-dpi", "-5", "-mathml", kMath}, 1, {"error: expected argument to option -dpi"}},
      {{"/dpi", "-5"}, 1, {"error: expected argument to option /dpi"}},
      {{"-mathml"}, 1, {"error: expected argument to option -mathml"}},
      {{"-opdict", "-noimage"}, 1, {"error: expected argument to option -opdict", "error: expected filename argument for option -opdict"}},
      {{"-scriptsatsameheight", "yes"}, 1, {"error: \"true\" or \"false\" are the only valid values for option -scriptsatsameheight"}},
      {{"-mathml", "<mi>x</mi>"}, 1, {"error: nonexistent file or missing math tag"}},
      {{"-noimage"}, 1, {"error: no MathML source file or equation found...", "use -mathmlfile to specify a filename or -mathml to specify an equation"}},
      {{"stray", "/usr/share"}, 1, {"warning: ignoring unrecognized option stray (--help lists the options)", "warning: ignoring unrecognized option /usr/share (--help lists the options)"}},
      {{"-noimage", "-mathml", kMath, "-imagetype", "PNG"}, 0, {"warning: encountered invalid imagetype argument. generating image as a gif file."}},
      {{"-noimage", "-mathml", kMath, "-imagetype", "eps", "-imagetype", "jpg"}, 0, {"warning: encountered invalid imagetype argument. generating image as a eps file."}},
      {{"-noimage", "-mathml", kMath, "-fg", "transparent"}, 0, {"warning: encountered invalid fg argument. Using default value of black instead."}},
      {{"-noimage", "-mathml", kMath, "-bg", "nocolour"}, 0, {"warning: encountered invalid bg argument. Using default value of white instead."}},
      {{"-noimage", "-mathml", kMath, "-pointsize", "0"}, 0, {"warning: encountered invalid pointsize argument. Using default value of 12 instead."}},
      {{"-noimage", "-mathml", kMath, "-dpi", " -5"}, 0, {"warning: encountered invalid dpi argument. Using default value of 96 instead."}},
      {{"-noimage", "-mathml", kMath, "-dpi", "1e3"}, 0, {"warning: encountered invalid dpi argument. Using default value of 96 instead."}},
      {{"-noimage", "-mathml", kMath, "-dpi", "72abc"}, 0, {"warning: encountered invalid dpi argument. Using default value of 96 instead."}},
      {{"-noimage", "-mathml", kMath, "-useantialias", "sometimes"}, 0, {"warning: encountered invalid useantialias argument. Using default value of automatic instead."}},
      {{"-noimage", "-mathml", kMath, "-imagename", "a:b"}, 0, {"A file name cannot contain any of the following characters:", " \\ / : * ? \" < > | ", "Will use default \"img\""}},
      {{"-speechstring", "-speechrulesdir", "nosuchdir", "-mathml", kMath}, 1, {"Error:  speech rules dir 'nosuchdir' does not exist"}},
  };
  for (const SCase& c : cases) {
    // Names the arguments in a failure, since the rows share the same checks.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.code) << RawErr();
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(line)) << line << "\nin:\n" << RawErr();
    // A run that stops at the command line or before its outputs writes nothing.
    EXPECT_FALSE(StepCalls().imageCalled);
  }
}

TEST_F(OstrevelCommandLineTest, AcceptedValuesReachTheImageStepAndTheDebugDump) {
  // Values are given in mixed case and one option with a slash, to show that both forms are
  // accepted and that the text passes on as typed.
  ASSERT_EQ(Run({"-verbosity", "DEBUG", "-mathml", kMath, "-bg", "transparent", "-fg", "#102030", "-pointsize", "14.5",
                 "-dpi", "0", "-useantialias", "TRUE", "-breakwidth", "5cm", "-opdict", "/abs/ops.txt",
                 "-scriptsatsameheight", "True", "-imagetype", "png", "/tts", "ssml"}),
            0)
      << RawErr();
  const SStepCalls& calls = StepCalls();
  ASSERT_TRUE(calls.imageCalled);
  EXPECT_EQ(calls.mathML, u"<math><mi>x</mi></math>");
  // The number the image step receives for png.
  EXPECT_EQ(calls.format, 2);
  EXPECT_EQ(calls.pointSize, 14.5);
  // Zero is accepted and handed on unchanged with a warning, unlike \" -5\", which is refused in
  // favour of the default 96.
  EXPECT_EQ(calls.dpi, 0);
  EXPECT_TRUE(HasLine("warning: a dpi argument of 0 stands for the screen's resolution; the image is made at that"))
      << RawErr();
  EXPECT_EQ(calls.antialias, "TRUE");
  EXPECT_EQ(calls.breakWidth, "5cm");
  EXPECT_EQ(calls.background, "transparent");
  EXPECT_EQ(calls.foreground, "#102030");
  // No -basefont was given, so this is the default.
  EXPECT_EQ(calls.baseFont, "Times New Roman");
  EXPECT_EQ(calls.opDict, "/abs/ops.txt");
  EXPECT_TRUE(calls.scriptsAtSameHeight);
  // The -tts option alone asks for no speech; that takes -speechstring.
  EXPECT_FALSE(calls.speechCalled);
  EXPECT_EQ(DumpLine("verbosity"), "verbosity = DEBUG");
  // The dump shows two decimals, and 14.50 has a second blank in front of it.
  EXPECT_EQ(DumpLine("pointsize"), "pointsize =  14.50");
  EXPECT_EQ(DumpLine("tts"), "tts = ssml");
  EXPECT_EQ(DumpLine("mathml"), std::string("mathml = ") + kMath);
}

TEST_F(OstrevelCommandLineTest, ARejectedValueKeepsTheEarlierOne) {
  // The blank in \" -1e3x\" and \" -1\" keeps the dash from being the first character, which would
  // make the value count as missing and end the run. They get as far as the range check and are
  // refused there, so 9 and 120 stay.
  ASSERT_EQ(Run({"-mathml", kMath, "-pointsize", "9", "-pointsize", " -1e3x", "-pointsize", "abc", "-dpi", "120",
                 "-dpi", " -1"}),
            0);
  EXPECT_EQ(StepCalls().pointSize, 9);
  EXPECT_EQ(StepCalls().dpi, 120);
}

TEST_F(OstrevelCommandLineTest, TheDefaultAndSubstitutedBaseFontsPass) {
  for (const char* face : {"Times New Roman", "liberation serif", "DejaVu Sans"}) {
    SCOPED_TRACE(face);
    EXPECT_EQ(Run({"-mathml", kMath, "-basefont", face}), 0);
    // The name reaches the image step as it was typed, lower case included.
    EXPECT_EQ(StepCalls().baseFont, face);
    // An accepted font leaves no message about the option at all.
    EXPECT_EQ(RawErr().find("basefont"), std::string::npos) << RawErr();
  }
  // A symbol font has no Latin letters.
  EXPECT_EQ(Run({"-mathml", kMath, "-basefont", "Standard Symbols PS"}), 0);
  // The refused font is replaced and the run still succeeds.
  EXPECT_EQ(StepCalls().baseFont, "Times New Roman");
  EXPECT_TRUE(HasLine("warning: invalid basefont name: Standard Symbols PS. Will use default Times New Roman instead"));
}

TEST_F(OstrevelCommandLineTest, TheImageAndSpeechStringGoWhereTheirOptionsSay) {
  // Runs with -speechstring need a rules folder that exists; the test folder itself will do.
  const std::string rules = Native();
  struct SCase {
    // The image type decides the extension. A known image extension in the name is replaced
    // whatever its case, so EQ.GIF with eps gives EQ.eps, while eq.old keeps its ending and
    // becomes eq.old.gif. A name that is empty or holds a slash falls back to img.
    std::vector<std::string> args;
    std::string image;   // below the test folder; "" for no image
    // A -speechstring value with an extension names the file, as s.text does; one without names a
    // folder, and the file takes the image's name with .txt. A relative value lies below the image
    // folder: imgs and out give imgs/out/img.txt.
    std::string speech;  // below the test folder; "" for none
  } const cases[] = {
      {{}, "img.gif", ""},
      {{"-imagename", "eq.gif", "-imagetype", "png"}, "eq.png", ""},
      {{"-imagename", "EQ.GIF", "-imagetype", "eps"}, "EQ.eps", ""},
      {{"-imagename", "eq.old"}, "eq.old.gif", ""},
      {{"-imagename", "eq"}, "eq.gif", ""},
      {{"-imagename", ""}, "img.gif", ""},
      {{"-imagename", "a/b"}, "img.gif", ""},
      {{"-imagefolder", "imgs/deeper", "-imagename", "a"}, "imgs/deeper/a.gif", ""},
      {{"-speechstring"}, "img.gif", "img.txt"},
      {{"-speechstring", "out"}, "img.gif", "out/img.txt"},
      {{"-imagefolder", "imgs", "-speechstring", "out"}, "imgs/img.gif", "imgs/out/img.txt"},
      {{"-imagename", "eq.gif", "-speechstring", "s.text"}, "eq.gif", "s.text"},
      {{"-speechstring", "-noimage"}, "", "img.txt"},
      {{"-speechstring", "/noimage"}, "", "img.txt"},
      {{"-noimage", "-imagefolder", "made"}, "", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    // These go after the row's own arguments, so a bare -speechstring at the end of a row is
    // followed by -mathml, which is an option and is not taken for its path.
    args.insert(args.end(), {"-mathml", kMath, "-speechrulesdir", rules});
    ASSERT_EQ(Run(args), 0) << RawErr();
    const SStepCalls& calls = StepCalls();
    EXPECT_EQ(calls.imageCalled, !c.image.empty());
    if (!c.image.empty()) {
      EXPECT_EQ(calls.imagePath, Native(c.image));
      EXPECT_TRUE(HasLine("generated image file " + Native(c.image))) << RawErr();
      // For a plain file name the parent path is empty, which asks about the test folder itself.
      EXPECT_TRUE(m_folder.Exists(std::filesystem::path(c.image).parent_path().string()));
    }
    EXPECT_EQ(calls.speechCalled, !c.speech.empty());
    if (!c.speech.empty()) {
      EXPECT_EQ(calls.speechPath, Native(c.speech));
      EXPECT_TRUE(HasLine("generated speechstring file " + Native(c.speech))) << RawErr();
      EXPECT_TRUE(m_folder.Exists(std::filesystem::path(c.speech).parent_path().string()));
    }
  }
  // The image folder is made even when no image is.
  EXPECT_TRUE(m_folder.Exists("made"));
}

TEST_F(OstrevelCommandLineTest, AbsoluteOutputPathsAreTakenAsTheyAre) {
  // The folder is not made beforehand; the run has to create it and the speech folder below it.
  std::string folder = Native("abs");
  ASSERT_EQ(Run({"-mathml", kMath, "-imagefolder", folder, "-speechstring", folder + "/speech/eq.txt",
                 "-speechrulesdir", Native()}),
            0)
      << RawErr();
  EXPECT_EQ(StepCalls().imagePath, folder + "/img.gif");
  // An absolute speech path is not put below the image folder, as a relative one would be.
  EXPECT_EQ(StepCalls().speechPath, folder + "/speech/eq.txt");
  EXPECT_TRUE(m_folder.Exists("abs/speech"));
}

TEST_F(OstrevelCommandLineTest, TheRulesFolderIsCheckedOnlyForASpeechString) {
  // The same missing folder ends a run with exit code 1 once -speechstring is given.
  EXPECT_EQ(Run({"-mathml", kMath, "-speechrulesdir", "nosuchdir"}), 0);
  EXPECT_EQ(Run({"-mathml", kMath, "-speechstring", "-speechrulesdir", Native()}), 0);
}

TEST_F(OstrevelCommandLineTest, TheMathMLFileWinsOverTheMathMLTextWhenItCanBeRead) {
  m_folder.WriteFile("sub/eq.xml", "<math>\n<mn>2</mn>\n</math>");
  // An empty file can be read but holds no math tag, so it fails with a different message from a
  // missing file.
  m_folder.WriteFile("empty.xml", "");
  // The text is the two-byte mark FF FE and seven characters of two bytes, 16 bytes in all. The
  // length is passed because the text contains zero bytes, where a plain C string would end.
  m_folder.WriteFile("utf16.xml", std::string("\xFF\xFE<\0m\0a\0t\0h\0/\0>\0", 16));
  struct SCase {
    std::vector<std::string> args;
    int code;
    // What the image step receives. Text from a file arrives with a line feed added, text from
    // -mathml without one. A file that cannot be read, or a folder in its place, gives way to the
    // -mathml text if there is one.
    std::u16string mathML;
  } const cases[] = {
      {{"-mathmlfile", "sub/eq.xml", "-mathml", kMath}, 0, u"<math>\n<mn>2</mn>\n</math>\n"},
      {{"-mathmlfile", "sub\\eq.xml"}, 0, u"<math>\n<mn>2</mn>\n</math>\n"},
      {{"-mathmlfile", Native("sub/eq.xml")}, 0, u"<math>\n<mn>2</mn>\n</math>\n"},
      {{"-mathmlfile", "utf16.xml"}, 0, u"<math/>\n"},
      {{"-mathmlfile", "missing.xml", "-mathml", kMath}, 0, u"<math><mi>x</mi></math>"},
      {{"-mathmlfile", "sub", "-mathml", kMath}, 0, u"<math><mi>x</mi></math>"},
      {{"-mathmlfile", "missing.xml"}, 1, u""},
      {{"-mathmlfile", "empty.xml"}, 1, u""},
      {{"-mathml", "<MATH/>"}, 0, u"<MATH/>"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.code) << RawErr();
    // In the failing rows the image step is not reached. The empty text also shows that nothing
    // recorded by an earlier run is left over.
    EXPECT_EQ(StepCalls().mathML, c.mathML);
    if (c.code == 1) {
      // Indexing the second argument is valid because each row has an option and its value.
      EXPECT_TRUE(HasLine(c.args[1] == "missing.xml"
                              ? "error: could not read the -mathmlfile file ('missing.xml'): no such file"
                              : "error: nonexistent file or missing math tag"))
          << RawErr();
    }
  }
}

TEST_F(OstrevelCommandLineTest, AFileThatEndsInALineFeedGetsOneMore) {
  m_folder.WriteFile("eq.xml", "<math/>\n");
  ASSERT_EQ(Run({"-mathmlfile", "eq.xml"}), 0);
  // The line feed is added without looking at the end of the file, so a text that has one ends in
  // two.
  EXPECT_EQ(StepCalls().mathML, u"<math/>\n\n");
}

// The readers on their own: what they take from the list and what they leave.
class OstrevelArgumentReaderTest : public CProgramTest {
 protected:
  OstrevelArgumentReaderTest() : m_app(new COstrevelApp()) {}

  // The option comes first, with no program name before it, since the readers start from the
  // option at the front of the list.
  static Ulvo::CArgList List(const std::vector<std::string>& args) {
    Ulvo::CArgList list;
    for (const std::string& arg : args) list.Append(arg.c_str());
    return list;
  }
  // Copies the remaining arguments to strings, so that a comparison can print them.
  static std::vector<std::string> Rest(const Ulvo::CArgList& list) {
    std::vector<std::string> rest;
    for (int i = 0; i < list.GetCount(); ++i) rest.emplace_back(list[i].View());
    return rest;
  }

  // Declared before m_app because members are constructed in that order: the application object is
  // made when this one already exists.
  Ulvo::CGlobalInit m_chain;
  COstrevelApp* m_app;
};

TEST_F(OstrevelArgumentReaderTest, AnOptionalPathIsAPathUnlessItIsAnOption) {
  // After a slash the case of the name matters: /noimage is an option and stays in the list, while
  // /NoImage is taken as a path. An empty argument is a path too, so the result is true with an
  // empty text.
  struct SCase {
    std::vector<std::string> args;
    bool taken;
    std::string path;
    std::vector<std::string> rest;
  } const cases[] = {
      {{"-speechstring"}, false, "", {}},
      {{"-speechstring", "out"}, true, "out", {}},
      {{"-speechstring", "/tmp/out", "-noimage"}, true, "/tmp/out", {"-noimage"}},
      {{"-speechstring", "-noimage"}, false, "", {"-noimage"}},
      {{"-speechstring", "/noimage"}, false, "", {"/noimage"}},
      {{"-speechstring", "/readoptions", "o.xml"}, false, "", {"/readoptions", "o.xml"}},
      {{"-speechstring", "/NoImage"}, true, "/NoImage", {}},
      {{"-speechstring", ""}, true, "", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Ulvo::CArgList list = List(c.args);
    // Starts with a text of its own to show that the reader empties it when there is no path to
    // take.
    Ulvo::CString path("stale");
    EXPECT_EQ(m_app->TakeOptionalPathArg(list, path), c.taken);
    EXPECT_EQ(std::string(path.View()), c.path);
    // The option itself is removed even when no path follows, unlike in TakeStringArg, which
    // leaves the list as it was on failure.
    EXPECT_EQ(Rest(list), c.rest);
  }
}

TEST_F(OstrevelArgumentReaderTest, AValueIsMissingOnlyWhenAbsentOrADash) {
  // For a required value a leading slash makes no option, so /abs/folder is taken, and so is an
  // empty text. The third argument, next, shows that reading stops after one value.
  struct SCase {
    std::vector<std::string> args;
    bool taken;
    std::string value;
  } const cases[] = {
      {{"-imagefolder", "/abs/folder", "next"}, true, "/abs/folder"},
      {{"-imagefolder", "", "next"}, true, ""},
      {{"-imagefolder", "-noimage"}, false, ""},
      {{"-imagefolder"}, false, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Ulvo::CArgList list = List(c.args);
    Ulvo::CString value;
    // Captures just the reader's own message, which a failed read writes to standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_app->TakeStringArg(list, value), c.taken);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(value.View()), c.value);
    // A failed read leaves the list for the message; a taken one removes the option and value.
    EXPECT_EQ(list.GetCount(), c.taken ? static_cast<int>(c.args.size()) - 2 : static_cast<int>(c.args.size()));
    EXPECT_EQ(err.find("error: expected argument to option -imagefolder") != std::string::npos, !c.taken);
  }
}

TEST_F(OstrevelArgumentReaderTest, NumbersAreReadInTheCLocaleAndClamped) {
  struct SCase {
    const char* value;
    // The number at the start of the text counts and the rest is ignored: 12.5pt gives 12.5 and
    // 0x20 stops after its 0. For inf the result is 0.
    double real;
    // Blanks around the number are allowed. 99999999999 does not fit and becomes 2147483647, the
    // largest value of the type.
    int32_t integer;
  } const cases[] = {
      // An integer is the whole text or none (-1, which the caller refuses).
      {"12.5pt", 12.5, -1}, {"1e3", 1000, -1}, {"72abc", 72, -1}, {" 72 ", 72, 72}, {"inf", 0, -1}, {"0x20", 0, -1},
      {"99999999999", 99999999999.0, 2147483647},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    // Both options share one list. Reading -pointsize removes it and its value, which brings -dpi
    // to the front for the second read, so the order of the two reads must match the list.
    Ulvo::CArgList list = List({"-pointsize", c.value, "-dpi", c.value});
    double real = -1;
    int32_t integer = -1;
    // True means that a value was there, not that it is usable: inf passes here as well, and
    // refusing a number is left to the caller.
    ASSERT_TRUE(m_app->TakeDoubleArg(list, real));
    ASSERT_TRUE(m_app->TakeIntArg(list, integer));
    EXPECT_EQ(real, c.real);
    EXPECT_EQ(integer, c.integer);
  }
}

TEST(OstrevelValueMappingTest, AntialiasAndTextToSpeechNamesIgnoreAsciiCase) {
  struct SAntialias {
    const char* text;
    int32_t mode;
  } const modes[] = {{"true", 1}, {"TRUE", 1}, {"automatic", 4}, {"Automatic", 4}, {"false", 2}, {"", 2}, {"yes", 2}};
  // Text that is neither true nor automatic gives 2, the same as false; no error is reported for
  // yes or an empty text.
  for (const SAntialias& c : modes) EXPECT_EQ(AntialiasFlagsFromText(c.text), c.mode) << c.text;
  // A null text is allowed and also gives 2.
  EXPECT_EQ(AntialiasFlagsFromText(nullptr), 2);

  struct STTS {
    const char* name;
    bool known;
    int32_t kind;
  } const kinds[] = {{"None", true, 0}, {"sapi4", true, 1}, {"SAPI5", true, 2}, {"ssml", true, 4},
                     {"foo", false, 7}, {"", false, 7},     {"SAPI", false, 7}};
  for (const STTS& c : kinds) {
    // None of the known names maps to 7, so finding it afterwards shows that an unknown name
    // leaves the caller's value alone.
    int32_t kind = 7;
    EXPECT_EQ(ReadTTSKind(c.name, kind), c.known) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST_F(OstrevelCommandLineTest, TheSpeechStepRefusesAnUnknownTextToSpeechName) {
  // The real program: its speech step checks -tts before it needs any speech rule.
  EXPECT_EQ(Run({"-noimage", "-mathml", kMath, "-speechstring", "-speechrulesdir", Native(), "-tts", "foo"}, true), 1);
  // ComputeSpeech accepts the MathML, then stops at the name foo with kBadTTS, and
  // GenerateSpeechString turns that into this line and a failure.
  EXPECT_TRUE(HasLine("error with text-to-speech (-tts) option value")) << RawErr();
  // The failure returns before the file is written, so no empty speech file appears.
  EXPECT_FALSE(m_folder.Exists("img.txt"));
}

}  // namespace
}  // namespace OstrevelTest
