// Tests of the fraction: the bar on the axis with its overhang, the alignments, TeX's shifts and
// clearances of the parts, the bar made and deleted with the kind and the show-bar flag, the slash form
// both ways, and the answers taken from the parts.

#include "layout/nodes/FractEqnNode.h"

#include <gtest/gtest.h>

#include "layout/base/BarEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/BandProfile.h"
#include "layout/ink/FontMathMetrics.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/tests/RootedTestTree.h"

namespace {

using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::Testing::BoxFrom;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
using Ulvo::Testing::SRootedTree;
using F = CFractEqnNode;
namespace RA = RenderAttr;

// At a 100-px font the defaults give: overhang 8, MinGap 8, null delimiters 12, bar 5 (3 in scripts),
// fence overhang 10, SupShift 45, SubShift 25; TeX's shifts are 68 and 69 (num1, denom1) in
// display style, 39 and 35 (num2, denom2) in text style; the fixed metrics put the axis of a bar
// of thickness t at (30 + 25 + t) / 2 above the baseline.
constexpr int32_t kFractFont = 100;

/// A leaf whose box starts `inkLeft` right of its origin.
class CInkLeaf : public CTestLeaf {
 public:
  // Stores the shift; the box itself keeps the base class's values until Layout runs, so the ink
  // offset shows after a layout and not before.
  CInkLeaf(int32_t width, int32_t ascent, int32_t descent, int32_t inkLeft)
      : CTestLeaf(width, ascent, descent), m_inkLeft(inkLeft) {}
  // Lets the base lay the leaf out first and then moves the left edge of the box alone. The origin
  // stays where the base put it, so a test can tell an alignment that places origins from one that
  // places ink.
  bool Layout(int32_t width) override {
    CTestLeaf::Layout(width);
    left += m_inkLeft;
    return false;
  }
  bool IsStretchable() const override { return stretchable; }
  // Set by a test after construction and read back through IsStretchable, to check that the
  // fraction asks its numerator each time and keeps no copy of the answer.
  bool stretchable = false;

 private:
  int32_t m_inkLeft;
};

// Holds a fraction, its two parts and the tree they are rooted in, so that a test can lay out the
// tree and read any node's box. The three node pointers are plain handles into the tree: nothing
// here deletes them.
struct SFraction {
  CTestLeaf* numerator;
  CTestLeaf* denominator;
  CFractEqnNode* fraction;
  // Has to stay declared after `fraction`: members are initialised in declaration order, and the
  // first constructor builds the tree from the `fraction` member.
  SRootedTree tree;

  // Builds a centred fraction with a bar unless told otherwise and makes it the root content at
  // the 100-px font. Nothing is laid out yet, so a test can still change the style, kind or
  // direction before it calls `tree.Lay()`.
  SFraction(CTestLeaf* n, CTestLeaf* d, int32_t kind = F::kBarKind, int32_t nAlign = F::kAlignCentre,
            int32_t dAlign = F::kAlignCentre, bool showBar = true)
      : numerator(n), denominator(d), fraction(new CFractEqnNode(nAlign, dAlign, kind, showBar, n, d)),
        tree(fraction, kFractFont) {}
  /// The fraction of the two parts, in `top` (the fraction, or what holds it) at the root.
  SFraction(CTestLeaf* n, CTestLeaf* d, CFractEqnNode* made, CEqnNode* top)
      : numerator(n), denominator(d), fraction(made), tree(top, kFractFont) {}
  // Gives a node's box relative to the fraction's origin, which makes the expected numbers
  // independent of where the tree puts the fraction. y grows downwards from the baseline, so what
  // lies above it is negative.
  CRect Box(const CEqnNode& node) const { return BoxFrom(*fraction, node); }
};

// Across: 12 of null delimiter, 8 of overhang, the 40 of the wider part, 8 and 12 again, which
// makes the advance 80. The bar runs from 12 to 68, the numerator starts at 20, and the narrower
// denominator is centred at 20 + (40 - 20) / 2 = 30.
TEST(FractBarLayoutTest, TheBarCentresOnTheAxisOneOverhangPastTheWiderPart) {
  SFraction f(new CTestLeaf(40, 30, 10), new CTestLeaf(20, 30, 10));
  EXPECT_FALSE(f.tree.Lay());
  ASSERT_EQ(f.fraction->GetChildCount(), 3u);
  const CBarEqnNode* bar = f.fraction->GetBar();
  ASSERT_NE(dynamic_cast<const CHorizBarEqnNode*>(bar), nullptr);
  // The 5-thick bar has its top at (30 + 25 + 5) / 2 = 30 above the baseline.
  EXPECT_EQ(f.Box(*bar), CRect(12, -30, 68, -25));
  // With the baseline at -68, an ascent of 30 and a descent of 10 give -98 to -58.
  EXPECT_EQ(f.Box(*f.numerator), CRect(20, -98, 60, -58)) << "baseline: num1, 68";
  EXPECT_EQ(f.Box(*f.denominator), CRect(30, 39, 50, 79)) << "baseline: denom1, 69";
  // The box is the union of the bar and the parts. The null delimiters count in the advance but
  // not in the box, which is why it starts at 12 and ends at 68 of 80.
  EXPECT_EQ(f.Box(*f.fraction), CRect(12, -98, 68, 79));
  EXPECT_EQ(f.fraction->advance, 80);
}

// The slack is 40 - 20 = 20: left alignment uses none of it, centring 10, right alignment all 20.
// The codes 7 and -1 name no alignment and must fall back to centring. Each code is tried on the
// numerator and then, with the widths swapped, on the denominator.
TEST(FractBarLayoutTest, EachPartIsAlignedOnTheWiderPartsAdvance) {
  // The numerator (20 wide) over a 40-wide denominator: the span is 20 to 60.
  struct Case {
    int32_t code;
    int32_t left;
  };
  const Case cases[] = {{F::kAlignLeft, 20}, {F::kAlignCentre, 30}, {F::kAlignRight, 40}, {7, 30}, {-1, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SFraction numerator(new CTestLeaf(20, 30, 10), new CTestLeaf(40, 30, 10), F::kBarKind, c.code);
    numerator.tree.Lay();
    EXPECT_EQ(numerator.Box(*numerator.numerator).left, c.left);
    // The wider part fills the span, so the other part's alignment must not move it.
    EXPECT_EQ(numerator.Box(*numerator.denominator).left, 20);

    SFraction denominator(new CTestLeaf(40, 30, 10), new CTestLeaf(20, 30, 10), F::kBarKind, F::kAlignCentre,
                          c.code);
    denominator.tree.Lay();
    EXPECT_EQ(denominator.Box(*denominator.denominator).left, c.left);
  }
}

// The leaf's ink starts 3 right of its origin. Left alignment puts the origin at the span's start,
// 12 + 8 = 20, and the ink follows at 23; aligning by ink would give 17 and 20.
TEST(FractBarLayoutTest, LeftAlignmentPutsTheOriginNotTheInkAtTheStart) {
  auto* numerator = new CInkLeaf(20, 30, 10, 3);
  SFraction f(numerator, new CTestLeaf(40, 30, 10), F::kBarKind, F::kAlignLeft);
  f.tree.Lay();
  EXPECT_EQ(numerator->originX - f.fraction->originX, 20);
  EXPECT_EQ(f.Box(*numerator).left, 23);
}

// Each part takes its TeX shift unless that leaves too little room at the bar. In the second case
// a shift of 68 with a descent of 40 ends the numerator at -28, below the bar's top at -30, so it
// is raised until 3 * 5 = 15 lie between them. In plain text style 39 - 10 = 29 leaves a gap of 1,
// which grows to 5. The denominator keeps its shift in all five cases.
TEST(FractBarLayoutTest, ThePartsStandAtTeXsShiftsOrTheirClearanceFromTheBar) {
  // Clearances: 3 bars in display style, one in text style; the bar 3 thick in scripts.
  struct Case {
    const char* name;
    bool display, script;
    int32_t ascent, descent;  ///< of both parts
    int32_t numeratorGap, denominatorGap, thick;
  };
  const Case cases[] = {
      {"display", true, false, 30, 10, 28, 64, 5},
      {"display, a deep numerator kept 3 bars off", true, false, 30, 40, 15, 64, 5},
      {"text, the numerator kept a bar off", false, false, 30, 10, 5, 30, 5},
      {"text, small parts at the shifts", false, false, 10, 0, 9, 50, 5},
      {"text in a script", false, true, 30, 10, 3, 31, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* numerator = new CTestLeaf(40, c.ascent, c.descent);
    auto* denominator = new CTestLeaf(20, c.ascent, c.descent);
    auto* fraction = new CFractEqnNode(F::kAlignCentre, F::kAlignCentre, F::kBarKind, true, numerator, denominator);
    // The style has to be in place before the layout, since it selects both the shifts and the
    // clearance.
    SetMathStyle(*fraction, SMathStyle{c.display, c.script ? SMathStyle::kScript : SMathStyle::kText, false});
    // `top` is what goes under the root: the fraction itself, or the adorned base that holds it as
    // a superscript. Boxes are still read relative to the fraction, so the expected numbers do not
    // depend on where the script is raised to.
    CEqnNode* top = fraction;
    if (c.script) {
      // The superscript of a base.
      auto* adorn = new CAdornEqnNode(new CTestLeaf(20, 30, 10), 0);
      adorn->Attach(CAdornEqnNode::kRightSuperscript, fraction, 0);
      top = adorn;
    }
    SFraction f(numerator, denominator, fraction, top);
    f.tree.Lay();
    const CRect bar = f.Box(*f.fraction->GetBar());
    EXPECT_EQ(bar.Height(), c.thick);
    // The thickness enters the axis height: a bar of 5 starts at -30 and a bar of 3 at -29. Both
    // sums are even, so the integer division loses nothing.
    EXPECT_EQ(bar.top, -(30 + 25 + c.thick) / 2);
    EXPECT_EQ(bar.top - f.Box(*f.numerator).bottom, c.numeratorGap);
    EXPECT_EQ(f.Box(*f.denominator).top - bar.bottom, c.denominatorGap);
  }
}

TEST(FractBarLayoutTest, TheBarAndTheShiftsAreOfTheStylesSizeNotTheParts) {
  // Parts at half the style's size: the bar on the axis of the style's size, the numerator
  // num2 of it up.
  auto* numerator = new CTestLeaf(40, 10, 0);
  auto* fraction = new CFractEqnNode(F::kAlignCentre, F::kAlignCentre, F::kBarKind, true, numerator,
                                     new CTestLeaf(20, 10, 0));
  // The fraction's own font is 50 px and its part scale 50 percent, which makes the style's size
  // 50 * 100 / 50 = 100 px. Bar and shifts must be taken at 100, not at 50.
  SetFontSizePx(*fraction, kFractFont / 2);
  fraction->SetPartScale(50);
  SetMathStyle(*fraction, SMathStyle{false, SMathStyle::kText, false});
  SRootedTree tree(fraction, kFractFont);
  tree.Lay();
  const CRect bar = BoxFrom(*fraction, *fraction->GetBar());
  EXPECT_EQ(bar.top, -fraction->GetSizeMetrics(kFractFont).GetAxis(bar.Height()));
  // The leaf has no descent, so its bottom is its baseline: 39 up, the text-style shift at 100 px.
  EXPECT_EQ(BoxFrom(*fraction, *numerator).bottom, -39);

  // The counterpart: a fraction at 50 px with no part scale set, whose bar must follow the 50-px
  // metrics.
  auto* alone = new CFractEqnNode(F::kAlignCentre, F::kAlignCentre, F::kBarKind, true, new CTestLeaf(40, 30, 10),
                                  new CTestLeaf(20, 30, 10));
  SRootedTree aloneTree(alone, kFractFont / 2);
  aloneTree.Lay();
  const CRect aloneBar = BoxFrom(*alone, *alone->GetBar());
  EXPECT_EQ(aloneBar.top, -alone->GetSizeMetrics(kFractFont / 2).GetAxis(aloneBar.Height()));
  // Guards the two checks above: if both sizes put the bar at the same height, neither check would
  // show which size was used.
  EXPECT_NE(aloneBar.top, bar.top);
}

// What the gap lacks is shared equally by both parts. In the third case 44 and 35 put the
// numerator's bottom at -4 and the denominator's top at -25, a gap of -21 where 15 are needed;
// half of the missing 36 goes to each, giving 62 and 53. In the fourth the gap is 17 of 35, so
// each part moves 9, to 77 and 78.
TEST(FractBarLayoutTest, WithoutTheBarThePartsTakeTheShiftsOfAFractionWithoutARule) {
  // TeX's shifts at the 100-px font, 44 up and 35 down in text style, 68 and 69 in display
  // style, grown alike until 3 (text) or 7 (display) bar widths of 5 lie between the parts.
  // Without a bar nothing overhangs the parts: they stand the bar's overhang of 8 further left,
  // and the fraction is twice that narrower, its null delimiters beside the wider part.
  const struct {
    bool display;
    int32_t ascent, descent;
    int32_t up, down;
  } cases[] = {
      {false, 30, 10, 44, 35},
      {true, 30, 10, 68, 69},
      {false, 60, 40, 62, 53},
      {true, 80, 40, 77, 78},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "display " << c.display << ", ascent " << c.ascent);
    // The fraction with a bar serves as the horizontal reference: its lefts, rights and advance
    // are compared, never its heights, so it needs no matching style.
    SFraction with(new CTestLeaf(40, c.ascent, c.descent), new CTestLeaf(20, c.ascent, c.descent));
    with.tree.Lay();
    SFraction without(new CTestLeaf(40, c.ascent, c.descent), new CTestLeaf(20, c.ascent, c.descent), F::kBarKind,
                      F::kAlignCentre, F::kAlignCentre, false);
    SetMathStyle(*without.fraction, SMathStyle{c.display, SMathStyle::kText, false});
    without.tree.Lay();
    EXPECT_EQ(without.fraction->GetChildCount(), 2u);
    EXPECT_EQ(without.fraction->GetBar(), nullptr);
    const CRect numerator = with.Box(*with.numerator), denominator = with.Box(*with.denominator);
    const int32_t overhang = 8;
    EXPECT_EQ(without.Box(*without.numerator),
              CRect(numerator.left - overhang, -c.up - c.ascent, numerator.right - overhang, -c.up + c.descent));
    EXPECT_EQ(without.Box(*without.denominator), CRect(denominator.left - overhang, c.down - c.ascent,
                                                       denominator.right - overhang, c.down + c.descent));
    EXPECT_EQ(without.fraction->advance, with.fraction->advance - 2 * overhang);
    // 64 against the 80 of the same fraction with its bar.
    EXPECT_EQ(without.fraction->advance, 40 + 2 * 12);
  }
}

// The setters delete a bar that no longer fits at once, and the next layout makes its replacement.
// Between the two GetBar returns null, so a bar pointer must not be kept across a change of kind
// or of the show-bar flag.
TEST(FractBarStateTest, AChangeOfKindDeletesTheBarAndTheNextLayoutMakesTheNewOne) {
  SFraction f(new CTestLeaf(40, 30, 10), new CTestLeaf(20, 30, 10));
  f.tree.Lay();
  ASSERT_NE(dynamic_cast<CHorizBarEqnNode*>(f.fraction->GetBar()), nullptr);

  f.fraction->SetKind(F::kSlashKind);
  EXPECT_EQ(f.fraction->GetKind(), F::kSlashKind);
  EXPECT_EQ(f.fraction->GetBar(), nullptr);
  EXPECT_EQ(f.fraction->GetChildCount(), 2u);
  EXPECT_FALSE(f.fraction->IsLaidOut());
  // The mark must reach the root; otherwise a layout started there could pass the changed fraction
  // by.
  EXPECT_FALSE(f.tree.root.IsLaidOut());

  f.tree.Lay();
  auto* slash = dynamic_cast<CSlashBarEqnNode*>(f.fraction->GetBar());
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(slash->GetAngle(), 12);
  // Setting the current kind again is no change. The pointer comparison shows that the very same
  // bar object survives, not an equal new one.
  f.fraction->SetKind(F::kSlashKind);
  EXPECT_EQ(f.fraction->GetBar(), slash) << "the same kind keeps the bar";
  f.tree.Lay();
  EXPECT_EQ(f.fraction->GetChildCount(), 3u) << "one bar, however many layouts";

  f.fraction->SetShowBar(false);
  EXPECT_EQ(f.fraction->GetBar(), nullptr);
  f.tree.Lay();
  EXPECT_EQ(f.fraction->GetChildCount(), 2u);
  // The flag and the kind are stored apart: hiding the bar does not forget the slash, so showing
  // it again brings back a slash and not a horizontal bar.
  f.fraction->SetShowBar(true);
  f.tree.Lay();
  EXPECT_NE(dynamic_cast<CSlashBarEqnNode*>(f.fraction->GetBar()), nullptr);

  f.fraction->SetKind(F::kBarKind);
  f.tree.Lay();
  EXPECT_NE(dynamic_cast<CHorizBarEqnNode*>(f.fraction->GetBar()), nullptr);
}

// The numerator is the narrower part here, so its alignment can be seen: it moves from the centred
// 30 to 20.
TEST(FractBarStateTest, AlignmentSettersMarkTheTreeForLayout) {
  SFraction f(new CTestLeaf(20, 30, 10), new CTestLeaf(40, 30, 10));
  f.tree.Lay();
  f.fraction->SetNumeratorAlignment(F::kAlignLeft);
  EXPECT_FALSE(f.tree.root.IsLaidOut());
  // The tree must be laid out again before the second setter; without this it would still carry
  // the first setter's mark and the next check would pass whatever the setter did.
  f.tree.Lay();
  EXPECT_EQ(f.Box(*f.numerator).left, 20);
  f.fraction->SetDenominatorAlignment(F::kAlignRight);
  EXPECT_FALSE(f.fraction->IsLaidOut());
  EXPECT_EQ(f.fraction->GetDenominatorAlignment(), F::kAlignRight);
}

// The third child takes the place where the bar would be, and GetBar must answer null for it
// instead of treating it as a bar. The layout runs twice to show that no bar is added by
// repetition either.
TEST(FractBarStateTest, AThirdChildThatIsNoBarStaysAndNoBarIsAdded) {
  SFraction f(new CTestLeaf(40, 30, 10), new CTestLeaf(20, 30, 10));
  f.fraction->AppendChild(new CTestLeaf(5, 5, 5));
  f.tree.Lay();
  f.tree.Lay();
  EXPECT_EQ(f.fraction->GetChildCount(), 3u);
  EXPECT_EQ(f.fraction->GetBar(), nullptr);
  EXPECT_EQ(f.Box(*f.numerator).bottom, -58) << "the same geometry without a bar";
}

// Along the line: a side bearing of 8, the 20-wide numerator up to 28, the slash with its gaps,
// the denominator from 51 to 71 and a closing 8, which gives an advance of 79. The parts use
// SupShift and SubShift here, not the shifts of a fraction with a bar.
TEST(FractSlashLayoutTest, LeftToRightTheNumeratorRisesAndTheDenominatorFollowsTheSlash) {
  SFraction f(new CTestLeaf(20, 30, 10), new CTestLeaf(20, 30, 10), F::kSlashKind);
  EXPECT_FALSE(f.tree.Lay());
  auto* slash = dynamic_cast<CSlashBarEqnNode*>(f.fraction->GetBar());
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(f.numerator->originX - f.fraction->originX, 8);
  EXPECT_EQ(f.numerator->originY - f.fraction->originY, -45);
  EXPECT_EQ(f.denominator->originY - f.fraction->originY, 25);
  // 28 + 3 gaps + 5 / sin 78° less (35 - 5) / tan 78°, rounded: 28 + 24 + 5 - 6.
  EXPECT_EQ(f.Box(*f.denominator).left, 51);
  EXPECT_EQ(slash->GetAngle(), 12);
  EXPECT_EQ(slash->GetThickness(), 5);
  const CRect slashBox = f.Box(*slash);
  // The slash stands a gap of 8 past the numerator's end at 28. The 17 is 80 * tan 12°, its lean
  // over the 80 rows from the numerator's bottom at -35 down to its own bottom at 45.
  EXPECT_EQ(slashBox.left, 8 + 28 - 17);
  // The numerator's top is at -45 - 30 = -75 and the denominator's bottom at 25 + 10 = 35; the
  // overhang of 10 is added at both ends.
  EXPECT_EQ(slashBox.top, -85) << "the fence overhang above the numerator";
  EXPECT_EQ(slashBox.bottom, 45) << "and below the denominator";
  EXPECT_EQ(f.fraction->advance, 51 + 20 + 8);
}

// The denominator starts at 0 without a bearing and the numerator follows at 45. The shifts up and
// down are the same as left to right; what changes is the order, the sign of the angle and the
// slash's extent.
TEST(FractSlashLayoutTest, RightToLeftTheDenominatorComesFirstAndTheSlashLeansBack) {
  SFraction f(new CTestLeaf(20, 30, 10), new CTestLeaf(20, 30, 10), F::kAnchoredSlashKind);
  // Set before the layout, which chooses the order of the parts and the lean from it.
  f.fraction->SetBool(RA::IsRTL, true);
  f.tree.Lay();
  auto* slash = dynamic_cast<CSlashBarEqnNode*>(f.fraction->GetBar());
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(f.denominator->originX - f.fraction->originX, 0);
  EXPECT_EQ(f.denominator->originY - f.fraction->originY, 25);
  EXPECT_EQ(f.numerator->originY - f.fraction->originY, -45);
  EXPECT_EQ(f.Box(*f.numerator).left, 20 + 24 + 5 - 4);
  EXPECT_EQ(slash->GetAngle(), -12);
  const CRect slashBox = f.Box(*slash);
  // A gap of 8 past the denominator's end at 20, less the lean: 70 * tan 12° is 15, over the rows
  // from the slash's top at -75 to the denominator's top at -5.
  EXPECT_EQ(slashBox.left, 8 + 20 - 15);
  // This is the numerator's own top, -45 - 30: here the overhang of 10 is added at the bottom and
  // not at the top.
  EXPECT_EQ(slashBox.top, -75);
  EXPECT_EQ(slashBox.bottom, 45);
  EXPECT_EQ(f.fraction->advance, 45 + 20) << "no side bearings";
}

// Queries 0 and 5 are passed on to a part, and then by the anchored slash alone; query 1 answers
// false even when both parts are slanted. The unslanted rows show that a true answer comes from
// the part and not from the kind.
TEST(FractAnswersTest, OnlyTheAnchoredSlashAnswersAnchorQueriesThroughItsParts) {
  struct Case {
    int32_t kind;
    int32_t query;
    bool slanted;
    bool answer;
  };
  const Case cases[] = {
      {F::kAnchoredSlashKind, 0, true, true},   {F::kAnchoredSlashKind, 5, true, true},
      {F::kAnchoredSlashKind, 1, true, false},  {F::kAnchoredSlashKind, 0, false, false},
      {F::kAnchoredSlashKind, 5, false, false}, {F::kSlashKind, 0, true, false},
      {F::kBarKind, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.query << " " << c.slanted);
    // The numerator slanted on the left only, the denominator on the right only: each query
    // must go to its own part.
    auto* numerator = new CTestLeaf(20, 30, 10);
    auto* denominator = new CTestLeaf(20, 30, 10);
    numerator->slantedLeft = c.slanted;
    denominator->slantedRight = c.slanted;
    // Never laid out: the answer must depend on the kind and the parts, not on positions or on a
    // bar having been made.
    CFractEqnNode fraction(F::kAlignCentre, F::kAlignCentre, c.kind, true, numerator, denominator);
    EXPECT_EQ(fraction.FindAnchorPart(c.query), c.answer);
  }
}

// The denominator is a plain leaf, so the changing answer can come from the numerator alone. The
// outline lists numerator, bar and denominator from top to bottom.
TEST(FractAnswersTest, StretchabilityIsTheNumeratorsAndTheOutlineHasThreeBands) {
  auto* numerator = new CInkLeaf(40, 30, 10, 0);
  numerator->stretchable = true;
  SFraction f(numerator, new CTestLeaf(20, 30, 10));
  EXPECT_TRUE(f.fraction->IsStretchable());
  numerator->stretchable = false;
  EXPECT_FALSE(f.fraction->IsStretchable());

  f.tree.Lay();
  Ulvo::BandProfile outline;
  f.fraction->GetBounds(CEqnNode::kLeftSide, outline);
  ASSERT_EQ(outline.count, 3);
  EXPECT_EQ(outline.bands[0], f.numerator->GetBox());
  EXPECT_EQ(outline.bands[1], f.fraction->GetBar()->GetBox());
  EXPECT_EQ(outline.bands[2], f.denominator->GetBox());

  // Without a bar the outline still has three bands, the middle one an empty rectangle, so that
  // the denominator keeps its index 2. `outline` is reused on purpose: its middle band still holds
  // the last bar's box, which the call must overwrite.
  CFractEqnNode bare(F::kAlignCentre, F::kAlignCentre, F::kBarKind, false, new CTestLeaf(1, 1, 1),
                     new CTestLeaf(1, 1, 1));
  bare.GetBounds(CEqnNode::kRightSide, outline);
  ASSERT_EQ(outline.count, 3);
  EXPECT_EQ(outline.bands[1], CRect());
}

// Three incomplete fractions: a kind with no bar of its own, a missing denominator and a missing
// numerator. Each must come through construction, and the queries or layout tried on it, without
// touching a part that is not there.
TEST(FractFailureTest, UnknownKindsAndMissingPartsLayOutNothingAndNeverCrash) {
  SFraction unknown(new CTestLeaf(20, 30, 10), new CTestLeaf(20, 30, 10), 3);
  EXPECT_FALSE(unknown.tree.Lay());
  EXPECT_EQ(unknown.fraction->GetChildCount(), 2u) << "no bar for an unknown kind";

  // The denominator is left out of the constructor call, so the fraction has one child. No bar is
  // made for it, and its box is just the numerator's.
  auto* lone = new CFractEqnNode(F::kAlignCentre, F::kAlignCentre, F::kBarKind, true, new CTestLeaf(20, 30, 10));
  SRootedTree loneTree(lone, kFractFont);
  EXPECT_FALSE(loneTree.Lay());
  EXPECT_EQ(lone->GetDenominator(), nullptr);
  EXPECT_EQ(lone->GetBar(), nullptr);
  EXPECT_EQ(lone->GetBox(), lone->GetNumerator()->GetBox());

  // The denominator without a numerator is not taken, and not leaked either.
  CFractEqnNode empty(F::kAlignCentre, F::kAlignCentre, F::kBarKind, true, nullptr, new CTestLeaf(1, 1, 1));
  // Without a numerator the fraction has no children at all, so both queries below must answer
  // false without reaching for a part.
  EXPECT_EQ(empty.GetChildCount(), 0u);
  EXPECT_FALSE(empty.FindAnchorPart(0));
  EXPECT_FALSE(empty.IsStretchable());
}

}  // namespace
