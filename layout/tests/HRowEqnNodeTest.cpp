// Tests of the row: spacing classes, the binary-operator demotion and function names, placement
// with side spaces, class spacing, the minimum gap and the clearance of slanted letters, large
// operators on the axis, the too-tall test with its stretch request, and the slots that ask the
// children.

#include "layout/nodes/HRowEqnNode.h"

#include <gtest/gtest.h>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/BandProfile.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
namespace SC = SpacingClass;

// At a 20-px font with the fixed metrics: ascent 16, descent 4, axis 5, ThinSpace 3 px,
// MediumSpace 4 px, ThickSpace 6 px, MinGap 2 px.
constexpr int32_t kHRowFont = 20;

/// A row under a root at the test font, in a run at 96 dpi.
struct SRowTree {
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, true};
  CHRowEqnNode* row;

  explicit SRowTree(CHRowEqnNode* r) : row(r) {
    SetFontSizePx(root, kHRowFont);
    root.AppendChild(row);
  }
  bool Lay() { return root.LayoutNode(kUnlimitedWidth); }
};

/// A leaf that writes down each stretch request and the stretch state of its row at that time;
/// stretchable, so that rows lay it out again, when it records the state once more.
class CStretchProbe : public CTestLeaf {
 public:
  using CTestLeaf::CTestLeaf;

  struct SRequest {
    int32_t depth;
    int32_t kind;
    CRect box;
    int32_t axis;
    int32_t rowState;
  };

  void ApplyStretch(int32_t depth, const CSizingInfo& request) override {
    requests.push_back({depth, request.GetRequest(), request.GetBox(), request.GetAxisPos(0), RowState()});
  }
  bool IsStretchable() const override { return true; }
  bool Layout(int32_t width) override {
    layoutStates.push_back(RowState());
    return CTestLeaf::Layout(width);
  }

  std::vector<SRequest> requests;
  std::vector<int32_t> layoutStates;

 private:
  int32_t RowState() const { return GetParent() ? GetParent()->GetStoredCount() : -1; }
};

/// A leaf whose edges are a marker and whose outline is empty, to see whether a row asks it.
class CMarkedEdgeLeaf : public CTestLeaf {
 public:
  static constexpr int32_t kEdge = 1000;
  explicit CMarkedEdgeLeaf(int32_t spacingClass) : CTestLeaf(4, 4, 0, spacingClass) {}
  int32_t GetEdge(int32_t, int32_t, const Ulvo::BandProfile*) const override { return kEdge; }
  void GetBounds(int32_t, Ulvo::BandProfile& outline) const override { outline.count = 0; }
};

std::vector<SSpacingPair> Pairs(const CHRowEqnNode& row) {
  CSpacingClassList list(row.GetChildCount());
  row.CollectSpacingClasses(list);
  std::vector<SSpacingPair> out;
  for (size_t i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
  return out;
}

TEST(HRowClassesTest, BinaryOperatorsAfterOperatorsOrBeforeRelationsAreSpacedAsOrdinary) {
  // A binary spaced as an operand takes the class of a digit.
  constexpr int32_t kDemoted = SC::kDigit;
  struct Case {
    std::vector<int32_t> classes;
    std::vector<int32_t> expected;
  } cases[] = {
      // at the start
      {{SC::kBinary, SC::kOrdinary}, {kDemoted, SC::kOrdinary}},
      // between ordinaries
      {{SC::kOrdinary, SC::kBinary, SC::kOrdinary}, {SC::kOrdinary, SC::kBinary, SC::kOrdinary}},
      // after a large operator
      {{SC::kLargeOperator, SC::kBinary, SC::kOrdinary}, {SC::kLargeOperator, kDemoted, SC::kOrdinary}},
      // after a relation
      {{SC::kRelation, SC::kBinary, SC::kOrdinary}, {SC::kRelation, kDemoted, SC::kOrdinary}},
      // after an opening fence
      {{SC::kOpening, SC::kBinary, SC::kOrdinary}, {SC::kOpening, kDemoted, SC::kOrdinary}},
      // after punctuation
      {{SC::kPunctuation, SC::kBinary, SC::kOrdinary}, {SC::kPunctuation, kDemoted, SC::kOrdinary}},
      // after a closing fence it stays binary
      {{SC::kClosing, SC::kBinary, SC::kOrdinary}, {SC::kClosing, SC::kBinary, SC::kOrdinary}},
      // before a relation
      {{SC::kOrdinary, SC::kBinary, SC::kRelation}, {SC::kOrdinary, kDemoted, SC::kRelation}},
      // before a closing fence
      {{SC::kOrdinary, SC::kBinary, SC::kClosing}, {SC::kOrdinary, kDemoted, SC::kClosing}},
      // before punctuation
      {{SC::kOrdinary, SC::kBinary, SC::kPunctuation}, {SC::kOrdinary, kDemoted, SC::kPunctuation}},
      // trailing: kept
      {{SC::kOrdinary, SC::kBinary}, {SC::kOrdinary, SC::kBinary}},
      // the second follows a demoted one, whose right is kDemoted
      {{SC::kBinary, SC::kBinary, SC::kOrdinary}, {kDemoted, SC::kBinary, SC::kOrdinary}},
      // ... and precedes a relation
      {{SC::kBinary, SC::kBinary, SC::kRelation}, {kDemoted, kDemoted, SC::kRelation}},
      {{SC::kOrdinary, SC::kBinary, SC::kBinary, SC::kOrdinary}, {SC::kOrdinary, SC::kBinary, kDemoted, SC::kOrdinary}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.classes));
    CHRowEqnNode row(true);
    for (int32_t k : c.classes) row.AppendChild(new CTestLeaf(5, 5, 0, k));
    std::vector<SSpacingPair> pairs = Pairs(row);
    ASSERT_EQ(pairs.size(), c.expected.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(pairs[i], (SSpacingPair{c.expected[i], c.expected[i]})) << "pair " << i;
    }
  }
}

TEST(HRowClassesTest, AFunctionNameIsSpacedAsOneBeforeItAndAfterItUnlessItsApplicationsSpaceFollows) {
  constexpr int32_t kName = SpacingClass::kFunction;
  const auto name = [] {
    auto* node = new CTestLeaf(5, 5, 0, SpacingClass::kOrdinary);
    node->SetBool(RA::FunctionName, true);
    return node;
  };
  const auto application = [] {
    auto* node = new CDistSpaceEqnNode(CDistance(3, &CDistanceUnit::kPx));
    node->SetBool(RA::FunctionApplication, true);
    return node;
  };
  const auto ordinary = [] { return new CTestLeaf(5, 5, 0, SC::kOrdinary); };
  CHRowEqnNode alone(true, {ordinary(), name(), ordinary()});
  EXPECT_EQ(Pairs(alone)[1], (SSpacingPair{kName, kName}));
  CHRowEqnNode applied(true, {ordinary(), name(), application(), ordinary()});
  EXPECT_EQ(Pairs(applied)[1], (SSpacingPair{kName, SpacingClass::kOrdinary}));
  // An application's mark alone makes no name, and a row that starts with a name, however deep,
  // is spaced as one before it.
  auto* marked = new CTestLeaf(5, 5, 0, SpacingClass::kOrdinary);
  marked->SetBool(RA::FunctionApplication, true);
  CHRowEqnNode plain(true, {ordinary(), marked});
  EXPECT_EQ(Pairs(plain)[1], (SSpacingPair{SpacingClass::kOrdinary, SpacingClass::kOrdinary}));
  CHRowEqnNode nested(true, {ordinary(), new CHRowEqnNode(true, {new CHRowEqnNode(true, {name(), ordinary()})})});
  EXPECT_EQ(Pairs(nested)[1].left, kName);
}

TEST(HRowClassesTest, SpaceLikeChildrenHaveNoPairAndTheRowTakesItsClassesPastThem) {
  CHRowEqnNode row(true);
  auto* space = new CDistSpaceEqnNode(CDistance(2, &CDistanceUnit::kPx));
  row.AppendChild(space);
  row.AppendChild(new CTestLeaf(5, 5, 0, SC::kRelation));
  row.AppendChild(new CTestLeaf(5, 5, 0, SC::kFunction));
  row.AppendChild(new CDistSpaceEqnNode(CDistance(2, &CDistanceUnit::kPx)));
  EXPECT_EQ(Pairs(row).size(), 2u);
  EXPECT_EQ(row.GetSpacingClass(CEqnNode::kLeftSide), SC::kRelation);
  EXPECT_EQ(row.GetSpacingClass(CEqnNode::kRightSide), SC::kFunction);

  CHRowEqnNode spaces(true);
  spaces.AppendChild(new CDistSpaceEqnNode(CDistance(2, &CDistanceUnit::kPx)));
  spaces.AppendChild(new CDistSpaceEqnNode(CDistance(3, &CDistanceUnit::kPx)));
  EXPECT_EQ(spaces.GetSpacingClass(CEqnNode::kLeftSide), SC::kSpace) << "all space-like: the first child's";
  SRowTree tree(new CHRowEqnNode(true, {new CDistSpaceEqnNode(CDistance(2, &CDistanceUnit::kPx))}));
  tree.Lay();
  EXPECT_TRUE(tree.row->IsSpaceLike()) << "a row of spaces is itself space-like";
}

TEST(HRowClassesTest, AnEmptyRowHasAZeroBoxAndNoClassOrOrdinaryWithoutSpacing) {
  SRowTree tree(new CHRowEqnNode(true));
  tree.Lay();
  // The root has moved the row below its top gap; laid out again, the row is at rest.
  EXPECT_FALSE(tree.row->Layout(kUnlimitedWidth));
  EXPECT_EQ(tree.row->GetBox(), CRect());
  EXPECT_EQ(tree.row->GetOrigin(), Ulvo::CPoint(0, 0));
  EXPECT_EQ(tree.row->advance, 0);
  EXPECT_EQ(tree.row->GetSpacingClass(CEqnNode::kLeftSide), SC::kNone);
  EXPECT_FALSE(tree.row->IsSpaceLike());
  EXPECT_EQ(CHRowEqnNode(false).GetSpacingClass(CEqnNode::kRightSide), SC::kOrdinary);
  EXPECT_FALSE(tree.row->FindAnchorPart(0));
  EXPECT_FALSE(tree.row->IsOperator(0));
  EXPECT_EQ(tree.row->GetCoreNode(0), tree.row);
}

TEST(HRowClassesTest, TwoHundredPairsStayInsideTheListAndMoreGoToTheHeap) {
  EXPECT_TRUE(CSpacingClassList(200).IsInline());
  EXPECT_FALSE(CSpacingClassList(201).IsInline());
  CSpacingClassList list(201);
  for (int i = 0; i < 202; ++i) list.Append({i, i});
  EXPECT_EQ(list.GetCount(), 201u) << "nothing beyond the capacity";
  EXPECT_EQ(list[200], (SSpacingPair{200, 200}));
}

/// The origins x of the row's children.
std::vector<int32_t> Origins(const CHRowEqnNode& row) {
  std::vector<int32_t> out;
  for (const CEqnNode* c = row.GetFirstChild(); c != nullptr; c = c->GetNext()) out.push_back(c->originX);
  return out;
}

TEST(HRowPlacementTest, NeighboursAreSpacedByTheirClasses) {
  struct Case {
    int32_t left, right;
    int32_t space;
  } cases[] = {
      {SC::kOrdinary, SC::kOrdinary, 0},    {SC::kOrdinary, SC::kFunction, 3}, {SC::kOrdinary, SC::kRelation, 6},
      {SC::kRelation, SC::kOrdinary, 6},    {SC::kOrdinary, SC::kBinary, 4},   {SC::kOpening, SC::kOrdinary, 0},
      {SC::kPunctuation, SC::kOrdinary, 3}, {SC::kDigit, SC::kUnary, 0},       {SC::kSpace, SC::kOrdinary, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " then " << c.right);
    SRowTree tree(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, c.left), new CTestLeaf(7, 5, 1, c.right),
                                          new CTestLeaf(7, 5, 1, SC::kOrdinary)}));
    tree.Lay();
    EXPECT_EQ(Origins(*tree.row)[1], 7 + c.space);
  }
}

TEST(HRowPlacementTest, InScriptsTheScriptTableIsUsed) {
  auto* row = new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, SC::kOrdinary), new CTestLeaf(7, 5, 1, SC::kRelation)});
  SetMathStyle(*row, SMathStyle{false, SMathStyle::kScript, false});
  SRowTree tree(row);
  tree.Lay();
  EXPECT_EQ(Origins(*row)[1], 7 + 1) << "VeryVeryThinSpace, 1 px";
}

TEST(HRowPlacementTest, WithoutSpacingChildrenFollowEachOtherByTheirAdvances) {
  auto* a = new CTestLeaf(7, 5, 1, SC::kOrdinary);
  auto* b = new CTestLeaf(9, 5, 1, SC::kRelation);
  b->SetLength(RA::LeftSideSpace, 4, CDistanceUnit::kPx);
  SRowTree tree(new CHRowEqnNode(false, {a, b, new CTestLeaf(3, 5, 1, SC::kOrdinary)}));
  tree.Lay();
  EXPECT_EQ(Origins(*tree.row), (std::vector<int32_t>{0, 7, 16}));
  EXPECT_EQ(tree.row->advance, 19);
  EXPECT_EQ(tree.row->right - tree.row->left, 19);
  EXPECT_EQ(tree.row->bottom - tree.row->top, 6);
}

TEST(HRowPlacementTest, SideSpacesReplaceClassSpacingAndTheLargerOfTwoWins) {
  struct Case {
    const char* what;
    int32_t rightOfFirst;  // -1: none
    int32_t leftOfSecond;
    int32_t gap;
  } cases[] = {
      {"both: the larger", 5, 3, 5},
      {"both: the larger, the other way", 2, 7, 7},
      {"only the right space of the first", 5, -1, 5},
      {"only the left space of the second", -1, 3, 3},
      {"zero side spaces still replace class spacing", 0, 0, 0},
      {"neither: class spacing, an ordinary then a relation", -1, -1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* first = new CTestLeaf(7, 5, 1, SC::kOrdinary);
    auto* second = new CTestLeaf(7, 5, 1, SC::kRelation);
    if (c.rightOfFirst >= 0) first->SetLength(RA::RightSideSpace, c.rightOfFirst, CDistanceUnit::kPx);
    if (c.leftOfSecond >= 0) second->SetLength(RA::LeftSideSpace, c.leftOfSecond, CDistanceUnit::kPx);
    // The third pair keeps its own class spacing: a relation then a function name is ThickSpace.
    SRowTree tree(new CHRowEqnNode(true, {first, second, new CTestLeaf(7, 5, 1, SC::kFunction)}));
    tree.Lay();
    const std::vector<int32_t> x = Origins(*tree.row);
    EXPECT_EQ(x[1], 7 + c.gap);
    EXPECT_EQ(x[2] - x[1], 7 + 6);
  }
}

TEST(HRowPlacementTest, SideSpacesAreThoseOfTheLeavesInsideRowsAndScriptsAndATrailingOneCounts) {
  auto* inRow = new CTestLeaf(7, 5, 1, SC::kOrdinary);
  inRow->SetLength(RA::LeftSideSpace, 4, CDistanceUnit::kPx);
  auto* base = new CTestLeaf(7, 5, 1, SC::kOrdinary);
  base->SetLength(RA::LeftSideSpace, 2, CDistanceUnit::kPx);
  auto* script = new CAdornEqnNode(base, 0);
  script->Attach(CAdornEqnNode::kRightSuperscript, new CTestLeaf(3, 3, 0), 0);
  auto* last = new CTestLeaf(5, 5, 1, SC::kOrdinary);
  last->SetLength(RA::RightSideSpace, 6, CDistanceUnit::kPx);
  // An empty row between is its own leaf: it has no side spaces, and its class, none, no spacing.
  SRowTree tree(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, SC::kOrdinary), new CHRowEqnNode(true, {inRow}), script,
                                        new CHRowEqnNode(true), last}));
  tree.Lay();
  const std::vector<int32_t> x = Origins(*tree.row);
  EXPECT_EQ(x[1], 7 + 4) << "the left space of the row's first leaf";
  EXPECT_EQ(x[2], x[1] + 7 + 2) << "the left space of the script's base";
  // The script: base 7, MinGap 2, superscript 3, TeX's script space.
  EXPECT_EQ(x[3], x[2] + 12 + TexLength(script->GetFontSize(), TexParam::kScriptSpace));
  EXPECT_EQ(x[4], x[3]);
  EXPECT_EQ(tree.row->advance, x[4] + 5 + 6) << "the last child's right space after it";
}

TEST(HRowPlacementTest, AfterASlantedChildTheNextKeepsTheMinimumGap) {
  // Between the two may stand a space of no width (0), or nothing (-1). The leaves' ink fills
  // their boxes, the first's reaching `lean` past its advance.
  struct Case {
    const char* what;
    bool slantedRight, nextSlantedLeft;
    int32_t lean;
    int32_t between;
    int32_t lastX;
  } cases[] = {
      {"slanted, then upright: MinGap (2 px)", true, false, 0, -1, 7 + 2},
      {"slanted, then slanted too: their inks a pixel apart", true, true, 0, -1, 7 + 1},
      {"upright", false, false, 0, -1, 7},
      {"slanted past its advance, then slanted: its italic correction", true, true, 3, -1, 7 + 3 + 1},
      {"slanted past its advance, then upright: MinGap from its ink", true, false, 3, -1, 7 + 3 + 2},
      // An invisible times between two letters sets them as juxtaposed ones.
      {"slanted, a blank, slanted", true, true, 0, 0, 7 + 1},
      {"slanted past its advance, a blank, slanted", true, true, 3, 0, 7 + 3 + 1},
      {"slanted, a blank, upright", true, false, 0, 0, 7 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* first = new CTestLeaf(7, 5, 1, SC::kOrdinary);
    first->slantedRight = c.slantedRight;
    first->lean = c.lean;
    auto* second = new CTestLeaf(7, 5, 1, SC::kOrdinary);
    second->slantedLeft = c.nextSlantedLeft;
    auto* row = new CHRowEqnNode(true, {first});
    if (c.between >= 0) row->AppendChild(new CDistSpaceEqnNode(CDistance(c.between, &CDistanceUnit::kPx)));
    row->AppendChild(second);
    SRowTree tree(row);
    tree.Lay();
    EXPECT_EQ(Origins(*tree.row).back(), c.lastX);
  }
}

TEST(HRowPlacementTest, ALargeOperatorHasItsCentreOnTheMathAxisWhateverItsSize) {
  for (int32_t height : {10, 32, 60}) {
    SCOPED_TRACE(height);
    auto* op = new CTestLeaf(9, height, 0, SC::kLargeOperator);
    op->SetBool(RA::LargeOp, true);
    SRowTree tree(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, SC::kOrdinary), op}));
    tree.Lay();
    // The row's baseline is at 0 in its own frame; the root moved the row.
    const int32_t baseline = tree.row->originY;
    EXPECT_EQ((op->top + op->bottom) / 2, baseline - 5);
  }
}

TEST(HRowPlacementTest, TwoHundredAndOneChildrenArePlacedAsTwoHundredAre) {
  for (int count : {200, 201}) {
    SCOPED_TRACE(count);
    auto* row = new CHRowEqnNode(true);
    for (int i = 0; i < count; ++i) row->AppendChild(new CTestLeaf(7, 5, 1, SC::kFunction));
    SRowTree tree(row);
    tree.Lay();
    const std::vector<int32_t> x = Origins(*row);
    for (int i = 0; i < count; ++i) ASSERT_EQ(x[static_cast<size_t>(i)], i * (7 + 3)) << "child " << i;
    EXPECT_EQ(row->advance, count * 10 - 3);
  }
}

TEST(HRowStretchTest, ExactlyOneHundredTenPercentOfTheAscentIsNotTooTallOnePixelMoreIs) {
  struct Case {
    int32_t ascent, descent;
    bool tooTall;
  } cases[] = {
      {17, 4, false},  // 16 * 110 / 100 = 17
      {18, 4, true},
      {16, 4, false},  // 4 * 110 / 100 = 4
      {16, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ascent " << c.ascent << ", descent " << c.descent);
    auto* probe = new CStretchProbe(9, c.ascent, c.descent);
    SRowTree tree(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1), probe}));
    tree.Lay();
    ASSERT_EQ(probe->requests.size(), 1u);
    const CStretchProbe::SRequest& r = probe->requests[0];
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.depth, 1);
    // A too-tall row asks for its box at the time; a row of ordinary height for the extent of
    // the leaf's ink, 5 above and 1 below the baseline, which the fence reads by the delimiter
    // rule.
    EXPECT_EQ(r.box, c.tooTall ? CRect(0, -c.ascent, 16, c.descent) : CRect(0, -5, 16, 1));
    EXPECT_EQ(r.axis, 5) << "the row's own axis";
    // A too-tall row keeps its previous state (1 at its first layout) while the request goes
    // out; either row is in state 2 while its stretchable children are laid out again, which
    // keep what the request made of them.
    EXPECT_EQ(r.rowState, c.tooTall ? CHRowEqnNode::kStretchNew : CHRowEqnNode::kStretchIdle);
    ASSERT_EQ(probe->layoutStates.size(), 2u);
    EXPECT_EQ(probe->layoutStates[1], CHRowEqnNode::kStretchAgain);
    EXPECT_EQ(tree.row->GetStoredCount(), CHRowEqnNode::kStretchIdle);
  }
}

TEST(HRowStretchTest, TheRequestGoesToEveryDescendantDepthFirstAndMessagesAreHeldBack) {
  auto* deep = new CStretchProbe(3, 3, 0);
  auto* near = new CStretchProbe(3, 3, 0);
  SRowTree tree(new CHRowEqnNode(true, {new CHRowEqnNode(true, {deep}), near}));
  tree.Lay();
  // From the inner row, then from the outer. The inner row, stretchable through its only child,
  // is not laid out again: the request left it as it was.
  ASSERT_EQ(deep->requests.size(), 2u);
  EXPECT_EQ(deep->requests[0].depth, 1);
  EXPECT_EQ(deep->requests[1].depth, 2);
  ASSERT_EQ(near->requests.size(), 1u);
  EXPECT_EQ(near->requests[0].depth, 1);
  EXPECT_TRUE(tree.root.IsCollectingMessages()) << "collection is restored";
}

TEST(HRowStretchTest, NestedRowsAroundAStretchableLeafLayItOutOncePerLevel) {
  // Laying every stretchable row out again at every level would double the work per level.
  for (int depth : {2, 8, 24}) {
    SCOPED_TRACE(depth);
    auto* leaf = new CStretchProbe(3, 3, 0);
    CEqnNode* inner = leaf;
    for (int i = 0; i < depth; ++i) inner = new CHRowEqnNode(true, {inner});
    SRowTree tree(new CHRowEqnNode(true, {inner}));
    tree.Lay();
    EXPECT_LE(leaf->layoutStates.size(), static_cast<size_t>(2 * depth + 4));
    EXPECT_EQ(leaf->requests.size(), static_cast<size_t>(depth + 1));
  }
}

TEST(HRowStretchTest, LineBreakZeroOrAnOverflowingChildIsReported) {
  SRowTree plain(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1)}));
  plain.Lay();
  EXPECT_FALSE(plain.row->Layout(kUnlimitedWidth));
  plain.row->SetInt(RA::LineBreak, 0);
  EXPECT_TRUE(plain.row->Layout(kUnlimitedWidth));
}

TEST(HRowSlotsTest, EdgesOutlinesAndAnswersComeFromTheChildren) {
  auto* first = new CTestLeaf(7, 5, 1, SC::kOrdinary);
  first->slantedLeft = true;
  auto* last = new CTestLeaf(9, 8, 2, SC::kRelation);
  last->slantedRight = true;
  last->SetBool(RA::Operator, true);
  SRowTree tree(new CHRowEqnNode(true, {first, last}));
  tree.Lay();
  CHRowEqnNode& row = *tree.row;
  EXPECT_EQ(row.GetEdge(CEqnNode::kLeftSide, 0, nullptr), first->left);
  EXPECT_EQ(row.GetEdge(CEqnNode::kRightSide, 0, nullptr), last->right);
  EXPECT_TRUE(row.FindAnchorPart(0));
  EXPECT_TRUE(row.FindAnchorPart(5));
  EXPECT_FALSE(row.FindAnchorPart(2)) << "two children";
  EXPECT_TRUE(row.IsOperator(1)) << "kinds 0-2 ask the last child";
  EXPECT_FALSE(row.IsOperator(3)) << "others the first";
  EXPECT_EQ(row.GetCoreNode(0), &row);
  EXPECT_FALSE(row.IsStretchable());

  // A space-like child at an end: the row's own box edge, not the child's.
  for (int32_t spacingClass : {SC::kOrdinary, SC::kSpace}) {
    SCOPED_TRACE(spacingClass);
    SRowTree edged(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, SC::kOrdinary), new CMarkedEdgeLeaf(spacingClass)}));
    edged.Lay();
    EXPECT_EQ(edged.row->GetEdge(CEqnNode::kRightSide, 0, nullptr),
              spacingClass == SC::kSpace ? edged.row->right : CMarkedEdgeLeaf::kEdge);
    Ulvo::BandProfile outline;
    edged.row->GetBounds(CEqnNode::kRightSide, outline);
    EXPECT_EQ(outline.count, spacingClass == SC::kSpace ? 1 : 0);
  }

  auto* only = new CStretchProbe(4, 4, 0);
  SRowTree single(new CHRowEqnNode(true, {only}));
  EXPECT_EQ(single.row->GetCoreNode(1), only);
  EXPECT_TRUE(single.row->IsStretchable());
}

TEST(HRowSlotsTest, UpdatingTheBoxTakesTheChildrensUnionAndTheFirstOrigin) {
  SRowTree tree(new CHRowEqnNode(true, {new CTestLeaf(7, 5, 1, SC::kOrdinary), new CTestLeaf(9, 8, 2, SC::kOrdinary)}));
  tree.Lay();
  CEqnNode* first = tree.row->GetFirstChild();
  first->Offset(-3, 20);
  tree.row->UpdateBoxFromChildren();
  EXPECT_EQ(tree.row->GetOrigin(), first->GetOrigin());
  EXPECT_EQ(tree.row->left, first->left);
  EXPECT_EQ(tree.row->bottom, first->bottom);
}

}  // namespace
