// Tests of the table walks over a compiled program: first values win, rule references found on
// the left of a comparison only, character codes as keys, the template tree, and the pass
// wrappers that answer nothing without a program.

#include "speech/inspection/RuleInspection.h"

#include <gtest/gtest.h>

#include <map>

#include "speech/program/SpeechProgram.h"

#include "rules/tests/ProgramTestSupport.h"
#include "speech/tests/SpeechTestSupport.h"

namespace {

using Ulvo::CAttrTreeNode;
using Ulvo::CWString;
using Ulvo::Test::Count;
using Ulvo::Test::U8;
using Ulvo::Test::W;

class RuleInspectionTest : public Ulvo::Test::ProgramFixture {
 protected:
  std::string Printed(const std::function<void(Ulvo::CStream&)>& print) {
    Ulvo::Test::CTestLog log;
    print(log.Stream());
    return log.Text();
  }
};

TEST_F(RuleInspectionTest, RuleValuesKeepTheFirstAssignmentAndExistingAttributes) {
  ASSERT_TRUE(Compile(
      "outputs {\n"
      "  RuleRefValues => values { a = \"first\"; n = 5; flag = true; other = count(match); };\n"
      "  RuleRefValues ? x == 1 => values { a = \"second\"; b = \"b\"; }, values { c = \"c\"; };\n"
      "  Headings => h { a = \"heading\"; };\n"
      "}\n"));
  CAttrTreeNode target(u"globals");
  target.SetStringAttribute(u"b", u"from settings");
  EXPECT_TRUE(CollectRuleValues(*program, target, u"RuleRefValues"));
  std::string all;
  for (int i = 0; i < target.GetAttributeCount(); ++i) {
    all += U8(target.GetAttributeName(i)) + "=" + U8(target.GetAttribute(i)->GetText()) + ";";
  }
  EXPECT_EQ(all, "b=from settings;a=first;n=5;flag=true;c=c;");
  EXPECT_FALSE(CollectRuleValues(*program, target, u"RuleRefValues")) << "nothing new the second time";
  EXPECT_FALSE(CollectRuleValues(*program, target, u"rulerefvalues")) << "names are exact";
}

TEST_F(RuleInspectionTest, RuleReferencesAreFoundOnTheLeftOfAComparison) {
  ASSERT_TRUE(Compile(
      "outputs {\n"
      "  UIWord ? ruleRef == \"A\" && x == 1 => string { text = \"a\"; };\n"
      "  UIWord ? \"B\" == ruleRef => string { text = \"b\"; };\n"
      "  UIWord ? x == 1 || (y == 2 && ruleRef != \"C\") => string { text = \"c\"; };\n"
      "  UIWord ? ruleRef == \"A\" => string { text = \"a2\"; };\n"
      "  UIWord ? other == \"D\" => string { text = \"d\"; };\n"
      "  UIWord => string { text = \"none\"; };\n"
      "}\n"));
  std::vector<CWString> refs;
  CollectUIWordRuleRefs(*program, refs);
  std::string joined;
  for (const CWString& ref : refs) joined += U8(ref) + ";";
  EXPECT_EQ(joined, "A;C;");
  const std::string printed = Printed([&](Ulvo::CStream& s) { PrintUIWordRules(*program, W("A"), s); });
  EXPECT_EQ(Count(printed, "UIWord"), 2) << printed;
  EXPECT_NE(printed.find("\"a2\""), std::string::npos) << printed;
}

TEST_F(RuleInspectionTest, CharRulesAreKeyedByTheirCode) {
  ASSERT_TRUE(Compile(
      "outputs {\n"
      "  char ? unicode == 0x3b1 => string { text = \"alpha\"; };\n"
      "  char ? unicode == 0x1D400 => string { text = \"bold A\"; };\n"
      "  char ? unicode == 65 => string { text = \"A\"; };\n"
      "  char ? unicode == 65 => string { text = \"capital A\"; };\n"
      "  char ? unicode == 66 => string { word = \"no text\"; };\n"
      "  char ? unicode == \"z\" => string { text = \"not a code\"; };\n"
      "  char => string { text = \"fallback\"; };\n"
      "}\n"));
  std::map<CWString, CWString> texts;
  CollectCharRuleTexts(*program, texts);
  std::string all;
  for (const auto& [key, text] : texts) all += U8(key) + "=" + U8(text) + ";";
  EXPECT_EQ(all, "0041=capital A;03B1=alpha;1D400=bold A;");
}

TEST_F(RuleInspectionTest, TemplatesBuildTabsHeadingsAndRules) {
  ASSERT_TRUE(Compile(
      "outputs {\n"
      "  UITemplate => t { tab = \"Fractions\"; heading = \"Simple\"; ruleRef = \"f1\"; };\n"
      "  UITemplate => t { heading = \"Simple\"; tab = \"Fractions\"; ruleRef = \"f2\"; ruleRef = \"f3\"; };\n"
      "  UITemplate => t { tab = \"Roots\"; ruleRef = \"r\"; };\n"
      "}\n"));
  CAttrTreeNode parent(u"page");
  BuildUITemplateTree(*program, parent);
  EXPECT_EQ(Ulvo::Test::Shape(&parent), "page(tab(heading(rule, rule)), tab(heading(rule)))");
  CAttrTreeNode* second = parent.GetChild(0)->GetChild(0)->GetChild(1);
  std::string all;
  for (int i = 0; i < second->GetAttributeCount(); ++i) {
    all += U8(second->GetAttributeName(i)) + "=" + U8(second->GetAttribute(i)->GetText()) + ";";
  }
  EXPECT_EQ(all, "heading=Simple;ruleRef=f3;tab=Fractions;");
  CAttrTreeNode* roots = FindChildByAttribute(parent, u"tab", W("Roots"));
  ASSERT_NE(roots, nullptr);
  EXPECT_TRUE(roots->GetChild(0)->StringAttributeEquals(u"heading", u""));
  EXPECT_EQ(FindChildByAttribute(parent, u"tab", W("roots")), nullptr);
}

TEST_F(RuleInspectionTest, NamedRulesPrintInRuleNotation) {
  ASSERT_TRUE(Compile("outputs {\n  Headings ? a == 1 => h { x = \"y\"; };\n  other => z;\n  Headings => q;\n}\n"));
  const std::string printed = Printed([&](Ulvo::CStream& s) { PrintNamedRules(*program, s, u"Headings"); });
  EXPECT_EQ(Count(printed, "Headings"), 2) << printed;
  EXPECT_EQ(printed.find("other"), std::string::npos);
}

TEST(PassInspectionTest, PassesWithoutProgramAnswerNothing) {
  CAttrTreeNode node(u"n");
  EXPECT_FALSE(CSpeechProgram::CollectRuleRefValues(nullptr, node));
  EXPECT_FALSE(CSpeechProgram::CollectHeadingValues(nullptr, node));
  EXPECT_FALSE(CSpeechProgram::CollectCharactersTabValues(nullptr, node));
  std::map<CWString, CWString> texts;
  CSpeechProgram::CollectCharRuleTexts(nullptr, texts);
  std::vector<CWString> refs;
  CSpeechProgram::CollectUIWordRuleRefs(nullptr, refs);
  CSpeechProgram::BuildUITemplateTree(nullptr, node);
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(refs.empty());
  EXPECT_EQ(node.GetChildCount(), 0);
}

}  // namespace
