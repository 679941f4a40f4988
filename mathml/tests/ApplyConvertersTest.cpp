// Tests of the conversion of applications by their operator: the symbol each operator shows,
// products of numbers, functions and operator lists, infix operators, quantifiers and lambdas,
// the numbers and selectors written as symbols, and integrals, sums, derivatives and limits.

#include "mathml/content/ApplyConverters.h"

#include <gtest/gtest.h>

#include "mathml/tests/ContentTestSupport.h"

namespace {

using namespace ContentTesting;

// Feeds content MathML snippets to the shared parameterised suite ConversionCases and compares the
// presentation tree each one becomes. A row holds a test name, the input markup and the expected
// tree in a compact notation: token text stands in quotes, children in parentheses, attributes in
// braces, and an error's details in brackets after merror. Rows are grouped into one table per
// family of operators, and an INSTANTIATE line after each table registers its rows as separate
// tests. The tables share no state, so a new behaviour is covered by adding a row to the fitting
// table.
const SConversionCase kTimesCases[] = {
    {"TwoNumbersShowTheTimesSign", "<apply><times/><cn>2</cn><cn>3</cn></apply>",
     "mrow(mn\"2\" mo\"\u00D7\" mn\"3\")"},
    {"ANumberAndANameKeepTheInvisibleTimes", "<apply><times/><cn>2</cn><ci>x</ci></apply>",
     "mrow(mn\"2\" mo\"\u2062\" mi\"x\")"},
    {"SignedAndPointNumbersCountAsNumbers", "<apply><times/><cn>-1</cn><cn>.5</cn></apply>",
     "mrow(mn\"-1\" mo\"\u00D7\" mn\".5\")"},
    {"OnlyNumberPairsChange", "<apply><times/><cn>2</cn><cn>3</cn><ci>x</ci><cn>4</cn></apply>",
     "mrow(mn\"2\" mo\"\u00D7\" mn\"3\" mo\"\u2062\" mi\"x\" mo\"\u2062\" mn\"4\")"},
};
// The sign is chosen for each neighbouring pair, not once for the whole product. In 2, 3, x, 4 the
// pair 2 and 3 gets U+00D7, while 3 and x, then x and 4, get the invisible U+2062, because a name
// stands on one side. A leading minus or a bare decimal point does not stop a token from counting
// as a number.
INSTANTIATE_TEST_SUITE_P(Times, ConversionCases, ::testing::ValuesIn(kTimesCases), CaseName);

// The number of arguments and the way an operator is written both change the shape. Minus with one
// argument puts the sign in front, with two it goes between them. The root element with a degree
// of 2 stays an mroot, whereas the arith1 root symbol with the same 2 as its second argument
// becomes an msqrt and needs a 3 to become an mroot. An inverse writes -1 bare over sin but in
// parentheses over the name f.
const SConversionCase kArithmeticCases[] = {
    {"AMinusOfOneIsANegation", "<apply><minus/><ci>a</ci></apply>",
     "mrow(mo\"\u2212\" mi\"a\")"},
    {"AMinusOfTwoIsADifference", "<apply><minus/><ci>a</ci><ci>b</ci></apply>",
     "mrow(mi\"a\" mo\"\u2212\" mi\"b\")"},
    {"APowerIsASuperscript", "<apply><power/><ci>x</ci><cn>2</cn></apply>",
     "msup(mi\"x\" mn\"2\")"},
    {"AnInverseOfASineReadsSinToTheMinusOne", "<apply><inverse/><sin/></apply>",
     "msup(mo\"sin\" mrow(mn\"-1\"))"},
    {"AnInverseOfAFunctionParenthesisesTheExponent", "<apply><inverse/><ci>f</ci></apply>",
     "msup(mi\"f\" mrow(mo\"(\" mn\"-1\" mo\")\"))"},
    {"ARootWithDegreeTwoStaysAnNthRoot", "<apply><root/><degree><cn>2</cn></degree><ci>x</ci></apply>",
     "mroot(mi\"x\" mrow(mn\"2\"))"},
    {"ARootWithoutDegreeIsASquareRoot", "<apply><root/><ci>x</ci></apply>",
     "msqrt(mi\"x\")"},
    {"TheRootSymbolOfTwoIsASquareRoot", "<apply><csymbol cd=\"arith1\">root</csymbol><ci>x</ci><cn>2</cn></apply>",
     "msqrt(mi\"x\")"},
    {"TheRootSymbolOfThreeIsAnNthRoot", "<apply><csymbol cd=\"arith1\">root</csymbol><ci>x</ci><cn>3</cn></apply>",
     "mroot(mi\"x\" mn\"3\")"},
    {"ALogWithABaseSubscriptsIt", "<apply><log/><logbase><cn>2</cn></logbase><ci>x</ci></apply>",
     "mrow(msub(mo\"log\" mrow(mn\"2\")) mi\"x\")"},
    {"ALogWithoutABase", "<apply><log/><ci>x</ci></apply>",
     "mrow(mo\"log\" mi\"x\")"},
    {"AFactorial", "<apply><factorial/><ci>n</ci></apply>",
     "mrow(mi\"n\" mo\"!\")"},
    {"AnExponential", "<apply><exp/><ci>x</ci></apply>",
     "msup(mi\"\uED11\" mi\"x\")"},
    {"ATranspose", "<apply><transpose/><ci>A</ci></apply>",
     "msup(mi\"A\" mi\"T\")"},
    {"AConjugate", "<apply><conjugate/><ci>z</ci></apply>",
     "mover(mi\"z\" mo\"\u00AF\")"},
    {"AFloor", "<apply><floor/><ci>x</ci></apply>",
     "mrow(mo\"\u230A\" mi\"x\" mo\"\u230B\")"},
    {"ACeiling", "<apply><ceiling/><ci>x</ci></apply>",
     "mrow(mo\"\u2308\" mi\"x\" mo\"\u2309\")"},
    {"ACardinality", "<apply><card/><ci>S</ci></apply>",
     "mrow(mo\"|\" mi\"S\" mo\"|\")"},
    {"AQuotient", "<apply><quotient/><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"\u230A\" mfrac(mi\"a\" mi\"b\") mo\"\u230B\")"},
    {"ASelector", "<apply><selector/><ci>A</ci><cn>1</cn><cn>2</cn></apply>",
     "mmultiscripts(mi\"A\" mrow(mn\"1\" mo\",\" mn\"2\") none())"},
    {"AMomentWithDegreeAndCentre", "<apply><moment/><degree><cn>3</cn></degree><momentabout><ci>p</ci></momentabout><ci>X</ci></apply>",
     "msub(mrow(mo\"\u2329\" msup(mrow(mi\"X\") mrow(mn\"3\")) mo\"\u232A\") mrow(mi\"p\"))"},
    {"AMomentSymbolAboutZeroHidesTheCentre", "<apply><csymbol cd=\"s_data1\">moment</csymbol><cn>2</cn><cn>0</cn><ci>X</ci></apply>",
     "mrow(mo\"\u2329\" msup(mrow(mi\"X\") mn\"2\") mo\"\u232A\")"},
};
// Content that comes from a qualifier element keeps an mrow of its own, plain arguments do not:
// the logbase 2 is expected as mrow(mn"2"), the exponent 2 of a power as a bare mn"2". The moment
// symbol takes degree, centre and variable in that order, and a centre of 0 leaves no subscript,
// while the element form shows its centre p. The selector fills the subscript slot with all its
// indices and puts none() in the superscript slot, since mmultiscripts takes its scripts in pairs.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ConversionCases, ::testing::ValuesIn(kArithmeticCases), CaseName);

// Each operator brings its own fence: gcd and ln use parentheses, max uses braces, mean uses angle
// brackets, and sin stands before its argument with no fence. A function wrapped in fn gets U+2061
// inside an mrow of its own, but a bare ci used as the operator does not. A symbol from an unknown
// dictionary is not an error: its text becomes an mi followed by the fenced argument list.
const SConversionCase kFunctionsCases[] = {
    {"ASineIsAPrefix", "<apply><sin/><ci>x</ci></apply>",
     "mrow(mo\"sin\" mi\"x\")"},
    {"ALogarithmNaturalIsAFunctionApplication", "<apply><ln/><ci>x</ci></apply>",
     "mrow(mo\"ln\" mrow(mo\"(\" mi\"x\" mo\")\"))"},
    {"ANameAppliedToArguments", "<apply><ci>f</ci><ci>x</ci><ci>y</ci></apply>",
     "mrow(mi\"f\" mrow(mo\"(\" mi\"x\" mo\",\" mi\"y\" mo\")\"))"},
    {"AnFnAppliedToAnArgument", "<apply><fn><ci>f</ci></fn><ci>x</ci></apply>",
     "mrow(mrow(mi\"f\" mo\"\u2061\") mrow(mo\"(\" mi\"x\" mo\")\"))"},
    {"AnApplicationAsOperator", "<apply><apply><plus/><ci>f</ci><ci>g</ci></apply><ci>x</ci></apply>",
     "mrow(mrow(mi\"f\" mo\"+\" mi\"g\") mrow(mo\"(\" mi\"x\" mo\")\"))"},
    {"AGcdIsAFunctionOfAList", "<apply><gcd/><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"gcd\" mrow(mo\"(\" mi\"a\" mo\",\" mi\"b\" mo\")\"))"},
    {"AnUnknownSymbolIsAFunctionOfAList", "<apply><csymbol cd=\"x\">foo</csymbol><ci>a</ci></apply>",
     "mrow(mi\"foo\" mrow(mo\"(\" mi\"a\" mo\")\"))"},
    {"AMaxFencesWithBraces", "<apply><max/><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"max\" mrow(mo\"{\" mi\"a\" mo\",\" mi\"b\" mo\"}\"))"},
    {"AMaxOverAConditionHidesTheVariable", "<apply><max/><bvar><ci>x</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition><ci>x</ci></apply>",
     "mrow(mo\"max\" mrow(mo\"{\" mi\"x\" mo\"|\" mrow(mrow(mi\"x\" mo\"\u2208\" mi\"S\")) mo\"}\") placeholder(mrow(mi\"x\")))"},
    {"AMeanUsesAngleBrackets", "<apply><mean/><ci>a</ci><ci>b</ci></apply>",
     "mrow(mo\"\u2329\" mi\"a\" mo\",\" mi\"b\" mo\"\u232A\")"},
    {"AVarianceIsSquared", "<apply><variance/><ci>X</ci></apply>",
     "mrow(msup(mo\"\u03C3\" mn\"2\") mrow(mo\"(\" mi\"X\" mo\")\"))"},
};
// When max has a condition, the bound variable is not discarded but moved into a placeholder after
// the visible set, so a converter that simply drops it fails here. The double mrow around the
// condition is expected too: one level comes from the condition element and one from the relation
// inside it. For the variance the square sits on the sigma, not on the fenced argument.
INSTANTIATE_TEST_SUITE_P(Functions, ConversionCases, ::testing::ValuesIn(kFunctionsCases), CaseName);

// An operator that accepts many arguments repeats its sign between them, so a, b, c under lt needs
// two signs. The in relation takes exactly two: given three, it keeps a on the left, gathers b and
// c into one mrow on the right, and wraps the result in an merror that carries the number 5 and
// the operator's name. The faulty input thus stays visible instead of being lost.
const SConversionCase kInfixCases[] = {
    {"ARelationJoinsItsArguments", "<apply><lt/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
     "mrow(mi\"a\" mo\"<\" mi\"b\" mo\"<\" mi\"c\")"},
    {"ABinaryRelationTakesTwo", "<apply><in/><ci>a</ci><ci>b</ci><ci>c</ci></apply>",
     "merror[5:in](mrow(mi\"a\" mo\"\u2208\" mrow(mi\"b\" mi\"c\")))"},
    {"ATendstoAboveHasItsArrow", "<apply><tendsto type=\"above\"/><ci>x</ci><cn>0</cn></apply>",
     "mrow(mi\"x\" mo\"\u2198\" mn\"0\")"},
    {"AnAndOfThree", "<apply><and/><ci>p</ci><ci>q</ci><ci>r</ci></apply>",
     "mrow(mi\"p\" mo\"\u2227\" mi\"q\" mo\"\u2227\" mi\"r\")"},
};
// The type attribute of tendsto picks the arrow: "above" gives U+2198, while the limit table below
// shows U+2192 for a tendsto without a type. The text before the slash in each test's full name is
// the first macro argument, which has to differ between instantiations of the same suite.
INSTANTIATE_TEST_SUITE_P(Infix, ConversionCases, ::testing::ValuesIn(kInfixCases), CaseName);

// The connecting words are mtext tokens whose spaces and comma belong to the expected text, so ",
// then " and " for which " must match exactly. With a condition, the variables come first,
// separated by commas, then U+2223 and the condition, and only then the words and the body.
const SConversionCase kBindingCases[] = {
    {"AForallReadsThen", "<apply><forall/><bvar><ci>x</ci></bvar><ci>P</ci></apply>",
     "mrow(mo\"\u2200\" mrow(mrow(mi\"x\")) mtext\", then \" mi\"P\")"},
    {"AnExistsReadsForWhich", "<apply><exists/><bvar><ci>x</ci></bvar><ci>P</ci></apply>",
     "mrow(mo\"\u2203\" mrow(mrow(mi\"x\")) mtext\" for which \" mi\"P\")"},
    {"AQuantifierWithACondition", "<apply><forall/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><condition><apply><in/><ci>x</ci><ci>S</ci></apply></condition><ci>P</ci></apply>",
     "mrow(mo\"\u2200\" mrow(mrow(mi\"x\") mo\",\" mrow(mi\"y\")) mo\"\u2223\" mrow(mrow(mi\"x\" mo\"\u2208\" mi\"S\")) mtext\", then \" mi\"P\")"},
    {"ABindOfForall", "<bind><csymbol cd=\"quant1\">forall</csymbol><bvar><ci>x</ci></bvar><ci>P</ci></bind>",
     "mrow(mrow(mi\"\u2200\" mo\"\u2061\" mrow(mi\"x\")) mo{lspace=0.2em rspace=0.2em}\".\" mi\"P\")"},
    {"ABindOfALambdaInTwo", "<bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>x</ci></bind>",
     "mrow(mrow(mi\"\u03BB\" mo\"\u2061\" mrow(mo\"(\" mrow(mi\"x\") mo\",\" mrow(mi\"y\") mo\")\")) mo{lspace=0.2em rspace=0.2em}\".\" mi\"x\")"},
    {"ALambdaSymbolApplied", "<apply><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><ci>x</ci></apply>",
     "mrow(mrow(mrow(mi\"x\")) mo\"\u21A6\" mi\"x\")"},
    {"ALambdaSymbolAppliedToANonVariable", "<apply><csymbol cd=\"fns1\">lambda</csymbol><ci>x</ci><ci>x</ci></apply>",
     "merror[8](mrow(mrow(mi\"x\") mo\"\u21A6\" mi\"x\"))"},
};
// The same lambda symbol is drawn in two ways. Under bind it is a lambda sign, U+2061, the
// variables and a spaced "." before the body, with parentheses around the variables once there are
// two. Under apply it is the variable, U+21A6 and the body. If the first argument of apply is no
// bvar, the mapping is still drawn but inside an merror with number 8, and with one mrow fewer
// around x, because that level comes from the bvar.
INSTANTIATE_TEST_SUITE_P(Binding, ConversionCases, ::testing::ValuesIn(kBindingCases), CaseName);

// Parts that add nothing are left out. For complex_cartesian a zero real part removes the term and
// the plus, and a zero imaginary part removes the second term: (0, 1) gives 1 times the unit, (1,
// 0) gives 1, and (1, 2) gives 1 + 2 times the unit. The factor 1 before the unit is still
// written. For complex_polar a modulus of 1 is dropped, while 2 stays as a factor.
const SConversionCase kSymbolsCases[] = {
    {"AComplexCartesianOfZeroAndOneIsI", "<apply><csymbol cd=\"complex1\">complex_cartesian</csymbol><cn>0</cn><cn>1</cn></apply>",
     "mrow(mn\"1\" mo\"\u2062\" mi\"\uED12\")"},
    {"AComplexCartesianOfTwoParts", "<apply><csymbol cd=\"complex1\">complex_cartesian</csymbol><cn>1</cn><cn>2</cn></apply>",
     "mrow(mn\"1\" mo\"+\" mn\"2\" mo\"\u2062\" mi\"\uED12\")"},
    {"AComplexCartesianOfOneAndZeroIsOne", "<apply><csymbol cd=\"complex1\">complex_cartesian</csymbol><cn>1</cn><cn>0</cn></apply>",
     "mrow(mn\"1\")"},
    {"AComplexPolarOfModulusOne", "<apply><csymbol cd=\"complex1\">complex_polar</csymbol><cn>1</cn><ci>t</ci></apply>",
     "mrow(msup(mi\"\uED11\" mrow(mi\"\uED12\" mo\"\u2062\" mi\"t\")))"},
    {"AComplexPolar", "<apply><csymbol cd=\"complex1\">complex_polar</csymbol><cn>2</cn><ci>t</ci></apply>",
     "mrow(mn\"2\" mo\"\u2062\" msup(mi\"\uED11\" mrow(mi\"\uED12\" mo\"\u2062\" mi\"t\")))"},
    {"ABasedInteger", "<apply><csymbol cd=\"nums1\">based_integer</csymbol><cn>16</cn><cs>FF</cs></apply>",
     "msub(mrow(mo\"\"\" mi\"FF\" mo\"\"\") mn\"16\")"},
    {"ARationalOfTheWrongCountIsAFunction", "<apply><csymbol cd=\"nums1\">rational</csymbol><cn>1</cn></apply>",
     "mrow(mi\"rational\" mrow(mo\"(\" mn\"1\" mo\")\"))"},
    {"AVectorSelector", "<apply><csymbol cd=\"linalg1\">vector_selector</csymbol><cn>1</cn><ci>v</ci></apply>",
     "msub(mi\"v\" mrow(mn\"1\"))"},
    {"AMatrixSelector", "<apply><csymbol cd=\"linalg1\">matrix_selector</csymbol><cn>1</cn><cn>2</cn><ci>A</ci></apply>",
     "msub(mi\"A\" mrow(mn\"1\" mo\",\" mn\"2\"))"},
    {"AComplexSumInAProductIsParenthesised", "<apply><times/><ci>x</ci><apply><csymbol cd=\"complex1\">complex_cartesian</csymbol><cn>1</cn><cn>2</cn></apply></apply>",
     "mrow(mi\"x\" mo\"\u2062\" mrow(mo\"(\" mrow(mn\"1\" mo\"+\" mn\"2\" mo\"\u2062\" mi\"\uED12\") mo\")\"))"},
    {"AComplexNumberArgumentIsFenced", "<apply><times/><ci>x</ci><cn type=\"complex-cartesian\">1<sep/>2</cn></apply>",
     "mrow(mi\"x\" mo\"\u2062\" mrow(mo\"(\" mn\"1\" mo\"+\" mn\"2\" mo\"\u2062\" mi\"\uED12\" mo\")\"))"},
};
// Selector symbols take their indices first and the object last, so (1, 2, A) becomes A with the
// subscript "1,2". A rational with one argument is drawn as an ordinary function call rather than
// as an error. The last two rows differ in nesting: the complex symbol keeps its own mrow inside
// the parentheses, whereas the parts of a complex cn stand directly between them.
INSTANTIATE_TEST_SUITE_P(Symbols, ConversionCases, ::testing::ValuesIn(kSymbolsCases), CaseName);

// A missing upper limit is an empty mrow() in its slot, because munderover needs three children.
// The empty placeholder() after the sign is expected where there are both limits and a variable. A
// lower limit without a variable is an error: the tree is wrapped in an merror with number 17 and
// U+FFFD takes the variable's place. A domain of application, or an integral with neither limits
// nor variable, yields no differential and no error.
const SConversionCase kIntegralsCases[] = {
    {"AnIntegralWithLimitsAndVariable", "<apply><int/><lowlimit><cn>0</cn></lowlimit><uplimit><cn>1</cn></uplimit><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
     "mrow(munderover(mo\"\u222B\" mrow(mn\"0\") mrow(mn\"1\")) placeholder() mi\"f\" mi\"\uEF08\" mo\"\uED10\" mrow(mi\"x\"))"},
    {"AnIntegralWithALimitButNoVariable", "<apply><int/><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>",
     "merror[17](mrow(munderover(mo\"\u222B\" mrow(mn\"0\") mrow()) mi\"f\" mi\"\uEF08\" mo\"\uED10\" mi\"\uFFFD\"))"},
    {"AnIntegralOverADomainHasNoDifferential", "<apply><int/><domainofapplication><ci>D</ci></domainofapplication><ci>f</ci></apply>",
     "mrow(munderover(mo\"\u222B\" mrow(mi\"D\") mrow()) mi\"f\")"},
    {"AnIntegralWithoutLimitsOrVariable", "<apply><int/><ci>f</ci></apply>",
     "mrow(mo\"\u222B\" mi\"f\")"},
    {"AnIndefiniteIntegral", "<apply><int/><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
     "mrow(mo\"\u222B\" mi\"f\" mi\"\uEF08\" mo\"\uED10\" mrow(mi\"x\"))"},
    {"AnIntegralOverAnInterval", "<apply><int/><bvar><ci>x</ci></bvar><interval><cn>0</cn><cn>1</cn></interval><ci>f</ci></apply>",
     "mrow(munderover(mo\"\u222B\" mn\"0\" mrow(mn\"1\")) placeholder() mi\"f\" mi\"\uEF08\" mo\"\uED10\" mrow(mi\"x\"))"},
    {"ASumPutsTheVariableUnderTheSign", "<apply><sum/><bvar><ci>i</ci></bvar><lowlimit><cn>1</cn></lowlimit><uplimit><ci>n</ci></uplimit><ci>i</ci></apply>",
     "mrow(munderover(mo\"\u2211\" mrow(mrow(mi\"i\") mo\"=\" mrow(mn\"1\")) mrow(mi\"n\")) mi\"i\")"},
    {"ASumOverAConditionHidesTheVariable", "<apply><sum/><bvar><ci>i</ci></bvar><condition><apply><in/><ci>i</ci><ci>S</ci></apply></condition><ci>i</ci></apply>",
     "mrow(munderover(mo\"\u2211\" mrow(mrow(mi\"i\" mo\"\u2208\" mi\"S\")) mrow()) placeholder(mrow(mi\"i\")) mi\"i\")"},
    {"ADefiniteIntegralSymbolOverAnInterval", "<apply><csymbol cd=\"calculus1\">defint</csymbol><apply><csymbol cd=\"interval1\">interval</csymbol><cn>0</cn><cn>1</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><apply><plus/><ci>x</ci><cn>1</cn></apply></bind></apply>",
     "mrow(munderover(mo\"\u222B\" mn\"0\" mn\"1\") placeholder() mrow(mo\"(\" mi\"x\" mo\"+\" mn\"1\" mo\")\") mi\"\uEF08\" mo\"\uED10\" mrow(mi\"x\"))"},
};
// A sum needs its variable under the sign, as in i = 1 with n above, but with a condition the
// condition takes that place and the variable moves into a placeholder. The bounds of an interval
// element are wrapped unevenly, the lower one bare and the upper one in an mrow, while the defint
// symbol leaves both bare. That symbol takes its variable from the lambda, whose body is
// parenthesised when it is a sum.
INSTANTIATE_TEST_SUITE_P(Integrals, ConversionCases, ::testing::ValuesIn(kIntegralsCases), CaseName);

// The order above the fraction is written as a sum, not computed: x to degree 2 and y without a
// degree give "2 + 1", and the y below gets no exponent. A total degree given as its own qualifier
// replaces that sum. Without a variable, the element gives a prime on the function. The nthdiff
// symbol gives a fraction when it gets a lambda, but a power of the U+ED16 operator when it gets a
// plain name.
const SConversionCase kDerivativesCases[] = {
    {"ADerivativeOfAFunctionAloneIsAPrime", "<apply><diff/><ci>f</ci></apply>",
     "mrow(msup(mi\"f\" mo\"\u2032\"))"},
    {"ADerivativeByAVariable", "<apply><diff/><bvar><ci>x</ci></bvar><ci>f</ci></apply>",
     "mrow(mfrac(mi\"\uED10\" mrow(mi\"\uED10\" mi\"x\")) mi\"\u2009\" mi\"f\")"},
    {"ASecondDerivative", "<apply><diff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><ci>f</ci></apply>",
     "mrow(mfrac(msup(mi\"\uED10\" mrow(mrow(mn\"2\"))) mrow(mi\"\uED10\" msup(mi\"x\" mrow(mn\"2\")))) mi\"\u2009\" mi\"f\")"},
    {"APartialDerivativeAddsTheDegrees", "<apply><partialdiff/><bvar><ci>x</ci><degree><cn>2</cn></degree></bvar><bvar><ci>y</ci></bvar><ci>f</ci></apply>",
     "mrow(mfrac(msup(mi\"\u2202\" mrow(mrow(mn\"2\") mo\"+\" mn\"1\")) mrow(mi\"\u2202\" msup(mi\"x\" mrow(mn\"2\")) mi\"\u2202\" mi\"y\")) mi\"\u2009\" mi\"f\")"},
    {"APartialDerivativeWithATotalDegree", "<apply><partialdiff/><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><degree><cn>2</cn></degree><ci>f</ci></apply>",
     "mrow(mfrac(msup(mi\"\u2202\" mrow(mn\"2\")) mrow(mi\"\u2202\" mi\"x\" mi\"\u2202\" mi\"y\")) mi\"\u2009\" mi\"f\")"},
    {"ADOperatorOfAList", "<apply><partialdiff/><list><cn>1</cn><cn>2</cn></list><ci>f</ci></apply>",
     "mrow(msub(mo\"\uED16\" mrow(mn\"1\" mo\",\" mn\"2\")) mi\"\u2009\" mi\"f\")"},
    {"AnNthDerivativeOfALambda", "<apply><csymbol cd=\"calculus1\">nthdiff</csymbol><cn>2</cn><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><apply><sin/><ci>x</ci></apply></bind></apply>",
     "mrow(mfrac(msup(mi\"\uED10\" mrow(mn\"2\")) mrow(mi\"\uED10\" msup(mi\"x\" mn\"2\"))) mi\"\u2009\" mrow(mo\"sin\" mi\"x\"))"},
    {"AnNthDerivativeOfAFunctionIsADOperator", "<apply><csymbol cd=\"calculus1\">nthdiff</csymbol><cn>2</cn><ci>f</ci></apply>",
     "mrow(msup(mo\"\uED16\" mn\"2\") mrow(mo\"(\" mi\"f\" mo\")\"))"},
    {"ADiffSymbolOfAName", "<apply><csymbol cd=\"calculus1\">diff</csymbol><ci>f</ci></apply>",
     "msup(mi\"f\" mo\"\u2032\")"},
    {"ADiffSymbolOfALambda", "<apply><csymbol cd=\"calculus1\">diff</csymbol><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><apply><plus/><ci>x</ci><cn>1</cn></apply></bind></apply>",
     "mrow(mfrac(mi\"\uED10\" mrow(mi\"\uED10\" mi\"x\")) mi\"\u2009\" mrow(mo\"(\" mi\"x\" mo\"+\" mn\"1\" mo\")\"))"},
    {"APartialDiffSymbolSelectsVariables", "<apply><csymbol cd=\"calculus1\">partialdiff</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>1</cn><cn>2</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><apply><times/><ci>x</ci><ci>y</ci></apply></bind></apply>",
     "mrow(mfrac(msup(mi\"\u2202\" mn\"2\") mrow(mi\"\u2202\" mrow(mi\"x\") mi\"\u2202\" mrow(mi\"y\"))) mi\"\u2009\" mrow(mo\"(\" mi\"x\" mo\"\u2062\" mi\"y\" mo\")\"))"},
    {"ARepeatedPositionRepeatsTheVariable", "<apply><csymbol cd=\"calculus1\">partialdiff</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>2</cn><cn>2</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(mfrac(msup(mi\"\u2202\" mn\"2\") mrow(mi\"\u2202\" mrow(mi\"y\") mi\"\u2202\" mrow(mi\"y\"))) mi\"\u2009\" mi\"f\")"},
    {"APositionPastTheVariablesIsAFunctionApplication", "<apply><csymbol cd=\"calculus1\">partialdiff</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>3</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(mi\"partialdiff\" mrow(mo\"(\" mrow(mo\"[\" mn\"3\" mo\"]\") mo\",\" mrow(mo\"(\" mrow(mi\"\u03BB\" mo\"\u2061\" mrow(mo\"(\" mrow(mi\"x\") mo\",\" mrow(mi\"y\") mo\")\")) mo{lspace=0.2em rspace=0.2em}\".\" mi\"f\" mo\")\") mo\")\"))"},
    {"APositionZeroIsAFunctionApplication", "<apply><csymbol cd=\"calculus1\">partialdiff</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>0</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(mi\"partialdiff\" mrow(mo\"(\" mrow(mo\"[\" mn\"0\" mo\"]\") mo\",\" mrow(mo\"(\" mrow(mi\"\u03BB\" mo\"\u2061\" mrow(mo\"(\" mrow(mi\"x\") mo\",\" mrow(mi\"y\") mo\")\")) mo{lspace=0.2em rspace=0.2em}\".\" mi\"f\" mo\")\") mo\")\"))"},
    {"AHugePositionIsAFunctionApplication", "<apply><csymbol cd=\"calculus1\">partialdiff</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>99999999999999999999999</cn></apply><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(mi\"partialdiff\" mrow(mo\"(\" mrow(mo\"[\" mn\"99999999999999999999999\" mo\"]\") mo\",\" mrow(mo\"(\" mrow(mi\"\u03BB\" mo\"\u2061\" mrow(mi\"x\")) mo{lspace=0.2em rspace=0.2em}\".\" mi\"f\" mo\")\") mo\")\"))"},
    {"APartialDiffDegreeSymbol", "<apply><csymbol cd=\"calculus1\">partialdiffdegree</csymbol><apply><csymbol cd=\"list1\">list</csymbol><cn>2</cn><cn>1</cn></apply><cn>3</cn><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><bvar><ci>y</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(mfrac(msup(mi\"\u2202\" mn\"3\") mrow(mi\"\u2202\" msup(mrow(mi\"x\") mn\"2\") mi\"\u2202\" mrow(mi\"y\"))) mi\"\u2009\" mi\"f\")"},
};
// The partialdiff symbol's list holds positions, counted from 1, in the lambda's variables: (1, 2)
// differentiates by x and y, and (2, 2) writes y twice with order 2. Position 3 of two variables,
// position 0 and a number too large for 64 bits all fall back to a plain function call that still
// prints list and lambda. The huge number must not wrap round into a valid position. For
// partialdiffdegree the list gives the degree of each variable in turn, and the total comes from
// the second argument.
INSTANTIATE_TEST_SUITE_P(Derivatives, ConversionCases, ::testing::ValuesIn(kDerivativesCases), CaseName);

// With a lower limit the text under "lim" is built from the variable, U+2192 and the point. With a
// condition the condition alone goes there, and unlike in a sum the variable gets no placeholder.
// Without a variable the point follows "lim" as an ordinary child, inside an merror with number
// 14.
const SConversionCase kLimitsCases[] = {
    {"ALimitOfAVariableAtAPoint", "<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>",
     "mrow(munder(mo\"lim\" mrow(mrow(mi\"x\") mo\"\u2192\" mrow(mn\"0\"))) mi\"f\")"},
    {"ALimitUnderACondition", "<apply><limit/><bvar><ci>x</ci></bvar><condition><apply><tendsto/><ci>x</ci><cn>0</cn></apply></condition><ci>f</ci></apply>",
     "mrow(munder(mo\"lim\" mrow(mrow(mrow(mi\"x\" mo\"\u2192\" mn\"0\")))) mi\"f\")"},
    {"ALimitWithoutAVariable", "<apply><limit/><lowlimit><cn>0</cn></lowlimit><ci>f</ci></apply>",
     "merror[14](mrow(mo\"lim\" mrow(mn\"0\") mi\"f\"))"},
    {"ALimitSymbolFromAbove", "<apply><csymbol cd=\"limit1\">limit</csymbol><cn>0</cn><csymbol cd=\"limit1\">above</csymbol><bind><csymbol cd=\"fns1\">lambda</csymbol><bvar><ci>x</ci></bvar><ci>f</ci></bind></apply>",
     "mrow(munder(mo\"lim\" mrow(mi\"x\" mo\"\u2198\" mn\"0\")) mi\"f\")"},
    {"ALimitOfASumIsParenthesised", "<apply><limit/><bvar><ci>x</ci></bvar><lowlimit><cn>0</cn></lowlimit><apply><plus/><ci>x</ci><cn>1</cn></apply></apply>",
     "mrow(munder(mo\"lim\" mrow(mrow(mi\"x\") mo\"\u2192\" mrow(mn\"0\"))) mrow(mo\"(\" mi\"x\" mo\"+\" mn\"1\" mo\")\"))"},
};
// The limit symbol takes the point, the direction and a lambda in that order: "above" turns the
// arrow into U+2198, and the variable under the sign comes from the lambda. A body that is a sum
// is parenthesised, so that x + 1 is read as belonging to the limit as a whole.
INSTANTIATE_TEST_SUITE_P(Limits, ConversionCases, ::testing::ValuesIn(kLimitsCases), CaseName);

}  // namespace
