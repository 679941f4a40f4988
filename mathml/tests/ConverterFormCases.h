// mathml/tests/ConverterFormCases.h: the same formula as one converter writes it and as others
// write it, with the words both say and how alike the two are drawn: a function name and its
// application inside a script's base or a group of its own, an application with nothing to
// apply to, spaces and invisible characters, variation selectors, an operator and the overlay
// that negates it, an operator of several symbols, upright letters that spell a name, the
// modifier macron as a bar, a letter ended by an empty space, and bars written as identifiers,
// texts or an mfenced's fences.
// The speech tests (ConverterFormsSpeechTest.cpp, SpeechMarkupTest.cpp) and the image tests
// (DrawnConverterFormsTest.cpp) read it.
#pragma once

namespace Ulvo::Test {

enum class EConverterFormDrawn {
  kAlike,         // pixel for pixel
  kWithinAPixel,  // the elements painted red, green and blue stand, left to right, within a pixel
                  // of where the flat form sets them
  kOtherwise,     // the converter's own spaces or wrappers show
};

struct SConverterForm {
  const char* written;  // inside <math>, as a converter writes it
  const char* flat;     // as others write the same
  const char* speech;
  EConverterFormDrawn drawn;
};

inline constexpr SConverterForm kConverterForms[] = {
    // KaTeX's \log_2 n and \lim.
    {"<msub><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub><mi>n</mi>",
     "<msub><mi>log</mi><mn>2</mn></msub><mo>&#x2061;</mo><mi>n</mi>", "log sub 2 of n", EConverterFormDrawn::kAlike},
    {"<munder><mrow><mi>lim</mi><mo>&#x2061;</mo></mrow><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow>"
     "</munder><msub><mi>a</mi><mi>n</mi></msub>",
     "<munder><mi>lim</mi><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder><mo>&#x2061;</mo>"
     "<msub><mi>a</mi><mi>n</mi></msub>",
     "the limit as n approaches infinity of a sub n", EConverterFormDrawn::kAlike},
    {"<munder><mrow><mi>lim</mi><mo>&#x2061;</mo></mrow><mi>n</mi></munder><mi>a</mi>",
     "<munder><mi>lim</mi><mi>n</mi></munder><mo>&#x2061;</mo><mi>a</mi>", "the limit as n of a",
     EConverterFormDrawn::kAlike},
    {"<msup><mrow><mrow><mi>sin</mi></mrow><mrow><mo>&#x2061;</mo></mrow></mrow><mn>2</mn></msup><mi>x</mi>",
     "<msup><mi>sin</mi><mn>2</mn></msup><mo>&#x2061;</mo><mi>x</mi>", "sine squared of x",
     EConverterFormDrawn::kAlike},
    // \operatorname with nothing after it, or a relation.
    {"<mi>P</mi><mo>=</mo><mi>NP</mi><mo>&#x2061;</mo>", "<mi>P</mi><mo>=</mo><mi>NP</mi>", "P equals NP",
     EConverterFormDrawn::kAlike},
    // ... as KaTeX wraps it: its annotation is nothing to apply to.
    {"<mi>P</mi><mo>=</mo><semantics><mrow><mi mathvariant='normal'>NP</mi><mo>&#x2061;</mo></mrow>"
     "<annotation encoding='application/x-tex'>\\operatorname{NP}</annotation></semantics>",
     "<mi>P</mi><mo>=</mo><mi>NP</mi>", "P equals NP", EConverterFormDrawn::kAlike},
    {"<semantics><mrow><mi>P</mi><mo>=</mo><mrow><mi mathvariant='normal'>NP</mi><mo>&#x2061;</mo></mrow></mrow>"
     "<annotation encoding='application/x-tex'>P=\\operatorname{NP}</annotation></semantics>",
     "<mi>P</mi><mo>=</mo><mi>NP</mi>", "P equals NP", EConverterFormDrawn::kAlike},
    {"<mi mathvariant='normal'>seqs</mi><mo>&#x2061;</mo><mo>&#x2264;</mo><mn>6</mn>",
     "<mi>seqs</mi><mo>&#x2264;</mo><mn>6</mn>", "seqs is less than or equal to 6", EConverterFormDrawn::kAlike},
    {"<mi>seqs</mi><mo>&#x2061;</mo><mspace width='0.1667em'/><mo>&#x2264;</mo><mn>6</mn>",
     "<mi>seqs</mi><mo>&#x2264;</mo><mn>6</mn>", "seqs is less than or equal to 6", EConverterFormDrawn::kOtherwise},
    // ... or an operator or a closing fence.
    {"<mi>ZF</mi><mo>&#x2061;</mo><mo>+</mo>", "<mi>ZF</mi><mo>+</mo>", "ZF plus", EConverterFormDrawn::kOtherwise},
    {"<mi>ZF</mi><mo>&#x2061;</mo><mo>+</mo><mi>AC</mi><mo>&#x2061;</mo>", "<mi>ZF</mi><mo>+</mo><mi>AC</mi>",
     "ZF plus AC", EConverterFormDrawn::kOtherwise},
    {"<mo>(</mo><mi>AC</mi><mo>&#x2061;</mo><mo>)</mo>", "<mo>(</mo><mi>AC</mi><mo>)</mo>", "open paren AC close paren",
     EConverterFormDrawn::kAlike},
    // Temml's \sin\theta: applied at the end of a group whose argument follows the group.
    {"<mrow><mi>sin</mi><mo>&#x2061;</mo><mspace width='0.1667em'/></mrow><mi>&#x3B8;</mi>",
     "<mi>sin</mi><mo>&#x2061;</mo><mi>&#x3B8;</mi>", "sine of theta", EConverterFormDrawn::kAlike},
    {"<mrow><mi>ln</mi><mo>&#x2061;</mo></mrow><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
     "<mi>ln</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "natural log of x",
     EConverterFormDrawn::kAlike},
    {"<mi>f</mi><mo>&#x2061;</mo><mspace width='0.1667em'/><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
     "<mi>f</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "f of x",
     EConverterFormDrawn::kOtherwise},
    // \; as spaces of a given width, and the invisible characters.
    {"<mi>p</mi><mtext>&#x2005;</mtext><mo>&#x21D4;</mo><mtext>&#x200A;</mtext><mi>q</mi>",
     "<mi>p</mi><mo>&#x21D4;</mo><mi>q</mi>", "p if and only if q", EConverterFormDrawn::kOtherwise},
    {"<mi>p</mi><mtext>&#x200B;</mtext><mo>&#x21D4;</mo><mi>q</mi>", "<mi>p</mi><mo>&#x21D4;</mo><mi>q</mi>",
     "p if and only if q", EConverterFormDrawn::kAlike},
    // A variation selector after an operator changes neither its glyph nor its spacing.
    {"<mi>A</mi><mo>&#x2295;&#xFE0E;</mo><mi>B</mi>", "<mi>A</mi><mo>&#x2295;</mo><mi>B</mi>", "A circle plus B",
     EConverterFormDrawn::kAlike},
    {"<mi>A</mi><mo>&#x2295;&#xFE0F;</mo><mi>B</mi>", "<mi>A</mi><mo>&#x2295;</mo><mi>B</mi>", "A circle plus B",
     EConverterFormDrawn::kAlike},
    {"<mi>A</mi><mo>&#x2192;&#xFE0F;</mo><mi>B</mi>", "<mi>A</mi><mo>&#x2192;</mo><mi>B</mi>", "A right arrow B",
     EConverterFormDrawn::kAlike},
    // ... nor a bar's pairing, nor a set's braces and the bar that parts them.
    {"<mo>|&#xFE0E;</mo><mi>x</mi><mo>|&#xFE0E;</mo><mo>+</mo><mn>1</mn>",
     "<mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mn>1</mn>", "the absolute value of x plus 1", EConverterFormDrawn::kAlike},
    {"<mo>{</mo><mi>x</mi><mo>|&#xFE0E;</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}&#xFE0E;</mo>",
     "<mo>{</mo><mi>x</mi><mo>|</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>",
     "open brace x such that x is greater than 0 close brace", EConverterFormDrawn::kAlike},
    {"<mtext>if&#x2009;x</mtext>", "<mtext>if x</mtext>", "if x", EConverterFormDrawn::kOtherwise},
    // A text's own spaces at its ends: \text{ if } as MathJax 4, KaTeX and Temml write it.
    {"<mn>1</mn><mtext>&#xA0;if&#xA0;</mtext><mi>a</mi><mtext>&#x2005;and&#xA0;</mtext><mi>b</mi>",
     "<mn>1</mn><mtext>if</mtext><mi>a</mi><mtext>and</mtext><mi>b</mi>", "1 if a and b",
     EConverterFormDrawn::kOtherwise},
    // KaTeX's and Temml's \not\equiv: the operator and the overlay that negates it.
    {"<mi>a</mi><mo>&#x2261;&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2262;</mo><mn>0</mn>", "a is not identical to 0",
     EConverterFormDrawn::kAlike},
    {"<mi>a</mi><mo>&#x2261;</mo><mo>&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2262;</mo><mn>0</mn>",
     "a is not identical to 0", EConverterFormDrawn::kAlike},
    {"<mi>a</mi><mo>=&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2260;</mo><mn>0</mn>", "a is not equal to 0",
     EConverterFormDrawn::kAlike},
    {"<mi>a</mi><mo>&#x2208;&#x338;</mo><mi>B</mi>", "<mi>a</mi><mo>&#x2209;</mo><mi>B</mi>",
     "a is not an element of B",
     EConverterFormDrawn::kAlike},
    // An operator of several symbols, as word processors write := and ==, against its symbols
    // one by one: spaced as its first, a relation.
    {"<mi>a</mi><mo>:=</mo><mi>b</mi>", "<mi>a</mi><mo>:</mo><mo>=</mo><mi>b</mi>", "a colon equals b",
     EConverterFormDrawn::kAlike},
    {"<mi>a</mi><mo>==</mo><mi>b</mi>", "<mi>a</mi><mo>=</mo><mo>=</mo><mi>b</mi>", "a equals equals b",
     EConverterFormDrawn::kAlike},
    // KaTeX's \pmod and \bmod: upright letters that spell the name.
    {"<mo>(</mo><mrow><mi mathvariant='normal'>m</mi><mi mathvariant='normal'>o</mi><mi mathvariant='normal'>d</mi>"
     "</mrow><mspace width='0.3333em'/><mi>p</mi><mo>)</mo>",
     "<mo>(</mo><mi>mod</mi><mspace width='0.3333em'/><mi>p</mi><mo>)</mo>", "open paren mod p close paren",
     EConverterFormDrawn::kAlike},
    {"<mi>a</mi><mstyle mathvariant='normal'><mi>d</mi><mi>e</mi><mi>t</mi></mstyle><mi>A</mi>",
     "<mi>a</mi><mi>det</mi><mi>A</mi>", "a determinant A", EConverterFormDrawn::kAlike},
    // The modifier letter macron over a base.
    {"<mover><mi>V</mi><mo>&#x2C9;</mo></mover>", "<mover><mi>V</mi><mo>&#xAF;</mo></mover>", "V bar",
     EConverterFormDrawn::kAlike},
    {"<mover accent='true'><mi>V</mi><mo>&#x2C9;</mo></mover>",
     "<mover accent='true'><mi>V</mi><mo>&#xAF;</mo></mover>",
     "V bar", EConverterFormDrawn::kAlike},
    // Temml's \mathrm: a letter ended by an empty space.
    {"<msub><mi>Z</mi><mrow><mi mathvariant='normal'>m</mi><mspace></mspace></mrow></msub><mo>=</mo><mi>a</mi>",
     "<msub><mi>Z</mi><mi mathvariant='normal'>m</mi></msub><mo>=</mo><mi>a</mi>", "Z sub m equals a",
     EConverterFormDrawn::kOtherwise},
    // Bars as Temml writes them, as texts and as KaTeX writes them, against operators.
    {"<mi>|</mi><mi mathcolor='red'>A</mi><mi mathcolor='green'>|</mi><mo mathcolor='blue'>=</mo><mn>1</mn>",
     "<mo>|</mo><mi mathcolor='red'>A</mi><mo mathcolor='green'>|</mo><mo mathcolor='blue'>=</mo><mn>1</mn>",
     "the absolute value of A equals 1", EConverterFormDrawn::kWithinAPixel},
    {"<mtext>|</mtext><mi mathcolor='red'>A</mi><mtext mathcolor='green'>|</mtext>"
     "<mo mathcolor='blue'>=</mo><mn>1</mn>",
     "<mo>|</mo><mi mathcolor='red'>A</mi><mo mathcolor='green'>|</mo><mo mathcolor='blue'>=</mo><mn>1</mn>",
     "the absolute value of A equals 1", EConverterFormDrawn::kWithinAPixel},
    {"<mtext>|</mtext><mi mathcolor='red'>A</mi><mtext mathcolor='green'>|</mtext>"
     "<mo mathcolor='blue'>+</mo><mn>1</mn>",
     "<mo>|</mo><mi mathcolor='red'>A</mi><mo mathcolor='green'>|</mo><mo mathcolor='blue'>+</mo><mn>1</mn>",
     "the absolute value of A plus 1", EConverterFormDrawn::kWithinAPixel},
    {"<mi mathvariant='normal'>&#x2223;</mi><mi>A</mi><mi mathvariant='normal'>&#x2223;</mi><mo>=</mo><mn>1</mn>",
     "<mo>&#x2223;</mo><mi>A</mi><mo>&#x2223;</mo><mo>=</mo><mn>1</mn>", "the absolute value of A equals 1",
     EConverterFormDrawn::kAlike},
    {"<mfenced open='|' close='|'><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></mfenced>",
     "<mrow><mo>|</mo><mi>x</mi><mo>+</mo><mn>1</mn><mo>|</mo></mrow>",
     "the absolute value of x plus 1 end absolute value", EConverterFormDrawn::kAlike},
    // KaTeX's bars that pair with nothing, against texts: its kets and bras, a bar between
    // letters and a set-builder bar, and against its \mid there.
    {"<mi mathvariant='normal'>&#x2223;</mi><mi>&#x3C6;</mi><mo>&#x27E9;</mo>",
     "<mtext>&#x2223;</mtext><mi>&#x3C6;</mi><mo>&#x27E9;</mo>", "vertical bar phi right angle bracket",
     EConverterFormDrawn::kAlike},
    {"<mo>&#x27E8;</mo><mi>&#x3C6;</mi><mi mathvariant='normal'>&#x2223;</mi>",
     "<mo>&#x27E8;</mo><mi>&#x3C6;</mi><mtext>&#x2223;</mtext>", "left angle bracket phi vertical bar",
     EConverterFormDrawn::kAlike},
    {"<mi>x</mi><mi mathvariant='normal'>&#x2223;</mi><mi>C</mi>", "<mi>x</mi><mtext>&#x2223;</mtext><mi>C</mi>",
     "x vertical bar C", EConverterFormDrawn::kAlike},
    {"<mo>&#x27E8;</mo><mi>a</mi><mi mathvariant='normal'>&#x2223;</mi><mi>b</mi><mo>&#x27E9;</mo>",
     "<mo>&#x27E8;</mo><mi>a</mi><mtext>&#x2223;</mtext><mi>b</mi><mo>&#x27E9;</mo>",
     "left angle bracket a vertical bar b right angle bracket", EConverterFormDrawn::kAlike},
    {"<mo stretchy='false'>{</mo><mi>x</mi><mi mathvariant='normal'>&#x2223;</mi><mi>x</mi><mo>&gt;</mo><mn>0</mn>"
     "<mo stretchy='false'>}</mo>",
     "<mo stretchy='false'>{</mo><mi>x</mi><mo>&#x2223;</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn>"
     "<mo stretchy='false'>}</mo>",
     "open brace x such that x is greater than 0 close brace", EConverterFormDrawn::kOtherwise},
};

}  // namespace Ulvo::Test
