// Tests of the markup writer: writing to streams with their line ends, and writing files that
// come back byte for byte, replace the old file only when complete, and keep its permissions.

#include "framework/files/HTMLNode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "framework/files/HTMLElementNode.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/DocumentEncoding.h"
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

// Taking the length from the caller keeps zero bytes inside the data from cutting the string
// short.
std::string Content(const CMemStream& stream, uint32_t length) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), length);
}

// One parsed tree is written to two streams, so any difference in the line ends comes from the
// stream's flags and not from the document.
TEST(HTMLWriterTest, StreamsWriteLineFeedsByTheirLineEndMode) {
  CHTMLDocumentNode document(kParseXML, std::string_view("<math>\n<mi>x</mi>\n</math>"));
  CMemStream translated(CStream::kTranslateLineEnds);
  document.Write(translated);
  uint32_t length = 0;
  ASSERT_TRUE(translated.GetLength(length));
  EXPECT_EQ(Content(translated, length), "<math>\r\n<mi>x</mi>\r\n</math>");
  // The typed zero is the flags argument; a bare 0 is also a null pointer constant and could match
  // a pointer overload. Without kTranslateLineEnds each line feed goes out as it stands.
  CMemStream plain(uint32_t{0});
  document.Write(plain);
  ASSERT_TRUE(plain.GetLength(length));
  EXPECT_EQ(Content(plain, length), "<math>\n<mi>x</mi>\n</math>");
}

// The test framework makes a new fixture object for each test, so each test works with its own
// folder member.
class HTMLFileTest : public ::testing::Test {
 protected:
  // Parses the bytes from one file and writes the resulting tree to a second, so the returned
  // bytes come from the writer and not from the input file. The checks are EXPECT because ASSERT
  // returns without a value and cannot be used in a function that returns a string.
  std::string RoundTrip(const std::string& bytes, int mode) {
    folder.WriteFile("in.xhtml", bytes);
    CHTMLDocumentNode document;
    EXPECT_EQ(document.ParseFile(mode, folder.Path("in.xhtml")), Ok);
    EXPECT_EQ(document.WriteFile(folder.Path("out.xhtml")), Ok);
    return folder.ReadFile("out.xhtml");
  }
  // Lists the folder's own entries, dot files included, without entering subfolders. The iterator
  // gives them in no set order, so they are sorted before a test compares them.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  CTestFolder folder;
};

TEST_F(HTMLFileTest, FilesComeBackByteForByteWithTheirLineEndsAndMark) {
  // Beside plain elements the body holds a declaration, a document type, a comment, a CDATA
  // section and both kinds of reference. The reference &#x3B1; has to come back as these
  // characters, not as the letter it stands for.
  const std::string body =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html>\n<!-- c -->\n<body><p>a &amp; b &#x3B1;</p>\n"
      "<math display=\"block\"><mi>x</mi><mo>&lt;</mo><mn>2</mn></math>\n<![CDATA[ <raw> ]]>\n</body>\n</html>\n";
  // Replaces each line feed of the body by the given line end, so that a single text serves all
  // three forms.
  auto withLineEnd = [&](const char* lineEnd) {
    std::string text;
    for (char c : body) {
      if (c == '\n') text += lineEnd;
      else text += c;
    }
    return text;
  };
  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    // The second mark is the UTF-8 byte-order mark; the empty one leaves the file without a mark.
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
      for (int mode : {kParseXML, kParseXHTML, kParseHTML}) {
        // For a line end of one character, lineEnd[1] is the terminating zero, so the three forms
        // are traced as 13 10, 10 0 and 13 0.
        SCOPED_TRACE(testing::Message() << "line end " << int(lineEnd[0]) << int(lineEnd[1]) << " mark "
                                        << std::strlen(mark) << " mode " << mode);
        std::string input = mark + withLineEnd(lineEnd);
        EXPECT_EQ(RoundTrip(input, mode), input);
      }
    }
  }
}

TEST_F(HTMLFileTest, UTF16FilesComeBackInTheirByteOrder) {
  // The explicit length is needed because the text is full of zero bytes, which would end a plain
  // C string. It is 2 bytes of mark and 10 units of 2 bytes, 22 in all.
  const std::string little("\xFF\xFE<\0a\0>\0\xE9\0\r\0\n\0<\0/\0a\0>\0", 22);
  EXPECT_EQ(RoundTrip(little, kParseXML), little);
  const std::string big("\xFE\xFF\0<\0a\0/\0>", 10);
  // An empty element is written with a blank before its slash, so <a/> comes back as <a /> and 10
  // bytes become 12. The mark and the byte order stay as they were.
  EXPECT_EQ(RoundTrip(big, kParseXML), std::string("\xFE\xFF\0<\0a\0 \0/\0>", 12));
}

TEST_F(HTMLFileTest, ANewDocumentIsWrittenWithCarriageReturnLineFeed) {
  CHTMLDocumentNode document;
  auto* options = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "options");
  // This text node is the source of the only line break in the expected file. The writer adds none
  // of its own, which is why </dpi> and </options> stand on one line.
  options->InsertChild(CHTMLTextNode::Create("\n"));
  auto* dpi = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "dpi");
  dpi->InsertChild(CHTMLTextNode::Create("96"));
  options->InsertChild(dpi);
  document.InsertChild(options);
  EXPECT_EQ(document.WriteFile(folder.Path("options.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("options.xml"), "<options>\r\n<dpi>96</dpi></options>");
  // Writing from an element gives that element and its content only, without the parent around it.
  EXPECT_EQ(dpi->WriteFile(folder.Path("dpi.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("dpi.xml"), "<dpi>96</dpi>");
}

TEST_F(HTMLFileTest, ReplacingAFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
  folder.WriteFile("out.xml", "old");
  // These bits are 0640. A file newly created under the common umask 022 would have 0644, so
  // permissions that were not carried over to the replacement would show.
  std::filesystem::permissions(folder.Native("out.xml"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  CHTMLDocumentNode document(kParseXML, std::string_view("<new/>"));
  EXPECT_EQ(document.WriteFile(folder.Path("out.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("out.xml"), "<new />");
  // The mask keeps the nine read, write and execute bits and drops the set-id and sticky bits from
  // the comparison.
  EXPECT_EQ(std::filesystem::status(folder.Native("out.xml")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  // A temporary file left beside the output would appear here as a second name.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"out.xml"}));
}

TEST_F(HTMLFileTest, AFileThatCannotBeWrittenLeavesEverythingAsItWas) {
  CHTMLDocumentNode document(kParseXML, std::string_view("<x/>"));
  folder.MakeFolder("dir");
  // The three refusals have different causes: a folder stands in the output's place, the parent
  // folder is missing, and the path is unset.
  EXPECT_EQ(document.WriteFile(folder.Path("dir")), E_FSNotFile);
  EXPECT_EQ(document.WriteFile(folder.Path("missing/out.xml")), E_NotFound);
  EXPECT_EQ(document.WriteFile(CFSPath()), E_BadArgument);
  // The folder "missing" must not have been created on the way to the failure; only
  // kCreateFolders, used next, permits that, and it makes both levels of made/here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dir"}));
  EXPECT_EQ(document.WriteFile(folder.Path("made/here/out.xml"), CFileStream::kCreateFolders), Ok);
  EXPECT_EQ(folder.ReadFile("made/here/out.xml"), "<x />");
}

TEST_F(HTMLFileTest, ALinkInTheOutputsPlaceIsReplacedAndTheFileItNamesKept) {
  folder.WriteFile("real.xml", "old");
  std::filesystem::create_symlink(folder.Native("real.xml"), folder.Native("link.xml"));
  // A link can be created although its target does not exist, which gives the dangling case.
  std::filesystem::create_symlink(folder.Native("nowhere.xml"), folder.Native("dangling.xml"));
  CHTMLDocumentNode document(kParseXML, std::string_view("<y/>"));
  for (const char* name : {"link.xml", "dangling.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(document.WriteFile(folder.Path(name)), Ok);
    // is_symlink looks at the entry itself and does not follow it, so this tells a regular file
    // from a link that leads to one.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.Native(name)));
    EXPECT_EQ(folder.ReadFile(name), "<y />");
  }
  // Had the writer opened its output through the links, real.xml would now hold the new text and
  // nowhere.xml would have come into being.
  EXPECT_EQ(folder.ReadFile("real.xml"), "old");
  EXPECT_FALSE(folder.Exists("nowhere.xml"));
}

TEST_F(HTMLFileTest, DocumentsInOtherEncodingsComeBackInTheirBytes) {
  std::string high;
  // The counter is an int because an 8-bit one would wrap from FF to 00 and never end the loop.
  // The result is the 128 bytes from 80 to FF.
  for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
  // Widens each character to two bytes by adding a zero before it (big) or after it (little),
  // which is right for ASCII text only. It adds no byte-order mark, so "<" is 00 3C or 3C 00 and
  // the reader has to tell the byte order from such pairs.
  auto utf16 = [](const std::string& ascii, bool big) {
    std::string out;
    for (char c : ascii) {
      out += big ? '\0' : c;
      out += big ? c : '\0';
    }
    return out;
  };
  // The high bytes include values that the named encoding does not define: US-ASCII has none above
  // 7F, and Windows-1252 leaves a few open, such as 81. They must still come back unchanged. The
  // second case also keeps its single quotes and its separate end tag.
  const std::string cases[] = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>" + high + "</a>",
      "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<a t='" + high + "'></a>",
      "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>" + high + "</a>",
      utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a>x</a>", false),
      utf16("<a>x</a>\n", true),
  };
  for (const std::string& input : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(RoundTrip(input, kParseXML), input);
  }
}

TEST_F(HTMLFileTest, ALongTextGoesOutInBlocksWithItsCharactersWhole) {
  // Characters of two, three and four bytes fall across the ends of the writer's blocks.
  std::string text;
  // Three steps add 2, 3 and 5 bytes, the last being a four-byte character and a line feed. 60000
  // steps therefore make 200000 bytes of UTF-8.
  for (int i = 0; i < 60000; ++i) text += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "\xE2\x88\x9A" : "\xF0\x9D\x91\xA5\n";
  CHTMLDocumentNode document;
  auto* element = CHTMLElementNode::Create(CHTMLElementNode::kClosed, "a");
  element->InsertChild(CHTMLTextNode::Create(text));
  document.InsertChild(element);
  for (int encoding : {kDocUtf8, kDocUtf16LittleEndian}) {
    SCOPED_TRACE(encoding);
    CHTMLDocumentNode::SFileForm form;
    // The file gets CR LF, yet the text read back is compared with bare line feeds, because the
    // tree holds line feeds whatever the file uses.
    form.lineEnd = CStream::kCrLf;
    if (encoding != kDocUtf8) form.encoding = CStream::kUtf16;
    document.SetFileForm(form);
    ASSERT_EQ(document.WriteFile(folder.Path("long.xml")), Ok);
    CHTMLDocumentNode read;
    ASSERT_EQ(read.ParseFile(kParseXML, folder.Path("long.xml")), Ok);
    EXPECT_EQ(read.ToText(), "<a>" + text + "</a>");
  }
}

TEST_F(HTMLFileTest, TextThatTheEncodingCannotHoldIsWrittenAsReferences) {
  folder.WriteFile("in.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>");
  CHTMLDocumentNode document;
  ASSERT_EQ(document.ParseFile(kParseXML, folder.Path("in.xml")), Ok);
  CHTMLElementNode* a = document.FindElement(true, "a", false);
  ASSERT_NE(a, nullptr);
  // The tree holds UTF-8 whatever the file's encoding, so the single byte E9 has become C3 A9.
  EXPECT_EQ(a->GetFirstChild()->AsText()->GetView(), "\xC3\xA9");
  // The value is passed with its own quotes, which appear in the output as given. U+2212 and
  // U+20AC have no place in ISO-8859-1 and become references, while U+00E9 has one and is written
  // as the byte E9.
  a->SetAttribute("t", "\"x \xE2\x88\x92 \xC3\xA9 \xE2\x82\xAC\"");
  EXPECT_EQ(document.WriteFile(folder.Path("out.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("out.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"x &#x2212; \xE9 &#x20AC;\">\xE9</a>");
}

TEST_F(HTMLFileTest, AnEncodingTheFrameworkDoesNotReadRefusesTheFile) {
  folder.WriteFile("in.xml", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a>\xC1</a>");
  CHTMLDocumentNode document;
  EXPECT_EQ(document.ParseFile(kParseXML, folder.Path("in.xml")), E_HTMLUnknownEncoding);
  // The declared name is kept although the parse was refused, so a caller can say which encoding
  // was the obstacle. No nodes are left in the document.
  EXPECT_EQ(document.GetFileForm().declaredEncoding, "KOI8-R");
  EXPECT_EQ(document.GetFirstChild(), nullptr);
}

TEST_F(HTMLFileTest, AnHTMLMetaElementNamesTheEncodingOfADocumentWithoutDeclaration) {
  struct SMetaCase {
    const char* what;
    std::string head;
    const char* text;  // what the tree holds for the byte E9
  };
  // With <html> before it, the padding puts the meta element at offset 1106, past the 1024 bytes
  // that are searched.
  const std::string padding(1100, ' ');
  // C3 A9 as the expected text means that the meta element was obeyed and the byte decoded. E9
  // means that it was passed over, and the byte then stands in the tree unconverted.
  const SMetaCase cases[] = {
      {"charset", "<html><head><meta charset=\"ISO-8859-1\">", "\xC3\xA9"},
      {"unquoted, any case", "<HTML><HEAD><META CharSet=windows-1252 />", "\xC3\xA9"},
      {"Content-Type", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
       "\xC3\xA9"},
      {"Content-Type first", "<html><meta content='text/html;charset=\"latin1\"' http-equiv=content-type>",
       "\xC3\xA9"},
      {"a content without http-equiv names nothing", "<html><meta name=x content=\"charset=latin1\">", "\xE9"},
      {"in a comment", "<html><!-- <meta charset=\"latin1\"> --><meta charset=\"UTF-8\">", "\xE9"},
      {"in another tag's quotes", "<html><p title='<meta charset=\"latin1\">'>", "\xE9"},
      {"beyond the first 1024 bytes", "<html>" + padding + "<meta charset=\"latin1\">", "\xE9"},
      {"under an XML declaration", "<?xml version=\"1.0\"?><html><meta charset=\"latin1\">", "\xE9"},
      {"UTF-16 named by bytes that read as ASCII", "<html><meta charset=\"UTF-16\">", "\xE9"},
  };
  for (const SMetaCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.head + "<div>\xE9</div></html>";
    folder.WriteFile("in.html", bytes);
    CHTMLDocumentNode document;
    ASSERT_EQ(document.ParseFile(kParseHTML, folder.Path("in.html")), Ok);
    CHTMLElementNode* div = document.FindElement(true, "div", false);
    ASSERT_NE(div, nullptr);
    ASSERT_NE(div->GetFirstChild(), nullptr);
    EXPECT_EQ(div->GetFirstChild()->AsText()->GetView(), c.text);
    EXPECT_EQ(document.WriteFile(folder.Path("out.html")), Ok);
    // The bytes must match whether or not the meta element was obeyed. Letter case, missing quotes
    // and the head that is never closed also come back as they were.
    EXPECT_EQ(folder.ReadFile("out.html"), bytes);
  }
  // A byte-order mark wins over the meta element.
  folder.WriteFile("in.html", "\xEF\xBB\xBF<meta charset=\"latin1\"><div>\xC3\xA9</div>");
  CHTMLDocumentNode marked;
  ASSERT_EQ(marked.ParseFile(kParseHTML, folder.Path("in.html")), Ok);
  // If latin1 had been obeyed, each of the two bytes would have been converted by itself, giving
  // the four bytes C3 83 C2 A9.
  EXPECT_EQ(marked.FindElement(true, "div", false)->GetFirstChild()->AsText()->GetView(), "\xC3\xA9");
  // A charset that the framework does not read refuses the document, as the declaration does.
  folder.WriteFile("in.html", "<html><meta charset=\"KOI8-R\"><div>\xC1</div></html>");
  CHTMLDocumentNode refused;
  EXPECT_EQ(refused.ParseFile(kParseHTML, folder.Path("in.html")), E_HTMLUnknownEncoding);
  EXPECT_EQ(refused.GetFileForm().declaredEncoding, "KOI8-R");
  EXPECT_EQ(refused.GetFirstChild(), nullptr);
}

TEST_F(HTMLFileTest, AFileLargerThanTheBoundIsRefusedUnparsed) {
  // The file has 3 + 5000 + 4 = 5007 bytes.
  folder.WriteFile("big.xml", "<a>" + std::string(5000, 'x') + "</a>");
  CHTMLDocumentNode document;
  EXPECT_EQ(document.ParseFile(kParseXML, folder.Path("big.xml"), 4096), E_TooMuchData);
  EXPECT_EQ(document.GetFirstChild(), nullptr);
  std::string bytes;
  // The bound is inclusive: a file of exactly 5007 bytes passes. The last argument receives the
  // file's bytes, and the document can be used again after the refusal.
  EXPECT_EQ(document.ParseFile(kParseXML, folder.Path("big.xml"), 5007, &bytes), Ok);
  EXPECT_EQ(bytes.size(), 5007u);
}

}  // namespace
}  // namespace Ulvo
