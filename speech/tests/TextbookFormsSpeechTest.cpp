// Tests of forms that textbooks and their converters write and listeners misheard: numbers that
// begin with their point, hand-made slanted fractions, rows of several equations, blanks and rules
// of underscores, accented letters, overlined decimals, powers of whole rows, sentences, members
// and missing parts, minus signs written as en dashes, ellipses and dashes written with full stops
// and hyphens, cancelled digits and circled ones.

#include <gtest/gtest.h>

#include <string>

#include "speech/tests/ShippedRulesSupport.h"

namespace {

class TextbookFormsSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

using EnglishSpeechCase = Ulvo::Test::SEnglishSpeechCase;

// The point of a number that begins with it is said with the number's digits, never as a full
// stop on the word before it, in a number, after a sign, in a script and in a text.
TEST_F(TextbookFormsSpeechTest, ANumberThatBeginsWithItsPointKeepsIt) {
  const EnglishSpeechCase cases[] = {
      {"<mi>x</mi><mo>=</mo><mn>.5</mn>", "x equals point 5"},
      {"<mo>(</mo><mn>.5</mn><mo>,</mo><mn>.25</mn><mo>)</mo>", "open paren point 5 comma point 2 5 close paren"},
      {"<mo>&#x2212;</mo><mn>.5</mn>", "minus point 5"},
      {"<mi>x</mi><mo>=</mo><mn>&#x2212;.77</mn>", "x equals minus point 7 7"},
      {"<mi>x</mi><mo>=</mo><mtext>.5</mtext>", "x equals point 5"},
      {"<mi>r</mi><mo>=</mo><mtext>rate .5 per year</mtext>", "r equals rate point 5 per year"},
      {"<msub><mi>z</mi><mn>.05</mn></msub>", "z sub point 0 5"},
      {"<mi>0</mi><mi>.30</mi>", "0 point 3 0"},
      {"<mn>1</mn><mo>&#x2212;</mo><mtext>0</mtext><mtext>.25</mtext>", "1 minus 0 point 2 5"},
      // As the same number written with its point apart, and a point inside a number as written.
      {"<mi>x</mi><mo>=</mo><mo>.</mo><mn>5</mn>", "x equals point 5"},
      {"<mi>x</mi><mo>=</mo><mn>0.5</mn>", "x equals 0.5"},
      // A point that no digit follows is still a stop on the word before it.
      {"<mtext>Then .</mtext><mi>x</mi>", "Then. x"},
      {"<mn>2</mn><mtext>.)</mtext>", "2. )"},
      // Three are an ellipsis, no stop (below).
      {"<mn>2</mn><mo>,</mo><mtext>...</mtext>", "2 comma dot dot dot"},
      // A comma after a stop adds no mark: ".," is no word.
      {"<mi>v</mi><mtext>.</mtext><mtext>,</mtext>", "v."},
  };
  ExpectSpeech(cases);
}

// MathJax's hand-made fraction sets a negative space on each side of the slash: it is the bare
// form still, and a whole number before it makes a mixed number.
TEST_F(TextbookFormsSpeechTest, AHandMadeFractionIsOneWithSpacesBesideItsSlash) {
  const std::string spaced = "<msup><mrow/><mn>1</mn></msup><mspace width=\"-0.167em\"/><mo>/</mo>"
                             "<mspace width=\"-0.167em\"/><msub><mrow/><mn>5</mn></msub>";
  const std::string bare = "<msup><mrow/><mn>1</mn></msup><mo>/</mo><msub><mrow/><mn>5</mn></msub>";
  const std::string letters = "<msup><mrow/><mi>N</mi></msup><mo>/</mo><msub><mrow/><mi>m</mi></msub>";
  const std::string spacedLetters = "<msup><mrow/><mi>N</mi></msup><mspace width=\"-0.167em\"/><mo>/</mo>"
                                    "<mspace width=\"-0.167em\"/><msub><mrow/><mi>m</mi></msub>";
  const std::string cases[][2] = {
      {spaced, "1 fifth"},
      {bare, "1 fifth"},
      {"<msup><mrow/><mn>3</mn></msup><mspace width=\"-0.167em\"/><mo>/</mo><mspace width=\"-0.167em\"/>"
       "<msub><mrow/><mn>4</mn></msub>",
       "3 fourths"},
      {"<mn>2</mn>" + spaced, "2 and 1 fifth"},
      {"<mn>2</mn>" + bare, "2 and 1 fifth"},
      {"<mn>2</mn><mspace width=\"0.167em\"/>" + spaced, "2 and 1 fifth"},
      {"<mn>4</mn><mspace width=\"0.167em\"/>" + letters, "4 superscript N slash subscript m"},
      {"<mn>4</mn>" + letters, "4 superscript N slash subscript m"},
      {"<mn>4</mn><mspace width=\"0.167em\"/>" + spacedLetters, "4 superscript N slash subscript m"},
      // A product of a letter and the fraction is no mixed number.
      {"<mi>x</mi>" + spaced, "x 1 fifth"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpeakMath(c[0]), c[1] + " ") << c[0];
}

// A one-row table of several aligned equations keeps them apart; one equation aligned in cells,
// or a row of terms, runs on.
TEST_F(TextbookFormsSpeechTest, EquationsSideBySideInOneRowStayApart) {
  const EnglishSpeechCase cases[] = {
      {"<mtable><mtr><mtd><msub><mi>I</mi><mi>x</mi></msub></mtd><mtd><mi></mi><mo>=</mo><mn>3</mn></mtd>"
       "<mtd><msub><mi>I</mi><mi>y</mi></msub></mtd><mtd><mi></mi><mo>=</mo><mn>4</mn></mtd></mtr></mtable>",
       "I sub x equals 3, I sub y equals 4"},
      {"<mtable><mtr><mtd><mi>rank</mi></mtd><mtd><mrow><mi></mi><mo>=</mo><mn>4</mn></mrow></mtd>"
       "<mtd><mi>nullity</mi></mtd><mtd><mrow><mi></mi><mo>=</mo><mn>1</mn></mrow></mtd></mtr></mtable>",
       "rank equals 4, nullity equals 1"},
      {"<mtable><mtr><mtd><mi>a</mi><mo>=</mo><mn>1</mn></mtd><mtd><mi>b</mi><mo>=</mo><mn>2</mn></mtd></mtr>"
       "</mtable>",
       "a equals 1, b equals 2"},
      {"<mtable><mtr><mtd><mi>x</mi></mtd><mtd><mi></mi><mo>=</mo><mn>1</mn></mtd></mtr></mtable>", "x equals 1"},
      {"<mtable><mtr><mtd><mi>x</mi></mtd><mtd><mi></mi><mo>=</mo><mi>a</mi></mtd><mtd><mi></mi><mo>+</mo>"
       "<mi>b</mi></mtd></mtr></mtable>",
       "x equals a plus b"},
      {"<mtable><mtr><mtd><mi>x</mi></mtd><mtd><mi></mi><mo>=</mo><mi>a</mi></mtd><mtd><mi></mi><mo>=</mo>"
       "<mi>b</mi></mtd></mtr></mtable>",
       "x equals a equals b"},
      // A relation alone in its cell, and equations a comma parts already.
      {"<mtable><mtr><mtd><mi>x</mi></mtd><mtd><mo>=</mo></mtd><mtd><mi>a</mi></mtd></mtr></mtable>", "x equals a"},
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi></mi><mo>=</mo><mn>1</mn><mo>,</mo></mtd><mtd><mi>b</mi></mtd>"
       "<mtd><mi></mi><mo>=</mo><mn>2</mn></mtd></mtr></mtable>",
       "a equals 1 comma b equals 2"},
      {"<mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi></mi><mo>=</mo><mn>1</mn><mtext>,</mtext></mtd><mtd><mi>b</mi>"
       "</mtd><mtd><mi></mi><mo>=</mo><mn>2</mn></mtd></mtr></mtable>",
       "a equals 1, b equals 2"},
  };
  ExpectSpeech(cases);
}

// A run of underscores in a text is a blank to fill in; a rule of them under a base is its line
// below, once, as an underbar is.
TEST_F(TextbookFormsSpeechTest, UnderscoresAreABlankOrALine) {
  const EnglishSpeechCase cases[] = {
      {"<mo>&#x2212;</mo><mrow><mo>|</mo><mo>&#x2212;</mo><mn>2</mn><mo>|</mo></mrow><mtext>__</mtext>"
       "<mo>&#x2212;</mo><mn>2</mn>",
       "minus the absolute value of minus 2 end absolute value blank minus 2"},
      {"<mi>x</mi><mo>=</mo><mtext>______</mtext>", "x equals blank"},
      {"<mtext>Fill in: ____ and __.</mtext>", "Fill in: blank and blank."},
      {"<mn>&#x2212;2</mn><mfrac><mn>1</mn><mn>4</mn></mfrac><mo>___</mo><mn>&#x2212;2</mn>", "minus 2 and 1 fourth blank minus 2"},
      {"<munder><mi>X</mi><mo stretchy=\"true\">________</mo></munder>", "X underbar"},
      {"<munder><mi>X</mi><mo stretchy=\"true\">_</mo></munder>", "X underbar"},
      {"<munder><mi>X</mi><mo>&#xAF;&#xAF;</mo></munder>", "X underbar"},
      // Written one to a token, a run of them is one blank too, whichever tokens hold them.
      {"<mi mathvariant=\"normal\">_</mi><mi mathvariant=\"normal\">_</mi><mi mathvariant=\"normal\">_</mi>", "blank"},
      {"<mi>x</mi><mo>=</mo><mi>_</mi><mo>_</mo><mtext>_</mtext><mi>m</mi>", "x equals blank m"},
      {"<mtext>_</mtext><mtext>_</mtext><mo>+</mo><mi>_</mi><mi>_</mi>", "blank plus blank"},
      // One underscore in a text is the character.
      {"<mtext>a_b</mtext>", "a_b"},
  };
  ExpectSpeech(cases);
}

// An accented letter in a text stays in its word; one alone is its letter and its accent.
TEST_F(TextbookFormsSpeechTest, AccentedLettersAreLettersWithAccents) {
  const EnglishSpeechCase cases[] = {
      {"<mtext>prüfer</mtext>", "prüfer"},
      {"<mtext>Poincaré map</mtext>", "Poincaré map"},
      {"<mi>café</mi>", "café"},
      {"<mi>é</mi>", "e acute"},
      {"<mi>&#x131;</mi>", "dotless i"},
      {"<mi>Ü</mi>", "U diaeresis"},
      {"<mtext>é</mtext>", "e acute"},
      {"<mi>x</mi><mo>=</mo><mi>ç</mi>", "x equals c cedilla"},
      // A Latin letter of a name of its own says that name; other letters keep their names.
      {"<mi>ß</mi>", "sharp s"},
      {"<mtext>&#x3B1;β</mtext>", "alpha beta"},
  };
  ExpectSpeech(cases);
}

// Temml's overlined decimal is an enclosure with a line on top: it says what MathJax's accent
// form says.
TEST_F(TextbookFormsSpeechTest, OverlinedDecimalsSayTheirBar) {
  const EnglishSpeechCase cases[] = {
      {"<mn>5</mn><mi>.</mi><menclose notation=\"top\"><mn>4</mn></menclose>", "5 point 4 bar"},
      {"<mn>0.</mn><menclose notation=\"top\"><mn>3</mn></menclose>", "0 point 3 bar"},
      {"<mn>5</mn><mo>.</mo><menclose notation=\"top\"><mn>4</mn></menclose>", "5 point 4 bar"},
      {"<mn>5.</mn><mover><mn>4</mn><mo>&#x203E;</mo></mover>", "5 point 4 bar"},
      {"<menclose notation=\"top\"><mn>12</mn></menclose>", "12 bar"},
      // A line over anything else is an enclosure still.
      {"<menclose notation=\"top\"><mi>z</mi></menclose>", "with a line above z end enclosure"},
      {"<menclose notation=\"top\"><mi>a</mi><mi>b</mi></menclose>", "with a line above a b end enclosure"},
  };
  ExpectSpeech(cases);
}

// A power of a row of several parts says the row's extent; a fraction of numbers as a power is
// said as that number, never as a mixed number with its base.
TEST_F(TextbookFormsSpeechTest, APowerOfAWholeRowAndAFractionPower) {
  const EnglishSpeechCase cases[] = {
      {"<msup><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></msup>", "the quantity a plus b, squared"},
      {"<msup><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mi>n</mi></msup>",
       "the quantity a plus b, to the power n end power"},
      {"<msup><mrow><mo>&#x2212;</mo><mi>x</mi></mrow><mn>2</mn></msup>", "the quantity minus x, squared"},
      // Fences show the extent already, and a row of one part has none to show.
      {"<msup><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><mn>2</mn></msup>",
       "open paren a plus b close paren squared"},
      {"<msup><mrow><mi>x</mi></mrow><mn>2</mn></msup>", "x squared"},
      {"<msup><mrow><mn>0</mn><mo>.</mo><mn>015</mn></mrow><mn>2</mn></msup>", "0 point 0 1 5 squared"},
      {"<msup><mn>16</mn><mfrac><mn>3</mn><mn>2</mn></mfrac></msup>", "16 to the 3 halves power"},
      {"<msup><mi>x</mi><mfrac><mn>1</mn><mn>3</mn></mfrac></msup>", "x to the 1 third power"},
      {"<msup><mi>x</mi><mfrac><mn>2</mn><mn>3</mn></mfrac></msup>", "x to the 2 thirds power"},
      {"<msup><mn>8</mn><mfrac><mi>a</mi><mn>3</mn></mfrac></msup>",
       "8 to the power the fraction a over 3 end fraction end power"},
      // A mixed number beside it stays one.
      {"<mn>2</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "2 and 1 half"},
  };
  ExpectSpeech(cases);
}

// Textbook converters write characters for others a listener hears: each is heard as the one it
// stands for in the same place, by class.
TEST_F(TextbookFormsSpeechTest, CharactersWrittenForOthersAreHeardAsThoseOnes) {
  const EnglishSpeechCase minusSigns[] = {
      // An en dash is the minus sign in a number, before one and between operands, as U+2212 is.
      {"<mn>&#x2013;6</mn>", "minus 6"},
      {"<mo>(</mo><mn>&#x2013;6</mn><mo>,</mo><mtext>&#x2013;2</mtext><mo>)</mo>", "open paren minus 6 comma minus 2 close paren"},
      {"<mn>3</mn><mi>t</mi><mo>&#x2013;</mo><mn>1</mn>", "3 t minus 1"},
      {"<mo>&#x2013;</mo><mn>4</mn>", "minus 4"},
      {"<msup><mi>f</mi><mn>&#x2013;1</mn></msup>", "f to the power minus 1 end power"},
      {"<mn>&#x2013;2</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", "minus 2 and 1 half"},
      {"<mfrac><mtext>700&#xA0;&#x2013;&#xA0;514</mtext><mn>117</mn></mfrac>", "the fraction 700 minus 514 over 117 end fraction"},
      {"<mi>x</mi><mo>=</mo><mtext>factor of &#x2013;1</mtext>", "x equals factor of minus 1"},
      // In a text between two numbers it is a range, and between two letters a hyphen.
      {"<mtext>pages 1&#x2013;5</mtext>", "pages 1 to 5"},
      {"<mn>1</mn><mtext>&#x2013;</mtext><mn>5</mn>", "1 to 5"},
      {"<mtext>Cauchy&#x2013;Schwarz</mtext>", "Cauchy-Schwarz"},
      // Over or under a base it is the bar drawn there.
      {"<mn>0.81</mn><mover accent=\"true\"><mn>6</mn><mtext>&#x2013;</mtext></mover>", "0.81 6 bar"},
      {"<msub><mover accent=\"true\"><mi>X</mi><mo>&#x2013;</mo></mover><mn>1</mn></msub>", "X bar sub 1"},
      {"<munder accentunder=\"true\"><mtext>and</mtext><mtext>&#x2013;&#x2013;&#x2013;</mtext></munder>", "and underbar"},
  };
  const EnglishSpeechCase punctuation[] = {
      // Three full stops or more in a text, a number or a name are an ellipsis, as U+2026 is.
      {"<mn>0</mn><mo>,</mo><mn>1</mn><mo>,</mo><mtext>...</mtext><mo>,</mo><mi>n</mi>", "0 comma 1 comma dot dot dot comma n"},
      {"<mo>{</mo><mn>4</mn><mtext>,&#xA0;</mtext><mn>11</mn><mtext>,&#xA0;</mtext><mn>...</mn><mo>}</mo>",
       "open brace 4, 11, dot dot dot close brace"},
      {"<msqrt><mn>5</mn></msqrt><mo>=</mo><mtext>2.236067978.....</mtext>", "the square root of 5 end root equals 2.236067978 dot dot dot"},
      {"<mn>0.333...</mn>", "0.333 dot dot dot"},
      {"<mtext>rate .5 ... and more</mtext>", "rate point 5 dot dot dot and more"},
      {"<mn>1</mn><mo>,</mo><mo>&#x2026;</mo>", "1 comma dot dot dot"},
      {"<mn>1</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo>", "1 comma dot dot dot"},
      {"<mn>1</mn><mo>,</mo><mi mathvariant=\"normal\">.</mi><mi mathvariant=\"normal\">.</mi>"
       "<mi mathvariant=\"normal\">.</mi><mo>,</mo><mi>n</mi>",
       "1 comma dot dot dot comma n"},
      {"<mn>1</mn><mo>,</mo><mtext>.</mtext><mtext>.</mtext><mtext>.</mtext><mo>,</mo><mi>n</mi>", "1 comma dot dot dot comma n"},
      // Two stay two: the stop of an abbreviation, a number's point.
      {"<mtext>etc..</mtext>", "etc.."},
      {"<mi>x</mi><mtext>.</mtext><mtext>.</mtext>", "x.."},
      // TeX's dashes and ties that a converter left in a text: "--" is an en dash, "~~" a blank.
      {"<mn>1</mn><mtext>--</mtext><mn>1</mn>", "1 to 1"},
      {"<mtext>pages 3--7</mtext>", "pages 3 to 7"},
      {"<mi>a</mi><mtext> ~~ for some </mtext><mi>b</mi>", "a for some b"},
  };
  const EnglishSpeechCase overlays[] = {
      // A digit with a slash over it is crossed out, as the enclosure says; a name with one is a
      // negated relation, as an operator is.
      {"<mn>5&#x338;</mn><mo>&#xB7;</mo><mn>3</mn>", "crossed out 5 end enclosure dot 3"},
      {"<menclose notation=\"updiagonalstrike\"><mn>5</mn></menclose><mo>&#xB7;</mo><mn>3</mn>", "crossed out 5 end enclosure dot 3"},
      {"<mn>3&#x20E5;</mn>", "crossed out 3 end enclosure"},
      {"<msub><mi>a</mi><mn>2</mn></msub><mi>R&#x338;</mi><msub><mi>a</mi><mn>1</mn></msub>", "a sub 2 R negated a sub 1"},
      {"<mi>a</mi><mo>R&#x338;</mo><mi>b</mi>", "a R negated b"},
      // Enclosed digits and letters say their enclosure as an enclosure does.
      {"<mn>&#x2460;</mn>", "circled 1"},
      {"<mn>&#x2461;</mn>", "circled 2"},
      {"<mi>&#x2473;</mi>", "circled 20"},
      {"<mi>&#x24B6;</mi>", "circled A"},
      {"<menclose notation=\"circle\"><mn>1</mn></menclose>", "circled 1 end enclosure"},
  };
  ExpectSpeech(minusSigns);
  ExpectSpeech(punctuation);
  ExpectSpeech(overlays);
}

// Small forms: a stop that ends a sentence, a member's dot, a styled letter after a blank, Temml's
// equation label and a part the markup lacks.
TEST_F(TextbookFormsSpeechTest, SentencesMembersLabelsAndMissingParts) {
  const EnglishSpeechCase cases[] = {
      {"<mi mathvariant=\"normal\">N</mi><mo>.</mo><mtext> Then </mtext><mi>x</mi>", "N. Then x"},
      {"<mi mathvariant=\"normal\">s</mi><mo>.</mo><mi mathvariant=\"normal\">t</mi><mo>.</mo><mi>x</mi>",
       "s period t period x"},
      {"<mi>r</mi><mo>(</mo><mi>j</mi><mo>)</mo><mo>.</mo><mtext>key</mtext>", "r open paren j close paren dot key"},
      {"<mn>200.96</mn><mtext>sq</mtext><mo>.</mo><mtext>in</mtext>", "200.96 sq. in"},
      {"<mi>x</mi><mo>=</mo><mtext mathvariant=\"bold\">&#xA0;j</mtext>", "x equals bold j"},
      {"<mtable><mtr><mtd></mtd><mtd><mi>x</mi><mo>=</mo><mn>1</mn></mtd><mtd><mtext class=\"tml-tag\">(5.7)</mtext>"
       "</mtd></mtr></mtable>",
       "equation 5.7, x equals 1"},
      {"<msub><mn>2</mn></msub><msub><mi>F</mi><mn>1</mn></msub>", "2 sub missing part end sub F sub 1"},
      {"<mfrac><mn>2</mn></mfrac>", "the fraction 2 over missing part end fraction"},
  };
  ExpectSpeech(cases);
}

}  // namespace
