// speech/tests/ShippedRulesSupport.h: a fixture holding a speech program built on the rule set
// the programs ship (build/SpeechRules), found through the catalogue for American English, and
// speaking MathML text through it the way the renderer does.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"
#include "speech/tests/SpeechTestSupport.h"

#include "framework/config/LanguageTag.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "renderer/records/SpeechSettings.h"

namespace Ulvo::Test {

class ShippedRulesFixture : public SpeechFolderTest {
 protected:
  void SetUp() override {
    const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
    ASSERT_TRUE(FindSpeechRuleFile(folders, CLanguageTag("en-US"), u"Simple Speech", manifest));
    ASSERT_EQ(program.Build(ULVO_SPEECH_RULES_DIR, manifest), S_OK);
  }

  /// The speech of MathML text, or what failed.
  std::string Speak(const std::string& mathml, const CSpeechSettings& settings = CSpeechSettings()) {
    CMathTreeEquationRecord equation;
    CMathMLBuildResult built = BuildMathMLFromText(W(mathml), equation, CAttributeCollection());
    if (!built.root) return "(no tree: " + U8(built.message) + ")";
    CWString text;
    program.ComputeFromTree(ConvertMathMLToSpeechTree(built.root.get(), true), text, settings);
    if (!program.GetFailedPassFile().IsEmpty()) return "(failed pass " + std::string(program.GetFailedPassFile()) + ")";
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      const CWString& error = program.GetPass(slot)->GetProgram()->GetLastRunError();
      if (!error.IsEmpty()) return "(run error in pass " + std::to_string(slot) + ": " + U8(error) + ")";
    }
    return U8(text);
  }

  CSpeechRuleManifest manifest;
  CSpeechProgram program;
};

/// MathML text inside <math> and its speech without the final blank.
struct SEnglishSpeechCase {
  const char* mathml;
  const char* speech;
};

/// The shipped rules speaking MathML text, built into a tree the way the renderer builds it.
class EnglishSpeechFixture : public ShippedRulesFixture {
 protected:
  std::string SpeakMath(const std::string& inner) { return Speak("<math>" + inner + "</math>"); }
  void ExpectSpeech(std::span<const SEnglishSpeechCase> cases) {
    for (const SEnglishSpeechCase& c : cases) {
      SCOPED_TRACE(c.mathml);
      EXPECT_EQ(SpeakMath(c.mathml), std::string(c.speech) + " ");
    }
  }
};

}  // namespace Ulvo::Test
