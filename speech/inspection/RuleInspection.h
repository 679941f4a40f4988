// speech/inspection/RuleInspection.h: reading tables out of a compiled rule program without
// running it. A table is written as top-down rules of a reserved name ("RuleRefValues",
// "Headings", "CharactersTab", "UITemplate", "UIWord", "char") whose node outputs assign
// constants: a value assignment is a statement "identifier = constant". Statements and
// conditions of other shapes are skipped. Rules, outputs and statements are visited in the
// order of the rule file.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {
class CAttrTreeNode;
class CBinaryValueExpr;
class CRuleProgram;
class CStream;
}  // namespace Ulvo

/// Each value assigned in the rules named `ruleName` becomes a text attribute of `target`,
/// unless the target has that attribute already (so the first assignment of a name wins).
/// True when anything was added.
bool CollectRuleValues(const Ulvo::CRuleProgram& program, Ulvo::CAttrTreeNode& target, const char16_t* ruleName);
/// The (name, value) assignments of the rules named `ruleName` in rule order, a name as often
/// as it is assigned.
using SRuleValueList = std::vector<std::pair<Ulvo::CWString, Ulvo::CWString>>;
SRuleValueList ListRuleValues(const Ulvo::CRuleProgram& program, const char16_t* ruleName);
/// What CollectRuleValues does, from a list made before.
bool AddRuleValues(const SRuleValueList& values, Ulvo::CAttrTreeNode& target);
/// Prints every rule of that name in rule-language notation.
void PrintNamedRules(const Ulvo::CRuleProgram& program, Ulvo::CStream& stream, const char16_t* ruleName);
/// The constant compared with the name "ruleRef" somewhere in the condition, searched left
/// first; the name must stand on the left of its comparison.
bool FindRuleRefText(Ulvo::CWString& text, const Ulvo::CBinaryValueExpr& condition);
/// Prints the "UIWord" rules whose rule reference equals `ruleRef`.
void PrintUIWordRules(const Ulvo::CRuleProgram& program, const Ulvo::CWString& ruleRef, Ulvo::CStream& stream);
/// Code ("%04X" of the constant on the right of a "char" rule's condition) to the text that
/// rule assigns to "text"; a later rule for a code wins.
void CollectCharRuleTexts(const Ulvo::CRuleProgram& program, std::map<Ulvo::CWString, Ulvo::CWString>& texts);
/// Under `parent`: one "tab" node per tab, one "heading" node per heading in it, and one "rule"
/// node per "UITemplate" node output carrying all its values, in order of first appearance.
void BuildUITemplateTree(const Ulvo::CRuleProgram& program, Ulvo::CAttrTreeNode& parent);
/// The distinct rule references of the "UIWord" rules, in order of first appearance.
void CollectUIWordRuleRefs(const Ulvo::CRuleProgram& program, std::vector<Ulvo::CWString>& refs);
/// The first child whose attribute `name` holds exactly `text`; null when none.
Ulvo::CAttrTreeNode* FindChildByAttribute(const Ulvo::CAttrTreeNode& node, const char16_t* name,
                                          const Ulvo::CWString& text);
