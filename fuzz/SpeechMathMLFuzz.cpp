// fuzz/SpeechMathMLFuzz.cpp: MathML text through the whole speech computation with the shipped
// rule set: the text is built into a MathML tree as the renderer builds it, converted into the
// speech input tree and run through the four passes one by one. No pass may stop with a run
// error (a rule that fails on some input, or the run time limit); the clock advances one
// millisecond per reading, so the limit is a fixed budget of match steps and a finding
// replays alike.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "speech/catalogue/SpeechRuleCatalogue.h"
#include "speech/functions/SpeechFunctionTable.h"
#include "speech/input/SpeechGlobals.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/program/SpeechPass.h"
#include "speech/program/SpeechProgram.h"
#include "speech/output/TreeToText.h"

#include "framework/config/LanguageTag.h"
#include "mathml/input/MathMLBuild.h"
#include "mathml/input/MathTreeEquation.h"
#include "mathml/tree/MathNode.h"
#include "mathml/values/AttributeCollection.h"
#include "renderer/records/SpeechSettings.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

namespace {

uint32_t g_now = 0;
uint32_t g_readings = 0;
uint32_t CountingClock() {
  ++g_readings;
  return ++g_now;
}

/// The shipped program, built once.
CSpeechProgram& Program() {
  static CSpeechProgram* program = [] {
    static Ulvo::Fuzz::CScratchFolder scratch;  // the debug files' temporary folder
    setenv("TMPDIR", scratch.GetPath().GetTextAfterPrefix(), 1);
    Ulvo::CRuleRunContext::SetClock(&CountingClock);
    const char* folders[] = {ULVO_SPEECH_RULES_DIR, nullptr};
    CSpeechRuleManifest manifest;
    auto* made = new CSpeechProgram;
    if (!FindSpeechRuleFile(folders, Ulvo::CLanguageTag("en"), u"Simple Speech", manifest) ||
        made->Build(ULVO_SPEECH_RULES_DIR, manifest) != S_OK) {
      std::abort();
    }
    made->CompileAll();
    made->CloseDebugLogs();
    for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
      if (!made->GetPass(slot) || !made->GetPass(slot)->IsCompiled()) std::abort();
    }
    return made;
  }();
  return *program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSpeechProgram& program = Program();
  Ulvo::CWString text;
  text.AssignMultiByte(reinterpret_cast<const char*>(data), static_cast<int>(size), Ulvo::CWString::kUtf8);
  CMathTreeEquationRecord equation;
  CMathMLBuildResult built = BuildMathMLFromText(text, equation, Ulvo::CAttributeCollection());
  if (!built.root) return 0;

  CSpeechSettings settings;
  settings.kind = size % 2 ? kSpeechEngineSsml : kSpeechEngineNone;
  std::unique_ptr<Ulvo::CAttrTreeNode> globals = MakeSpeechGlobals(settings);
  CSpeechProgram::CollectRuleRefValues(program.GetPass(2), *globals);
  CSpeechProgram::CollectRuleRefValues(program.GetPass(1), *globals);
  ResetSpeechFunctionState();
  std::unique_ptr<Ulvo::CRuleEngineTree> input = ConvertMathMLToSpeechTree(built.root.get(), true);
  const char16_t* roots[] = {u"Pass 1", u"pass 2", u"pass 3", u"pass 4"};
  for (int slot = 0; slot < CSpeechProgram::kSlotCount; ++slot) {
    auto output = std::make_unique<Ulvo::CRuleEngineTree>(new Ulvo::CAttrTreeNode(roots[slot]), true);
    g_readings = 0;
    CSpeechPass* pass = program.GetPass(slot);
    pass->Run(*input, *output, *globals, nullptr);
    // A reading per ten thousand steps: this many is the run time limit.
    if (g_readings >= static_cast<uint32_t>(Ulvo::CRuleRunContext::kFullRunTimeLimit)) std::abort();
    if (!pass->GetProgram()->GetLastRunError().IsEmpty()) std::abort();
    input = std::move(output);
  }
  const Ulvo::CWString speech = TreeToText(input->GetTopNode());
  (void)speech;
  return 0;
}
