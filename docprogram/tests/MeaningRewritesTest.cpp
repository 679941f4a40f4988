// Tests of the rewrites the equivalence suite makes of a line and the edits the typesetting suite
// makes: each changes only what it says, on the elements it may, and keeps every other byte as
// written.

#include "docprogram/tests/MeaningRewrites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace EquivalenceTest;

// The tests below name elements by document order, counted from 0: math 0, semantics 1, mrow 2,
// the alpha 3, the mo with the reference 4, "(" 5, x 6, ")" 7, mspace 8, annotation 9. A change to
// this line shifts those numbers and the expected texts. It holds one character as raw UTF-8 and
// one as a reference, so that both ways of writing are met.
const char* const kLine =
    "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mrow><mi>\xCE\xB1</mi><mo>&#x2061;</mo>"
    "<mo>(</mo><mi>x</mi><mo>)</mo><mspace width=\"1em\"/></mrow><annotation encoding=\"TeX\">\\alpha</annotation>"
    "</semantics></math>";

TEST(MeaningRewritesTest, TheScanFindsEveryElementWhereItsTagsStand) {
  const SLine line = ScanLine(kLine);
  ASSERT_EQ(line.error, "");
  std::vector<std::string> names;
  // A "-" after the name marks an element outside presentation, so one list checks both the order
  // and the flag.
  for (const SElement& e : line.elements) names.push_back(e.name + (e.inPresentation ? "" : "-"));
  EXPECT_EQ(names, (std::vector<std::string>{"math", "semantics", "mrow", "mi", "mo", "mo", "mi", "mo", "mspace",
                                             "annotation-"}));
  EXPECT_EQ(line.elements[8].Empty(), true);
  EXPECT_EQ(*line.elements[8].Attribute("width"), "1em");
  // In turn: an end tag that does not match, a math left open, a comment without its end, and a
  // processing instruction. Each must set `error`.
  for (const char* bad : {"<math><mi>x</math>", "<math><mi>x</mi>", "<math><!-- a </math>", "<math><?pi?></math>"})
    EXPECT_NE(ScanLine(bad).error, "") << bad;
  // A comment is read past, as MathJax 2 writes one inside a token.
  const SLine commented = ScanLine("<math><mo>&#x2211;<!-- <mi>x</mi> --></mo><mi>y</mi></math>");
  ASSERT_EQ(commented.error, "");
  names.clear();
  // The mi inside the comment must not be counted: the one mi listed is that of y.
  for (const SElement& e : commented.elements) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"math", "mo", "mi"}));
}

TEST(MeaningRewritesTest, EachRewriteChangesWhatItSaysAndNothingElse) {
  const SLine line = ScanLine(kLine);
  // The stub ignores the element and answers by form alone, so the written `fence` shows which
  // form was passed. "(" stands third in its row and gets infix with "false"; ")" has only an
  // mspace after it and gets postfix with "true".
  const auto defaults = [](int, const std::string& form) {
    return std::vector<std::pair<std::string, std::string>>{{"fence", form == "infix" ? "false" : "true"}};
  };
  const struct {
    const char* what;
    std::string rewritten;
    const char* expected;  // the part of kLine from <mrow> on, as rewritten
  } cases[] = {
      {"a wrapper in the element's place", Wrap(line, 3, "mpadded"),
       "<mrow><mpadded><mi>\xCE\xB1</mi></mpadded><mo>&#x2061;</mo><mo>(</mo>"},
      {"a wrapper around an empty element", Wrap(line, 8, "mstyle"), "<mstyle><mspace width=\"1em\"/></mstyle></mrow>"},
      {"inert attributes where the element has none of them", AddInertAttributes(line, {3, 8}),
       "<mi data-equiv=\"3\" class=\"equiv\" id=\"equiv-3\">\xCE\xB1</mi>"},
      {"an empty element's attributes before its end",
       AddInertAttributes(line, {8}), "<mspace width=\"1em\" data-equiv=\"8\" class=\"equiv\" id=\"equiv-8\"/>"},
      {"characters as numeric references", WriteCharacters(line, ECharacterForm::kNumeric, {}),
       "<mrow><mi>&#x3B1;</mi><mo>&#x2061;</mo>"},
      {"characters as entity names, references among them", WriteCharacters(line, ECharacterForm::kEntityName, {}),
       "<mrow><mi>&alpha;</mi><mo>&ApplyFunction;</mo>"},
      {"characters of one element only", WriteCharacters(line, ECharacterForm::kEntityName, {4}),
       "<mrow><mi>\xCE\xB1</mi><mo>&ApplyFunction;</mo>"},
      {"an operator's form by its place and its defaults", GiveOperatorDefaults(line, {}, defaults),
       "<mo form=\"infix\" fence=\"false\">&#x2061;</mo><mo form=\"infix\" fence=\"false\">(</mo><mi>x</mi>"
       "<mo form=\"postfix\" fence=\"true\">)</mo><mspace"},
      {"the namespace as a prefix", PrefixNamespace(line),
       "<m:mrow><m:mi>\xCE\xB1</m:mi><m:mo>&#x2061;</m:mo>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.rewritten.find(c.expected), std::string::npos) << c.rewritten;
    // The search above sees only a fragment of the line; scanning the result again catches tags
    // broken elsewhere in it.
    EXPECT_EQ(ScanLine(c.rewritten).error, "") << c.rewritten;
  }
  EXPECT_EQ(PrefixNamespace(line).find("<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\">"), 0u);
  EXPECT_EQ(DropNamespace(line).find("<math><semantics>"), 0u);
  // The prefixed text is scanned anew because an SLine's offsets hold only for its own text. Equal
  // results mean that dropping the namespace takes the "m:" off the tags too.
  EXPECT_EQ(DropNamespace(ScanLine(PrefixNamespace(line))), DropNamespace(line));
  EXPECT_EQ(PrefixNamespace(ScanLine(PrefixNamespace(line))), "");
}

TEST(MeaningRewritesTest, TheEditsOfALineToMeasureChangeTheirElementsOnly) {
  const SLine line = ScanLine(kLine);
  // A replaced value keeps its single quotes and the blanks about "=", while an added attribute is
  // written with double quotes after those already there.
  const SLine quoted = ScanLine("<math><mo stretchy='true' lspace = '0em'>(</mo></math>");
  const struct {
    const char* what;
    std::string edited;
    const char* expected;
  } cases[] = {
      {"an attribute added, one replaced", SetAttributes(line, {{3, {{"mathcolor", "#102030"}}}, {8, {{"width", "2em"}}}}),
       "<mrow><mi mathcolor=\"#102030\">\xCE\xB1</mi><mo>&#x2061;</mo><mo>(</mo><mi>x</mi><mo>)</mo>"
       "<mspace width=\"2em\"/></mrow>"},
      {"values in single quotes, blanks about '='",
       SetAttributes(quoted, {{1, {{"stretchy", "false"}, {"lspace", "1em"}, {"rspace", "0em"}}}}),
       "<math><mo stretchy='false' lspace = '1em' rspace=\"0em\">(</mo></math>"},
      {"a token's content", ReplaceContent(line, {{3, ","}}), "<mrow><mi>,</mi><mo>&#x2061;</mo>"},
      {"an empty element's content", ReplaceContent(line, {{8, "x"}}), "<mspace width=\"1em\">x</mspace></mrow>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The mspace at 8 is written as an empty element, so giving it content must also turn its "/>"
    // into ">" and add an end tag.
    EXPECT_NE(c.edited.find(c.expected), std::string::npos) << c.edited;
    EXPECT_EQ(ScanLine(c.edited).error, "") << c.edited;
  }
}

TEST(MeaningRewritesTest, WrappersStandOnlyWhereARowMay) {
  const SLine line = ScanLine(
      "<math><mtable><mtr><mtd><mi>a</mi></mtd></mtr></mtable><mmultiscripts><mi>b</mi><mprescripts/><none/>"
      "<mi>c</mi></mmultiscripts><semantics><mi>d</mi><annotation-xml><apply><ci>e</ci></apply></annotation-xml>"
      "</semantics><mstack><mn>12</mn></mstack></math>");
  ASSERT_EQ(line.error, "");
  std::string wrappable;
  for (int i = 0; i < static_cast<int>(line.elements.size()); ++i)
    if (CanWrap(line, i)) wrappable += line.Describe(i) + " ";
  // Left out are math itself, mtr and mtd, mprescripts and none, the annotation-xml with all it
  // holds, and the mn within mstack. Each name is followed by a blank, hence the one at the end.
  EXPECT_EQ(wrappable, "mtable#1 mi#4 mmultiscripts#5 mi#6 mi#9 semantics#10 mi#11 mstack#15 ");
}

TEST(MeaningRewritesTest, AnEmbellishedOperatorTakesTheFormOfItsPlace) {
  const struct {
    const char* mathml;
    // The mo's place in document order, with math as 0: in the msub case, msub is 1 and its mo 2.
    int mo;
    const char* form;
  } cases[] = {
      {"<math><mo>-</mo><mi>x</mi></math>", 1, "prefix"},
      {"<math><mi>x</mi><mo>!</mo></math>", 2, "postfix"},
      {"<math><mi>x</mi><mo>+</mo><mi>y</mi></math>", 2, "infix"},
      {"<math><mo>+</mo></math>", 1, "infix"},
      {"<math><msub><mo>&#x2211;</mo><mi>i</mi></msub><mi>x</mi></math>", 2, "prefix"},
      {"<math><mrow><mo>(</mo></mrow><mi>x</mi><mspace/></math>", 2, "prefix"},
      {"<math><mi>x</mi><mo>)</mo><mtext> </mtext></math>", 2, "postfix"},
      {"<math><msup><mi>x</mi><mo>&#x2032;</mo></msup></math>", 3, "infix"},
  };
  // The msub and mrow cases take the place of the element around the mo, first in the row, so
  // prefix. A blank mtext after ")" does not count, so it is still postfix. An mo that is the
  // script of an msup is not the core of it and falls back to infix, as does one alone in its row.
  for (const auto& c : cases) EXPECT_EQ(InferredForm(ScanLine(c.mathml), c.mo), c.form) << c.mathml;
}

}  // namespace
