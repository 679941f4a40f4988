// rules/tests/ExtensionDataTest.cpp: extension data of rule trees: the name=value text, the
// "#Root" holder, links from "class" attributes and copies between trees.

#include "rules/tree/RuleEngineTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/tests/ExprBuilders.h"
#include "rules/tests/ProgramTestSupport.h"

namespace Ulvo {
namespace {

using namespace Test;

// Takes a tree through attaching, finding, linking and copying extension data. SetExtensionData
// turns a text of items into a node beside the top node; later calls find such nodes by range
// number or namespace, link children to them, or copy them to another tree. Attaching has to come
// first, since the lookups and links work on the nodes it makes. Results are read back as the
// tree's shape and the nodes' attributes.
TEST(ExtensionDataTest, TheTextBecomesAnExtensionNodeUnderRoot) {
  CRuleEngineTree tree(BuildTree("math(mi)"));
  CAttrTreeNode* math = tree.GetRoot();
  // A leading "#" is stored as "_", so "#range=2" is read back as "_range" with the number 2;
  // "label" keeps its name and its inner space.
  ASSERT_TRUE(tree.SetExtensionData(u"#ns=urn:x;#range=2;label=ab c"));
  EXPECT_EQ(Shape(tree.GetRoot()), "#Root(math(mi), #ExtensionData)");
  EXPECT_EQ(tree.GetTopNode(), math);
  // Index 0 is the first extension node, not math, though math stands before it under "#Root".
  CAttrTreeNode* extension = tree.GetRoot()->GetTopLevelNode(0);
  EXPECT_EQ(ValueOfAttribute(*extension, u"_ns"), "\"urn:x\"");
  EXPECT_EQ(ValueOfAttribute(*extension, u"_range"), "2");
  EXPECT_EQ(ValueOfAttribute(*extension, u"label"), "\"ab c\"");
  // A second attachment goes beside the first, without a second wrap.
  ASSERT_TRUE(tree.SetExtensionData(u"  #ns=urn:y"));
  EXPECT_EQ(Shape(tree.GetRoot()), "#Root(math(mi), #ExtensionData, #ExtensionData)");
}

TEST(ExtensionDataTest, ItemsAndTheirValues) {
  struct {
    const char16_t* text;
    bool attached;
    const char16_t* name;
    const char* value;
  } cases[] = {
      {u"#ns=u;_n=", true, u"_n", "0"},
      {u"#ns=u;n=", true, u"n", ""},
      {u"#ns=u;n=007", true, u"n", "007"},
      {u"#ns=u;_n=007", true, u"_n", "7"},
      {u"#ns=u;_n=7a", true, u"_n", "7a"},
      {u"#ns=u;a_b=x=y", true, u"a_b", "x=y"},
      {u"#ns=u;la bel=x", false, nullptr, nullptr},
      {u"#ns=u;label", true, u"label", ""},
      {u"#ns=u;x;y=1", false, nullptr, nullptr},
      {u"label=x", false, nullptr, nullptr},
      {u"#ns=u;#start=1", false, nullptr, nullptr},
      {u"#ns=u;#start=1;#end=2", true, u"_end", "2"},
      {u"#ns=u;l\u00E9=1", false, nullptr, nullptr},
  };
  // Each text is split at ";" and each item at its first "=", so "a_b=x=y" gives the value "x=y".
  // An item without "=" passes only at the end, and "#start" needs "#end" beside it. A name
  // starting with "_" takes digits as a number: "_n=007" reads back as "7", "n=007" as "007".
  for (auto& c : cases) {
    SCOPED_TRACE(U8(c.text));
    CRuleEngineTree tree(new CAttrTreeNode(u"math"));
    EXPECT_EQ(tree.SetExtensionData(c.text), c.attached);
    if (!c.attached) {
      // A rejected text must leave the root as it was, without a "#Root" around it.
      EXPECT_EQ(U8(tree.GetRoot()->GetName()), "math");
      continue;
    }
    // The stored text: numbers are stored in decimal, strings as they are.
    CWString stored;
    EXPECT_TRUE(tree.GetRoot()->GetTopLevelNode(0)->GetStringAttribute(c.name, stored));
    EXPECT_EQ(U8(stored), c.value);
  }
  CAttrTreeNode borrowed(u"math");
  CRuleEngineTree notOwned(&borrowed, false);
  // A tree that does not own its root refuses the data, even though this text is accepted
  // elsewhere.
  EXPECT_FALSE(notOwned.SetExtensionData(u"#ns=u"));
}

TEST(ExtensionDataTest, ClassesLinkChildrenToExtensionNodes) {
  CRuleEngineTree tree(BuildTree("math(mi, mo, mn, ms)"));
  ASSERT_TRUE(tree.SetExtensionData(u"#ns=u;#range=12"));
  CAttrTreeNode* top = tree.GetTopNode();
  top->GetChild(0)->SetStringAttribute(u"class", u"mi _ext_12 other");
  top->GetChild(1)->SetStringAttribute(u"class", u"_ext_x _ext_12");
  top->GetChild(2)->SetStringAttribute(u"class", u"_ext_13");
  // The result is false because the third child asks for range 13, which no node has; the first
  // child is linked all the same.
  EXPECT_FALSE(tree.ResolveExtensionReferences());
  CAttrTreeNode* extension = tree.FindRangeNode(12);
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(ValueOfAttribute(*top->GetChild(0), u"_range12"), "(node #" + Serial(extension) + ")");
  // Only the first "_ext_" counts; a class without digits after it links nothing.
  EXPECT_EQ(top->GetChild(1)->GetAttributeCount(), 1);
  EXPECT_EQ(ValueOfAttribute(*top->GetChild(2), u"_range13"), "(absent)");
  top->GetChild(2)->DeleteAttribute(u"class");
  // With that class gone the call succeeds, so "_ext_x" on the second child is not counted as a
  // failed link.
  EXPECT_TRUE(tree.ResolveExtensionReferences());
  EXPECT_FALSE(tree.LinkRange(top->GetChild(3), 99));
}

TEST(ExtensionDataTest, CopiesGoToTheOtherTreeAsNewNodes) {
  CRuleEngineTree source(BuildTree("math"));
  ASSERT_TRUE(source.SetExtensionData(u"#ns=u;#range=1"));
  ASSERT_TRUE(source.SetExtensionData(u"#ns=v"));
  CRuleEngineTree target(new CAttrTreeNode(u"out"));
  EXPECT_TRUE(target.CopyExtensionData(source));
  EXPECT_EQ(Shape(target.GetRoot()), "#Root(out, #ExtensionData, #ExtensionData)");
  EXPECT_NE(target.FindRangeNode(1), source.FindRangeNode(1));
  EXPECT_EQ(CRuleEngineTree::FindNamespaceNode(target.GetRoot(), u"v"), target.GetRoot()->GetTopLevelNode(1));
  // The node of "u" carries a "_range" and is not found by namespace; the node of "v" has none and
  // is found.
  EXPECT_EQ(CRuleEngineTree::FindNamespaceNode(target.GetRoot(), u"u"), nullptr);
  CRuleEngineTree empty(BuildTree("math"));
  EXPECT_FALSE(target.CopyExtensionData(empty));
}

}  // namespace
}  // namespace Ulvo
