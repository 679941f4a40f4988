// speech/inspection/RuleInspection.cpp: the walks over a program's top-down rules.

#include "speech/inspection/RuleInspection.h"

#include <functional>

#include "rules/expr/ValueExpr.h"
#include "rules/output/OutputExpr.h"
#include "rules/program/RuleProgram.h"
#include "rules/program/Statements.h"
#include "rules/program/TopDownRule.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

#include "framework/text/ErrorMessage.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CRuleProgram;
using Ulvo::CRuleValue;
using Ulvo::CTopDownRule;
using Ulvo::CWString;

namespace {

using FAssignment = std::function<void(const CWString& name, const CWString& value)>;

// The conversion works on a copy, so the program's constant keeps its type. When it fails, `text`
// stays as the caller left it, and callers skip the constant.
bool ConstantText(const CRuleValue& constant, CWString& text) {
  CRuleValue value = constant;
  try {
    value.ConvertTo(CRuleValue::kString);
  } catch (const Ulvo::CErrorMessage&) {
    return false;
  }
  text = value.GetText();
  return true;
}

/// Calls `visit` for each "identifier = constant" statement of one node output.
void VisitAssignments(const Ulvo::CNodeOutputExpr& output, const FAssignment& visit) {
  const Ulvo::CStatementList& statements = output.GetStatements();
  for (int i = 0; i < statements.GetCount(); ++i) {
    const auto* statement = dynamic_cast<const Ulvo::CExprStatement*>(statements.Get(i));
    if (!statement) continue;
    const auto* assignment = dynamic_cast<const Ulvo::CBinaryValueExpr*>(statement->GetExpression());
    // The kind name is compared with its blanks, so exactly " = " passes and a binary expression
    // of another kind is skipped.
    if (!assignment || CWString(assignment->KindName()) != u" = ") continue;
    const auto* name = dynamic_cast<const Ulvo::CIdRefValueExpr*>(assignment->Operand(0));
    const auto* constant = dynamic_cast<const Ulvo::CConstantValueExpr*>(assignment->Operand(1));
    CWString text;
    // The casts are tested before ConstantText runs, so a statement with its sides swapped, such
    // as 5 = x, never reaches the conversion.
    if (name && constant && ConstantText(constant->GetValue(), text)) visit(name->GetName().ToString(), text);
  }
}

/// Calls `visit` for each node output of each rule named `ruleName`.
void VisitNodeOutputs(const CRuleProgram& program, const char16_t* ruleName,
                      const std::function<void(const CTopDownRule&, const Ulvo::CNodeOutputExpr&)>& visit) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    const CTopDownRule* rule = rules.Get(i);
    if (rule->GetName() != ruleName) continue;
    const Ulvo::COutputExprList& outputs = rule->GetOutputs();
    for (int j = 0; j < outputs.GetCount(); ++j) {
      // The rule goes along with the output because a caller may need its condition. A rule with
      // two node outputs is visited twice, and outputs of other kinds are passed over.
      if (const auto* node = dynamic_cast<const Ulvo::CNodeOutputExpr*>(outputs.Get(j))) visit(*rule, *node);
    }
  }
}

/// The rule reference of a "UIWord" rule's condition.
bool RuleRefOf(const CTopDownRule& rule, CWString& text) {
  // A rule without a condition, or with one that is not a binary expression, has no reference and
  // gives false.
  const auto* condition = dynamic_cast<const Ulvo::CBinaryValueExpr*>(rule.GetCondition());
  return condition && FindRuleRefText(text, *condition);
}

// `name` serves as both the node's name and its attribute's name. The search goes by the attribute
// alone, so it must be set on a new child for the next call with the same value to find that child
// instead of adding a second one.
CAttrTreeNode& FindOrAppend(CAttrTreeNode& parent, const char16_t* name, const CWString& value) {
  if (CAttrTreeNode* found = FindChildByAttribute(parent, name, value)) return *found;
  auto* child = new CAttrTreeNode(name);
  child->SetStringAttribute(name, value.GetText());
  parent.InsertChild(child);
  return *child;
}

}  // namespace

bool CollectRuleValues(const CRuleProgram& program, CAttrTreeNode& target, const char16_t* ruleName) {
  return AddRuleValues(ListRuleValues(program, ruleName), target);
}

SRuleValueList ListRuleValues(const CRuleProgram& program, const char16_t* ruleName) {
  SRuleValueList values;
  VisitNodeOutputs(program, ruleName, [&](const CTopDownRule&, const Ulvo::CNodeOutputExpr& output) {
    VisitAssignments(output, [&](const CWString& name, const CWString& value) { values.emplace_back(name, value); });
  });
  return values;
}

bool AddRuleValues(const SRuleValueList& values, CAttrTreeNode& target) {
  bool added = false;
  for (const auto& [name, value] : values) {
    // Attributes added earlier in this loop count as well as those the target came with: from a =
    // 1 and then a = 2 the target keeps 1.
    if (target.FindAttribute(name.GetText())) continue;
    target.SetStringAttribute(name.GetText(), value.GetText());
    added = true;
  }
  return added;
}

void PrintNamedRules(const CRuleProgram& program, Ulvo::CStream& stream, const char16_t* ruleName) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    if (rules.Get(i)->GetName() == ruleName) rules.Get(i)->Print(stream, 0);
  }
}

// The condition is treated as a tree whose inner nodes have at least one binary operand and whose
// leaves have none. For ruleRef = "A" joined with x = 1, both operands are binary, the left one is
// a leaf that names ruleRef, and the text becomes "A" without a look at the right.
bool FindRuleRefText(CWString& text, const Ulvo::CBinaryValueExpr& condition) {
  const auto* left = dynamic_cast<const Ulvo::CBinaryValueExpr*>(condition.Operand(0));
  const auto* right = dynamic_cast<const Ulvo::CBinaryValueExpr*>(condition.Operand(1));
  if (left) {
    if (FindRuleRefText(text, *left)) return true;
    // The left side held no reference and the right is no binary expression, so nothing remains to
    // search; this also keeps the dereference at the end from meeting a null pointer.
    if (!right) return false;
  } else if (!right) {
    const auto* name = dynamic_cast<const Ulvo::CIdRefValueExpr*>(condition.Operand(0));
    const auto* constant = dynamic_cast<const Ulvo::CConstantValueExpr*>(condition.Operand(1));
    // ConstantText comes last, so `text` is written only when the name matches, and a failed left
    // branch leaves nothing behind for the right one.
    return name && constant && name->GetName() == u"ruleRef" && ConstantText(constant->GetValue(), text);
  }
  return FindRuleRefText(text, *right);
}

void PrintUIWordRules(const CRuleProgram& program, const CWString& ruleRef, Ulvo::CStream& stream) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    const CTopDownRule* rule = rules.Get(i);
    CWString text;
    // RuleRefOf has to run before the comparison, since it fills `text`; a rule without a
    // reference is skipped even when `ruleRef` is empty.
    if (rule->GetName() == u"UIWord" && RuleRefOf(*rule, text) && text == ruleRef) rule->Print(stream, 0);
  }
}

void CollectUIWordRuleRefs(const CRuleProgram& program, std::vector<CWString>& refs) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    const CTopDownRule* rule = rules.Get(i);
    CWString text;
    if (rule->GetName() != u"UIWord" || !RuleRefOf(*rule, text)) continue;
    bool known = false;
    // A linear search over the vector keeps the order of first appearance, which a sorted set
    // would lose.
    for (const CWString& ref : refs) known = known || ref == text;
    if (!known) refs.push_back(text);
  }
}

void CollectCharRuleTexts(const CRuleProgram& program, std::map<CWString, CWString>& texts) {
  VisitNodeOutputs(program, u"char", [&](const CTopDownRule& rule, const Ulvo::CNodeOutputExpr& output) {
    const auto* condition = dynamic_cast<const Ulvo::CBinaryValueExpr*>(rule.GetCondition());
    // Only the right operand of the outermost expression counts. Where two comparisons are joined,
    // that operand is itself a binary expression, so the cast gives null and the rule is skipped.
    const auto* constant = condition ? dynamic_cast<const Ulvo::CConstantValueExpr*>(condition->Operand(1)) : nullptr;
    if (!constant) return;
    CRuleValue code = constant->GetValue();
    try {
      code.ConvertTo(CRuleValue::kNumber);
    } catch (const Ulvo::CErrorMessage&) {
      return;
    }
    CWString key;
    // Four digits are the least, not the most: 120 becomes "0078", while 119808 becomes "1D400".
    // Lookups in the map must form their keys the same way, with capital letters.
    key.Format(u"%04X", static_cast<unsigned>(code.GetInteger()));
    VisitAssignments(output, [&](const CWString& name, const CWString& value) {
      // Plain assignment lets the later rule win, the opposite of AddRuleValues, and also replaces
      // entries the caller's map already held. A rule that never assigns "text" adds no entry.
      if (name == u"text") texts[key] = value;
    });
  });
}

void BuildUITemplateTree(const CRuleProgram& program, CAttrTreeNode& parent) {
  VisitNodeOutputs(program, u"UITemplate", [&](const CTopDownRule&, const Ulvo::CNodeOutputExpr& output) {
    // The map is made afresh for each output, so values do not carry over from one to the next;
    // within one output the last assignment of a name wins.
    std::map<CWString, CWString> values;
    VisitAssignments(output, [&](const CWString& name, const CWString& value) { values[name] = value; });
    // The index operator creates a missing entry, so an output without a tab or heading is grouped
    // under an empty one, and its rule node gets that empty attribute too.
    const CWString tab = values[CWString(u"tab")];
    const CWString heading = values[CWString(u"heading")];
    CAttrTreeNode& tabNode = FindOrAppend(parent, u"tab", tab);
    // Headings are looked up inside their tab, so the same heading text under two tabs gives two
    // nodes.
    CAttrTreeNode& headingNode = FindOrAppend(tabNode, u"heading", heading);
    auto* rule = new CAttrTreeNode(u"rule");
    for (const auto& [name, value] : values) rule->SetStringAttribute(name.GetText(), value.GetText());
    // Rule nodes are never merged: two outputs with equal values give two nodes, and so does a
    // second call with the same parent.
    headingNode.InsertChild(rule);
  });
}

// Only direct children are searched. A child without the attribute never matches, not even when
// `text` is empty, because a missing attribute is not the same as an empty one.
CAttrTreeNode* FindChildByAttribute(const CAttrTreeNode& node, const char16_t* name, const CWString& text) {
  for (int i = 0; i < node.GetChildCount(); ++i) {
    CAttrTreeNode* child = node.GetChild(i);
    if (const Ulvo::CAttrTreeAttribute* attribute = child->FindAttribute(name); attribute && attribute->GetText() == text) {
      return child;
    }
  }
  return nullptr;
}
