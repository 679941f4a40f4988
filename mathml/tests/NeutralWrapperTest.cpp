// Tests of the wrappers that change nothing of what they hold, as layout and as speech see them,
// and of a function name and its application found through them in a script's base.

#include "mathml/tree/NeutralWrapper.h"

#include <gtest/gtest.h>

#include <string>

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tree/AppliedFunction.h"

namespace {

using MathTreeTesting::Build;
using MathTreeTesting::Narrow;

constexpr EWrapperReader kReaders[] = {EWrapperReader::kLayout, EWrapperReader::kSpeech};

/// Which readers see a case: speech sees all that layout sees.
enum ESeenBy { kNone, kSpeech, kBoth };

bool Sees(EWrapperReader reader, ESeenBy seenBy) {
  return seenBy == kBoth || (seenBy == kSpeech && reader == EWrapperReader::kSpeech);
}

/// The element written between two others in <math>: the inferred row holds three children, so
/// it is no wrapper of the element.
const CMathMLNode* Written(const CMathMLBuildResult& built) {
  const CMathMLNode* row = built.root != nullptr ? built.root->GetFirstChild()->GetFirstChild() : nullptr;
  return row != nullptr && row->GetFirstChild() != nullptr ? row->GetFirstChild()->GetNext() : nullptr;
}

std::string Between(const std::string& element) { return "<math><mi>a</mi>" + element + "<mi>b</mi></math>"; }

/// The first mi of the subtree whose text is `text`; null when there is none.
const CMathMLNode* FindMi(const CMathMLNode* node, std::u16string_view text) {
  if (node->GetTag() == &TagKw::Mi && node->GetText().View() == text) return node;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (const CMathMLNode* found = FindMi(child, text)) return found;
  }
  return nullptr;
}

TEST(NeutralWrapperTest, LayoutSeesThroughWrappersThatChangeNoSizeOrPlaceAndSpeechThroughMore) {
  const struct {
    const char* wrapper;  // around <mi>x</mi>
    ESeenBy through;      // to x
  } cases[] = {
      {"<mrow><mi>x</mi></mrow>", kBoth},
      {"<mrow><mrow><mstyle mathcolor='red'><mi>x</mi></mstyle></mrow></mrow>", kBoth},
      {"<mstyle mathcolor='red' mathbackground='white'><mi>x</mi></mstyle>", kBoth},
      {"<mpadded id='p' class='c' xref='q'><mi>x</mi></mpadded>", kBoth},
      {"<mstyle mathsize='2em'><mi>x</mi></mstyle>", kSpeech},
      {"<mstyle mathsize='2em'><mrow><mi>x</mi></mrow></mstyle>", kSpeech},
      {"<mpadded width='+1em'><mi>x</mi></mpadded>", kSpeech},
      {"<merror><mi>x</mi></merror>", kSpeech},
      // Empty spaces beside the element: speech passes over them, layout sets them.
      {"<mrow><mi>x</mi><mspace/></mrow>", kSpeech},
      {"<mrow><mspace/><mi>x</mi><mspace/></mrow>", kSpeech},
      {"<mrow><mi>x</mi><mspace width='1em'/></mrow>", kNone},
      {"<mrow><mi>x</mi><mi>y</mi></mrow>", kNone},
      {"<mrow><mspace/><mspace/></mrow>", kNone},
      {"<mphantom><mi>x</mi></mphantom>", kNone},
      {"<msup><mi>x</mi><mn>2</mn></msup>", kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wrapper);
    CMathMLBuildResult built = Build(Between(c.wrapper));
    const CMathMLNode* node = Written(built);
    ASSERT_NE(node, nullptr);
    const CMathMLNode* x = FindMi(node, u"x");
    for (const EWrapperReader reader : kReaders) {
      const bool through = Sees(reader, c.through);
      SCOPED_TRACE(reader == EWrapperReader::kLayout ? "layout" : "speech");
      EXPECT_EQ(IsNeutralWrapper(*node, reader), through);
      EXPECT_EQ(ThroughWrappers(node, reader), through ? x : node);
      // From the element back out: the outermost wrapper is the written one.
      if (through) EXPECT_EQ(&OutermostWrapper(*x, reader), node);
    }
  }
  EXPECT_EQ(ThroughWrappers(nullptr, EWrapperReader::kSpeech), nullptr);
}

TEST(NeutralWrapperTest, AnEmptySpaceIsAnMspaceThatSetsNothing) {
  const auto isEmptySpace = [](const char* element) {
    CMathMLBuildResult built = Build(Between(element));
    const CMathMLNode* node = Written(built);
    return node != nullptr && IsEmptySpace(*node);
  };
  EXPECT_TRUE(isEmptySpace("<mspace/>"));
  for (const char* element : {"<mspace width='1em'/>", "<mspace linebreak='newline'/>", "<mi>x</mi>", "<mrow/>"}) {
    EXPECT_FALSE(isEmptySpace(element)) << element;
  }
}

TEST(AppliedFunctionTest, AScriptsBaseOfANameAndAnApplicationIsFoundThroughItsWrappers) {
  const struct {
    const char* script;
    const char* name;  // "" for none
    ESeenBy foundBy;
  } cases[] = {
      {"<msub><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub>", "log", kBoth},
      {"<munder><mrow><mi>lim</mi><mo>&#x2061;</mo></mrow><mi>n</mi></munder>", "lim", kBoth},
      {"<mover><mrow><mi>f</mi><mrow><mo>&#x2061;</mo></mrow></mrow><mo>^</mo></mover>", "f", kBoth},
      {"<msubsup><mstyle mathcolor='red'><mrow><mi>ln</mi><mo>&#x2061;</mo></mrow></mstyle><mn>1</mn><mn>2</mn>"
       "</msubsup>",
       "ln", kBoth},
      {"<msup><mstyle mathsize='2em'><mrow><mi>sin</mi><mo>&#x2061;</mo></mrow></mstyle><mn>2</mn></msup>", "sin",
       kSpeech},
      {"<msub><mrow><mi>log</mi><mo>&#x2061;</mo><mi>x</mi></mrow><mn>2</mn></msub>", "", kNone},
      {"<msub><mrow><mi>log</mi><mo>+</mo></mrow><mn>2</mn></msub>", "", kNone},
      {"<msub><mrow><mo>&#x2061;</mo><mo>&#x2061;</mo></mrow><mn>2</mn></msub>", "", kNone},
      {"<mfrac><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></mfrac>", "", kNone},
      {"<msub><mi>log</mi><mn>2</mn></msub>", "", kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    CMathMLBuildResult built = Build(Between(c.script));
    const CMathMLNode* script = Written(built);
    ASSERT_NE(script, nullptr);
    for (const EWrapperReader reader : kReaders) {
      SCOPED_TRACE(reader == EWrapperReader::kLayout ? "layout" : "speech");
      const SApplicationInBase found = FindApplicationInBase(*script, reader);
      if (!Sees(reader, c.foundBy)) {
        EXPECT_EQ(found.row, nullptr);
        continue;
      }
      ASSERT_NE(found.row, nullptr);
      EXPECT_EQ(found.name, found.row->GetFirstChild());
      EXPECT_EQ(Narrow(found.name->GetText()), c.name);
      EXPECT_EQ(found.application, found.row->GetLastChild());
      EXPECT_TRUE(IsFunctionApplication(*ThroughWrappers(found.application, reader)));
    }
  }
}

}  // namespace
