// Tests of the rule set the programs ship (build/SpeechRules): it is catalogued, every pass
// compiles, and it speaks linear expressions; numbers are read whole and a surrogate pair is one
// character.

#include <gtest/gtest.h>

#include "speech/tests/ShippedRulesSupport.h"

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
      {"b_mi char:0xD835 char:0xDC00 e_mi", "A "},
      {"b_mtext char:32 e_mtext", "  "},
  };
  for (const SpeechCase& c : cases) {
    SCOPED_TRACE(c.tree);
    EXPECT_EQ(Speak(c.tree), c.text);
    EXPECT_TRUE(program.GetFailedPassFile().IsEmpty());
  }
}

}  // namespace
