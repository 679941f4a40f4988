// Tests of what each full stop of a formula is there for, read from MathML text as the converters
// write it: decimal points, dots, an abbreviation's periods and stops.

#include "mathml/tree/FullStops.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tests/MathTreeTestSupport.h"

namespace {

using MathTreeTesting::Build;

/// The role of every full stop of a token in document order, one letter each: "d" a decimal
/// point, "o" a dot, "p" a period, "s" a stop, "-" none.
std::string PointRoles(const std::string& inner) {
  CMathMLBuildResult built = Build("<math>" + inner + "</math>");
  if (built.root == nullptr) return "(no tree)";
  std::string roles;
  std::vector<const CMathMLNode*> pending{built.root.get()};
  while (!pending.empty()) {
    const CMathMLNode* node = pending.back();
    pending.pop_back();
    const CTagKeyword* tag = node->GetTag();
    if (tag == &TagKw::Mo || tag == &TagKw::Mi || tag == &TagKw::Mn || tag == &TagKw::Mtext) {
      for (int i = 0; i < node->GetText().GetLength(); ++i) {
        if (node->GetText()[i] != u'.') continue;
        switch (FindPointRole(*node, i)) {
          case EPointRole::kNone: roles += '-'; break;
          case EPointRole::kDecimal: roles += 'd'; break;
          case EPointRole::kDot: roles += 'o'; break;
          case EPointRole::kPeriod: roles += 'p'; break;
          case EPointRole::kStop: roles += 's'; break;
        }
      }
    }
    std::vector<const CMathMLNode*> children;
    for (const CMathMLNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
      children.push_back(child);
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return roles;
}

struct SPointRolesCase {
  const char* mathml;  // inside <math>
  const char* roles;
};

void ExpectPointRoles(std::span<const SPointRolesCase> cases) {
  for (const SPointRolesCase& c : cases) {
    EXPECT_EQ(PointRoles(c.mathml), c.roles) << c.mathml;
  }
}

TEST(FullStopsTest, APointThatADigitFollowsIsADecimalPoint) {
  const SPointRolesCase cases[] = {
      {"<mn>3</mn><mo>.</mo><mn>25</mn>", "d"},
      {"<mo>.</mo><mn>4</mn>", "d"},
      {"<mn>3</mn><mi>.</mi><mn>25</mn>", "d"},
      // The digit with an accent or a script, or at the start of a row.
      {"<mo>.</mo><mover><mn>4</mn><mo>&#x2015;</mo></mover>", "d"},
      {"<mn>0</mn><mo>.</mo><msup><mn>3</mn><mn>2</mn></msup>", "d"},
      {"<mn>0</mn><mo>.</mo><mrow><mover><mn>3</mn><mo>&#xAF;</mo></mover></mrow>", "d"},
      {"<mn>2</mn><mo>.</mo><mrow><mn>5</mn><mi>x</mi></mrow>", "d"},
      {"<mrow><mn>2</mn><mo>.</mo></mrow><mn>5</mn>", "d"},
      // A number's own point before one.
      {"<mn>0.</mn><mover><mn>3</mn><mo accent='true'>&#x2015;</mo></mover>", "d"},
      {"<mn>1.</mn><mrow><mover><mn>5</mn><mo>&#xAF;</mo></mover></mrow>", "d"},
      // No digit after it: a stop, or for a number's own point nothing.
      {"<mn>0</mn><mo>.</mo><mover><mi>x</mi><mo>&#x2015;</mo></mover>", "s"},
      {"<mn>4</mn><mo>.</mo><msub><mi>x</mi><mn>1</mn></msub>", "s"},
      {"<mn>4</mn><mo>.</mo><mspace width='1em'/><mn>5</mn>", "s"},
      {"<mn>1.</mn><mover><mi>x</mi><mo>&#x2015;</mo></mover>", "-"},
      {"<mn>1.</mn>", "-"},
      {"<mn>3.25</mn>", "-"},
  };
  ExpectPointRoles(cases);
}

TEST(FullStopsTest, APointThatBeginsANumberIsItsDecimalPoint) {
  const SPointRolesCase cases[] = {
      {"<mi>x</mi><mo>=</mo><mn>.5</mn>", "d"},
      {"<mo>(</mo><mn>.5</mn><mo>,</mo><mn>.25</mn><mo>)</mo>", "dd"},
      {"<mn>&#x2212;.77</mn>", "d"},
      {"<mn>-.5</mn>", "d"},
      {"<msub><mi>z</mi><mn>.05</mn></msub>", "d"},
      {"<mi>x</mi><mo>=</mo><mtext>.5</mtext>", "d"},
      {"<mtext>rate .5 per year</mtext>", "d"},
      {"<mtext>rate&#xA0;.5</mtext>", "d"},
      {"<mi>0</mi><mi>.30</mi>", "d"},
      {"<mi>.2)</mi>", "d"},
      {"<mi>x.5</mi>", "-"},
      // Inside a number or a word, or with no digit after it, it begins none.
      {"<mn>.</mn>", "-"},
      {"<mn>1.5.2</mn>", "--"},
      {"<mtext>v1.5</mtext>", "-"},
      {"<mtext>a .b</mtext>", "-"},
      {"<mtext>Then .</mtext>", "-"},
  };
  ExpectPointRoles(cases);
}

TEST(FullStopsTest, APointBeforeAnEnclosedDigitIsADecimalPoint) {
  const SPointRolesCase cases[] = {
      {"<mn>5</mn><mi>.</mi><menclose notation='top'><mn>4</mn></menclose>", "d"},
      {"<mn>5</mn><mo>.</mo><menclose notation='top'><mn>4</mn></menclose>", "d"},
      {"<mn>0.</mn><menclose notation='top'><mn>3</mn></menclose>", "d"},
      {"<mn>5</mn><mo>.</mo><menclose notation='top'><mi>x</mi></menclose>", "s"},
  };
  ExpectPointRoles(cases);
}

TEST(FullStopsTest, PointsSideBySideAreDotsAndTheLastOfFourOrMoreAStop) {
  const SPointRolesCase cases[] = {
      {"<mi>x</mi><mo>.</mo><mo>.</mo><mo>.</mo>", "ooo"},
      {"<mn>1</mn><mo>.</mo><mo>.</mo><mi>m</mi>", "oo"},
      {"<mn>1</mn><mo>.</mo><mo>.</mo><mn>5</mn>", "oo"},
      {"<mn>3.</mn><mo>.</mo><mi>N</mi>", "oo"},
      {"<mn>4</mn><mo>,</mo><mo>.</mo><mo>.</mo><mo>.</mo><mo>.</mo>", "ooos"},
      // Several in one token, as in tokens of one each.
      {"<mi>x</mi><mo>...</mo>", "ooo"},
      {"<mo>:=</mo><mo>..</mo>", "oo"},
      {"<mn>1</mn><mo>..</mo><mn>5</mn>", "oo"},
      {"<mn>1</mn><mo>,</mo><mo>....</mo>", "ooos"},
      {"<mn>1</mn><mo>,</mo><mo>..</mo><mo>..</mo>", "ooos"},
  };
  ExpectPointRoles(cases);
}

TEST(FullStopsTest, APointAfterAnUprightLetterWithMoreAfterItEndsAnAbbreviation) {
  const SPointRolesCase cases[] = {
      {"<mi mathvariant='normal'>s</mi><mo>.</mo><mi mathvariant='normal'>t</mi><mo>.</mo><mi>y</mi>", "pp"},
      {"<mrow><mi mathvariant='normal'>s</mi><mo>.</mo><mi mathvariant='normal'>t</mi><mo>.</mo></mrow>"
       "<mtext>&#xA0;</mtext><mi>x</mi>",
       "pp"},
      {"<mi mathvariant='normal'>i</mi><mi mathvariant='normal'>.</mi><mi mathvariant='normal'>e</mi>"
       "<mi mathvariant='normal'>.</mi><mi>x</mi>",
       "pp"},
      {"<mstyle mathvariant='normal'><mi>i</mi><mo>.</mo><mi>e</mi><mo>.</mo></mstyle><mi>x</mi>", "pp"},
      {"<mi mathvariant='normal'>e</mi><mo>.</mo><mspace width='1em'/><mi>x</mi>", "p"},
      // At the end it is a stop; so is one after an italic or a bold letter, or a name.
      {"<mi mathvariant='normal'>s</mi><mo>.</mo><mi mathvariant='normal'>t</mi><mo>.</mo>", "ps"},
      {"<mrow><mi mathvariant='normal'>e</mi><mo>.</mo></mrow>", "s"},
      {"<mi>s</mi><mo>.</mo><mi>t</mi><mo>.</mo><mi>y</mi>", "ss"},
      {"<mi mathvariant='bold'>v</mi><mo>.</mo><mi>x</mi>", "s"},
      {"<mi mathvariant='normal'>cf</mi><mo>.</mo><mi>x</mi>", "s"},
      // A letter's point before a text that begins a sentence ends the one before.
      {"<mi mathvariant='normal'>N</mi><mo>.</mo><mtext> Then </mtext><mi>x</mi>", "s"},
      {"<mi mathvariant='normal'>N</mi><mo>.</mo><mtext>&#xA0;Then</mtext>", "s"},
      {"<mi mathvariant='normal'>e</mi><mo>.</mo><mtext> then</mtext>", "p"},
  };
  ExpectPointRoles(cases);
}

TEST(FullStopsTest, AnyOtherPointIsAStop) {
  const SPointRolesCase cases[] = {
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mo>.</mo>", "s"},
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mi>.</mi>", "s"},
      {"<mo>{</mo><mi>P</mi><mo>.</mo><mo>}</mo>", "s"},
      {"<mo>(</mo><mi>x</mi><mo>)</mo><mo>.</mo>", "s"},
      {"<mo>(</mo><mi>x</mi><mo>).</mo>", "s"},
      {"<mi>x</mi><mo>.</mo><mi>y</mi>", "s"},
      // A name right after it is a member of what stands before: a dot.
      {"<mi>r</mi><mo>(</mo><mi>j</mi><mo>)</mo><mo>.</mo><mtext>key</mtext>", "o"},
      {"<mi>p</mi><mo>.</mo><mi>next</mi>", "o"},
      {"<mi>p</mi><mo>.</mo><mspace width='0.3em'/><mi>next</mi>", "s"},
      {"<mo>.</mo><mi>next</mi>", "s"},
      {"<mn>200.96</mn><mtext>sq</mtext><mo>.</mo><mtext>in</mtext>", "-s"},
      {"<mn>4</mn><mi>.</mi><mi>x</mi>", "s"},
      {"<mrow><mi>x</mi><mo>=</mo><mn>1</mn></mrow><mo>.</mo>", "s"},
      // Text is text; a name's point and a script's or an accent's are none.
      {"<mi>t</mi><mo>=</mo><mn>4</mn><mtext>.</mtext>", "-"},
      {"<mover><mi>x</mi><mo>.</mo></mover>", "-"},
      {"<msub><mi>x</mi><mrow><mo>.</mo></mrow></msub>", "-"},
      {"<mi>a.b</mi>", "-"},
  };
  ExpectPointRoles(cases);
}

}  // namespace
