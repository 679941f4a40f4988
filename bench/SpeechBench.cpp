// bench/SpeechBench.cpp: times the speech subsystem with the shipped rule set: the first compile
// of the four passes, the conversion of MathML trees of typical sizes into speech input trees,
// each pass's run over them (goal under 200 microseconds per pass) and the whole computation
// with its time checks.
//
// Then the growth with the expression's size: rows of 1,000 to 40,000 tokens and square tables
// of numbers of 25 to 200 rows, the four passes run once each, with the time per token beside
// the smallest one's (near-linear keeps the factor close to 1) and the passes that stopped (the
// rule engine's limits among them). With sizes as arguments only those rows are run; with
// "tables" and sizes only those tables.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "mathml/tree/TableNodes.h"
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

int CountNodes(const CAttrTreeNode* node) {
  int count = 0;
  std::vector<const CAttrTreeNode*> stack{node};
  while (!stack.empty()) {
    const CAttrTreeNode* top = stack.back();
    stack.pop_back();
    ++count;
    for (int i = 0; i < top->GetChildCount(); ++i) stack.push_back(top->GetChild(i));
  }
  return count;
}

/// A table of `size` rows of `size` cells, each an mn of the cell's number counted from 0.
std::unique_ptr<CMathMLNode> MakeTable(int size) {
  auto root = std::make_unique<CMainMathMLNode>(&TagKw::Math, Ulvo::CAttributeCollection(), nullptr, nullptr);
  auto* table = new CMtableNode(CMathMLNode::kFromSource);
  root->InsertBefore(table, nullptr);
  for (int r = 0; r < size; ++r) {
    auto* row = new CMtrNode(CMathMLNode::kFromSource);
    table->InsertBefore(row, nullptr);
    for (int c = 0; c < size; ++c) {
      auto* cell = new CMtdNode(CMathMLNode::kFromSource);
      row->InsertBefore(cell, nullptr);
      const Ulvo::CWString number = Ulvo::ToWString(std::to_string(r * size + c).c_str());
      cell->InsertBefore(new CMnNode(number.GetText(), CMathMLNode::kFromSource), nullptr);
    }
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

/// Each pass once over a row of `tokens` tokens (with `tables`, a table of that many rows and
/// columns), as the program runs them one after the other; prints the times and which passes
/// stopped with an error (the time limit among them).
void PrintSpeechGrowth(CSpeechProgram& program, const CAttrTreeNode& globals, const std::vector<int>& sizes,
                       bool tables = false) {
  std::printf(tables ? "\nsquare tables of numbers, each pass once:\n" : "\nrows of tokens, each pass once:\n");
  std::printf("%7s %7s %10s %10s %10s %10s %10s %13s %8s  %s\n", tables ? "rows" : "tokens", "nodes", "input ms",
              "pass 0 ms", "pass 1 ms", "pass 2 ms", "pass 3 ms", "us per token", "growth", "stopped");
  double firstPerToken = 0;
  for (int size : sizes) {
    std::unique_ptr<CMathMLNode> mathml = tables ? MakeTable(size) : MakeMathML(size);
    const int tokens = tables ? size * size : size;
    const auto start = Clock::now();
    std::unique_ptr<CRuleEngineTree> input = ConvertMathMLToSpeechTree(mathml.get(), true);
    double total = Microseconds(Clock::now() - start);
    const int nodes = CountNodes(input->GetRoot());
    double passes[CSpeechProgram::kSlotCount] = {};
    std::string stopped;
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      CSpeechPass* pass = program.GetPass(slot);
      std::unique_ptr<CRuleEngineTree> output = OutputTree(slot);
      const auto passStart = Clock::now();
      pass->Run(*input, *output, globals, nullptr);
      passes[slot] = Microseconds(Clock::now() - passStart);
      total += passes[slot];
      if (!pass->GetProgram()->GetLastRunError().IsEmpty()) stopped += " " + std::to_string(slot);
      input = std::move(output);
    }
    const double perToken = total / tokens;
    if (firstPerToken == 0) firstPerToken = perToken;
    std::printf("%7d %7d %10.1f %10.1f %10.1f %10.1f %10.1f %13.1f %7.2fx  %s\n", size, nodes,
                (total - passes[0] - passes[1] - passes[2] - passes[3]) / 1000, passes[0] / 1000, passes[1] / 1000,
                passes[2] / 1000, passes[3] / 1000, perToken, perToken / firstPerToken,
                stopped.empty() ? "-" : ("pass" + stopped).c_str());
  }
  std::printf("growth: the time per token beside the first one's; near-linear keeps it close to 1\n");
}

}  // namespace

/// Without arguments both parts; with token counts only the rows of those sizes, and after
/// "tables" only the tables.
int main(int argc, char** argv) {
  std::vector<int> sizes;
  const bool tables = argc > 1 && std::string(argv[1]) == "tables";
  for (int i = tables ? 2 : 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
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
  if (!sizes.empty() || tables) {
    PrintSpeechGrowth(program, *globals, sizes.empty() ? std::vector<int>{25, 50, 100, 200} : sizes, tables);
    return 0;
  }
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
  PrintSpeechGrowth(program, *globals, {1000, 2000, 5000, 10000, 20000, 40000});
  PrintSpeechGrowth(program, *globals, {25, 50, 100, 200}, true);
  return 0;
}
