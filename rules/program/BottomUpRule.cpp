// rules/program/BottomUpRule.cpp: applying bottom-up rules and their node creators.

#include "rules/program/BottomUpRule.h"

#include <array>
#include <memory>
#include <vector>

#include "rules/expr/EvalContext.h"
#include "rules/internal/DumpIndent.h"
#include "rules/match/MatchExpr.h"
#include "rules/output/NodeRange.h"
#include "rules/program/RewriteMemo.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Rewrites runs of a parent's children into new nodes by a list of pattern rules.
// CBottomUpRuleList::Apply picks a rule and a start position, ApplyAt tries the match there, and
// RunCreators hands the matched run to the rule's node creators in order, one going on where its
// forerunner stopped. A rewrite sends Apply back to the first rule at position 0. Failed attempts
// go into a CRewriteMemo that is set on the run, so that the restarts can skip them.
int s_nextBottomUpRule = 0;

// The matched nodes of one application: room for 100 inside, the heap beyond.
class CCapturedMatch {
 public:
  // Copies the pointers before the creators run, because wrapping takes the nodes out of the
  // parent while the match list must go on showing the original run. m_nodes may point into the
  // object's own array, so the object must stay where it was built.
  CCapturedMatch(CAttrTreeNode* parent, int position, int count) : m_count(count) {
    if (count > static_cast<int>(m_inline.size())) {
      m_heap.resize(static_cast<size_t>(count));
      m_nodes = m_heap.data();
    }
    for (int i = 0; i < count; ++i) m_nodes[i] = parent->GetChild(position + i);
  }
  CEvalContext::SMatchList GetList() const { return {m_count, m_nodes}; }

 private:
  int m_count;
  std::array<CAttrTreeNode*, 100> m_inline{};
  std::vector<CAttrTreeNode*> m_heap;
  CAttrTreeNode** m_nodes = m_inline.data();
};

}  // namespace

// ---- Node creators -------------------------------------------------------------------------------

CBUNodeCreator::CBUNodeCreator(CBottomUpRule* rule, const char16_t* name, CNodeRange* range)
    : m_rule(rule), m_name(name), m_sharedName(FindSharedName(m_name.GetText())), m_range(range) {}

// Defined where CNodeRange is a complete type, which deleting an owned range needs; the header
// only declares it.
CBUNodeCreator::~CBUNodeCreator() = default;

void CBUNodeCreator::Run(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int& position,
                         int& childIndex) const {
  int remaining = context.GetMatchCount() - position;
  if (remaining < 1) throw CErrorMessage(u"nothing left to rewrite to %S", m_name.GetText());
  int count = remaining;
  // Without a range the count stays at all that is left: in a match of 5, a creator starting at 2
  // takes the last 3.
  if (m_range) EvaluateCreatorRange(*m_range, context, position, count);
  // A node named by the shared copy can be recognised by address in FailsQuietlyAt.
  auto node = m_sharedName ? std::make_unique<CAttrTreeNode>(CAttrTreeNode::SSharedName{*m_sharedName})
                          : std::make_unique<CAttrTreeNode>(m_name.GetText());
  // Where the previous creator left off, unless its statements moved the children.
  const CAttrTreeNode* first = context.GetMatchElement(position);
  int index = parent->GetChild(childIndex) == first ? childIndex : parent->IndexOfChild(first);
  parent->WrapChildren(node.get(), index, count);
  // The tree owns the node from here on. Until the wrap has succeeded the unique_ptr keeps it, so
  // an error in WrapChildren does not leak it.
  CAttrTreeNode* created = node.release();
  run.CheckNodeBudget();
  run.LogNodeCreated(created, count);
  if (!m_statements.IsEmpty()) {
    context.SetThisNode(created);
    m_statements.Execute(run, context);
    context.SetThisNode(nullptr);
  }
  // With a match of 5 at child 3, a first creator that takes 2 leaves position at 2 and childIndex
  // at 4: children 3 and 4 became one node, so match element 2 now stands at child 4.
  position += count;
  childIndex = index + 1;
}

void CBUNodeCreator::Dump(CStream& log, int flags) const {
  log.PrintfW(u"create node '%S';\n", m_name.GetText());
  if (m_range) {
    m_range->Print(log);
    log.WriteWChar(u'\n');
  }
  m_statements.Dump(log, flags, u"statements");
}

// ---- Rules -----------------------------------------------------------------------------------------

CBottomUpRule::CBottomUpRule(const CSourcePosition& position, CMatchExpr* pattern)
    : CRuleEngineStatement(position), m_number(s_nextBottomUpRule++), m_pattern(pattern) {
  if (!m_pattern) return;
  // Most attempts fail at the child they start at, known by its name alone. A node of a name
  // with a shared copy bears that copy; a name without one can only be left out of a list.
  const CNodeNameSet fails = m_pattern->DescribeStart().fails;
  for (const std::u16string_view name : fails.GetNames()) {
    const CWString* shared = FindSharedName(name);
    if (shared) {
      m_failNames.push_back(shared);
    } else if (fails.IsAllBut()) {
      // Under all-but, a node of this name would count as unlisted and be skipped although the
      // pattern may match it. The empty list, with m_failsAllBut still false, turns the filter
      // off.
      m_failNames.clear();
      return;
    }
  }
  m_failsAllBut = fails.IsAllBut();
}

// Compares addresses, not text, so a name without a shared copy counts as unlisted. With the list
// {a}, a fails and b does not; with m_failsAllBut set, b fails and a does not.
bool CBottomUpRule::FailsQuietlyAt(const CWString& name) const {
  bool listed = false;
  for (const CWString* failing : m_failNames) listed |= failing == &name;
  return listed != m_failsAllBut;
}

CBottomUpRule::~CBottomUpRule() = default;

bool CBottomUpRule::ApplyAt(CRuleRunContext& run, CAttrTreeNode* parent, int position) {
  try {
    // Has to come before the early return too: NoteFailure refuses a failure whose tag holder is
    // not empty, so old tags would keep this one from being remembered.
    m_tagHolder.DeleteAllAttributes();
    // As the attempt would have ended: no tags, nothing looked at past the start.
    if (const CAttrTreeNode* start = parent->GetChild(position); start && FailsQuietlyAt(start->GetName())) {
      return false;
    }
    CEvalContext context(&run, nullptr, &m_tagHolder, nullptr, false);
    int count = 0;
    if (!MatchAt(*m_pattern, run, context, parent, position, count)) return false;
    // Marked and logged while the matched children still stand in the parent; the creators replace
    // them.
    run.MarkMatchedRun(true, parent, position, count);
    run.LogBottomUpFiring(*this, parent->GetChild(position), count);
    RunCreators(run, context, parent, position, count);
    run.LogTreeAfterFiring();
    return true;
  } catch (CErrorMessage& error) {
    // The error is caught by reference and rethrown as the same object, so the added lines travel
    // with it.
    error.AppendListItemFormat(u"while executing bu_rule #%d", m_number);
    FormatNodeDescription(error, u"match", parent);
    throw;
  }
}

void CBottomUpRule::RunCreators(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int position,
                                int count) {
  CCapturedMatch captured(parent, position, count);
  CEvalContext::SMatchList list = captured.GetList();
  context.SetMatch(parent, &list);
  // Two separate counters: creatorPosition runs through the captured list, which keeps its length,
  // and childIndex through the children, which become fewer with wraps of more than one node.
  int creatorPosition = 0;
  int childIndex = position;
  for (int32_t i = 0; i < m_creators.GetCount(); ++i) {
    m_creators.Get(i)->Run(run, context, parent, creatorPosition, childIndex);
  }
  // The context was given pointers to locals of this method, so it must let go of them before they
  // end.
  context.SetMatch(nullptr, nullptr);
}

void CBottomUpRule::Dump(CStream& log, int flags) const {
  log.PrintfW(u"bu_rule #%d {\n", m_number);
  {
    CDumpIndent indent(log);
    log.WriteWString(u"source code: ");
    m_pattern->Print(log);
    if (flags & 1) {
      log.WriteWString(u"\nsyntax tree {\n");
      {
        CDumpIndent tree(log);
        m_pattern->Dump(log);
      }
      log.WriteWString(u"} // syntax tree\n");
    }
    log.WriteWString(u"=>\n");
    bool statements = false;
    // One creator with statements is enough to switch the layout of the whole list to separated
    // blocks.
    for (int32_t i = 0; i < m_creators.GetCount(); ++i) statements |= !m_creators.Get(i)->GetStatements().IsEmpty();
    for (int32_t i = 0; i < m_creators.GetCount(); ++i) {
      if (!statements) log.WriteWChar(u' ');
      m_creators.Get(i)->Dump(log, flags);
      if (statements) log.WriteWChar(u'\n');
    }
  }
  log.PrintfW(u"} // bu_rule #%d\n", m_number);
}

void CBottomUpRuleList::Apply(CRuleRunContext& run, CAttrTreeNode* parent) const {
  // Every rewrite starts the rules again from the front; the memo spares the attempts that
  // are bound to fail as before, which would otherwise make the rewriting quadratic.
  CRewriteMemo memo(*this, parent);
  // The memo lives on this stack frame, so the run must get the former one back on both ways out,
  // by return and by error.
  CRewriteMemo* outer = run.GetRewriteMemo();
  run.SetRewriteMemo(&memo);
  try {
    bool rewritten = true;
    while (rewritten) {
      rewritten = false;
      for (int32_t i = 0; i < GetCount() && !rewritten; ++i) {
        CBottomUpRule* rule = Get(i);
        for (int position = 0; !rewritten;) {
          const int next = memo.NextCandidate(i, position);
          // As the skipped attempts would have left it.
          if (next != position && rule->GetTagHolder().GetAttributeCount() != 0) {
            rule->GetTagHolder().DeleteAllAttributes();
          }
          if (next >= parent->GetChildCount()) break;
          // Must come before the attempt: the furthest child it looks at is what NoteFailure
          // stores, and a mark left by an earlier attempt would make this failure depend on
          // children it did not read.
          run.ResetFurthestChild(next);
          rewritten = rule->ApplyAt(run, parent, next);
          if (!rewritten) memo.NoteFailure(i, next, run.GetFurthestChild(), rule->GetTagHolder());
          position = next + 1;
        }
      }
    }
  } catch (...) {
    run.SetRewriteMemo(outer);
    throw;
  }
  run.SetRewriteMemo(outer);
}

void CBottomUpRuleList::Dump(CStream& log, int flags) const {
  log.WriteWString(u"rules {\n");
  {
    CDumpIndent indent(log);
    for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Dump(log, flags);
  }
  log.WriteWString(u"}\n\n");
}

}  // namespace Ulvo
