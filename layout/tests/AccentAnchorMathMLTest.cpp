// Tests through MathML text of where an accent stands across its base: skewed by the slant of a
// lone italic letter, centred on the box of any other base, as TeX sets it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "layout/base/EqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/dictionaries/TagKeywords.h"

namespace {

using namespace BuilderTesting;

class AccentAnchorMathMLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
};

std::u16string AtSize32(const std::string& body) {
  const std::string text = "<math><mstyle mathsize='32px'>" + body + "</mstyle></math>";
  return std::u16string(text.begin(), text.end());
}

/// Twice the distance from the middle of the outer mover's base box to the middle of its accent's.
int32_t AccentOffset(const STextTree& tree) {
  const CEqnNode* node = tree.Eqn(TagKw::Mover);
  if (node == nullptr || node->GetFirstChild() == nullptr || node->GetFirstChild()->GetNext() == nullptr) {
    ADD_FAILURE() << "no accent";
    return 0;
  }
  const CEqnNode* base = node->GetFirstChild();
  const CEqnNode* accent = base->GetNext();
  return (accent->left + accent->right) - (base->left + base->right);
}

TEST_F(AccentAnchorMathMLTest, AnAccentOverAnAccentedOrScriptedBaseIsCentredOnItsBox) {
  // The outer of two accents, and an accent over a letter with a script, stand over the middle of
  // what they cover; the slant of the letter inside moves them no further right (it took the
  // bar over an arrowed v 4 px into the letter after it).
  for (const char* body : {
           "<mover><mover><mi>v</mi><mo stretchy='false'>&#x2192;</mo></mover><mo accent='true'>&#x2015;</mo></mover>",
           "<mover><mover><mi>v</mi><mo stretchy='false'>&#x2192;</mo></mover><mo>&#xAF;</mo></mover>",
           "<mover><mover><mi>v</mi><mo>^</mo></mover><mo>^</mo></mover>",
           "<mover><msub><mi>x</mi><mn>1</mn></msub><mo>^</mo></mover>",
           "<mover><msup><mi>f</mi><mn>2</mn></msup><mo>&#x2D9;</mo></mover>",
       }) {
    SCOPED_TRACE(body);
    STextTree tree(AtSize32(body).c_str());
    EXPECT_LE(std::abs(AccentOffset(tree)), 2);
  }
}

TEST_F(AccentAnchorMathMLTest, AnAccentOverALoneItalicLetterFollowsItsSlant) {
  // The hat over an italic f stands right of the middle of its box, over the letter's slanted
  // middle at the accent's height.
  STextTree tree(AtSize32("<mover><mi>f</mi><mo>^</mo></mover>").c_str());
  EXPECT_GE(AccentOffset(tree), 4);
}

}  // namespace
