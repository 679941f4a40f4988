// Tests of the intrusive tree links: editing, ownership, child positions, the visitor walk and
// the count of constructed nodes.

#include "mathml/tree/TreeNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the intrusive tree through a node that carries a name and, when given a list, writes
// that name to it on destruction. The tests build small trees under a root on the stack, edit
// them, and compare the child names joined into one string. Parents own the nodes inserted under
// them, so a node that a test takes out goes into a unique_ptr or under another parent.
class CNode : public TTreeNode<CNode> {
 public:
  explicit CNode(std::string name_, std::vector<std::string>* deaths_ = nullptr) : name(std::move(name_)), deaths(deaths_) {}
  ~CNode() override {
    if (deaths) deaths->push_back(name);
  }
  std::string name;
  std::vector<std::string>* deaths;
};

// Walks the children once by next links and once by previous links, so one string comparison
// checks both chains. Equal walks give "abc"; a broken previous link shows as two texts split by
// "|".
std::string Children(const CNode& node) {
  std::string text;
  for (const CNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) text += c->name;
  std::string backwards;
  for (const CNode* c = node.GetLastChild(); c != nullptr; c = c->GetPrevious()) backwards.insert(0, c->name);
  return text == backwards ? text : text + "|" + backwards;
}

TEST(TreeNodeTest, InsertingMovesAChildFromWhereverItStood) {
  CNode root("r"), other("o");
  CNode* a = root.InsertBefore(new CNode("a"), nullptr);
  CNode* c = root.InsertBefore(new CNode("c"), nullptr);
  root.InsertBefore(new CNode("b"), c);
  root.InsertBefore(new CNode("0"), a);
  EXPECT_EQ(Children(root), "0abc");
  other.InsertBefore(a, nullptr);
  EXPECT_EQ(Children(root), "0bc");
  EXPECT_EQ(a->GetParent(), &other);
  // From "0bc", c is unlinked from the end and put before 0, giving "c0b"; the next call names c
  // as its own reference and must leave that order alone.
  root.InsertBefore(c, root.GetFirstChild());
  EXPECT_EQ(Children(root), "c0b");
  root.InsertBefore(c, c);
  EXPECT_EQ(Children(root), "c0b");
  EXPECT_EQ(root.GetFirstChild()->GetChildIndex(), 0u);
  EXPECT_EQ(root.GetLastChild()->GetChildIndex(), 2u);
  EXPECT_EQ(root.GetChildIndex(), 0u);
}

TEST(TreeNodeTest, RemovingReplacingAndDetachingUnlinkWithoutDeleting) {
  CNode root("r");
  CNode* a = root.InsertBefore(new CNode("a"), nullptr);
  CNode* b = root.InsertBefore(new CNode("b"), nullptr);
  CNode* c = root.InsertBefore(new CNode("c"), nullptr);
  // A removed node belongs to the caller, so the unique_ptr takes it. Below, release() hands b
  // back to the tree in a's place, and a becomes the caller's to delete.
  std::unique_ptr<CNode> removed(root.RemoveChild(b));
  EXPECT_EQ(Children(root), "ac");
  EXPECT_EQ(removed->GetParent(), nullptr);
  EXPECT_EQ(removed->GetNext(), nullptr);
  EXPECT_EQ(removed->GetPrevious(), nullptr);
  std::unique_ptr<CNode> old(root.ReplaceChild(a, removed.release()));
  EXPECT_EQ(Children(root), "bc");
  EXPECT_EQ(old.get(), a);
  EXPECT_EQ(old->GetParent(), nullptr);
  std::unique_ptr<CNode> last(c->Detach());
  EXPECT_EQ(Children(root), "b");
  EXPECT_EQ(last->Detach(), last.get()) << "detaching a lone node changes nothing";
}

TEST(TreeNodeTest, DestroyingANodeDetachesItAndDeletesItsSubtree) {
  // Declared before root so that it outlives it: root and its remaining child still write their
  // names here at the end of the test.
  std::vector<std::string> deaths;
  CNode root("r", &deaths);
  CNode* a = root.InsertBefore(new CNode("a", &deaths), nullptr);
  a->InsertBefore(new CNode("a1", &deaths), nullptr);
  a->InsertBefore(new CNode("a2", &deaths), nullptr);
  root.InsertBefore(new CNode("b", &deaths), nullptr);
  delete a;
  EXPECT_EQ(Children(root), "b");
  // The parent's name comes first because the CNode destructor body runs before the base
  // destructor, which deletes the children in order.
  EXPECT_EQ(deaths, (std::vector<std::string>{"a", "a1", "a2"}));
}

class CNamesVisitor : public TTreeNode<CNode>::CVisitor {
 public:
  bool VisitEnter(CNode* node) override {
    text += "<" + node->name;
    // Refusing a node skips its children and its VisitLeave, so the expected text has "<skip" with
    // neither "hidden" nor a closing "skip>".
    return node->name != "skip";
  }
  bool VisitLeave(CNode* node) override {
    text += node->name + ">";
    return false;
  }
  std::string text;
};

TEST(TreeNodeTest, TheWalkVisitsDepthFirstAndSkipsWhatTheVisitorRefuses) {
  CNode root("r");
  CNode* a = root.InsertBefore(new CNode("a"), nullptr);
  a->InsertBefore(new CNode("a1"), nullptr);
  CNode* skip = root.InsertBefore(new CNode("skip"), nullptr);
  skip->InsertBefore(new CNode("hidden"), nullptr);
  root.InsertBefore(new CNode("c"), nullptr);
  CNamesVisitor visitor;
  EXPECT_EQ(root.Accept(visitor), nullptr);
  EXPECT_EQ(visitor.text, "<r<a<a1a1>a><skip<cc>r>");
  EXPECT_EQ(a->Accept(visitor), skip) << "the answer is the next sibling";
}

TEST(TreeNodeTest, ConstructionCountsNodesOfTheKindAndClonesAreNone) {
  // The count is static and other tests add to it, so only the difference is checked. The copy
  // constructor counts as a construction too, hence 2.
  const uint32_t before = TTreeNode<CNode>::GetConstructedCount();
  CNode a("a");
  CNode b(a);
  EXPECT_EQ(TTreeNode<CNode>::GetConstructedCount() - before, 2u);
  EXPECT_EQ(b.GetParent(), nullptr);
  EXPECT_EQ(a.Clone(), nullptr);
}

}  // namespace
