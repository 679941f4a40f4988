// Tests of render attributes: the lists, the defaults, the inherited lookup, lengths in pixels
// with their rounding and bounds, and the font size of a node.

#include "layout/base/RenderAttrList.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "layout/base/EqnNode.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/PixelRounding.h"
#include "layout/base/RenderAttrDefaults.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/tests/LayoutTestSupport.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;

/// A parent with one child, as a layout tree below a root.
struct SPair {
  // Only the root is held by a smart pointer. The initialisers run before the constructor body, so
  // all three nodes exist when they are linked, and the pair never deletes the other two itself.
  std::unique_ptr<CMainEqnNode> root = std::make_unique<CMainEqnNode>(nullptr, true);
  CEqnNode* parent = new CEqnNode;
  CEqnNode* child = new CEqnNode;
  SPair() {
    root->AppendChild(parent);
    parent->AppendChild(child);
  }
};

/// The same with the parent the superscript of a script node on the root.
struct SScriptPair {
  std::unique_ptr<CMainEqnNode> root = std::make_unique<CMainEqnNode>(nullptr, true);
  CEqnNode* parent = new CEqnNode;
  CEqnNode* child = new CEqnNode;
  SScriptPair() {
    // The way from the child up to the root passes through this node, which holds the parent as a
    // superscript and not as a plain child. The accent test depends on that difference between the
    // two trees.
    auto* adorn = new CAdornEqnNode(new CEqnNode, 0);
    adorn->Attach(CAdornEqnNode::kRightSuperscript, parent, 0);
    root->AppendChild(adorn);
    parent->AppendChild(child);
  }
};

TEST(RenderAttrListTest, SetReplacesInPlaceAndRemoveMovesTheLaterEntriesUp) {
  CRenderAttrList list;
  list.SetInt(RA::LineBreak, 1);
  list.SetBool(RA::Draw, false);
  list.SetColor(RA::TextColor, 0x0000FF);
  // Setting a key that is already present must neither add an entry nor move it: the count stays 3
  // and index 0 now reads 2.
  list.SetInt(RA::LineBreak, 2);
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetAt(0).key, &RA::LineBreak);
  EXPECT_EQ(list.GetAt(0).value.GetInt(), 2);
  EXPECT_TRUE(list.Remove(RA::Draw));
  // The first call took the entry away, so a second one reports that there was nothing to remove.
  EXPECT_FALSE(list.Remove(RA::Draw));
  ASSERT_EQ(list.GetCount(), 2u);
  // The text colour was third, at index 2, and moves to index 1 once the entry before it is gone.
  EXPECT_EQ(list.GetAt(1).key, &RA::TextColor);
  EXPECT_EQ(list.Find(RA::Draw), nullptr);

  CRenderAttrList other;
  other.SetChar(RA::LineBreakMultChar, u'x');
  // Assigning replaces the whole content and does not merge: both older entries go and the single
  // one of the other list remains.
  list.Assign(other);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.Find(RA::LineBreakMultChar)->value.GetChar(), u'x');
}

TEST(RenderAttrListTest, ValuesKeepWhatTheirKindStores) {
  CRenderAttrList list;
  list.SetDouble(RA::FillPenaltyRatio, 0.35);
  list.SetKeyword(RA::IndentShift, kAutoKeyword);
  list.SetLength(RA::MinGap, -2.5, CDistanceUnit::kEm);
  list.SetDistance(RA::SpaceWidth, CDistance(3, &CDistanceUnit::kPx));
  list.SetInt(RA::Precedence, -7);
  EXPECT_EQ(list.Find(RA::FillPenaltyRatio)->value.GetDouble(), 0.35);
  // A keyword is stored with a null unit, which is how a reader tells it from a length such as the
  // -2.5 em below.
  EXPECT_EQ(list.Find(RA::IndentShift)->value.GetUnit(), nullptr);
  EXPECT_EQ(list.Find(RA::IndentShift)->value.GetKeyword(), kAutoKeyword);
  EXPECT_EQ(list.Find(RA::MinGap)->value.GetUnit(), &CDistanceUnit::kEm);
  EXPECT_EQ(list.Find(RA::MinGap)->value.GetNumber(), -2.5);
  EXPECT_TRUE(list.Find(RA::SpaceWidth)->value.GetDistance().IsEqual(CDistance(3, &CDistanceUnit::kPx)));
  EXPECT_EQ(list.Find(RA::Precedence)->value.GetInt(), -7);
}

TEST(RenderAttrDefaultsTest, EveryNodeKeyHasOneDefaultAndTableKeysHaveTableWideOnes) {
  const CRenderAttrList& defaults = GetGlobalRenderAttrDefaults();
  // The exact count is pinned, so a key added to or dropped from the defaults has to be matched
  // here.
  ASSERT_EQ(defaults.GetCount(), 97u);
  EXPECT_EQ(defaults.GetAt(0).key, &RA::Font);
  EXPECT_EQ(defaults.GetAt(1).key, &RA::MainFont);
  for (const CRenderAttrValue& entry : defaults) {
    EXPECT_FALSE(entry.key->IsTableKey()) << entry.key->GetName();
    // The addresses are compared, not the values. If a key were listed twice, Find could return
    // only one of the two entries and the other would fail this check.
    EXPECT_EQ(defaults.Find(*entry.key), &entry) << entry.key->GetName() << " is listed twice";
  }
  const CTableAttrList& table = GetTableRenderAttrDefaults();
  ASSERT_EQ(table.GetCount(), 23u);
  for (size_t i = 0; i < table.GetCount(); ++i) {
    EXPECT_TRUE(table.GetAt(i).key->IsTableKey());
    // A default for a table key has to cover the table as a whole, not a single row, column or
    // cell.
    EXPECT_EQ(table.GetAt(i).scope, CTableAttrScope::WholeTable());
  }
}

TEST(RenderAttrDefaultsTest, ANodeWithoutEntriesReadsTheDefaults) {
  CMainEqnNode root(nullptr, false);
  CTestLayoutRun run;
  struct Case {
    const CRenderAttrKey& key;
    int32_t pixels;  // at the default 12 pt, 16 px
  } cases[] = {
      {RA::FontSize, 16},      {RA::MinFontSize, 7},   {RA::MediumSpace, 4},  {RA::ThinSpace, 3},
      {RA::VeryVeryThinSpace, 1}, {RA::MinGap, 1},     {RA::BkgndFrameThick, 1}, {RA::IndentAmount, 16},
      {RA::SpaceWidth, 0},     {RA::FenceMaxSize, 1600}, {RA::SubShift, 4},    {RA::LineBreakingWidth, 0},
  };
  // The relative defaults are taken from the 16 px font and then rounded: the medium space is 22 %
  // of 16 = 3.52, so 4, the thin space 17 % = 2.72, so 3, and the subscript shift 25 %, exactly 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.GetName());
    EXPECT_EQ(root.GetRenderAttrPixels(c.key), c.pixels);
  }
  EXPECT_TRUE(root.GetRenderAttr(RA::Draw).GetBool());
  EXPECT_EQ(GetMathStyle(root), (SMathStyle{true, SMathStyle::kText, false}));
  EXPECT_EQ(root.GetRenderAttr(RA::TextColor).GetColor(), 0x000000u);
  EXPECT_EQ(root.GetRenderAttr(RA::BkgndFillColor).GetColor(), 0xFFFFFFu);
  EXPECT_EQ(root.GetRenderAttr(RA::LineBreak).GetInt(), 5);
  EXPECT_EQ(root.GetRenderAttr(RA::LineBreakMultChar).GetChar(), u'\u2062');
  EXPECT_EQ(root.GetRenderAttr(RA::FillPenaltyRatio).GetDouble(), 0.2);
  EXPECT_EQ(root.GetRenderAttr(RA::IndentShiftFirst).GetKeyword(), kAutoKeyword);
  ASSERT_NE(root.GetRenderAttr(RA::RAttrID).GetPointer(), nullptr);
  // Both pointer defaults exist and are separate objects, so the two keys do not share one text.
  EXPECT_NE(root.GetRenderAttr(RA::RAttrID).GetPointer(), root.GetRenderAttr(RA::IndentTarget).GetPointer());
  // A table key is not among the node defaults: it reads as zero.
  EXPECT_EQ(root.GetRenderAttr(RA::ColAlign), CRenderAttrData());
}

TEST(RenderAttrLookupTest, NotInheritedKeysStopAtTheNodeAndTheOwnerIsTheHoldersParent) {
  SPair tree;
  // All three values are set on the parent alone. The child sees only the text colour; for the
  // other two it falls back to the defaults, which are true for drawing and false for filling the
  // background.
  tree.parent->SetBool(RA::Draw, false);
  tree.parent->SetBool(RA::BkgndFill, true);
  tree.parent->SetColor(RA::TextColor, 0x0000FF);
  EXPECT_TRUE(tree.child->GetRenderAttr(RA::Draw).GetBool());
  EXPECT_FALSE(tree.child->GetRenderAttr(RA::BkgndFill).GetBool());
  EXPECT_EQ(tree.child->GetRenderAttr(RA::TextColor).GetColor(), 0x0000FFu);
  EXPECT_FALSE(tree.parent->GetRenderAttr(RA::Draw).GetBool());

  // The lookup writes its second argument. The parent holds the colour, so the owner becomes the
  // parent of that holder, which is the root; this is the node that relative values refer to.
  const CEqnNode* owner = tree.child;
  EXPECT_NE(tree.child->FindRenderAttr(RA::TextColor, owner), nullptr);
  EXPECT_EQ(owner, tree.root.get());
  EXPECT_NE(tree.child->FindRenderAttr(RA::Draw, owner), nullptr);
  EXPECT_EQ(owner, nullptr) << "a default has no owner";
}

TEST(RenderAttrLookupTest, AMathTreeKeepsScriptShiftsAndBarThicknessFromBeingInherited) {
  // The flags checked below sit on the shared key objects and not on a tree, so the initialisation
  // comes first, before any node exists.
  InitGlobalRenderAttrDefaults();
  for (const CRenderAttrKey* key : {&RA::FractBarThick, &RA::SubShift, &RA::SupShift}) {
    EXPECT_FALSE(key->IsInherited()) << key->GetName();
  }
  EXPECT_TRUE(RA::SubFractBarThick.IsInherited());
  SPair tree;
  CTestLayoutRun run;
  SetFontSizePx(*tree.root, 20);
  // The child would read 10 if this value were inherited. It does inherit the font size, so its
  // default shift is 25 % of 20 px.
  tree.parent->SetLength(RA::SubShift, 10, CDistanceUnit::kPx);
  EXPECT_EQ(tree.parent->GetRenderAttrPixels(RA::SubShift), 10);
  EXPECT_EQ(tree.child->GetRenderAttrPixels(RA::SubShift), 5) << "25 % of the font: the default";
}

TEST(RenderAttrPixelsTest, AbsoluteLengthsConvertAtTheNodesResolution) {
  struct Case {
    double number;
    const CDistanceUnit& unit;
    // A resolution of 0 counts as 96: 12 pt then gives 12 * 96 / 72 = 16, as in the first case.
    // Halves round away from zero, so -1.5 px becomes -2 and 0.5 px becomes 1.
    uint32_t dpi;
    int32_t pixels;
  } cases[] = {
      {12, CDistanceUnit::kPt, 96, 16}, {12, CDistanceUnit::kPt, 72, 12}, {-1.5, CDistanceUnit::kPx, 96, -2},
      {1, CDistanceUnit::kIn, 96, 96},  {1, CDistanceUnit::kIn, 300, 300}, {12, CDistanceUnit::kPt, 0, 16},
      {2.54, CDistanceUnit::kCm, 72, 72}, {0.5, CDistanceUnit::kPx, 96, 1}, {-0.5, CDistanceUnit::kPx, 96, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + c.unit.GetDisplayName() + " at " + std::to_string(c.dpi));
    CEqnNode node;
    node.SetDpi(c.dpi);
    // The same length goes through the direct conversion and then through an attribute of the
    // node; both ways must round alike. The node stands alone, without a root or a layout run.
    EXPECT_EQ(node.AbsoluteToPixels(CDistance(c.number, &c.unit)), c.pixels);
    node.SetLength(RA::LeftSideSpace, c.number, c.unit);
    EXPECT_EQ(node.GetRenderAttrPixels(RA::LeftSideSpace), c.pixels);
  }
}

TEST(RenderAttrPixelsTest, ThicknessKeysReadAtLeastOnePixel) {
  struct Case {
    const CRenderAttrKey& key;
    double fontPx;
    int32_t pixels;
  } cases[] = {
      {RA::FractBarThick, 12, 1},  // R(0.6)
      {RA::FractBarThick, 8, 1},   // R(0.4) = 0, raised
      {RA::FractBarThick, 40, 2},
      {RA::MinGap, 8, 1},          // R(0.64), no minimum needed
      {RA::MinGap, 5, 0},          // not a thickness key
      {RA::BoxBarThick, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.GetName()) + " at " + std::to_string(c.fontPx));
    CMainEqnNode root(nullptr, false);
    SetFontSizePx(root, c.fontPx);
    // Without this the default minimum of 7 px would lift the 5 px font, and the gap would be 8 %
    // of 7 = 0.56, rounded to 1, where 8 % of 5 = 0.4 gives the expected 0. It has to be set
    // before the first read, because a node remembers its font size.
    root.SetLength(RA::MinFontSize, 1, CDistanceUnit::kPx);
    EXPECT_EQ(root.GetRenderAttrPixels(c.key), c.pixels);
  }
}

TEST(RenderAttrPixelsTest, KeywordsAutoAndFitReadAsZeroAndReportTheirIndex) {
  CMainEqnNode root(nullptr, false);
  SetFontSizePx(root, 12);
  for (int32_t k : {kAutoKeyword, kFitKeyword}) {
    for (const CRenderAttrKey* key : {&RA::MinGap, &RA::FractBarThick}) {
      SCOPED_TRACE(std::string(key->GetName()) + " keyword " + std::to_string(k));
      root.SetKeyword(*key, k);
      // Starts at a value that is no keyword index here, so the check below shows that the call
      // wrote it.
      int32_t keyword = -1;
      // The minimum of one pixel does not apply to these two keywords: the fraction bar reads 0 as
      // well.
      EXPECT_EQ(root.GetRenderAttrPixels(*key, &keyword), 0);
      EXPECT_EQ(keyword, k);
    }
  }
  root.SetKeyword(RA::MinGap, 6);  // mediummathspace: 22 % of 12
  int32_t keyword = -1;
  EXPECT_EQ(root.GetRenderAttrPixels(RA::MinGap, &keyword), 3);
  EXPECT_EQ(keyword, 6);
  root.SetLength(RA::MinGap, 2, CDistanceUnit::kPx);
  EXPECT_EQ(root.GetRenderAttrPixels(RA::MinGap, &keyword), 2);
  // A plain length reports index 0, which must overwrite the 6 left by the read before.
  EXPECT_EQ(keyword, 0);
}

TEST(RenderAttrPixelsTest, NormRelativeLengthsReferToTheOwnerElseTheDefaultElseTheBase) {
  SPair tree;
  SetFontSizePx(*tree.root, 20);
  tree.root->SetLength(RA::MediumSpace, 10, CDistanceUnit::kPx);
  tree.parent->SetLength(RA::MediumSpace, 50, CDistanceUnit::kPercentNorm);
  tree.child->SetLength(RA::MediumSpace, 3, CDistanceUnit::kTimesNorm);
  EXPECT_EQ(tree.parent->GetRenderAttrPixels(RA::MediumSpace), 5) << "50 % of the root's 10 px";
  // The references resolve up the tree: the root's 10 px, half of that on the parent, three times
  // that on the child.
  EXPECT_EQ(tree.child->GetRenderAttrPixels(RA::MediumSpace), 15) << "3 times the parent's 5 px";
  // A base given by the caller takes the place of the parent's 5 px, so the result is 3 * 4.
  EXPECT_EQ(tree.child->GetRenderAttrPixels(RA::MediumSpace, nullptr, 4), 12) << "3 times the base";
  // On the root there is no owner: the default, 22 % of the root's 20 px.
  tree.root->SetLength(RA::MediumSpace, 50, CDistanceUnit::kPercentNorm);
  // 22 % of 20 is 4.4, and half of that rounds to 2.
  EXPECT_EQ(tree.root->GetRenderAttrPixels(RA::MediumSpace), 2);
}

TEST(RenderAttrPixelsTest, ALengthWithoutAUnitIsZero) {
  CMainEqnNode root(nullptr, false);
  root.SetKeyword(RA::LeftSideSpace, kNoKeyword);
  EXPECT_EQ(root.GetRenderAttrPixels(RA::LeftSideSpace), 0);
  root.SetKeyword(RA::FractBarThick, kNoKeyword);
  // The length itself counts as zero, but the minimum for thickness keys still raises it to 1,
  // unlike with the keywords auto and fit.
  EXPECT_EQ(root.GetRenderAttrPixels(RA::FractBarThick), 1);
  // Without a unit the number means nothing, so 500 is not taken as pixels.
  EXPECT_EQ(root.DistanceToPixels(CDistance(500, nullptr)), 0);
  EXPECT_EQ(root.AbsoluteToPixels(CDistance(500, nullptr)), 0);
  EXPECT_EQ(root.RelativeToPixels(12, CDistance(2, &CDistanceUnit::kPercentNorm)), 0);
}

TEST(RenderAttrPixelsTest, HugeAndNaNLengthsStayWithinTheBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double number;
    const CDistanceUnit& unit;
    // Results are limited to the same bound on both sides, and a length that is not a number reads
    // as 0. The last case lies within the bound, so it is only rounded.
    int32_t pixels;
  } cases[] = {
      {1e300, CDistanceUnit::kPt, kMaxLengthPixels}, {-1e300, CDistanceUnit::kPt, -kMaxLengthPixels},
      {nan, CDistanceUnit::kPt, 0},                  {1e12, CDistanceUnit::kEm, kMaxLengthPixels},
      {-3e9, CDistanceUnit::kPercentFont, -kMaxLengthPixels}, {999999.4, CDistanceUnit::kPx, 999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + c.unit.GetDisplayName());
    CMainEqnNode root(nullptr, false);
    root.SetLength(RA::LeftSideSpace, c.number, c.unit);
    EXPECT_EQ(root.GetRenderAttrPixels(RA::LeftSideSpace), c.pixels);
  }
  // The rounding has its own, wider limits, those of a 32-bit integer. Converting a double outside
  // that range is undefined in C++, so the limit has to be applied before the conversion.
  EXPECT_EQ(RoundHalfAway(1e30), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundHalfAway(-1e30), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundHalfAway(nan), 0);
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(-2.4), -2);
}

TEST(RenderAttrPixelsTest, ExLengthsReadTheXHeightOfTheFontSize) {
  CMainEqnNode root(nullptr, false);
  SetFontSizePx(root, 20);
  root.SetLength(RA::LeftSideSpace, 1.5, CDistanceUnit::kEx);
  {
    // The run lives only inside this block, so the second half of the test reads the same length
    // with no run active.
    CTestLayoutRun run;
    EXPECT_EQ(root.GetRenderAttrPixels(RA::LeftSideSpace), 15) << "1.5 times the x-height 10";
    // The read needed the metrics of one font size, and the run keeps count of them.
    EXPECT_EQ(run.Context().GetSizeMetricsCount(), 1u);
  }
  // Outside a run (drawing), the metrics are computed for the node's fonts.
  Ulvo::Testing::CFixedSizeMetrics metrics;
  // Drops the font size remembered during the run, so that the next read works it out again.
  root.ClearFontSizeCache();
  EXPECT_EQ(root.GetRenderAttrPixels(RA::LeftSideSpace), 15);
}

TEST(FontSizeTest, APercentOfTheFontReferstoTheParentsSize) {
  SPair tree;
  SetFontSizePx(*tree.parent, 20);
  tree.child->SetLength(RA::FontSize, 71, CDistanceUnit::kPercentFont);
  // 71 % of 20 is 14.2, rounded to 14.
  EXPECT_EQ(tree.child->GetFontSize(), 14);
  // The size is remembered after the first read; without clearing it the next read would still
  // return 14 whatever the attribute says.
  tree.child->ClearFontSizeCache();
  tree.child->SetLength(RA::FontSize, 1.5, CDistanceUnit::kEm);
  EXPECT_EQ(tree.child->GetFontSize(), 30);
  tree.child->ClearFontSizeCache();
  tree.child->SetLength(RA::FontSize, 50, CDistanceUnit::kPercentNorm);
  // For the font size a percentage of the norm refers to the parent's size too, so 50 % gives 10.
  EXPECT_EQ(tree.child->GetFontSize(), 10);
  // The root's own relative size refers to the default 12 pt.
  tree.root->SetLength(RA::FontSize, 50, CDistanceUnit::kPercentFont);
  // 12 pt are 16 px at 96 dpi, and half of that is 8.
  EXPECT_EQ(tree.root->GetFontSize(), 8);
}

TEST(FontSizeTest, SizesStayBetweenTheMinimumAndTheBound) {
  struct Case {
    double pixels;
    // The default minimum is 7 px, so 2, 6 and even -50 come out as 7, while 7.4 is above it and
    // merely rounds down.
    int32_t size;
  } cases[] = {{2, 7}, {6, 7}, {7.4, 7}, {1e9, kMaxFontSizePixels}, {-50, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    CMainEqnNode root(nullptr, false);
    SetFontSizePx(root, c.pixels);
    EXPECT_EQ(root.GetFontSize(), c.size);
  }
  CMainEqnNode root(nullptr, false);
  SetFontSizePx(root, 0);
  root.SetLength(RA::MinFontSize, 0, CDistanceUnit::kPx);
  // With both the size and the minimum at 0 a last floor of one pixel remains, so a font size is
  // never 0.
  EXPECT_EQ(root.GetFontSize(), 1);
  // A minimum relative to the font reads the size before the floor instead of itself.
  CMainEqnNode relative(nullptr, false);
  SetFontSizePx(relative, 10);
  relative.SetLength(RA::MinFontSize, 1.5, CDistanceUnit::kEm);
  // The minimum is 1.5 * 10 = 15 and exceeds the size of 10, so it wins.
  EXPECT_EQ(relative.GetFontSize(), 15);
}

TEST(FontSizeTest, AnAccentInAScriptTakesTheSizeFromBeforeTheScriptReduction) {
  struct Case {
    double scriptPercent;
    int32_t accentSize;
  } cases[] = {
      {71, 20},  // 14 px back to 14 * 100 / 71
      {50, 20},
      {0, 7},    // nothing to undo: the script's 0 px, raised to the minimum
      {-50, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scriptPercent);
    SScriptPair tree;
    SetFontSizePx(*tree.root, 20);
    tree.parent->SetLength(RA::FontSize, c.scriptPercent, CDistanceUnit::kPercentFont);
    // Three things must come together for the reduction to be undone: this flag with a relative
    // size on the parent, the accent flag on the child, and the parent's place as a script of an
    // adorn node.
    tree.parent->SetBool(RA::IsSubSupScript, true);
    tree.child->SetBool(RA::IsAccent, true);
    EXPECT_EQ(tree.child->GetFontSize(), c.accentSize);
  }
  // A reduction that is no script's stays.
  SPair unscripted;
  // The attributes are the same as above, but here the parent is a plain child of the root. The
  // flag alone is not enough, so the accent keeps 14 px.
  SetFontSizePx(*unscripted.root, 20);
  unscripted.parent->SetLength(RA::FontSize, 71, CDistanceUnit::kPercentFont);
  unscripted.parent->SetBool(RA::IsSubSupScript, true);
  unscripted.child->SetBool(RA::IsAccent, true);
  EXPECT_EQ(unscripted.child->GetFontSize(), 14);
  // An absolute size on the way ends the walk.
  SScriptPair tree;
  SetFontSizePx(*tree.root, 20);
  tree.parent->SetLength(RA::FontSize, 71, CDistanceUnit::kPercentFont);
  tree.parent->SetBool(RA::IsSubSupScript, true);
  // The child's own size does not depend on the script, so there is no reduction to undo even
  // though the parent has one.
  SetFontSizePx(*tree.child, 14);
  tree.child->SetBool(RA::IsAccent, true);
  EXPECT_EQ(tree.child->GetFontSize(), 14);
}

TEST(FontSizeTest, TheRunNotesTheSmallestSize) {
  SPair tree;
  CTestLayoutRun run;
  // -1 stands for no size read yet in this run.
  EXPECT_EQ(run.Context().GetSmallestFontSize(), -1);
  SetFontSizePx(*tree.parent, 30);
  tree.child->SetLength(RA::FontSize, 50, CDistanceUnit::kPercentFont);
  EXPECT_EQ(tree.parent->GetFontSize(), 30);
  // The larger size is read first, so the note goes down from 30 to 15 and shows that a later,
  // smaller size replaces it.
  EXPECT_EQ(run.Context().GetSmallestFontSize(), 30);
  EXPECT_EQ(tree.child->GetFontSize(), 15);
  EXPECT_EQ(run.Context().GetSmallestFontSize(), 15);
}

TEST(NamedSpaceTest, NamedSpacesReadTheirKeysAndRefertoTheParentForThemselves) {
  SPair tree;
  SetFontSizePx(*tree.root, 20);
  SetFontSizePx(*tree.parent, 20);
  SetFontSizePx(*tree.child, 10);
  struct Case {
    int32_t index;
    // Each is a share of the child's 10 px: index 5 is 17 %, so 1.7 rounds to 2, and index 9 is 39
    // %, so 3.9 rounds to 4. The named spaces run from 3 to 9; the indices 2 and 10 on either side
    // read as 0.
    int32_t pixels;  // on the child, at 10 px
  } cases[] = {{3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {2, 0}, {10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(tree.child->GetNamedSpacePixels(c.index), c.pixels);
  }
  // A named space set to a named space is that of the parent of its holder (22 % of 20).
  tree.child->SetKeyword(RA::ThinSpace, 6);
  // 4.4 rounds to 4. Taken from the child's own 10 px it would have been 2.
  EXPECT_EQ(tree.child->GetRenderAttrPixels(RA::ThinSpace), 4);
  // Set to itself on the root, it falls back to its default at the default size: 17 % of 16.
  tree.root->SetKeyword(RA::ThinSpace, 5);
  // A space that names itself would refer to itself without end, so the lookup has to stop; 17 %
  // of 16 is 2.72, rounded to 3.
  EXPECT_EQ(tree.root->GetRenderAttrPixels(RA::ThinSpace), 3);
  // A font size given as a named space uses the owner's spaces too.
  tree.child->SetKeyword(RA::FontSize, 9);
  // The keyword replaces the 10 px set at the start, and 39 % of 20 = 7.8 rounds to 8.
  EXPECT_EQ(tree.child->GetRenderAttrPixels(RA::FontSize), 8) << "39 % of the parent's 20 px";
}

}  // namespace
