// Tests of the conversion of the content elements that are not operators: tokens, numbers of
// every type and base, constants, qualifiers, intervals, lists and sets, matrices, lambdas,
// piecewise definitions and annotations.

#include "mathml/content/ElementConverters.h"

#include <gtest/gtest.h>

#include "mathml/tests/ContentTestSupport.h"

namespace {

using namespace ContentTesting;

// Converts content markup to presentation markup and compares the resulting tree, written as one
// line of text. Each table row gives a test name, the input, the expected tree and, for some, a
// final true that turns validation on; the tables feed the ConversionCases suite. In the expected
// text, children stand in parentheses, token text in quotes, attributes in braces, and an merror
// carries its error number in brackets, with an argument after a colon. The fixture tests at the
// end look behind the shown tree, at the content nodes that the presentation nodes link to.
const SConversionCase kTokensCases[] = {
    {"ANameIsAnIdentifier", "<ci>x</ci>",
     "mi\"x\""},
    {"AnEmptyNameShowsTheTagName", "<ci></ci>",
     "mi\"ci\""},
    {"ASymbolZeroWithoutDictionaryIsZero", "<csymbol>zero</csymbol>",
     "mi\"0\""},
    {"ASymbolOneIsOne", "<csymbol>one</csymbol>",
     "mi\"1\""},
    {"AKnownSymbolWithADictionaryIsThatElement", "<csymbol cd=\"arith1\">plus</csymbol>",
     "mo\"+\""},
    {"AQuantifierSymbolIsAToken", "<csymbol cd=\"quant1\">forall</csymbol>",
     "mi\"forall\""},
    {"AConstantHasItsLetter", "<pi/>",
     "mi\"\u03C0\""},
    {"TheImaginaryUnitIsPrivateUse", "<imaginaryi/>",
     "mi\"\uED12\""},
    {"AStringIsQuoted", "<cs>abc</cs>",
     "mrow(mo\"\"\" mi\"abc\" mo\"\"\")"},
    {"BytesShowNothing", "<cbytes>AAAA</cbytes>",
     "mrow()"},
    {"AnErrorShowsItsParts", "<cerror><csymbol cd=\"aritherror\">DivisionByZero</csymbol><ci>x</ci></cerror>",
     "merror(mi\"DivisionByZero\" mo\":\" mi\"x\")"},
    {"AShareToAnAnchor", "<share href=\"#x1\"/>",
     "mrow{href=#x1}(mo\"share#x1\")"},
    {"AShareElsewhere", "<share href=\"y\"/>",
     "mrow{href=y}(mo\"share:y\")"},
    {"AnOperatorElementAloneIsItsSymbol", "<plus/>",
     "mo\"+\""},
    {"ATimesAloneIsTheTimesSign", "<times/>",
     "mo\"\u00D7\""},
    {"ADivergenceIsTwoCharacters", "<divergence/>",
     "mo\"\u2207\u22C5\""},
    {"AnOperatorWithoutSymbolShowsItsName", "<divide/>",
     "mi\"divide\""},
};
// GoogleTest joins the prefix "Tokens" with the name that CaseName gives for each row. These names
// must be unique within the table and use only letters, digits and underscores, or the test
// program stops at startup. Among the rows above, a symbol with a known dictionary becomes the
// element it names, so "plus" turns into an operator, while one without a dictionary is a plain
// token, with "zero" and "one" shown as digits. Empty names and operators without a symbol fall
// back to their tag name.
INSTANTIATE_TEST_SUITE_P(Tokens, ConversionCases, ::testing::ValuesIn(kTokensCases), CaseName);

// The sep element splits the text into parts, and blanks around it are dropped. A rational without
// its first part gets the numerator 1, while one without a separator stays a plain number in a
// row. A base goes below the whole number, so the complex number 1+2i in base 16 needs parentheses
// first; base 10 is the default and adds nothing. U+2062 is the invisible multiplication sign, and
// U+ED11 and U+ED12 stand for e and i in the polar form.
const SConversionCase kNumbersCases[] = {
    {"ARationalOfTwoParts", "<cn type=\"rational\">3<sep/>4</cn>",
     "mfrac(mn\"3\" mn\"4\")"},
    {"ARationalOfOnePart", "<cn type=\"rational\">3</cn>",
     "mrow(mn\"3\")"},
    {"ARationalWithoutNumerator", "<cn type=\"rational\"><sep/>4</cn>",
     "mfrac(mn\"1\" mn\"4\")"},
    {"ARationalWithBlanksAroundTheSeparator", "<cn type=\"rational\"> 3 <sep/> 4 </cn>",
     "mfrac(mn\"3\" mn\"4\")"},
    {"AComplexCartesianNumber", "<cn type=\"complex-cartesian\">1<sep/>2</cn>",
     "mrow(mn\"1\" mo\"+\" mn\"2\" mo\"\u2062\" mi\"\uED12\")"},
    {"AComplexCartesianNumberInABase", "<cn type=\"complex-cartesian\" base=\"16\">1<sep/>2</cn>",
     "msub(mrow(mo\"(\" mn\"1\" mo\"+\" mn\"2\" mo\"\u2062\" mi\"\uED12\" mo\")\") mn\"16\")"},
    {"AComplexPolarNumber", "<cn type=\"complex-polar\">2<sep/>3</cn>",
     "mrow(mn\"2\" mo\"\u2062\" msup(mi\"\uED11\" mrow(mi\"\uED12\" mo\"\u2062\" mn\"3\")))"},
    {"AnENotationNumber", "<cn type=\"e-notation\">1.5<sep/>3</cn>",
     "mrow(mn\"1.5\" mn\"e\" mn\"3\")"},
    {"ANumberInABase", "<cn base=\"2\">101</cn>",
     "msub(mn\"101\" mn\"2\")"},
    {"ANumberInBaseTen", "<cn base=\"10\">101</cn>",
     "mn\"101\""},
    {"AFloatWithoutValidation", "<cn type=\"float\">1.5</cn>",
     "mn\"1.5\""},
    {"AFloatWhenValidating", "<cn type=\"float\">1.5</cn>",
     "merror[23:type](mn\"1.5\")", true},
    {"AComplexWhenValidating", "<cn type=\"complex\">1</cn>",
     "merror[23:type](mn\"1\")", true},
    {"AnIntegerWhenValidating", "<cn type=\"integer\">7</cn>",
     "mn\"7\"", true},
};
// Validation only adds marks: the float 1.5 gives the same mn either way, and when validating it
// is wrapped in error 23 naming the type attribute. The integer row makes sure that a permitted
// type passes with validation on.
INSTANTIATE_TEST_SUITE_P(Numbers, ConversionCases, ::testing::ValuesIn(kNumbersCases), CaseName);

// Errors wrap the normal result instead of replacing it, so the reader still sees the expression.
// Several can apply at once: an empty bvar is first filled with a zero-width space (error 2 with
// the tag name), and as that filler is a number and not a name, error 21 follows, just as for a
// bvar holding 2. A degree is moved behind its variable whatever the input order. A reln whose
// first child is no relation shows U+225F in place of the operator.
const SConversionCase kQualifiersCases[] = {
    {"ABoundVariableWithDegree", "<bvar><ci>x</ci><degree><cn>2</cn></degree></bvar>",
     "mrow(mi\"x\" mrow(mn\"2\"))"},
    {"ADegreeBeforeTheVariableMovesBehind", "<bvar><degree><cn>2</cn></degree><ci>x</ci></bvar>",
     "mrow(mi\"x\" mrow(mn\"2\"))"},
    {"ABoundVariableOfANumber", "<bvar><cn>2</cn></bvar>",
     "merror[21](mrow(mn\"2\"))"},
    {"AnEmptyBoundVariable", "<bvar/>",
     "merror[2:bvar][21](mrow(mn\"\u200B\"))"},
    {"AConditionOfARelation", "<condition><apply><gt/><ci>x</ci><cn>0</cn></apply></condition>",
     "mrow(mrow(mi\"x\" mo\">\" mn\"0\"))"},
    {"AConditionOfAName", "<condition><ci>x</ci></condition>",
     "merror[7](mrow(mi\"x\"))"},
    {"AFunctionElement", "<fn><ci>f</ci></fn>",
     "mrow(mi\"f\" mo\"\u2061\")"},
    {"ARelationContainer", "<reln><eq/><ci>a</ci><ci>b</ci></reln>",
     "mrow(mi\"a\" mo\"=\" mi\"b\")"},
    {"ARelationContainerWithoutARelation", "<reln><plus/><ci>a</ci><ci>b</ci></reln>",
     "merror[16](mrow(mi\"a\" mo\"\u225F\" mi\"b\"))"},
    {"ALowLimit", "<lowlimit><cn>0</cn></lowlimit>",
     "mrow(mn\"0\")"},
};
INSTANTIATE_TEST_SUITE_P(Qualifiers, ConversionCases, ::testing::ValuesIn(kQualifiersCases), CaseName);

// A set shows its variable before the bar only when it has no expression of its own: with a power
// element the row starts with x squared and the variable is left out. With a condition alone an
// empty mo takes that place and error 20 is added. The csymbol spellings of interval, set and
// matrix must give the same trees as the elements, with the closure of an interval taken from the
// symbol name, so interval_co is closed on the left and open on the right.
const SConversionCase kContainersCases[] = {
    {"AnOpenClosedInterval", "<interval closure=\"open-closed\"><ci>a</ci><ci>b</ci></interval>",
     "mrow(mo\"(\" mi\"a\" mo\",\" mi\"b\" mo\"]\")"},
    {"AClosedIntervalByDefault", "<interval><ci>a</ci><ci>b</ci></interval>",
     "mrow(mo\"[\" mi\"a\" mo\",\" mi\"b\" mo\"]\")"},
    {"AClosedOpenIntervalSymbol", "<apply><csymbol cd=\"interval1\">interval_co</csymbol><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"[\" mi\"a\" mo\",\" mi\"b\" mo\")\")"},
    {"AnOpenIntervalSymbol", "<apply><csymbol cd=\"interval1\">interval_oo</csymbol><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"(\" mi\"a\" mo\",\" mi\"b\" mo\")\")"},
    {"AList", "<list><ci>a</ci><ci>b</ci></list>",
     "mrow(mo\"[\" mi\"a\" mo\",\" mi\"b\" mo\"]\")"},
    {"ASetWithAVariableAndACondition", "<set><bvar><ci>x</ci></bvar><condition><apply><gt/><ci>x</ci><cn>0</cn></apply></condition></set>",
     "mrow(mo\"{\" mrow(mi\"x\") mo\"\u2223\" mrow(mrow(mi\"x\" mo\">\" mn\"0\")) mo\"}\")"},
    {"ASetOfAnExpressionUnderACondition", "<set><bvar><ci>x</ci></bvar><condition><apply><gt/><ci>x</ci><cn>0</cn></apply></condition><apply><power/><ci>x</ci><cn>2</cn></apply></set>",
     "mrow(mo\"{\" msup(mi\"x\" mn\"2\") mo\"\u2223\" mrow(mrow(mi\"x\" mo\">\" mn\"0\")) mo\"}\")"},
    {"ASetOfOnlyAConditionNeedsAVariable", "<set><condition><apply><gt/><ci>x</ci><cn>0</cn></apply></condition></set>",
     "merror[20](mrow(mo\"{\" mo\"\" mo\"\u2223\" mrow(mrow(mi\"x\" mo\">\" mn\"0\")) mo\"}\"))"},
    {"AnEmptySet", "<set/>",
     "mrow(mo\"{\" mo\"}\")"},
    {"ASetSymbol", "<apply><csymbol cd=\"set1\">set</csymbol><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"{\" mi\"a\" mo\",\" mi\"b\" mo\"}\")"},
    {"AVector", "<vector><ci>a</ci><ci>b</ci></vector>",
     "mrow(mo\"(\" mi\"a\" mo\",\" mi\"b\" mo\")\")"},
    {"AMatrixOfThreeRowsHasParentheses", "<matrix><matrixrow><cn>1</cn><cn>2</cn></matrixrow><matrixrow><cn>3</cn><cn>4</cn></matrixrow><matrixrow><cn>5</cn><cn>6</cn></matrixrow></matrix>",
     "mrow(mo\"(\" mtable(mtr(mtd(mn\"1\") mtd(mn\"2\")) mtr(mtd(mn\"3\") mtd(mn\"4\")) mtr(mtd(mn\"5\") mtd(mn\"6\"))) mo\")\")"},
    {"AMatrixOfFourRowsHasBrackets", "<matrix><matrixrow><cn>1</cn></matrixrow><matrixrow><cn>2</cn></matrixrow><matrixrow><cn>3</cn></matrixrow><matrixrow><cn>4</cn></matrixrow></matrix>",
     "mrow(mo\"[\" mtable(mtr(mtd(mn\"1\")) mtr(mtd(mn\"2\")) mtr(mtd(mn\"3\")) mtr(mtd(mn\"4\"))) mo\"]\")"},
    {"AMatrixWithAStrayChild", "<matrix><matrixrow><cn>1</cn></matrixrow><cn>2</cn></matrix>",
     "merror[9](mrow(mo\"(\" mtable(mtr(mtd(mn\"1\")) mtr(mtd(mn\"2\"))) mo\")\"))"},
    {"AnEmptyMatrixRowGetsAFillerCell", "<matrix><matrixrow/></matrix>",
     "mrow(mo\"(\" mtable(mtr(mtd(mn\"\"))) mo\")\")"},
    {"AMatrixSymbolOfRowSymbols", "<apply><csymbol cd=\"linalg2\">matrix</csymbol><apply><csymbol cd=\"linalg2\">matrixrow</csymbol><cn>1</cn><cn>2</cn></apply></apply>",
     "mrow(mo\"(\" mtable(mtr(mtd(mn\"1\") mtd(mn\"2\"))) mo\")\")"},
    {"ALambda", "<lambda><bvar><ci>x</ci></bvar><ci>x</ci></lambda>",
     "mrow(mrow(mrow(mi\"x\")) mo\"\u21A6\" mi\"x\")"},
    {"ALambdaOfTwoVariables", "<lambda><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>x</ci></lambda>",
     "mrow(mrow(mo\"(\" mrow(mi\"x\") mo\",\" mrow(mi\"y\") mo\")\") mo\"\u21A6\" mi\"x\")"},
    {"ALambdaWithoutBoundVariables", "<lambda><ci>x</ci><ci>x</ci></lambda>",
     "merror[8](mrow(mrow(mi\"x\") mo\"\u21A6\" mi\"x\"))"},
};
// The fences of a matrix depend on its rows: three rows still get parentheses, four get brackets.
// A stray child becomes a row of its own under error 9, and an empty row gets one empty cell. A
// lambda puts its variables in parentheses only when there are several. Without a bvar its first
// child is taken as the variable, under error 8.
INSTANTIATE_TEST_SUITE_P(Containers, ConversionCases, ::testing::ValuesIn(kContainersCases), CaseName);

// Each piece becomes a table row with the value and a comma in the first cell and the condition,
// or the word "otherwise", in the second. There is an opening brace and no closing one. Errors
// about one piece wrap its mtr inside the table, so the other rows keep their places: a second
// otherwise gets error 13, and a piece of one child gets a filler cell and error 2. A child that
// is neither piece nor otherwise disappears without an error, and an empty piecewise leaves the
// brace without a table.
const SConversionCase kPiecewiseCases[] = {
    {"TwoPiecesAndOtherwise", "<piecewise><piece><ci>a</ci><ci>p</ci></piece><piece><ci>b</ci><ci>q</ci></piece><otherwise><ci>c</ci></otherwise></piecewise>",
     "mrow(mo\"{\" mtable{columnalign=left framespacing=0.4em 0px}(mtr(mtd(mrow(mi\"a\" mo\",\")) mtd(mi\"p\")) mtr(mtd(mrow(mi\"b\" mo\",\")) mtd(mi\"q\")) mtr(mtd(mrow(mi\"c\" mo\",\")) mtd(mtext\"otherwise\"))))"},
    {"ASecondOtherwiseIsMarked", "<piecewise><piece><ci>a</ci><ci>p</ci></piece><otherwise><ci>b</ci></otherwise><otherwise><ci>c</ci></otherwise></piecewise>",
     "mrow(mo\"{\" mtable{columnalign=left framespacing=0.4em 0px}(mtr(mtd(mrow(mi\"a\" mo\",\")) mtd(mi\"p\")) mtr(mtd(mrow(mi\"b\" mo\",\")) mtd(mtext\"otherwise\")) merror[13](mtr(mtd(mrow(mi\"c\" mo\",\")) mtd(mtext\"otherwise\")))))"},
    {"APieceOfOneChildIsFilled", "<piecewise><piece><ci>a</ci></piece></piecewise>",
     "mrow(mo\"{\" mtable{columnalign=left framespacing=0.4em 0px}(merror[2:piece](mtr(mtd(mrow(mi\"a\" mo\",\")) mtd(mn\"\u200B\")))))"},
    {"OtherChildrenAreLeftOut", "<piecewise><ci>z</ci><piece><ci>a</ci><ci>p</ci></piece></piecewise>",
     "mrow(mo\"{\" mtable{columnalign=left framespacing=0.4em 0px}(mtr(mtd(mrow(mi\"a\" mo\",\")) mtd(mi\"p\"))))"},
    {"AnEmptyPiecewise", "<piecewise/>",
     "merror[2:piecewise](mrow(mo\"{\"))"},
    {"ThePiecewiseSymbol", "<apply><csymbol cd=\"piece1\">piecewise</csymbol><apply><csymbol cd=\"piece1\">piece</csymbol><ci>a</ci><ci>p</ci></apply><apply><csymbol cd=\"piece1\">otherwise</csymbol><ci>b</ci></apply></apply>",
     "mrow(mo\"{\" mtable{columnalign=left framespacing=0.4em 0px}(mtr(mtd(mrow(mi\"a\" mo\",\")) mtd(mi\"p\")) mtr(mtd(mrow(mi\"b\" mo\",\")) mtd(mtext\"otherwise\"))))"},
};
INSTANTIATE_TEST_SUITE_P(Piecewise, ConversionCases, ::testing::ValuesIn(kPiecewiseCases), CaseName);

// A semantics element gives a row of two children, and a placeholder hides the one that is not
// shown. With a presentation annotation the expression itself goes into the placeholder and the
// annotation is displayed; with any other encoding the expression is displayed and an empty
// placeholder follows it.
const SConversionCase kAnnotationsCases[] = {
    {"APresentationAnnotationIsShown", "<semantics><apply><plus/><ci>a</ci><ci>b</ci></apply><annotation-xml encoding=\"mathml-presentation\"><mi>S</mi></annotation-xml></semantics>",
     "mrow(placeholder(mrow(mi\"a\" mo\"+\" mi\"b\")) mrow(mi\"S\"))"},
    {"AnyOtherAnnotationIsHidden", "<semantics><ci>a</ci><annotation encoding=\"TeX\">a</annotation></semantics>",
     "mrow(mi\"a\" placeholder())"},
    {"ForeignMarkupIsHidden", "<semantics><ci>a</ci><annotation-xml encoding=\"OpenMath\"><OMS cd=\"arith1\" name=\"plus\"/></annotation-xml></semantics>",
     "mrow(mi\"a\" placeholder())"},
    {"ADeclarationIsNeverShown", "<declare><ci>x</ci></declare>",
     "placeholder(mi\"x\")"},
};
// The order of the two children matters below: the fixture tests reach a hidden annotation as the
// last child of the top node.
INSTANTIATE_TEST_SUITE_P(Annotations, ConversionCases, ::testing::ValuesIn(kAnnotationsCases), CaseName);

class ElementContentTest : public ContentFixture {};

// The content node stores both parts as one string without the separator. The position 1 is the
// offset at which the second part begins, so "34" can be split back into 3 and 4; losing it would
// make the number thirty-four.
TEST_F(ElementContentTest, ANumberKeepsItsTextAndSeparator) {
  Convert("<cn type=\"rational\">3<sep/>4</cn>");
  const auto* cn = dynamic_cast<const CContentNode*>(Top()->GetContentLink());
  // The cast gives null both for a missing link and for a node of another class, so this has to
  // stop the test before the pointer is used.
  ASSERT_NE(cn, nullptr);
  EXPECT_EQ(Narrow(cn->GetText()), "34");
  EXPECT_EQ(cn->GetSeparatorPosition(), 1);
}

// The placeholder shows nothing, so the annotation survives only as text in the content node it
// links to. That text is written anew from the parsed element: the empty OMS element comes back
// with a separate end tag, not in the short form of the input.
TEST_F(ElementContentTest, ForeignMarkupIsKeptWithItsAttributes) {
  Convert("<semantics><ci>a</ci><annotation-xml encoding=\"OpenMath\"><OMS cd=\"arith1\" name=\"plus\"/>"
          "</annotation-xml></semantics>");
  const CMathMLNode* placeholder = Top()->GetLastChild();
  ASSERT_NE(placeholder->GetContentLink(), nullptr);
  EXPECT_EQ(Narrow(placeholder->GetContentLink()->GetText()), "<OMS cd=\"arith1\" name=\"plus\"></OMS>");
}

// Parsing turns the entity into a bare "<", so it has to be escaped again when the text is kept.
// Otherwise the stored string would no longer be well-formed markup when read back.
TEST_F(ElementContentTest, ForeignTextIsKeptEscaped) {
  Convert("<semantics><ci>a</ci><annotation-xml encoding=\"x\"><b>a &lt; b</b></annotation-xml></semantics>");
  EXPECT_EQ(Narrow(Top()->GetLastChild()->GetContentLink()->GetText()), "<b>a &lt; b</b>");
}

// The line breaks and spaces between the annotation tags and the b element come from the layout of
// the source. If they were kept, the stored text would start with a line break and four spaces.
TEST_F(ElementContentTest, TheIndentationAroundForeignMarkupIsNotKept) {
  Convert("<semantics><ci>a</ci><annotation-xml encoding=\"x\">\n    <b>a</b>\n  </annotation-xml></semantics>");
  EXPECT_EQ(Narrow(Top()->GetLastChild()->GetContentLink()->GetText()), "<b>a</b>");
}

// The displayed rows contain commas and the word "otherwise", which are not part of the input. The
// content tree must be free of them: the first cell shows a with a comma, yet the piece holds just
// ci a and ci p, in their original order.
TEST_F(ElementContentTest, PiecesGetTheirValuesContentBack) {
  Convert("<piecewise><piece><ci>a</ci><ci>p</ci></piece><otherwise><ci>c</ci></otherwise></piecewise>");
  EXPECT_EQ(Content(), "piecewise(piece(ci\"a\" ci\"p\") otherwise(ci\"c\"))");
}

}  // namespace
