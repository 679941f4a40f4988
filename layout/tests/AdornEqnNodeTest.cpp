// Tests of the adornment node on hand-made leaves with fixed size metrics: attachment
// validation, scripts by TeX's rules (shifts, drops and clearances), stacks of
// accents and limits, overlays, many attachments past the inline item lists, stretch requests
// with the second pass, and a node without a base.

#include "layout/nodes/AdornEqnNode.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/base/SpacingClass.h"
#include "layout/nodes/AdornDir.h"
#include "layout/nodes/MathStyle.h"
#include "layout/tests/LayoutTestSupport.h"
#include "mathml/values/Distance.h"

namespace {

using Ulvo::CDistanceUnit;
using Ulvo::Testing::CTestLayoutRun;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
using A = CAdornEqnNode;

// The expected shifts in the script table are whole pixels worked out for this size (x-height 10,
// sup2 7), so a change here means working them all out again.
constexpr int32_t kAdornFont = 20;

/// An adornment node under a root at the test font, in a run at 96 dpi with fixed metrics.
struct SAdornTree {
  // Declared before the root, so it is built first and destroyed last, and the tree stands inside
  // the run for its whole life.
  CTestLayoutRun run;
  CMainEqnNode root{nullptr, true};
  // A plain pointer for the tests to read. They create the node with new and do not delete it once
  // it is under the root.
  CAdornEqnNode* node;

  explicit SAdornTree(CAdornEqnNode* n) : node(n) {
    SetFontSizePx(root, kAdornFont);
    root.AppendChild(node);
  }
  // A true result from LayoutNode counts as a fatal failure. ASSERT_FALSE returns only from this
  // method, so a test that must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
  void Lay() { ASSERT_FALSE(root.LayoutNode(kUnlimitedWidth)); }
  int32_t Axis(const CEqnNode& base) const {
    return base.GetBaseline() - base.GetSizeMetrics(base.GetFontSize()).GetAxis(0);
  }
};

void SetPx(CEqnNode& node, const CRenderAttrKey& key, double px) { node.SetLength(key, px, CDistanceUnit::kPx); }

// Attach drops no record. One that does not fit turns into a plain right superscript if it brings
// a node, and into the first mark, flagged nodeless, if it does not. So position 11 with a node is
// stored as {kRightSuperscript, 0}, and position -1 without one as {kFirstMark, kNodelessMark}.
TEST(AdornAttachTest, RecordsThatDoNotFitTheirPositionBecomeSuperscriptsOrMarks) {
  struct SCase {
    int32_t kind;
    int32_t position;
    // Whether a leaf is passed to Attach or null; this alone decides which of the two fallbacks
    // applies.
    bool node;
    uint32_t flags;
    SAdornAttachment stored;
  };
  const SCase cases[] = {
      {0, A::kOver, true, A::kAccent, {A::kOver, A::kAccent}},
      {0, A::kUnder, true, 0, {A::kUnder, 0}},
      {0, A::kCentred, true, 0, {A::kCentred, 0}},
      {0, A::kOver, false, 0, {A::kFirstMark, A::kNodelessMark}},
      {0, A::kUnder, true, A::kNodelessMark, {A::kRightSuperscript, 0}},
      {0, A::kCentred, true, A::kEmptySlot, {A::kRightSuperscript, 0}},
      {0, A::kRightSubscript, true, 0, {A::kRightSubscript, 0}},
      {0, A::kLeftSuperscript, true, A::kAccent, {A::kLeftSuperscript, A::kAccent}},
      {0, A::kRightSubscript, true, A::kNodelessMark, {A::kRightSuperscript, 0}},
      // Empty slots only in multiscripts, and never with a node.
      {A::kMultiscript, A::kLeftSubscript, false, A::kEmptySlot, {A::kLeftSubscript, A::kEmptySlot}},
      {0, A::kLeftSubscript, false, A::kEmptySlot, {A::kFirstMark, A::kNodelessMark}},
      {A::kMultiscript, A::kLeftSubscript, true, A::kEmptySlot, {A::kRightSuperscript, 0}},
      {0, A::kRightSuperscript, false, 0, {A::kFirstMark, A::kNodelessMark}},
      {0, 8, false, A::kNodelessMark, {8, A::kNodelessMark}},
      {0, A::kLastMark, false, A::kNodelessMark | A::kEmptySlot, {A::kFirstMark, A::kNodelessMark}},
      {0, A::kFirstMark, true, A::kNodelessMark, {A::kRightSuperscript, 0}},
      {0, 11, true, 0, {A::kRightSuperscript, 0}},
      {0, -1, false, 0, {A::kFirstMark, A::kNodelessMark}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " flags " << c.flags);
    // A new node for each case, so that index 0 is the record just attached.
    CAdornEqnNode node(new CTestLeaf(10, 8, 2), c.kind);
    node.Attach(c.position, c.node ? new CTestLeaf(4, 4, 0) : nullptr, c.flags);
    ASSERT_EQ(node.GetAttachmentCount(), 1u);
    EXPECT_EQ(node.GetAttachment(0), c.stored);
    // The base counts as a child, and an attached node stays one even when its position was
    // replaced; a mark adds none.
    EXPECT_EQ(node.GetChildCount(), c.node ? 2u : 1u);
    EXPECT_NE(node.GetBase(), nullptr);
  }
}

// Positions are baseline to baseline with y growing downwards, so a raised script is negative. A
// lone superscript takes the largest of sup2, the base's ascent less the drop of 8, and its own
// descent plus a quarter x-height: 16 - 8 = 8 beats 7, a base of ascent 6 leaves 7, and a descent
// of 30 gives 30 + 2 = 32. A lone subscript takes the largest of sub1, the base's descent plus 1,
// and its own ascent less 8: 20 - 8 = 12.
TEST(AdornScriptTest, ScriptsStandByTeXsRulesForABoxBase) {
  // At the 20-px font in text style: sup2 7, sub1 3, sub2 5, x-height 10, rule 1; a script's
  // drops (of its own 20 px) 8 above and 1 below; a leaf is a box, no lone character.
  struct SCase {
    const char* name;
    int32_t kind;
    int32_t baseAscent, baseDescent;
    int32_t supAscent, supDescent;  ///< no superscript when both are -1
    int32_t subAscent, subDescent;  ///< no subscript when both are -1
    int32_t supShift, subShift;     ///< own shifts in px; -1 for none
    int32_t supY, subY;
  };
  // With both scripts, the "four rules apart" case starts at 10 + 2 = 12 up and 4 + 1 = 5 down.
  // The superscript's bottom is then 2 above the baseline and the subscript's top 5 above, an
  // overlap of 3, so the subscript goes down 6 to 11 for a gap of 3. The superscript's bottom must
  // be 8 up, so both rise by 6, to -18 and 5. In the case before it the bottom is 7 up, and both
  // rise by 1, from 8 and 5 to -9 and 4.
  const SCase cases[] = {
      {"superscript by the drop from the base's top", 0, 16, 4, 4, 1, -1, -1, -1, -1, -8, 0},
      {"superscript by sup2 over a low base", 0, 6, 0, 4, 1, -1, -1, -1, -1, -7, 0},
      {"a deep superscript's bottom a quarter x-height up", 0, 16, 4, 2, 30, -1, -1, -1, -1, -32, 0},
      {"subscript by the drop below the base's bottom", 0, 16, 4, -1, -1, 4, 1, -1, -1, 0, 5},
      {"subscript by sub1 under a shallow base", 0, 6, 0, -1, -1, 4, 1, -1, -1, 0, 3},
      {"a tall subscript's top at most four fifths of the x-height up", 0, 16, 4, -1, -1, 20, 1, -1, -1, 0, 12},
      {"both, the superscript raised to four fifths of the x-height", 0, 16, 4, 4, 1, 4, 1, -1, -1, -9, 4},
      {"both, kept four rules apart (0.16 em, 3 px)", 0, 16, 4, 10, 10, 10, 10, -1, -1, -18, 5},
      {"both under a shallow base, by sub2 and raised", 0, 6, 0, 4, 1, 4, 1, -1, -1, -9, 3},
      {"a large operator's scripts hang from its top and bottom", A::kLargeOpBase, 30, 20, 6, 2, 6, 2, -1, -1, -22,
       21},
      {"the shifts the MathML asks are the least", 0, 6, 0, 4, 1, -1, -1, 15, -1, -15, 0},
      {"a subscript shift asked", 0, 6, 0, -1, -1, 4, 1, -1, 9, 0, 9},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* base = new CTestLeaf(10, c.baseAscent, c.baseDescent);
    auto* node = new CAdornEqnNode(base, c.kind);
    CTestLeaf* sup = c.supAscent >= 0 ? new CTestLeaf(6, c.supAscent, c.supDescent) : nullptr;
    CTestLeaf* sub = c.subAscent >= 0 ? new CTestLeaf(6, c.subAscent, c.subDescent) : nullptr;
    // Attach must not be called for a missing script: with a null node it would record a mark
    // instead of leaving the position empty.
    if (sub != nullptr) node->Attach(A::kRightSubscript, sub, 0);
    if (sup != nullptr) node->Attach(A::kRightSuperscript, sup, 0);
    // An attribute is set only when the case asks for it. The shift is a minimum: 15 wins over
    // sup2's 7.
    if (c.supShift >= 0) SetPx(*node, RA::SupShift, c.supShift);
    if (c.subShift >= 0) SetPx(*node, RA::SubShift, c.subShift);
    SAdornTree tree(node);
    // Set before the layout, since the expected shifts are those of text style; in display style
    // TeX starts a superscript from sup1 instead of sup2.
    SetMathStyle(tree.root, SMathStyle{false, SMathStyle::kText, false});
    ASSERT_NO_FATAL_FAILURE(tree.Lay());
    if (sup != nullptr) {
      EXPECT_EQ(sup->originY - base->originY, c.supY);
    }
    if (sub != nullptr) {
      EXPECT_EQ(sub->originY - base->originY, c.subY);
    }
  }
}

TEST(AdornScriptTest, BothScriptsStartMinGapRightOfTheBase) {
  auto* base = new CTestLeaf(10, 16, 4);
  auto* sup = new CTestLeaf(6, 4, 1);
  auto* sub = new CTestLeaf(6, 4, 1);
  auto* node = new CAdornEqnNode(base, 0);
  node->Attach(A::kRightSubscript, sub, 0);
  node->Attach(A::kRightSuperscript, sup, 0);
  SAdornTree tree(node);
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  // The node ends where the wider script does.
  const int32_t gap = base->GetRenderAttrPixels(RA::MinGap);
  EXPECT_EQ(sup->left, base->right + gap);
  EXPECT_EQ(sub->left, base->right + gap);
  // Both scripts are 6 wide, so the superscript's end is also the subscript's.
  EXPECT_EQ(node->originX + node->advance, sup->left + sup->advance);
}

// The mirror of the right side: the gap lies between the script's right edge and the base's left,
// and the node's origin moves out to the script while its end stays at the base's, with no space
// added there.
TEST(AdornScriptTest, LeftScriptsStandBeforeTheBaseAndMoveTheNodesStart) {
  auto* base = new CTestLeaf(10, 16, 4);
  auto* pre = new CTestLeaf(6, 4, 1);
  auto* node = new CAdornEqnNode(base, 0);
  node->Attach(A::kLeftSuperscript, pre, 0);
  SAdornTree tree(node);
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  const int32_t gap = base->GetRenderAttrPixels(RA::MinGap);
  EXPECT_EQ(pre->right, base->left - gap);
  EXPECT_EQ(node->originX, pre->left);
  EXPECT_EQ(node->originX + node->advance, base->originX + base->advance);
}

// Parts on one side stack outwards in the order attached, so the limit is measured from the
// accent's top and not from the base's. A limit shift runs to the limit's baseline, a gap to its
// nearest edge.
TEST(AdornStackTest, AccentsGoMinGapOutwardLimitsByTheirGapsAndShifts) {
  auto* base = new CTestLeaf(20, 16, 4);
  auto* accent = new CTestLeaf(8, 3, 0);
  auto* limit = new CTestLeaf(30, 6, 2);
  auto* below = new CTestLeaf(10, 5, 1);
  // Gaps and limit shifts are read from the attached part, unlike SupShift and SubShift, which the
  // script test sets on the adornment node.
  SetPx(*accent, RA::MinGap, 3);
  SetPx(*limit, RA::MinUpperLimitShift, 20);  // larger than gap + descent: the shift decides
  SetPx(*limit, RA::MinUpperLimitGap, 2);
  SetPx(*below, RA::MinLowerLimitShift, 1);  // smaller: the gap decides
  SetPx(*below, RA::MinLowerLimitGap, 4);
  auto* node = new CAdornEqnNode(base, 0);
  node->Attach(A::kOver, accent, A::kAccent);
  node->Attach(A::kOver, limit, 0);
  node->Attach(A::kUnder, below, 0);
  SAdornTree tree(node);
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  const int32_t centre = (base->left + base->right + 1) / 2;
  EXPECT_EQ(accent->bottom, base->top - 3);
  // The shift of 20 exceeds gap 2 plus descent 2, so the baseline is 20 above the accent and the
  // bottom 20 - 2 = 18 above it.
  EXPECT_EQ(limit->bottom, accent->top - (20 - 2));
  // Here gap 4 plus ascent 5 makes 9, more than the shift of 1, so the top lies exactly the gap
  // below the base.
  EXPECT_EQ(below->top, base->bottom + 4);
  for (const CEqnNode* part : {static_cast<CEqnNode*>(accent), static_cast<CEqnNode*>(limit),
                               static_cast<CEqnNode*>(below)}) {
    // Comparing doubled middles avoids a division; the 1 allows for rounding to whole pixels.
    EXPECT_LE(std::abs((part->left + part->right) - 2 * centre), 1);
  }
  // The wide limit widens the node on both sides.
  EXPECT_EQ(node->originX, limit->left);
  EXPECT_EQ(node->originX + node->advance, limit->right);
}

TEST(AdornStackTest, OverlaysAreCentredOnTheBaseOnItsBaseline) {
  auto* base = new CTestLeaf(20, 16, 4);
  auto* overlay = new CTestLeaf(6, 10, 2);
  auto* node = new CAdornEqnNode(base, 0);
  node->Attach(A::kCentred, overlay, 0);
  SAdornTree tree(node);
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  EXPECT_EQ(overlay->originY, base->originY);
  // Equal margins on both sides: (20 - 6) / 2 = 7 px each.
  EXPECT_EQ(overlay->left - base->left, base->right - overlay->right);
}

/// A node with `count` right superscripts of rising heights (and, with `multiscript`, a right
/// subscript after each), laid out; answers the scripts' positions.
std::vector<Ulvo::CRect> LayScripts(size_t count, bool multiscript, bool& inline_) {
  auto* base = new CTestLeaf(10, 16, 4);
  auto* node = new CAdornEqnNode(base, multiscript ? A::kMultiscript : 0);
  std::vector<CEqnNode*> scripts;
  for (size_t i = 0; i < count; ++i) {
    // Sizes depend on the index alone, so the first scripts of a long run are the same as those of
    // a short one and their boxes can be compared.
    scripts.push_back(new CTestLeaf(3 + int32_t(i % 4), 3 + int32_t(i % 3), 1));
    node->Attach(A::kRightSuperscript, scripts.back(), 0);
    if (!multiscript) continue;
    scripts.push_back(new CTestLeaf(2 + int32_t(i % 5), 3, 2));
    node->Attach(A::kRightSubscript, scripts.back(), 0);
  }
  SAdornTree tree(node);
  tree.Lay();
  // A layout object is built again from the finished node just to ask whether its list of right
  // superscripts is still in inline storage.
  inline_ = CAdornLayout(*node, *base).rightSup.IsInline();
  std::vector<Ulvo::CRect> boxes;
  // The boxes are collected here because the tree goes away when the function returns.
  for (const CEqnNode* script : scripts) boxes.push_back(script->GetBox());
  return boxes;
}

TEST(AdornManyTest, PastTwentyAttachmentsTheItemsLeaveInlineStorageWithTheSameResult) {
  for (bool multiscript : {false, true}) {
    SCOPED_TRACE(multiscript);
    // Each flag starts at the opposite of what is expected, so a value that was never written
    // fails the test.
    bool inlineFew = false, inlineMany = true;
    // A multiscript step attaches two scripts, so 10 steps make the same 20 attachments as 20
    // plain superscripts.
    const std::vector<Ulvo::CRect> few = LayScripts(multiscript ? 10 : 20, multiscript, inlineFew);
    const std::vector<Ulvo::CRect> many = LayScripts(25, multiscript, inlineMany);
    EXPECT_TRUE(inlineFew);
    EXPECT_FALSE(inlineMany);
    // Also keeps the index into the longer list within range in the loop below.
    ASSERT_GT(many.size(), few.size());
    for (size_t i = 0; i < few.size(); ++i) EXPECT_EQ(many[i], few[i]) << i;
  }
  // The later superscripts follow each other ScriptSpace apart, as the first twenty do.
  bool ignored = false;
  const std::vector<Ulvo::CRect> many = LayScripts(25, false, ignored);
  CTestLayoutRun run;
  // An empty root at the same font size, needed only to read ScriptSpace, since LayScripts does
  // not hand out its tree.
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kAdornFont);
  const int32_t space = root.GetRenderAttrPixels(RA::ScriptSpace);
  for (size_t i = 1; i < many.size(); ++i) EXPECT_EQ(many[i].left, many[i - 1].right + space) << i;
}

/// A leaf that writes down the stretch requests it gets and the layout state of its parent at
/// each layout; stretchable, and takes a request by growing to the request's width.
class CStretchyLeaf : public CTestLeaf {
 public:
  using CTestLeaf::CTestLeaf;

  // Growth happens only for a request wider than the leaf, so repeating the same one changes
  // nothing: 4 grows to 20, and 20 against 20 stays. After growing, the leaf and its ancestors
  // must be marked as not laid out, or the new width would not be placed.
  void ApplyStretch(int32_t depth, const CSizingInfo& request) override {
    kinds.push_back(request.GetRequest());
    depths.push_back(depth);
    if (grow && request.GetBox().right - request.GetBox().left > width) {
      width = request.GetBox().right - request.GetBox().left;
      InvalidateAncestors(nullptr);
      SetLaidOut(false);
    }
  }
  bool IsStretchable() const override { return true; }
  // The box comes from the width field, not from the sizes given to the constructor, so a test
  // that wants another width must set the field.
  bool Layout(int32_t) override {
    // The parent's stored count serves as its layout state here; -1 stands for no parent.
    states.push_back(GetParent() ? GetParent()->GetStoredCount() : -1);
    SetOrigin(0, 0);
    SetBox({0, -3, width, 1});
    advance = width;
    return false;
  }

  bool grow = false;
  int32_t width = 4;
  std::vector<int32_t> kinds;
  std::vector<int32_t> depths;
  std::vector<int32_t> states;
};

// Follows one stretch through the two passes: the brace is laid out at 4 px, asked to cover the
// base's 20, grows, and is laid out again while the node is in kStateAgain.
TEST(AdornStretchTest, TheBaseIsAskedForKindThreeThePartsForKindOneAndAGrownPartIsPlacedAgain) {
  auto* base = new CStretchyLeaf(20, 16, 4);
  auto* brace = new CStretchyLeaf(4, 3, 1);
  brace->grow = true;
  auto* node = new CAdornEqnNode(base, 0);
  node->Attach(A::kOver, brace, 0);
  SAdornTree tree(node);
  // Without this the base would be laid out at the default 4 px and the brace would have nothing
  // to grow to.
  base->width = 20;
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  ASSERT_FALSE(base->kinds.empty());
  EXPECT_EQ(base->kinds.front(), 3);
  ASSERT_FALSE(brace->kinds.empty());
  EXPECT_EQ(brace->kinds.front(), 1);
  // Each part is one level below the node that asks.
  EXPECT_EQ(base->depths.front(), 1);
  EXPECT_EQ(brace->depths.front(), 1);
  // First laid out before the request, then again in the second pass.
  ASSERT_GE(brace->states.size(), 2u);
  EXPECT_EQ(brace->states.back(), A::kStateAgain);
  // The state must be back at idle after the second pass.
  EXPECT_EQ(node->GetStoredCount(), A::kStateIdle);
  EXPECT_EQ(brace->right - brace->left, 20);
  EXPECT_LE(node->left, brace->left);
  EXPECT_GE(node->right, brace->right);
}

TEST(AdornSlotsTest, WithoutABaseTheBoxIsEmptyAndTheSlotsFallBack) {
  auto* node = new CAdornEqnNode(nullptr, 0);
  SAdornTree tree(node);
  ASSERT_NO_FATAL_FAILURE(tree.Lay());
  EXPECT_EQ(node->right - node->left, 0);
  EXPECT_EQ(node->bottom - node->top, 0);
  EXPECT_EQ(node->advance, 0);
  EXPECT_EQ(node->GetSpacingClass(0), SpacingClass::kNone);
  EXPECT_FALSE(node->FindAnchorPart(5));
  // With no base to answer for it, the node names itself as the core.
  EXPECT_EQ(node->GetCoreNode(A::kDirRightSub), node);
}

// GetCoreNode looks through to the base on the side an attachment leaves free and answers the node
// itself on the covered side. An accent above gives the letter for both subscript directions and
// the node for a superscript; a part below turns this round.
TEST(AdornSlotsTest, ScriptsKernAgainstTheLetterUnderAnAccentOnly) {
  auto* letter = new CTestLeaf(10, 16, 4, SpacingClass::kRelation);
  auto* accented = new CAdornEqnNode(letter, 0);
  accented->Attach(A::kOver, new CTestLeaf(4, 3, 0), A::kAccent);
  // This node is never put under a root, so the test has to free it; the slots are read without a
  // layout.
  std::unique_ptr<CAdornEqnNode> owner(accented);
  EXPECT_EQ(accented->GetCoreNode(A::kDirRightSub), letter);
  EXPECT_EQ(accented->GetCoreNode(A::kDirLeftSub), letter);
  EXPECT_EQ(accented->GetCoreNode(A::kDirRightSup), accented);
  // The spacing class comes from the letter, which the accent does not change.
  EXPECT_EQ(accented->GetSpacingClass(1), SpacingClass::kRelation);

  auto* other = new CTestLeaf(10, 16, 4);
  CAdornEqnNode under(other, 0);
  under.Attach(A::kUnder, new CTestLeaf(4, 3, 0), 0);
  EXPECT_EQ(under.GetCoreNode(A::kDirLeftSup), other);
  EXPECT_EQ(under.GetCoreNode(A::kDirRightSub), &under);
}

}  // namespace
