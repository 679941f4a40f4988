// Tests of the speech registration point: without a speech library the renderer's speech
// operations say so, with one they forward and turn its exceptions into failures, and a tree
// too large to speak into a refusal that says why.

#include "renderer/equation/SpeechServices.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "mathml/tests/TreeTestSupport.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "renderer/equation/RenderStatus.h"
#include "renderer/records/SpeechSettings.h"

namespace {

using TreeTesting::Add;

// Stand for objects of the speech library, which these tests never look into.
const int g_rootObject = 0;
const int g_manifestObject = 0;
const auto* const kRoot = reinterpret_cast<const CMathMLNode*>(&g_rootObject);
const auto* const kManifest = reinterpret_cast<const CSpeechRuleManifest*>(&g_manifestObject);

const CMathMLNode* g_seenRoot = nullptr;
bool g_throw = false;
bool g_stop = false;
bool g_tooLarge = false;

bool Compute(const CMathMLNode& root, Ulvo::CWString& text, const CSpeechSettings& settings) {
  g_seenRoot = &root;
  if (g_throw) throw std::runtime_error("rules");
  if (g_tooLarge) {
    text = u"x plus";
    throw SSpeechTooLarge{1000};
  }
  text = settings.kind == kSpeechEngineSsml ? u"<speak>x</speak>" : u"x";
  // What a run that stops leaves: a part of the text.
  if (g_stop) text = u"x plus";
  return !g_stop;
}

HRESULT Build(const char* folder, const CSpeechRuleManifest& manifest) {
  return std::string(folder) == "/rules" && &manifest == kManifest ? S_OK : E_INVALIDARG;
}

class SpeechServicesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetSpeechServices(nullptr);
    g_throw = false;
    g_stop = false;
    g_tooLarge = false;
  }
};

TEST_F(SpeechServicesTest, WithoutASpeechLibrarySpeechIsNotAvailable) {
  EXPECT_EQ(LoadRendererSpeechRules("/rules", kManifest), E_NOTIMPL);
  CEquationStatusList status;
  Ulvo::CWString text(u"kept");
  EXPECT_EQ(ComputeRendererSpeechString(kRoot, CSpeechSettings(), text, status), E_NOTIMPL);
  EXPECT_EQ(text.View(), u"kept");
  ASSERT_EQ(status.GetCount(), 1u);
  EXPECT_EQ(status.GetCode(0), kStatusInternalError);
  ASSERT_NE(status.GetMessage(0), nullptr);
  EXPECT_EQ(status.GetMessage(0)->View(), u"speech output is not available");
}

TEST_F(SpeechServicesTest, ARegisteredLibraryIsCalledAndItsFailuresCaught) {
  SSpeechServices services;
  services.computeSpeechString = &Compute;
  services.buildSpeechProgram = &Build;
  SetSpeechServices(&services);
  EXPECT_EQ(LoadRendererSpeechRules("/rules", kManifest), S_OK);
  EXPECT_EQ(LoadRendererSpeechRules("/other", kManifest), E_INVALIDARG);
  EXPECT_EQ(LoadRendererSpeechRules(nullptr, kManifest), E_POINTER);
  EXPECT_EQ(LoadRendererSpeechRules("/rules", nullptr), E_POINTER);

  CEquationStatusList status;
  CSpeechSettings settings;
  settings.kind = kSpeechEngineSsml;
  Ulvo::CWString text;
  EXPECT_EQ(ComputeRendererSpeechString(kRoot, settings, text, status), S_OK);
  EXPECT_EQ(text.View(), u"<speak>x</speak>");
  EXPECT_EQ(g_seenRoot, kRoot);
  g_stop = true;
  EXPECT_EQ(ComputeRendererSpeechString(kRoot, settings, text, status), E_ABORT);
  EXPECT_TRUE(text.IsEmpty()) << "no part of a text passes for the whole";
  g_stop = false;
  g_throw = true;
  EXPECT_EQ(ComputeRendererSpeechString(kRoot, settings, text, status), E_FAIL);
  EXPECT_EQ(ComputeRendererSpeechString(nullptr, settings, text, status), E_FAIL);
  EXPECT_EQ(status.GetCount(), 0u);

  SetSpeechServices(nullptr);
  EXPECT_EQ(GetSpeechServices().computeSpeechString, nullptr);
}

TEST_F(SpeechServicesTest, ATreeTooLargeToSpeakLeavesNoTextAndSaysWhy) {
  SSpeechServices services;
  services.computeSpeechString = &Compute;
  SetSpeechServices(&services);
  g_tooLarge = true;
  // The refusal counts the tree's elements, the row's and its children's, and their characters.
  CMrowNode row(CMathMLNode::kFromSource);
  Add(&row, new CMiNode(u"x", 0));
  Add(Add(&row, new CMrowNode(0)), new CMnNode(u"1", 0));
  CEquationStatusList status;
  Ulvo::CWString text(u"kept");
  EXPECT_EQ(ComputeRendererSpeechString(&row, CSpeechSettings(), text, status), E_ABORT);
  EXPECT_TRUE(text.IsEmpty());
  ASSERT_EQ(status.GetCount(), 1u);
  EXPECT_EQ(status.GetCode(0), kStatusInternalError);
  ASSERT_NE(status.GetMessage(0), nullptr);
  EXPECT_EQ(status.GetMessage(0)->View(),
            u"expression too large to speak: 4 elements and 2 characters, whose speech would pass the 1000 nodes that a "
            u"speech may take");
}

}  // namespace
