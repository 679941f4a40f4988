// Tests of the element classes: each class's answers to the structural queries, the row rule for
// embellished operators, the constructors content conversion uses, the maction's mouse handling
// and message text, the merror's messages and the root.

#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/ActionNode.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/EmptyNodes.h"
#include "mathml/tree/EnclosingNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/StackNodes.h"
#include "mathml/tree/TableNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "mathml/values/ScalarAttrVal.h"

#include "platform/ComWrappers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Ulvo;
using namespace TreeTesting;

// ---------------------------------------------------------------------------------------------
// The class table.

struct SClassCase {
  const char* name;
  // Builds a fresh node on each call and leaves ownership with the caller. The loop below puts the
  // result straight into a unique_ptr.
  std::function<CMathMLNode*()> make;
  const CTagKeyword* tag;
  bool coreIsFirstChilds;  // with an mo as first child, the core is that mo
  bool spaceLike;          // without children
  // The rows for mrow and mstyle hold false here and the one for mfrac holds true. The maction
  // message test relies on the same split: its search goes down through an mrow and an mstyle but
  // stops at an mfrac.
  bool layoutSchema;
  int32_t highlight;
};

// The lambda captures nothing, since T alone decides what is built. T needs a constructor that
// accepts just an origin; the content and root rows in the table write their own lambdas because
// those constructors also want a tag.
template <class T>
std::function<CMathMLNode*()> Make() {
  return [] { return new T(CMathMLNode::kFromSource); };
}

TEST(ElementClassTest, EachClassAnswersTheStructuralQueries) {
  // A class whose answers change needs its row changed here. The expected values describe a node
  // without children, except coreIsFirstChilds, which is checked after an mo has been added.
  const SClassCase cases[] = {
      {"mi", Make<CMiNode>(), &TagKw::Mi, false, false, false, 0},
      {"mn", Make<CMnNode>(), &TagKw::Mn, false, false, false, 0},
      {"ms", Make<CMsNode>(), &TagKw::Ms, false, false, false, 0},
      {"mtext", Make<CMtextNode>(), &TagKw::Mtext, false, true, false, 0},
      {"mspace", Make<CMspaceNode>(), &TagKw::Mspace, false, true, false, 0},
      {"mglyph", Make<CMglyphNode>(), &TagKw::Mglyph, false, false, false, 0},
      {"maligngroup", Make<CMaligngroupNode>(), &TagKw::Maligngroup, false, true, false, -1},
      {"malignmark", Make<CMalignmarkNode>(), &TagKw::Malignmark, false, true, false, -1},
      {"none", Make<CNoneNode>(), &TagKw::None, false, false, false, -1},
      {"mprescripts", Make<CMprescriptsNode>(), &TagKw::Mprescripts, false, false, true, -1},
      {"mmultiscripts", Make<CMmultiscriptsNode>(), &TagKw::Mmultiscripts, false, false, true, -1},
      {"mfenced", Make<CMfencedNode>(), &TagKw::Mfenced, false, false, false, -1},
      {"msqrt", Make<CMsqrtNode>(), &TagKw::Msqrt, false, false, true, 4},
      {"mroot", Make<CMrootNode>(), &TagKw::Mroot, false, false, true, 4},
      {"menclose", Make<CMencloseNode>(), &TagKw::Menclose, false, false, true, -1},
      {"mtable", Make<CMtableNode>(), &TagKw::Mtable, false, false, true, 5},
      {"mtr", Make<CMtrNode>(), &TagKw::Mtr, false, false, true, -1},
      {"mlabeledtr", Make<CMlabeledtrNode>(), &TagKw::Mlabeledtr, false, false, true, -1},
      {"mtd", Make<CMtdNode>(), &TagKw::Mtd, false, false, false, -1},
      {"mstack", Make<CMstackNode>(), &TagKw::Mstack, false, false, true, 5},
      {"mlongdiv", Make<CMlongdivNode>(), &TagKw::Mlongdiv, false, false, true, 5},
      {"msgroup", Make<CMsgroupNode>(), &TagKw::Msgroup, false, false, false, -1},
      {"msrow", Make<CMsrowNode>(), &TagKw::Msrow, false, false, false, -1},
      {"mscarries", Make<CMscarriesNode>(), &TagKw::Mscarries, false, false, false, -1},
      {"mscarry", Make<CMscarryNode>(), &TagKw::Mscarry, false, false, false, -1},
      {"msline", Make<CMslineNode>(), &TagKw::Msline, false, false, false, 0},
      {"msub", Make<CMsubNode>(), &TagKw::Msub, true, false, true, 2},
      {"msup", Make<CMsupNode>(), &TagKw::Msup, true, false, true, 2},
      {"msubsup", Make<CMsubsupNode>(), &TagKw::Msubsup, true, false, true, 2},
      {"munder", Make<CMunderNode>(), &TagKw::Munder, true, false, true, 3},
      {"mover", Make<CMoverNode>(), &TagKw::Mover, true, false, true, 3},
      {"munderover", Make<CMunderoverNode>(), &TagKw::Munderover, true, false, true, 3},
      {"mfrac", Make<CMfracNode>(), &TagKw::Mfrac, true, false, true, 1},
      {"mrow", Make<CMrowNode>(), &TagKw::Mrow, true, true, false, -1},
      {"mstyle", Make<CMstyleNode>(), &TagKw::Mstyle, true, true, false, -1},
      {"mphantom", Make<CMphantomNode>(), &TagKw::Mphantom, true, true, false, -1},
      {"mpadded", Make<CMpaddedNode>(), &TagKw::Mpadded, true, true, false, -1},
      {"maction", Make<CMactionNode>(), &TagKw::Maction, true, false, false, -1},
      {"merror", Make<CMerrorNode>(), &TagKw::Merror, false, false, false, -1},
      {"math", Make<CMathNode>(), &TagKw::Math, false, false, false, 6},
      {"placeholder", Make<CContentPlaceholder>(), &TagKw::Placeholder, false, false, false, -1},
      {"content", [] { return new CContentNode(&TagKw::Apply, 0); }, &TagKw::Apply, false, false, false, -1},
      {"root", [] { return new CMainMathMLNode(&TagKw::Math, CAttributeCollection(), nullptr, nullptr); },
       &TagKw::Math, false, false, true, -1},
  };
  // The order inside the loop matters: the queries up to the digit extents are asked while the
  // node is still empty, and the mo goes in last because a child can change the core and the
  // space-like answer.
  for (const SClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CMathMLNode> node(c.make());
    EXPECT_EQ(node->GetTag(), c.tag);
    EXPECT_EQ(node->GetOrigin(), CMathMLNode::kFromSource);
    // An empty node has no core operator, even in the classes that take theirs from the first
    // child, so the lookup has to cope with a missing child.
    EXPECT_EQ(node->GetCoreOperator(), nullptr);
    // An empty mrow is space-like because nothing in it is anything else, while an empty maction
    // is not: it answers for its first child and has none.
    EXPECT_EQ(node->IsSpaceLike(), c.spaceLike);
    EXPECT_EQ(node->IsLayoutSchema(), c.layoutSchema);
    EXPECT_EQ(node->GetHighlightGroup(), c.highlight);
    EXPECT_EQ(node->IsFenced(), node->GetTag() == &TagKw::Mfenced);
    EXPECT_FALSE(node->IsOperator());
    EXPECT_FALSE(node->ReservedQuery1() || node->ReservedQuery2() || node->ReservedQuery3());
    int32_t left = 0;
    int32_t right = 0;
    node->GetDigitExtents(left, right);
    // Numbers, stack rows, carries and lines count their own columns: empty, they have none.
    const bool ownColumns = c.tag == &TagKw::Mn || c.tag == &TagKw::Msrow || c.tag == &TagKw::Mscarries ||
                            c.tag == &TagKw::Msline;
    // Classes that don't count columns are expected to report one digit to the left and none to
    // the right, so an empty mfrac gives 1 and 0 while an empty mn gives 0 and 0.
    EXPECT_EQ(left, ownColumns ? 0 : 1);
    EXPECT_EQ(right, 0);

    CMoNode* mo = Add(node.get(), new CMoNode(u"+", 0));
    // The expectation is about identity: the node must return the very mo just added, not an equal
    // one. Classes marked false must still return null although an operator is now their child.
    EXPECT_EQ(node->GetCoreOperator(), c.coreIsFirstChilds ? mo : nullptr);
  }
}

// An mo ends the search for a core by returning itself. That is what lets a wrapper such as msub
// pass the question on to its first child and get a node back.
TEST(ElementClassTest, TheMoIsItsOwnCore) {
  CMoNode mo(u"+", 0);
  EXPECT_EQ(mo.GetCoreOperator(), &mo);
  EXPECT_TRUE(mo.IsOperator());
  EXPECT_EQ(mo.GetHighlightGroup(), 0);
  EXPECT_FALSE(mo.IsSpaceLike());
}

// Cloning is checked through dynamic_cast, because the tag alone can't tell the classes apart: a
// cloned maction or merror still carries its tag but is no longer a CMactionNode or CMerrorNode.
// Code that clones a tree must not downcast such a copy by its tag.
TEST(ElementClassTest, ClonesKeepTheirClassExceptActionAndError) {
  CMrowNode row(0);
  std::unique_ptr<CMathMLNode> rowClone(row.Clone());
  EXPECT_NE(dynamic_cast<CMrowNode*>(rowClone.get()), nullptr);

  CMlongdivNode longdiv(0);
  std::unique_ptr<CMathMLNode> longdivClone(longdiv.Clone());
  EXPECT_NE(dynamic_cast<CMlongdivNode*>(longdivClone.get()), nullptr);

  CMactionNode action(0);
  std::unique_ptr<CMathMLNode> actionClone(action.Clone());
  EXPECT_EQ(dynamic_cast<CMactionNode*>(actionClone.get()), nullptr);
  EXPECT_EQ(actionClone->GetTag(), &TagKw::Maction);

  CMerrorNode error(0);
  // The error is recorded before cloning, so the result holds for an merror that already has a
  // message and not just for an empty one.
  error.AddError(CMathMLError::kUnknownTag, u"foo");
  std::unique_ptr<CMathMLNode> errorClone(error.Clone());
  EXPECT_EQ(dynamic_cast<CMerrorNode*>(errorClone.get()), nullptr);
  EXPECT_EQ(errorClone->GetTag(), &TagKw::Merror);

  CContentNode cn(&TagKw::Cn, 0);
  // A position other than -1 is set first; otherwise the check on the clone could not tell a reset
  // value from a copied one.
  cn.SetSeparatorPosition(1);
  std::unique_ptr<CMathMLNode> cnClone(cn.Clone());
  ASSERT_NE(dynamic_cast<CContentNode*>(cnClone.get()), nullptr);
  EXPECT_EQ(static_cast<CContentNode*>(cnClone.get())->GetSeparatorPosition(), -1);

  // The node is declared before the proxy that points to it, so it is destroyed after the proxy.
  CContentNode ci(&TagKw::Ci, 0);
  // Building the proxy also sets the link back from ci. The clone represents nothing, and ci must
  // go on pointing to the first proxy, so cloning leaves the link between the original pair as it
  // was.
  CContentProxyNode proxy(&ci);
  std::unique_ptr<CMathMLNode> proxyClone(proxy.Clone());
  ASSERT_NE(dynamic_cast<CContentProxyNode*>(proxyClone.get()), nullptr);
  EXPECT_EQ(static_cast<CContentProxyNode*>(proxyClone.get())->GetRepresentedNode(), nullptr);
  EXPECT_EQ(proxyClone->GetTag(), &TagKw::Ci);
  EXPECT_EQ(ci.GetContentLink(), &proxy);
}

// ---------------------------------------------------------------------------------------------
// The row rule.

TEST(RowRuleTest, ARowIsAnEmbellishedOperatorWithOneOperatorAndOnlySpaceBesides) {
  struct SCase {
    const char* children;  // o mo, i mi, s mspace, t mtext
    int coreIndex;         // -1: no core
    bool spaceLike;
  };
  // Traced for "sost": mspace, mo, mspace, mtext. The only child that isn't space-like is the mo
  // at index 1, so it is the core, and the row as a whole is not space-like. With "oi" the mi
  // spoils it, and with "oo" there are two candidates, so neither has a core. The empty string
  // gives a row that is space-like for want of other children.
  const SCase cases[] = {
      {"os", 0, false}, {"so", 1, false}, {"sost", 1, false}, {"oi", -1, false}, {"io", -1, false},
      {"oo", -1, false}, {"", -1, true},  {"sst", -1, true},  {"o", 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.children);
    CMrowNode row(0);
    // Keeps the children by position, so that coreIndex can name the expected one by identity. In
    // "so" both the letter and the node have index 1.
    std::vector<CMathMLNode*> children;
    for (const char* k = c.children; *k != 0; ++k) {
      switch (*k) {
        case 'o': children.push_back(Add(&row, new CMoNode(u"+", 0))); break;
        case 'i': children.push_back(Add(&row, new CMiNode(u"x", 0))); break;
        case 's': children.push_back(Add(&row, new CMspaceNode(0))); break;
        default: children.push_back(Add(&row, new CMtextNode(u"t", 0))); break;
      }
    }
    // The index is used only when it is not negative, since -1 stands for a row without a core.
    EXPECT_EQ(row.GetCoreOperator(), c.coreIndex < 0 ? nullptr : children[c.coreIndex]);
    EXPECT_EQ(row.IsSpaceLike(), c.spaceLike);
  }
}

TEST(RowRuleTest, EmbellishmentNests) {
  // An mrow holding an msub whose base is an mo, beside an mspace.
  CMrowNode row(0);
  // The row sees the msub as its one child that isn't space. The msub in turn answers with its
  // base, so the core is found two levels down, and the mi in the script position doesn't count
  // against it.
  CMsubNode* sub = Add(&row, new CMsubNode(0));
  CMoNode* mo = Add(sub, new CMoNode(u"\u2211", 0));
  Add(sub, new CMiNode(u"i", 0));
  Add(&row, new CMspaceNode(0));
  EXPECT_EQ(row.GetCoreOperator(), mo);
  // An maction answers for its first child.
  CMactionNode action(0);
  // The order of these two children is the point. In an mrow an mspace followed by an mo would
  // have the mo as core; the maction looks no further than the mspace, so it is space-like and has
  // no core.
  Add(&action, new CMspaceNode(0));
  Add(&action, new CMoNode(u"+", 0));
  EXPECT_TRUE(action.IsSpaceLike());
  EXPECT_EQ(action.GetCoreOperator(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Constructors.

TEST(ElementConstructorTest, ConversionConstructorsTakeTheirChildrenInOrder) {
  // Conversion builds new elements around nodes that already sit in a tree. The base starts as a
  // child of old, and the msub constructor must take it out of there, which the check for an empty
  // old confirms.
  CMrowNode old(0);
  CMiNode* base = Add(&old, new CMiNode(u"x", 0));
  auto* sub = new CMnNode(u"2", 0);
  CMsubNode msub{base, sub};
  EXPECT_EQ(msub.GetOrigin(), CMathMLNode::kFromConversion);
  EXPECT_EQ(msub.GetFirstChild(), base);
  EXPECT_EQ(msub.GetLastChild(), sub);
  EXPECT_EQ(old.GetFirstChild(), nullptr);

  // A null in the list is skipped and leaves no gap: of the four entries three become children, so
  // b ends up with index 2 and not 3. Callers can therefore pass an optional child without testing
  // it first.
  CMrowNode row{new CMiNode(u"a", 1), nullptr, new CMoNode(u"+", 1), new CMiNode(u"b", 1)};
  EXPECT_EQ(row.GetFirstChild()->GetText().View(), u"a");
  EXPECT_EQ(row.GetLastChild()->GetChildIndex(), 2u);

  CMerrorNode error(new CMiNode(u"x", 1));
  EXPECT_EQ(error.GetOrigin(), CMathMLNode::kFromConversion);
  EXPECT_EQ(error.GetFirstChild()->GetText().View(), u"x");

  CContentNode content(&TagKw::Ci, 0);
  // The proxy keeps a pointer to the content node it stands for and takes the nodes in the list as
  // its children. The two are separate: the content node does not become a child.
  CContentProxyNode proxy(&content, {new CMiNode(u"y", 1)});
  EXPECT_EQ(proxy.GetFirstChild()->GetText().View(), u"y");
  EXPECT_EQ(proxy.GetRepresentedNode(), &content);

  CMoNode mo(u"\u2212", CMathMLNode::kFromRepair);
  EXPECT_EQ(mo.GetText().View(), u"\u2212");
  EXPECT_EQ(mo.GetOrigin(), CMathMLNode::kFromRepair);
}

// ---------------------------------------------------------------------------------------------
// maction.

class ActionTest : public ::testing::Test {
 protected:
  // Builds root, math, maction and the given number of mi children. Each call adds another math
  // under the same root and overwrites the member, so a test that calls this in a loop has to
  // remove the previous math itself.
  CMactionNode* MakeAction(const char16_t* type, int children) {
    math = Add(root.get(), new CMathNode(0));
    CMactionNode* action = Add(math, new CMactionNode(0));
    // EXPECT is used because the fatal ASSERT macros return without a value and so don't compile
    // in a function that returns a pointer.
    EXPECT_TRUE(action->SetAttributeFromText(&AttrKw::Actiontype, type));
    for (int i = 0; i < children; ++i) Add(action, new CMiNode(u"x", 0));
    return action;
  }
  // The position is fixed and inside is set by hand, so these tests do no hit testing: whether the
  // pointer counts as inside is whatever the caller says.
  static CMouseSdEvent Event(int32_t kind, bool inside) {
    CMouseSdEvent event(kind, Ulvo::CPoint(3, 4));
    event.inside = inside;
    return event;
  }
  // Reads the selection through the lookup, which also finds a default: a toggle without the
  // attribute reads as 1. The -1 means that the lookup gave no value, so it can't be mistaken for
  // a child number.
  static int32_t Selection(const CMathMLNode& node) {
    const CPosIntAttrVal* value = nullptr;
    node.LookupAttributeAs(&AttrKw::Selection, value);
    return value != nullptr ? value->GetValue() : -1;
  }

  // Googletest makes a new fixture object for each test, so root, math and host start fresh every
  // time.
  std::unique_ptr<CMainMathMLNode> root = MakeRoot();
  CMathNode* math = nullptr;
  // Records the calls made to it as strings. Take() returns those since the previous Take(), which
  // is why a loop can compare each step's calls alone.
  CRecordingHost host;
};

TEST_F(ActionTest, AToggleCyclesItsSelectionThroughTheChildren) {
  CMactionNode* action = MakeAction(u"toggle", 3);
  EXPECT_EQ(Selection(*action), 1);
  std::vector<int32_t> seen;
  // Four presses on three children show the wrap: the selection starts at 1 and goes 2, 3, 1, 2.
  // Child numbers count from 1, so the step after 3 is 1 and not 0.
  for (int i = 0; i < 4; ++i) {
    // The event is marked as outside on purpose: a toggle reacts to the button going down without
    // asking whether the pointer is inside.
    CMouseSdEvent down = Event(CSdEvent::kButtonDown, false);
    action->HandleEvent(down, &host, 0);
    seen.push_back(Selection(*action));
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Update 2"}));
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 1, 2}));
  // A button going up changes nothing; a selection past the children restarts at 1.
  CMouseSdEvent up = Event(CSdEvent::kButtonUp, true);
  action->HandleEvent(up, &host, 0);
  EXPECT_TRUE(host.Take().empty());
  // With three children 7 selects nothing. The next press must not count on to 8 but go back into
  // range.
  ASSERT_TRUE(action->SetAttributeFromText(&AttrKw::Selection, u"7"));
  CMouseSdEvent down = Event(CSdEvent::kButtonDown, true);
  action->HandleEvent(down, &host, 0);
  EXPECT_EQ(Selection(*action), 1);
}

TEST_F(ActionTest, ALinkNavigatesOnButtonDownWhereverThePointerIs) {
  CMactionNode* action = MakeAction(u"link", 1);
  // The target is set on the math and not on the maction, so the link has to find it on an
  // ancestor.
  ASSERT_TRUE(math->SetAttributeFromText(&AttrKw::QxiHref, u"http://example.invalid/"));
  CMouseSdEvent down = Event(CSdEvent::kButtonDown, false);
  action->HandleEvent(down, &host, 0);
  // The list fixes the order as well as the calls: navigation first, then the pressed state, then
  // the update.
  EXPECT_EQ(host.Take(),
            (std::vector<std::string>{"Navigate http://example.invalid/ 0", "SetPressed 1", "Update 0"}));
}

TEST_F(ActionTest, StatusLinesAndTooltipsShowTheSecondChildsTextInside) {
  struct SCase {
    const char16_t* type;
    bool inside;
    // Given to the host as its answer to both queries. With 0 the text is shown after the query,
    // with 1 the handler stops there.
    LONG answer;
    std::vector<std::string> calls;
  };
  // The query is made even when the pointer is outside, but the text then isn't shown. The two
  // kinds differ in form: the status line gets the text as it is, while the tooltip gets it
  // escaped as markup, so a<b & c turns into a&lt;b &amp; c. A menu makes no call to the host.
  const SCase cases[] = {
      {u"statusline", true, 0, {"QueryStatus", "ShowStatus a<b & c"}},
      {u"statusline", false, 0, {"QueryStatus"}},
      {u"statusline", true, 1, {"QueryStatus"}},
      {u"tooltip", true, 0, {"QueryTip", "ShowTip a&lt;b &amp; c"}},
      {u"tooltip", false, 0, {"QueryTip"}},
      {u"menu", true, 0, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(Narrow(c.type));
    CMactionNode* action = MakeAction(c.type, 1);
    // MakeAction supplied the first child, so this mtext becomes the second, the one the message
    // is taken from.
    Add(action, new CMtextNode(u"a<b & c", 0));
    host.tipAnswer = host.statusAnswer = c.answer;
    CMouseSdEvent up = Event(CSdEvent::kButtonUp, c.inside);
    action->HandleEvent(up, &host, 0);
    EXPECT_EQ(host.Take(), c.calls);
    // The next case adds its own math to the same root, so this one has to go first. The member
    // dangles until MakeAction sets it again.
    delete math;
  }
}

TEST_F(ActionTest, AHighlightFollowsThePointerInAndOut) {
  CMactionNode* action = MakeAction(u"highlight", 1);
  struct SStep {
    bool inside;
    uint8_t flags;
    size_t updates;
  };
  // An update is asked for only when the state changes. Entering sets the flags to 3 and updates
  // once, staying inside does nothing more, leaving clears them to 0 with one update, and staying
  // outside is quiet again.
  const SStep steps[] = {{true, 3, 1}, {true, 3, 0}, {false, 0, 1}, {false, 0, 0}};
  for (const SStep& step : steps) {
    CMouseSdEvent up = Event(CSdEvent::kButtonUp, step.inside);
    action->HandleEvent(up, &host, 0);
    EXPECT_EQ(action->GetFlags(), step.flags);
    EXPECT_EQ(host.Take().size(), step.updates);
  }
  // The copy keeps the bits.
  CMouseSdEvent in = Event(CSdEvent::kButtonUp, true);
  action->HandleEvent(in, &host, 0);
  // This is the copy constructor, which gives a CMactionNode, unlike Clone(), whose result is not
  // one.
  EXPECT_EQ(CMactionNode(*action).GetFlags(), 3);
}

TEST(ActionMessageTest, TheMessageIsTheTokenTextBelowTheSecondChild) {
  struct SCase {
    const char* name;
    std::function<void(CMactionNode&)> fill;
    std::u16string text;
  };
  // The search starts at the second child and goes down by first children until it meets a token.
  // In "through rows" it passes mrow and mstyle and ends at the mn, giving 42; the mi after the
  // mstyle is never reached. It gives an empty text when there is no second child, when a layout
  // schema such as mfrac is in the way, when a row is empty, or when the token is a content one.
  const SCase cases[] = {
      {"no children", [](CMactionNode&) {}, u""},
      {"one child", [](CMactionNode& a) { Add(&a, new CMiNode(u"x", 0)); }, u""},
      {"a token", [](CMactionNode& a) { Add(&a, new CMiNode(u"x", 0)); Add(&a, new CMtextNode(u"note", 0)); },
       u"note"},
      {"through rows",
       [](CMactionNode& a) {
         Add(&a, new CMiNode(u"x", 0));
         CMrowNode* row = Add(&a, new CMrowNode(0));
         // Add returns the node it added, so the inner call builds the mstyle and the outer one
         // puts the mn into it.
         Add(Add(row, new CMstyleNode(0)), new CMnNode(u"42", 0));
         Add(row, new CMiNode(u"later", 0));
       },
       u"42"},
      {"a layout schema on the way",
       [](CMactionNode& a) {
         Add(&a, new CMiNode(u"x", 0));
         Add(Add(&a, new CMfracNode(0)), new CMiNode(u"n", 0));
       },
       u""},
      {"no token at the end",
       [](CMactionNode& a) {
         Add(&a, new CMiNode(u"x", 0));
         Add(&a, new CMrowNode(0));
       },
       u""},
      {"a content token does not count",
       [](CMactionNode& a) {
         Add(&a, new CMiNode(u"x", 0));
         Add(&a, new CContentNode(&TagKw::Ci, 0))->SetText(u"c");
       },
       u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMactionNode action(0);
    c.fill(action);
    EXPECT_EQ(action.GetMessageText().View(), c.text);
  }
}

// ---------------------------------------------------------------------------------------------
// merror.

TEST(ErrorNodeTest, RecordsFormatTheirMessagesWithTheDetail) {
  CMerrorNode error(CMathMLNode::kFromRepair);
  EXPECT_TRUE(error.AddError(CMathMLError::kTooManyChildren, u"msub"));
  // A message without a place for a detail can be recorded with a null one.
  EXPECT_TRUE(error.AddError(CMathMLError::kNestedMath, nullptr));
  EXPECT_TRUE(error.AddError(CMathMLError::kPresentationForContent, u"mi"));
  // kCodeCount is one past the last code. It must be refused without leaving a record, and so the
  // list below has three entries after four calls.
  EXPECT_FALSE(error.AddError(CMathMLError::kCodeCount, u"x"));
  // Fatal, because the loop below indexes the first three records.
  ASSERT_EQ(error.GetErrors().size(), 3u);

  const std::u16string expected[] = {
      u"Too many children in <msub> node",
      u"<math> tag contained within another",
      u"A presentation element (<mi>) was found where a content element is required",
  };
  for (size_t i = 0; i < 3; ++i) {
    CWString text;
    error.GetErrors()[i].FormatMessage(text);
    EXPECT_EQ(text.View(), expected[i]);
  }
}

TEST(ErrorNodeTest, EveryCodeHasAMessage) {
  // Walks the codes from 0 to kCodeCount - 1, so a code added without a message fails here. No
  // message may still show the [id] marker, which is where the detail goes; Find returns -1 when
  // it is absent.
  for (uint32_t code = 0; code < CMathMLError::kCodeCount; ++code) {
    CWString text;
    CMathMLError(code, u"DETAIL").FormatMessage(text);
    EXPECT_FALSE(text.IsEmpty()) << code;
    EXPECT_EQ(text.Find(u"[id]"), -1) << code;
  }
  CWString text;
  CMathMLError(CMathMLError::kUnknownEntity, u"&foo;").FormatMessage(text);
  EXPECT_EQ(text.View(), u"Unknown entity: &foo;");
  // The same string is used again: it held the entity message, so the result also shows that
  // FormatMessage replaces the text and doesn't append. This message has no place for a detail and
  // drops the one given.
  CMathMLError(CMathMLError::kUnknownNumberType, u"ignored").FormatMessage(text);
  EXPECT_EQ(text.View(), u"Unknown number type");
}

// ---------------------------------------------------------------------------------------------
// The root.

class CCountingSite final : public IElementBehaviorSite {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The site lives on the test's stack, so the two methods only count and Release deletes nothing,
  // not even at zero.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetElement(IHTMLElement** element) override {
    *element = nullptr;
    return E_FAIL;
  }
  HRESULT RegisterNotification(LONG) override { return S_OK; }
  // Starts at 1 for the test's own reference. A root that holds the site brings it to 2.
  ULONG references = 1;
};

TEST(RootNodeTest, CopiesTheAmbientAttributesAndHoldsTheSite) {
  CAttributeCollection ambient;
  ambient.Set(&AttrKw::Fontfamily, std::make_unique<CStringAttrVal>(u"Serif"));
  CCountingSite site;
  {
    // The inner block ends the root's life before the site's, so that the count can be read after
    // the root has let go.
    CMainMathMLNode root(&TagKw::Math, ambient, nullptr, &site);
    EXPECT_EQ(site.references, 2u);
    EXPECT_EQ(root.GetBehaviorSite(), &site);
    EXPECT_EQ(root.GetFileEntries(), nullptr);
    EXPECT_EQ(root.GetOrigin(), CMathMLNode::kFromSource);
    const CAttrValue* copied = root.GetOwnAttributes().Find(&AttrKw::Fontfamily);
    ASSERT_NE(copied, nullptr);
    // The address differs from the one in ambient, so the root has its own copy of the value and
    // doesn't depend on the collection it was built from.
    EXPECT_NE(copied, ambient.Find(&AttrKw::Fontfamily));
    // The keywords' defaults exist once a root does.
    EXPECT_NE(AttrKw::Mathvariant.GetDefault(), nullptr);

    std::unique_ptr<CMathMLNode> clone(root.Clone());
    auto* rootClone = dynamic_cast<CMainMathMLNode*>(clone.get());
    ASSERT_NE(rootClone, nullptr);
    // The clone takes the attributes but not the site. The count staying at 2 shows that it took
    // no reference either, so destroying it must not release one.
    EXPECT_EQ(rootClone->GetBehaviorSite(), nullptr);
    EXPECT_NE(rootClone->GetOwnAttributes().Find(&AttrKw::Fontfamily), nullptr);
    EXPECT_EQ(site.references, 2u);
  }
  // Clone and root are both gone by now. Just one Release may have happened, the root's, which
  // takes the count from 2 to 1.
  EXPECT_EQ(site.references, 1u);
}

TEST(RootNodeTest, HandsMouseEventsToItsChild) {
  auto root = MakeRoot();
  CMiNode* mi = Add(root.get(), new CMiNode(u"x", 0));
  // The id gives the mi something to show: the host is expected to get it as a tooltip, which
  // proves that the event went past the root to the child.
  ASSERT_TRUE(mi->SetAttributeFromText(&AttrKw::Id, u"top"));
  CRecordingHost host;
  CMouseSdEvent event(CSdEvent::kButtonDown, Ulvo::CPoint());
  event.inside = true;
  root->HandleEvent(event, &host, 0);
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"QueryTip", "ShowTip ID = top"}));
  // A root without children has nowhere to pass the event, and must ignore it without calling the
  // host.
  MakeRoot()->HandleEvent(event, &host, 0);
  EXPECT_TRUE(host.Take().empty());
}

}  // namespace
