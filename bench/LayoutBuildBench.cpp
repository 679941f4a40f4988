// bench/LayoutBuildBench.cpp: BuildRenderTree and LayoutRenderTree on typical expressions of 20
// to 60 elements (quadratic formula, sum with limits, continued fraction, nested scripts, ten
// fences growing around fractions), warm:
// the MathML tree is built once, then its layout tree is built and laid out again and again.
// Prints microseconds per expression for the build, the layout and both; best of several rounds.
// Goal: both together under 100 microseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/values/Distance.h"

namespace {

using namespace Ulvo;
using Clock = std::chrono::steady_clock;

// Each round averages kRepeats passes and the lowest round average is kept, so a round slowed by
// other processes doesn't count. That makes 7 × 300 = 2100 build and layout passes per expression.
constexpr int kRounds = 7;
constexpr int kRepeats = 300;

struct SExpression {
  const char* name;
  const char16_t* text;
};

const SExpression kExpressions[] = {
    {"quadratic formula",
     u"<math display='block'><mi>x</mi><mo>=</mo><mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo>"
     u"<msqrt><msup><mi>b</mi><mn>2</mn></msup><mo>&#x2212;</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow>"
     u"<mrow><mn>2</mn><mi>a</mi></mrow></mfrac><mo>,</mo><mi>a</mi><mo>&#x2260;</mo><mn>0</mn></math>"},
    {"sum with limits",
     u"<math display='block'><munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
     u"</munderover><msup><mi>k</mi><mn>2</mn></msup><mo>=</mo><mfrac><mrow><mi>n</mi><mo>(</mo><mi>n</mi><mo>+</mo>"
     u"<mn>1</mn><mo>)</mo><mo>(</mo><mn>2</mn><mi>n</mi><mo>+</mo><mn>1</mn><mo>)</mo></mrow><mn>6</mn></mfrac></math>"},
    {"continued fraction",
     u"<math display='block'><msub><mi>a</mi><mn>0</mn></msub><mo>+</mo><mfrac><mn>1</mn><mrow><msub><mi>a</mi>"
     u"<mn>1</mn></msub><mo>+</mo><mfrac><mn>1</mn><mrow><msub><mi>a</mi><mn>2</mn></msub><mo>+</mo><mfrac><mn>1</mn>"
     u"<mrow><msub><mi>a</mi><mn>3</mn></msub><mo>+</mo><mo>&#x22EF;</mo></mrow></mfrac></mrow></mfrac></mrow>"
     u"</mfrac></math>"},
    {"nested scripts",
     u"<math><msup><mi>e</mi><mrow><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo><msub><mi>y</mi><mrow><mi>i</mi>"
     u"<mo>,</mo><mi>j</mi></mrow></msub></mrow></msup><mo>=</mo><msubsup><mi>z</mi><mi>k</mi><msup><mi>n</mi>"
     u"<mn>3</mn></msup></msubsup><mo>&#x2062;</mo><msup><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo>"
     u"</mrow><mn>2</mn></msup></math>"},
    {"ten fences",
     u"<math display='block'><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mrow><mo>[</mo><mi>b</mi><mo>&#x2212;</mo><mrow>"
     u"<mo>{</mo><mfrac><mi>c</mi><mi>d</mi></mfrac><mo>&#x22C5;</mo><mrow><mo>|</mo><msup><mi>x</mi><mn>2</mn>"
     u"</msup><mo>|</mo></mrow><mo>}</mo></mrow><mo>]</mo></mrow><mo>)</mo></mrow><mo>=</mo><mrow><mo>&#x27E8;</mo>"
     u"<mfrac><mi>u</mi><mn>2</mn></mfrac><mo>,</mo><mi>v</mi><mo>&#x27E9;</mo></mrow></math>"},
};

// The double-based duration keeps fractions of a microsecond, which dividing by kRepeats needs.
double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Runs once, before the first expression is parsed, so its cost stays out of the printed times.
void SetUpFonts() {
  CFSPath folder(ULVO_DATA_DIR);
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
}

// Walks the tree depth first. A node that doesn't come from the source adds 0, but its children
// are still visited: a fraction with two identifiers counts 3 even if the tree builder wrapped
// them in a row of its own.
int CountElements(const CMathMLNode& node) {
  int count = node.GetOrigin() == CMathMLNode::kFromSource ? 1 : 0;
  for (const CMathMLNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
    count += CountElements(*child);
  }
  return count;
}

}  // namespace

int main() {
  SetUpFonts();
  std::printf("%-20s %9s %10s %10s %10s\n", "expression", "elements", "build us", "layout us", "total us");
  double worst = 0;
  for (const SExpression& expression : kExpressions) {
    CMathTreeEquationRecord equation;
    // Parsing happens once per expression and outside the clock; the timed passes all read this
    // one tree. The equation is declared first, so it is destroyed after the build result.
    CMathMLBuildResult built = BuildMathMLFromText(CWString(expression.text), equation, CAttributeCollection());
    // A single failure ends the whole run with exit code 1, so the expressions after it are not
    // timed and no goal line is printed.
    if (built.root == nullptr) {
      std::printf("%-20s did not build\n", expression.name);
      return 1;
    }
    // Starts far above a real time, so the first round always replaces it.
    double bestBuild = 1e9;
    double bestLayout = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      Clock::duration build{};
      Clock::duration layout{};
      for (int i = 0; i < kRepeats; ++i) {
        const auto t0 = Clock::now();
        // A new render tree for each pass means the layout never finds results left by the pass
        // before. The tree is freed at the end of the iteration, after t2 was read, so neither sum
        // includes its destruction.
        std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, false));
        const auto t1 = Clock::now();
        // Reading t1 once, as the end of the build and the start of the layout, leaves no gap
        // between the two spans.
        LayoutRenderTree(*root, CDistance(0, &CDistanceUnit::kPx), 96);
        const auto t2 = Clock::now();
        build += t1 - t0;
        layout += t2 - t1;
      }
      // The two minima are taken separately and can come from different rounds. With rounds of 40
      // + 30 and 38 + 35 us the total becomes 38 + 30 = 68 us, less than either round took.
      bestBuild = std::min(bestBuild, Microseconds(build) / kRepeats);
      bestLayout = std::min(bestLayout, Microseconds(layout) / kRepeats);
    }
    const double total = bestBuild + bestLayout;
    worst = std::max(worst, total);
    // Counting starts at the root's first child, which leaves the root node itself out of the
    // element count.
    std::printf("%-20s %9d %10.1f %10.1f %10.1f\n", expression.name, CountElements(*built.root->GetFirstChild()),
                bestBuild, bestLayout, total);
  }
  // The comparison uses the unrounded value, so 99.96 prints as 100.0 and still counts as met. A
  // missed goal changes only this text; the exit code stays 0.
  std::printf("goal: under 100 us per expression; worst %.1f us (%s)\n", worst, worst < 100 ? "met" : "missed");
  return 0;
}
