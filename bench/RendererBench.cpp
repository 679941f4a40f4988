// bench/RendererBench.cpp: times the renderer as the programs use it. A typical expression
// (38 elements) to PNG with a warm renderer, goal under 1 ms; then 1,000 expressions, one
// renderer each (options, text, PNG, release), goal under 1 s in all, with the process's peak
// memory afterwards, goal under 30 MiB.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "renderer/equation/EquationMetrics.h"
#include "renderer/equation/MathMLRender.h"
#include "renderer/records/RenderOptions.h"
#include "graphics/fonts/FontSetup.h"
#include "graphics/fonts/SystemFontList.h"
#include "platform/ComWrappers.h"

namespace {

// The quadratic formula with a sum beside it: 38 elements.
const char16_t* const kTypical =
    u"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi>"
    u"<mo>&#xB1;</mo><msqrt><msup><mi>b</mi><mn>2</mn></msup><mo>-</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt>"
    u"</mrow><mrow><mn>2</mn><mi>a</mi></mrow></mfrac><mspace width=\"1em\"/><mtext>for</mtext><mspace width=\"1em\"/>"
    u"<msub><mi>a</mi><mn>1</mn></msub><mo>&#x2260;</mo><mn>0</mn><mo>,</mo><munderover><mo>&#x2211;</mo>"
    u"<mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover><msup><mi>k</mi><mn>2</mn></msup></math>";

// The loop in main picks from these five by i % 5, so its 1,000 renders draw each expression 200
// times. Adding or removing an entry shifts that mix and so the total time and peak memory.
const char16_t* const kMix[] = {
    kTypical,
    u"<math><mi>E</mi><mo>=</mo><mi>m</mi><msup><mi>c</mi><mn>2</mn></msup></math>",
    u"<math><mfrac><mrow><mi>d</mi><mi>y</mi></mrow><mrow><mi>d</mi><mi>x</mi></mrow></mfrac><mo>=</mo><mn>3</mn>"
    u"<msup><mi>x</mi><mn>2</mn></msup></math>",
    u"<math><msqrt><msup><mi>a</mi><mn>2</mn></msup><mo>+</mo><msup><mi>b</mi><mn>2</mn></msup></msqrt></math>",
    u"<math><mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow><msup><mrow></mrow><mi>n</mi></msup></math>",
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Expects a renderer that already holds its options and text. The image is dropped on return, as
// only success or failure matters here.
bool RenderPNG(IEqnLibEquation& renderer) {
  CComBSTR png(u"PNG");
  CComVariant image;
  CEquationMetrics metrics;
  const bool ok = SUCCEEDED(renderer.GetImageData(png, &image, &metrics, 2));
  // The text in the metrics is a BSTR left to the caller. It is freed after failed renders too,
  // since strings left behind by about 1,200 calls would count in the peak memory.
  SysFreeString(metrics.text);
  return ok;
}

bool RenderOne(const char16_t* mathml) {
  IEqnLibEquation* renderer = CreateMathMLRender();
  CRenderOptions options(u"serif", 12, 96, u"0px");
  CComBSTR text(mathml);
  // The chain stops at the first failure but does not return, so Release below is reached either
  // way. SetOptions and SetMathML must give exactly S_OK, while RenderPNG accepts any success
  // code.
  const bool ok = renderer->SetOptions(&options) == S_OK && renderer->SetMathML(text) == S_OK && RenderPNG(*renderer);
  renderer->Release();
  return ok;
}

// The peak resident size in KiB, from the kernel's account of this process; -1 when unknown.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // Matches only at the start of the line. For "VmHWM:    20480 kB" the six characters of the
    // label are cut, and stol skips the blanks and stops before the unit, giving 20480.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main() {
  Ulvo::InitFontsDefault(Ulvo::GetSystemFontList(), 0x18);
  // Read after the font setup, so it includes that cost. The mark never falls, so the later
  // reading covers both parts of the benchmark.
  const long before = PeakKiB();

  IEqnLibEquation* renderer = CreateMathMLRender();
  CRenderOptions options(u"serif", 12, 96, u"0px");
  CComBSTR text(kTypical);
  // This untimed render proves that the expression works and warms the renderer for the loop
  // below, which ignores RenderPNG's result.
  if (renderer->SetOptions(&options) != S_OK || renderer->SetMathML(text) != S_OK || !RenderPNG(*renderer)) {
    std::printf("the typical expression does not render\n");
    renderer->Release();
    return 1;
  }
  constexpr int kRuns = 200;
  double best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    RenderPNG(*renderer);
    best = std::min(best, Seconds(Clock::now() - start));
  }
  renderer->Release();
  std::printf("typical expression to PNG, warm renderer: %.3f ms (best of %d; goal under 1 ms)\n", best * 1e3, kRuns);

  constexpr int kExpressions = 1000;
  int failed = 0;
  const auto start = Clock::now();
  for (int i = 0; i < kExpressions; ++i) failed += RenderOne(kMix[i % std::size(kMix)]) ? 0 : 1;
  const double total = Seconds(Clock::now() - start);
  std::printf("%d expressions, one renderer each: %.3f s (goal under 1 s), %d failed\n", kExpressions, total, failed);
  std::printf("peak memory: %.1f MiB (%.1f MiB before rendering; goal under 30 MiB)\n", PeakKiB() / 1024.0,
              before / 1024.0);
  // Only failed renders change the exit code; a missed goal shows in the printed figures alone.
  return failed == 0 ? 0 : 1;
}
