// Tests of the speech input tree made from MathML trees built by hand: markers with document
// indexes and own attributes, one char per UTF-16 unit, no markers for the math root, made-up
// elements, the row made of a semantics element, a bound on its nodes, extension data from a
// "QXIPairs" annotation, and the whole way to a speech text.

#include "speech/input/SpeechInputTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/program/SpeechProgram.h"
#include "speech/tests/SpeechTestSupport.h"

#include "framework/config/LanguageTag.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/NeutralWrapper.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/records/SpeechSettings.h"
#include "rules/tests/ProgramTestSupport.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::Test::U8;

std::unique_ptr<CMathMLNode> Math(std::initializer_list<CMathMLNode*> children) {
  auto root = std::make_unique<CMainMathMLNode>(&TagKw::Math, Ulvo::CAttributeCollection(), nullptr, nullptr);
  for (CMathMLNode* child : children) root->InsertBefore(child, nullptr);
  return root;
}

template <class T>
T* With(T* node, std::initializer_list<CMathMLNode*> children) {
  for (CMathMLNode* child : children) node->InsertBefore(child, nullptr);
  return node;
}

/// The root's children as "name{attr=value,...}" joined by blanks.
std::string Sequence(const Ulvo::CRuleEngineTree& tree) {
  std::string text;
  const CAttrTreeNode* top = tree.GetTopNode();
  for (int i = 0; i < top->GetChildCount(); ++i) {
    const CAttrTreeNode* node = top->GetChild(i);
    text += (i ? " " : "") + U8(node->GetName());
    if (node->GetAttributeCount()) {
      text += "{";
      for (int a = 0; a < node->GetAttributeCount(); ++a) {
        text += (a ? "," : "") + U8(node->GetAttributeName(a)) + "=" + U8(node->GetAttribute(a)->GetText());
      }
      text += "}";
    }
  }
  return text;
}

struct ConversionCase {
  const char* what;
  std::function<std::unique_ptr<CMathMLNode>()> tree;
  const char* sequence;
};

TEST(SpeechConversionTest, ElementsBecomeMarkersAndCharacters) {
  const ConversionCase cases[] = {
      {"own attributes",
       [] {
         auto* mi = new CMiNode(u"x", CMathMLNode::kFromSource);
         mi->SetAttributeFromText(&Ulvo::AttrKw::Mathvariant, u"bold");
         auto root = Math({mi});
         root->SetAttributeFromText(&Ulvo::AttrKw::Mathvariant, u"italic");
         return root;
       },
       "b_mi{dfs=1,mathvariant=bold} char{unicode=120} e_mi"},
      {"a surrogate pair", [] { return Math({new CMiNode(u"\xD835\xDC00", CMathMLNode::kFromSource)}); },
       "b_mi{dfs=1} char{unicode=55349} char{unicode=56320} e_mi"},
      {"an empty mrow", [] { return Math({new CMrowNode(CMathMLNode::kFromSource)}); }, "b_mrow{dfs=1} e_mrow"},
      {"an empty math", [] { return Math({}); }, ""},
      {"nesting stays flat",
       [] {
         return Math({With(new CMfracNode(CMathMLNode::kFromSource),
                           {new CMiNode(u"a", CMathMLNode::kFromSource), new CMnNode(u"12", CMathMLNode::kFromSource)}),
                      new CMoNode(u"+", CMathMLNode::kFromSource)});
       },
       "b_mfrac{dfs=1} b_mi{dfs=2} char{unicode=97} e_mi b_mn{dfs=3} char{unicode=49} char{unicode=50} e_mn e_mfrac "
       "b_mo{dfs=4} char{unicode=43} e_mo"},
      {"made-up rows take the index before them",
       [] {
         return Math({new CMiNode(u"a", CMathMLNode::kFromSource),
                      With(new CMrowNode(CMathMLNode::kInferred),
                           {new CMrowNode(CMathMLNode::kFromRepair), new CMrowNode(CMathMLNode::kFromRepair)}),
                      new CMiNode(u"b", CMathMLNode::kFromSource)});
       },
       "b_mi{dfs=1} char{unicode=97} e_mi b_mrow{dfs=1} b_mrow{dfs=1} e_mrow b_mrow{dfs=1} e_mrow e_mrow b_mi{dfs=2} "
       "char{unicode=98} e_mi"},
      {"a wrapper of one element leaves no markers, whatever it sets",
       [] {
         auto* style = With(new CMstyleNode(CMathMLNode::kFromSource),
                            {With(new CMrowNode(CMathMLNode::kInferred), {new CMiNode(u"x", CMathMLNode::kFromSource)})});
         style->SetAttributeFromText(&Ulvo::AttrKw::Mathsize, u"2em");
         auto* error = With(new CMerrorNode(CMathMLNode::kFromRepair), {new CMnNode(u"1", CMathMLNode::kFromSource)});
         return Math({With(new CMrowNode(CMathMLNode::kFromSource), {style}), error});
       },
       "b_mi{dfs=3} char{unicode=120} e_mi b_mn{dfs=4} char{unicode=49} e_mn"},
      {"a made-up row before the first source child has no markers",
       [] { return Math({With(new CMrowNode(CMathMLNode::kInferred), {new CMiNode(u"y", CMathMLNode::kFromSource)})}); },
       "b_mi{dfs=1} char{unicode=121} e_mi"},
      {"the row made of a semantics element keeps its name",
       [] {
         auto* row = With(new CMrowNode(CMathMLNode::kFromConversion), {new CMiNode(u"x", CMathMLNode::kFromSource)});
         row->SetContentLink(new CContentNode(&TagKw::Semantics, CMathMLNode::kFromSource));
         auto* other = With(new CMrowNode(CMathMLNode::kFromConversion),
                            {new CMiNode(u"y", CMathMLNode::kFromSource), new CMiNode(u"z", CMathMLNode::kFromSource)});
         other->SetContentLink(new CContentNode(&TagKw::Apply, CMathMLNode::kFromSource));
         return Math({new CMiNode(u"a", CMathMLNode::kFromSource), row, other});
       },
       "b_mi{dfs=1} char{unicode=97} e_mi b_semantics{dfs=1} b_mi{dfs=2} char{unicode=120} e_mi e_semantics "
       "b_mrow{dfs=2} b_mi{dfs=3} char{unicode=121} e_mi b_mi{dfs=4} char{unicode=122} e_mi e_mrow"},
      {"an element with children gives no characters of its own",
       [] {
         auto* row = With(new CMrowNode(CMathMLNode::kFromSource),
                          {new CMiNode(u"z", CMathMLNode::kFromSource), new CMnNode(u"2", CMathMLNode::kFromSource)});
         row->SetText(u"ignored");
         return Math({row});
       },
       "b_mrow{dfs=1} b_mi{dfs=2} char{unicode=122} e_mi b_mn{dfs=3} char{unicode=50} e_mn e_mrow"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CMathMLNode> tree = c.tree();
    std::unique_ptr<Ulvo::CRuleEngineTree> input = ConvertMathMLToSpeechTree(tree.get(), true);
    EXPECT_EQ(U8(input->GetTopNode()->GetName()), "root");
    EXPECT_EQ(Sequence(*input), c.sequence);
  }
  EXPECT_EQ(ConvertMathMLToSpeechTree(nullptr, true)->GetTopNode()->GetChildCount(), 0);
}

TEST(SpeechConversionTest, DocumentIndexesMatchTheTreesOwn) {
  // A tree with source and made-up nodes mixed at several depths.
  auto root = Math({});
  std::vector<CMathMLNode*> nodes;
  CMathMLNode* at = root.get();
  for (int i = 0; i < 30; ++i) {
    const int32_t origin = i % 4 == 1 ? CMathMLNode::kInferred : CMathMLNode::kFromSource;
    CMathMLNode* node = i % 3 == 2 ? static_cast<CMathMLNode*>(new CMiNode(u"v", origin))
                                   : static_cast<CMathMLNode*>(new CMrowNode(origin));
    at->InsertBefore(node, nullptr);
    nodes.push_back(node);
    if (i % 3 != 2) at = node;
    if (i % 7 == 6) at = root.get();
  }
  std::string expected;
  // A row of one element leaves no markers.
  for (CMathMLNode* node : nodes) {
    if (node->GetDocumentIndex() != 0 && !IsNeutralWrapper(*node, EWrapperReader::kSpeech))
      expected += std::to_string(node->GetDocumentIndex()) + " ";
  }
  std::string found;
  auto input = ConvertMathMLToSpeechTree(root.get(), false);
  for (int i = 0; CAttrTreeNode* node = input->GetTopNode()->GetChild(i); ++i) {
    int32_t dfs = 0;
    if (node->GetNumberAttribute(u"dfs", dfs)) found += std::to_string(dfs) + " ";
  }
  EXPECT_EQ(found, expected);
}

// A bound on the input's nodes refuses a longer input as it is made, also inside one token's
// characters; an input within it is made whole.
TEST(SpeechConversionTest, AnInputLongerThanItsBoundIsRefused) {
  // b_mi char char e_mi b_mi char e_mi
  auto root = Math({new CMiNode(u"ab", CMathMLNode::kFromSource), new CMiNode(u"c", CMathMLNode::kFromSource)});
  for (uint32_t bound : {0u, 7u, 100u}) {
    SCOPED_TRACE(bound);
    EXPECT_EQ(Sequence(*ConvertMathMLToSpeechTree(root.get(), true, bound)),
              "b_mi{dfs=1} char{unicode=97} char{unicode=98} e_mi b_mi{dfs=2} char{unicode=99} e_mi");
  }
  for (uint32_t bound : {1u, 2u, 4u, 6u}) {
    SCOPED_TRACE(bound);
    EXPECT_THROW(ConvertMathMLToSpeechTree(root.get(), true, bound), SSpeechTooLarge);
  }
  CAttrTreeNode refused(u"root");
  EXPECT_THROW(AppendSpeechNodes(*root->GetFirstChild(), refused, 2), SSpeechTooLarge);
  CAttrTreeNode made(u"root");
  EXPECT_EQ(AppendSpeechNodes(*root->GetFirstChild(), made, 4).GetChildCount(), 4);
}

struct ExtensionCase {
  const char* what;
  const char16_t* encoding;  // null: none
  const char16_t* text;
  bool attached;
};

TEST(SpeechConversionTest, QXIPairsAnnotationsCarryExtensionData) {
  const ExtensionCase cases[] = {
      {"exact encoding", u"QXIPairs", u"#ns=urn:x;label=a", true},
      {"other case", u"qxipairs", u"#ns=urn:x;label=a", false},
      {"no encoding", nullptr, u"#ns=urn:x;label=a", false},
      {"no text", u"QXIPairs", u"", false},
  };
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* annotation = new CContentNode(&TagKw::Annotation, CMathMLNode::kFromSource);
    if (c.encoding) annotation->SetAttributeFromText(&Ulvo::AttrKw::Encoding, c.encoding);
    annotation->SetText(c.text);
    annotation->InsertBefore(new CContentPlaceholder(CMathMLNode::kFromConversion), nullptr);
    auto root = Math({new CMiNode(u"x", CMathMLNode::kFromSource), annotation});
    auto input = ConvertMathMLToSpeechTree(root.get(), true);
    const CAttrTreeNode* placeholder = input->GetTopNode()->GetChild(4);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(U8(placeholder->GetName()), "b_placeholder");
    EXPECT_EQ(placeholder->FindAttribute(u"ext_data") != nullptr, c.attached);
    EXPECT_EQ(input->GetRoot()->GetTopLevelNode(0) != nullptr, c.attached);
    // Without the flag the text stays on the marker only.
    auto plain = ConvertMathMLToSpeechTree(root.get(), false);
    EXPECT_EQ(plain->GetRoot()->GetTopLevelNode(0), nullptr);
  }
  // A placeholder outside an annotation carries nothing.
  auto root = Math({new CContentPlaceholder(CMathMLNode::kFromSource)});
  CAttrTreeNode marker(u"b_placeholder");
  EXPECT_FALSE(AttachExtensionText(*root->GetFirstChild(), marker));
}

class SpeechStringTest : public Ulvo::Test::SpeechFolderTest {};

TEST_F(SpeechStringTest, TheShippedSetSpeaksAHandBuiltTree) {
  const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
  CSpeechRuleManifest manifest;
  ASSERT_TRUE(FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en"), u"Simple Speech", manifest));
  ASSERT_EQ(BuildSpeechProgram(ULVO_SPEECH_RULES_DIR, manifest), S_OK);
  auto root = Math({new CMiNode(u"x", CMathMLNode::kFromSource), new CMoNode(u"+", CMathMLNode::kFromSource),
                    new CMnNode(u"2", CMathMLNode::kFromSource)});
  Ulvo::CWString text;
  ComputeSpeechString(root.get(), text, CSpeechSettings());
  EXPECT_EQ(U8(text), "x plus 2 ");
}

}  // namespace
