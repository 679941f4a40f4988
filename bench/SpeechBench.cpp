// bench/SpeechBench.cpp: times the shipped speech rule set: the first compile of the four passes,
// then each pass's run over flat speech input trees of typical sizes (goal under 200
// microseconds per pass) and the whole computation with its time checks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/input/SpeechGlobals.h"
#include "speech/program/SpeechProgram.h"

#include "framework/config/LanguageTag.h"
#include "renderer/records/SpeechSettings.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleEngineTree;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A flat input tree of `tokens` elements, each a begin marker, two characters and an end
/// marker, inside an mrow: about what a typical expression of that many tokens gives.
std::unique_ptr<CRuleEngineTree> MakeInput(int tokens) {
  auto* root = new CAttrTreeNode(u"root");
  int dfs = 0;
  auto marker = [&](const char16_t* name, bool begin) {
    auto* node = new CAttrTreeNode(name);
    if (begin) node->SetNumberAttribute(u"dfs", ++dfs);
    root->InsertChild(node);
  };
  marker(u"b_mrow", true);
  const char16_t* kinds[][2] = {{u"b_mi", u"e_mi"}, {u"b_mo", u"e_mo"}, {u"b_mn", u"e_mn"}};
  const int codes[] = {120, 43, 50, 0x2212, 97, 61};
  for (int i = 0; i < tokens; ++i) {
    marker(kinds[i % 3][0], true);
    for (int c = 0; c < 2; ++c) {
      auto* node = new CAttrTreeNode(u"char");
      node->SetNumberAttribute(u"unicode", codes[(i + c) % 6]);
      root->InsertChild(node);
    }
    marker(kinds[i % 3][1], false);
  }
  marker(u"e_mrow", false);
  return std::make_unique<CRuleEngineTree>(root, true);
}

template <typename F>
double Median(int runs, F&& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    body();
    times.push_back(Microseconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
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
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      CSpeechPass* pass = program.GetPass(slot);
      // Each pass runs over what the passes before it made.
      std::unique_ptr<CRuleEngineTree> input = MakeInput(tokens);
      for (int before = 0; before < slot; ++before) {
        auto output = std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"pass"), true);
        program.GetPass(before)->Run(*input, *output, *globals, nullptr);
        input = std::move(output);
      }
      const double us = Median(201, [&] {
        CRuleEngineTree output(new CAttrTreeNode(u"pass"), true);
        pass->Run(*input, output, *globals, nullptr);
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
    std::printf("  whole computation (tree made, time checks, four passes, text): %.1f us\n", whole);
  }
  return 0;
}
