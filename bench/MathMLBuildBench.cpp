// bench/MathMLBuildBench.cpp: MathML text input, tree building and writing on each expression
// of the sample corpus (examples/corpus/expressions.txt): microseconds per expression for
// the parse into the element tree, the build of the repaired MathML tree from it, and the
// compact write with hexadecimal references; best of several rounds. Goal: parse and build
// together under 20 microseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "framework/text/String.h"
#include "framework/text/StringStream.h"
#include "mathml/input/HTMLElement.h"
#include "mathml/input/KvContentHandler.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathMLText.h"
#include "mathml/input/MathMLWriter.h"
#include "mathml/input/MathTreeBuilder.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "platform/ComWrappers.h"

namespace {

using namespace Ulvo;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
constexpr int kRepeats = 200;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The defaults are starting points for a minimum, so the first round replaces them. Code that sums
// into this type has to start from zeros instead, as main does.
struct STimes {
  double parse = 1e9;
  double build = 1e9;
  double write = 1e9;
};

// Best per-expression times over the rounds, each round the mean of its repeats.
STimes Measure(const CWString& text) {
  STimes best;
  // Shared by all passes and created outside the clock.
  const CAttributeCollection ambient;
  for (int round = 0; round < kRounds; ++round) {
    Clock::duration parse{}, build{}, write{};
    for (int i = 0; i < kRepeats; ++i) {
      auto t0 = Clock::now();
      CComPtr<KvContentHandler> handler;
      // Attach takes over the reference the parser returns without adding another. The handler is
      // released at the end of the iteration, after t3, so freeing the element tree is not timed.
      handler.Attach(ParseMathMLText(text));
      auto t1 = Clock::now();
      // Finding the math element counts as build time. Without a handler the builder is called
      // with a null element, and the write below depends on whether a root came back.
      IHTMLElement* math = handler ? FindMathElement(handler->GetRootElement()) : nullptr;
      // Declared before the root, so it is destroyed after it.
      CMathTreeEquationRecord equation;
      std::unique_ptr<CMainMathMLNode> root;
      BuildMathMLElement(math, nullptr, false, equation, ambient, nullptr, root);
      auto t2 = Clock::now();
      // The string must outlive the stream writing into it, hence this order. Setting up the
      // string, stream and options counts as write time.
      CString written;
      CStringStream stream(written);
      MMLOutputOptions options;
      options.entityStyle = MMLOutputOptions::kHexadecimal;
      options.compact = 1;
      if (root) WriteMathML(*root->GetFirstChild(), stream, options);
      auto t3 = Clock::now();
      parse += t1 - t0;
      build += t2 - t1;
      write += t3 - t2;
    }
    // Each step keeps its own best round, so the parse+build sum may combine two different rounds.
    best.parse = std::min(best.parse, Microseconds(parse) / kRepeats);
    best.build = std::min(best.build, Microseconds(build) / kRepeats);
    best.write = std::min(best.write, Microseconds(write) / kRepeats);
  }
  return best;
}

}  // namespace

int main() {
  const std::string path = std::string(ULVO_SOURCE_DIR) + "/examples/corpus/expressions.txt";
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::printf("%4s %6s %9s %9s %9s %12s\n", "line", "bytes", "parse us", "build us", "write us", "parse+build");
  // Explicit zeros, because the defaults of 1e9 would swamp the sums.
  STimes total{0, 0, 0};
  double worst = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    CWString text;
    // Converting from UTF-8 happens before the clock starts. The bytes column shows the UTF-8
    // length, not the number of UTF-16 units parsed.
    text.AssignMultiByte(lines[i].data(), static_cast<int>(lines[i].size()), CWString::kUtf8);
    const STimes t = Measure(text);
    std::printf("%4zu %6zu %9.2f %9.2f %9.2f %12.2f\n", i + 1, lines[i].size(), t.parse, t.build, t.write,
                t.parse + t.build);
    total.parse += t.parse;
    total.build += t.build;
    total.write += t.write;
    // Only parse and build count towards the goal, so write time is left out of the worst case.
    worst = std::max(worst, t.parse + t.build);
  }
  // With no expressions the divisor becomes 1 and the means print as 0 instead of the NaN that 0/0
  // would give.
  const double n = static_cast<double>(lines.empty() ? 1 : lines.size());
  std::printf("mean: parse %.2f us, build %.2f us, write %.2f us; parse+build %.2f us (worst %.2f), goal < 20 us\n",
              total.parse / n, total.build / n, total.write / n, (total.parse + total.build) / n, worst);
  return 0;
}
