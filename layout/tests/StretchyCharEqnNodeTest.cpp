// Tests of the stretchy characters on the shipped fonts: the factory's kinds and records, the
// sizing protocol (a larger size, pieces or a scaled glyph, size limits, request kinds, bars),
// the overlap step, and the stroked drawings on a recording canvas.

#include "layout/nodes/StretchyCharEqnNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharFactory.h"
#include "layout/nodes/StretchyTables.h"
#include "layout/tests/DelimiterRule.h"
#include "layout/tests/LayoutTestFonts.h"
#include "layout/tests/LayoutTestSupport.h"
#include "layout/tests/RecordingCanvas.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/SystemFontList.h"
#include "mathml/values/Distance.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::Testing::CTestLeaf;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
namespace Flag = CharFactoryFlag;

// The font size in pixels from which most heights below are derived: twice it is 40 px and four
// times it is 80 px, on either side of the largest parenthesis size.
constexpr int32_t kStretchyCharFont = 20;

class StretchyCharTest : public ::testing::Test {
 protected:
  // The fonts are set up before each test, not once for the suite. A failure there ends the test
  // at once, since its measurements would be meaningless with other fonts.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts()); }

  // The node belongs to the caller and hangs in no tree. That is enough to check what the factory
  // chose, but tests that need a font size or a layout build a root of their own.
  static std::unique_ptr<CEqnNode> Make(char16_t code, uint32_t flags) {
    return std::unique_ptr<CEqnNode>(CreateCharNodeForCode(code, 0, Flag::kStretchy | flags, 1, 100));
  }
};

/// A fence, a leaf of the given height centred on the axis, and the fence again, in a row.
struct SFenceRow {
  // The row and its children are handed to the root through AppendChild. The raw pointers only
  // look into that tree, so they are valid as long as this struct lives and are not deleted here.
  CMainEqnNode root{nullptr, true};
  CHRowEqnNode* row = new CHRowEqnNode(true);
  CSegStretchyCharEqnNode* open;
  CSegStretchyCharEqnNode* close;
  CTestLeaf* content;

  // A height of 40 gives the leaf 25 px above the baseline and 15 below it, which is 20 px on each
  // side of an axis 5 px up. With an odd height the extra pixel goes below.
  SFenceRow(int32_t height, uint32_t flags) {
    SetFontSizePx(root, kStretchyCharFont);
    root.AppendChild(row);
    open = dynamic_cast<CSegStretchyCharEqnNode*>(CreateCharNodeForCode(u'(', 0, Flag::kStretchy | flags, 1, 100));
    close = dynamic_cast<CSegStretchyCharEqnNode*>(CreateCharNodeForCode(u')', 0, Flag::kStretchy | flags, 1, 100));
    // The axis of a 20-px font lies about 5 px up: the content reaches as far below it as above.
    content = new CTestLeaf(10, height / 2 + 5, height - height / 2 - 5);
    row->AppendChild(open);
    row->AppendChild(content);
    row->AppendChild(close);
  }
  // Layout is separate from the constructor so that a test can change attributes of the root first
  // or lay the tree out at another resolution.
  void Lay() { LayoutRenderTree(root, CDistance(), 96); }
};

// The same code can lead to different nodes: 0x2190 in accent form becomes 0x20D6 with piece
// record 37, and without that flag it keeps its code and takes record 21.
TEST_F(StretchyCharTest, TheFactoryPicksKindRecordAndFlagsByCode) {
  const auto arrow = Make(0x2190, Flag::kAccentForm);
  const auto* accent = dynamic_cast<const CSegStretchyCharEqnNode*>(arrow.get());
  ASSERT_NE(accent, nullptr);
  EXPECT_EQ(accent->GetCharInfo().code, 0x20D6);
  ASSERT_NE(accent->GetPieceRecord(), nullptr);
  EXPECT_EQ(accent->GetPieceRecord()->number, 37);

  const auto plain = Make(0x2190, 0);
  const auto* left = dynamic_cast<const CSegStretchyCharEqnNode*>(plain.get());
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetCharInfo().code, 0x2190);
  EXPECT_EQ(left->GetPieceRecord()->number, 21);

  const auto letter = Make(u'A', 0);
  const auto* glyph = dynamic_cast<const CSegStretchyCharEqnNode*>(letter.get());
  ASSERT_NE(glyph, nullptr);
  // A letter has no piece record, so code that reads the record has to allow for null even on a
  // node of this class.
  EXPECT_EQ(glyph->GetPieceRecord(), nullptr);
  EXPECT_EQ(glyph->GetStretchFlags(), 23);

  // Three different codes count as an opening angle bracket and have to give the same class,
  // direction and flags.
  for (char16_t code : {char16_t(0x003C), char16_t(0x2329), char16_t(0x27E8)}) {
    const auto node = Make(code, 0);
    const auto* bracket = dynamic_cast<const CAngleBracketStretchyCharEqnNode*>(node.get());
    ASSERT_NE(bracket, nullptr) << static_cast<int>(code);
    EXPECT_TRUE(bracket->IsOpening());
    EXPECT_EQ(bracket->GetStretchFlags(), 22);
  }
  const auto closing = Make(0x232A, 0);
  EXPECT_FALSE(dynamic_cast<const CAngleBracketStretchyCharEqnNode&>(*closing).IsOpening());

  struct SKind {
    char16_t code;
    // Lambdas without captures convert to this plain function pointer, so each entry can test for
    // its own class.
    bool (*is)(const CEqnNode*);
    uint16_t flags;
  };
  const SKind kinds[] = {
      {0x00AF, [](const CEqnNode* n) { return dynamic_cast<const CHorizBarStretchyCharEqnNode*>(n) != nullptr; }, 1},
      {u'|', [](const CEqnNode* n) { return dynamic_cast<const CVertBarStretchyCharEqnNode*>(n) != nullptr; }, 22},
      {0x21D5, [](const CEqnNode* n) { return dynamic_cast<const CDblVertArrowStretchyCharEqnNode*>(n) != nullptr; }, 2},
      {0x2197, [](const CEqnNode* n) { return dynamic_cast<const CArrowStretchyCharEqnNode*>(n) != nullptr; }, 3},
      {u'/', [](const CEqnNode* n) { return dynamic_cast<const CDiagonalStretchyCharEqnNode*>(n) != nullptr; }, 3},
      {0x0302, [](const CEqnNode* n) { return dynamic_cast<const CMultiStretchyCharEqnNode*>(n) != nullptr; }, 1},
  };
  for (const SKind& k : kinds) {
    const auto node = Make(k.code, 0);
    EXPECT_TRUE(k.is(node.get())) << static_cast<int>(k.code);
    // The flags are read through the base class that the listed kinds share, whichever class the
    // factory made.
    EXPECT_EQ(static_cast<const CBaseStretchyCharEqnNode&>(*node).GetStretchFlags(), k.flags);
  }
  // The stroked kinds take no style and report no missing glyph.
  EXPECT_TRUE(static_cast<const CCharEqnNode&>(*Make(u'|', 0)).DrawsWithStrokes());
}

// The flag and the height decide together. At 40 px, below the limit of about 61 px, a larger size
// is enough; at 80 px only pieces reach far enough. Without the assemble flag the glyph is scaled
// at both heights.
TEST_F(StretchyCharTest, AParenthesisTakesALargerSizeOrPiecesWhenAllowedAndIsScaledOtherwise) {
  enum class EKind { kSize, kPieces, kScaled };
  struct SCase {
    int32_t height;
    uint32_t flags;
    EKind kind;
  };
  // The largest size of a parenthesis at 20 px reaches about 61 px.
  for (const SCase& c : {SCase{2 * kStretchyCharFont, Flag::kAssemble, EKind::kSize},
                         SCase{4 * kStretchyCharFont, Flag::kAssemble, EKind::kPieces},
                         SCase{2 * kStretchyCharFont, 0, EKind::kScaled}, SCase{4 * kStretchyCharFont, 0, EKind::kScaled}}) {
    SCOPED_TRACE(testing::Message() << c.height << " px, flags " << c.flags);
    SFenceRow tree(c.height, c.flags);
    tree.Lay();
    ASSERT_NE(tree.open, nullptr);
    for (const CSegStretchyCharEqnNode* fence : {tree.open, tree.close}) {
      // Being assembled and being a size variant exclude each other here, and a scaled glyph is
      // neither, so these two checks tell the three outcomes apart.
      EXPECT_EQ(fence->IsAssembled(), c.kind == EKind::kPieces);
      EXPECT_EQ(fence->IsSizeVariant(), c.kind == EKind::kSize);
      // Both fences reach what the delimiter rule asks of the content (pieces and a scaled glyph
      // all of it; a size's pixels may fall 3 px short of its outline at 20 px) and keep it
      // through the row's second pass.
      const double asked = c.kind == EKind::kSize
                               ? Ulvo::Testing::DelimiterRuleLeast(c.height / 2, c.height - c.height / 2) - 3
                               : c.height - 2;
      // For pieces and scaled glyphs the bound is the content height less 2 px: 78 for 80 px and
      // 38 for 40 px. For a larger size it is the delimiter rule's result for 20 px on either side
      // of the axis, less 3 px.
      EXPECT_GE(fence->bottom - fence->top, asked);
      EXPECT_TRUE(fence->IsStretchedVertically());
    }
    if (c.kind == EKind::kPieces) {
      // The pieces come from a face that holds them, under their own codes or the originals.
      EXPECT_NE(tree.open->GetPiece(CSegStretchyCharEqnNode::kExtenderPiece).spec.font, nullptr);
      EXPECT_NE(tree.open->GetPiece(CSegStretchyCharEqnNode::kFirstPiece).spec.font, nullptr);
    } else if (c.kind == EKind::kSize) {
      // A larger size is another glyph at the same font size, whereas scaling shows as a font size
      // above 20.
      EXPECT_EQ(tree.open->GetFontSpec().size, kStretchyCharFont);
    } else {
      EXPECT_GT(tree.open->GetFontSpec().size, kStretchyCharFont);
    }
  }
}

// Content of 10 px is lower than the glyph itself, so the fence is left alone although assembling
// is allowed.
TEST_F(StretchyCharTest, AParenthesisOfOrdinaryContentKeepsItsGlyph) {
  SFenceRow tree(kStretchyCharFont / 2, Flag::kAssemble);
  tree.Lay();
  EXPECT_FALSE(tree.open->IsAssembled());
  EXPECT_EQ(tree.open->GetFontSpec().size, kStretchyCharFont);
  EXPECT_FALSE(tree.open->IsStretchedVertically());
}

// ResizeSpan works on the span alone, so no node or font is needed.
TEST_F(StretchyCharTest, SpansAreResizedAboutTheirMiddleOrTheBaseline) {
  struct SCase {
    SStretchSpan span;
    int32_t length;
    bool anchored;
    // Without the anchor the middle stays: -10..10 made 40 long becomes -20..20. With it the parts
    // on both sides of 0 keep their proportion: -30..10 is 40 long, so a length of 80 doubles both
    // ends to -60..20. An empty span has no proportion to keep and grows from its start, 5..5 to
    // 5..17.
    SStretchSpan result;
  };
  const SCase cases[] = {
      {{-10, 10}, 40, false, {-20, 20}},
      {{-10, 10}, 10, false, {-5, 5}},
      {{-30, 10}, 80, true, {-60, 20}},
      {{-30, 10}, 20, true, {-15, 5}},
      {{5, 5}, 12, false, {5, 17}},
      {{-3, 0}, 2, true, {-2, 0}},
  };
  for (const SCase& c : cases) {
    // The call changes its argument in place, so a copy is passed and the message can still print
    // the original span.
    SStretchSpan span = c.span;
    CBaseStretchyCharEqnNode::ResizeSpan(span, c.length, c.anchored);
    EXPECT_EQ(span, c.result) << c.span.start << ".." << c.span.end << " to " << c.length;
  }
}

// The limits contradict each other, a minimum of 50 px against a maximum of 30, and the maximum
// has to win whatever length comes in.
TEST_F(StretchyCharTest, AMaximumBelowTheMinimumForcesTheMaximum) {
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kStretchyCharFont);
  auto* fence = dynamic_cast<CSegStretchyCharEqnNode*>(CreateCharNodeForCode(u'(', 0, Flag::kStretchy, 1, 100));
  root.AppendChild(fence);
  fence->SetLength(RA::FenceMinSize, 50, CDistanceUnit::kPx);
  fence->SetLength(RA::FenceMaxSize, 30, CDistanceUnit::kPx);
  fence->SetStretchFlags(StretchFlag::kVertical);
  // The spans are 20, 80 and 30 px long: below both limits, above both, and already at the
  // maximum. Each has to come out at 30.
  for (SStretchSpan span : {SStretchSpan{-10, 10}, SStretchSpan{-40, 40}, SStretchSpan{-15, 15}}) {
    fence->AdjustSpan(2, span);
    EXPECT_EQ(span.Length(), 30);
  }
}

// The content is only 10 px high, so the fence is still unstretched when the request arrives.
TEST_F(StretchyCharTest, AHorizontalRequestLeavesAVerticalFenceAsItWas) {
  SFenceRow tree(kStretchyCharFont / 2, 0);
  tree.Lay();
  const Ulvo::CRect before = tree.open->GetBox();
  CGlyph wide;
  wide.SetOrigin(tree.open->originX, tree.open->originY);
  // The target is 100 px larger on every side, so a fence that took the request in either
  // direction would change its box.
  wide.SetBox({before.left - 100, before.top - 100, before.right + 100, before.bottom + 100});
  tree.open->Stretch(CSizingInfo(wide, 1));
  EXPECT_EQ(tree.open->GetBox(), before);
  // Neither direction bit may be set, since a fence that refused the request but kept a bit would
  // count as stretched afterwards.
  EXPECT_EQ(tree.open->GetStretchFlags() & (StretchFlag::kHorizontal | StretchFlag::kVertical), 0);
}

// Until something stretches it the bar claims only one pixel of width, so it cannot widen the
// content it is meant to cover.
TEST_F(StretchyCharTest, AHorizontalBarIsOnePixelWideUntilStretched) {
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kStretchyCharFont);
  auto* bar = static_cast<CHorizBarStretchyCharEqnNode*>(CreateCharNodeForCode(0x00AF, 0, Flag::kStretchy, 1, 100));
  root.AppendChild(bar);
  LayoutRenderTree(root, CDistance(), 96);
  EXPECT_EQ(bar->right - bar->left, 1);
  EXPECT_EQ(bar->advance, 1);
  EXPECT_EQ(bar->bottom - bar->top, bar->GetRenderAttrPixels(RA::FenceBarThick));

  CGlyph span;
  span.SetBox({0, -2, 50, 0});
  // The bar is measured right after the call, without a new layout, so the stretch itself has to
  // update the box.
  bar->Stretch(CSizingInfo(span, 1));
  EXPECT_EQ(bar->right - bar->left, 50);
}

// The step is the number of pixels by which repeated extenders overlap. The four pairs fit the
// resolution divided by 150 in whole numbers, but at least 1: 96 gives 0 and is raised to 1, 300
// gives 2 and 600 gives 4.
TEST_F(StretchyCharTest, ExtendersOverlapByTheResolutionsStep) {
  const auto node = Make(u'(', Flag::kAssemble);
  auto& fence = static_cast<CSegStretchyCharEqnNode&>(*node);
  for (auto [dpi, step] : {std::pair<uint32_t, int32_t>{96, 1}, {150, 1}, {300, 2}, {600, 4}}) {
    fence.SetDpi(dpi);
    EXPECT_EQ(fence.GetOverlapStep(), step) << dpi;
  }
}

TEST_F(StretchyCharTest, PiecesMissingInTheSymbolFontComeFromTheStixFacesByTheirOriginals) {
  Ulvo::CSystemFont* sizeOne = Ulvo::GetSystemFontList().FindByName("STIXSizeOneSym");
  ASSERT_NE(sizeOne, nullptr);
  // Record 0 is the one whose pieces build the parenthesis.
  const StretchyPieceRecord* paren = FindStretchyPieceRecord(0);
  ASSERT_NE(paren, nullptr);
  EXPECT_TRUE(CSegStretchyCharEqnNode::FontHasAllPieces(sizeOne, *paren));
  // PieceFontFor reports through this variable which code to draw, because the chosen face may
  // hold the piece under its Unicode original instead of the private-use code in the record.
  char16_t drawn = 0;
  Ulvo::CSystemFont* font = CSegStretchyCharEqnNode::PieceFontFor(paren->extender, sizeOne, drawn);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(drawn == paren->extender || drawn == Ulvo::MapPUAToUnicode(paren->extender)) << int(drawn);
  // The piece drawn puts ink.
  const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(Ulvo::CFontSpec(font, 40, 0, 0, 0), drawn, 96);
  EXPECT_GT(ink.box.bottom - ink.box.top, 0);
  EXPECT_GT(ink.bandCount, 0);
  // Without a font to start from there is no result, even though the same piece was found a moment
  // ago.
  EXPECT_EQ(CSegStretchyCharEqnNode::PieceFontFor(paren->extender, nullptr, drawn), nullptr);
}

TEST_F(StretchyCharTest, TheHorizontalBraceFindsNoPieceFontOnTheseFonts) {
  const auto node = Make(0xFE38, Flag::kAssemble);
  auto& brace = static_cast<CSegStretchyCharEqnNode&>(*node);
  ASSERT_NE(brace.GetPieceRecord(), nullptr);
  EXPECT_EQ(brace.GetPieceRecord()->number, 13);
  // Record 13 and its fallback 11 need pieces no Debian font has: no font, the record kept, and
  // the node keeps its glyph box.
  EXPECT_EQ(brace.FindPieceFont(nullptr), nullptr);
  EXPECT_EQ(brace.FindPieceFont(Ulvo::GetSystemFontList().FindByName("STIXGeneral")), nullptr);
  // The search also tries a fallback record. After two failed searches the node must still hold
  // record 13 and not the fallback.
  EXPECT_EQ(brace.GetPieceRecord()->number, 13);
}

// The stroked kinds change their way of drawing at a font size of their own: 38 for the diagonal
// arrow, 14 for the double vertical arrow and 34 for the slash. Each is tried at that size and one
// pixel below it.
TEST_F(StretchyCharTest, StrokedKindsDrawLinesBelowTheirSizeAndPolygonsFromIt) {
  struct SCase {
    char16_t code;
    int32_t size;
    int lines;
    int polygons;
  };
  const SCase cases[] = {
      {0x2197, 37, 3, 0}, {0x2197, 38, 0, 1}, {0x21D5, 13, 6, 0}, {0x21D5, 14, 0, 4}, {u'/', 33, 1, 0}, {u'/', 34, 0, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(c.code) << std::dec << " at " << c.size);
    CMainEqnNode root{nullptr, true};
    SetFontSizePx(root, c.size);
    auto* node = static_cast<CBaseStretchyCharEqnNode*>(CreateCharNodeForCode(c.code, 0, Flag::kStretchy, 1, 100));
    root.AppendChild(node);
    LayoutRenderTree(root, CDistance(), 96);
    // The spans are the same for both sizes, 60 px across and 60 px up from the baseline, so the
    // font size alone accounts for the change from lines to polygons.
    node->Assemble({0, 60}, {-60, 0});
    Ulvo::Testing::CRecordingCanvas canvas;
    node->Draw(canvas, 0);
    // Both counts are checked in each case, so a drawing that mixed lines with polygons would
    // fail.
    EXPECT_EQ(canvas.CountCalls("DrawLine"), c.lines) << canvas.Joined();
    EXPECT_EQ(canvas.CountCalls("FillPolygon"), c.polygons) << canvas.Joined();
  }
}

TEST_F(StretchyCharTest, ABarWithExtraBeforeIsDrawnFurtherLeftAndAlways) {
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kStretchyCharFont);
  auto* bar = static_cast<CHorizBarStretchyCharEqnNode*>(CreateCharNodeForCode(0x00AF, 0, Flag::kStretchy, 1, 100));
  root.AppendChild(bar);
  // The length is set before the layout so that the layout already sees it.
  bar->SetLength(RA::ExtraBefore, 3, CDistanceUnit::kPx);
  LayoutRenderTree(root, CDistance(), 96);
  // The ink starts outside the bar's own box, so a decision based on that box alone could skip a
  // bar that is partly visible.
  EXPECT_TRUE(bar->IsAlwaysDraw());
  Ulvo::Testing::CRecordingCanvas canvas;
  bar->Draw(canvas, 0);
  ASSERT_EQ(canvas.CountCalls("FillRect"), 1);
  // Only the left edge is compared. The comma closes the number, so an expected 1 does not match a
  // recorded 12.
  const std::string expected = "FillRect(" + std::to_string(bar->left - 3) + ",";
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(canvas.calls[0].rfind(expected, 0), 0u) << canvas.calls[0];
}

TEST_F(StretchyCharTest, AWideHatTakesTheNearestVariantScaledToTheWidth) {
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kStretchyCharFont);
  auto* hat = static_cast<CMultiStretchyCharEqnNode*>(CreateCharNodeForCode(0x0302, 0, Flag::kStretchy, 1, 100));
  root.AppendChild(hat);
  LayoutRenderTree(root, CDistance(), 96);
  // The first span is the horizontal one; the vertical one is left empty because only the width
  // matters for a hat.
  hat->Assemble({0, 80}, {});
  EXPECT_EQ(hat->GetDrawnCode(), 0x0302);
  // A stretch of 0 means an unscaled glyph, so a value below it shows that the hat was fitted to
  // the width by scaling.
  EXPECT_LT(hat->GetFontSpec().stretch, 0);
  EXPECT_NEAR(hat->right - hat->left, 80, 3);
}

}  // namespace

namespace {

// Here the stretch comes from the layout of an adornment and not from a direct call, so the width
// must also survive the pass that follows the stretch.
TEST_F(StretchyCharTest, ABarOverWideContentGrowsToItsWidthAndKeepsItThroughTheSecondPass) {
  CMainEqnNode root{nullptr, true};
  SetFontSizePx(root, kStretchyCharFont);
  auto* base = new CTestLeaf(80, 16, 4);
  auto* adorn = new CAdornEqnNode(base, 0);
  auto* bar = static_cast<CHorizBarStretchyCharEqnNode*>(CreateCharNodeForCode(0x00AF, 0, Flag::kStretchy, 1, 100));
  adorn->Attach(CAdornEqnNode::kOver, bar, 0);
  root.AppendChild(adorn);
  LayoutRenderTree(root, CDistance(), 96);
  EXPECT_EQ(bar->right - bar->left, 80);
  EXPECT_EQ(bar->left, base->left);
  // Vertical coordinates grow downwards, so a bottom smaller than the top of the base means that
  // the bar lies clear above it.
  EXPECT_LT(bar->bottom, base->top);
}

// A fence that may be assembled but finds no font with its pieces falls back to strokes, which
// still have to cover the 200 px of the content.
TEST_F(StretchyCharTest, AHorizontalFenceWithoutPieceFontsIsDrawnWithStrokesAsWideAsItsContent) {
  struct SCase {
    char16_t code;
    int arcs;
    int rects;
    int polygons;
  };
  // Records 13 (brace under), 14 (brace over), 2 (parenthesis over), 7 (bracket over), 40 and
  // 44 (paired arrows and harpoons: two shafts and their barbs).
  for (const SCase& c : {SCase{0xFE38, 4, 2, 0}, SCase{0xFE37, 4, 2, 0}, SCase{0xFE35, 0, 0, 1}, SCase{0xEC0D, 0, 3, 0},
                         SCase{0x21C4, 0, 2, 4}, SCase{0x21CC, 0, 2, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    CMainEqnNode root{nullptr, true};
    SetFontSizePx(root, kStretchyCharFont);
    auto* base = new CTestLeaf(200, 16, 4);
    auto* adorn = new CAdornEqnNode(base, 0);
    auto* fence = dynamic_cast<CSegStretchyCharEqnNode*>(
        CreateCharNodeForCode(c.code, 0, Flag::kStretchy | Flag::kAssemble, 1, 100));
    ASSERT_NE(fence, nullptr);
    adorn->Attach(CAdornEqnNode::kUnder, fence, 0);
    root.AppendChild(adorn);
    LayoutRenderTree(root, CDistance(), 96);
    // Which branch is taken depends on the installed fonts. If some font does supply the pieces,
    // the stroke counts below do not apply and only the assembly is checked.
    if (!fence->IsDrawnFence()) {
      // A font completed the record after all: then the pieces span the content.
      EXPECT_TRUE(fence->IsAssembled());
      continue;
    }
    EXPECT_GE(fence->right - fence->left, 200);
    EXPECT_GT(fence->bottom - fence->top, 0);
    // Reports of a missing character are accepted in any number, but a message of another kind
    // fails the test.
    for (size_t i = 0; i < root.GetMessageCount(); ++i) EXPECT_EQ(root.GetMessageCode(i), CMainEqnNode::kMissingChar);
    Ulvo::Testing::CRecordingCanvas canvas;
    fence->Draw(canvas, 0);
    // Zeros are checked as well: a brace consists of exactly four quarter arcs and two rectangles,
    // with no polygon.
    EXPECT_EQ(canvas.CountCalls("FrameQuarterArc"), c.arcs) << canvas.Joined();
    EXPECT_EQ(canvas.CountCalls("FillRect"), c.rects) << canvas.Joined();
    EXPECT_EQ(canvas.CountCalls("FillPolygon"), c.polygons) << canvas.Joined();
  }
}

}  // namespace

namespace {

TEST_F(StretchyCharTest, WithoutASymbolFontThePiecesComeFromAnInstalledFontThatMapsThem) {
  // Taller than the largest size of the glyph.
  SFenceRow tree(4 * kStretchyCharFont, Flag::kAssemble);
  // The symbol font is cleared on the root after the tree is built but before it is laid out, so
  // the search for pieces starts without one.
  tree.root.SetPointer(RA::SymbolFont, nullptr);
  tree.Lay();
  ASSERT_TRUE(tree.open->IsAssembled());
  const Ulvo::CSystemFont* font = tree.open->GetPiece(CSegStretchyCharEqnNode::kExtenderPiece).spec.font;
  ASSERT_NE(font, nullptr);
  // The expected font is whatever the font list itself names for the extender's code, so the test
  // is not tied to one face.
  EXPECT_EQ(font, Ulvo::GetSystemFontList().FindFontForChar(tree.open->GetPieceRecord()->extender));
  // Every piece puts ink where it is drawn.
  for (int32_t i : {CSegStretchyCharEqnNode::kFirstPiece, CSegStretchyCharEqnNode::kExtenderPiece,
                    CSegStretchyCharEqnNode::kLastPiece}) {
    const CSegStretchyCharEqnNode::SPiece& piece = tree.open->GetPiece(i);
    EXPECT_GT(Ulvo::LookupGlyphInk(piece.spec, piece.code, 96).bandCount, 0) << i;
  }
  Ulvo::Testing::CRecordingCanvas canvas;
  tree.open->Draw(canvas, 0);
  // At least one call each for the first piece, the extender and the last piece; a tall fence may
  // repeat the extender.
  EXPECT_GE(canvas.CountCalls("DrawText"), 3) << canvas.Joined();
}

}  // namespace

namespace {

TEST_F(StretchyCharTest, TheStixPieceFacesAreFoundAgainAfterTheFontListIsRebuilt) {
  const StretchyPieceRecord* paren = FindStretchyPieceRecord(0);
  ASSERT_NE(paren, nullptr);
  char16_t drawn = 0;
  // This pointer belongs to the font list that is replaced below, so it is checked for null now
  // and not touched afterwards.
  const Ulvo::CSystemFont* before =
      CSegStretchyCharEqnNode::PieceFontFor(paren->first, Ulvo::GetSystemFontList().FindByName("STIXGeneral"), drawn);
  ASSERT_NE(before, nullptr);
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  // The starting font has to be looked up again, since the rebuilt list holds new font objects.
  Ulvo::CSystemFont* general = Ulvo::GetSystemFontList().FindByName("STIXGeneral");
  const Ulvo::CSystemFont* after = CSegStretchyCharEqnNode::PieceFontFor(paren->first, general, drawn);
  ASSERT_NE(after, nullptr);
  // A face of the new list (ASan sees any use of the deleted one).
  bool listed = false;
  const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  // Only addresses are compared, so a stale pointer is not followed. Comparing the result with the
  // earlier pointer would prove nothing, because a new font may be placed at the same address.
  for (size_t i = 0; i < list.GetCount(); ++i) listed = listed || list.GetAt(i) == after;
  EXPECT_TRUE(listed);
}

}  // namespace

namespace {

TEST_F(StretchyCharTest, TallFencesAndIntegralsAssembleFromTheStixFacesByDefault) {
  // The integral is included because it must assemble in the same way although it is not a
  // bracket.
  for (char16_t code : {u'(', u')', u'[', u']', u'{', u'}', char16_t(0x222B)}) {
    SCOPED_TRACE(static_cast<int>(code));
    CMainEqnNode root{nullptr, true};
    SetFontSizePx(root, kStretchyCharFont);
    auto* row = new CHRowEqnNode(true);
    auto* fence = dynamic_cast<CSegStretchyCharEqnNode*>(
        CreateCharNodeForCode(code, 0, Flag::kStretchy | Flag::kAssemble, 1, 100));
    ASSERT_NE(fence, nullptr);
    row->AppendChild(fence);
    // The leaf reaches 45 px up and 35 px down, 80 px in all and 40 on each side of an axis 5 px
    // up. That is above the roughly 61 px of the largest parenthesis size.
    row->AppendChild(new CTestLeaf(10, 2 * kStretchyCharFont + 5, 2 * kStretchyCharFont - 5));
    root.AppendChild(row);
    LayoutRenderTree(root, CDistance(), 96);
    ASSERT_TRUE(fence->IsAssembled());
    const char* face = fence->GetPiece(CSegStretchyCharEqnNode::kExtenderPiece).spec.font->GetFaceName().GetText();
    // Only the beginning of the face name is compared, so any of the STIX faces will do.
    EXPECT_EQ(std::string(face).rfind("STIX", 0), 0u) << face;
    EXPECT_GE(fence->bottom - fence->top, 4 * kStretchyCharFont - 2);
    Ulvo::Testing::CRecordingCanvas canvas;
    fence->Draw(canvas, 0);
    EXPECT_GE(canvas.CountCalls("DrawText"), 3) << canvas.Joined();
    // Pieces that were all found leave nothing to report, in contrast to the fences drawn with
    // strokes.
    EXPECT_TRUE(root.GetMessageCount() == 0);
  }
}

}  // namespace

namespace {

TEST_F(StretchyCharTest, DrawnExtendersOverlapByTwoPixelsAt300DpiAndByOneAt150) {
  for (auto [dpi, step] : {std::pair<uint32_t, int32_t>{150, 1}, {300, 2}}) {
    SCOPED_TRACE(dpi);
    // Content of 600 px makes the extender repeat often enough for the distance between copies to
    // be measured.
    SFenceRow tree(30 * kStretchyCharFont, Flag::kAssemble);
    // The tree is laid out directly because Lay fixes the resolution at 96.
    LayoutRenderTree(tree.root, CDistance(), dpi);
    ASSERT_TRUE(tree.open->IsAssembled());
    const CSegStretchyCharEqnNode::SPiece& extender = tree.open->GetPiece(CSegStretchyCharEqnNode::kExtenderPiece);
    // The ink has to be looked up at the resolution of the layout, or its height would not match
    // the distances drawn.
    const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(extender.spec, extender.code, static_cast<int32_t>(dpi));
    const int32_t h = ink.box.bottom - ink.box.top;
    // The copies advance by the ink height less the step, so a height no greater than the step
    // would make no headway.
    ASSERT_GT(h, step);
    Ulvo::Testing::CRecordingCanvas canvas;
    tree.open->Draw(canvas, 0);
    std::vector<int32_t> at;
    for (const auto& text : canvas.texts) {
      // A text counts only if it is the extender's single character without any stretch; other
      // pieces and scaled copies do not follow the regular distance.
      const bool plainExtender = text.text.GetLength() == 1 && text.text[0] == extender.code && text.font.stretch == 0;
      if (plainExtender) at.push_back(text.at.y);
    }
    // The loop below leaves out the last copy, so with fewer than three it would compare nothing
    // and pass. With an ink height of 20 px and a step of 2, neighbouring copies have to lie 18 px
    // apart.
    ASSERT_GE(at.size(), 3u) << canvas.Joined();
    // The last one sits flush with the end of its range instead.
    for (size_t i = 1; i + 1 < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], h - step) << i;
  }
}

}  // namespace
