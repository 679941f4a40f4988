// mathml/tests/InvalidMathMLCases.h: MathML that converters and authors write invalid, which
// both programs must draw, speak and name alike: elements drawn with error marks, a stray
// invisible operator among the children of an element of a fixed child count, elements inside
// a token, markup typed as a token's whole text (and text that only looks like it), and a
// character that no font has. The document program's tests (ElementConversionTest.cpp) and the
// equation program's (OstrevelConversionTest.cpp) read it.
#pragma once

#include <string>
#include <vector>

namespace Ulvo::Test {

struct SInvalidMathMLCase {
  std::string what;
  std::string math;    // the math element as written
  std::string meant;   // valid MathML drawn and spoken the same; empty: no such form (error marks)
  std::vector<std::string> errors;  // each message, in order (IsMarkupAsText tells its label)
  int missingCharacters;            // "character not found in any font" messages
  std::string speech;               // the plain speech, without its final blank
};

/// Markup typed as a token's text is valid MathML: its message is a warning, never a
/// "MathML Validation Error", and the image has no error mark for it.
inline bool IsMarkupAsText(const std::string& message) {
  return message.rfind("Markup typed as the text of a token", 0) == 0;
}

inline std::vector<SInvalidMathMLCase> InvalidMathMLCases() {
  const std::string dropped = " node: an invisible operator among them is dropped";
  const std::string asRow = " node: read as a row in its place";
  const std::string spelled = "Markup typed as the text of a token: read as the empty element ";
  const std::string kept = "Markup typed as the text of a token: kept as text, as ";
  return {
      // A stray invisible operator, dropped where that leaves the count the element takes.
      {"MathLive's msub with a function application", "<math><msub><mi>f</mi><mo>&#x2061;</mo><mi>c</mi></msub></math>",
       "<math><msub><mi>f</mi><mi>c</mi></msub></math>", {"Too many children in <msub>" + dropped}, 0, "f sub c"},
      {"an msup with invisible times", "<math><msup><mi>f</mi><mo>&#x2062;</mo><mi>c</mi></msup></math>",
       "<math><msup><mi>f</mi><mi>c</mi></msup></math>", {"Too many children in <msup>" + dropped}, 0,
       "f to the power c end power"},
      {"an msubsup with an invisible separator",
       "<math><msubsup><mi>x</mi><mo>&#x2063;</mo><mi>i</mi><mn>2</mn></msubsup></math>",
       "<math><msubsup><mi>x</mi><mi>i</mi><mn>2</mn></msubsup></math>", {"Too many children in <msubsup>" + dropped}, 0,
       "x sub i squared"},
      {"an munderover with invisible plus",
       "<math><munderover><mo>&#x2211;</mo><mi>i</mi><mo>&#x2064;</mo><mi>n</mi></munderover></math>",
       "<math><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>",
       {"Too many children in <munderover>" + dropped}, 0, "the sum from i to n of"},
      {"an mover with a function application", "<math><mover><mi>x</mi><mo>&#x2061;</mo><mo>^</mo></mover></math>",
       "<math><mover><mi>x</mi><mo>^</mo></mover></math>", {"Too many children in <mover>" + dropped}, 0, "x hat"},
      {"an munder with a function application",
       "<math><munder><mi>lim</mi><mo>&#x2061;</mo><mi>n</mi></munder><mi>a</mi></math>",
       "<math><munder><mi>lim</mi><mi>n</mi></munder><mi>a</mi></math>", {"Too many children in <munder>" + dropped}, 0,
       "the limit as n of a"},
      {"an mfrac with invisible times", "<math><mfrac><mi>a</mi><mo>&#x2062;</mo><mi>b</mi></mfrac></math>",
       "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>", {"Too many children in <mfrac>" + dropped}, 0,
       "the fraction a over b end fraction"},
      {"an mroot with a function application", "<math><mroot><mi>x</mi><mo>&#x2061;</mo><mn>3</mn></mroot></math>",
       "<math><mroot><mi>x</mi><mn>3</mn></mroot></math>", {"Too many children in <mroot>" + dropped}, 0,
       "the cube root of x end root"},
      {"two invisible operators in an msub",
       "<math><msub><mi>f</mi><mo>&#x2061;</mo><mo>&#x2062;</mo><mi>c</mi></msub></math>",
       "<math><msub><mi>f</mi><mi>c</mi></msub></math>", {"Too many children in <msub>" + dropped}, 0, "f sub c"},
      // Too many children even without it: drawn with error marks, as any other fault.
      {"an msub of one child too many besides its invisible operator",
       "<math><msub><mi>f</mi><mo>&#x2061;</mo><mi>c</mi><mi>d</mi></msub></math>", "",
       {"Too many children in <msub> node"}, 0, "f sub"},
      {"an mfrac of one child", "<math><mfrac><mi>a</mi></mfrac></math>", "", {"Too few children in <mfrac> node"}, 0,
       "the fraction a over missing part end fraction"},
      {"an unknown element", "<math><mi>x</mi><blink>y</blink></math>", "", {"Unknown tag: <blink>"}, 0, "x"},
      // Elements inside a token: KaTeX's \varlimsup, and text beside an element.
      {"KaTeX's varlimsup",
       "<math><mi mathvariant=\"normal\"><mover accent=\"true\"><mrow><mi mathvariant=\"normal\">l</mi>"
       "<mi mathvariant=\"normal\">i</mi><mi mathvariant=\"normal\">m</mi></mrow><mo stretchy=\"true\">&#x203E;</mo>"
       "</mover></mi><mi>x</mi></math>",
       "<math><mover accent=\"true\"><mrow><mi mathvariant=\"normal\">l</mi><mi mathvariant=\"normal\">i</mi>"
       "<mi mathvariant=\"normal\">m</mi></mrow><mo stretchy=\"true\">&#x203E;</mo></mover><mi>x</mi></math>",
       {"Elements inside <mi>" + asRow}, 0, "limit bar x"},
      {"a token's text beside its element", "<math><mi>x<mn>1</mn></mi></math>", "<math><mi>x</mi><mn>1</mn></math>",
       {"Elements inside <mi>" + asRow}, 0, "x 1"},
      // Markup typed as text: MathJax's empty alignment fillers.
      {"an mi that spells an empty mi", "<math><mi>&lt;mi/&gt;</mi><mo>=</mo><mn>1</mn></math>",
       "<math><mi/><mo>=</mo><mn>1</mn></math>", {spelled + "<mi/> it spells"}, 0, "equals 1"},
      {"an mo that spells an empty fence",
       "<math><mi>x</mi><mo>&lt;mo data-mjx-texclass=\"CLOSE\" fence=\"true\" stretchy=\"true\"/&gt;</mo><mi>y</mi>"
       "</math>",
       "<math><mi>x</mi><mo fence=\"true\" stretchy=\"true\"/><mi>y</mi></math>", {spelled + "<mo/> it spells"}, 0,
       "x y"},
      {"text that spells another element", "<math><mi>x</mi><mtext> &lt;mspace width='1em'/&gt; </mtext><mi>y</mi></math>",
       "<math><mi>x</mi><mspace width='1em'/><mi>y</mi></math>", {spelled + "<mspace/> it spells"}, 0, "x y"},
      // One message for the element, however many tokens spell markup.
      {"tokens that spell elements, three times",
       "<math><mi>&lt;mi/&gt;</mi><mo>&lt;mo/&gt;</mo><mi>&lt;mi/&gt;</mi><mi>x</mi></math>",
       "<math><mi/><mo/><mi/><mi>x</mi></math>", {spelled + "<mi/> it spells (3 places)"}, 0, "x"},
      // The token's own attributes style what it spells, as they style elements inside it.
      {"a token with a background that spells a space",
       "<math><mi>x</mi><mtext mathbackground=\"#0000ff\">&lt;mspace width=\"5em\"/&gt;</mtext><mi>y</mi></math>",
       "<math><mi>x</mi><mstyle mathbackground=\"#0000ff\"><mspace width=\"5em\"/></mstyle><mi>y</mi></math>",
       {spelled + "<mspace/> it spells"}, 0, "x y"},
      // Text beside the children of an element that holds none is left out, and said.
      {"an mprescripts that spells itself",
       "<math><mmultiscripts><mi>F</mi><mprescripts>&lt;mprescripts/&gt;</mprescripts><none/><mo>&#xB0;</mo>"
       "</mmultiscripts></math>",
       "<math><mmultiscripts><mi>F</mi><mprescripts/><none/><mo>&#xB0;</mo></mmultiscripts></math>",
       {"Text inside <mprescripts> node, which holds no text: left out"}, 0, "presuperscript degrees F"},
      {"text in a row", "<math><mrow>a b<mi>x</mi></mrow></math>", "<math><mrow><mi>x</mi></mrow></math>",
       {"Text inside <mrow> node, which holds no text: left out"}, 0, "x"},
      // Markup an XML reader refuses, or reads as another vocabulary's, stays text.
      {"markup with an attribute written twice", "<math><mi>&lt;mi a='1' a='2'/&gt;</mi></math>", "",
       {kept + "the attribute 'a' is written twice"}, 0,
       "is less than m i a equals prime 1 prime a equals prime 2 prime divided by is greater than"},
      {"markup in another namespace", "<math><mi>&lt;mi xmlns='http://example.org/'/&gt;</mi></math>", "",
       {kept + "its namespace 'http://example.org/' is not MathML's"}, 0,
       "is less than mi xmlns='http://example.org/'/ is greater than"},
      // Text that is not one empty element stays as written.
      {"a less-than sign", "<math><mi>x</mi><mo>&lt;</mo><mi>y</mi></math>", "", {}, 0, "x is less than y"},
      {"an element left open", "<math><mi>&lt;mi&gt;</mi></math>", "", {}, 0,
       "is less than mi is greater than"},
      {"two elements", "<math><mtext>&lt;mi/&gt;&lt;mi/&gt;</mtext></math>", "", {}, 0,
       "is less than mi/ is greater than is less than mi/ is greater than"},
      {"a name of no MathML element", "<math><mtext>&lt;br/&gt;</mtext></math>", "", {}, 0,
       "is less than br/ is greater than"},
      // A character no font has is drawn as a mark, and said so.
      {"a character no font has", "<math><mi>x</mi><mo>+</mo><mi>&#xFDD0;</mi></math>", "", {}, 1,
       "x plus unknown character"},
  };
}

}  // namespace Ulvo::Test
