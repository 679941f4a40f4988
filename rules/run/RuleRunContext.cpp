// rules/run/RuleRunContext.cpp: the time limit, the error report and the trees of a run.

#include "rules/run/RuleRunContext.h"

#include <ctime>

#include "rules/match/MatchExpr.h"
#include "rules/tree/AttrNameFilter.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"

#include "framework/app/SystemUtils.h"
#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Null stands for ThreadProcessorMs. One setting serves all threads, unlike the stop request
// below.
CRuleRunContext::FClock s_clock = nullptr;
thread_local const std::atomic<bool>* t_stop = nullptr;

}  // namespace

// Requests nest: an inner one replaces the outer one until it is destroyed, so they must end in
// the reverse order of their making. The flag itself is not owned and must outlive the request.
CRuleRunContext::CStopRequest::CStopRequest(const std::atomic<bool>* stop) : m_previous(t_stop) { t_stop = stop; }

CRuleRunContext::CStopRequest::~CStopRequest() { t_stop = m_previous; }

// Relaxed order is enough, since the flag only says "stop" and no other data is read on the
// strength of it.
bool CRuleRunContext::IsStopRequested() { return t_stop && t_stop->load(std::memory_order_relaxed); }

// Returns a real function even when none was set, so a caller can call the result or hand it back
// later.
CRuleRunContext::FClock CRuleRunContext::SetClock(FClock clock) {
  FClock previous = s_clock ? s_clock : &ThreadProcessorMs;
  s_clock = clock;
  return previous;
}

uint32_t CRuleRunContext::ReadClock() { return s_clock ? s_clock() : ThreadProcessorMs(); }

uint32_t CRuleRunContext::ThreadProcessorMs() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return GetTickCountMs();
  // For 2 s and 345,678,901 ns this gives 2345. The sum is made in 64 bits and then cut to 32, so
  // the value wraps after about 49.7 days; callers compare differences only.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

CRuleRunContext::CRuleRunContext(CRuleProgram* program, bool manifestOnly, CRuleEngineTree* input,
                                 CRuleEngineTree* output, CStream* log)
    : m_program(program),
      m_manifestOnly(manifestOnly),
      m_input(input),
      m_output(output),
      m_log(log),
      m_logTreeOnError(!manifestOnly),
      m_timeLimit(manifestOnly ? kManifestTimeLimit : kFullRunTimeLimit),
      m_firstSerial(CAttrTreeNode::GetNextSerial()) {}

void CRuleRunContext::CheckNodeBudget() const {
  // Serials are counted for the whole process, so the run's share is the distance from its first
  // one. With a first serial of 500 and a limit of 1000, the check throws once the next serial is
  // 1501.
  if (m_nodeLimit && CAttrTreeNode::GetNextSerial() - m_firstSerial > m_nodeLimit) {
    throw CErrorMessage(u"maximum node count exceeded");
  }
}

bool CRuleRunContext::ReadingSaysOverTime() {
  // Set before anything can return or throw, so that the next reading is again a full interval
  // away.
  m_stepCountdown = kStepsBetweenReadings;
  // Asked before the time limit is looked at, so that a run without a limit can still be stopped.
  if (IsStopRequested()) throw CErrorMessage(kStoppedError);
  if (m_timeLimit <= 0) return false;
  const uint32_t now = ReadClock();
  // The first reading, at step 10,001, only starts the count; the earliest that can find the run
  // over time is the second, at step 20,002.
  if (!m_started) {
    m_start = now;
    m_started = true;
    return false;
  }
  // Unsigned subtraction stays right across a wrap: a start of 4294967290 and a reading of 10 give
  // 16 ms.
  return now - m_start >= static_cast<uint32_t>(m_timeLimit);
}

void CRuleRunContext::CountTranslationStep(const CAttrTreeNode* input) {
  if (!ClockSaysOverTime()) return;
  const char16_t* message = u"reached maximum run time";
  if (m_log) {
    m_log->PrintfW(u"%S (%d ms) {\n", message, static_cast<int>(m_timeLimit));
    if (m_logTreeOnError && input) {
      m_log->Indent();
      m_log->PrintfW(u"while translating node #%d\n", static_cast<int>(input->GetSerial()));
      m_log->Unindent();
    }
    m_log->WriteWString(u"}\n");
  }
  throw CErrorMessage(u"%S", message);
}

CRuleRunContext::CWalkLevel::CWalkLevel(CRuleRunContext& run) : m_run(run) {
  if (++m_run.m_walkDepth > kMaxTreeDepth) {
    // A constructor that throws gets no destructor call, so the level must be given back here.
    --m_run.m_walkDepth;
    throw CErrorMessage(u"maximum tree depth exceeded");
  }
}

void CRuleRunContext::ThrowOverTime(const CMatchExpr& expression, const CAttrTreeNode* parent, int childIndex) {
  const char16_t* message = u"reached maximum run time";
  if (m_log) {
    m_log->PrintfW(u"%S (%d ms) {\n", message, static_cast<int>(m_timeLimit));
    if (m_logTreeOnError) {
      m_log->Indent();
      m_log->WriteWString(u"while trying to match: ");
      expression.Print(*m_log);
      m_log->PrintfW(u"\nstarting at child %d: ", childIndex);
      // A match may be tried past the last child, for instance on a node without children; the log
      // then says "(none)".
      const CAttrTreeNode* child = parent ? parent->GetChild(childIndex) : nullptr;
      if (child) {
        child->DumpSubtree(*m_log, 2);
      } else {
        m_log->WriteWString(u"(none)");
      }
      m_log->WriteWChar(u'\n');
      m_log->Unindent();
    }
    m_log->WriteWString(u"}\n");
  }
  throw CErrorMessage(u"%S", message);
}

void CRuleRunContext::ReportRunError(const CWString& message) {
  if (!m_log) return;
  // The report stands at the left margin, whatever block of the log it interrupts.
  const int32_t level = m_log->GetIndentLevel();
  // The level is put back afterwards, because blocks still open in the log close with their own
  // Unindent.
  m_log->SetIndentLevel(0);
  m_log->WriteWString(u"\nrun aborted.\nerror: ");
  m_log->WriteWString(message.GetText(), message.GetLength());
  m_log->WriteWString(u".\n\n");
  m_log->SetIndentLevel(level);
  if (!m_logTreeOnError) return;
  if (m_input && m_input->GetRoot()) m_input->GetRoot()->Dump(u"input", *m_log, 2);
  if (m_output && m_output->GetRoot()) m_output->GetRoot()->Dump(u"output", *m_log, 2);
}

// Compares roots, so a node not attached to either tree gives null. If both trees had the same
// root, the input would win.
CRuleEngineTree* CRuleRunContext::FindTreeOfNode(CAttrTreeNode* node, bool& isInput) const {
  isInput = true;
  if (!node) return nullptr;
  CAttrTreeNode* root = node->GetRoot();
  if (m_input && m_input->GetRoot() == root) return m_input;
  if (m_output && m_output->GetRoot() == root) {
    isInput = false;
    return m_output;
  }
  return nullptr;
}

bool CRuleRunContext::CopyAttributesAcrossTrees(CAttrTreeNode* destination, const CAttrTreeNode* source,
                                                const char16_t* names, bool include) {
  // With no names there is nothing to filter, so include has no effect and everything is copied.
  if (!names) return CopyAttributesAcrossTrees(destination, source, nullptr);
  const CAttrNameFilter filter(names, include);
  return CopyAttributesAcrossTrees(destination, source, &filter);
}

bool CRuleRunContext::CopyAttributesAcrossTrees(CAttrTreeNode* destination, const CAttrTreeNode* source,
                                                const CAttrNameFilter* filter) {
  if (!destination || !source) return false;
  // Nothing copied means no ranges to mend, and the caller learns of it by false.
  if (!destination->CopyAttributes(*source, filter)) return false;
  bool destinationIsInput = true;
  bool sourceIsInput = true;
  CRuleEngineTree* destinationTree = FindTreeOfNode(destination, destinationIsInput);
  CRuleEngineTree* sourceTree = FindTreeOfNode(const_cast<CAttrTreeNode*>(source), sourceIsInput);
  // A copied range would still point into the source's tree. A source outside both trees counts as
  // another tree and is mended as well; a destination outside both has no tree to point into and
  // is left as copied.
  if (destinationTree && destinationTree != sourceTree) FixRanges(*destinationTree, destination);
  return true;
}

}  // namespace Ulvo
