// Tests of the count that refuses an output while the MathML is read: it drops the tree only
// when each output asked is refused by the bound, reads on to the end (a parse error after
// the refusal still comes out), and keeps the tree, or asks for it again, wherever something
// may overlap, change a size or need reporting.

#include "mathml/input/BuildBound.h"

#include <gtest/gtest.h>
#include <string>

#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/StreamedBuild.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "platform/ComWrappers.h"

namespace {

using namespace MathTreeTesting;

// Every character 200 pixels wide and 10 tall, ending on the baseline; lines of a font of 100.
class CFixedBoxes final : public IBuildBoundSource {
 public:
  bool MeasureToken(const CTagKeyword*, char16_t, SBuildBox& box) override {
    ++measured;
    box = {200, 10, 0};
    return true;
  }
  bool MeasureLines(int64_t& font, int64_t& leading) override {
    font = 100;
    leading = 0;
    return true;
  }
  int measured = 0;
};

struct SRead {
  bool kept = false;
  bool refused = false;
  bool again = false;
  SBuildRefusal refusal;
  std::string message;
};

SRead Read(const std::string& text, uint32_t outputs, bool keepsFaults = false) {
  CFixedBoxes boxes;
  SBuildBound bound;
  bound.outputs = outputs;
  // A token covers 2,000 pixels, and 20,000 on lines of 100: 5,000 of them 100,000,000.
  bound.areaLimit = 100000000;
  bound.sideLimit = 20000;
  bound.speechNodeLimit = 15000;
  bound.source = &boxes;
  bound.keepsFaults = keepsFaults;
  CMathTreeEquationRecord equation;
  const Ulvo::CAttributeCollection environment;
  CStreamedMathBuild build(equation, environment, nullptr, &bound);
  CComPtr<Ulvo::KvContentHandler> handler;
  handler.Attach(Ulvo::ParseMathMLUnits(Wide(text).View(), &build));
  SRead out;
  if (!handler) return out;
  out.message = Narrow(handler->GetErrorMessage());
  out.kept = build.TakeRoot() != nullptr;
  out.refused = build.Refused();
  out.again = build.MustReadAgain();
  out.refusal = build.GetRefusal();
  return out;
}

std::string Row(int tokens, const std::string& token = "<mi>x</mi>") {
  std::string row;
  for (int i = 0; i < tokens; ++i) row += token;
  return row;
}

TEST(BuildBoundTest, EachOutputIsRefusedExactlyWhereTheBoundIsPassed) {
  const struct {
    const char* what;
    std::string text;
    uint32_t outputs;
    bool refused;
    int64_t pixels;
  } cases[] = {
      {"the most pixels", "<math><mrow>" + Row(5000) + "</mrow></math>", kBuildForBitmap, false, 0},
      {"a token more", "<math><mrow>" + Row(5001) + "</mrow></math>", kBuildForBitmap, true, 100020000},
      {"decided at a count", "<math><mrow>" + Row(9000) + "</mrow></math>", kBuildForBitmap, true, 163840000},
      {"rows in rows", "<math><mstyle><mrow>" + Row(2600) + "</mrow>" + Row(2401) + "</mstyle></math>",
       kBuildForBitmap, true, 100020000},
      {"too few tokens to measure", "<math>" + Row(4095) + "</math>", kBuildForBitmap, false, 0},
      // The speech input holds three nodes a token: 15,000 is 5,000 tokens.
      {"the most speech", "<math><mrow>" + Row(5000) + "</mrow></math>", kBuildForSpeech, false, 0},
      {"a token more to speak", "<math><mrow>" + Row(5001) + "</mrow></math>", kBuildForSpeech, true, 0},
      // The image is measured once the speech is refused too.
      {"both refused", "<math><mrow>" + Row(6000) + "</mrow></math>", kBuildForBitmap | kBuildForSpeech, true,
       100020000},
      {"another output asked", "<math><mrow>" + Row(9000) + "</mrow></math>", kBuildForBitmap | kBuildForOther, false,
       0},
      {"nothing said of the outputs", "<math><mrow>" + Row(9000) + "</mrow></math>", 0, false, 0},
      // What may overlap or change a size ends the image's count, not the speech's.
      {"a space", "<math><mrow><mspace/>" + Row(9000) + "</mrow></math>", kBuildForBitmap, false, 0},
      {"padding", "<math><mpadded>" + Row(9000) + "</mpadded></math>", kBuildForBitmap, false, 0},
      {"an attribute", "<math><mrow><mi mathsize='1px'>x</mi>" + Row(9000) + "</mrow></math>", kBuildForBitmap, false,
       0},
      {"a size on the row", "<math><mstyle mathsize='1px'>" + Row(9000) + "</mstyle></math>", kBuildForBitmap,
       false, 0},
      {"padding to speak", "<math><mpadded>" + Row(9000) + "</mpadded></math>", kBuildForSpeech, false, 0},
      {"a row to speak", "<math><mrow><mspace/>" + Row(9000) + "</mrow></math>", kBuildForSpeech, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SRead read = Read(c.text, c.outputs);
    EXPECT_EQ(read.refused, c.refused);
    EXPECT_EQ(read.kept, !c.refused);
    EXPECT_FALSE(read.again);
    if (!c.refused) continue;
    EXPECT_EQ(read.refusal.image, (c.outputs & kBuildForBitmap) != 0);
    EXPECT_EQ(read.refusal.speech, (c.outputs & kBuildForSpeech) != 0);
    if (!read.refusal.image) continue;
    EXPECT_EQ(read.refusal.pixels, c.pixels);
  }
}

TEST(BuildBoundTest, ARefusedReadGoesOnToTheEndCountingTheWholeExpression) {
  // The main node, math, its inferred row, the mrow, then each token and the two in the msub.
  const SRead read = Read("<math><mrow>" + Row(9000) + "<msub><mi>a</mi><mn>12</mn></msub></mrow></math>",
                          kBuildForSpeech);
  EXPECT_TRUE(read.refused);
  EXPECT_EQ(read.refusal.elements, 4 + 9000 + 3);
  EXPECT_EQ(read.refusal.characters, 9000 + 3);
  EXPECT_EQ(read.refusal.speechLimit, 15000);
  // A fault of the text after the refusal is the parse's.
  const SRead cut = Read("<math><mrow>" + Row(9000) + "</mrow></mfrac></math>", kBuildForBitmap);
  EXPECT_FALSE(cut.kept);
  EXPECT_NE(cut.message.find("mismatched tag"), std::string::npos) << cut.message;
}

TEST(BuildBoundTest, WhatComesAfterTheRefusalMayAskForTheTreeAgain) {
  const struct {
    const char* what;
    std::string text;
    uint32_t outputs;
    bool keepsFaults;
    bool again;
  } cases[] = {
      {"a space after the refusal", "<math><mrow>" + Row(9000) + "<mspace width='-1em'/></mrow></math>",
       kBuildForBitmap, false, true},
      {"a space inside a later row", "<math><mrow>" + Row(9000) + "<mrow><mpadded/></mrow></mrow></math>",
       kBuildForBitmap, false, true},
      {"a space the speech does not mind", "<math><mrow>" + Row(9000) + "<mspace width='-1em'/></mrow></math>",
       kBuildForSpeech, true, false},
      {"a fault reported beside the speech", "<math><mrow>" + Row(9000) + "<foo/></mrow></math>", kBuildForSpeech,
       true, true},
      {"a later container's repairs", "<math><mrow>" + Row(9000) + "<mfrac><mi>a</mi></mfrac></mrow></math>",
       kBuildForSpeech, true, true},
      {"a fault nobody reports", "<math><mrow>" + Row(9000) + "<foo/></mrow></math>", kBuildForSpeech, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SRead read = Read(c.text, c.outputs, c.keepsFaults);
    EXPECT_FALSE(read.kept);
    EXPECT_EQ(read.again, c.again);
    EXPECT_EQ(read.refused, !c.again);
  }
  // A fault before the refusal keeps the tree whole.
  EXPECT_TRUE(Read("<math><mrow><foo/>" + Row(9000) + "</mrow></math>", kBuildForSpeech, true).kept);
}

}  // namespace
