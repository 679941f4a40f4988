// bench/SpeechBench.cpp: times the speech subsystem with the shipped rule set: the first compile
// of the four passes, the conversion of MathML trees of typical sizes into speech input trees,
// each pass's run over them (goal under 200 microseconds per pass) and the whole computation
// with its time checks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/input/SpeechGlobals.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/program/SpeechProgram.h"

#include "framework/config/LanguageTag.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/MathNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"
#include "renderer/records/SpeechSettings.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleEngineTree;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A MathML tree of `tokens` tokens of two characters each (mi, mo, mn in turn) in an mrow:
/// about what a typical expression of that many tokens gives.
std::unique_ptr<CMathMLNode> MakeMathML(int tokens) {
  auto root = std::make_unique<CMainMathMLNode>(&TagKw::Math, Ulvo::CAttributeCollection(), nullptr, nullptr);
  auto* row = new CMrowNode(CMathMLNode::kFromSource);
  root->InsertBefore(row, nullptr);
  const char16_t* texts[] = {u"xa", u"+\u2212", u"21"};
  for (int i = 0; i < tokens; ++i) {
    CMathMLNode* token = nullptr;
    switch (i % 3) {
      case 0: token = new CMiNode(texts[0], CMathMLNode::kFromSource); break;
      case 1: token = new CMoNode(texts[1], CMathMLNode::kFromSource); break;
      default: token = new CMnNode(texts[2], CMathMLNode::kFromSource); break;
    }
    row->InsertBefore(token, nullptr);
  }
  return root;
}

template <typename S, typename F>
double MedianAfter(int runs, S&& setup, F&& body);

template <typename F>
double Median(int runs, F&& body) {
  return MedianAfter(runs, [] {}, body);
}

/// The median time of `body`, each run after an untimed `setup`.
template <typename S, typename F>
double MedianAfter(int runs, S&& setup, F&& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    setup();
    const auto start = Clock::now();
    body();
    times.push_back(Microseconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

/// The output tree of the pass in a slot, rooted as the program roots it.
std::unique_ptr<CRuleEngineTree> OutputTree(int slot) {
  return std::make_unique<CRuleEngineTree>(new CAttrTreeNode(slot == 0 ? u"Pass 1" : slot == 1 ? u"pass 2"
                                                                      : slot == 2 ? u"pass 3" : u"pass 4"),
                                           true);
}

}  // namespace

int main() {
  const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
  CSpeechRuleManifest manifest;
  if (!FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en"), u"Simple Speech", manifest)) {
    std::fprintf(stderr, "no rule set in %s\n", ULVO_SPEECH_RULES_DIR);
    return 1;
  }
  CSpeechProgram program;
  if (program.Build(ULVO_SPEECH_RULES_DIR, manifest) != S_OK) return 1;
  const auto compileStart = Clock::now();
  program.CompileAll();
  program.CloseDebugLogs();
  std::printf("first compile of the four passes: %.0f us\n", Microseconds(Clock::now() - compileStart));

  CSpeechSettings settings;
  std::unique_ptr<CAttrTreeNode> globals = MakeSpeechGlobals(settings);
  for (int tokens : {5, 15, 50, 200}) {
    std::printf("%d tokens (%d input nodes):\n", tokens, tokens * 4 + 2);
    std::unique_ptr<CMathMLNode> mathml = MakeMathML(tokens);
    auto MakeInput = [&mathml](int) { return ConvertMathMLToSpeechTree(mathml.get(), true); };
    const double conversion = Median(201, [&] { MakeInput(0); });
    std::printf("  conversion into the speech input tree: %.1f us\n", conversion);
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      CSpeechPass* pass = program.GetPass(slot);
      // Each pass runs over a fresh copy of what the passes before it made (a run rewrites its
      // input in place).
      std::unique_ptr<CRuleEngineTree> input;
      const double us = MedianAfter(
          201,
          [&] {
            input = MakeInput(tokens);
            for (int before = 0; before < slot; ++before) {
              std::unique_ptr<CRuleEngineTree> output = OutputTree(before);
              program.GetPass(before)->Run(*input, *output, *globals, nullptr);
              input = std::move(output);
            }
          },
          [&] {
            std::unique_ptr<CRuleEngineTree> output = OutputTree(slot);
            pass->Run(*input, *output, *globals, nullptr);
          });
      std::printf("  pass %d (%s): %.1f us\n", slot, pass->GetName().GetText(), us);
    }
    const double checks = Median(201, [&] {
      program.CompileAll();
      program.CloseDebugLogs();
    });
    std::printf("  up-to-date checks of the passes' files: %.1f us\n", checks);
    const double whole = Median(201, [&] {
      Ulvo::CWString text;
      program.ComputeFromTree(MakeInput(tokens), text, settings);
    });
    std::printf("  whole computation (conversion, time checks, four passes, text): %.1f us\n", whole);
  }
  return 0;
}
