// bench/RuleEngineBench.cpp: times the rule engine: compiling a 500-line rule file (goal under
// 5 ms) and one pass over a typical expression's speech input tree, the flat sequence of begin
// markers, characters and end markers (goal under 200 microseconds).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/InputSource.h"
#include "rules/program/RuleProgram.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

namespace {

using namespace Ulvo;

// Hands the compiler its sources by name from the IInputSource it is given. It keeps only a
// reference, so the source must outlive the context.
class CBenchContext : public CCompilerContext {
 public:
  CBenchContext(IInputSource& source, ICompileError* sink) : CCompilerContext(true, false, sink), m_source(source) {}
  CSourceEntry* OpenSource(const char* name, const CSourceEntry* from) override { return m_source.Open(name, from); }

 private:
  IInputSource& m_source;
};

// Counts the reported errors and drops their text. main uses one sink for every compile, so the
// count runs on from the large file to the pass and is not reset between rounds.
class CCountingSink : public ICompileError {
 public:
  bool ReportError(const char16_t*) override {
    ++errors;
    return true;
  }
  int errors = 0;
};

// The canonicalisation of the flat markers into elements, then a translation into words.
const char* kPassRules = R"(
manifest { description = "bench pass"; }
globals { ::count = 0; }
patterns { token = mi | mn | mo | mtext; element = token | mrow | mfrac | msup | msqrt; }
rules {
  b_mi char+ e_mi => mi { text = concat_attributes(this, "unicode", false); };
  b_mn char+ e_mn => mn { text = concat_attributes(this, "unicode", false); };
  b_mo char+ e_mo => mo { text = concat_attributes(this, "unicode", false); };
  b_mrow element* e_mrow => mrow;
  b_mfrac element element e_mfrac => mfrac;
  b_msup element element e_msup => msup;
  b_msqrt element* e_msqrt => msqrt;
}
outputs {
  root => speech(*);
  mfrac => w/fraction { t = "fraction"; }, [$1, $1], w { t = "over"; }, [$2, $2], w { t = "end fraction"; };
  msup => [$1, $1], w { t = "to the"; }, [$2, $2];
  msqrt => w { t = "the square root of"; }, [$1, $(-2)];
  mi ? text == "120" => w { t = "x"; };
  mi => w { t = text; ::count = ::count + 1; };
  mn => w { t = text; };
  mo ? text == "43" => w { t = "plus"; };
  mo => w { t = text; };
  any => *;
}
)";

// x^2 + (a+1)/(b-2) + sqrt(y) as flat markers: about 50 elements.
CAttrTreeNode* MakeSpeechInput() {
  auto* root = new CAttrTreeNode(u"root");
  // Only begin markers are numbered, in document order from 1; the characters and end markers
  // carry no dfs.
  int dfs = 1;
  // Adds the marker directly under the root. Nesting exists only in the order of the siblings,
  // which the b_ and e_ rules of kPassRules fold back into elements, so every begin needs its end
  // in the right place.
  auto begin = [&](const char16_t* tag) {
    CWString name = CWString(u"b_") + tag;
    auto* node = new CAttrTreeNode(name.GetText());
    node->SetNumberAttribute(u"dfs", dfs++);
    root->InsertChild(node);
  };
  auto end = [&](const char16_t* tag) { root->InsertChild(new CAttrTreeNode((CWString(u"e_") + tag).GetText())); };
  // A token is three siblings, such as b_mi, char, e_mi. The character is stored as its number: x
  // becomes 120 and + becomes 43, the values that the output rules compare text with.
  auto token = [&](const char16_t* tag, char16_t c) {
    begin(tag);
    auto* character = new CAttrTreeNode(u"char");
    character->SetNumberAttribute(u"unicode", c);
    root->InsertChild(character);
    end(tag);
  };
  // Eleven tokens of three nodes and six containers of two markers make 45 children under the
  // root.
  begin(u"mrow");
  begin(u"msup");
  token(u"mi", u'x');
  token(u"mn", u'2');
  end(u"msup");
  token(u"mo", u'+');
  begin(u"mfrac");
  begin(u"mrow");
  token(u"mi", u'a');
  token(u"mo", u'+');
  token(u"mn", u'1');
  end(u"mrow");
  begin(u"mrow");
  token(u"mi", u'b');
  token(u"mo", u'-');
  token(u"mn", u'2');
  end(u"mrow");
  end(u"mfrac");
  token(u"mo", u'+');
  begin(u"msqrt");
  token(u"mi", u'y');
  end(u"msqrt");
  end(u"mrow");
  return root;
}

// A rule file of about 500 lines in the style of a speech rule set.
std::string MakeLargeRuleFile() {
  std::string text = "manifest {\n  display = \"bench\";\n  language = \"en\";\n}\nglobals {\n";
  for (int i = 0; i < 40; ++i) text += "  g" + std::to_string(i) + " = " + std::to_string(i) + " * 2 + 1;\n";
  text += "}\npatterns {\n";
  for (int i = 0; i < 40; ++i) text += "  p" + std::to_string(i) + " = mi | mn | mo" + std::to_string(i) + ";\n";
  text += "}\nrules {\n";
  for (int i = 0; i < 150; ++i) {
    // For i = 41 this writes "b_e41 p1* e_e41 => e41 { n = count(this); k = $0.dfs + 41; };". The
    // modulo keeps the pattern name within the 40 declared above.
    text += "  b_e" + std::to_string(i) + " p" + std::to_string(i % 40) + "* e_e" + std::to_string(i) + " => e" +
            std::to_string(i) + " { n = count(this); k = $0.dfs + " + std::to_string(i) + "; };\n";
  }
  text += "}\noutputs {\n";
  for (int i = 0; i < 260; ++i) {
    // For i = 151 the rule is for e1, with the tests n > 4 and ::g31 != 3. As 260 rules share 150
    // names, e0 to e109 get two rules each and the others one.
    text += "  e" + std::to_string(i % 150) + " ? n > " + std::to_string(i % 7) + " && ::g" + std::to_string(i % 40) +
            " != 3 => w/x/" + std::to_string(i) + " { t = \"word " + std::to_string(i) + "\"; }, *;\n";
  }
  // The catch-all comes after the specific rules. With it the file has 503 lines.
  text += "  any => *;\n}\n";
  return text;
}

// Returns the shortest time in seconds, which is the one least disturbed by other load. The first
// failing action ends the rounds with -1, a value no measured time can take.
template <class F>
double BestOf(int rounds, F action) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (!action()) return -1;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace

int main() {
  const std::string large = MakeLargeRuleFile();
  int lines = static_cast<int>(std::count(large.begin(), large.end(), '\n'));
  // Both rule files are held in memory, so no disk access enters the compile times.
  CMemoryInputSource source;
  source.Add("large.tdl", large);
  source.Add("pass.tdl", kPassRules);
  CCountingSink sink;
  // Each round makes its own context and program, so nothing compiled is carried over. Opening the
  // source and destroying both objects fall within the measured time.
  double compile = BestOf(30, [&] {
    CBenchContext context(source, &sink);
    context.SetMainSource(source.Open("large.tdl", nullptr));
    CRuleProgram program;
    return program.Compile(context, nullptr, false);
  });
  if (compile < 0) {
    std::printf("the large rule file did not compile (%d errors)\n", sink.errors);
    return 1;
  }
  std::printf("compile a %d-line rule file: best of 30 %.3f ms (goal under 5 ms)\n", lines, compile * 1e3);

  // The pass is compiled once, outside the timing; all 200 runs below share this program.
  CBenchContext context(source, &sink);
  context.SetMainSource(source.Open("pass.tdl", nullptr));
  CRuleProgram pass;
  if (!pass.Compile(context, nullptr, false)) {
    std::printf("the pass did not compile (%d errors)\n", sink.errors);
    return 1;
  }
  // This tree is built only to count its nodes for the report, since those used in the rounds are
  // gone by then.
  CAttrTreeNode* sample = MakeSpeechInput();
  int elements = sample->GetChildCount();
  delete sample;
  double run = 1e9;
  for (int round = 0; round < 200; ++round) {
    // Both trees are new in each round, because a run rewrites its input in place. They are built
    // before the clock starts and destroyed after it is read.
    CRuleEngineTree input(MakeSpeechInput());
    CRuleEngineTree output(new CAttrTreeNode(u"Pass 1"));
    const auto start = std::chrono::steady_clock::now();
    bool ok = pass.Run(input, output, false, nullptr);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The root rule of the pass wraps its result in a single speech node, so any other number of
    // children counts as a failure even when Run reports success.
    if (!ok || output.GetTopNode()->GetChildCount() != 1) {
      run = -1;
      break;
    }
    run = std::min(run, elapsed.count());
  }
  if (run < 0) {
    std::printf("the pass failed\n");
    return 1;
  }
  std::printf("one pass over a %d-element speech input tree: best of 200 %.1f us "
              "(goal under 200 us)\n",
              elements, run * 1e6);
  return 0;
}
