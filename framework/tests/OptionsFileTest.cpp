// Tests of the options-file helpers: finding the options element, reading a value, and values
// that come back as they were written.

#include "framework/files/OptionsFile.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/files/HTMLElementNode.h"
#include "framework/tests/TestFolder.h"
#include "framework/tests/UnreadableOptionsCases.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;
using Test::SUnreadableOptionsCase;
using Test::UnreadableOptionsCases;

// Parses small option files from a test folder and checks which element is found, how its values
// are read and what a written file gives back. ParseOptionsFile returns the document and sets a
// separate pointer to the options element, from which FindElement and GetOptionValue go on. The
// last test runs the whole way from AddOptionElement through a file to GetOptionValue.
TEST(OptionsFileTest, TheOptionsElementMustBeOneOfTheDocumentsOwnChildren) {
  CTestFolder folder;
  struct SCase {
    const char* text;
    bool found;
  } const cases[] = {
      {"<options><dpi>96</dpi></options>", true},
      {"<?xml version=\"1.0\"?>\n<OPTIONS/>", true},
      {"<q:options xmlns:q=\"urn:x\"/>", true},
      {"<settings><options/></settings>", false},
      {"<options><dpi>96</dpi></options>  ", true},
      {"", false},
  };
  // Upper case and a namespace prefix don't hinder a match, but an options element inside settings
  // is too deep. Document and root are either both set or both null.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    folder.WriteFile("o.xml", c.text);
    CHTMLElementNode* root = nullptr;
    auto document = ParseOptionsFile(folder.Path("o.xml"), root);
    EXPECT_EQ(document != nullptr, c.found);
    EXPECT_EQ(root != nullptr, c.found);
  }
  CHTMLElementNode* root = nullptr;
  EXPECT_EQ(ParseOptionsFile(folder.Path("missing.xml"), root), nullptr);
}

TEST(OptionsFileTest, AFileWithoutOptionsSaysWhyInWords) {
  CTestFolder folder;
  for (const SUnreadableOptionsCase& c : UnreadableOptionsCases(folder)) {
    // The name's own problem is ReadOptionsPath's.
    if (c.name.find('\\') != std::string::npos) continue;
    SCOPED_TRACE(c.name);
    CHTMLElementNode* root = nullptr;
    CString problem;
    // A name that starts with a slash is used as a full path; the others lie in the test folder.
    const CFSPath path(c.name.front() == '/' ? c.name.c_str() : folder.Native(c.name).c_str());
    EXPECT_EQ(ParseOptionsFile(path, root, &problem), nullptr);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(problem, c.reason.c_str());
  }
  folder.WriteFile("o.xml", "<options/>");
  CHTMLElementNode* root = nullptr;
  // The text set beforehand shows that a successful parse leaves the problem string alone.
  CString problem("untouched");
  EXPECT_NE(ParseOptionsFile(folder.Path("o.xml"), root, &problem), nullptr);
  EXPECT_EQ(problem, "untouched");
}

TEST(OptionsFileTest, ValuesAreTrimmedAndUnescaped) {
  static const char kText[] = "<options><a>  x y \n</a><b>&lt;&amp;&gt;</b><c><d>1</d></c><e/><f></f>"
                              "<g>cut \t\0here</g></options>";
  // The explicit length keeps the zero byte inside g, where a length counted up to the first zero
  // would cut the document short; the 1 taken off is the literal's own terminator.
  CHTMLDocumentNode document(kParseXML, std::string_view(kText, sizeof kText - 1));
  CHTMLElementNode* options = document.FindElement(false, "options", false);
  ASSERT_NE(options, nullptr);
  struct SCase {
    const char* name;
    bool has;
    const char* value;
  } const cases[] = {{"a", true, "x y"}, {"b", true, "<&>"}, {"c", false, ""}, {"e", false, ""}, {"f", false, ""},
                             {"g", false, ""}};
  // An element has a value only through text of its own: c holds just another element, e and f
  // hold nothing, and the zero byte costs g its value.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHTMLElementNode* element = options->FindElement(false, c.name, false);
    ASSERT_NE(element, nullptr);
    CString value;
    // Starts as true so that GetOptionValue has to write false for the elements without a zero
    // byte.
    bool zeroByte = true;
    EXPECT_EQ(GetOptionValue(*element, value, &zeroByte), c.has);
    EXPECT_EQ(zeroByte, std::string(c.name) == "g") << "a zero byte is told apart, so that it can be warned of";
    if (c.has) { EXPECT_EQ(value, c.value); }
  }
}

TEST(OptionsFileTest, WrittenValuesReadBackAsTheyWere) {
  CTestFolder folder;
  CHTMLDocumentNode document;
  auto* options = static_cast<CHTMLElementNode*>(
      document.InsertChild(CHTMLElementNode::Create(CHTMLElementNode::kClosed, "options")));
  // The "&amp;" here is plain text, so its ampersand is escaped once more to "&amp;amp;";
  // otherwise it would read back as a bare "&".
  AddOptionElement(*options, "text", "A&B <x> &amp;");
  AddOptionElement(*options, "padded", "  12.00 ");
  // Trimming leaves nothing of this value, and then no element is written at all, as the missing
  // blank in the file text shows.
  AddOptionElement(*options, "blank", "   ");
  ASSERT_TRUE(document.WriteFile(folder.Path("o.xml")).Succeeded());
  EXPECT_EQ(folder.ReadFile("o.xml"),
            "<options><text>A&amp;B &lt;x&gt; &amp;amp;</text><padded>12.00</padded></options>");

  CHTMLElementNode* root = nullptr;
  auto read = ParseOptionsFile(folder.Path("o.xml"), root);
  ASSERT_NE(root, nullptr);
  CString value;
  ASSERT_TRUE(GetOptionValue(*root->FindElement(false, "text", false), value));
  EXPECT_EQ(value, "A&B <x> &amp;");
  EXPECT_EQ(root->FindElement(false, "blank", false), nullptr);
}

}  // namespace
}  // namespace Ulvo
