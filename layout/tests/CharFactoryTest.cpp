// Tests of the character factory on the shipped fonts: invisible operators and space characters,
// the substitutes, large operators, decomposed letters with their marks, the font choice with its
// missing-glyph and substitute messages, the styled-face coverage cache and the rows of plain
// characters.

#include "layout/nodes/CharFactory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharFontChoice.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tests/LayoutTestFonts.h"
#include "layout/tests/LayoutTestSupport.h"
#include "graphics/fonts/CharTables.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/text/CombiningMarks.h"
#include "mathml/values/Distance.h"

namespace {

using Ulvo::CDistance;
using Ulvo::CDistanceUnit;
using Ulvo::Testing::SetFontSizePx;
namespace RA = RenderAttr;
namespace Flag = CharFactoryFlag;

// Every laid-out tree puts this size, in pixels, on its root. The large-integral test compares the
// operator's base size and font size with it.
constexpr int32_t kCharFactoryFont = 40;

/// A node under a root at the test font, laid out at 96 dpi by the driver.
struct SCharTree {
  CMainEqnNode root{nullptr, true};
  // A plain pointer to the root's child. The struct never deletes it, so the constructor takes a
  // node that nothing else owns, straight from the factory; one still held by the unique_ptr of
  // Make would have two owners.
  CEqnNode* node;

  explicit SCharTree(CEqnNode* n) : node(n) {
    SetFontSizePx(root, kCharFactoryFont);
    root.AppendChild(node);
  }
  // Kept apart from the constructor so that a test can first change the root or the node, as the
  // tests that set RA::Font or clear RA::MainFont do. What is set after this call has no part in
  // the layout already done.
  void Lay() { LayoutRenderTree(root, CDistance(), 96); }
  // Copies the codes in the order the root holds them, so one comparison with a vector checks
  // their number, order and values together.
  std::vector<int32_t> Messages() const {
    std::vector<int32_t> codes;
    for (size_t i = 0; i < root.GetMessageCount(); ++i) codes.push_back(root.GetMessageCode(i));
    return codes;
  }
};

class CharFactoryTest : public ::testing::Test {
 protected:
  // A fatal failure inside a helper function only leaves that helper. The macro also ends SetUp,
  // and GoogleTest then skips the test body, so no test runs on a half-made font list. The set-up
  // runs before each test, which the coverage cache tests rely on when they expect a count of 0 at
  // the start.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts()); }

  // Gives a node with no parent and no layout, so a test sees just what the factory put on it.
  // Where a test passes on the raw pointer of a temporary result, the node lives until the end of
  // that statement and no longer.
  static std::unique_ptr<CEqnNode> Make(char16_t code, uint32_t flags = 0) {
    return std::unique_ptr<CEqnNode>(CreateCharNodeForCode(code, 0, flags, 0, 100));
  }
};

// A missing entry and a stored false both read as false here. Where the difference matters, the
// tests ask Has instead.
bool OwnBool(const CEqnNode& node, const CRenderAttrKey& key) {
  const CRenderAttrValue* value = node.Find(key);
  return value != nullptr && value->value.GetBool();
}

/// The node's own length in pixels; -1 when it has none or another unit.
double OwnPixels(const CEqnNode& node, const CRenderAttrKey& key) {
  const CRenderAttrValue* value = node.Find(key);
  // Units are single objects compared by address. The -1 keeps a missing entry apart from a stored
  // zero, so expecting 0 proves that the side space was really written on the node, and in pixels.
  if (value == nullptr || value->value.GetUnit() != &CDistanceUnit::kPx) return -1;
  return value->value.GetNumber();
}

// The three codes show two kinds of space. U+2062 and U+2063 give a node that stores its own
// width, while U+2061 gives one that names an attribute and takes its width from there. The casts
// tell which kind came back, and the ASSERT after each cast guards the reads that follow.
TEST_F(CharFactoryTest, InvisibleOperatorsBecomeSpacesWithTheirRoleAndNoSideSpaces) {
  const auto times = Make(0x2062);
  const auto* zero = dynamic_cast<const CDistSpaceEqnNode*>(times.get());
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetWidth().GetValue(), 0);
  EXPECT_EQ(zero->GetWidth().GetUnit(), &CDistanceUnit::kPt);
  EXPECT_TRUE(OwnBool(*times, RA::InvisibleTimes));
  EXPECT_FALSE(times->Has(RA::FunctionApplication));
  EXPECT_EQ(OwnPixels(*times, RA::LeftSideSpace), 0);
  EXPECT_EQ(OwnPixels(*times, RA::RightSideSpace), 0);

  const auto apply = Make(0x2061);
  const auto* thin = dynamic_cast<const CAttrSpaceEqnNode*>(apply.get());
  ASSERT_NE(thin, nullptr);
  // An attribute key is identified by its address, so this checks that the node refers to the
  // ThinSpace key itself and not to another key of equal width.
  EXPECT_EQ(&thin->GetKey(), &RA::ThinSpace);
  EXPECT_TRUE(OwnBool(*apply, RA::FunctionApplication));
  EXPECT_FALSE(apply->Has(RA::InvisibleTimes));
  EXPECT_EQ(OwnPixels(*apply, RA::LeftSideSpace), 0);
  EXPECT_EQ(OwnPixels(*apply, RA::RightSideSpace), 0);

  // The invisible separator is an ordinary space: no role, no side spaces of its own.
  const auto separator = Make(0x2063);
  const auto* tenth = dynamic_cast<const CDistSpaceEqnNode*>(separator.get());
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ(tenth->GetWidth().GetValue(), 0.1);
  EXPECT_EQ(tenth->GetWidth().GetUnit(), &CDistanceUnit::kEm);
  EXPECT_FALSE(separator->Has(RA::LeftSideSpace));
}

TEST_F(CharFactoryTest, SpaceCharactersHaveTheWidthsOfTheirTable) {
  // The unit decides how a row is read. With a unit, value is the width in that unit; without one,
  // value is a factor on the length of key. So {0xEF05, 1, kEm} is one em wide, and {0xEF22, -1,
  // ThinSpace} is a thin space backwards.
  struct SCase {
    char16_t code;
    double value;
    const CDistanceUnit* unit;  // null: an attribute space
    const CRenderAttrKey* key;
  };
  const SCase cases[] = {
      {0x2002, 0.5, &CDistanceUnit::kEm, nullptr},   {0x2003, 1, &CDistanceUnit::kEm, nullptr},
      {0x2004, 0.3333, &CDistanceUnit::kEm, nullptr}, {0x2005, 0.25, &CDistanceUnit::kEm, nullptr},
      {0x2007, 0.5, &CDistanceUnit::kEm, nullptr},   {0x2008, 0.25, &CDistanceUnit::kEm, nullptr},
      {0x2009, 1, nullptr, &RA::ThinSpace},          {0xEF01, 0, &CDistanceUnit::kPt, nullptr},
      {0xEF02, 1, nullptr, &RA::ThinSpace},          {0xEF03, 1, nullptr, &RA::MediumSpace},
      {0xEF04, 1, nullptr, &RA::ThickSpace},         {0xEF05, 1, &CDistanceUnit::kEm, nullptr},
      {0xEF06, 2, &CDistanceUnit::kEm, nullptr},     {0xEF07, 0.08, &CDistanceUnit::kEm, nullptr},
      {0xEF08, 1, &CDistanceUnit::kPt, nullptr},     {0xEF09, 1, nullptr, &RA::VeryThinSpace},
      {0xEF0A, 0.1, &CDistanceUnit::kEm, nullptr},   {0xEF22, -1, nullptr, &RA::ThinSpace},
      {0xEF23, -1, nullptr, &RA::MediumSpace},       {0xEF24, -1, nullptr, &RA::ThickSpace},
      {0xEF29, -1, nullptr, &RA::VeryThinSpace},
  };
  for (const SCase& c : cases) {
    // The cast makes the stream print a number, here in hexadecimal, so a failure in the loop
    // names its row, for example U+2009.
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << static_cast<int>(c.code));
    const std::unique_ptr<CEqnNode> node(CreateSpaceCharNode(c.code));
    ASSERT_NE(node, nullptr);
    if (c.unit != nullptr) {
      const auto* dist = dynamic_cast<const CDistSpaceEqnNode*>(node.get());
      ASSERT_NE(dist, nullptr);
      EXPECT_EQ(dist->GetWidth().GetValue(), c.value);
      EXPECT_EQ(dist->GetWidth().GetUnit(), c.unit);
    } else {
      const auto* attr = dynamic_cast<const CAttrSpaceEqnNode*>(node.get());
      ASSERT_NE(attr, nullptr);
      EXPECT_EQ(&attr->GetKey(), c.key);
      // The factor shows in the width: ThinSpace and its negative.
      SCharTree tree(CreateSpaceCharNode(c.code));
      tree.Lay();
      // The key's length is read from the laid-out node, so both sides use the same font size and
      // the table needs no pixel numbers. For 0xEF22 the advance must be minus the thin space,
      // which moves what follows to the left.
      EXPECT_EQ(tree.node->advance, c.value * tree.node->GetRenderAttrPixels(*c.key));
    }
  }
  // Codes outside the table must give null, not a space of zero width. 0xEF0B and 0xEF21 lie
  // directly beside the private codes listed above, and U+0020 is absent because it is made as a
  // character. The unique_ptr frees a node if one is returned after all.
  for (char16_t code : {u'a', u' ', char16_t(0x2006), char16_t(0x200A), char16_t(0xEF0B), char16_t(0xEF21)}) {
    EXPECT_EQ(std::unique_ptr<CEqnNode>(CreateSpaceCharNode(code)), nullptr) << static_cast<int>(code);
  }
}

TEST_F(CharFactoryTest, SpaceLikeFlagMarksOnlySpaceClassNodes) {
  // U+0020 is no space node but a character of the space class.
  EXPECT_TRUE(Make(u' ', Flag::kSpaceLike)->IsSpaceLike());
  // Flag and class are both needed: the same space without the flag is not space-like, and neither
  // is an x that has the flag.
  EXPECT_FALSE(Make(u' ', 0)->IsSpaceLike());
  EXPECT_FALSE(Make(u'x', Flag::kSpaceLike)->IsSpaceLike());
}

TEST_F(CharFactoryTest, SubstitutesAreTheirLettersInItalic) {
  struct SCase {
    char16_t code;
    char16_t letter;
  };
  for (const SCase& c : {SCase{0xED10, u'd'}, SCase{0xED11, u'e'}, SCase{0xED12, u'i'}, SCase{0xED13, u'j'},
                         SCase{0xED16, u'D'}, SCase{0xF404, 0x0131}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const auto node = Make(c.code);
    const auto* simple = dynamic_cast<const CSimpleCharEqnNode*>(node.get());
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->GetCharInfo().code, c.letter);
    // The style sits on the node itself, so it shows without any layout. The plain d at the end is
    // the counterpart: it has no such entry.
    const CRenderAttrValue* style = node->Find(RA::CharStyle);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->value.GetInt(), 2);
  }
  // A plain letter gets no style of its own: the automatic style applies.
  EXPECT_FALSE(Make(u'd')->Has(RA::CharStyle));
}

TEST_F(CharFactoryTest, LargeOperatorFlagGivesPlainNaryFormsOrEnlargedLoweredOperators) {
  struct SCase {
    char16_t code;
    char16_t drawn;
    bool large;
  };
  // The Greek capitals 0x03A3 and 0x03A0 are exchanged for the sum and product signs 0x2211 and
  // 0x220F, while codes that are operators already keep their value. The two integrals also keep
  // their code but come back as the other node class.
  for (const SCase& c : {SCase{0x03A3, 0x2211, false}, SCase{0x2211, 0x2211, false}, SCase{0x03A0, 0x220F, false},
                         SCase{0x2210, 0x2210, false}, SCase{0x22C2, 0x22C2, false}, SCase{0x222B, 0x222B, true},
                         SCase{0x2A0C, 0x2A0C, true}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const auto node = Make(c.code, Flag::kLargeOp);
    const auto* ch = dynamic_cast<const CSimpleCharEqnNode*>(node.get());
    const auto* large = dynamic_cast<const CLargeOpCharEqnNode*>(node.get());
    // This pair demands exactly one of the two classes. It also fixes that a large operator node
    // is not a CSimpleCharEqnNode; if it were derived from that class, the first check would fail
    // for the integrals. The static_cast below rests on both checks having passed.
    ASSERT_EQ(ch != nullptr, !c.large);
    ASSERT_EQ(large != nullptr, c.large);
    EXPECT_EQ(static_cast<const CCharEqnNode*>(node.get())->GetCharInfo().code, c.drawn);
  }
  // Without the flag, a sigma stays a letter.
  EXPECT_EQ(static_cast<const CCharEqnNode*>(Make(0x03A3).get())->GetCharInfo().code, 0x03A3);
}

TEST_F(CharFactoryTest, ALargeIntegralIsDrawnAtTheSizeItsStyleGivesUnshifted) {
  // TeX draws a text-style integral from the font's text size; its row centres it on the axis.
  SCharTree large(CreateCharNodeForCode(0x222B, 0, Flag::kLargeOp, 0, 100));
  large.Lay();
  const auto* op = dynamic_cast<const CLargeOpCharEqnNode*>(large.node);
  ASSERT_NE(op, nullptr);
  // Base size and font size are both the 40 px of the root and the offset is zero, so the flag
  // alone neither enlarges nor moves the integral here.
  EXPECT_EQ(op->GetBaseSize(), kCharFactoryFont);
  EXPECT_EQ(op->GetFontSpec().size, kCharFactoryFont);
  EXPECT_EQ(op->GetTransformOffset(), Ulvo::CPoint(0, 0));
  EXPECT_EQ(op->GetSpacingClass(0), SpacingClass::kLargeOperator);
  EXPECT_EQ(op->GetSpacingClass(1), SpacingClass::kLargeOperator);

  // The lookup uses the font, drawn code and 96 dpi of the layout above; another resolution would
  // give ink of another size, and the comparison would mean nothing.
  const Ulvo::GlyphInk& ink = Ulvo::LookupGlyphInk(op->GetFontSpec(), op->GetDrawnCode(), 96);
  const Ulvo::CRect box = op->GetBox();
  const Ulvo::CPoint at(op->originX, op->originY);
  // The node's box includes its position in the tree, while the ink box is measured from the
  // glyph's origin, so the origin is taken off first. For the width it cancels out.
  EXPECT_EQ(box.top - at.y, ink.box.top);
  EXPECT_EQ(box.bottom - at.y, ink.box.bottom);
  EXPECT_EQ(box.right - box.left, ink.box.right - ink.box.left);
}

// U+1E09 is c with cedilla and acute. It is split by one step only: the base stays U+00E7, a
// letter that already carries its cedilla, and just the acute U+0301 becomes a separate mark.
TEST_F(CharFactoryTest, ALetterWithAMarkOutsideTheComposedRangesIsDecomposedIntoAnAdornment) {
  const auto node = Make(0x1E09);
  auto* adorn = dynamic_cast<CAdornEqnNode*>(node.get());
  ASSERT_NE(adorn, nullptr);
  const auto* base = dynamic_cast<const CSimpleCharEqnNode*>(adorn->GetBase());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetCharInfo().code, 0x00E7);
  ASSERT_EQ(adorn->GetAttachmentCount(), 1u);
  EXPECT_EQ(adorn->GetAttachment(0), (SAdornAttachment{CAdornEqnNode::kOver, CAdornEqnNode::kAccent}));
  // The adornment keeps its base and marks as siblings, so the mark of attachment 0 is the node
  // right after the base.
  const auto* mark = dynamic_cast<const CCharEqnNode*>(base->GetNext());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetCharInfo().code, 0x0301);
  ASSERT_NE(mark->Find(RA::CharStyle), nullptr);
  // The mark has a CharStyle of 0 as its own entry, whereas a plain letter has none and is left to
  // the automatic style.
  EXPECT_EQ(mark->Find(RA::CharStyle)->value.GetInt(), 0);

  // Outside the decomposed ranges a precomposed letter stays one character.
  EXPECT_NE(dynamic_cast<const CSimpleCharEqnNode*>(Make(0x00E9).get()), nullptr);
}

TEST_F(CharFactoryTest, CombiningMarksArePlacedByTheirClass) {
  struct SCase {
    int32_t combiningClass;
    int32_t position;
  };
  // Eleven classes come down to four positions. kOtherMark, the class for marks with no place of
  // their own, is expected above the base like an ordinary accent.
  const SCase cases[] = {
      {Ulvo::kEnclosingMark, CAdornEqnNode::kCentred},      {Ulvo::kOverlayMark, CAdornEqnNode::kCentred},
      {Ulvo::kAttachedBelowMark, CAdornEqnNode::kUnder},    {Ulvo::kBelowMark, CAdornEqnNode::kUnder},
      {Ulvo::kDoubleBelowMark, CAdornEqnNode::kUnder},      {Ulvo::kIotaSubscriptMark, CAdornEqnNode::kUnder},
      {Ulvo::kAttachedAboveRightMark, CAdornEqnNode::kRightSuperscript},
      {Ulvo::kAboveRightMark, CAdornEqnNode::kRightSuperscript},
      {Ulvo::kAboveMark, CAdornEqnNode::kOver},             {Ulvo::kOtherMark, CAdornEqnNode::kOver},
      {Ulvo::kDoubleAboveMark, CAdornEqnNode::kOver},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.combiningClass);
    // release gives up both nodes, and from then on they belong to the adornment that adorn holds.
    // Keeping them in their own unique_ptr as well would delete them twice.
    std::unique_ptr<CAdornEqnNode> adorn(AttachCombiningMark(Make(u'a').release(), Make(0x0301).release(),
                                                             c.combiningClass));
    ASSERT_NE(adorn, nullptr);
    EXPECT_EQ(adorn->GetAttachment(0).position, c.position);
    const CEqnNode* mark = adorn->GetBase()->GetNext();
    // Marks attached below touch their base.
    EXPECT_EQ(mark->Has(RA::MinGap), c.combiningClass == Ulvo::kAttachedBelowMark);
  }
  EXPECT_EQ(AttachCombiningMark(nullptr, Make(0x0301).release(), Ulvo::kAboveMark), nullptr);
}

TEST_F(CharFactoryTest, AComposedRunKeepsWhatNoFontComposesAsMarks) {
  // a + acute composes into á, which fonts have; the dot below that follows stays a mark.
  const char16_t codes[] = {u'a', 0x0301, 0x0323};
  // Traced through: a and U+0301 become U+00E1, then U+0323 finds no single character to join and
  // is attached under that base. The result is one adornment, not two.
  std::unique_ptr<CEqnNode> node(CreateComposedCharNode(codes, 3, 0, 0, 0, 100));
  auto* adorn = dynamic_cast<CAdornEqnNode*>(node.get());
  ASSERT_NE(adorn, nullptr);
  EXPECT_EQ(static_cast<const CCharEqnNode*>(adorn->GetBase())->GetCharInfo().code, 0x00E1);
  EXPECT_EQ(adorn->GetAttachment(0).position, CAdornEqnNode::kUnder);

  // With composition off every mark is attached, the last outermost.
  std::unique_ptr<CEqnNode> apart(CreateComposedCharNode(codes, 3, 0, Flag::kNoCompose, 0, 100));
  // Each mark adds one adornment around what is there so far, so the tree is read from the last
  // mark inwards: U+0323 is the outer one, U+0301 the inner one, and the bare letter a lies at the
  // core.
  auto* outer = dynamic_cast<CAdornEqnNode*>(apart.get());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->GetAttachment(0).position, CAdornEqnNode::kUnder);
  auto* inner = dynamic_cast<CAdornEqnNode*>(outer->GetBase());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(static_cast<const CCharEqnNode*>(inner->GetBase())->GetCharInfo().code, u'a');

  // A lone mark sits on a space.
  const char16_t mark[] = {0x0301};
  std::unique_ptr<CEqnNode> lone(CreateComposedCharNode(mark, 1, 0, 0, 0, 100));
  ASSERT_NE(lone, nullptr);
  // An empty run gives null and not an empty node, so callers have to expect null. A run of one
  // lone mark, just above, still gives a node.
  EXPECT_EQ(std::unique_ptr<CEqnNode>(CreateComposedCharNode(nullptr, 0, 0, 0, 0, 100)), nullptr);
}

TEST_F(CharFactoryTest, ACharacterNoFontHasIsABoldRedQuestionMarkWithAMessage) {
  // The test rests on no shipped font having the ideograph U+4E00. If a font that covers it joins
  // the shipped set, another character has to be chosen here.
  SCharTree tree(CreateCharNodeForCode(0x4E00, 0, 0, 0, 100));
  tree.Lay();
  const auto* ch = dynamic_cast<const CFontCharEqnNode*>(tree.node);
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->GetDrawnCode(), u'?');
  // The colour holds red in its lowest byte, so 0x0000FF is red; read in the usual web order it
  // would be blue.
  EXPECT_EQ(ch->GetTextColor(), 0x0000FFu);
  EXPECT_EQ(ch->GetFontSpec().style, Ulvo::CFontSpec::kBold);
  EXPECT_EQ(ch->GetFontSpec().font, tree.root.GetRenderAttr(RA::MainFont).GetFont());
  EXPECT_EQ(tree.Messages(), std::vector<int32_t>{CMainEqnNode::kMissingChar});
  EXPECT_GT(ch->GetBox().right - ch->GetBox().left, 0);

  // U+FFFD already stands for an unreadable character, so it is drawn as the same question mark
  // but nothing is reported as missing.
  SCharTree replacement(CreateCharNodeForCode(0xFFFD, 0, 0, 0, 100));
  replacement.Lay();
  EXPECT_EQ(static_cast<const CFontCharEqnNode*>(replacement.node)->GetDrawnCode(), u'?');
  EXPECT_TRUE(replacement.Messages().empty());
}

TEST_F(CharFactoryTest, WithoutAnyMainFontTheMissingGlyphTakesTheFirstInstalledFont) {
  SCharTree tree(CreateCharNodeForCode(0x4E00, 0, 0, 0, 100));
  // The null has to be on the root before layout, because the font is chosen there. The glyph then
  // comes from the main font of the system list, and the message is the same single one as when a
  // main font exists.
  tree.root.SetPointer(RA::MainFont, nullptr);
  tree.Lay();
  const auto* ch = static_cast<const CFontCharEqnNode*>(tree.node);
  EXPECT_EQ(ch->GetDrawnCode(), u'?');
  EXPECT_EQ(ch->GetFontSpec().font, Ulvo::GetSystemFontList().GetMainFont());
  EXPECT_EQ(tree.Messages(), std::vector<int32_t>{CMainEqnNode::kMissingChar});
}

TEST_F(CharFactoryTest, AnExplicitFontDrawsWhatItHasAndAnotherFontTheRest) {
  Ulvo::CSystemFont* serif = Ulvo::GetSystemFontList().FindByName("Liberation Serif");
  ASSERT_NE(serif, nullptr);
  SCharTree has(CreateCharNodeForCode(u'x', 0, 0, 0, 100));
  has.node->SetPointer(RA::Font, serif);
  has.node->SetInt(RA::CharStyle, 5);
  has.Lay();
  EXPECT_EQ(static_cast<const CFontCharEqnNode*>(has.node)->GetFontSpec().font, serif);
  // Letters take the automatic italic.
  EXPECT_EQ(static_cast<const CFontCharEqnNode*>(has.node)->GetFontSpec().style, Ulvo::CFontSpec::kItalic);

  // An integral Liberation Serif lacks comes from some other font without a message.
  SCharTree lacks(CreateCharNodeForCode(0x2A0C, 0, 0, 0, 100));
  lacks.node->SetPointer(RA::Font, serif);
  lacks.Lay();
  const auto* arrow = static_cast<const CFontCharEqnNode*>(lacks.node);
  EXPECT_NE(arrow->GetFontSpec().font, serif);
  EXPECT_NE(arrow->GetFontSpec().font, nullptr);
  // The code is still the one asked for. Together with the empty message list this separates a
  // change of font from the missing-glyph case, which would draw a question mark.
  EXPECT_EQ(arrow->GetDrawnCode(), 0x2A0C);
  EXPECT_TRUE(lacks.Messages().empty());
}

TEST_F(CharFactoryTest, AlternativesComeFromTheFirstGroupHoldingTheCharacter) {
  // Collects what the iterator yields. Start has to come before the first Next, and a 0 from Next
  // marks the end, so a character in no group gives an empty list.
  const auto take = [](char16_t code) {
    AltCharIterator it;
    it.Start(code);
    std::vector<char16_t> out;
    for (char16_t c = it.Next(); c != 0; c = it.Next()) out.push_back(c);
    return out;
  };
  EXPECT_EQ(take(0x2223), (std::vector<char16_t>{0x007C, 0xEC07, 0xEC08, 0x2758}));
  // U+00AF is in groups 5 and 14: the first wins.
  EXPECT_EQ(take(0x00AF), (std::vector<char16_t>{0x0331, 0x2015, 0x0332, 0x005F}));
  EXPECT_EQ(take(0x2329), (std::vector<char16_t>{0x003C}));
  EXPECT_TRUE(take(u'x').empty());
}

TEST_F(CharFactoryTest, ANinthStyledStixFaceEvictsRoundRobin) {
  std::vector<Ulvo::CSystemFont*> stix;
  const Ulvo::CSystemFontList& list = Ulvo::GetSystemFontList();
  for (size_t i = 0; i < list.GetCount(); ++i) {
    if (std::string(list.GetAt(i)->GetFaceName().GetText()).rfind("STIX", 0) == 0) stix.push_back(list.GetAt(i));
  }
  // Nine different keys are needed, one more than the cache holds, and each face supplies three
  // styles, so three faces are enough.
  ASSERT_GE(stix.size(), 3u);
  struct SKey {
    Ulvo::CSystemFont* font;
    int32_t style;
  };
  std::vector<SKey> keys;
  // Counts through the styles 1 to 3 of one face before going to the next: i = 0 is face 0 in
  // style 1, i = 5 is face 1 in style 3 and i = 8 is face 2 in style 3. Style 0 is left out
  // because it does not enter the cache.
  for (size_t i = 0; keys.size() < 9; ++i) keys.push_back({stix[i / 3], static_cast<int32_t>(i % 3) + 1});
  ASSERT_EQ(GetStyledCoverageCount(), 0u);
  for (size_t i = 0; i < 8; ++i) (void)FontHasCharInStyle(keys[i].font, u'a', keys[i].style);
  EXPECT_EQ(GetStyledCoverageCount(), 8u);
  // A hit changes nothing in the order: the first entry is still the one to go.
  (void)FontHasCharInStyle(keys[0].font, u'b', keys[0].style);
  (void)FontHasCharInStyle(keys[8].font, u'a', keys[8].style);
  // Key 0 was used just before key 8 came in. A cache that drops the entry unused for longest
  // would have dropped key 1; this one drops key 0, puts key 8 in slot 0 and leaves slots 1 to 7
  // alone.
  EXPECT_EQ(FindStyledCoverageSlot(keys[0].font, keys[0].style), -1);
  EXPECT_EQ(FindStyledCoverageSlot(keys[8].font, keys[8].style), 0);
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(FindStyledCoverageSlot(keys[i].font, keys[i].style), int32_t(i));
  // Plain styles and other faces never enter it.
  (void)FontHasCharInStyle(keys[0].font, u'a', 0);
  (void)FontHasCharInStyle(list.FindByName("Liberation Serif"), u'a', 2);
  // The cache is full, so the count alone would stay at 8 even if something had entered. Key 1 is
  // the next to go, and finding it still in slot 1 proves that neither call took a place.
  EXPECT_EQ(FindStyledCoverageSlot(keys[1].font, keys[1].style), 1);
  EXPECT_EQ(GetStyledCoverageCount(), 8u);
}

TEST_F(CharFactoryTest, ASecondFontSetUpLeavesNoStyledEntryOnADeletedFont) {
  Ulvo::CSystemFont* general = Ulvo::GetSystemFontList().FindByName("STIXGeneral");
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(FontHasCharInStyle(general, u'a', 2));
  EXPECT_EQ(GetStyledCoverageCount(), 1u);
  // Rebuilds the font list in the middle of the test. From here on the pointer general must not be
  // used, which is why the face is looked up by name again below.
  ASSERT_NO_FATAL_FAILURE(Ulvo::Testing::UseShippedFonts());
  EXPECT_EQ(GetStyledCoverageCount(), 0u);
  // The new record may take the old one's address: it is asked afresh (ASan sees any use of the
  // deleted coverage).
  Ulvo::CSystemFont* again = Ulvo::GetSystemFontList().FindByName("STIXGeneral");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(FontHasCharInStyle(again, u'a', 2));
  EXPECT_EQ(GetStyledCoverageCount(), 1u);
}

TEST_F(CharFactoryTest, FaceExceptionsAreKnownByName) {
  for (const char* face : {"Calibri", "Consolas", "Constantia", "Corbel"}) EXPECT_TRUE(IsItalicPhiExceptionFace(face));
  EXPECT_FALSE(IsItalicPhiExceptionFace("Cambria"));
  EXPECT_FALSE(IsItalicPhiExceptionFace(nullptr));
  EXPECT_TRUE(IsTigerFace("Tiger"));
  EXPECT_TRUE(IsTigerFace("Tiger Expert"));
  // Tiger counts as a whole word: alone or with a further word after it the name passes, but not
  // as the beginning of a longer word.
  EXPECT_FALSE(IsTigerFace("Tigers"));
  EXPECT_FALSE(FontHasCharInStyle(nullptr, u'a', 0));
}

TEST_F(CharFactoryTest, LetterLikeAlphabets) {
  EXPECT_TRUE(IsDoubleStruckCode(0x211D));
  // The private codes tested lie at the edges of blocks: 0xF0FF is still double-struck and 0xF100
  // is not, Fraktur has 0xF000 but not 0xF080, and script reaches 0xF17F. The letters around
  // U+2100 are scattered in Unicode, and U+2135, right after the script o, is the Hebrew alef.
  EXPECT_TRUE(IsDoubleStruckCode(0xF0FF));
  EXPECT_FALSE(IsDoubleStruckCode(0xF100));
  EXPECT_TRUE(IsFrakturCode(0x212D));
  EXPECT_TRUE(IsFrakturCode(0xF000));
  EXPECT_FALSE(IsFrakturCode(0xF080));
  EXPECT_TRUE(IsScriptCode(0x2134));
  EXPECT_TRUE(IsScriptCode(0xF17F));
  EXPECT_FALSE(IsScriptCode(0x2135));
}

TEST_F(CharFactoryTest, AGlyphOfAFontIsItsCharacterWithTheFontAsItsOwn) {
  Ulvo::CSystemFont* serif = Ulvo::GetSystemFontList().FindByName("Liberation Serif");
  ASSERT_NE(serif, nullptr);
  std::unique_ptr<CSimpleCharEqnNode> node(CreateGlyphCharNode(serif, 0x41));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetCharInfo().code, u'A');
  EXPECT_EQ(node->Find(RA::Font)->value.GetFont(), serif);
  // Without a font the byte code stands for itself.
  std::unique_ptr<CSimpleCharEqnNode> bare(CreateGlyphCharNode(nullptr, 0x41));
  // The byte is placed in the private area by adding 0xF700, so 0x41 becomes 0xF741 and cannot be
  // mistaken for the letter A that a known font gives.
  EXPECT_EQ(bare->GetCharInfo().code, 0xF741);
}

TEST_F(CharFactoryTest, ASimpleRowHoldsOnePlainCharacterPerCode) {
  std::unique_ptr<CHRowEqnNode> row(MakeSimpleCharRow(u"sin", true, 6, 0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetChildCount(), 3u);
  // The style is set once on the row and not on each character. With false as second argument the
  // row has no such entry, as the next case shows.
  EXPECT_EQ(row->Find(RA::CharStyle)->value.GetInt(), 0);
  EXPECT_EQ(static_cast<const CCharEqnNode*>(row->GetFirstChild())->GetCharInfo().code, u's');
  std::unique_ptr<CHRowEqnNode> automatic(MakeSimpleCharRow(u"x", false, 2, 5));
  EXPECT_FALSE(automatic->Has(RA::CharStyle));
  std::unique_ptr<CHRowEqnNode> empty(MakeSimpleCharRow(nullptr, true, 2, 5));
  // Null text gives a row without children and not a null pointer, unlike CreateComposedCharNode
  // with an empty run.
  EXPECT_EQ(empty->GetChildCount(), 0u);
}

}  // namespace
