// speech/customisation/RuleSourcePrinter.cpp: rule source from the syntax trees.

#include "speech/customisation/RuleSourcePrinter.h"

#include "speech/customisation/CustomisationText.h"
#include "speech/inspection/RuleInspection.h"

#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/output/NodeRange.h"
#include "rules/output/OutputExpr.h"
#include "rules/program/RuleProgram.h"
#include "rules/program/Statements.h"
#include "rules/program/TopDownRule.h"
#include "rules/values/RuleValue.h"

#include "framework/text/Stream.h"

namespace Customisation {

namespace {

using Ulvo::CWString;

// ASCII only, whatever the locale; a name with any other letter goes to AppendRuleIdentifier.
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

/// Names as the parser took them: keywords such as "match" and "any" stay bare, and only a
/// name that no plain word can spell goes back into back quotes.
void AppendName(CWString& out, std::u16string_view name) {
  // An empty name or one with a leading digit is not plain even if all its characters are name
  // characters: "x2" stays bare, "2x" does not.
  bool plain = !name.empty() && !(name[0] >= u'0' && name[0] <= u'9');
  for (char16_t c : name) plain = plain && IsNameChar(c);
  if (plain) {
    out.Append(name.data(), static_cast<int>(name.size()));
  } else {
    AppendRuleIdentifier(out, name);
  }
}

void AppendConstant(CWString& out, const Ulvo::CRuleValue& value) {
  // Strings are kept apart from other constants because the engine's print form does not escape
  // them, and a quote inside the text would end the literal early.
  if (value.Is(Ulvo::CRuleValue::kString)) {
    out += u'"';
    AppendRuleLiteral(out, value.GetText().View());
    out += u'"';
    return;
  }
  CWString text;
  value.Print(text, Ulvo::CRuleValue::kAnnotated);
  out += text;
}

void AppendArguments(CWString& out, const Ulvo::CValueExprList& arguments) {
  out += u'(';
  for (int i = 0; i < arguments.GetCount(); ++i) {
    if (i) out += u',';
    AppendExpressionSource(out, *arguments.Get(i));
  }
  out += u')';
}

void AppendStatements(CWString& out, const Ulvo::CStatementList& statements) {
  // The opening brings its own leading space and each statement its own "; ", so two statements
  // give " { a; b; }" and an empty list gives " { }".
  out += u" { ";
  for (int i = 0; i < statements.GetCount(); ++i) {
    if (const auto* statement = dynamic_cast<const Ulvo::CExprStatement*>(statements.Get(i))) {
      AppendExpressionSource(out, *statement->GetExpression());
      out += u"; ";
    }
  }
  out += u'}';
}

void AppendBound(CWString& out, const Ulvo::CValueExpr* bound) {
  // A null bound is an open one, so a range from 2 without an end prints as "[2,*]".
  if (bound) {
    AppendExpressionSource(out, *bound);
  } else {
    out += u'*';
  }
}

void AppendOutput(CWString& out, const Ulvo::COutputExpr& output) {
  // Parts come out in the order name, options, children, statements. Parentheses and braces appear
  // only when there is something to put in them, so a bare node is just its name and options.
  // Children go through this same function and may be of any output kind handled here.
  if (const auto* node = dynamic_cast<const Ulvo::CNodeOutputExpr*>(&output)) {
    AppendName(out, node->GetNodeName()->View());
    out += node->GetOptions();
    if (node->GetOutputs().GetCount()) {
      out += u'(';
      for (int i = 0; i < node->GetOutputs().GetCount(); ++i) {
        if (i) out += u", ";
        AppendOutput(out, *node->GetOutputs().Get(i));
      }
      out += u')';
    }
    if (node->GetStatements().GetCount()) AppendStatements(out, node->GetStatements());
  } else if (const auto* statements = dynamic_cast<const Ulvo::CStatementListOutputExpr*>(&output)) {
    AppendStatements(out, statements->GetStatements());
  } else if (const auto* range = dynamic_cast<const Ulvo::CNodeRangeOutputExpr*>(&output)) {
    const Ulvo::CNodeRange& nodes = *range->GetRange();
    // A single position must not get brackets: position 2 prints as "2", not as "[2,2]".
    if (nodes.IsSingle()) {
      AppendBound(out, nodes.GetStart());
    } else {
      out += u'[';
      AppendBound(out, nodes.GetStart());
      out += u',';
      AppendBound(out, nodes.GetEnd());
      out += u']';
    }
  } else if (const auto* call = dynamic_cast<const Ulvo::CFuncCallOutputExpr*>(&output)) {
    out += u"call ";
    out += call->GetFunction()->GetName();
    // The const_cast serves only to call GetArguments on a const node; the list is then read
    // through a const reference and not changed.
    AppendArguments(out, const_cast<Ulvo::CFuncCallOutputExpr*>(call)->GetArguments());
  }
}

}  // namespace

// Recurses through the operands, and through AppendArguments for calls. Each operator expression
// brings its own parentheses, so the source keeps the grouping of the tree without any knowledge
// of precedence: a sum with a product on its right prints as (a+(b*c)).
void AppendExpressionSource(CWString& out, const Ulvo::CValueExpr& expression) {
  if (const auto* constant = dynamic_cast<const Ulvo::CConstantValueExpr*>(&expression)) {
    AppendConstant(out, constant->GetValue());
  } else if (const auto* unary = dynamic_cast<const Ulvo::CUnaryValueExpr*>(&expression)) {
    out += u'(';
    out += unary->KindName();
    // The blank keeps an operator spelled as a word from running into its operand.
    out += u' ';
    AppendExpressionSource(out, *unary->Operand(0));
    out += u')';
  } else if (const auto* binary = dynamic_cast<const Ulvo::CBinaryValueExpr*>(&expression)) {
    out += u'(';
    AppendExpressionSource(out, *binary->Operand(0));
    out += binary->KindName();
    AppendExpressionSource(out, *binary->Operand(1));
    out += u')';
  } else if (const auto* trinary = dynamic_cast<const Ulvo::CTrinaryValueExpr*>(&expression)) {
    out += u'(';
    AppendExpressionSource(out, *trinary->Operand(0));
    out += u" ? ";
    AppendExpressionSource(out, *trinary->Operand(1));
    out += u" : ";
    AppendExpressionSource(out, *trinary->Operand(2));
    out += u')';
  } else if (const auto* call = dynamic_cast<const Ulvo::CFuncCallValueExpr*>(&expression)) {
    out += call->GetFunction()->GetName();
    AppendArguments(out, call->GetArguments());
  } else if (const auto* id = dynamic_cast<const Ulvo::CIdRefValueExpr*>(&expression)) {
    // The global mark and the prefix are independent, so a name can print as "n", "::n", "p::n" or
    // "::p::n".
    if (id->GetScope() == Ulvo::CIdRefValueExpr::kGlobal) out += u"::";
    if (id->IsNamespaced()) {
      AppendName(out, id->GetPrefix().View());
      out += u"::";
    }
    AppendName(out, id->GetName().View());
  } else if (const auto* member = dynamic_cast<const Ulvo::CMemberOfValueExpr*>(&expression)) {
    // No parentheses are added round the left side: an operator expression there has its own,
    // giving "(a+b).c". The same holds for the array index below.
    AppendExpressionSource(out, *member->Operand(0));
    out += u'.';
    if (member->IsNamespaced()) {
      AppendName(out, member->GetPrefix().View());
      out += u"::";
    }
    AppendName(out, member->GetName().View());
  } else if (const auto* index = dynamic_cast<const Ulvo::CArrayIndexValueExpr*>(&expression)) {
    AppendExpressionSource(out, *index->Operand(0));
    out += u'[';
    AppendExpressionSource(out, *index->Operand(1));
    out += u']';
  } else {
    // Expression kinds not handled above fall back on the engine's own print form.
    out += Ulvo::PrintToText(expression);
  }
}

void AppendRuleSource(CWString& out, const Ulvo::CTopDownRule& rule) {
  AppendName(out, rule.GetName().View());
  if (const Ulvo::CValueExpr* condition = rule.GetCondition()) {
    // These parentheses are written even though a comparison has its own, because a bare name or a
    // call prints none. A comparison thus comes out as "? ((a==b))", and a rule without a
    // condition goes straight from its name to the arrow.
    out += u" ? (";
    AppendExpressionSource(out, *condition);
    out += u')';
  }
  out += u" => ";
  for (int i = 0; i < rule.GetOutputs().GetCount(); ++i) {
    if (i) out += u", ";
    AppendOutput(out, *rule.GetOutputs().Get(i));
  }
  out += u";\n";
}

void PrintNamedRuleSources(const Ulvo::CRuleProgram& program, const char16_t* ruleName, Ulvo::CStream& stream) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    // The loop goes on after a match, since several rules can share a name and differ in their
    // conditions.
    if (rules.Get(i)->GetName() != ruleName) continue;
    CWString text;
    AppendRuleSource(text, *rules.Get(i));
    WriteText(stream, text);
  }
}

void PrintUIWordRuleSources(const Ulvo::CRuleProgram& program, const CWString& ruleRef, Ulvo::CStream& stream) {
  const Ulvo::CTopDownRuleList& rules = program.GetTopDownRules();
  for (int i = 0; i < rules.GetCount(); ++i) {
    const Ulvo::CTopDownRule& rule = *rules.Get(i);
    // The cast gives null both for a rule without a condition and for a condition that is not a
    // binary expression; such rules are skipped.
    const auto* condition = dynamic_cast<const Ulvo::CBinaryValueExpr*>(rule.GetCondition());
    CWString found;
    // The order of the tests matters: the null check has to come before `*condition` is used, and
    // FindRuleRefText has to fill `found` before it is compared. Several rules can pass for one
    // reference, for example one for each word.
    if (rule.GetName() != u"UIWord" || !condition || !FindRuleRefText(found, *condition) || found != ruleRef) continue;
    CWString text;
    AppendRuleSource(text, rule);
    WriteText(stream, text);
  }
}

}  // namespace Customisation
