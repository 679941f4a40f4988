// Tests of the pairing of a row's bars: which pair, which part a set, where those alone stand and
// what they are, read from MathML text as the converters write it; and the bar pair of an
// mfenced.

#include "mathml/tree/RowBars.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "mathml/dictionaries/BarCharacters.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tests/MathTreeTestSupport.h"

namespace {

using MathTreeTesting::Build;

/// The roles of the bars of MathML text in document order, one letter each: "o" opens and "c"
/// closes a pair, "s" parts a set; alone, "[" opens and "]" closes a part or a row's end, "i"
/// stands between two parts, "-" is what its character is and "." an ordinary symbol. A bar in
/// rows of its own takes the role the outermost row gives it.
char RoleLetter(const SRowBar& bar) {
  if (bar.role == EBarRole::kOpen) return 'o';
  if (bar.role == EBarRole::kClose) return 'c';
  if (bar.role == EBarRole::kSeparator) return 's';
  switch (bar.place) {
    case EBarPlace::kOpening: return '[';
    case EBarPlace::kClosing: return ']';
    case EBarPlace::kInfix: return 'i';
    case EBarPlace::kOwn: return '-';
    case EBarPlace::kOrdinary: return '.';
  }
  return '?';
}

std::string Roles(const std::string& inner) {
  CMathMLBuildResult built = Build("<math>" + inner + "</math>");
  if (built.root == nullptr) return "(no tree)";
  std::unordered_map<const CMathMLNode*, char> roles;
  std::string order;
  std::vector<SRowBar> bars;
  std::vector<const CMathMLNode*> pending{built.root.get()};
  std::vector<const CMathMLNode*> tokens;
  while (!pending.empty()) {
    const CMathMLNode* node = pending.back();
    pending.pop_back();
    if (node->GetFirstChild() == nullptr && roles.count(node) != 0) tokens.push_back(node);
    if (IsBarRow(*node)) {
      FindRowBars(*node, bars);
      for (const SRowBar& bar : bars) {
        roles.emplace(bar.token, RoleLetter(bar));
      }
    }
    std::vector<const CMathMLNode*> children;
    for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  for (const CMathMLNode* token : tokens) order += roles.at(token);
  return order;
}

struct SRolesCase {
  const char* mathml;  // inside <math>
  const char* roles;
};

void ExpectRoles(std::span<const SRolesCase> cases) {
  for (const SRolesCase& c : cases) {
    EXPECT_EQ(Roles(c.mathml), c.roles) << c.mathml;
  }
}

TEST(RowBarsTest, TwoEqualBarsPairAroundAPartUnlessAPartStandsOutsideOnBothSides) {
  const SRolesCase cases[] = {
      {"<mo>|</mo><mi>x</mi><mo>|</mo>", "oc"},
      {"<mi>a</mi><mo>=</mo><mo>|</mo><mi>x</mi><mo>&#x2212;</mo><mi>y</mi><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>x</mi><mo>|</mo><mi>y</mi><mo>|</mo><mo>+</mo><mn>1</mn><mo>|</mo>", "ococ"},
      {"<mo>|</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>+</mo><mn>1</mn><mo>|</mo>", "oocc"},
      {"<mi>a</mi><mo>&#x2225;</mo><mi>b</mi><mo>&#x2225;</mo><mi>c</mi>", "--"},
      {"<mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo><mi>H</mi><mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo>", "ii"},
      {"<mo>|</mo><mi>x</mi><mo>&#x2016;</mo>", "[]"},
      // A postfix operator or a closing fence ends a part; an operator does not.
      {"<mo>|</mo><mi>x</mi><mo>!</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>x</mi><mo>|</mo><mo>!</mo>", "oc"},
      {"<mo>|</mo><mo>(</mo><mi>x</mi><mo>)</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>x</mi><mo>+</mo><mo>|</mo>", "[]"},
      // A bar that carries a script closes a pair, never opens one.
      {"<mo>|</mo><mi>x</mi><msup><mo>|</mo><mn>2</mn></msup>", "oc"},
      {"<msup><mo>|</mo><mn>2</mn></msup><mi>x</mi><mo>|</mo>", "[]"},
      // Bra-ket notation: an angle bracket between the bars without its partner.
      {"<mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo>", "[]"},
      {"<mo>&#x27E8;</mo><mi>a</mi><mo>|</mo><mo>+</mo><mo>&#x27E8;</mo><mi>b</mi><mo>|</mo>", "]]"},
      {"<mo>|</mo><mi>a</mi><mo>&#x27E9;</mo><mo>|</mo><mi>b</mi><mo>&#x27E9;</mo>", "[i"},
      {"<mo>|</mo><mo>&#x27E8;</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>&#x27E9;</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>a</mi><mo>&#x232A;</mo><mo>|</mo>", "[]"},
      // Any fence between them that is unmatched there, by the dictionary's fence flags; a
      // half-open interval is matched.
      {"<mo>|</mo><mi>a</mi><mo>&#x230B;</mo><mo>|</mo>", "[]"},
      {"<mo>|</mo><mo>[</mo><mn>0</mn><mo>,</mo><mn>1</mn><mo>)</mo><mo>|</mo>", "oc"},
      // U+2223 pairs as the vertical line does, without form attributes.
      {"<mo>&#x2223;</mo><mi>x</mi><mo>&#x2223;</mo>", "oc"},
      {"<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>", "-"},
      {"<mi>c</mi><mo>&#x2223;</mo><mi>p</mi><mo>&#x2223;</mo><mi>q</mi>", "--"},
      // Spaces are no parts: a bar after a relation and a space still opens.
      {"<mi>a</mi><mo>=</mo><mspace width='0.2em'/><mo>|</mo><mi>x</mi><mo>|</mo><mspace width='0.2em'/>"
       "<mi>b</mi>", "oc"},
      // Bars as identifiers, text, styled or in rows of their own.
      {"<mi mathvariant='normal'>&#x2223;</mi><mi>A</mi><mi mathvariant='normal'>&#x2223;</mi>", "oc"},
      {"<mtext>|</mtext><mi>A</mi><mtext>|</mtext>", "oc"},
      {"<mrow><mo>|</mo></mrow><mi>n</mi><mrow><mo>|</mo></mrow>", "oc"},
      {"<mstyle mathcolor='red'><mo>|</mo></mstyle><mi>x</mi><mstyle mathcolor='red'><mo>|</mo></mstyle>", "oc"},
      {"<mi>x</mi><mo>|</mo><mi>y</mi><mi>a|b</mi>", "i"},
      // An invisible operator before a closing bar says nothing of it (MathLive writes one
      // between every two tokens); before an opening bar it still makes that bar begin an operand.
      {"<mi>&#x2223;</mi><mo>&#x2062;</mo><mi>A</mi><mo>&#x2062;</mo><mi>&#x2223;</mi>", "oc"},
      {"<mi>&#x2223;</mi><mo>&#x2062;</mo><mi>a</mi><mo>&#x2062;</mo><mi>&#x2223;</mi><mo>&#x2062;</mo>"
       "<mi>&#x2223;</mi><mo>&#x2062;</mo><mi>b</mi><mo>&#x2062;</mo><mi>&#x2223;</mi>", "ococ"},
      {"<mi>a</mi><mo>&#x2062;</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&#x2062;</mo><mi>b</mi>", "oc"},
  };
  ExpectRoles(cases);
}

TEST(RowBarsTest, TheFirstColonOrUnpairedBarInBracesPartsTheSet) {
  const SRolesCase cases[] = {
      {"<mo>{</mo><mi>x</mi><mo>|</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>", "s"},
      {"<mo>{</mo><mi>x</mi><mo>:</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn><mo>}</mo>", "oc"},
      {"<mo>{</mo><mi>x</mi><mo>|</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn><mo>}</mo>", "soc"},
      {"<mo>{</mo><mo>|</mo><mi>x</mi><mo>|</mo><mo>|</mo><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>", "ocs"},
      {"<mo>{</mo><mi>n</mi><mo>&#x2223;</mo><mi>n</mi><mo>&#x2223;</mo><mn>12</mn><mo>}</mo>", "s-"},
      {"<mo>{</mo><mi>x</mi><mi mathvariant='normal'>&#x2223;</mi><mi>x</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>", "s"},
      {"<mo>{</mo><mrow><mi>a</mi><mo>|</mo><mo>|</mo><mi>a</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn></mrow><mo>}</mo>", "soc"},
      {"<mo>{</mo><mo>{</mo><mi>a</mi><mo>|</mo><mi>b</mi><mo>}</mo><mo>|</mo><mi>c</mi><mo>}</mo>", "ss"},
      {"<mo>{</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>}</mo><mo>&#x2223;</mo><mi>n</mi>", "-"},
      {"<mo>{</mo><mi>x</mi><mo>&#x2016;</mo><mi>y</mi><mo>}</mo>", "-"},
      // The row the braces hold may stand in wrappers of its own.
      {"<mo>{</mo><mrow><mrow><msup><mi>n</mi><mn>3</mn></msup><mo>|</mo><mi>n</mi><mo>&gt;</mo><mn>0</mn></mrow></mrow>"
       "<mo>}</mo>", "s"},
      {"<mo>{</mo><mstyle mathcolor='red'><mrow><mi>n</mi><mo>|</mo><mi>n</mi><mo>&gt;</mo><mn>0</mn></mrow></mstyle>"
       "<mo>}</mo>", "s"},
      {"<mo>{</mo><mpadded width='+1em'><mrow><mi>n</mi><mo>|</mo><mi>n</mi><mo>&gt;</mo><mn>0</mn></mrow></mpadded>"
       "<mo>}</mo>", "s"},
  };
  ExpectRoles(cases);
}

TEST(RowBarsTest, ABarAloneIsPlacedByItsNeighboursAndOneWrittenAsAnIdentifierOrTextIsAnOrdinary) {
  const SRolesCase cases[] = {
      // The vertical line: a fence at a row's ends, inside it opens after an operator, closes
      // before one, and stands between two parts.
      {"<mo>|</mo><mi>x</mi>", "["},
      {"<mi>x</mi><mo>|</mo>", "]"},
      {"<mi>z</mi><mo>|</mo><mi>&#x3C4;</mi>", "i"},
      {"<mi>a</mi><mo>=</mo><mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo>", "["},
      {"<mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo><mo>+</mo><mn>1</mn>", "]"},
      {"<mo>(</mo><mn>0</mn><mo>|</mo><mo>(</mo><mi>&#x3C4;</mi><mo>)</mo><mo>)</mo>", "i"},
      {"<mi>a</mi><mo>|</mo><mspace width='1em'/>", "]"},
      // With scripts it keeps its character's class inside; a double bar fences only a row's
      // ends; divides and parallel are relations everywhere.
      {"<mi>a</mi><msup><mo>|</mo><mn>2</mn></msup><mi>b</mi>", "-"},
      {"<mi>a</mi><mo>&#x2016;</mo><mi>b</mi>", "-"},
      {"<mo>&#x2016;</mo><mi>b</mi>", "["},
      {"<mo>&#x2223;</mo><mi>b</mi>", "-"},
      {"<mi>a</mi><mo>&#x2225;</mo>", "-"},
      // Written as an identifier or text it is an ordinary symbol wherever it stands, KaTeX's
      // kets and bras among them.
      {"<mi mathvariant='normal'>&#x2223;</mi><mi>&#x3A8;</mi><mo>&#x27E9;</mo>", "."},
      {"<mo>&#x27E8;</mo><mi>&#x3C6;</mi><mi mathvariant='normal'>&#x2223;</mi>", "."},
      {"<mi>x</mi><mi mathvariant='normal'>&#x2223;</mi><mi>C</mi>", "."},
      {"<mi>a</mi><mi>|</mi><mi>b</mi>", "."},
      {"<mi>a</mi><mtext>&#x2225;</mtext><mi>b</mi>", "."},
      {"<mi>&#x2223;</mi>", "."},
      {"<mo>&#x2223;</mo>", "-"},
      // Embellished otherwise than by scripts, it fences the end it stands at.
      {"<munder><mo>|</mo><mi>x</mi></munder><mi>y</mi>", "["},
      {"<mi>y</mi><mover><mo>&#x2016;</mo><mo>~</mo></mover>", "]"},
      {"<mi>y</mi><mover><mo>&#x2223;</mo><mo>~</mo></mover>", "-"},
      {"<mi>y</mi><mover><mo>|</mo><mo>~</mo></mover><mi>z</mi>", ""},
  };
  ExpectRoles(cases);
}

/// What every row of a tree says of a token, the outermost first: the place it is asked for.
std::unordered_map<const CMathMLNode*, EBarPlace> OutermostPlaces(const CMathMLNode& root,
                                                                   std::vector<const CMathMLNode*>& tokens) {
  std::unordered_map<const CMathMLNode*, EBarPlace> places;
  std::vector<SRowBar> bars;
  std::vector<const CMathMLNode*> pending{&root};
  while (!pending.empty()) {
    const CMathMLNode* node = pending.back();
    pending.pop_back();
    if (node->GetFirstChild() == nullptr) tokens.push_back(node);
    if (IsBarRow(*node)) {
      FindRowBars(*node, bars);
      for (const SRowBar& bar : bars) {
        if (bar.place != EBarPlace::kOwn) places.emplace(bar.token, bar.place);
      }
    }
    for (const CMathMLNode* child = node->GetLastChild(); child != nullptr; child = child->GetPrevious()) {
      pending.push_back(child);
    }
  }
  return places;
}

TEST(RowBarsTest, EachTokenIsAskedThePlaceTheOutermostRowThatHoldsItGives) {
  const char* const cases[] = {
      "<mo>|</mo><mi>x</mi><mo>|</mo>",
      "<mrow><mrow><mo>|</mo></mrow></mrow><mi>n</mi><mrow><mo>|</mo></mrow>",
      "<mstyle mathcolor='red'><mrow><mo>|</mo></mrow></mstyle><mi>x</mi><mi>|</mi>",
      "<mi>a</mi><msup><mrow><mo>|</mo></mrow><mn>2</mn></msup><mi>b</mi><mtext>|</mtext>",
      "<munder><mrow><mo>|</mo></mrow><mi>x</mi></munder><mi>y</mi>",
      "<mi>y</mi><mrow><mtext>a</mtext><mspace width='1em'/><mo>&#x2016;</mo></mrow>",
      "<maction actiontype='toggle'><mo>|</mo><mi>a</mi></maction><mi>x</mi>",
      "<mo>{</mo><mi>n</mi><mrow><mo>|</mo></mrow><mi>n</mi><mo>&gt;</mo><mn>0</mn><mo>}</mo>",
      "<mrow><mi>a</mi><mo>|</mo><mi>b</mi></mrow><mo>|</mo><mrow><mo>|</mo><mi>c</mi></mrow>",
      "<mi>&#x2223;</mi>",
  };
  for (const char* mathml : cases) {
    SCOPED_TRACE(mathml);
    CMathMLBuildResult built = Build(std::string("<math>") + mathml + "</math>");
    ASSERT_NE(built.root, nullptr);
    std::vector<const CMathMLNode*> tokens;
    const std::unordered_map<const CMathMLNode*, EBarPlace> expected = OutermostPlaces(*built.root, tokens);
    const auto expectedOf = [&](const CMathMLNode* token) {
      const auto found = expected.find(token);
      return found != expected.end() ? found->second : EBarPlace::kOwn;
    };
    // Asked in either order, each row read once, the answers are the same.
    CRowBarPlaces forward;
    CRowBarPlaces backward;
    for (size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(forward.Find(*tokens[i]), expectedOf(tokens[i])) << "token " << i;
      const size_t j = tokens.size() - 1 - i;
      EXPECT_EQ(backward.Find(*tokens[j]), expectedOf(tokens[j])) << "token " << j;
    }
  }
}

TEST(RowBarsTest, AnMfencedPairsWhenItOpensAndClosesWithOneBarAroundMatchedAngles) {
  const struct {
    const char* mathml;
    char16_t bar;  // 0: no pair
  } cases[] = {
      {"<mfenced open='|' close='|'><mi>x</mi></mfenced>", u'|'},
      {"<mfenced open='&#x2016;' close='&#x2016;'><mi>x</mi><mi>y</mi></mfenced>", 0x2016},
      {"<mfenced open='|' close='|'><mo>&#x27E8;</mo><mi>a</mi><mo>&#x27E9;</mo></mfenced>", u'|'},
      {"<mfenced open='|' close='&#x27E9;'><mi>x</mi></mfenced>", 0},
      {"<mfenced open='|' close='|'><mi>x</mi><mo>&#x27E9;</mo></mfenced>", 0},
      {"<mfenced><mi>x</mi></mfenced>", 0},
      {"<mfenced open='[' close='['><mi>x</mi></mfenced>", 0},
  };
  for (const auto& c : cases) {
    CMathMLBuildResult built = Build(std::string("<math>") + c.mathml + "</math>");
    ASSERT_NE(built.root, nullptr) << c.mathml;
    const CMathMLNode* fenced = built.root->GetFirstChild();
    while (fenced != nullptr && fenced->GetTag() != &TagKw::Mfenced) fenced = fenced->GetFirstChild();
    ASSERT_NE(fenced, nullptr) << c.mathml;
    const SBarCharacter* bar = FindFencedBarPair(*fenced);
    EXPECT_EQ(bar != nullptr ? bar->code : 0, c.bar) << c.mathml;
  }
}

}  // namespace
