// fuzz/RuleProgramFuzz.cpp: the rule compiler over arbitrary text, and a run of what compiles.
// The first byte chooses manifest-only or full compilation, the error sink (a stopping sink
// that throws, or one that goes on) and whether a log is written; the rest is split at
// "\x01\x02" into the main file and include files "a", "b", ... served from memory. A program
// that compiles in full runs over a small tree with extension data, under a test clock that
// moves 500 ms per reading and small limits, so that every input ends quickly.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/RuleFuzzSupport.h"
#include "rules/program/RuleProgram.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/values/TextCaptureStream.h"

#include "framework/text/ErrorMessage.h"

namespace {

uint32_t g_now = 0;
uint32_t FastClock() { return g_now += 500; }

Ulvo::CAttrTreeNode* SmallTree() {
  using Ulvo::CAttrTreeNode;
  auto* root = new CAttrTreeNode(u"math");
  const char16_t* names[] = {u"mi", u"mo", u"mn", u"mi", u"mrow"};
  for (const char16_t* name : names) {
    auto* child = new CAttrTreeNode(name);
    child->SetStringAttribute(u"class", u"x _ext_1");
    child->InsertChild(new CAttrTreeNode(u"char"));
    root->InsertChild(child);
  }
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ulvo;
  if (size < 1) return 0;
  static bool clockSet = (CRuleRunContext::SetClock(&FastClock), true);
  (void)clockSet;
  const uint8_t options = data[0];
  CMemoryInputSource source;
  Fuzz::AddRuleFiles(source, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  bool manifestOnly = options & 1;
  bool stopping = options & 2;
  CIgnoreErrors ignore;
  Fuzz::CGoOnSink goOn;
  Fuzz::CRuleFuzzContext context(source, stopping, false, stopping ? static_cast<ICompileError*>(&ignore) : &goOn);
  if (!context.SetMainSource(source.Open("main", nullptr))) return 0;
  CTextCaptureStream log;
  CStream* logStream = (options & 4) ? &log : nullptr;
  CRuleProgram program;
  if (!program.Compile(context, logStream, manifestOnly) || manifestOnly) return 0;
  program.SetRunLimits(3000, 20000);
  CRuleEngineTree input(SmallTree());
  input.SetExtensionData(u"#ns=urn:x;#range=1;label=v");
  input.ResolveExtensionReferences();
  CRuleEngineTree output(new CAttrTreeNode(u"out"));
  program.Run(input, output, false, logStream);
  return 0;
}
