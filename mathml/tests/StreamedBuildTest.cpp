// Tests of the MathML tree built while its text is parsed: it must be the tree the whole
// element tree builds, node for node, with the same repairs, marks, flags and node count,
// and the element tree must hold nothing of the math element's content meanwhile.

#include "mathml/input/StreamedBuild.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "framework/tests/Corpus.h"
#include "framework/text/String.h"
#include "mathml/input/ElementBehaviorSite.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathTreeDump.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/input/Validation.h"
#include "mathml/tests/MathTreeTestSupport.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "platform/ComWrappers.h"

namespace {

using namespace MathTreeTesting;

struct SBuilt {
  std::string dump;  // empty when no tree was built
  uint32_t flags = 0;
  uint32_t nodes = 0;
  std::string message;
};

SBuilt BuiltWhole(const std::string& text) {
  SBuilt out;
  CMathTreeEquationRecord equation;
  CComPtr<Ulvo::KvContentHandler> handler;
  handler.Attach(Ulvo::ParseMathMLText(Wide(text)));
  if (!handler) return out;
  out.message = Narrow(handler->GetErrorMessage());
  if (handler->GetParseResult() < 0 || handler->GetRootElement() == nullptr) return out;
  Ulvo::IHTMLElement* math = FindMathElement(handler->GetRootElement());
  CComPtr<Ulvo::IElementBehaviorSite> site;
  if (math != nullptr) site = new Ulvo::FakeIElementBehaviorSite(math);
  std::unique_ptr<CMainMathMLNode> root;
  if (BuildMathMLElement(math, site, false, equation, Ulvo::CAttributeCollection(), nullptr, root) != S_OK || !root)
    return out;
  out.dump = DumpMathMLTree(*root);
  out.flags = equation.contentFlags;
  out.nodes = equation.nodeCount;
  return out;
}

SBuilt BuiltStreamed(const std::string& text, size_t* childrenKept = nullptr) {
  SBuilt out;
  CMathTreeEquationRecord equation;
  const Ulvo::CAttributeCollection environment;
  CStreamedMathBuild build(equation, environment, nullptr);
  CComPtr<Ulvo::KvContentHandler> handler;
  handler.Attach(Ulvo::ParseMathMLUnits(Wide(text).View(), &build));
  if (!handler) return out;
  out.message = Narrow(handler->GetErrorMessage());
  if (handler->GetParseResult() < 0 || handler->GetRootElement() == nullptr) return out;
  Ulvo::IHTMLElement* math = FindMathElement(handler->GetRootElement());
  if (math == nullptr || !build.Took(math)) return out;
  if (childrenKept != nullptr) *childrenKept = Ulvo::AsOwnElement(math)->GetChildItems().size();
  std::unique_ptr<CMainMathMLNode> root = build.TakeRoot();
  if (!root) return out;
  out.dump = DumpMathMLTree(*root);
  out.flags = equation.contentFlags;
  out.nodes = equation.nodeCount;
  return out;
}

// Answers whether a tree was built.
bool ExpectSameTrees(const std::string& text) {
  SCOPED_TRACE(text);
  const SBuilt whole = BuiltWhole(text);
  const SBuilt streamed = BuiltStreamed(text);
  EXPECT_EQ(streamed.dump, whole.dump);
  EXPECT_EQ(streamed.flags, whole.flags);
  EXPECT_EQ(streamed.nodes, whole.nodes);
  EXPECT_EQ(streamed.message, whole.message);
  return !whole.dump.empty();
}

class StreamedBuildTest : public ValidationScope, public ::testing::WithParamInterface<bool> {};

TEST_P(StreamedBuildTest, EveryCorpusExpressionBuildsTheTreeOfTheWholeElementTree) {
  SetMathMLValidation(GetParam());
  std::vector<std::string> files = {"malformed.txt"};
  for (const char* name : Ulvo::Test::kCorpusFiles) files.push_back(std::string(name) + ".txt");
  size_t lines = 0;
  for (const std::string& file : files) {
    for (const std::string& line : Ulvo::Test::ReadCorpusLines(file.c_str())) {
      ExpectSameTrees(line);
      ++lines;
    }
  }
  EXPECT_GT(lines, 400u);
}

// What the corpus holds little of: each place where the build looks beyond one element.
TEST_P(StreamedBuildTest, RepairsMarksAndForeignContentComeOutAsFromTheWholeTree) {
  SetMathMLValidation(GetParam());
  const char* const cases[] = {
      // text beside a container's children, said once; white space kept in tokens
      "<math><mrow>a<mi> x  y </mi>b<mo>+</mo>\n  </mrow>c</math>",
      "<math><mmultiscripts><mi>x</mi><mprescripts>t</mprescripts><mi>a</mi><mi>b</mi></mmultiscripts></math>",
      // unknown elements, nested math, attribute errors on containers and on math itself
      "<math><mrow><foo><mi>x</mi></foo><math><mi>y</mi></math></mrow></math>",
      "<math bogus='1' display='block'><mrow bad='2'><mfrac linethickness='zz'><mi>a</mi></mfrac></mrow></math>",
      // child counts repaired, invisible operators dropped, tables normalised
      "<math><mfrac><mi>a</mi><mo>&#x2062;</mo><mi>b</mi></mfrac><msup><mi>x</mi></msup><msqrt/></math>",
      "<math><mtable><mi>x</mi><mtr><mi>y</mi></mtr><mtr><mtd><mn>1</mn></mtd></mtr></mtable></math>",
      // tokens that hold elements or spell them, with their own attributes
      "<math><mi mathcolor='red'>a<mi>b</mi></mi><mtext mathbackground='red'>&lt;mspace width='5em'/&gt;</mtext></math>",
      "<math><mi>&unknownname;</mi><mo><mglyph src='a.png' alt='g'/></mo><mn>1<malignmark/></mn></math>",
      // content markup, a separator, hidden and shown annotations, foreign markup kept as text
      "<math><apply><plus/><ci>x</ci><cn type='rational'>1<sep/>2</cn></apply></math>",
      "<math><semantics><mi>x</mi><annotation-xml encoding='SVG1.1'><svg xmlns='http://www.w3.org/2000/svg'>"
      "<g/></svg></annotation-xml><annotation encoding='TeX'>x</annotation></semantics></math>",
      "<math><semantics><apply><sin/><ci>x</ci></apply><annotation-xml encoding='MathML-Presentation'>"
      "<mi>s</mi></annotation-xml></semantics></math>",
      // links, right to left, elementary math, actions and line breaks set the equation's flags
      "<math dir='rtl'><mrow href='#a'><mstack><mn>1</mn></mstack><maction actiontype='toggle'><mi>a</mi>"
      "<mi>b</mi></maction><mo linebreak='newline'>+</mo></mrow></math>",
      // an html wrapper, a prefix, a second element after the math element
      "<html><m:math xmlns:m='http://www.w3.org/1998/Math/MathML'><m:mi>x</m:mi></m:math><mi>y</mi></html>",
      // a parse that fails inside the math element builds nothing
      "<math><mrow><mi>x</mi></mrow><mi>y</mo></math>",
  };
  for (const char* text : cases) EXPECT_EQ(ExpectSameTrees(text), text != cases[std::size(cases) - 1]) << text;
}

INSTANTIATE_TEST_SUITE_P(Validation, StreamedBuildTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Validating" : "NotValidating"; });

TEST(StreamedBuildMemoryTest, TheElementTreeKeepsTheMathElementEmpty) {
  std::string text = "<math><mrow>";
  for (int i = 0; i < 1000; ++i) text += "<mi>x</mi><mo>+</mo>";
  text += "</mrow></math>";
  size_t kept = 1;
  const SBuilt streamed = BuiltStreamed(text, &kept);
  ASSERT_FALSE(streamed.dump.empty());
  EXPECT_EQ(kept, 0u);
  EXPECT_EQ(streamed.dump, BuiltWhole(text).dump);
}

}  // namespace
