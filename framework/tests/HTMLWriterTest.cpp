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
#include "framework/text/FileStream.h"
#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

std::string Content(const CMemStream& stream, uint32_t length) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), length);
}

TEST(HTMLWriterTest, StreamsWriteLineFeedsByTheirLineEndMode) {
  CHTMLDocumentNode document(kParseXML, std::string_view("<math>\n<mi>x</mi>\n</math>"));
  CMemStream translated(CStream::kTranslateLineEnds);
  document.Write(translated);
  uint32_t length = 0;
  ASSERT_TRUE(translated.GetLength(length));
  EXPECT_EQ(Content(translated, length), "<math>\r\n<mi>x</mi>\r\n</math>");
  CMemStream plain(uint32_t{0});
  document.Write(plain);
  ASSERT_TRUE(plain.GetLength(length));
  EXPECT_EQ(Content(plain, length), "<math>\n<mi>x</mi>\n</math>");
}

class HTMLFileTest : public ::testing::Test {
 protected:
  std::string RoundTrip(const std::string& bytes, int mode) {
    folder.WriteFile("in.xhtml", bytes);
    CHTMLDocumentNode document;
    EXPECT_EQ(document.ParseFile(mode, folder.Path("in.xhtml")), Ok);
    EXPECT_EQ(document.WriteFile(folder.Path("out.xhtml")), Ok);
    return folder.ReadFile("out.xhtml");
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Native())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  CTestFolder folder;
};

TEST_F(HTMLFileTest, FilesComeBackByteForByteWithTheirLineEndsAndMark) {
  const std::string body =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html>\n<!-- c -->\n<body><p>a &amp; b &#x3B1;</p>\n"
      "<math display=\"block\"><mi>x</mi><mo>&lt;</mo><mn>2</mn></math>\n<![CDATA[ <raw> ]]>\n</body>\n</html>\n";
  auto withLineEnd = [&](const char* lineEnd) {
    std::string text;
    for (char c : body) {
      if (c == '\n') text += lineEnd;
      else text += c;
    }
    return text;
  };
  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    for (const char* mark : {"", "\xEF\xBB\xBF"}) {
      for (int mode : {kParseXML, kParseXHTML, kParseHTML}) {
        SCOPED_TRACE(testing::Message() << "line end " << int(lineEnd[0]) << int(lineEnd[1]) << " mark "
                                        << std::strlen(mark) << " mode " << mode);
        std::string input = mark + withLineEnd(lineEnd);
        EXPECT_EQ(RoundTrip(input, mode), input);
      }
    }
  }
}

TEST_F(HTMLFileTest, UTF16FilesComeBackInTheirByteOrder) {
  const std::string little("\xFF\xFE<\0a\0>\0\xE9\0\r\0\n\0<\0/\0a\0>\0", 22);
  EXPECT_EQ(RoundTrip(little, kParseXML), little);
  const std::string big("\xFE\xFF\0<\0a\0/\0>", 10);
  EXPECT_EQ(RoundTrip(big, kParseXML), std::string("\xFE\xFF\0<\0a\0 \0/\0>", 12));
}

TEST_F(HTMLFileTest, ANewDocumentIsWrittenWithCarriageReturnLineFeed) {
  CHTMLDocumentNode document;
  auto* options = new CHTMLElementNode(CHTMLElementNode::kClosed, "options");
  options->InsertChild(new CHTMLTextNode("\n"));
  auto* dpi = new CHTMLElementNode(CHTMLElementNode::kClosed, "dpi");
  dpi->InsertChild(new CHTMLTextNode("96"));
  options->InsertChild(dpi);
  document.InsertChild(options);
  EXPECT_EQ(document.WriteFile(folder.Path("options.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("options.xml"), "<options>\r\n<dpi>96</dpi></options>");
  EXPECT_EQ(dpi->WriteFile(folder.Path("dpi.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("dpi.xml"), "<dpi>96</dpi>");
}

TEST_F(HTMLFileTest, ReplacingAFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
  folder.WriteFile("out.xml", "old");
  std::filesystem::permissions(folder.Native("out.xml"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  CHTMLDocumentNode document(kParseXML, std::string_view("<new/>"));
  EXPECT_EQ(document.WriteFile(folder.Path("out.xml")), Ok);
  EXPECT_EQ(folder.ReadFile("out.xml"), "<new />");
  EXPECT_EQ(std::filesystem::status(folder.Native("out.xml")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"out.xml"}));
}

TEST_F(HTMLFileTest, AFileThatCannotBeWrittenLeavesEverythingAsItWas) {
  CHTMLDocumentNode document(kParseXML, std::string_view("<x/>"));
  folder.MakeFolder("dir");
  EXPECT_EQ(document.WriteFile(folder.Path("dir")), E_FSNotFile);
  EXPECT_EQ(document.WriteFile(folder.Path("missing/out.xml")), E_NotFound);
  EXPECT_EQ(document.WriteFile(CFSPath()), E_BadArgument);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dir"}));
  EXPECT_EQ(document.WriteFile(folder.Path("made/here/out.xml"), CFileStream::kCreateFolders), Ok);
  EXPECT_EQ(folder.ReadFile("made/here/out.xml"), "<x />");
}

TEST_F(HTMLFileTest, ALinkIsWrittenThroughToItsFile) {
  folder.WriteFile("real.xml", "old");
  std::filesystem::create_symlink(folder.Native("real.xml"), folder.Native("link.xml"));
  CHTMLDocumentNode document(kParseXML, std::string_view("<y/>"));
  EXPECT_EQ(document.WriteFile(folder.Path("link.xml")), Ok);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Native("link.xml")));
  EXPECT_EQ(folder.ReadFile("real.xml"), "<y />");
}

}  // namespace
}  // namespace Ulvo
