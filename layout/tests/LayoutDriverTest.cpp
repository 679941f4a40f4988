// Tests of the layout run: the line width from the root's LineBreakingWidth or the break width,
// the message of an expression that does not fit, and the smallest font size it leaves behind.

#include "layout/base/LayoutDriver.h"

#include <gtest/gtest.h>

#include "layout/base/LayoutContext.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "mathml/values/Distance.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
namespace RA = RenderAttr;

/// A root holding one space of `width` pixels.
struct SSpaceRoot {
  CMainEqnNode root{nullptr, true};
  CDistSpaceEqnNode* space;
  explicit SSpaceRoot(double width) : space(new CDistSpaceEqnNode(CDistance(width, &CDistanceUnit::kPx))) {
    root.AppendChild(space);
  }
  size_t TooWideCount() const {
    size_t n = 0;
    for (size_t i = 0; i < root.GetMessageCount(); ++i) n += root.GetMessageCode(i) == CMainEqnNode::kTooWide;
    return n;
  }
};

TEST(LayoutDriverTest, TheBreakWidthBecomesTheLineWidth) {
  Ulvo::Testing::CFixedSizeMetrics metrics;
  struct Case {
    const char16_t* breakWidth;
    int32_t lineWidth;
  } cases[] = {
      {u"0px", kUnlimitedWidth}, {u"5px", 20}, {u"500", 500}, {u"0", kUnlimitedWidth}, {u"-30px", kUnlimitedWidth},
      {u"1in", 96}, {u"2em", 32}, {u"25", 25}, {u"", kUnlimitedWidth}, {u"junk", kUnlimitedWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.breakWidth).size());
    SSpaceRoot tree(1);
    CLayoutContext context(96, nullptr, nullptr);
    tree.root.SetDpi(96);
    EXPECT_EQ(GetLayoutWidth(tree.root, CDistance(c.breakWidth)), c.lineWidth);
  }
}

TEST(LayoutDriverTest, TheRootsLineBreakingWidthComesFirst) {
  Ulvo::Testing::CFixedSizeMetrics metrics;
  struct Case {
    double ex;
    int32_t lineWidth;
  } cases[] = {{0, 500}, {10, 80}, {1, 20}, {-4, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ex);
    SSpaceRoot tree(1);
    tree.root.SetLength(RA::LineBreakingWidth, c.ex, CDistanceUnit::kEx);
    CLayoutContext context(96, nullptr, nullptr);
    tree.root.SetDpi(96);
    EXPECT_EQ(GetLayoutWidth(tree.root, CDistance(u"500px")), c.lineWidth) << "the x-height of 16 px is 8";
  }
}

TEST(LayoutDriverTest, AnExpressionWiderThanTheLinePostsOneMessage) {
  Ulvo::Testing::CFixedSizeMetrics metrics;
  struct Case {
    double spaceWidth;
    const char16_t* breakWidth;
    size_t messages;
  } cases[] = {
      // The image holds a column more than the box: a box as wide as the line is too wide.
      {19, u"5px", 0}, {20, u"5px", 1}, {21, u"5px", 1}, {3000, u"0px", 0}, {501, u"500", 1}, {500, u"500", 1},
      {499, u"500", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spaceWidth);
    SSpaceRoot tree(c.spaceWidth);
    LayoutRenderTree(tree.root, CDistance(c.breakWidth), 96);
    EXPECT_EQ(tree.TooWideCount(), c.messages);
    EXPECT_EQ(tree.root.GetMessageCount(), c.messages);
    EXPECT_EQ(tree.space->advance, static_cast<int32_t>(c.spaceWidth));
    EXPECT_TRUE(tree.root.IsLaidOut());
  }
}

TEST(LayoutDriverTest, TheRunSetsTheResolutionAndLeavesTheSmallestFontSize) {
  Ulvo::Testing::CFixedSizeMetrics metrics;
  SSpaceRoot tree(12);
  tree.space->SetLength(RA::FontSize, 50, CDistanceUnit::kPercentFont);
  EXPECT_EQ(tree.root.GetSmallestFontSize(), 0);
  LayoutRenderTree(tree.root, CDistance(u"0px"), 0);
  EXPECT_EQ(tree.root.GetDpi(), 96u) << "0 dpi counts as 96";
  EXPECT_EQ(tree.space->GetDpi(), 96u);
  EXPECT_EQ(tree.root.GetSmallestFontSize(), 8) << "half of 12 pt at 96 dpi";
  EXPECT_EQ(CLayoutContext::GetCurrent(), nullptr) << "the run's context is gone";
  // At 72 dpi the space of 12 px (9 pt) is 9 pixels wide.
  SSpaceRoot low(12);
  LayoutRenderTree(low.root, CDistance(u"0px"), 72);
  EXPECT_EQ(low.space->advance, 9);
  EXPECT_EQ(low.root.GetSmallestFontSize(), 12);
}

}  // namespace
