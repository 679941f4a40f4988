// Tests of the rule set the programs ship (build/SpeechRules): it is catalogued, every pass
// compiles, and it speaks linear expressions; numbers are read whole and a surrogate pair is one
// character; the main file carries the tables a user translator starts from.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "speech/tests/ShippedRulesSupport.h"

#include "rules/tree/AttrTreeNode.h"

#include "renderer/records/SpeechSettings.h"

namespace {

using Ulvo::Test::FlatTree;
using Ulvo::Test::U8;

class ShippedRulesTest : public Ulvo::Test::ShippedRulesFixture {
 protected:
  std::string Speak(const std::string& tree) {
    Ulvo::CWString text;
    program.ComputeFromTree(FlatTree(tree), text, CSpeechSettings());
    return U8(text);
  }
};

TEST_F(ShippedRulesTest, TheManifestNamesTheEnglishSet) {
  EXPECT_EQ(std::string(manifest.phaseIFile.GetText()), std::string(ULVO_SPEECH_RULES_DIR) + "/en/phase1.tdl");
  EXPECT_EQ(std::string(manifest.isoLanguage.GetText()), "en");
  EXPECT_EQ(U8(manifest.language), "English");
  EXPECT_TRUE(manifest.systemRule);
}

TEST_F(ShippedRulesTest, LinearExpressionsAreSpoken) {
  struct SpeechCase {
    const char* tree;
    const char* text;
  };
  const SpeechCase cases[] = {
      {"b_mi char:120 e_mi b_mo char:43 e_mo b_mn char:50 e_mn", "x plus 2 "},
      {"b_mi char:97 e_mi b_mo char:0x2212 e_mo b_mn char:49 char:50 e_mn", "a minus 12 "},
      {"b_mi char:102 e_mi b_mo char:0x2061 e_mo b_mo char:40 e_mo b_mi char:121 e_mi b_mo char:41 e_mo",
       "f of open paren y close paren "},
      {"b_mi char:0xD835 char:0xDC00 e_mi", "bold A "},
      {"b_mtext char:32 e_mtext", ""},
  };
  for (const SpeechCase& c : cases) {
    SCOPED_TRACE(c.tree);
    EXPECT_EQ(Speak(c.tree), c.text);
    EXPECT_TRUE(program.GetFailedPassFile().IsEmpty());
  }
}

TEST_F(ShippedRulesTest, TheMainFileIsLaidOutForCustomisation) {
  program.CompileAll();
  program.CloseDebugLogs();
  const CSpeechPass* main = program.GetPass(2);
  ASSERT_TRUE(main && main->IsCompiled());

  std::vector<Ulvo::CWString> refs;
  CSpeechProgram::CollectUIWordRuleRefs(main, refs);
  std::set<std::string> names;
  for (const Ulvo::CWString& ref : refs) names.insert(U8(ref));
  for (const char* ref : {"Fraction", "Root", "Power", "Table", "LargeOp", "Function", "FractionShort"}) {
    EXPECT_TRUE(names.count(ref)) << ref;
  }

  std::map<Ulvo::CWString, Ulvo::CWString> texts;
  CSpeechProgram::CollectCharRuleTexts(main, texts);
  EXPECT_EQ(U8(texts[u"03B1"]), "alpha");
  EXPECT_EQ(U8(texts[u"2264"]), "is less than or equal to");
  EXPECT_GT(texts.size(), 200u);

  Ulvo::CAttrTreeNode tabs(u"tabs");
  CSpeechProgram::BuildUITemplateTree(main, tabs);
  int rules = 0;
  for (int t = 0; t < tabs.GetChildCount(); ++t) {
    for (int h = 0; h < tabs.GetChild(t)->GetChildCount(); ++h) rules += tabs.GetChild(t)->GetChild(h)->GetChildCount();
  }
  EXPECT_GE(rules, 3);

  // Every switchable choice has its default, and only the short fraction is off.
  Ulvo::CAttrTreeNode values(u"values");
  ASSERT_TRUE(CSpeechProgram::CollectRuleRefValues(main, values));
  bool flag = true;
  EXPECT_TRUE(values.GetBooleanAttribute(u"FractionShort", flag) && !flag);
  EXPECT_TRUE(values.GetBooleanAttribute(u"SquaredCubed", flag) && flag);
  EXPECT_TRUE(values.GetBooleanAttribute(u"FunctionParensSilent", flag) && flag);
  Ulvo::CAttrTreeNode headings(u"headings");
  EXPECT_TRUE(CSpeechProgram::CollectHeadingValues(main, headings));
  Ulvo::CAttrTreeNode characters(u"characters");
  EXPECT_TRUE(CSpeechProgram::CollectCharactersTabValues(main, characters));
}

}  // namespace
