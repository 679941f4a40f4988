// Tests of the root and its radical sign: the box around the base, the sign width and its
// factor, the index raised beside the sign, the choice between the filled outline and the four strokes,
// the mirrored sign, and signs too small for the outline's divisions.

#include "layout/nodes/RootEqnNode.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/tests/RecordingCanvas.h"
#include "layout/tests/RootedTestTree.h"
#include "graphics/canvas/Geometry.h"

namespace {

using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::Testing::BoxFrom;
using Ulvo::Testing::CRecordingCanvas;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SRootedTree;
namespace RA = RenderAttr;

// At a 100-px font the defaults give: sign width 60, stroke 5, horizontal gap 8, vertical gap
// 17, overbar overhang 8, fence overhang 10, side bearing 8, MinGap 8.
constexpr int32_t kRootFont = 100;

struct SRoot {
  CTestLeaf* base;
  CRootEqnNode* root;
  SRootedTree tree;

  explicit SRoot(CTestLeaf* b, CEqnNode* index = nullptr, int32_t font = kRootFont)
      : base(b), root(new CRootEqnNode(b, index)), tree(root, font) {}
  CRadicalEqnNode& Sign() const { return *root->GetSign(); }
  /// The drawn calls of the sign.
  std::vector<std::string> Draw() const {
    CRecordingCanvas canvas;
    Sign().Draw(canvas, 0);
    return canvas.calls;
  }
};

/// How wide the DrawLine calls' strokes are across, in order: the thickness's sign with the
/// offset across the line as the canvas truncates it (the part across the line's main
/// direction), in whole pixels.
std::vector<int32_t> LineThicknesses(const std::vector<std::string>& calls) {
  static const std::regex line(R"(^DrawLine\((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\) (-?\d+) )");
  std::vector<int32_t> out;
  for (const std::string& call : calls) {
    std::smatch m;
    if (!std::regex_search(call, m, line)) continue;
    const int64_t dx = std::stoi(m[3]) - std::stoi(m[1]), dy = std::stoi(m[4]) - std::stoi(m[2]);
    const int64_t t = std::stoi(m[5]);
    const int64_t length = Ulvo::PointLength({static_cast<int32_t>(dx), static_cast<int32_t>(dy)});
    const int64_t across = std::llabs(std::max(std::llabs(dx), std::llabs(dy)) * t / length);
    out.push_back(static_cast<int32_t>(t < 0 ? -across : across));
  }
  return out;
}

/// A DrawLine call with its thickness left out.
std::string WithoutThickness(const std::string& call) {
  static const std::regex thickness(R"(\) -?\d+ )");
  return std::regex_replace(call, thickness, ") ");
}

TEST(RootLayoutTest, AtAHundredPixelsTheSignLeavesSixtyEightPixelsBeforeTheBase) {
  SRoot r(new CTestLeaf(40, 30, 10));
  EXPECT_FALSE(r.tree.Lay());
  const CRadicalEqnNode& sign = r.Sign();
  EXPECT_EQ(sign.GetSignWidth(), 60);
  EXPECT_EQ(sign.GetStroke(), 5);
  EXPECT_EQ(r.base->originX - sign.left, 68);
  // The bar 22 px above the base, and white as thick as the bar above it.
  EXPECT_EQ(r.base->top - sign.top, 27);
  EXPECT_EQ(sign.bottom - r.base->bottom, 10);
  EXPECT_EQ(sign.right - (r.base->originX + r.base->advance), 8) << "the overbar's overhang";
  EXPECT_EQ(sign.originX, sign.left - 8);
  EXPECT_EQ(sign.originY, r.base->originY);
  EXPECT_EQ(sign.advance, 40 + 68 + 8 + 8) << "a side bearing before the sign, none after the overbar";
  EXPECT_EQ(r.root->GetBox(), sign.GetBox());
  EXPECT_EQ(r.root->GetOrigin(), sign.GetOrigin());
  EXPECT_EQ(r.root->advance, sign.advance);
}

TEST(RootLayoutTest, TheWidthFactorScalesTheSign) {
  struct Case {
    int32_t factor;
    int32_t width;
  };
  const Case cases[] = {{100, 60}, {50, 30}, {150, 90}, {0, 0}, {-50, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    SRoot r(new CTestLeaf(40, 30, 10));
    r.root->SetInt(RA::RadicalWidthFactor, c.factor);
    EXPECT_FALSE(r.tree.Lay());
    EXPECT_EQ(r.Sign().GetSignWidth(), c.width);
    EXPECT_EQ(r.base->originX - r.Sign().left, c.width + 8);
    EXPECT_EQ(RadicalSignWidth(r.Sign(), kRootFont), c.width);
  }
}

/// Where the rising stroke's line crosses the row `y`.
int64_t RisingStrokeAt(const CRadicalEqnNode::Outline& p, int64_t y) {
  return p[7].x + (int64_t{p[3].x} - p[7].x) * (p[7].y - y) / (int64_t{p[7].y} - p[3].y);
}

TEST(RootIndexTest, TheIndexIsRaisedSixTenthsOfTheSignLessItsDepthAndKeepsAGapFromTheStrokes) {
  // A narrow index, and one deep enough below its baseline that the raise would bring it down
  // to the tick, which stops a gap above it; left to right and mirrored.
  const struct {
    int32_t indexDepth;
    bool clamped;
  } cases[] = {{5, false}, {30, true}};
  for (const auto& c : cases) {
    for (const bool rtl : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.indexDepth << (rtl ? " mirrored" : ""));
      auto* index = new CTestLeaf(20, 20, c.indexDepth);
      SRoot r(new CTestLeaf(40, 30, 10), index);
      if (rtl) r.root->SetBool(RA::IsRTL, true);
      r.tree.Lay();
      const CRadicalEqnNode& sign = r.Sign();
      CRadicalEqnNode::Outline p;
      ASSERT_TRUE(sign.ComputeOutline(p));
      const int32_t b = sign.GetBaseline();
      const int32_t raised = b - ((b - sign.top) - (sign.bottom - b)) * 6 / 10;
      EXPECT_LE(index->bottom, p[1].y - 8);
      if (c.clamped) {
        EXPECT_EQ(index->bottom, p[1].y - 8);
      } else {
        EXPECT_EQ(index->GetBaseline(), raised);
      }
      // The stroke is 5 wide: its ink lies within 5 of its line.
      const int64_t stroke = RisingStrokeAt(p, index->bottom);
      if (rtl) {
        EXPECT_EQ(index->left, stroke + 5 + 8);
      } else {
        EXPECT_EQ(index->right, stroke - 5 - 8);
      }
    }
  }
}

TEST(RootIndexTest, ATallOrWideIndexGrowsTheRootUpOrLeft) {
  auto* index = new CTestLeaf(200, 60, 5);
  SRoot r(new CTestLeaf(40, 30, 10), index);
  r.tree.Lay();
  const CRadicalEqnNode& sign = r.Sign();
  ASSERT_LT(index->top, sign.top);
  ASSERT_LT(index->left, sign.left);
  const int32_t d = sign.left - index->left;
  EXPECT_EQ(r.root->top, index->top);
  EXPECT_EQ(r.root->left, index->left);
  EXPECT_EQ(r.root->originX, sign.originX - d);
  EXPECT_EQ(r.root->advance, sign.advance + d);
  EXPECT_EQ(r.root->right, sign.right);
  EXPECT_EQ(r.root->bottom, sign.bottom);
}

TEST(RootIndexTest, RightToLeftAWideIndexWidensTheRootOnTheRight) {
  auto* index = new CTestLeaf(200, 20, 5);
  SRoot r(new CTestLeaf(40, 30, 10), index);
  r.root->SetBool(RA::IsRTL, true);
  r.tree.Lay();
  ASSERT_GT(index->right, r.Sign().right);
  EXPECT_EQ(r.root->right, index->right) << "the index must not overlap what follows";
  EXPECT_EQ(r.root->advance, r.Sign().advance + index->right - r.Sign().right);
}

TEST(RootIndexTest, SetIndexReplacesTheIndexAndNeedsABase) {
  SRoot r(new CTestLeaf(40, 30, 10), new CTestLeaf(10, 10, 0));
  r.tree.Lay();
  auto* index = new CTestLeaf(200, 60, 5);
  EXPECT_TRUE(r.root->SetIndex(index));
  EXPECT_EQ(r.root->GetIndex(), index);
  EXPECT_EQ(r.root->GetChildCount(), 3u);
  EXPECT_FALSE(r.root->IsLaidOut());
  r.tree.Lay();
  EXPECT_EQ(r.root->top, index->top);
  EXPECT_TRUE(r.root->SetIndex(nullptr));
  EXPECT_EQ(r.root->GetIndex(), nullptr);

  CRootEqnNode bare;
  EXPECT_NE(bare.GetSign(), nullptr);
  EXPECT_EQ(bare.GetBase(), nullptr);
  EXPECT_FALSE(bare.SetIndex(new CTestLeaf(1, 1, 1))) << "and the index is deleted";
  EXPECT_EQ(bare.GetChildCount(), 1u);
}

TEST(RadicalDrawTest, ShortOrNarrowSignsAreFourStrokesTallerOnesAFilledOutline) {
  struct Case {
    const char* name;
    int32_t baseHeight;  ///< the outline is 32 px higher, the box 5 more
    int32_t factor;
    bool filled;
  };
  const Case cases[] = {
      {"40 px high", 8, 100, false},
      {"41 px high", 9, 100, true},
      {"tall", 200, 100, true},
      {"tall but narrow", 200, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SRoot r(new CTestLeaf(40, c.baseHeight, 0));
    r.root->SetInt(RA::RadicalWidthFactor, c.factor);
    r.tree.Lay();
    ASSERT_EQ(r.Sign().bottom - r.Sign().top, c.baseHeight + 37);
    const std::vector<std::string> calls = r.Draw();
    if (c.filled) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].rfind("FillPolygon", 0), 0u) << calls[0];
      EXPECT_EQ(std::count(calls[0].begin(), calls[0].end(), '('), 11);
    } else {
      EXPECT_EQ(LineThicknesses(calls), (std::vector<int32_t>{5, -5, 5, 5}));
      ASSERT_EQ(calls.size(), 4u);
    }
  }
}

TEST(RadicalDrawTest, TheStrokesRunTickDescentRiseOverbarInTheTextColour) {
  SRoot r(new CTestLeaf(40, 8, 0));
  r.root->SetColor(RA::TextColor, 0x0000FF);
  r.tree.Lay();
  CRadicalEqnNode::Outline p;
  r.Sign().ComputeOutline(p);
  const std::vector<std::string> calls = r.Draw();
  ASSERT_EQ(calls.size(), 4u);
  auto at = [](Ulvo::CPoint q) { return "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")"; };
  EXPECT_EQ(WithoutThickness(calls[0]), "DrawLine" + at(p[0]) + "-" + at(p[1]) + " #ff0000");
  EXPECT_EQ(WithoutThickness(calls[1]), "DrawLine" + at(p[1]) + "-" + at(p[7]) + " #ff0000");
  EXPECT_EQ(WithoutThickness(calls[2]), "DrawLine" + at(p[7]) + "-" + at(p[3]) + " #ff0000");
  EXPECT_EQ(WithoutThickness(calls[3]), "DrawLine" + at(p[3]) + "-" + at(p[4]) + " #ff0000");
  // Every stroke the stroke thickness across, the descent on the other side of its line.
  EXPECT_EQ(LineThicknesses(calls), (std::vector<int32_t>{5, -5, 5, 5}));
  EXPECT_EQ(p[3].y, r.Sign().top + 5);
  EXPECT_EQ(p[4], Ulvo::CPoint(r.Sign().right, r.Sign().top + 5));
  EXPECT_EQ(p[7].y, r.Sign().bottom);
}

TEST(RadicalDrawTest, RightToLeftTheSignIsTheMirrorImage) {
  SRoot ltr(new CTestLeaf(40, 60, 10));
  ltr.tree.Lay();
  SRoot rtl(new CTestLeaf(40, 60, 10));
  rtl.root->SetBool(RA::IsRTL, true);
  rtl.tree.Lay();
  const CRadicalEqnNode& a = ltr.Sign();
  const CRadicalEqnNode& b = rtl.Sign();
  EXPECT_EQ(ltr.base->originX - a.left, 68);
  EXPECT_EQ(b.right - (rtl.base->originX + rtl.base->advance), 68);
  EXPECT_EQ(rtl.base->originX - b.left, 8);
  ASSERT_EQ(a.right - a.left, b.right - b.left);
  CRadicalEqnNode::Outline pa, pb;
  ASSERT_TRUE(a.ComputeOutline(pa));
  ASSERT_TRUE(b.ComputeOutline(pb));
  for (size_t i = 0; i < pa.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pa[i].x - a.left, b.right - pb[i].x);
    EXPECT_EQ(pa[i].y - a.bottom, pb[i].y - b.bottom);
  }

  SRoot shortRtl(new CTestLeaf(40, 8, 0));
  shortRtl.root->SetBool(RA::IsRTL, true);
  shortRtl.tree.Lay();
  EXPECT_EQ(LineThicknesses(shortRtl.Draw()), (std::vector<int32_t>{-5, 5, -5, -5}));
}

TEST(RadicalOutlineTest, TheCornersStayInOrder) {
  SRoot r(new CTestLeaf(40, 30, 10));
  r.tree.Lay();
  CRadicalEqnNode::Outline p;
  ASSERT_TRUE(r.Sign().ComputeOutline(p));
  const CRadicalEqnNode& sign = r.Sign();
  EXPECT_EQ(p[0].x, sign.left);
  EXPECT_EQ(p[0].y, sign.bottom - 72 * 330 / 1000);
  EXPECT_EQ(p[1], Ulvo::CPoint(sign.left + 14, sign.bottom - 72 * 400 / 1000));
  EXPECT_EQ(p[3], Ulvo::CPoint(sign.left + 60, sign.top + 5));
  EXPECT_EQ(p[5], Ulvo::CPoint(sign.right, sign.top + 10));
  EXPECT_EQ(p[8], Ulvo::CPoint(sign.left + 33, sign.bottom));
  EXPECT_GT(p[6].y, p[3].y);
  EXPECT_GT(p[10].y, p[0].y);
  EXPECT_GT(p[9].y, p[1].y);
  EXPECT_GT(p[7].x, p[2].x);
  EXPECT_GT(p[6].x, p[3].x);
  EXPECT_GT(p[2].x, p[1].x);
  EXPECT_LT(p[2].x, p[3].x);
}

TEST(RadicalOutlineTest, SignsTooSmallOrFlatForTheOutlineAreStrokedWithoutDividingByZero) {
  // Font sizes of 1 and 2 px make every gap 0: the sign is as high as the base, 0 to 2 px, and
  // strokes of 0 and widths of 0 make the outline's slopes infinite. Every case must draw.
  struct Case {
    int32_t font;
    int32_t baseHeight;
    int32_t strokePx;  ///< -1 keeps the default
    int32_t factor;
  };
  std::vector<Case> cases;
  for (int32_t font : {1, 2}) {
    for (int32_t height : {0, 1, 2}) cases.push_back({font, height, -1, 100});
  }
  for (int32_t height : {0, 1, 2, 3, 4, 10, 60}) {
    for (int32_t stroke : {0, 1, 5}) {
      for (int32_t factor : {0, 1, 100}) cases.push_back({kRootFont, height, stroke, factor});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font << " px, base " << c.baseHeight << ", stroke " << c.strokePx
                                    << ", factor " << c.factor);
    SRoot r(new CTestLeaf(10, c.baseHeight, 0), new CTestLeaf(3, 3, 0), c.font);
    r.root->SetInt(RA::RadicalWidthFactor, c.factor);
    if (c.strokePx >= 0) r.root->SetLength(RA::RadicalStrokeThick, c.strokePx, CDistanceUnit::kPx);
    if (c.font != kRootFont) {
      for (const CRenderAttrKey* gap : {&RA::RadicalVertGap, &RA::FenceOverhang}) {
        r.root->SetLength(*gap, 0, CDistanceUnit::kPx);
      }
    }
    EXPECT_FALSE(r.tree.Lay());
    CRadicalEqnNode::Outline p;
    const bool full = r.Sign().ComputeOutline(p);
    const int32_t height = r.Sign().bottom - r.Sign().top;
    if (height < 3) {
      EXPECT_FALSE(full) << height;
    }
    const std::vector<std::string> calls = r.Draw();
    EXPECT_TRUE(calls.size() == 4u || (calls.size() == 1u && full)) << calls.size();
    if (!full) {
      // The strokes' points: tick start and top, bottom vertex, top of the rise, overbar end.
      EXPECT_EQ(p[7].y, r.Sign().bottom);
      EXPECT_EQ(p[4].x, r.Sign().right);
      EXPECT_EQ(p[2], p[1]) << "the index is placed from the tick's top";
    }
  }
}

}  // namespace
