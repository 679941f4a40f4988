// Tests of the forms that converters write for what other converters write otherwise, in the
// PNG image at 24 pt and 96 dpi, measured on the ink of elements painted in their own colour:
// wrappers that change nothing, the cases of mathml/tests/ConverterFormCases.h, primes as
// scripts of any kind, and rules and brackets that stretch over their base.

#include <gtest/gtest.h>
#include <string>

#include "mathml/tests/ConverterFormCases.h"
#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnConverterFormsTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  /// The red ink, and the blue ink relative to it, as text that a failure shows.
  std::string Measure(const std::string& body) {
    const ImageTestSupport::SPixels pixels = Draw(body);
    const SInkBox red = Ink(pixels, EInk::kRed);
    const SInkBox blue = Ink(pixels, EInk::kBlue);
    EXPECT_FALSE(red.Empty() || blue.Empty()) << body;
    return "red " + std::to_string(red.left) + "," + std::to_string(red.top) + " " +
           std::to_string(red.right - red.left) + "x" + std::to_string(red.Height()) + ", blue at +" +
           std::to_string(blue.left - red.left) + "," + std::to_string(blue.top - red.top);
  }
};

TEST_F(DrawnConverterFormsTest, AWrapperThatChangesNoSizeIsDrawnAsWhatItHolds) {
  // Each script, limit and fraction unwrapped, then in a one-child row, an mstyle and an mpadded
  // without sizes, and both nested; the blue element after it shows where the next one goes.
  const char* const parts[] = {
      "<mi mathcolor='red'>′</mi>",
      "<mo mathcolor='red'>″</mo>",
      "<mn mathcolor='red'>2</mn>",
  };
  const char* const wrappers[][2] = {
      {"<mrow>", "</mrow>"},
      {"<mstyle>", "</mstyle>"},
      {"<mpadded>", "</mpadded>"},
      {"<mrow data-mjx-texclass='ORD'><mstyle mathcolor='black'>", "</mstyle></mrow>"},
  };
  for (const char* part : parts) {
    const auto formula = [&](const std::string& script) {
      return "<msup><mi>f</mi>" + script + "</msup><mi mathcolor='blue'>x</mi>";
    };
    const std::string flat = Measure(formula(part));
    for (const auto& wrapper : wrappers) {
      EXPECT_EQ(Measure(formula(wrapper[0] + std::string(part) + wrapper[1])), flat) << part << wrapper[0];
    }
  }
  // A binomial as a script keeps the size of a fraction's parts in a script in a row of its own
  // or an mpadded.
  const std::string binomial = "<mfrac linethickness='0'><mi mathcolor='red'>m</mi><mn>4</mn></mfrac>";
  for (const auto& wrapper : {wrappers[0], wrappers[2]}) {
    EXPECT_EQ(Measure("<msup><mi>x</mi>" + (wrapper[0] + binomial + wrapper[1]) + "</msup><mi mathcolor='blue'>y</mi>"),
              Measure("<msup><mi>x</mi>" + binomial + "</msup><mi mathcolor='blue'>y</mi>"))
        << wrapper[0];
  }
  // A binomial in fences, its fraction wrapped as converters write it; and in display style,
  // set on the row about it or on the fraction alone.
  const std::string fenced = "<mfrac linethickness='0'><mi mathcolor='blue'>m</mi><mn>4</mn></mfrac>";
  const auto binom = [&](const std::string& inner) {
    return "<mrow><mo mathcolor='red'>(</mo>" + inner + "<mo>)</mo></mrow>";
  };
  for (const auto& wrapper : wrappers) {
    EXPECT_EQ(Measure(binom(wrapper[0] + fenced + wrapper[1])), Measure(binom(fenced))) << wrapper[0];
  }
  EXPECT_EQ(Measure(binom("<mstyle displaystyle='true'>" + fenced + "</mstyle>")),
            Measure("<mstyle displaystyle='true'>" + binom(fenced) + "</mstyle>"));
  // A limit's name in wrappers moves its limits as the bare name does.
  for (const auto& wrapper : {wrappers[0], wrappers[1], wrappers[2]}) {
    const std::string name = wrapper[0] + std::string("<mi mathcolor='red'>lim</mi>") + wrapper[1];
    EXPECT_EQ(Measure("<munder>" + name + "<mi mathcolor='blue'>n</mi></munder><mi>a</mi>"),
              Measure("<munder><mi mathcolor='red'>lim</mi><mi mathcolor='blue'>n</mi></munder><mi>a</mi>"))
        << wrapper[0];
  }
}

TEST_F(DrawnConverterFormsTest, AWrappersColoursGoToWhatItHolds) {
  // A colour on a wrapper of one element paints that element, as on a wrapper of two; one the
  // element sets itself outranks it.
  for (const char* tag : {"mrow", "mstyle", "mpadded"}) {
    const std::string open = std::string("<") + tag;
    const std::string close = std::string("</") + tag + ">";
    EXPECT_EQ(Measure(open + " mathcolor='red'><mi>x</mi>" + close + "<mi mathcolor='blue'>y</mi>"),
              Measure("<mi mathcolor='red'>x</mi><mi mathcolor='blue'>y</mi>"))
        << tag;
    EXPECT_EQ(Measure(open + " mathcolor='blue'><mi mathcolor='red'>x</mi>" + close + "<mi mathcolor='blue'>y</mi>"),
              Measure("<mi mathcolor='red'>x</mi><mi mathcolor='blue'>y</mi>"))
        << tag;
  }
}

TEST_F(DrawnConverterFormsTest, AnAccentsBaseAndAFunctionNameInWrappersAreDrawnAsTheBareOnes) {
  // The blue element keeps its place against the red one in each wrapper that changes nothing.
  const char* const formulas[][2] = {
      {"<mover accent='true'>%<mo mathcolor='blue'>^</mo></mover>", "<mi mathcolor='red'>f</mi>"},
      {"%<mo>&#x2061;</mo><mi mathcolor='blue'>x</mi>", "<mi mathcolor='red'>sin</mi>"},
      {"<mi mathcolor='red'>sin</mi>%<mi mathcolor='blue'>x</mi>", "<mo>&#x2061;</mo>"},
      {"<mi mathcolor='red'>&#x3B1;</mi>%<mrow><mo mathcolor='blue'>(</mo><mi>x</mi><mo>)</mo></mrow>",
       "<mo>&#x2061;</mo>"},
      {"<mi>a</mi><mo mathcolor='red'>=</mo><mi mathcolor='blue'>b</mi>%<mi>c</mi>", "<mo linebreak='newline'>+</mo>"},
  };
  for (const auto& formula : formulas) {
    const std::string text = formula[0];
    const size_t at = text.find('%');
    const auto with = [&](const std::string& element) { return text.substr(0, at) + element + text.substr(at + 1); };
    const std::string bare = Measure(with(formula[1]));
    for (const char* wrapper : {"mrow", "mstyle", "mpadded"}) {
      EXPECT_EQ(Measure(with(std::string("<") + wrapper + ">" + formula[1] + "</" + wrapper + ">")), bare)
          << wrapper << " in " << with(formula[1]);
    }
  }
}

TEST_F(DrawnConverterFormsTest, AFunctionNameInAPaddedBoxKeepsTheSpaceBeforeItAndLosesItsWidthAfter) {
  // A negative width trims the right side of the name alone: 1.7 pt is 2 px.
  for (const char* before : {"<mi mathcolor='red'>u</mi><mo>&#x2062;</mo>", "<mo mathcolor='red'>)</mo>"}) {
    const auto formula = [&](const std::string& name) {
      return before + ("<mrow>" + name + "<mo>&#x2061;</mo><mi>x</mi></mrow>");
    };
    const std::string blueName = "<mi mathcolor='blue'>sin</mi>";
    EXPECT_EQ(Measure(formula("<mpadded width='-1.7pt'>" + blueName + "</mpadded>")), Measure(formula(blueName)))
        << before;
  }
  const auto gap = [&](const std::string& name) {
    const ImageTestSupport::SPixels pixels = Draw("<mrow>" + name + "<mo>&#x2061;</mo><mi mathcolor='blue'>x</mi></mrow>");
    return Ink(pixels, EInk::kBlue).left - Ink(pixels, EInk::kRed).right;
  };
  const std::string redName = "<mi mathcolor='red'>sin</mi>";
  EXPECT_EQ(gap("<mpadded width='-1.7pt'>" + redName + "</mpadded>"), gap(redName) - 2);
}

TEST_F(DrawnConverterFormsTest, AConvertersFormIsDrawnAsTheFlatOne) {
  using Ulvo::Test::EConverterFormDrawn;
  for (const Ulvo::Test::SConverterForm& form : Ulvo::Test::kConverterForms) {
    if (form.drawn == EConverterFormDrawn::kOtherwise) continue;
    SCOPED_TRACE(form.written);
    const ImageTestSupport::SPixels written = Draw(form.written);
    const ImageTestSupport::SPixels flat = Draw(form.flat);
    if (form.drawn == EConverterFormDrawn::kAlike) {
      EXPECT_EQ(written.width, flat.width);
      EXPECT_EQ(written.height, flat.height);
      EXPECT_TRUE(written.argb == flat.argb);
      continue;
    }
    const int writtenStart = Ink(written, EInk::kAny).left;
    const int flatStart = Ink(flat, EInk::kAny).left;
    for (EInk ink : {EInk::kRed, EInk::kGreen, EInk::kBlue}) {
      const SInkBox inWritten = Ink(written, ink);
      const SInkBox inFlat = Ink(flat, ink);
      ASSERT_FALSE(inWritten.Empty() || inFlat.Empty()) << static_cast<int>(ink);
      EXPECT_NEAR(inWritten.left - writtenStart, inFlat.left - flatStart, 1) << static_cast<int>(ink);
      EXPECT_NEAR(inWritten.right - writtenStart, inFlat.right - flatStart, 1) << static_cast<int>(ink);
    }
  }
}

TEST_F(DrawnConverterFormsTest, APrimeAfterTheBaseOfMultiscriptsIsDrawnAsInMsup) {
  const SInkBox sup = Ink(Draw("<msup><mi>f</mi><mo mathcolor='red'>′</mo></msup>"), EInk::kRed);
  for (const char* multi : {"<mmultiscripts><mi>f</mi><none/><mo mathcolor='red'>′</mo></mmultiscripts>",
                            "<mmultiscripts><mi>f</mi><none/><mrow><mi mathcolor='red'>′</mi></mrow></mmultiscripts>",
                            "<mmultiscripts><mi>f</mi><mi>k</mi><mo mathcolor='red'>′</mo></mmultiscripts>"}) {
    const SInkBox prime = Ink(Draw(multi), EInk::kRed);
    ASSERT_FALSE(prime.Empty()) << multi;
    EXPECT_EQ(prime.right - prime.left, sup.right - sup.left) << multi;
    EXPECT_EQ(prime.Height(), sup.Height()) << multi;
  }
}

TEST_F(DrawnConverterFormsTest, HorizontalRulesBracketsAndArrowsStretchOverAndUnderTheirBase) {
  // The red character over and under the blue base covers it: the rule that converters write
  // for an overline (U+2015), the top and bottom square brackets, and the characters that the
  // operator dictionary makes horizontally stretchy, the paired arrows and harpoons and the top
  // and bottom parentheses among them.
  const std::string base = "<mrow mathcolor='blue'><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow>";
  for (const char* code : {"&#x2015;", "&#x23B4;", "&#x23B5;", "&#xAF;", "&#x203E;", "_", "&#x332;", "&#x2190;",
                           "&#x2192;", "&#x2194;", "&#x21D2;", "&#x21D4;", "&#x27F6;", "&#x21A6;", "&#x21BC;", "&#x23DE;",
                           "&#x23DF;", "&#x21C4;", "&#x21C6;", "&#x21CB;", "&#x21CC;", "&#x23DC;", "&#x23DD;"}) {
    for (const char* tag : {"mover", "munder"}) {
      for (const char* accent : {"", " accent='true'"}) {
        const ImageTestSupport::SPixels pixels = Draw(std::string("<") + tag + ">" + base + "<mo mathcolor='red'" +
                                                      accent + ">" + code + "</mo></" + tag + ">");
        const SInkBox drawn = Ink(pixels, EInk::kRed);
        const SInkBox covered = Ink(pixels, EInk::kBlue);
        ASSERT_FALSE(drawn.Empty() || covered.Empty()) << code << tag;
        EXPECT_LE(drawn.left, covered.left + 2) << code << tag << accent;
        EXPECT_GE(drawn.right, covered.right - 2) << code << tag << accent;
        // Drawn whole: no column along it without ink.
        for (int x = drawn.left; x < drawn.right; ++x) {
          bool inked = false;
          for (int y = drawn.top; y < drawn.bottom && !inked; ++y) {
            inked = Ulvo::Testing::IsInk(pixels.argb[static_cast<size_t>(y) * pixels.width + x], EInk::kRed);
          }
          EXPECT_TRUE(inked) << code << tag << accent << " at " << x - drawn.left;
        }
      }
    }
  }
  // Over a letter and alone in a row, the paired arrows and the parentheses keep their glyph,
  // where it stands when it does not stretch.
  for (const char* code : {"&#x21C4;", "&#x21C6;", "&#x21CB;", "&#x21CC;", "&#x23DC;", "&#x23DD;"}) {
    const auto mo = [&](const char* stretchy) {
      return std::string("<mo mathcolor='red'") + stretchy + ">" + code + "</mo>";
    };
    for (const std::string formula :
         {"<mover><mi mathcolor='blue'>x</mi>%</mover>", "<mi>a</mi>%<mi mathcolor='blue'>b</mi>"}) {
      const size_t at = formula.find('%');
      const auto with = [&](const char* stretchy) {
        return formula.substr(0, at) + mo(stretchy) + formula.substr(at + 1);
      };
      EXPECT_EQ(Measure(with("")), Measure(with(" stretchy='false'"))) << code << formula;
    }
  }
}

}  // namespace
