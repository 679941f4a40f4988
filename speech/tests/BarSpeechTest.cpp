// Tests of vertical bars as the shipped English rules say them against how layout sets them:
// every bar of the table drawn as a pair's fences is said as a pair, and one drawn alone is
// said alone; and expressions that differ by what their bars are sound different.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "speech/tests/BarSpeechCases.h"
#include "speech/tests/ShippedRulesSupport.h"

#include "layout/base/MainEqnNode.h"
#include "layout/base/SpacingClass.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/nodes/CharEqnNode.h"
#include "layout/nodes/HRowEqnNode.h"
#include "mathml/dictionaries/BarCharacters.h"

namespace {

class BarSpeechTest : public Ulvo::Test::EnglishSpeechFixture {};

/// The spacing classes that the rows of the layout tree give their bar characters, in tree order.
void CollectBarClasses(const CEqnNode& node, std::vector<int32_t>& classes) {
  if (const auto* row = dynamic_cast<const CHRowEqnNode*>(&node); row != nullptr && row->HasSpacing()) {
    CSpacingClassList pairs(row->GetChildCount());
    row->CollectSpacingClasses(pairs);
    size_t k = 0;
    for (CEqnNode* child = row->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      if (child->IsSpaceLike()) continue;
      const auto* bar = dynamic_cast<const CCharEqnNode*>(child->DescendScriptBases());
      if (bar != nullptr && FindBarCharacter(bar->GetCharInfo().code) != nullptr) classes.push_back(pairs[k].left);
      ++k;
    }
  }
  for (const CEqnNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    CollectBarClasses(*child, classes);
  }
}

/// The classes layout sets the bars of MathML text in.
std::vector<int32_t> BarClasses(const std::string& mathml) {
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(Ulvo::Test::W(mathml), equation, Ulvo::CAttributeCollection());
  std::vector<int32_t> classes;
  if (!built.root) return classes;
  const std::unique_ptr<CMainEqnNode> layout(BuildRenderTree(*built.root, false));
  if (layout) CollectBarClasses(*layout, classes);
  return classes;
}

TEST_F(BarSpeechTest, EveryBarDrawnAsAPairsFencesIsSaidAsAPairAndOneDrawnAloneAlone) {
  // B stands for the bar; the pairs stand inside their rows, where only a pair makes fences.
  struct SForm {
    const char* what;
    const char* mathml;
    bool pair;
  } const forms[] = {
      {"a pair around a token", "<mi>a</mi><mo>=</mo><mo>B</mo><mi>x</mi><mo>B</mo><mo>+</mo><mn>1</mn>", true},
      {"a pair around a difference", "<mi>a</mi><mo>=</mo><mo>B</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>B</mo>"
                                     "<mo>+</mo><mn>1</mn>", true},
      {"a pair written as identifiers", "<mi>a</mi><mo>=</mo><mi>B</mi><mi>x</mi><mi>B</mi><mo>+</mo><mn>1</mn>", true},
      {"a pair with a script", "<mi>a</mi><mo>=</mo><mo>B</mo><mi>x</mi><msup><mo>B</mo><mn>2</mn></msup><mo>+</mo>"
                               "<mn>1</mn>", true},
      {"an mfenced's pair", "<mi>a</mi><mo>=</mo><mfenced open=\"B\" close=\"B\"><mi>x</mi></mfenced><mo>+</mo><mn>1</mn>",
       true},
      {"one bar between operands", "<mi>a</mi><mo>B</mo><mi>b</mi>", false},
      {"a chain of two", "<mi>a</mi><mo>B</mo><mi>b</mi><mo>B</mo><mi>c</mi>", false},
  };
  for (const SBarCharacter& bar : GetBarCharacters()) {
    char entity[16];
    std::snprintf(entity, sizeof entity, "&#x%04X;", static_cast<unsigned>(bar.code));
    for (const SForm& form : forms) {
      std::string inner;
      size_t bars = 0;
      for (const char* c = form.mathml; *c != 0; ++c) {
        const bool placeholder = *c == 'B' && (c[-1] == '>' || c[-1] == '"');
        inner += placeholder ? entity : std::string(1, *c);
        bars += placeholder;
      }
      SCOPED_TRACE(std::string(entity) + " " + form.what + ": " + inner);
      const std::vector<int32_t> classes = BarClasses("<math>" + inner + "</math>");
      ASSERT_EQ(classes.size(), bars);
      const bool drawnAsPair = classes.size() == 2 && classes[0] == SpacingClass::kOpening &&
                               classes[1] == SpacingClass::kClosing;
      bool drawnAsFence = false;
      for (int32_t spacingClass : classes) {
        drawnAsFence = drawnAsFence || spacingClass == SpacingClass::kOpening || spacingClass == SpacingClass::kClosing;
      }
      const std::string speech = SpeakMath(inner);
      const bool saidAsPair = speech.find("absolute value") != std::string::npos ||
                              speech.find("the norm of") != std::string::npos;
      EXPECT_EQ(drawnAsPair, form.pair);
      EXPECT_EQ(saidAsPair, form.pair) << speech;
      if (!form.pair) {
        EXPECT_FALSE(drawnAsFence);
      }
    }
  }
}

TEST_F(BarSpeechTest, BarsThatMeanOtherThingsSoundDifferent) {
  for (const Ulvo::Test::SBarSpeechPair& pair : Ulvo::Test::kBarSpeechPairs) {
    SCOPED_TRACE(pair.what);
    const std::string first = SpeakMath(pair.first);
    const std::string second = SpeakMath(pair.second);
    EXPECT_EQ(first, std::string(pair.firstSpeech) + " ") << pair.first;
    EXPECT_EQ(second, std::string(pair.secondSpeech) + " ") << pair.second;
  }
}

}  // namespace
