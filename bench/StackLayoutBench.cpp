// bench/StackLayoutBench.cpp: a long division of a three-digit divisor into a six-digit dividend
// with its working rows (products, lines, remainders), from MathML text on the shipped fonts. The
// layout tree is built once and laid out again and again (warm: the ink cache exists); its build
// is timed apart. Prints the median microseconds of each. The goal is a warm layout under 100 us.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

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

constexpr int kRounds = 2000;

// 123456 / 321 = 384, remainder 192; each product and remainder ends under the digit it used.
const char16_t kDivision[] =
    u"<math display='block'><mlongdiv><mn>321</mn><mn>384</mn><mn>123456</mn>"
    u"<msrow position='2'><mo>&#x2212;</mo><mn>963</mn></msrow><msline position='2' length='4'/>"
    u"<msrow position='1'><mn>2715</mn></msrow>"
    u"<msrow position='1'><mo>&#x2212;</mo><mn>2568</mn></msrow><msline position='1' length='4'/>"
    u"<mn>1476</mn><msrow><mo>&#x2212;</mo><mn>1284</mn></msrow><msline length='4'/><mn>192</mn></mlongdiv></math>";

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  CFSPath folder(ULVO_DATA_DIR);
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);

  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(CWString(kDivision), equation, CAttributeCollection());
  if (built.root == nullptr) {
    std::printf("the long division did not parse\n");
    return 1;
  }
  const CDistance noLimit(0, &CDistanceUnit::kPx);
  std::vector<double> builds;
  for (int round = 0; round < kRounds / 10; ++round) {
    const auto start = Clock::now();
    std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, false));
    builds.push_back(Microseconds(Clock::now() - start));
  }
  std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, false));
  if (root == nullptr) {
    std::printf("the long division built no layout tree\n");
    return 1;
  }
  LayoutRenderTree(*root, noLimit, 96);
  std::vector<double> layouts;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    root->SetLaidOut(false);
    root->ResetSubtreeLayout();
    LayoutRenderTree(*root, noLimit, 96);
    layouts.push_back(Microseconds(Clock::now() - start));
  }
  const double layout = Median(layouts);
  std::printf("Long division 123456 / 321 with its working (median): build %.1f us, warm layout %.1f us "
              "(goal under 100 us: %s); %d x %d px\n",
              Median(builds), layout, layout < 100 ? "met" : "missed", root->right - root->left,
              root->bottom - root->top);
  return 0;
}
