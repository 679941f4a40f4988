// Tests of the speech input tree: extension data taken from placeholder markers.

#include "speech/input/SpeechInputTree.h"

#include <gtest/gtest.h>

#include "speech/tests/SpeechTestSupport.h"

#include "rules/tests/ProgramTestSupport.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::Test::FlatTree;
using Ulvo::Test::Shape;

// Builds flat token trees, puts ext_data texts on chosen tokens and checks what ApplyExtensionData
// makes of them. Its result tells whether the tree gained extension data, and the printed shape
// shows the node added beside the old root.
TEST(SpeechInputTreeTest, PlaceholderTextsBecomeExtensionData) {
  auto tree = FlatTree("b_mi:class=a_ext_1 char:120 e_mi b_placeholder e_placeholder b_placeholder e_placeholder");
  CAttrTreeNode* top = tree->GetTopNode();
  // Children 3 and 5 are the two opening placeholder markers; 0 to 2 belong to the identifier.
  top->GetChild(3)->SetStringAttribute(u"ext_data", u"#ns=urn:x;#range=1;label=first");
  top->GetChild(5)->SetStringAttribute(u"ext_data", u"not pairs here");
  EXPECT_TRUE(ApplyExtensionData(*tree));
  EXPECT_EQ(Shape(tree->GetRoot()),
            "#Root(root(b_mi, char, e_mi, b_placeholder, e_placeholder, b_placeholder, e_placeholder), #ExtensionData)");
  CAttrTreeNode* linked = nullptr;
  // The 1 of "#range=1" returns in the attribute name _range1, on the token whose class is
  // a_ext_1.
  ASSERT_TRUE(tree->GetTopNode()->GetChild(0)->GetNodeAttribute(u"_range1", linked));
  EXPECT_EQ(linked, tree->GetRoot()->GetTopLevelNode(0));
}

TEST(SpeechInputTreeTest, TreesWithoutTextsAreLeftAlone) {
  auto tree = FlatTree("b_mi char:120 e_mi b_placeholder e_placeholder");
  tree->GetTopNode()->GetChild(0)->SetStringAttribute(u"ext_data", u"#ns=urn:x");
  EXPECT_FALSE(ApplyExtensionData(*tree)) << "only placeholder markers carry extension data";
  EXPECT_EQ(Shape(tree->GetRoot()), "root(b_mi, char, e_mi, b_placeholder, e_placeholder)");
  // A tree with no nodes must be refused as well.
  Ulvo::CRuleEngineTree empty;
  EXPECT_FALSE(ApplyExtensionData(empty));
}

}  // namespace
