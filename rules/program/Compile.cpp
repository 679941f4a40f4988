// rules/program/Compile.cpp: compiling a rule program (log, timing, the stop exception, the
// manifest run, fresh globals) and the program's dump.

#include "rules/program/RuleProgram.h"

#include "rules/compiler/CompilerContext.h"
#include "rules/internal/DumpIndent.h"

#include "framework/app/SystemUtils.h"
#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

// Turns rule source into a program that can be run or, for a manifest-only compile, just queried
// for its manifest. Compile parses, derives the new state from the context's error count, runs the
// manifest if there is no manifest node yet, resets the globals and may dump the program to the
// log. The state it stores at the end is what IsCompiled and IsRunnable answer from.
bool CRuleProgram::IsCompiled() const {
  return m_state == kManifestCompiled || m_state == kCompiled || m_state == kRunning || m_state == kRan;
}

bool CRuleProgram::IsRunnable() const { return m_state == kCompiled || m_state == kRunning || m_state == kRan; }

bool CRuleProgram::Compile(CCompilerContext& context, CStream* log, bool manifestOnly) {
  m_context = &context;
  m_log = log;
  m_nesting = 0;
  context.SetReportPositions(true);
  if (log) {
    log->PrintfW(u"compiling rule program (%S): \"%S\" {\n", manifestOnly ? u"manifest-only" : u"full",
                 ToWString(context.GetCurrentFileName()).GetText());
    log->Indent();
  }
  const uint32_t start = log ? GetTickCountMs() : 0;  // for the log only
  try {
    const CSyntaxArena::CScope arena(m_syntaxArena);
    ParseProgram(manifestOnly);
  } catch (const CErrorMessage& error) {
    // The handler writes to the log and nothing else; whether the compile failed is read from the
    // context's error count below.
    if (log) {
      log->PrintfW(u"error: %S.\n", error.GetMessage().GetText());
      log->WriteWString(u"compilation aborted.\n");
    }
  }
  int32_t state = context.GetErrorCount() ? kCompileFailed : manifestOnly ? kManifestCompiled : kCompiled;
  if (log) {
    log->Unindent();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    log->PrintfW(u"} end compilation (%d ms).\n\n", static_cast<int>(GetTickCountMs() - start));
  }
  // The order of the tests keeps the manifest from running after a failed parse. The log switches
  // below use the manifest node without a null check, so success here has to mean that there is
  // one.
  if (state != kCompileFailed && !GetManifestNode() && !ExecuteManifest(log)) state = kCompileFailed;
  if (state != kCompileFailed) {
    ResetGlobals();
    if (log) {
      bool show = false;
      bool syntaxTrees = false;
      try {
        GetManifestNode()->GetBooleanAttribute(u"log_show_program", show);
        if (show) GetManifestNode()->GetBooleanAttribute(u"log_show_syntax_trees", syntaxTrees);
      } catch (const CErrorMessage& error) {
        // A switch of the log only: its bad value is logged, and the program is not listed.
        log->PrintfW(u"error: %S.\n\n", error.GetMessage().GetText());
        show = false;
      }
      if (show) Dump(*log, syntaxTrees);
    }
  }
  m_state = state;
  if (state == kCompileFailed) {
    // An error thrown by the report itself is dropped, so that the pointers below are still
    // cleared and the caller gets false.
    try {
      context.ReportResourceWithFile(kMsgCompilationFailed, context.GetCurrentFileName());
    } catch (const CErrorMessage&) {
    }
  }
  // Both belong to the caller and are held for the length of this call.
  m_context = nullptr;
  m_log = nullptr;
  return state != kCompileFailed;
}

void CRuleProgram::Dump(CStream& log, bool withSyntaxTrees) const {
  // Bit 0 is the one CBottomUpRule::Dump tests before it adds the syntax tree.
  const int flags = withSyntaxTrees ? 1 : 0;
  CDumpIndent restore(log, false);
  log.WriteWString(u"program {\n");
  log.Indent();
  auto statements = [&](const CStatementList& list, const char16_t* title) {
    if (list.IsEmpty()) return;
    list.Dump(log, flags, title);
    log.WriteWString(u"\n\n");
  };
  statements(m_manifestStatements, u"manifest");
  DumpNamespaces(log);
  statements(m_globalStatements, u"globals");
  m_patterns.Print(log);
  m_bottomUpRules.Dump(log, flags);
  m_topDownRules.Dump(log, flags);
  log.Unindent();
  log.WriteWString(u"} // program\n\n");
}

}  // namespace Ulvo
