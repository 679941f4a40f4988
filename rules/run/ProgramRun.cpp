// rules/run/ProgramRun.cpp: the full run and the manifest run of a rule program.

#include "rules/program/RuleProgram.h"

#include "rules/expr/EvalContext.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"

#include "framework/app/SystemUtils.h"
#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

const char16_t* kEscapedSilentAbort = u"an unknown name aborted an evaluation outside a condition";

}  // namespace

// Turns the two expected kinds of failure into false, with the message kept in m_lastRunError and
// sent to the log. Any other exception passes through, so callers must clean up for that case
// themselves.
bool CRuleProgram::RunReportingErrors(CRuleRunContext& run, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const CErrorMessage& error) {
    m_lastRunError = error.GetMessage();
    run.ReportRunError(error.GetMessage());
  } catch (CEvalContext::ExceptionId) {
    m_lastRunError = kEscapedSilentAbort;
    run.ReportRunError(CWString(kEscapedSilentAbort));
  }
  return false;
}

// Takes effect at the next Run, which copies both values into its context. ExecuteManifest does
// not use them and keeps the context's manifest defaults. Zero switches either limit off.
void CRuleProgram::SetRunLimits(int32_t milliseconds, uint32_t nodes) {
  m_runTimeLimit = milliseconds;
  m_runNodeLimit = nodes;
}

void CRuleProgram::RunPhases(CRuleRunContext& run, CRuleEngineTree& input, CRuleEngineTree& output, CStream* log) {
  // A switch that cannot be read fails this run like any other error.
  run.ReadSwitches(GetManifestNode());
  if (log) log->WriteWString(u"copying extension data from input tree to output tree.\n\n");
  output.CopyExtensionData(input);
  if (log) log->WriteWString(u"executing globals section.\n\n");
  // Needs the globals node, which Run makes before it gets here. The globals run before either set
  // of rules, so both can use their values.
  CEvalContext globals(&run, GetGlobalsNode(), nullptr, nullptr, false);
  m_globalStatements.Execute(run, globals);
  if (log) {
    GetGlobalsNode()->DumpSubtree(*log, 2);
    log->WriteWChar(u'\n');
  }
  CAttrTreeNode* top = input.GetTopNode();
  if (!top) throw CErrorMessage(u"the input tree has no top node");
  if (log) log->WriteWString(u"applying bottom-up rules:\n");
  // Every node starts unmarked, so marks from an earlier run on the same tree cannot be taken for
  // matches of this one.
  run.MarkMatchedSubtree(true, top);
  m_bottomUpRules.Apply(run, top);
  bool between = false;
  if (log && GetManifestNode() && GetManifestNode()->GetBooleanAttribute(u"log_tree_between_phases", between) &&
      between) {
    log->WriteWChar(u'\n');
    input.GetRoot()->Dump(u"input tree", *log, 2);
  }
  if (log) log->WriteWString(u"\napplying top-down rules:\n");
  // Done only after the bottom-up phase, so that nodes which that phase added below the top get
  // the top-down mark too.
  run.MarkMatchedSubtree(false, top);
  CAttrTreeNode* outputTop = output.GetTopNode();
  if (!outputTop) throw CErrorMessage(u"the output tree has no top node");
  m_topDownRules.Apply(run, top, outputTop);
}

bool CRuleProgram::Run(CRuleEngineTree& input, CRuleEngineTree& output, bool resetGlobals, CStream* log) {
  m_lastRunError.Clear();
  // Without resetGlobals the values of the previous run carry over; the first run has none and
  // builds them anyway.
  if (resetGlobals || !GetGlobalsNode()) ResetGlobals();
  if (log) {
    log->WriteWString(u"run {\n");
    log->Indent();
  }
  const uint32_t start = log ? GetTickCountMs() : 0;  // for the log only
  CRuleRunContext run(this, false, &input, &output, log);
  run.SetTimeLimit(m_runTimeLimit);
  run.SetNodeLimit(m_runNodeLimit);
  // Points at a local object, so it must be null again before Run returns or throws; finish sees
  // to that on both paths.
  m_run = &run;
  const int32_t savedState = m_state;
  m_state = kRunning;
  // Runs exactly once, after success, a reported error or a foreign exception, so the log's
  // indentation is always undone.
  auto finish = [&] {
    m_state = savedState;
    m_run = nullptr;
    run.WriteSummary();
    if (log) {
      log->Unindent();
      log->PrintfW(u"} (%d ms)\n\n", static_cast<int>(GetTickCountMs() - start));
    }
    m_state = kRan;
  };
  bool succeeded = false;
  try {
    succeeded = RunReportingErrors(run, [&] { RunPhases(run, input, output, log); });
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return succeeded;
}

bool CRuleProgram::ExecuteManifest(CStream* log) {
  // A fresh root each time, so attributes from an earlier manifest run do not linger.
  m_manifest.SetRoot(new CAttrTreeNode(u"manifest"), true);
  // Null trees: a manifest run has neither input nor output, and its error report dumps no tree.
  CRuleRunContext run(this, true, nullptr, nullptr, log);
  m_run = &run;
  if (log) log->WriteWString(u"executing manifest section.\n\n");
  bool succeeded = false;
  try {
    succeeded = RunReportingErrors(run, [&] {
      CEvalContext context(&run, GetManifestNode(), nullptr, nullptr, false);
      m_manifestStatements.Execute(run, context);
    });
  } catch (...) {
    // The context is local here too, so the pointer is cleared before the exception leaves.
    m_run = nullptr;
    throw;
  }
  m_run = nullptr;
  run.WriteSummary();
  return succeeded;
}

}  // namespace Ulvo
