// Tests of where real formulas put their parts in the PNG image at 24 pt and 96 dpi, measured on
// the ink of elements painted in their own colour: the limits of operators with movable limits
// in inline and display math, and operators on the lines of a broken formula.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "renderer/equation/MathMLRender.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnLimitsAndLinesTest : public Ulvo::Testing::DrawnImageTest {
 protected:
  struct SDrawn {
    SInkBox red, green, blue;
    int height = 0;
  };

  /// The inks of MathML text in UTF-8, in a math element with `mathAttributes`, broken at
  /// `breakWidth`.
  SDrawn DrawIn(const std::string& body, const char16_t* mathAttributes = u"", const char16_t* breakWidth = u"0px") {
    const ImageTestSupport::SPixels pixels = Draw(body, 24, false, mathAttributes, breakWidth);
    return {Ink(pixels, EInk::kRed), Ink(pixels, EInk::kGreen), Ink(pixels, EInk::kBlue), pixels.height};
  }

  /// Whether two inks share a pixel row: on a broken formula, whether they stand on one line.
  static bool ShareRows(const SInkBox& a, const SInkBox& b) {
    return !a.Empty() && !b.Empty() && a.top < b.bottom && b.top < a.bottom;
  }
};

TEST_F(DrawnLimitsAndLinesTest, EveryOperatorWithMovableLimitsMovesThemInInlineMathOnly) {
  // The red operator with its blue lower limit, as converters write it: the n-ary operators
  // with an upper limit too, and the limit names.
  const std::string lower = "<mrow><mi mathcolor='blue'>i</mi><mo>=</mo><mn>1</mn></mrow>";
  std::vector<std::string> elements;
  for (const char* op : {"∑", "⋃", "⋂", "⨁", "⨂", "⨀", "⨄", "⨆", "⋁", "⋀", "⨅", "⨃"}) {
    elements.push_back(std::string("<munderover><mo mathcolor='red'>") + op + "</mo>" + lower +
                       "<mi>n</mi></munderover><mi>x</mi>");
  }
  // Names of several words move their limits as their limit word does (lim sup, arg max), the
  // limit operators of two words in every spelling, with any blank or none.
  const char* const names[] = {"lim",     "max",      "min",     "sup",     "inf",          "det",
                               "gcd",     "Pr",       "lim inf", "lim sup", "lim\u2006inf", "arg max",
                               "arg min", "proj lim", "injlim",  "projlim", "lim\u205Fsup", "arg\u205Fmax",
                               "lim\u3000sup", "lim\u1680inf"};
  for (const char* name : names) {
    elements.push_back(std::string("<munder><mo mathcolor='red'>") + name + "</mo>" + lower + "</munder><mi>f</mi>");
  }
  // The sum, which always moved its limits, sets the height of the line.
  const int lineHeight = DrawIn(elements.front()).height;
  for (const std::string& element : elements) {
    SCOPED_TRACE(element);
    const SDrawn inlineMath = DrawIn(element);
    ASSERT_FALSE(inlineMath.red.Empty() || inlineMath.blue.Empty());
    // Beside the operator (a subscript may tuck in under its right edge), not under it.
    EXPECT_GT(inlineMath.blue.left * 2, inlineMath.red.left + inlineMath.red.right);
    EXPECT_LT(inlineMath.blue.top, inlineMath.red.bottom);
    EXPECT_LT(inlineMath.height, lineHeight * 5 / 4);

    const SDrawn display = DrawIn(element, u" display='block'");
    EXPECT_GE(display.blue.top, display.red.bottom);
    EXPECT_LT(display.blue.left * 2, display.red.left + display.red.right);
  }
  // An operator that keeps its limits keeps them under itself in inline math too, and so does
  // an identifier of a limit's name, alone, in a row or with its function application, as
  // authors write it through \mathop.
  std::vector<std::string> fixed{"<munder><mo mathcolor='red' movablelimits='false'>lim</mo>" + lower + "</munder>"};
  for (const char* name : names) {
    fixed.push_back(std::string("<munder><mi mathcolor='red'>") + name + "</mi>" + lower + "</munder><mi>f</mi>");
  }
  fixed.push_back("<munder><mrow><mi mathcolor='red'>lim</mi></mrow>" + lower + "</munder><mi>f</mi>");
  fixed.push_back("<munder><mrow><mi mathcolor='red'>lim</mi><mo>&#x2061;</mo></mrow>" + lower + "</munder><mi>f</mi>");
  for (const std::string& element : fixed) {
    SCOPED_TRACE(element);
    const SDrawn inlineMath = DrawIn(element);
    ASSERT_FALSE(inlineMath.red.Empty() || inlineMath.blue.Empty());
    EXPECT_GE(inlineMath.blue.top, inlineMath.red.bottom);
    EXPECT_LT(inlineMath.blue.left * 2, inlineMath.red.left + inlineMath.red.right);
  }
}

TEST_F(DrawnLimitsAndLinesTest, ABreakLeavesNoOperatorAloneOnALine) {
  // Real equations at widths where a greedy break put the red relation on a line of its own:
  // it shares a line with the blue term before it or the green one after it.
  const struct {
    const char* mathml;
    const char16_t* width;
    bool tokenAlone;  ///< another token than the relation stands alone (ℒ)
  } cases[] = {
      {"<mrow><msub><mi mathcolor='blue'>S</mi><mi>n</mi></msub><mo mathcolor='red'>=</mo><mrow><munderover>"
       "<mo mathcolor='#00ff00'>∑</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
       "<msup><mi>k</mi><mn>2</mn></msup></mrow><mo>=</mo><mfrac><mrow><mi>n</mi><mo>⁢</mo><mrow>"
       "<mo stretchy='false'>(</mo><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow><mo stretchy='false'>)</mo></mrow>"
       "<mo>⁢</mo><mrow><mo stretchy='false'>(</mo><mrow><mrow><mn>2</mn><mo>⁢</mo><mi>n</mi></mrow><mo>+</mo>"
       "<mn>1</mn></mrow><mo stretchy='false'>)</mo></mrow></mrow><mn>6</mn></mfrac></mrow>",
       u"150px", false},
      {"<mrow><mi mathcolor='blue'>ℒ</mi><mo mathcolor='red'>=</mo><mrow><mrow><mo mathcolor='#00ff00'>−</mo><mrow>"
       "<mfrac><mn>1</mn><mn>4</mn></mfrac><mo>⁢</mo><msub><mi>F</mi><mrow><mi>μ</mi><mo>⁢</mo><mi>ν</mi></mrow></msub>"
       "<mo>⁢</mo><msup><mi>F</mi><mrow><mi>μ</mi><mo>⁢</mo><mi>ν</mi></mrow></msup></mrow></mrow><mo>+</mo><mrow>"
       "<mover accent='true'><mi>ψ</mi><mo>¯</mo></mover><mo>⁢</mo><mrow><mo stretchy='false'>(</mo><mrow><mrow>"
       "<mi>i</mi><mo>⁢</mo><msup><mi>γ</mi><mi>μ</mi></msup><mo>⁢</mo><msub><mi>D</mi><mi>μ</mi></msub></mrow>"
       "<mo>−</mo><mi>m</mi></mrow><mo stretchy='false'>)</mo></mrow><mo>⁢</mo><mi>ψ</mi></mrow></mrow></mrow>",
       u"150px", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mathml);
    const SDrawn drawn = DrawIn(c.mathml, u"", c.width);
    ASSERT_FALSE(drawn.red.Empty() || drawn.blue.Empty() || drawn.green.Empty());
    // Broken: the terms before and after do not share a line.
    ASSERT_FALSE(ShareRows(drawn.blue, drawn.green));
    EXPECT_TRUE(ShareRows(drawn.red, drawn.blue) || ShareRows(drawn.red, drawn.green));
    if (c.tokenAlone) continue;
    for (const Ulvo::Testing::SStatusEntry& entry : Ulvo::Testing::ReadStatus(Render())) {
      EXPECT_NE(entry.code, kStatusTokenOnOwnLine);
    }
  }
}

}  // namespace
