// Tests of where real formulas put their parts in the PNG image at 24 pt and 96 dpi, measured on
// the ink of elements painted in their own colour: the limits of operators with movable limits
// in inline and display math.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "renderer/equation/Supersampling.h"
#include "renderer/tests/DrawnImageTest.h"
#include "framework/text/CodePage.h"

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
    SCOPED_TRACE(body);
    std::u16string mathml(Ulvo::Utf16LengthOfUtf8(body.data(), body.size()), u'\0');
    Ulvo::Utf8ToUtf16(body.data(), body.size(), mathml.data(), mathml.size() + 1);
    const ImageTestSupport::SPixels pixels = DrawPNG(mathml, 24, kAntialiasNever, mathAttributes, breakWidth);
    return {Ink(pixels, EInk::kRed), Ink(pixels, EInk::kGreen), Ink(pixels, EInk::kBlue), pixels.height};
  }
};

TEST_F(DrawnLimitsAndLinesTest, EveryOperatorWithMovableLimitsMovesThemInInlineMathOnly) {
  // The red operator with its blue lower limit, as converters write it: the n-ary operators
  // with an upper limit too, the limit names as operators and as identifiers.
  const std::string lower = "<mrow><mi mathcolor='blue'>i</mi><mo>=</mo><mn>1</mn></mrow>";
  std::vector<std::string> elements;
  for (const char* op : {"∑", "⋃", "⋂", "⨁", "⨂", "⨀", "⨄", "⨆", "⋁", "⋀"}) {
    elements.push_back(std::string("<munderover><mo mathcolor='red'>") + op + "</mo>" + lower +
                       "<mi>n</mi></munderover><mi>x</mi>");
  }
  for (const char* name : {"lim", "max", "min", "sup", "inf"}) {
    for (const char* tag : {"mo", "mi"}) {
      elements.push_back(std::string("<munder><") + tag + " mathcolor='red'>" + name + "</" + tag + ">" + lower +
                         "</munder><mi>f</mi>");
    }
  }
  elements.push_back("<munder><mrow><mi mathcolor='red'>lim</mi></mrow>" + lower + "</munder><mi>f</mi>");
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
  // An operator that keeps its limits keeps them under itself in inline math too.
  const SDrawn fixed = DrawIn("<munder><mo mathcolor='red' movablelimits='false'>lim</mo>" + lower + "</munder>");
  EXPECT_GE(fixed.blue.top, fixed.red.bottom);
}

}  // namespace
