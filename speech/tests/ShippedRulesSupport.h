// speech/tests/ShippedRulesSupport.h: a fixture holding a speech program built on the rule set
// the programs ship (build/SpeechRules), found through the catalogue for American English.
#pragma once

#include <gtest/gtest.h>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/program/SpeechProgram.h"
#include "speech/tests/SpeechTestSupport.h"

#include "framework/config/LanguageTag.h"

namespace Ulvo::Test {

class ShippedRulesFixture : public SpeechFolderTest {
 protected:
  void SetUp() override {
    const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
    ASSERT_TRUE(FindSpeechRuleFile(folders, CLanguageTag("en-US"), u"Simple Speech", manifest));
    ASSERT_EQ(program.Build(ULVO_SPEECH_RULES_DIR, manifest), S_OK);
  }

  CSpeechRuleManifest manifest;
  CSpeechProgram program;
};

}  // namespace Ulvo::Test
