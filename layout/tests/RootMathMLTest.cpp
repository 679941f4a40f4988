// Tests through MathML text of the radical sign as it is drawn: where its ink begins beside what
// stands before it, whatever the radicand's height.

#include <gtest/gtest.h>

#include <string>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/dictionaries/TagKeywords.h"

namespace {

using namespace BuilderTesting;

class RootMathMLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
};

/// "a =" and a root of `radicand` at a font size in pixels, inline or in display.
std::u16string RootAfterEquals(const std::string& radicand, int32_t fontPx, bool display) {
  const std::string text = std::string("<math display='") + (display ? "block" : "inline") + "'><mstyle mathsize='" +
                           std::to_string(fontPx) + "px'><mi>a</mi><mo>=</mo><msqrt>" + radicand +
                           "</msqrt></mstyle></math>";
  return std::u16string(text.begin(), text.end());
}

/// How far right of the sign's box its drawn ink begins; -1 when it draws none.
int32_t InkStartInBox(CRadicalEqnNode& sign) {
  EXPECT_GE(sign.left, 0);
  EXPECT_GE(sign.top, 0);
  Ulvo::CRGBBitmap bitmap(sign.right + 4, sign.bottom + 4);
  Ulvo::CBitmapCanvas canvas(bitmap);
  canvas.FillRect(bitmap.GetBounds(), Ulvo::WhiteColor());
  sign.Draw(canvas, 0);
  Ulvo::CRect ink;
  if (!bitmap.GetContentBounds(ink, Ulvo::WhiteColor())) return -1;
  return ink.left - sign.left;
}

TEST_F(RootMathMLTest, TheSignsInkBeginsAtOnePlaceWhateverTheRadicandsHeight) {
  // MathJax's sign begins its tick 13-14 px after "=" at 32 px for every radicand, a letter to a
  // stacked fraction: the white before a root is the row's, never the radicand's. The radicands
  // span the signs drawn in strokes and those filled as an outline, at 32 px and at 20 px, where
  // the stroke is thinner.
  const struct {
    const char* radicand;
    bool display;
  } cases[] = {
      {"<mi>x</mi>", false},
      {"<mn>2</mn>", false},
      {"<msup><mi>x</mi><mn>2</mn></msup>", false},
      {"<msubsup><mi>v</mi><mn>1</mn><mn>2</mn></msubsup><mo>+</mo><msubsup><mi>v</mi><mn>2</mn><mn>2</mn></msubsup>",
       false},
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", false},
      {"<mfrac><mi>a</mi><mi>b</mi></mfrac>", true},
      {"<mfrac><msup><mi>a</mi><mn>2</mn></msup><mfrac><mi>b</mi><mi>c</mi></mfrac></mfrac>", true},
  };
  for (int32_t fontPx : {32, 20}) {
    int32_t first = -1;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(fontPx) + " px: " + c.radicand + (c.display ? " (display)" : ""));
      STextTree tree(RootAfterEquals(c.radicand, fontPx, c.display).c_str());
      const auto* root = dynamic_cast<const CRootEqnNode*>(tree.Eqn(TagKw::Msqrt));
      ASSERT_NE(root, nullptr);
      const int32_t start = InkStartInBox(*root->GetSign());
      EXPECT_GE(start, 0) << "the sign draws ink";
      EXPECT_LE(start, 1) << "the tick begins at the box's left";
      if (first < 0) first = start;
      EXPECT_EQ(start, first) << "where the sign of a lone letter begins";
    }
  }
}

}  // namespace
