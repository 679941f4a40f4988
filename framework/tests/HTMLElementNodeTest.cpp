// Tests of elements: names and local names, attribute records parsed from and written back into
// the attribute text, setting and removing attributes, normalisation.

#include "framework/files/HTMLElementNode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "framework/text/String.h"

namespace Ulvo {
namespace {

// The first element of a parsed text.
class HTMLElementNodeTest : public ::testing::Test {
 protected:
  // Parses the text as XHTML and returns its first node, which must be an element. Every call
  // replaces the document, so a reference from an earlier call is no longer valid.
  CHTMLElementNode& Parse(const char* text) {
    m_document = std::make_unique<CHTMLDocumentNode>();
    EXPECT_EQ(m_document->ParseMemory(kParseXHTML, text), Ok);
    return *m_document->GetFirstChild()->AsElement();
  }
  std::string Text() const { return m_document->ToText(); }

 private:
  // Owns the whole tree, including the element that Parse returns.
  std::unique_ptr<CHTMLDocumentNode> m_document;
};

TEST_F(HTMLElementNodeTest, AttributeTextSplitsIntoRecordsAndWritesBackUnchanged) {
  // Mixes both quote styles, an unquoted value, a name without a value, and spaces, a tab and a
  // newline as separators, all of which must survive.
  const char* text = "<e  a=\"1 2\" b='say \"hi\"'\tc=v d\n/>";
  CHTMLElementNode& e = Parse(text);
  ASSERT_EQ(e.GetAttributeCount(), 4);
  struct { const char* name; const char* value; } expected[] = {
      {"a", "1 2"}, {"b", "say \"hi\""}, {"c", "v"}, {"d", ""}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CString name, value;
    ASSERT_TRUE(e.GetAttributeAt(i, name, value));
    EXPECT_EQ(name, expected[i].name);
    EXPECT_EQ(value, expected[i].value);
  }
  // A failed lookup empties the output, which the old content makes visible.
  CString value("stale");
  EXPECT_FALSE(e.GetAttribute("d2", value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(Text(), text);
  // The raw text runs from the end of the tag name up to the closing slash, with the leading
  // spaces included.
  EXPECT_EQ(e.GetRawAttributeText(), "  a=\"1 2\" b='say \"hi\"'\tc=v d\n");
}

TEST_F(HTMLElementNodeTest, OddAttributeTextStillRoundTrips) {
  const char* texts[] = {
      "<e a =\"x\" b= c=>", "<e 1a=x>", "<e a=1b=2>", "<?xml version='1.0' ?>",
      "<!DOCTYPE html SYSTEM 'x'>",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    CHTMLElementNode& e = Parse(text);
    (void)e.GetAttributeCount();
    // The count before this makes the element split its attribute text, so the comparison covers
    // text that has been through the records.
    EXPECT_EQ(Text(), text);
  }
  CHTMLElementNode& noStart = Parse("<e 1a=x>");
  // A digit does not start an attribute name, so there are no records, yet the text is kept.
  EXPECT_EQ(noStart.GetAttributeCount(), 0);
  CHTMLElementNode& declaration = Parse("<!DOCTYPE html>");
  EXPECT_EQ(declaration.GetAttributeCount(), 0);
}

TEST_F(HTMLElementNodeTest, AValueWithoutItsClosingQuoteGetsItBack) {
  std::unique_ptr<CHTMLElementNode> eNode(CHTMLElementNode::Create(CHTMLElementNode::kStartOnly, "e"));
  CHTMLElementNode& e = *eNode;
  e.SetRawAttributes(" a='x y");
  // Raw text is written as it was set for as long as no attribute has been asked for.
  EXPECT_EQ(e.ToText(), "<e a='x y>");
  CString value;
  // The lookup ignores case. It also splits the text into records, and from then on the value is
  // written with its closing quote.
  EXPECT_TRUE(e.GetAttribute("A", value));
  EXPECT_EQ(value, "x y");
  EXPECT_EQ(e.ToText(), "<e a='x y'>");
}

TEST_F(HTMLElementNodeTest, SetAttributeReplacesInPlaceOrAppends) {
  CHTMLElementNode& e = Parse("<math display=\"block\"\tclass=x>");
  // An existing attribute keeps its place, the spelling of its name and the whitespace before it.
  // A new value without quotes takes over the quotes of the old one, so block becomes inline
  // inside double quotes.
  e.SetAttribute("DISPLAY", "inline");
  // A value that brings its own quotes is written with them, and a new attribute is appended after
  // one space.
  e.SetAttribute("altimg", "\"imgs/img1.gif\"");
  e.SetAttribute("class", "'y'");
  // A null value gives a name without an equals sign.
  e.SetAttribute("checked", nullptr);
  EXPECT_EQ(Text(), "<math display=\"inline\"\tclass='y' altimg=\"imgs/img1.gif\" checked>");
  EXPECT_TRUE(e.AttributeEquals("altimg", "imgs/img1.gif"));
  EXPECT_FALSE(e.AttributeEquals("altimg", "IMGS/img1.gif"));
  EXPECT_TRUE(e.AttributeEqualsNoCase("altimg", "IMGS/img1.gif"));
  // The order is display, class, altimg, checked, so the index is 3.
  EXPECT_EQ(e.FindAttribute("CHECKED"), 3);
  EXPECT_TRUE(e.RemoveAttribute("class"));
  EXPECT_FALSE(e.RemoveAttribute("class"));
  // Removal takes the attribute and the space after it, while the tab before it stays and now
  // precedes altimg.
  EXPECT_EQ(Text(), "<math display=\"inline\"\taltimg=\"imgs/img1.gif\" checked>");

  std::unique_ptr<CHTMLElementNode> freshNode(CHTMLElementNode::Create(CHTMLElementNode::kEmpty, "img"));

  CHTMLElementNode& fresh = *freshNode;
  fresh.SetAttribute("src", "a.png");
  // There is no old value to take quotes from, so the value is written bare.
  EXPECT_EQ(fresh.GetRawAttributeText(), " src=a.png");
  fresh.SetAttribute("alt", "\"x\"");
  EXPECT_EQ(fresh.ToText(), "<img src=a.png alt=\"x\" />");
  // Setting raw text discards both earlier attributes.
  fresh.SetRawAttributes(" id=1");
  EXPECT_EQ(fresh.ToText(), "<img id=1 />");
}

TEST_F(HTMLElementNodeTest, NormalizeQuotesValuesAndClosesStartOnlyTags) {
  CHTMLElementNode& e = Parse("<p><input checked a=b c='1'><br><!-- c --></p>");
  e.GetFirstChild()->AsElement()->SetRawAttributes(" checked a=b c='1' d=x\"y");
  // Called on the parent, the document, to show that normalising reaches the whole tree below it.
  e.GetParent()->Normalize();
  // A name without a value gets its own name as value, and a bare value gets double quotes, or
  // single ones when it contains a double quote, as d does. Start-only tags are closed, and the
  // comment stays as it was.
  EXPECT_EQ(Text(), "<p><input checked=\"checked\" a=\"b\" c='1' d='x\"y' /><br /><!-- c --></p>");
}

// Read from text, whether attributes are rewritten or left as they are.
TEST(HTMLElementNormalizeTest, OnlyAttributesWithoutQuotedValuesChange) {
  // Spaces around an equals sign separate attributes here: a = "1" becomes a without a value, an
  // empty name with an empty value, and a name made of the quoted 1, which then serves as its own
  // value in single quotes. A bare b gets the value b, but b= gets an empty one.
  const struct {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"<e a=\"1\"  b='x \"y\"'\t></e>", "<e a=\"1\"  b='x \"y\"'\t></e>"},
      {"<e a=\"1\"b='2'></e>", "<e a=\"1\"b='2'></e>"},
      {"<e a=\"\" ></e>", "<e a=\"\" ></e>"},
      {"<e a=\"1\" b></e>", "<e a=\"1\" b=\"b\"></e>"},
      {"<e a=\"1\" b=2></e>", "<e a=\"1\" b=\"2\"></e>"},
      {"<e a = \"1\"></e>", "<e a=\"a\" =\"\" \"1\"='\"1\"'></e>"},
      {"<e a=\"1\" b=></e>", "<e a=\"1\" b=\"\"></e>"},
      {"<e a=\"1\"><br></e>", "<e a=\"1\"><br /></e>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CHTMLDocumentNode document;
    ASSERT_EQ(document.ParseMemory(kParseHTML, c.text), Ok);
    // What is normalized already is what normalizing leaves as it is.
    EXPECT_EQ(document.IsNormalized(), std::strcmp(c.text, c.normalized) == 0);
    const std::string before = document.ToText();
    document.Normalize();
    EXPECT_EQ(document.ToText(), c.normalized);
    // For text that is already normal, Normalize must not change a single character.
    if (std::strcmp(c.text, c.normalized) == 0) { EXPECT_EQ(document.ToText(), before); }
  }
  // Comments, instructions and empty-element tags need nothing.
  CHTMLDocumentNode document;
  ASSERT_EQ(document.ParseMemory(kParseHTML, "<e><!-- c --><?p q?><f b=\"2\"/></e>"), Ok);
  EXPECT_TRUE(document.IsNormalized());
  const std::string before = document.ToText();
  document.Normalize();
  EXPECT_EQ(document.ToText(), before);
}

TEST(HTMLElementNameTest, PrefixesAndLocalNames) {
  std::unique_ptr<CHTMLElementNode> eNode(CHTMLElementNode::Create(CHTMLElementNode::kClosed, "m:math"));
  CHTMLElementNode& e = *eNode;
  CString text;
  EXPECT_TRUE(e.GetLocalName(text));
  EXPECT_EQ(text, "math");
  EXPECT_TRUE(e.GetPrefix(text));
  EXPECT_EQ(text, "m");
  // With true the name counts without its prefix, and case is ignored; with false, m:math is not
  // taken for math.
  EXPECT_TRUE(e.NameMatches("MATH", true));
  EXPECT_FALSE(e.NameMatches("math", false));
  std::unique_ptr<CHTMLElementNode> plainNode(CHTMLElementNode::Create(CHTMLElementNode::kClosed, "mathx"));
  CHTMLElementNode& plain = *plainNode;
  // Without a prefix the result is false, but the whole name is still handed out.
  EXPECT_FALSE(plain.GetLocalName(text));
  EXPECT_EQ(text, "mathx");
  CString kept("kept");
  EXPECT_FALSE(plain.GetPrefix(kept));
  // GetPrefix, unlike GetLocalName, leaves its output untouched when there is no prefix.
  EXPECT_EQ(kept, "kept");
  // The whole local name has to match, so a common beginning is not enough.
  EXPECT_FALSE(plain.NameMatches("math", true));
  std::unique_ptr<CHTMLElementNode> commentNode(CHTMLElementNode::Create(CHTMLElementNode::kStartOnly, "!--"));
  CHTMLElementNode& comment = *commentNode;
  // The kind follows from the first characters of the name, and a comment counts as a declaration
  // and as special too.
  EXPECT_TRUE(comment.IsComment() && comment.IsDeclaration() && comment.IsSpecial());
  EXPECT_TRUE(std::unique_ptr<CHTMLElementNode>(CHTMLElementNode::Create(3, "?xml"))->IsProcessingInstruction());
}

}  // namespace
}  // namespace Ulvo
