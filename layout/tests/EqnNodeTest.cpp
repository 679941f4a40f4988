// Tests of the layout node base: box geometry, tree editing and invalidation, the layout entry
// with the wrapping of overflowing rows, undoing temporary nodes, script heights, spacing,
// stretch groups and the passing of messages to the root.

#include "layout/base/EqnNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/base/SizingInfo.h"
#include "layout/base/SpacingClass.h"
#include "layout/ink/BandProfile.h"
#include "layout/linebreak/LayoutEqnNode.h"
#include "layout/linebreak/LineBreakEqnNode.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/FractEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/RootEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "layout/tests/LayoutTestSupport.h"
#include "framework/text/String.h"

namespace {

using Ulvo::CDistanceUnit;
using Ulvo::CRect;
using Ulvo::Testing::CTestLayoutRun;
namespace RA = RenderAttr;
namespace SC = SpacingClass;

/// A leaf of a given width, ascent and descent around the origin; counts its layouts.
class CBoxNode : public CEqnNode {
 public:
  CBoxNode(int32_t width, int32_t ascent, int32_t descent) : m_width(width), m_ascent(ascent), m_descent(descent) {}
  // The box hangs from the current origin and ignores the width offered. The returned flag is this
  // leaf's own claim of overflow, which LayoutNode has to carry upward.
  bool Layout(int32_t) override {
    ++layouts;
    SetBox({originX, originY - m_ascent, originX + m_width, originY + m_descent});
    advance = m_width;
    return overflows;
  }
  bool IsStretchable() const override { return stretchable; }
  // Depth and request are packed into one number, so a test can check both at once: depth 1 with
  // request 2 is stored as 1002.
  void ApplyStretch(int32_t depth, const CSizingInfo& request) override {
    stretches.push_back(depth * 1000 + request.GetRequest());
  }
  // The parameter hides the field of the same name, so the assignment needs this->.
  void SetStretchGroup(CEqnNode* group) override { this->group = group; }

  int layouts = 0;
  bool overflows = false;
  bool stretchable = false;
  std::vector<int32_t> stretches;
  CEqnNode* group = nullptr;

 private:
  int32_t m_width, m_ascent, m_descent;
};

/// A row whose box is the union of its children's, placed side by side.
class CTestRow : public CHRowEqnNode {
 public:
  CTestRow() : CHRowEqnNode(true) {}
  // Reads each child's advance, so the children must be laid out before the row. With advances 10
  // and 6, the second child's origin goes to 10 and the row's advance becomes 16.
  bool Layout(int32_t) override {
    int32_t pen = 0;
    for (CEqnNode* child = GetFirstChild(); child != nullptr; child = child->GetNext()) {
      child->MoveTo(kOriginX, kBaseline, pen, 0);
      pen += child->advance;
    }
    SetBoxToChildren();
    // Ascent and descent are measured from the origin, so it is put back on the children's common
    // baseline once the box is known.
    SetOrigin(0, 0);
    advance = pen;
    return false;
  }
};

/// Stands in a tree in place of a node it owns, as line breaking's substitutes do.
class CTestTemporary : public CLayoutEqnNode {
 public:
  // Takes over both the node and its place in the tree. The node must already have a parent, since
  // the swap goes through it.
  explicit CTestTemporary(CEqnNode* replaced) : m_replaced(replaced) {
    replaced->GetParent()->ReplaceChild(replaced, this);
    ++alive;
  }
  // Frees the replaced node if it is still held. After RestoreOriginal the pointer is null and
  // nothing but the temporary itself goes away.
  ~CTestTemporary() override {
    delete m_replaced;
    --alive;
  }
  CEqnNode* RestoreOriginal() override {
    // The pointer is cleared before the swap so that deleting this temporary later cannot free the
    // node that is back in the tree. The temporary does not delete itself; that is left to whoever
    // called.
    CEqnNode* replaced = m_replaced;
    m_replaced = nullptr;
    GetParent()->ReplaceChild(this, replaced);
    return replaced;
  }
  // Shared by all instances, so a test that makes temporaries has to bring it back to 0 for the
  // next one to count correctly.
  static inline int alive = 0;

 private:
  CEqnNode* m_replaced;
};

TEST(GlyphTest, ReferencePointsAndMovesByThem) {
  CGlyph g(CRect{10, 20, 31, 40}, {12, 35}, 15);
  // Across, 0 to 5 select the left edge, the origin, the middle of the box, the middle of the
  // advance, the advance end and the right edge. Down, 0 to 3 select top, middle, baseline and
  // bottom. The middle of 10 and 31 is 20.5 and gives 21, while half the advance of 15 counts as 7
  // and gives 12 + 7 = 19. An unknown code gives 0.
  struct Case {
    int32_t h, v, x, y;
  } cases[] = {
      {0, 0, 10, 20}, {1, 2, 12, 35}, {2, 1, 21, 30}, {3, 3, 19, 40}, {4, 2, 27, 35}, {5, 0, 31, 20}, {9, 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h * 10 + c.v);
    EXPECT_EQ(g.GetPoint(c.h, c.v), Ulvo::CPoint(c.x, c.y));
  }
  CGlyph moved = g;
  // The named point of the glyph lands on the given position and the rest follows. The right edge
  // 31 and the top 20 go to 0, a shift of (-31, -20), which takes the origin from (12, 35) to
  // (-19, 15).
  moved.MoveTo(CGlyph::kRightEdge, CGlyph::kTopEdge, 0, 0);
  EXPECT_EQ(moved.GetBox(), CRect(-21, 0, 0, 20));
  EXPECT_EQ(moved.GetOrigin(), Ulvo::CPoint(-19, 15));
  // Here the target is a point of another glyph: the advance end of g at 12 + 15 = 27, and its
  // bottom edge at 40.
  moved.AlignTo(CGlyph::kOriginX, CGlyph::kBaseline, g, CGlyph::kAdvanceEnd, CGlyph::kBottomEdge);
  EXPECT_EQ(moved.GetOrigin(), Ulvo::CPoint(27, 40));
  // A glyph made from a bare rectangle has its origin at the bottom left corner, so the full
  // height of 7 is ascent and the advance is the width, 7 - 1 = 6.
  const CGlyph fromRect(CRect{1, 2, 7, 9});
  EXPECT_EQ(fromRect.GetOrigin(), Ulvo::CPoint(1, 9));
  EXPECT_EQ(fromRect.advance, 6);
  EXPECT_EQ(fromRect.GetAscent(), 7);
  EXPECT_EQ(fromRect.GetDescent(), 0);
}

TEST(EqnNodeTest, OffsetMovesTheWholeSubtreeAndZeroChangesNothing) {
  CEqnNode parent;
  auto* child = new CBoxNode(5, 4, 1);
  auto* grandchild = new CBoxNode(2, 2, 0);
  parent.AppendChild(child);
  child->AppendChild(grandchild);
  parent.SetBox({0, 0, 10, 10});
  child->SetBox({1, 1, 6, 6});
  grandchild->SetBox({2, 2, 4, 4});
  parent.Offset(0, 0);
  EXPECT_EQ(parent.GetBox(), CRect(0, 0, 10, 10));
  parent.Offset(3, -2);
  EXPECT_EQ(parent.GetBox(), CRect(3, -2, 13, 8));
  EXPECT_EQ(child->GetBox(), CRect(4, -1, 9, 4));
  EXPECT_EQ(grandchild->GetBox(), CRect(5, 0, 7, 2));
  // SetBox left the grandchild's origin at (0, 0), so the origin shows the bare shift. Box and
  // origin have to move together.
  EXPECT_EQ(grandchild->GetOrigin(), Ulvo::CPoint(3, -2));
}

TEST(EqnNodeTest, TheBaseAnswersOfTheOperations) {
  CEqnNode node;
  node.SetBox({4, -9, 15, 3});
  Ulvo::BandProfile outline;
  // A plain node's outline is its box as a single band, and both edges come from that box with or
  // without a profile passed in.
  node.GetBounds(CEqnNode::kRightSide, outline);
  ASSERT_EQ(outline.count, 1);
  EXPECT_EQ(outline.bands[0], CRect(4, -9, 15, 3));
  EXPECT_EQ(node.GetEdge(CEqnNode::kLeftSide, 3, &outline), 4);
  EXPECT_EQ(node.GetEdge(CEqnNode::kRightSide, 3, nullptr), 15);
  // Codes 5 and 6 both give the middle of the box: (4 + 15) / 2 is 9.5, which comes out as 10.
  EXPECT_EQ(node.GetHorizAnchor(5, 0), 10);
  EXPECT_EQ(node.GetHorizAnchor(6, 0), 10);
  EXPECT_EQ(node.GetHorizAnchor(2, 0), 0);
  EXPECT_EQ(node.GetCoreNode(0), &node);
  EXPECT_EQ(node.ScaleSpacing(13), 3);
  EXPECT_EQ(node.ScaleSpacing(-13), -3);
  EXPECT_EQ(node.GetSpacingClass(CEqnNode::kLeftSide), SC::kOrdinary);
  EXPECT_EQ(node.GetStoredCount(), 0);
  int32_t centre = 0;
  EXPECT_FALSE(node.GetLargeOpCenter(centre));
  EXPECT_FALSE(node.IsOperator(0));
  // Both attributes are set to false on purpose: these two queries ask whether the node has an
  // entry of its own, not what it holds. The centre is then the middle of the box, (-9 + 3) / 2 =
  // -3.
  node.SetBool(RA::LargeOp, false);
  node.SetBool(RA::Operator, false);
  EXPECT_TRUE(node.GetLargeOpCenter(centre)) << "any own entry counts";
  EXPECT_EQ(centre, -3);
  EXPECT_TRUE(node.IsOperator(7));
  EXPECT_FALSE(node.IsLineContainer());
  EXPECT_TRUE(CHRowEqnNode(true).IsLineContainer());
  EXPECT_TRUE(CLineBreakEqnNode().IsLineContainer());
  EXPECT_TRUE(CMainEqnNode(nullptr, false).IsLineContainer());
  // The override replaces the class that the node would report by itself until it is cleared.
  node.SetSpacingOverride(SC::kInner);
  EXPECT_EQ(node.GetEffectiveSpacingClass(CEqnNode::kRightSide), SC::kInner);
  node.ClearSpacingOverride();
  EXPECT_EQ(node.GetEffectiveSpacingClass(CEqnNode::kRightSide), SC::kOrdinary);
}

TEST(EqnNodeTest, InsertingAChildThatIsNotLaidOutInvalidatesTheAncestors) {
  CEqnNode root;
  auto* middle = new CEqnNode;
  root.AppendChild(middle);
  // The flags are set by hand, without a layout run, so that each edit below shows exactly which
  // ones it clears.
  root.SetLaidOut(true);
  middle->SetLaidOut(true);
  auto* laidOut = new CEqnNode;
  // A child that is already laid out can join without costing its ancestors their layout; the next
  // one, which is not laid out, clears the flags up to the root.
  laidOut->SetLaidOut(true);
  middle->AppendChild(laidOut);
  EXPECT_TRUE(root.IsLaidOut());
  auto* fresh = new CEqnNode;
  middle->PrependChild(fresh);
  EXPECT_FALSE(middle->IsLaidOut());
  EXPECT_FALSE(root.IsLaidOut());
  EXPECT_EQ(middle->GetFirstChild(), fresh);
  EXPECT_EQ(middle->GetChildCount(), 2u);

  root.SetLaidOut(true);
  middle->SetLaidOut(true);
  // A removed child belongs to the caller, hence the smart pointer. Removal clears the ancestors'
  // flags even though the child itself was laid out.
  std::unique_ptr<CEqnNode> removed(middle->RemoveLastChild());
  EXPECT_EQ(removed.get(), laidOut);
  EXPECT_EQ(removed->GetParent(), nullptr);
  EXPECT_FALSE(root.IsLaidOut());
  std::unique_ptr<CEqnNode> first(middle->RemoveFirstChild());
  EXPECT_EQ(first.get(), fresh);
  // Both children are gone by now, and removing from an empty list gives null.
  EXPECT_EQ(middle->RemoveFirstChild(), nullptr);

  // Invalidation stops at the stop node and at the first node that is not laid out.
  auto* a = new CEqnNode;
  auto* b = new CEqnNode;
  middle->AppendChild(a);
  a->AppendChild(b);
  for (CEqnNode* n : std::vector<CEqnNode*>{&root, middle, a, b}) n->SetLaidOut(true);
  b->InvalidateAncestors(middle);
  EXPECT_FALSE(b->IsLaidOut());
  EXPECT_FALSE(a->IsLaidOut());
  EXPECT_TRUE(middle->IsLaidOut());
  // This leaves a valid node above an invalid one. The walk from b ends at b itself, so a keeps
  // its flag although no stop node is given.
  a->SetLaidOut(true);
  b->InvalidateAncestors(nullptr);
  EXPECT_TRUE(a->IsLaidOut()) << "b was already invalid";
}

TEST(EqnNodeTest, AncestorsAndDescentsThroughRowsAndScripts) {
  CEqnNode root;
  auto* row = new CHRowEqnNode(true);
  auto* inner = new CHRowEqnNode(true);
  auto* leaf = new CEqnNode;
  auto* last = new CEqnNode;
  root.AppendChild(row);
  row->AppendChild(inner);
  row->AppendChild(last);
  inner->AppendChild(leaf);
  // Steps are counted from 1 for the parent. Zero steps, or more steps than there are ancestors,
  // give null.
  EXPECT_EQ(leaf->GetAncestor(1), inner);
  EXPECT_EQ(leaf->GetAncestor(3), &root);
  EXPECT_EQ(leaf->GetAncestor(4), nullptr);
  EXPECT_EQ(leaf->GetAncestor(0), nullptr);
  // The distance is the number of steps up, and 0 means that the node asked about is not an
  // ancestor.
  EXPECT_EQ(leaf->GetAncestorDistance(&root), 3);
  EXPECT_EQ(leaf->GetAncestorDistance(last), 0);
  // The descent goes on for as long as the child it reaches is itself a row: by first children it
  // passes through inner to leaf, by last children it stops at once, as last is no row. An empty
  // row gives null.
  EXPECT_EQ(row->DescendFirstRows(), leaf);
  EXPECT_EQ(row->DescendLastRows(), last);
  EXPECT_EQ(CHRowEqnNode(false).DescendFirstRows(), nullptr);
  auto* base = new CEqnNode;
  // The base of the outer script node is another script node, and the descent passes through both
  // to reach the real base.
  CAdornEqnNode outer(new CAdornEqnNode(base, 1), 1);
  EXPECT_EQ(outer.DescendScriptBases(), base);
}

TEST(EqnNodeTest, LayoutRunsChildrenFirstAndOnlyThoseThatNeedIt) {
  CTestLayoutRun run(120);
  CMainEqnNode root(nullptr, true);
  auto* row = new CTestRow;
  auto* a = new CBoxNode(10, 8, 2);
  auto* b = new CBoxNode(6, 5, 5);
  root.AppendChild(row);
  row->AppendChild(a);
  row->AppendChild(b);
  b->SetAlwaysDraw(true);
  EXPECT_FALSE(root.LayoutNode(100));
  EXPECT_EQ(a->layouts, 1);
  // The widths add up, 10 + 6, while ascent and descent each take the larger child value: 8 from
  // a, 5 from b.
  EXPECT_EQ(row->right - row->left, 16);
  EXPECT_EQ(row->GetAscent(), 8);
  EXPECT_EQ(row->GetDescent(), 5);
  EXPECT_TRUE(row->IsAlwaysDraw()) << "always draw spreads upward";
  EXPECT_TRUE(root.IsAlwaysDraw());
  EXPECT_EQ(a->GetDpi(), 120u);
  EXPECT_TRUE(a->IsLaidOut() && row->IsLaidOut() && root.IsLaidOut());
  // Laid-out children are not laid out again, except stretchable ones.
  b->stretchable = true;
  // The row's flag must be cleared as well as the root's, or the pass would stop at the row and
  // never reach b. The flag of b stays set, so its second layout comes from its being stretchable
  // alone.
  root.SetLaidOut(false);
  row->SetLaidOut(false);
  root.LayoutNode(100);
  EXPECT_EQ(a->layouts, 1);
  EXPECT_EQ(b->layouts, 2);
  a->SetLaidOut(false);
  // EnsureLaidOut runs the layout when the flag is clear and does nothing otherwise, so the second
  // call leaves the count at 2.
  a->EnsureLaidOut(100);
  EXPECT_EQ(a->layouts, 2);
  a->EnsureLaidOut(100);
  EXPECT_EQ(a->layouts, 2);
}

TEST(EqnNodeTest, AChildsOverflowAndAWideBoxAreOverflow) {
  CTestLayoutRun run;
  CMainEqnNode root(nullptr, true);
  auto* leaf = new CBoxNode(30, 8, 2);
  root.AppendChild(leaf);
  // A box exactly as wide as the space still fits: 30 in 30 is no overflow, 30 in 29 is.
  EXPECT_FALSE(root.LayoutNode(30));
  // Both flags are cleared before each new width, since a node that still counts as laid out would
  // not be laid out again.
  root.SetLaidOut(false);
  leaf->SetLaidOut(false);
  EXPECT_TRUE(root.LayoutNode(29));
  root.SetLaidOut(false);
  leaf->SetLaidOut(false);
  // Now the 30 pixels fit easily into 1000, so the answer can come from nothing but the leaf's own
  // report.
  leaf->overflows = true;
  EXPECT_TRUE(root.LayoutNode(1000));
  EXPECT_EQ(root.GetMessageCount(), 0u) << "a leaf is no line container: nothing is wrapped";
}

/// A line-broken row that always breaks, standing in for line breaking.
class CBreakingLineBreak : public CLineBreakEqnNode {
 public:
  // The real layout still runs, so that box and advance are set as usual; the result is then
  // replaced by true, which stands for a row that broke. The widths are kept to show how often and
  // how wide it was laid out.
  bool Layout(int32_t width) override {
    widths.push_back(width);
    CLineBreakEqnNode::Layout(width);
    return true;
  }
  std::vector<int32_t> widths;
};

/// root, then each container inside the one before, then `inner` in the last.
std::unique_ptr<CMainEqnNode> Chain(const std::vector<CEqnNode*>& containers, CEqnNode* inner) {
  auto root = std::make_unique<CMainEqnNode>(nullptr, true);
  CEqnNode* at = root.get();
  for (CEqnNode* c : containers) {
    at->AppendChild(c);
    at = c;
  }
  at->AppendChild(inner);
  return root;
}

// The row holds one box and so offers no place to break, whatever the width. It has no owner until
// it is put into a tree.
CTestRow* WideRow(int32_t width) {
  auto* row = new CTestRow;
  row->AppendChild(new CBoxNode(width, 8, 2));
  return row;
}

TEST(LineBreakInsertionTest, AnOverflowingRowIsWrappedWhereItsPlaceAllowsIt) {
  CTestLayoutRun run;
  // The lineWidth is what the inserted node is laid out at when the root gets 100: the full 100
  // directly under the root, under a fraction there, or with a table above, but 85 under a
  // fraction or radical that stands in a row. It is unused where nothing is wrapped.
  struct Case {
    const char* name;
    std::vector<CEqnNode*> containers;
    bool wrapped;
    int32_t lineWidth;
  } cases[] = {
      {"under the root", {}, true, 100},
      {"under a fraction under the root", {new CFractEqnNode}, true, 100},
      {"under a fraction in a row", {new CTestRow, new CFractEqnNode}, true, 85},
      {"under a radical in a row", {new CTestRow, new CRootEqnNode}, true, 85},
      {"in a table cell's place", {new CTestRow, new CTableEqnNode}, true, 100},
      {"under a fraction in a table", {new CTableEqnNode, new CFractEqnNode}, true, 100},
      {"in another row", {new CTestRow}, false, 0},
      {"in a line-broken row", {new CLineBreakEqnNode}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The containers are created once, with the table of cases, and go into this case's tree, so a
    // case can be run just once.
    CTestRow* row = WideRow(150);
    const std::unique_ptr<CMainEqnNode> root = Chain(c.containers, row);
    EXPECT_TRUE(root->LayoutNode(100)) << "the row did not break into lines";
    // The node that held the row before layout. If the row has another parent afterwards,
    // something was inserted between the two.
    CEqnNode* place = c.containers.empty() ? root.get() : c.containers.back();
    ASSERT_EQ(row->GetParent() != place, c.wrapped);
    if (c.wrapped) {
      auto* lineBreak = dynamic_cast<CLineBreakEqnNode*>(row->GetParent());
      ASSERT_NE(lineBreak, nullptr);
      EXPECT_EQ(lineBreak->GetFirstChild(), row);
      EXPECT_EQ(lineBreak->GetLayoutWidth(), c.lineWidth);
      // The inserted node takes the size of its single line, so nothing around the row moves.
      EXPECT_EQ(lineBreak->GetBox(), row->GetBox());
      EXPECT_EQ(lineBreak->GetParent(), place);
      EXPECT_TRUE(lineBreak->IsLaidOut() && row->IsLaidOut());
    }
    EXPECT_EQ(root->GetMessageCount(), 0u) << "a row on one line posts nothing";
  }
}

TEST(LineBreakInsertionTest, AScriptsBaseCanBeWrappedAndItsOtherChildrenCannot) {
  CTestLayoutRun run;
  // Base and script are equally wide and both overflow, so their place in the script node is all
  // that can decide which one is wrapped.
  CTestRow* base = WideRow(150);
  CTestRow* script = WideRow(150);
  auto* adorn = new CAdornEqnNode(base, 1);
  adorn->AppendChild(script);
  const std::unique_ptr<CMainEqnNode> root = Chain({new CTestRow}, adorn);
  root->LayoutNode(100);
  auto* lineBreak = dynamic_cast<CLineBreakEqnNode*>(base->GetParent());
  ASSERT_NE(lineBreak, nullptr);
  EXPECT_EQ(lineBreak->GetLayoutWidth(), 85);
  EXPECT_EQ(script->GetParent(), adorn);
}

TEST(LineBreakInsertionTest, ABreakInsideAFractionScriptBaseOrRadicalIsReported) {
  CTestLayoutRun run;
  // The script node is made without a base, so the row that Chain appends takes the base's place.
  // Code 0 means that no message is expected, as under a plain node.
  struct Case {
    CEqnNode* container;
    int32_t code;
  } cases[] = {
      {new CFractEqnNode, 4099},
      {new CAdornEqnNode(nullptr, 1), 4100},
      {new CRootEqnNode, 4101},
      {new CEqnNode, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto* lineBreak = new CBreakingLineBreak;
    // The line-broken row is put in by hand, so no insertion takes place and what is reported
    // comes from the break alone.
    lineBreak->AppendChild(WideRow(150));
    const std::unique_ptr<CMainEqnNode> root = Chain({new CTestRow, c.container}, lineBreak);
    // A line-broken row that broke no longer overflows unless its grandparent is a script.
    EXPECT_FALSE(lineBreak->LayoutNode(100));
    // Laid out once, at the width of its place: a first layout at the full width would be
    // thrown away and post the lines' messages twice.
    EXPECT_EQ(lineBreak->widths, (std::vector<int32_t>{85}));
    ASSERT_EQ(root->GetMessageCount(), c.code ? 1u : 0u);
    if (c.code != 0) {
      EXPECT_EQ(root->GetMessageCode(0), c.code);
    }
  }
}

TEST(EqnNodeTest, ResetPutsBackWhatTemporaryNodesReplacedAndFreesTheChains) {
  CEqnNode root;
  auto* first = new CBoxNode(1, 1, 0);
  auto* second = new CBoxNode(2, 1, 0);
  auto* grandchild = new CBoxNode(3, 1, 0);
  root.AppendChild(first);
  root.AppendChild(second);
  second->AppendChild(grandchild);
  for (CEqnNode* n : std::vector<CEqnNode*>{first, second, grandchild}) n->SetLaidOut(true);
  // The constructor puts the temporary into the tree, which then holds it, so the bare new loses
  // nothing.
  new CTestTemporary(first);
  // The inner temporary is built first and replaces second; the outer one then replaces the inner.
  // Undoing this takes two steps, and the temporary in the middle has to be freed on the way.
  new CTestTemporary(new CTestTemporary(second));  // a chain of two
  EXPECT_EQ(CTestTemporary::alive, 3);
  EXPECT_NE(dynamic_cast<CTestTemporary*>(root.GetFirstChild()), nullptr);
  root.ResetSubtreeLayout();
  EXPECT_EQ(CTestTemporary::alive, 0) << "inner temporaries are freed too";
  EXPECT_EQ(root.GetFirstChild(), first);
  EXPECT_EQ(root.GetLastChild(), second);
  EXPECT_EQ(second->GetFirstChild(), grandchild);
  // The flags must be cleared below the restored nodes too, so the grandchild is checked along
  // with them.
  EXPECT_FALSE(first->IsLaidOut() || second->IsLaidOut() || grandchild->IsLaidOut());
}

TEST(EqnNodeTest, AScriptStandsAtItsShiftOrItsDropInsideTheBox) {
  CTestLayoutRun run;
  CMainEqnNode root(nullptr, false);
  Ulvo::Testing::SetFontSizePx(root, 20);
  auto* node = new CEqnNode;
  root.AppendChild(node);
  node->SetBox({0, -16, 10, 6});
  // With the origin on 0, the box from -16 to 6 gives the ascent and descent used below.
  node->SetOrigin(0, 0);
  // Ascent 16, descent 6: a subscript at least its drop below the bottom, a superscript at
  // least its drop below the top.
  struct Case {
    // Kinds 0 and 3 give the larger of the shift and descent + drop: 5 against 6 + 2 gives 8, 10
    // against 8 gives 10. Kinds 1 and 4 go upward, so the larger of the shift and ascent - drop is
    // negated: 5 against 16 - 4 gives -12. Other kinds give 0.
    int32_t kind, shift, drop, y;
  } cases[] = {
      {0, 5, 2, 8}, {3, 10, 2, 10}, {1, 5, 4, -12}, {4, 14, 4, -14}, {2, 5, 2, 0}, {7, 5, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.shift);
    EXPECT_EQ(node->GetAlignOffset(c.kind, c.shift, c.drop), c.y);
  }
  // The larger of the first two numbers wins here: 8 over 2, then 9 over 8.
  EXPECT_EQ(node->AdjustScriptOffset(2, 8, 4), 8);
  EXPECT_EQ(node->AdjustScriptOffset(9, 8, 0), 9);
  node->SetBool(RA::Operator, true);
  // With both attributes set, the same kind of call returns its first number unchanged, 1 rather
  // than 8.
  root.SetBool(RA::ScriptsAtSameHeight, true);
  EXPECT_EQ(node->AdjustScriptOffset(1, 8, 0), 1) << "operators keep the shift";
}

TEST(EqnNodeTest, SpacingBetweenClassesAtATwelvePixelFont) {
  CTestLayoutRun run;
  CMainEqnNode root(nullptr, false);
  Ulvo::Testing::SetFontSizePx(root, 12);
  // The spaces are shares of the font size rounded to whole pixels: 22 % of 12 is 2.64 and 28 % is
  // 3.36, so both give 3. The order of the two classes matters, and so does the script flag, which
  // may shrink a space or remove it.
  struct Case {
    int32_t left, right;
    bool script;
    int32_t pixels;
  } cases[] = {
      {SC::kBinary, SC::kDigit, false, 3},  // MediumSpace, 22 % of 12
      {SC::kDigit, SC::kBinary, true, 1},   // VeryVeryThinSpace
      {SC::kSpace, SC::kDigit, false, 0},
      {SC::kDigit, SC::kSpace, false, 0},
      {SC::kNone, SC::kFunction, false, 0},
      {SC::kDigit, SC::kFunction, false, 2},  // ThinSpace
      {SC::kRelation, SC::kDigit, false, 3},  // ThickSpace, 28 % of 12
      {SC::kOpening, SC::kDigit, false, 0},
      {SC::kInner, SC::kClosing, false, 0},
      {SC::kInner, SC::kFunction, true, 2},
      {SC::kPunctuation, SC::kBinary, true, 0},
      {SC::kFunction, SC::kRelation, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.right << (c.script ? " in scripts" : ""));
    EXPECT_EQ(root.GetSpaceBetween(c.left, c.right, c.script), c.pixels);
  }
}

TEST(EqnNodeTest, StretchRequestsAndGroupsReachTheWholeSubtree) {
  CEqnNode top;
  auto* a = new CBoxNode(1, 1, 0);
  auto* b = new CBoxNode(1, 1, 0);
  top.AppendChild(a);
  a->AppendChild(b);
  CSizingInfo request(CGlyph(CRect{0, 0, 5, 5}), 2);
  // The depth starts at 0 on the top node and grows by one per level, so a records 1 * 1000 + 2
  // and b records 2 * 1000 + 2. The single entry in each list also shows that no node is asked
  // twice.
  top.ApplyStretchToSubtree(0, request);
  EXPECT_EQ(a->stretches, std::vector<int32_t>{1002});
  EXPECT_EQ(b->stretches, std::vector<int32_t>{2002});
  top.SetStretchGroupOfSubtree(&top);
  EXPECT_EQ(a->group, &top);
  EXPECT_EQ(b->group, &top);
}

TEST(SizingInfoTest, TheAxisOfARequest) {
  CTestLayoutRun run;
  CMainEqnNode root(nullptr, false);
  Ulvo::Testing::SetFontSizePx(root, 40);
  const CGlyph box(CRect{0, -30, 10, 10});
  // A plain request has its axis at 0 and an inside one returns the number it was built with. An
  // outside one is given a node to work from, which is why the root gets a font size first.
  EXPECT_EQ(CSizingInfo(box, 2).GetAxisPos(4), 0);
  EXPECT_EQ(CInsideSizingInfo(box, 3, 17).GetAxisPos(4), 17);
  const COutsideSizingInfo outside(box, 2, root);
  EXPECT_EQ(outside.GetAxisPos(0), 11) << "(12 + 10) / 2";
  EXPECT_EQ(outside.GetAxisPos(3), 12);
  EXPECT_EQ(outside.GetFlag(), CSizingInfo::kOutside);
  EXPECT_EQ(outside.GetBox(), box.GetBox());
}

TEST(EqnNodeTest, MessagesGoToTheRootAndAreDroppedOutsideATree) {
  CMainEqnNode root(nullptr, true);
  auto* middle = new CEqnNode;
  auto* leaf = new CEqnNode;
  root.AppendChild(middle);
  middle->AppendChild(leaf);
  // The text is handed over with the call. It may be null, and then only the code is kept; codes
  // may be negative.
  leaf->ReportMessage(4100, std::make_unique<Ulvo::CWString>(u"deep"));
  middle->ReportMessage(-4608, nullptr);
  ASSERT_EQ(root.GetMessageCount(), 2u);
  EXPECT_EQ(root.GetMessageCode(0), 4100);
  EXPECT_EQ(std::u16string(root.GetMessageText(0)->c_str()), u"deep");
  EXPECT_EQ(root.GetMessageText(1), nullptr);
  // The switch belongs to the root but can be thrown from any node below it. The return value is
  // the state before the call, so this gives true and the call that turns it on again gives false.
  EXPECT_TRUE(leaf->SetMessageCollection(false));
  EXPECT_FALSE(root.IsCollectingMessages());
  leaf->ReportMessage(1, std::make_unique<Ulvo::CWString>(u"dropped"));
  EXPECT_EQ(root.GetMessageCount(), 2u);
  EXPECT_FALSE(leaf->SetMessageCollection(true));
  // A lone node has no root: the text is freed (the sanitizer build would see a leak).
  CEqnNode lone;
  lone.ReportMessage(7, std::make_unique<Ulvo::CWString>(u"nowhere"));
  // Without a root there is no state to report, and the answer is false.
  EXPECT_FALSE(lone.SetMessageCollection(true));
}

}  // namespace
