// rules/match/PatternParts.cpp: conditions on matched nodes, tags, references to named
// patterns, and the patterns section.

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/DumpIndent.h"
#include "rules/match/MatchExpr.h"
#include "rules/match/NamedPattern.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

// ---- Conditions ---------------------------------------------------------------------------------

CConditionMatchExpr::CConditionMatchExpr(CMatchExpr* sub, CValueExpr* condition) : m_sub(sub), m_condition(condition) {
  // A null operand counts as depth 0 here, so the constructor accepts incomplete expressions and
  // leaves their rejection to others.
  TakeDepth(sub ? sub->GetDepth() : 0);
  TakeDepth(condition ? condition->GetDepth() : 0);
}

CConditionMatchExpr::~CConditionMatchExpr() = default;

// Both halves have to qualify: a sub-expression that looks beyond the siblings, or a condition
// that reads beyond its own node, makes the whole expression depend on more. A missing operand
// gives false, the cautious answer.
bool CConditionMatchExpr::LooksOnlyAtSiblings() const {
  return m_sub && m_condition && m_sub->LooksOnlyAtSiblings() && m_condition->ReadsOnlyOwnNode();
}

// The sub-expression decides how many nodes are taken, and then the condition must hold on each of
// them. With start 2 and 3 nodes consumed, children 2, 3 and 4 are tested, and one false result
// rejects the whole match. If nothing was consumed, the condition is not evaluated and the empty
// match succeeds. The caller's count is written on success only.
bool CConditionMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                                int& count) const {
  int consumed = 0;
  if (!MatchAt(*m_sub, run, context, parent, start, consumed)) return false;
  for (int i = 0; i < consumed; ++i) {
    // Each node gets its own context, so the condition sees the node under test. The tag node is
    // passed on from the outer context; it is the holder to which CTagAssignMatchExpr::Match
    // writes its attributes.
    CEvalContext nodeContext(&run, nullptr, context.GetTagNode(), parent->GetChild(start + i), true);
    try {
      if (!m_condition->EvaluateBoolean(nodeContext)) return false;
    } catch (CEvalContext::ExceptionId) {
      // An evaluation that throws this type counts as a condition that does not hold; other
      // exception types pass through to the caller.
      return false;
    }
  }
  count = consumed;
  return true;
}

SStartNames CConditionMatchExpr::DescribeStart() const {
  // The condition is evaluated on every node consumed.
  const SStartNames sub = m_sub->DescribeStart();
  // A sub-expression that fails still fails here, so that set is kept. Success is promised only
  // for names where the sub-expression also consumes nothing, because then no node is tested and
  // the condition cannot overturn it. For example, succeeds {A, B} with consumesNothing {B} leaves
  // {B}.
  return {sub.fails, sub.consumesNothing, sub.consumesNothing, sub.succeeds.Intersect(sub.consumesNothing)};
}

void CConditionMatchExpr::Print(CStream& stream) const {
  m_sub->Print(stream);
  stream.WriteWChar(u'?');
  m_condition->Print(stream);
}

void CConditionMatchExpr::Dump(CStream& log) const {
  log.WriteWString(u"CConditionMatchExpr {\n");
  {
    // The indent lasts for the inner block only, so the closing brace is written at the outer
    // level again.
    CDumpIndent indent(log);
    m_sub->Dump(log);
    m_condition->Dump(log);
  }
  log.WriteWString(u"}\n");
}

// ---- Tags --------------------------------------------------------------------------------------------

CTagAssignMatchExpr::CTagAssignMatchExpr(CMatchExpr* sub, const char16_t* name) : m_sub(sub), m_name(name) {
  TakeDepth(sub ? sub->GetDepth() : 0);
}

bool CTagAssignMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                                int& count) const {
  int consumed = 0;
  if (!MatchAt(*m_sub, run, context, parent, start, consumed)) return false;
  CAttrTreeNode* first = parent ? parent->GetChild(start) : nullptr;
  // A tag refers to one node, so a sub-expression that consumed 2 or more raises an error instead
  // of returning false, which would look like an ordinary mismatch.
  if (consumed > 1) throw MakeNodeError(u"can't tag multiple nodes", u"match start", first);
  // Without a tag node in the context the match still succeeds, but the tag is not recorded.
  if (CAttrTreeNode* holder = context.GetTagNode()) holder->SetNodeAttribute(m_name.GetText(), first);
  count = consumed;
  return true;
}

SStartNames CTagAssignMatchExpr::DescribeStart() const {
  // Every success sets the tag.
  const SStartNames sub = m_sub->DescribeStart();
  // Only certain failure can be taken over from the sub-expression. The succeeds set stays empty
  // so that no success is announced from a name alone: Match has to run for the tag to be set.
  return {sub.fails, sub.fails, sub.fails, CNodeNameSet::None()};
}

void CTagAssignMatchExpr::Print(CStream& stream) const {
  m_sub->Print(stream);
  stream.PrintfW(u"@%S", m_name.GetText());
}

void CTagAssignMatchExpr::Dump(CStream& log) const {
  log.WriteWString(u"CTagAssignMatchExpr {\n");
  {
    CDumpIndent indent(log);
    m_sub->Dump(log);
    log.PrintfW(u"mAttrName = '%S'\n", m_name.GetText());
  }
  log.WriteWString(u"}\n");
}

// ---- Named patterns ------------------------------------------------------------------------------

CNamedPatternMatchExpr::CNamedPatternMatchExpr(const CNamedPattern* pattern) : m_pattern(pattern) {
  // The pattern's own levels count, so that chains of references stay bounded.
  TakeDepth(pattern && pattern->GetExpression() ? pattern->GetExpression()->GetDepth() : 0);
}

// Relies on the pattern and its expression being present, as Match does; the constructor and
// LooksOnlyAtSiblings also accept a null.
bool CNamedPatternMatchExpr::CanMatchEmpty() const { return m_pattern->GetExpression()->CanMatchEmpty(); }

bool CNamedPatternMatchExpr::LooksOnlyAtSiblings() const {
  return m_pattern && m_pattern->GetExpression() && m_pattern->GetExpression()->LooksOnlyAtSiblings();
}

// The pattern's expression runs in the caller's context, without a scope of its own, so tags
// assigned inside the pattern land on the same tag node as those outside it.
bool CNamedPatternMatchExpr::Match(CRuleRunContext& run, CEvalContext& context, CAttrTreeNode* parent, int start,
                                   int& count) const {
  return MatchAt(*m_pattern->GetExpression(), run, context, parent, start, count);
}

SStartNames CNamedPatternMatchExpr::DescribeStart() const { return m_pattern->GetStartNames(); }

// Only the reference is printed. The pattern's own expression appears once, in the patterns
// section.
void CNamedPatternMatchExpr::Print(CStream& stream) const { stream.PrintfW(u"pattern(%S)", m_pattern->GetName().GetText()); }

void CNamedPatternMatchExpr::Dump(CStream& log) const {
  log.PrintfW(u"CNamedPatternMatchExpr { mNamedPattern = '%S'; }\n", m_pattern->GetName().GetText());
}

CNamedPattern::CNamedPattern(const CSourcePosition& position, const char16_t* name, CMatchExpr* expression)
    : CRuleEngineStatement(position), m_name(name), m_expression(expression) {}

const SStartNames& CNamedPattern::GetStartNames() const {
  // The first call fills the cache and later calls reuse it. It is not reset afterwards, so the
  // returned reference stays valid for as long as the pattern lives. A pattern without an
  // expression gets a default description.
  if (!m_startNames) m_startNames = m_expression ? m_expression->DescribeStart() : SStartNames{};
  return *m_startNames;
}

const CNamedPattern* CNamedPatternList::Find(const char16_t* name) const {
  // A null name is replaced first, since a string view cannot be built from a null pointer.
  std::u16string_view wanted(name ? name : u"");
  for (int32_t i = 0; i < GetCount(); ++i) {
    // The scan runs in definition order, so of two patterns with the same name the earlier one is
    // found.
    if (Get(i)->GetName().View() == wanted) return Get(i);
  }
  return nullptr;
}

void CNamedPatternList::Print(CStream& stream) const {
  stream.WriteWString(u"patterns {\n");
  {
    CDumpIndent indent(stream);
    // Keeps the definition order, which matters because a pattern can use only those before it.
    for (int32_t i = 0; i < GetCount(); ++i) {
      stream.PrintfW(u"%S = ", Get(i)->GetName().GetText());
      Get(i)->GetExpression()->Print(stream);
      stream.WriteWString(u";\n");
    }
  }
  stream.WriteWString(u"}\n\n");
}

}  // namespace Ulvo
