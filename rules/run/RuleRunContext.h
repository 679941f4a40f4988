// rules/run/RuleRunContext.h: CRuleRunContext, the state of one run of a rule program (the
// manifest run or a full run): the trees, the log, the switches, the counters and the time
// limit.
//
// Time limit: every match attempt counts one step. The clock is read on the first step and
// then on every 10,001st, so a run can pass its limit by the time of 10,000 steps; past the
// limit the step throws "reached maximum run time". The clock is injectable, so that tests
// never wait on real time. A run stops once it has made kMaxNodesMade nodes. Logging costs
// nothing without a log stream.
#pragma once

#include <cstdint>

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;
class CMatchExpr;
class CRuleEngineTree;
class CRuleProgram;
class CStream;

class CRuleRunContext {
 public:
  /// Milliseconds, compared as unsigned differences.
  using FClock = uint32_t (*)();
  /// Sets the clock of rule runs and compile timings (null: Ulvo::GetTickCountMs); returns the
  /// previous one.
  static FClock SetClock(FClock clock);
  static uint32_t ReadClock();

  static constexpr int32_t kFullRunTimeLimit = 6000;
  static constexpr int32_t kManifestTimeLimit = 200;
  /// Steps between two clock readings, after the first.
  static constexpr int32_t kStepsBetweenReadings = 10000;
  /// Nodes a full run may make before it stops: rewriting that never comes to rest ends
  /// before memory runs out.
  static constexpr uint32_t kMaxNodesMade = 1000000;

  /// Full-run defaults (log_tree_on_error set, 6000 ms) or manifest defaults (all switches
  /// off, 200 ms). Reads the clock for the start time. Nothing is owned.
  CRuleRunContext(CRuleProgram* program, bool manifestOnly, CRuleEngineTree* input, CRuleEngineTree* output,
                  CStream* log);
  CRuleRunContext(const CRuleRunContext&) = delete;
  CRuleRunContext& operator=(const CRuleRunContext&) = delete;

  CRuleProgram* GetProgram() const { return m_program; }
  bool IsManifestOnly() const { return m_manifestOnly; }
  CRuleEngineTree* GetInputTree() const { return m_input; }
  CRuleEngineTree* GetOutputTree() const { return m_output; }
  CStream* GetLog() const { return m_log; }
  uint32_t GetStartTime() const { return m_start; }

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
  void CountMatchStep(const CMatchExpr& expression, const CAttrTreeNode* parent, int childIndex);

  /// The error report of a failed run (and of the built-in error function): with a log,
  /// "run aborted.", the message and, with log_tree_on_error, both trees.
  void ReportRunError(const CWString& message);

  /// The input or output tree whose root is the node's root; null (isInput true) when neither.
  CRuleEngineTree* FindTreeOfNode(CAttrTreeNode* node, bool& isInput) const;
  /// Copies attributes by name filter (null names: all); when anything was copied between two
  /// trees, the copied range attributes are re-pointed into the destination's tree.
  bool CopyAttributesAcrossTrees(CAttrTreeNode* destination, const CAttrTreeNode* source, const char16_t* names,
                                 bool include);

 private:
  [[noreturn]] void ThrowOverTime(const CMatchExpr& expression, const CAttrTreeNode* parent, int childIndex);

  CRuleProgram* m_program;
  bool m_manifestOnly;
  CRuleEngineTree* m_input;
  CRuleEngineTree* m_output;
  CStream* m_log;
  uint32_t m_start;
  int32_t m_stepCountdown = 0;
  bool m_logTreeOnError;
  int32_t m_timeLimit;
  uint32_t m_firstSerial;
  uint32_t m_nodeLimit = kMaxNodesMade;
};

}  // namespace Ulvo
