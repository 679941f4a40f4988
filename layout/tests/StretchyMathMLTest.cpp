// Tests of the stretchy characters through MathML text: fences growing with their row and table
// cell, taking a larger size, pieces or a scaled glyph by the content's height, size limits,
// braces and arrows over wide rows, wide accents, and the piece fonts of other font sets.

#include "layout/nodes/StretchyCharEqnNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/canvas/BitmapCanvas.h"
#include "graphics/fonts/SystemFontList.h"
#include "graphics/images/Bitmap.h"
#include "graphics/images/Color.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/nodes/StretchyTables.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/DelimiterRule.h"
#include "layout/tests/LayoutTestFonts.h"
#include "layout/tests/RecordingCanvas.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "platform/tests/TestFonts.h"

namespace {

using namespace BuilderTesting;
using Ulvo::Testing::DelimiterRuleLeast;
namespace RA = RenderAttr;

constexpr int32_t kSize = 20;

class StretchyMathMLTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts()); }
  // Some tests lay out over other font sets; the next test finds the shipped one again.
  void TearDown() override { Ulvo::Testing::UseShippedFonts(); }
};

/// The body inside a math element at a 20-px font size.
std::u16string Math(const std::string& body) {
  const std::string text = "<math><mstyle mathsize='20px'>" + body + "</mstyle></math>";
  return std::u16string(text.begin(), text.end());
}

std::string Px(int32_t n) { return std::to_string(n) + "px"; }

std::string Space(int32_t width, int32_t height, int32_t depth) {
  return "<mspace width='" + Px(width) + "' height='" + Px(height) + "' depth='" + Px(depth) + "'/>";
}

int32_t Height(const CEqnNode* node) { return node->bottom - node->top; }

int32_t Width(const CEqnNode* node) { return node->right - node->left; }

template <class T>
T* As(CEqnNode* node) {
  return dynamic_cast<T*>(node);
}

/// The axis height of the font size, from a laid-out fence.
int32_t AxisAt20Px() {
  STextTree tree(Math("<mo>(</mo>").c_str());
  const CEqnNode* fence = tree.Eqn(TagKw::Mo);
  return fence != nullptr ? fence->GetSizeMetrics(fence->GetFontSize()).GetAxis(0) : 0;
}

/// The smallest left and largest right edge of the figures drawn.
std::pair<int32_t, int32_t> DrawnExtent(const Ulvo::Testing::CRecordingCanvas& canvas) {
  std::pair<int32_t, int32_t> extent{INT32_MAX, INT32_MIN};
  for (const std::string& call : canvas.calls) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    const size_t open = call.find('(');
    if (open == std::string::npos || std::sscanf(call.c_str() + open, "(%d,%d,%d,%d)", &l, &t, &r, &b) != 4) continue;
    extent.first = std::min(extent.first, l);
    extent.second = std::max(extent.second, r);
  }
  return extent;
}

/// A recording canvas that shows only a rectangle.
class CClippedCanvas : public Ulvo::Testing::CRecordingCanvas {
 public:
  explicit CClippedCanvas(const Ulvo::CRect& clip) : m_clip(clip) {}
  bool IsRectVisible(const Ulvo::CRect& r) override {
    return r.left < m_clip.right && m_clip.left < r.right && r.top < m_clip.bottom && m_clip.top < r.bottom;
  }

 private:
  Ulvo::CRect m_clip;
};

/// Draws the whole tree into a small bitmap, as the programs do.
void DrawIntoBitmap(CMainEqnNode& root) {
  Ulvo::CRGBBitmap bitmap(64, 48);
  Ulvo::CBitmapCanvas canvas(bitmap);
  const Ulvo::CRect clip(0, 0, 64, 48);
  canvas.FillRect(clip, Ulvo::WhiteColor());
  root.DrawBackgrounds(canvas, clip);
  root.DrawSubtree(canvas, clip, 0);
}

TEST_F(StretchyMathMLTest, TwoFencesInOneRowBothGrowToItsHeightAndKeepItWhenLaidOutAgain) {
  struct SCase {
    const char* open;
    const char* close;
  };
  const SCase cases[] = {{"(", ")"}, {"[", "]"}, {"{", "}"}, {"|", "|"}, {"&#x2016;", "&#x2016;"}, {"&#x27E8;", "&#x27E9;"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.open);
    STextTree tree(Math(std::string("<mrow><mo>") + c.open + "</mo>" + Space(10, 50, 30) + "<mo>" + c.close +
                        "</mo></mrow>")
                       .c_str());
    CEqnNode* open = tree.Eqn(TagKw::Mo);
    CEqnNode* close = tree.Eqn(TagKw::Mo, 1);
    const CEqnNode* content = tree.Eqn(TagKw::Mspace);
    ASSERT_NE(As<CStretchyCharEqnNode>(open), nullptr);
    ASSERT_NE(As<CStretchyCharEqnNode>(close), nullptr);
    ASSERT_NE(content, nullptr);
    for (CEqnNode* fence : {open, close}) {
      EXPECT_TRUE(As<CStretchyCharEqnNode>(fence)->IsStretchedVertically());
      EXPECT_LE(fence->top, content->top);
      EXPECT_GE(fence->bottom, content->bottom);
    }
    EXPECT_EQ(open->top, close->top);
    EXPECT_EQ(open->bottom, close->bottom);
    // The row laid its children out again after the stretch; a new layout keeps the boxes.
    const Ulvo::CRect before[2] = {open->GetBox(), close->GetBox()};
    tree.layout->ResetSubtreeLayout();
    tree.layout->SetLaidOut(false);
    LayoutRenderTree(*tree.layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
    EXPECT_EQ(open->GetBox(), before[0]);
    EXPECT_EQ(close->GetBox(), before[1]);
  }
}

TEST_F(StretchyMathMLTest, AStretchyFenceThatKeepsItsGlyphHasTheBoxOfOneThatNeverStretches) {
  // Around letters the fences keep their glyphs, and a parenthesis around a subscript; only the
  // stretchy attribute differs. A bracket or a brace is shorter: around a subscript it takes a
  // larger size.
  struct SCase {
    const char* content;
    std::vector<std::pair<const char*, const char*>> fences;
  };
  const std::vector<std::pair<const char*, const char*>> all = {{"(", ")"}, {"[", "]"}, {"{", "}"}};
  const SCase cases[] = {{"<mi>x</mi>", all},
                         {"<mi>x</mi><mo>,</mo><mi>y</mi>", all},
                         {"<msub><mi>S</mi><mi>i</mi></msub>", {{"(", ")"}}}};
  for (const SCase& c : cases) {
    const char* content = c.content;
    for (const auto& [openFence, closeFence] : c.fences) {
      SCOPED_TRACE(std::string(openFence) + content);
      Ulvo::CRect boxes[2][2];
      for (int stretchy = 0; stretchy < 2; ++stretchy) {
        const std::string attribute = stretchy != 0 ? " stretchy='true'" : " stretchy='false'";
        STextTree tree(Math("<mrow><mi>f</mi><mrow><mo" + attribute + ">" + openFence + "</mo>" + content + "<mo" +
                            attribute + ">" + closeFence + "</mo></mrow></mrow>")
                           .c_str());
        CEqnNode* open = tree.Eqn(TagKw::Mo);
        ASSERT_NE(open, nullptr);
        ASSERT_NE(tree.layout, nullptr);
        if (stretchy != 0) {
          ASSERT_NE(As<CStretchyCharEqnNode>(open), nullptr);
          EXPECT_FALSE(As<CStretchyCharEqnNode>(open)->IsStretchedVertically());
        }
        boxes[stretchy][0] = open->GetBox();
        boxes[stretchy][1] = tree.layout->GetBox();
      }
      EXPECT_EQ(boxes[1][0], boxes[0][0]) << "the opening fence";
      EXPECT_EQ(boxes[1][1], boxes[0][1]) << "the whole expression";
    }
  }
}

TEST_F(StretchyMathMLTest, AParenthesisTakesTheFirstSizeThatReachesThenPiecesUnlessScalingIsAsked) {
  const int32_t axis = AxisAt20Px();
  // The sizes of a parenthesis at 20 px reach about 18, 24, 36, 49 and 61 px; a size is taken
  // where it reaches what the delimiter rule asks (90.1 % of the content, or all but 5 pt), and
  // its pixels may fall up to 3 px short of its outline. Pieces reach 2 px past the content at
  // each end.
  struct SCase {
    int32_t height;
    const char* attributes;
    const char* face;  ///< of the size taken; "" when assembled, null when scaled
  };
  const SCase cases[] = {
      {24, "", "STIXSizeOneSym"},
      {36, "", "STIXSizeTwoSym"},
      {50, "", "STIXSizeThreeSym"},
      {62, "", "STIXSizeFourSym"},
      {72, "", ""},
      {3 * kSize, " qxi:stretchby='scaling'", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " px" << c.attributes);
    // Centred on the axis: as far above it as below.
    const int32_t half = c.height / 2;
    const std::string open = std::string("<mo") + c.attributes + ">(</mo>";
    const std::string close = std::string("<mo") + c.attributes + ">)</mo>";
    STextTree tree(Math("<mrow>" + open + Space(10, half + axis, half - axis) + close + "</mrow>").c_str());
    auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->GetFontSize(), kSize);
    EXPECT_TRUE(fence->IsStretchedVertically());
    EXPECT_EQ(fence->IsAssembled(), c.face != nullptr && *c.face == 0);
    EXPECT_EQ(fence->IsSizeVariant(), c.face != nullptr && *c.face != 0);
    EXPECT_GE(Height(fence), fence->IsSizeVariant() ? DelimiterRuleLeast(half, half) - 3 : c.height - 2);
    if (fence->IsAssembled()) {
      const char* face = fence->GetPiece(CSegStretchyCharEqnNode::kExtenderPiece).spec.font->GetFaceName().GetText();
      EXPECT_STREQ(face, "STIXSizeOneSym");
    } else if (fence->IsSizeVariant()) {
      // A size is drawn as its font made it: not scaled.
      EXPECT_STREQ(fence->GetFontSpec().font->GetFaceName().GetText(), c.face);
      EXPECT_EQ(fence->GetFontSpec().size, kSize);
      EXPECT_EQ(fence->GetFontSpec().stretch, 0);
    } else {
      EXPECT_GT(fence->GetFontSpec().size, kSize);
    }
  }
}

TEST_F(StretchyMathMLTest, AboutTallContentAFenceFallsShortOfItByNoMoreThanFivePoints) {
  // At 60 px a size of a parenthesis 147 px tall covers 90.1 % of content 160 px tall, but falls
  // more than 5 pt short of it: the fence takes the next size.
  constexpr int32_t kHeight = 160;
  STextTree probe(Math("<mstyle mathsize='60px'><mo>(</mo></mstyle>").c_str());
  const CEqnNode* plain = probe.Eqn(TagKw::Mo);
  ASSERT_NE(plain, nullptr);
  const int32_t axis = plain->GetSizeMetrics(plain->GetFontSize()).GetAxis(0);
  const int32_t half = kHeight / 2;
  STextTree tree(Math("<mstyle mathsize='60px'><mrow><mo>(</mo>" + Space(10, half + axis, half - axis) +
                      "<mo>)</mo></mrow></mstyle>")
                     .c_str());
  auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
  ASSERT_NE(fence, nullptr);
  EXPECT_TRUE(fence->IsSizeVariant());
  EXPECT_GE(Height(fence), DelimiterRuleLeast(half, half) - 3);
}

TEST_F(StretchyMathMLTest, AFixedSizeTakesTheFirstSizeAtLeastItAndOnlyPiecesAreCutToIt) {
  // Minimum and maximum alike, around content taller still: 1.2 em is 24 px.
  struct SCase {
    const char* size;
    int32_t length;
    const char* face;  ///< of the size taken; "" when assembled
  };
  const SCase cases[] = {{"1.2em", 24, "STIXSizeOneSym"}, {"2.3em", 46, "STIXSizeThreeSym"}, {"100px", 100, ""}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string fixed = std::string(" minsize='") + c.size + "' maxsize='" + c.size + "'";
    STextTree tree(Math("<mrow><mo" + fixed + ">(</mo>" + Space(10, 120, 100) + "<mo" + fixed + ">)</mo></mrow>")
                       .c_str());
    auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->IsAssembled(), *c.face == 0);
    if (fence->IsAssembled()) {
      EXPECT_EQ(Height(fence), c.length);
    } else {
      ASSERT_TRUE(fence->IsSizeVariant());
      EXPECT_STREQ(fence->GetFontSpec().font->GetFaceName().GetText(), c.face);
      EXPECT_GE(Height(fence), c.length - 2);
    }
  }
}

TEST_F(StretchyMathMLTest, AFenceTakesTheFirstSizeThatMeetsTheDelimiterRuleOfItsContent) {
  // At 32 px, as images at 24 pt are drawn. A table's rows hold their strut and nothing above or
  // below; a fence nested at its normal size asks nothing of the outer one but its glyph.
  const std::string rows = "<mtr><mtd><mi>n</mi></mtd></mtr><mtr><mtd><mi>k</mi></mtd></mtr>";
  struct SCase {
    std::string body;
    int32_t fence;  ///< which mo, in document order
    const char* face;
  };
  const SCase cases[] = {
      {"<mrow><mo>(</mo><mtable>" + rows + "</mtable><mo>)</mo></mrow>", 0, "STIXSizeThreeSym"},
      {"<mrow><mo>(</mo><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi></mtd>"
       "<mtd><mi>d</mi></mtd></mtr></mtable><mo>)</mo></mrow>",
       0, "STIXSizeThreeSym"},
      {"<mrow><mo>{</mo><mtable><mtr><mtd><mi>x</mi></mtd></mtr><mtr><mtd><mo>&#x2212;</mo><mi>x</mi></mtd></mtr>"
       "</mtable></mrow>",
       0, "STIXSizeThreeSym"},
      {"<mrow><mo>{</mo><msub><mi>A</mi><mi>j</mi></msub><mo>,</mo><mrow><mo>{</mo><mn>1</mn><mo>,</mo><mi>N</mi>"
       "<mo>}</mo></mrow><mo>}</mo></mrow>",
       0, "STIXSizeOneSym"},
      // A subscript, a fraction's parts at TeX's shifts: one size up.
      {"<mrow><mi>J</mi><mo>(</mo><msub><mi>j</mi><mrow><mi>&#x3BD;</mi><mo>,</mo><mi>m</mi></mrow></msub><mo>)</mo>"
       "</mrow>",
       0, "STIXSizeOneSym"},
      {"<mrow><mo>(</mo><mfrac><mn>40</mn><mn>52</mn></mfrac><mo>)</mo></mrow>", 0, "STIXSizeOneSym"},
      {"<mrow><mo>&#x230A;</mo><mfrac><mi>n</mi><mn>2</mn></mfrac><mo>&#x230B;</mo></mrow>", 0, "STIXSizeOneSym"},
      // Its content asks a hair more than the first larger size reaches.
      {"<mrow><mo>(</mo><mfrac linethickness='0pt'><mi>k</mi><mi>m</mi></mfrac><mo>)</mo></mrow>", 0,
       "STIXSizeTwoSym"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(Math("<mstyle mathsize='32px' displaystyle='false'>" + c.body + "</mstyle>").c_str());
    auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, c.fence));
    ASSERT_NE(fence, nullptr);
    ASSERT_TRUE(fence->IsSizeVariant());
    EXPECT_STREQ(fence->GetFontSpec().font->GetFaceName().GetText(), c.face);
  }
}

TEST_F(StretchyMathMLTest, AFenceLeavesNoInkOfWhatItEnclosesOutsideButForAPixel) {
  // At 32 px. The delimiter rule alone lets the first larger size stand 2 px short of a
  // fraction's ink, as a fraction without a rule or with a root or a script in its denominator
  // has it; the same size around a text fraction whose ink it covers but for a pixel stays, and
  // so does a size the author fixed.
  const std::string fixed = " minsize='1.2em' maxsize='1.2em'";
  struct SCase {
    std::string body;
    int32_t close;  ///< which mo closes, in document order
    const char* face;
    bool covers;  ///< the enclosed mfrac's ink, but for a pixel at either end
  };
  const SCase cases[] = {
      {"<mrow><mo>(</mo><mfrac linethickness='0pt'><mi>N</mi><mi>i</mi></mfrac><mo>)</mo></mrow>", 1,
       "STIXSizeTwoSym", true},
      {"<mrow><mo>(</mo><mfrac><mi>&#x3C3;</mi><msqrt><mi>n</mi></msqrt></mfrac><mo>)</mo></mrow>", 1,
       "STIXSizeTwoSym", true},
      {"<mrow><mo>{</mo><mfrac><mn>1</mn><mrow><msup><mi>s</mi><mn>2</mn></msup><mo>+</mo><mn>4</mn><mi>s</mi></mrow>"
       "</mfrac><mo>}</mo></mrow>",
       2, "STIXSizeTwoSym", true},
      {"<mrow><mo>(</mo><mn>1</mn><mo>+</mo><mfrac><mn>1</mn><mi>n</mi></mfrac><mo>)</mo></mrow>", 2,
       "STIXSizeOneSym", true},
      {"<mrow><mo" + fixed + ">(</mo><mfrac linethickness='0'><mi>N</mi><mi>i</mi></mfrac><mo" + fixed +
           ">)</mo></mrow>",
       1, "STIXSizeOneSym", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(Math("<mstyle mathsize='32px' displaystyle='false'>" + c.body + "</mstyle>").c_str());
    for (int32_t which : {0, c.close}) {
      auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, which));
      ASSERT_NE(fence, nullptr);
      ASSERT_TRUE(fence->IsSizeVariant());
      EXPECT_STREQ(fence->GetFontSpec().font->GetFaceName().GetText(), c.face);
      const CEqnNode* fraction = tree.Eqn(TagKw::Mfrac);
      ASSERT_NE(fraction, nullptr);
      EXPECT_EQ(fence->top <= fraction->top + 1 && fence->bottom >= fraction->bottom - 1, c.covers)
          << fence->top << " " << fence->bottom << " about " << fraction->top << " " << fraction->bottom;
    }
  }
}

TEST_F(StretchyMathMLTest, AFenceAroundAFenceOfItsOwnSizeKeepsThatSize) {
  // At 32 px. TeX's fonts give every fence at its own size the box of an em; ours are their
  // glyphs' ink and unequal (a bracket 26 px, a parenthesis 29): content no taller than a fence
  // of the size it holds keeps the outer one at that size, stretchy or not, in a row or a table
  // cell. A script above the inner fence, or a fraction beside it, still asks the rule for more.
  struct SCase {
    std::string body;
    bool grows;
  };
  const std::string paren = "<mi>C</mi><mo stretchy='false'>(</mo><mi>T</mi><mo stretchy='false'>)</mo>";
  const SCase cases[] = {
      {paren, false},
      {"<mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", false},
      {"<mtable><mtr><mtd><mrow>" + paren + "</mrow></mtd><mtd><mo>&#x22EF;</mo></mtd></mtr></mtable>", false},
      {"<mrow><mo>&#x230A;</mo><mi>x</mi><mo>&#x230B;</mo></mrow><mo>+</mo><mi>y</mi>", false},
      {"<mrow><mi>x</mi><mo>|</mo><mi>a</mi><mo>&lt;</mo><mi>x</mi><mo>&#x2264;</mo><mi>b</mi></mrow>", false},
      {"<mrow><mo>|</mo><mi>A</mi><mo>|</mo></mrow><mo>,</mo><mi>&#x221E;</mi>", false},
      {"<mrow><mo>(</mo><mi>x</mi><msup><mo>)</mo><mn>2</mn></msup></mrow>", true},
      {paren + "<mo>+</mo><mfrac><mi>a</mi><mi>b</mi></mfrac>", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(Math("<mstyle mathsize='32px' displaystyle='false'><mrow><mo>[</mo>" + c.body +
                        "<mo>]</mo></mrow></mstyle>")
                       .c_str());
    int32_t last = 0;
    while (tree.Find(TagKw::Mo, last + 1) != nullptr) ++last;
    for (int32_t which : {0, last}) {
      auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, which));
      ASSERT_NE(fence, nullptr);
      EXPECT_EQ(fence->IsSizeVariant(), c.grows);
    }
  }
}

TEST_F(StretchyMathMLTest, ASizeThatWouldLeaveTwoPixelsOfInkAtOneEndMovesTowardIt) {
  // At 32 px. The size the rule takes covers the ink but for a pixel at either end when centred
  // as its outline; its whole pixels can leave both at one end: a display fraction in
  // parentheses, a superscript on a closing fence inside a larger pair. Both fences of the pair
  // then keep the ink inside but for a pixel, and stay within a sixteenth of an em of the axis.
  struct SCase {
    std::string body;
    int32_t close;  ///< which mo closes, in document order
    const CTagKeyword* inked;  ///< what stands nearest the fence's ends
    int32_t skip;  ///< which of them
  };
  const SCase cases[] = {
      {"<mstyle displaystyle='true'><mrow><mo>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo></mrow></mstyle>", 1,
       &TagKw::Mfrac, 0},
      {"<mrow><mo>(</mo><mi>x</mi><mo>&#x2212;</mo><mstyle displaystyle='true'><mfrac><mi>&#x3C0;</mi><mn>3</mn>"
       "</mfrac></mstyle><mo>)</mo></mrow>",
       2, &TagKw::Mfrac, 0},
      {"<mstyle displaystyle='true'><mrow><mo>(</mo><mn>100</mn><mo stretchy='false'>(</mo><mn>1.08</mn><msup>"
       "<mo stretchy='false'>)</mo><mi>k</mi></msup><mo>)</mo></mrow></mstyle>",
       3, &TagKw::Mi, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    STextTree tree(Math("<mstyle mathsize='32px' displaystyle='false'>" + c.body + "</mstyle>").c_str());
    const CEqnNode* ink = tree.Eqn(*c.inked, c.skip);
    ASSERT_NE(ink, nullptr);
    for (int32_t which : {0, c.close}) {
      const auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, which));
      ASSERT_NE(fence, nullptr);
      ASSERT_TRUE(fence->IsSizeVariant());
      EXPECT_LE(fence->top, ink->top + 1);
      EXPECT_GE(fence->bottom, ink->bottom - 1) << fence->top << " " << fence->bottom << " about " << ink->top
                                                << " " << ink->bottom;
      const int32_t axis = fence->GetSizeMetrics(fence->GetFontSize()).GetAxis(0);
      EXPECT_LE(std::abs(fence->top + fence->bottom - 2 * fence->originY + 2 * axis), 2 * 2);
    }
  }
}

TEST_F(StretchyMathMLTest, AFenceAroundAOneRowTableIsSizedByItsCellsNotTheRowsStrut) {
  // At 32 px. The strut of the row (a line's height and depth) reaches past the fence's own
  // glyph; what the cells hold decides, as it would without the table.
  struct SCase {
    std::string cells;
    bool grows;
  };
  const SCase cases[] = {
      {"<mtd><mn>1</mn></mtd>", false},
      {"<mtd><mi>x</mi></mtd><mtd><mn>1</mn></mtd>", false},
      {"<mtd><mrow><mi>a</mi><mo>+</mo><mn>2</mn></mrow></mtd>", false},
      {"<mtd><mfrac><mn>40</mn><mn>52</mn></mfrac></mtd>", true},
  };
  for (const SCase& c : cases) {
    for (const char* wrap : {"%", "<mrow>%</mrow>"}) {
      std::string table(wrap);
      table.replace(table.find('%'), 1, "<mtable><mtr>" + c.cells + "</mtr></mtable>");
      SCOPED_TRACE(table);
      STextTree tree(Math("<mstyle mathsize='32px' displaystyle='false'><mrow><mo>[</mo>" + table +
                          "<mo>]</mo></mrow></mstyle>")
                         .c_str());
      auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
      ASSERT_NE(fence, nullptr);
      EXPECT_EQ(fence->IsSizeVariant(), c.grows);
    }
  }
}

TEST_F(StretchyMathMLTest, ASymmetricFenceGrowsForContentOffTheAxisNoTallerThanItsGlyph) {
  // Content 10 px below the baseline, shorter than the slash's own glyph: about the axis it
  // reaches further, and the delimiter rule asks that much of the fence.
  const int32_t axis = AxisAt20Px();
  ASSERT_GT(axis, 0);
  const double asked = DelimiterRuleLeast(-axis, 10 + axis);
  for (const char* slash : {"/", "\\"}) {
    SCOPED_TRACE(slash);
    const std::string mo = std::string("<mo fence='true' stretchy='true' symmetric='true'>") + slash + "</mo>";
    STextTree tree(Math("<mrow>" + mo + Space(10, 0, 10) + mo + "</mrow>").c_str());
    const CEqnNode* fence = tree.Eqn(TagKw::Mo);
    ASSERT_NE(fence, nullptr);
    EXPECT_GE(Height(fence) + 1, asked);
  }
}

TEST_F(StretchyMathMLTest, AFenceAroundARootTakesASizeThatReachesItsTop) {
  // At 32 px, as images at 24 pt are drawn; a pixel either way for the rounding of the glyph's
  // outline.
  for (const char* root : {"<msqrt><mn>2</mn></msqrt>", "<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>",
                           "<mroot><mi>x</mi><mn>3</mn></mroot>"}) {
    SCOPED_TRACE(root);
    STextTree tree(
        Math(std::string("<mstyle mathsize='32px'><mrow><mo>(</mo>") + root + "<mo>)</mo></mrow></mstyle>").c_str());
    const CEqnNode* open = tree.Eqn(TagKw::Mo);
    ASSERT_NE(open, nullptr);
    const auto* content = dynamic_cast<const CRootEqnNode*>(open->GetNext());
    ASSERT_NE(content, nullptr);
    // Its ink's top: the bar, below the white the box holds above it, or an index higher up.
    int32_t inkTop = content->GetSign()->top + content->GetSign()->GetStroke();
    if (const CEqnNode* index = content->GetIndex()) inkTop = std::min(inkTop, index->top);
    EXPECT_LE(open->top, inkTop + 1);
    EXPECT_GE(open->bottom, content->bottom);
  }
}

TEST_F(StretchyMathMLTest, OnlyAnOperatorOfOneCharacterStretchesOneOfSeveralIsItsText) {
  struct SCase {
    const char* text;
    bool stretches;
  };
  const SCase cases[] = {{"(", true},         {"&#x2016;", true}, {"&#x1D400;", true}, {"((", false},
                         {"&lt;=", false},    {"-&gt;", false},   {"||", false},        {"&#x2192;&#x2192;", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Beside a stack of fractions 60 px tall.
    STextTree tree(Math(std::string("<mrow><mo stretchy='true'>") + c.text +
                        "</mo><mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac><mfrac><mi>a</mi><mi>b</mi></mfrac></mfrac></mrow>")
                       .c_str());
    const CEqnNode* mo = tree.Eqn(TagKw::Mo);
    ASSERT_NE(mo, nullptr);
    const auto* stretchy = As<CStretchyCharEqnNode>(const_cast<CEqnNode*>(mo));
    EXPECT_EQ(stretchy != nullptr && stretchy->IsStretchedVertically(), c.stretches);
    if (c.stretches) {
      EXPECT_GE(Height(mo), 40);
    } else {
      EXPECT_LT(Height(mo), 25);
    }
  }
}

TEST_F(StretchyMathMLTest, AMaxsizeBelowTheMinsizeForcesTheMaxsize) {
  STextTree tree(Math("<mrow><mo minsize='200px' maxsize='120px'>(</mo>" + Space(5, 200, 120) + "<mo>)</mo></mrow>")
                     .c_str());
  auto* limited = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
  auto* free = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, 1));
  ASSERT_NE(limited, nullptr);
  ASSERT_NE(free, nullptr);
  // Longer than the largest size: assembled, so exactly the span.
  EXPECT_TRUE(limited->IsAssembled());
  EXPECT_EQ(Height(limited), 120);
  EXPECT_GE(Height(free), 320);
}

TEST_F(StretchyMathMLTest, ABraceOverAWideRowIsDrawnAsWideAsTheRow) {
  struct SCase {
    const char* element;
    const char* code;
    bool over;
  };
  // No Debian font holds the horizontal brace's pieces: both are drawn with strokes.
  for (const SCase& c : {SCase{"mover", "&#xFE37;", true}, SCase{"munder", "&#xFE38;", false}}) {
    SCOPED_TRACE(c.code);
    STextTree tree(Math(std::string("<") + c.element +
                        "><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi><mo>+</mo><mi>d</mi></mrow><mo>" +
                        c.code + "</mo></" + c.element + ">")
                       .c_str());
    const CEqnNode* row = tree.Eqn(TagKw::Mrow);
    auto* brace = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, 3));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(brace, nullptr);
    ASSERT_TRUE(brace->IsDrawnFence());
    EXPECT_GT(Width(row), 3 * kSize);
    EXPECT_LE(brace->left, row->left);
    EXPECT_GE(brace->right, row->right);
    EXPECT_LE(Width(brace), Width(row) + 2 * brace->GetRenderAttrPixels(RA::FenceOverhang));
    EXPECT_EQ(c.over, brace->bottom <= row->top) << brace->bottom << " " << row->top;
    Ulvo::Testing::CRecordingCanvas canvas;
    brace->Draw(canvas, 0);
    EXPECT_EQ(canvas.CountCalls("FrameQuarterArc"), 4) << canvas.Joined();
    EXPECT_EQ(canvas.CountCalls("FillRect"), 2) << canvas.Joined();
    const auto [l, r] = DrawnExtent(canvas);
    EXPECT_EQ(l, brace->left) << canvas.Joined();
    EXPECT_EQ(r, brace->right) << canvas.Joined();
    // The brace and its record's fallback were tried; only the font choice may report.
    for (size_t i = 0; i < tree.layout->GetMessageCount(); ++i) {
      EXPECT_EQ(tree.layout->GetMessageCode(i), CMainEqnNode::kMissingChar);
    }
  }
}

TEST_F(StretchyMathMLTest, AnAccentArrowOverAWideRowIsItsAccentFormAssembledFromTheArrowPieces) {
  STextTree tree(Math("<mover accent='true'><mrow><mi>a</mi><mo>+</mo><mi>b</mi><mo>+</mo><mi>c</mi></mrow>"
                      "<mo>&#x2190;</mo></mover>")
                     .c_str());
  const CEqnNode* row = tree.Eqn(TagKw::Mrow);
  auto* arrow = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, 2));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetCharInfo().code, 0x20D6);
  ASSERT_NE(arrow->GetPieceRecord(), nullptr);
  // Record 37 needs a piece no font has; its fallback 21 is the left arrow's.
  EXPECT_EQ(arrow->GetPieceRecord()->number, 21);
  EXPECT_TRUE(arrow->IsAssembled());
  EXPECT_GE(Width(arrow), Width(row));
  Ulvo::Testing::CRecordingCanvas canvas;
  arrow->Draw(canvas, 0);
  EXPECT_GE(canvas.CountCalls("DrawText"), 2) << canvas.Joined();
}

TEST_F(StretchyMathMLTest, AHatOverWideContentTakesTheNearestVariantScaledToTheWidth) {
  // The dictionary makes the circumflex but not the combining one stretchy.
  for (const char* hat : {"^", "&#x302;"}) {
    SCOPED_TRACE(hat);
    STextTree tree(Math(std::string("<mover accent='true'><mrow><mi>a</mi><mi>b</mi><mi>c</mi><mi>d</mi><mi>e</mi>"
                                    "</mrow><mo stretchy='true'>") +
                        hat + "</mo></mover>")
                       .c_str());
    const CEqnNode* row = tree.Eqn(TagKw::Mrow);
    auto* accent = As<CMultiStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(accent, nullptr);
    // The private-use variants are in no font here: the combining circumflex, widened.
    EXPECT_EQ(accent->GetDrawnCode(), 0x0302);
    EXPECT_LT(accent->GetFontSpec().stretch, -100);
    EXPECT_NEAR(Width(accent), Width(row), 1);
  }
}

TEST_F(StretchyMathMLTest, WideAccentVariantsWithoutInkGiveAnEmptyBox) {
  // Codes no font maps.
  static const WideAccentVariants kNone{{0xFFF0, 0xFFF1, 0xFFF2, 0xFFF3}};
  CMainEqnNode root{nullptr, true};
  root.SetLength(RA::FontSize, kSize, Ulvo::CDistanceUnit::kPx);
  auto* accent = new CMultiStretchyCharEqnNode(CharFontInfo(0x0302), 1, kNone);
  root.AppendChild(accent);
  LayoutRenderTree(root, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
  accent->Assemble({0, 80}, {});
  EXPECT_EQ(accent->GetBox(), Ulvo::CRect());
  EXPECT_EQ(accent->advance, 0);
  Ulvo::Testing::CRecordingCanvas canvas;
  accent->Draw(canvas, 0);
}

TEST_F(StretchyMathMLTest, AFenceAloneInATableCellGrowsToItsRow) {
  STextTree tree(Math("<mtable><mtr><mtd><mo>(</mo></mtd><mtd>" + Space(10, 60, 20) + "</mtd><mtd><mo>|</mo></mtd>"
                      "</mtr></mtable>")
                     .c_str());
  for (int32_t i : {0, 1}) {
    auto* fence = As<CStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, i));
    ASSERT_NE(fence, nullptr) << i;
    EXPECT_GE(Height(fence), 80) << i;
  }
}

/// Fences, brackets, braces and an integral around tall content.
const char* const kTallFences[] = {"(", ")", "[", "]", "{", "}", "&#x222B;"};

std::string TallFence(const char* code) {
  // The identifier keeps the row from being an embellished operator, which would stretch with
  // the row around it (here none).
  return std::string("<mrow><mo stretchy='true'>") + code + "</mo>" + Space(10, 2 * kSize + 5, 2 * kSize - 5) +
         "<mi>x</mi></mrow>";
}

TEST_F(StretchyMathMLTest, WithOnlyTheStixFontsFencesBracesAndIntegralsAssembleFromStixSizeOneSym) {
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFontsOver(&Platform::Testing::UseTestFontsStixOnly));
  ASSERT_EQ(Ulvo::GetSystemFontList().FindByName("Standard Symbols PS"), nullptr);
  for (const char* code : kTallFences) {
    SCOPED_TRACE(code);
    STextTree tree(Math(TallFence(code)).c_str());
    auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
    ASSERT_NE(fence, nullptr);
    ASSERT_TRUE(fence->IsAssembled());
    for (int32_t i = 0; i < 4; ++i) {
      const CSegStretchyCharEqnNode::SPiece& piece = fence->GetPiece(i);
      if (piece.code == 0) continue;
      EXPECT_STREQ(piece.spec.font->GetFaceName().GetText(), "STIXSizeOneSym") << i;
    }
    EXPECT_GE(Height(fence), 4 * kSize - 2);
    Ulvo::Testing::CRecordingCanvas canvas;
    fence->Draw(canvas, 0);
    EXPECT_GE(canvas.CountCalls("DrawText"), 3) << canvas.Joined();
  }
}

TEST_F(StretchyMathMLTest, WithoutAnyPieceFontFencesScaleAndNothingReportsBeyondTheFontChoice) {
  // The programs refuse such a font list; the layout must still hold.
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFontsOver(&Platform::Testing::UseTestFontsTextOnly, false));
  std::vector<std::string> bodies;
  for (const char* code : kTallFences) bodies.push_back(TallFence(code));
  bodies.push_back("<mover><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mo>&#xFE37;</mo></mover>");
  bodies.push_back("<mover accent='true'><mrow><mi>a</mi><mi>b</mi></mrow><mo>&#x2192;</mo></mover>");
  bodies.push_back("<mover accent='true'><mrow><mi>a</mi><mi>b</mi></mrow><mo>^</mo></mover>");
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    STextTree tree(Math(body).c_str());
    ASSERT_NE(tree.layout, nullptr);
    for (int32_t i = 0; CEqnNode* node = tree.Eqn(TagKw::Mo, i); ++i) {
      if (auto* fence = As<CSegStretchyCharEqnNode>(node)) {
        EXPECT_FALSE(fence->IsAssembled());
      }
    }
    for (size_t i = 0; i < tree.layout->GetMessageCount(); ++i) {
      EXPECT_EQ(tree.layout->GetMessageCode(i), CMainEqnNode::kMissingChar);
    }
    DrawIntoBitmap(*tree.layout);
  }
}

TEST_F(StretchyMathMLTest, FencesAroundHugeContentLayOutAndDrawAtOnce) {
  // Ten million pixels: the extenders the clip does not show are skipped by arithmetic. Lengths
  // stop at a million pixels; by default a fence stops at 100 font sizes.
  STextTree tree(Math("<mrow><mo maxsize='20000000px'>(</mo><mo>{</mo>" + Space(10, 5000000, 5000000) +
                      "<mo>}</mo><mo>)</mo></mrow>")
                     .c_str());
  auto* fence = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo));
  auto* limited = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo, 1));
  ASSERT_NE(fence, nullptr);
  ASSERT_NE(limited, nullptr);
  EXPECT_TRUE(fence->IsAssembled());
  EXPECT_EQ(Height(fence), kMaxLengthPixels);
  EXPECT_EQ(Height(limited), 100 * kSize);
  DrawIntoBitmap(*tree.layout);
  // Drawn through a window 200 px high half-way down: only the extenders there.
  const int32_t middle = fence->top + Height(fence) / 2;
  CClippedCanvas canvas({INT32_MIN / 2, middle - 100, INT32_MAX / 2, middle + 100});
  fence->Draw(canvas, 0);
  EXPECT_GT(canvas.CountCalls("DrawText"), 2);
  EXPECT_LT(canvas.CountCalls("DrawText"), 2 + 200) << canvas.Joined().substr(0, 600);
}

TEST_F(StretchyMathMLTest, AFenceCutToLengthReachesItsContentAboutTheAxisAndNoFurther) {
  // Past its largest size a fence is its pieces cut to what it encloses, made symmetric about the
  // axis: as a typesetter builds one to the delimiter rule over the content's box, with nothing
  // beyond it (a pixel for rounding).
  struct SCase {
    const char* fence;
    int32_t height, depth;  ///< of the content, in px at 20 px an em
  };
  const SCase cases[] = {
      {"(", 150, 90}, {")", 90, 150}, {"[", 120, 120}, {"{", 200, 60}, {"|", 130, 110}, {"&#x2016;", 100, 140},
  };
  const int32_t axis = AxisAt20Px();
  ASSERT_GT(axis, 0);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.fence);
    const std::string mo = std::string("<mo>") + c.fence + "</mo>";
    STextTree tree(Math("<mrow>" + mo + Space(10, c.height, c.depth) + mo + "</mrow>").c_str());
    const CEqnNode* fence = tree.Eqn(TagKw::Mo);
    ASSERT_NE(fence, nullptr);
    // Bars are strokes drawn to length; the others are pieces.
    if (const auto* glyph = As<CSegStretchyCharEqnNode>(tree.Eqn(TagKw::Mo))) EXPECT_TRUE(glyph->IsAssembled());
    const int32_t half = std::max(c.height - axis, c.depth + axis);
    EXPECT_NEAR(fence->top - fence->originY, -(half + axis), 1);
    EXPECT_NEAR(fence->bottom - fence->originY, half - axis, 1);
  }
}

TEST_F(StretchyMathMLTest, AParenthesisPastItsLastSizeIsAssembledHoweverItsHeightIsAsked) {
  // About 300 px at 32 px an em, three times the largest size: pieces, never a size scaled up.
  const std::string tall = "<mspace width='5px' height='160px' depth='140px'/>";
  std::string matrix = "<mtable>";
  for (int32_t row = 0; row < 7; ++row) matrix += "<mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>";
  matrix += "</mtable>";
  std::string nested = "<mi>x</mi>";
  for (int32_t level = 0; level < 4; ++level)
    nested = "<mfrac><mn>1</mn><mstyle displaystyle='true'><mn>1</mn><mo>+</mo>" + nested + "</mstyle></mfrac>";
  const char* const bodies[] = {
      "<mrow><mo>(</mo>TALL<mo>)</mo></mrow>",
      "<mfenced>TALL</mfenced>",
      "<mrow><mo>(</mo>MATRIX<mo>)</mo></mrow>",
      "<mstyle displaystyle='true'><mrow><mo>(</mo>NESTED<mo>)</mo></mrow></mstyle>",
      "<mrow><mo minsize='300px'>(</mo><mi>x</mi><mo minsize='300px'>)</mo></mrow>",
      "<mrow><mo minsize='9.4em'>(</mo><mi>x</mi><mo minsize='9.4em'>)</mo></mrow>",
      "<mrow><mo maxsize='300px'>(</mo>TALL TALL<mo maxsize='300px'>)</mo></mrow>",
      "<mrow><mo symmetric='true'>(</mo>TALL<mo symmetric='true'>)</mo></mrow>",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    std::string text = body;
    const std::pair<std::string, std::string> parts[] = {{"TALL", tall}, {"MATRIX", matrix}, {"NESTED", nested}};
    for (const auto& [name, value] : parts)
      for (size_t at = text.find(name); at != std::string::npos; at = text.find(name)) text.replace(at, name.size(), value);
    text = "<math><mstyle mathsize='32px'>" + text + "</mstyle></math>";
    STextTree tree(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_NE(tree.layout, nullptr);
    std::vector<CSegStretchyCharEqnNode*> fences;
    std::vector<CEqnNode*> stack{tree.layout.get()};
    while (!stack.empty()) {
      CEqnNode* node = stack.back();
      stack.pop_back();
      for (CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) stack.push_back(child);
      if (auto* fence = As<CSegStretchyCharEqnNode>(node)) fences.push_back(fence);
    }
    ASSERT_EQ(fences.size(), 2u);
    for (const CSegStretchyCharEqnNode* fence : fences) {
      EXPECT_GE(Height(fence), 270);
      EXPECT_LE(Height(fence), 330);
      EXPECT_TRUE(fence->IsAssembled());
      EXPECT_FALSE(fence->IsSizeVariant());
      for (int32_t piece : {CSegStretchyCharEqnNode::kFirstPiece, CSegStretchyCharEqnNode::kExtenderPiece,
                            CSegStretchyCharEqnNode::kLastPiece}) {
        EXPECT_EQ(fence->GetPiece(piece).spec.size, 32);
        EXPECT_EQ(fence->GetPiece(piece).spec.stretch, 0);
      }
    }
  }
}

}  // namespace
