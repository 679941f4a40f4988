// Tests of the wrappers that change nothing of what they hold, as layout and as speech see them,
// and of a function application found through them: the name it applies, also from a script's
// base, and what it applies that to.

#include "mathml/tree/NeutralWrapper.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "mathml/dictionaries/AttrKeywords.h"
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

/// The first node of the subtree in document order that `match` takes; null when there is none.
template <class Match>
const CMathMLNode* FindFirst(const CMathMLNode* node, const Match& match) {
  if (match(*node)) return node;
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (const CMathMLNode* found = FindFirst(child, match)) return found;
  }
  return nullptr;
}

/// The first mi of the subtree whose text is `text`.
const CMathMLNode* FindMi(const CMathMLNode* node, std::u16string_view text) {
  return FindFirst(node,
                   [text](const CMathMLNode& n) { return n.GetTag() == &TagKw::Mi && n.GetText().View() == text; });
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
      if (through) {
        EXPECT_EQ(&OutermostWrapper(*x, reader), node);
      }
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

/// The element of the subtree whose own id is `id`.
const CMathMLNode* FindId(const CMathMLNode* node, const char* id) {
  return FindFirst(node, [id](const CMathMLNode& n) {
    const Ulvo::CAttrValue* value = n.GetOwnAttributes().Find(&Ulvo::AttrKw::Id);
    Ulvo::CWString text;
    if (value != nullptr) value->ToText(text);
    return value != nullptr && Narrow(text) == id;
  });
}

/// The first mo of U+2061 of the subtree.
const CMathMLNode* FindApplication(const CMathMLNode* node) { return FindFirst(node, IsFunctionApplication); }

TEST(AppliedFunctionTest, AnApplicationAppliesTheNameBeforeItToWhatFollowsItOrToNothing) {
  // The name is the element with id "n" and the argument the one with id "a"; none without.
  const struct {
    const char* mathml;  // inside <math>
    bool word;
  } cases[] = {
      // A word, bare, with scripts, in wrappers and padded boxes is a function name.
      {"<mi id='n'>sin</mi><mo>&#x2061;</mo><mi id='a'>x</mi>", true},
      {"<mo id='n'>lim</mo><mo>&#x2061;</mo><msub id='a'><mi>a</mi><mi>n</mi></msub>", true},
      {"<msup id='n'><mi>cos</mi><mn>2</mn></msup><mo>&#x2061;</mo><mi id='a'>&#x3B8;</mi>", true},
      {"<mrow id='n'><mi>sin</mi></mrow><mrow><mo>&#x2061;</mo></mrow><mrow><mi id='a'>x</mi></mrow>", true},
      {"<mpadded id='n' width='-1.7pt'><mi>sin</mi></mpadded><mo>&#x2061;</mo><mi id='a'>x</mi>", true},
      {"<mstyle id='n' mathsize='2em'><mi>ln</mi></mstyle><mo>&#x2061;</mo><mi id='a'>x</mi>", true},
      // A letter, a letter with a mark, a symbol, a number or a row of several items is none.
      {"<mi id='n'>f</mi><mo>&#x2061;</mo><mrow id='a'><mo>(</mo><mi>x</mi><mo>)</mo></mrow>", false},
      {"<mi id='n'>&#x1D453;</mi><mo>&#x2061;</mo><mo id='a'>(</mo><mi>x</mi><mo>)</mo>", false},
      {"<mi id='n'>x&#x302;</mi><mo>&#x2061;</mo><mi id='a'>y</mi>", false},
      {"<msub id='n'><mo>&#x2202;</mo><mi>&#x3BC;</mi></msub><mo>&#x2061;</mo><mi id='a'>L</mi>", false},
      {"<mn id='n'>12</mn><mo>&#x2061;</mo><mi id='a'>x</mi>", false},
      {"<mrow id='n'><mi>a</mi><mi>b</mi></mrow><mo>&#x2061;</mo><mi id='a'>x</mi>", false},
      {"<mo>&#x2061;</mo><mi id='a'>x</mi>", false},
      // In a script's base with the name it applies the script element.
      {"<msub id='n'><mrow><mi>log</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub><mi id='a'>n</mi>", true},
      {"<munder id='n'><mrow><mi>lim</mi><mrow><mo>&#x2061;</mo></mrow></mrow><mi>n</mi></munder><msub id='a'><mi>a</mi>"
       "<mi>n</mi></msub>",
       true},
      {"<msub id='n'><mrow><mi>f</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msub><mi id='a'>n</mi>", false},
      // At the end of a group, it applies to what follows the group, past spaces (Temml).
      {"<mrow><mi id='n'>sin</mi><mo>&#x2061;</mo><mspace width='0.1667em'/></mrow><mi id='a'>&#x3B8;</mi>", true},
      {"<mrow><mrow><mi id='n'>sin</mi><mo>&#x2061;</mo></mrow></mrow><mspace width='0.2em'/><mi id='a'>x</mi>", true},
      {"<mstyle mathcolor='red'><mi id='n'>ln</mi><mo>&#x2061;</mo></mstyle><mi id='a'>x</mi>", true},
      // An operand may begin with an opening fence, a large or a prefix operator, a name or a
      // minus sign.
      {"<mi id='n'>ln</mi><mo>&#x2061;</mo><mo id='a'>|</mo><mi>x</mi><mo>|</mo>", true},
      {"<mi id='n'>log</mi><mo>&#x2061;</mo><munder id='a'><mo>&#x220F;</mo><mi>i</mi></munder><msub><mi>x</mi>"
       "<mi>i</mi></msub>",
       true},
      {"<mi id='n'>sin</mi><mo>&#x2061;</mo><mo id='a' form='prefix'>&#x2212;</mo><mi>x</mi>", true},
      {"<mi id='n'>sin</mi><mo>&#x2061;</mo><mo id='a'>&#x2212;</mo><mi>x</mi>", true},
      {"<mi id='n'>exp</mi><mo>&#x2061;</mo><mo id='a'>-</mo><mi>t</mi>", true},
      {"<mi id='n'>div</mi><mo>&#x2061;</mo><mo id='a'>&#x2207;</mo><mi>f</mi>", true},
      {"<mi id='n'>log</mi><mo>&#x2061;</mo><mo id='a'>sin</mo><mi>x</mi>", true},
      // Nothing to apply to: the end, a relation, a binary or postfix operator, punctuation, a
      // closing fence; nor out of a structure that is no group.
      {"<mi>P</mi><mo>=</mo><mi id='n'>NP</mi><mo>&#x2061;</mo>", true},
      // KaTeX wraps a formula in semantics: its annotation is nothing to apply to.
      {"<mi>P</mi><mo>=</mo><semantics><mrow><mi id='n'>NP</mi><mo>&#x2061;</mo></mrow>"
       "<annotation encoding='application/x-tex'>P=NP</annotation></semantics>",
       true},
      {"<semantics><mrow><mi>P</mi><mo>=</mo><mrow><mi id='n'>NP</mi><mo>&#x2061;</mo></mrow></mrow>"
       "<annotation-xml encoding='MathML-Content'><ci>P</ci></annotation-xml></semantics>",
       true},
      {"<mi id='n'>seqs</mi><mo>&#x2061;</mo><mspace width='0.1667em'/><mo>&#x2264;</mo><mn>6</mn>", true},
      {"<mi id='n'>seqs</mi><mo>&#x2061;</mo><mpadded><mspace width='0.1667em'/></mpadded><mo>&#x2264;</mo>", true},
      {"<mi id='n'>ZF</mi><mo>&#x2061;</mo><mo>+</mo>", true},
      {"<mi id='n'>ZF</mi><mo>&#x2061;</mo><mo>+</mo><mi>AC</mi>", true},
      {"<mi id='n'>ZF</mi><mo>&#x2061;</mo><mo>&#x00B1;</mo><mi>AC</mi>", true},
      {"<mi id='n'>f</mi><mo>&#x2061;</mo><mo>!</mo>", false},
      {"<mi id='n'>ker</mi><mo>&#x2061;</mo><mo>,</mo><mi>x</mi>", true},
      {"<mo>(</mo><mi id='n'>AC</mi><mo>&#x2061;</mo><mo>)</mo>", true},
      {"<mfrac><mrow><mi id='n'>sin</mi><mo>&#x2061;</mo></mrow><mn>2</mn></mfrac><mi>x</mi>", true},
      {"<msqrt><mi id='n'>sin</mi><mo>&#x2061;</mo></msqrt><mi>x</mi>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mathml);
    CMathMLBuildResult built = Build(std::string("<math>") + c.mathml + "</math>");
    ASSERT_NE(built.root, nullptr);
    const CMathMLNode* application = FindApplication(built.root.get());
    ASSERT_NE(application, nullptr);
    const CMathMLNode* argument = FindId(built.root.get(), "a");
    for (const EWrapperReader reader : kReaders) {
      SCOPED_TRACE(reader == EWrapperReader::kLayout ? "layout" : "speech");
      const SAppliedFunction applied = FindAppliedFunction(*application, reader);
      EXPECT_EQ(applied.name, FindId(built.root.get(), "n"));
      EXPECT_EQ(applied.word, c.word);
      EXPECT_EQ(applied.argument, ThroughWrappers(argument, reader));
      // From the argument's side the answer is the same.
      if (applied.argument != nullptr) {
        EXPECT_TRUE(BeginsAppliedArgument(*applied.argument, reader));
      }
    }
  }
  CMathMLBuildResult other = Build("<math><mi>sin</mi><mo>+</mo><mi>x</mi></math>");
  const CMathMLNode& plus = *FindMi(other.root.get(), u"sin")->GetNext();
  const SAppliedFunction none = FindAppliedFunction(plus, EWrapperReader::kSpeech);
  EXPECT_EQ(none.name, nullptr);
  EXPECT_EQ(none.argument, nullptr);
}

TEST(AppliedFunctionTest, TheAnswerSaysWhetherTheNameIsSpacedApartOrHasScripts) {
  // Whether the name is spaced apart and whether it has scripts, as both readers answer.
  using SAnswers = std::vector<std::pair<bool, bool>>;
  const auto answers = [](const char* mathml) {
    CMathMLBuildResult built = Build(std::string("<math>") + mathml + "</math>");
    const CMathMLNode* application = built.root != nullptr ? FindApplication(built.root.get()) : nullptr;
    SAnswers found;
    for (const EWrapperReader reader : kReaders) {
      if (application == nullptr) break;
      const SAppliedFunction applied = FindAppliedFunction(*application, reader);
      found.emplace_back(applied.spaced, applied.scripted);
    }
    return found;
  };
  const SAnswers spaced(std::size(kReaders), {true, false});
  const SAnswers scripted(std::size(kReaders), {false, true});
  const SAnswers neither(std::size(kReaders), {false, false});
  // A word written as an identifier before a letter or a number, also in wrappers.
  for (const char* mathml : {"<mi>ln</mi><mo>&#x2061;</mo><mi>x</mi>",
                             "<mrow><mi>ln</mi></mrow><mo>&#x2061;</mo><mrow><mn>2</mn></mrow>"}) {
    EXPECT_EQ(answers(mathml), spaced) << mathml;
  }
  for (const char* mathml : {"<mi>ln</mi><mo>&#x2061;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
                             "<mi>f</mi><mo>&#x2061;</mo><mi>x</mi>", "<mo>lim</mo><mo>&#x2061;</mo><mi>x</mi>",
                             "<mmultiscripts><mi>F</mi><mi>a</mi><none/></mmultiscripts><mo>&#x2061;</mo><mi>x</mi>"}) {
    EXPECT_EQ(answers(mathml), neither) << mathml;
  }
  // A base with scripts or limits, before the application or with it in the base.
  for (const char* mathml : {"<msub><mo>&#x2211;</mo><mi>i</mi></msub><mo>&#x2061;</mo><mi>x</mi>",
                             "<mrow><msup><mi>sin</mi><mn>2</mn></msup></mrow><mo>&#x2061;</mo><mi>x</mi>",
                             "<munder><mrow><mi>lim</mi><mo>&#x2061;</mo></mrow><mi>n</mi></munder><mi>a</mi>"}) {
    EXPECT_EQ(answers(mathml), scripted) << mathml;
  }
}

/// Calls `visit` on every node of the subtree in document order.
template <class Visit>
void ForEachNode(const CMathMLNode* node, const Visit& visit) {
  visit(*node);
  for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    ForEachNode(child, visit);
  }
}

TEST(AppliedFunctionTest, TheOperatorThatBeginsWhatAFunctionIsAppliedToKnowsItDoes) {
  // The operator with id "b" begins an argument, alone or first in its groups; no other does.
  const char* const cases[] = {
      "<mi>sin</mi><mo>&#x2061;</mo><mo id='b'>&#x2212;</mo><mi>x</mi>",
      "<mi>sin</mi><mo>&#x2061;</mo><mrow><mo id='b'>&#x2212;</mo><mi>x</mi></mrow>",
      "<mi>sin</mi><mo>&#x2061;</mo><mrow><mrow><mspace width='0.1em'/><mo id='b'>-</mo><mi>x</mi></mrow><mo>+</mo>"
      "<mn>1</mn></mrow>",
      "<mrow><mi>sin</mi><mo>&#x2061;</mo><mspace width='0.1667em'/></mrow><mo id='b'>&#x2212;</mo><mi>x</mi>",
      "<msup><mrow><mi>sin</mi><mo>&#x2061;</mo></mrow><mn>2</mn></msup><mo id='b'>&#x2212;</mo><mi>x</mi>",
      "<mi>a</mi><mo>&#x2212;</mo><mi>f</mi><mo>&#x2061;</mo><mo id='b'>(</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi>"
      "<mo>)</mo>",
      // What an application applies to nothing, and operators between operands, begin nothing.
      "<mi>ZF</mi><mo>&#x2061;</mo><mo>+</mo><mi>AC</mi>",
      "<mi>sin</mi><mo>&#x2061;</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi>",
      "<mi>sin</mi><mo>&#x2061;</mo><mrow><mi>x</mi><mo>&#x2212;</mo><mi>y</mi></mrow>",
      "<mfrac><mrow><mi>sin</mi><mo>&#x2061;</mo></mrow><mn>2</mn></mfrac><mo>&#x2212;</mo><mi>x</mi>",
      "<mo>&#x2212;</mo><mi>x</mi>",
  };
  for (const char* mathml : cases) {
    SCOPED_TRACE(mathml);
    CMathMLBuildResult built = Build(std::string("<math>") + mathml + "</math>");
    ASSERT_NE(built.root, nullptr);
    const CMathMLNode* begins = FindId(built.root.get(), "b");
    for (const EWrapperReader reader : kReaders) {
      ForEachNode(built.root.get(), [&](const CMathMLNode& node) {
        if (node.GetTag() == &TagKw::Mo) {
          EXPECT_EQ(BeginsAppliedArgument(node, reader), &node == begins);
        }
      });
    }
  }
}

}  // namespace
