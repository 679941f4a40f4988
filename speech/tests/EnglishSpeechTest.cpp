// Tests of the shipped English rule set from MathML text, built into a tree the way the
// renderer builds it: the spoken forms of the presentation elements, the switchable choices,
// and the sample corpus spoken without a failing pass and as recorded (the speech-engine markup is
// tested in SpeechMarkupTest.cpp).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "speech/tests/ShippedRulesSupport.h"

#include "framework/tests/Corpus.h"
#include "mathml/tests/GlyphTokenCases.h"

namespace {

class EnglishSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

using EnglishSpeechCase = Ulvo::Test::SEnglishSpeechCase;

TEST_F(EnglishSpeechTest, StructuresAreSpokenInWords) {
  const EnglishSpeechCase cases[] = {
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", "the fraction a over b end fraction"},
      {"<mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac>",
       "the outer fraction the fraction a over b end fraction over c end outer fraction"},
      {"<mfrac><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mi>c</mi></mfrac><mi>d</mi></mfrac>",
       "the outer outer fraction the outer fraction the fraction a over b end fraction over c end outer fraction "
       "over d end outer outer fraction"},
      {"<msqrt><mi>x</mi></msqrt>", "the square root of x end root"},
      {"<msqrt><msqrt><mi>x</mi></msqrt></msqrt>",
       "the outer square root of the square root of x end root end outer root"},
      {"<mroot><mi>x</mi><mn>3</mn></mroot>", "the cube root of x end root"},
      {"<mroot><mi>x</mi><mi>n</mi></mroot>", "the root with index n of x end root"},
      {"<msup><mi>x</mi><mn>2</mn></msup>", "x squared"},
      {"<msup><mi>x</mi><mn>3</mn></msup>", "x cubed"},
      {"<msup><mi>e</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>", "e to the power n plus 1 end power"},
      {"<msup><mi>f</mi><mo>&#x2032;</mo></msup>", "f prime"},
      {"<msub><mi>x</mi><mn>1</mn></msub>", "x sub 1"},
      {"<msubsup><mi>x</mi><mi>k</mi><mi>m</mi></msubsup>", "x sub k to the power m end power"},
      {"<msubsup><mi>v</mi><mn>1</mn><mn>2</mn></msubsup>", "v sub 1 squared"},
      {"<mlongdiv><mn>4</mn><mn>12</mn><mn>48</mn></mlongdiv>",
       "the long division with divisor 4 result 12 dividend 48 end long division"},
      {"<mstack><mn>12</mn><msrow><mo>+</mo><mn>3</mn></msrow><msline/><mn>15</mn></mstack>",
       "the stack row 12 row plus 3 line row 15 end stack"},
      {"<mi>sin</mi><mo>&#x2061;</mo><mi>x</mi>", "sine of x"},
      {"<mi>f</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "f of x"},
      {"<mn>2</mn><mo>&#x2062;</mo><mi>x</mi>", "2 x"},
      {"<mi>&#x3B1;</mi><mo>&#x2264;</mo><mi>&#x393;</mi>", "alpha is less than or equal to capital gamma"},
      {"<mo>(</mo><mi>a</mi><mo>&#x2212;</mo><mn>12</mn><mo>)</mo>", "open paren a minus 12 close paren"},
      {"<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover><mi>i</mi>",
       "the sum from i equals 1 to n of i"},
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd>"
       "</mtr></mtable>",
       "the table row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table"},
      {"<mover><mi>x</mi><mo>^</mo></mover>", "x hat"},
      {"<mi>&#x2603;</mi>", "snowman"},
      {"<mi>x</mi><mo>=</mo><mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn>"
       "</msup><mo>&#x2212;</mo><mn>4</mn><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>c</mi></msqrt></mrow><mrow>"
       "<mn>2</mn><mo>&#x2062;</mo><mi>a</mi></mrow></mfrac>",
       "x equals the fraction minus b plus or minus the square root of b squared minus 4 a c end root over 2 a end "
       "fraction"},
      {"<munder><mo>lim</mo><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder><mi>a</mi>",
       "the limit as n approaches infinity of a"},
      {"<msubsup><mo>&#x222B;</mo><mn>0</mn><mn>1</mn></msubsup><mi>x</mi>", "the integral from 0 to 1 of x"},
      {"<mfenced open=\"[\" close=\")\" separators=\";\"><mn>0</mn><mn>1</mn></mfenced>",
       "open bracket 0 semicolon 1 close paren"},
      {"<mfenced><mi>a</mi><mi>b</mi></mfenced>", "open paren a comma b close paren"},
      {"<mn>3.25</mn>", "3.25"},
      {"<mtext>if&#xA0;x</mtext>", "if x"},
      {"<mmultiscripts><mi>U</mi><mn>235</mn><none/><mprescripts/><mn>92</mn><none/></mmultiscripts>",
       "presubscript 92 U sub 235"},
  };
  ExpectSpeech(cases);
}

// Each case was heard wrong or ambiguously before: extent, arguments, names, limits, symbols
// in context and text.
TEST_F(EnglishSpeechTest, ListenersHearWhatIsWritten) {
  const EnglishSpeechCase cases[] = {
      // A subscript of more than one token ends, nested ones too; a compound base under an
      // accent says where it starts; the blanks of staggered scripts are silent.
      {"<msub><mi>x</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msub><mo>=</mo><mn>0</mn>",
       "x sub n plus 1 end sub equals 0"},
      {"<msub><mi>x</mi><msub><mi>a</mi><mi>n</mi></msub></msub>", "x sub a sub n end sub"},
      {"<msubsup><mi>x</mi><mrow><mi>i</mi><mo>,</mo><mi>j</mi></mrow><mn>2</mn></msubsup>",
       "x sub i comma j end sub squared"},
      {"<mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo>&#xAF;</mo></mover>", "the quantity a plus b bar"},
      {"<munder><mrow><mi>x</mi><mo>+</mo><mi>y</mi></mrow><mo>&#x23DF;</mo></munder>",
       "the quantity x plus y with underbrace"},
      {"<mover><mrow><mi>a</mi><mi>b</mi></mrow><mi>c</mi></mover>", "the quantity a b with c above"},
      {"<mmultiscripts><mi>x</mi><mi>a</mi><none/><none/><mi>b</mi></mmultiscripts>",
       "x sub a super b"},
      // Only a single token loses its parentheses as a function argument.
      {"<mi>cos</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mrow><mi>u</mi><mo>&#x2212;</mo><mi>v</mi></mrow><mo>)</mo></mrow>"
       "<mo>&#x2212;</mo><mi>w</mi>",
       "cosine of open paren u minus v close paren minus w"},
      // A name of several letters is one word; operator names have their words; digits are a number.
      {"<mi>head</mi><mo>&#x2061;</mo><mi>L</mi>", "head of L"},
      {"<mi>rank</mi><mi>A</mi><mo>=</mo><mi>dim</mi><mi>Ker</mi><mi>f</mi>", "rank A equals dimension kernel f"},
      {"<mi>Re</mi><mo>&#x2061;</mo><mi>z</mi><mo>+</mo><mi>Im</mi><mo>&#x2061;</mo><mi>z</mi>",
       "real part of z plus imaginary part of z"},
      {"<mi>sgn</mi><mi>x</mi><mo>,</mo><mi>erf</mi><mi>x</mi><mo>,</mo><mi>diag</mi><mi>d</mi>",
       "sign x comma error function x comma diagonal d"},
      {"<mi>12</mi><mi>x</mi>", "12 x"},
      // Limits: one "of", empty limits unsaid, every n-ary operator large, lim as a subscript.
      {"<munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
       "<mo>&#x2061;</mo><mi>i</mi>",
       "the sum from i equals 1 to n of i"},
      {"<munderover><mo>&#x220F;</mo><mi>p</mi><mrow/></munderover><mi>x</mi>", "the product over p of x"},
      {"<msubsup><mo>&#x220F;</mo><none/><mi>n</mi></msubsup><mi>x</mi>", "the product to n of x"},
      {"<munderover><mo>&#x22C3;</mo><mrow><mi>n</mi><mo>=</mo><mn>1</mn></mrow><mi>&#x221E;</mi></munderover>"
       "<msub><mi>A</mi><mi>n</mi></msub>",
       "the union from n equals 1 to infinity of A sub n"},
      {"<munder><mo>&#x22C2;</mo><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>", "the intersection over i of A sub i"},
      {"<msub><mi>lim</mi><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></msub><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit as n approaches infinity of a sub n"},
      // Symbols in context: star, primes, degrees, norms, set bars and binomials.
      {"<mi>a</mi><mo>*</mo><mi>b</mi><mo>=</mo><mi>a</mi><mo>&#x2217;</mo><mi>b</mi>", "a star b equals a star b"},
      {"<msup><mi>a</mi><mo>*</mo></msup>", "a star"},
      {"<msup><mi>f</mi><mi>&#x2033;</mi></msup>", "f double prime"},
      {"<msubsup><mi>f</mi><mn>1</mn><mo>&#x2032;</mo></msubsup>", "f sub 1 prime"},
      {"<msup><mn>30</mn><mo>&#x2218;</mo></msup><mo>+</mo><msup><mn>30</mn><mo>&#xB0;</mo></msup>",
       "30 degrees plus 30 degrees"},
      {"<mo>&#x2225;</mo><mi>x</mi><mo>&#x2225;</mo>", "the norm of x end norm"},
      {"<mo>{</mo><mi>a</mi><mo>&#x2223;</mo><mi>a</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>",
       "open brace a such that a is greater than 0 close brace"},
      {"<mrow><mo>(</mo><mfrac linethickness=\"0\"><mi>m</mi><mn>2</mn></mfrac><mo>)</mo></mrow>", "m choose 2"},
      // Text: a hyphen stays the character the text holds, named characters are words, enclosures
      // are words, a quote is heard.
      {"<mtext>non-residue</mtext>", "non-residue"},
      {"<mtext>-</mtext><ms>-</ms><mtext>foot-pounds</mtext>", "- \"-\" foot-pounds"},
      {"<mtext>p&lt;q</mtext><mn>p&lt;q</mn><ms>p&lt;q</ms>", "p is less than q p is less than q \"p is less than q\""},
      {"<menclose notation=\"updiagonalstrike\"><mn>3</mn></menclose>", "crossed out 3 end enclosure"},
      {"<menclose notation=\"box\"><mi>x</mi></menclose><menclose notation=\"circle\"><mn>7</mn></menclose>",
       "boxed x end enclosure circled 7 end enclosure"},
      {"<ms>a&quot;b</ms>", "\"a quote b\""},
  };
  ExpectSpeech(cases);
}

// Function names a speech engine would misread, in the forms converters write them: small
// letters, capitalised (the many-valued forms), with ids, in rows and before U+2061.
TEST_F(EnglishSpeechTest, FunctionNamesAreSaidAsWords) {
  const EnglishSpeechCase cases[] = {
      {"<mi>arcsinh</mi><mo>&#x2061;</mo><mi>z</mi>", "the inverse hyperbolic sine of z"},
      {"<mi>arccosh</mi><mi>x</mi><mo>,</mo><mi>arctanh</mi><mi>x</mi><mo>,</mo><mi>arcsech</mi><mi>x</mi><mo>,</mo>"
       "<mi>arccsch</mi><mi>x</mi><mo>,</mo><mi>arccoth</mi><mi>x</mi>",
       "the inverse hyperbolic cosine x comma the inverse hyperbolic tangent x comma the inverse hyperbolic secant x "
       "comma the inverse hyperbolic cosecant x comma the inverse hyperbolic cotangent x"},
      {"<mrow id=\"p1.1.m1.1.1.5\" xref=\"p1.1.m1.1.1.1.cmml\"><mi id=\"p1.1.m1.1.1.2.1.8\" "
       "xref=\"p1.1.m1.1.1.2.1.1.cmml\">Arcsinh</mi><mo id=\"p1.1.m1.1.1.5a\">&#x2061;</mo><mi id=\"p1.1.m1.1.1.4\">z"
       "</mi></mrow>",
       "the inverse hyperbolic sine of z"},
      {"<mi>Arccoth</mi><mo>&#x2061;</mo><mi>z</mi>", "the inverse hyperbolic cotangent of z"},
      {"<mi>Ker</mi><mi>f</mi><mo>=</mo><mi>ker</mi><mi>f</mi>", "kernel f equals kernel f"},
      {"<mi>Ln</mi><mo>&#x2061;</mo><mi>z</mi><mo>+</mo><mi>Log</mi><mo>&#x2061;</mo><mi>z</mi><mo>+</mo><mo>Sin</mo>"
       "<mo>&#x2061;</mo><mi>z</mi>",
       "natural log of z plus log of z plus sine of z"},
      // A name in capitals stays an abbreviation; names whose word is capitalised keep it.
      {"<mi>LOG</mi><mo>+</mo><mi>SIN</mi><mo>+</mo><mi>Seqs</mi>", "LOG plus SIN plus Seqs"},
      {"<mi>Re</mi><mi>z</mi><mo>+</mo><mi>Pr</mi><mi>A</mi>", "real part z plus probability A"},
      // An operator of several letters that is no function name is one word, as the same mi.
      {"<mo>head</mo><mi>x</mi><mo>=</mo><mi>head</mi><mi>x</mi>", "head x equals head x"},
      {"<mo>Hom</mo><mo>(</mo><mi>A</mi><mo>)</mo>", "Hom open paren A close paren"},
      {"<mo>seqs</mo><mo>&#x2264;</mo><mn>6</mn>", "seqs is less than or equal to 6"},
      {"<mo>:=</mo><mo>..</mo>", "colon equals dot dot"},
  };
  ExpectSpeech(cases);
}

// Under a limit an arrow is how its variable approaches; anywhere else it stays an arrow.
TEST_F(EnglishSpeechTest, ArrowsUnderALimitApproach) {
  const EnglishSpeechCase cases[] = {
      {"<munder><mo>lim</mo><mrow><mi>x</mi><mo>&#x2192;</mo><mi>c</mi></mrow></munder><mi>f</mi><mo>&#x2061;</mo>"
       "<mi>x</mi>",
       "the limit as x approaches c of f of x"},
      {"<mrow id=\"m1.9\"><munder id=\"m1.4\"><mo movablelimits=\"false\" id=\"m1.1\">lim</mo><mrow id=\"m1.3.1\">"
       "<mi id=\"m1.3.1.1\">n</mi><mo stretchy=\"false\" id=\"m1.3.1.2\">&#x2192;</mo><mi mathvariant=\"normal\" "
       "id=\"m1.3.1.3\">&#x221E;</mi></mrow></munder><mo id=\"m1.9a\">&#x2061;</mo><msub><mi>a</mi><mi>n</mi></msub>"
       "</mrow>",
       "the limit as n approaches infinity of a sub n"},
      {"<msub><mi>lim</mi><mrow><mrow><mi>x</mi><mo>&#x27F6;</mo><mn>0</mn></mrow></mrow></msub><mi>g</mi>",
       "the limit as x approaches 0 of g"},
      {"<mi>f</mi><mo>:</mo><mi>A</mi><mo>&#x2192;</mo><mi>B</mi>", "f colon A right arrow B"},
      {"<msub><mi>f</mi><mrow><mi>x</mi><mo>&#x2192;</mo><mi>c</mi></mrow></msub>", "f sub x right arrow c end sub"},
  };
  ExpectSpeech(cases);
}

// The scripts of mmultiscripts end where a listener hears them end, as in msub; the scripts
// before the base are said before it; a large operator with only an upper limit is one.
TEST_F(EnglishSpeechTest, ScriptsSayWhereTheyStandAndEnd) {
  const EnglishSpeechCase cases[] = {
      {"<mmultiscripts><mi>j</mi><mrow><mi>&#x3BD;</mi><mo>,</mo><mi>k</mi></mrow><none/></mmultiscripts><mi>x</mi>",
       "j sub nu comma k end sub x"},
      {"<mmultiscripts><mi>j</mi><mi>&#x3BD;</mi><none/></mmultiscripts><mo>,</mo><mi>k</mi><mi>x</mi>",
       "j sub nu comma k x"},
      {"<mmultiscripts><mi>x</mi><none/><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></mmultiscripts><mo>=</mo><mn>0</mn>",
       "x super a plus b end super equals 0"},
      {"<mmultiscripts><mi>F</mi><mn>1</mn><none/><mprescripts/><mn>2</mn><none/></mmultiscripts>",
       "presubscript 2 F sub 1"},
      {"<mmultiscripts><mi>U</mi><mprescripts/><mn>92</mn><mn>235</mn></mmultiscripts>",
       "presubscript 92 presuperscript 235 U"},
      {"<mmultiscripts><mi>T</mi><mi>i</mi><mi>j</mi><mprescripts/><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow>"
       "<mrow><mi>a</mi><mi>b</mi></mrow></mmultiscripts>",
       "presubscript n plus 1 end presubscript presuperscript a b end presuperscript T sub i super j"},
      // As a converter writes it, blanks as empty rows.
      {"<mmultiscripts id=\"m1.5\"><mi id=\"m1.1\">F</mi><mn id=\"m1.2\">1</mn><mrow id=\"m1.5a\"></mrow>"
       "<mprescripts id=\"m1.5b\"></mprescripts><mn id=\"m1.3\">2</mn><mrow id=\"m1.5c\"></mrow></mmultiscripts>",
       "presubscript 2 F sub 1"},
      {"<mmultiscripts><mi>x</mi><mi>a</mi><mrow/><mrow/><mi>b</mi></mmultiscripts>",
       "x sub a super b"},
      {"<mmultiscripts><mi>R</mi><mi>i</mi><none/><none/><mi>j</mi><mi>k</mi><none/></mmultiscripts>",
       "R sub i super j sub k"},
      {"<mmultiscripts><mi>R</mi><mi>i</mi><none/><none/><mi>j</mi><mprescripts/><none/><mi>a</mi><mi>b</mi><none/>"
       "</mmultiscripts>",
       "presuperscript a presubscript b R sub i super j"},
      {"<mover><mo>&#x2211;</mo><mi>n</mi></mover><mi>x</mi>", "the sum to n of x"},
      {"<mrow><mover><mo movablelimits=\"false\" id=\"m1.1\">&#x2211;</mo><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow>"
       "</mover><mo>&#x2061;</mo><msub><mi>x</mi><mi>k</mi></msub></mrow>",
       "the sum to n plus 1 of x sub k"},
      {"<msup><mo>&#x222B;</mo><mi>b</mi></msup><mi>f</mi>", "the integral to b of f"},
  };
  ExpectSpeech(cases);
}

// A fraction without a line: any zero length is none, and in parentheses it is a binomial
// coefficient whose compound parts are heard to end.
TEST_F(EnglishSpeechTest, BinomialsAreHeardWithTheirExtent) {
  const EnglishSpeechCase cases[] = {
      {"<mo>(</mo><mfrac linethickness=\"0pt\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>", "n choose k"},
      {"<mo>(</mo><mfrac linethickness=\"0.0pt\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>", "n choose k"},
      {"<mo>(</mo><mfrac linethickness=\"0em\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>", "n choose k"},
      {"<mo>(</mo><mfrac linethickness=\"0px\"><mn>10</mn><mn>3</mn></mfrac><mo>)</mo>", "10 choose 3"},
      {"<mrow id=\"b.1\" xref=\"b.1.cmml\"><mo stretchy=\"false\" id=\"b.2\">(</mo><mfrac linethickness=\"0pt\" "
       "id=\"b.3\"><mrow id=\"b.4\"><mi id=\"b.5\">n</mi></mrow><mi id=\"b.6\">k</mi></mfrac>"
       "<mo stretchy=\"false\" id=\"b.7\">)</mo></mrow>",
       "n choose k"},
      {"<mrow><mrow><mo>(</mo></mrow><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mrow><mo>)</mo></mrow></mrow>",
       "n choose k"},
      {"<mrow><mo>(</mo><mfrac linethickness=\"0pt\"><mi>n</mi><mrow><mi>k</mi><mo>&#x2212;</mo><mn>1</mn></mrow></mfrac>"
       "<mo>)</mo></mrow>",
       "the binomial n choose k minus 1 end binomial"},
      {"<mrow><mo>(</mo><mfrac linethickness=\"0pt\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo></mrow><mo>&#x2212;</mo><mn>1</mn>",
       "n choose k minus 1"},
      {"<mo>(</mo><mfrac linethickness=\"0\"><msub><mi>n</mi><mn>1</mn></msub><mi>k</mi></mfrac><mo>)</mo>",
       "the binomial n sub 1 choose k end binomial"},
      // Without parentheses the parts are stacked, as limits often are.
      {"<mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac>", "the stack row n row k end stack"},
      {"<munder><mo>&#x2211;</mo><mfrac linethickness=\"0pt\"><mrow><mi>i</mi><mo>&lt;</mo><mi>n</mi></mrow>"
       "<mrow><mi>j</mi><mo>&lt;</mo><mi>m</mi></mrow></mfrac></munder><mi>a</mi>",
       "the sum over the stack row i is less than n row j is less than m end stack of a"},
      {"<mo>[</mo><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mo>]</mo>",
       "open bracket the stack row n row k end stack close bracket"},
      // A line of some thickness is a fraction.
      {"<mo>(</mo><mfrac linethickness=\"0.5pt\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>",
       "open paren the fraction n over k end fraction close paren"},
  };
  ExpectSpeech(cases);
}

// A relation symbol between two parts says its verb; as a script or alone it names a thing.
TEST_F(EnglishSpeechTest, RelationSymbolsAreRelationsBetweenParts) {
  const EnglishSpeechCase cases[] = {
      {"<mi>a</mi><mo>&#x22A5;</mo><mi>b</mi>", "a is perpendicular to b"},
      {"<mi>a</mi><mo>&#x2225;</mo><mi>b</mi>", "a is parallel to b"},
      {"<mi>a</mi><mo>&#x2226;</mo><mi>b</mi>", "a is not parallel to b"},
      {"<mrow id=\"r.1\"><mi id=\"r.2\">&#x2113;</mi><mo id=\"r.3\">&#x27C2;</mo><mi id=\"r.4\">m</mi></mrow>",
       "script l is perpendicular to m"},
      {"<msub><mi>v</mi><mo>&#x22A5;</mo></msub>", "v sub perpendicular"},
      {"<msub><mi>F</mi><mo>&#x2225;</mo></msub><mo>+</mo><msub><mi>F</mi><mrow><mo>&#x22A5;</mo></mrow></msub>",
       "F sub parallel plus F sub perpendicular"},
      {"<msub><mi>x</mi><mrow><mi>a</mi><mo>&#x22A5;</mo><mi>b</mi></mrow></msub>", "x sub a is perpendicular to b end sub"},
      {"<mi mathvariant=\"normal\">&#x22A5;</mi>", "perpendicular"},
  };
  ExpectSpeech(cases);
}

// Bars are told apart by the row they stand in: a pair around a part is a norm or an absolute
// value, bars between parts are relations, and only the bar that parts a set is "such that".
TEST_F(EnglishSpeechTest, BarsAreFencesRelationsOrASetsSeparator) {
  const EnglishSpeechCase cases[] = {
      {"<mo>{</mo><mi>x</mi><mo>:</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn><mo>}</mo>",
       "open brace x colon the absolute value of x is less than 1 close brace"},
      {"<mo>{</mo><mi>x</mi><mo>|</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn><mo>}</mo>",
       "open brace x such that the absolute value of x is less than 1 close brace"},
      {"<mo>{</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>|</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>",
       "open brace the absolute value of x such that x is greater than 0 close brace"},
      {"<mo>{</mo><mi>n</mi><mo>&#x2223;</mo><mi>n</mi><mo>&#x2223;</mo><mn>12</mn><mo>}</mo>",
       "open brace n such that n divides 12 close brace"},
      // Every set of a row has its separator, wherever its braces stand, also when they hold one row.
      {"<mo>{</mo><mi>x</mi><mo>|</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo><mo>&#x222A;</mo><mo>{</mo><mi>y</mi>"
       "<mo>|</mo><mi>y</mi><mo>&lt;</mo><mn>0</mn><mo>}</mo>",
       "open brace x such that x is greater than 0 close brace union open brace y such that y is less than 0 close brace"},
      {"<mi>P</mi><mo>&#x2212;</mo><mo>{</mo><mi>a</mi><mo>&#x2223;</mo><mi>a</mi><mo>&#x2265;</mo><mi>x</mi><mo>}</mo>",
       "P minus open brace a such that a is greater than or equal to x close brace"},
      {"<mi>S</mi><mo>=</mo><mo>{</mo><mrow><mi>a</mi><mo>|</mo><mo>|</mo><mi>a</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn></mrow>"
       "<mo>}</mo>",
       "S equals open brace a such that the absolute value of a is less than 1 close brace"},
      {"<mo>{</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>}</mo><mo>&#x2223;</mo><mi>n</mi>",
       "open brace a comma b close brace divides n"},
      {"<mo>{</mo><mo>{</mo><mi>a</mi><mo>|</mo><mi>b</mi><mo>}</mo><mo>|</mo><mi>c</mi><mo>}</mo>",
       "open brace open brace a such that b close brace such that c close brace"},
      {"<mi>a</mi><mo>&#x2225;</mo><mi>b</mi><mo>&#x2225;</mo><mi>c</mi>", "a is parallel to b is parallel to c"},
      {"<mo>&#x2225;</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>&#x2225;</mo>", "the norm of x minus y end norm"},
      {"<mo>&#x2016;</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>&#x2016;</mo><mo>&#x2264;</mo><mi>&#x3B5;</mi>",
       "the norm of x minus y end norm is less than or equal to epsilon"},
      {"<mrow><mo>&#x2016;</mo></mrow><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mrow><mo>&#x2016;</mo></mrow>",
       "the norm of x minus y end norm"},
      {"<mo>&#x2225;</mo><mi>x</mi><mo>&#x2225;</mo><mo>&#x2062;</mo><mo>&#x2225;</mo><mi>y</mi><mo>&#x2225;</mo>",
       "the norm of x end norm the norm of y end norm"},
      {"<munder><mo>&#x2211;</mo><mi>i</mi></munder><mo>&#x2016;</mo><msub><mi>x</mi><mi>i</mi></msub><mo>&#x2212;</mo>"
       "<mi>y</mi><mo>&#x2016;</mo>",
       "the sum over i of the norm of x sub i minus y end norm"},
  };
  ExpectSpeech(cases);
}

// Primes are marks wherever converters put them: in a row of their own, on an empty base.
TEST_F(EnglishSpeechTest, PrimesInARowAreMarks) {
  const EnglishSpeechCase cases[] = {
      {"<msup><mi>f</mi><mrow><mo>&#x2032;</mo></mrow></msup>", "f prime"},
      {"<msup><mi>f</mi><mrow><mo>&#x2032;</mo><mo>&#x2032;</mo></mrow></msup>", "f prime prime"},
      {"<msup><mrow/><mrow><mo>&#x2032;</mo></mrow></msup>", "prime"},
      {"<msup><mi/><mrow><mo>&#x2033;</mo></mrow></msup>", "double prime"},
      {"<msup id=\"p.1\"><mi id=\"p.2\">f</mi><mrow id=\"p.3\"><mo id=\"p.4\">&#x2032;</mo></mrow></msup>"
       "<mo>&#x2061;</mo><mrow><mo stretchy=\"false\">(</mo><mi>x</mi><mo stretchy=\"false\">)</mo></mrow>",
       "f prime of x"},
      {"<msubsup><mi>f</mi><mn>1</mn><mrow><mo>&#x2032;</mo></mrow></msubsup>", "f sub 1 prime"},
      // Every prime the drawing raises as one is said as one.
      {"<msup><mi>g</mi><mo>&#x2057;</mo></msup>", "g quadruple prime"},
      {"<msup><mi>g</mi><mo>&#x2035;</mo></msup>", "g reversed prime"},
      {"<msup><mi>f</mi><mrow><mo>&#x2033;</mo><mo>&#x2032;</mo></mrow></msup>", "f double prime prime"},
      {"<msup><mi>g</mi><mo>&#x2216;</mo></msup>", "g to the power set minus end power"},
  };
  ExpectSpeech(cases);
}

// Converters wrap scripts and braced groups in rows, styles and paddings of one element: each
// says what its element says.
TEST_F(EnglishSpeechTest, WrappersOfOneElementSayThatElement) {
  const EnglishSpeechCase cases[] = {
      {"<msub><mi>x</mi><mrow><mi>c</mi></mrow></msub><mo>+</mo><mi>y</mi>", "x sub c plus y"},
      {"<msup><mi>x</mi><mrow><mn>2</mn></mrow></msup>", "x squared"},
      {"<msup><mi>x</mi><mrow><mrow><mn>3</mn></mrow></mrow></msup>", "x cubed"},
      {"<msup><mn>30</mn><mrow><mo>&#x2218;</mo></mrow></msup>", "30 degrees"},
      {"<msup><mi>f</mi><mrow><mi>&#x2032;</mi></mrow></msup>", "f prime"},
      {"<msup><mi>f</mi><mstyle scriptlevel=\"1\"><mi>&#x2032;</mi></mstyle></msup>", "f prime"},
      {"<mstyle displaystyle=\"true\"><mrow><mo>(</mo><mfrac linethickness=\"0\"><mi>m</mi><mn>4</mn></mfrac><mo>)</mo>"
       "</mrow></mstyle>",
       "m choose 4"},
      {"<mo>(</mo><mstyle displaystyle=\"true\"><mfrac linethickness=\"0\"><mi>m</mi><mn>4</mn></mfrac></mstyle><mo>)</mo>",
       "m choose 4"},
      {"<mo>(</mo><mrow><mfrac linethickness=\"0\"><mi>m</mi><mn>4</mn></mfrac></mrow><mo>)</mo>", "m choose 4"},
      {"<mo>(</mo><mpadded><mfrac linethickness=\"0\"><mi>m</mi><mn>4</mn></mfrac></mpadded><mo>)</mo>", "m choose 4"},
      {"<munder><mo>&#x2211;</mo><mrow><mi>j</mi></mrow></munder><msub><mi>g</mi><mrow><mi>j</mi></mrow></msub>",
       "the sum over j of g sub j"},
      // An element whose attribute validation does not know is marked, and says what it says.
      {"<msup><mi>T</mi><merror><mo>*</mo></merror></msup>", "T star"},
      {"<msup><mi>S</mi><mrow foo=\"1\"><mo>&#x2032;</mo></mrow></msup>", "S prime"},
      {"<munder><mo foo=\"1\">&#x2211;</mo><mi>j</mi></munder><mi>x</mi>", "the sum over j of x"},
      {"<mrow><mo>(</mo><mfrac foo=\"1\" linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac><mo>)</mo></mrow>", "n choose k"},
      {"<merror><mtext>bad</mtext></merror>", "bad"},
      // A row of two elements is still a row.
      {"<msup><mi>x</mi><mrow><mn>2</mn><mi>k</mi></mrow></msup>", "x to the power 2 k end power"},
  };
  ExpectSpeech(cases);
}

// Decorations and marks are neither limits nor powers: an accent over a large operator, a prime
// on an empty base as a script, a dagger, a perpendicular and a sign, which under a limit is the
// side the variable comes from.
TEST_F(EnglishSpeechTest, MarksAreNotPowersAndAccentsAreNotLimits) {
  const EnglishSpeechCase cases[] = {
      {"<mover accent=\"true\"><mo>&#x2211;</mo><mo>^</mo></mover><mi>x</mi>", "the sum hat of x"},
      {"<mover><mo>&#x2211;</mo><mo>&#x2DC;</mo></mover><mi>x</mi>", "the sum tilde of x"},
      {"<mover accent=\"true\"><mo>&#x222B;</mo><mo>&#xAF;</mo></mover><mi>f</mi>", "the integral bar of f"},
      {"<mover><mo>&#x2211;</mo><mi>n</mi></mover><mi>x</mi>", "the sum to n of x"},
      // The decorated operator keeps its limits.
      {"<munder><mover accent=\"true\"><mo>&#x2211;</mo><mo>^</mo></mover><mi>i</mi></munder><mo>&#x2061;</mo><mi>x</mi>",
       "the sum hat over i of x"},
      {"<munderover><mover><mo>&#x2211;</mo><mo>^</mo></mover><mi>i</mi><mi>n</mi></munderover><mi>x</mi>",
       "the sum hat from i to n of x"},
      {"<msub><mover accent=\"true\"><mo>&#x222B;</mo><mo>&#x2DC;</mo></mover><mi>D</mi></msub><mi>f</mi>",
       "the integral tilde over D of f"},
      // An accent written as a script of munderover or munder decorates the operator as the
      // nested form does; the other script stays its limit.
      {"<munderover accent=\"true\"><mo>&#x2211;</mo><mi>i</mi><mo>^</mo></munderover><mi>x</mi>",
       "the sum hat over i of x"},
      {"<munderover><mo>&#x2211;</mo><mi>i</mi><mo>~</mo></munderover><mi>x</mi>", "the sum tilde over i of x"},
      {"<munderover><mo>&#x2211;</mo><mi>i</mi><mo>&#x2D9;</mo></munderover><mo>&#x2061;</mo><mi>x</mi>",
       "the sum dot over i of x"},
      {"<munderover accent=\"true\"><mo>&#x2211;</mo><mi>i</mi><mo>&#x2D8;</mo></munderover><mi>x</mi>",
       "the sum with breve above over i of x"},
      {"<munderover accent=\"true\"><mo>&#x2211;</mo><mrow/><mo>^</mo></munderover><mi>x</mi>", "the sum hat of x"},
      {"<munder accentunder=\"true\"><mo>&#x2211;</mo><mo>_</mo></munder><mi>x</mi>", "the sum underbar of x"},
      {"<munder><mo>&#x2211;</mo><mo>&#x23DF;</mo></munder><mi>x</mi>", "the sum with underbrace of x"},
      {"<munder><mo>&#x2211;</mo><mo>&#xFE38;</mo></munder><mi>x</mi>", "the sum with underbrace of x"},
      {"<munderover accentunder=\"true\"><mo>&#x2211;</mo><mo>_</mo><mi>n</mi></munderover><mi>x</mi>",
       "the sum underbar to n of x"},
      {"<mover><munder accentunder=\"true\"><mo>&#x2211;</mo><mo>_</mo></munder><mi>n</mi></mover><mi>x</mi>",
       "the sum underbar to n of x"},
      {"<msub><munder><mo>&#x222B;</mo><mo>~</mo></munder><mi>D</mi></msub><mi>f</mi>",
       "the integral under tilde over D of f"},
      {"<munderover accent=\"true\" accentunder=\"true\"><mo>&#x2211;</mo><mo>_</mo><mo>^</mo></munderover><mi>x</mi>",
       "the sum underbar hat of x"},
      {"<munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover><mi>x</mi>", "the sum from i to n of x"},
      {"<msup><mi>S</mi><msup><mi/><mo>&#x2032;</mo></msup></msup>", "S prime"},
      {"<msup><mi>S</mi><msup><mrow/><mo>&#x2033;</mo></msup></msup>", "S double prime"},
      {"<msup><mi>W</mi><mo>&#x22A5;</mo></msup>", "W perp"},
      {"<msup><mi>U</mi><mo>&#x2020;</mo></msup><mo>=</mo><msup><mi>U</mi><mrow><mo>&#x2020;</mo></mrow></msup>",
       "U dagger equals U dagger"},
      {"<msup><mn>0</mn><mo>+</mo></msup><mo>,</mo><msup><mn>0</mn><mo>&#x2212;</mo></msup>", "0 plus comma 0 minus"},
      {"<munder><mo>lim</mo><mrow><mi>x</mi><mo>&#x2192;</mo><msup><mn>0</mn><mo>+</mo></msup></mrow></munder>"
       "<mi>f</mi>",
       "the limit as x approaches 0 from above of f"},
      {"<munder><mi>lim</mi><mrow><mi>x</mi><mo>&#x2192;</mo><msup><mi>a</mi><mrow><mo>&#x2212;</mo></mrow></msup></mrow>"
       "</munder><mi>f</mi>",
       "the limit as x approaches a from below of f"},
      {"<msup><mi>x</mi><mrow><mo>+</mo><mn>1</mn></mrow></msup>", "x to the power plus 1 end power"},
  };
  ExpectSpeech(cases);
}

// The limit operators that converters write as one token of two words, with a blank or none
// between them, have their words and their limits as lim has.
TEST_F(EnglishSpeechTest, LimitOperatorsOfTwoWordsAreLimits) {
  const EnglishSpeechCase cases[] = {
      {"<munder><mo>lim sup</mo><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder>"
       "<msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n approaches infinity of a sub n"},
      {"<munder><mo>lim&#x2006;inf</mo><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder>"
       "<mo>&#x2061;</mo><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit inferior as n approaches infinity of a sub n"},
      {"<msub><mo>inj lim</mo><mi>i</mi></msub><msub><mi>A</mi><mi>i</mi></msub>", "the direct limit as i of A sub i"},
      {"<munder><mi>projlim</mi><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>",
       "the inverse limit as i of A sub i"},
      {"<mo>lim sup</mo><msub><mi>a</mi><mi>n</mi></msub>", "limit superior a sub n"},
      // Any blank parts the two words, the ideographic and the ogham space too.
      {"<munder><mo>lim&#x3000;sup</mo><mi>n</mi></munder><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n of a sub n"},
      {"<munder><mi>lim&#x1680;inf</mi><mi>n</mi></munder><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit inferior as n of a sub n"},
      {"<mi>limsup</mi><mo>+</mo><mi>lim inf</mi>", "limit superior plus limit inferior"},
      // Other names of their length are not limits.
      {"<mo>lim top</mo><mi>x</mi>", "lim top x"},
  };
  ExpectSpeech(cases);
}

// A pair of single bars around a part is an absolute value, heard with its extent unless it
// holds one token and no other absolute value holds it; bars around a table stay bars; U+2223
// pairs as the vertical line does; a closing bar may carry a script.
TEST_F(EnglishSpeechTest, AbsoluteValuesAreHeardWithTheirExtent) {
  const EnglishSpeechCase cases[] = {
      {"<mrow><mo>|</mo><mi>a</mi><mo>|</mo></mrow><mi>b</mi><mrow><mo>|</mo><mi>c</mi><mo>|</mo></mrow>",
       "the absolute value of a b the absolute value of c"},
      {"<mrow><mo>|</mo><mi>a</mi><mrow><mo>|</mo><mi>b</mi><mo>|</mo></mrow><mi>c</mi><mo>|</mo></mrow>",
       "the absolute value of a the absolute value of b end absolute value c end absolute value"},
      {"<mo>|</mo><mo>|</mo><mi>y</mi><msup><mo>|</mo><mrow><mo>|</mo><mi>z</mi><mo>|</mo></mrow></msup><mo>+</mo>"
       "<mn>1</mn><mo>|</mo>",
       "the absolute value of the absolute value of y end absolute value to the power the absolute value of z end "
       "absolute value end power plus 1 end absolute value"},
      {"<mo>|</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>|</mo><mo>&lt;</mo><mi>&#x3B4;</mi>",
       "the absolute value of x minus y end absolute value is less than delta"},
      {"<msup><mrow><mo>|</mo><mi>x</mi><mo>|</mo></mrow><mn>2</mn></msup>", "the absolute value of x end absolute value squared"},
      {"<mo>|</mo><mi>x</mi><msup><mo>|</mo><mn>2</mn></msup>", "the absolute value of x end absolute value squared"},
      {"<mo>&#x2225;</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><msup><mo>&#x2225;</mo><mn>2</mn></msup>",
       "the norm of x minus y end norm squared"},
      {"<mo>&#x2016;</mo><mi>v</mi><msub><mo>&#x2016;</mo><mn>1</mn></msub>", "the norm of v end norm sub 1"},
      {"<mo form=\"prefix\">&#x2223;</mo><mi>x</mi><mo form=\"postfix\">&#x2223;</mo>", "the absolute value of x"},
      {"<mrow><mo stretchy=\"true\" form=\"prefix\">&#x2223;</mo><mi>x</mi><mo>+</mo><mn>1</mn>"
       "<mo stretchy=\"true\" form=\"postfix\">&#x2223;</mo></mrow>",
       "the absolute value of x plus 1 end absolute value"},
      {"<mrow><mo stretchy=\"true\" form=\"prefix\">&#x2223;</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd>"
       "</mtr></mtable><mo stretchy=\"true\" form=\"postfix\">&#x2223;</mo></mrow>",
       "vertical bar the table row 1 column 1 a column 2 b end table vertical bar"},
      {"<mo>&#x2223;</mo><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable><mo>&#x2223;</mo>",
       "vertical bar the table row 1 column 1 a end table vertical bar"},
      // Invisible operators around the one token, as MathLive writes them, change nothing.
      {"<mi>&#x2223;</mi><mo>&#x2062;</mo><mi>A</mi><mo>&#x2062;</mo><mi>&#x2223;</mi>", "the absolute value of A"},
      {"<mi>&#x2223;</mi><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>b</mi><mo>&#x2062;</mo><mi>&#x2223;</mi>",
       "the absolute value of a b end absolute value"},
      // Bars that are no pair stay bars or relations.
      {"<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>", "a divides b"},
      {"<mi>P</mi><mo>(</mo><mi>A</mi><mo>|</mo><mi>B</mi><mo>)</mo>", "P open paren A vertical bar B close paren"},
      {"<mo>|</mo><mi>x</mi>", "vertical bar x"},
  };
  ExpectSpeech(cases);
}

// Each notation of an enclosure says its words, once; notations drawn differently say
// different words.
TEST_F(EnglishSpeechTest, EveryNotationOfAnEnclosureIsSaid) {
  const EnglishSpeechCase cases[] = {
      {"<menclose notation=\"roundedbox horizontalstrike\"><mi>y</mi></menclose>",
       "in a rounded box and struck through y end enclosure"},
      {"<menclose notation=\"box  circle top\"><mn>7</mn></menclose>",
       "boxed and circled and with a line above 7 end enclosure"},
      {"<menclose notation=\"updiagonalstrike downdiagonalstrike\"><mn>3</mn></menclose>", "crossed out 3 end enclosure"},
      {"<menclose notation=\"circle\"><mn>3</mn></menclose>", "circled 3 end enclosure"},
      {"<menclose><mn>3</mn></menclose>", "under a long division sign 3 end enclosure"},
      // A notation the engine does not know is passed over, as the drawing passes it over.
      {"<menclose notation=\"box foo\"><mi>x</mi></menclose>", "boxed x end enclosure"},
      {"<menclose notation=\"foo\"><mi>x</mi></menclose>", "x"},
      {"<menclose notation=\"updiagonalstrike,bogus downdiagonalstrike\"><mn>3</mn></menclose>",
       "crossed out 3 end enclosure"},
      {"<menclose notation=\"circle bogus top\"><mn>7</mn></menclose>", "circled and with a line above 7 end enclosure"},
      {"<menclose notation=\"updiagonalarrow\"><mi>v</mi></menclose>", "with an arrow v end enclosure"},
      {"<menclose notation=\"northeastarrow\"><mi>v</mi></menclose>", "with an arrow v end enclosure"},
      {"<menclose notation=\"phasorangle\"><mi>&#x3B8;</mi></menclose>", "with a phasor angle theta end enclosure"},
      // The two strikes differ.
      {"<menclose notation=\"verticalstrike\"><mi>y</mi></menclose>", "struck through vertically y end enclosure"},
      {"<menclose notation=\"horizontalstrike\"><mi>y</mi></menclose>", "struck through y end enclosure"},
      // The strikes of a cross say it once, wherever they stand in the list.
      {"<menclose notation=\"box updiagonalstrike downdiagonalstrike\"><mi>x</mi></menclose>",
       "boxed and crossed out x end enclosure"},
      {"<menclose notation=\"downdiagonalstrike updiagonalstrike\"><mi>x</mi></menclose>", "crossed out x end enclosure"},
      {"<menclose notation=\"updiagonalstrike circle downdiagonalstrike box\"><mi>x</mi></menclose>",
       "crossed out and circled and boxed x end enclosure"},
      // A notation named again, or by the other name of its arrow, draws nothing more.
      {"<menclose notation=\"box box\"><mi>x</mi></menclose>", "boxed x end enclosure"},
      {"<menclose notation=\"updiagonalarrow northeastarrow\"><mi>v</mi></menclose>", "with an arrow v end enclosure"},
      {"<menclose notation=\"updiagonalstrike updiagonalstrike\"><mn>3</mn></menclose>", "crossed out 3 end enclosure"},
      // Lines that make a sign say the lines, the sign its own words.
      {"<menclose notation=\"top right\"><mi>x</mi></menclose>",
       "with a line above and with a line at the right x end enclosure"},
      {"<menclose notation=\"actuarial\"><mi>x</mi></menclose>", "under an actuarial sign x end enclosure"},
      {"<menclose notation=\"left top\"><mi>x</mi></menclose>",
       "with a line at the left and with a line above x end enclosure"},
      {"<menclose notation=\"longdiv\"><mi>x</mi></menclose>", "under a long division sign x end enclosure"},
      {"<menclose notation=\"horizontalstrike verticalstrike\"><mi>y</mi></menclose>",
       "struck through and struck through vertically y end enclosure"},
  };
  ExpectSpeech(cases);
  // A list far longer than MathML's notations still says what is enclosed, each notation once.
  std::string notations;
  for (int i = 0; i < 3000; ++i) notations += " box circle";
  const std::string speech = SpeakMath("<menclose notation=\"" + notations + "\"><mi>x</mi></menclose>");
  EXPECT_EQ(speech, "boxed and circled x end enclosure ");
}

// A + or a minus as a superscript is no sum: "a super plus b" and "a plus b" differ, and the
// bare sign stays where nothing follows it that a sum would go on with, and under a limit.
TEST_F(EnglishSpeechTest, ASignAsAScriptIsNoSum) {
  const EnglishSpeechCase cases[] = {
      {"<msup><mi>a</mi><mo>+</mo></msup><mi>b</mi>", "a super plus b"},
      {"<mi>a</mi><mo>+</mo><mi>b</mi>", "a plus b"},
      {"<msup><mi>e</mi><mo>+</mo></msup><msup><mi>e</mi><mo>&#x2212;</mo></msup>", "e super plus e minus"},
      {"<msup><mi>a</mi><mrow><mo>-</mo></mrow></msup><mo>&#x2062;</mo><mi>b</mi>", "a super minus b"},
      {"<msup><mi>a</mi><mo>+</mo></msup><mo>(</mo><mi>b</mi><mo>)</mo>", "a super plus open paren b close paren"},
      {"<mrow><mi>x</mi><msup><mi>a</mi><mo>+</mo></msup></mrow><mi>b</mi>", "x a super plus b"},
      // At the end of the expression, of a part, before a relation, a separator or a closing fence.
      {"<mi>x</mi><mo>=</mo><msup><mi>a</mi><mo>+</mo></msup>", "x equals a plus"},
      {"<msup><mi>a</mi><mo>+</mo></msup><mo>=</mo><mn>1</mn>", "a plus equals 1"},
      {"<mo>(</mo><msup><mi>a</mi><mo>+</mo></msup><mo>)</mo>", "open paren a plus close paren"},
      {"<mfrac><msup><mi>a</mi><mo>+</mo></msup><mi>b</mi></mfrac>", "the fraction a plus over b end fraction"},
      {"<msup><mi>H</mi><mo>+</mo></msup><mo>,</mo><msup><mi>H</mi><mo>&#x2212;</mo></msup>", "H plus comma H minus"},
      {"<munder><mo>lim</mo><mrow><mi>x</mi><mo>&#x2192;</mo><msup><mn>0</mn><mo>+</mo></msup></mrow></munder><mi>f</mi>",
       "the limit as x approaches 0 from above of f"},
  };
  ExpectSpeech(cases);
}

// A script on an empty base that stands first, after an operator or after a number prefixes what
// follows, as the prescripts of mmultiscripts do; after an operand it is that operand's.
TEST_F(EnglishSpeechTest, AScriptOnAnEmptyBaseBeforeAPartIsAPrescript) {
  const EnglishSpeechCase cases[] = {
      {"<mi>x</mi><mo>=</mo><msup><mrow/><mn>3</mn></msup><mi>He</mi>", "x equals presuperscript 3 He"},
      {"<mi>x</mi><mo>=</mo><mmultiscripts><mi>He</mi><mprescripts/><none/><mn>3</mn></mmultiscripts>",
       "x equals presuperscript 3 He"},
      {"<mn>2</mn><msub><mi/><mn>1</mn></msub><mi>H</mi>", "2 presubscript 1 H"},
      {"<msubsup><mrow/><mn>92</mn><mn>235</mn></msubsup><mi>U</mi>", "presubscript 92 presuperscript 235 U"},
      {"<mo>(</mo><msup><mrow/><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup><mi>X</mi><mo>)</mo>",
       "open paren presuperscript n plus 1 end presuperscript X close paren"},
      {"<mi>x</mi><msup><mrow/><mn>2</mn></msup><mi>y</mi>", "x squared y"},
      {"<mo>(</mo><mi>a</mi><mo>)</mo><msup><mrow/><mn>2</mn></msup><mi>b</mi>", "open paren a close paren squared b"},
      {"<mi>x</mi><mo>=</mo><msup><mrow/><mn>3</mn></msup>", "x equals cubed"},
      // After an operator that stands for an operand, a large one or a postfix one the script is
      // the operator's, as after a closing fence.
      {"<mi>c</mi><msup><mi/><mn>2</mn></msup><mo>&#x2207;</mo><msup><mi/><mn>2</mn></msup><mi>u</mi>",
       "c squared del squared u"},
      {"<mo>&#x2202;</mo><msup><mi/><mn>2</mn></msup><mi>f</mi>", "partial squared f"},
      {"<mi>n</mi><mo>!</mo><msup><mi/><mn>2</mn></msup><mi>x</mi>", "n factorial squared x"},
      {"<mo>&#x2211;</mo><msup><mi/><mo>&#x2032;</mo></msup><mi>x</mi>", "sum prime x"},
      {"<mi>x</mi><mo>&#x2212;</mo><msup><mi/><mn>3</mn></msup><mi>He</mi>", "x minus presuperscript 3 He"},
      {"<msup><mi/><mn>14</mn></msup><mi>C</mi>", "presuperscript 14 C"},
      {"<mn>2</mn><msup><mi/><mn>14</mn></msup><mi>C</mi>", "2 presuperscript 14 C"},
      {"<mi>x</mi><mo>&#x2223;</mo><msup><mi/><mn>3</mn></msup><mi>He</mi>", "x divides presuperscript 3 He"},
  };
  ExpectSpeech(cases);
}

// A full stop is a decimal point only where digits follow, bare or as the start of an accent, a
// script or a row; a dot of an ellipsis or a range where others stand beside it; any other is a
// full stop, heard as a text's full stop is, on the word before it, in each form converters write
// it.
TEST_F(EnglishSpeechTest, AFullStopIsAPointOnlyBeforeDigits) {
  const EnglishSpeechCase cases[] = {
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mo>.</mo>", "t equals 4."},
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mtext>.</mtext>", "t equals 4."},
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mi>.</mi>", "t equals 4."},
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mi mathvariant=\"normal\">.</mi>", "t equals 4."},
      {"<mo>(</mo><mi>x</mi><mo>)</mo><mo>.</mo><mspace linebreak=\"newline\"/>", "open paren x close paren."},
      {"<mo>{</mo><mi>P</mi><mo>.</mo><mo>}</mo>", "open brace P. close brace"},
      {"<mi>x</mi><mo>.</mo><mi>y</mi>", "x. y"},
      // Digits follow: a decimal point.
      {"<mn>3</mn><mo>.</mo><mn>25</mn>", "3 point 2 5"},
      {"<mo>.</mo><mn>4</mn>", "point 4"},
      {"<mn>3.25</mn>", "3.25"},
      {"<mn>1.</mn>", "1."},
      // A digit with an accent or a script, or one that begins a row, as MathJax writes 0.\overline{3};
      // without a digit there, a stop.
      {"<mo>.</mo><mover><mn>4</mn><mo>&#x2015;</mo></mover>", "point 4 bar"},
      {"<mn>0.</mn><mover><mn>3</mn><mo accent=\"true\">&#x2015;</mo></mover>", "0 point 3 bar"},
      {"<mn>0</mn><mo>.</mo><mover><mn>3</mn><mo>&#x2015;</mo></mover>", "0 point 3 bar"},
      {"<mn>1.</mn><mrow><mover><mn>5</mn><mo stretchy=\"false\">&#xAF;</mo></mover></mrow>", "1 point 5 bar"},
      {"<mn>0</mn><mo>.</mo><msup><mn>3</mn><mn>2</mn></msup>", "0 point 3 squared"},
      {"<mn>2</mn><mo>.</mo><mrow><mn>5</mn><mi>x</mi></mrow>", "2 point 5 x"},
      {"<mn>0</mn><mover><mn>3</mn><mo>&#x2015;</mo></mover>", "0 3 bar"},
      {"<mn>0</mn><mo>.</mo><mover><mi>x</mi><mo>&#x2015;</mo></mover>", "0. x bar"},
      {"<mn>1.</mn><mover><mi>x</mi><mo>&#x2015;</mo></mover>", "1. x bar"},
      {"<mn>4</mn><mo>.</mo><msub><mi>x</mi><mn>1</mn></msub>", "4. x sub 1"},
      // Dots beside each other, the ellipsis's three included; a stop after them.
      {"<mn>1</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo>", "1 comma dot dot dot"},
      {"<mn>1</mn><mo>,</mo><mo>&#x2026;</mo>", "1 comma dot dot dot"},
      {"<mo>{</mo><mn>1</mn><mo>.</mo><mo>.</mo><mi>m</mi><mo>}</mo>", "open brace 1 dot dot m close brace"},
      {"<mn>1</mn><mo>.</mo><mo>.</mo><mn>5</mn>", "1 dot dot 5"},
      {"<mn>3.</mn><mo>.</mo><mi>N</mi>", "3 dot dot N"},
      {"<mn>3</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo><mo>.</mo>", "3 comma dot dot dot."},
      // A dot over a letter is its accent.
      {"<mover><mi>x</mi><mo>.</mo></mover>", "x dot"},
  };
  ExpectSpeech(cases);
}

// The periods of an abbreviation, each right after an upright letter with more of the formula
// after it, as \mathrm{s.t.} and \mathrm{i.e.} are written, are said as periods; a stop after
// an upright letter at the end, after an italic letter, a name or a styled letter stays a stop.
TEST_F(EnglishSpeechTest, AnAbbreviationsPeriodsAreNoStops) {
  const EnglishSpeechCase cases[] = {
      {"<mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi><mo>.</mo><mi>y</mi>"
       "<mo>&gt;</mo><mn>0</mn>",
       "s period t period y is greater than 0"},
      {"<mrow data-mjx-texclass=\"ORD\"><mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi>"
       "<mo>.</mo></mrow><mtext>&#xA0;</mtext><mi>x</mi>",
       "s period t period x"},
      {"<mi mathvariant=\"normal\">i</mi><mi mathvariant=\"normal\">.</mi><mi mathvariant=\"normal\">e</mi>"
       "<mi mathvariant=\"normal\">.</mi><mi>x</mi>",
       "i period e period x"},
      {"<mstyle mathvariant=\"normal\"><mi>i</mi><mo>.</mo><mi>e</mi><mo>.</mo></mstyle><mi>x</mi>",
       "i period e period x"},
      {"<mi>x</mi><mo>=</mo><mn>1</mn><mo>,</mo><mspace width=\"1em\"/><mi mathvariant=\"normal\">i</mi><mo>.</mo>"
       "<mi mathvariant=\"normal\">e</mi><mo>.</mo><mspace width=\"0.5em\"/><mi>y</mi>",
       "x equals 1 comma i period e period y"},
      // Stops.
      {"<mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi><mo>.</mo>", "s period t."},
      {"<mi>x</mi><mo>=</mo><mi mathvariant=\"normal\">e</mi><mo>.</mo>", "x equals e."},
      {"<mi>s</mi><mo>.</mo><mi>t</mi><mo>.</mo>", "s. t."},
      {"<mi>cf</mi><mo>.</mo><mi>x</mi>", "cf. x"},
      {"<mi mathvariant=\"bold\">v</mi><mo>.</mo><mi>x</mi>", "bold v. x"},
      // As KaTeX wraps every formula: its annotation is nothing after the stop.
      {"<semantics><mrow><mi>x</mi><mo>=</mo><mi mathvariant=\"normal\">e</mi><mo>.</mo></mrow>"
       "<annotation encoding=\"application/x-tex\">x=\\mathrm{e}.</annotation></semantics>",
       "x equals e."},
      {"<semantics><mrow><mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi><mo>.</mo>"
       "</mrow><annotation encoding=\"application/x-tex\">\\mathrm{s.t.}</annotation></semantics>",
       "s period t."},
  };
  ExpectSpeech(cases);
}

// The points of a token of several characters are read as tokens of one point each are.
TEST_F(EnglishSpeechTest, DotsInOneTokenAreReadAsOnePerToken) {
  const struct {
    const char* together;
    const char* apart;
    const char* speech;
  } cases[] = {
      {"<mi>x</mi><mo>...</mo>", "<mi>x</mi><mo>.</mo><mo>.</mo><mo>.</mo>", "x dot dot dot "},
      {"<mo>(</mo><mi>x</mi><mo>).</mo>", "<mo>(</mo><mi>x</mi><mo>)</mo><mo>.</mo>", "open paren x close paren. "},
      {"<mn>1</mn><mo>..</mo><mn>5</mn>", "<mn>1</mn><mo>.</mo><mo>.</mo><mn>5</mn>", "1 dot dot 5 "},
      {"<mn>1</mn><mo>,</mo><mo>....</mo>", "<mn>1</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo><mo>.</mo>",
       "1 comma dot dot dot. "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpeakMath(c.together), c.speech) << c.together;
    EXPECT_EQ(SpeakMath(c.apart), c.speech) << c.apart;
  }
}

// A whole number right before a fraction of two whole numbers is a mixed number, as school books
// write it, also with an invisible plus between; a times, seen or not, keeps a product.
TEST_F(EnglishSpeechTest, AWholeNumberBeforeAFractionOfNumbersIsAMixedNumber) {
  const EnglishSpeechCase cases[] = {
      {"<mn>1</mn><mfrac><mn>1</mn><mn>4</mn></mfrac>", "1 and 1 fourth"},
      {"<mn>2</mn><mo>&#x2064;</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>", "2 and 1 half"},
      {"<mn>3</mn><mfrac><mn>2</mn><mn>3</mn></mfrac>", "3 and 2 thirds"},
      {"<mn>1</mn><mfrac><mn>3</mn><mn>2</mn></mfrac>", "1 and 3 halves"},
      {"<mn>4</mn><mfrac><mn>7</mn><mn>10</mn></mfrac>", "4 and 7 tenths"},
      {"<mn>2</mn><mfrac><mn>5</mn><mn>32</mn></mfrac>", "2 and 5 over 32"},
      {"<mi>x</mi><mo>=</mo><mn>12</mn><mfrac><mn>1</mn><mn>8</mn></mfrac><mo>+</mo><mn>1</mn>",
       "x equals 12 and 1 eighth plus 1"},
      // Products and other fractions.
      {"<mn>1</mn><mo>&#xD7;</mo><mfrac><mn>1</mn><mn>4</mn></mfrac>", "1 times the fraction 1 over 4 end fraction"},
      {"<mn>1</mn><mo>&#x2062;</mo><mfrac><mn>1</mn><mn>4</mn></mfrac>", "1 the fraction 1 over 4 end fraction"},
      {"<mn>1</mn><mfrac><mi>a</mi><mn>4</mn></mfrac>", "1 the fraction a over 4 end fraction"},
      {"<mn>2.5</mn><mfrac><mn>1</mn><mn>4</mn></mfrac>", "2.5 the fraction 1 over 4 end fraction"},
      {"<mi>n</mi><mfrac><mn>1</mn><mn>4</mn></mfrac>", "n the fraction 1 over 4 end fraction"},
      {"<mfrac><mn>1</mn><mn>4</mn></mfrac>", "the fraction 1 over 4 end fraction"},
      {"<mn>2</mn><mo>(</mo><mfrac linethickness=\"0\"><mn>4</mn><mn>2</mn></mfrac><mo>)</mo>", "2 4 choose 2"},
  };
  ExpectSpeech(cases);
}

// A negative mixed number is one wherever its sign stands: in the number, in a row with it or
// before it; an invisible plus makes one of a fraction of letters too. A times, seen or not,
// keeps a product.
TEST_F(EnglishSpeechTest, AMixedNumberIsOneWhereverItsSignStands) {
  const EnglishSpeechCase cases[] = {
      {"<mn>&#x2212;1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "minus 1 and 1 half"},
      {"<mrow><mo>&#x2212;</mo><mn>1</mn></mrow><mfrac><mn>1</mn><mn>2</mn></mfrac>", "minus 1 and 1 half"},
      {"<mo>&#x2212;</mo><mn>1</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "minus 1 and 1 half"},
      {"<mn>-3</mn><mfrac><mn>2</mn><mn>3</mn></mfrac>", "minus 3 and 2 thirds"},
      {"<mi>x</mi><mo>=</mo><mrow><mo>-</mo><mn>2</mn></mrow><mo>&#x2064;</mo><mfrac><mn>5</mn><mn>32</mn></mfrac>",
       "x equals minus 2 and 5 over 32"},
      {"<mn>3</mn><mo>&#x2064;</mo><mfrac><mi>a</mi><mi>b</mi></mfrac>", "3 and a over b"},
      {"<mn>2</mn><mo>&#x2064;</mo><mfrac><mn>1</mn><mi>n</mi></mfrac>", "2 and 1 over n"},
      // Products, and a sign that is no number.
      {"<mrow><mo>&#x2212;</mo><mn>1</mn></mrow><mo>&#x2062;</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>",
       "minus 1 the fraction 1 over 2 end fraction"},
      {"<mn>&#x2212;1</mn><mo>&#xD7;</mo><mfrac><mn>1</mn><mn>2</mn></mfrac>",
       "minus 1 times the fraction 1 over 2 end fraction"},
      {"<mrow><mo>&#x2212;</mo><mi>x</mi></mrow><mfrac><mn>1</mn><mn>2</mn></mfrac>",
       "minus x the fraction 1 over 2 end fraction"},
      {"<mn>&#x2212;</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "minus the fraction 1 over 2 end fraction"},
      {"<mn>3</mn><mfrac><mi>a</mi><mi>b</mi></mfrac>", "3 the fraction a over b end fraction"},
      {"<mn>3</mn><mo>&#x2062;</mo><mfrac><mi>a</mi><mi>b</mi></mfrac>", "3 the fraction a over b end fraction"},
  };
  ExpectSpeech(cases);
}

// A superscript on an empty base, a slash and a subscript on an empty base are a slanted fraction
// written by hand: of whole numbers it is said as one, of anything else (a unit) as its parts. A
// space before a script on an empty base leaves it to what follows, as an isotope's; a degree
// sign or a star there marks what stands before it, with a space or without.
TEST_F(EnglishSpeechTest, ASlantedFractionWrittenByHandIsSaidAsOne) {
  const EnglishSpeechCase cases[] = {
      {"<msup><mrow/><mn>1</mn></msup><mo>/</mo><msub><mrow/><mn>5</mn></msub>", "1 fifth"},
      {"<mi>x</mi><mo>=</mo><msup><mi/><mn>3</mn></msup><mi>/</mi><msub><mi/><mn>4</mn></msub>", "x equals 3 fourths"},
      {"<msup><mrow/><mn>5</mn></msup><mo>&#x2044;</mo><msub><mrow/><mn>32</mn></msub>", "5 over 32"},
      {"<mn>4</mn><mspace width=\"0.167em\"/><msup><mrow/><mi>N</mi></msup><mo>/</mo><msub><mrow/><mi>m</mi></msub>",
       "4 superscript N slash subscript m"},
      {"<mn>4</mn><msup><mrow/><mi>N</mi></msup><mo>/</mo><msub><mrow/><mi>m</mi></msub>",
       "4 superscript N slash subscript m"},
      // An isotope stays one, after a space too, and a division with bases is one.
      {"<mn>2</mn><mspace width=\"0.167em\"/><msup><mrow/><mn>14</mn></msup><mi>C</mi>", "2 presuperscript 14 C"},
      {"<mn>2</mn><mtext>&#x2009;</mtext><msup><mrow/><mn>14</mn></msup><mi>C</mi>", "2 presuperscript 14 C"},
      {"<mi>x</mi><mspace width=\"0.167em\"/><msup><mrow/><mn>3</mn></msup><mi>He</mi>", "x presuperscript 3 He"},
      {"<msup><mrow/><mn>14</mn></msup><mi>C</mi><mo>/</mo><msub><mrow/><mn>6</mn></msub>",
       "presuperscript 14 C divided by sub 6"},
      {"<mi>x</mi><msup><mrow/><mn>2</mn></msup><mi>y</mi>", "x squared y"},
      {"<mn>5</mn><mspace width=\"0.167em\"/><msup><mrow/><mo>&#x2218;</mo></msup><mi mathvariant=\"normal\">C</mi>",
       "5 degrees C"},
      {"<mn>5</mn><msup><mrow/><mo>&#xB0;</mo></msup><mi mathvariant=\"normal\">C</mi>", "5 degrees C"},
      {"<mn>2</mn><mspace width=\"0.167em\"/><msup><mrow/><mo>*</mo></msup><mi>x</mi>", "2 star x"},
      {"<mn>1</mn><mo>/</mo><mn>5</mn>", "1 divided by 5"},
      {"<msup><mi>a</mi><mn>1</mn></msup><mo>/</mo><msub><mi>b</mi><mn>5</mn></msub>",
       "a to the power 1 end power divided by b sub 5"},
  };
  ExpectSpeech(cases);
}

// A table of one cell, as converters wrap a single numbered or aligned equation or one line of
// limits, says its cell, after the cell's label; between fences it is a matrix.
TEST_F(EnglishSpeechTest, ATableOfOneCellSaysItsCell) {
  const EnglishSpeechCase cases[] = {
      {"<mtable><mtr><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd></mtr></mtable>", "x equals 1"},
      {"<mtable displaystyle=\"true\"><mlabeledtr><mtd><mtext>(5.7)</mtext></mtd><mtd><mi>x</mi><mo>=</mo><mn>1</mn>"
       "</mtd></mlabeledtr></mtable>",
       "equation 5.7, x equals 1"},
      {"<mtable><mlabeledtr><mtd><mtext>*</mtext></mtd><mtd><mi>x</mi></mtd></mlabeledtr></mtable>", "equation *, x"},
      {"<mtable><mlabeledtr><mtd></mtd><mtd><mi>x</mi></mtd></mlabeledtr></mtable>", "x"},
      {"<munder><mo>&#x2211;</mo><mtable><mtr><mtd><mi>i</mi><mo>&lt;</mo><mi>n</mi></mtd></mtr></mtable></munder>"
       "<mi>x</mi>",
       "the sum over i is less than n of x"},
      // Tables of more cells, and one cell between fences.
      {"<mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>",
       "the table row 1 column 1 a row 2 column 1 b end table"},
      {"<mo>(</mo><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable><mo>)</mo>",
       "open paren the table row 1 column 1 a end table close paren"},
      {"<mfenced><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable></mfenced>",
       "open paren the table row 1 column 1 a end table close paren"},
  };
  ExpectSpeech(cases);
}

// A table of one row of more cells, as converters write a one-line aligned or numbered equation,
// says its cells in order, the empty ones silent, and its label first; of more rows, between
// fences or after an operator it is a table.
TEST_F(EnglishSpeechTest, ATableOfOneRowSaysItsCellsInOrder) {
  const EnglishSpeechCase cases[] = {
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable>", "a b"},
      // MathJax's one-row align, numbered and not.
      {"<mtable displaystyle=\"true\" columnalign=\"right left\"><mtr><mtd><mi>x</mi></mtd><mtd><mi></mi><mo>=</mo>"
       "<mn>1</mn></mtd></mtr></mtable>",
       "x equals 1"},
      {"<mtable><mlabeledtr><mtd><mtext>(1)</mtext></mtd><mtd><mi>x</mi></mtd><mtd><mi></mi><mo>=</mo><mn>1</mn></mtd>"
       "</mlabeledtr></mtable>",
       "equation 1, x equals 1"},
      {"<mtable><mlabeledtr><mtd></mtd><mtd><mi>x</mi></mtd><mtd><mo>=</mo><mn>1</mn></mtd></mlabeledtr></mtable>",
       "x equals 1"},
      // KaTeX's and Temml's: padding cells around the equation, the label last (or first), or
      // an empty cell where a style sheet counts.
      {"<mtable width=\"100%\"><mtr><mtd width=\"50%\"></mtd><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd>"
       "<mtd width=\"50%\"></mtd><mtd><mtext>(1.2)</mtext></mtd></mtr></mtable>",
       "equation 1.2, x equals 1"},
      {"<mtable><mtr><mtd><mtext>(3)</mtext></mtd><mtd></mtd><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd><mtd></mtd></mtr>"
       "</mtable>",
       "equation 3, x equals 1"},
      {"<mtable><mtr><mtd></mtd><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd><mtd></mtd><mtd></mtd></mtr></mtable>",
       "x equals 1"},
      {"<mtable><mtr><mtd><mi>x</mi></mtd><mtd><mtext>(1)</mtext></mtd></mtr></mtable>", "x (1)"},
      // Tables still.
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd><mtd><mi>d</mi></mtd>"
       "</mtr></mtable>",
       "the table row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table"},
      {"<mo>(</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr></mtable><mo>)</mo>",
       "open paren the table row 1 column 1 a column 2 b end table close paren"},
      {"<mi>f</mi><mo>=</mo><mo>{</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mi>x</mi><mo>&gt;</mo><mn>0</mn></mtd>"
       "</mtr></mtable>",
       "f equals open brace the table row 1 column 1 1 column 2 x is greater than 0 end table"},
  };
  ExpectSpeech(cases);
}

// A framed table with nothing in its cells is drawn as a box or a grid: of no row or one row
// (which would say only its cells) it is an empty table; of more rows it says its rows; without
// a frame it is invisible padding, and silent.
TEST_F(EnglishSpeechTest, AFramedEmptyTableIsSaid) {
  const EnglishSpeechCase cases[] = {
      {"<mtable frame=\"solid\"><mtr><mtd/></mtr></mtable>", "empty table"},
      {"<mtable frame=\"dashed\"><mtr><mtd/><mtd><mrow/></mtd></mtr></mtable>", "empty table"},
      {"<mtable frame=\"solid\"><mtr/></mtable>", "empty table"},
      {"<mtable frame=\"solid\"/>", "empty table"},
      {"<mtable frame=\"solid\"><mlabeledtr><mtd/><mtd/></mlabeledtr></mtable>", "empty table"},
      {"<mi>x</mi><mo>=</mo><mtable frame=\"solid\"><mtr><mtd/></mtr></mtable>", "x equals empty table"},
      {"<mo>(</mo><mtable frame=\"solid\"><mtr><mtd/></mtr></mtable><mo>)</mo>", "open paren empty table close paren"},
      {"<mtable frame=\"solid\"><mtr><mtd/></mtr><mtr><mtd/></mtr></mtable>",
       "the table row 1 column 1 row 2 column 1 end table"},
      {"<mtable frame=\"solid\"><mtr><mtd><mi>a</mi></mtd></mtr></mtable>", "a"},
      {"<mtable frame=\"none\"><mtr><mtd/></mtr></mtable><mi>x</mi>", "x"},
      {"<mtable><mtr><mtd/></mtr></mtable><mi>x</mi>", "x"},
  };
  ExpectSpeech(cases);
}

// A number in a style says it once, as a name does, in every form converters write it; a text of
// one letter says its style as an identifier does, a text of words reads plain.
TEST_F(EnglishSpeechTest, AStyledNumberSaysItsStyle) {
  const EnglishSpeechCase cases[] = {
      {"<mn mathvariant=\"bold\">0</mn><mo>+</mo><mi mathvariant=\"bold\">v</mi>", "bold 0 plus bold v"},
      {"<mn>0</mn><mo>+</mo><mi>v</mi>", "0 plus v"},
      {"<mn>&#x1D7CE;</mn>", "bold 0"},
      {"<mstyle mathvariant=\"bold\"><mn>0</mn></mstyle>", "bold 0"},
      {"<mn mathvariant=\"bold\">12.5</mn>", "bold 12.5"},
      {"<mn mathvariant=\"double-struck\">1</mn>", "double-struck 1"},
      {"<mn>&#x1D7D9;</mn>", "double-struck 1"},
      {"<mn mathvariant=\"script\">2</mn>", "script 2"},
      {"<mn mathvariant=\"fraktur\">3</mn>", "fraktur 3"},
      {"<mn mathvariant=\"normal\">3</mn>", "3"},
      {"<mtext mathvariant=\"bold\">v</mtext>", "bold v"},
      {"<mstyle mathvariant=\"bold\"><mtext>v</mtext></mstyle>", "bold v"},
      {"<mtext>&#x1D42F;</mtext>", "bold v"},
      {"<mtext>v</mtext>", "v"},
      {"<mtext mathvariant=\"bold\">vector</mtext>", "vector"},
  };
  ExpectSpeech(cases);
}

// The mathvariant of an mstyle styles the letters and numbers below it as it draws them; one
// that mrow or mpadded carries is not drawn, nor heard.
TEST_F(EnglishSpeechTest, AStylesMathvariantIsHeardAsItIsDrawn) {
  const EnglishSpeechCase cases[] = {
      {"<mstyle mathvariant=\"bold\"><mi>x</mi><mo>+</mo><mi>y</mi></mstyle>", "bold x plus bold y"},
      {"<mstyle mathvariant=\"double-struck\"><mi>R</mi></mstyle>", "double-struck R"},
      {"<mstyle mathvariant=\"double-struck\"><mrow><mi>R</mi></mrow></mstyle><mo>&#x2282;</mo><mi>C</mi>",
       "double-struck R is a subset of C"},
      {"<mstyle mathvariant=\"bold\"><mrow><mstyle mathvariant=\"fraktur\"><mi>g</mi></mstyle>"
       "<msub><mi>x</mi><mi mathvariant=\"normal\">i</mi></msub></mrow></mstyle>",
       "fraktur g bold x sub i"},
      {"<mstyle mathvariant=\"bold\"><mn>2</mn><mi>sin</mi><mi>x</mi></mstyle>", "bold 2 bold sine bold x"},
      {"<mrow mathvariant=\"bold\"><mi>x</mi><mo>+</mo><mi>y</mi></mrow>", "x plus y"},
      {"<mpadded mathvariant=\"double-struck\"><mi>R</mi></mpadded>", "R"},
  };
  ExpectSpeech(cases);
}

// lim with a bar or an arrow under or over it, as TeX's \varlimsup, \varliminf, \varinjlim and
// \varprojlim write it, is that limit operator, with its limit under it.
TEST_F(EnglishSpeechTest, LimitsOfTwoLevelsAreTheirOperators) {
  const EnglishSpeechCase cases[] = {
      {"<munder><munder><mi>lim</mi><mo>&#x2192;</mo></munder><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>",
       "the direct limit as i of A sub i"},
      {"<munder><munder><mo>lim</mo><mo>&#x2190;</mo></munder><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>",
       "the inverse limit as i of A sub i"},
      {"<munder><munder><mo>lim</mo><mo>_</mo></munder><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder>"
       "<mo>&#x2061;</mo><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit inferior as n approaches infinity of a sub n"},
      {"<munder><mover><mi>lim</mi><mo>&#xAF;</mo></mover><mi>n</mi></munder><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n of a sub n"},
      {"<msub><munder><mi>lim</mi><mo>&#x27F6;</mo></munder><mi>i</mi></msub><msub><mi>A</mi><mi>i</mi></msub>",
       "the direct limit as i of A sub i"},
      {"<munder><mi>lim</mi><mo>&#x2192;</mo></munder><msub><mi>A</mi><mi>i</mi></msub>", "direct limit A sub i"},
      {"<munder><mi>lim</mi><mi>i</mi></munder><msub><mi>A</mi><mi>i</mi></msub>", "the limit as i of A sub i"},
      {"<munder><mi>max</mi><mo>&#x2192;</mo></munder>", "maximum with right arrow below"},
      // MathJax draws the bars of \varlimsup and \varliminf with the horizontal bar, as it draws
      // \overline.
      {"<msub><mover><mo>lim</mo><mo>&#x2015;</mo></mover><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow>"
       "</msub><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n approaches infinity of a sub n"},
      {"<msub><munder><mo>lim</mo><mo>&#x2015;</mo></munder><mi>n</mi></msub><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit inferior as n of a sub n"},
      {"<mover><mi>x</mi><mo>&#x2015;</mo></mover><mo>+</mo><munder><mi>y</mi><mo>&#x2015;</mo></munder>",
       "x bar plus y underbar"},
  };
  ExpectSpeech(cases);
}

// Relations that ASCII spells with two characters say what their characters say.
// lim under a line, as Temml writes \varlimsup and \varliminf, is that limit as MathJax's form is;
// a bar alone as a text is a bar, and the micro sign as an identifier the letter mu.
TEST_F(EnglishSpeechTest, ConvertersSmallerFormsSayTheirWords) {
  const EnglishSpeechCase cases[] = {
      {"<munder><menclose notation=\"top\"><mtext>lim</mtext></menclose><mrow><mi>n</mi><mo>&#x2192;</mo>"
       "<mi>&#x221E;</mi></mrow></munder><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n approaches infinity of a sub n"},
      {"<munder><mover><mi>lim</mi><mo>&#xAF;</mo></mover><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow>"
       "</munder><msub><mi>a</mi><mi>n</mi></msub>",
       "the limit superior as n approaches infinity of a sub n"},
      {"<munder><menclose notation=\"bottom\"><mtext>lim</mtext></menclose><mi>n</mi></munder><mo>&#x2061;</mo>"
       "<msub><mi>a</mi><mi>n</mi></msub>",
       "the limit inferior as n of a sub n"},
      {"<menclose notation=\"top\"><mi>lim</mi></menclose><msub><mi>a</mi><mi>n</mi></msub>", "limit superior a sub n"},
      {"<menclose notation=\"top\"><mi>x</mi></menclose>", "with a line above x end enclosure"},
      {"<munder><menclose notation=\"box\"><mtext>lim</mtext></menclose><mi>n</mi></munder>",
       "boxed lim end enclosure with n below"},
      {"<mi>x</mi><mtext>|</mtext><mi>y</mi>", "x vertical bar y"},
      {"<mi>x</mi><mi>|</mi><mi>y</mi>", "x vertical bar y"},
      {"<mtext>|</mtext><mi>x</mi><mtext>|</mtext>", "the absolute value of x"},
      {"<mi>&#xB5;</mi><mo>=</mo><mn>0</mn>", "mu equals 0"},
      {"<mi>&#x3BC;</mi><mo>=</mo><mn>0</mn>", "mu equals 0"},
      {"<mn>5</mn><mtext>&#xB5;m</mtext>", "5 micro m"},
  };
  ExpectSpeech(cases);
}

TEST_F(EnglishSpeechTest, OperatorsSpelledInAsciiAreTheirCharacters) {
  const EnglishSpeechCase cases[] = {
      {"<mi>x</mi><mo>!=</mo><mi>y</mi>", "x is not equal to y"},
      {"<mi>x</mi><mo>!</mo><mo>=</mo><mi>y</mi>", "x factorial equals y"},
      {"<mi>x</mi><mo>&lt;=</mo><mi>y</mi><mo>&gt;=</mo><mi>z</mi>",
       "x is less than or equal to y is greater than or equal to z"},
      {"<mi>f</mi><mo>:</mo><mi>A</mi><mo>-&gt;</mo><mi>B</mi>", "f colon A right arrow B"},
      {"<mi>p</mi><mo>=&gt;</mo><mi>q</mi><mo>,</mo><mi>a</mi><mo>&lt;-</mo><mi>b</mi><mo>,</mo><mi>c</mi><mo>+-</mo>"
       "<mi>d</mi>",
       "p implies q comma a left arrow b comma c plus or minus d"},
      {"<munder><mo>lim</mo><mrow><mi>x</mi><mo>-&gt;</mo><mn>0</mn></mrow></munder><mi>f</mi>",
       "the limit as x approaches 0 of f"},
      {"<mo>:=</mo><mo>&lt;&gt;</mo>", "colon equals is less than is greater than"},
  };
  ExpectSpeech(cases);
}

// The marks after a subscript stay marks, and a prime or an arrow on a large operator decorates
// it; an arrow over a letter stays a vector.
TEST_F(EnglishSpeechTest, MarksAndDecorationsHaveTheirSmallWords) {
  const EnglishSpeechCase cases[] = {
      {"<msubsup><mi>U</mi><mi>i</mi><mo>&#x2020;</mo></msubsup>", "U sub i dagger"},
      {"<msubsup><mi>U</mi><mrow><mi>i</mi><mi>j</mi></mrow><mo>&#x2021;</mo></msubsup>", "U sub i j end sub double dagger"},
      {"<msubsup><mi>W</mi><mi>i</mi><mo>&#x22A5;</mo></msubsup>", "W sub i perp"},
      {"<msup><mi>W</mi><mo>&#x22A5;</mo></msup>", "W perp"},
      {"<mover><mo>&#x220F;</mo><mo>&#x2192;</mo></mover><mi>x</mi>", "the product with right arrow above of x"},
      {"<munderover><mo>&#x220F;</mo><mi>i</mi><mo>&#x2192;</mo></munderover><mi>x</mi>",
       "the product with right arrow above over i of x"},
      {"<mover><mi>v</mi><mo>&#x2192;</mo></mover>", "v vector"},
      {"<msup><mo>&#x2211;</mo><mo>&#x2032;</mo></msup><mi>x</mi>", "the sum prime of x"},
      {"<munder><msup><mo>&#x2211;</mo><mo>&#x2032;</mo></msup><mi>i</mi></munder><mi>x</mi>", "the sum prime over i of x"},
      {"<msubsup><mo>&#x2211;</mo><mi>i</mi><mo>&#x2032;</mo></msubsup><mi>x</mi>", "the sum prime over i of x"},
      {"<msup><mo>&#x222B;</mo><mo>&#x2033;</mo></msup><mi>f</mi>", "the integral double prime of f"},
      {"<msup><mi>f</mi><mo>&#x2032;</mo></msup><mi>x</mi>", "f prime x"},
  };
  ExpectSpeech(cases);
}

// An accent is one where the drawing makes it one: an accent attribute of false makes a limit
// of the dictionary's accent, on the element or on its operator.
TEST_F(EnglishSpeechTest, AccentsAreHeardWhereTheyAreDrawn) {
  const EnglishSpeechCase cases[] = {
      {"<mover><mo>&#x2211;</mo><mo>^</mo></mover><mi>x</mi>", "the sum hat of x"},
      {"<mover accent=\"false\"><mo>&#x2211;</mo><mo>^</mo></mover><mi>x</mi>", "the sum to caret of x"},
      {"<mover><mo>&#x2211;</mo><mo accent=\"false\">^</mo></mover><mi>x</mi>", "the sum to caret of x"},
      {"<munder accentunder=\"false\"><mo>&#x2211;</mo><mo>_</mo></munder><mi>x</mi>", "the sum over underscore of x"},
      {"<mover><mo>&#x2211;</mo><mo accent=\"true\">n</mo></mover><mi>x</mi>", "the sum with n above of x"},
  };
  ExpectSpeech(cases);
}

// Pandoc writes every fence as a stretchy prefix or postfix operator, and / and ! as mi: they
// say what the usual forms say.
TEST_F(EnglishSpeechTest, PandocsFormsSayTheUsualWords) {
  const EnglishSpeechCase cases[] = {
      {"<mi>f</mi><mo>&#x2061;</mo><mrow><mo stretchy=\"true\" form=\"prefix\">(</mo><mi>x</mi>"
       "<mo stretchy=\"true\" form=\"postfix\">)</mo></mrow>",
       "f of x"},
      {"<mrow><mo stretchy=\"true\" form=\"prefix\">(</mo><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac>"
       "<mo stretchy=\"true\" form=\"postfix\">)</mo></mrow>",
       "n choose k"},
      {"<mrow><mo stretchy=\"true\" form=\"prefix\">|</mo><mi>A</mi><mo stretchy=\"true\" form=\"postfix\">|</mo></mrow>",
       "the absolute value of A"},
      {"<mrow><mo stretchy=\"true\" form=\"prefix\">&#x2016;</mo><mi>x</mi><mo stretchy=\"true\" form=\"postfix\">&#x2016;"
       "</mo></mrow>",
       "the norm of x end norm"},
      {"<mi>a</mi><mi>/</mi><mi>b</mi><mo>=</mo><mi>a</mi><mo>/</mo><mi>b</mi>", "a divided by b equals a divided by b"},
      {"<mi>n</mi><mi>!</mi><mo>=</mo><mi>n</mi><mo>!</mo>", "n factorial equals n factorial"},
  };
  ExpectSpeech(cases);
}

TEST_F(EnglishSpeechTest, CorpusExpressionsAreAllSpoken) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  ASSERT_FALSE(lines.empty());
  int spoken = 0;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::string speech = Speak(line);
    EXPECT_EQ(speech.find("(no tree"), std::string::npos) << speech;
    EXPECT_EQ(speech.find("(failed pass"), std::string::npos) << speech;
    EXPECT_EQ(speech.find("(run error"), std::string::npos) << speech;
    EXPECT_NE(speech.find_first_not_of(' '), std::string::npos) << speech;
    ++spoken;
  }
  EXPECT_GT(spoken, 40);
}

/// The expected speech of each line of examples/corpus/expressions.txt, one line each, without
/// the final blank.
std::vector<std::string> ReadRecordedSpeech() {
  std::ifstream file(std::string(ULVO_SPEECH_TEST_DATA_DIR) + "/ExpressionsSpeech.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Every change to the speech of a corpus line shows as a changed line of ExpressionsSpeech.txt.
TEST_F(EnglishSpeechTest, CorpusExpressionsSayTheirRecordedSpeech) {
  const std::vector<std::string> lines = Ulvo::Test::ReadCorpusLines("expressions.txt");
  const std::vector<std::string> expected = ReadRecordedSpeech();
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("expressions.txt line " + std::to_string(i + 1) + ": " + lines[i]);
    EXPECT_EQ(Speak(lines[i]), expected[i] + " ");
  }
}

/// The words of `speech` contain `tokens` (blank-separated) in order, each as whole words.
testing::AssertionResult SpeaksInOrder(const std::string& speech, const std::string& tokens) {
  const std::string padded = " " + speech + " ";
  size_t at = 0;
  std::istringstream words(tokens);
  std::string token;
  while (words >> token) {
    const size_t found = padded.find(" " + token + " ", at);
    if (found == std::string::npos) return testing::AssertionFailure() << "\"" << token << "\" missing in order in: " << speech;
    at = found + token.size() + 1;
  }
  return testing::AssertionSuccess();
}

TEST_F(EnglishSpeechTest, EveryPresentationElementSpeaksItsTokensInOrder) {
  const EnglishSpeechCase cases[] = {
      {"<mi>a</mi><mn>1</mn><mo>+</mo><mtext>t</mtext><ms>s</ms><mspace width=\"1em\"/>", "a 1 plus t \"s\""},
      {"<mglyph alt=\"star\" src=\"s.png\"/>", "star"},
      {"<mrow><mi>a</mi><mi>b</mi></mrow>", "a b"},
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", "a b"},
      {"<msqrt><mi>a</mi><mi>b</mi></msqrt>", "a b"},
      {"<mroot><mi>a</mi><mi>b</mi></mroot>", "b a"},
      {"<mstyle mathcolor=\"red\"><mi>a</mi></mstyle><merror><mi>b</mi></merror><mpadded><mi>c</mi></mpadded>",
       "a b c"},
      {"<mfenced><mi>a</mi><mi>b</mi></mfenced>", "a comma b"},
      {"<menclose notation=\"box\"><mi>a</mi></menclose>", "boxed a"},
      {"<msub><mi>a</mi><mi>b</mi></msub><msup><mi>c</mi><mi>d</mi></msup>", "a b c d"},
      {"<msubsup><mi>a</mi><mi>b</mi><mi>c</mi></msubsup>", "a b c"},
      {"<munder><mi>a</mi><mi>b</mi></munder><mover><mi>c</mi><mi>d</mi></mover>", "a b c d"},
      {"<munderover><mi>a</mi><mi>b</mi><mi>c</mi></munderover>", "a b c"},
      // The scripts before the base are said before it.
      {"<mmultiscripts><mi>a</mi><mi>b</mi><mi>c</mi><mprescripts/><mi>d</mi><none/></mmultiscripts>", "d a b c"},
      {"<mtable><mlabeledtr><mtd><mi>l</mi></mtd><mtd><mi>a</mi></mtd></mlabeledtr><mtr><mtd><maligngroup/>"
       "<mi>b</mi><malignmark/></mtd></mtr></mtable>",
       "l a b"},
      {"<maction actiontype=\"toggle\"><mi>a</mi><mi>b</mi></maction>", "a"},
      {"<semantics><mi>a</mi><annotation encoding=\"TeX\">x</annotation></semantics>", "a"},
      {"<mstack><mn>12</mn><msgroup><msrow><mo>+</mo><mn>3</mn></msrow></msgroup><msline/>"
       "<mscarries><mscarry><mn>1</mn></mscarry></mscarries><mn>15</mn></mstack>",
       "12 plus 3 line 1 15"},
      {"<mlongdiv><mn>4</mn><mn>3</mn><mn>12</mn><mn>12</mn></mlongdiv>", "4 3 12 12"},
  };
  for (const EnglishSpeechCase& c : cases) {
    SCOPED_TRACE(c.mathml);
    EXPECT_TRUE(SpeaksInOrder(SpeakMath(c.mathml), c.speech));
  }
  // An invisible phantom keeps the space of its content and says nothing.
  EXPECT_EQ(SpeakMath("<mi>a</mi><mphantom><mi>b</mi></mphantom>"), "a ");
}

TEST_F(EnglishSpeechTest, AGlyphInATokenIsSaidAsAGlyphAlone) {
  for (const Ulvo::Test::SGlyphTokenCase& c : Ulvo::Test::GlyphTokenCases()) {
    SCOPED_TRACE(c.math);
    EXPECT_EQ(SpeakMath(c.math), c.speech + " ");
  }
}

TEST_F(EnglishSpeechTest, SwitchableChoicesFollowTheSettings) {
  CSpeechSettings settings;
  EXPECT_EQ(Speak("<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>", settings), "the fraction a over b end fraction ");
  settings.optionNames = {u"FractionShort"};
  EXPECT_EQ(Speak("<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>", settings), "a over b ");
  EXPECT_EQ(Speak("<math><mfrac><mi>a</mi><mrow><mi>b</mi><mi>c</mi></mrow></mfrac></math>", settings),
            "the fraction a over b c end fraction ")
      << "only single symbols take the short form";
}

}  // namespace
