// Tests that the registered speech library answers the renderer's speech operations.

#include <gtest/gtest.h>

#include <string>

#include "speech/services/RendererSpeechServices.h"
#include "speech/tests/ShippedRulesSupport.h"

#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/equation/SpeechServices.h"
#include "renderer/records/SpeechSettings.h"

namespace {

class RendererSpeechServicesTest : public Ulvo::Test::ShippedRulesFixture {
 protected:
  void TearDown() override { SetSpeechServices(nullptr); }
};

TEST_F(RendererSpeechServicesTest, WithoutRegistrationSpeechIsNotAvailable) {
  SetSpeechServices(nullptr);
  EXPECT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), E_NOTIMPL);
}

TEST_F(RendererSpeechServicesTest, RegisteredLibraryBuildsRulesAndSpeaksATree) {
  RegisterRendererSpeechServices();
  EXPECT_EQ(LoadRendererSpeechRules(nullptr, &manifest), E_POINTER);
  ASSERT_EQ(LoadRendererSpeechRules(ULVO_SPEECH_RULES_DIR, &manifest), S_OK);

  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(Ulvo::Test::W("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>"),
                                                 equation, Ulvo::CAttributeCollection());
  ASSERT_TRUE(built.root);
  Ulvo::CWString text;
  CEquationStatusList status;
  ASSERT_EQ(ComputeRendererSpeechString(built.root.get(), CSpeechSettings(), text, status), S_OK);
  std::string spoken = Ulvo::Test::U8(text);
  while (!spoken.empty() && spoken.back() == ' ') spoken.pop_back();
  EXPECT_EQ(spoken, "x plus 1");
}

}  // namespace
