// Tests of the pairing of a row's bars: which pair, which part a set, which stand alone, read
// from MathML text as the converters write it; and the bar pair of an mfenced.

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
/// closes a pair, "s" parts a set, "-" stands alone. A bar in rows of its own takes the role
/// the outermost row gives it.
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
        const char role = bar.role == EBarRole::kOpen    ? 'o'
                          : bar.role == EBarRole::kClose ? 'c'
                          : bar.role == EBarRole::kSeparator ? 's'
                                                               : '-';
        roles.emplace(bar.token, role);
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
      {"<mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo><mi>H</mi><mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo>", "--"},
      {"<mo>|</mo><mi>x</mi><mo>&#x2016;</mo>", "--"},
      // A postfix operator or a closing fence ends a part; an operator does not.
      {"<mo>|</mo><mi>x</mi><mo>!</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>x</mi><mo>|</mo><mo>!</mo>", "oc"},
      {"<mo>|</mo><mo>(</mo><mi>x</mi><mo>)</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>x</mi><mo>+</mo><mo>|</mo>", "--"},
      // A bar that carries a script closes a pair, never opens one.
      {"<mo>|</mo><mi>x</mi><msup><mo>|</mo><mn>2</mn></msup>", "oc"},
      {"<msup><mo>|</mo><mn>2</mn></msup><mi>x</mi><mo>|</mo>", "--"},
      // Bra-ket notation: an angle bracket between the bars without its partner.
      {"<mo>|</mo><mi>&#x3C8;</mi><mo>&#x27E9;</mo><mo>&#x27E8;</mo><mi>&#x3C8;</mi><mo>|</mo>", "--"},
      {"<mo>&#x27E8;</mo><mi>a</mi><mo>|</mo><mo>+</mo><mo>&#x27E8;</mo><mi>b</mi><mo>|</mo>", "--"},
      {"<mo>|</mo><mi>a</mi><mo>&#x27E9;</mo><mo>|</mo><mi>b</mi><mo>&#x27E9;</mo>", "--"},
      {"<mo>|</mo><mo>&#x27E8;</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>&#x27E9;</mo><mo>|</mo>", "oc"},
      {"<mo>|</mo><mi>a</mi><mo>&#x232A;</mo><mo>|</mo>", "--"},
      // U+2223 pairs as the vertical line does, without form attributes.
      {"<mo>&#x2223;</mo><mi>x</mi><mo>&#x2223;</mo>", "oc"},
      {"<mi>a</mi><mo>&#x2223;</mo><mi>b</mi>", "-"},
      {"<mi>c</mi><mo>&#x2223;</mo><mi>p</mi><mo>&#x2223;</mo><mi>q</mi>", "--"},
      // Bars as identifiers, text, styled or in rows of their own.
      {"<mi mathvariant='normal'>&#x2223;</mi><mi>A</mi><mi mathvariant='normal'>&#x2223;</mi>", "oc"},
      {"<mtext>|</mtext><mi>A</mi><mtext>|</mtext>", "oc"},
      {"<mrow><mo>|</mo></mrow><mi>n</mi><mrow><mo>|</mo></mrow>", "oc"},
      {"<mstyle mathcolor='red'><mo>|</mo></mstyle><mi>x</mi><mstyle mathcolor='red'><mo>|</mo></mstyle>", "oc"},
      {"<mi>x</mi><mo>|</mo><mi>y</mi><mi>a|b</mi>", "-"},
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
      {"<mo>{</mo><mrow><mi>a</mi><mo>|</mo><mo>|</mo><mi>a</mi><mo>|</mo><mo>&lt;</mo><mn>1</mn></mrow><mo>}</mo>", "soc"},
      {"<mo>{</mo><mo>{</mo><mi>a</mi><mo>|</mo><mi>b</mi><mo>}</mo><mo>|</mo><mi>c</mi><mo>}</mo>", "ss"},
      {"<mo>{</mo><mi>a</mi><mo>,</mo><mi>b</mi><mo>}</mo><mo>&#x2223;</mo><mi>n</mi>", "-"},
      {"<mo>{</mo><mi>x</mi><mo>&#x2016;</mo><mi>y</mi><mo>}</mo>", "-"},
  };
  ExpectRoles(cases);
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
