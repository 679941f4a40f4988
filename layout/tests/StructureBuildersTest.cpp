// Tests of the structural builders through MathML text: script positions (right to left, movable
// limits, accents, multiscripts), levels and sizes of styles and fractions, enclosures, phantoms,
// actions, repairs and their red frame, glyphs, spaces and padding; and the geometry the
// fraction, radical and box nodes give what the builders make, at a 100-px font.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/base/BarEqnNode.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/PadEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/builders/StructureBuilders.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/BoxEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/MathStyle.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "layout/tests/LayoutTestFonts.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/Validation.h"

namespace {

using namespace BuilderTesting;
namespace RA = RenderAttr;

// Every test runs with MathML validation off unless it switches it on itself. The setting found at
// the start is put back afterwards, so a test that changes it, as the repairs test does, leaves
// nothing behind for later suites.
class StructureBuildersTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The pixel numbers expected further down hold
  // only for the fonts chosen here, so the choice must come before any tree is built.
  static void SetUpTestSuite() { Ulvo::Testing::UseShippedFonts(); }
  // The order matters: the initialiser reads the old setting before the body turns validation off.
  // Reading it in the body after the call would save false and lose the caller's value.
  StructureBuildersTest() : m_validation(GetMathMLValidation()) { SetMathMLValidation(false); }
  ~StructureBuildersTest() override { SetMathMLValidation(m_validation); }

 private:
  bool m_validation;
};

// Lists the position codes of a node's attachments in attachment order. A null node or one of
// another class gives {-1}, which no case expects, so a wrong tree shows up as a failed comparison
// and not as a crash. An adorn node without attachments gives an empty list.
std::vector<int32_t> Positions(const CEqnNode* node) {
  std::vector<int32_t> positions;
  const auto* adorn = dynamic_cast<const CAdornEqnNode*>(node);
  if (adorn == nullptr) return {-1};
  for (size_t i = 0; i < adorn->GetAttachmentCount(); ++i) positions.push_back(adorn->GetAttachment(i).position);
  return positions;
}

// Counts the nodes of class T in the subtree, the root included, by a depth-first walk over the
// child lists. The dynamic_cast also counts classes derived from T, and a null node counts as 0.
template <class T>
int CountNodes(const CEqnNode* node) {
  if (node == nullptr) return 0;
  int count = dynamic_cast<const T*>(node) != nullptr ? 1 : 0;
  for (const CEqnNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    count += CountNodes<T>(child);
  }
  return count;
}

// Scripts, limits and accents.

TEST_F(StructureBuildersTest, ScriptPositions) {
  struct SCase {
    const char16_t* text;
    const CTagKeyword& tag;
    // The codes, as the cases show them: 0 above, 3 below, 4 and 5 the subscript and superscript
    // after the base, 2 and 1 the same two before it. Right to left, a subscript therefore moves
    // from 4 to 2, and the pair of an msubsup becomes {2, 1}.
    std::vector<int32_t> positions;
  };
  // The same munderover on a sum sign gives {4, 5} inline and {3, 0} in display, because its
  // limits are movable; movablelimits='false' keeps the limit below even inline. An empty script
  // (none) still takes its attachment, so the last case has two positions and not one.
  const SCase cases[] = {
      {u"<math><msub><mi>x</mi><mi>i</mi></msub></math>", TagKw::Msub, {4}},
      {u"<math><mstyle dir='rtl'><msub><mi>x</mi><mi>i</mi></msub></mstyle></math>", TagKw::Msub, {2}},
      {u"<math><mstyle dir='rtl'><msubsup><mi>x</mi><mi>i</mi><mi>j</mi></msubsup></mstyle></math>",
       TagKw::Msubsup, {2, 1}},
      {u"<math><msup><mi>x</mi><mi>n</mi></msup></math>", TagKw::Msup, {5}},
      {u"<math display='inline'><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>",
       TagKw::Munderover, {4, 5}},
      {u"<math display='block'><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>",
       TagKw::Munderover, {3, 0}},
      {u"<math display='inline'><munder><mo movablelimits='false'>&#x2211;</mo><mi>i</mi></munder></math>",
       TagKw::Munder, {3}},
      {u"<math><mover><mi>x</mi><mi>y</mi></mover></math>", TagKw::Mover, {0}},
      {u"<math><mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi><mprescripts/><mi>c</mi><mi>d</mi></mmultiscripts>"
       u"</math>",
       TagKw::Mmultiscripts, {4, 5, 1, 2}},
      {u"<math><mmultiscripts><mi>X</mi><none/><mi>b</mi></mmultiscripts></math>", TagKw::Mmultiscripts, {4, 5}},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text, false);
    EXPECT_EQ(Positions(tree.Eqn(c.tag)), c.positions) << Narrow(c.text);
  }
}

// The child list must run parallel to the attachments {4, 5, 1, 2} of the same expression in
// ScriptPositions, since a child is matched to its position by order.
TEST_F(StructureBuildersTest, MultiscriptsTakeTheirChildrenInOrder) {
  STextTree tree(u"<math><mmultiscripts><mi>X</mi><mi>a</mi><mi>b</mi><mprescripts/><mi>c</mi><mi>d</mi>"
                 u"</mmultiscripts></math>",
                 false);
  const CEqnNode* adorn = tree.Eqn(TagKw::Mmultiscripts);
  std::vector<const CMathMLNode*> owners;
  for (const CEqnNode* child = adorn->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    owners.push_back(child->GetMathNode());
  }
  // The base X comes first, then a and b. The prescript pair is swapped: d, the superscript (mi
  // 4), stands before c, the subscript (mi 3), which agrees with position 1 coming before 2.
  EXPECT_EQ(owners, (std::vector<const CMathMLNode*>{tree.Find(TagKw::Mi), tree.Find(TagKw::Mi, 1),
                                                     tree.Find(TagKw::Mi, 2), tree.Find(TagKw::Mi, 4),
                                                     tree.Find(TagKw::Mi, 3)}));
  // Starts at the second child, because the base is not a script and keeps the style around it.
  for (const CEqnNode* child = adorn->GetFirstChild()->GetNext(); child != nullptr; child = child->GetNext()) {
    ASSERT_TRUE(child->Has(RA::MathStyle));
    EXPECT_TRUE(GetMathStyle(*child).IsScript());
    EXPECT_TRUE(OwnBool(child, RA::IsSubSupScript));
  }
}

TEST_F(StructureBuildersTest, EveryRowIsSetInTheStyleOfItsLevel) {
  // The row of the element with the tag (of an mpadded, the row it holds): in script style
  // above level 0, as what the elements it is built in set, whether a builder made it or not.
  const struct {
    const char16_t* text;
    const CTagKeyword& tag;
    // Whether the row is expected in script style. The two mfrac cases show the rule: inline, the
    // numerator row goes up a level and is in script style, while displaystyle='true' leaves the
    // same row at level 0. An absolute scriptlevel='0' likewise takes a row inside a subscript
    // back out of script style.
    bool script;
  } cases[] = {
      {u"<msub><mi>x</mi><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></msub>", TagKw::Mrow, true},
      {u"<msub><mi>x</mi><mn>12</mn></msub>", TagKw::Mn, true},
      {u"<msub><mi>x</mi><mfenced><mi>a</mi><mi>b</mi></mfenced></msub>", TagKw::Mfenced, true},
      {u"<msub><mi>x</mi><mpadded><mi>a</mi><mo>+</mo><mi>b</mi></mpadded></msub>", TagKw::Mpadded, true},
      {u"<mroot><mi>x</mi><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow></mroot>", TagKw::Mrow, true},
      {u"<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac>", TagKw::Mrow, true},
      {u"<mstyle displaystyle='true'><mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mn>2</mn></mfrac></mstyle>",
       TagKw::Mrow, false},
      {u"<mstyle scriptlevel='1'><mi>a</mi><mo>+</mo><mi>b</mi></mstyle>", TagKw::Mstyle, true},
      {u"<msub><mi>R</mi><mstyle scriptlevel='0'><mi>a</mi><mo>+</mo><mi>b</mi></mstyle></msub>", TagKw::Mstyle, false},
      {u"<mn>12</mn>", TagKw::Mn, false},
  };
  // The wrapper is always inline, so that a bare mfrac is in text style and its parts go up a
  // level; in a display expression the first mfrac case would not be in script style.
  for (const auto& c : cases) {
    const std::u16string text = std::u16string(u"<math display='inline'>") + c.text + u"</math>";
    STextTree tree(text.c_str(), false);
    const CEqnNode* node = tree.Eqn(c.tag);
    // The node of an mpadded is the padding node and not a row, so the test steps down to the row
    // inside it. Comparing addresses is enough, as the cases hold references to the keyword
    // objects themselves.
    if (node != nullptr && &c.tag == &TagKw::Mpadded) node = node->GetFirstChild();
    const auto* row = dynamic_cast<const CHRowEqnNode*>(node);
    ASSERT_NE(row, nullptr) << Narrow(text.c_str());
    EXPECT_EQ(row->IsScriptStyle(), c.script) << Narrow(text.c_str());
  }
}

// Three movers, one for each way of deciding: an accent attribute, an operator that is an accent
// without any attribute, and a plain identifier that is neither and so is set as a limit.
TEST_F(StructureBuildersTest, AccentsStayOnTheBaseLevel) {
  STextTree tree(u"<math><mrow><mover accent='true'><mi>x</mi><mi>y</mi></mover>"
                 u"<mover><mi>x</mi><mo>^</mo></mover><mover><mi>x</mi><mi>z</mi></mover></mrow></math>",
                 false);
  const auto* explicitAccent = dynamic_cast<const CAdornEqnNode*>(tree.Eqn(TagKw::Mover));
  const auto* dictionaryAccent = dynamic_cast<const CAdornEqnNode*>(tree.Eqn(TagKw::Mover, 1));
  const auto* limit = dynamic_cast<const CAdornEqnNode*>(tree.Eqn(TagKw::Mover, 2));
  // All three casts are checked together before any is used; a failure ends the test here instead
  // of dereferencing null.
  ASSERT_TRUE(explicitAccent && dictionaryAccent && limit);
  EXPECT_EQ(explicitAccent->GetAttachment(0).flags, uint32_t{CAdornEqnNode::kAccent});
  EXPECT_EQ(dictionaryAccent->GetAttachment(0).flags, uint32_t{CAdornEqnNode::kAccent});
  EXPECT_EQ(limit->GetAttachment(0).flags, 0u);
  // The mi elements count through the whole expression: x and y of the first mover are 0 and 1,
  // the base of the second is 2, and x and z of the third are 3 and 4. So this is the accent y,
  // which gets no size of its own, and the next line is the limit z, reduced to 71.
  EXPECT_EQ(FontSizeNumber(tree.Eqn(TagKw::Mi, 1)), -1);
  EXPECT_DOUBLE_EQ(FontSizeNumber(tree.Eqn(TagKw::Mi, 4)), 71);
}

// Levels and sizes.

TEST_F(StructureBuildersTest, MstyleSetsTheLevelOfItsChildren) {
  // A script two levels up keeps its size; an mstyle with a font size starts again at 0.
  const char16_t* twoUp = u"<math><msup><mi>x</mi><msup><mi>y</mi><mstyle><msup><mi>a</mi><mi>b</mi></msup>"
                          u"</mstyle></msup></msup></math>";
  // Differs from the expression before it only in the font size on the mstyle. That puts the level
  // back to 0, so b is a first-level script again and shrinks to 71 instead of staying at 100.
  const char16_t* reset = u"<math><msup><mi>x</mi><msup><mi>y</mi><mstyle fontsize='12pt'><msup><mi>a</mi>"
                          u"<mi>b</mi></msup></mstyle></msup></msup></math>";
  // The size steps down once on the mstyle, for level 1, and once more on b, for level 2. Each
  // node carries its own 71 relative to what encloses it, so b ends at about half the starting
  // size.
  const char16_t* stepped = u"<math><mstyle scriptlevel='+1'><msup><mi>a</mi><mi>b</mi></msup></mstyle></math>";
  // Without a sign the value is the level itself. The mstyle is at level 2 already, so the script
  // b inside it would be at level 3 and gets no further reduction: 100.
  const char16_t* set = u"<math><mstyle scriptlevel='2'><msup><mi>a</mi><mi>b</mi></msup></mstyle></math>";
  STextTree a(twoUp, false);
  STextTree b(reset, false);
  STextTree c(stepped, false);
  STextTree d(set, false);
  EXPECT_DOUBLE_EQ(FontSizeNumber(a.Eqn(TagKw::Mi, 3)), 100);
  EXPECT_DOUBLE_EQ(FontSizeNumber(b.Eqn(TagKw::Mi, 3)), 71);
  EXPECT_DOUBLE_EQ(FontSizeNumber(c.Eqn(TagKw::Mstyle)), 71);
  EXPECT_DOUBLE_EQ(FontSizeNumber(c.Eqn(TagKw::Mi, 1)), 71);
  EXPECT_DOUBLE_EQ(FontSizeNumber(d.Eqn(TagKw::Mi, 1)), 100);
}

TEST_F(StructureBuildersTest, MstyleNamedSpaces) {
  STextTree tree(u"<math><mstyle verythinmathspace='2px'><mi>x</mi></mstyle></math>", false);
  const CEqnNode* style = tree.Eqn(TagKw::Mstyle);
  ASSERT_NE(style, nullptr);
  // Only the space named in the markup is put on the node of the mstyle; the others must stay
  // unset there, which the check of the thin space stands for.
  EXPECT_TRUE(style->Has(RA::VeryThinSpace));
  EXPECT_FALSE(style->Has(RA::ThinSpace));
}

TEST_F(StructureBuildersTest, FractionPartsInTextAndDisplayStyle) {
  STextTree text(u"<math display='inline'><mfrac><mi>a</mi><mi>b</mi></mfrac></math>", false);
  STextTree display(u"<math display='block'><mfrac><mi>a</mi><mfrac><mi>b</mi><mi>c</mi></mfrac></mfrac></math>",
                    false);
  // The reduction sits on the fraction node and not on its parts: 71 for a fraction in text style,
  // and -1, no size of its own, for the outer one in display style.
  EXPECT_DOUBLE_EQ(FontSizeNumber(text.Eqn(TagKw::Mfrac)), 71);
  EXPECT_EQ(FontSizeNumber(display.Eqn(TagKw::Mfrac)), -1);
  // The inner fraction was built in text style; the attribute that made it so is gone again.
  EXPECT_DOUBLE_EQ(FontSizeNumber(display.Eqn(TagKw::Mfrac, 1)), 71);
  EXPECT_EQ(display.Find(TagKw::Mfrac, 1)->GetOwnAttributes().Find(&Ulvo::AttrKw::Displaystyle), nullptr);
  // The style is checked to be on the node itself first, so that the values read after it are
  // those the builder set on each fraction. The outer one stays in display style though the inner
  // one, built within it, is not.
  ASSERT_TRUE(display.Eqn(TagKw::Mfrac)->Has(RA::MathStyle));
  EXPECT_TRUE(GetMathStyle(*display.Eqn(TagKw::Mfrac)).display);
  ASSERT_TRUE(display.Eqn(TagKw::Mfrac, 1)->Has(RA::MathStyle));
  EXPECT_FALSE(GetMathStyle(*display.Eqn(TagKw::Mfrac, 1)).display);
}

// One fraction for each group of attributes. A thickness of 0 still makes a fraction node, only
// without its bar; alignment is stored as a number, 0 for left and 2 for right; and bevelled
// changes the kind of the node.
TEST_F(StructureBuildersTest, FractionAttributes) {
  STextTree tree(u"<math><mrow><mfrac linethickness='0'><mi>a</mi><mi>b</mi></mfrac>"
                 u"<mfrac numalign='left' denomalign='right' linethickness='2px'><mi>a</mi><mi>b</mi></mfrac>"
                 u"<mfrac bevelled='true'><mi>a</mi><mi>b</mi></mfrac></mrow></math>",
                 false);
  const auto* noBar = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac));
  const auto* aligned = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac, 1));
  const auto* bevelled = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac, 2));
  ASSERT_TRUE(noBar && aligned && bevelled);
  EXPECT_FALSE(noBar->GetShowBar());
  EXPECT_EQ(aligned->GetNumeratorAlignment(), 0);
  EXPECT_EQ(aligned->GetDenominatorAlignment(), 2);
  EXPECT_TRUE(aligned->Has(RA::FractBarThick));
  EXPECT_EQ(bevelled->GetKind(), CFractEqnNode::kSlashKind);
}

TEST_F(StructureBuildersTest, AStackedFractionStandsBetweenNullDelimitersWhateverItsNeighbours) {
  // TeX's 1.2 pt at 10 pt either side of the bar, 12 px at 75 pt, beside a letter, a number, a
  // fence or a relation alike: the fraction is spaced as an ordinary. Without a rule they stand
  // beside the parts, which no bar overhangs, within fences too. A bevelled one has none.
  struct SCase {
    const char* row;
    // The neighbours are looked up as the first element with their tag, so a row must not hold an
    // earlier one. That is why the fractions standing before the letter x have numbers as parts:
    // an mi inside them would be found in place of x.
    const CTagKeyword* before;
    const CTagKeyword* after;
    const CRenderAttrKey* space;  ///< the class spacing between the two, if any
    bool delimited;
  };
  const SCase cases[] = {
      {"<mi>x</mi><mfrac><mn>1</mn><mn>2</mn></mfrac>", &TagKw::Mi, &TagKw::Mfrac, nullptr, true},
      {"<mn>2</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", &TagKw::Mn, &TagKw::Mfrac, nullptr, true},
      {"<mfrac><mn>1</mn><mn>2</mn></mfrac><mi>x</mi>", &TagKw::Mfrac, &TagKw::Mi, nullptr, true},
      {"<mfrac><mn>1</mn><mn>2</mn></mfrac><mo>(</mo><mi>x</mi><mo>)</mo>", &TagKw::Mfrac, &TagKw::Mo, nullptr, true},
      {"<mfrac linethickness='0'><mn>5</mn><mn>2</mn></mfrac><mi>x</mi>", &TagKw::Mfrac, &TagKw::Mi, nullptr, true},
      {"<mo>(</mo><mfrac linethickness='0'><mi>n</mi><mi>k</mi></mfrac><mo>)</mo>", &TagKw::Mo, &TagKw::Mfrac, nullptr,
       true},
      {"<mrow><mo minsize='1.2em' maxsize='1.2em'>(</mo><mfrac linethickness='0'><mi>n</mi><mi>k</mi></mfrac>"
       "<mo minsize='1.2em' maxsize='1.2em'>)</mo></mrow>",
       &TagKw::Mo, &TagKw::Mfrac, nullptr, true},
      {"<mfrac><mn>1</mn><mn>2</mn></mfrac><mo>=</mo>", &TagKw::Mfrac, &TagKw::Mo, &RA::ThickSpace, true},
      {"<mi>x</mi><mfrac bevelled='true'><mi>a</mi><mi>b</mi></mfrac>", &TagKw::Mi, &TagKw::Mfrac, nullptr, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.row);
    // The rows are plain char strings that are widened one character at a time, which is right
    // only while they hold nothing but ASCII.
    const std::string text = std::string("<math mathsize='75pt'>") + c.row + "</math>";
    // Without the second argument the tree is laid out as well, which the origins and advances
    // read below need.
    STextTree tree(std::u16string(text.begin(), text.end()).c_str());
    const CEqnNode* left = tree.Eqn(*c.before);
    const CEqnNode* right = tree.Eqn(*c.after);
    const auto* fraction = dynamic_cast<const CFractEqnNode*>(c.before == &TagKw::Mfrac ? left : right);
    ASSERT_TRUE(left != nullptr && right != nullptr && fraction != nullptr);
    // The class spacing is read as pixels from the left neighbour, so the expected gap follows the
    // font size; a case without spacing expects the two to touch exactly.
    const int32_t space = c.space != nullptr ? left->GetRenderAttrPixels(*c.space) : 0;
    EXPECT_EQ(right->originX - (left->originX + left->advance), space) << "the class spacing alone";
    if (!c.delimited) continue;
    if (!fraction->GetShowBar()) {
      const CEqnNode* numerator = fraction->GetNumerator();
      const CEqnNode* denominator = fraction->GetDenominator();
      ASSERT_TRUE(numerator != nullptr && denominator != nullptr);
      const CEqnNode* part = numerator->advance >= denominator->advance ? numerator : denominator;
      // With no bar to measure, the wider part sets the width: its advance plus 12 px on each
      // side, 24 in all.
      EXPECT_EQ(fraction->advance, part->advance + 2 * 12);
      // Both sums are twice a centre, that of the part and that of the fraction, which avoids
      // halving integers. A difference of 1 between them is therefore half a pixel of rounding.
      EXPECT_LE(std::abs(part->left + part->right - (2 * fraction->originX + fraction->advance)), 1);
      continue;
    }
    const CEqnNode* bar = fraction->GetBar();
    ASSERT_NE(bar, nullptr);
    // Measured separately on the left and on the right, so that a bar of the right length set off
    // centre fails too.
    EXPECT_EQ(bar->left - fraction->originX, 12);
    EXPECT_EQ(fraction->originX + fraction->advance - bar->right, 12);
  }
}

// Enclosures, phantoms, actions.

TEST_F(StructureBuildersTest, EnclosureNotations) {
  struct SCase {
    const char16_t* notation;
    bool root;
    // The bits add up from the single notations: left 1, top 2, right 4, bottom 8. A box is thus
    // 15, actuarial is 2 | 4 and madruwb 4 | 8, and the two together give 14, the shared right
    // side counting once.
    uint16_t flags;
    // The circle and the rounded box have no bit in the flags and are asked for separately, so a
    // case with only these and strikes shows the strikes alone in its flags.
    bool circle;
    bool rounded;
  };
  // A radical alone is a root; with other notations, a root inside a box that draws them.
  const SCase cases[] = {
      {u"radical", true, 0, false, false},
      {u"radical box", false, 15, false, false},
      {u"updiagonalstrike radical", false, 256, false, false},
      {u"box", false, 15, false, false},
      {u"longdiv", false, 1 | 2 | 16, false, false},
      {u"actuarial madruwb", false, 2 | 4 | 8, false, false},
      {u"circle roundedbox updiagonalstrike downdiagonalstrike", false, 256 | 128, true, true},
      {u"left right top bottom verticalstrike horizontalstrike", false, 1 | 4 | 2 | 8 | 32 | 64, false, false},
      // The newer name of the up diagonal arrow is the same arrow.
      {u"updiagonalarrow", false, 512, false, false},
      {u"northeastarrow phasorangle", false, 512 | 1024, false, false},
      {u"phasorangle radical box", false, 1024 | 15, false, false},
      // A notation the engine does not know is passed over, not taken for the default.
      {u"box foo", false, 15, false, false},
      {u"circle,bogus top", false, 2, true, false},
      {u"foo", false, 0, false, false},
  };
  // Three things are checked for each notation: the class of the outer node, how many boxes and
  // roots the whole tree holds, and, for a box, its content and flags. The counts catch a second
  // box or root built around the right one.
  for (const SCase& c : cases) {
    std::u16string text = u"<math><menclose notation='";
    text += c.notation;
    text += u"'><mi>x</mi></menclose></math>";
    STextTree tree(text.c_str(), false);
    CEqnNode* eqn = tree.Eqn(TagKw::Menclose);
    EXPECT_EQ(dynamic_cast<CRootEqnNode*>(eqn) != nullptr, c.root) << Narrow(c.notation);
    // A box is built even where no notation is known: the last case gives one box with flags 0 and
    // neither circle nor rounded box.
    EXPECT_EQ(CountNodes<CBoxEqnNode>(tree.layout.get()), c.root ? 0 : 1) << Narrow(c.notation);
    const bool radical = std::u16string_view(c.notation).find(u"radical") != std::u16string_view::npos;
    EXPECT_EQ(CountNodes<CRootEqnNode>(tree.layout.get()), radical ? 1 : 0) << Narrow(c.notation);
    if (const auto* box = dynamic_cast<const CBoxEqnNode*>(eqn)) {
      EXPECT_EQ(dynamic_cast<const CRootEqnNode*>(box->GetContent()) != nullptr, radical) << Narrow(c.notation);
      EXPECT_EQ(box->GetNotation(), c.flags) << Narrow(c.notation);
      EXPECT_EQ(box->HasCircle(), c.circle);
      EXPECT_EQ(box->HasRoundedBox(), c.rounded);
    }
  }
}

TEST_F(StructureBuildersTest, PhantomsAreNotDrawn) {
  STextTree tree(u"<math><mphantom><mi>x</mi><mi>y</mi></mphantom></math>", false);
  // The flag must be present on the phantom's node and false; an absent one would not show that
  // the builder turned drawing off.
  const CRenderAttrValue* draw = tree.Eqn(TagKw::Mphantom)->Find(RA::Draw);
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->value.GetBool());
}

TEST_F(StructureBuildersTest, ActionsShowTheirSelectedChild) {
  struct SCase {
    const char16_t* text;
    int32_t shown;  // index of the mi shown, -1 for none
  };
  // The selection counts from 1, so '2' shows the mi with index 1. A selection past the last
  // child, 5 of 2, falls back to the first, as a tooltip does, while a menu keeps its node but has
  // no children.
  const SCase cases[] = {
      {u"<math><maction actiontype='menu'><mi>a</mi><mi>b</mi></maction></math>", -1},
      {u"<math><maction actiontype='toggle' selection='2'><mi>a</mi><mi>b</mi></maction></math>", 1},
      {u"<math><maction actiontype='toggle' selection='5'><mi>a</mi><mi>b</mi></maction></math>", 0},
      {u"<math><maction actiontype='tooltip'><mi>a</mi><mi>b</mi></maction></math>", 0},
  };
  for (const SCase& c : cases) {
    STextTree tree(c.text, false);
    const CEqnNode* action = tree.Eqn(TagKw::Maction);
    ASSERT_NE(action, nullptr) << Narrow(c.text);
    if (c.shown < 0) {
      EXPECT_EQ(action->GetChildCount(), 0u) << Narrow(c.text);
    } else {
      ASSERT_EQ(action->GetChildCount(), 1u) << Narrow(c.text);
      // The child is recognised by the MathML node it was built from, not by its letter.
      EXPECT_EQ(action->GetFirstChild()->GetMathNode(), tree.Find(TagKw::Mi, c.shown)) << Narrow(c.text);
    }
  }
}

// Repairs.

TEST_F(StructureBuildersTest, RepairsPostTheirMessagesAndMayFrameTheExpression) {
  struct SCase {
    const char16_t* text;
    bool validate;
    bool posted;
    bool frame;
  };
  // A nested math element is repaired and reported with or without validation, but only validation
  // adds the frame. An unknown tag brings the frame even with validation off, and a correct
  // expression gets neither message nor frame.
  const SCase cases[] = {
      {u"<math><mi>a</mi><math><mi>x</mi></math></math>", false, true, false},
      {u"<math><mi>a</mi><math><mi>x</mi></math></math>", true, true, true},
      {u"<math><mi>a</mi><foo/></math>", false, true, true},
      {u"<math><mi>a</mi></math>", false, false, false},
  };
  for (const SCase& c : cases) {
    // Set before the tree is built, because the build reads it; the fixture's destructor restores
    // the value from before the test.
    SetMathMLValidation(c.validate);
    STextTree tree(c.text, false);
    ASSERT_NE(tree.layout, nullptr) << Narrow(c.text);
    bool posted = false;
    // Only the repair code is looked for, anywhere in the list, so other messages neither satisfy
    // nor spoil the check.
    for (size_t i = 0; i < tree.layout->GetMessageCount(); ++i) posted |= tree.layout->GetMessageCode(i) == -4607;
    EXPECT_EQ(posted, c.posted) << Narrow(c.text);
    EXPECT_EQ(OwnBool(tree.layout.get(), RA::BkgndFrame), c.frame) << Narrow(c.text);
  }
}

TEST_F(StructureBuildersTest, AnUnknownTagShowsTheReplacementCharacterInTheErrorColour) {
  STextTree tree(u"<math><foo/></math>", false);
  // The markup has no merror; finding one shows that the repair put it into the MathML tree in
  // place of the unknown element.
  const CEqnNode* error = tree.Find(TagKw::Merror)->GetEqnNode();
  ASSERT_NE(error, nullptr);
  const auto* last = dynamic_cast<const CCharEqnNode*>(error->GetLastChild());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetCharInfo().code, u'\uFFFD');
  EXPECT_EQ(error->Find(RA::TextColor)->value.GetColor(), kErrorColorRef);
}

TEST_F(StructureBuildersTest, TheErrorStateOfOneBuildDoesNotReachTheNext) {
  // The error state is shared between builds, so it is dirtied by hand as a failed build would
  // leave it. A correct expression gets a frame here if the builder does not clear the state when
  // it starts.
  GetBuildErrorState().errorsFound = true;
  GetBuildErrorState().lastErrorRepaired = false;
  STextTree tree(u"<math><mi>a</mi></math>", false);
  EXPECT_FALSE(OwnBool(tree.layout.get(), RA::BkgndFrame));
}

// Glyphs, spaces, padding.

TEST_F(StructureBuildersTest, GlyphsWithoutTheirFont) {
  STextTree missing(u"<math><mglyph fontfamily='No Such Font' index='65'/></math>", false);
  STextTree alt(u"<math><mglyph fontfamily='No Such Font' index='65' alt='G1'/></math>", false);
  const auto* replacement = dynamic_cast<const CCharEqnNode*>(missing.layout->GetFirstChild());
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->GetCharInfo().code, u'\uFFFD');
  const CEqnNode* row = alt.layout->GetFirstChild();
  ASSERT_NE(dynamic_cast<const CHRowEqnNode*>(row), nullptr);
  EXPECT_EQ(row->GetChildCount(), 2u);
  EXPECT_EQ(row->Find(RA::TextColor)->value.GetColor(), kErrorColorRef);
}

// An mspace with a size is a space and its linebreak is ignored; only one without sizes breaks the
// line. The value for newline is 0, so a break must be told by the presence of the attribute and
// not by a value other than zero.
TEST_F(StructureBuildersTest, SpacesTakeTheirSizesAndLineBreakOnlyWithoutThem) {
  STextTree sized(u"<math><mspace width='1em' height='2ex' depth='3px' linebreak='newline'/></math>", false);
  STextTree breaking(u"<math><mspace linebreak='newline'/></math>", false);
  const CEqnNode* space = sized.layout->GetFirstChild();
  ASSERT_NE(dynamic_cast<const CAttrSpaceEqnNode*>(space), nullptr);
  EXPECT_TRUE(space->Has(RA::SpaceWidth) && space->Has(RA::SpaceAscent) && space->Has(RA::SpaceDescent));
  EXPECT_FALSE(space->Has(RA::LineBreak));
  EXPECT_EQ(breaking.layout->GetFirstChild()->Find(RA::LineBreak)->value.GetInt(), 0);
}

TEST_F(StructureBuildersTest, PaddedValues) {
  STextTree tree(u"<math><mpadded width='+2px' lspace='2 thinmathspace' height='50% height'><mi>x</mi>"
                 u"<mi>y</mi></mpadded></math>",
                 false);
  const auto* pad = dynamic_cast<const CPadEqnNode*>(tree.Eqn(TagKw::Mpadded));
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(dynamic_cast<const CHRowEqnNode*>(pad->GetFirstChild()), nullptr);
  // The sign makes '+2px' an increment, and with no dimension named it refers to the width itself,
  // 0. '50% height' refers to the height, 2, and the depth, which is not given, has no reference,
  // -1.
  EXPECT_TRUE(pad->GetPadValue(CPadEqnNode::kWidth).increment);
  EXPECT_EQ(pad->GetPadValue(CPadEqnNode::kWidth).referenceDimension, 0);
  EXPECT_EQ(pad->GetPadValue(CPadEqnNode::kLSpace).namedSpace, 5u);
  EXPECT_EQ(pad->GetPadValue(CPadEqnNode::kHeight).referenceDimension, 2);
  EXPECT_EQ(pad->GetPadValue(CPadEqnNode::kDepth).referenceDimension, -1);
}

// Geometry at a 100-px font (75 pt at 96 dpi).

TEST_F(StructureBuildersTest, ASquareRootLeavesSixtyEightPixelsBeforeItsBase) {
  // The second pass halves the width factor. The distance falls from 68 to 38 and not to 34, so
  // part of it does not scale: 60 px with the factor and 8 px fixed give both numbers.
  for (const int32_t factor : {100, 50}) {
    STextTree tree(u"<math mathsize='75pt'><msqrt><mi>x</mi></msqrt></math>", false);
    auto* root = dynamic_cast<CRootEqnNode*>(tree.Eqn(TagKw::Msqrt));
    ASSERT_NE(root, nullptr);
    // The factor has to be on the node before the layout reads it, so the tree is built without
    // layout and laid out by hand on the next line. At 96 dpi, 75 pt is 75 * 96 / 72 = 100 px.
    root->SetInt(RA::RadicalWidthFactor, factor);
    LayoutRenderTree(*tree.layout, Ulvo::CDistance(0, &Ulvo::CDistanceUnit::kPx), 96);
    const CEqnNode* sign = root->GetSign();
    const CEqnNode* base = root->GetBase();
    ASSERT_TRUE(sign && base);
    EXPECT_EQ(sign->GetFontSize(), 100);
    EXPECT_EQ(base->originX - sign->left, factor == 100 ? 68 : 38);
    // The bar 22 px above the base, and white as thick as the bar above it.
    EXPECT_EQ(base->top - sign->top, 27);
    EXPECT_EQ(sign->bottom - base->bottom, 10);
  }
}

TEST_F(StructureBuildersTest, ABoxAddsFortyTwoPixelsToItsContent) {
  STextTree tree(u"<math mathsize='75pt'><menclose notation='box'><mi>x</mi></menclose></math>");
  const CEqnNode* box = tree.Eqn(TagKw::Menclose);
  const CEqnNode* content = box->GetFirstChild();
  // The content is measured from its left to its right edge, not by its advance; the 42 px are
  // what the box adds on both sides together.
  EXPECT_EQ(box->advance, content->right - content->left + 42);
}

TEST_F(StructureBuildersTest, AFractionInAScriptIsSetAsOneInScriptStyle) {
  // Its parts shift by lengths of the script's size, not of their own smaller one.
  const auto shifts = [](const char16_t* text) {
    STextTree tree(text);
    const auto* fraction = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac));
    // The tree lives only inside the lambda, so it returns numbers and no nodes. A missing
    // fraction gives {0, 0}.
    if (fraction == nullptr) return std::pair<int32_t, int32_t>{0, 0};
    return std::pair<int32_t, int32_t>{fraction->GetBaseline() - fraction->GetNumerator()->GetBaseline(),
                                       fraction->GetDenominator()->GetBaseline() - fraction->GetBaseline()};
  };
  const auto scripted =
      shifts(u"<math mathsize='75pt'><msup><mi>x</mi><mfrac><mi>a</mi><mi>b</mi></mfrac></msup></math>");
  const auto styled = shifts(u"<math mathsize='75pt'><mstyle scriptlevel='1' displaystyle='false'>"
                             u"<mfrac><mi>a</mi><mi>b</mi></mfrac></mstyle></math>");
  // Guards the comparison after it: if neither expression gave a fraction, both pairs would be {0,
  // 0} and compare equal.
  EXPECT_GT(scripted.first, 0);
  EXPECT_EQ(scripted, styled);
}

TEST_F(StructureBuildersTest, ARightToLeftBevelledFractionStartsWithItsDenominator) {
  STextTree tree(u"<math mathsize='75pt'><mstyle dir='rtl'><mfrac bevelled='true'><mi>a</mi><mi>b</mi></mfrac>"
                 u"</mstyle></math>");
  const auto* fraction = dynamic_cast<const CFractEqnNode*>(tree.Eqn(TagKw::Mfrac));
  ASSERT_NE(fraction, nullptr);
  EXPECT_TRUE(OwnBool(fraction, RA::IsRTL));
  // Right to left, the denominator takes the left end, so its origin is that of the fraction
  // itself.
  EXPECT_EQ(fraction->GetDenominator()->originX - fraction->originX, 0);
  const auto* slash = dynamic_cast<const CSlashBarEqnNode*>(fraction->GetBar());
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(slash->GetAngle(), -12);
}

}  // namespace
