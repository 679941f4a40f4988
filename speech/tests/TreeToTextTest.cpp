// Tests of the speech text of a tree: the blank after each string and concat, what concat
// joins, and that structure nodes only pass their children's words on.

#include "speech/output/TreeToText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrTreeNode.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::Test::U8;

CAttrTreeNode* Node(const char16_t* name, std::initializer_list<CAttrTreeNode*> children = {}) {
  auto* node = new CAttrTreeNode(name);
  for (CAttrTreeNode* child : children) node->InsertChild(child);
  return node;
}

CAttrTreeNode* Str(const char16_t* text) {
  CAttrTreeNode* node = Node(u"string");
  node->SetStringAttribute(u"text", text);
  return node;
}

struct TextCase {
  const char* what;
  std::function<CAttrTreeNode*()> tree;
  const char* text;
};

TEST(TreeToTextTest, LeavesAndConcatsGiveTheirWordsWithOneBlank) {
  const TextCase cases[] = {
      {"three strings under structure", [] { return Node(u"Pass 4", {Str(u"a"), Node(u"row", {Str(u"b")}), Str(u"c")}); },
       "a b c "},
      {"concat joins", [] { return Node(u"top", {Node(u"concat", {Str(u"x"), Str(u"2")})}); }, "x2 "},
      {"empty concat", [] { return Node(u"concat"); }, " "},
      {"string without text", [] { return Node(u"top", {Node(u"string")}); }, ""},
      {"string with children is structure",
       [] {
         CAttrTreeNode* outer = Str(u"ignored");
         outer->InsertChild(Str(u"inner"));
         return outer;
       },
       "inner "},
      {"no string at all", [] { return Node(u"top", {Node(u"char"), Node(u"row", {Node(u"x")})}); }, ""},
      {"concat skips structure children",
       [] { return Node(u"concat", {Str(u"a"), Node(u"row", {Str(u"lost")}), Node(u"string"), Str(u"b")}); }, "ab "},
      {"names are exact", [] { return Node(u"top", {Node(u"Concat", {Str(u"a"), Str(u"b")})}); }, "a b "},
      {"texts keep their own blanks", [] { return Node(u"top", {Str(u" a "), Str(u"")}); }, " a   "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CAttrTreeNode> tree(c.tree());
    EXPECT_EQ(U8(TreeToText(tree.get())), c.text);
  }
  EXPECT_EQ(U8(TreeToText(nullptr)), "");
}

TEST(TreeToTextTest, DeepTreesNeedNoRecursion) {
  std::unique_ptr<CAttrTreeNode> root(Node(u"top"));
  CAttrTreeNode* at = root.get();
  for (int i = 0; i < 100000; ++i) {
    CAttrTreeNode* child = Node(u"row");
    at->InsertChild(child);
    at = child;
  }
  at->InsertChild(Str(u"deep"));
  EXPECT_EQ(U8(TreeToText(root.get())), "deep ");
}

}  // namespace
