// rules/program/TopDownRule.cpp: testing, applying and listing top-down rules.

#include "rules/program/TopDownRule.h"

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/DumpIndent.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

int s_nextTopDownRule = 0;

void AddRuleContext(CErrorMessage& error, const CTopDownRule& rule, const CAttrTreeNode* input) {
  error.AppendListItemFormat(u"while executing td_rule #%d", rule.GetRuleNumber());
  FormatNodeDescription(error, u"match", input);
}

}  // namespace

CTopDownRule::CTopDownRule(const CSourcePosition& position, const char16_t* nodeType, CValueExpr* condition)
    : CRuleEngineStatement(position), m_number(s_nextTopDownRule++), m_nodeType(nodeType),
      m_condition(condition) {}

CTopDownRule::~CTopDownRule() = default;

bool CTopDownRule::Test(CRuleRunContext& run, CAttrTreeNode* input) const {
  if (m_nodeType != u"any" && input->GetName() != m_nodeType) return false;
  if (!m_condition) return true;
  CEvalContext context(&run, nullptr, nullptr, input, true);
  try {
    return m_condition->EvaluateBoolean(context);
  } catch (CEvalContext::ExceptionId) {
    return false;
  }
}

void CTopDownRule::Apply(CRuleRunContext& run, const CTopDownRuleList& rules, CAttrTreeNode* input,
                         CAttrTreeNode* outputParent) const {
  run.LogTopDownFiring(*this);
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
  if (rule->GetName() == u"any") {
    m_anyType.push_back(index);
    for (auto& [type, rules] : m_byType) rules.push_back(index);
    return;
  }
  // A type's list starts with the "any" rules before its first rule.
  auto [found, added] = m_byType.try_emplace(rule->GetName().View(), m_anyType);
  found->second.push_back(index);
}

const CTopDownRule* CTopDownRuleList::FindRule(CRuleRunContext& run, CAttrTreeNode* input) const {
  auto found = m_byType.find(input->GetName().View());
  const std::vector<int32_t>& candidates = found != m_byType.end() ? found->second : m_anyType;
  for (int32_t i : candidates) {
    const CTopDownRule* rule = Get(i);
    try {
      if (rule->Test(run, input)) return rule;
    } catch (CErrorMessage& error) {
      AddRuleContext(error, *rule, input);
      throw;
    }
  }
  return nullptr;
}

void CTopDownRuleList::Apply(CRuleRunContext& run, CAttrTreeNode* input, CAttrTreeNode* outputParent) const {
  CRuleRunContext::CWalkLevel level(run);
  run.CountTranslationStep(input);
  if (const CTopDownRule* rule = FindRule(run, input)) {
    try {
      rule->Apply(run, *this, input, outputParent);
    } catch (CErrorMessage& error) {
      AddRuleContext(error, *rule, input);
      throw;
    }
    return;
  }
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
