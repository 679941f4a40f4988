// Tests of the equation program's output steps: the equation server's images, speech string and
// status entries, their log lines, and whole runs of the real program over the sample corpus.

#include "eqnprogram/tests/OstrevelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "eqnprogram/EquationServer.h"
#include "framework/tests/Corpus.h"
#include "framework/tests/EntityDeclarationCases.h"
#include "framework/tests/PaddedMathCases.h"
#include "mathml/tests/GlyphTokenCases.h"
#include "mathml/tests/InvalidMathMLCases.h"
#include "mathml/input/Validation.h"
#include "platform/ComWrappers.h"
#include "graphics/tests/ImageTestSupport.h"

namespace OstrevelTest {
namespace {

// Copies the text byte for byte, zero bytes included, because the image decoders take a vector of
// bytes while the test folder hands files back as strings.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Adds nothing to its base; it gives these tests a suite name of their own. GoogleTest builds a
// fresh fixture object for each test, and the runs inside one test share m_folder, so a file left
// by an earlier run is still there for a later one.
class OstrevelConversionTest : public CRealProgramTest {};

TEST_F(OstrevelConversionTest, ARunWritesTheImageAndTheSpeechString) {
  // ASSERT stops the test here when the run fails, since the checks below read files that a
  // successful run writes. The error output is streamed so that the failure shows what the program
  // said.
  ASSERT_EQ(RunReal({"-mathml", kSum, "-imagetype", "png", "-speechstring"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("generated image file " + Native("img.png"))) << RawErr();
  const ImageTestSupport::SPixels png = ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile("img.png")));
  EXPECT_EQ(png.error, "");
  // These are loose lower bounds: they prove that something of a plausible size was drawn without
  // tying the test to exact glyph measures.
  EXPECT_GT(png.width, 10);
  EXPECT_GT(png.height, 5);
  // Speech files end with a space and a newline, so the exact comparisons in these tests carry
  // both.
  EXPECT_EQ(m_folder.ReadFile("img.txt"), "x plus 1 \n");

  // The further runs name their images g and e, so each check reads the file of its own run and
  // not the img.png made above.
  ASSERT_EQ(RunReal({"-mathml", kSum, "-imagetype", "gif", "-imagename", "g"}), 0) << RawErr();
  EXPECT_EQ(ImageTestSupport::DecodeGIF(Bytes(m_folder.ReadFile("g.gif"))).error, "");
  ASSERT_EQ(RunReal({"-mathml", kSum, "-imagetype", "eps", "-imagename", "e"}), 0) << RawErr();
  // rfind with position 0 can match at the start or nowhere, so a result of 0 means that the file
  // begins with the EPS header.
  EXPECT_EQ(m_folder.ReadFile("e.eps").rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
}

TEST_F(OstrevelConversionTest, ATokenThatHoldsAGlyphIsSpokenAndDrawn) {
  for (const Ulvo::Test::SGlyphTokenCase& c : Ulvo::Test::GlyphTokenCases()) {
    SCOPED_TRACE(c.math);
    // The case holds the token by itself, and the math element is put around it here. Every case
    // writes the same img.png and img.txt, so the exit code is asserted before either file is
    // read.
    ASSERT_EQ(RunReal({"-mathml", "<math>" + c.math + "</math>", "-imagetype", "png", "-speechstring"}), 0) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("img.txt"), c.speech + " \n");
    EXPECT_EQ(ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile("img.png"))).error, "");
  }
}

TEST_F(OstrevelConversionTest, EachSpeechEngineGetsItsMarkupInTheSpeechFile) {
  // The XML parser turns the alt text into p<q. The two engines that take XML markup, SSML and
  // SAPI5, must get it escaped again as p&lt;q, while SAPI4 and None get the bare character.
  const char* const fraction = "<math><mfrac><mi>a</mi><mglyph alt=\"p&lt;q\" src=\"x.png\"/></mfrac></math>";
  const struct {
    const char* tts;
    std::vector<std::string> parts;  // in order
  } cases[] = {
      {"SSML",
       {"<speak version=\"1.1\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en\"><break time=\"200ms\"/>",
        "<say-as interpret-as=\"characters\">a</say-as>", "p&lt;q", "</speak>"}},
      {"SAPI5", {"<silence msec=\"200\"/>the fraction <rate absspeed=\"-1\"/>a <rate absspeed=\"0\"/>", "p&lt;q"}},
      {"SAPI4", {"\\pau=200\\the fraction \\spd=162\\a \\spd=180\\", "p<q"}},
      {"None", {"the fraction a over p<q end fraction \n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tts);
    // With -noimage the run is the speech step alone, and img.txt is replaced for each engine
    // before it is read.
    ASSERT_EQ(RunReal({"-noimage", "-mathml", fraction, "-speechstring", "-tts", c.tts}), 0) << RawErr();
    const std::string speech = m_folder.ReadFile("img.txt");
    // The position is carried from one part to the next, which is what checks their order: a part
    // that stands before the one found previously is not found. The search resumes at the start of
    // the last match and not after its end.
    size_t at = 0;
    for (const std::string& part : c.parts) {
      at = speech.find(part, at);
      ASSERT_NE(at, std::string::npos) << part << " in " << speech;
    }
  }
}

// In these cases the exit code is 1 and no image file appears. No earlier run in this test
// succeeds, so an img.png in the folder could come from nothing but the failing run.
TEST_F(OstrevelConversionTest, FailuresAreLoggedWithTheirPrefixesAndLeaveNoFile) {
  struct SCase {
    const char* mathml;
    std::vector<std::string> lines;
  } const cases[] = {
      {"<math><mi>x</mi>", {"Parse Error: At line 1, col 19:  mismatched tag", "error generating image -- check MathML"}},
      {"<html>math</html>", {"Parse tree problem (error at start of equation?) ", "error generating image -- check MathML"}},
      // The first element that is not html is taken, and it is no math element.
      {"<html><body>no math here</body></html>", {"error generating image -- check MathML"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mathml);
    EXPECT_EQ(RunReal({"-mathml", c.mathml, "-imagetype", "png"}), 1);
    // The lines are looked up one by one, so other output may stand between them and their order
    // is not checked.
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(line)) << line << " in:\n" << RawErr();
    EXPECT_FALSE(m_folder.Exists("img.png"));
  }
}

TEST_F(OstrevelConversionTest, AnImageTooLargeIsNotBlamedOnTheMathML) {
  // The first case is too large by its content, 30000 px wide at 96 dpi, the second by its
  // resolution, an ordinary letter at 200000 dpi. The first breaks the limit on a side and not the
  // one on the total: 30000 by 10 is 300000 pixels, far below 67108864, but 30000 is beyond 16384.
  const char* const sizes[][2] = {{"<math><mspace width=\"30000px\" height=\"10px\"/></math>", "96"},
                                  {"<math><mi>x</mi></math>", "200000"}};
  for (const auto& [mathml, dpi] : sizes) {
    SCOPED_TRACE(mathml);
    EXPECT_EQ(RunReal({"-mathml", mathml, "-imagetype", "png", "-dpi", dpi, "-speechstring"}), 1);
    // The line says the image's size beside the largest.
    EXPECT_NE(RawErr().find("Internal Error: image too large: "), std::string::npos) << RawErr();
    // Both limits are in the message because either can be met first: a square of 16384 a side
    // would hold 268435456 pixels, four times the total allowed, so an image of full width may be
    // at most 4096 pixels high.
    EXPECT_NE(RawErr().find(" pixels, beyond the largest image of 16384 pixels a side and 67108864 in all\n"),
              std::string::npos)
        << RawErr();
    // Other failures end with the advice to check the MathML. Here the MathML is well formed, and
    // the advice would send the user to the wrong place.
    EXPECT_EQ(RawErr().find("check MathML"), std::string::npos) << RawErr();
    EXPECT_FALSE(m_folder.Exists("img.png"));
    // The speech the document program keeps in the element has no file of its own here.
    EXPECT_FALSE(m_folder.Exists("img.txt"));
  }
}

// The image step is finished before the speech step fails, so exit code 1 does not mean that
// nothing was written: img.gif stays and img.txt is missing.
TEST_F(OstrevelConversionTest, SpeechFailuresComeAfterTheImage) {
  EXPECT_EQ(RunReal({"-mathml", kSum, "-speechstring", "-speechlang", "xx"}), 1);
  EXPECT_TRUE(HasLine("error: could not find speech in specified language -- xx")) << RawErr();
  // The name ends in gif because no -imagetype is given and GIF is the default.
  EXPECT_TRUE(m_folder.Exists("img.gif"));
  EXPECT_FALSE(m_folder.Exists("img.txt"));
  // A language that the rules speak, in a style they do not: the style is what is missing.
  EXPECT_EQ(RunReal({"-mathml", kSum, "-speechstring", "-speechstyle", "No Such Style"}), 1);
  EXPECT_TRUE(HasLine("error: could not find speech style 'No Such Style' in specified language -- en")) << RawErr();
  // The message about the language must be absent, or a missing style would be reported as a
  // missing language. HasLine is asked for both texts because they begin alike.
  EXPECT_FALSE(HasLine("error: could not find speech in specified language -- en")) << RawErr();
  EXPECT_FALSE(m_folder.Exists("img.txt"));
}

TEST_F(OstrevelConversionTest, ARuleFileThatDoesNotCompileStopsTheSpeechStep) {
  // The rules are copied into the test's own folder, since the test overwrites one of them and the
  // shipped files must stay as they are for other tests.
  std::filesystem::copy(ULVO_SPEECH_RULES_DIR, Native("rules"), std::filesystem::copy_options::recursive);
  const std::string shipped = m_folder.ReadFile("rules/tts.tdl");
  // This guards the second case below: if the shipped file did not start with the three-byte UTF-8
  // mark, substr(3) would cut real text and the case would test something else.
  ASSERT_EQ(shipped.rfind("\xEF\xBB\xBF", 0), 0u);
  // The first text has the mark but no rules; the second has all the shipped rules but no mark.
  // The compile must fail for both, so the mark is a required part of a rule file.
  const std::string texts[] = {"\xEF\xBB\xBF this is ( not a rule file", shipped.substr(3) /* without its mark */};
  for (const std::string& text : texts) {
    // The trace is cut to 20 characters because the second text is a whole rule file.
    SCOPED_TRACE(text.substr(0, 20));
    // Without this the image of the first pass would satisfy the check that the second pass wrote
    // one. Removing a file that does not exist is no error, so the first pass goes through as
    // well.
    std::filesystem::remove(Native("img.gif"));
    m_folder.WriteFile("rules/tts.tdl", text);
    // Run is called in place of RunReal so that the test can name the altered rules folder itself.
    EXPECT_EQ(Run({"-mathml", kSum, "-speechstring", "-speechrulesdir", Native("rules")}, true), 1);
    const std::string message = "error: speech rule file did not compile -- " + Native("rules/tts.tdl") + " (its errors are in ";
    const size_t at = RawErr().find(message);
    ASSERT_NE(at, std::string::npos) << RawErr();
    // The search starts where the message was found, so the name of the debug file has to follow
    // it. The folder in between is left open.
    EXPECT_NE(RawErr().find("speech-debug.txt)", at), std::string::npos) << RawErr();
    EXPECT_TRUE(m_folder.Exists("img.gif"));
    EXPECT_FALSE(m_folder.Exists("img.txt"));
  }
}

TEST_F(OstrevelConversionTest, ATooNarrowBreakWidthIsWarnedOfWithTheWidthTheImageNeeds) {
  // The image is written as wide as it must be; the run succeeds and says how wide that is, for
  // the width of lines (20 px at least) it could not keep to.
  const std::string wide = "<math><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>+</mo><mi>d</mi></math>";
  // Both widths lie under the least line width of 20 px, so both runs must report 20 and not the
  // number that was asked for.
  for (const char* width : {"2px", "10px"}) {
    SCOPED_TRACE(width);
    ASSERT_EQ(RunReal({"-mathml", wide, "-breakwidth", width, "-imagetype", "png"}), 0) << RawErr();
    const ImageTestSupport::SPixels png = ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile("img.png")));
    ASSERT_EQ(png.error, "");
    // The expected text is built from the width of the decoded PNG, so the number in the log has
    // to agree with the file that was written, whatever width the fonts give.
    const std::string warning = "Warning: unable to break expression into lines that fit in specified size: the image is " +
                                std::to_string(png.width) + " px wide for a width of 20 px";
    EXPECT_TRUE(HasLine(warning)) << RawErr();
    // Exit code 0 alone would not show that the log stays free of error lines beside the warning.
    for (const std::string& line : Lines()) EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
  }
}

// Fixes the defaults: with nothing but the MathML given, the image is a GIF named img, its full
// path is logged, and no speech is made because -speechstring is absent.
TEST_F(OstrevelConversionTest, ADefaultRunWritesAGifInTheWorkingFolder) {
  ASSERT_EQ(RunReal({"-mathml", "<math><mi>x</mi></math>"}), 0) << RawErr();
  EXPECT_TRUE(HasLine("generated image file " + Native("img.gif"))) << RawErr();
  EXPECT_EQ(ImageTestSupport::DecodeGIF(Bytes(m_folder.ReadFile("img.gif"))).error, "");
  EXPECT_FALSE(m_folder.Exists("img.txt"));
}

TEST_F(OstrevelConversionTest, AnUnknownTextToSpeechNameFailsAfterTheImage) {
  // This run shows that the same options without -tts do produce speech, so the failure below
  // comes from the engine name.
  ASSERT_EQ(RunReal({"-mathml", "<math><mi>x</mi><mo>+</mo><mn>2</mn></math>", "-speechstring"}), 0) << RawErr();
  EXPECT_EQ(m_folder.ReadFile("img.txt"), "x plus 2 \n");
  // Both files of the good run must go first. Otherwise the old img.gif would pass for the image
  // of the failing run, and the old img.txt would look like speech it should not have written.
  std::filesystem::remove(Native("img.gif"));
  std::filesystem::remove(Native("img.txt"));
  EXPECT_EQ(RunReal({"-mathml", kSum, "-speechstring", "-tts", "foo"}), 1);
  EXPECT_TRUE(HasLine("error with text-to-speech (-tts) option value")) << RawErr();
  EXPECT_TRUE(m_folder.Exists("img.gif"));
  EXPECT_FALSE(m_folder.Exists("img.txt"));
}

TEST_F(OstrevelConversionTest, EveryCorpusExpressionBecomesAnImageAndSpeech) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  // An empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The index gives each expression its own files, e0.mml, e0.png and e0.txt for the first, so
    // no check can read the output of another expression.
    const std::string name = "e" + std::to_string(i);
    m_folder.WriteFile(name + ".mml", lines[i]);
    ASSERT_EQ(RunReal({"-mathmlfile", Native(name + ".mml"), "-imagetype", "png", "-imagename", name, "-speechstring"}),
              0)
        << RawErr();
    EXPECT_EQ(ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile(name + ".png"))).error, "");
    const std::string speech = m_folder.ReadFile(name + ".txt");
    // Speech that says nothing would still be a space and a newline, two characters, so more than
    // 2 means that something was said.
    EXPECT_GT(speech.size(), 2u);
    // A message in place of the speech would pass the length check, so its text is ruled out
    // separately.
    EXPECT_EQ(speech.find("Compile Error"), std::string::npos);
  }
}

// Two outcomes are accepted for malformed input: exit code 0 with an image that decodes, or exit
// code 1 with no image and a message. Which of them a line gets is left open, so the corpus can
// grow without a list of results.
TEST_F(OstrevelConversionTest, MalformedInputGetsAMessageOrARepairedImage) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("malformed.txt");
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::string name = "m" + std::to_string(i);
    m_folder.WriteFile(name + ".mml", lines[i]);
    const int code = RunReal({"-mathmlfile", Native(name + ".mml"), "-imagetype", "png", "-imagename", name});
    if (code == 0) {
      EXPECT_EQ(ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile(name + ".png"))).error, "");
    } else {
      // Not just any nonzero code will do: a crash or another abnormal end would give some other
      // value and fail here.
      EXPECT_EQ(code, 1);
      // The name is unique to this line of the corpus, so no image of an earlier run can be in its
      // place.
      EXPECT_FALSE(m_folder.Exists(name + ".png"));
      EXPECT_NE(RawErr().find("error"), std::string::npos) << RawErr();
    }
  }
}

// What validation says of one expression at 24 pt: the log, the image and the speech.
struct SValidatedRun {
  // The error output as it was printed. Tests that compare whole lines take the stamps off first
  // with LinesWithoutStamps.
  std::string log;
  ImageTestSupport::SPixels image;
  std::string speech;
};

// The tests of this fixture convert two or more forms of a formula and compare what comes back.
// Convert makes the runs, and the static helpers judge the pixels: one looks for the red of error
// marks, the other compares shapes whatever their color.
class OstrevelValidationTest : public CRealProgramTest {
 protected:
  // Every call writes the same in.mml, img.png and img.txt, so the results are copied into the
  // returned struct before another call replaces them. The exit code is checked with EXPECT
  // because GoogleTest's ASSERT macros return without a value and can not be used in a function
  // that returns one. A failed run is therefore recorded, and the reading goes on.
  SValidatedRun Convert(const std::string& mathML) {
    m_folder.WriteFile("in.mml", mathML);
    SValidatedRun run;
    EXPECT_EQ(RunReal({"-mathmlfile", Native("in.mml"), "-imagetype", "png", "-pointsize", "24", "-speechstring"}),
              0)
        << RawErr();
    run.log = RawErr();
    run.image = ImageTestSupport::DecodePNG(Bytes(m_folder.ReadFile("img.png")));
    run.speech = m_folder.ReadFile("img.txt");
    return run;
  }

  static int RedPixels(const ImageTestSupport::SPixels& image) { return ImageTestSupport::CountRedPixels(image); }
  static bool IsInk(uint32_t argb) {
    // Ink is a pixel more than half opaque that is not near white. Opaque white, 0xFFFFFFFF, has
    // all three channels over 240 and is paper; opaque red, 0xFFFF0000, has green and blue at 0
    // and is ink, just as black is. A glyph marked red thus counts the same as the unmarked one.
    return (argb >> 24) > 128 && !(((argb >> 16) & 0xFF) > 240 && ((argb >> 8) & 0xFF) > 240 && (argb & 0xFF) > 240);
  }
  // Where two images of one size have ink, leaving out the edges, where the error frame is.
  static bool SameInkInside(const ImageTestSupport::SPixels& a, const ImageTestSupport::SPixels& b) {
    // The sizes have to match before the loop, because both pixel arrays are indexed with the
    // width of the first image.
    if (a.width != b.width || a.height != b.height) return false;
    // Rows and columns run from 1 to the last but one, which skips a border one pixel wide. Images
    // under three pixels in either direction have nothing inside and compare as the same.
    for (int y = 1; y + 1 < a.height; ++y) {
      for (int x = 1; x + 1 < a.width; ++x) {
        // Pixels are stored row by row. The cast comes before the multiplication so that the
        // product is computed as size_t and not as int.
        const size_t at = static_cast<size_t>(y) * a.width + x;
        if (IsInk(a.argb[at]) != IsInk(b.argb[at])) return false;
      }
    }
    return true;
  }
};

// Converters' attributes that any element may carry are no faults: the image and the speech
// are those of the same MathML without them.
TEST_F(OstrevelValidationTest, AttributesOfEveryElementAreNoValidationErrors) {
  const struct {
    const char* plain;
    const char* attributed;
  } cases[] = {
      {"<math><msup><mi>z</mi><mrow><mn>2</mn></mrow></msup></math>",
       "<math><msup><mi>z</mi><mrow data-foo=\"x\"><mn>2</mn></mrow></msup></math>"},
      {"<math><munder><mo>&#x2211;</mo><mi>j</mi></munder><mi>x</mi></math>",
       "<math><munder data-mjx-texclass=\"OP\"><mo data-mjx-texclass=\"OP\">&#x2211;</mo><mi>j</mi></munder>"
       "<mi>x</mi></math>"},
      {"<math><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></math>",
       "<math><mrow intent=\"plus($x,$y)\" tabindex=\"0\" autofocus=\"\" nonce=\"n1\" onclick=\"alert(1)\">"
       "<mi arg=\"x\" onmouseover=\"f()\">a</mi><mo dir=\"ltr\">+</mo><mi arg=\"y\">b</mi></mrow></math>"},
      {"<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>",
       "<math><mfrac displaystyle=\"true\" scriptlevel=\"0\"><mi data-mjx-variant=\"-tex-calligraphic\">a</mi>"
       "<mi>b</mi></mfrac></math>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributed);
    const SValidatedRun plain = Convert(c.plain);
    const SValidatedRun attributed = Convert(c.attributed);
    EXPECT_EQ(attributed.log.find("MathML Validation Error"), std::string::npos) << attributed.log;
    EXPECT_EQ(RedPixels(attributed.image), 0);
    // The pixels are compared exactly here and not by SameInkInside: an accepted attribute must
    // not change even a color or the smoothing of an edge.
    EXPECT_EQ(attributed.image.argb, plain.image.argb);
    EXPECT_EQ(attributed.speech, plain.speech);
  }
}

// MathML 3's negative named spaces are lengths: the image is that of the length, unmarked.
TEST_F(OstrevelValidationTest, TheNegativeNamedSpacesAreTheirLengths) {
  const char* const names[] = {"veryverythin", "verythin", "thin", "medium", "thick", "verythick", "veryverythick"};
  // The names are ordered by size, so the position in the list is the number of eighteenths of an
  // em: verythin is n = 2, and names[1].
  for (int n = 1; n <= 7; ++n) {
    const std::string named = std::string("negative") + names[n - 1] + "mathspace";
    SCOPED_TRACE(named);
    char length[32];
    // 18.0 keeps the division in floating point; with integers each of the seven would come out as
    // 0. For n = 1 the text is -0.055556em, for n = 7 it is -0.388889em.
    std::snprintf(length, sizeof length, "%.6fem", -n / 18.0);
    // The width is put in two places, the width of a space and the lspace of an operator, so both
    // attributes have to understand the name. Called with the length and with the name, it gives
    // two formulas that differ in nothing else.
    const auto formula = [](const std::string& width) {
      return "<math><mi>W</mi><mspace width=\"" + width + "\"/><mi>W</mi><mo lspace=\"" + width + "\">+</mo><mi>c</mi></math>";
    };
    const SValidatedRun asLength = Convert(formula(length));
    const SValidatedRun asName = Convert(formula(named));
    EXPECT_EQ(asName.log.find("MathML Validation Error"), std::string::npos) << asName.log;
    EXPECT_EQ(RedPixels(asName.image), 0);
    // The width is compared as well as the pixels because the pixel array alone does not say how
    // its rows are divided.
    EXPECT_EQ(asName.image.width, asLength.image.width);
    EXPECT_EQ(asName.image.argb, asLength.image.argb);
  }
}

// An attribute that is still unknown is reported and marks its element red, and the element
// keeps its part: limits, stretching, primes, binomials and starred scripts as without it.
TEST_F(OstrevelValidationTest, AnUnknownAttributeMarksItsElementAndChangesNothingElse) {
  const struct {
    const char* plain;
    const char* marked;
    const char* speech;
  } cases[] = {
      {"<math><munder><mo>&#x2211;</mo><mi>j</mi></munder><mi>x</mi></math>",
       "<math><munder><mo foo=\"1\">&#x2211;</mo><mi>j</mi></munder><mi>x</mi></math>", "the sum over j of x \n"},
      {"<math><mrow><mo>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo></mrow></math>",
       "<math><mrow><mo foo=\"1\">(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo></mrow></math>",
       "open paren the fraction a over b end fraction close paren \n"},
      {"<math><msup><mi>S</mi><mo>&#x2032;</mo></msup></math>",
       "<math><msup><mi>S</mi><mo foo=\"1\">&#x2032;</mo></msup></math>", "S prime \n"},
      {"<math><mrow><mo>(</mo><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo></mrow></math>",
       "<math><mrow><mo>(</mo><mfrac linethickness=\"0\" foo=\"1\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo></mrow></math>",
       "n choose k \n"},
      {"<math><msup><mi>T</mi><mo>*</mo></msup></math>", "<math><msup><mi>T</mi><mo foo=\"1\">*</mo></msup></math>",
       "T star \n"},
      // A row and a cell have no box of their own: what they hold carries the mark.
      {"<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr>"
       "</mtable></math>",
       "<math><mtable><mtr foo=\"1\"><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr>"
       "</mtable></math>",
       "the table row 1 column 1 a column 2 b row 2 column 1 c end table \n"},
      {"<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr>"
       "</mtable></math>",
       "<math><mtable><mtr><mtd foo=\"1\"><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd></mtr>"
       "</mtable></math>",
       "the table row 1 column 1 a column 2 b row 2 column 1 c end table \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    const SValidatedRun plain = Convert(c.plain);
    const SValidatedRun marked = Convert(c.marked);
    // The plain form must be free of validation errors, or the message and the red of the marked
    // form could not be put down to the attribute foo.
    EXPECT_EQ(plain.log.find("MathML Validation Error"), std::string::npos) << plain.log;
    EXPECT_NE(marked.log.find("MathML Validation Error: Unknown attribute foo"), std::string::npos) << marked.log;
    EXPECT_EQ(RedPixels(plain.image), 0);
    EXPECT_GT(RedPixels(marked.image), 0);
    // The marked image is red where the plain one is not, so equal pixels can not be asked for.
    // Equal size and equal ink inside the border show that limits, stretched parentheses and
    // raised primes stayed where they were.
    EXPECT_TRUE(SameInkInside(marked.image, plain.image))
        << marked.image.width << "x" << marked.image.height << " against " << plain.image.width << "x"
        << plain.image.height;
    // Both forms are held to the written speech and not merely to each other, since a change that
    // spoiled both in the same way would otherwise pass.
    EXPECT_EQ(plain.speech, c.speech);
    EXPECT_EQ(marked.speech, c.speech);
  }
}

// The MathML that converters write from TeX is valid: no line draws a mark or logs a fault.
TEST_F(OstrevelValidationTest, EveryConverterSampleConvertsWithoutAValidationError) {
  for (const char* sample : {"mathjax-sample.txt", "pandoc-sample.txt"}) {
    const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines(sample);
    // A sample file that yields no lines would make the loop pass with nothing converted, so the
    // name of the file is printed and the test stops.
    ASSERT_FALSE(lines.empty()) << sample;
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      // Convert itself expects exit code 0, so a line that fails to convert is reported even
      // though just the log and the red pixels are checked here.
      const SValidatedRun run = Convert(line);
      EXPECT_EQ(run.log.find("MathML Validation Error"), std::string::npos) << run.log;
      EXPECT_EQ(RedPixels(run.image), 0);
    }
  }
}

// Each element drawn with error marks or mended, and each character no font has, is named in
// the log as the document program names it; a mended element is drawn and spoken as what it
// means, without a mark.
TEST_F(OstrevelValidationTest, InvalidMathMLIsNamedAndMendedAsTheDocumentProgramDoes) {
  // Reduces a log to what it says about the MathML: stamps, empty lines and the lines that
  // announce generated files are dropped, and the order of the rest is kept.
  const auto said = [](const std::string& log) {
    std::vector<std::string> lines;
    for (const std::string& line : LinesWithoutStamps(log))
      if (!line.empty() && line.rfind("generated ", 0) != 0) lines.push_back(line);
    return lines;
  };
  for (const Ulvo::Test::SInvalidMathMLCase& c : Ulvo::Test::InvalidMathMLCases()) {
    SCOPED_TRACE(c.what);
    const SValidatedRun written = Convert(c.math);
    std::vector<std::string> expected;
    bool marked = false;
    for (const std::string& error : c.errors) {
      // Markup taken as text is just a warning and leaves no red, so one error of another kind is
      // enough to expect a mark.
      marked = marked || !Ulvo::Test::IsMarkupAsText(error);
      expected.push_back((Ulvo::Test::IsMarkupAsText(error) ? "Warning: " : "MathML Validation Error: ") + error);
    }
    // The warnings about characters come after the validation errors, one line for each missing
    // character, because the comparison below checks order and number too.
    for (int i = 0; i < c.missingCharacters; ++i) expected.push_back("Warning: character not found in any font");
    EXPECT_EQ(said(written.log), expected);
    EXPECT_EQ(written.speech, c.speech + " \n");
    // Red is expected exactly when the case has no mended form and there is something to mark. A
    // case whose errors are all markup as text, with no missing character, expects none; a case
    // with a mended form expects none however many errors it lists.
    EXPECT_EQ(RedPixels(written.image) > 0, c.meant.empty() && (marked || c.missingCharacters > 0));
    if (c.meant.empty()) continue;
    const SValidatedRun meant = Convert(c.meant);
    // The mended form is written out as proper MathML and must log nothing. That makes it a fair
    // measure for the speech and the pixels that follow.
    EXPECT_EQ(said(meant.log), std::vector<std::string>{});
    EXPECT_EQ(meant.speech, written.speech);
    EXPECT_EQ(meant.image.width, written.image.width);
    EXPECT_EQ(meant.image.argb, written.image.argb);
  }
}

// A run that makes no image names the same faults in the same words: the speech step reads
// the same mended MathML. Characters no font has are a drawing's own.
TEST_F(OstrevelValidationTest, ARunWithoutAnImageNamesTheSameInvalidMathML) {
  for (const Ulvo::Test::SInvalidMathMLCase& c : Ulvo::Test::InvalidMathMLCases()) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("in.mml", c.math);
    // Here -speechstring is followed by a path, so the speech goes to s.txt and not to the default
    // img.txt.
    ASSERT_EQ(RunReal({"-noimage", "-mathmlfile", Native("in.mml"), "-speechstring", Native("s.txt")}), 0) << RawErr();
    std::vector<std::string> expected;
    for (const std::string& error : c.errors)
      expected.push_back((Ulvo::Test::IsMarkupAsText(error) ? "Warning: " : "MathML Validation Error: ") + error);
    std::vector<std::string> said;
    for (const std::string& line : LinesWithoutStamps(RawErr()))
      if (!line.empty() && line.rfind("generated ", 0) != 0) said.push_back(line);
    // The expected list leaves out c.missingCharacters, which the test with an image adds. A case
    // that has such characters would fail here if the speech step warned of them.
    EXPECT_EQ(said, expected);
    EXPECT_EQ(m_folder.ReadFile("s.txt"), c.speech + " \n");
    // img.gif is the name a run without -imagetype would use, so its absence shows that -noimage
    // was obeyed.
    EXPECT_FALSE(m_folder.Exists("img.gif"));
  }
}

// A framed empty table is drawn, so it is said, with an image or without.
TEST_F(OstrevelConversionTest, AFramedEmptyTableIsSpoken) {
  const std::string table = "<math><mtable frame=\"solid\"><mtr><mtd/></mtr></mtable></math>";
  for (const bool image : {true, false}) {
    SCOPED_TRACE(image);
    std::vector<std::string> args = {"-mathml", table, "-speechstring", Native("s.txt")};
    // The two passes differ in this one choice of options, and both must write the same speech to
    // the same file.
    if (image) args.insert(args.end(), {"-imagetype", "png"});
    else args.push_back("-noimage");
    ASSERT_EQ(RunReal(args), 0) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("s.txt"), "empty table \n");
  }
}

// Only the first math element is converted: whatever else the text holds is named as left out.
TEST_F(OstrevelConversionTest, WhatStandsBesideTheMathElementIsSaidToBeLeftOut) {
  const struct {
    const char* text;
    const char* beside;  // empty: nothing is
  } cases[] = {
      {"<math><mi>x</mi></math><math><mi>y</mi></math>", "a second element <math>"},
      {"<math><mi>x</mi></math>\ntrailing words\n", "the text 'trailing words'"},
      {"before <math><mi>x</mi></math>", "the text 'before'"},
      {"<math><mi>x</mi></math> and a long tail of words after it", "the text 'and a long tail of w...'"},
      {"<?xml version=\"1.0\"?>\n<!-- a note -->\n<math><mi>x</mi></math>\n<!-- after -->\n", ""},
      {"  <math><mi>x</mi></math>  \n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The input and the speech file are given as bare names here, so the program has to resolve
    // them against the test's folder.
    m_folder.WriteFile("m.mml", c.text);
    ASSERT_EQ(RunReal({"-mathmlfile", "m.mml", "-noimage", "-speechstring", "m.txt"}), 0) << RawErr();
    // Quoted text is trimmed of the space around it and cut after 20 characters: 'and a long tail
    // of words after it' becomes 'and a long tail of w...'.
    const std::string warning = std::string("Warning: left out, beside the math element: ") + c.beside;
    EXPECT_EQ(HasLine(warning), *c.beside != '\0') << RawErr();
    // The second check covers the cases that expect no warning. HasLine would merely show that one
    // particular line is missing; this shows that no warning of the kind was printed in other
    // words. Comments, the XML declaration and blank space count as nothing.
    EXPECT_EQ(RawErr().find("left out, beside") != std::string::npos, *c.beside != '\0') << RawErr();
    EXPECT_EQ(m_folder.ReadFile("m.txt"), "x \n");
  }
}

// As the document program warns of an input document cut so.
TEST_F(OstrevelConversionTest, AUtf16FileOfAnOddNumberOfBytesIsWarnedOf) {
  // FF FE is the byte-order mark of little-endian UTF-16, so the low byte of a character comes
  // first.
  std::string utf16 = "\xFF\xFE";
  // An ASCII character becomes itself followed by a zero byte. The pair is built as a std::string
  // of two characters because a C string would end at the zero and lose it.
  for (char c : std::string("<math><mi>x</mi></math>\n")) utf16 += std::string{c, '\0'};
  const std::string warning = "warning: the -mathmlfile file ('u.mml') is UTF-16 of an odd number of bytes; its last "
                              "byte, half a character, is not read";
  for (const bool odd : {false, true}) {
    SCOPED_TRACE(odd);
    // The text has 24 characters, the newline included, which with the mark makes 50 bytes.
    // Cutting one leaves 49 and splits the newline, so the math element stays whole and both
    // passes speak the same.
    m_folder.WriteFile("u.mml", odd ? utf16.substr(0, utf16.size() - 1) : utf16);
    ASSERT_EQ(RunReal({"-mathmlfile", "u.mml", "-noimage", "-speechstring", "u.txt"}), 0) << RawErr();
    EXPECT_EQ(HasLine(warning), odd) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("u.txt"), "x \n");
  }
}

TEST_F(OstrevelConversionTest, AMathMLFileSavedAsAnXmlDocumentIsReadWithItsPrologAndEncoding) {
  // B1 is the plus-minus sign in ISO-8859-1 and in Windows-1252. The UTF-8 form below needs C2 B1
  // for the same character, so all three files must be spoken alike if their encodings are
  // honored.
  const std::string body = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>&alpha;</mi><mo>\xB1</mo><mi>b</mi></math>\n";
  const std::string utf8Body = "<math><mi>&alpha;</mi><mo>\xC2\xB1</mo><mi>b</mi></math>";
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + body},
      {"Windows-1252 with the MathML 2 document type",
       "<?xml version='1.0' encoding='windows-1252'?>\n<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\"\n"
       " \"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\">\n" + body},
      {"UTF-8 after comments and processing instructions",
       "<?xml version=\"1.0\"?>\n<!-- saved by an editor -->\n<?editor version=\"2\"?>\n" + utf8Body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_folder.WriteFile("in.mml", c.file);
    ASSERT_EQ(RunReal({"-mathmlfile", "in.mml", "-imagetype", "png", "-speechstring"}), 0) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("img.txt"), "alpha plus or minus b \n");
    // A successful run with an image and speech logs two lines, so any warning about the prolog or
    // the encoding would show up as a third.
    EXPECT_EQ(Lines().size(), 2u) << RawErr();
  }
  m_folder.WriteFile("in.mml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + utf8Body);
  // The image gets a name of its own because img.png from the cases above is still in the folder
  // and would hide whether this run wrote one.
  EXPECT_EQ(RunReal({"-mathmlfile", "in.mml", "-imagetype", "png", "-imagename", "refused"}), 1);
  EXPECT_TRUE(HasLine("error: could not read the -mathmlfile file ('in.mml'): its declared encoding Shift_JIS can not "
                      "be read (UTF-8, ISO-8859-1, US-ASCII and Windows-1252 can, and UTF-16 with a byte-order mark)"))
      << RawErr();
  EXPECT_FALSE(m_folder.Exists("refused.png"));
}

TEST_F(OstrevelConversionTest, EntityDeclarationsAreAcceptedAndRefusedAsTheDocumentProgramDoes) {
  for (const Ulvo::Test::SEntityDeclarationCase& c : Ulvo::Test::EntityDeclarationCases()) {
    SCOPED_TRACE(c.what);
    // Accepted and refused cases follow each other in one folder, so the output of the last case
    // has to go before the absence of a file can mean a refusal.
    std::filesystem::remove(Native("img.png"));
    std::filesystem::remove(Native("img.txt"));
    m_folder.WriteFile("in.mml", "<?xml version=\"1.0\"?>\n" + Ulvo::Test::DocumentType(c, "math") + "\n" + c.math);
    // The case table decides what is expected, and the exit code, the image and the log are all
    // checked against this one answer.
    const bool accepted = Ulvo::Test::IsAccepted(c);
    EXPECT_EQ(RunReal({"-mathmlfile", "in.mml", "-imagetype", "png", "-speechstring"}), accepted ? 0 : 1)
        << RawErr().substr(0, 400);
    EXPECT_EQ(m_folder.Exists("img.png"), accepted);
    if (accepted) {
      EXPECT_EQ(RawErr().find("error"), std::string::npos) << RawErr().substr(0, 400);
      // An empty note or speech in the table means that the case makes no claim about it, so the
      // check is skipped.
      if (!c.note.empty()) {
        EXPECT_NE(RawErr().find(c.note), std::string::npos) << RawErr().substr(0, 400);
      }
      if (!c.speech.empty()) {
        EXPECT_EQ(m_folder.ReadFile("img.txt"), c.speech + " \n");
      }
    } else {
      EXPECT_TRUE(HasLine(Ulvo::Test::EntityRefusal(c))) << RawErr().substr(0, 400);
      // The refusal must stand alone. A second line would mean that the program went on to a later
      // step after refusing the document.
      EXPECT_EQ(Lines().size(), 1u) << RawErr().substr(0, 400);
    }
  }
}

TEST_F(OstrevelConversionTest, PaddingInsideAMathElementDrawsAndSpeaksAsTheElementWithout) {
  for (const Ulvo::Test::SPaddedMathCase& c : Ulvo::Test::PaddedMathCases()) {
    SCOPED_TRACE(c.what);
    std::string images[2];
    std::string speech[2];
    // The padded form runs first and the plain one second, through the same file names, so the
    // results are kept in arrays before they are overwritten.
    for (int i = 0; i < 2; ++i) {
      m_folder.WriteFile("in.mml", i == 0 ? c.padded : c.plain);
      EXPECT_EQ(RunReal({"-mathmlfile", "in.mml", "-imagetype", "png", "-speechstring"}), 0) << RawErr().substr(0, 400);
      images[i] = m_folder.ReadFile("img.png");
      speech[i] = m_folder.ReadFile("img.txt");
    }
    // Two empty images would be equal too, so the comparison is worth something only once there is
    // a file.
    EXPECT_FALSE(images[0].empty());
    // The files are compared byte by byte. EXPECT_TRUE is used so that a failure does not print
    // two PNG files into the test's output.
    EXPECT_TRUE(images[0] == images[1]);
    EXPECT_EQ(speech[0], speech[1]);
  }
  // The place of an error after the padding is counted in the text as written.
  m_folder.WriteFile("in.mml", Ulvo::Test::PaddedMathWithWrongEndTag());
  EXPECT_EQ(RunReal({"-mathmlfile", "in.mml", "-imagetype", "png"}), 1);
  // The column comes from the helper that belongs to the text, so the expected place moves with
  // the padding if that is changed.
  EXPECT_NE(RawErr().find("At line 3, col " + std::to_string(Ulvo::Test::ErrorColumn()) + ":  mismatched tag"),
            std::string::npos)
      << RawErr().substr(0, 400);
}

TEST_F(OstrevelConversionTest, BytesTheDeclaredEncodingDoesNotHoldAreWarnedOf) {
  const std::string beyondAscii = "warning: the -mathmlfile file ('in.mml') is declared US-ASCII but holds bytes beyond "
                                  "ASCII; they are read as Windows-1252";
  const std::string notUtf8 = "warning: the -mathmlfile file ('in.mml') holds bytes that are not UTF-8; they are read "
                              "as U+FFFD";
  const struct {
    const char* what;
    std::string file;
    std::string warning;  // empty: none
  } cases[] = {
      {"UTF-8 in a US-ASCII file", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<math><mi>\xC3\xA9</mi></math>",
       beyondAscii},
      {"a Latin-1 byte in a UTF-8 file", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<math><mi>\xE9</mi></math>",
       notUtf8},
      {"a Latin-1 byte without a declaration", "<math><mi>\xE9</mi></math>", notUtf8},
      {"a Latin-1 byte after a byte-order mark", "\xEF\xBB\xBF<math><mi>\xE9</mi></math>", notUtf8},
      {"U+FFFD written in UTF-8", "<math><mi>\xEF\xBF\xBD</mi></math>", ""},
      {"a US-ASCII file of ASCII", "<?xml version=\"1.0\" encoding=\"ascii\"?>\n<math><mi>&#xE9;</mi></math>", ""},
      {"a Latin-1 file", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<math><mi>\xE9</mi></math>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("in.mml", c.file);
    // Bytes that do not fit the encoding lead to a warning and not to a refusal, so every case
    // here must exit with 0.
    ASSERT_EQ(RunReal({"-mathmlfile", "in.mml", "-noimage", "-speechstring"}), 0) << RawErr();
    // Both warnings are checked for every case, present or absent, so a file can not get the wrong
    // one unnoticed. U+FFFD written out as EF BF BD is valid UTF-8 and must not be taken for a
    // replaced byte.
    EXPECT_EQ(HasLine(beyondAscii), c.warning == beyondAscii) << RawErr();
    EXPECT_EQ(HasLine(notUtf8), c.warning == notUtf8) << RawErr();
  }
}

// The speech is made on a second thread while the image is made: markup that validation
// repairs must speak as its repaired tree, with or without the image, every time.
TEST_F(OstrevelConversionTest, RepairedMarkupAlwaysSpeaksItsRepairedTree) {
  struct SCase {
    const char* mathML;
    const char* speech;
  };
  const SCase cases[] = {
      {"<math><mi>&notanentity;</mi></math>", "replacement character \n"},
      {"<math><mtable><mtr><mtd rowspan=\"-3\" columnspan=\"100000\"><mi>a</mi></mtd></mtr></mtable></math>", "a \n"},
  };
  // As in a fresh process: no tree has been built under validation yet.
  SetMathMLValidation(false);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mathML);
    m_folder.WriteFile("in.mml", c.mathML);
    // The run without an image comes first, while validation is still off from the call above, so
    // the speech step has to see to the repair without help from an image step.
    ASSERT_EQ(RunReal({"-mathmlfile", Native("in.mml"), "-noimage", "-speechstring"}), 0) << RawErr();
    EXPECT_EQ(m_folder.ReadFile("img.txt"), c.speech);
    // How the two threads interleave differs from run to run, so one good result proves little.
    // Eight runs give a wrong order more chances to show.
    for (int run = 0; run < 8; ++run) {
      ASSERT_EQ(RunReal({"-mathmlfile", Native("in.mml"), "-imagetype", "png", "-speechstring"}), 0) << RawErr();
      EXPECT_EQ(m_folder.ReadFile("img.txt"), c.speech) << "run " << run;
    }
  }
}

// A full stop is drawn and said by one answer to what it is there for: one that ends what it
// follows (a stop, a dot of an ellipsis, an abbreviation's period) is set against it as a point
// written as an identifier is, and said so; a decimal point keeps its operator's space and is
// said "point".
class OstrevelFullStopTest : public OstrevelValidationTest {
 protected:
  // Accepts pixels that are clearly blue: opaque 0000FF passes, while an edge smoothed toward
  // white such as 8080FF has red and green at 128, over the limit of 90, and does not.
  static bool IsBlue(uint32_t argb) {
    return (argb >> 24) > 128 && ((argb >> 16) & 0xFF) < 90 && ((argb >> 8) & 0xFF) < 90 && (argb & 0xFF) > 160;
  }
  /// The blank columns between the blue ink and the red ink after it; -1 without both.
  static int BlueToRed(const ImageTestSupport::SPixels& image) {
    // The start values lie outside the image, -1 on the left and the width on the right, so they
    // also tell whether a color was found at all.
    int blue = -1, red = image.width;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const uint32_t argb = image.argb[static_cast<size_t>(y) * image.width + x];
        if (IsBlue(argb)) blue = std::max(blue, x);
        if (ImageTestSupport::IsErrorRed(argb)) red = std::min(red, x);
      }
    }
    // With the last blue column at 10 and the first red one at 14, columns 11 to 13 are blank and
    // the result is 3. Touching colors give 0, and overlapping ones give a negative number.
    return blue < 0 || red == image.width ? -1 : red - blue - 1;
  }
};

TEST_F(OstrevelFullStopTest, APointIsDrawnAndSaidByWhatItIsThereFor) {
  const struct {
    const char* mathml;  // % names the point's element, red, after the blue element it follows
    bool setClose;
    const char* speech;
  } cases[] = {
      {"<mo>{</mo><mi mathcolor='blue'>P</mi><% mathcolor='red'>.</%><mo>}</mo>", true, "open brace P. close brace \n"},
      {"<mo>(</mo><mi>x</mi><mo mathcolor='blue'>)</mo><% mathcolor='red'>.</%>", true, "open paren x close paren. \n"},
      {"<mi mathvariant='normal' mathcolor='blue'>s</mi><% mathcolor='red'>.</%><mi mathvariant='normal'>t</mi>"
       "<mo>.</mo><mi>y</mi>",
       true, "s period t period y \n"},
      {"<mi mathcolor='blue'>x</mi><% mathcolor='red'>.</%><mo>.</mo><mo>.</mo>", true, "x dot dot dot \n"},
      {"<mn mathcolor='blue'>3</mn><% mathcolor='red'>.</%><mn>25</mn>", false, "3 point 2 5 \n"},
      {"<mn mathcolor='blue'>0</mn><% mathcolor='red'>.</%><mover><mn>3</mn><mo>&#x2015;</mo></mover>", false,
       "0 point 3 bar \n"},
  };
  for (const auto& c : cases) {
    // Puts the element's name in place of each percent sign, so <% mathcolor='red'>.</%> becomes
    // <mo mathcolor='red'>.</mo>. The search resumes at the replaced place, and since the names
    // hold no percent sign the loop ends.
    const auto written = [&](const std::string& tag) {
      std::string text = std::string("<math>") + c.mathml + "</math>";
      for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) text.replace(at, 1, tag);
      return text;
    };
    SCOPED_TRACE(written("mo"));
    const SValidatedRun asOperator = Convert(written("mo"));
    const SValidatedRun asIdentifier = Convert(written("mi"));
    const int gap = BlueToRed(asOperator.image);
    // A negative gap means that a color is missing or that the two overlap, and the comparisons
    // below would then say nothing about spacing.
    ASSERT_GE(gap, 0);
    if (c.setClose) {
      // The identifier form is the measure of a point without operator space. A point that closes
      // what it follows must have the same gap, and a decimal point in an mo a wider one.
      EXPECT_EQ(gap, BlueToRed(asIdentifier.image));
    } else {
      EXPECT_GT(gap, BlueToRed(asIdentifier.image));
    }
    // The speech is the same for both forms: how the point is said depends on what surrounds it
    // and not on the element it was written in.
    EXPECT_EQ(asOperator.speech, c.speech);
    EXPECT_EQ(asIdentifier.speech, c.speech);
  }
}

TEST(EquationServerTest, StatusEntriesAccumulateAcrossCalls) {
  UseShippedFonts();
  CEquationServer server(nullptr);
  // The text lacks its end tag and is still accepted. The failure comes from RenderImage, which is
  // why both calls below return E_FAIL.
  ASSERT_EQ(server.SetMathML(Ulvo::CBStr(u"<math><mi>x</mi>")), S_OK);
  EXPECT_EQ(server.RenderImage(nullptr, SServerImageOptions(), SServerImageOutputs()), E_FAIL);
  EXPECT_EQ(server.RenderImage(nullptr, SServerImageOptions(), SServerImageOutputs()), E_FAIL);
  const int32_t* codes = nullptr;
  const Ulvo::CBStr* messages = nullptr;
  int32_t count = 0;
  ASSERT_EQ(server.GetStatus(&codes, &messages, &count), S_OK);
  // Two failed renders leave two entries, so a render does not clear what an earlier one reported.
  // A caller that wants just the latest has to look at the end of the list.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(codes[0], -4605);
  EXPECT_EQ(codes[1], -4605);
}

TEST(EquationServerTest, ImageDataAndSizesWithoutAFile) {
  UseShippedFonts();
  CEquationServer server(nullptr);
  ASSERT_EQ(server.SetMathML(Ulvo::CBStr(u"<math><mi>x</mi></math>")), S_OK);
  SServerImageOptions options;
  options.format = kServerPNG;
  options.dpi = 96;
  options.baseFont = "Times New Roman";
  CComVariant data;
  // Starts at a value that would fail the check below if it were left unwritten, since the ascent
  // would then have to be one more than the height.
  int32_t descent = -1;
  // The outputs are pointers to the caller's variables, which must therefore outlive the call. The
  // ones left unset are not asked for, and here that includes a file.
  SServerImageOutputs outputs;
  outputs.imageData = &data;
  outputs.descent = &descent;
  ASSERT_EQ(server.RenderImage(nullptr, options, outputs), S_OK);
  // The image comes back as an array of unsigned bytes inside the variant.
  EXPECT_EQ(data.vt, VT_ARRAY | VT_UI1);
  int32_t width = 0, height = 0, ascent = 0;
  ASSERT_EQ(server.GetWidth(&width), S_OK);
  ASSERT_EQ(server.GetHeight(&height), S_OK);
  ASSERT_EQ(server.GetAscent(&ascent), S_OK);
  EXPECT_GT(width, 0);
  // Height is split at the baseline into ascent and descent. The descent comes through the outputs
  // and the other two from the server, so this ties both ways of asking together.
  EXPECT_EQ(ascent, height - descent);
  EXPECT_EQ(server.GetWidth(nullptr), E_POINTER);
}

TEST(EquationServerTest, TextToSpeechNamesAndTheHost) {
  CEquationServer server(nullptr);
  // The name is accepted in lower case here, while the command line tests write it in capitals.
  EXPECT_EQ(server.SetTTSKind("ssml"), S_OK);
  EXPECT_EQ(server.GetTTSKind(), 4);
  EXPECT_EQ(server.SetTTSKind("foo"), E_INVALIDARG);
  // A refused name leaves the earlier choice in force; it does not fall back to a default.
  EXPECT_EQ(server.GetTTSKind(), 4);
  Ulvo::CString error;
  // The server was given no rules folder, so the message ends right after its dashes.
  EXPECT_EQ(server.PrepareSpeechRules(error), E_FAIL);
  EXPECT_EQ(std::string(error.GetText()), "error: could not find speech rules dir -- ");

  CSdMathMLHost& host = CSdMathMLHost::Get();
  // The variables start with values the call should replace, true and old text, so the checks can
  // tell an answer from an untouched variable.
  bool found = true;
  Ulvo::CString text("old");
  EXPECT_EQ(host.GetHostText(nullptr, &found, &text), E_POINTER);
  // A name without host text is not an error: the call succeeds, says that nothing was found and
  // empties the text. Callers have to look at found and not at the result code.
  EXPECT_EQ(host.GetHostText("alpha", &found, &text), S_OK);
  EXPECT_FALSE(found);
  EXPECT_TRUE(text.IsEmpty());
  // 7 is there to be overwritten, so that the 0 below is known to come from the host.
  int32_t value = 7;
  EXPECT_EQ(host.GetHostValue(&value), S_OK);
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace OstrevelTest
