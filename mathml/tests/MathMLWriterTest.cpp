// Tests of the MathML writer: layout of the output, prefixes and the namespace, attributes,
// the character escaping of each entity style, repair comments, content nodes and what a
// failing stream leaves; and the counter of repaired errors.

#include "mathml/input/MathMLWriter.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/text/String.h"
#include "framework/text/StringStream.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"

namespace {

using namespace MathTreeTesting;
using TreeTesting::Add;
using TreeTesting::MakeRoot;
using Ulvo::CString;
using Ulvo::CStringStream;

// Options for output on one line. The style number picks how characters are escaped: in the
// EntityStyles rows a less-than sign comes out as &#60; under 1, as &#x3c; under 2 and as &lt;
// under 3 and 0. Fields not set here keep their defaults, so a test can copy the result and change
// one more.
MMLOutputOptions Compact(uint32_t style) {
  MMLOutputOptions options;
  options.entityStyle = style;
  options.compact = 1;
  return options;
}

// Writes one subtree and returns the text. The indent width of 2 is what the expected strings of
// the indented rows are spelled with. The check is an EXPECT because an ASSERT returns without a
// value, which a function returning a string cannot do.
std::string Write(CMathMLNode& math, const MMLOutputOptions& options) {
  CString text;
  CStringStream stream(text);
  stream.SetIndentWidth(2);
  EXPECT_TRUE(WriteMathML(math, stream, options));
  return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

/// The text built (under the validation switch as it is) and written.
std::string RoundTrip(const std::string& text, const MMLOutputOptions& options) {
  CMathMLBuildResult built = Build(text);
  // A failed build becomes text that matches no expected output, so the caller's comparison fails
  // and shows the parser's message instead of dereferencing a null root.
  if (built.root == nullptr) return "failed " + Narrow(built.message);
  // The first child of the root is the math element. Writing starts there, so the root node that
  // holds it leaves no trace in the output.
  return Write(*built.root->GetFirstChild(), options);
}

// ---- Layout, prefix and namespace ----

TEST(MathMLWriterTest, LayoutPrefixAndNamespace) {
  // Left at its defaults, which give line breaks and indentation, no prefix and no namespace
  // declaration.
  MMLOutputOptions indented;
  MMLOutputOptions prefixed = Compact(2);
  prefixed.usePrefix = 1;
  prefixed.namespaceDeclaration = 1;
  // Copied only after both flags are set, so the two prefixed rows differ in the prefix alone: "m"
  // when none is given, "mml" when it is.
  MMLOutputOptions ownPrefix = prefixed;
  ownPrefix.prefix = u"mml";
  MMLOutputOptions declaredOnly = Compact(2);
  declaredOnly.namespaceDeclaration = 1;
  // Forty characters are enough to push the closing tag onto a line of its own, while the
  // one-letter tokens keep theirs beside the text. The exact limit is not pinned by this row.
  const std::string longText(40, 'a');
  struct Case {
    const char* name;
    std::string text;
    MMLOutputOptions options;
    std::string written;
  } cases[] = {
      {"indented", "<math><mi>x</mi></math>", indented, "<math>\n  <mi>x</mi>\n</math>\n"},
      {"compact", "<math><mi>x</mi></math>", Compact(2), "<math><mi>x</mi></math>"},
      {"prefix and namespace", "<math><mi>x</mi></math>", prefixed,
       "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</m:mi></m:math>"},
      {"own prefix", "<math><mi>x</mi></math>", ownPrefix,
       "<mml:math xmlns:mml=\"http://www.w3.org/1998/Math/MathML\"><mml:mi>x</mml:mi></mml:math>"},
      {"default namespace", "<math/>", declaredOnly, "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"></math>"},
      {"empty element", "<math><mspace width='1em'/></math>", Compact(2), "<math><mspace width=\"1em\" /></math>"},
      {"empty element indented", "<math><mspace/><mi>x</mi></math>", indented,
       "<math>\n  <mspace />\n  <mi>x</mi>\n</math>\n"},
      {"nested rows indented", "<math><mrow><mi>x</mi><mo>+</mo></mrow></math>", indented,
       "<math>\n  <mrow>\n    <mi>x</mi>\n    <mo>+</mo>\n  </mrow>\n</math>\n"},
      {"inferred rows add no tags", "<math><msqrt><mi>a</mi><mi>b</mi></msqrt></math>", Compact(2),
       "<math><msqrt><mi>a</mi><mi>b</mi></msqrt></math>"},
      {"long token text breaks the line", "<math><mtext>" + longText + "</mtext></math>", indented,
       "<math>\n  <mtext>" + longText + "\n  </mtext>\n</math>\n"},
      {"separator", "<math><cn type='rational'>3<sep/>4</cn></math>", Compact(2),
       "<math><cn type=\"rational\">3<sep />4</cn></math>"},
      {"separator at the end", "<math><cn type='e-notation'>3<sep/></cn></math>", Compact(2),
       "<math><cn type=\"e-notation\">3<sep /></cn></math>"},
      {"no separator for other types", "<math><cn type='integer'>3<sep/>4</cn></math>", Compact(2),
       "<math><cn type=\"integer\">34</cn></math>"},
      // The value is written as its class prints it.
      {"attributes in their order", "<math><mi mathcolor='red' mathvariant='bold'>x</mi></math>", Compact(2),
       "<math><mi mathcolor=\"#ff0000\" mathvariant=\"bold\">x</mi></math>"},
      {"display becomes no attribute of math", "<math display='block'><mi>x</mi></math>", Compact(2),
       "<math display=\"block\"><mi>x</mi></math>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source is parsed and built before it is written, so the expected text holds the
    // builder's changes too: red has become #ff0000, and a separator in an integer cn is gone,
    // which joins 3 and 4 into 34.
    EXPECT_EQ(RoundTrip(c.text, c.options), c.written);
  }
}

// ---- Character escaping ----

TEST(MathMLWriterTest, EntityStyles) {
  struct Case {
    uint32_t style;
    const char* text;
    // An ampersand that belongs to the text has to be escaped again. If &#x26;alpha; were written
    // with a bare ampersand, the next reader would see the Greek letter instead of the seven
    // characters. A character outside the BMP, such as U+1F600, is two UTF-16 units but must give
    // one reference, &#x1f600;.
    const char* written;
  } cases[] = {
      {2, "<math><mi> x  y </mi></math>", "<math><mi>x y</mi></math>"},
      {2, "<math><mi>&alpha;</mi></math>", "<math><mi>&#x3b1;</mi></math>"},
      {2, "<math><mi>a &amp; b</mi></math>", "<math><mi>a &#x26; b</mi></math>"},
      {2, "<math><mtext>&amp;alpha;</mtext></math>", "<math><mtext>&#x26;alpha;</mtext></math>"},
      {2, "<math alttext='&alpha; b'/>", "<math alttext=\"&#x3b1; b\"></math>"},
      {2, "<math><mo>&#x2014;</mo></math>", "<math><mo>&#x2014;</mo></math>"},
      {2, "<math><mi>&lt;&gt;</mi></math>", "<math><mi>&#x3c;&#x3e;</mi></math>"},
      {2, "<math><mi>\xF0\x9F\x98\x80</mi></math>", "<math><mi>&#x1f600;</mi></math>"},
      {2, "<math><mi>\xF0\x9D\x90\x80</mi></math>", "<math><mi>&#x1d400;</mi></math>"},
      {1, "<math><mi>@_[]{</mi></math>", "<math><mi>&#64;&#95;[]{</mi></math>"},
      {1, "<math><mi>&lt;</mi></math>", "<math><mi>&#60;</mi></math>"},
      {3, "<math><mi>^_`@</mi></math>", "<math><mi>&Hat;&lowbar;&grave;&commat;</mi></math>"},
      {3, "<math><mi>&amp;&lt;</mi></math>", "<math><mi>&amp;&lt;</mi></math>"},
      {3, "<math alttext='a\"b'/>", "<math alttext=\"a&quot;b\"></math>"},
      {1, "<math alttext='a\"b'/>", "<math alttext=\"a&#34;b\"></math>"},
      {2, "<math alttext='a\"b'/>", "<math alttext=\"a&#x22;b\"></math>"},
      {0, "<math alttext='a\"b'/>", "<math alttext=\"a&quot;b\"></math>"},
      {0, "<math><mi>&lt;</mi></math>", "<math><mi>&lt;</mi></math>"},
      {0, "<math><mi>&amp;&alpha;@</mi></math>", "<math><mi>&amp;\xCE\xB1@</mi></math>"},
      {0, "<math><mi>\xF0\x9F\x98\x80</mi></math>", "<math><mi>\xF0\x9F\x98\x80</mi></math>"},
      {0, "<math alttext='a&#9;b&#10;c'/>", "<math alttext=\"a&#x9;b&#xa;c\"></math>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Quotes are escaped in the attribute rows because the writer encloses values in double
    // quotes. Even style 0, which leaves alpha as a plain character, writes tab and newline in a
    // value as references, since an XML parser turns the bare characters into spaces.
    EXPECT_EQ(RoundTrip(c.text, Compact(c.style)), c.written);
  }
}

// ---- Repair comments ----

TEST(MathMLWriterTest, RepairsBecomeComments) {
  struct Case {
    const char* text;
    // The options belong to the row because they move the comment as well: indented output shifts
    // its lines with the element, while compact output still keeps the line breaks inside the
    // comment and the one after it.
    MMLOutputOptions options;
    const char* written;
  } cases[] = {
      {"<math><mfrac><mi>a</mi></mfrac></math>", Compact(2),
       "<math><!-- Error encountered and repaired: \n  Too few children in <mfrac> node\n -->\n"
       "<mfrac><mi>a</mi><mrow></mrow></mfrac></math>"},
      {"<math><mfrac><mi>a</mi></mfrac></math>", MMLOutputOptions(),
       "<math>\n  <!-- Error encountered and repaired: \n    Too few children in <mfrac> node\n   -->\n"
       "  <mfrac>\n    <mi>a</mi>\n    <mrow>\n    </mrow>\n  </mfrac>\n</math>\n"},
      {"<math><mglyph/></math>", Compact(2),
       "<math><!-- Error encountered and repaired: \n  Missing required value fontfamily\n"
       "  Missing required value index\n -->\n<mglyph /><!-- missing required attribute-->"
       "<!-- missing required attribute--></math>"},
      // "--" cannot stand in a comment.
      {"<math><a--b/></math>", Compact(2),
       "<math><!-- Error encountered and repaired: \n  Unknown tag: <a- -b>\n -->\n<mrow></mrow></math>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The comment on a repair stands before the repaired element, and the element is written as it
    // was repaired, here with the empty mrow that fills the second place of mfrac. Required
    // attributes that are absent add one comment each after the element, so an mglyph lacking
    // fontfamily and index gets two.
    EXPECT_EQ(RoundTrip(c.text, c.options), c.written);
  }
}

// An merror made by a repair is written as a comment followed by its child. One that the author
// typed must keep its tags and gain no comment.
TEST(MathMLWriterTest, AnMerrorOfTheSourceIsAnElement) {
  EXPECT_EQ(RoundTrip("<math><merror><mi>x</mi></merror></math>", Compact(2)),
            "<math><merror><mi>x</mi></merror></math>");
}

// ---- Content nodes ----

// A content node made into an mi that a conversion placed, and the placeholder it hides in.
struct SConverted {
  // Must stay the first member: members are initialised in the order of declaration, and the
  // initialiser of math already uses root.
  std::unique_ptr<CMainMathMLNode> root = MakeRoot();
  CMathMLNode* math = Add(root.get(), new CMathNode(0));
  CMathMLNode* presentation = nullptr;

  SConverted() {
    auto* content = new CContentNode(&TagKw::Ci, 0);
    content->SetText(u"x");
    presentation = new CMiNode(u"x", CMathMLNode::kFromConversion);
    // The ci node is not added as a child of math. This link is the writer's only way from the mi
    // to the ci it was made from.
    presentation->SetContentLink(content);
    Add(math, presentation);
  }
};

TEST(MathMLWriterTest, ContentModesChooseWhatIsWritten) {
  SConverted tree;
  // The mode is left at its default for the first write, which gives the same text as
  // kContentOnly. The same tree is written three times, so the differences come from the mode
  // alone.
  MMLOutputOptions options = Compact(2);
  EXPECT_EQ(Write(*tree.math, options), "<math><ci>x</ci></math>");
  options.contentMode = MMLOutputOptions::kContentOnly;
  EXPECT_EQ(Write(*tree.math, options), "<math><ci>x</ci></math>");
  options.contentMode = MMLOutputOptions::kPresentationOnly;
  EXPECT_EQ(Write(*tree.math, options), "<math><mi>x</mi></math>");
}

TEST(MathMLWriterTest, ProxiesWriteTheirNodeAndPlaceholdersNothing) {
  std::unique_ptr<CMainMathMLNode> root = MakeRoot();
  CMathMLNode* math = Add(root.get(), new CMathNode(0));
  auto* kept = Add(math, new CMiNode(u"k", 0));
  // The proxy refers to a node that is already in the tree, so the mi is written twice, once in
  // its own place and once here.
  Add(math, new CContentProxyNode(kept));
  // The placeholder adds no tags of its own, but its child is still written: the expected text has
  // a bare mn after the second mi.
  auto* placeholder = Add(math, new CContentPlaceholder(CMathMLNode::kFromConversion));
  Add(placeholder, new CMnNode(u"1", 0));
  // An origin-1 node without a link keeps the output balanced.
  Add(math, new CMrowNode(CMathMLNode::kFromConversion));
  EXPECT_EQ(Write(*math, Compact(2)), "<math><mi>k</mi><mi>k</mi><mn>1</mn><mrow></mrow></math>");
}

TEST(MathMLWriterTest, AnnotationXmlTextIsWrittenAsItIs) {
  std::unique_ptr<CMainMathMLNode> root = MakeRoot();
  CMathMLNode* math = Add(root.get(), new CMathNode(0));
  auto* annotation = Add(math, new CContentNode(&TagKw::AnnotationXml, 0));
  annotation->SetText(u"<b x=\"1\">a &amp; b</b>");
  // Style 3 would write the angle brackets of a token as named entities. Here they come out
  // unchanged, which shows that the text of annotation-xml bypasses escaping.
  EXPECT_EQ(Write(*math, Compact(3)), "<math><annotation-xml><b x=\"1\">a &amp; b</b></annotation-xml></math>");
}

// Indented output leaves the lines of annotation text alone: written, read and written again, the
// text is the same.
TEST(MathMLWriterTest, AnnotationXmlLinesAreNotIndented) {
  MMLOutputOptions indented;
  // Parsing turns the \r\n into \n, so the search below looks for "996/\nww". Indentation added
  // after that line break would separate the two pieces and make the search fail.
  const std::string text =
      "<math><semantics><mi>x</mi><annotation-xml encoding=\"OpenMath\">996/\r\nww<OMS cd=\"arith1\" "
      "name=\"plus\"/>\n  end</annotation-xml></semantics></math>";
  const std::string once = RoundTrip(text, indented);
  EXPECT_NE(once.find("996/\nww<OMS"), std::string::npos) << once;
  // The second pass is compared with the first output and not with the source, because the first
  // pass already changes line ends and layout. What is required is that writing settles after one
  // round.
  EXPECT_EQ(RoundTrip(once, indented), once);
}

// ---- The stream ----

TEST(MathMLWriterTest, AFailingStreamIsReported) {
  SConverted tree;
  CString text;
  // The read-only mode makes each write fail, with no need for a special stream class.
  CStringStream stream(text, Ulvo::CStream::kReadOnly);
  // The visitor is driven directly to see its own failure flag. The call to WriteMathML below
  // checks that the flag reaches the caller as a false result.
  CMathMLNode::COutputVisitor writer(stream, Compact(2));
  tree.math->Accept(writer);
  EXPECT_TRUE(writer.HasWriteFailed());
  EXPECT_FALSE(WriteMathML(*tree.math, stream, Compact(2)));
}

// ---- The error counter ----

TEST(MathMLErrorVisitorTest, CountsRepairedMerrorsOnly) {
  struct Case {
    const char* text;
    uint32_t count;
  } cases[] = {
      {"<math><mi>x</mi></math>", 0},
      {"<math><merror><mi>x</mi></merror></math>", 0},
      {"<math><mfrac><mi>a</mi></mfrac></math>", 1},
      {"<math><mfrac><mi>a</mi></mfrac><foo/></math>", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CMathMLBuildResult built = Build(c.text);
    ASSERT_NE(built.root, nullptr);
    // A new counter for each row, so counts do not add up across rows. The merror typed in the
    // source counts 0, the short mfrac 1, and the short mfrac together with an unknown tag 2.
    CMathMLNode::CErrorVisitor counter;
    built.root->Accept(counter);
    EXPECT_EQ(counter.GetCount(), c.count);
    EXPECT_EQ(counter.IsFound(), c.count > 0);
  }
}

}  // namespace
