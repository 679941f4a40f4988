// Tests of the MathML node base: tree links and walks, copies, attributes from text, look-ups
// with inheritance, effective tags, source-node indexes, messages, content-link ownership and
// mouse events on links and ids.

#include "mathml/tree/MathMLNode.h"

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLText.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/ActionNode.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/EnclosingNodes.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/ScalarAttrVal.h"

#include "platform/ComWrappers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Ulvo;
using namespace TreeTesting;

std::vector<CMathMLNode*> Children(const CMathMLNode& node) {
  std::vector<CMathMLNode*> out;
  for (CMathMLNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) out.push_back(c);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Tree links and the walk.

TEST(MathMLTreeTest, InsertRemoveAndReplaceKeepTheLinksConsistent) {
  CMrowNode row(CMathMLNode::kFromSource);
  CMiNode* a = Add(&row, new CMiNode(u"a", 0));
  CMiNode* c = Add(&row, new CMiNode(u"c", 0));
  CMiNode* b = new CMiNode(u"b", 0);
  // The new child goes in front of the second argument; a null there, as used further down,
  // appends.
  row.InsertBefore(b, c);
  EXPECT_EQ(Children(row), (std::vector<CMathMLNode*>{a, b, c}));
  EXPECT_EQ(b->GetParent(), &row);
  EXPECT_EQ(a->GetPrevious(), nullptr);
  EXPECT_EQ(c->GetNext(), nullptr);
  // Indexes count from 0, so the third child has index 2.
  EXPECT_EQ(c->GetChildIndex(), 2u);

  // Inserting moves a node from where it stood.
  CMrowNode other(CMathMLNode::kFromSource);
  other.InsertBefore(a, nullptr);
  EXPECT_EQ(Children(row), (std::vector<CMathMLNode*>{b, c}));
  EXPECT_EQ(row.GetFirstChild(), b);
  EXPECT_EQ(a->GetParent(), &other);

  // RemoveChild unlinks the node without deleting it. From here c belongs to the test until
  // ReplaceChild puts it back into row.
  EXPECT_EQ(row.RemoveChild(c), c);
  EXPECT_EQ(c->GetParent(), nullptr);
  EXPECT_EQ(c->GetPrevious(), nullptr);
  EXPECT_EQ(row.GetLastChild(), b);
  EXPECT_EQ(b->GetNext(), nullptr);
  // A node without a parent also answers 0, the same as a first child, so the index alone does not
  // tell whether a node stands in a tree.
  EXPECT_EQ(c->GetChildIndex(), 0u);

  // The first argument is the child that leaves, the second the one that takes its place. The node
  // that left comes back to the caller, who must delete it; here the unique_ptr does.
  std::unique_ptr<CMathMLNode> old(row.ReplaceChild(b, c));
  EXPECT_EQ(old.get(), b);
  EXPECT_EQ(Children(row), (std::vector<CMathMLNode*>{c}));
  EXPECT_EQ(b->GetParent(), nullptr);
}

class CTagRecorder final : public TTreeNode<CMathMLNode>::CVisitor {
 public:
  // The node given as skip is the one whose VisitEnter answers false; with the default null the
  // whole tree is walked.
  explicit CTagRecorder(const CMathMLNode* skip = nullptr) : m_skip(skip) {}
  bool VisitEnter(CMathMLNode* node) override {
    // Nodes with text are recorded by that text and the others by their tag name, which keeps the
    // traces short: x and 1, but mrow and msub.
    trace += "<" + Narrow(node->GetText().IsEmpty() ? node->GetTagName() : node->GetText().View());
    return node != m_skip;
  }
  bool VisitLeave(CMathMLNode* node) override {
    trace += ">" + Narrow(node->GetText().IsEmpty() ? node->GetTagName() : node->GetText().View());
    // False on leaving lets the walk go on, unlike false on entering, which keeps it out of the
    // node's children.
    return false;
  }
  std::string trace;

 private:
  const CMathMLNode* m_skip;
};

TEST(MathMLTreeTest, AcceptWalksDepthFirstAndSkipsWhereEnterSaysNo) {
  CMrowNode row(CMathMLNode::kFromSource);
  CMsubNode* sub = Add(&row, new CMsubNode(CMathMLNode::kFromSource));
  Add(sub, new CMiNode(u"x", 0));
  Add(sub, new CMnNode(u"1", 0));
  Add(&row, new CMoNode(u"+", 0));

  CTagRecorder all;
  // A walk that runs to its end answers null.
  EXPECT_EQ(row.Accept(all), nullptr);
  EXPECT_EQ(all.trace, "<mrow<msub<x>x<1>1>msub<+>+>mrow");

  CTagRecorder skipping(sub);
  // Entering msub is refused, so neither x nor 1 is visited and VisitLeave is not called for msub.
  // Accept answers the node after the skipped subtree, here the + sibling.
  EXPECT_EQ(sub->Accept(skipping), row.GetLastChild());
  EXPECT_EQ(skipping.trace, "<msub");
}

TEST(MathMLTreeTest, EveryConstructionAndCopyCountsOneNode) {
  // The counter is shared by all nodes of the program and other tests raise it too, so only the
  // difference means something.
  const uint32_t before = TTreeNode<CMathMLNode>::GetConstructedCount();
  CMrowNode row(CMathMLNode::kFromSource);
  Add(&row, new CMiNode(u"x", 0));
  std::unique_ptr<CMathMLNode> copy(row.Clone());
  // The three are the row, x and the copy of the row. Clone does not copy children; if it did, the
  // count would be 4.
  EXPECT_EQ(TTreeNode<CMathMLNode>::GetConstructedCount() - before, 3u);
}

// A tree holds a text for each of its tokens: each takes the room of its characters alone.
TEST(MathMLTreeTest, ATokensTextTakesTheRoomOfItsCharactersAlone) {
  CMiNode mi(CMathMLNode::kFromSource);
  Ulvo::CWString text(u"x");
  // Gives the source string far more room than its one character needs. If SetText shared or
  // copied that buffer, the node would hold on to it for as long as it lives.
  text.Reserve(500);
  mi.SetText(text);
  EXPECT_EQ(mi.GetText(), Ulvo::CWString(u"x"));
  EXPECT_EQ(mi.GetText().GetCapacity(), 2);
}

// ---------------------------------------------------------------------------------------------
// Copies.

TEST(MathMLNodeCopyTest, CopiesCarryTagTextAttributesAndOriginButNoLinks) {
  // The node gets a child, an attribute, a layout node and a content link before it is cloned, so
  // a null on the clone shows that Clone left the link out and not that there was none.
  auto root = MakeRoot();
  CMathNode* math = Add(root.get(), new CMathNode(0));
  CMiNode* mi = Add(math, new CMiNode(u"x", CMathMLNode::kFromConversion));
  Add(mi, new CMiNode(u"inner", 0));
  ASSERT_TRUE(mi->SetAttributeFromText(&AttrKw::Mathvariant, u"bold"));
  CRecordingEqnNode layout;
  mi->SetEqnNode(&layout);
  CContentNode* content = new CContentNode(&TagKw::Ci, 0);
  // The content node stands in no tree, so mi owns it through this link and deletes it at its end.
  // A clone that took the link along would make two owners.
  mi->SetContentLink(content);

  std::unique_ptr<CMathMLNode> clone(mi->Clone());
  ASSERT_NE(dynamic_cast<CMiNode*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetTag(), &TagKw::Mi);
  EXPECT_EQ(clone->GetText().View(), u"x");
  EXPECT_EQ(clone->GetOrigin(), CMathMLNode::kFromConversion);
  EXPECT_EQ(clone->GetParent(), nullptr);
  EXPECT_EQ(clone->GetFirstChild(), nullptr);
  EXPECT_EQ(clone->GetEqnNodeLink(), nullptr);
  EXPECT_EQ(clone->GetContentLink(), nullptr);
  const CAttrValue* original = mi->GetOwnAttributes().Find(&AttrKw::Mathvariant);
  const CAttrValue* copied = clone->GetOwnAttributes().Find(&AttrKw::Mathvariant);
  ASSERT_NE(copied, nullptr);
  // The value must be another object with the same text, so that either node can change or delete
  // its own without touching the other's.
  EXPECT_NE(copied, original);
  CWString a, b;
  original->ToText(a);
  copied->ToText(b);
  EXPECT_EQ(a.View(), b.View());
  // The content node is still the original's.
  EXPECT_EQ(mi->GetContentLink(), content);
}

// ---------------------------------------------------------------------------------------------
// Attributes from text.

TEST(MathMLNodeAttributeTest, TextThatDoesNotParseBecomesAnErrorEntry) {
  CMiNode mi(u"x", 0);
  EXPECT_TRUE(mi.SetAttributeFromText(&AttrKw::Displaystyle, u"true"));
  // Setting the keyword again replaces the value: one entry remains, and it reads false.
  EXPECT_TRUE(mi.SetAttributeFromText(&AttrKw::Displaystyle, u"false"));
  const CBoolAttrVal* display = nullptr;
  ASSERT_TRUE(mi.FindOwnAttributeAs(&AttrKw::Displaystyle, display));
  EXPECT_FALSE(display->GetValue());
  EXPECT_EQ(mi.GetOwnAttributes().GetEntries().size(), 1u);

  // "yes" is no boolean, so nothing is stored under stretchy. The name, the text and a code go
  // under the Error keyword instead, where the bad value can still be found later.
  EXPECT_FALSE(mi.SetAttributeFromText(&AttrKw::Stretchy, u"yes"));
  EXPECT_EQ(mi.GetOwnAttributes().Find(&AttrKw::Stretchy), nullptr);
  const CErrorAttrVal* error = nullptr;
  ASSERT_TRUE(mi.FindOwnAttributeAs(&AttrKw::Error, error));
  EXPECT_EQ(error->GetAttributeName().View(), u"stretchy");
  EXPECT_EQ(error->GetText().View(), u"yes");
  EXPECT_EQ(error->GetCode(), CErrorAttrVal::kIllegalValue);
  EXPECT_TRUE(mi.GetOwnAttributes().HasBadValue());
  // A value of another class is not handed out as this one.
  const CStringAttrVal* asText = nullptr;
  // The value is held as a CBoolAttrVal, so asking for it as a string finds nothing, though the
  // attribute is there.
  EXPECT_FALSE(mi.FindOwnAttributeAs(&AttrKw::Displaystyle, asText));
}

// ---------------------------------------------------------------------------------------------
// Look-ups.

class LookupTest : public ::testing::Test {
 protected:
  // The chain is root, math, mstyle, mrow, mi. The font family in the ambient collection becomes
  // an attribute of the root, and mi starts without attributes, so a look-up from mi has to climb.
  void SetUp() override {
    CAttributeCollection ambient;
    auto family = std::make_unique<CStringAttrVal>(u"ambient");
    ambient.Set(&AttrKw::Fontfamily, std::move(family));
    root = std::make_unique<CMainMathMLNode>(&TagKw::Math, ambient, nullptr, nullptr);
    math = Add(root.get(), new CMathNode(0));
    style = Add(math, new CMstyleNode(0));
    row = Add(style, new CMrowNode(0));
    mi = Add(row, new CMiNode(u"x", 0));
  }

  // Gives the value stored on the node itself. Comparing its address with a look-up's result shows
  // which node answered.
  const CAttrValue* Own(const CMathMLNode* node, const CAttrKeyword* keyword) {
    return node->GetOwnAttributes().Find(keyword);
  }

  // Owns the whole chain. The pointers below only borrow from it and are valid as long as it
  // lives.
  std::unique_ptr<CMainMathMLNode> root;
  CMathNode* math = nullptr;
  CMstyleNode* style = nullptr;
  CMrowNode* row = nullptr;
  CMiNode* mi = nullptr;
};

TEST_F(LookupTest, OnlyMstyleAndMathPassOnWhatIsNotInherited) {
  // "bevelled" is not inherited, "displaystyle" is.
  ASSERT_FALSE(AttrKw::Bevelled.IsInherited());
  ASSERT_TRUE(AttrKw::Displaystyle.IsInherited());
  // The casts bring both entries to one pointer type, which the braced list needs.
  for (const CAttrKeyword* keyword : {static_cast<const CAttrKeyword*>(&AttrKw::Bevelled),
                                      static_cast<const CAttrKeyword*>(&AttrKw::Displaystyle)}) {
    // The row gets true and the mstyle around it false for both keywords, so mi's answers differ
    // only by how the keyword is passed on.
    ASSERT_TRUE(row->SetAttributeFromText(keyword, u"true"));
    ASSERT_TRUE(style->SetAttributeFromText(keyword, u"false"));
  }
  const CAttrValue* value = nullptr;
  // The row is nearer but is passed over, since it does not pass on a keyword that is not
  // inherited; the mstyle above it does.
  EXPECT_EQ(mi->LookupAttribute(&AttrKw::Bevelled, value), CMathMLNode::kAncestorValue);
  EXPECT_EQ(value, Own(style, &AttrKw::Bevelled));
  // An inherited keyword takes the nearest ancestor that has a value, here the row.
  EXPECT_EQ(mi->LookupAttribute(&AttrKw::Displaystyle, value), CMathMLNode::kAncestorValue);
  EXPECT_EQ(value, Own(row, &AttrKw::Displaystyle));
  // A node's own value counts whether or not the keyword is inherited.
  EXPECT_EQ(row->LookupAttribute(&AttrKw::Bevelled, value), CMathMLNode::kOwnValue);
  EXPECT_EQ(value, Own(row, &AttrKw::Bevelled));

  // The math node is an ordinary ancestor that passes values on.
  ASSERT_TRUE(math->SetAttributeFromText(&AttrKw::Linethickness, u"2px"));
  EXPECT_EQ(mi->LookupAttribute(&AttrKw::Linethickness, value), CMathMLNode::kAncestorValue);
  EXPECT_EQ(value, Own(math, &AttrKw::Linethickness));
}

TEST_F(LookupTest, TheRootAnswersFourAndNothingAnswersTheDefault) {
  const CAttrValue* value = nullptr;
  EXPECT_EQ(mi->LookupAttribute(&AttrKw::Fontfamily, value), CMathMLNode::kRootValue);
  EXPECT_EQ(value, Own(root.get(), &AttrKw::Fontfamily));
  const CStringAttrVal* family = nullptr;
  EXPECT_EQ(mi->LookupAttributeAs(&AttrKw::Fontfamily, family), CMathMLNode::kRootValue);
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->GetText().View(), u"ambient");

  // No node up to the root has numalign, so the answer is the default object held by the keyword
  // itself, not a copy.
  EXPECT_EQ(mi->LookupAttribute(&AttrKw::Numalign, value), CMathMLNode::kDefaultValue);
  EXPECT_EQ(value, AttrKw::Numalign.GetDefault());
  EXPECT_NE(value, nullptr);  // the root made the defaults
  const CBoolAttrVal* wrongClass = nullptr;
  // The typed look-up still reports where the value came from but leaves the pointer null, because
  // the default is not a CBoolAttrVal. A caller has to test the pointer and not just the answer.
  EXPECT_EQ(mi->LookupAttributeAs(&AttrKw::Numalign, wrongClass), CMathMLNode::kDefaultValue);
  EXPECT_EQ(wrongClass, nullptr);
  // A null keyword is allowed and gives the default answer without a value.
  EXPECT_EQ(mi->LookupAttribute(nullptr, value), CMathMLNode::kDefaultValue);
  EXPECT_EQ(value, nullptr);
}

TEST_F(LookupTest, EitherLookupTakesAnyAncestorAndTheFirstKeywordFirst) {
  int32_t which = 0;
  const CAttrValue* value = nullptr;
  ASSERT_TRUE(row->SetAttributeFromText(&AttrKw::Moveablelimits, u"true"));
  EXPECT_EQ(mi->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kAncestorValue);
  // which is 1 or 2 for the keyword that was found, in the order of the arguments. Here the row
  // has only the second.
  EXPECT_EQ(which, 2);
  EXPECT_EQ(value, Own(row, &AttrKw::Moveablelimits));

  ASSERT_TRUE(row->SetAttributeFromText(&AttrKw::Movablelimits, u"false"));
  EXPECT_EQ(mi->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kAncestorValue);
  // With both on the same node the first argument wins, although the second was set earlier.
  EXPECT_EQ(which, 1);
  EXPECT_EQ(value, Own(row, &AttrKw::Movablelimits));

  ASSERT_TRUE(mi->SetAttributeFromText(&AttrKw::Moveablelimits, u"false"));
  // A nearer node beats the order of the keywords: mi's own second keyword comes before the first
  // keyword on the row. The search therefore has to try both keywords on a node before it climbs.
  EXPECT_EQ(mi->LookupEitherAttribute(&AttrKw::Movablelimits, &AttrKw::Moveablelimits, which, value),
            CMathMLNode::kOwnValue);
  EXPECT_EQ(which, 2);

  EXPECT_EQ(mi->LookupEitherAttribute(&AttrKw::Fontfamily, &AttrKw::Fontweight, which, value),
            CMathMLNode::kRootValue);
  EXPECT_EQ(which, 1);
  // When neither is found, the default is that of the first keyword.
  EXPECT_EQ(mi->LookupEitherAttribute(&AttrKw::Numalign, &AttrKw::Denomalign, which, value),
            CMathMLNode::kDefaultValue);
  EXPECT_EQ(which, 1);
  EXPECT_EQ(value, AttrKw::Numalign.GetDefault());
}

TEST_F(LookupTest, RightToLeftFollowsTheInheritedDir) {
  // With no dir on the chain the direction is left to right. The row's rtl then reaches mi, until
  // mi's own ltr overrides it.
  EXPECT_FALSE(mi->IsRightToLeft());
  ASSERT_TRUE(row->SetAttributeFromText(&AttrKw::Dir, u"rtl"));
  EXPECT_TRUE(mi->IsRightToLeft());
  ASSERT_TRUE(mi->SetAttributeFromText(&AttrKw::Dir, u"ltr"));
  EXPECT_FALSE(mi->IsRightToLeft());
}

// ---------------------------------------------------------------------------------------------
// Effective tags.

TEST(EffectiveTagTest, ContentSymbolsWithACdStandForTheirContentTag) {
  struct SCase {
    const char16_t* text;
    bool withCd;
    const CTagKeyword* resolved;
  };
  // Names need not match the tag they stand for: gamma gives eulergamma and defint gives int. Case
  // matters, so PLUS and Gamma stay csymbol, as does an empty text.
  const SCase cases[] = {
      {u"unary_minus", true, &TagKw::Minus},   {u"unary_minus", false, &TagKw::Csymbol},
      {u"plus", true, &TagKw::Plus},           {u"Gamma", true, &TagKw::Csymbol},
      {u"gamma", true, &TagKw::Eulergamma},    {u"interval_co", true, &TagKw::Interval},
      {u"left_compose", true, &TagKw::Compose}, {u"defint", true, &TagKw::Int},
      {u"Laplacian", true, &TagKw::Laplacian}, {u"cartesian_product", true, &TagKw::Cartesianproduct},
      {u"PLUS", true, &TagKw::Csymbol},        {u"", true, &TagKw::Csymbol},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + (c.withCd ? " with cd" : ""));
    CContentNode symbol(&TagKw::Csymbol, 0);
    symbol.SetText(c.text);
    // The cd is arith1 for gamma and defint as well, so in these cases its presence decides and
    // not the dictionary it names.
    if (c.withCd) { ASSERT_TRUE(symbol.SetAttributeFromText(&AttrKw::Cd, u"arith1")); }
    EXPECT_EQ(symbol.GetEffectiveTag(true), c.resolved);
    // Without resolving, the tag is the one the node was built with, cd or not.
    EXPECT_EQ(symbol.GetEffectiveTag(false), &TagKw::Csymbol);
    // GetTagName takes no flag and follows the resolved tag, so it can differ from the name in the
    // markup.
    EXPECT_EQ(std::u16string_view(symbol.GetTagName()), std::u16string_view(c.resolved->name));
  }
}

TEST(EffectiveTagTest, BindCountsAsApplyOnlyWhenResolving) {
  CContentNode bind(&TagKw::Bind, 0);
  EXPECT_EQ(bind.GetEffectiveTag(true), &TagKw::Apply);
  EXPECT_EQ(bind.GetEffectiveTag(false), &TagKw::Bind);
  EXPECT_EQ(std::u16string_view(bind.GetTagName()), u"apply");
  CUnknownNode unknown(0);
  // An unknown node has no tag keyword, so callers must expect null here. The name is an empty
  // text and not null.
  EXPECT_EQ(unknown.GetEffectiveTag(true), nullptr);
  EXPECT_EQ(std::u16string_view(unknown.GetTagName()), u"");
}

TEST(EffectiveTagTest, UnwrappingLooksThroughRowsOfOneChild) {
  CMrowNode outer(0);
  CMrowNode* inner = Add(&outer, new CMrowNode(0));
  CContentNode* symbol = Add(inner, new CContentNode(&TagKw::Csymbol, 0));
  symbol->SetText(u"plus");
  ASSERT_TRUE(symbol->SetAttributeFromText(&AttrKw::Cd, u"arith1"));
  // The look-up goes through both rows, as each holds a single child, and then resolves the symbol
  // it arrives at. The flag is passed on to that last step.
  EXPECT_EQ(outer.GetUnwrappedTag(true), &TagKw::Plus);
  EXPECT_EQ(outer.GetUnwrappedTag(false), &TagKw::Csymbol);
  EXPECT_EQ(outer.GetUnwrappedText().View(), u"plus");

  // With two children the inner row can no longer be looked through. Unwrapping stops there and
  // answers the row's own tag and its empty text.
  Add(inner, new CMiNode(u"y", 0));
  EXPECT_EQ(outer.GetUnwrappedTag(true), &TagKw::Mrow);
  EXPECT_EQ(outer.GetUnwrappedText().View(), u"");
}

// ---------------------------------------------------------------------------------------------
// Source nodes.

TEST(SourceIndexTest, IndexesRoundTripAndSkipNodesNotFromTheSource) {
  // <math><mfrac><mi>a</mi><mn>2</mn></mfrac></math> as the builder makes it: the math
  // element's children under an inferred row.
  auto root = MakeRoot();
  CMathNode* math = Add(root.get(), new CMathNode(0));
  // Nodes with origin 0 count as source nodes; this row is the one node of the tree that does not.
  CMrowNode* inferred = Add(math, new CMrowNode(CMathMLNode::kInferred));
  CMfracNode* frac = Add(inferred, new CMfracNode(0));
  CMiNode* a = Add(frac, new CMiNode(u"a", 0));
  CMnNode* two = Add(frac, new CMnNode(u"2", 0));

  // Indexes follow document order with the parent before its children: root 0, math 1, mfrac 2, a
  // 3, 2 is 4. The inferred row uses up no number.
  EXPECT_EQ(root->GetDocumentIndex(), 0);
  EXPECT_EQ(math->GetDocumentIndex(), 1);
  EXPECT_EQ(frac->GetDocumentIndex(), 2);
  EXPECT_EQ(a->GetDocumentIndex(), 3);
  EXPECT_EQ(two->GetDocumentIndex(), 4);
  EXPECT_EQ(inferred->GetDocumentIndex(), 1);  // the last source node before it
  // The static form accepts null and answers -1.
  EXPECT_EQ(CMathMLNode::GetDocumentIndex(nullptr), -1);
  // The count includes the node itself if it is from the source: five from the root, but three
  // from the inferred row, which leaves itself out.
  EXPECT_EQ(root->CountSourceNodes(), 5u);
  EXPECT_EQ(inferred->CountSourceNodes(), 3u);

  for (CMathMLNode* node : std::vector<CMathMLNode*>{math, frac, a, two}) {
    // The index is the one in the document, not one relative to the node that is asked.
    EXPECT_EQ(math->FindNodeByIndex(node->GetDocumentIndex()), node) << Narrow(node->GetTagName());
  }
  // Index 0 is the root, which lies above math and so outside the subtree searched. The other two
  // lie below the first index and just past the last.
  EXPECT_EQ(math->FindNodeByIndex(0), nullptr);
  EXPECT_EQ(math->FindNodeByIndex(-3), nullptr);
  EXPECT_EQ(math->FindNodeByIndex(5), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Messages and the layout link.

TEST(MathMLNodeLayoutTest, MessagesGoToTheRootsLayoutNode) {
  auto root = MakeRoot();
  CMathNode* math = Add(root.get(), new CMathNode(0));
  CMiNode* mi = Add(math, new CMiNode(u"x", 0));

  // Not laid out: nowhere to go, and nothing breaks.
  mi->ReportMessage(-4607, std::make_unique<CWString>(u"lost"));

  CRecordingEqnNode rootLayout;
  CRecordingEqnNode miLayout;
  root->SetEqnNode(&rootLayout);
  mi->SetEqnNode(&miLayout);
  // SetEqnNode also tells the layout node which tree node it belongs to and where its events go.
  EXPECT_EQ(miLayout.owner, mi);
  EXPECT_EQ(miLayout.target, static_cast<CSdEventTarget*>(mi));
  EXPECT_EQ(mi->GetEqnNodeLink(), &miLayout);
  mi->ReportMessage(-4607, std::make_unique<CWString>(u"Too few children in <mfrac> node"));
  mi->ReportMessage(4099, nullptr);
  // The message is reported on mi, yet it arrives at the root's layout node and not at mi's own.
  // The one sent before there was a layout is gone, not held back, and a null text leaves the code
  // alone.
  EXPECT_EQ(rootLayout.messages, (std::vector<std::string>{"-4607 Too few children in <mfrac> node", "4099"}));
  EXPECT_TRUE(miLayout.messages.empty());

  mi->SetEqnNode(nullptr);
  EXPECT_EQ(mi->GetEqnNode(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Content links: who owns what, and links cleared at both ends.

// Records its own destruction.
template <class Base>
class TTracked : public Base {
 public:
  // The flag is held by reference, so it has to be declared before whatever ends up deleting this
  // object.
  template <class... A>
  explicit TTracked(bool& gone, A&&... args) : Base(std::forward<A>(args)...), m_gone(gone) {}
  // The flag is set also when the object is deleted through a pointer to a base class, as a tree
  // does with its children, since the destructor is virtual.
  ~TTracked() override { m_gone = true; }

 private:
  bool& m_gone;
};

TEST(ContentLinkTest, DeletingANodeLeavesItsProxyInATreeAliveAndEmpty) {
  bool proxyGone = false;  // outlives the tree, whose end deletes the proxy
  CMrowNode presentation(CMathMLNode::kFromConversion);
  auto* content = new CContentNode(&TagKw::Ci, 0);
  auto* proxy = Add(&presentation, new TTracked<CContentProxyNode>(proxyGone, content));
  // Building the proxy sets both ends of the link. The proxy takes over the tag of its node, but
  // its origin is kFromConversion although the node's is 0.
  EXPECT_EQ(content->GetContentLink(), proxy);
  EXPECT_EQ(proxy->GetRepresentedNode(), content);
  EXPECT_EQ(proxy->GetTag(), &TagKw::Ci);
  EXPECT_EQ(proxy->GetOrigin(), CMathMLNode::kFromConversion);

  // The proxy belongs to the presentation tree, so the content node may only cut the link.
  // Deleting the proxy here would leave that tree with a dead child.
  delete content;
  EXPECT_FALSE(proxyGone);
  EXPECT_EQ(proxy->GetRepresentedNode(), nullptr);
}

TEST(ContentLinkTest, DeletingANodeDeletesItsProxyThatStandsInNoTree) {
  bool proxyGone = false;
  auto* content = new CContentNode(&TagKw::Ci, 0);
  // The pointer is not kept because the link is enough: a proxy outside any tree belongs to the
  // node it represents.
  new TTracked<CContentProxyNode>(proxyGone, content);
  delete content;
  EXPECT_TRUE(proxyGone);
}

TEST(ContentLinkTest, DeletingAProxyClearsTheLinkOfItsNode) {
  CContentNode content(&TagKw::Ci, 0);
  // The node outlives its proxy here, so the proxy's destructor has to clear the link at the other
  // end.
  delete new CContentProxyNode(&content);
  EXPECT_EQ(content.GetContentLink(), nullptr);
}

TEST(ContentLinkTest, PresentationOwnsTheDetachedContentItWasMadeFrom) {
  bool contentGone = false;
  bool innerProxyGone = false;
  auto* presentation = new CMrowNode(CMathMLNode::kFromConversion);
  auto* apply = new TTracked<CContentNode>(contentGone, &TagKw::Apply, 0);
  // The content tree holds a proxy for a presentation child, which stands in the presentation.
  CMiNode* child = Add(presentation, new CMiNode(u"x", CMathMLNode::kFromConversion));
  Add(apply, new TTracked<CContentProxyNode>(innerProxyGone, child));
  // apply stands in no tree, so this link makes the row its owner.
  presentation->SetContentLink(apply);
  EXPECT_EQ(presentation->GetContentLink(), apply);

  // The row deletes apply, and apply deletes the proxy under it. The proxy is also linked to
  // child, which goes in the same delete, so the two must not both delete it.
  delete presentation;
  EXPECT_TRUE(contentGone);
  EXPECT_TRUE(innerProxyGone);
}

TEST(ContentLinkTest, ContentThatStandsInATreeIsLeftToItsTree) {
  bool contentGone = false;  // outlives the holder, whose end deletes the content
  CContentNode holder(&TagKw::Apply, 0);
  auto* content = Add(&holder, new TTracked<CContentNode>(contentGone, &TagKw::Ci, 0));
  auto* presentation = new CMiNode(u"x", CMathMLNode::kFromConversion);
  // The content has a parent, so this link gives no ownership, and deleting the presentation only
  // cuts it.
  presentation->SetContentLink(content);
  delete presentation;
  EXPECT_FALSE(contentGone);
  EXPECT_EQ(holder.GetFirstChild(), content);
}

TEST(ContentLinkTest, DeletingTheLinkedNodeFirstClearsTheLink) {
  CContentNode holder(&TagKw::Apply, 0);
  auto* content = Add(&holder, new CContentNode(&TagKw::Ci, 0));
  CMiNode presentation(u"x", CMathMLNode::kFromConversion);
  presentation.SetContentLink(content);
  // The node still stands under holder, so its destructor has to take it out of there as well as
  // clear the link. Otherwise holder would delete it a second time at its end.
  delete content;
  EXPECT_EQ(presentation.GetContentLink(), nullptr);
}

TEST(ContentLinkTest, ANodeIsTheLinkOfOneNodeAtATime) {
  CContentNode holder(&TagKw::Apply, 0);
  auto* content = Add(&holder, new CContentNode(&TagKw::Ci, 0));
  CMiNode first(u"x", CMathMLNode::kFromConversion);
  CMiNode second(u"y", CMathMLNode::kFromConversion);
  first.SetContentLink(content);
  // A node knows a single partner, so the second link must first undo the one from first. If it
  // did not, first would be left with a pointer that nobody clears.
  second.SetContentLink(content);
  EXPECT_EQ(first.GetContentLink(), nullptr);
  EXPECT_EQ(second.GetContentLink(), content);
  second.SetContentLink(nullptr);
  delete content;  // touches neither
  EXPECT_EQ(second.GetContentLink(), nullptr);
}

TEST(ContentLinkTest, UnlinkingANodeFromItsProxyClearsTheProxyToo) {
  CMrowNode presentation(CMathMLNode::kFromConversion);
  auto* content = new CContentNode(&TagKw::Ci, 0);
  auto* proxy = Add(&presentation, new CContentProxyNode(content));
  // Clearing from the node's side has to reach the proxy too, since the later delete of the node
  // no longer knows of it.
  content->SetContentLink(nullptr);
  EXPECT_EQ(proxy->GetRepresentedNode(), nullptr);
  delete content;
  // A second proxy for the same node takes the node from the first.
  CContentNode again(&TagKw::Cn, 0);
  // The order of declaration matters: newer is destroyed before again and clears the link. If
  // again went first, it would delete a proxy that stands in no tree, and this one lives on the
  // stack.
  CContentProxyNode older(&again);
  CContentProxyNode newer(&again);
  EXPECT_EQ(older.GetRepresentedNode(), nullptr);
  EXPECT_EQ(again.GetContentLink(), &newer);
}

// Nothing is asserted here; a second delete would show as a crash or in a memory checker.
TEST(ContentLinkTest, NodesThatHoldWhatTheyAreLinkedToDieOnce) {
  // The node stands under its own proxy, which stands in no tree.
  auto* proxyChild = new CContentNode(&TagKw::Ci, 0);
  auto* proxy = new CContentProxyNode(proxyChild, {});
  proxy->InsertBefore(proxyChild, nullptr);
  // The proxy deletes its child, which is also the node it represents. That child would normally
  // delete a proxy that stands in no tree, but this one is already being destroyed.
  delete proxy;

  // Presentation standing under the detached content it was made from, which it owns: the
  // content node is being destroyed already when the presentation goes.
  auto* content = new CContentNode(&TagKw::Apply, 0);
  auto* presentation = Add(content, new CMrowNode(CMathMLNode::kFromConversion));
  presentation->SetContentLink(content);
  delete content;
}

// ---------------------------------------------------------------------------------------------
// Mouse events on links and ids.

TEST(MathMLNodeEventTest, LinksNavigateAndIdsShowATipWhenTheButtonIsInside) {
  struct SCase {
    const char* name;
    const char16_t* href;
    const char16_t* id;
    int32_t kind;
    bool inside;
    LONG tipAnswer;
    std::vector<std::string> calls;
  };
  // A link takes precedence over an id: "link up" has both, and no tip is asked for. The calls are
  // compared in order. A host that answers the tip query with 1 gets no ShowTip.
  const SCase cases[] = {
      {"link down", u"http://x/", nullptr, 0, true, 0, {"Navigate http://x/ 0", "SetPressed 1", "Update 0"}},
      {"link up", u"http://x/", u"a", 1, true, 0, {"Navigate http://x/ 0", "SetPressed 0", "Update 0"}},
      {"link outside", u"http://x/", nullptr, 0, false, 0, {}},
      {"other kind", u"http://x/", nullptr, 2, true, 0, {}},
      {"id", nullptr, u"eq1", 0, true, 0, {"QueryTip", "ShowTip ID = eq1"}},
      {"id, tip refused", nullptr, u"eq1", 1, true, 1, {"QueryTip"}},
      {"neither", nullptr, nullptr, 0, true, 0, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMiNode mi(u"x", 0);
    if (c.href != nullptr) { ASSERT_TRUE(mi.SetAttributeFromText(&AttrKw::Href, c.href)); }
    if (c.id != nullptr) { ASSERT_TRUE(mi.SetAttributeFromText(&AttrKw::Id, c.id)); }
    CRecordingHost host;
    host.tipAnswer = c.tipAnswer;
    CMouseSdEvent event(c.kind, Ulvo::CPoint(1, 1));
    // The flag decides and not the point: "link down" and "link outside" share the same point and
    // differ only here.
    event.inside = c.inside;
    mi.HandleEvent(event, &host, 0);
    EXPECT_EQ(host.Take(), c.calls);
  }
}

TEST(MathMLNodeEventTest, OnlyOwnAttributesAndMouseEventsCount) {
  CMrowNode row(0);
  ASSERT_TRUE(row.SetAttributeFromText(&AttrKw::Href, u"http://x/"));
  CMiNode* mi = Add(&row, new CMiNode(u"x", 0));
  CRecordingHost host;
  CMouseSdEvent inside(CSdEvent::kButtonDown, Ulvo::CPoint());
  inside.inside = true;
  // mi has no href of its own, and the one on its parent row must not make it a link.
  mi->HandleEvent(inside, &host, 0);
  EXPECT_TRUE(host.Take().empty());

  // The kind and the node's href would fit, but the object is not a mouse event, so it is ignored.
  CSdEvent plain(CSdEvent::kButtonDown);
  row.HandleEvent(plain, &host, 0);
  EXPECT_TRUE(host.Take().empty());
  // Without a host there is nothing to call; the test is that this returns.
  row.HandleEvent(inside, nullptr, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The element mirror: MathML nodes back to the browser-like elements they were built from.

namespace {

std::string TagOf(IHTMLElement* element) {
  // A visible word for null, so that a test can tell a missing element from one with an empty
  // name.
  if (element == nullptr) return "(none)";
  CComBSTR tag;
  element->get_tagName(&tag);
  // A null BSTR stands for an empty string, and a string view must not be built from a null
  // pointer.
  return Narrow(tag ? std::u16string_view(tag) : std::u16string_view());
}

// A missing element, a failed call and an empty content all read as "", so tests for a missing
// element use TagOf instead.
std::string InnerOf(IHTMLElement* element) {
  CComBSTR html;
  if (element == nullptr || FAILED(element->get_innerHTML(&html))) return "";
  return Narrow(html ? std::u16string_view(html) : std::u16string_view());
}

// The element of `node`, released after the call.
std::string Mirror(const CMathMLNode* node, std::string (*read)(IHTMLElement*)) {
  CComPtr<IHTMLElement> element;
  // Attach takes over the reference that GetHTMLElement returns. Assigning the pointer would add a
  // second one that is not released.
  element.Attach(node->GetHTMLElement());
  return read(element);
}

}  // namespace

TEST(ElementMirrorTest, NodesFindTheirElementsThroughInferredRowsAndWhiteSpace) {
  // The blanks and line breaks between the tags become text nodes in the element tree, and the
  // nodes built below have no counterpart for them. Matching children by plain position would go
  // wrong here.
  const char16_t* text =
      u"<math>\n <semantics> <apply><ci>x</ci></apply>\n"
      u"  <annotation-xml encoding=\"OpenMath\"><OMS cd=\"arith1\" name=\"plus\"/></annotation-xml>\n"
      u" </semantics>\n <msqrt> <mi>p</mi> <maction actiontype=\"toggle\"><mi>q</mi> <mi>r</mi></maction> </msqrt>\n"
      u"</math>";
  CComPtr<KvContentHandler> handler;
  handler.Attach(ParseMathMLText(CWString(text)));
  ASSERT_NE(handler, nullptr);
  ASSERT_GE(handler->GetParseResult(), 0);
  // The renderer hands over the math element inside the document the text was wrapped into.
  MyIHTMLElement* mathElement = handler->GetRootElement();
  // Goes down from the wrapping document by the first child that is not text until it meets math.
  // If a level holds nothing but text, the pointer becomes null and the check below stops the
  // test.
  while (mathElement != nullptr && mathElement->GetQualifiedName() != std::u16string_view(u"math")) {
    const std::vector<MyIHTMLElement*>& items = mathElement->GetChildItems();
    auto next = std::find_if(items.begin(), items.end(), [](MyIHTMLElement* e) { return !e->IsTextNode(); });
    mathElement = next != items.end() ? *next : nullptr;
  }
  ASSERT_NE(mathElement, nullptr);
  CComPtr<IElementBehaviorSite> site(new FakeIElementBehaviorSite(mathElement));

  // The tree as the builder makes it, with inferred rows under math and msqrt.
  CMainMathMLNode root(&TagKw::Math, CAttributeCollection(), nullptr, site);
  CMathNode* math = Add(&root, new CMathNode(0));
  CMrowNode* mathRow = Add(math, new CMrowNode(CMathMLNode::kInferred));
  CContentNode* semantics = Add(mathRow, new CContentNode(&TagKw::Semantics, 0));
  CContentNode* apply = Add(semantics, new CContentNode(&TagKw::Apply, 0));
  CContentNode* ci = Add(apply, new CContentNode(&TagKw::Ci, 0));
  CContentNode* annotation = Add(semantics, new CContentNode(&TagKw::AnnotationXml, 0));
  CMsqrtNode* sqrt = Add(mathRow, new CMsqrtNode(0));
  // This row has no element, so p and maction must be found among the children of msqrt itself.
  CMrowNode* sqrtRow = Add(sqrt, new CMrowNode(CMathMLNode::kInferred));
  CMiNode* p = Add(sqrtRow, new CMiNode(u"p", 0));
  CMactionNode* action = Add(sqrtRow, new CMactionNode(0));
  ASSERT_TRUE(action->SetAttributeFromText(&AttrKw::Actiontype, u"toggle"));
  Add(action, new CMiNode(u"q", 0));
  CMiNode* r = Add(action, new CMiNode(u"r", 0));

  EXPECT_EQ(Mirror(math, TagOf), "math");
  EXPECT_EQ(Mirror(semantics, TagOf), "semantics");
  EXPECT_EQ(Mirror(apply, TagOf), "apply");
  EXPECT_EQ(Mirror(ci, InnerOf), "x");
  EXPECT_EQ(Mirror(annotation, TagOf), "annotation-xml");
  // OMS has no node in the tree but is part of the element's markup. The empty element is written
  // with a start and an end tag.
  EXPECT_EQ(Mirror(annotation, InnerOf), "<OMS cd=\"arith1\" name=\"plus\"></OMS>");
  EXPECT_EQ(Mirror(sqrt, TagOf), "msqrt");
  EXPECT_EQ(Mirror(p, InnerOf), "p");
  EXPECT_EQ(Mirror(action, TagOf), "maction");
  EXPECT_EQ(Mirror(r, InnerOf), "r");
  // Nodes the markup does not hold have no element.
  EXPECT_EQ(Mirror(mathRow, TagOf), "(none)");
  // The element belongs to the math node; the root above it has none, although both carry the math
  // tag.
  EXPECT_EQ(Mirror(&root, TagOf), "(none)");
  // A third child where the markup has two: the look-up must answer null rather than the nearest
  // element.
  CMiNode* extra = Add(action, new CMiNode(u"s", 0));
  EXPECT_EQ(Mirror(extra, TagOf), "(none)");

  // The element tree keeps nothing written to it; the toggle still takes its new selection.
  CRecordingHost host;
  CMouseSdEvent down(CSdEvent::kButtonDown, Ulvo::CPoint());
  action->HandleEvent(down, &host, 0);
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"Update 2"}));
}

namespace {

// An element that records what is written to it; the rest is never asked.
class CRecordingElement final : public IHTMLElement {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  // Counts without deleting, because the element lives on the test's stack.
  ULONG Release() override { return --references; }
  HRESULT setAttribute(const OLECHAR* name, VARIANT value, LONG flags) override {
    // Kept as name, value and flags in one string; a value that is not a BSTR is recorded as "?".
    written.push_back(Narrow(name) + "=" + Narrow(value.vt == VT_BSTR ? value.bstrVal : u"?") + " " +
                      std::to_string(flags));
    return S_OK;
  }
  HRESULT getAttribute(const OLECHAR*, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_tagName(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_innerHTML(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_innerText(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_outerHTML(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_children(IHTMLElementCollection**) override { return E_NOTIMPL; }
  HRESULT GetNamespaceURI(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetMarkedAttribute(const OLECHAR*, VARIANT*) override { return E_NOTIMPL; }

  // Starts at 1 for the test itself, so a return to 1 means that the references taken by others
  // were given back.
  ULONG references = 1;
  std::vector<std::string> written;
};

}  // namespace

TEST(ElementMirrorTest, OwnValuesAreCopiedToTheElementAsText) {
  CRecordingElement element;
  CComPtr<IElementBehaviorSite> site(new FakeIElementBehaviorSite(&element));
  {
    // The root sits in an inner scope so that its hold on the site is gone before the count is
    // checked.
    CMainMathMLNode root(&TagKw::Math, CAttributeCollection(), nullptr, site);
    CMathNode* math = Add(&root, new CMathNode(0));
    math->CopyAttributeToElement(&AttrKw::Selection);  // no own value: nothing written
    ASSERT_TRUE(math->SetAttributeFromText(&AttrKw::Selection, u"2"));
    math->CopyAttributeToElement(&AttrKw::Selection);
    // A single entry also shows that the first call, made before the attribute was set, wrote
    // nothing.
    EXPECT_EQ(element.written, (std::vector<std::string>{"selection=2 0"}));
  }
  // Drops the test's own hold on the site, which must then let go of the element.
  site.Release();
  EXPECT_EQ(element.references, 1u);
}
