// Tests of the markup reader: the three modes, special tags, the marker form, failures and
// what stays of a failed parse, round trips, files, and inputs that are deep or large.

#include "framework/files/HTMLNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/files/HTMLElementNode.h"
#include "framework/tests/Corpus.h"
#include "framework/files/HTMLNodeAllocator.h"
#include "framework/text/String.h"
#include "framework/tests/TestFolder.h"
#include "framework/text/MemStream.h"

namespace Ulvo {
namespace {

using Test::CTestFolder;

// A compact picture of a tree: each element as name:kind, children in brackets, texts quoted.
std::string Shape(const CHTMLNode& node) {
  // The digit after a name is the element kind. In the cases below 0 is a start tag cut off by the
  // end of input, 1 an element with its end tag, 2 one left open, 3 a start tag standing alone, 4
  // an end tag standing alone and 5 an empty-element tag.
  std::string out;
  for (const CHTMLNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
    if (!out.empty()) out += ' ';
    if (const CHTMLTextNode* text = child->AsText()) {
      out += '"' + std::string(text->GetView()) + '"';
      continue;
    }
    // A child that is not text is taken to be an element, as the pointer is used without a check.
    const CHTMLElementNode* element = child->AsElement();
    out += std::string(element->GetNameView()) + ":" + std::to_string(element->GetElementKind());
    // Brackets appear only around children, so an empty but closed element reads a:1. The function
    // calls itself once per level, which rules it out for very deep trees.
    if (child->GetFirstChild()) out += "[" + Shape(*child) + "]";
  }
  return out;
}

// The shape is compared even when the status is an error, so a failing row also states which nodes
// the parse leaves behind.
struct SCase {
  int mode;
  const char* text;
  RStatus status;
  const char* shape;
};

void CheckCases(const SCase* begin, const SCase* end) {
  for (const SCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << "mode " << c->mode << ": " << c->text);
    // Parsing appends to existing children, so each row needs a document of its own. The checks
    // are EXPECT, so one failing row does not stop the ones after it.
    CHTMLDocumentNode document;
    EXPECT_EQ(document.ParseMemory(c->mode, c->text), c->status);
    EXPECT_EQ(Shape(document), c->shape);
  }
}

// In XML a tag without its end tag is an error as soon as another end tag arrives, br included.
// XHTML lets br in any case stand alone but still compares end tags by case. HTML ignores case,
// keeps p, b and i as separate start and end tags, and lets the end of div close an open span,
// which then reads span:2 with its text still inside.
TEST(HTMLReaderTest, ModesDecideWhichTagsTakeContent) {
  const SCase cases[] = {
      {kParseXML, "<a><b>x</b></a>", Ok, "a:1[b:1[\"x\"]]"},
      {kParseXML, "<a><b></a>", E_HTMLUnexpectedEndTag, ""},
      {kParseXML, "<br>x</p>", E_HTMLUnexpectedEndTag, ""},
      {kParseXML, "<br>x</br>", Ok, "br:1[\"x\"]"},
      {kParseXHTML, "<br>x", Ok, "br:3 \"x\""},
      {kParseXHTML, "<p><BR>x</p>", Ok, "p:1[BR:3 \"x\"]"},
      {kParseXHTML, "<p>x</P>", E_HTMLUnexpectedEndTag, ""},
      {kParseHTML, "<div><p>one<p>two</p></div>", Ok, "div:1[p:3 \"one\" p:3 \"two\" p:4]"},
      {kParseHTML, "<div><span>x</div>", Ok, "div:1[span:2[\"x\"]]"},
      {kParseHTML, "<div><b><span><i>x</div>y", Ok, "div:1[b:3 span:2[i:3 \"x\"]] \"y\""},
      {kParseHTML, "<div><span>x</SPAN>", Ok, "div:2[span:1[\"x\"]]"},
      {kParseHTML, "<div>x</B>y</div>", Ok, "div:1[\"x\" B:4 \"y\"]"},
      {kParseHTML, "<x><div><span>t</DIV>u</x>", Ok, "x:1[div:1[span:2[\"t\"]] \"u\"]"},
      {kParseHTML, "<DIV><span>t</div>", Ok, "DIV:1[span:2[\"t\"]]"},
      {kParseHTML, "<TABLE><TR><TD>a</td></tr></table>", Ok, "TABLE:1[TR:1[TD:1[\"a\"]]]"},
      {kParseXML, "<DIV>x</div>", E_HTMLUnexpectedEndTag, ""},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// A declaration or CDATA section is named !, a comment !-- and an instruction by its ? and target.
// None takes children. The rows also show that a quoted > does not end a tag, that a space may
// follow a name in an end tag but not precede it, and that an incomplete marker opening is plain
// text.
TEST(HTMLReaderTest, DeclarationsCommentsAndInstructionsAreStartTagsOnly) {
  const SCase cases[] = {
      {kParseXML, "<?xml version=\"1.0\"?><!DOCTYPE html><!-- a > b -->", Ok, "?xml:3 !:3 !--:3"},
      {kParseXML, "<!-- x -- y --><!---->", Ok, "!--:3 !--:3"},
      {kParseXML, "<![CDATA[ a < b ]]>", Ok, "!:3"},
      {kParseXML, "<?pi a > b ?>", Ok, "?pi:3"},
      {kParseXML, "<a href=\"x>y\" t='>'/>", Ok, "a:5"},
      {kParseXML, "<a >x</a >", Ok, "a:1[\"x\"]"},
      {kParseXML, "<a>x</ a>", E_BadSyntax, ""},
      {kParseXML, "<a/b>x</a/b>", E_BadSyntax, ""},
      {kParseXML, "[!QXTAG x a=1]text[!QXTAG /x]", Ok, "x:1[\"text\"]"},
      {kParseXML, "a [!QXTA b [", Ok, "\"a [!QXTA b [\""},
      {kParseXML, "[!QXTAG y/]", Ok, "y:5"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// An error drops the top-level element still open and keeps those completed before it: in
// <p>a</p><q><r></s> only p survives. Input that simply ends is no error for open elements, which
// become kind 2, nor for a cut start tag, which becomes kind 0. An end tag cut off, as in </q, is
// one.
TEST(HTMLReaderTest, MalformedInputFailsOrStopsWithoutLosingCompletedNodes) {
  const SCase cases[] = {
      {kParseXML, "", Ok, ""},
      {kParseXML, "text only & more", Ok, "\"text only & more\""},
      {kParseXML, "<p>a</p></>", E_BadSyntax, "p:1[\"a\"]"},
      {kParseXML, "<p>a</p></q>", E_HTMLUnexpectedEndTag, "p:1[\"a\"]"},
      {kParseXML, "<p>a</p><q><r></s>", E_HTMLUnexpectedEndTag, "p:1[\"a\"]"},
      {kParseXML, "<p>a</p><q></q", E_BadSyntax, "p:1[\"a\"]"},
      {kParseXML, "<p>a</p><q></>", E_BadSyntax, "p:1[\"a\"]"},
      {kParseXML, "<a><b>cut", Ok, "a:2[b:2[\"cut\"]]"},
      {kParseXML, "<a href=\"cut", Ok, "a:0"},
      {kParseXML, "<!-- cut", Ok, "!--:0"},

      {kParseHTML, "</p>", Ok, "p:4"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// A space, a digit, =, -, another <, a > or the end of input after the sign leaves it as text,
// joined with the text around it. In the HTML row even < /p> is text, so p stays a lone start tag.
// The sequence </> is different and fails as bad syntax.
TEST(HTMLReaderTest, ALessThanSignThatOpensNoTagIsText) {
  const SCase cases[] = {
      {kParseXML, "1 < 2", Ok, "\"1 < 2\""},
      {kParseXML, "<p>if x < y then z</p>", Ok, "p:1[\"if x < y then z\"]"},
      {kParseHTML, "<p>a <= b, c <3, d<-e, <<, < /p>", Ok, "p:3 \"a <= b, c <3, d<-e, <<, < /p>\""},
      {kParseXML, "<p>a</p><>", Ok, "p:1[\"a\"] \"<>\""},
      {kParseXML, "<p>a</p><", Ok, "p:1[\"a\"] \"<\""},
      {kParseXML, "< a >x", Ok, "\"< a >x\""},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// A CDATA section runs to the first ]]>, so neither > nor ]> ends it, and in a]]]> the extra
// bracket is content. In a document type, quotes, comments and the bracketed part hide their >
// signs. A quote that is never closed hides nothing: the declaration then ends at the next >, and
// d is still read as an element.
TEST(HTMLReaderTest, CDataSectionsAndDocumentTypesEndAtTheirOwnClose) {
  const SCase cases[] = {
      {kParseXML, "<p><![CDATA[<span>x</span>]]></p>", Ok, "p:1[!:3]"},
      {kParseXML, "<script><![CDATA[document.write(\"<div>x</div>\"); a > b]]></script>", Ok, "script:1[!:3]"},
      {kParseXML, "<![CDATA[]]>x", Ok, "!:3 \"x\""},
      {kParseXML, "<![CDATA[a]]]>", Ok, "!:3"},
      {kParseXML, "<![CDATA[>]>]]>", Ok, "!:3"},
      {kParseXML, "<!DOCTYPE d [<!ENTITY a \"x>\"> <!-- > ] --> <!ATTLIST d b CDATA '>'>]><d/>", Ok, "!:3 d:5"},
      {kParseXML, "<!DOCTYPE d SYSTEM \"a>b.dtd\"><d/>", Ok, "!:3 d:5"},
      {kParseXML, "<!DOCTYPE d 'unclosed><d/>", Ok, "!:3 d:5"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// Only the element's own end tag ends such text, in any case and with a space allowed before its
// >. A longer name does not count, so </scripts> stays in the text. If the input ends first, the
// element is left open as kind 2 with its text. The XML row shows that title has no such rule
// there and gets math as a real child.
TEST(HTMLReaderTest, ScriptsStylesTitlesAndTextAreasInHTMLAreTextUpToTheirEndTag) {
  const SCase cases[] = {
      {kParseHTML, "<title>x <math><mi>y</mi></math></Title>", Ok, "title:1[\"x <math><mi>y</mi></math>\"]"},
      {kParseHTML, "<TEXTAREA><math><mi>y</mi></math></textarea>z", Ok,
       "TEXTAREA:1[\"<math><mi>y</mi></math>\"] \"z\""},
      {kParseXML, "<title>x <math><mi>y</mi></math></title>", Ok, "title:1[\"x \" math:1[mi:1[\"y\"]]]"},
      {kParseHTML, "<script>if (a<b && c>d) x('</p>');</SCRIPT>y", Ok,
       "script:1[\"if (a<b && c>d) x('</p>');\"] \"y\""},
      {kParseHTML, "<style>p<b>{}</style >", Ok, "style:1[\"p<b>{}\"]"},
      {kParseHTML, "<script>for (i=0;i<n;i++)", Ok, "script:2[\"for (i=0;i<n;i++)\"]"},
      {kParseHTML, "<script></scripts></script>", Ok, "script:1[\"</scripts>\"]"},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

// In HTML the stray tag becomes a kind 4 node among the children of the element open at that
// point, and nothing is closed. In the second row </em> has closed em, so the following </EM>
// finds no partner, nor does the last </div>. XML and XHTML refuse the same input.
TEST(HTMLReaderTest, AnEndTagThatClosesNothingStaysWhereItStandsInHTML) {
  const SCase cases[] = {
      {kParseHTML, "<div>a</span> b</div>", Ok, "div:1[\"a\" span:4 \" b\"]"},
      {kParseHTML, "<div><em>a</em></EM></div></div>", Ok, "div:1[em:1[\"a\"] EM:4] div:4"},
      {kParseHTML, "<div><span>a</td>b</div>", Ok, "div:1[span:2[\"a\" td:4 \"b\"]]"},
      {kParseXML, "<div>a</span> b</div>", E_HTMLUnexpectedEndTag, ""},
      {kParseXHTML, "<div>a</span> b</div>", E_HTMLUnexpectedEndTag, ""},
  };
  CheckCases(std::begin(cases), std::end(cases));
}

TEST(HTMLReaderTest, TextAndTagsThatBrowsersReadComeBackAsTheyWere) {
  const char* documents[] = {
      "<p>a</span> b</p><div>c</div></div>\n",
      "<p>if x < y then z</p>",
      "<script>if (a < b) document.write(\"<div>x</div>\");</script>",
      "<p><![CDATA[<span>x</span>]]></p>",
      "<DIV>x</div><TD>a</td><Table><tr><td>b</TD></tr></TABLE>",
      "<!DOCTYPE html [<!ENTITY myx \"x\">]>\n<body><p>&myx; 1 < 2 <3</p></body>",
      "<script>for (i=0;i<n;i++) s += '</div>';</script><p>end",
  };
  // As the document program reads them: as XML, else as HTML.
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    CHTMLDocumentNode tree;
    if (tree.ParseMemory(kParseXML, document).Failed()) {
      // A failed parse leaves its completed nodes in the tree and the next parse appends, so
      // without this step they would be written twice.
      tree.DeleteChildren();
      ASSERT_EQ(tree.ParseMemory(kParseHTML, document), Ok);
    }
    // End tags must come back in their own spelling, so a td closed by </TD> has to remember the
    // other case.
    EXPECT_EQ(tree.ToText(), document);
  }
}

TEST(HTMLReaderTest, UntouchedDocumentsRoundTripInEveryMode) {
  // Each empty-element tag here already has a space before its />, so the writer has nothing to
  // add and the text can be compared unchanged. Unquoted values, entities, a prefix and bytes
  // outside ASCII must all survive.
  const char* document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" \"mathml.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head><title>T &amp; U</title>"
      "<meta charset='utf-8' /></head>\n<body>\n<!-- a comment with > and <b> inside -->\n"
      "<p class=note>Caf\xC3\xA9 &#233; &eacute; x&lt;y<br /></p>\n"
      "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\" display='block'>"
      "<m:mi>x</m:mi><m:mo>&InvisibleTimes;</m:mo><m:msup><m:mn>2</m:mn><m:mn>3</m:mn></m:msup>"
      "</m:math>\n<![CDATA[ raw < text & more ]]>\n<?php echo 1 ?>\n<img src=\"a.png\" alt=\"\" />\n"
      "</body>\n</html>\n";
  for (int mode : {kParseXML, kParseXHTML, kParseHTML}) {
    SCOPED_TRACE(mode);
    CHTMLDocumentNode tree;
    ASSERT_EQ(tree.ParseMemory(mode, document), Ok);
    EXPECT_EQ(tree.ToText(), document);
  }
}

TEST(HTMLReaderTest, TheCorpusComesBackAsItWasReadInEveryMode) {
  // The one rewrite the writer makes: an empty-element tag gets a space before its "/>".
  const std::regex bareEmpty("([^\\s])/>");
  int lines = 0, compared = 0;
  for (const char* name : {"expressions.txt", "malformed.txt", "realworld-sample.txt"}) {
    for (const std::string& line : Ulvo::Test::ReadCorpusLines(name)) {
      ++lines;
      const std::string page = "<html><body>\n<p>" + line + "</p>\n</body></html>\n";
      // For example <br/> becomes <br />, while <br /> is left alone because the pattern wants a
      // character other than white space before the slash.
      const std::string expected = std::regex_replace(page, bareEmpty, "$1 />");
      for (int mode : {kParseXML, kParseXHTML, kParseHTML}) {
        SCOPED_TRACE(std::string(name) + " mode " + std::to_string(mode) + ": " + line);
        CHTMLDocumentNode tree;
        // A mode may refuse a line, and then there is no text to compare. The count of compared
        // pages keeps the test from passing by skipping too much.
        if (tree.ParseMemory(mode, page).Failed()) continue;
        ++compared;
        EXPECT_EQ(tree.ToText(), expected);
      }
    }
  }
  // Guards against corpus files that yield few or no lines, with which the loops would check next
  // to nothing.
  EXPECT_GT(lines, 60);
  // HTML reads every line; XML refuses only some malformed ones.
  EXPECT_GT(compared, 2 * lines + lines / 2);
}

// White space in an end tag is lost, while a start tag keeps what follows its name. The marker
// form is written with exactly one space after its opening. A start tag cut off by the end of
// input is in the tree but writes nothing, so <q disappears.
TEST(HTMLReaderTest, TheRoundTripDropsOnlyWhatTheFormatSays) {
  struct { int mode; const char* text; const char* written; } cases[] = {
      {kParseXML, "<a >x</a\t>", "<a >x</a>"},
      {kParseXML, "[!QXTAG   x]t[!QXTAG/x ]", "[!QXTAG x]t[!QXTAG /x]"},
      {kParseXML, "<br/><br a='1'/><br a='1' />", "<br /><br a='1' /><br a='1' />"},
      {kParseXML, "<p>a</p><q", "<p>a</p>"},

      {kParseXML, "end [", "end ["},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CHTMLDocumentNode tree;
    ASSERT_EQ(tree.ParseMemory(c.mode, c.text), Ok);
    EXPECT_EQ(tree.ToText(), c.written);
  }
}

TEST(HTMLReaderTest, ParsingAppendsToTheChildrenAlreadyThere) {
  CHTMLDocumentNode document;
  // The declaration was complete before the error and stays, while a and b are dropped. The HTML
  // parse then adds c behind it.
  ASSERT_EQ(document.ParseMemory(kParseXML, "<?xml version='1.0'?><a><b></a>"), E_HTMLUnexpectedEndTag);
  EXPECT_EQ(Shape(document), "?xml:3");
  ASSERT_EQ(document.ParseMemory(kParseHTML, "<c>x</c>"), Ok);
  EXPECT_EQ(Shape(document), "?xml:3 c:1[\"x\"]");
  document.DeleteChildren();
  EXPECT_EQ(document.GetFirstChild(), nullptr);
}

TEST(HTMLReaderTest, AnElementParsedIntoEndsWithItsOwnEndTag) {
  std::unique_ptr<CHTMLElementNode> elementNode(CHTMLElementNode::Create(CHTMLElementNode::kUnclosed, "div"));
  CHTMLElementNode& element = *elementNode;
  // The element acts as if its start tag had just been read, so </div> ends the parse with Ok,
  // turns the kind from unclosed to closed and leaves the rest of the input unread.
  EXPECT_EQ(element.ParseMemory(kParseXML, "a<b/>c</div>ignored"), Ok);
  EXPECT_EQ(element.GetElementKind(), CHTMLElementNode::kClosed);
  EXPECT_EQ(Shape(element), "\"a\" b:5 \"c\"");
}

TEST(HTMLReaderTest, StreamsAreReadThroughTheirTextLayer) {
  // Folding line ends is the stream's choice, made by this flag. The reader itself changes
  // nothing, as the second stream shows, whose \r\n comes back intact.
  CMemStream stream("<a>\r\n</a>", CStream::kTranslateLineEnds);
  CHTMLDocumentNode document(kParseXML, stream);
  EXPECT_EQ(document.ToText(), "<a>\n</a>");
  CMemStream plain("<a>\r\n</a>");
  CHTMLDocumentNode raw(kParseXML, plain);
  EXPECT_EQ(raw.ToText(), "<a>\r\n</a>");
}

TEST(HTMLReaderTest, FilesAreReadWithTheirLineEndsFolded) {
  CTestFolder folder;
  // The file has a byte order mark and three sorts of line end. The mark does not reach the tree
  // and each line end becomes one \n, while the file form still reports UTF-8 and CrLf.
  folder.WriteFile("doc.xml", "\xEF\xBB\xBF<a>\r\n<b>x</b>\r</a>\n");
  CHTMLDocumentNode document;
  ASSERT_EQ(document.ParseFile(kParseXML, folder.Path("doc.xml")), Ok);
  EXPECT_EQ(Shape(document), "a:1[\"\n\" b:1[\"x\"] \"\n\"] \"\n\"");
  EXPECT_EQ(document.GetFileForm().encoding, CStream::kUtf8);
  EXPECT_EQ(document.GetFileForm().lineEnd, CStream::kCrLf);

  CHTMLDocumentNode missing;
  // The same document is used for all the remaining loads. That works because the two failures and
  // the empty file add no nodes to it.
  EXPECT_EQ(missing.ParseFile(kParseXML, folder.Path("none.xml")), E_NotFound);
  EXPECT_EQ(missing.ParseFile(kParseXML, folder.Path()), E_FSNotFile);
  folder.WriteFile("empty.xml", "");
  EXPECT_EQ(missing.ParseFile(kParseXML, folder.Path("empty.xml")), Ok);
  EXPECT_EQ(missing.GetFirstChild(), nullptr);
  // The length is given because the text contains zero bytes, at the first of which a plain
  // literal would end. It counts 2 bytes of mark and 8 UTF-16 units of 2 bytes, and the tree holds
  // the result as UTF-8.
  folder.WriteFile("utf16.xml", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18));
  ASSERT_EQ(missing.ParseFile(kParseXML, folder.Path("utf16.xml")), Ok);
  EXPECT_EQ(missing.ToText(), "<a>\xC3\xA9</a>");
}

// The lines and columns of the elements of one name, in document order, and whether others got none.
struct SLines : CHTMLNode::CVisitor {
  // Only a reference is kept, so the document must outlive the visitor.
  explicit SLines(const CHTMLDocumentNode& document) : document(document) {}
  bool VisitElement(CHTMLElementNode& element, CHTMLNode*&) override {
    const int32_t line = document.GetLine(element);
    if (element.NameMatches("math", true)) {
      lines.push_back(line);
      columns.push_back(document.GetColumn(element));
    } else if (line != 0 || document.GetColumn(element) != 0) {
      // Zero stands for no position noted, so any other line or column on an element of another
      // name is reported here.
      others = true;
    }
    // The walk must enter each element, since one math may stand inside another.
    return true;
  }
  const CHTMLDocumentNode& document;
  std::vector<int32_t> lines;
  std::vector<int32_t> columns;
  bool others = false;
};

TEST(HTMLReaderTest, ADocumentNotesTheLinesOnWhichTheElementsOfANameStart) {
  const struct {
    const char* what;
    int mode;
    std::string text;
    std::vector<int32_t> lines;
  } cases[] = {
      {"nested, prefixed and of any case", kParseXML,
       "<doc>\n<math/>\n\n<p><m:MATH>\n<math>x</math></m:MATH></p>\n<!-- <math> -->\n<mathx/><math/></doc>", {2, 4, 5, 7}},
      {"a tag that spans lines starts on its first", kParseXML, "<doc><p\n>\n<math\nclass='a'\n>\n</math></p><math/></doc>",
       {3, 6}},
      {"the lenient parse", kParseHTML, "<html><body><p>a<br>\nb\n<math><mi>x</mi></math>\n<p><math></math></body></html>",
       {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CHTMLDocumentNode document;
    // The name has to be set before parsing, as the positions are noted while the text is read.
    document.NoteLinesOf("math");
    ASSERT_EQ(document.ParseMemory(c.mode, c.text), Ok);
    SLines lines(document);
    document.Accept(lines);
    EXPECT_EQ(lines.lines, c.lines);
    EXPECT_FALSE(lines.others);
  }
  // Columns count UTF-16 units from 1, on from the line's start, as the MathML reader counts.
  CHTMLDocumentNode columns;
  columns.NoteLinesOf("math");
  // On the second line two spaces and <p> fill columns 1 to 5, the accented letter takes 6 and the
  // character beyond the basic plane takes 7 and 8, so math starts at 9. Its 7 characters and the
  // 4 of </p> put the next one at 20.
  ASSERT_EQ(columns.ParseMemory(kParseXML, "<doc><math/>\n  <p>\xC3\xA9\xF0\x9D\x91\xA5<math/></p><math/>\n<math/></doc>"), Ok);
  SLines noted(columns);
  columns.Accept(noted);
  EXPECT_EQ(noted.columns, (std::vector<int32_t>{6, 9, 20, 1}));
  // Read from a file, whose line ends are folded first.
  CTestFolder folder;
  folder.WriteFile("doc.xml", "<doc>\r\n<math/>\r\r<math/>\n</doc>");
  CHTMLDocumentNode file;
  file.NoteLinesOf("math");
  ASSERT_EQ(file.ParseFile(kParseXML, folder.Path("doc.xml")), Ok);
  SLines lines(file);
  file.Accept(lines);
  EXPECT_EQ(lines.lines, (std::vector<int32_t>{2, 4}));
  // A document that was not asked notes nothing.
  CHTMLDocumentNode plain;
  ASSERT_EQ(plain.ParseMemory(kParseXML, "<doc>\n<math/></doc>"), Ok);
  SLines none(plain);
  plain.Accept(none);
  EXPECT_EQ(none.lines, (std::vector<int32_t>{0}));
}

// Content kept as markup writes, normalises, clones and fails as its nodes would, whatever
// closes the element; only the kept elements' content becomes text.
TEST(HTMLReaderTest, ContentKeptAsMarkupIsWhatItsNodesWouldBe) {
  // Each row is parsed twice, once into nodes as the reference and once with the content of math
  // kept as text. Elements without content yield no kept text, so only the single space of the
  // third math is listed in that row. A math inside a kept one is part of the outer text.
  const struct {
    const char* what;
    int mode;
    const char* text;
    std::vector<std::string> markup;  // the kept texts, in document order
  } cases[] = {
      {"nested, prefixed, with comments and sections", kParseXML,
       "<doc><p>a</p><math><mrow><mi>x</mi><!-- <mi> --><![CDATA[<z>]]><?pi x?></mrow></math> t <m:MATH a='1'>"
       "<m:mi>y</m:mi></m:MATH></doc>",
       {"<mrow><mi>x</mi><!-- <mi> --><![CDATA[<z>]]><?pi x?></mrow>", "<m:mi>y</m:mi>"}},
      {"math in math", kParseXML, "<doc><math><mrow><math><mi>y</mi></math></mrow></math></doc>",
       {"<mrow><math><mi>y</mi></math></mrow>"}},
      {"empty ones", kParseXML, "<d><math/><math></math><math> </math></d>", {" "}},
      {"the marker form", kParseXML, "[!QXTAG math][!QXTAG mi]x[!QXTAG /mi][!QXTAG /math]", {"[!QXTAG mi]x[!QXTAG /mi]"}},
      {"open at the end, a tag cut off", kParseXML, "<doc><math><mi>x</mi><mo", {"<mi>x</mi>"}},
      {"bare and unquoted values", kParseHTML, "<p><math><mi mathvariant=bold>x</mi><mspace linebreak/></math></p>",
       {"<mi mathvariant=bold>x</mi><mspace linebreak />"}},
      {"an end tag that closes an element around it", kParseHTML,
       "<html><div><math><mrow><mi>x</div>after<math>y</html>", {"<mrow><mi>x", "y"}},
      {"its end tag in other letters, a stray end tag inside", kParseHTML, "<p><MATH><mi>x</mi></mo></math></p>",
       {"<mi>x</mi></mo>"}},
      {"a script inside", kParseHTML, "<p><math><script>if (a<b) x = '</mi>';</script></math></p>",
       {"<script>if (a<b) x = '</mi>';</script>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CHTMLDocumentNode nodes;
    nodes.NoteLinesOf("math");
    CHTMLDocumentNode kept;
    kept.NoteLinesOf("math");
    // Like the name for the lines, this must be set before parsing.
    kept.KeepMarkupOf("math");
    ASSERT_EQ(nodes.ParseMemory(c.mode, c.text), Ok);
    ASSERT_EQ(kept.ParseMemory(c.mode, c.text), Ok);
    EXPECT_EQ(kept.ToText(), nodes.ToText());
    EXPECT_EQ(kept.IsNormalized(), nodes.IsNormalized());
    // Ordinary text nodes are visited too, so only those that hold markup are collected.
    struct SMarkup : CHTMLNode::CVisitor {
      std::vector<std::string> texts;
      void VisitText(CHTMLTextNode& text, CHTMLNode*&) override {
        if (text.HoldsMarkup()) texts.emplace_back(text.GetView());
      }
    } markup;
    kept.Accept(markup);
    EXPECT_EQ(markup.texts, c.markup);
    // Equality must hold after normalising as well, so kept text has to change just as its nodes
    // do.
    nodes.Normalize();
    kept.Normalize();
    EXPECT_EQ(kept.ToText(), nodes.ToText());
    EXPECT_EQ(kept.IsNormalized(), nodes.IsNormalized());
  }
  // A parse that fails keeps what a parse of nodes keeps.
  for (const char* text : {"<math><mi>x</mo></math>", "<a/><math><mi>x</mi></math><b><math><mi>y</mi></c>"}) {
    CHTMLDocumentNode nodes;
    CHTMLDocumentNode kept;
    kept.KeepMarkupOf("math");
    // The second text fails inside b, after a and a kept math were completed. Both documents must
    // then hold the same two elements and report the same error.
    EXPECT_EQ(kept.ParseMemory(kParseXML, text), nodes.ParseMemory(kParseXML, text));
    EXPECT_EQ(kept.ToText(), nodes.ToText());
  }
  // The nodes of kept markup, edited, go back into it.
  CHTMLDocumentNode page;
  page.KeepMarkupOf("math");
  ASSERT_EQ(page.ParseMemory(kParseXML, "<p><math><mi a='1'>x</mi></math></p>"), Ok);
  // The whole content of a kept math is one text node, so its first child is the one to ask.
  CHTMLTextNode* text = page.FindElement(true, "math", false)->GetFirstChild()->AsText();
  ASSERT_TRUE(text && text->HoldsMarkup());
  // The nodes come in a separate document owned by the caller. Editing them does not touch the
  // page until SetMarkup writes them back into the text.
  std::unique_ptr<CHTMLDocumentNode> inside = text->ParseMarkup();
  ASSERT_TRUE(inside);
  inside->FindElement(true, "mi", false)->SetAttribute("a", "'2'");
  text->SetMarkup(*inside);
  EXPECT_EQ(page.ToText(), "<p><math><mi a='2'>x</mi></math></p>");
  // A clone is markup of the same mode.
  std::unique_ptr<CHTMLNode> clone(text->Clone());
  ASSERT_TRUE(clone->AsText()->HoldsMarkup());
  EXPECT_EQ(clone->AsText()->ParseMarkup()->ToText(), "<mi a='2'>x</mi>");
  // Text that merely looks like markup is not treated as such: a node made by Create holds plain
  // text, and asking for its nodes gives null.
  EXPECT_EQ(CHTMLTextNode::Create("<mi/>")->ParseMarkup(), nullptr);
}

TEST(HTMLReaderTest, ADocumentOfKeptElementsCostsTheirTextNotTheirNodes) {
  // Counted memory of the markup trees, not time.
  std::string element = "<p><math><mrow>";
  // With 200 paragraphs of this size the text comes to about 2 MB and contains 200,000 mi elements
  // with as many texts.
  for (int i = 0; i < 1000; ++i) element += "<mi>x</mi>";
  element += "</mrow></math></p>\n";
  std::string text = "<html><body>\n";
  for (int i = 0; i < 200; ++i) text += element;
  text += "</body></html>\n";
  (void)TakeNodeSlabPeak();
  // Measured against the amount already in use, so nodes held elsewhere in the process do not
  // count.
  const size_t before = GetNodeMemoryInUse();
  {
    CHTMLDocumentNode document;
    document.KeepMarkupOf("math");
    ASSERT_EQ(document.ParseMemory(kParseXML, text), Ok);
    // The allowance is the text itself plus 64 KiB for the few nodes around it. Keeping nodes for
    // the content of math would go far beyond that.
    EXPECT_LE(GetNodeMemoryInUse() - before, text.size() + (size_t{64} << 10));
    EXPECT_EQ(document.ToText(), text);
  }
  // Each element's nodes live only while it is read, in one slab used again for the next.
  EXPECT_LE(TakeNodeSlabPeak(), size_t{3} << 21);
}

// At this depth one call per level could exhaust the stack, so parsing, writing, cloning,
// normalising, searching, visiting and deleting must all do without recursion. The comparisons use
// ToText and not Shape for the same reason.
TEST(HTMLReaderTest, HundredThousandLevelsParseWriteCloneAndDie) {
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  text += "x";
  for (int i = 0; i < depth; ++i) text += "</a>";
  auto* document = new CHTMLDocumentNode();
  ASSERT_EQ(document->ParseMemory(kParseXML, text), Ok);
  EXPECT_EQ(document->ToText(), text);
  CHTMLNode* copy = document->DeepClone(true);
  document->Normalize();
  // Compared after the original was normalised, so the copy must not depend on the original's
  // nodes.
  EXPECT_EQ(copy->ToText(), text);
  EXPECT_EQ(document->FindElement(true, "missing", false), nullptr);
  struct CCounter : CHTMLNode::CVisitor {
    int elements = 0;
    // The count is above zero from the first element on, so this returns true each time and the
    // walk goes down to the bottom.
    bool VisitElement(CHTMLElementNode&, CHTMLNode*&) override { return ++elements > 0; }
  } counter;
  document->Accept(counter);
  EXPECT_EQ(counter.elements, depth);
  delete copy;
  delete document;

  CHTMLDocumentNode unclosed;
  std::string open;
  for (int i = 0; i < depth; ++i) open += "<b>";
  // The wrong end tag arrives with 100,000 elements open and none completed, so dropping them must
  // empty the tree, again without recursion.
  EXPECT_EQ(unclosed.ParseMemory(kParseXML, open + "</c>"), E_HTMLUnexpectedEndTag);
  EXPECT_EQ(unclosed.GetFirstChild(), nullptr);
}

TEST(HTMLReaderTest, TheTreeTakesAtMostFourTimesItsMarkup) {
  // Counted bytes, not time: links, fields, names, attribute texts and texts together.
  struct SShape {
    const char* what;
    const char* unit;
  };
  const SShape shapes[] = {
      {"tokens with an attribute", "<mi class=\"c\">x</mi>"},
      {"a formula",
       "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><mrow><mi>x</mi><mo>=</mo><mfrac>"
       "<mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn></msup><mo>&#x2212;</mo>"
       "<mn>4</mn><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>c</mi></msqrt></mrow><mrow><mn>2</mn>"
       "<mo>&#x2062;</mo><mi>a</mi></mrow></mfrac></mrow></math>\n"},
      {"prose", "<p class=\"text\">The roots follow from the <a href=\"#d\">discriminant</a>, <em>as</em> "
                "shown.</p>\n"},
  };
  for (const SShape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    std::string text = "<d>";
    for (int i = 0; i < 2000; ++i) text += shape.unit;
    text += "</d>";
    const size_t before = GetNodeMemoryInUse();
    auto* document = new CHTMLDocumentNode();
    ASSERT_EQ(document->ParseMemory(kParseXML, text), Ok);
    // A unit of the first shape is 20 characters, which leaves 80 bytes for an element with its
    // name and attribute, its text node and the allocator's own share.
    EXPECT_LE(GetNodeMemoryInUse() - before, 4 * text.size());
    // Taking the attributes apart and spelling an end tag otherwise costs strings of their own,
    // and the element gives them up with itself.
    CHTMLElementNode* first = document->GetFirstChild()->GetFirstChild()->AsElement();
    ASSERT_NE(first, nullptr);
    CString value;
    first->GetAttribute("class", value);
    // The end tag gets the name it already has, so the written text must not change although the
    // name is now set explicitly.
    first->SetEndTagName(first->GetNameView());
    // Comparing to true keeps a failure message short, where EXPECT_EQ on the strings would print
    // them both.
    EXPECT_EQ(document->ToText() == text, true);
    delete document;
    // The exact starting value must be reached again, so a single string left behind by one
    // element would show.
    EXPECT_EQ(GetNodeMemoryInUse(), before);
  }
  // The memory bound above rests on small nodes. A field added to either class may break these
  // limits.
  EXPECT_LE(sizeof(CHTMLElementNode), 28u);
  EXPECT_LE(sizeof(CHTMLTextNode), 24u);
}

TEST(HTMLReaderTest, TextsAndElementsChangedAfterReadingKeepTheirText) {
  // The string is a temporary that is gone after this statement, so the tree must hold its own
  // copy of the text for everything below.
  CHTMLDocumentNode document(kParseXML, std::string_view("<a b='1'>x</a><c>" + std::string(600, 'y') + "</c>"));
  CHTMLElementNode* a = document.FindElement(false, "a", false);
  CHTMLTextNode* x = a->GetFirstChild()->AsText();
  // The appended view points into the node's own text, so the source must stay readable while that
  // text grows.
  x->AppendText(x->GetView());
  x->AppendText(std::string(1000, 'z'));
  EXPECT_EQ(x->GetView(), "xx" + std::string(1000, 'z'));
  x->SetText("s");
  EXPECT_EQ(x->GetView(), "s");
  x->SetText(std::string(300, 'w'));
  // The new attribute goes behind the one that was read, and each keeps its own kind of quotes.
  // The end tag is then respelled without touching the start tag.
  a->SetAttribute("d", "\"2\"");
  a->SetEndTagName("A");
  EXPECT_EQ(document.ToText(),
            "<a b='1' d=\"2\">" + std::string(300, 'w') + "</A><c>" + std::string(600, 'y') + "</c>");
  CHTMLTextNode* y = document.FindElement(false, "c", false)->GetFirstChild()->AsText();
  // Again the source lies inside the text being replaced, this time starting at its second
  // character.
  y->SetText(y->GetView().substr(1, 2));
  EXPECT_EQ(y->GetView(), "yy");
}

TEST(HTMLReaderTest, AFiftyMegabyteDocumentRoundTrips) {
  // One paragraph is 10,036 bytes, so the loop below adds about 5,200 of them, each with a long
  // text, an entity and a nested element.
  std::string paragraph = "<p class=\"c\">" + std::string(10000, 'x') + " &amp; <b>bold</b></p>\n";
  std::string text = "<html><body>\n";
  while (text.size() < 50u * 1024 * 1024) text += paragraph;
  text += "</body></html>\n";
  CHTMLDocumentNode document;
  ASSERT_EQ(document.ParseMemory(kParseXML, text), Ok);
  // As a plain true or false, a mismatch does not put two strings of 50 MB into the test's output.
  EXPECT_EQ(document.ToText() == text, true);
}

}  // namespace
}  // namespace Ulvo
