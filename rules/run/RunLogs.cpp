// rules/run/RunLogs.cpp: the switches, firing logs, counters, summary and marks of a run.

#include "rules/run/RuleRunContext.h"

#include <utility>
#include <vector>

#include "rules/program/BottomUpRule.h"
#include "rules/program/TopDownRule.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/RuleEngineTree.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/RuleValue.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Turns the progress of a rule run into log text and node marks. Switches from the manifest node
// decide what is logged, but the firing counters grow before any switch is tested, so the summary
// stays right with logging off. The bottom-up and creation logs begin a line that LogNodeRun ends,
// and it relies on their check that a log exists. Clearing a subtree's marks has to come before
// marking matched nodes, since clearing sets the same attribute back to false.
const char16_t* MarkName(bool bottomUp) { return bottomUp ? u"_bu_matched" : u"_td_matched"; }

void SetMark(CAttrTreeNode* node, bool bottomUp, bool value) {
  // Every node gets both marks in every run: their records are found by their shared names.
  static const CWString* const s_bottomUp = FindSharedName(MarkName(true));
  static const CWString* const s_topDown = FindSharedName(MarkName(false));
  const CWString* shared = bottomUp ? s_bottomUp : s_topDown;
  // When no shared name was found, the record is looked up by plain text, so the mark is still
  // written.
  CAttrTreeAttribute* record =
      shared ? node->FindOrAddSharedAttribute(*shared) : node->FindOrAddAttribute(MarkName(bottomUp));
  record->SetBoolean(value);
}

}  // namespace

// A null manifest leaves the switches as they were.
void CRuleRunContext::ReadSwitches(const CAttrTreeNode* manifest) {
  if (!manifest) return;
  manifest->GetBooleanAttribute(u"log_rule_firings", m_logRuleFirings);
  manifest->GetBooleanAttribute(u"log_tree_on_error", m_logTreeOnError);
  manifest->GetBooleanAttribute(u"log_tree_full", m_logTreeFull);
  manifest->GetNumberAttribute(u"log_tree_after_firing", m_logTreeAfterFiring);
}

// The caller must have checked m_log. For count 3 and a first node with serial 17 named mi, the
// text is "3 nodes starting at #17: mi".
void CRuleRunContext::LogNodeRun(const CAttrTreeNode* first, int count) {
  if (count < 1 || !first) {
    m_log->WriteWString(u"0 nodes\n");
    return;
  }
  if (count == 1) {
    m_log->WriteWString(u"node ");
  } else {
    m_log->PrintfW(u"%d nodes starting at ", count);
  }
  CWString quoted;
  QuoteNodeName(first->GetName().GetText(), quoted);
  m_log->PrintfW(u"#%d: %S\n", static_cast<int>(first->GetSerial()), quoted.GetText());
}

void CRuleRunContext::LogBottomUpFiring(const CBottomUpRule& rule, const CAttrTreeNode* first, int count) {
  ++m_bottomUpFirings;
  if (!m_logRuleFirings || !m_log) return;
  m_log->PrintfW(u"%d: bu_rule #%d fired, matching ", static_cast<int>(m_bottomUpFirings), rule.GetRuleNumber());
  LogNodeRun(first, count);
}

void CRuleRunContext::LogTopDownFiring(const CTopDownRule& rule) {
  ++m_topDownFirings;
  if (!m_logRuleFirings || !m_log) return;
  m_log->PrintfW(u"%d: td_rule #%d fired\n", static_cast<int>(m_topDownFirings), rule.GetRuleNumber());
}

// The new node must already hold the rewritten nodes, because its first child is taken as the
// start of the run.
void CRuleRunContext::LogNodeCreated(const CAttrTreeNode* node, int count) {
  if (!m_logRuleFirings || !m_log || !node) return;
  CWString quoted;
  QuoteNodeName(node->GetName().GetText(), quoted);
  m_log->PrintfW(u"   node #%d: %S created, rewriting ", static_cast<int>(node->GetSerial()), quoted.GetText());
  LogNodeRun(node->GetChild(0), count);
}

void CRuleRunContext::LogTreeAfterFiring() {
  // A negative threshold turns the dump off. With 5, calls after bottom-up firings 1 to 4 write
  // nothing and calls from the fifth on dump the tree.
  if (!m_log || m_logTreeAfterFiring < 0 || m_bottomUpFirings < m_logTreeAfterFiring) return;
  if (m_input && m_input->GetRoot()) m_input->GetRoot()->Dump(u"parse tree", *m_log, m_logTreeFull ? 2 : 0);
}

void CRuleRunContext::WriteSummary() {
  if (!m_log) return;
  m_log->PrintfW(u"\nexecution summary:\nerrors = %d\ninput node matches = %d\nbottom-up rule applications = %d\n"
                 u"bottom-up rule firings = %d\ntop-down rule firings = %d\n",
                 static_cast<int>(m_errors), static_cast<int>(m_inputNodeMatches),
                 static_cast<int>(m_bottomUpApplications), static_cast<int>(m_bottomUpFirings),
                 static_cast<int>(m_topDownFirings));
}

void CRuleRunContext::MarkMatchedSubtree(bool bottomUp, CAttrTreeNode* node) {
  if (!node) return;
  SetMark(node, bottomUp, false);
  std::vector<std::pair<CAttrTreeNode*, int>> stack{{node, 0}};
  while (!stack.empty()) {
    // Both names refer into the vector, so the index must advance before emplace_back, which may
    // move the entries.
    auto& [parent, next] = stack.back();
    CAttrTreeNode* child = parent->GetChild(next++);
    if (!child) {
      stack.pop_back();
      continue;
    }
    SetMark(child, bottomUp, false);
    if (child->GetChildCount()) {
      // Only nodes with children use a stack level. Marks set before the throw stay set.
      if (static_cast<int>(stack.size()) >= kMaxTreeDepth) throw CErrorMessage(u"maximum tree depth exceeded");
      stack.emplace_back(child, 0);
    }
  }
}

void CRuleRunContext::MarkMatched(bool bottomUp, CAttrTreeNode* node) {
  if (node) SetMark(node, bottomUp, true);
}

// Covers start up to, but not including, start + count. Indexes without a child give null, which
// MarkMatched skips.
void CRuleRunContext::MarkMatchedRun(bool bottomUp, CAttrTreeNode* parent, int start, int count) {
  for (int i = start; i < start + count; ++i) MarkMatched(bottomUp, parent->GetChild(i));
}

}  // namespace Ulvo
