// Tests of building MathML text into a repaired MathML tree: the steps up to the tree and their
// failures, the nodes, attributes and token text the builder makes, the equation's flags and
// node count, and the repairs with their messages.

#include "mathml/input/MathTreeBuilder.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "framework/text/String.h"
#include "graphics/fonts/CharTables.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeDump.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/SpelledElement.h"
#include "mathml/input/Validation.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "platform/ComWrappers.h"

namespace {

using namespace MathTreeTesting;
using Ulvo::CWString;

// ---- The steps from text to tree ----

TEST(MathMLBuildTest, FailuresGiveTheResultAndStatusOfTheRenderer) {
  // Two kinds of failure are told apart. Text that is not well formed gives the parse status and a
  // message with a position; well-formed text whose outer element is not math gives E_FAIL with
  // status 0. The rows mathfoo and "mathematics" show that the whole element name decides, not the
  // letters "math" somewhere in the text.
  struct Case {
    const char* text;
    HRESULT result;
    int32_t status;
    const char* messageStart;
  } cases[] = {
      {"<math><mi>x</mi>", E_FAIL, kMathMLStatusParseFailed, "At line 1, col "},
      {"<mrow/>", E_FAIL, 0, ""},
      {"<mathfoo/>", E_FAIL, 0, ""},
      {"<mi>mathematics</mi>", E_FAIL, 0, ""},
      {"", E_FAIL, kMathMLStatusParseFailed, "At line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CMathMLBuildResult built = Build(c.text);
    EXPECT_EQ(built.result, c.result);
    EXPECT_EQ(built.status, c.status);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. An empty messageStart matches any message, so those rows say nothing about the text
    // of the message.
    EXPECT_EQ(Narrow(built.message).rfind(c.messageStart, 0), 0u) << Narrow(built.message);
    EXPECT_EQ(built.root, nullptr);
  }
}

TEST(MathMLBuildTest, AMathElementGivesARootWithOneMathNodeAndTheNodeCount) {
  // The record is passed in so that it can be read after the build, which stores the node count
  // and the content flags in it.
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = Build("<math><mi>x</mi><mo>+</mo></math>", equation);
  ASSERT_EQ(built.result, S_OK);
  ASSERT_NE(built.root, nullptr);
  EXPECT_EQ(built.status, 0);
  EXPECT_TRUE(built.message.IsEmpty());
  ASSERT_NE(dynamic_cast<CMathNode*>(built.root->GetFirstChild()), nullptr);
  // The root holds exactly one child, so callers can take its first child as the math element
  // without looking further.
  EXPECT_EQ(built.root->GetFirstChild()->GetNext(), nullptr);
  // Root, math, the inferred mrow, mi and mo.
  EXPECT_EQ(equation.nodeCount, 5u);
  EXPECT_NE(built.root->GetBehaviorSite(), nullptr);
}

TEST(MathMLBuildTest, FindMathElementSkipsHtmlAndTextNodes) {
  // A null start is answered with null, so the result of a parse that found no root element can be
  // passed on unchecked.
  EXPECT_EQ(FindMathElement(nullptr), nullptr);
  // A prefixed math element is found by its local name.
  CMathMLBuildResult built = Build(
      "<m:math xmlns:m='http://www.w3.org/1998/Math/MathML'> <m:mi>x</m:mi></m:math>");
  ASSERT_EQ(built.result, S_OK);
  // The prefix m is gone from the node names, and the blank between the tags leaves no node. The
  // mrow is the inferred row that the builder puts around the children of math.
  EXPECT_EQ(Dump(*built.root->GetFirstChild()), "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n");
}

TEST(MathMLBuildTest, BuildingAnElementRefusesNullAndOtherElements) {
  CMathTreeEquationRecord equation;
  std::unique_ptr<CMainMathMLNode> root;
  // A null element is a mistake in the call and gives E_INVALIDARG, whereas an element of the
  // wrong kind gives E_FAIL below. Both leave the root null.
  EXPECT_EQ(BuildMathMLElement(nullptr, nullptr, false, equation, Ulvo::CAttributeCollection(), nullptr, root),
            E_INVALIDARG);
  EXPECT_EQ(root, nullptr);
  CComPtr<Ulvo::KvContentHandler> handler;
  // Attach takes over the reference that the parser returns without adding another, so the smart
  // pointer's release is the matching one.
  handler.Attach(Ulvo::ParseMathMLText(Wide("<html><mrow><mi>x</mi></mrow></html>")));
  ASSERT_TRUE(handler);
  // The search steps over html and stops at the mrow. It can therefore return an element that is
  // not math, and it is BuildMathMLElement that refuses it.
  Ulvo::IHTMLElement* first = FindMathElement(handler->GetRootElement());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BuildMathMLElement(first, nullptr, false, equation, Ulvo::CAttributeCollection(), nullptr, root), E_FAIL);
  EXPECT_EQ(root, nullptr);
}

// ---- Nodes, attributes and text ----

struct SBuildCase {
  const char* name;
  const char* text;
  bool validating;
  // The expected dump, one node to a line, indented by depth. Judging by the rows, origin 0 is a
  // node from the markup, 1 one converted from content markup, 2 one added by a repair and 3 an
  // inferred row or cell. Brackets after an merror hold its messages, and error= shows an
  // attribute kept as faulty.
  const char* tree;
};

// The parameter interface is added on its own because TestWithParam would bring a second
// ::testing::Test base beside the one that ValidationScope already has.
class MathTreeBuilderCases : public ValidationScope, public ::testing::WithParamInterface<SBuildCase> {};

TEST_P(MathTreeBuilderCases, BuildsTheTree) {
  const SBuildCase& c = GetParam();
  // The switch has to be set before the build, since it is read while the tree is made and is no
  // argument of the build.
  SetMathMLValidation(c.validating);
  EXPECT_EQ(BuildDump(c.text), c.tree) << c.text;
}

// Token text is trimmed, its blanks collapsed and its entities resolved. An unknown entity is
// marked whether or not validation is on, with U+FFFD standing in the text. Escaped markup must
// stay text: &amp;alpha; gives the characters "&alpha;" and not the letter. A separator in a cn of
// type rational splits the text, so " 3 <sep/> 4 " becomes an mfrac of 3 and 4; with nothing after
// it only the 3 is left, in a row.
const SBuildCase kTokenCases[] = {
    {"WhiteSpaceIsTrimmedAndCollapsed", "<math><mi> x \n\t y </mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x y\"\n"},
    {"AnEntityResolves", "<math><mi>&alpha;</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"\xCE\xB1\"\n"},
    {"AnEscapedReferenceStaysText", "<math><mtext>&amp;alpha;</mtext></math>", false,
     "math origin=0\n  mrow origin=3\n    mtext origin=0 \"&alpha;\"\n"},
    {"AnEscapedSplitNameStaysText", "<math><mi>&amp;lt;dot;</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"&lt;dot;\"\n"},
    {"AnEscapedLessThanStaysText", "<math><mi>&lt;dot;</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"<dot;\"\n"},
    {"AnUnknownEntityIsMarkedWhenNotValidatingToo", "<math><mi>&foo;</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown entity: &foo;\"]\n"
     "      mi origin=0 \"\xEF\xBF\xBD\"\n"},
    {"AnUnknownEntityIsMarkedWhenValidating", "<math><mi>&foo;</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown entity: &foo;\"]\n"
     "      mi origin=0 \"\xEF\xBF\xBD\"\n"},
    {"AnUnmappedPlaneOneCharacterKeepsItsPair", "<math><mi>\xF0\x9F\x98\x80</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"\xF0\x9F\x98\x80\"\n"},
    {"AnUnmappedPlaneOneCharacterKeepsItsPairWhenValidating", "<math><mi>\xF0\x9F\x98\x80</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"\xF0\x9F\x98\x80\"\n"},
    {"AnItalicDotlessIReferenceIsItsPrivateUseLetter", "<math><mi>&#x1D6A4;&#x1D6A5;</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"\xEF\x90\x84\xEF\x90\x85\"\n"},
    {"AGlyphChildIsKeptOutOfTheText", "<math><mi>x<mglyph fontfamily='f' index='1'/></mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n      mglyph origin=0 fontfamily=\"f\" index=\"1\"\n"},
    {"AnotherChildOfATokenIsReadInARowAfterItsText", "<math><mi>x<mn>1</mn></mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mrow origin=2\n      mi origin=0 \"x\"\n      mn origin=0 \"1\"\n"},
    {"ASeparatorBecomesAPosition", "<math><cn type='rational'> 3 <sep/> 4 </cn></math>", false,
     "math origin=0\n  mrow origin=3\n    mfrac origin=1\n      mn origin=1 \"3\"\n      mn origin=1 \"4\"\n"},
    {"ASeparatorAtTheEnd", "<math><cn type='rational'>3<sep/></cn></math>", false,
     "math origin=0\n  mrow origin=3\n    mrow origin=1\n      mn origin=1 \"3\"\n"},
    {"ASeparatorOutsideACnIsAnElement", "<math><apply><sep/></apply></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too few elements after <sep/> node\"]\n"
     "      mrow origin=1\n        mi origin=1 \"sep\"\n        mrow origin=1\n          mo origin=1 \"(\"\n"
     "          mn origin=2 \"\xE2\x80\x8B\"\n          mo origin=1 \")\"\n"},
};
// The generator uses the row's name as the test's name, so names must be unique within a table and
// made of letters, digits and underscores only, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Tokens, MathTreeBuilderCases, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With validation off a refused attribute or value is dropped. With it on, it stays on its element
// as error= and no merror appears, unless another repair wraps the element anyway; then its
// message joins that merror. Two cases differ: math cannot be wrapped, so the merror goes inside
// it, and a content element is replaced by its conversion, so the mark has to be an merror around
// the result. Names starting with data- or on are accepted only if letters follow, as the rows
// "data-", "on" and "on-x" show.
const SBuildCase kAttributeCases[] = {
    {"AnAttributeTheTagRefusesIsIgnored", "<math><mi foo='1'>x</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
    // The entries stay on the element, in its place: the renderer marks it.
    {"ValidatingAnUnknownAttributeIsKeptOnTheElement", "<math><mi foo='1'>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\" error=\"foo=1\"\n"},
    {"ValidatingAnUnknownAttributeOfAScriptKeepsTheScript",
     "<math><msup><mi>S</mi><mo foo='1'>&#x2032;</mo></msup></math>", true,
     "math origin=0\n  mrow origin=3\n    msup origin=0\n      mi origin=0 \"S\"\n"
     "      mo origin=0 \"\xE2\x80\xB2\" error=\"foo=1\"\n"},
    {"ValidatingAttributesOfEveryElementAreNoErrors",
     "<math><mrow data-mjx-texclass='ORD' intent='f($x)' arg='x' autofocus='' nonce='n' tabindex='0' "
     "onclick='alert(1)' onFocus='f()' dir='ltr' displaystyle='true' scriptlevel='1'><mi>x</mi></mrow></math>",
     true, "math origin=0\n  mrow origin=3\n    mrow origin=0 dir=\"ltr\"\n      mi origin=0 \"x\"\n"},
    {"ValidatingNamesThatOnlyStartLikeThemAreUnknown", "<math><mi data-='1' on='1' on-x='1'>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\" error=\"data-=1\" error=\"on=1\" error=\"on-x=1\"\n"},
    // An element that a repair wraps anyway reports its attributes in the same merror.
    {"ValidatingAnUnknownAttributeJoinsTheRepairOfItsElement", "<math><mfrac foo='1'><mi>a</mi></mfrac></math>",
     true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too few children in <mfrac> node\" \"Unknown "
     "attribute foo\"]\n      mfrac origin=0 error=\"foo=1\"\n        mi origin=0 \"a\"\n        mrow origin=2\n"},
    {"ValidatingAnUnknownAttributeJoinsAnEntityError", "<math><mi foo='1'>&foo;</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown attribute foo\" \"Unknown entity: "
     "&foo;\"]\n      mi origin=0 \"\xEF\xBF\xBD\" error=\"foo=1\"\n"},
    {"APrefixedAttributeIsIgnored", "<math><mi xlink:href='u'>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
    {"AnIllegalValueIsDroppedWhenNotValidating", "<math><mi mathvariant='huge'>x</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
    {"ValidatingAnIllegalValueIsKeptOnTheElement", "<math><mi mathvariant='huge'>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\" error=\"mathvariant=huge\"\n"},
    {"TwoErrorsStayOnTheirElement", "<math><mi foo='1' mathvariant='huge'>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\" error=\"foo=1\" error=\"mathvariant=huge\"\n"},
    {"AnErrorOnMathGoesIntoAnMerrorInsideIt", "<math foo='1'><mi>x</mi></math>", true,
     "math origin=0 error=\"foo=1\"\n  merror origin=2 [\"Unknown attribute foo on <math> element\"]\n"
     "    mrow origin=3\n      mi origin=0 \"x\"\n"},
    {"AnEntityInAValueResolves", "<math alttext='&alpha; b'/>", false,
     "math origin=0 alttext=\"\xCE\xB1 b\"\n  mrow origin=3\n"},
    {"AnEscapedReferenceInAValueStaysText", "<math alttext='&amp;alpha;'/>", false,
     "math origin=0 alttext=\"&alpha;\"\n  mrow origin=3\n"},
    {"AnUnknownEntityInAValueStaysTextWhenNotValidating", "<math><mi mathcolor='&foo;'>x</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
    {"ValidatingAnUnknownEntityInAValueIsAnIllegalValue", "<math><mi mathcolor=' &foo; '>x</mi></math>", true,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\" error=\"mathcolor= &foo; \"\n"},
    {"ValidatingAContentElementIsMarkedToo", "<math><ci foo='1'>x</ci></math>", true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown attribute foo\"]\n"
     "      mi origin=1 \"x\"\n"},
    {"ASecondSpellingReads", "<math><declare occurrance='prefix'/></math>", false,
     "math origin=0\n  mrow origin=3\n    placeholder origin=1\n"},
    {"ValidatingASecondSpellingReads", "<math><declare occurrance='prefix'/></math>", true,
     "math origin=0\n  mrow origin=3\n    placeholder origin=1\n"},
};
INSTANTIATE_TEST_SUITE_P(Attributes, MathTreeBuilderCases, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A nested math keeps its children, as an mrow inside an merror, but an unknown tag loses them:
// Foo leaves an empty mrow, and the message names it in lower case. Inside annotation-xml an
// unknown tag is passed over without a mark. Text directly between elements never becomes a node.
const SBuildCase kElementCases[] = {
    {"NestedMathBecomesAMarkedMrow", "<math><math><mi>x</mi></math></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"<math> tag contained within another\"]\n"
     "      mrow origin=0\n        mi origin=0 \"x\"\n"},
    {"AnUnknownTagBecomesAnMerrorWithAnEmptyMrow", "<math><Foo a='1'><mi>x</mi></Foo></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown tag: <foo>\"]\n      mrow origin=2\n"},
    {"AnUnknownTagInsideAnnotationXmlIsSkipped",
     "<math><semantics><mi>x</mi><annotation-xml><foo/><mi>y</mi></annotation-xml></semantics></math>", false,
     "math origin=0\n  mrow origin=3\n    mrow origin=1\n      mi origin=0 \"x\"\n"
     "      placeholder origin=1\n"},
    {"TheNamespaceIsNotConsulted", "<math><x:mi xmlns:x='urn:other'>x</x:mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
    {"TextBetweenElementsIsIgnored", "<math> a <mi>x</mi> b </math>", false,
     "math origin=0\n  mrow origin=3\n    mi origin=0 \"x\"\n"},
};
INSTANTIATE_TEST_SUITE_P(Elements, MathTreeBuilderCases, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Repairs bring an element to the number of children it needs: empty rows fill up, surplus ones
// are dropped, and an merror records it. Invisible operators go first, and only while there are
// too many children. Thus msup with sin, U+2061 and 2 shrinks from three to two without a mark,
// while msub with U+2062 and c already has two and keeps the operator. In mmultiscripts the
// scripts come in pairs, so a lone a before mprescripts and a lone b after it each get a none node
// and a message of their own.
const SBuildCase kRepairCases[] = {
    {"TooFewChildrenGetEmptyRows", "<math><mfrac><mi>a</mi></mfrac></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too few children in <mfrac> node\"]\n"
     "      mfrac origin=0\n        mi origin=0 \"a\"\n        mrow origin=2\n"},
    {"TooManyChildrenAreDropped", "<math><msup><mi>x</mi><mn>2</mn><mn>3</mn></msup></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too many children in <msup> node\"]\n"
     "      msup origin=0\n        mi origin=0 \"x\"\n        mn origin=0 \"2\"\n"},
    {"AFunctionApplicationInMsupIsDroppedUnmarked",
     "<math><msup><mi>sin</mi><mo>&#x2061;</mo><mn>2</mn></msup></math>", false,
     "math origin=0\n  mrow origin=3\n    msup origin=0\n      mi origin=0 \"sin\"\n      mn origin=0 \"2\"\n"},
    {"AnInvisibleOperatorIsDroppedFromAnyPlace",
     "<math><munderover><mo>&#x2064;</mo><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>", false,
     "math origin=0\n  mrow origin=3\n    munderover origin=0\n      mo origin=0 \"\xE2\x88\x91\"\n"
     "      mi origin=0 \"i\"\n      mi origin=0 \"n\"\n"},
    {"AnInvisibleOperatorInAWrapperIsDroppedWithIt",
     "<math><msub><mi>f</mi><mrow><mstyle><mo>&#x2061;</mo></mstyle></mrow><mi>c</mi></msub></math>", false,
     "math origin=0\n  mrow origin=3\n    msub origin=0\n      mi origin=0 \"f\"\n      mi origin=0 \"c\"\n"},
    {"AnInvisibleOperatorThatIsAChildStays", "<math><msub><mo>&#x2062;</mo><mi>c</mi></msub></math>", false,
     "math origin=0\n  mrow origin=3\n    msub origin=0\n      mo origin=0 \"\xE2\x81\xA2\"\n      mi origin=0 \"c\"\n"},
    {"ATokenOfElementsBecomesAStyleOfItsAttributes",
     "<math><mi mathvariant='normal'><mover><mi>x</mi><mo>&#xAF;</mo></mover></mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mstyle origin=2 mathvariant=\"normal\"\n      mrow origin=3\n"
     "        mover origin=0\n          mi origin=0 \"x\"\n          mo origin=0 \"\xC2\xAF\"\n"},
    {"MarkupTypedAsTextIsTheElementItSpells",
     "<math><mi>&lt;mo fence=\"true\" data-x='1' lspace=\"bad\" /&gt;</mi></math>", false,
     "math origin=0\n  mrow origin=3\n    mo origin=0 fence=\"true\"\n"},
    {"AnInferredRowGathersTheChildren", "<math><msqrt><mi>a</mi><mi>b</mi></msqrt></math>", false,
     "math origin=0\n  mrow origin=3\n    msqrt origin=0\n      mrow origin=3\n        mi origin=0 \"a\"\n"
     "        mi origin=0 \"b\"\n"},
    {"ATableGetsRowsAndCells", "<math><mtable><mi>a</mi></mtable></math>", false,
     "math origin=0\n  mrow origin=3\n    mtable origin=0\n      mtr origin=3\n        mtd origin=3\n"
     "          mi origin=0 \"a\"\n"},
    {"ARowGetsCells", "<math><mtable><mtr><mi>a</mi></mtr></mtable></math>", false,
     "math origin=0\n  mrow origin=3\n    mtable origin=0\n      mtr origin=0\n        mtd origin=3\n"
     "          mi origin=0 \"a\"\n"},
    {"AnEmptyTableGetsARowOfOneCell", "<math><mtable/></math>", false,
     "math origin=0\n  mrow origin=3\n    mtable origin=0\n      mtr origin=3\n        mtd origin=3\n"
     "          mrow origin=3\n"},
    {"MultiscriptsGetNoneNodes",
     "<math><mmultiscripts><mi>x</mi><mi>a</mi><mprescripts/><mi>b</mi></mmultiscripts></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Badly formed <mmultiscript> node\" \"Badly formed "
     "<mmultiscript> node\"]\n      mmultiscripts origin=0\n        mi origin=0 \"x\"\n        mi origin=0 \"a\"\n"
     "        none origin=2\n        mprescripts origin=0\n        mi origin=0 \"b\"\n        none origin=2\n"},
    {"MultiscriptsWithoutABaseGetOne", "<math><mmultiscripts><mprescripts/><mprescripts/></mmultiscripts></math>",
     false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Badly formed <mmultiscript> node\" \"Badly formed "
     "<mmultiscript> node\"]\n      mmultiscripts origin=0\n        mrow origin=2\n        mprescripts origin=0\n"},
    {"AGlyphWithoutItsAttributesIsMarked", "<math><mglyph/></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Missing required value fontfamily\" \"Missing "
     "required value index\"]\n      mglyph origin=0 error=\"fontfamily=\" error=\"index=\"\n"},
    {"ValidatingAGlyphNeedsAltToo", "<math><mglyph fontfamily='f' index='1'/></math>", true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Missing required value alt\"]\n"
     "      mglyph origin=0 fontfamily=\"f\" index=\"1\" error=\"alt=\"\n"},
    {"AnActionWithoutActiontypeIsMarked", "<math><maction><mi>x</mi></maction></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Missing required value actiontype\"]\n"
     "      maction origin=0 error=\"actiontype=\"\n        mi origin=0 \"x\"\n"},
    {"AToggleNeedsTwoChildren", "<math><maction actiontype='toggle'><mi>x</mi></maction></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too few children in <maction> node\"]\n"
     "      maction origin=0 actiontype=\"toggle\"\n        mi origin=0 \"x\"\n        mrow origin=2\n"},
    {"ATooltipTakesTwoChildren",
     "<math><maction actiontype='tooltip'><mi>x</mi><mi>y</mi><mi>z</mi></maction></math>", false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too many children in <maction> node\"]\n"
     "      maction origin=0 actiontype=\"tooltip\"\n        mi origin=0 \"x\"\n        mi origin=0 \"y\"\n"},
    {"AnEntityErrorInAContentTokenIsMarked", "<math><ci>&foo;</ci></math>", true,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Unknown entity: &foo;\"]\n"
     "      mi origin=1 \"\xEF\xBF\xBD\"\n"},
    {"AHighlightTakesOneChild", "<math><maction actiontype='highlight'><mi>x</mi><mi>y</mi></maction></math>",
     false,
     "math origin=0\n  mrow origin=3\n    merror origin=2 [\"Too many children in <maction> node\"]\n"
     "      maction origin=0 actiontype=\"highlight\"\n        mi origin=0 \"x\"\n"},
    {"AContentElementGetsNoStructureRepairs", "<math><apply/></math>", false,
     "math origin=0\n  mrow origin=3\n    mrow origin=3\n"},
};
INSTANTIATE_TEST_SUITE_P(Repairs, MathTreeBuilderCases, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The repairs that leave no merror stay on the root, with validation on or off; a value that
// does not parse is named there only where it is left out unmarked.
class MathTreeBuilderRepairTest : public ValidationScope {};

TEST_F(MathTreeBuilderRepairTest, RepairsWithoutAMarkAreKeptOnTheRoot) {
  const struct {
    const char* text;
    bool validating;
    // The messages expected on the root, in order. An empty list means that the repair is shown
    // elsewhere or that there was none: the msub with four children is still one too long after
    // the operator is dropped, so an merror marks it, and under validation the bad width stays on
    // its element as an error attribute.
    std::vector<std::string> repairs;
  } cases[] = {
      {"<math><msub><mi>f</mi><mo>&#x2061;</mo><mi>c</mi></msub><mi>x</mi></math>", true,
       {"Too many children in <msub> node: an invisible operator among them is dropped"}},
      {"<math><msub><mi>f</mi><mo>&#x2061;</mo><mi>c</mi><mi>d</mi></msub></math>", false, {}},
      {"<math><mo>x<mrow/></mo><mtext>&lt;mtext/&gt;</mtext></math>", false,
       {"Elements inside <mo> node: read as a row in its place",
        "Markup typed as the text of a token: read as the empty element <mtext/> it spells"}},
      {"<math><mi>x<mglyph fontfamily='f' index='1'/></mi></math>", false, {}},
      {"<math><mspace width='-1e30em'/></math>", false, {"Illegal attribute value '-1e30em' for attribute 'width'"}},
      {"<math display='Block'><mi>x</mi></math>", false,
       {"Illegal attribute value 'Block' for attribute 'display' on <math> element"}},
      {"<math><mspace width='-1e30em'/></math>", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Set anew for each row, because rows with and without validation alternate and the switch
    // would otherwise keep the value of the row before.
    SetMathMLValidation(c.validating);
    CMathMLBuildResult built = Build(c.text);
    // Fatal, since the loop below reads the repairs through the root.
    ASSERT_NE(built.root, nullptr);
    std::vector<std::string> repairs;
    for (const CMathMLError& repair : built.root->GetRepairs()) {
      Ulvo::CWString message;
      repair.FormatMessage(message);
      repairs.push_back(Narrow(message));
    }
    // Whole lists are compared, so an additional repair, a lost one or a changed order fails the
    // row.
    EXPECT_EQ(repairs, c.repairs);
  }
}

// A long row may repeat one repair a million times: met again at once, a repair is counted,
// not kept again, and met later it is kept again, in the order repairs were first made.
TEST(MathTreeBuilderTest, ARepairMetAgainAtOnceIsCountedNotKept) {
  std::string text = "<math>";
  // A thousand neighbouring tokens with the same repair, which must end up as one entry with the
  // count 1000.
  for (int i = 0; i < 1000; ++i) text += "<mi>&lt;mi/&gt;</mi>";
  // The mo breaks the run, so the next typed <mi/> opens a new entry. The mi and the mn after it
  // both spell <mi/>, and as the message names the spelled element and not the token around it,
  // they share that entry with the count 2. The last token spells <mn/> and so gets its own.
  text += "<mo>x<mrow/></mo><mi>&lt;mi/&gt;</mi><mn>&lt;mi/&gt;</mn><mn>&lt;mn/&gt;</mn></math>";
  SetMathMLValidation(false);
  CMathMLBuildResult built = Build(text);
  ASSERT_NE(built.root, nullptr);
  std::vector<std::pair<std::string, uint32_t>> repairs;
  // An index is used because the two lists run in parallel: the entry of GetRepairPlaces at i is
  // the count for the repair at i.
  for (size_t i = 0; i < built.root->GetRepairs().size(); ++i) {
    Ulvo::CWString message;
    built.root->GetRepairs()[i].FormatMessage(message);
    repairs.emplace_back(Narrow(message), built.root->GetRepairPlaces()[i]);
  }
  const std::string spelledMi = "Markup typed as the text of a token: read as the empty element <mi/> it spells";
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {spelledMi, 1000},
      {"Elements inside <mo> node: read as a row in its place", 1},
      {spelledMi, 2},
      {"Markup typed as the text of a token: read as the empty element <mn/> it spells", 1},
  };
  EXPECT_EQ(repairs, expected);
}

// Only one whole empty presentation element, as markup writes it, is read as one.
TEST(SpelledElementTest, OnlyOneWholeEmptyPresentationElementIsRead) {
  // The refused rows each break one condition: an end of the tag without a slash, a second
  // element, an unclosed quote, a less-than sign inside a value, no blank between attributes, an
  // attribute without a value, a blank before the name, a prefix, upper case, a tag that is not
  // MathML, a content element, math itself, text in front, and no name at all.
  const struct {
    const char16_t* text;
    const char16_t* tag;  // null: not read
    size_t attributes;
  } cases[] = {
      {u"<mi/>", u"mi", 0},
      {u"<mo data-mjx-texclass=\"CLOSE\" fence=\"true\" stretchy='true'/>", u"mo", 3},
      {u"<mspace width = '1em' />", u"mspace", 1},
      {u"<mrow/>", u"mrow", 0},
      {u"<mi>", nullptr, 0},
      {u"<mi/><mi/>", nullptr, 0},
      {u"<mi x=\"a/>", nullptr, 0},
      {u"<mi x=\"<\"/>", nullptr, 0},
      {u"<mo fence=\"true\"stretchy=\"true\"/>", nullptr, 0},
      {u"<mo fence/>", nullptr, 0},
      {u"< mi/>", nullptr, 0},
      {u"<m:mi/>", nullptr, 0},
      {u"<MI/>", nullptr, 0},
      {u"<br/>", nullptr, 0},
      {u"<ci/>", nullptr, 0},
      {u"<math/>", nullptr, 0},
      {u"x <mi/>", nullptr, 0},
      {u"</>", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string_view(c.text)));
    // Declared inside the loop, so that a refused row is checked against a new element: its tag
    // must still be null and its attribute list empty.
    SSpelledElement element;
    EXPECT_EQ(ReadSpelledElement(c.text, element), c.tag != nullptr);
    // A null tag is compared as an empty string on both sides, so one check serves both the
    // accepted and the refused rows without dereferencing null.
    EXPECT_EQ(element.tag != nullptr ? std::u16string(element.tag->name) : std::u16string(),
              c.tag != nullptr ? std::u16string(c.tag) : std::u16string());
    EXPECT_EQ(element.attributes.size(), c.attributes);
  }
}

TEST(MathTreeBuilderDisplayTest, DisplayAndModeSetTheRootsDisplayStyle) {
  struct Case {
    const char* text;
    // The first line of the dump only. With both attributes present display wins over mode, as
    // block with inline gives "true". Blanks around a value are ignored, and without either
    // attribute no displaystyle is set at all, which is different from "false".
    const char* root;
  } cases[] = {
      {"<math/>", "math origin=0\n"},
      {"<math display='block'/>", "math origin=0 displaystyle=\"true\"\n"},
      // Read as block all the same, and named as validation names it.
      {"<math display='Block'/>",
       "math origin=0 displaystyle=\"true\" [\"Illegal attribute value 'Block' for attribute 'display' on <math> "
       "element\"]\n"},
      {"<math display=' inline '/>", "math origin=0 displaystyle=\"false\"\n"},
      {"<math mode='inline'/>", "math origin=0 displaystyle=\"false\"\n"},
      {"<math mode='display'/>", "math origin=0 displaystyle=\"true\"\n"},
      {"<math display='block' mode='inline'/>", "math origin=0 displaystyle=\"true\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CMathMLBuildResult built = Build(c.text);
    ASSERT_EQ(built.result, S_OK);
    // The root itself is dumped here, not its first child as in the other tests, because the
    // display style and the unmarked repairs are kept on the root.
    const std::string dump = DumpMathMLTree(*built.root);
    // Cuts the dump after its first line break, keeping the break, so the nodes below the root do
    // not have to be spelled out in each row.
    EXPECT_EQ(dump.substr(0, dump.find('\n') + 1), c.root);
  }
}

// ---- The equation's flags ----

TEST(MathTreeBuilderFlagsTest, NodesSetTheEquationsContentFlags) {
  struct Case {
    const char* text;
    // Compared as a whole, so a row also proves that no other flag is set. A toggle action sets
    // the link flag besides its own, a statusline does not. A linebreak on mo counts but one on an
    // mstyle around it does not, and semantics with a plain annotation is no content markup.
    uint32_t flags;
  } cases[] = {
      {"<math><mi>x</mi></math>", 0},
      {"<math><mi href='u'>x</mi></math>", IMathTreeEquation::kLinks},
      {"<math><apply/></math>", IMathTreeEquation::kContentMarkup},
      {"<math><semantics><mi>x</mi><annotation>a</annotation></semantics></math>", 0},
      {"<math dir='rtl'/>", IMathTreeEquation::kRightToLeft},
      {"<math><mi dir='rtl'>x</mi></math>", IMathTreeEquation::kRightToLeft},
      {"<math><mstyle dir='rtl'/></math>", IMathTreeEquation::kRightToLeft},
      {"<math><mstack/></math>", IMathTreeEquation::kElementaryMath},
      {"<math><maction actiontype='statusline'><mi>x</mi><mi>y</mi></maction></math>", IMathTreeEquation::kAction},
      {"<math><maction actiontype='toggle'><mi>x</mi><mi>y</mi></maction></math>",
       IMathTreeEquation::kAction | IMathTreeEquation::kLinks},
      {"<math><mo linebreak='newline'>a</mo></math>", IMathTreeEquation::kMoLineBreak},
      {"<math><mstyle linebreak='newline'><mo>a</mo></mstyle></math>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new record for each row, so that flags set by one text cannot show up in the next.
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = Build(c.text, equation);
    ASSERT_EQ(built.result, S_OK);
    EXPECT_EQ(equation.contentFlags, c.flags);
  }
}

// ---- Entity resolution ----

class CTableHost final : public IMathMLEntityHost {
 public:
  // An unknown name is reported through found and still returns S_OK, since not knowing a name is
  // no failure of the host. The text is UTF-8 and may be longer than one character: here it is the
  // euro sign followed by an exclamation mark.
  HRESULT ResolveEntity(const char* name, bool& found, std::string& text) override {
    found = std::string(name) == "mine";
    if (found) text = "\xE2\x82\xAC!";
    return S_OK;
  }
};

TEST(MathTreeBuilderEntityTest, TheHostIsAskedFirst) {
  CTableHost host;
  CMathTreeEquationRecord equation;
  // The record keeps only the address, so the host has to outlive the build. Here it does, being
  // declared before both the record and the result.
  equation.host = &host;
  CMathMLBuildResult built = Build("<math><mi>&mine;&alpha;</mi></math>", equation);
  ASSERT_EQ(built.result, S_OK);
  // Shows both sources in one token: "mine" is answered by the host with two characters, and
  // alpha, which the host does not know, is still resolved by the builder.
  EXPECT_EQ(Dump(*built.root->GetFirstChild()),
            "math origin=0\n  mrow origin=3\n    mi origin=0 \"\xE2\x82\xAC!\xCE\xB1\"\n");
}

class MathTreeBuilderThreadTest : public ValidationScope {};

// Ostrevel builds its image tree and its speech tree on two threads: the switch one thread
// turns on or off must not reach a tree the other is building.
TEST_F(MathTreeBuilderThreadTest, EachThreadBuildsUnderItsOwnValidationSwitch) {
  // The unknown attribute makes the switch visible in the dump: it is dropped with validation off
  // and kept as error= with it on.
  const std::string text = "<math><mi foo='1'>x</mi></math>";
  SetMathMLValidation(false);
  const std::string plain = BuildDump(text);
  SetMathMLValidation(true);
  const std::string validated = BuildDump(text);
  // Fatal, because if both dumps were equal the comparisons below would hold whatever switch a
  // thread used.
  ASSERT_NE(plain, validated);

  std::string onOtherThread;
  // The new thread starts with validation off although this one has just turned it on. Joining at
  // once keeps the captured locals alive and lets the result be read without a lock.
  std::thread([&] { onOtherThread = BuildDump(text); }).join();
  EXPECT_EQ(onOtherThread, plain);
  // The other direction: the other thread turns its own switch off, and the last check shows that
  // this thread still builds with validation on.
  std::thread([&] {
    SetMathMLValidation(false);
    onOtherThread = BuildDump(text);
  }).join();
  EXPECT_EQ(onOtherThread, plain);
  EXPECT_EQ(BuildDump(text), validated);
}

class MathTreeBuilderCharacterTest : public ValidationScope {};

TEST_F(MathTreeBuilderCharacterTest, EveryCharacterReferenceOfPlanesZeroToSixteenReadsAsItsCharacter) {
  SetMathMLValidation(true);
  // Every character XML allows after the blanks, which the token text trims and collapses.
  std::vector<uint32_t> characters;
  // Starts after the space at 0x20 and leaves out the surrogate range and the two noncharacters,
  // which XML does not allow even as references. That leaves 1,112,029 characters in a single
  // token.
  for (uint32_t c = 0x21; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) continue;
    characters.push_back(c);
  }
  std::string text = "<math><mtext>";
  // The longest reference, &#x10FFFF;, takes ten characters and a terminator, so sixteen are
  // enough.
  char reference[16];
  for (uint32_t c : characters) {
    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
    text += reference;
  }
  text += "</mtext></math>";
  CMathMLBuildResult built = Build(text);
  ASSERT_NE(built.root, nullptr) << Narrow(built.message);
  // From the root to math and on to the inferred row, whose first child is the token.
  const CMathMLNode* row = built.root->GetFirstChild()->GetFirstChild();
  ASSERT_NE(row, nullptr);
  const CMathMLNode* mtext = row->GetFirstChild();
  ASSERT_NE(mtext, nullptr);
  // Tags are compared by address, as each tag has one entry in the dictionary. An merror around
  // the token would stand in this place and fail the check.
  ASSERT_EQ(mtext->GetTag(), &TagKw::Mtext) << "no error mark around it";
  // The characters in order: a BMP character as itself or the private-use code that holds it,
  // any other as its private-use code or its surrogate pair.
  const std::u16string_view read = mtext->GetText().View();
  size_t at = 0;
  // Walks the characters and the UTF-16 units side by side. U+1F600 comes as a surrogate pair and
  // moves the position by two. U+1D6A4 is held as the single private-use unit U+F404 and moves it
  // by one.
  for (uint32_t c : characters) {
    ASSERT_LT(at, read.size()) << std::hex << c;
    uint32_t got = read[at++];
    if (at < read.size() && Ulvo::IsSurrogatePair(static_cast<char16_t>(got), read[at])) {
      got = Ulvo::SurrogatePairToCodePoint(static_cast<char16_t>(got), read[at++]);
    } else if (got != c) {
      // Reached only if the unit differs from the character asked for. A private-use character
      // that was itself in the source already equals c and must not be mapped to something else.
      got = Ulvo::MapPUAToUnicode(static_cast<char16_t>(got));
    }
    // Fatal, since after one lost or added unit all later comparisons would be out of step and
    // fail as well.
    ASSERT_EQ(got, c) << std::hex << c;
  }
  // Catches units left over at the end, which the loop cannot notice because it stops with the
  // last expected character.
  EXPECT_EQ(at, read.size());
}

TEST(MathTreeBuilderEntityTest, LongNamesAreNotResolved) {
  CMathTreeEquationRecord equation;
  CMathTreeBuilder builder(equation);
  std::u16string marked = u"a";
  // Puts a mark for an entity of this name into the text, the form that ResolveEntities works on,
  // so the resolver is tested without the parser.
  Ulvo::AppendEntityMark(marked, std::u16string(40, u'x'));
  CWString text(std::u16string_view{marked});
  // A name of forty letters is no failure: the call returns true and the mark is turned back into
  // the reference as it was typed, with ampersand and semicolon.
  EXPECT_TRUE(builder.ResolveEntities(text, false));
  EXPECT_EQ(Narrow(text), "a&" + std::string(40, 'x') + ";");
}

TEST(MathTreeBuilderEntityTest, HtmlSourceKeepsHtmlNamesAsText) {
  CMathTreeEquationRecord equation;
  CMathTreeBuilder builder(equation);
  std::u16string marked;
  Ulvo::AppendEntityMark(marked, u"amp");
  Ulvo::AppendEntityMark(marked, u"alpha");
  Ulvo::AppendEntityMark(marked, u"Alpha");
  // The marks are kept in a separate string because ResolveEntities changes its argument in place,
  // and the second call has to start from the marks again.
  CWString text(std::u16string_view{marked});
  // The second argument is true for HTML source. Names that HTML knows then stay references in the
  // text, whereas with false, as below, they become their characters.
  EXPECT_TRUE(builder.ResolveEntities(text, true));
  EXPECT_EQ(Narrow(text), "&amp;&alpha;&Alpha;");
  text = CWString(std::u16string_view{marked});
  EXPECT_TRUE(builder.ResolveEntities(text, false));
  // Alpha and alpha give different letters, U+0391 and U+03B1, so the lookup must respect case.
  EXPECT_EQ(Narrow(text), "&\xCE\xB1\xCE\x91");
}

TEST(MathTreeBuilderTextTest, SplitEntityNamesAreRepaired) {
  struct Case {
    const char16_t* in;
    // A character and the letters after it are joined into one entity name: less-than with "dot;"
    // reads as ltdot, U+22D6, greater-than with "rarr;" as gtrarr, and the times sign with "bar;"
    // as timesbar. The text stays as it is without a semicolon, with a digit in the name, or with
    // a name that is unknown or too long. Of two less-than signs only the one next to the name is
    // used up.
    const char16_t* out;
  } cases[] = {
      {u"<dot;", u"\u22D6"},
      {u"a>rarr;b", u"a\u2978b"},
      {u"\u00D7bar;", u"\u2A31"},
      {u"<dot", u"<dot"},
      {u"<unknown;", u"<unknown;"},
      {u"<d1t;", u"<d1t;"},
      {u"<averyveryverylong;", u"<averyveryverylong;"},
      {u"<<dot;", u"<\u22D6"},
  };
  for (const Case& c : cases) {
    CWString text(c.in);
    // Works in place and needs no builder object, so the text is copied from the row first.
    CMathTreeBuilder::RepairSplitEntityNames(text);
    EXPECT_EQ(text, CWString(c.out)) << Narrow(std::u16string_view(c.in));
  }
}

TEST(MathTreeBuilderTextTest, WhiteSpaceHelpers) {
  struct Case {
    const char16_t* in;
    const char16_t* trimmed;
    // Collapsing turns each run of blanks into one space but keeps it at the ends, while trimming
    // clears the ends and leaves the inside alone. So " a  b\x01" trims to "a  b" and collapses to
    // " a b ", which also shows that control characters count as blanks. Text of blanks only trims
    // to nothing but collapses to one space.
    const char16_t* collapsed;
  } cases[] = {
      {u"", u"", u""},
      {u" \t\n", u"", u" "},
      {u"a", u"a", u"a"},
      {u" a  b\x01", u"a  b", u" a b "},
      {u"a b", u"a b", u"a b"},
  };
  for (const Case& c : cases) {
    CWString trimmed(c.in);
    CMathTreeBuilder::TrimWhitespace(trimmed);
    EXPECT_EQ(trimmed, CWString(c.trimmed));
    // A second copy of the input, so that the result of collapsing does not depend on the trimming
    // above.
    CWString collapsed(c.in);
    CMathTreeBuilder::CollapseWhitespace(collapsed);
    EXPECT_EQ(collapsed, CWString(c.collapsed));
  }
}

}  // namespace
