// Tests of the simple layout nodes: spaces and alignment nodes, the padded box, bars, slashes,
// arrows, ellipses and rounded boxes, and the root with its message collection.

#include "layout/base/SpaceEqnNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "layout/base/BarEqnNode.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PadEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/RecordingCanvas.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::CPadValue;
using Ulvo::CRect;
using Ulvo::Testing::CRecordingCanvas;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;

/// A leaf with a given advance, ascent and descent, its box from the origin.
class CLeaf : public CEqnNode {
 public:
  // The class defaults to ordinary, so the padding and root tests need give sizes alone; the
  // spacing test passes a class of its own.
  CLeaf(int32_t width, int32_t ascent, int32_t descent, int32_t spacingClass = SpacingClass::kOrdinary)
      : m_width(width), m_ascent(ascent), m_descent(descent), m_class(spacingClass) {}
  // Ignores the width limit, so a leaf keeps its size however narrow the line. The box is built
  // round the origin with y growing downwards: a leaf of 30, 8, 2 at origin (0, 0) gets (0, -8,
  // 30, 2). The result false asks for no line break.
  bool Layout(int32_t) override {
    SetBox({originX, originY - m_ascent, originX + m_width, originY + m_descent});
    advance = m_width;
    return false;
  }
  // Answers the same class for either side. A spacing override set on the node is not looked at
  // here.
  int32_t GetSpacingClass(int32_t) const override { return m_class; }

 private:
  int32_t m_width, m_ascent, m_descent, m_class;
};

/// A root at a 12-pixel font in a run at 96 dpi, holding `child`, laid out without a limit.
struct SRooted {
  // Declared before the root, so it is constructed first and destroyed last: the tree lives wholly
  // within the run.
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, true};
  // Takes a child made with new; the tests keep a plain pointer to it for reading results and
  // never delete it themselves. The font size is set before any layout, since em, ex and named
  // spaces are worked out from it.
  explicit SRooted(CEqnNode* child) {
    SetFontSizePx(root, 12);
    root.AppendChild(child);
  }
  // The largest int32_t stands for no limit.
  bool Lay() { return root.LayoutNode(2147483647); }
};

TEST(SpaceEqnNodeTest, ANegativeSpaceHasAnEmptyBoxAndPullsItsNeighboursTogether) {
  auto* space = new CDistSpaceEqnNode(CDistance(-3, &CDistanceUnit::kPx));
  SRooted tree(space);
  tree.Lay();
  // The advance keeps its sign while the box is clamped to no width, so what follows moves 3 px
  // back but the space covers no area.
  EXPECT_EQ(space->advance, -3);
  EXPECT_EQ(space->right - space->left, 0);
  EXPECT_EQ(space->bottom - space->top, 0);
  EXPECT_TRUE(space->IsSpaceLike());
}

TEST(SpaceEqnNodeTest, ASpaceTakesItsHeightsFromSpaceAscentAndDescent) {
  auto* space = new CDistSpaceEqnNode(CDistance(1, &CDistanceUnit::kEm));
  space->SetLength(RA::SpaceAscent, 1, CDistanceUnit::kEx);
  space->SetLength(RA::SpaceDescent, 2, CDistanceUnit::kPx);
  SRooted tree(space);
  tree.Lay();
  EXPECT_EQ(space->GetAscent(), 6) << "1 ex at a 12-px font, x-height 6";
  EXPECT_EQ(space->GetDescent(), 2);
  // 1 em at the 12-px font. A positive space has a box as wide as its advance, unlike the negative
  // one above.
  EXPECT_EQ(space->right - space->left, 12);
  EXPECT_EQ(space->advance, 12);
}

TEST(SpaceEqnNodeTest, LineBreakZeroForcesABreakAndInvisibleOperatorsAreBinary) {
  CTestLayoutRun run;
  struct Case {
    const CRenderAttrKey* role;
    int32_t spacingClass;
  } cases[] = {{nullptr, SpacingClass::kSpace},
               {&RA::InvisibleTimes, SpacingClass::kBinary},
               {&RA::FunctionApplication, SpacingClass::kBinary},
               {&RA::Operator, SpacingClass::kSpace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role ? c.role->GetName() : "none");
    CDistSpaceEqnNode space(CDistance(0, &CDistanceUnit::kPx));
    // The value set is false, yet the two invisible operators still turn the class to binary:
    // setting the attribute is enough, whatever its value. The Operator role leaves the class as
    // it was.
    if (c.role) space.SetBool(*c.role, false);
    EXPECT_EQ(space.GetSpacingClass(CEqnNode::kLeftSide), c.spacingClass);
    // With LineBreak unset no break is asked for; the value 1 below gives the same answer, so 0 is
    // told apart from an absent attribute.
    EXPECT_FALSE(space.Layout(100));
    space.SetInt(RA::LineBreak, 0);
    EXPECT_TRUE(space.Layout(100)) << "newline";
    space.SetInt(RA::LineBreak, 1);
    EXPECT_FALSE(space.Layout(100));
  }
}

TEST(SpaceEqnNodeTest, AttributeSpacesAlignmentGroupsAndMarks) {
  auto* attr = new CAttrSpaceEqnNode(RA::ThinSpace, 2.5);
  SRooted tree(attr);
  tree.Lay();
  EXPECT_EQ(attr->advance, 5) << "2.5 times ThinSpace, 2 px at 12 px";
  CAlignGroupEqnNode group(3);
  group.SetWidth(7);
  // Set to a place other than zero so that the checks below can show Layout putting the origin
  // back to (0, 0).
  group.SetOrigin(4, 4);
  // The group is 7 px wide against a limit of 1 and still asks for no break.
  EXPECT_FALSE(group.Layout(1));
  EXPECT_EQ(group.GetBox(), CRect(0, 0, 7, 0));
  EXPECT_EQ(group.GetOrigin(), Ulvo::CPoint(0, 0));
  EXPECT_EQ(group.advance, 7);
  EXPECT_EQ(group.GetGroupAlign(), 3);
  CAlignMarkEqnNode mark(2);
  EXPECT_EQ(mark.GetSpaceWidth(), 0);
  EXPECT_EQ(mark.GetEdgeCode(), 2);
  EXPECT_TRUE(mark.IsSpaceLike());
}

/// The five pad values, all absent but one.
CPadEqnNode::PadValues OnePad(int32_t dimension, const CPadValue& value) {
  // Starts with no value present and fills one slot, so each case changes a single dimension. The
  // dimension serves as the index and must be one of CPadEqnNode's own constants.
  CPadEqnNode::PadValues values;
  values[static_cast<size_t>(dimension)] = value;
  return values;
}

TEST(PadEqnNodeTest, PadValuesChangeTheChildsDimensions) {
  struct Case {
    const char* text;
    int32_t dimension;
    // The third field adds the length to the child's dimension: width +5px is 30 + 5 = 35. The
    // fourth picks the dimension a percentage or multiple is taken of: 50% of the width is 15,
    // twice the height is 2 * 8 = 16. A second field of 5 takes thinmathspace instead: 2 * 2 px =
    // 4.
    CPadValue value;
    int32_t advance, ascent, descent, childX, childBaseline;
  } cases[] = {
      {"width 2em", CPadEqnNode::kWidth, {{2, &CDistanceUnit::kEm}, 0, false, 0}, 24, 8, 2, 0, 0},
      {"width +5px", CPadEqnNode::kWidth, {{5, &CDistanceUnit::kPx}, 0, true, 0}, 35, 8, 2, 0, 0},
      {"width 50%", CPadEqnNode::kWidth, {{50, &CDistanceUnit::kPercentNorm}, 0, false, 0}, 15, 8, 2, 0, 0},
      {"width 2 height", CPadEqnNode::kWidth, {{2, &CDistanceUnit::kTimesNorm}, 0, false, 2}, 16, 8, 2, 0, 0},
      {"width 2 thinmathspace", CPadEqnNode::kWidth, {{2, &CDistanceUnit::kTimesNorm}, 5, false, 0}, 4, 8, 2, 0, 0},
      {"voffset 3px", CPadEqnNode::kVOffset, {{3, &CDistanceUnit::kPx}, 0, false, 4}, 30, 8, 2, 0, -3},
      {"lspace +4px", CPadEqnNode::kLSpace, {{4, &CDistanceUnit::kPx}, 0, true, 1}, 30, 8, 2, 4, 0},
      {"height +2px", CPadEqnNode::kHeight, {{2, &CDistanceUnit::kPx}, 0, true, 2}, 30, 10, 2, 0, 0},
      {"depth 0", CPadEqnNode::kDepth, {{0, &CDistanceUnit::kPx}, 0, false, 3}, 30, 8, 0, 0, 0},
      {"width -100px", CPadEqnNode::kWidth, {{-100, &CDistanceUnit::kPx}, 0, false, 0}, 0, 8, 2, 0, 0},
      {"absent", CPadEqnNode::kWidth, {}, 30, 8, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* child = new CLeaf(30, 8, 2);
    auto* pad = new CPadEqnNode(child, OnePad(c.dimension, c.value));
    SRooted tree(pad);
    tree.Lay();
    // A width of -100px ends at 0, as a pad's advance does not go negative here.
    EXPECT_EQ(pad->advance, c.advance);
    EXPECT_EQ(pad->right - pad->left, c.advance);
    EXPECT_EQ(pad->GetAscent(), c.ascent);
    EXPECT_EQ(pad->GetDescent(), c.descent);
    // Left space shifts the child inside the pad without widening it: with lspace +4px the child
    // starts 4 px in and the advance stays 30.
    EXPECT_EQ(child->originX - pad->originX, c.childX);
    // A positive voffset raises the child, which is a negative difference as y grows downwards;
    // the pad's own ascent and descent stay 8 and 2.
    EXPECT_EQ(child->originY - pad->originY, c.childBaseline);
    EXPECT_TRUE(pad->IsAlwaysDraw());
  }
}

TEST(PadEqnNodeTest, APaddedBoxTakesTheSpacingOfItsChild) {
  CTestLayoutRun run;
  CPadEqnNode pad(new CLeaf(3, 1, 1, SpacingClass::kSpace), {});
  // Asked before any layout: the class comes straight from the child.
  EXPECT_EQ(pad.GetSpacingClass(CEqnNode::kLeftSide), SpacingClass::kSpace);
  pad.LayoutNode(100);
  EXPECT_TRUE(pad.IsSpaceLike());
  pad.GetFirstChild()->SetSpacingOverride(SpacingClass::kRelation);
  EXPECT_EQ(pad.GetSpacingClass(CEqnNode::kRightSide), SpacingClass::kRelation);
  // The child's class has changed since the last layout, so the laid-out mark is cleared for
  // LayoutNode to work afresh before IsSpaceLike is read again.
  pad.SetLaidOut(false);
  pad.LayoutNode(100);
  EXPECT_FALSE(pad.IsSpaceLike());
  // Without a child there is nothing to ask, and the answers fall back to not stretchable and
  // ordinary.
  CPadEqnNode empty;
  EXPECT_FALSE(empty.IsStretchable());
  EXPECT_EQ(empty.GetSpacingClass(CEqnNode::kLeftSide), SpacingClass::kOrdinary);
}

TEST(BarEqnNodeTest, BarsTakeTheirGeometryFromTheirSettersAndDrawInTheTextColour) {
  CRecordingCanvas canvas;
  // Left 2, right 12, top 5, thickness 3, hence a bottom of 5 + 3 = 8. The dash pattern grows with
  // the thickness: 18 and 9 are six and three times 3, while the dotted bar's 4 and 2 are twice
  // and once its 2.
  CHorizBarEqnNode dashed(2, 12, 5, 3, CStyledBarEqnNode::kDashed);
  EXPECT_EQ(dashed.GetBox(), CRect(2, 5, 12, 8));
  EXPECT_TRUE(dashed.IsLaidOut());
  // The colour holds red in its lowest byte, so 0x0000FF is drawn as #ff0000.
  dashed.SetColor(RA::TextColor, 0x0000FF);
  dashed.Draw(canvas, 0);
  CHorizBarEqnNode dotted(0, 10, 0, 2, CStyledBarEqnNode::kDotted);
  dotted.Draw(canvas, 0);
  // Despite its name, kNoLine draws a solid line, recorded without a pattern.
  CVertBarEqnNode plain(4, 0, 10, 2, CStyledBarEqnNode::kNoLine);
  EXPECT_EQ(plain.GetBox(), CRect(4, 0, 6, 10));
  plain.Draw(canvas, 0);
  // Returns the thickness it was given. The canvas text below still shows the old place, since the
  // bar was drawn before this call.
  EXPECT_EQ(plain.SetGeometry(1, 2, 3, 4), 4);
  EXPECT_EQ(plain.GetBox(), CRect(1, 2, 5, 3));
  EXPECT_EQ(canvas.Joined(),
            "DrawLine(2,5)-(12,5) 3 #ff0000 pattern 18 9\n"
            "DrawLine(0,0)-(10,0) 2 #000000 pattern 4 2\n"
            "DrawLine(4,10)-(4,0) 2 #000000\n");
  // A bar that nothing placed has an empty box.
  plain.SetLaidOut(false);
  plain.LayoutNode(100);
  EXPECT_EQ(plain.GetBox(), CRect());
}

TEST(BarEqnNodeTest, SlashesAtAnAngle) {
  struct Case {
    int32_t angle, storedAngle;
    CRect box;
    const char* drawing;
  } cases[] = {
      {30, 30, {0, 0, 8, 10}, "FillPolygon(8,0)(2,10)(0,10)(6,0)#000000\n"},
      {-30, -30, {0, 0, 8, 10}, "FillPolygon(0,0)(6,10)(8,10)(2,0)#000000\n"},
      {210, 30, {0, 0, 8, 10}, "FillPolygon(8,0)(2,10)(0,10)(6,0)#000000\n"},
      {0, 0, {0, 0, 2, 10}, "FillPolygon(0,0)(0,10)(2,10)(2,0)#000000\n"},
      // Level: a square as high as the span, drawn as a bar across its middle.
      {90, 90, {0, 0, 10, 10}, "FillRect(0,4,10,6)#000000\n"},
      {-90, -90, {0, 0, 10, 10}, "FillRect(0,4,10,6)#000000\n"},
      {270, 90, {0, 0, 10, 10}, "FillRect(0,4,10,6)#000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CSlashBarEqnNode slash;
    // The angle is measured from the vertical, and 210 and 270 are brought back by a half turn to
    // 30 and 90, while -90 stays. The width is the lean plus the thickness: 10 * tan 30° is about
    // 5.8, taken as 6, and 6 + 2 = 8.
    slash.SetGeometry(0, 0, 10, c.angle, 2);
    EXPECT_EQ(slash.GetAngle(), c.storedAngle);
    EXPECT_EQ(slash.GetBox(), c.box);
    EXPECT_TRUE(slash.IsLaidOut());
    CRecordingCanvas canvas;
    slash.Draw(canvas, 0);
    EXPECT_EQ(canvas.Joined(), c.drawing);
  }
}

TEST(BarEqnNodeTest, SlashesFromTwoPoints) {
  struct Case {
    Ulvo::CPoint p1, p2;
    int32_t angle;
    CRect box;
  } cases[] = {
      {{0, 10}, {10, 0}, 45, {0, 0, 10, 10}},
      {{0, 0}, {10, 10}, 135, {0, 0, 10, 10}},
      {{5, 0}, {5, 10}, 0, {5, 0, 5, 10}},
      {{0, 5}, {10, 5}, 90, {0, 5, 10, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CSlashBarEqnNode slash;
    // The box spans just the two points, without the thickness, so an upright or level slash has a
    // box with no width or no height.
    slash.SetFromPoints(c.p1, c.p2, 2);
    EXPECT_EQ(slash.GetAngle(), c.angle);
    EXPECT_EQ(slash.GetBox(), c.box);
  }
  // Drawn 1 px to either side of y = 5, the bar reaches beyond its box of no height.
  CSlashBarEqnNode level;
  level.SetFromPoints({0, 5}, {10, 5}, 2);
  CRecordingCanvas canvas;
  level.Draw(canvas, 0);
  EXPECT_EQ(canvas.Joined(), "FillRect(0,4,10,6)#000000\n");
}

TEST(BarEqnNodeTest, AnArrowsBoxHoldsItsHeadAndTheArrowMovesWithIt) {
  CArrowBarEqnNode arrow;
  arrow.SetFromPoints({0, 0}, {100, 0}, 100, 6);
  EXPECT_TRUE(arrow.IsLaidOut());
  // The head sets the height, 25 px to either side of the line, far more than the 6-px shaft.
  EXPECT_EQ(arrow.GetBox(), CRect(0, -25, 100, 25));
  // Moves the stored outline along with the box: the tip goes from (100, 0) to (110, 20). The
  // shaft ends at x = 100, 10 px short of the tip, where the head covers it.
  arrow.Offset(10, 20);
  CRecordingCanvas canvas;
  arrow.Draw(canvas, 0);
  EXPECT_EQ(canvas.Joined(),
            "FillPolygon(10,23)(100,23)(100,17)(10,17)#000000\n"
            "FillPolygon(110,20)(86,45)(83,43)(99,22)(99,18)(83,-3)(86,-5)#000000\n");

  // Without a direction there is nothing to draw, and the box is the point.
  CArrowBarEqnNode none;
  none.SetFromPoints({5, 6}, {5, 6}, 100, 6);
  EXPECT_EQ(none.GetBox(), CRect(5, 6, 5, 6));
  CRecordingCanvas empty;
  none.Draw(empty, 0);
  EXPECT_EQ(empty.Joined(), "");
}

TEST(BarEqnNodeTest, EllipsesAndRoundedBoxesFrameTheirBoxes) {
  CRecordingCanvas canvas;
  CEllipseEqnNode ellipse;
  ellipse.SetGeometry({0, 0, 20, 10}, 2);
  ellipse.Draw(canvas, 0);
  CRoundedRectEqnNode rounded;
  rounded.SetGeometry({1, 1, 21, 11}, 3, 1);
  rounded.SetColor(RA::TextColor, 0x00FF00);
  rounded.Draw(canvas, 0);
  // SetGeometry alone marks both as laid out; no layout call is made.
  EXPECT_TRUE(ellipse.IsLaidOut() && rounded.IsLaidOut());
  EXPECT_EQ(canvas.Joined(), "FrameOval(0,0,20,10)#000000 2\nFrameRoundRect(1,1,21,11)#00ff00 3 1\n");
}

TEST(MainEqnNodeTest, TheRootPutsMinGapAboveAndBelowItsContent) {
  CTestLayoutRun run;
  CMainEqnNode root(new CLeaf(30, 50, 20), false);
  SetFontSizePx(root, 100);
  EXPECT_FALSE(root.LayoutNode(2147483647));
  const CEqnNode* child = root.GetFirstChild();
  EXPECT_EQ(child->top, 8);
  EXPECT_EQ(child->left, 0);
  EXPECT_EQ(child->originY, 58);
  // The gap is 8 px at this font size: 8 + 50 + 20 + 8 = 86 high, with the baseline at 8 + 50 =
  // 58. No gap is added at the sides.
  EXPECT_EQ(root.GetBox(), CRect(0, 0, 30, 86));
  EXPECT_EQ(root.GetOrigin(), Ulvo::CPoint(0, 58));
  EXPECT_EQ(root.advance, 30);
  CMainEqnNode empty(nullptr, false);
  empty.SetBox({1, 2, 3, 4});
  // With no child the layout leaves the box as it was set.
  EXPECT_FALSE(empty.Layout(100));
  EXPECT_EQ(empty.GetBox(), CRect(1, 2, 3, 4));
}

TEST(MainEqnNodeTest, GetMessagesAnswersWhetherEveryMessageFitted) {
  CMainEqnNode root(nullptr, true);
  root.ReportMessage(4099, std::make_unique<Ulvo::CWString>(u"first"));
  // A message may come without a text; it is counted like any other and its text slot stays null.
  root.ReportMessage(-4608, nullptr);
  size_t count = 0;
  // Null arrays make this a pure count query, which answers true although nothing is copied; real
  // arrays with a capacity of 0 answer false below.
  EXPECT_TRUE(root.GetMessages(nullptr, nullptr, 0, &count));
  EXPECT_EQ(count, 2u);
  struct Case {
    size_t capacity;
    bool complete;
    size_t copied;
  } cases[] = {{0, false, 0}, {1, false, 1}, {2, true, 2}, {3, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    // Zeros and nulls mark the slots that the call leaves untouched.
    int32_t codes[3] = {0, 0, 0};
    BSTR texts[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(root.GetMessages(codes, texts, c.capacity, &count), c.complete);
    // The count is the total held, not the number copied: a capacity of 1 copies the first
    // message, answers false and still reports 2.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(codes[0], c.copied >= 1 ? 4099 : 0);
    EXPECT_EQ(codes[1], c.copied >= 2 ? -4608 : 0);
    if (c.copied >= 1) {
      ASSERT_NE(texts[0], nullptr);
      EXPECT_EQ(std::u16string(texts[0]), u"first");
    }
    // Null in each case: either the second message did not fit, or it was copied and has no text.
    EXPECT_EQ(texts[1], nullptr);
    // The caller owns the copied strings and must free them; SysFreeString ignores null.
    for (BSTR text : texts) SysFreeString(text);
  }
  root.ClearMessages();
  EXPECT_EQ(root.GetMessageCount(), 0u);
  // The false flag makes this root drop what is reported, so its count stays 0.
  CMainEqnNode quiet(nullptr, false);
  quiet.ReportMessage(1, std::make_unique<Ulvo::CWString>(u"dropped"));
  EXPECT_TRUE(quiet.GetMessages(nullptr, nullptr, 0, &count));
  EXPECT_EQ(count, 0u);
}

}  // namespace
