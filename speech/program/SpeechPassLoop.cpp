// speech/program/SpeechPassLoop.cpp: running the passes in order, the trees file, and the rest
// of one speech computation.

#include "speech/program/SpeechProgram.h"

#include <vector>

#include "speech/functions/SpeechFunctionTable.h"
#include "speech/input/SpeechGlobals.h"
#include "speech/input/SpeechInputTree.h"
#include "speech/output/TreeToText.h"

#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/values/RuleValue.h"

#include "framework/text/Stream.h"
#include "framework/text/StringUtils.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CRuleEngineTree;
using Ulvo::CWString;

namespace {

void WriteTabs(Ulvo::CStream& stream, int count) {
  for (int i = 0; i < count; ++i) stream.WriteWChar(u'\t');
}

std::unique_ptr<CRuleEngineTree> MakeOutputTree(int number) {
  if (number == 1) return std::make_unique<CRuleEngineTree>(new CAttrTreeNode(u"Pass 1"), true);
  char16_t name[20] = u"pass ";
  // The digits go right after the five characters of "pass ", so 2 gives "pass 2". The remaining
  // 15 places hold any 32-bit int with its sign and terminator.
  Ulvo::IntToWString(number, name + 5, 10);
  return std::make_unique<CRuleEngineTree>(new CAttrTreeNode(name), true);
}

// Ranges are compared directly, so the locale has no influence. "en-US" passes; "en_US" and an
// empty tag do not.
bool IsPlainLanguageTag(const Ulvo::CString& tag) {
  if (tag.IsEmpty()) return false;
  for (const char* c = tag.GetText(); *c; ++c) {
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-')) return false;
  }
  return true;
}

}  // namespace

// The two failures come back differently. A pass that did not compile gives kCompileErrorText as
// the speech and sets m_failedPassFile; a stopped run gives empty text and sets m_stoppedRunError.
// Both members are cleared first, so they describe this computation only.
CWString CSpeechProgram::RunPasses(std::unique_ptr<CRuleEngineTree> input, CAttrTreeNode& globals) {
  m_failedPassFile.Clear();
  m_stoppedRunError.Clear();
  bool trees = false;
  // All passes are checked before the first one runs, so a compile failure in a late pass costs no
  // partial run.
  for (const auto& pass : m_passes) {
    if (!pass) continue;
    if (!pass->IsCompiled()) {
      CloseDebugLogs();
      m_failedPassFile = pass->GetFileText();
      return CWString(kCompileErrorText);
    }
    // One pass with the switch is enough to have the globals and the final text written; the tree
    // after a pass is written only if that pass has the switch itself.
    trees = trees || pass->GetManifestFlag(u"log_show_speech_trees");
  }
  OpenDebugLogs();
  // The main rule file's choices first: a user translator replaces it, never the phase-I file,
  // and the first value of a name wins.
  for (int slot : {2, 1}) {
    if (const CSpeechPass* pass = GetPass(slot); pass && pass->GetProgram()) CollectRuleRefValues(pass, globals);
  }
  // The rule set's language, for the markup that names it; only a plain language tag can go
  // into markup unescaped.
  if (IsPlainLanguageTag(m_isoLanguage) && !globals.FindAttribute(u"tts_language")) {
    // This comes after the rules' values are collected, so a tts_language set by a rule, or
    // already in the globals, is kept.
    globals.SetAnsiStringAttribute(u"tts_language", m_isoLanguage.GetText());
  }
  if (trees) DumpTree(m_trees, &globals, 0);

  // The counter follows the slots. The first output is "Pass 1" and the counter becomes 2; after
  // slot 1 has run, "pass 2" is made and the counter goes to 3. An empty slot advances the counter
  // but leaves the trees as they are.
  int counter = 1;
  std::unique_ptr<CRuleEngineTree> output = MakeOutputTree(counter++);
  for (const auto& pass : m_passes) {
    if (pass && input) {
      const bool stopped = Ulvo::CRuleRunContext::IsStopRequested();
      if (stopped || !pass->Run(*input, *output, globals, &m_debug)) {
        // When a stop was requested this pass has not run, so its program's last error would
        // belong to an earlier run; the fixed text is used instead.
        m_stoppedRunError = stopped ? CWString(Ulvo::CRuleRunContext::kStoppedError) : pass->GetProgram()->GetLastRunError();
        // ComputeFromTree reads an empty error as success, so a stopped run must leave some text
        // here.
        if (m_stoppedRunError.IsEmpty()) m_stoppedRunError = u"the run stopped";
        CloseDebugLogs();
        return CWString();
      }
      m_debug.Flush();
      if (pass->GetManifestFlag(u"log_show_speech_trees")) {
        DumpTree(m_trees, output->GetTopNode(), 0);
        m_trees.Flush();
      }
      // The finished tree becomes the next pass's input and the previous input is freed.
      input = std::move(output);
      output = MakeOutputTree(counter);
    }
    ++counter;
  }
  // After the loop the last result is in input, not in output, which is a new empty tree. With no
  // passes the input tree itself is turned into text.
  CWString result = input ? TreeToText(input->GetTopNode()) : CWString();
  if (trees) {
    m_trees.WriteWString(u"\r\n");
    m_trees.WriteWString(result.GetText(), result.GetLength());
  }
  CloseDebugLogs();
  return result;
}

bool CSpeechProgram::ComputeFromTree(std::unique_ptr<CRuleEngineTree> input, CWString& text,
                                     const CSpeechSettings& settings) {
  ResetSpeechFunctionState();
  std::unique_ptr<CAttrTreeNode> globals = MakeSpeechGlobals(settings);
  CompileAll();
  text = RunPasses(std::move(input), *globals);
  // False means a stopped run only. After a compile failure the result is true and text holds the
  // error text.
  return m_stoppedRunError.IsEmpty();
}

uint32_t GetDefaultSpeechInputNodeLimit() { return Ulvo::CRuleRunContext::kMaxNodesMade; }

bool ComputeSpeechString(const CMathMLNode* root, CWString& text, const CSpeechSettings& settings) {
  CSpeechProgram* program = GetSpeechProgram();
  // Canonicalisation makes as many nodes as it reads (an element and its output of each marker
  // pair, the output of each character): an input longer than a run may make nodes would stop
  // it, so it is refused before it is all made.
  const CSpeechPass* first = program ? program->GetPass(0) : nullptr;
  // The limit comes from the program of an earlier compile, since CompileAll runs only later,
  // inside ComputeFromTree. Before the first compile there is no program and the bound is 0.
  const uint32_t bound = first && first->GetProgram() ? first->GetProgram()->GetRunNodeLimit() : 0;
  std::unique_ptr<CRuleEngineTree> input = ConvertMathMLToSpeechTree(root, true, bound);
  return !program || program->ComputeFromTree(std::move(input), text, settings);
}

// The walk keeps its own stack, so a deep tree does not use up the call stack. Each level
// remembers its next child, and a node's closing brace is written once its children are done.
void CSpeechProgram::DumpTree(Ulvo::CStream& stream, const CAttrTreeNode* node, int depth) {
  if (!node) return;
  struct SLevel {
    const CAttrTreeNode* node;
    int depth;
    int next;
  };
  auto open = [&stream](const CAttrTreeNode* current, int level) {
    WriteTabs(stream, level);
    stream.WriteWString(current->GetName().GetText(), current->GetName().GetLength());
    stream.WriteWChar(u'\n');
    WriteTabs(stream, level);
    stream.WriteWString(u"{\n");
    for (int i = 0; i < current->GetAttributeCount(); ++i) {
      WriteTabs(stream, level + 1);
      current->GetAttribute(i)->Print(stream, Ulvo::CRuleValue::kPlain);
    }
  };
  std::vector<SLevel> stack;
  open(node, depth);
  stack.push_back({node, depth, 0});
  while (!stack.empty()) {
    SLevel& top = stack.back();
    if (top.next < top.node->GetChildCount()) {
      const CAttrTreeNode* child = top.node->GetChild(top.next++);
      const int level = top.depth + 1;
      // At the depth limit a single note stands for all remaining children. Moving next to the end
      // makes the following turn close this node as usual.
      if (static_cast<int>(stack.size()) >= Ulvo::kMaxTreeDepth) {
        WriteTabs(stream, level);
        stream.WriteWString(u"(deeper nodes not shown)\n");
        top.next = top.node->GetChildCount();
        continue;
      }
      open(child, level);
      // push_back may move the levels, so top must not be used after this line; level was copied
      // beforehand.
      stack.push_back({child, level, 0});
    } else {
      WriteTabs(stream, top.depth);
      stream.WriteWString(u"}\n\n");
      stack.pop_back();
    }
  }
}
