// Tests of the document loop: which elements count as math, the XML and lenient parses, the
// summary and the debug dump, and the output document, which is written whole or not at all.

#include "docprogram/LumidraxProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include <sys/stat.h>

#include "docprogram/LumidraxUsageStats.h"
#include "docprogram/tests/ProgramTestSupport.h"
#include "framework/files/DocumentEntities.h"
#include "framework/files/HTMLNodeAllocator.h"
#include "framework/tests/Corpus.h"
#include "framework/tests/EntityDeclarationCases.h"
#include "framework/tests/PaddedMathCases.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "speech/services/RendererSpeechServices.h"
#include "speech/tests/SilentSpeechRules.h"

namespace {

using LumidraxTest::CProgramTest;

// With the count of the elements not converted whole, when there are some.
std::string Summary(int converted, int encountered) {
  // The extra line stands only when something was lost: Summary(1, 2) says "error: 1 of the 2 math
  // elements were not converted whole", while Summary(1, 1) has no such line.
  const std::string lost = converted < encountered
                               ? "error: " + std::to_string(encountered - converted) + " of the " +
                                     std::to_string(encountered) +
                                     " math elements were not converted whole; the messages above say why\n"
                               : "";
  // With nothing lost the text is the success line, its line end and one empty line, so Summary(1,
  // 1) ends in two line ends. Tests that compare Messages() for equality depend on that last empty
  // line as well.
  return "Successfully processed " + std::to_string(converted) + " equations out of " + std::to_string(encountered) +
         " equations encountered.\n" + lost + "\n";
}

// Each test runs the program on doc.xml in the fixture's folder and judges it by its exit code,
// its messages and the files it leaves. The speech services are not set up here: a test that asks
// for alttext registers them itself before its first run.
class DocumentLoopTest : public CProgramTest {
 protected:
  // The walk is the subject here; the font step before the first element has its own tests.
  DocumentLoopTest() {
    // A font list that is already usable is left as it is, so fonts set up earlier in the process
    // stay in force.
    if (!Ulvo::GetSystemFontList().IsUsable()) Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
  }

  /// Runs the program on a document with this text, without images (they have tests of their
  /// own), so that converted elements stay as they were; answers the exit code.
  int Convert(const std::string& document, std::vector<std::string> more = {}) {
    // doc.xml is written anew at each call, but nothing made by an earlier call is removed. A
    // check that doc_out.xml or an image is absent therefore means something only if no earlier
    // run in the same test could have made it.
    m_folder.WriteFile("doc.xml", document);
    // The image switch comes first and the caller's arguments after it, so that a test can pass
    // "-altimg", "true" again and have the later value count.
    std::vector<std::string> args = {"-inputdoc", "doc.xml", "-altimg", "false"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  // This is the name the program gives the output when no -outputdoc is passed; a test that passes
  // one must look for its own path instead.
  std::string Output() const { return m_folder.ReadFile("doc_out.xml"); }
  /// Names in the folder other than those given.
  std::vector<std::string> OtherEntries(std::initializer_list<std::string> known) const {
    // The listing is not recursive: files inside _images do not show, only the folder's own name
    // does. The order of the names is the file system's, so the tests compare the result with an
    // empty list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Native())) {
      std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }
};

// For a page expected to convert whole, `encountered` serves as both numbers of the summary.
struct SDocumentCase {
  const char* what;
  const char* document;
  int encountered;
};

TEST_F(DocumentLoopTest, MathElementsOfAnyPrefixAndCaseAreCountedOnce) {
  // What is counted, by case: "m:math" and "MATH" are math and "mathx" is not, which makes 2; a
  // math element inside another belongs to the outer one, which makes 1; an end tag that closes
  // nothing adds none. The last case repeats the stray tag in a page whose "<br>" has no end tag,
  // so that the lenient parse must count as the XML parse does.
  const SDocumentCase cases[] = {
      {"prefix, capitals and a longer name",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:math><m:mi>x</m:mi></m:math><MATH/><mathx/></html>",
       2},
      {"nested math", "<doc><math><mrow><math><mi>y</mi></math></mrow></math></doc>", 1},
      {"no math", "<doc><p>text</p></doc>", 0},
      {"math at the top", "<math><mn>1</mn></math>", 1},
      {"siblings", "<d><math/><math/><math></math></d>", 3},
      {"a stray end tag", "<html><p><math><mi>x</mi></math></math> and <math><mi>y</mi></math></p></html>", 2},
      {"a stray end tag in a page that is no XML", "<html><p><math><mi>x</mi></math></math><br><math/></p></html>", 2},
  };
  for (const SDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 0);
    // Equality, not a search: a warning about the page would fail the case too. The loops work
    // because Messages() answers for the latest run.
    EXPECT_EQ(Messages(), Summary(c.encountered, c.encountered));
  }
}

// The images are numbered by the element, so a wrong count shows in their names: if the stray end
// tag took a number, the second element would get doc3.gif instead of doc2.gif.
TEST_F(DocumentLoopTest, AStrayEndTagTakesNoNumberFromTheElementsAfterIt) {
  EXPECT_EQ(Convert("<html><p><math><mi>x</mi></math></math> <math><mi>y</mi></math></p></html>", {"-altimg", "true"}), 0);
  // Whatever else lay in the folder, such as a file used on the way to the output, would be listed
  // here.
  EXPECT_EQ(OtherEntries({"doc.xml", "doc_out.xml", "_images"}), std::vector<std::string>{});
  EXPECT_TRUE(m_folder.Exists("_images/doc1.gif"));
  EXPECT_TRUE(m_folder.Exists("_images/doc2.gif"));
  EXPECT_FALSE(m_folder.Exists("_images/doc3.gif"));
  // The searched text joins two facts: the stray "</math>" is still in the output, and the element
  // right after it carries the second image.
  EXPECT_NE(Output().find("</math></math> <math altimg=\"_images/doc2.gif\""), std::string::npos) << Output();
}

// The single quotes, the indentation, the reference and the last line end would each show if the
// document were spelled afresh instead of copied.
TEST_F(DocumentLoopTest, AnUntouchedDocumentIsWrittenAsItWasRead) {
  const std::string document = "<?xml version=\"1.0\"?>\n<doc a='1'>\n  <math><mi>x</mi></math> &amp; text\n</doc>\n";
  EXPECT_EQ(Convert(document), 0);
  EXPECT_EQ(Output(), document);
}

// The "<br>" without an end tag makes the XML parse fail. Had the walk counted the element in that
// attempt and again in the lenient one, the summary would say 2 instead of 1.
TEST_F(DocumentLoopTest, ADocumentThatIsNotXMLGoesThroughTheLenientParseOnce) {
  const std::string document = "<html><body><p>a<br>b</p><math><mi>x</mi></math></body></html>";
  EXPECT_EQ(Convert(document), 0);
  EXPECT_EQ(Messages(), Summary(1, 1));
  EXPECT_EQ(Output(), document);
}

TEST_F(DocumentLoopTest, DocumentsThatCannotBeReadGiveNoOutputAndExitOneWithTheReasonInWords) {
  const struct {
    std::string document;
    const char* reason;
  } cases[] = {
      {"<doc></x y>", "an end tag that is not of the form </name> on line 1"},
      {"<doc>\r\n<p>a</p>\r\n\r\n</ p></doc>", "an end tag that is not of the form </name> on line 4"},
      {"<doc>\n</>", "an end tag that is not of the form </name> on line 2"},
      {"<doc><p>x</p\n\n", "an end tag that is not of the form </name> on line 1"},
      // Bytes of no text at all, as a damaged file holds them.
      {std::string("\x9c\x01</\xff\x13\n\x80<\x7f</\x02 \x05>\n", 16), "an end tag that is not of the form </name> on line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(Convert(c.document), 1);
    // The whole text is compared, so no summary may follow: a document that was not parsed has no
    // elements to count.
    EXPECT_EQ(Messages(), std::string("error: could not parse the inputdoc file ('doc.xml'): ") + c.reason + "\n\n");
    EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
  }
}

TEST_F(DocumentLoopTest, ADocumentThatEndsWithElementsStillOpenIsConvertedWithAWarning) {
  const char* const warning =
      "warning: the inputdoc file ('doc.xml') ends with elements still open; it may have been cut off\n";
  // Both pages hold one whole math element before they break off, so the summary counts it as
  // converted and the run succeeds; the warning comes before the summary.
  const SDocumentCase cases[] = {
      {"after an element's content", "<doc><p><math><mn>1</mn></math>", 1},
      {"inside a tag", "<doc><p><math><mn>1</mn></math></p><p", 1},
  };
  for (const SDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 0);
    EXPECT_EQ(Messages(), warning + Summary(c.encountered, c.encountered));
  }
  // The opposite case: a comment and a line end after the closed root are not a cut-off document,
  // so there is no warning.
  EXPECT_EQ(Convert("<doc><math><mn>1</mn></math></doc>\n<!-- end -->\n"), 0);
  EXPECT_EQ(Messages(), Summary(1, 1));
}

TEST_F(DocumentLoopTest, DebugAddsTheLayerDumpAfterTheSummaryAndMuteSaysNothing) {
  EXPECT_EQ(Convert("<math/>", {"-verbosity", "debug"}), 0);
  const std::string messages = Messages();
  // A search backwards from position 0 can match only at the start, so this tests how the text
  // begins. The last line end of the summary is taken off and put back before the heading, so one
  // empty line stands between the two.
  EXPECT_EQ(messages.rfind(Summary(1, 1).substr(0, Summary(1, 1).size() - 1) + "\n*** User Entered ***\n", 0), 0u)
      << messages;
  // The built-in layer shows an empty inputdoc although the run was given one: the dump keeps the
  // layers apart.
  EXPECT_NE(messages.find("\n*** Built-in ***\ninputdoc = \n"), std::string::npos);

  EXPECT_EQ(Convert("<math/>", {"-verbosity", "mute"}), 0);
  // Mute silences the summary too, so the output file is the one sign left that the run did its
  // work.
  EXPECT_EQ(RawErr(), "");
  EXPECT_TRUE(m_folder.Exists("doc_out.xml"));
}

TEST_F(DocumentLoopTest, AnOutputDocumentThatCannotBeWrittenIsReportedAndLeftOut) {
  // A plain file takes the name that the output path needs as a folder, so the write fails for
  // every user, whatever the permissions.
  m_folder.WriteFile("blocker", "a file where a folder should be");
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "blocker/out.xml"}), 1);
  // No word of success for elements processed into a document that is not there.
  std::string messages = Messages();
  // The error must be the first thing said; what follows the colon is the system's reason and is
  // left open.
  EXPECT_EQ(messages.rfind("error: could not write the outputdoc file ('blocker/out.xml'): ", 0), 0u) << messages;
  EXPECT_EQ(messages.find("Successfully"), std::string::npos) << messages;
  // Neither the output nor a file begun on the way to it may be left behind.
  EXPECT_TRUE(OtherEntries({"doc.xml", "blocker"}).empty());
}

TEST_F(DocumentLoopTest, AFolderThatRefusesFilesGetsNoOutputDocument) {
  // The process file system refuses new files even to the superuser.
  if (!std::filesystem::exists("/proc/self")) GTEST_SKIP() << "no /proc";
  // This case still covers a refused write where the next test is skipped because permissions do
  // not bind the user.
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "/proc/doc_out.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not write the outputdoc file ('/proc/doc_out.xml'): "), std::string::npos)
      << Messages();
  EXPECT_FALSE(std::filesystem::exists("/proc/doc_out.xml"));
}

TEST_F(DocumentLoopTest, AReadOnlyOutputFolderGetsNoFileNotEvenAPartialOne) {
  if (m_folder.PermissionsIgnored()) GTEST_SKIP() << "permissions are not enforced for this user";
  m_folder.MakeFolder("ro");
  // Read and search rights stay, so the folder can still be entered here and listed by the check
  // at the end; without the write right no file can be created in it.
  std::filesystem::permissions(m_folder.Native("ro"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "ro/out.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not write the outputdoc file ('ro/out.xml'): "), std::string::npos);
  // An empty folder rules out a file begun under another name as well as a partial out.xml.
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Native("ro")));
}

TEST_F(DocumentLoopTest, AnExistingOutputDocumentIsReplaced) {
  // The old text is the longer one on purpose: writing over it without cutting it off would leave
  // its tail after "</d>".
  m_folder.WriteFile("doc_out.xml", "old content that is longer than the new one");
  EXPECT_EQ(Convert("<d>new</d>"), 0);
  EXPECT_EQ(Output(), "<d>new</d>");
  EXPECT_TRUE(OtherEntries({"doc.xml", "doc_out.xml"}).empty());
}

TEST_F(DocumentLoopTest, TheCountersTakeTheDocumentsElements) {
  // The counters outlive a run and a test, so they are set to known values before the first run;
  // otherwise the elements of earlier tests would be in the sums.
  LumidraxUsage::EqTotal.SetCount(0);
  LumidraxUsage::EqMax.SetCount(1);
  EXPECT_EQ(Convert("<d><math/><math/><math/></d>"), 0);
  // The first run adds 3 to the total and raises the largest count from 1 to 3. The second adds 1,
  // which makes 4, and leaves the largest at 3, since one element is fewer than three.
  EXPECT_EQ(LumidraxUsage::EqTotal.GetCount(), 3u);
  EXPECT_EQ(LumidraxUsage::EqMax.GetCount(), 3u);
  EXPECT_EQ(Convert("<d><math/></d>"), 0);
  EXPECT_EQ(LumidraxUsage::EqTotal.GetCount(), 4u);
  EXPECT_EQ(LumidraxUsage::EqMax.GetCount(), 3u);
}

// Documents as publishers write them: each converts its math and keeps every byte outside it.
// With neither image nor speech the converted elements stay as they were, so that the whole
// output must equal the input.
TEST_F(DocumentLoopTest, PublishersDocumentsConvertTheirMathAndKeepEveryOtherByte) {
  // Each page has one math element and one habit that a parse and a rewrite could lose. In the
  // last, the entity used inside the math is declared by the page itself, and the reference must
  // come back as written, not as its value.
  const SDocumentCase cases[] = {
      {"CDATA holding markup",
       "<html><body><p><![CDATA[<span>x</span>]]></p><script><![CDATA[document.write(\"<div>x</div>\");]]>"
       "</script><math><mi>x</mi></math></body></html>",
       1},
      {"end tags in other letter case",
       "<html><BODY><DIV>x</div><TABLE><TR><TD><math><mi>x</mi></math></td></TR></table></body></html>", 1},
      {"unquoted and bare attributes",
       "<html><body><p>x</p><math display=block altimg alttext><mi>x</mi></math></body></html>", 1},
      {"less-than signs in text and scripts",
       "<html><body><p>if x < y then z</p><script>if (a < b && c<d) f();</script>"
       "<math><mi>x</mi><mo>&lt;</mo><mi>y</mi></math></body></html>",
       1},
      {"end tags that close nothing",
       "<html><body><p>a</span> b</p><div>c</div></div><math><mi>x</mi></math></body></html></div>\n", 1},
      {"a document type with entities",
       "<!DOCTYPE doc [\n<!ENTITY myx \"x\">\n<!ENTITY % p \"q\">\n]>\n<doc><math><mi>&myx;</mi></math></doc>", 1},
  };
  // With images the math elements change and nothing else does.
  auto outsideMath = [](const std::string& text) {
    // "[^]" also matches line ends, and the lazy "*?" stops at the first "</math>", so text
    // between two elements would stay in the comparison. An element written as "<math/>" has no
    // end tag and does not fit the pattern.
    return std::regex_replace(text, std::regex("<math[^]*?</math>", std::regex::icase), "<math/>");
  };
  for (const SDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 0);
    EXPECT_EQ(Messages(), Summary(c.encountered, c.encountered));
    EXPECT_EQ(Output(), c.document);
    // The second pass calls Run directly because Convert would switch the images off; without that
    // switch they are made by default.
    m_folder.WriteFile("doc.xml", c.document);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-imagetype", "png"}), 0);
    EXPECT_EQ(Messages(), Summary(c.encountered, c.encountered));
    EXPECT_NE(Output().find("altimg=\"_images/doc1.png\""), std::string::npos) << Output();
    // With an image the math tag gains attributes, so both texts are compared with their math cut
    // down to the same "<math/>".
    EXPECT_EQ(outsideMath(Output()), outsideMath(c.document));
  }
}

TEST_F(DocumentLoopTest, MathInScriptsStylesTitlesAndTextAreasIsTheirTextAndIsLeftAsItIs) {
  // Four math elements stand here, in a title, a script, a style and a text area, the last with
  // its tags in capitals. With the one in the tail the page shows five, of which one counts.
  const std::string head =
      "<html><head><title>On <math><mi>t</mi></math></title><script>var s=\"<math><mi>s</mi></math>\";</script>"
      "<style>/* <math><mi>c</mi></math> */</style></head><body><TEXTAREA><math><mi>a</mi></math></TEXTAREA>";
  const std::string tail = "<math><mi>x</mi></math></body></html>";
  // `document` is here just the piece put between head and tail: with nothing there the page is
  // well-formed XML, and "<br>" forces the lenient parse.
  const SDocumentCase cases[] = {
      {"read as XML", "", 1},
      {"read as HTML", "<br>", 1},
  };
  for (const SDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string document = head + c.document + tail;
    m_folder.WriteFile("doc.xml", document);
    EXPECT_EQ(Run({"-inputdoc", "doc.xml", "-imagetype", "png"}), 0);
    EXPECT_EQ(Messages(), Summary(c.encountered, c.encountered));
    const std::string output = Output();
    // Everything up to the end of the inserted piece must be untouched, which covers the four
    // elements that are text.
    EXPECT_EQ(output.substr(0, head.size() + std::string(c.document).size()), head + c.document) << output;
    // The body's element gets doc1.png, so the four before it took no number either.
    EXPECT_NE(output.find("<math altimg=\"_images/doc1.png\""), std::string::npos) << output;
  }
}

TEST_F(DocumentLoopTest, ADocumentWithoutConvertedElementsIsWrittenByteForByte) {
  // The writer's own spellings ("<br />", "</a>") would otherwise change the bytes.
  const std::string document = "<?xml version=\"1.0\"?>\r\n<doc><br/>\n<a >x</a\t></doc>\r\n";
  EXPECT_EQ(Convert(document), 0);
  EXPECT_EQ(Output(), document);
  // Its one element failed, so the run fails; the copy is still written unchanged.
  const std::string failing = "<doc><br/><math><mn>3 &amp 4</mn></math></doc>";
  // "&amp" without its semicolon is no reference, and the MathML reader refuses it; several tests
  // below use the same text as their unreadable element.
  EXPECT_EQ(Convert(failing), 1);
  EXPECT_EQ(Output(), failing);
}

// Each way an element can be lost, beside one that converts: the run did not do all of it.
TEST_F(DocumentLoopTest, AnElementNotConvertedWholeFailsTheRunWithTheCount) {
  RegisterRendererSpeechServices();
  // The rules are written into the test's own folder, which the last case names with
  // -speechrulesdir. If that fails the case could not show what it is for, so the test ends here.
  ASSERT_TRUE(Ulvo::Test::WriteStoppingSpeechRules(ULVO_SPEECH_RULES_DIR, m_folder.Native("stopping")));
  // `prolog` goes before the document, `lost` is its second math element, and `args` are added to
  // the run. In the image case the size is 30001 x 13: about 390000 pixels, far below the total
  // allowed, so it is the side beyond 16384 that refuses it.
  const struct {
    const char* what;
    const char* prolog;
    const char* lost;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"MathML that cannot be read", "", "<math><mn>3 &amp 4</mn></math>", {},
       "error: the MathML could not be read: "},
      {"an entity that cannot be used", "<!DOCTYPE doc [<!ENTITY ext SYSTEM \"e.xml\">]>", "<math><mi>&ext;</mi></math>",
       {}, "error: the document's entity &ext; cannot be used in MathML: "},
      {"an image too large", "", "<math><mspace width=\"30000px\" height=\"10px\"/></math>", {"-imagetype", "png"},
       "error: Unable to create PNG for MathML: image too large: 30001 x 13 pixels, beyond the largest image of 16384 pixels a side and 67108864 in all\n"},
      {"speech the rules stop in", "", "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>",
       {"-altimg", "false", "-alttext", "true", "-speechrulesdir", m_folder.Native("stopping")},
       "error: no speech text for MathML (the speech rules failed or ran out of time): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_folder.WriteFile("doc.xml", std::string(c.prolog) + "<doc><p><math><mi>y</mi></math></p>\n<p>" + c.lost + "</p></doc>");
    // Images are on unless a case turns them off, so the first element also has to be drawn for
    // the count of one converted to come out.
    std::vector<std::string> args = {"-inputdoc", "doc.xml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 1) << Messages();
    EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("math element 2, line 2: <math>"), std::string::npos) << Messages();
    // One element converted of two gives exit code 1 and the line with the count; the output
    // document is written all the same.
    EXPECT_NE(Messages().find(Summary(1, 2)), std::string::npos) << Messages();
    EXPECT_TRUE(m_folder.Exists("doc_out.xml"));
  }
}

TEST_F(DocumentLoopTest, AMessageNamesTheElementByItsNumberAndLine) {
  const char* const bad = "<math><mn>3 &amp 4</mn></math>";
  const struct {
    const char* what;
    std::string document;
    const char* place;
  } cases[] = {
      {"read as XML", std::string("<doc>\n<p><math><mi>x</mi></math></p>\n<p>\n<math><mi>y</mi></math>\n") + bad +
                          "</p></doc>",
       "math element 3, line 5: "},
      {"with CR LF line ends", std::string("<doc>\r\n<math><mi>x</mi></math>\r\n\r\n") + bad + "</doc>",
       "math element 2, line 4: "},
      {"a tag over two lines", "<doc>\n<p\n>x</p><math\n><mn>3 &amp 4</mn></math></doc>", "math element 1, line 3: "},
      {"read leniently", std::string("<html><body>a<br>\nb<br>\n<p>") + bad + "</body></html>",
       "math element 1, line 3: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 1);
    const size_t said = Messages().find("error: the MathML could not be read: ");
    EXPECT_NE(said, std::string::npos) << Messages();
    // The search starts at the reader's error and wants the place at the beginning of a later
    // line, followed by the element's own markup.
    EXPECT_NE(Messages().find("\n" + std::string(c.place) + "<m", said), std::string::npos) << Messages();
  }
}

TEST_F(DocumentLoopTest, MathThatCannotBeReadGivesLineColumnAndReason) {
  EXPECT_EQ(Convert("<doc><math>\n<mi>x</mi>\n<mn>3 &amp 4</mn></math></doc>"), 1);
  // The line is counted in the document, not in the element; the column is left open here and
  // pinned by the next test.
  EXPECT_NE(Messages().find("error: the MathML could not be read: At line 3, col "), std::string::npos) << Messages();
  EXPECT_NE(Messages().find(Summary(0, 1)), std::string::npos) << Messages();
}

// The reader's place is the document's, wherever in it the element starts, and whatever the
// document's own entities made of the text before it.
TEST_F(DocumentLoopTest, TheReaderPlacesItsErrorInTheDocumentsLinesAndColumns) {
  // Columns count from 1, and a mismatched end tag is placed at its name: in "<mi>x</mo>" the "</"
  // takes 6 and 7, so the column is 8. In the first case "mo" is the 22nd character of its line,
  // yet the column is 23, because the four-byte character counts as two columns and the two-byte
  // one as one.
  const struct {
    const char* what;
    std::string document;
    const char* place;
  } cases[] = {
      {"on the element's first line, after text of two- and four-byte characters",
       "<doc>\n<p>a \xC3\xA9\xF0\x9D\x91\xA5 <math><mi>a</mo></math></p></doc>", "At line 2, col 23:"},
      {"on a later line of an indented element",
       "<doc>\n<p>\n  <math>\n    <mrow>\n      <mi>x</mi>\n      <mo>+</mi>\n    </mrow>\n  </math>\n</p></doc>",
       "At line 6, col 14:"},
      {"with CR LF line ends", "<doc>\r\n<p>\r\n<math>\r\n<mi>x</mo></math></p></doc>", "At line 4, col 8:"},
      {"after a reference to the document's entity on the same line",
       "<!DOCTYPE doc [<!ENTITY long \"<mi>abcdefghij</mi>\">]>\n<doc><math><mrow>&long;<mi>a</mo></mrow></math></doc>",
       "At line 2, col 31:"},
      {"inside the replacement of the document's entity: at its reference",
       "<!DOCTYPE doc [<!ENTITY bad \"<mi a='x' a='y'>a</mi>\">]>\n<doc>\n<math><mrow>&bad;</mrow></math></doc>",
       "At line 3, col 13:"},
  };
  // A reference counts as it is written: "&long;" fills columns 18 to 23, however long its value,
  // which puts the wrong end tag's name at 31. An error inside a value has no place of its own in
  // the page, so it is put at the "&" of the reference, column 13 in the last case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 1);
    EXPECT_NE(Messages().find(std::string("error: the MathML could not be read: ") + c.place), std::string::npos)
        << Messages();
  }
}

TEST_F(DocumentLoopTest, EntitiesReadAsXMLReadsThemAndThoseThatCannotFailTheirElementWithTheReason) {
  // Markup in a value is markup, as in a MathML file; the element's markup stays as written.
  const std::string document =
      "<!DOCTYPE doc [<!ENTITY tag \"<mi>x</mi>\"> <!ENTITY ext SYSTEM \"e.xml\"> <!ENTITY ok \"&#233;\">"
      " <!ENTITY open \"<mrow>\"> <!ENTITY greek \"&alpha;\">]>"
      "<doc><math>&tag;</math><math><mi>&ext;</mi></math><math><mi>&ok;</mi></math>"
      "<math>&open;<mi>y</mi></math><math><mi>&greek;</mi></math></doc>";
  // Elements 2 and 4 fail, the first for an external entity and the other for a value that opens
  // "<mrow>" without closing it. One failure does not stop the walk: 1, 3 and 5 still convert,
  // which gives Summary(3, 5).
  EXPECT_EQ(Convert(document, {"-altimg", "true"}), 1);
  const std::string messages = Messages();
  EXPECT_EQ(messages, "error: the document's entity &ext; cannot be used in MathML: it is an external entity, which "
                      "is never read\nmath element 2, line 1: <math><mi>&ext;</mi></math>\n"
                      "error: the document's entity &open; cannot be used in MathML: its markup is not whole: it "
                      "closes an element it did not open, or leaves one open, or a \"<\" in it begins no tag\n"
                      "math element 4, line 1: <math>&open;<mi>y</mi></math>\n" +
                          Summary(3, 5));
  // The value was used for the drawing alone: the output still holds the reference "&tag;".
  EXPECT_TRUE(std::regex_search(Output(), std::regex("<math altimg=\"_images/doc1.gif\"[^>]*>&tag;</math>"))) << Output();
}

TEST_F(DocumentLoopTest, EntityDeclarationsAreAcceptedAndRefusedAsTheEquationProgramDoes) {
  RegisterRendererSpeechServices();
  for (const Ulvo::Test::SEntityDeclarationCase& c : Ulvo::Test::EntityDeclarationCases()) {
    SCOPED_TRACE(c.what);
    // The cases and the verdict come from the shared list, so a declaration that is to be judged
    // differently is changed there and not here.
    const bool accepted = Ulvo::Test::IsAccepted(c);
    EXPECT_EQ(Convert(Ulvo::Test::DocumentType(c, "doc") + "\n<doc><p>" + c.math + "</p></doc>",
                      {"-altimg", "true", "-imagetype", "png", "-alttext", "true", "-speechrulesdir",
                       ULVO_SPEECH_RULES_DIR}),
              accepted ? 0 : 1);
    // An accepted case must leave its image and a refused one must leave none. This depends on the
    // removal at the end of the loop.
    EXPECT_EQ(m_folder.Exists("_images/doc1.png"), accepted);
    if (!accepted) {
      EXPECT_EQ(Messages(), Ulvo::Test::EntityRefusal(c) + "\nmath element 1, line 2: " + c.math + "\n" + Summary(0, 1));
    } else if (c.note.empty()) {
      EXPECT_EQ(Messages(), Summary(1, 1));
    } else {
      // A case with a note converts but is also warned of: the note may stand anywhere before the
      // summary, which must still come last.
      EXPECT_NE(Messages().find(c.note), std::string::npos) << Messages();
      EXPECT_TRUE(Messages().ends_with(Summary(1, 1))) << Messages();
    }
    if (!c.speech.empty()) {
      // The spoken text ends with a space before the closing quote, which the search has to
      // include.
      EXPECT_NE(Output().find("alttext=\"" + c.speech + " \""), std::string::npos) << Output();
    }
    // Without this the image of an accepted case would still be there for a refused one after it.
    // Removing a file that does not exist is no error, so both outcomes can pass here.
    std::filesystem::remove(m_folder.Native("_images/doc1.png"));
  }
}

TEST_F(DocumentLoopTest, PaddingInsideAMathElementDrawsAndSpeaksAsTheElementWithout) {
  RegisterRendererSpeechServices();
  for (const Ulvo::Test::SPaddedMathCase& c : Ulvo::Test::PaddedMathCases()) {
    SCOPED_TRACE(c.what);
    // Index 0 holds the results of the padded element and index 1 those of the plain one. Both
    // runs write the same file names, so each result is read before the next run replaces it.
    std::string images[2];
    std::string speech[2];
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Convert("<doc><p>" + (i == 0 ? c.padded : c.plain) + "</p></doc>",
                        {"-altimg", "true", "-imagetype", "png", "-alttext", "true", "-speechrulesdir",
                         ULVO_SPEECH_RULES_DIR}),
                0)
          << Messages();
      EXPECT_EQ(Messages(), Summary(1, 1));
      images[i] = m_folder.ReadFile("_images/doc1.png");
      const std::string output = Output();
      const size_t at = output.find("alttext=\"");
      ASSERT_NE(at, std::string::npos);
      // The name, the equals sign and the opening quote of the attribute are 9 characters, so the
      // closing quote is looked for from there; starting earlier would find the opening one.
      speech[i] = output.substr(at, output.find('"', at + 9) - at);
    }
    // Two images that could not be read would both be empty and so equal; this check rules that
    // out.
    EXPECT_FALSE(images[0].empty());
    // Comparing inside EXPECT_TRUE keeps the bytes of two PNG files out of the failure text.
    EXPECT_TRUE(images[0] == images[1]);
    EXPECT_EQ(speech[0], speech[1]);
  }
}

TEST_F(DocumentLoopTest, EntityExpansionIsBoundedPerElementAndPerDocumentBeforeLayout) {
  // One 60 KiB entity: a few uses fill an element's bound, seventeen the document's.
  const std::string declaration = "<!DOCTYPE doc [<!ENTITY e \"" + std::string(60 * 1024, 'x') + "\"> <!ENTITY s \"y\">]>";
  // The limits are asked of the program instead of written here, so the counts and messages below
  // follow them if they change.
  const size_t elementBound = Ulvo::CDocumentEntities::ElementBound(0);
  const size_t documentBound = Ulvo::CDocumentEntities::DocumentBound(0);
  // The first case rests on this: five uses make 5 x 61440 = 307200 bytes, which must be more than
  // one element may hold.
  ASSERT_LT(elementBound, 5u * 60 * 1024);
  // The number of whole uses that the document's bound has room for.
  const size_t fitting = documentBound / (60 * 1024);
  // In the second case fitting + 3 elements use the long entity once each, so the last three of
  // them are refused. The short one after them still converts, which gives fitting + 1 converted
  // of fitting + 4: a refusal does not end the conversion of the elements after it.
  const struct {
    const char* name;
    std::string body;
    int converted;
    int encountered;
    std::string message;
  } cases[] = {
      {"five uses in one element", "<math><mi>&s;</mi></math><math><mi>&e;&e;&e;&e;&e;</mi></math>", 1, 2,
       "error: the document's entity &e; makes the text of this math element longer than " +
           std::to_string(elementBound) + " bytes; it is not converted"},
      {"one use in each of many elements", [&] {
         std::string body;
         for (size_t i = 0; i < fitting + 3; ++i) body += "<math><mi>&e;</mi></math>";
         return body + "<math><mi>&s;</mi></math>";
       }(),
       static_cast<int>(fitting) + 1, static_cast<int>(fitting) + 4,
       "error: the document's entity &e; makes the text of its math elements longer than " +
           std::to_string(documentBound) + " bytes in all; this one is not converted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_folder.WriteFile("doc.xml", declaration + "<doc>" + c.body + "</doc>");
    ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false"}), 1) << Messages();
    // The messages quote the elements and there may be many of them, so a failure shows the first
    // 400 characters.
    EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages().substr(0, 400);
    EXPECT_NE(Messages().find(Summary(c.converted, c.encountered)), std::string::npos) << Messages().substr(0, 400);
  }
}

TEST_F(DocumentLoopTest, InputsThatAreReadOtherwiseThanWrittenAreWarnedOf) {
  // The length is given because the bytes include zeros, at the first of which a plain literal
  // would end. The same holds for the zero byte built with std::string(1, '\0') in the cases.
  m_folder.WriteFile("ops.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  m_folder.WriteFile("o.xml", "<options><imagename>a" + std::string(1, '\0') + "b</imagename></options>");
  auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    // The braces make a string of two characters, the letter and a zero byte. In round brackets
    // the same arguments would mean as many zero bytes as the letter's code.
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  // The UTF-16 case is 2 bytes of mark, 23 characters of 2 bytes each and a single "\n", 49 bytes
  // in all, so the last byte has no partner.
  const struct {
    const char* name;
    std::string document;
    std::vector<std::string> more;
    std::string warning;
  } cases[] = {
      {"a zero byte in math", "<doc><math><mi>a</mi><mi>" + std::string(1, '\0') + "</mi></math></doc>", {},
       "warning: the inputdoc file ('doc.xml') holds a zero byte, which is left out of the MathML: "},
      {"half a UTF-16 character at the end", utf16("<math><mi>x</mi></math>") + "\n", {},
       "warning: the inputdoc file ('doc.xml') is UTF-16 of an odd number of bytes; its last byte, half a character, "
       "is not read\n"},
      {"a binary operator dictionary", "<doc><math><mi>x</mi></math></doc>", {"-opdict", "ops.bin"},
       "warning: the opdict file ('ops.bin') can not be read (it holds binary data, not text); the built-in operator dictionary is used\n"},
      {"a zero byte in an options file's image name", "<doc><math><mi>x</mi></math></doc>", {"-readoptions", "o.xml"},
       "Invalid imagename in options file: it holds a zero byte. Will ignore it.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These are warnings and not losses: the exit code stays 0 and the one element counts as
    // converted.
    EXPECT_EQ(Convert(c.document, c.more), 0) << Messages();
    EXPECT_NE(Messages().find(c.warning), std::string::npos) << Messages();
    EXPECT_NE(Messages().find(Summary(1, 1)), std::string::npos) << Messages();
  }
}

TEST_F(DocumentLoopTest, DocumentsInOtherEncodingsComeBackInTheirOwnBytes) {
  struct SEncodingCase {
    const char* what;
    std::string bytes;
  };
  // Each ASCII character becomes two bytes, the zero first in big-endian order and last in
  // little-endian. Without a mark the reader has to find the order from the bytes themselves.
  auto utf16 = [](const std::string& ascii, bool big, bool mark) {
    std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii) {
      out += big ? '\0' : c;
      out += big ? c : '\0';
    }
    return out;
  };
  // The declaration names UTF-16 but no byte order, so it is true of both orders.
  const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<doc><math><mi>x</mi></math></doc>\n";
  const SEncodingCase cases[] = {
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><doc>\xE9<math><mi>\xE9</mi></math></doc>"},
      {"Windows-1252", "<?xml version='1.0' encoding='windows-1252'?><doc>\x80\x81<math><mi>\x96</mi></math></doc>"},
      {"US-ASCII", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><doc><math><mi>x</mi></math></doc>"},
      {"HTML meta charset",
       "<html><head><meta charset=\"ISO-8859-1\"><title>\xE9t\xE9</title></head>"
       "<body><p>caf\xE9 &amp; x < y</p><math><mi>\xE9</mi></math></body></html>"},
      {"HTML meta Content-Type",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
       "<body><p>\x93\xE9\x94</p><math><mi>\xE9</mi></math></body></html>"},
      {"UTF-16 little-endian without mark", utf16(body, false, false)},
      {"UTF-16 big-endian without mark", utf16(body, true, false)},
      {"UTF-16 big-endian with mark", utf16(body, true, true)},
  };
  for (const SEncodingCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.bytes), 0);
    EXPECT_EQ(Messages(), Summary(1, 1));
    // With neither images nor speech nothing in the page changes, so the output must be the
    // input's own bytes: a page that came back in UTF-8 would fail. A lone byte such as \xE9 is
    // not valid UTF-8, so it also shows whether the named encoding was used.
    EXPECT_EQ(Output(), c.bytes);
  }
}

TEST_F(DocumentLoopTest, AnOperatorDictionaryThatCannotBeReadIsWarnedOf) {
  m_folder.MakeFolder("folder");
  // Opening a pipe with no writer for reading would normally wait for one, so a program that did
  // not look at the kind of file first could hang here.
  ASSERT_EQ(mkfifo(m_folder.Native("fifo").c_str(), 0600), 0);
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {{"missing.txt", "no such file"}, {"folder", "a folder"}, {"fifo", "not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A dictionary that cannot be used does not fail the run: the built-in one takes its place and
    // the element converts.
    EXPECT_EQ(Convert("<math><mi>x</mi></math>", {"-opdict", c.path}), 0);
    EXPECT_EQ(Messages(), "warning: the opdict file ('" + std::string(c.path) + "') can not be read (" + c.reason +
                              "); the built-in operator dictionary is used\n" + Summary(1, 1));
  }
}

TEST_F(DocumentLoopTest, AnEncodingThatCannotBeReadRefusesTheDocument) {
  // The encoding is named once in an XML declaration and once in an HTML meta element; both ways
  // must lead to the same refusal, with no summary and no output.
  const std::string documents[] = {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><doc><math/></doc>",
                                   "<html><head><meta charset=\"Shift_JIS\"></head><body><math/></body></html>"};
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    EXPECT_EQ(Convert(document), 1);
    EXPECT_EQ(Messages(),
              "error: the inputdoc file's encoding Shift_JIS can not be read (UTF-8, UTF-16, ISO-8859-1, US-ASCII and "
              "Windows-1252 can)\n\n");
    EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
  }
}

TEST_F(DocumentLoopTest, AFinishedElementKeepsNothingOfItsWorkButItsNewAttributes) {
  // Counted memory of the markup trees, not time: with images every element gets attributes,
  // which must not keep the memory of its work taken, so the run needs little more than without.
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("realworld-sample.txt");
  ASSERT_FALSE(lines.empty());
  std::string document = "<html><body>\n";
  // The corpus lines are used over and over until there are 300 elements, enough for memory kept
  // by each of them to add up.
  for (size_t i = 0; i < 300; ++i) document += "<p>" + lines[i % lines.size()] + "</p>\n";
  m_folder.WriteFile("doc.xml", document + "</body></html>\n");
  (void)Ulvo::TakeNodeSlabPeak();
  // Both runs read the same document, and a peak is taken before the first and after each, so that
  // each figure belongs to one run.
  ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-altimg", "false"}), 0) << Messages();
  const size_t without = Ulvo::TakeNodeSlabPeak();
  ASSERT_EQ(Run({"-inputdoc", "doc.xml", "-imagetype", "png"}), 0) << Messages();
  const size_t with = Ulvo::TakeNodeSlabPeak();
  // The margin is 2 MiB, or 2097152 bytes. Spread over 300 elements that is about 7 KB each, so
  // work of more than that kept per element would break the limit.
  EXPECT_LE(with, without + (size_t{2} << 20)) << "tree with images " << with << ", without " << without;
}

// A math element's content is read as its text, not as nodes: what the output keeps of it, what
// the MathML reader is given of it and the places its messages name are those of its nodes, on
// pages that reach every path of the walk. (The expectations are those of the program that kept
// the nodes.)
TEST_F(DocumentLoopTest, MathReadAsTextKeepsEveryByteAndMessageOfItsNodes) {
  // Every case asks for alttext, so the services must be there before the loop.
  RegisterRendererSpeechServices();
  // Where an element converted, its markup is written afresh: "&ne;" comes out as "&#x2260;", an
  // unknown "&foo;" as "&#xFFFD;", and zero bytes are gone. Where the page's one element failed,
  // the page comes out as it was, zero byte and "&ne;" included. The pages with zero bytes give
  // their length, 80 and 70, so that the literal does not end early; it must be changed along with
  // the text.
  const struct {
    const char* what;
    std::string page;
    std::string output;
    std::string messages;
    int exit;
  } cases[] = {
      {"XML with comments, sections and references inside",
       "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n<p>a <math><mrow><mi>x</mi><mo>&lt;"
       "</mo><!-- a <mi> --><mi>y</mi><mo>&#x2062;</mo><![CDATA[z]]></mrow></math></p>\n<p><m:math xmlns:m=\"http://www.w3."
       "org/1998/Math/MathML\"><m:mi>q</m:mi></m:math></p>\n</body></html>\n",
       "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>\n<p>a <math alttext=\"x is less than y "
       "\"><mrow><mi>x</mi><mo>&lt;</mo><!-- a <mi> --><mi>y</mi><mo>&#x2062;</mo><![CDATA[z]]></mrow></math></p>\n<p><m:"
       "math xmlns:m=\"http://www.w3.org/1998/Math/MathML\" alttext=\"q \"><m:mi>q</m:mi></m:math></p>\n</body></html>\n",
       "warning: MathML Validation Error: Text inside <mrow> node, which holds no text: left out\nmath element 1, line 3: "
       "<math><mrow><mi>x</mi><mo>&lt;</mo><!-- a <mi> --><mi>y</mi><mo>&#x2062;</mo><![...\nSuccessfully processed 2 "
       "equations out of 2 equations encountered.\n\n",
       0},
      {"references the page does not declare, in text and in an attribute",
       "<html><body><p><math><mi>a</mi><mo>&ne;</mo><mi title=\"&ne;&amp;\">b&foo;</mi></math></p></body></html>",
       "<html><body><p><math alttext=\"a is not equal to b replacement character \"><mi>a</mi><mo>&#x2260;</mo><mi "
       "title=\"&#x2260;&amp;\">b&#xFFFD;</mi></math></p></body></html>",
       "warning: MathML Validation Error: Unknown entity: b&foo;\nmath element 1, line 1: <math><mi>a</mi><mo>&ne;</mo><mi "
       "title=\"&ne;&amp;\">b&foo;</mi></math>\nSuccessfully processed 1 equations out of 1 equations encountered.\n\n",
       0},
      {"zero bytes in text and in an attribute",
       std::string("<html><body><p><math><mi>a\0b</mi><mi title=\"c\0d\">e</mi></math></p></body></html>", 80),
       "<html><body><p><math alttext=\"ab e \"><mi>ab</mi><mi title=\"cd\">e</mi></math></p></body></html>",
       "warning: the inputdoc file ('doc.xml') holds a zero byte, which is left out of the MathML: math element 1, line 1: "
       "<math><mi>ab</mi><mi title=\"cd\">e</mi></math>\nSuccessfully processed 1 equations out of 1 equations "
       "encountered.\n\n",
       0},
      {"a page read as HTML, bare values inside math",
       "<html><body><p>a<br>b<math><mi mathvariant=bold>x</mi><mspace width=1em/></math></p></body></html>",
       "<html><body><p>a<br>b<math alttext=\"bold x \"><mi mathvariant=bold>x</mi><mspace width=1em /></math></p></body>"
       "</html>",
       "Successfully processed 1 equations out of 1 equations encountered.\n\n", 0},
      {"an end tag that closes the paragraph around an open math element",
       "<html><body><p><math><mrow><mi>x</mi></p><p>after <math><mi>y</mi></math></p></body></html>",
       "<html><body><p><math><mrow><mi>x</mi></p><p>after <math><mi>y</mi></math></p></body></html>",
       "error: the MathML could not be read: At line 1, col 40:  mismatched tag\nmath element 1, line 1: <math><mrow><mi>x"
       "</mi></p><p />after <math><mi>y</mi></math></p>\nSuccessfully processed 0 equations out of 1 equations "
       "encountered.\nerror: 1 of the 1 math elements were not converted whole; the messages above say why\n\n",
       1},
      {"MathML the reader refuses, placed in the page's lines",
       "<html><body>\n<p>\n  <math>\n    <mi>x</mi>\n    <mi>y</mo>\n  </math></p></body></html>",
       "<html><body>\n<p>\n  <math>\n    <mi>x</mi>\n    <mi>y</mo>\n  </math></p></body></html>",
       "error: the MathML could not be read: At line 5, col 12:  mismatched tag\nmath element 1, line 3: <math>\r\n    "
       "<mi>x</mi>\r\n    <mi>y</mo>\r\n  </math>\nSuccessfully processed 0 equations out of 1 equations encountered.\nerror: "
       "1 of the 1 math elements were not converted whole; the messages above say why\n\n",
       1},
      {"empty math elements",
       "<doc><math></math><math/><math> </math><math><mi>x</mi></math></doc>",
       "<doc><math alttext=\"\"></math><math alttext=\"\" /><math alttext=\"\"> </math><math alttext=\"x \"><mi>x</mi></math>"
       "</doc>",
       "warning: the MathML has nothing to speak; its alttext is empty: math element 1, line 1: <math></math>\nwarning: "
       "the MathML has nothing to speak; its alttext is empty: math element 2, line 1: <math />\nwarning: the MathML has "
       "nothing to speak; its alttext is empty: math element 3, line 1: <math> </math>\nSuccessfully processed 4 "
       "equations out of 4 equations encountered.\n\n",
       0},
      {"an alttext of its own, and math inside math",
       "<doc><math alttext=\"old\"><mi>x</mi></math><math><mrow><math><mi>y</mi></math></mrow></math></doc>",
       "<doc><math alttext=\"x \"><mi>x</mi></math><math alttext=\"y \"><mrow><math><mi>y</mi></math></mrow></math></doc>",
       "warning: MathML Validation Error: <math> tag contained within another\nmath element 2, line 1: <math><mrow><math>"
       "<mi>y</mi></math></mrow></math>\nSuccessfully processed 2 equations out of 2 equations encountered.\n\n",
       0},
      {"math in a script", "<doc><script><math><mi>x</mi></math></script><math><mi>z</mi></math></doc>",
       "<doc><script><math><mi>x</mi></math></script><math alttext=\"z \"><mi>z</mi></math></doc>",
       "Successfully processed 1 equations out of 1 equations encountered.\n\n", 0},
      {"an element not converted: the page goes out as it came in, unmended",
       std::string("<html><body><p><math><mi>&ne;\0</mi><mi>y</mo></math></p></body></html>", 70),
       std::string("<html><body><p><math><mi>&ne;\0</mi><mi>y</mo></math></p></body></html>", 70),
       "warning: the inputdoc file ('doc.xml') holds a zero byte, which is left out of the MathML: math element 1, line 1: "
       "<math><mi>&ne;</mi><mi>y</mo></math>\nerror: the MathML could not be read: At line 1, col 42:  mismatched tag\nmath "
       "element 1, line 1: <math><mi>&ne;</mi><mi>y</mo></math>\nSuccessfully processed 0 equations out of 1 equations "
       "encountered.\nerror: 1 of the 1 math elements were not converted whole; the messages above say why\n\n",
       1},
      {"and one whose tree writes it otherwise",
       "<html><body><p >a</p ><math><mi>&ne;</mi><mi>y</mo></math></body></html>",
       "<html><body><p >a</p ><math><mi>&ne;</mi><mi>y</mo></math></body></html>",
       "error: the MathML could not be read: At line 1, col 49:  mismatched tag\nmath element 1, line 1: <math><mi>&ne;</mi>"
       "<mi>y</mo></math>\nSuccessfully processed 0 equations out of 1 equations encountered.\nerror: 1 of the 1 math "
       "elements were not converted whole; the messages above say why\n\n",
       1},
      {"CR LF line ends", "<doc>\r\n<p>\r\n<math>\r\n<mi>x</mi>\r\n</math>\r\n</p>\r\n</doc>\r\n",
       "<doc>\r\n<p>\r\n<math alttext=\"x \">\r\n<mi>x</mi>\r\n</math>\r\n</p>\r\n</doc>\r\n",
       "Successfully processed 1 equations out of 1 equations encountered.\n\n", 0},
  };
  // Columns are those of the page as written: "<p >" and "</p >" count with their spaces, which
  // puts that error at 49. A zero byte left out of the MathML is not counted: the same error in
  // the page that holds one is at 42, not 43. In the case of the unclosed paragraph the second
  // math lies inside the first, still open, so one element is encountered.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.page, {"-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR}), c.exit);
    EXPECT_EQ(Output(), c.output);
    // The messages are compared whole, with the quoted element in them. The quote is not the
    // page's own bytes: it has CR LF where the page has a plain line end, and a long element is
    // cut off with dots.
    EXPECT_EQ(Messages(), c.messages);
  }
  // An element replaced by its image takes its content with it; the rest of the page stays.
  ASSERT_EQ(Convert(cases[3].page, {"-alttext", "true", "-speechrulesdir", ULVO_SPEECH_RULES_DIR, "-altimg", "true",
                                    "-imagetype", "png", "-outputtype", "images"}),
            0)
      << Messages();
  // The size and the vertical shift come from the drawing and so from the fonts, and are cut out
  // before the comparison. The page is taken by its index, 3, the one read as HTML with bare
  // values, so a case put in before it would change which page is tested. Its "<br>" stays as
  // written.
  EXPECT_EQ(std::regex_replace(Output(), std::regex(" width=\"\\d+\" height=\"\\d+\" style=\"vertical-align: -?\\d+px\""), ""),
            "<html><body><p>a<br>b<img src=\"_images/doc1.png\" alt=\"bold x \" /></p></body></html>");
}

}  // namespace
