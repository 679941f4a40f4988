// Tests of the spacing of real formulas in the PNG image at 24 pt and 96 dpi, measured on the ink
// of elements painted in their own colour: function names in rows of their own, symbol
// operators before a function application, an operator's side space inside nested rows, the
// factorial, and a full stop or question mark after its sentence.

#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnSpacingTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  /// The blank columns between the blue ink and the red ink after it.
  int BlueToRed(const std::string& body) {
    const ImageTestSupport::SPixels pixels = Draw(body);
    const SInkBox blue = Ink(pixels, EInk::kBlue);
    const SInkBox red = Ink(pixels, EInk::kRed);
    EXPECT_FALSE(blue.Empty() || red.Empty()) << body;
    return red.left - blue.right;
  }
  /// The form with its '%' replaced by the content.
  static std::string Fill(const char* form, const std::string& content) {
    const std::string text = form;
    const size_t at = text.find('%');
    return text.substr(0, at) + content + text.substr(at + 1);
  }
  /// Two elements side by side and the blank columns their inks may keep between them.
  struct SClearanceCase {
    const char* before;
    const char* after;
    int least, most;
  };
  /// The blank columns between the blue ink and the red ink after it, within the case's bounds.
  int ExpectClearance(const std::string& formula, const SClearanceCase& c) {
    const int clearance = InkClearance(Draw(formula), EInk::kBlue, EInk::kRed);
    EXPECT_GE(clearance, c.least) << formula;
    EXPECT_LE(clearance, c.most) << formula;
    return clearance;
  }
};

TEST_F(DrawnSpacingTest, AFunctionNameInRowsOfItsOwnIsSpacedAsInTheFlatForm) {
  // Blue before, the red function name, its argument; after an invisible times as converters
  // write products ("2tanh(x)", ")sin(x)", "A cos θ").
  const struct {
    const char* before;
    const char* name;
    const char* argument;
  } cases[] = {
      {"<mn mathcolor='blue'>2</mn>", "<mi mathcolor='red'>sin</mi>", "<mi>u</mi>"},
      {"<mn mathcolor='blue'>2</mn>", "<mi mathcolor='red'>tanh</mi>", "<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>"},
      {"<mrow><mo>(</mo><mi>a</mi><mo mathcolor='blue'>)</mo></mrow>", "<mi mathcolor='red'>sin</mi>",
       "<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>"},
      {"<mi mathcolor='blue'>A</mi>", "<msup><mi mathcolor='red'>cos</mi><mn>2</mn></msup>", "<mi>θ</mi>"},
  };
  for (const auto& c : cases) {
    const std::string before = std::string(c.before) + "<mo>⁢</mo>";
    const std::string application = std::string(c.name) + "<mo>⁡</mo>" + c.argument;
    const int flat = BlueToRed(before + application);
    EXPECT_GE(flat, BlueToRed(before + "<mi mathcolor='red'>x</mi>") + 4) << application;
    EXPECT_EQ(BlueToRed(before + "<mrow>" + application + "</mrow>"), flat) << application;
    EXPECT_EQ(BlueToRed(before + "<mrow><mrow><mrow>" + application + "</mrow><mo>+</mo><mn>1</mn></mrow></mrow>"),
              flat)
        << application;
  }
}

TEST_F(DrawnSpacingTest, ALetterKeepsItsItalicCorrectionBeforeAnInvisibleTimesAndNoTwoLettersTouch) {
  // The blue letter's ink, then the red one's: juxtaposed and across an invisible times alike,
  // the first leaning past its advance (V, f) keeps that lean clear, no two inks touch, and a
  // letter that leans no further than its advance (a) gets no more. Blank columns; MathJax
  // leaves 2, 5, 2, 5 and 2.
  const SClearanceCase cases[] = {
      {"<mi mathcolor='blue'>V</mi>", "<mi mathcolor='red'>W</mi>", 2, 4},
      {"<mi mathcolor='blue'>f</mi>", "<mi mathcolor='red'>x</mi>", 4, 7},
      {"<mi mathcolor='blue'>k</mi>", "<mi mathcolor='red'>π</mi>", 1, 3},
      {"<msub><mi>B</mi><mi mathcolor='blue'>n</mi></msub>", "<mi mathcolor='red'>A</mi>", 2, 5},
      {"<mi mathcolor='blue'>a</mi>", "<mi mathcolor='red'>b</mi>", 2, 3},
  };
  for (const auto& c : cases) {
    const std::string juxtaposed = std::string(c.before) + c.after;
    const std::string product = std::string(c.before) + "<mo>&#x2062;</mo>" + c.after;
    const int clearance = ExpectClearance(product, c);
    EXPECT_EQ(InkClearance(Draw(juxtaposed), EInk::kBlue, EInk::kRed), clearance) << juxtaposed;
  }
}

TEST_F(DrawnSpacingTest, ASlantedLetterLeaningLeftOfItsPlaceKeepsClearOfWhatStandsBeforeIt) {
  // The blue ink, then the red letter's, whose text face leans it left of its place (j, y, p, A)
  // or does not (x, a): a fence, an upright letter, a name, a bar or text before it. Blank
  // columns between the two inks.
  const SClearanceCase cases[] = {
      // A descender asks the parenthesis for its next size, whose side bearing is wider.
      {"<mo mathcolor='blue'>(</mo>", "<mi mathcolor='red'>j</mi>", 1, 3},
      {"<mo mathcolor='blue'>(</mo>", "<msub><mi mathcolor='red'>y</mi><mn>1</mn></msub>", 1, 4},
      {"<mo mathcolor='blue'>[</mo>", "<mrow><mi mathcolor='red'>p</mi><mo>→</mo><mi>q</mi></mrow>", 1, 2},
      {"<mi mathvariant='normal' mathcolor='blue'>d</mi>", "<mi mathcolor='red'>A</mi>", 1, 2},
      {"<mi mathcolor='blue'>rank</mi>", "<mi mathcolor='red'>A</mi>", 1, 2},
      {"<mo mathcolor='blue'>|</mo>", "<mi mathcolor='red'>j</mi>", 1, 2},
      {"<mn mathcolor='blue'>2</mn>", "<mi mathcolor='red'>A</mi>", 1, 2},
      // Nothing moves where the inks stand clear.
      {"<mo mathcolor='blue'>(</mo>", "<mi mathcolor='red'>x</mi>", 5, 5},
      {"<mi mathvariant='normal' mathcolor='blue'>d</mi>", "<mi mathcolor='red'>a</mi>", 2, 2},
      {"<mtext mathcolor='blue'>modulo a&#xA0;</mtext>", "<mi mathcolor='red'>p</mi>", 9, 9},
  };
  for (const auto& c : cases) ExpectClearance(std::string(c.before) + c.after, c);
}

TEST_F(DrawnSpacingTest, TheOperatorsOfAFractionsPartsInTextStyleAreSpacedAsInAScript) {
  // The blue letter to the red operator (and the blue operator to the red letter): the parts of
  // a fraction in text style stand in script style, as a subscript does, with no medium space
  // about a binary operator and no thick space about a relation; in display style they keep
  // the spaces of the formula's own row.
  const auto row = [](const char* op, bool blueOperator) {
    return std::string(blueOperator ? "<mi>j</mi><mo mathcolor='blue'>" : "<mi mathcolor='blue'>j</mi><mo mathcolor='red'>") +
           op + "</mo><mi" + (blueOperator ? " mathcolor='red'" : "") + ">n</mi>";
  };
  const char* const scripted = "<msub><mi>R</mi><mrow>%</mrow></msub>";
  const struct {
    const char* form;
    const char* reference;
  } cases[] = {
      {"<mfrac><mrow>%</mrow><mn>2</mn></mfrac>", scripted},
      {"<mfrac><mn>2</mn><mrow>%</mrow></mfrac>", scripted},
      {"<mstyle scriptlevel='1'>%</mstyle>", scripted},
      {"<mstyle displaystyle='true'><mfrac><mrow>%</mrow><mn>2</mn></mfrac></mstyle>", "%"},
      {"<msub><mi>R</mi><mstyle scriptlevel='0'>%</mstyle></msub>", "%"},
  };
  for (const char* op : {"+", "="}) {
    for (bool blueOperator : {false, true}) {
      const std::string content = row(op, blueOperator);
      for (const auto& c : cases) {
        EXPECT_EQ(BlueToRed(Fill(c.form, content)), BlueToRed(Fill(c.reference, content))) << Fill(c.form, content);
      }
    }
  }
}

TEST_F(DrawnSpacingTest, AMinusAFunctionIsAppliedToIsItsArgumentsSign) {
  // sin −x as converters write it: flat, with the argument in a row of its own, with the name's
  // script and with the name and its application in a script's base, and a letter applied. The
  // blue sign sets tight against its red operand, as at the start of a row.
  const char* const forms[] = {
      "<mi>sin</mi><mo>⁡</mo>%",
      "<mi>sin</mi><mo>⁡</mo><mrow>%</mrow>",
      "<msup><mi>sin</mi><mn>2</mn></msup><mo>⁡</mo>%",
      "<msup><mrow><mi>sin</mi><mo>⁡</mo></mrow><mn>2</mn></msup>%",
      "<mi>f</mi><mo>⁡</mo>%",
  };
  const std::string signed_ = "<mo mathcolor='blue'>−</mo><mi mathcolor='red'>x</mi>";
  const int sign = BlueToRed(signed_);
  for (const char* form : forms) EXPECT_EQ(BlueToRed(Fill(form, signed_)), sign) << Fill(form, signed_);
  // The blue name stands off the red sign as off an argument without one, flat as in a row.
  const int argument = BlueToRed("<mi mathcolor='blue'>sin</mi><mo>⁡</mo><mi mathcolor='red'>x</mi>");
  const int flat = BlueToRed("<mi mathcolor='blue'>sin</mi><mo>⁡</mo><mo mathcolor='red'>−</mo><mi>x</mi>");
  EXPECT_GE(flat, argument);
  EXPECT_EQ(BlueToRed("<mi mathcolor='blue'>sin</mi><mo>⁡</mo><mrow><mo mathcolor='red'>−</mo><mi>x</mi></mrow>"), flat);
  // An operator that begins no operand stays between two, spaced on both sides: ZF + AC.
  EXPECT_EQ(BlueToRed("<mi>ZF</mi><mo>⁡</mo><mo mathcolor='blue'>+</mo><mi mathcolor='red'>AC</mi>"),
            BlueToRed("<mi>ZF</mi><mo mathcolor='blue'>+</mo><mi mathcolor='red'>AC</mi>"));
  EXPECT_EQ(BlueToRed("<mi mathcolor='blue'>ZF</mi><mo>⁡</mo><mo mathcolor='red'>+</mo><mi>AC</mi>"),
            BlueToRed("<mi mathcolor='blue'>ZF</mi><mo mathcolor='red'>+</mo><mi>AC</mi>"));
}

TEST_F(DrawnSpacingTest, SymbolOperatorsBeforeAFunctionApplicationStayTight) {
  // ∂L, ∂_μ L and ∇²ψ as converters write them: the application adds no space.
  const struct {
    const char* op;
    const char* operand;
  } cases[] = {
      {"<mo mathcolor='blue'>∂</mo>", "<mi mathcolor='red'>L</mi>"},
      {"<msub><mo mathcolor='blue'>∂</mo><mi mathcolor='blue'>μ</mi></msub>", "<mi mathcolor='red'>L</mi>"},
      {"<msup><mo mathcolor='blue'>∇</mo><mn mathcolor='blue'>2</mn></msup>", "<mi mathcolor='red'>ψ</mi>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlueToRed(std::string(c.op) + "<mo>⁡</mo>" + c.operand), BlueToRed(std::string(c.op) + c.operand))
        << c.op;
  }
}

TEST_F(DrawnSpacingTest, AFunctionApplicationAfterWhatIsNoFunctionNameAddsNothing) {
  // A row of several items, a padded box and single letters (plane 0 and plane 1) before the
  // red operand, with an ordinary letter and a fenced argument after them.
  for (const char* before :
       {"<mrow><mi>a</mi><mi mathcolor='blue'>b</mi></mrow>", "<mpadded><mi mathcolor='blue'>d</mi></mpadded>",
        "<mpadded width='-1.7pt'><mi mathcolor='blue'>J</mi></mpadded>", "<mi mathcolor='blue'>d</mi>",
        "<mi mathcolor='blue'>\U0001D451</mi>", "<msub><mi mathcolor='blue'>J</mi><mi mathcolor='blue'>n</mi></msub>"}) {
    for (const char* after : {"<mi mathcolor='red'>c</mi>", "<mrow><mo mathcolor='red'>(</mo><mi>t</mi><mo>)</mo></mrow>"}) {
      EXPECT_EQ(BlueToRed(std::string(before) + "<mo>⁡</mo>" + after), BlueToRed(std::string(before) + after))
          << before << after;
    }
  }
}

TEST_F(DrawnSpacingTest, AnOperatorsSideSpaceIsCountedOnceWhateverRowsEncloseIt) {
  // The blue bracket with its own right space, in rows of several depths, before a red item
  // with and without a left space of its own: the larger space counts, once.
  const std::string bracket = "<mo>[</mo><mi>x</mi><mo mathcolor='blue' rspace='1em'>]</mo>";
  const char* const enclosings[][2] = {
      {"<mrow>", "</mrow>"},
      {"<mrow><mrow><mrow>", "</mrow></mrow></mrow>"},
      {"<mrow><mi>a</mi><mrow><mi>b</mi><mrow>", "</mrow></mrow></mrow>"},
  };
  for (const char* after :
       {"<mi mathcolor='red'>x</mi>", "<mo mathcolor='red' lspace='2em'>+</mo><mi>x</mi>",
        "<mo mathcolor='red' lspace='0.5em'>+</mo><mi>x</mi>"}) {
    const int flat = BlueToRed(bracket + after);
    for (const auto& enclosing : enclosings) {
      EXPECT_EQ(BlueToRed(enclosing[0] + bracket + enclosing[1] + after), flat) << enclosing[0] << after;
    }
  }
}

TEST_F(DrawnSpacingTest, AnInvisibleOperatorWithSideSpacesOfItsOwnIsASpaceThatWide) {
  // Between the blue letter and the red text, as a converter writes "E and F": an invisible
  // times, plus or function application with lspace or rspace, alone or in a row of its own,
  // leaves the gap a space of that width leaves.
  const std::string blue = "<mi mathcolor='blue'>E</mi>";
  const std::string red = "<mtext mathcolor='red'>and</mtext>";
  const int spaced = BlueToRed(blue + "<mspace width='0.28em'/>" + red);
  EXPECT_GE(spaced, BlueToRed(blue + red) + 8);
  for (const char* op : {"<mo rspace='0.28em'>&#x2062;</mo>", "<mo lspace='0.28em'>&#x2062;</mo>",
                         "<mo rspace='0.28em'>&#x2064;</mo>", "<mo lspace='0.28em'>&#x2061;</mo>",
                         "<mrow><mo rspace='0.28em'>&#x2062;</mo></mrow>"}) {
    EXPECT_NEAR(BlueToRed(blue + op + red), spaced, 1) << op;
  }
  EXPECT_NEAR(BlueToRed(blue + "<mo lspace='0.14em' rspace='0.14em'>&#x2062;</mo>" + red),
              BlueToRed(blue + "<mspace width='0.14em'/><mspace width='0.14em'/>" + red), 1);
}

TEST_F(DrawnSpacingTest, APrimeWrittenAsAnOperatorInARowIsNoSpacedOperator) {
  // "P′ ~ N", "B'" and "i's" as textbooks write them: the prime marks the letter before it, with
  // no more white on either side than its glyph keeps (MathJax leaves 1 or 2 px; a spaced
  // operator 9).
  for (const char* prime : {"'", "&#x2032;", "&#x2033;"}) {
    EXPECT_LE(BlueToRed(std::string("<mi mathcolor='blue'>i</mi><mo mathcolor='red'>") + prime + "</mo><mi>s</mi>"), 5)
        << prime;
    EXPECT_LE(BlueToRed(std::string("<mi>i</mi><mo mathcolor='blue'>") + prime + "</mo><mi mathcolor='red'>s</mi>"), 5)
        << prime;
    EXPECT_LE(BlueToRed(std::string("<mi mathcolor='blue'>f</mi><msup><mo mathcolor='red'>") + prime +
                        "</mo><mn>2</mn></msup><mi>x</mi>"),
              5)
        << prime;
  }
}

TEST_F(DrawnSpacingTest, AFactorialSetsTightAgainstItsOperand) {
  // Each case ends in the red sign; the reference draws it as an ordinary identifier.
  for (const char* operand : {"<mi mathcolor='blue'>n</mi>", "<mrow><mo>(</mo><mi>n</mi><mo mathcolor='blue'>)</mo></mrow>",
                              "<mi>n</mi><mo mathcolor='blue'>!</mo>"}) {
    EXPECT_EQ(BlueToRed(std::string(operand) + "<mo mathcolor='red'>!</mo>"),
              BlueToRed(std::string(operand) + "<mi mathcolor='red'>!</mi>"))
        << operand;
  }
  // What follows is spaced as after an ordinary letter.
  EXPECT_EQ(BlueToRed("<mi>n</mi><mo mathcolor='blue'>!</mo><mo mathcolor='red'>+</mo><mn>1</mn>"),
            BlueToRed("<mi>n</mi><mi mathcolor='blue'>!</mi><mo mathcolor='red'>+</mo><mn>1</mn>"));
}

TEST_F(DrawnSpacingTest, AFullStopOrQuestionMarkAfterItsSentenceSetsTightAsPunctuation) {
  // Each case ends in the red mark; the reference draws it as an ordinary identifier.
  for (const char* mark : {".", "?"}) {
    for (const char* operand : {"<mi>y</mi><mo>=</mo><mn mathcolor='blue'>2</mn>",
                                "<mrow><mo>(</mo><mi>x</mi><mo mathcolor='blue'>)</mo></mrow>",
                                "<msup><mi mathcolor='blue'>x</mi><mn>2</mn></msup>"}) {
      SCOPED_TRACE(std::string(operand) + mark);
      EXPECT_EQ(BlueToRed(std::string(operand) + "<mo mathcolor='red'>" + mark + "</mo>"),
                BlueToRed(std::string(operand) + "<mi mathcolor='red'>" + mark + "</mi>"));
    }
  }
  // A point between digits is no full stop: it keeps its operator's space.
  EXPECT_GT(BlueToRed("<mn mathcolor='blue'>2</mn><mo mathcolor='red'>.</mo><mn>5</mn>"),
            BlueToRed("<mn mathcolor='blue'>2</mn><mo mathcolor='red'>.</mo>"));
}

TEST_F(DrawnSpacingTest, BarsThatPairAsFencesAreSpacedAsFencesAndAnInfixBarAsLittleAsARelation) {
  // The bars about p against parentheses, after and before an ordinary (the glyphs' side
  // bearings differ by a pixel).
  const auto fenced = [&](const char* open, const char* close, bool before) {
    const std::string row = std::string("<mrow><mo") + (before ? "" : " mathcolor='red'") + ">" + open +
                            "</mo><mi>p</mi><mo" + (before ? " mathcolor='blue'" : "") + ">" + close + "</mo></mrow>";
    return before ? BlueToRed(row + "<mo>⁢</mo><mi mathcolor='red'>c</mi>")
                  : BlueToRed("<mi mathcolor='blue'>a</mi><mo>⁢</mo>" + row);
  };
  for (bool before : {true, false}) {
    EXPECT_NEAR(fenced("|", "|", before), fenced("(", ")", before), 1) << before;
  }
  // An infix bar: the blank columns on either side, at most the thick space of 9 px.
  const char* const infix[] = {
      "<mo>⟨</mo><mi mathcolor='blue'>ψ</mi><mo mathcolor='red'>|</mo><mi>H</mi><mo>|</mo><mi>ψ</mi><mo>⟩</mo>",
      "<mo>⟨</mo><mi>ψ</mi><mo mathcolor='blue'>|</mo><mi mathcolor='red'>H</mi><mo>|</mo><mi>ψ</mi><mo>⟩</mo>",
      "<mrow><mo>(</mo><mi mathcolor='blue'>z</mi><mo mathcolor='red'>|</mo><mi>τ</mi><mo>)</mo></mrow>",
      "<mrow><mo>(</mo><mn>0</mn><mo mathcolor='blue'>|</mo><mrow><mn mathcolor='red'>2</mn><mo>⁢</mo><mi>τ</mi></mrow>"
      "<mo>)</mo></mrow>",
  };
  for (const char* formula : infix) {
    const int gap = BlueToRed(formula);
    EXPECT_LE(gap, 9) << formula;
    EXPECT_GE(gap, 4) << formula;
  }
}

TEST_F(DrawnSpacingTest, OnlyABarWrittenAsAnOperatorBetweenOperandsIsSpacedAsDivides) {
  // KaTeX's bar between letters, blue before red, is the bar it looks like (set as the same bar
  // written as text: mathml/tests/ConverterFormCases.h); the operator there is the relation.
  const int identifier =
      BlueToRed("<mi mathcolor='blue'>x</mi><mi mathvariant='normal' mathcolor='red'>∣</mi><mi>C</mi>");
  const int divides = BlueToRed("<mi mathcolor='blue'>x</mi><mo mathcolor='red'>∣</mo><mi>C</mi>");
  EXPECT_GE(divides, identifier + 6);
}

TEST_F(DrawnSpacingTest, AOneCharacterTextIsSetAsTextNotAsAnOperator) {
  // The red text between two numbers, against the same text made longer by a zero-width space,
  // which has always been set as text.
  for (const char* text : {"-", "=", "+", "(", "|", "a"}) {
    const auto gaps = [&](const char* tail) {
      const std::string mtext = std::string(">") + text + tail + "</mtext>";
      return std::pair<int, int>{BlueToRed("<mn mathcolor='blue'>1</mn><mtext mathcolor='red'" + mtext + "<mn>1</mn>"),
                                 BlueToRed("<mn>1</mn><mtext mathcolor='blue'" + mtext + "<mn mathcolor='red'>1</mn>")};
    };
    EXPECT_EQ(gaps(""), gaps("\u200B")) << text;
  }
}

TEST_F(DrawnSpacingTest, AnMpaddedKeepsTheOverhangOfItsLetterAndMovesWhatFollowsByItsWidthChange) {
  // 1.7 pt is 2 px at 96 dpi.
  for (const char* letter : {"<mi mathcolor='blue'>J</mi>", "<mi mathcolor='blue'>f</mi>", "<mi mathcolor='blue'>x</mi>"}) {
    const std::string open = "<mo mathcolor='red'>(</mo><mi>x</mi><mo>)</mo>";
    const int plain = BlueToRed(letter + open);
    const auto padded = [&](const char* attributes) {
      return BlueToRed(std::string("<mpadded") + attributes + ">" + letter + "</mpadded>" + open);
    };
    EXPECT_EQ(padded(""), plain) << letter;
    EXPECT_EQ(padded(" width='+0pt'"), plain) << letter;
    EXPECT_EQ(padded(" width='-1.7pt'"), plain - 2) << letter;
    EXPECT_EQ(padded(" width='+1.7pt'"), plain + 2) << letter;
  }
}

}  // namespace
