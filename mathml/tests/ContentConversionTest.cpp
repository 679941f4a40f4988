// Tests of the content conversion entry and its shared operations: where parentheses go, the
// argument-count repair and its messages, what becomes of ids, piece and sep, and the content
// tree left behind the presentation (its links are followed under the sanitizer build).

#include "mathml/content/ContentConversion.h"

#include <gtest/gtest.h>
#include <string>

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tests/ContentTestSupport.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"

namespace {

using namespace ContentTesting;

// The one body behind the groups instantiated below. Each entry is built with its own validation
// setting and compared as a whole line, so an extra row, a lost operator or a stray error mark
// fails the case just as a wrong symbol does.
TEST_P(ConversionCases, Converts) {
  const SConversionCase& c = GetParam();
  EXPECT_EQ(Convert(c.input, c.validate), c.expected) << c.input;
}

// ---- Parentheses of an application inside an application ----

const SConversionCase kParenthesesCases[] = {
    {"AMinusOfASumParenthesisesTheSum", "<apply><minus/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>",
     "mrow(mi\"a\" mo\"\u2212\" mrow(mo\"(\" mi\"b\" mo\"+\" mi\"c\" mo\")\"))"},
    {"AProductInASumStaysBare", "<apply><plus/><ci>a</ci><apply><times/><ci>b</ci><ci>c</ci></apply></apply>",
     "mrow(mi\"a\" mo\"+\" mrow(mi\"b\" mo\"\u2062\" mi\"c\"))"},
    {"ASumInASumIsParenthesised", "<apply><plus/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>",
     "mrow(mi\"a\" mo\"+\" mrow(mo\"(\" mi\"b\" mo\"+\" mi\"c\" mo\")\"))"},
    {"ASumInAProductIsParenthesised", "<apply><times/><apply><plus/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply>",
     "mrow(mrow(mo\"(\" mi\"a\" mo\"+\" mi\"b\" mo\")\") mo\"\u2062\" mi\"c\")"},
    {"TheExponentOfAPowerIsNeverParenthesised",
     "<apply><power/><ci>x</ci><apply><plus/><ci>a</ci><ci>b</ci></apply></apply>",
     "msup(mi\"x\" mrow(mi\"a\" mo\"+\" mi\"b\"))"},
    {"TheBaseOfAPowerIsParenthesised", "<apply><power/><apply><plus/><ci>a</ci><ci>b</ci></apply><cn>2</cn></apply>",
     "msup(mrow(mo\"(\" mi\"a\" mo\"+\" mi\"b\" mo\")\") mn\"2\")"},
    {"AUnaryMinusAsFirstArgumentIsBare", "<apply><plus/><apply><minus/><ci>a</ci></apply><ci>b</ci></apply>",
     "mrow(mrow(mo\"\u2212\" mi\"a\") mo\"+\" mi\"b\")"},
    {"AUnaryMinusInARelationIsBare", "<apply><eq/><ci>b</ci><apply><minus/><ci>a</ci></apply></apply>",
     "mrow(mi\"b\" mo\"=\" mrow(mo\"\u2212\" mi\"a\"))"},
    {"AUnaryMinusAsLaterArgumentIsParenthesised", "<apply><plus/><ci>b</ci><apply><minus/><ci>a</ci></apply></apply>",
     "mrow(mi\"b\" mo\"+\" mrow(mo\"(\" mo\"\u2212\" mi\"a\" mo\")\"))"},
    {"ADivideNeverParenthesisesItsArguments",
     "<apply><divide/><apply><plus/><ci>a</ci><ci>b</ci></apply><ci>c</ci></apply>",
     "mfrac(mrow(mi\"a\" mo\"+\" mi\"b\") mi\"c\")"},
    {"AnAbsNeverParenthesisesItsArgument", "<apply><abs/><apply><plus/><ci>a</ci><ci>b</ci></apply></apply>",
     "mrow(mo\"|\" mrow(mi\"a\" mo\"+\" mi\"b\") mo\"|\")"},
    {"ASineParenthesisesEvenAProduct", "<apply><sin/><apply><times/><ci>a</ci><ci>b</ci></apply></apply>",
     "mrow(mo\"sin\" mrow(mo\"(\" mi\"a\" mo\"\u2062\" mi\"b\" mo\")\"))"},
    {"AFactorialParenthesisesACompoundArgument", "<apply><factorial/><apply><plus/><ci>a</ci><ci>b</ci></apply></apply>",
     "mrow(mrow(mo\"(\" mi\"a\" mo\"+\" mi\"b\" mo\")\") mo\"!\")"},
    {"ARationalSymbolActsAsADivide",
     "<apply><times/><apply><csymbol cd=\"nums1\">rational</csymbol><cn>1</cn><cn>2</cn></apply><ci>x</ci></apply>",
     "mrow(mfrac(mn\"1\" mn\"2\") mo\"\u2062\" mi\"x\")"},
    {"ADivideAsBaseOfAPowerIsParenthesisedAsARow",
     "<apply><power/><apply><divide/><ci>a</ci><ci>b</ci></apply><cn>2</cn></apply>",
     "msup(mrow(mo\"(\" mfrac(mi\"a\" mi\"b\") mo\")\") mn\"2\")"},
};
// Parentheses depend on the outer operator and on the argument's place. Under plus a product stays
// bare, yet a nested sum is fenced even though the operators are the same. A unary minus is bare
// as the first argument of plus or inside a relation, but fenced as a later argument, giving
// b+(−a). A power fences its base and leaves its exponent bare. Divide and abs fence nothing, as
// the fraction line and the bars already set the argument apart.
INSTANTIATE_TEST_SUITE_P(Parentheses, ConversionCases, ::testing::ValuesIn(kParenthesesCases), CaseName);

// ---- The argument-count repair ----

const SConversionCase kConversionRepairCases[] = {
    {"AMissingArgumentBecomesAZeroWidthFiller", "<apply><divide/><ci>a</ci></apply>",
     "merror[4:divide](mfrac(mi\"a\" mn\"\u200B\"))"},
    {"SurplusArgumentsGatherInTheLastRow", "<apply><divide/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
     "merror[5:divide](mfrac(mi\"a\" mrow(mi\"b\" mi\"c\")))"},
    {"AMinusOfThreeNamesMinus", "<apply><minus/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
     "merror[5:minus](mrow(mi\"a\" mo\"\u2212\" mrow(mi\"b\" mi\"c\")))"},
    {"AnElementReportsItsChildren", "<cs><mi>x</mi></cs>", "merror[3:cs](mrow(mo\"\"\" mo\"\"\"))"},
    {"AnEmptyMomentOutsideAnApplyGetsTwoFillers", "<moment/>",
     "merror[2:moment](mrow(mn\"\u200B\" mn\"\u200B\"))"},
    {"APresentationOperatorIsMarked", "<apply><mi>f</mi><ci>x</ci></apply>",
     "mrow(merror[26:mi](mi\"f\") mrow(mo\"(\" mi\"x\" mo\")\"))"},
    {"AnEmptyApplyIsAnEmptyRow", "<apply/>", "mrow()"},
};
// The repair keeps the shape the layout needs and reports through the merror. A divide with only a
// gets a zero-width mn as denominator (code 4); with a, b and c it keeps a and gathers b and c
// into one row (code 5), so the mfrac has two children either way. An empty moment standing alone
// gets code 2 instead of 4. A presentation operator is wrapped itself, and the application around
// it is still built.
INSTANTIATE_TEST_SUITE_P(Repairs, ConversionCases, ::testing::ValuesIn(kConversionRepairCases), CaseName);

// ---- What stays, what moves ----

const SConversionCase kHandOverCases[] = {
    {"AnIdReappearsOnTheTopNode", "<apply id=\"e1\"><plus/><ci>a</ci><ci>b</ci></apply>",
     "mrow{id=e1}(mi\"a\" mo\"+\" mi\"b\")"},
    {"APieceOutsideAPiecewiseStaysContent", "<piece><ci>a</ci><ci>p</ci></piece>", "piece(mi\"a\" mi\"p\")"},
    {"AnApplicationOfAPieceSymbolStaysContent",
     "<apply><csymbol cd=\"piece1\">piece</csymbol><ci>a</ci><ci>p</ci></apply>",
     "apply(mi\"piece\" mi\"a\" mi\"p\")"},
    {"APieceSymbolAloneIsAToken", "<csymbol cd=\"piece1\">piece</csymbol>", "mi\"piece\""},
    {"ASeparatorOutsideANumberIsAToken", "<list><sep/></list>", "mrow(mo\"[\" mi\"sep\" mo\"]\")"},
    {"ContentInsidePresentationConverts", "<mrow><apply><plus/><ci>a</ci><ci>b</ci></apply></mrow>",
     "mrow(mrow(mi\"a\" mo\"+\" mi\"b\"))"},
};
// Content that is not converted at its own level still has its children converted: the piece keeps
// its tag while its ci children become mi. The same symbol is a plain token when alone but keeps
// the whole apply as content when it is the operator. An id moves to the node that replaces the
// element, so references to it still find a target.
INSTANTIATE_TEST_SUITE_P(HandOver, ConversionCases, ::testing::ValuesIn(kHandOverCases), CaseName);

// ---- The content tree behind the presentation ----

class ContentTreeTest : public ContentFixture {};

TEST_F(ContentTreeTest, TheTopNodeHoldsTheWholeContentTree) {
  Convert("<apply><minus/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>");
  const CMathMLNode* content = Top()->GetContentLink();
  ASSERT_NE(content, nullptr);
  // The content tree hangs from the presentation by a link only, so its root has no parent.
  EXPECT_EQ(content->GetParent(), nullptr);
  EXPECT_EQ(Content(), "apply(minus() ci\"a\" apply(plus() ci\"b\" ci\"c\"))");
  // The inner sum's row keeps its own content node, which now stands in the outer one.
  const CMathMLNode* inner = ChildAt(Top(), 2);
  ASSERT_NE(inner->GetContentLink(), nullptr);
  // The inner conversion runs on its own and leaves its own link, which must then point into the
  // outer tree and not to a separate copy. A second copy would let the two drift apart.
  EXPECT_EQ(inner->GetContentLink()->GetParent(), content);
}

TEST_F(ContentTreeTest, PresentationChildrenStandInTheContentTreeAsProxies) {
  Convert("<ci><mi>x</mi></ci>");
  // The mi stays in the presentation, so the content side cannot hold it as a child as well. A
  // proxy takes its place in the ci, shown by the tilde.
  EXPECT_EQ(Content(), "ci(~mi\"x\")");
  const auto* proxy = dynamic_cast<const CContentProxyNode*>(Top()->GetContentLink()->GetFirstChild());
  ASSERT_NE(proxy, nullptr);
  // Compared by address: the proxy stands for the very node in the presentation, not for one that
  // merely looks the same.
  EXPECT_EQ(proxy->GetRepresentedNode(), Top()->GetFirstChild());
}

TEST_F(ContentTreeTest, APresentationChildTheConverterDropsLeavesAnEmptyProxy) {
  Convert("<cs><mi>x</mi></cs>");
  // The top node is the merror of the repair, so the link to the cs content is on the row inside
  // it.
  const CMathMLNode* content = Top()->GetFirstChild()->GetContentLink();
  ASSERT_NE(content, nullptr);
  // The mi is no longer in the presentation, and its proxy must have let go of it. Line follows
  // whatever a proxy represents, so a pointer left behind would be followed here.
  EXPECT_EQ(Line(content), "cs(~())");
}

TEST_F(ContentTreeTest, AnErrorLinksItsFirstChild) {
  Convert("<apply><divide/><ci>a</ci></apply>");
  // The error node itself has no link. Content() then looks at the first child, here the mfrac,
  // and the tree it finds holds only what was read: the filler added for the missing denominator
  // does not appear in it.
  EXPECT_EQ(Top()->GetContentLink(), nullptr);
  EXPECT_EQ(Content(), "apply(divide() ci\"a\")");
}

TEST_F(ContentTreeTest, TheContentAPresentationAnnotationHidesIsKept) {
  // The presentation annotation is what shows. The converted sum stays in the tree inside a
  // placeholder, so its nodes and their links are not lost.
  EXPECT_EQ(Convert("<semantics><apply><plus/><ci>a</ci><ci>b</ci></apply>"
                    "<annotation-xml encoding=\"MathML-Presentation\"><mi>S</mi></annotation-xml></semantics>"),
            "mrow(placeholder(mrow(mi\"a\" mo\"+\" mi\"b\")) mrow(mi\"S\"))");
  // Both halves stand under one semantics node: the sum as content, and the annotation's mi by
  // proxy because it lives on the presentation side.
  EXPECT_EQ(Content(),
            "semantics(apply(plus() ci\"a\" ci\"b\") annotation-xml{encoding=MathML-Presentation}(~mi\"S\"))");
}

TEST_F(ContentTreeTest, AHiddenAnnotationKeepsItsLink) {
  EXPECT_EQ(Convert("<semantics><ci>a</ci><annotation encoding=\"text\">a</annotation></semantics>"),
            "mrow(mi\"a\" placeholder())");
  const CMathMLNode* placeholder = ChildAt(Top(), 1);
  ASSERT_NE(placeholder->GetContentLink(), nullptr);
  EXPECT_EQ(Line(placeholder->GetContentLink()), "annotation{encoding=text}\"a\"");
  // The annotation is linked from the placeholder and at the same time stands as a child of the
  // semantics content, so the whole element can be written back from the top link.
  EXPECT_EQ(placeholder->GetContentLink()->GetParent(), Top()->GetContentLink());
}

// Neither drawn nor spoken, so nothing is made of it and its faults leave no mark; the writer
// still gives it back as read.
TEST_F(ContentTreeTest, AHiddenAnnotationIsKeptAsReadAndNeverConverted) {
  struct Case {
    const char* annotation;
    bool validate;
    // The content side as Line prints it. An unknown attribute found under validation shows here
    // as an error entry on the ci, although no merror is made for it.
    const char* content;
    // The annotation in content mode. The recorded error on the ci is not written, and the unknown
    // foo element is gone from both this and the content line.
    const char* written;
  } cases[] = {
      {"<annotation-xml encoding=\"MathML-Content\"><apply><divide/><ci>a</ci></apply></annotation-xml>", false,
       "annotation-xml{encoding=MathML-Content}(apply(divide() ci\"a\"))",
       "<annotation-xml encoding=\"MathML-Content\"><apply><divide /><ci>a</ci></apply></annotation-xml>"},
      {"<annotation-xml encoding=\"MathML-Content\"><ci bogus=\"1\">b</ci></annotation-xml>", true,
       "annotation-xml{encoding=MathML-Content}(ci{error=bogus=1}\"b\")",
       "<annotation-xml encoding=\"MathML-Content\"><ci>b</ci></annotation-xml>"},
      {"<annotation-xml encoding=\"MathML-Content\"><semantics><ci>b</ci>"
       "<annotation-xml encoding=\"MathML-Presentation\"><mi>c</mi></annotation-xml></semantics></annotation-xml>",
       false,
       "annotation-xml{encoding=MathML-Content}(semantics(ci\"b\" annotation-xml{encoding=MathML-Presentation}(mi\"c\")))",
       "<annotation-xml encoding=\"MathML-Content\"><semantics><ci>b</ci>"
       "<annotation-xml encoding=\"MathML-Presentation\"><mi>c</mi></annotation-xml></semantics></annotation-xml>"},
      {"<annotation-xml><foo/><mi>y</mi></annotation-xml>", false, "annotation-xml(mi\"y\")",
       "<annotation-xml><mi>y</mi></annotation-xml>"},
      {"<annotation encoding=\"TeX\">a</annotation>", false, "annotation{encoding=TeX}\"a\"",
       "<annotation encoding=\"TeX\">a</annotation>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.annotation);
    // The presentation is the same for all the cases. Were the first annotation converted, its
    // divide with one argument would bring in an merror with code 4.
    EXPECT_EQ(Convert(std::string("<semantics><ci>a</ci>") + c.annotation + "</semantics>", c.validate),
              "mrow(mi\"a\" placeholder())");
    const CMathMLNode* placeholder = ChildAt(Top(), 1);
    ASSERT_NE(placeholder->GetContentLink(), nullptr);
    EXPECT_EQ(Line(placeholder->GetContentLink()), c.content);
    EXPECT_EQ(Written(0), std::string("<math><semantics><ci>a</ci>") + c.written + "</semantics></math>");
    // In mode 2 the placeholder writes nothing, so only the a is left in the row.
    EXPECT_EQ(Written(2), "<math><mrow><mi>a</mi></mrow></math>");
  }
}

TEST_F(ContentTreeTest, UnconvertedPiecesStayInTheirPiecewise) {
  // The cn is neither piece nor otherwise and so has no place in a piecewise. It must still be
  // kept, in its order, among the children of the content.
  Convert("<piecewise><piece><ci>a</ci><ci>p</ci></piece><otherwise><ci>b</ci></otherwise><cn>1</cn></piecewise>");
  EXPECT_EQ(Content(), "piecewise(piece(ci\"a\" ci\"p\") otherwise(ci\"b\") cn\"1\")");
}

// ---- Written back: the content as read, or the presentation made from it ----

TEST_F(ContentTreeTest, TheWriterGivesTheContentBackOrThePresentation) {
  struct Case {
    const char* input;
    // Written in mode 0, from the content tree. It matches the input apart from spacing and the
    // form of empty elements, such as the OMS written with an end tag.
    const char* content;
    // Written in mode 2, from the presentation. Two numbers are multiplied with a visible sign
    // (xd7), whereas the letters in the parentheses cases above get the invisible one.
    const char* presentation;
  } cases[] = {
      {"<apply><minus/><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></apply>",
       "<math><apply><minus /><ci>a</ci><apply><plus /><ci>b</ci><ci>c</ci></apply></apply></math>",
       "<math><mrow><mi>a</mi><mo>&#x2212;</mo><mrow><mo>(</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>)</mo></mrow>"
       "</mrow></math>"},
      {"<apply><times/><cn>2</cn><cn>3</cn></apply>", "<math><apply><times /><cn>2</cn><cn>3</cn></apply></math>",
       "<math><mrow><mn>2</mn><mo>&#xd7;</mo><mn>3</mn></mrow></math>"},
      {"<cn type=\"rational\">3<sep/>4</cn>", "<math><cn type=\"rational\">3<sep />4</cn></math>",
       "<math><mfrac><mn>3</mn><mn>4</mn></mfrac></math>"},
      {"<cn base=\"2\">101</cn>", "<math><cn base=\"2\">101</cn></math>",
       "<math><msub><mn>101</mn><mn>2</mn></msub></math>"},
      {"<semantics><ci>a</ci><annotation-xml encoding=\"OpenMath\"><OMS cd=\"arith1\" name=\"plus\"/>"
       "</annotation-xml></semantics>",
       "<math><semantics><ci>a</ci><annotation-xml encoding=\"OpenMath\"><OMS cd=\"arith1\" name=\"plus\"></OMS>"
       "</annotation-xml></semantics></math>",
       "<math><mrow><mi>a</mi></mrow></math>"},
      {"<semantics><ci>a</ci><annotation-xml encoding=\"MathML-Presentation\"><mi>b</mi></annotation-xml>"
       "</semantics>",
       "<math><semantics><ci>a</ci><annotation-xml encoding=\"MathML-Presentation\"><mi>b</mi></annotation-xml>"
       "</semantics></math>",
       "<math><mrow><mrow><mi>b</mi></mrow></mrow></math>"},
      {"<ci><mi>x</mi></ci>", "<math><ci><mi>x</mi></ci></math>", "<math><mrow><mi>x</mi></mrow></math>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Convert(c.input);
    // Both modes write the same built tree, so writing the content first must not disturb the
    // presentation read next.
    EXPECT_EQ(Written(0), c.content);
    EXPECT_EQ(Written(2), c.presentation);
  }
}

// Content whose children were repaired converts all the same, and a repair mark on a converted
// operator leaves it the operator it was.
const SConversionCase kRepairedChildCases[] = {
    {"AnUnknownElementInAnApplyIsConverted", "<apply><plus/><ci>a</ci><foo/></apply>",
     "mrow(mi\"a\" mo\"+\" merror[1:<foo>](mrow()))"},
    {"AMarkedOperatorIsStillItsOperator", "<apply><plus foo=\"1\"/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
     "mrow(mi\"a\" merror[22:foo](mo\"+\") mi\"b\" mo\"+\" mi\"c\")", true},
    {"ARepairedApplicationAsOperatorIsNoPresentation",
     "<apply><apply><divide/><ci>a</ci></apply><ci>x</ci></apply>",
     "mrow(merror[4:divide](mfrac(mi\"a\" mn\"\u200B\")) mrow(mo\"(\" mi\"x\" mo\")\"))"},
};
// Under plus with a, b and c the operator is needed twice, but only the first carries the merror;
// the second is a clean plus. In the last case the operator is itself an application whose repair
// made an merror. It came from content, so it does not get the mark (26) that a presentation
// operator such as mi gets.
INSTANTIATE_TEST_SUITE_P(RepairedChildren, ConversionCases, ::testing::ValuesIn(kRepairedChildCases), CaseName);

// Written, read and written again, repaired content gives the same text: a repair made while
// converting is not made anew, nor dropped, on the next round.
TEST_F(ContentTreeTest, RepairedContentReachesAFixedPoint) {
  struct Case {
    const char* input;
    bool validate;
  } cases[] = {
      {"<apply><foo/><ci>a</ci></apply>", false},
      {"<apply><mi>f</mi><ci>x</ci></apply>", false},
      {"<apply><ci foo=\"1\">f</ci><ci>a</ci></apply>", true},
      {"<apply><plus/><ci>&foo;</ci></apply>", true},
      {"<apply><csymbol cd=\"piece1\">piece</csymbol><ci>a</ci><ci>p</ci></apply>", false},
      {"<piece><ci>a</ci><ci>p</ci></piece>", false},
      {"<apply><apply><divide/><ci>a</ci></apply><ci>x</ci></apply>", false},
  };
  for (const Case& c : cases) {
    // Both modes are checked because each writes a different tree, and the next round reads that
    // text back through the same conversion.
    for (uint32_t mode : {0u, 2u}) {
      SCOPED_TRACE(std::string(c.input) + " in mode " + std::to_string(mode));
      Convert(c.input, c.validate);
      std::string written = Written(mode);
      std::string again;
      for (int round = 0; round < 2; ++round) {
        // The slice below counts on a bare start tag; a math element with attributes would be cut
        // in the wrong place.
        ASSERT_EQ(written.substr(0, 6), "<math>");
        // Convert adds the math tags itself, so they are taken off first: 6 characters for the
        // start tag and 7 for the end tag make the 13.
        Convert(written.substr(6, written.size() - 13), c.validate);
        again = Written(mode);
        // The first rewrite may still differ from the first text, so it becomes the measure. The
        // second round must then repeat it exactly: text 1 is read and gives text 2, text 2 is
        // read and must give text 2 again.
        if (round == 0) written = again;
      }
      EXPECT_EQ(again, written);
    }
  }
}

TEST_F(ContentTreeTest, ContentLeftUnconvertedIsWrittenAsContentInPresentation) {
  // The sum inside the piece has been converted to a row, yet mode 2 writes it as an apply. Within
  // an element left as content the writer goes on with content, so the piece does not come out
  // with a mixture of the two.
  Convert("<piece><ci>a</ci><apply><plus/><ci>b</ci><ci>c</ci></apply></piece>");
  EXPECT_EQ(Written(2),
            "<math><piece><ci>a</ci><apply><plus /><ci>b</ci><ci>c</ci></apply></piece></math>");
}

TEST_F(ContentTreeTest, AnEmptyProxyWritesNothing) {
  Convert("<cs><mi>x</mi></cs>");
  const std::string written = Written(0);
  // Only the cs element is looked for, whatever the writer puts around it for the error. Nothing
  // may stand between its tags, since the proxy of the dropped mi represents no node.
  EXPECT_NE(written.find("<cs></cs>"), std::string::npos) << written;
}

// ---- The entry called directly ----

TEST(ConvertContentElementTest, OnlyASeparatorSetsTheFlagWord) {
  struct Case {
    const CTagKeyword* tag;
    // The flag word expected after the call. It starts at zero, so the separator's 1 must come
    // from the conversion, and pi must leave it untouched.
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {&TagKw::Sep, 1, "mi\"sep\""},
      {&TagKw::Pi, 0, "mi\"\u03C0\""},
  };
  for (const Case& c : cases) {
    auto root = TreeTesting::MakeRoot();
    TreeTesting::Add(root.get(), new CContentNode(c.tag, CMathMLNode::kFromSource));
    uint32_t flags = 0;
    EXPECT_TRUE(ConvertContentElement(root->GetFirstChild(), flags));
    EXPECT_EQ(flags, c.flags);
    // The child is fetched from the root again, because conversion puts a new node in the place of
    // the content node passed in.
    EXPECT_EQ(Line(root->GetFirstChild()), c.expected);
  }
}

TEST(ConvertContentElementTest, ANodeOutsideATreeIsLeftAlone) {
  CContentNode node(&TagKw::Pi, CMathMLNode::kFromSource);
  uint32_t flags = 0;
  // The result of a conversion takes the node's place under its parent. Without a parent there is
  // no such place, so the call declines and the caller keeps its node, which here lives on the
  // stack.
  EXPECT_FALSE(ConvertContentElement(&node, flags));
  // Null is declined in the same way, so a caller may pass a missing child.
  EXPECT_FALSE(ConvertContentElement(nullptr, flags));
}

// ---- Shared operations on hand-made rows ----

TEST(ContentOperationsTest, FencesGoAroundTheRowOrAroundTheArguments) {
  struct Case {
    bool separators;
    // True puts the fences into the row itself, around all its children. False leaves the first
    // child, the function name, outside and moves the rest into a new fenced row, as in f(a,b).
    bool inPlace;
    const char* expected;
  } cases[] = {
      {false, true, "mrow(mo\"(\" mi\"f\" mi\"a\" mi\"b\" mo\")\")"},
      {true, true, "mrow(mo\"(\" mi\"f\" mo\",\" mi\"a\" mo\",\" mi\"b\" mo\")\")"},
      {true, false, "mrow(mi\"f\" mrow(mo\"(\" mi\"a\" mo\",\" mi\"b\" mo\")\"))"},
  };
  for (const Case& c : cases) {
    CMrowNode row(CMathMLNode::kFromConversion);
    for (const char16_t* name : {u"f", u"a", u"b"}) AppendChild(&row, NewMi(name));
    // The commas go between whatever ends up inside the fences: in place that includes f, giving
    // (f,a,b), otherwise only the arguments are parted.
    FenceChildren(&row, c.separators, c.inPlace, u"(", u")");
    EXPECT_EQ(Line(&row), c.expected);
  }
}

TEST(ContentOperationsTest, JoinedOperatorsCarryCopiesOfTheContent) {
  CMrowNode row(CMathMLNode::kFromConversion);
  for (const char16_t* name : {u"a", u"b", u"c"}) AppendChild(&row, NewMi(name));
  CMathMLNode* plus = NewMo(u"+");
  plus->SetContentLink(new CContentNode(&TagKw::Plus, CMathMLNode::kFromSource));
  // Three children have two gaps, so one operator is not enough and a second must be made from it.
  JoinWithOperator(&row, plus);
  EXPECT_EQ(Line(&row), "mrow(mi\"a\" mo\"+\" mi\"b\" mo\"+\" mi\"c\")");
  // Counted from zero, child 3 is the second plus, after a, the first plus and b.
  const CMathMLNode* copy = ChildAt(&row, 3);
  ASSERT_NE(copy->GetContentLink(), nullptr);
  // Each operator needs a content node of its own. With one shared between them, a change to it or
  // its removal through one operator would reach the other.
  EXPECT_NE(copy->GetContentLink(), plus->GetContentLink());
  EXPECT_EQ(copy->GetContentLink()->GetTag(), &TagKw::Plus);
}

TEST(ContentOperationsTest, TheCountRepairFillsOrGathers) {
  struct Case {
    int32_t children;
    int32_t minimum;
    // A maximum of -1 sets no upper limit: five children against it still fit.
    int32_t maximum;
    EArgumentRepair result;
    // The count after the repair. One child against a minimum of three gets two fillers; four
    // against two keep the first and gather the other three in a row. With none allowed, three
    // children still leave one, the row that holds them, so nothing is thrown away.
    int32_t after;
  } cases[] = {
      {2, 2, 2, kArgumentsFit, 2},  {1, 3, 3, kTooFewChildrenFilled, 3},
      {4, 2, 2, kTooManyChildrenGathered, 2}, {3, 0, 0, kTooManyChildrenGathered, 1},
      {5, 1, -1, kArgumentsFit, 5},
  };
  for (const Case& c : cases) {
    CMrowNode row(CMathMLNode::kFromConversion);
    for (int32_t i = 0; i < c.children; ++i) AppendChild(&row, NewMi(u"x"));
    // The repair changes the row itself as well as reporting what it did, so the result and the
    // new count are both checked on the same row.
    EXPECT_EQ(CheckArgumentCount(&row, c.minimum, c.maximum), c.result);
    EXPECT_EQ(CountChildren(&row), c.after);
  }
}

}  // namespace
