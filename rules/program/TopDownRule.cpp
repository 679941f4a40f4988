// rules/program/TopDownRule.cpp: testing, applying and listing top-down rules.

#include "rules/program/TopDownRule.h"

#include "rules/compiler/RuleTokens.h"
#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/DumpIndent.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Shared by the rules of all programs: if one program takes 0 to 9, the next one starts at 10.
int s_nextTopDownRule = 0;

void AddRuleContext(CErrorMessage& error, const CTopDownRule& rule, const CAttrTreeNode* input) {
  error.AppendListItemFormat(u"while executing td_rule #%d", rule.GetRuleNumber());
  FormatNodeDescription(error, u"match", input);
}

}  // namespace

// m_anyType is computed from m_nodeType, so the class must go on declaring m_nodeType first:
// members are initialized in the order of their declaration.
CTopDownRule::CTopDownRule(const CSourcePosition& position, const char16_t* nodeType, CValueExpr* condition)
    : CRuleEngineStatement(position), m_number(s_nextTopDownRule++), m_nodeType(nodeType),
      m_anyType(m_nodeType == u"any"), m_condition(condition) {}

CTopDownRule::~CTopDownRule() = default;

// The flag also remembers a search that found nothing: m_sharedType stays null then, and Test goes
// on comparing the text.
void CTopDownRule::FindSharedType() const {
  if (m_sharedTypeFound) return;
  m_sharedType = m_anyType ? nullptr : FindSharedName(m_nodeType.GetText());
  m_sharedTypeFound = true;
}

bool CTopDownRule::Test(CRuleRunContext& run, CAttrTreeNode* input) const {
  // A shared type is the very name of every node of that type (SharedNames.h).
  if (!m_anyType && (m_sharedType ? &input->GetName() != m_sharedType : input->GetName() != m_nodeType)) return false;
  if (!m_condition) return true;
  CEvalContext context(&run, nullptr, nullptr, input, true);
  try {
    return m_condition->EvaluateBoolean(context);
  } catch (CEvalContext::ExceptionId) {
    // Only the silent abort counts as a failed condition. A CErrorMessage passes on to TestRule,
    // which adds the rule and the node to it.
    return false;
  }
}

bool CTopDownRule::GetGuard(const CIdRefValueExpr*& name, const CConstantValueExpr*& constant) const {
  // The index may skip a guarded rule without evaluating its condition, so a condition that
  // writes, or reads beyond its own node, must not offer a guard.
  if (!m_condition || !m_condition->ReadsOnlyOwnNode()) return false;
  const CValueExpr* first = m_condition.Get();
  // Goes down the left side of nested && to the test that is evaluated first. For ((a == 1 && b)
  // && c) the loop passes two && nodes and then asks a == 1 for its name and constant. A left end
  // that is no binary expression gives false.
  while (const CBinaryValueExpr* both = first ? first->AsBinaryExpr() : nullptr) {
    if (both->GetOperator() != kTokenAndAnd) return both->GetNameTest(name, constant);
    first = both->Operand(0);
  }
  return false;
}

void CTopDownRule::Apply(CRuleRunContext& run, const CTopDownRuleList& rules, CAttrTreeNode* input,
                         CAttrTreeNode* outputParent) const {
  run.LogTopDownFiring(*this);
  // The mark is set before the outputs run, so an output that reads it on this node finds it set.
  run.MarkMatched(false, input);
  m_outputs.Execute(run, rules, input, outputParent);
}

void CTopDownRule::Print(CStream& stream, int flags) const {
  stream.WriteWString(m_nodeType.GetText(), m_nodeType.GetLength());
  if (m_condition) {
    stream.WriteWChar(u'?');
    m_condition->Print(stream);
  }
  stream.WriteWString(u" => ");
  // One output with a body puts every output on its own line; otherwise they all stand on one
  // line, parted by commas.
  bool bodies = m_outputs.AnyHasBody();
  for (int32_t i = 0; i < m_outputs.GetCount(); ++i) {
    m_outputs.Get(i)->Print(stream, flags);
    if (i + 1 < m_outputs.GetCount()) stream.WriteWChar(u',');
    if (bodies) stream.WriteWChar(u'\n');
  }
  stream.WriteWString(u";\n");
}

void CTopDownRuleList::Add(CTopDownRule* rule) {
  const int32_t index = GetCount();
  TPointerArray::Add(rule);
  // A new rule can lengthen any list, and runAt must have one entry per position, so every index
  // is dropped and FindRule builds it again when next needed.
  m_anyType.indexed = false;
  for (auto& [type, candidates] : m_byType) candidates.indexed = false;
  if (rule->GetName() == u"any") {
    m_anyType.rules.push_back(index);
    for (auto& [type, candidates] : m_byType) candidates.rules.push_back(index);
    return;
  }
  // A type's list starts with the "any" rules before its first rule.
  auto [found, added] = m_byType.try_emplace(rule->GetName().View());
  // Keeps the order of adding across both kinds. Adding any, noun, any, noun as rules 0 to 3 gives
  // noun the list 0, 1, 2, 3 and the types without rules the list 0, 2.
  if (added) found->second.rules = m_anyType.rules;
  found->second.rules.push_back(index);
}

// Finds stretches of neighbouring candidates whose guards name the same attribute and the same
// kind of constant, and maps each constant to its positions. Positions count within this candidate
// list, not within the whole rule list. It is const because FindRule calls it on first use; it
// fills mutable fields, so two threads must not make the first search of a list at once.
void CTopDownRuleList::IndexGuards(const SCandidates& candidates) const {
  constexpr size_t kShortestRun = 4;
  const std::vector<int32_t>& rules = candidates.rules;
  for (int32_t index : rules) Get(index)->FindSharedType();
  candidates.runs.clear();
  candidates.runAt.assign(rules.size(), -1);
  // Each rule's guard found once; the maps of a run made only when it is long enough to keep.
  struct SGuard {
    const CIdRefValueExpr* name = nullptr;
    const CConstantValueExpr* constant = nullptr;
  };
  std::vector<SGuard> guards(rules.size());
  for (size_t i = 0; i < rules.size(); ++i) {
    // The reset makes a null constant the one sign of "no guard", whatever the failed call left in
    // the fields.
    if (!Get(rules[i])->GetGuard(guards[i].name, guards[i].constant)) guards[i] = SGuard{};
  }
  size_t start = 0;
  while (start < rules.size()) {
    const SGuard& first = guards[start];
    if (!first.constant) {
      ++start;
      continue;
    }
    const uint32_t kind = first.constant->GetKind();
    size_t end = start + 1;
    while (end < rules.size() && guards[end].constant && guards[end].constant->GetKind() == kind &&
           guards[end].name->GetName().View() == first.name->GetName().View()) {
      ++end;
    }
    // Shorter stretches get no maps and are tested rule by rule. With equal guards at positions 2
    // to 6, start is 2 and end is 7; five rules are enough, so runAt[2] points at the new run.
    if (end - start >= kShortestRun) {
      SGuardRun run{static_cast<int32_t>(end), first.name, kind, {}, {}};
      for (size_t i = start; i < end; ++i) {
        const int32_t position = static_cast<int32_t>(i);
        if (kind == CRuleValue::kNumber) {
          // Rules with the same constant share one entry, their positions ascending, so the first
          // of them still wins.
          run.numbers[guards[i].constant->GetInteger()].push_back(position);
        } else {
          run.strings[guards[i].constant->GetTextView()].push_back(position);
        }
      }
      candidates.runAt[start] = static_cast<int32_t>(candidates.runs.size());
      candidates.runs.push_back(std::move(run));
    }
    start = end;
  }
  candidates.indexed = true;
}

// The rule's number and the node are added to an error here, since a failing test throws before
// Apply has a rule to name.
const CTopDownRule* CTopDownRuleList::TestRule(CRuleRunContext& run, int32_t index, CAttrTreeNode* input) const {
  const CTopDownRule* rule = Get(index);
  try {
    return rule->Test(run, input) ? rule : nullptr;
  } catch (CErrorMessage& error) {
    AddRuleContext(error, *rule, input);
    throw;
  }
}

const CTopDownRule* CTopDownRuleList::FindRule(CRuleRunContext& run, CAttrTreeNode* input) const {
  auto found = m_byType.find(input->GetName().View());
  // A type that no rule names can only be taken by the "any" rules.
  const SCandidates& candidates = found != m_byType.end() ? found->second : m_anyType;
  if (!candidates.indexed) IndexGuards(candidates);
  const std::vector<int32_t>& rules = candidates.rules;
  const int32_t count = static_cast<int32_t>(rules.size());
  for (int32_t i = 0; i < count;) {
    if (const int32_t runIndex = candidates.runAt[static_cast<size_t>(i)]; runIndex >= 0) {
      const SGuardRun& guarded = candidates.runs[static_cast<size_t>(runIndex)];
      const CEvalContext context(&run, nullptr, nullptr, input, true);
      int32_t number = 0;
      // One read of the attribute stands for the guard tests of the whole run.
      const CAttrTreeAttribute* record = guarded.name->FindRecord(context);
      // Any other kind, or no value: each rule is tried as it comes.
      if (record && record->InferKind(number) == guarded.kind) {
        const std::vector<int32_t>* positions = nullptr;
        if (guarded.kind == CRuleValue::kNumber) {
          auto hit = guarded.numbers.find(number);
          if (hit != guarded.numbers.end()) positions = &hit->second;
        } else {
          auto hit = guarded.strings.find(std::u16string_view(record->GetText().GetText()));
          if (hit != guarded.strings.end()) positions = &hit->second;
        }
        // No entry for the value means that every guard in the run fails. Take a run from 2 to 6
        // whose value maps to 3 and 5: only those two are tested, and if both fail the search goes
        // on at 7.
        if (positions) {
          for (int32_t position : *positions) {
            if (const CTopDownRule* rule = TestRule(run, rules[static_cast<size_t>(position)], input)) return rule;
          }
        }
        i = guarded.end;
        continue;
      }
    }
    // Also reached at the start of a run whose index does not apply. The run's later positions
    // hold -1 in runAt, so its rules are then tested singly.
    if (const CTopDownRule* rule = TestRule(run, rules[static_cast<size_t>(i)], input)) return rule;
    ++i;
  }
  return nullptr;
}

void CTopDownRuleList::Apply(CRuleRunContext& run, CAttrTreeNode* input, CAttrTreeNode* outputParent) const {
  // Outputs can lead back into Apply for other nodes, so the depth is counted here; the destructor
  // gives the level back on a throw as well.
  CRuleRunContext::CWalkLevel level(run);
  run.CountTranslationStep(input);
  if (const CTopDownRule* rule = FindRule(run, input)) {
    try {
      rule->Apply(run, *this, input, outputParent);
    } catch (CErrorMessage& error) {
      // When rules fire within one another's outputs, each enclosing Apply adds its own entry as
      // the error passes, the innermost first.
      AddRuleContext(error, *rule, input);
      throw;
    }
    return;
  }
  // The children write to the same output parent, which puts their output where this node's would
  // have stood. A leaf that no rule takes writes nothing.
  for (int i = 0; CAttrTreeNode* child = input->GetChild(i); ++i) Apply(run, child, outputParent);
}

void CTopDownRuleList::Dump(CStream& log, int flags) const {
  log.WriteWString(u"outputs {\n");
  {
    CDumpIndent indent(log);
    for (int32_t i = 0; i < GetCount(); ++i) {
      log.PrintfW(u"td_rule #%d: ", Get(i)->GetRuleNumber());
      Get(i)->Print(log, flags);
    }
  }
  log.WriteWString(u"}\n\n");
}

}  // namespace Ulvo
