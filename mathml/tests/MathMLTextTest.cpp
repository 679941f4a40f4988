// Tests of MathML text parsing: the wrapped document, the element tree the reader's callbacks
// build, the parse result and message, and what a text may not make the reader do.

#include "mathml/input/MathMLText.h"

#include <gtest/gtest.h>
#include <string>

#include "framework/tests/TestFolder.h"
#include "framework/text/String.h"
#include "mathml/input/EntityMark.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "platform/ComWrappers.h"
#include "platform/SaxReader.h"

namespace {

using namespace Ulvo;

// The view is copied into a string first because a view need not end in a terminator, which
// c_str() has to supply for ToCString. Text after an embedded null character would therefore be
// lost.
std::string Utf8(std::u16string_view text) { return ToCString(std::u16string(text).c_str()).GetText(); }
CWString Wide(const std::string& text) { return ToWString(text.c_str()); }

// Takes over a string that a COM getter returned: Attach adopts it without a copy, so it is freed
// on return and must not be used again by the caller. A null string gives an empty text, since the
// owner's length is then 0.
std::string TakeText(BSTR bstr) {
  CComBSTR owner;
  owner.Attach(bstr);
  return Utf8(std::u16string_view(bstr ? bstr : u"", owner.Length()));
}

// Marks read "&name;", literal text is escaped: `&alpha;` and `&amp;alpha;` look different.
std::string Markup(std::u16string_view marked) {
  // The escaping is what makes an entity mark and the same characters typed as text differ in a
  // dump; comparing the raw marked data would show the mark character itself.
  std::u16string out;
  AppendEscapedMarkup(out, marked);
  return Utf8(out);
}

// The tree through the interfaces the tree builder uses: tag{uri}[name=value,...](children),
// text nodes quoted.
std::string Dump(IHTMLElement* element) {
  // Works depth first: tag, namespace, attributes, then one recursive call per child, so the
  // recursion goes as deep as the tree. The getters' results are not checked, hence the element
  // must be a working one.
  CComPtr<IHTMLDOMNode> node;
  element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  BSTR text = nullptr;
  element->get_tagName(&text);
  std::string tag = TakeText(text);
  // Text nodes come back from the children collection as elements whose tag name is "!". They end
  // the recursion here, before attributes or children are asked for.
  if (tag == "!") {
    CComPtr<IHTMLDOMTextNode> textNode;
    node->QueryInterface(IID_IHTMLDOMTextNode, reinterpret_cast<void**>(&textNode));
    // The data is read through its own length, and the marked form is fetched so that unknown
    // entities can still be told from plain text.
    CComBSTR data;
    textNode->GetMarkedData(&data);
    return "\"" + Markup(std::u16string_view(data, data.Length())) + "\"";
  }
  std::string out = tag;
  element->GetNamespaceURI(&text);
  std::string uri = TakeText(text);
  if (!uri.empty()) out += "{" + uri + "}";
  CComPtr<IHTMLAttributeCollection> attributes;
  node->get_attributes(&attributes);
  LONG count = 0;
  attributes->get_length(&count);
  // The opening bracket is written with the first item and the closing one with the last, so an
  // element without attributes gets no brackets. The order is that of the collection, which makes
  // attribute order part of what the tests compare.
  for (LONG i = 0; i < count; ++i) {
    CComVariant index(int32_t{i});
    CComPtr<IDispatch> item;
    attributes->item(&index, &item);
    CComPtr<IHTMLDOMAttribute> attribute;
    item.QueryInterface(IID_IHTMLDOMAttribute, &attribute);
    // The same variable receives one string after another. That leaks nothing because TakeText
    // frees the string before the next getter writes over it.
    attribute->get_nodeName(&text);
    CComVariant value;
    attribute->GetMarkedValue(&value);
    out += (i == 0 ? "[" : ",") + TakeText(text) + "=" + Markup(value.bstrVal);
    if (i + 1 == count) out += "]";
  }
  CComPtr<IHTMLElementCollection> children;
  element->get_children(&children);
  // The attribute count is overwritten here, so this must stay after the attribute loop.
  children->get_length(&count);
  // Same bracket scheme as for the attributes: two children give "(a,b)", and a childless element
  // gives just its tag, as in "mrow".
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    children->item(CComVariant(int32_t{i}), CComVariant(), &item);
    CComPtr<IHTMLElement> child;
    item.QueryInterface(IID_IHTMLElement, &child);
    out += (i == 0 ? "(" : ",") + Dump(child);
    if (i + 1 == count) out += ")";
  }
  return out;
}

// One parse, held for the test.
struct SParsed {
  // ParseMathMLText returns a pointer that already carries a reference for the caller, so it is
  // attached rather than assigned, which would add a second one. The pointer is null when no
  // reader can be made, and the methods below do not check for that.
  explicit SParsed(const std::string& text) { handler.Attach(ParseMathMLText(Wide(text))); }
  HRESULT Result() const { return handler->GetParseResult(); }
  std::string Message() const { return Utf8(handler->GetErrorMessage().View()); }
  // A parse that failed may still have a root holding what was built up to then, so the tree can
  // be dumped after an error too. "(none)" stands for a handler that got no element at all.
  std::string Tree() const { return handler->GetRootElement() ? Dump(handler->GetRootElement()) : "(none)"; }

  CComPtr<KvContentHandler> handler;
};

const char kMathML[] = "http://www.w3.org/1998/Math/MathML";

// Cuts out the first html start tag, which holds the namespace declarations added by the wrapping.
// "<!DOCTYPE html" does not match because the search includes the "<". The "+ 1 - start" turns the
// position of ">" into a length that includes it.
std::string HtmlStartTag(const CWString& document) {
  std::string text = Utf8(document.View());
  size_t start = text.find("<html");
  if (start == std::string::npos) return "(unwrapped)";
  return text.substr(start, text.find('>', start) + 1 - start);
}

TEST(MathMLTextTest, WrapsTheTextIntoTheXhtmlDocument) {
  EXPECT_EQ(Utf8(WrapMathMLDocument(u"<math><mi>x</mi></math>").View()),
            "<?xml version=\"1.0\"?><!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" "
            "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [<!ENTITY % MATHML.prefixed \"INCLUDE\"> "
            "<!ENTITY % MATHML.prefix \"mml\">]><html xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"
            "<math><mi>x</mi></math></html>");
}

// The prefixes are found by scanning characters, not by parsing, and what stands before the word
// decides: in "<mtext>ratio a:b" the "a" follows a blank and gets declared, while in "<m:mi>a:b"
// it follows ">" and does not. A needless declaration is harmless to the tree; a missing one would
// make the reader fail on an undeclared prefix.
TEST(MathMLTextTest, DeclaresThePrefixesTheTextUsesWithoutDeclaringThem) {
  const struct {
    const char* name;
    const char* text;
    const char* htmlStart;
  } cases[] = {
      {"a prefix used twice is declared once", "<math><mi qxi:color='red' qxi:x='1'>x</mi></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns:qxi=\"http://lumidrax.invalid/ns/qxi\">"},
      {"the text declares its own mml prefix",
       "<mml:math xmlns:mml='http://www.w3.org/1998/Math/MathML'><mml:mi>x</mml:mi></mml:math>",
       "<html xmlns:mml=\"http://www.w3.org/1998/Math/MathML\">"},
      {"a prefix without a tag before it", "mml:math xmlns:mml='x'", "<html xmlns:mml=\"http://www.w3.org/1998/Math/MathML\">"},
      {"element prefixes and text colons declare nothing", "<math><m:mi>a:b</m:mi><mtext>ratio a : b</mtext></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"},
      {"a blank before the colon declares a word", "<math><mtext>ratio a:b</mtext></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns:a=\"http://lumidrax.invalid/ns/a\">"},
      {"the math prefix is never declared twice", "<math><mi m:x='1'>x</mi></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"},
      {"a prefix inside a longer known one is still declared", "<math><mi qxa:x='1' a:y='2' xa:z='3'>x</mi></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns:qxa=\"http://lumidrax.invalid/ns/qxa\" "
       "xmlns:a=\"http://lumidrax.invalid/ns/a\" xmlns:xa=\"http://lumidrax.invalid/ns/xa\">"},
      {"a declaration met later does not stop an earlier use", "<math><mi p:x='1' xmlns:p='urn:p'>x</mi></math>",
       "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns:p=\"http://lumidrax.invalid/ns/p\">"},
      {"mathfoo follows a \"<\"", "<mathfoo/>", "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"},
      {"math only after \">\"", "<mi>mathematics</mi>", "(unwrapped)"},
      {"no math at all", "<mrow/>", "(unwrapped)"},
      {"math at the very start", "math<mi/>", "(unwrapped)"},
      {"an empty text", "", "(unwrapped)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CWString document = WrapMathMLDocument(Wide(c.text));
    EXPECT_EQ(HtmlStartTag(document), c.htmlStart);
    // Without math after a "<" or in prefixed form the text must come through unchanged, with
    // neither a document type nor an html element.
    if (std::string(c.htmlStart) == "(unwrapped)") {
      EXPECT_EQ(Utf8(document.View()), c.text);
    }
  }
}

// The padding is 100,000 blanks and the limit below 1,000 characters, so even one copied run fails
// the test. Line breaks in a comment survive, with "\r\n" turned into "\n", so that later errors
// keep their line numbers: the third case keeps "<!--\n-->".
TEST(MathMLTextTest, ALongPrologOfWhiteSpaceAndCommentsIsNotCopiedIntoTheDocument) {
  const std::string math = "<math><mi>x</mi></math>";
  const std::string many(100000, ' ');
  const struct {
    const char* name;
    std::string text;
    std::string kept;  // what the document starts with, when the text's own prolog stays
  } cases[] = {
      {"white space", many + "\n" + many + math, ""},
      {"white space on one line", many + math, ""},
      {"a comment", "<?xml version='1.0'?>\n<!--" + many + "\r\n" + many + "-->" + math,
       "<?xml version='1.0'?>\n<!--\n-->"},
      {"comments and white space around the document type", "<!--" + many + "-->" + many + "<!DOCTYPE math>" + many + math,
       "<!---->"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = Utf8(WrapMathMLDocument(Wide(c.text)).View());
    EXPECT_LT(document.size(), 1000u);
    EXPECT_EQ(document.substr(0, c.kept.size()), c.kept);
    // The 7 is the length of "</html>": the end of the document must be the math element,
    // complete, followed directly by the closing wrapper.
    EXPECT_EQ(document.substr(document.size() - math.size() - 7), math + "</html>");
  }
  // A comment the reader would refuse stays, with its error.
  const std::string refused = "<!--" + many + "--" + many + "-->";
  // XML forbids "--" inside a comment. Dropping this one would turn a malformed text into a valid
  // one, so both blank runs must still be there: 2 times 100,000 plus the markup exceeds 200,000.
  EXPECT_GT(WrapMathMLDocument(Wide(refused + math)).GetLength(), 200000);
  SParsed parsed(refused + math);
  EXPECT_LT(parsed.Result(), 0);
}

// Inside the math element too, the reader skips comments and white space between a container's
// elements: a padded expression reads as the plain one without a copy of its padding. A token's
// white space is its text and an annotation-xml's markup stays as written: those are copied.
TEST(MathMLTextTest, PaddingAndCommentsInsideTheMathElementAreNotCopiedIntoTheDocument) {
  const std::string many(100000, ' ');
  // Mixes both kinds of line break with long runs of blanks, so the cases that use it cover
  // padding over several lines as well as on one.
  const std::string lines = many + "\r\n" + many + "\n" + many;
  const struct {
    const char* name;
    std::string text;
    std::string plain;  // the same without its padding; empty: it is copied
  } cases[] = {
      {"white space between the elements", "<math>" + lines + "<mi>x</mi>" + many + "</math>",
       "<math><mi>x</mi></math>"},
      {"white space in a prefixed container", "<m:math xmlns:m='" + std::string(kMathML) + "'><m:mrow>" + many +
                                                   "<m:mi>x</m:mi></m:mrow></m:math>",
       "<m:math xmlns:m='" + std::string(kMathML) + "'><m:mrow><m:mi>x</m:mi></m:mrow></m:math>"},
      {"a comment between the elements", "<math><mrow><!--" + lines + "--><mi>x</mi></mrow></math>",
       "<math><mrow><mi>x</mi></mrow></math>"},
      {"a comment in a token", "<math><mi>a<!--" + many + "-->b</mi></math>", "<math><mi>ab</mi></math>"},
      {"a token's white space", "<math><mtext>" + many + "</mtext></math>", ""},
      {"white space in an annotation-xml", "<math><annotation-xml><apply>" + many + "<ci>x</ci></apply></annotation-xml></math>",
       ""},
      {"a comment in an annotation-xml", "<math><annotation-xml><!--" + many + "--></annotation-xml></math>", ""},
      {"white space in another namespace", "<math><mrow xmlns='urn:other'>" + many + "<mi>x</mi></mrow></math>", ""},
      {"a comment the reader refuses", "<math><!--" + many + "--" + many + "--></math>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t length = static_cast<size_t>(WrapMathMLDocument(Wide(c.text)).GetLength());
    // An empty plain form marks the cases where the padding carries meaning or an error. The
    // document must then be longer than the run of blanks itself, which shows that the run was
    // kept.
    if (c.plain.empty()) {
      EXPECT_GT(length, many.size());
      continue;
    }
    EXPECT_LT(length, 1000u);
    // A short document alone would not show that nothing else was lost, so the padded text and its
    // plain twin are both parsed and their trees compared.
    SParsed padded(c.text);
    SParsed plain(c.plain);
    EXPECT_EQ(padded.Result(), S_OK) << padded.Message();
    EXPECT_EQ(padded.Tree(), plain.Tree());
  }
}

TEST(MathMLTextTest, UnknownPrefixesGoUnderTheConfiguredBase) {
  // The base is a global pointer, so it is put back right after the wrapping and before the check.
  // Left changed, it would alter the namespaces that other tests expect. The prefix is appended to
  // it directly: "urn:test:" and "qxi" give "urn:test:qxi".
  const char16_t* saved = UnknownPrefixNamespaceBase;
  UnknownPrefixNamespaceBase = u"urn:test:";
  CWString document = WrapMathMLDocument(u"<math><mi qxi:a='1'/></math>");
  UnknownPrefixNamespaceBase = saved;
  EXPECT_EQ(HtmlStartTag(document), "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" xmlns:qxi=\"urn:test:qxi\">");
}

TEST(MathMLTextTest, BuildsTheElementTreeFromTheText) {
  // The dump of the usual html root. Cases whose text adds a declaration cut off the final "]"
  // with substr and append ",xmlns:qxi=..." before closing it again.
  const std::string html = std::string("html[xmlns:m=") + kMathML + "]";
  const struct {
    const char* name;
    const char* text;
    std::string tree;
  } cases[] = {
      {"the wrapped document", "<math><mi>x</mi></math>", html + "(math(mi(\"x\")))"},
      {"expanded text joins one text node", "<math><mi>a &amp; b</mi></math>", html + "(math(mi(\"a &amp; b\")))"},
      {"an unknown entity is marked in text and attribute",
       "<math><mi alt='&alpha;!'>&alpha;</mi></math>", html + "(math(mi[alt=&alpha;!](\"&alpha;\")))"},
      {"an escaped reference stays plain text", "<math><mi alt='&amp;alpha;'>&amp;alpha;</mi></math>",
       html + "(math(mi[alt=&amp;alpha;](\"&amp;alpha;\")))"},
      {"marks and text in one node", "<math><mi>a&alpha;&#x3B2;&beta;</mi></math>",
       html + "(math(mi(\"a&alpha;\xCE\xB2&beta;\")))"},
      {"white space between a container's elements is dropped", "<math>\n <mi>x</mi> <mrow> <mo>+</mo></mrow></math>",
       html + "(math(mi(\"x\"),mrow(mo(\"+\"))))"},
      {"a token's white space is its text", "<math><mtext> a </mtext><mi>  </mi></math>",
       html + "(math(mtext(\" a \"),mi(\"  \")))"},
      {"an annotation-xml keeps its white space as written",
       "<math><semantics> <mi>x</mi> <annotation-xml> <apply> <ci>x</ci> </apply> </annotation-xml></semantics></math>",
       html + "(math(semantics(mi(\"x\"),annotation-xml(\" \",apply(\" \",ci(\"x\"),\" \"),\" \"))))"},
      {"an unknown element keeps its white space", "<math><foo> </foo></math>", html + "(math(foo(\" \")))"},
      {"an undeclared prefix", "<math><mi qxi:color='red'>x</mi></math>",
       html.substr(0, html.size() - 1) + ",xmlns:qxi=http://lumidrax.invalid/ns/qxi](math(mi[qxi:color=red](\"x\")))"},
      {"the mml prefix declared by the text",
       "<mml:math xmlns:mml='http://www.w3.org/1998/Math/MathML'><mml:mi>x</mml:mi></mml:math>",
       "html[xmlns:mml=" + std::string(kMathML) + "](math{" + kMathML + "}[xmlns:mml=" + kMathML + "](mi{" + kMathML +
           "}(\"x\")))"},
      {"foreign markup keeps its declarations",
       "<math><annotation-xml><svg xmlns='http://www.w3.org/2000/svg'><g/></svg></annotation-xml></math>",
       html + "(math(annotation-xml(svg{http://www.w3.org/2000/svg}[xmlns=http://www.w3.org/2000/svg](g{http://www.w3.org/2000/svg}))))"},
      {"mathfoo is wrapped", "<mathfoo/>", html + "(mathfoo)"},
      // Words before a colon in a comment or in text that the reader takes for no name.
      {"a replacement character before a colon in a comment", "<math><!-- \xEF\xBF\xBD: --><mi>x</mi></math>",
       html + "(math(mi(\"x\")))"},
      {"a letter the reader does not know before a colon in text", "<math><mtext>a \xCB\xBF:b</mtext></math>",
       html + "(math(mtext(\"a \xCB\xBF:b\")))"},
      {"an undeclared prefix beyond ASCII", "<math><mi \xC3\xA9:x='1'>x</mi></math>",
       html.substr(0, html.size() - 1) + ",xmlns:\xC3\xA9=http://lumidrax.invalid/ns/\xC3\xA9](math(mi[\xC3\xA9:x=1](\"x\")))"},
      {"an unwrapped text", "<mi>mathematics</mi>", "mi(\"mathematics\")"},
      {"an unwrapped element", "<mrow/>", "mrow"},
  };
  // The expected trees show two rules on names: an element loses its prefix and shows its
  // namespace in braces, while an attribute keeps its prefix as in "qxi:color". Numeric references
  // such as &#x3B2; are expanded to the character; only unknown named entities stay as marks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SParsed parsed(c.text);
    EXPECT_EQ(parsed.Result(), S_OK) << parsed.Message();
    EXPECT_EQ(parsed.Message(), "");
    EXPECT_EQ(parsed.Tree(), c.tree);
  }
}

// "As written" means equal markup, not equal characters: the single quotes around attribute values
// come back as double ones. The "<" and "&" of the text must be escaped again, or the result could
// not be parsed once more.
TEST(MathMLTextTest, AnnotationMarkupComesBackAsWritten) {
  SParsed parsed(
      "<math><annotation-xml encoding='SVG1.1'><svg xmlns='http://www.w3.org/2000/svg'><text x='1'>a&lt;b &amp;c"
      "</text></svg></annotation-xml></math>");
  // Stops the test on failure, because the next lines reach into the tree without checking that
  // the elements exist.
  ASSERT_EQ(parsed.Result(), S_OK);
  // The root is the html element of the wrapping, so its first child is math and the first child
  // of that is the annotation-xml.
  MyIHTMLElement* math = parsed.handler->GetRootElement()->GetChildItems()[0];
  BSTR inner = nullptr;
  math->GetChildItems()[0]->get_innerHTML(&inner);
  EXPECT_EQ(TakeText(inner), "<svg xmlns=\"http://www.w3.org/2000/svg\"><text x=\"1\">a&lt;b &amp;c</text></svg>");
}

// Columns count from 1 in the text as given, with the wrapping taken off. For
// "<math><mi>x</mo></math>" the wrong end tag starts at column 12 and the reader points at its
// name, so 14 is reported. In the first case the end tag that does not match is the wrapper's own
// "</html>", which starts right after the text at column 17 and has its name at 19. A tab counts
// as one column.
TEST(MathMLTextTest, AFailedParseGivesANegativeResultAndAMessageAtThePlaceInTheText) {
  const struct {
    const char* name;
    const char* text;
    const char* message;
  } cases[] = {
      {"a missing end tag", "<math><mi>x</mi>", "At line 1, col 19:  mismatched tag"},
      {"a wrong end tag", "<math><mi>x</mo></math>", "At line 1, col 14:  mismatched tag"},
      {"on a later line nothing is taken off", "<math>\n<mi>x</mo></math>", "At line 2, col 8:  mismatched tag"},
      {"an unwrapped text", "<mrow><mi></mrow>", "At line 1, col 13:  mismatched tag"},
      {"an entity in an unwrapped text without a DTD", "<mrow>&alpha;</mrow>", "At line 1, col 7:  undefined entity &alpha;"},
      {"after the text's own declaration", "<?xml version='1.0'?>\n<math><mi>x</mo></math>",
       "At line 2, col 14:  mismatched tag"},
      {"after a document type put on the same line", "<!DOCTYPE math><math><mi>x</mo></math>",
       "At line 1, col 29:  mismatched tag"},
      {"inside the text's own document type", "<!DOCTYPE math [<!ENTITY x \"&y;\"> <!ELEMENT>]><math/>",
       "At line 1, col 44:  not well-formed (invalid token)"},
      {"a second declaration", "<?xml version='1.0'?><?xml version='1.0'?><math/>",
       "At line 1, col 22:  XML or text declaration not at start of entity"},
      // A prolog's white space and comments are not read again: the places after them stay.
      {"after white space before the text", "   \n  \t <math><mi>x</mo></math>", "At line 2, col 18:  mismatched tag"},
      {"after a comment on the same line", "<!-- one -->  <math><mi>x</mo></math>",
       "At line 1, col 28:  mismatched tag"},
      {"after a comment of two lines", "<?xml version='1.0'?> <!-- one\r\ntwo -->\t<math><mi>x</mo></math>",
       "At line 2, col 22:  mismatched tag"},
      {"after comments around the document type", "<!--a-->\n <!-- b --> <!DOCTYPE math> <!--c--><math><mi>x</mo></math>",
       "At line 2, col 50:  mismatched tag"},
      {"inside a comment that holds two hyphens", "<!-- a\nb -- c --><math/>", "At line 2, col 5:  not well-formed (invalid token)"},
      // Nor are those inside the math element.
      {"after white space inside the math element", "<math>\n   <mrow>   <mi>x</mo></mrow></math>",
       "At line 2, col 20:  mismatched tag"},
      {"after white space on the line of the math element", "<math>      <mi>x</mo></math>",
       "At line 1, col 20:  mismatched tag"},
      {"after a comment inside the math element", "<math><!-- a\r\n b --> <mi>x</mo></math>",
       "At line 2, col 15:  mismatched tag"},
      {"after white space in a token", "<math><mi>  \n  x</mo></math>", "At line 2, col 6:  mismatched tag"},
      {"inside a comment in the math element that holds two hyphens", "<math>\n<!-- a -- b --></math>",
       "At line 2, col 10:  not well-formed (invalid token)"},
      {"white space before the declaration", "  \n <?xml version='1.0'?><math/>",
       "At line 2, col 2:  XML or text declaration not at start of entity"},
      {"a comment before the declaration", "<!-- a --><?xml version='1.0'?><math/>",
       "At line 1, col 11:  XML or text declaration not at start of entity"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SParsed parsed(c.text);
    // Only the sign is checked, since the code differs with the kind of error; the message has to
    // match exactly, including the place.
    EXPECT_LT(parsed.Result(), 0);
    EXPECT_EQ(parsed.Message(), c.message);
  }
}

// A declaration and a document type are legal only before the root element, so the html start tag
// has to go between the prolog and the math element. Finding that spot means skipping comments and
// processing instructions that contain "<math>" themselves, and a "] >" in a comment inside the
// document type.
TEST(MathMLTextTest, ATextSavedAsAnXmlDocumentKeepsItsPrologBeforeTheWrapping) {
  const std::string html = std::string("html[xmlns:m=") + kMathML + "]";
  const std::string math = "<math><mi>&alpha;</mi><mi>x</mi></math>";
  const std::string tree = html + "(math(mi(\"&alpha;\"),mi(\"x\")))";
  const std::string mathML2 =
      "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\">";
  const struct {
    const char* name;
    std::string text;
    std::string tree;
  } cases[] = {
      {"a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + math, tree},
      {"the MathML 2 document type", mathML2 + "\n" + math, tree},
      {"declaration, document type, comments and processing instructions",
       "<?xml version=\"1.0\"?>\r\n<!-- <math><mi>no</mi></math> -->\n" + mathML2 +
           "\n<?editor x=\"<math>\"?>\n<!--x-->\n" + math,
       tree},
      {"a document type of its own with an entity",
       "<!DOCTYPE math [<!ENTITY x \"y\"> <!-- ] > -->]><math><mi>&alpha;</mi><mi>&x;</mi></math>",
       html + "(math(mi(\"&alpha;\"),mi(\"y\")))"},
      {"a prefixed math element", "<?xml version=\"1.0\"?><mml:math xmlns:mml='http://www.w3.org/1998/Math/MathML'/>",
       "html[xmlns:mml=" + std::string(kMathML) + "](math{" + kMathML + "}[xmlns:mml=" + kMathML + "])"},
      {"a prolog without math is no MathML text", "<?xml version=\"1.0\"?><mrow/>", "mrow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SParsed parsed(c.text);
    EXPECT_EQ(parsed.Result(), S_OK) << parsed.Message();
    EXPECT_EQ(parsed.Tree(), c.tree);
  }
  // The document type read is the text's; its DTD is never fetched.
  EXPECT_NE(Utf8(WrapMathMLDocument(Wide(mathML2 + math)).View()).find(mathML2 + "<html"), std::string::npos);
}

TEST(MathMLTextTest, NestingIsLimitedTo512ElementsOfTheText) {
  // The math element is the first level, hence loops that start at 1: a depth of 3 gives math with
  // two nested mrow elements. The html element of the wrapping is not counted against the limit.
  auto nested = [](int depth) {
    std::string text = "<math>";
    for (int i = 1; i < depth; ++i) text += "<mrow>";
    for (int i = 1; i < depth; ++i) text += "</mrow>";
    return text + "</math>";
  };
  SParsed deepest(nested(kMaxMathMLDepth));
  EXPECT_EQ(deepest.Result(), S_OK) << deepest.Message();
  SParsed tooDeep(nested(kMaxMathMLDepth + 1));
  EXPECT_EQ(tooDeep.Result(), SAX_E_TOO_DEEP);
  // The error stands at the "<" of the first element beyond the limit. Before it come "<math>" and
  // kMaxMathMLDepth - 1 times "<mrow>", 6 characters each; with 512 that is 6 + 6 * 511 + 1 =
  // 3073.
  EXPECT_EQ(tooDeep.Message(), "At line 1, col " + std::to_string(6 + 6 * (kMaxMathMLDepth - 1) + 1) +
                                   ":  elements nested too deeply");

  // An unwrapped text has the same limit. The missing end tags do not matter, because the depth is
  // exceeded at a start tag, before the reader gets to the end of the text.
  std::string unwrapped;
  for (int i = 0; i < kMaxMathMLDepth + 1; ++i) unwrapped += "<a>";
  SParsed tooDeepUnwrapped(unwrapped);
  EXPECT_EQ(tooDeepUnwrapped.Result(), SAX_E_TOO_DEEP);
}

TEST(MathMLTextTest, ReadsNoFileAndFailsOnExternalEntitiesAndBombs) {
  // The files really exist while the texts are parsed, so a reader that did open them would put
  // SECRET into the tree instead of failing for want of a file.
  Ulvo::Test::CTestFolder folder;
  folder.WriteFile("secret.ent", "SECRET");
  folder.WriteFile("secret.dtd", "<!ENTITY alpha \"SECRET\">");
  const std::string entity = "file://" + folder.Native("secret.ent");
  const std::string dtd = "file://" + folder.Native("secret.dtd");

  // Using an external entity ends the parse with its own result code. The x element is already in
  // the tree by then, but without children.
  SParsed external("<!DOCTYPE x [<!ENTITY e SYSTEM \"" + entity + "\">]><x>&e;</x>");
  EXPECT_EQ(external.Result(), SAX_E_EXTERNAL_ENTITY);
  EXPECT_EQ(external.Tree(), "x");
  EXPECT_NE(external.Message().find("external entity not read"), std::string::npos) << external.Message();

  // An external document type, unlike an external entity in the content, is no error: it is
  // skipped, and the names it might define count as unknown and become marks.
  SParsed subset("<!DOCTYPE x SYSTEM \"" + dtd + "\"><x>&alpha;</x>");
  EXPECT_EQ(subset.Result(), S_OK) << subset.Message();
  EXPECT_EQ(subset.Tree(), "x(\"&alpha;\")") << "marked, not read from the file";

  // Each further entity holds ten references to the one before, so &a9; would expand to 10 to the
  // power of 9 copies of the text of a0, from a document of a few hundred characters.
  std::string bomb = "<!DOCTYPE x [<!ENTITY a0 \"lollollollollollollollollollol\">";
  for (int i = 1; i <= 9; ++i) {
    bomb += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) bomb += "&a" + std::to_string(i - 1) + ";";
    bomb += "\">";
  }
  SParsed exploded(bomb + "]><x>&a9;</x>");
  // Which limit stops the expansion is left open; the test asks only for a failure with a message.
  EXPECT_LT(exploded.Result(), 0);
  EXPECT_NE(exploded.Message(), "");
}

TEST(MathMLTextTest, ATextsOwnEntitiesMayExpandItOnlyAFewTimesBeyondAFloor) {
  // The entity is 61,440 characters long. Seven uses make 430,080, below the floor of 1 MiB
  // (1,048,576). A hundred make 6,144,000, while 8 times the written text is only about 494,000,
  // so the floor is the bound that applies and it is exceeded.
  const std::string declaration = "<!DOCTYPE math [<!ENTITY e \"" + std::string(60 * 1024, 'x') + "\">]>";
  auto uses = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "&e;";
    return text;
  };
  SParsed honest(declaration + "<math><mi>" + uses(7) + "</mi></math>");
  EXPECT_EQ(honest.Result(), S_OK) << honest.Message();
  // The entity is named where it stands, in the text or in an attribute value.
  for (const std::string& body : {"<math><mi>" + uses(100) + "</mi></math>",
                                  "<math><mi mathvariant=\"x\" class='&amp;" + uses(100) + "'>x</mi></math>"}) {
    // Only the start of the body goes into the trace, enough to tell the two cases apart.
    SCOPED_TRACE(body.substr(0, 40));
    SParsed expanded(declaration + body);
    EXPECT_LT(expanded.Result(), 0);
    EXPECT_NE(expanded.Message().find("the entity &e; expands the text beyond its bound (8 times the text as written, "
                                      "and at least 1 MiB)"),
              std::string::npos)
        << expanded.Message();
  }
}

// In a standalone text an undeclared name is an error rather than a mark, and the message gives
// the reason. In the second case &#65; passes, since a character reference needs no declaration,
// and the name reported is the one after it.
TEST(MathMLTextTest, AnUndefinedEntityIsNamedAndAStandaloneTextSaysWhyItsNamesAreUnknown) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"<?xml version=\"1.0\" standalone=\"yes\"?>\n<math><mi>&foo;</mi></math>",
       "At line 2, col 11:  undefined entity &foo; (the text says it is standalone: only the entities it declares are "
       "known)"},
      {"<?xml version=\"1.0\" standalone='yes'?><math><mi class=\"&#65;&bar;\">x</mi></math>",
       "undefined entity &bar; (the text says it is standalone: only the entities it declares are known)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SParsed parsed(c.text);
    EXPECT_LT(parsed.Result(), 0);
    // Searches for a part of the message, because the second case leaves out the place.
    EXPECT_NE(parsed.Message().find(c.message), std::string::npos) << parsed.Message();
  }
}

// A reader that fails without reporting anything, or one that cannot be made.
class CSilentReader final : public ISAXXMLReader {
 public:
  // Hands out the reader interface whatever identifier is asked for, with a reference added for
  // the caller as COM requires.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = static_cast<ISAXXMLReader*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    // The count is kept in a local variable because the member no longer exists once the object
    // has deleted itself.
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  // Features and properties are refused. The parse result expected below is that of parse(), so
  // these refusals must not end the setup or replace its result.
  HRESULT getFeature(const OLECHAR*, VARIANT_BOOL*) override { return E_INVALIDARG; }
  HRESULT putFeature(const OLECHAR*, VARIANT_BOOL) override { return E_INVALIDARG; }
  HRESULT getProperty(const OLECHAR*, VARIANT*) override { return E_INVALIDARG; }
  HRESULT putProperty(const OLECHAR*, VARIANT) override { return E_INVALIDARG; }
  // The handlers are accepted but not stored, so no callback can reach the content handler:
  // neither an element nor an error is reported.
  HRESULT putContentHandler(ISAXContentHandler*) override { return S_OK; }
  HRESULT putErrorHandler(ISAXErrorHandler*) override { return S_OK; }
  HRESULT parse(VARIANT) override { return E_OUTOFMEMORY; }

 private:
  // Starts at 0, not 1: the first reference is the one QueryInterface adds when the factory
  // creates the reader.
  ULONG m_references = 0;
};

// Lives on the stack of the test, so Release only counts and must not delete. With makes set to
// false it stands for a reader that cannot be created.
class CReaderFactory final : public IClassFactory {
 public:
  explicit CReaderFactory(bool makes) : m_makes(makes) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override { return --m_references; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    if (!m_makes) return E_OUTOFMEMORY;
    // The new reader has no reference until QueryInterface adds one, so the caller ends up with
    // the sole reference and its release destroys the object.
    return (new CSilentReader)->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  bool m_makes;
  ULONG m_references = 0;
};

// Puts a factory in front of the built-in reader for the test.
class CReaderOverride {
 public:
  // Registers the factory for the reader's class identifier, so creation goes to it for as long as
  // this object lives. The check is a non-fatal one because gtest's fatal assertions cannot be
  // used in a constructor.
  explicit CReaderOverride(IClassFactory* factory) {
    EXPECT_EQ(CoRegisterClassObject(CLSID_SAXXMLReader, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
  }
  // Revoking also makes COM drop its hold on the factory, so the factory has to be still alive
  // here. Declaring it before the override ensures that, as locals are destroyed in reverse order.
  ~CReaderOverride() { CoRevokeClassObject(m_cookie); }

 private:
  DWORD m_cookie = 0;
};

TEST(MathMLTextTest, AReaderFailureWithoutAReportStillGivesAResultAndAMessage) {
  CReaderFactory factory(true);
  CReaderOverride override(&factory);
  SParsed parsed("<math><mi>x</mi></math>");
  // The other checks go through the handler, which would be null if the reader had not been
  // created, so the test must stop here in that case.
  ASSERT_TRUE(parsed.handler);
  EXPECT_EQ(parsed.Result(), E_OUTOFMEMORY);
  // With no error reported there is no place to name, so the message falls back to the result of
  // parse(): 0x8007000E is E_OUTOFMEMORY.
  EXPECT_EQ(parsed.Message(), "The MathML text could not be parsed (result 0x8007000E).");
}

TEST(MathMLTextTest, NoHandlerWhenTheReaderCannotBeMade) {
  CReaderFactory factory(false);
  CReaderOverride override(&factory);
  // Calls the function directly instead of through SParsed, whose methods need a handler. A null
  // return is the only sign of this failure, as there is no object left to hold a result or
  // message.
  EXPECT_EQ(ParseMathMLText(u"<math/>"), nullptr);
}

}  // namespace
