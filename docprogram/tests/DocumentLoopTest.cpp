// Tests of the document loop: which elements count as math, the XML and lenient parses, the
// summary and the debug dump, and the output document, which is written whole or not at all.

#include "docprogram/LumidraxProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "docprogram/LumidraxUsageStats.h"
#include "docprogram/tests/ProgramTestSupport.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"

namespace {

using LumidraxTest::CProgramTest;

std::string Summary(int converted, int encountered) {
  return "Successfully processed " + std::to_string(converted) + " equations out of " + std::to_string(encountered) +
         " equations encountered.\n\n";
}

class DocumentLoopTest : public CProgramTest {
 protected:
  // The walk is the subject here; the font step before the first element has its own tests.
  DocumentLoopTest() {
    if (!Ulvo::GetSystemFontList().IsUsable()) Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 24);
  }

  /// Runs the program on a document with this text, without images (they have tests of their
  /// own), so that converted elements stay as they were; answers the exit code.
  int Convert(const std::string& document, std::vector<std::string> more = {}) {
    m_folder.WriteFile("doc.xml", document);
    std::vector<std::string> args = {"-inputdoc", "doc.xml", "-altimg", "false"};
    args.insert(args.end(), more.begin(), more.end());
    return Run(args);
  }
  std::string Output() const { return m_folder.ReadFile("doc_out.xml"); }
  /// Names in the folder other than those given.
  std::vector<std::string> OtherEntries(std::initializer_list<std::string> known) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Native())) {
      std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }
};

struct SDocumentCase {
  const char* what;
  const char* document;
  int encountered;
};

TEST_F(DocumentLoopTest, MathElementsOfAnyPrefixAndCaseAreCountedOnce) {
  const SDocumentCase cases[] = {
      {"prefix, capitals and a longer name",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:math><m:mi>x</m:mi></m:math><MATH/><mathx/></html>",
       2},
      {"nested math", "<doc><math><mrow><math><mi>y</mi></math></mrow></math></doc>", 1},
      {"no math", "<doc><p>text</p></doc>", 0},
      {"math at the top", "<math><mn>1</mn></math>", 1},
      {"siblings", "<d><math/><math/><math></math></d>", 3},
  };
  for (const SDocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert(c.document), 0);
    EXPECT_EQ(Messages(), Summary(c.encountered, c.encountered));
  }
}

TEST_F(DocumentLoopTest, AnUntouchedDocumentIsWrittenAsItWasRead) {
  const std::string document = "<?xml version=\"1.0\"?>\n<doc a='1'>\n  <math><mi>x</mi></math> &amp; text\n</doc>\n";
  EXPECT_EQ(Convert(document), 0);
  EXPECT_EQ(Output(), document);
}

TEST_F(DocumentLoopTest, ADocumentThatIsNotXMLGoesThroughTheLenientParseOnce) {
  const std::string document = "<html><body><p>a<br>b</p><math><mi>x</mi></math></body></html>";
  EXPECT_EQ(Convert(document), 0);
  EXPECT_EQ(Messages(), Summary(1, 1));
  EXPECT_EQ(Output(), document);
}

TEST_F(DocumentLoopTest, DocumentsThatCannotBeReadGiveNoOutputAndExitOne) {
  EXPECT_EQ(Convert("<doc></x>"), 1);
  EXPECT_EQ(Messages(), "error: could not parse the inputdoc file ('doc.xml'): E_HTMLUnexpectedEndTag\n\n");
  EXPECT_FALSE(m_folder.Exists("doc_out.xml"));
}

TEST_F(DocumentLoopTest, DebugAddsTheLayerDumpAfterTheSummaryAndMuteSaysNothing) {
  EXPECT_EQ(Convert("<math/>", {"-verbosity", "debug"}), 0);
  const std::string messages = Messages();
  EXPECT_EQ(messages.rfind(Summary(1, 1).substr(0, Summary(1, 1).size() - 1) + "\n*** User Entered ***\n", 0), 0u)
      << messages;
  EXPECT_NE(messages.find("\n*** Built-in ***\ninputdoc = \n"), std::string::npos);

  EXPECT_EQ(Convert("<math/>", {"-verbosity", "mute"}), 0);
  EXPECT_EQ(RawErr(), "");
  EXPECT_TRUE(m_folder.Exists("doc_out.xml"));
}

TEST_F(DocumentLoopTest, AnOutputDocumentThatCannotBeWrittenIsReportedAndLeftOut) {
  m_folder.WriteFile("blocker", "a file where a folder should be");
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "blocker/out.xml"}), 1);
  std::string messages = Messages();
  EXPECT_EQ(messages.rfind(Summary(1, 1).substr(0, Summary(1, 1).size() - 1) +
                               "error: could not write the outputdoc file ('blocker/out.xml'): ",
                           0),
            0u)
      << messages;
  EXPECT_TRUE(OtherEntries({"doc.xml", "blocker"}).empty());
}

TEST_F(DocumentLoopTest, AFolderThatRefusesFilesGetsNoOutputDocument) {
  // The process file system refuses new files even to the superuser.
  if (!std::filesystem::exists("/proc/self")) GTEST_SKIP() << "no /proc";
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "/proc/doc_out.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not write the outputdoc file ('/proc/doc_out.xml'): "), std::string::npos)
      << Messages();
  EXPECT_FALSE(std::filesystem::exists("/proc/doc_out.xml"));
}

TEST_F(DocumentLoopTest, AReadOnlyOutputFolderGetsNoFileNotEvenAPartialOne) {
  if (m_folder.PermissionsIgnored()) GTEST_SKIP() << "permissions are not enforced for this user";
  m_folder.MakeFolder("ro");
  std::filesystem::permissions(m_folder.Native("ro"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  EXPECT_EQ(Convert("<math/>", {"-outputdoc", "ro/out.xml"}), 1);
  EXPECT_NE(Messages().find("error: could not write the outputdoc file ('ro/out.xml'): "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Native("ro")));
}

TEST_F(DocumentLoopTest, AnExistingOutputDocumentIsReplaced) {
  m_folder.WriteFile("doc_out.xml", "old content that is longer than the new one");
  EXPECT_EQ(Convert("<d>new</d>"), 0);
  EXPECT_EQ(Output(), "<d>new</d>");
  EXPECT_TRUE(OtherEntries({"doc.xml", "doc_out.xml"}).empty());
}

TEST_F(DocumentLoopTest, TheCountersTakeTheDocumentsElements) {
  LumidraxUsage::EqTotal.SetCount(0);
  LumidraxUsage::EqMax.SetCount(1);
  EXPECT_EQ(Convert("<d><math/><math/><math/></d>"), 0);
  EXPECT_EQ(LumidraxUsage::EqTotal.GetCount(), 3u);
  EXPECT_EQ(LumidraxUsage::EqMax.GetCount(), 3u);
  EXPECT_EQ(Convert("<d><math/></d>"), 0);
  EXPECT_EQ(LumidraxUsage::EqTotal.GetCount(), 4u);
  EXPECT_EQ(LumidraxUsage::EqMax.GetCount(), 3u);
}

}  // namespace
