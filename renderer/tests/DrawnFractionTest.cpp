// Tests of fractions in the PNG image at 24 pt and 96 dpi (1 em is 32 px), measured on the ink of
// parts painted in their own colour: a fraction without a rule is set as a typesetter sets one.

#include <gtest/gtest.h>
#include <string>

#include "renderer/tests/DrawnImageTest.h"

namespace {

using Ulvo::Testing::EInk;
using Ulvo::Testing::SInkBox;

class DrawnFractionTest : public Ulvo::Testing::DrawnImageTest {};

std::string Style(bool display, const std::string& body) {
  return std::string("<mstyle displaystyle='") + (display ? "true" : "false") + "'>" + body + "</mstyle>";
}

TEST_F(DrawnFractionTest, AFractionWithoutARuleShiftsItsPartsAsATypesetterDoes) {
  // Letters that stand on their baselines, without descenders: the baselines are TeX's shifts
  // apart, 0.444 + 0.345 em in text style and 0.677 + 0.686 em in display style, whatever the
  // value that removes the rule.
  const struct {
    bool display;
    int apart;
  } cases[] = {{false, 25}, {true, 44}};
  for (const auto& c : cases) {
    for (const char* thickness : {"0", "0px", "0em"}) {
      const std::string body = Style(c.display, std::string("<mfrac linethickness='") + thickness +
                                                    "'><mi mathcolor='red'>x</mi><mi mathcolor='blue'>m</mi></mfrac>");
      SCOPED_TRACE(body);
      const ImageTestSupport::SPixels pixels = Draw(body);
      const SInkBox numerator = Ink(pixels, EInk::kRed);
      const SInkBox denominator = Ink(pixels, EInk::kBlue);
      ASSERT_FALSE(numerator.Empty() || denominator.Empty());
      EXPECT_NEAR(denominator.bottom - numerator.bottom, c.apart, 1);
    }
  }
}

TEST_F(DrawnFractionTest, TallPartsWithoutARuleKeepTheClearanceOfRuleWidths) {
  // Parts that reach towards each other are moved apart until 3 rule widths (text style) or 7
  // (display style) lie between their ink, and no further; a rule is 5 % of the font, 1 px of
  // script size and 2 px at 24 pt.
  const struct {
    bool display;
    int least, most;
  } cases[] = {{false, 3, 4}, {true, 14, 15}};
  for (const auto& c : cases) {
    const std::string body =
        Style(c.display,
              "<mfrac linethickness='0'><msub><mi mathcolor='red'>y</mi><mi mathcolor='red'>j</mi></msub>"
              "<msup><mi mathcolor='blue'>H</mi><mn mathcolor='blue'>2</mn></msup></mfrac>");
    SCOPED_TRACE(body);
    const ImageTestSupport::SPixels pixels = Draw(body);
    const SInkBox numerator = Ink(pixels, EInk::kRed);
    const SInkBox denominator = Ink(pixels, EInk::kBlue);
    ASSERT_FALSE(numerator.Empty() || denominator.Empty());
    EXPECT_GE(denominator.top - numerator.bottom, c.least);
    EXPECT_LE(denominator.top - numerator.bottom, c.most);
  }
}

}  // namespace
