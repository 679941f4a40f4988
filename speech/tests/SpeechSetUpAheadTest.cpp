// Tests of the speech set-up started ahead on a thread of its own: its outcome is taken only by
// a set-up asked with the same rules folder, language and style, and only once.

#include "speech/program/SpeechSetup.h"

#include <gtest/gtest.h>

#include "framework/files/PreferenceManager.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"
#include "speech/tests/SpeechTestSupport.h"

namespace {

class SpeechSetUpAheadTest : public Ulvo::Test::SpeechFolderTest {
 protected:
  void SetUp() override {
    WriteRuleSet(Ulvo::Test::kIdentityRules);
    prefs.AddGroup("User", false);
    Ask("en");
  }
  void TearDown() override { FinishSpeechProgramSetUp(); }

  void Ask(const char* language) {
    prefs.SetValue("User", "SpeechRulesDir", Native("R").c_str());
    prefs.SetValue("User", "SpeechLanguage", language);
    prefs.SetValue("User", "SpeechStyle", "Simple Speech");
  }
  void StartAhead(const char* language) {
    SSpeechSetUpInputs inputs = SSpeechSetUpInputs::From(prefs);
    inputs.Set("SpeechLanguage", language);
    StartSpeechProgramSetUp(inputs);
  }
  void BreakMainRuleFile(int64_t time) {
    WriteRules("R/en/simple.tdl", Ulvo::Test::Manifest("en", "Simple Speech") + "outputs { ( not a rule");
    SetTime("R/en/simple.tdl", time);
  }

  Ulvo::CPreferenceManager prefs;
};

TEST_F(SpeechSetUpAheadTest, TheOutcomeIsTheOneOfASetUpAskedDirectly) {
  struct SCase {
    const char* ahead;
    const char* asked;
    ESpeechSetup expected;
  } const cases[] = {
      {"en", "en", ESpeechSetup::kReady},
      {"xx", "xx", ESpeechSetup::kNoRuleFile},
      // A guess that the options did not confirm is set up again.
      {"xx", "en", ESpeechSetup::kReady},
      {"en", "xx", ESpeechSetup::kNoRuleFile},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.ahead) + " ahead, " + c.asked + " asked");
    StartAhead(c.ahead);
    Ask(c.asked);
    EXPECT_EQ(SetUpSpeechProgram(prefs), c.expected);
    if (c.expected == ESpeechSetup::kReady) {
      EXPECT_TRUE(GetSpeechProgram()->GetPass(2)->IsCompiled());
    }
  }
}

TEST_F(SpeechSetUpAheadTest, ARuleFileThatDoesNotCompileIsNamedAsWithoutTheThread) {
  BreakMainRuleFile(10);
  StartAhead("en");
  Ulvo::CString failed;
  EXPECT_EQ(SetUpSpeechProgram(prefs, &failed), ESpeechSetup::kPassNotCompiled);
  EXPECT_EQ(std::string(failed.GetText()), Native("R/en/simple.tdl"));
}

TEST_F(SpeechSetUpAheadTest, TheOutcomeIsTakenOnlyOnce) {
  StartAhead("en");
  EXPECT_EQ(SetUpSpeechProgram(prefs), ESpeechSetup::kReady);
  // The next set-up looks at the files again.
  BreakMainRuleFile(20);
  EXPECT_EQ(SetUpSpeechProgram(prefs), ESpeechSetup::kPassNotCompiled);
  FinishSpeechProgramSetUp();
}

}  // namespace
