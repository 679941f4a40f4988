// Tests that the forms converters write for what others write otherwise say the same: a function
// name and its application inside a script's base or a group of its own, an application with
// nothing to apply to,
// spaces and invisible characters, an operator and the overlay that negates it, upright
// letters that spell a name, the modifier macron as a bar, and a letter ended by an empty space.

#include <gtest/gtest.h>

#include <string>

#include "speech/tests/ShippedRulesSupport.h"

namespace {

class ConverterFormsSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

TEST_F(ConverterFormsSpeechTest, EachFormSaysWhatTheFlatOneSays) {
  const struct {
    const char* written;  // as a converter writes it
    const char* flat;     // as others write the same
    const char* speech;
  } cases[] = {
      // KaTeX's \log_2 n and \lim.
      {"<msub><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub><mi>n</mi>",
       "<msub><mi>log</mi><mn>2</mn></msub><mo>&#x2061;</mo><mi>n</mi>", "log sub 2 of n"},
      {"<munder><mrow><mi>lim</mi><mo>&#x2061;</mo></mrow><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow>"
       "</munder><msub><mi>a</mi><mi>n</mi></msub>",
       "<munder><mi>lim</mi><mrow><mi>n</mi><mo>&#x2192;</mo><mi>&#x221E;</mi></mrow></munder><mo>&#x2061;</mo>"
       "<msub><mi>a</mi><mi>n</mi></msub>",
       "the limit as n approaches infinity of a sub n"},
      {"<msup><mrow><mrow><mi>sin</mi></mrow><mrow><mo>&#x2061;</mo></mrow></mrow><mn>2</mn></msup><mi>x</mi>",
       "<msup><mi>sin</mi><mn>2</mn></msup><mo>&#x2061;</mo><mi>x</mi>", "sine squared of x"},
      // \operatorname with nothing after it, or a relation.
      {"<mi>P</mi><mo>=</mo><mi>NP</mi><mo>&#x2061;</mo>", "<mi>P</mi><mo>=</mo><mi>NP</mi>", "P equals NP"},
      {"<mi mathvariant='normal'>seqs</mi><mo>&#x2061;</mo><mo>&#x2264;</mo><mn>6</mn>",
       "<mi>seqs</mi><mo>&#x2264;</mo><mn>6</mn>", "seqs is less than or equal to 6"},
      {"<mi>seqs</mi><mo>&#x2061;</mo><mspace width='0.1667em'/><mo>&#x2264;</mo><mn>6</mn>",
       "<mi>seqs</mi><mo>&#x2264;</mo><mn>6</mn>", "seqs is less than or equal to 6"},
      // ... or an operator or a closing fence.
      {"<mi>ZF</mi><mo>&#x2061;</mo><mo>+</mo>", "<mi>ZF</mi><mo>+</mo>", "ZF plus"},
      {"<mi>ZF</mi><mo>&#x2061;</mo><mo>+</mo><mi>AC</mi><mo>&#x2061;</mo>", "<mi>ZF</mi><mo>+</mo><mi>AC</mi>",
       "ZF plus AC"},
      {"<mo>(</mo><mi>AC</mi><mo>&#x2061;</mo><mo>)</mo>", "<mo>(</mo><mi>AC</mi><mo>)</mo>",
       "open paren AC close paren"},
      // Temml's \sin\theta: applied at the end of a group whose argument follows the group.
      {"<mrow><mi>sin</mi><mo>&#x2061;</mo><mspace width='0.1667em'/></mrow><mi>&#x3B8;</mi>",
       "<mi>sin</mi><mo>&#x2061;</mo><mi>&#x3B8;</mi>", "sine of theta"},
      {"<mrow><mi>ln</mi><mo>&#x2061;</mo></mrow><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
       "<mi>ln</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "natural log of x"},
      {"<mi>f</mi><mo>&#x2061;</mo><mspace width='0.1667em'/><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
       "<mi>f</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", "f of x"},
      // \; as spaces of a given width, and the invisible characters.
      {"<mi>p</mi><mtext>&#x2005;</mtext><mo>&#x21D4;</mo><mtext>&#x200A;</mtext><mi>q</mi>",
       "<mi>p</mi><mo>&#x21D4;</mo><mi>q</mi>", "p if and only if q"},
      {"<mi>p</mi><mtext>&#x200B;</mtext><mo>&#x21D4;</mo><mi>q</mi>", "<mi>p</mi><mo>&#x21D4;</mo><mi>q</mi>",
       "p if and only if q"},
      {"<mi>A</mi><mo>&#x2295;&#xFE0E;</mo><mi>B</mi>", "<mi>A</mi><mo>&#x2295;</mo><mi>B</mi>", "A circle plus B"},
      {"<mi>A</mi><mo>&#x2295;&#xFE0F;</mo><mi>B</mi>", "<mi>A</mi><mo>&#x2295;</mo><mi>B</mi>", "A circle plus B"},
      {"<mtext>if&#x2009;x</mtext>", "<mtext>if x</mtext>", "if x"},
      // A text's own spaces at its ends: \text{ if } as MathJax 4, KaTeX and Temml write it.
      {"<mn>1</mn><mtext>&#xA0;if&#xA0;</mtext><mi>a</mi><mtext>&#x2005;and&#xA0;</mtext><mi>b</mi>",
       "<mn>1</mn><mtext>if</mtext><mi>a</mi><mtext>and</mtext><mi>b</mi>", "1 if a and b"},
      // KaTeX's and Temml's \not\equiv: the operator and the overlay that negates it.
      {"<mi>a</mi><mo>&#x2261;&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2262;</mo><mn>0</mn>",
       "a is not identical to 0"},
      {"<mi>a</mi><mo>&#x2261;</mo><mo>&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2262;</mo><mn>0</mn>",
       "a is not identical to 0"},
      {"<mi>a</mi><mo>=&#x338;</mo><mn>0</mn>", "<mi>a</mi><mo>&#x2260;</mo><mn>0</mn>", "a is not equal to 0"},
      {"<mi>a</mi><mo>&#x2208;&#x338;</mo><mi>B</mi>", "<mi>a</mi><mo>&#x2209;</mo><mi>B</mi>",
       "a is not an element of B"},
      // KaTeX's \pmod and \bmod: upright letters that spell the name.
      {"<mo>(</mo><mrow><mi mathvariant='normal'>m</mi><mi mathvariant='normal'>o</mi><mi mathvariant='normal'>d</mi>"
       "</mrow><mspace width='0.3333em'/><mi>p</mi><mo>)</mo>",
       "<mo>(</mo><mi>mod</mi><mspace width='0.3333em'/><mi>p</mi><mo>)</mo>", "open paren mod p close paren"},
      {"<mi>a</mi><mstyle mathvariant='normal'><mi>d</mi><mi>e</mi><mi>t</mi></mstyle><mi>A</mi>",
       "<mi>a</mi><mi>det</mi><mi>A</mi>", "a determinant A"},
      // The modifier letter macron over a base.
      {"<mover><mi>V</mi><mo>&#x2C9;</mo></mover>", "<mover><mi>V</mi><mo>&#xAF;</mo></mover>", "V bar"},
      {"<mover accent='true'><mi>V</mi><mo>&#x2C9;</mo></mover>", "<mover accent='true'><mi>V</mi><mo>&#xAF;</mo></mover>",
       "V bar"},
      // Temml's \mathrm: a letter ended by an empty space.
      {"<msub><mi>Z</mi><mrow><mi mathvariant='normal'>m</mi><mspace></mspace></mrow></msub><mo>=</mo><mi>a</mi>",
       "<msub><mi>Z</mi><mi mathvariant='normal'>m</mi></msub><mo>=</mo><mi>a</mi>", "Z sub m equals a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpeakMath(c.written), std::string(c.speech) + " ") << c.written;
    EXPECT_EQ(SpeakMath(c.flat), std::string(c.speech) + " ") << c.flat;
  }
  // Italic letters are variables, and upright ones that spell no name, or more than one, letters.
  EXPECT_EQ(SpeakMath("<mi>m</mi><mi>o</mi><mi>d</mi>"), "m o d ");
  EXPECT_EQ(SpeakMath("<mi mathvariant='normal'>m</mi><mi mathvariant='normal'>o</mi><mi mathvariant='normal'>d</mi>"
                      "<mi mathvariant='normal'>e</mi>"),
            "m o d e ");
  EXPECT_EQ(SpeakMath("<mi mathvariant='normal'>m</mi><mi>o</mi><mi mathvariant='normal'>d</mi>"), "m o d ");
  // A negation without a character of its own says so.
  EXPECT_EQ(SpeakMath("<mi>a</mi><mo>&#x226A;&#x338;</mo><mn>0</mn>"), "a is much less than negated 0 ");
  // A name with its argument still applies to it, also to the minus sign of its argument.
  EXPECT_EQ(SpeakMath("<mi>rank</mi><mo>&#x2061;</mo><mi>A</mi><mo>=</mo><mi>n</mi>"), "rank of A equals n ");
  EXPECT_EQ(SpeakMath("<mi>sin</mi><mo>&#x2061;</mo><mo form='prefix'>&#x2212;</mo><mi>x</mi>"), "sine of minus x ");
  EXPECT_EQ(SpeakMath("<mi>sin</mi><mo>&#x2061;</mo><mo>&#x2212;</mo><mi>x</mi>"), "sine of minus x ");
}

}  // namespace
