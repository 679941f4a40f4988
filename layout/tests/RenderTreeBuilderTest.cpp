// Tests of the builder base: the build protocol (the one-child row, right-to-left children, rows'
// bars and Mrow, the placeholder), the dispatch, the shared attribute translations (font
// style, script sizes and multipliers, line-breaking attributes, lengths, ids) and the maps.

#include "layout/builders/RenderTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SpacingClass.h"
#include "layout/builders/BuilderMaps.h"
#include "layout/builders/FractionBuilders.h"
#include "layout/builders/ScriptBuilders.h"
#include "layout/builders/StackBuilders.h"
#include "layout/builders/StructureBuilders.h"
#include "layout/builders/TableBuilders.h"
#include "layout/builders/TokenBuilders.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tests/BuilderTestSupport.h"
#include "framework/text/StringStream.h"
#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/EmptyNodes.h"
#include "mathml/tree/EnclosingNodes.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/values/DistanceAttrVal.h"
#include "mathml/values/EnumAttrVal.h"
#include "mathml/values/ListAttrVal.h"
#include "mathml/values/PadAttrVal.h"
#include "mathml/values/ScalarAttrVal.h"

namespace {

using namespace BuilderTesting;
namespace AK = Ulvo::AttrKw;
namespace RA = RenderAttr;
using Ulvo::CDistanceUnit;

// The node's own value of the key; a failure and a zero value when it has none.
const CRenderAttrData& OwnValue(const CEqnNode& node, const CRenderAttrKey& key) {
  // Static, because the function returns a reference: a local value would be gone by the time the
  // caller reads it.
  static const CRenderAttrData kNone{};
  const CRenderAttrValue* entry = node.Find(key);
  // Records the failure without ending the test, which goes on with the zero value.
  if (entry == nullptr) ADD_FAILURE() << "no own " << key.GetName();
  return entry != nullptr ? entry->value : kNone;
}

double FontSizePercent(const CEqnNode* node) {
  const CRenderAttrValue* entry = node->Find(RA::FontSize);
  // A size in any other unit counts as missing, so a length in pixels cannot pass for a
  // percentage. Callers can take -1 as a failure, since the sizes they expect are positive.
  if (entry == nullptr || entry->value.GetUnit() != &CDistanceUnit::kPercentFont) return -1;
  return entry->value.GetNumber();
}

// The protocol.

TEST(BuildProtocolTest, AOneChildRowGivesWayToItsChildAndLeavesNoLink) {
  // Both this row and the one around it have a single child, so both give way and the character
  // stands directly below the layout root.
  CMrowNode* row = El<CMrowNode>({Mi(u"x")});
  STree tree(El<CMrowNode>({row}));
  ASSERT_NE(tree.Build(), nullptr);
  ASSERT_EQ(tree.layout->GetChildCount(), 1u);
  EXPECT_EQ(CodeOf(tree.Content()), u'x');
  // The row has no layout node of its own, so it must not point to the one of its child; that one
  // is linked to the identifier inside the row.
  EXPECT_EQ(row->GetEqnNode(), nullptr);
  EXPECT_EQ(tree.Content()->GetMathNode(), row->GetFirstChild());
}

TEST(BuildProtocolTest, AnMrowInAnMstyleHasNoMrowEntryOneElsewhereHas) {
  // Each of the two rows has two children. With one it would give way to its child and leave no
  // layout node to look at.
  CMrowNode* inStyle = El<CMrowNode>({Mi(u"a"), Mi(u"b")});
  CMrowNode* inRow = El<CMrowNode>({Mi(u"c"), Mi(u"d")});
  STree tree(El<CMrowNode>({El<CMstyleNode>({inStyle}), inRow}));
  ASSERT_NE(tree.Build(), nullptr);
  ASSERT_NE(inStyle->GetEqnNode(), nullptr);
  ASSERT_NE(inRow->GetEqnNode(), nullptr);
  // The entry is absent here, not set to false, so the test asks whether the node has it and does
  // not read its value.
  EXPECT_FALSE(inStyle->GetEqnNode()->Has(RA::Mrow));
  EXPECT_TRUE(OwnValue(*inRow->GetEqnNode(), RA::Mrow).GetBool());
}

TEST(BuildProtocolTest, BarsAtTheEndsOfARowOpenAndCloseItAndTheRowIsSpacedAsTheyAre) {
  for (const char16_t* bar : {u"|", u"\u2016", u"\u2758"}) {
    CMoNode* open = Mo(bar);
    CMoNode* close = Mo(bar);
    CMrowNode* row = El<CMrowNode>({open, Mi(u"x"), close});
    // The row of bars stands after an equals sign inside a larger row, so its outer sides matter
    // for the spacing and not only the bars inside it.
    STree tree(El<CMrowNode>({Mi(u"a"), Mo(u"="), row}));
    ASSERT_NE(tree.Build(), nullptr);
    ASSERT_NE(open->GetEqnNode(), nullptr);
    EXPECT_EQ(open->GetEqnNode()->GetEffectiveSpacingClass(0), SpacingClass::kOpening);
    EXPECT_EQ(close->GetEqnNode()->GetEffectiveSpacingClass(0), SpacingClass::kClosing);
    ASSERT_NE(row->GetEqnNode(), nullptr);
    // The row takes its left class from its first child and its right class from its last, so what
    // stands next to it is spaced as if it stood next to the bar.
    EXPECT_EQ(row->GetEqnNode()->GetEffectiveSpacingClass(CEqnNode::kLeftSide), SpacingClass::kOpening);
    EXPECT_EQ(row->GetEqnNode()->GetEffectiveSpacingClass(CEqnNode::kRightSide), SpacingClass::kClosing);
  }
  CMoNode* plus = Mo(u"+");
  STree other(El<CMrowNode>({plus, Mi(u"x")}));
  other.Build();
  // An operator that is no bar gets no override, even at the start of a row.
  EXPECT_FALSE(plus->GetEqnNode()->HasSpacingOverride());
}

/// The class overrides of the bar characters of a layout tree in tree order; -1 for none.
void CollectBarOverrides(const CEqnNode& node, std::vector<int32_t>& classes) {
  // Walks the tree depth first, a node before its children and these in sibling order, so the
  // classes come out in the order in which the expectations list the bars.
  const auto* bar = dynamic_cast<const CCharEqnNode*>(&node);
  if (bar != nullptr && FindBarCharacter(bar->GetCharInfo().code) != nullptr) {
    // Without an override the bar keeps the class of its character, and -1 records that whatever
    // the class is. The left side alone is read.
    classes.push_back(bar->HasSpacingOverride() ? bar->GetEffectiveSpacingClass(CEqnNode::kLeftSide) : -1);
  }
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    CollectBarOverrides(*child, classes);
  }
}

TEST(BuildProtocolTest, TheBarsOfAPairAreItsFencesAndABarAloneIsSpacedByItsPlace) {
  constexpr int32_t kOpen = SpacingClass::kOpening;
  constexpr int32_t kClose = SpacingClass::kClosing;
  // A bar standing between two parts takes the spacing class of a large operator.
  constexpr int32_t kInfix = SpacingClass::kLargeOperator;
  constexpr int32_t kOrdinary = SpacingClass::kOrdinary;
  const struct {
    const char16_t* mathml;  // inside <math>
    // One class for each bar. In |x|y|+1| the four bars pair up from the left, the first with the
    // second and the third with the fourth. A closing bar that is the base of a superscript still
    // closes its pair.
    std::vector<int32_t> classes;
  } cases[] = {
      {u"<mi>a</mi><mo>=</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mn>1</mn>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mo>&#x2225;</mo><mi>x</mi><mo>&#x2225;</mo><mo>+</mo><mn>1</mn>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mo>&#x2223;</mo><mi>x</mi><mo>&#x2223;</mo><mo>+</mo><mn>1</mn>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mo>&#x2758;</mo><mi>x</mi><mo>&#x2758;</mo><mo>+</mo><mn>1</mn>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mo>|</mo><mi>x</mi><msup><mo>|</mo><mn>2</mn></msup><mo>+</mo><mn>1</mn>",
       {kOpen, kClose}},
      {u"<mo>|</mo><mi>x</mi><mo>|</mo><mi>y</mi><mo>|</mo><mo>+</mo><mn>1</mn><mo>|</mo>",
       {kOpen, kClose, kOpen, kClose}},
      // Bars written as identifiers and as text are the same bars.
      {u"<mi>|</mi><mi>A</mi><mi>|</mi><mo>=</mo><mn>1</mn>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mi mathvariant='normal'>&#x2223;</mi><mi>x</mi><mi mathvariant='normal'>&#x2223;</mi>",
       {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mtext>|</mtext><mi>x</mi><mtext>|</mtext><mo>+</mo><mn>1</mn>", {kOpen, kClose}},
      // An mfenced's bars are spaced as the same bars written as operators.
      {u"<mfenced open='|' close='|'><mi>x</mi></mfenced>", {kOpen, kClose}},
      {u"<mfenced open='&#x2223;' close='&#x27E9;'><mi>x</mi></mfenced>", {-1}},
      // Alone, an operator bar fences a row at its ends unless it is a relation; inside, the
      // vertical line opens after an operator, closes before one and is infix between parts,
      // and other bars keep their character's class.
      {u"<mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo>", {kOpen, kClose}},
      {u"<mi>a</mi><mo>=</mo><mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo>"
       u"<mo>+</mo><mn>1</mn>",
       {kOpen, kClose}},
      {u"<mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo><mi>H</mi><mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo>",
       {kInfix, kInfix}},
      {u"<mi>a</mi><mo>&#x2016;</mo><mi>b</mi><mo>&#x2016;</mo><mi>c</mi>", {-1, -1}},
      {u"<munder><mo>|</mo><mi>x</mi></munder><mi>y</mi><mo>|</mo>", {kOpen, kClose}},
      {u"<mi>y</mi><mover><mo>&#x2016;</mo><mo>~</mo></mover>", {kClose}},
      {u"<mo>&#x2223;</mo><mi>x</mi>", {-1}},
      {u"<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>", {-1}},
      // Alone, a bar written as an identifier or text is an ordinary symbol, as TeX sets |.
      {u"<mi>|</mi><mi>x</mi>", {kOrdinary}},
      {u"<mi mathvariant='normal'>&#x2223;</mi><mi>&#x3C6;</mi><mo>&#x27E9;</mo>", {kOrdinary}},
      {u"<mo>&#x27E8;</mo><mi>&#x3C6;</mi><mi mathvariant='normal'>&#x2223;</mi>", {kOrdinary}},
      {u"<mi>x</mi><mtext>|</mtext>", {kOrdinary}},
      // A set's separator stands where a bar alone would.
      {u"<mo>{</mo><msup><mi>n</mi><mn>3</mn></msup><mo>|</mo><mi>n</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>", {kInfix}},
      {u"<mo>{</mo><mi>n</mi><mo>&#x2223;</mo><mi>n</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>", {-1}},
      {u"<mo>{</mo><mi>n</mi><mi mathvariant='normal'>&#x2223;</mi><mi>n</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>",
       {kOrdinary}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.mathml));
    STextTree tree((std::u16string(u"<math>") + c.mathml + u"</math>").c_str(), false);
    // The walk below dereferences the layout tree, so a case that builds none has to stop here.
    ASSERT_NE(tree.layout, nullptr);
    std::vector<int32_t> classes;
    CollectBarOverrides(*tree.layout, classes);
    EXPECT_EQ(classes, c.classes);
  }
}

TEST(BuildProtocolTest, RightToLeftReversesARowsChildrenButNotTheDigitsOfANumber) {
  // Only this row and the first number carry the direction. The row's children are laid out
  // reversed as cba, while the digits of the number stay 12.
  CMrowNode* row = Set(El<CMrowNode>({Mi(u"a"), Mi(u"b"), Mi(u"c")}), AK::Dir, u"rtl");
  CMnNode* number = Set(Mn(u"12"), AK::Dir, u"rtl");
  CMnNode* arabic = Mn(u"\u0661\u0662");
  STree tree(El<CMrowNode>({row, number, arabic}));
  // The three elements share one row, so each keeps a layout node of its own that can be asked for
  // its children.
  ASSERT_NE(tree.Build(), nullptr);
  EXPECT_EQ(ChildCodes(row->GetEqnNode()), u"cba");
  EXPECT_EQ(ChildCodes(number->GetEqnNode()), u"12");
  EXPECT_EQ(ChildCodes(arabic->GetEqnNode()), u"\u0661\u0662");
}

TEST(BuildProtocolTest, ThePlaceholderAndEmptyElementsBuildNothing) {
  auto* placeholder = new CContentPlaceholder(CMathMLNode::kFromConversion);
  // Four children go in and two layout nodes come out, since neither of the middle ones leaves a
  // gap or an empty node.
  CMrowNode* row = El<CMrowNode>({Mi(u"a"), placeholder, El<CNoneNode>(), Mi(u"b")});
  STree tree(row);
  ASSERT_NE(tree.Build(), nullptr);
  EXPECT_EQ(row->GetEqnNode()->GetChildCount(), 2u);
  EXPECT_EQ(placeholder->GetEqnNode(), nullptr);
}

TEST(BuildProtocolTest, CombineFlagsKeepsTheGroupBitOfEitherAndTheCarriedBitOfBoth) {
  const CMiNode mi(u"x", CMathMLNode::kFromSource);
  const CRenderTreeBuilder& builder = GetRenderTreeBuilder(mi);
  struct SCase {
    uint32_t a, b, expected;
  };
  // The bit of value 1 survives only if both sides have it, the bit of value 2 if either has it.
  // So 3 with 1 gives 3, and 3 with 2 gives 2. Higher bits are dropped: 0xFC with itself gives 0.
  for (const SCase& c : {SCase{1, 1, 1}, SCase{1, 0, 0}, SCase{0, 2, 2}, SCase{3, 1, 3}, SCase{3, 2, 2},
                         SCase{0xFC, 0xFC, 0}}) {
    // The first argument is changed by the call, so a copy is passed. The result must be both
    // returned and stored, and the two checks cover one each.
    uint32_t flags = c.a;
    EXPECT_EQ(builder.CombineFlags(flags, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(flags, c.expected);
  }
}

TEST(BuildProtocolTest, RebuildingForgetsTheLinksOfTheLastLayoutTree) {
  CMoNode* nothing = Mo(u"\uEF41");
  STree tree(El<CMrowNode>({Mi(u"a"), nothing}));
  ASSERT_NE(tree.Build(), nullptr);
  // An operator with this private use character leaves no layout node, so after a build its link
  // has to be null.
  EXPECT_EQ(nothing->GetEqnNode(), nullptr);
  // A second build over the same MathML tree. Links left from the first would point into a layout
  // tree that is no longer the current one.
  tree.Build();
  // The chain of first children leads to the identifier a. Its link to the layout node and that
  // node's link back must meet again after the rebuild.
  EXPECT_EQ(tree.root->GetFirstChild()->GetFirstChild()->GetFirstChild()->GetEqnNode()->GetMathNode(),
            tree.root->GetFirstChild()->GetFirstChild()->GetFirstChild());
}

TEST(BuildProtocolTest, ALayoutLeavesTheMathMLAsItWasWritten) {
  // These are inputs where a builder works out something that is not written: a script level taken
  // from inside a row, display style, an invisible operator, a quotation mark within a string, a
  // root without content.
  for (const char16_t* text : {u"<math><msup><mi>x</mi><mrow><mstyle scriptlevel=\"0\"><mi>n</mi></mstyle></mrow></msup></math>",
                               u"<math><mrow><mrow><mi mathvariant=\"bold\" scriptlevel=\"+1\">n</mi></mrow></mrow></math>",
                               u"<math display=\"block\"><mfrac><mi>a</mi><mi>b</mi></mfrac></math>",
                               u"<math><mrow><mi>a</mi><mo>&#x2062;</mo><mi>b</mi></mrow></math>",
                               u"<math><ms>a\"b</ms></math>",
                               u"<math><msqrt></msqrt></math>",
                               u"<math><munderover><mo>&#x2211;</mo><mi>i</mi><mi>n</mi></munderover></math>"}) {
    STextTree tree(text, false, false);
    ASSERT_NE(tree.Math(), nullptr);
    // The text has to be taken before anything is built, or a change made by the build would be in
    // both texts and go unnoticed.
    const std::string before = WriteCompact(*tree.Math());
    tree.layout.reset(BuildRenderTree(*tree.root, true));
    // The layout runs as well as the build, so the comparison covers changes made by either.
    LayoutRenderTree(*tree.layout, Ulvo::CDistance(0, &CDistanceUnit::kPx), 96);
    EXPECT_EQ(WriteCompact(*tree.Math()), before) << Narrow(text);
  }
}

// Dispatch.

TEST(DispatchTest, EveryTagGetsItsBuilderAndOthersTheBase) {
  struct SCase {
    CMathMLNode* node;
    // A reference, because type_info objects cannot be copied.
    const std::type_info& builder;
  };
  const SCase cases[] = {
      {Mi(u"x"), typeid(CRenderTreeMiBuilder)},
      {Mn(u"1"), typeid(CRenderTreeMnBuilder)},
      {Mo(u"+"), typeid(CRenderTreeMoBuilder)},
      {Tok<CMsNode>(u"s"), typeid(CRenderTreeMsBuilder)},
      {Tok<CMtextNode>(u"t"), typeid(CRenderTreeMtextBuilder)},
      {El<CMfracNode>(), typeid(CRenderTreeFracBuilder)},
      {El<CMsqrtNode>(), typeid(CRenderTreeRootBuilder)},
      {El<CMrootNode>(), typeid(CRenderTreeRootBuilder)},
      {El<CMsubNode>(), typeid(CRenderTreeSubBuilder)},
      {El<CMsupNode>(), typeid(CRenderTreeSupBuilder)},
      {El<CMsubsupNode>(), typeid(CRenderTreeSubSupBuilder)},
      {El<CMoverNode>(), typeid(CRenderTreeOverBuilder)},
      {El<CMunderNode>(), typeid(CRenderTreeUnderBuilder)},
      {El<CMunderoverNode>(), typeid(CRenderTreeUnderOverBuilder)},
      {El<CMmultiscriptsNode>(), typeid(CRenderTreeMultiBuilder)},
      {El<CMstyleNode>(), typeid(CRenderTreeStyleBuilder)},
      {El<CMencloseNode>(), typeid(CRenderTreeEncloseBuilder)},
      {El<CMfencedNode>(), typeid(CRenderTreeFencedBuilder)},
      {El<CMphantomNode>(), typeid(CRenderTreePhantomBuilder)},
      {El<CMpaddedNode>(), typeid(CRenderTreePaddedBuilder)},
      {new CMspaceNode(CMathMLNode::kFromSource), typeid(CRenderTreeSpaceBuilder)},
      {new CMglyphNode(CMathMLNode::kFromSource), typeid(CRenderTreeGlyphBuilder)},
      {new CMathNode(CMathMLNode::kFromSource), typeid(CRenderTreeMathBuilder)},
      {new CContentPlaceholder(CMathMLNode::kFromConversion), typeid(CRenderTreePlaceholderBuilder)},
      {El<CMaligngroupNode>(), typeid(CRenderTreeAlignGroupBuilder)},
      {El<CMalignmarkNode>(), typeid(CRenderTreeAlignMarkBuilder)},
      {El<CMrowNode>(), typeid(CRenderTreeBuilder)},
      {El<CNoneNode>(), typeid(CRenderTreeBuilder)},
      {El<CMprescriptsNode>(), typeid(CRenderTreeBuilder)},
  };
  for (const SCase& c : cases) {
    // For a reference to a polymorphic object typeid gives the dynamic type, and the comparison is
    // exact: a builder derived from the expected one does not pass. That matters for the last
    // rows, which must get the base itself.
    EXPECT_EQ(typeid(GetRenderTreeBuilder(*c.node)), c.builder) << Narrow(c.node->GetTagName());
    // The nodes belong to no tree, so the loop deletes each after its check. The check must not
    // end the test early, or the remaining nodes would leak.
    delete c.node;
  }
}

// Font style.

TEST(FontStyleTest, VariantWinsThenWeightAndStyleThenTheInheritedOnes) {
  using Weight = Ulvo::TEnumAttrVal<Ulvo::CFontWeight>;
  using Style = Ulvo::TEnumAttrVal<Ulvo::CFontStyle>;
  using Variant = Ulvo::TEnumAttrVal<Ulvo::CFontVariant>;
  const Weight bold(Ulvo::CFontWeight::kBold);
  const Style italic(Ulvo::CFontStyle::kItalic);
  const Style normal(Ulvo::CFontStyle::kNormal);
  const Variant variantItalic(Ulvo::CFontVariant::kItalic);
  const Variant boldItalic(Ulvo::CFontVariant::kBoldItalic);
  const Variant fraktur(Ulvo::CFontVariant::kBoldFraktur);
  const Variant script(Ulvo::CFontVariant::kScript);
  const Variant sansBoldItalic(Ulvo::CFontVariant::kSansSerifBoldItalic);
  struct SCase {
    const Ulvo::CAttrValue* weight;
    const Ulvo::CAttrValue* style;
    const Ulvo::CAttrValue* variant;
    // Bold counts 1 and italic 2, so bold italic is 3 and an upright variant such as script is 0.
    // The value 5 means that nothing was given. In the first case the variant wins and the weight
    // beside it is ignored, so the result is 2 and not 3.
    int32_t expected;
  };
  const SCase cases[] = {
      {&bold, nullptr, &variantItalic, 2}, {nullptr, nullptr, &boldItalic, 3}, {nullptr, nullptr, nullptr, 5},
      {&bold, nullptr, nullptr, 1},        {nullptr, &italic, nullptr, 2},     {&bold, &italic, nullptr, 3},
      {&bold, &normal, nullptr, 1},        {nullptr, nullptr, &fraktur, 1},    {nullptr, nullptr, &script, 0},
      {nullptr, nullptr, &sansBoldItalic, 3},
  };
  // A number has no font style of its own, whereas MathML makes a one-letter identifier italic by
  // default.
  STree tree(Mn(u"1"));
  CMathMLNode& node = *tree.math->GetFirstChild();
  const CRenderTreeBuilder& builder = GetRenderTreeBuilder(node);
  // Runs before the ancestor gets its variant below; with that in place a bold weight without a
  // style would give 3 and no longer 1.
  for (const SCase& c : cases) EXPECT_EQ(builder.ApplyFontStyle(node, c.weight, c.style, c.variant), c.expected);
  // A weight given alone takes the style from an ancestor's variant.
  Set(tree.math, AK::Mathvariant, u"italic");
  EXPECT_EQ(builder.ApplyFontStyle(node, &bold, nullptr, nullptr), 3);
}

// Script sizes.

TEST(ScriptSizeTest, OnlyTheFirstTwoLevelsAboveAndBelowTheBaseChangeTheSize) {
  struct SCase {
    int32_t from, to;
    // The expected value is a percentage. From 0 to 2 both multipliers apply: 0.5 * 0.8 = 40 %.
    // Going back from 1 to 0 divides: 100 / 0.5 = 200. From 5 to -5 only the four steps between 2
    // and -2 count, so 100 / 0.5^4 = 1600, and a range of two billion levels gives no more than
    // these four. A multiplier that is zero, negative, infinite or not a number leaves the size
    // unchanged.
    double m1, m2, expected;
  };
  const SCase cases[] = {
      {0, 1, 0.71, 0.71, 71},          {2, 3, 0.71, 0.71, 100},        {0, -1, 0.71, 0.71, 100 / 0.71},
      {0, 2, 0.5, 0.8, 40},            {1, 0, 0.5, 0.8, 200},          {-2, 0, 0.5, 0.8, 40},
      {0, 0, 0.5, 0.8, 100},           {5, -5, 0.5, 0.5, 100 / 0.0625}, {-1000000000, 1000000000, 0.5, 0.5, 6.25},
      {0, -1, 0, 0.71, 100},           {0, 1, std::nan(""), 0.71, 100}, {0, 2, -1, std::numeric_limits<double>::infinity(), 100},
  };
  for (const SCase& c : cases) {
    // Quotients such as 100 / 0.71 are not exact in binary, so a small tolerance is allowed.
    EXPECT_NEAR(ScriptSizeFactor(c.from, c.to, c.m1, c.m2), c.expected, 1e-9) << c.from << " " << c.to;
  }
}

TEST(ScriptSizeTest, MultipliersThatAreNotPositiveAndFiniteCountAsAbsent) {
  struct SCase {
    const char16_t* text;
    double expected;
  };
  // 0.71 is the default that takes over. The text 1e999 is beyond the range of a double, so it
  // counts as not finite.
  for (const SCase& c : {SCase{u"0.5", 0.5}, SCase{u"0", 0.71}, SCase{u"-2", 0.71}, SCase{u"1e999", 0.71}}) {
    CMiNode* x = Mi(u"x");
    STree tree(El<CMstyleNode>({x}));
    Set(tree.math->GetFirstChild(), AK::Scriptsizemultiplier, c.text);
    // Both start at 0, which no case expects, so the checks show that the call wrote the two of
    // them. One attribute on the style element supplies both multipliers.
    double m1 = 0;
    double m2 = 0;
    GetScriptSizeMultipliers(*x, m1, m2);
    EXPECT_DOUBLE_EQ(m1, c.expected);
    EXPECT_DOUBLE_EQ(m2, c.expected);
  }
}

TEST(ScriptSizeTest, AZeroMultiplierAndHugeLevelsGiveFiniteSizes) {
  for (const char16_t* level : {u"-2", u"+1000000000", u"-1000000000", u"2147483647"}) {
    // A step of -2 enlarges the text by dividing by the multiplier, so a zero taken as written
    // would give an infinite size. The other levels go far beyond the steps that count.
    CMstyleNode* style = Set(Set(El<CMstyleNode>({Mi(u"x")}), AK::Scriptsizemultiplier, u"0"), AK::Scriptlevel, level);
    STree tree(style);
    ASSERT_NE(tree.Build(), nullptr);
    const double percent = FontSizePercent(style->GetEqnNode());
    // A missing size, or one in another unit, comes back as -1 and fails here too.
    EXPECT_TRUE(std::isfinite(percent) && percent > 0) << percent;
  }
}

TEST(ScriptSizeTest, ALevelChangeSaturates) {
  // The flag tells a step from an absolute level: with it 5 and 3 add up to 8, without it the 3
  // replaces the 5.
  EXPECT_EQ(ApplyLevelChange(5, 3, true), 8);
  EXPECT_EQ(ApplyLevelChange(5, 3, false), 3);
  // The plain sum would overflow a 32-bit integer, which is undefined for signed values. The
  // result stops at a million on either side.
  EXPECT_EQ(ApplyLevelChange(2147483647, 2147483647, true), 1000000);
  EXPECT_EQ(ApplyLevelChange(-2147483647, -2147483647, true), -1000000);
}

TEST(ScriptSizeTest, ARowGivingWayToItsChildTakesTheChildsLevelWithoutWritingIt) {
  CMstyleNode* style = Set(El<CMstyleNode>({Mi(u"n")}), AK::Scriptlevel, u"0");
  CMrowNode* row = El<CMrowNode>({style});
  // The row is a superscript, whose content is normally reduced. The level 0 on the style inside
  // it has to reach the script although the row itself leaves no layout node.
  STree tree(El<CMsupNode>({Mi(u"x"), row}));
  ASSERT_NE(tree.Build(), nullptr);
  EXPECT_EQ(row->GetOwnAttributes().Find(&AK::Scriptlevel), nullptr);
  // No attribute at all may appear on the row, so the level cannot have been passed along by
  // writing it there.
  EXPECT_EQ(row->GetOwnAttributes().GetEntries().size(), 0u);
  ASSERT_NE(style->GetEqnNode(), nullptr);
  // Level 0 under a base at 0: no change of size.
  EXPECT_EQ(FontSizePercent(style->GetEqnNode()), 100);
  // Both start at values other than the expected ones, so a call that returns true without writing
  // them would fail.
  int32_t value = 9;
  bool isStep = true;
  // The search looks through the one-child row to the style element. Its level "0" has no sign, so
  // it is an absolute level and not a step.
  EXPECT_TRUE(FindOwnScriptLevel(*row, value, isStep));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(isStep);
}

// Line breaking and the other shared attributes.

TEST(LineBreakAttributesTest, OnlyTheElementsOwnAttributesAreApplied) {
  CMoNode* own = Set(Mo(u"+"), AK::Linebreak, u"newline");
  CMoNode* inherited = Mo(u"-");
  // The second operator stands below a style element that carries the attribute, while the first
  // has it on itself.
  STree tree(El<CMrowNode>({own, Mi(u"a"), Set(El<CMstyleNode>({inherited, Mi(u"b")}), AK::Linebreak, u"newline")}));
  ASSERT_NE(tree.Build(), nullptr);
  ASSERT_TRUE(own->GetEqnNode()->Has(RA::LineBreak));
  EXPECT_EQ(OwnValue(*own->GetEqnNode(), RA::LineBreak).GetInt(), 0);
  // The value of the style element must not be copied down: a forced break before every operator
  // inside it would be the result.
  EXPECT_FALSE(inherited->GetEqnNode()->Has(RA::LineBreak));
}

TEST(LineBreakAttributesTest, TheFamilyMapsToItsRenderAttributes) {
  CMoNode* mo = Mo(u"=");
  // This value is a reference to the next attribute, so the two together decide the code: infix
  // style with "after" gives 5.
  Set(mo, AK::Linebreakstyle, u"infixlinebreakstyle");
  Set(mo, AK::Infixlinebreakstyle, u"after");
  Set(mo, AK::Indentalign, u"right");
  // Refers back to the general alignment, so the first line gets the same code 3 as "right" just
  // above.
  Set(mo, AK::Indentalignfirst, u"indentstyle");
  Set(mo, AK::Indentshift, u"2em");
  // Refers back to the general shift, so the first line ends up with the number 2 of the 2em.
  Set(mo, AK::Indentshiftfirst, u"indentoffset");
  Set(mo, AK::Indenttarget, u"t1");
  Set(mo, AK::Linebreakmultchar, u"\u00D7");
  Set(mo, AK::QxiLinebreakfillpenalty, u"0.25");
  Set(mo, AK::Lineleading, u"thickmathspace");
  STree tree(El<CMrowNode>({Mi(u"a"), mo, Mi(u"b")}));
  ASSERT_NE(tree.Build(), nullptr);
  const CEqnNode& eqn = *mo->GetEqnNode();
  EXPECT_EQ(OwnValue(eqn, RA::LineBreakStyle).GetInt(), 5);
  EXPECT_EQ(OwnValue(eqn, RA::IndentAlign).GetInt(), 3);
  EXPECT_EQ(OwnValue(eqn, RA::IndentAlignFirst).GetInt(), 3);
  EXPECT_EQ(OwnValue(eqn, RA::IndentShift).GetUnit(), &CDistanceUnit::kEm);
  EXPECT_EQ(OwnValue(eqn, RA::IndentShiftFirst).GetNumber(), 2);
  EXPECT_EQ(OwnValue(eqn, RA::LineBreakMultChar).GetChar(), u'\u00D7');
  EXPECT_DOUBLE_EQ(OwnValue(eqn, RA::FillPenaltyRatio).GetDouble(), 0.25);
  // A named space is kept as its keyword index, 7 for the thick space, and becomes a length only
  // when it is read for a font size.
  EXPECT_EQ(OwnValue(eqn, RA::LineLeading).GetKeyword(), 7);
  const auto* target = OwnValue(eqn, RA::IndentTarget).GetPointerAs<Ulvo::CWString>();
  // The text is read through this pointer next, so a null one has to end the test here.
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->View(), u"t1");
}

TEST(SharedAttributesTest, IdsAreTextsTheLayoutNodeKeepsWhateverHappensToTheMathML) {
  CMiNode* mi = Set(Mi(u"x"), AK::Id, u"a1");
  STree tree(mi);
  ASSERT_NE(tree.Build(), nullptr);
  const auto* id = OwnValue(*mi->GetEqnNode(), RA::RAttrID).GetPointerAs<Ulvo::CWString>();
  ASSERT_NE(id, nullptr);
  // The attribute is first changed and then removed after the build. The layout node still has to
  // read a1, so its text must not depend on the storage of the attribute.
  Set(mi, AK::Id, u"changed");
  mi->GetOwnAttributes().Remove(&AK::Id);
  EXPECT_EQ(id->View(), u"a1");
}

TEST(SharedAttributesTest, ColoursAndBackgrounds) {
  CMiNode* red = Set(Mi(u"x"), AK::Mathcolor, u"#FF0000");
  CMiNode* filled = Set(Mi(u"y"), AK::Mathbackground, u"#00FF00");
  CMiNode* clear = Set(Mi(u"z"), AK::Mathbackground, u"transparent");
  STree tree(El<CMrowNode>({red, filled, clear}));
  ASSERT_NE(tree.Build(), nullptr);
  // Red is the low byte in the render colour, so #FF0000 becomes 0x0000FF.
  EXPECT_EQ(OwnValue(*red->GetEqnNode(), RA::TextColor).GetColor(), 0x0000FFu);
  EXPECT_TRUE(OwnValue(*filled->GetEqnNode(), RA::BkgndFill).GetBool());
  EXPECT_EQ(OwnValue(*filled->GetEqnNode(), RA::BkgndFillColor).GetColor(), 0x00FF00u);
  // Transparent is written as an explicit false and without a colour, which differs from having no
  // entry at all.
  EXPECT_FALSE(OwnValue(*clear->GetEqnNode(), RA::BkgndFill).GetBool());
  EXPECT_FALSE(clear->GetEqnNode()->Has(RA::BkgndFillColor));
}

TEST(SharedAttributesTest, LengthsKeepTheirUnitNamedSpacesBecomeKeywords) {
  struct SCase {
    const char16_t* text;
    // The named spaces are numbered from 3 for the thinnest to 9 for the thickest; 0 stands for a
    // plain length.
    int32_t keyword;
    const CDistanceUnit* unit;
    double number;
  };
  const SCase cases[] = {
      {u"veryverythinmathspace", 3, nullptr, 0}, {u"mediummathspace", 6, nullptr, 0},
      {u"veryverythickmathspace", 9, nullptr, 0}, {u"2.5em", 0, &CDistanceUnit::kEm, 2.5},
      {u"12pt", 0, &CDistanceUnit::kPt, 12},
  };
  for (const SCase& c : cases) {
    Ulvo::CReqNamedspaceAttrVal value;
    ASSERT_EQ(value.Parse(c.text), Ulvo::kAttrValid);
    CHRowEqnNode node(true);
    // Called on the class with a single node, so neither a builder object nor a tree is needed.
    CRenderTreeBuilder::SetDistanceRenderAttr(node, RA::IndentShift, value);
    const CRenderAttrData& data = OwnValue(node, RA::IndentShift);
    // A case without a unit is a named space: it must be stored as a keyword with a null unit, and
    // its number is not checked.
    if (c.unit == nullptr) {
      EXPECT_EQ(data.GetUnit(), nullptr);
      EXPECT_EQ(data.GetKeyword(), c.keyword);
    } else {
      EXPECT_EQ(data.GetUnit(), c.unit);
      EXPECT_EQ(data.GetNumber(), c.number);
    }
  }
}

// Maps.

TEST(BuilderMapsTest, EnumerationsMapToTheirRenderCodes) {
  // The position in the list is the attribute value and the entry its render code. The values 1
  // and 2 share the code 0, and the value 7, the last tried, reads as 5 like the value 0.
  const std::vector<int32_t> lineBreaks{5, 0, 0, 1, 2, 3, 4, 5};
  for (uint32_t v = 0; v < lineBreaks.size(); ++v) EXPECT_EQ(MapLineBreak(v), lineBreaks[v]) << v;
  // This loop and the four like it below each go one past the values that map to themselves, so
  // the last round checks the fallback: 3 for rows, 4 for columns and 0 for line styles, for
  // instance.
  for (uint32_t v = 0; v < 8; ++v) EXPECT_EQ(MapIndentAlign(v), v <= 6 ? static_cast<int32_t>(v) : 7);
  for (uint32_t v = 0; v < 6; ++v) EXPECT_EQ(MapRowAlign(v), v <= 4 ? static_cast<int32_t>(v) : 3);
  for (uint32_t v = 0; v < 4; ++v) EXPECT_EQ(MapColumnAlign(v), v <= 2 ? static_cast<int32_t>(v) : 4);
  for (uint32_t v = 0; v < 5; ++v) EXPECT_EQ(MapGroupAlign(v), v <= 3 ? static_cast<int32_t>(v) : 4);
  EXPECT_EQ(MapEdge(0), 0);
  EXPECT_EQ(MapEdge(1), 2);
  // An edge value outside the known ones falls back to 4.
  EXPECT_EQ(MapEdge(7), 4);
  for (uint32_t v = 0; v < 5; ++v) EXPECT_EQ(MapLineStyle(v), v <= 3 ? static_cast<int32_t>(v) : 0);
}

TEST(BuilderMapsTest, LineBreakStyleTakesTheInfixValueForInfixLineBreakStyle) {
  using Infix = Ulvo::TEnumAttrVal<Ulvo::CInfixLineBreakStyle>;
  const Infix before(Ulvo::CInfixLineBreakStyle::kBefore);
  const Infix duplicate(Ulvo::CInfixLineBreakStyle::kDuplicate);
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kBefore, nullptr), 0);
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kAfter, nullptr), 1);
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kDuplicate, nullptr), 2);
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kInfixLineBreakStyle, &before), 4);
  // Through the infix style the codes lie 4 above the direct ones: before goes from 0 to 4 and
  // duplicate from 2 to 6. Without an infix value the code is 3, and an unknown style gives 7.
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kInfixLineBreakStyle, &duplicate), 6);
  EXPECT_EQ(MapLineBreakStyle(Ulvo::CLineBreakStyle::kInfixLineBreakStyle, nullptr), 3);
  EXPECT_EQ(MapLineBreakStyle(9, nullptr), 7);
}

TEST(BuilderMapsTest, ColumnWidthsAndPadUnits) {
  using Width = Ulvo::TDistanceAndEnumAttrVal<Ulvo::CColWidth>;
  struct SCase {
    const char16_t* text;
    int32_t expected;
  };
  // A length gives 0, since its number is kept elsewhere and needs no code. A named space gives
  // its keyword index, so 5 for the thin space.
  for (const SCase& c : {SCase{u"auto", 1}, SCase{u"fit", 2}, SCase{u"3em", 0}, SCase{u"thinmathspace", 5}}) {
    Width width;
    ASSERT_EQ(width.Parse(c.text), Ulvo::kAttrValid) << c.expected;
    EXPECT_EQ(MapColumnWidth(width), c.expected);
  }
  // A value of an unrelated type reads as 0, the same as a plain length.
  EXPECT_EQ(MapColumnWidth(Ulvo::CBoolAttrVal(true)), 0);
  Ulvo::CPadNamedspaceAttrVal pad;
  ASSERT_EQ(pad.Parse(u"50% height"), Ulvo::kAttrValid);
  EXPECT_EQ(GetPadUnit(pad), 2);
  // Here 0 is not used for a value of another type; -1 tells the caller that there is no pad unit.
  EXPECT_EQ(GetPadUnit(Ulvo::CBoolAttrVal(true)), -1);
}

TEST(BuilderMapsTest, AGroupAlignListIsMappedInOrderAndReadOnlyInsideTheList) {
  Ulvo::TGroupAlignList list;
  ASSERT_EQ(list.Parse(u"left decimalpoint right"), Ulvo::kAttrValid);
  auto mapped = MakeGroupAlignList(list);
  ASSERT_NE(mapped, nullptr);
  // The codes follow the order of the text and are not sorted: left is 0, decimalpoint 3 and right
  // 2.
  EXPECT_EQ(*mapped, (std::vector<int32_t>{0, 3, 2}));
  Ulvo::TGroupAlignList empty;
  // An empty list gives a result that exists and has no entries, while a value that is no list
  // gives null below. A caller has to keep the two apart.
  ASSERT_NE(MakeGroupAlignList(empty), nullptr);
  EXPECT_TRUE(MakeGroupAlignList(empty)->empty());
  EXPECT_EQ(MakeGroupAlignList(Ulvo::CBoolAttrVal(true)), nullptr);
}

}  // namespace
