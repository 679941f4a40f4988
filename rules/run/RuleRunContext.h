// rules/run/RuleRunContext.h: CRuleRunContext, the state of one run of a rule program (the
// manifest run or a full run): the trees, the log, the switches, the counters and the time
// limit.
//
// Time limit: every match attempt counts one step. The clock is read on the first step and
// then on every 10,001st, so a run can pass its limit by the time of 10,000 steps; past the
// limit the step throws "reached maximum run time". The clock counts the processor time of the
// thread the run is on (a run never changes threads), so that one input gives one result
// however busy the machine is, and work on other threads of the process (an image drawn beside
// the speech) is not charged to it. The clock is injectable, so that tests never wait on real
// time. Top-down translation counts steps on the same clock, so that no
// run can go on unbounded. Walks over the tree stop past kMaxTreeDepth levels and a run stops
// once it has made kMaxNodesMade nodes. A thread may ask its runs to stop (CStopRequest): they
// stop at the next clock reading, so that work nobody waits for any more ends early. Logging
// costs nothing without a log stream.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrNameFilter;
class CAttrTreeNode;
class CBottomUpRule;
class CMatchExpr;
class CRuleEngineTree;
class CRuleProgram;
class CStream;
class CTopDownRule;

class CRewriteMemo;

class CRuleRunContext {
 public:
  /// Milliseconds, compared as unsigned differences.
  using FClock = uint32_t (*)();
  /// Sets the clock of rule runs' time limits (null: ThreadProcessorMs); returns the previous
  /// one.
  static FClock SetClock(FClock clock);
  static uint32_t ReadClock();
  /// The processor time the calling thread has used, in milliseconds.
  static uint32_t ThreadProcessorMs();

  /// The error of a run that its thread asked to stop.
  static constexpr char16_t kStoppedError[] = u"the run was stopped";
  /// While it lives, the runs on its thread stop with kStoppedError at their next clock reading
  /// once `*stop` is set (from any thread).
  class CStopRequest {
   public:
    explicit CStopRequest(const std::atomic<bool>* stop);
    ~CStopRequest();
    CStopRequest(const CStopRequest&) = delete;
    CStopRequest& operator=(const CStopRequest&) = delete;

   private:
    const std::atomic<bool>* m_previous;
  };
  /// The stop request of the calling thread is set.
  static bool IsStopRequested();

  static constexpr int32_t kFullRunTimeLimit = 6000;
  static constexpr int32_t kManifestTimeLimit = 200;
  /// Steps before the first clock reading and between two. Reading the processor time is a
  /// system call, so a short run reads none; the first reading starts the limit's count.
  static constexpr int32_t kStepsBetweenReadings = 10000;
  /// Nodes a full run may make before it stops: rewriting that never comes to rest ends
  /// before memory runs out.
  static constexpr uint32_t kMaxNodesMade = 1000000;

  /// Full-run defaults (log_tree_on_error set, 6000 ms) or manifest defaults (all switches
  /// off, 200 ms). Nothing is owned.
  CRuleRunContext(CRuleProgram* program, bool manifestOnly, CRuleEngineTree* input, CRuleEngineTree* output,
                  CStream* log);
  CRuleRunContext(const CRuleRunContext&) = delete;
  CRuleRunContext& operator=(const CRuleRunContext&) = delete;

  CRuleProgram* GetProgram() const { return m_program; }
  bool IsManifestOnly() const { return m_manifestOnly; }
  CRuleEngineTree* GetInputTree() const { return m_input; }
  CRuleEngineTree* GetOutputTree() const { return m_output; }
  CStream* GetLog() const { return m_log; }

  /// Reads the switches log_rule_firings, log_tree_on_error, log_tree_full (booleans) and
  /// log_tree_after_firing (a number) from the manifest node; absent ones keep their defaults.
  /// A value that cannot be converted throws the conversion error.
  void ReadSwitches(const CAttrTreeNode* manifest);
  bool GetLogRuleFirings() const { return m_logRuleFirings; }
  void SetLogRuleFirings(bool on) { m_logRuleFirings = on; }
  bool GetLogTreeFull() const { return m_logTreeFull; }
  /// The bottom-up firing count from which the input tree is dumped after each firing; -1 never.
  int32_t GetLogTreeAfterFiring() const { return m_logTreeAfterFiring; }

  int32_t GetBottomUpFirings() const { return m_bottomUpFirings; }
  int32_t GetTopDownFirings() const { return m_topDownFirings; }

  /// Milliseconds; 0 or less: no limit.
  int32_t GetTimeLimit() const { return m_timeLimit; }
  void SetTimeLimit(int32_t milliseconds) { m_timeLimit = milliseconds; }
  bool GetLogTreeOnError() const { return m_logTreeOnError; }
  void SetLogTreeOnError(bool on) { m_logTreeOnError = on; }

  /// Nodes made since the run started (by anyone); 0: no limit.
  uint32_t GetNodeLimit() const { return m_nodeLimit; }
  void SetNodeLimit(uint32_t nodes) { m_nodeLimit = nodes; }
  /// Throws "maximum node count exceeded" once the run has made more nodes than its limit.
  void CheckNodeBudget() const;

  /// Called before every match attempt of `expression` at child `childIndex` of `parent`; the
  /// time-limit check, with its log when over time.
  void CountMatchStep(const CMatchExpr& expression, const CAttrTreeNode* parent, int childIndex) {
    if (childIndex > m_furthestChild) m_furthestChild = childIndex;
    if (ClockSaysOverTime()) ThrowOverTime(expression, parent, childIndex);
  }
  /// The furthest child position a match step has looked at since the last reset.
  int GetFurthestChild() const { return m_furthestChild; }
  void ResetFurthestChild(int childIndex) { m_furthestChild = childIndex; }
  /// A step skipped because its outcome is known still counts as looked at.
  void NoteFurthestChild(int childIndex) {
    if (childIndex > m_furthestChild) m_furthestChild = childIndex;
  }
  /// The memo of the bottom-up rewriting in progress (null outside it); not owned.
  CRewriteMemo* GetRewriteMemo() const { return m_rewriteMemo; }
  void SetRewriteMemo(CRewriteMemo* memo) { m_rewriteMemo = memo; }

  /// A step of the top-down translation, counted and checked like a match step.
  void CountTranslationStep(const CAttrTreeNode* input);

  /// One level deeper in a walk over the tree (top-down translation, nested outputs); past
  /// kMaxTreeDepth levels the run stops with "maximum tree depth exceeded".
  class CWalkLevel {
   public:
    explicit CWalkLevel(CRuleRunContext& run);
    ~CWalkLevel() { --m_run.m_walkDepth; }
    CWalkLevel(const CWalkLevel&) = delete;
    CWalkLevel& operator=(const CWalkLevel&) = delete;

   private:
    CRuleRunContext& m_run;
  };

  // Firing logs and counters (written with log_rule_firings and a log).
  void LogBottomUpFiring(const CBottomUpRule& rule, const CAttrTreeNode* first, int count);
  void LogTopDownFiring(const CTopDownRule& rule);
  void LogNodeCreated(const CAttrTreeNode* node, int count);
  /// The input tree after a bottom-up firing, from the firing count log_tree_after_firing on.
  void LogTreeAfterFiring();
  /// "execution summary:" with the five counters (with a log).
  void WriteSummary();

  // Marks left on input nodes: "_bu_matched" (bottom-up) or "_td_matched" (top-down).
  /// False on the node and every descendant (pre-order, without recursion; deeper than
  /// kMaxTreeDepth stops the run).
  void MarkMatchedSubtree(bool bottomUp, CAttrTreeNode* node);
  void MarkMatched(bool bottomUp, CAttrTreeNode* node);
  void MarkMatchedRun(bool bottomUp, CAttrTreeNode* parent, int start, int count);

  /// The error report of a failed run (and of the built-in error function): with a log,
  /// "run aborted.", the message and, with log_tree_on_error, both trees.
  void ReportRunError(const CWString& message);

  /// The input or output tree whose root is the node's root; null (isInput true) when neither.
  CRuleEngineTree* FindTreeOfNode(CAttrTreeNode* node, bool& isInput) const;
  /// Copies attributes by name filter (null names: all); when anything was copied between two
  /// trees, the copied range attributes are re-pointed into the destination's tree.
  bool CopyAttributesAcrossTrees(CAttrTreeNode* destination, const CAttrTreeNode* source, const char16_t* names,
                                 bool include);
  /// The same with the names split already (null filter: all).
  bool CopyAttributesAcrossTrees(CAttrTreeNode* destination, const CAttrTreeNode* source,
                                 const CAttrNameFilter* filter);

 private:
  /// The clock is read only every so many steps: the step count says when.
  bool ClockSaysOverTime() { return m_stepCountdown-- <= 0 && ReadingSaysOverTime(); }
  bool ReadingSaysOverTime();
  [[noreturn]] void ThrowOverTime(const CMatchExpr& expression, const CAttrTreeNode* parent, int childIndex);
  void LogNodeRun(const CAttrTreeNode* first, int count);

  CRuleProgram* m_program;
  bool m_manifestOnly;
  CRuleEngineTree* m_input;
  CRuleEngineTree* m_output;
  CStream* m_log;
  uint32_t m_start = 0;
  bool m_started = false;
  int32_t m_stepCountdown = kStepsBetweenReadings;
  bool m_logTreeOnError;
  int32_t m_timeLimit;
  uint32_t m_firstSerial;
  uint32_t m_nodeLimit = kMaxNodesMade;
  int m_walkDepth = 0;
  int m_furthestChild = 0;
  CRewriteMemo* m_rewriteMemo = nullptr;
  int32_t m_errors = 0;
  int32_t m_inputNodeMatches = 0;
  int32_t m_bottomUpApplications = 0;
  int32_t m_bottomUpFirings = 0;
  int32_t m_topDownFirings = 0;
  bool m_logRuleFirings = false;
  bool m_logTreeFull = false;
  int32_t m_logTreeAfterFiring = -1;
};

}  // namespace Ulvo
