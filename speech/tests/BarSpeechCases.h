// speech/tests/BarSpeechCases.h: expressions with vertical bars in pairs that mean different
// things and are spoken differently (bra-ket notation against an absolute value, nested against
// adjacent absolute values, a bar as a fence against one that divides). The same bars written
// otherwise, as identifiers, texts or an mfenced's fences, are converter forms
// (mathml/tests/ConverterFormCases.h). The plain speech tests (BarSpeechTest.cpp) and the markup
// tests (SpeechMarkupTest.cpp) read it.
#pragma once

namespace Ulvo::Test {

// Holds pairs of bar expressions as MathML fragments, each with the exact speech expected for it,
// so that a test can run both halves of a row and compare the texts. The halves resemble each
// other in their symbols but differ in how the bars pair, in what surrounds them or in the element
// that carries them. The table is inline constexpr, so the test files that include it share one
// definition. A new row needs all five strings: a trailing one left out would become a null
// pointer without a compile error.
struct SBarSpeechPair {
  // Names the contrast in the order of the fields, the first expression before "against" and the
  // second after it, so a failure message can be matched to its half.
  const char* what;
  // The reader has to add the math element itself. A fragment may hold several siblings side by
  // side, since bars and operands often stand in one row without an mrow around them.
  const char* first;  // inside <math>
  // Bars that pair are spoken as one construct, "the absolute value of" or "the norm of"; bars
  // that do not pair are spoken one by one, as "vertical bar" or as a relation such as "divides".
  const char* firstSpeech;
  // Can differ from the first in nothing but the element around the bar: U+2223 between x and C is
  // "vertical bar" in an mi and "divides" in an mo.
  const char* second;
  // Differs from firstSpeech in every row, so speech that treats both halves alike fails at least
  // one of the two comparisons.
  const char* secondSpeech;
};

// The closing words depend on content and context. A lone operand usually goes without them, as in
// "the absolute value of x", while y+1 between bars gets "end absolute value". A lone x gets them
// too when a subscript follows the bars or when its bars are nested in others; the norm row has
// "end norm" even for a single p. Position alone can decide the pairing: in the row of nested
// values against a sum, both halves have seven tokens with four bars, at places 1, 2, 4, 7 for the
// nested reading and 1, 3, 5, 7 for the sum.
inline constexpr SBarSpeechPair kBarSpeechPairs[] = {
    {"bra-ket notation against an absolute value",
     "<mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo>",
     "vertical bar psi right angle bracket left angle bracket psi vertical bar",
     "<mo>|</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>|</mo>",
     "the absolute value of left angle bracket psi right angle bracket end absolute value"},
    {"two bras against two absolute values",
     "<mo>&#x27E8;</mo><mi>a</mi><mo>|</mo><mo>+</mo><mo>&#x27E8;</mo><mi>b</mi><mo>|</mo>",
     "left angle bracket a vertical bar plus left angle bracket b vertical bar",
     "<mo>|</mo><mi>a</mi><mo>|</mo><mo>+</mo><mo>|</mo><mi>b</mi><mo>|</mo>",
     "the absolute value of a plus the absolute value of b"},
    {"two kets against an absolute value", "<mo>|</mo><mi>a</mi><mo>&#x27E9;</mo><mo>|</mo><mi>b</mi><mo>&#x27E9;</mo>",
     "vertical bar a right angle bracket vertical bar b right angle bracket", "<mo>|</mo><mi>a</mi><mo>|</mo><mi>b</mi>",
     "the absolute value of a b"},
    {"a sum of projectors as MathJax writes it against one of absolute values",
     "<munder><mo>&#x2211;</mo><mi>n</mi></munder><mrow><mo>|</mo></mrow><mi>n</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo>"
     "<mi>n</mi><mrow><mo>|</mo></mrow><mo>=</mo><mn>1</mn>",
     "the sum over n of vertical bar n right angle bracket left angle bracket n vertical bar equals 1",
     "<munder><mo>&#x2211;</mo><mi>n</mi></munder><mrow><mo>|</mo></mrow><mi>n</mi><mrow><mo>|</mo></mrow><mo>=</mo>"
     "<mn>1</mn>",
     "the sum over n of the absolute value of n equals 1"},
    {"adjacent against nested absolute values, each in a row of its own",
     "<mrow><mo>|</mo><mi>x</mi><mo>|</mo></mrow><mrow><mo>|</mo><mi>y</mi><mo>+</mo><mn>1</mn><mo>|</mo></mrow>",
     "the absolute value of x the absolute value of y plus 1 end absolute value",
     "<mrow><mo>|</mo><mi>x</mi><mrow><mo>|</mo><mi>y</mi><mo>|</mo></mrow><mo>+</mo><mn>1</mn><mo>|</mo></mrow>",
     "the absolute value of x the absolute value of y end absolute value plus 1 end absolute value"},
    {"nested absolute values in one row against a sum of two",
     "<mo>|</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mn>1</mn><mo>|</mo>",
     "the absolute value of the absolute value of x end absolute value plus 1 end absolute value",
     "<mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mo>|</mo><mn>1</mn><mo>|</mo>",
     "the absolute value of x plus the absolute value of 1"},
    {"U+2223 as MathJax's fences against one that divides", "<mo>&#x2223;</mo><mi>x</mi><mo>&#x2223;</mo>",
     "the absolute value of x", "<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>", "a divides b"},
    {"U+2223 in a conditional probability against fences in parentheses",
     "<mi>P</mi><mo>(</mo><mi>A</mi><mo>&#x2223;</mo><mi>B</mi><mo>)</mo>", "P open paren A divides B close paren",
     "<mi>P</mi><mo>(</mo><mo>&#x2223;</mo><mi>B</mi><mo>&#x2223;</mo><mo>)</mo>",
     "P open paren the absolute value of B close paren"},
    {"an mfenced's bars that pair against a bar and an angle bracket",
     "<mfenced open=\"|\" close=\"|\"><mi>x</mi></mfenced>", "the absolute value of x",
     "<mfenced open=\"|\" close=\"&#x27E9;\"><mi>x</mi></mfenced>", "vertical bar x right angle bracket"},
    {"a factorial inside against one outside", "<mo>|</mo><mi>x</mi><mo>!</mo><mo>|</mo>",
     "the absolute value of x factorial end absolute value", "<mo>|</mo><mi>x</mi><mo>|</mo><mo>!</mo>",
     "the absolute value of x factorial"},
    {"a script on an empty base after the bars against one inside",
     "<mo>|</mo><mi>x</mi><mo>|</mo><msub><mrow/><mi>p</mi></msub>", "the absolute value of x end absolute value sub p",
     "<mo>|</mo><msub><mi>x</mi><mi>p</mi></msub><mo>|</mo>", "the absolute value of x sub p end absolute value"},
    {"KaTeX's bars against its divides",
     "<mi mathvariant=\"normal\">&#x2223;</mi><mi>x</mi><mi mathvariant=\"normal\">&#x2223;</mi><mo>&#x2264;</mo>"
     "<mi>C</mi>",
     "the absolute value of x is less than or equal to C", "<mi>x</mi><mo>&#x2223;</mo><mi>C</mi>", "x divides C"},
    // A bar written as an identifier that pairs with nothing is the bar it looks like; only an
    // operator bar between operands divides.
    {"KaTeX's bar between operands against its divides", "<mi>x</mi><mi mathvariant=\"normal\">&#x2223;</mi><mi>C</mi>",
     "x vertical bar C", "<mi>x</mi><mo>&#x2223;</mo><mi>C</mi>", "x divides C"},
    {"KaTeX's ket against a divisor", "<mi mathvariant=\"normal\">&#x2223;</mi><mi>&#x3A8;</mi><mo>&#x27E9;</mo>",
     "vertical bar capital psi right angle bracket", "<mo>&#x2223;</mo><mi>&#x3A8;</mi>", "divides capital psi"},
    {"KaTeX's bra against a conditional probability",
     "<mo>&#x27E8;</mo><mi>&#x3C6;</mi><mi mathvariant=\"normal\">&#x2223;</mi>",
     "left angle bracket phi vertical bar",
     "<mi>P</mi><mo stretchy=\"false\">(</mo><mi>A</mi><mo>&#x2223;</mo><mi>B</mi><mo stretchy=\"false\">)</mo>",
     "P open paren A divides B close paren"},
    {"parallel bars as a norm against a relation", "<mo>&#x2225;</mo><mi>p</mi><mo>&#x2225;</mo>",
     "the norm of p end norm", "<mi>a</mi><mo>&#x2225;</mo><mi>b</mi>", "a is parallel to b"},
    {"light vertical bars as fences against one alone", "<mo>&#x2758;</mo><mi>x</mi><mo>&#x2758;</mo>",
     "the absolute value of x", "<mi>a</mi><mo>&#x2758;</mo><mi>b</mi>", "a light vertical bar b"},
};

}  // namespace Ulvo::Test
