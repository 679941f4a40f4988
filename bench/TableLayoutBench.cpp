// bench/TableLayoutBench.cpp: times the warm layout of two tables on the shipped fonts: a 4 x 4
// matrix of one-letter and two-digit cells, and a system of three equations whose terms line up
// through alignment groups. Warm: the tree and the ink cache exist, and the whole tree is laid
// out again. The goal is under 100 us each.
//
// Then the growth with the table's size: n x n tables of numbers (n = 25, 50, 100, 200) read as
// MathML, their layout tree built and laid out at the programs' break width, with the time per
// cell beside the smallest table's. Near-linear: the factor stays close to 1.

#include "layout/base/LayoutDriver.h"
#include "layout/builders/RenderTreeBuilder.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "framework/text/String.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "mathml/values/Distance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

CHRowEqnNode* Text(const char16_t* codes) {
  auto* row = new CHRowEqnNode(true);
  for (const char16_t* c = codes; *c != 0; ++c) row->AppendChild(CreateCharNodeForCode(*c, 0, 0, 1, 100));
  return row;
}

CMainEqnNode* Matrix() {
  auto* table = new CTableEqnNode();
  const char16_t* cells[] = {u"a", u"12", u"b", u"0", u"x", u"y", u"34", u"1", u"7", u"c", u"d", u"56", u"0", u"1", u"z", u"w"};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) table->AddCell(Text(cells[r * 4 + c]), 1, 1);
    table->NextRow();
  }
  return new CMainEqnNode(table, false);
}

CMainEqnNode* System() {
  auto* table = new CTableEqnNode();
  const char16_t* equations[3][4] = {{u"2x", u"+3y", u"-z", u"=7"}, {u"x", u"-y", u"+4z", u"=12"}, {u"10x", u"+y", u"+z", u"=0"}};
  for (const auto& terms : equations) {
    auto* row = new CHRowEqnNode(true);
    for (const char16_t* term : terms) {
      row->AppendChild(new CAlignGroupEqnNode(0));
      for (const char16_t* c = term; *c != 0; ++c) row->AppendChild(CreateCharNodeForCode(*c, 0, 0, 1, 100));
    }
    table->AddCell(row, 1, 1);
    table->NextRow();
  }
  table->SetAlignGroups(true);
  return new CMainEqnNode(table, false);
}

double TimeWarm(CMainEqnNode& root) {
  const Ulvo::CDistance noLimit;
  LayoutRenderTree(root, noLimit, 96);
  std::vector<double> times;
  for (int round = 0; round < 2000; ++round) {
    const auto start = Clock::now();
    root.SetLaidOut(false);
    root.ResetSubtreeLayout();
    LayoutRenderTree(root, noLimit, 96);
    times.push_back(Microseconds(Clock::now() - start));
  }
  return Median(times);
}

/// An n x n mtable whose cells hold the numbers 0 to n * n - 1.
Ulvo::CWString NumberTable(int n) {
  std::u16string text = u"<math><mtable>";
  for (int r = 0; r < n; ++r) {
    text += u"<mtr>";
    for (int c = 0; c < n; ++c) {
      const std::string number = std::to_string(r * n + c);
      text += u"<mtd><mn>" + std::u16string(number.begin(), number.end()) + u"</mn></mtd>";
    }
    text += u"</mtr>";
  }
  text += u"</mtable></math>";
  return Ulvo::CWString(text.c_str());
}

struct STableTimes {
  double build = 0;
  double layout = 0;
};

/// The best of a few rounds of building the layout tree and laying it out at 1024 px.
STableTimes TimeNumberTable(int n) {
  using namespace Ulvo;
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(NumberTable(n), equation, CAttributeCollection());
  STableTimes best{1e12, 1e12};
  if (built.root == nullptr) return best;
  const CDistance breakWidth(1024, &CDistanceUnit::kPx);
  const int rounds = n <= 50 ? 7 : 3;
  for (int round = 0; round < rounds; ++round) {
    const auto t0 = Clock::now();
    std::unique_ptr<CMainEqnNode> root(BuildRenderTree(*built.root, false));
    const auto t1 = Clock::now();
    LayoutRenderTree(*root, breakWidth, 96);
    const auto t2 = Clock::now();
    best.build = std::min(best.build, Microseconds(t1 - t0));
    best.layout = std::min(best.layout, Microseconds(t2 - t1));
  }
  return best;
}

void PrintTableGrowth(const std::vector<int>& sizes) {
  std::printf("\nn x n tables of numbers at 1024 px (best of several rounds):\n");
  std::printf("%5s %7s %10s %10s %12s %8s\n", "n", "cells", "build ms", "layout ms", "us per cell", "growth");
  double firstPerCell = 0;
  for (int n : sizes) {
    const STableTimes times = TimeNumberTable(n);
    const double cells = double{1} * n * n;
    const double perCell = (times.build + times.layout) / cells;
    if (firstPerCell == 0) firstPerCell = perCell;
    std::printf("%5d %7.0f %10.2f %10.2f %12.2f %7.2fx\n", n, cells, times.build / 1000, times.layout / 1000, perCell,
                perCell / firstPerCell);
  }
  std::printf("growth: the time per cell beside the first table's; near-linear keeps it close to 1\n");
}

}  // namespace

/// Without arguments both parts; with sizes only the n x n tables of those sizes.
int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  using namespace Ulvo;
  CFSPath folder(ULVO_DATA_DIR);
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);
  if (!sizes.empty()) {
    PrintTableGrowth(sizes);
    return 0;
  }

  CMainEqnNode* matrix = Matrix();
  CMainEqnNode* system = System();
  const double matrixTime = TimeWarm(*matrix);
  const double systemTime = TimeWarm(*system);
  std::printf("Warm table layout (median of 2000): 4 x 4 matrix %.1f us, aligned system of three equations %.1f us "
              "(goal under 100 us each); matrix %d x %d px\n",
              matrixTime, systemTime, matrix->right - matrix->left, matrix->bottom - matrix->top);
  delete matrix;
  delete system;
  PrintTableGrowth({25, 50, 100, 200});
  return 0;
}
