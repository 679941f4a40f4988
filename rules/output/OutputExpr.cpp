// rules/output/OutputExpr.cpp: executing and printing output expressions.

#include "rules/output/OutputExpr.h"

#include <memory>

#include "rules/expr/EvalContext.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/internal/DumpIndent.h"
#include "rules/output/NodeRange.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/tree/SharedNames.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

// ---- Lists -----------------------------------------------------------------------------------

void COutputExprList::Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
                              CAttrTreeNode* outputParent) const {
  // Outputs share one parent and run in list order, so the nodes they append stand in that order
  // too.
  for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Execute(run, rules, input, outputParent);
}

bool COutputExprList::AnyHasBody() const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    // One output that needs several lines is enough to switch the whole list to the multi-line
    // layout.
    if (Get(i)->HasBody()) return true;
  }
  return false;
}

int COutputExprList::GetDepth() const {
  // An empty list has depth 0, whereas a single output has at least 1.
  int depth = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (Get(i)->GetDepth() > depth) depth = Get(i)->GetDepth();
  }
  return depth;
}

// ---- Node outputs --------------------------------------------------------------------------------

CNodeOutputExpr::CNodeOutputExpr(const char16_t* name, const char16_t* options)
    : m_name(name), m_options(options) {}

void CNodeOutputExpr::AddOutput(COutputExpr* output) {
  // The depth is read once, at this moment, so a nested output has to be filled before it is
  // added; growth afterwards would not reach this node. A child of depth 3 raises this one to at
  // least 4.
  if (output) TakeDepth(output->GetDepth());
  m_outputs.Add(output);
}

void CNodeOutputExpr::AddStatement(CImperativeStatement* statement) {
  // Only expression statements contribute a depth here; other statements are added without
  // changing it.
  if (const auto* expression = dynamic_cast<const CExprStatement*>(statement)) {
    TakeDepth(expression->GetExpression()->GetDepth());
  }
  m_statements.Add(statement);
}

void CNodeOutputExpr::Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
                              CAttrTreeNode* outputParent) const {
  // Each node output is one level deeper in the output tree.
  CRuleRunContext::CWalkLevel level(run);
  // The separate flag is needed because null is a valid lookup result: without it, a name that has
  // no shared form would be looked up again for each node.
  if (!m_sharedNameFound) {
    m_sharedName = FindSharedName(m_name.GetText());
    m_sharedNameFound = true;
  }
  auto node = m_sharedName ? std::make_unique<CAttrTreeNode>(CAttrTreeNode::SSharedName{*m_sharedName})
                          : std::make_unique<CAttrTreeNode>(m_name.GetText());
  // The plain pointer is kept because release() hands the node over to the output parent, while
  // the steps below still work on it.
  CAttrTreeNode* created = node.get();
  outputParent->InsertChild(node.release());
  // The check comes after the insertion, when the tree already owns the new node, so an exception
  // from it would not leak the node.
  run.CheckNodeBudget();
  if (!m_options.IsEmpty()) created->SetStringAttribute(u"_options", m_options.GetText());
  // The new node is "this" for the statements, and the input node is the match node.
  CEvalContext context(&run, created, nullptr, input, false);
  // Statements run before the nested outputs, so they see the node with its options but without
  // the children those outputs will add.
  m_statements.Execute(run, context);
  // Nested outputs get the same input node; only the output parent moves one level down.
  m_outputs.Execute(run, rules, input, created);
}

void CNodeOutputExpr::Print(CStream& stream, int flags) const {
  stream.WriteWString(m_name.GetText(), m_name.GetLength());
  stream.WriteWString(m_options.GetText(), m_options.GetLength());
  stream.WriteWChar(u'(');
  bool bodies = m_outputs.AnyHasBody();
  if (bodies) {
    stream.WriteWChar(u'\n');
    CDumpIndent indent(stream);
    for (int32_t i = 0; i < m_outputs.GetCount(); ++i) {
      m_outputs.Get(i)->Print(stream, flags);
      // The comma separates outputs, so the last one has none.
      if (i + 1 < m_outputs.GetCount()) stream.WriteWChar(u',');
      stream.WriteWChar(u'\n');
    }
  } else {
    for (int32_t i = 0; i < m_outputs.GetCount(); ++i) {
      if (i) stream.WriteWChar(u',');
      m_outputs.Get(i)->Print(stream, flags);
    }
  }
  stream.WriteWChar(u')');
  if (m_statements.IsEmpty()) return;
  // In the multi-line layout the closing parenthesis stands on a line of its own, and the
  // statements follow it without a space.
  if (!bodies) stream.WriteWChar(u' ');
  m_statements.Print(stream, u"statements");
}

// ---- Range outputs ---------------------------------------------------------------------------------

CNodeRangeOutputExpr::CNodeRangeOutputExpr(CNodeRange* range) : m_range(range) {
  if (range) TakeDepth(range->GetDepth());
}

// Defined here because the header only forward-declares CNodeRange, whose complete type is needed
// to delete the owned range.
CNodeRangeOutputExpr::~CNodeRangeOutputExpr() = default;

void CNodeRangeOutputExpr::Execute(CRuleRunContext& run, const ITopDownTranslator& rules, CAttrTreeNode* input,
                                   CAttrTreeNode* outputParent) const {
  CEvalContext context(&run, nullptr, nullptr, input, false);
  // Each execution starts again at 0, so a plain "*" covers all children of the input node, and
  // one range output does not continue where another stopped.
  int position = 0;
  int start = 0;
  int count = 0;
  CAttrTreeNode* parent = EvaluateOutputRange(*m_range, context, position, start, count);
  // The bounds are fixed before the first Apply; children added while the loop runs do not extend
  // it.
  for (int i = start; i < start + count; ++i) {
    // The rules only read the input tree, but a function may have changed it meanwhile.
    if (CAttrTreeNode* child = parent->GetChild(i)) rules.Apply(run, child, outputParent);
  }
}

void CNodeRangeOutputExpr::Print(CStream& stream, int) const { m_range->Print(stream); }

// ---- Function outputs ------------------------------------------------------------------------------

void CFuncCallOutputExpr::AddArgument(CValueExpr* argument) {
  if (argument) TakeDepth(argument->GetDepth());
  m_arguments.Add(argument);
}

void CFuncCallOutputExpr::Execute(CRuleRunContext& run, const ITopDownTranslator&, CAttrTreeNode* input,
                                  CAttrTreeNode* outputParent) const {
  CEvalContext context(&run, outputParent, nullptr, input, false);
  CRuleValue result;
  // Taken before the arguments are evaluated, so nodes made by them or by the function have
  // serials from here on. The unsigned differences below also hold when the counter wraps: with
  // firstNew 4294967290 and a next serial of 4, the span is 10; serial 2 lies at 8 and counts as
  // new, serial 100 lies at 106 and does not.
  const uint32_t firstNew = CAttrTreeNode::GetNextSerial();
  m_arguments.Call(*m_function, context, result);
  // A function without a result adds no node here, which is not an error; a node reference that is
  // null is one.
  if (result.Is(CRuleValue::kNone)) return;
  if (!result.Is(CRuleValue::kNodeRef)) {
    throw CErrorMessage(u"expected result to be NodeRef type; got %S instead", GetValueKindName(result.GetKind()));
  }
  CAttrTreeNode* node = result.GetNode();
  if (!node) throw CErrorMessage(u"result was empty node");
  // A node the call made for the output is placed itself; any other node belongs to a tree
  // already and is copied, so that no node ends up owned twice or inside itself.
  bool fresh = !node->GetParent() && node->GetSerial() - firstNew < CAttrTreeNode::GetNextSerial() - firstNew;
  outputParent->InsertChild(fresh ? node : node->Clone(true));
  run.CheckNodeBudget();
}

void CFuncCallOutputExpr::Print(CStream& stream, int) const { m_arguments.PrintCall(stream, *m_function); }

void CFuncCallOutputExpr::Dump(CStream& log) const { m_arguments.DumpCall(log, u"CFuncCallOutputExpr", *m_function); }

// ---- Statement outputs --------------------------------------------------------------------------

void CStatementListOutputExpr::AddStatement(CImperativeStatement* statement) {
  if (const auto* expression = dynamic_cast<const CExprStatement*>(statement)) {
    TakeDepth(expression->GetExpression()->GetDepth());
  }
  m_statements.Add(statement);
}

// Makes no node of its own: the statements work directly on the existing output parent, with the
// input node as the match node.
void CStatementListOutputExpr::Execute(CRuleRunContext& run, const ITopDownTranslator&, CAttrTreeNode* input,
                                       CAttrTreeNode* outputParent) const {
  CEvalContext context(&run, outputParent, nullptr, input, false);
  m_statements.Execute(run, context);
}

void CStatementListOutputExpr::Print(CStream& stream, int) const { m_statements.Print(stream, u"statements"); }

}  // namespace Ulvo
