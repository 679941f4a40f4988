// Tests of the speech set-up started ahead on a thread of its own: its outcome is taken only by
// a set-up asked with the same rules folder, language and style, and only once.

#include "speech/program/SpeechSetup.h"

#include <gtest/gtest.h>

#include <thread>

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

TEST_F(SpeechSetUpAheadTest, AStyleTheLanguageLacksIsToldFromALanguageWithoutRules) {
  prefs.SetValue("User", "SpeechStyle", "No Such Style");
  EXPECT_EQ(SetUpSpeechProgram(prefs), ESpeechSetup::kNoRuleStyle);
  prefs.SetValue("User", "SpeechLanguage", "xx");
  EXPECT_EQ(SetUpSpeechProgram(prefs), ESpeechSetup::kNoRuleFile);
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

TEST_F(SpeechSetUpAheadTest, ATaskGivenToTheSetUpsThreadRunsThereAfterTheSetUp) {
  // Nobody to give it to: the caller keeps its task.
  EXPECT_FALSE(RunAfterSpeechProgramSetUp([] {}));

  StartAhead("en");
  std::thread::id ranOn;
  ESpeechSetup seen = ESpeechSetup::kBuildFailed;
  // The task breaks the rule file, which the set-up has read by then: a task that takes the
  // set-up's outcome sees the rules ready, one that set up again would see the broken file.
  ASSERT_TRUE(RunAfterSpeechProgramSetUp([&] {
    ranOn = std::this_thread::get_id();
    BreakMainRuleFile(30);
    seen = SetUpSpeechProgram(prefs);
  }));
  EXPECT_FALSE(RunAfterSpeechProgramSetUp([] {})) << "one task only";
  FinishSpeechProgramSetUp();
  EXPECT_NE(ranOn, std::thread::id());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(seen, ESpeechSetup::kReady);
  EXPECT_FALSE(RunAfterSpeechProgramSetUp([] {})) << "the thread has ended";
}

TEST_F(SpeechSetUpAheadTest, ASetUpAskedWithoutATaskLetsTheThreadEnd) {
  StartAhead("en");
  EXPECT_EQ(SetUpSpeechProgram(prefs), ESpeechSetup::kReady);
  EXPECT_FALSE(RunAfterSpeechProgramSetUp([] { FAIL() << "no thread should run this"; }));
}

}  // namespace
