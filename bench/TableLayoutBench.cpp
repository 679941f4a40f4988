// bench/TableLayoutBench.cpp: times the warm layout of two tables on the shipped fonts: a 4 x 4
// matrix of one-letter and two-digit cells, and a system of three equations whose terms line up
// through alignment groups. Warm: the tree and the ink cache exist, and the whole tree is laid
// out again. The goal is under 100 us each.

#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/SpaceEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/tables/TableEqnNode.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "framework/app/ErrorHandler.h"
#include "framework/files/FSPath.h"
#include "mathml/values/Distance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

}  // namespace

int main() {
  using namespace Ulvo;
  CFSPath folder(ULVO_DATA_DIR);
  CFSPath info(folder, "fontinfo.ini");
  CFSPath config(folder, "fontconfig.txt");
  CIgnoreErrorHandler handler;
  InitFonts(GetSystemFontList(), &handler, &info, &folder, &config, kInitFaceList | kInitCMapCoverage);

  CMainEqnNode* matrix = Matrix();
  CMainEqnNode* system = System();
  const double matrixTime = TimeWarm(*matrix);
  const double systemTime = TimeWarm(*system);
  std::printf("Warm table layout (median of 2000): 4 x 4 matrix %.1f us, aligned system of three equations %.1f us "
              "(goal under 100 us each); matrix %d x %d px\n",
              matrixTime, systemTime, matrix->right - matrix->left, matrix->bottom - matrix->top);
  delete matrix;
  delete system;
  return 0;
}
