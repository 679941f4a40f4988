// Tests of the speech text of a tree: the blank after each string and concat, never two in a
// row, what concat joins, that structure nodes only pass their children's words on, and markup
// written as it is among words escaped for it.

#include "speech/output/TreeToText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/AttrTreeNode.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::Test::U8;

// Builds small trees by hand and compares the text TreeToText makes of them with the exact words
// and blanks expected. The helpers return bare pointers to new nodes, which are passed up into
// their parents, and each test keeps the root in a unique_ptr. Most cases stand in tables of a
// label, a function that builds the tree and the expected text, with the label traced on failure.
// The first table covers words and blanks, the second markup and escaping, and the last test
// covers depth.
CAttrTreeNode* Node(const char16_t* name, std::initializer_list<CAttrTreeNode*> children = {}) {
  auto* node = new CAttrTreeNode(name);
  for (CAttrTreeNode* child : children) node->InsertChild(child);
  return node;
}

// Sets the text attribute even when the text is empty, unlike Node(u"string"), which has no such
// attribute; the cases use both forms.
CAttrTreeNode* Str(const char16_t* text) {
  CAttrTreeNode* node = Node(u"string");
  node->SetStringAttribute(u"text", text);
  return node;
}

CAttrTreeNode* Markup(const char16_t* text) {
  CAttrTreeNode* node = Node(u"markup");
  node->SetStringAttribute(u"text", text);
  return node;
}

// The escape sits on a structure node, which has no words of its own, and governs the words below
// it until a nested node names another.
CAttrTreeNode* Escaped(const char16_t* escape, std::initializer_list<CAttrTreeNode*> children) {
  CAttrTreeNode* node = Node(u"speech", children);
  node->SetStringAttribute(u"escape", escape);
  return node;
}

struct TextCase {
  const char* what;
  // A function rather than a node, so a tree exists only while its case runs and the table itself
  // owns nothing. The caller takes over the returned root.
  std::function<CAttrTreeNode*()> tree;
  const char* text;
};

TEST(TreeToTextTest, LeavesAndConcatsGiveTheirWordsWithOneBlank) {
  // Blanks are counted in the output, not per node. For " a ", "" and "b" the leading blank is
  // dropped, the blank ending the first text also serves as the one after the word, and the empty
  // text adds none, which leaves "a b ". A concat takes only the words directly in it, so "lost",
  // one level further down in a row, is not spoken.
  const TextCase cases[] = {
      {"three strings under structure", [] { return Node(u"Pass 4", {Str(u"a"), Node(u"row", {Str(u"b")}), Str(u"c")}); },
       "a b c "},
      {"concat joins", [] { return Node(u"top", {Node(u"concat", {Str(u"x"), Str(u"2")})}); }, "x2 "},
      {"empty concat", [] { return Node(u"top", {Str(u"a"), Node(u"concat"), Str(u"b")}); }, "a b "},
      {"string without text", [] { return Node(u"top", {Node(u"string")}); }, ""},
      {"string with children is structure",
       [] {
         // A string node that has a child is treated as structure, so its own text must not appear
         // in the result.
         CAttrTreeNode* outer = Str(u"ignored");
         outer->InsertChild(Str(u"inner"));
         return outer;
       },
       "inner "},
      {"no string at all", [] { return Node(u"top", {Node(u"char"), Node(u"row", {Node(u"x")})}); }, ""},
      {"concat skips structure children",
       [] { return Node(u"concat", {Str(u"a"), Node(u"row", {Str(u"lost")}), Node(u"string"), Str(u"b")}); }, "ab "},
      {"names are exact", [] { return Node(u"top", {Node(u"Concat", {Str(u"a"), Str(u"b")})}); }, "a b "},
      // A text's own blanks meet the blank after each word: the string holds one.
      {"a text's blanks and the blank after it",
       [] { return Node(u"top", {Str(u" a "), Str(u""), Str(u"b")}); }, "a b "},
      {"blanks inside a text", [] { return Node(u"top", {Str(u"a  b"), Str(u" c")}); }, "a b c "},
      {"a concat's blanks",
       [] { return Node(u"top", {Str(u"x"), Node(u"concat", {Str(u" if "), Str(u" ")}), Str(u"y")}); }, "x if y "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CAttrTreeNode> tree(c.tree());
    EXPECT_EQ(U8(TreeToText(tree.get())), c.text);
  }
  // A null tree is allowed and gives empty text.
  EXPECT_EQ(U8(TreeToText(nullptr)), "");
}

TEST(TreeToTextTest, MarkupIsWrittenAsItIsAndTheWordsAroundItEscaped) {
  // Markup neither adds a blank nor hides the one before it: after "a " and <b/>, the leading
  // blank of " c" is still dropped, giving "a <b/>c ". When a nested sapi4 node ends, xml applies
  // again, so the final "<" comes out as &lt;.
  const TextCase cases[] = {
      {"markup takes no blank", [] { return Node(u"top", {Markup(u"<b/>"), Str(u"a"), Markup(u"\\p\\")}); },
       "<b/>a \\p\\"},
      {"concat joins markup", [] { return Node(u"concat", {Markup(u"<x>"), Str(u"a"), Markup(u"</x>")}); },
       "<x>a</x> "},
      {"markup without text", [] { return Node(u"top", {Node(u"markup"), Str(u"a")}); }, "a "},
      {"markup between blanks", [] { return Node(u"top", {Str(u"a "), Markup(u"<b/>"), Str(u" c")}); }, "a <b/>c "},
      {"escaped words between blanks", [] { return Escaped(u"xml", {Str(u"a "), Str(u" & ")}); }, "a &amp; "},
      {"xml escapes the words, not the markup",
       [] { return Escaped(u"xml", {Markup(u"<s>"), Node(u"row", {Str(u"a<b & \"c\" 'd' >")}), Markup(u"</s>")}); },
       "<s>a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt; </s>"},
      {"xml escapes in a concat", [] { return Escaped(u"xml", {Node(u"concat", {Str(u"<"), Markup(u"<m/>")})}); },
       "&lt;<m/> "},
      {"xml leaves out what it cannot carry", [] { return Escaped(u"xml", {Str(u"a\x01\tb\xFFFF")}); }, "a\tb "},
      {"sapi4 doubles a backslash", [] { return Escaped(u"sapi4", {Str(u"a\\b<&"), Markup(u"\\pau=1\\")}); },
       "a\\\\b<& \\pau=1\\"},
      {"another escape name escapes nothing", [] { return Escaped(u"html", {Str(u"<&")}); }, "<& "},
      {"a nested escape wins",
       [] { return Escaped(u"xml", {Escaped(u"sapi4", {Str(u"\\<")}), Str(u"<")}); }, "\\\\< &lt; "},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CAttrTreeNode> tree(c.tree());
    EXPECT_EQ(U8(TreeToText(tree.get())), c.text);
  }
}

TEST(TreeToTextTest, DeepTreesNeedNoRecursion) {
  std::unique_ptr<CAttrTreeNode> root(Node(u"top"));
  CAttrTreeNode* at = root.get();
  // With one stack frame per level a walk this deep could exhaust the stack. The chain is
  // lengthened at its tip, so building it needs no recursion either.
  for (int i = 0; i < 100000; ++i) {
    CAttrTreeNode* child = Node(u"row");
    at->InsertChild(child);
    at = child;
  }
  at->InsertChild(Str(u"deep"));
  // The rows add neither words nor blanks, so only the leaf's word and its one blank remain.
  EXPECT_EQ(U8(TreeToText(root.get())), "deep ");
}

}  // namespace
