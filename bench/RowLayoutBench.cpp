// bench/RowLayoutBench.cpp: times the layout of a hand-built row of 30 characters with scripts
// (sub- and superscripts, a large operator with limits, an accent) once the glyph ink and the
// font coverage are cached, the goal being under 100 µs; the same for ten nested stretchy fences;
// and, beside them, a cold measurement of
// one glyph at 128 px (goal under 50 µs), the cost a character new to the caches adds.

#include "bench/BenchSupport.h"
#include "layout/base/LayoutDriver.h"
#include "layout/base/MainEqnNode.h"
#include "layout/base/RenderAttrKeys.h"
#include "layout/ink/GlyphInk.h"
#include "layout/ink/GlyphInkCache.h"
#include "layout/nodes/AdornEqnNode.h"
#include "layout/nodes/CharFactory.h"
#include "layout/nodes/HRowEqnNode.h"
#include "layout/nodes/StretchyCharFactory.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/fonts/SystemFontList.h"
#include "mathml/values/Distance.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Ulvo::Bench::Clock;
using Ulvo::Bench::Median;
using Ulvo::Bench::Microseconds;

CEqnNode* Char(char16_t code, uint32_t flags = 0) { return CreateCharNodeForCode(code, 0, flags, 0, 100); }

CEqnNode* Scripted(char16_t base, char16_t sub, char16_t sup, int32_t kind = 0, uint32_t flags = 0) {
  auto* node = new CAdornEqnNode(Char(base, flags), kind);
  if (sub != 0) node->Attach(kind == 0 ? CAdornEqnNode::kRightSubscript : CAdornEqnNode::kUnder, Char(sub), 0);
  if (sup != 0) node->Attach(kind == 0 ? CAdornEqnNode::kRightSuperscript : CAdornEqnNode::kOver, Char(sup), 0);
  return node;
}

/// sum_{i=1}^{n} x_i^2 + y_j^k = f(a + b) - (c′d) / 2e + ê, 30 characters in all.
std::unique_ptr<CMainEqnNode> BuildTree() {
  auto root = std::make_unique<CMainEqnNode>(nullptr, false);
  root->SetLength(RenderAttr::FontSize, 24, Ulvo::CDistanceUnit::kPx);
  auto* row = new CHRowEqnNode(true);
  root->AppendChild(row);
  auto* limits = new CAdornEqnNode(Char(0x2211, CharFactoryFlag::kLargeOp), 0);
  limits->Attach(CAdornEqnNode::kUnder, MakeSimpleCharRow(u"i=1", true, 2, 5), 0);
  limits->Attach(CAdornEqnNode::kOver, Char(u'n'), 0);
  row->AppendChild(limits);
  row->AppendChild(Scripted(u'x', u'i', u'2'));
  row->AppendChild(Char(u'+'));
  row->AppendChild(Scripted(u'y', u'j', u'k'));
  for (const char16_t* c = u"=f(a+b)\u2212(c\u2032d)/2"; *c != 0; ++c) row->AppendChild(Char(*c));
  row->AppendChild(Char(u'e'));
  row->AppendChild(Char(u'+'));
  row->AppendChild(Char(0x00EA));
  return root;
}

/// Five pairs of stretchy fences, nested, around a fraction-high column of letters: ((([[{x}]])))
/// with the inner content three font sizes high, so that every fence is assembled or scaled.
std::unique_ptr<CMainEqnNode> BuildFenceTree() {
  auto root = std::make_unique<CMainEqnNode>(nullptr, false);
  root->SetLength(RenderAttr::FontSize, 24, Ulvo::CDistanceUnit::kPx);
  const uint32_t flags = CharFactoryFlag::kStretchy | CharFactoryFlag::kAssemble;
  auto* content = new CAdornEqnNode(Char(u'x'), 0);
  content->Attach(CAdornEqnNode::kUnder, MakeSimpleCharRow(u"k=0", true, 2, 5), 0);
  content->Attach(CAdornEqnNode::kOver, Char(u'N'), 0);
  CEqnNode* inner = content;
  for (const char16_t* pair : {u"{}", u"[]", u"[]", u"()", u"()"}) {
    auto* row = new CHRowEqnNode(true);
    row->AppendChild(CreateCharNodeForCode(pair[0], 0, flags, 1, 100));
    row->AppendChild(inner);
    row->AppendChild(CreateCharNodeForCode(pair[1], 0, flags, 1, 100));
    inner = row;
  }
  root->AppendChild(inner);
  return root;
}

size_t CountChars(const CEqnNode& node) {
  size_t n = dynamic_cast<const CCharEqnNode*>(&node) != nullptr ? 1 : 0;
  for (const CEqnNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) n += CountChars(*c);
  return n;
}

void Invalidate(CEqnNode& node) {
  node.SetLaidOut(false);
  node.ClearFontSizeCache();
  for (CEqnNode* c = node.GetFirstChild(); c != nullptr; c = c->GetNext()) Invalidate(*c);
}

std::vector<double> WarmLayouts(CMainEqnNode& root) {
  return Ulvo::Bench::TimeRounds(
      2000, [&] { Invalidate(root); }, [&] { LayoutRenderTree(root, Ulvo::CDistance(), 96); });
}

}  // namespace

int main() {
  using namespace Ulvo;
  Bench::UseShippedFonts(ULVO_DATA_DIR);
  CSystemFont* font = Bench::FindBenchFont("Liberation Serif");
  if (!font) return 1;

  std::unique_ptr<CMainEqnNode> root = BuildTree();
  auto start = Clock::now();
  LayoutRenderTree(*root, CDistance(), 96);
  const double first = Microseconds(Clock::now() - start);

  const std::vector<double> warm = WarmLayouts(*root);
  std::unique_ptr<CMainEqnNode> fences = BuildFenceTree();
  LayoutRenderTree(*fences, CDistance(), 96);
  const std::vector<double> warmFences = WarmLayouts(*fences);

  // A glyph measured again and again outside the cache: drawn, scanned and banded each time.
  const CFontSpec spec(font, 128, 0, 0, 0);
  (void)MeasureGlyphInk(spec, u'g');
  std::vector<double> cold;
  for (int round = 0; round < 500; ++round) {
    start = Clock::now();
    const GlyphInk ink = MeasureGlyphInk(spec, u'g');
    cold.push_back(Microseconds(Clock::now() - start));
    if (ink.bandCount == 0) return 1;
  }

  std::printf("Row of %zu characters with scripts and limits at 24 px: first layout (caches cold) %.1f us; warm "
              "layout (median of %zu) %.1f us (goal under 100 us)\n",
              CountChars(*root), first, warm.size(), Median(warm));
  std::printf("Ten nested stretchy fences around limits at 24 px: warm layout (median of %zu) %.1f us (goal under "
              "100 us)\n",
              warmFences.size(), Median(warmFences));
  std::printf("Cold measurement of one glyph at 128 px (Liberation Serif g, median of %zu) %.1f us (goal under 50 us)\n",
              cold.size(), Median(cold));
  return 0;
}
