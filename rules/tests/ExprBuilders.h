// rules/tests/ExprBuilders.h: test helpers that build syntax trees by hand (no parser), and a
// fixture with a program, a run and a small input tree.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/program/RuleProgram.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tests/RuleTestSupport.h"
#include "rules/tree/RuleEngineTree.h"

namespace Ulvo::Test {

inline CValueExpr* Num(int32_t n) {
  CRuleValue v;
  v.SetNumber(n);
  return new CConstantValueExpr(v);
}
inline CValueExpr* Str(const char16_t* text) {
  CRuleValue v;
  v.SetString(text);
  return new CConstantValueExpr(v);
}
inline CValueExpr* Bool(bool b) {
  CRuleValue v;
  v.SetBoolean(b);
  return new CConstantValueExpr(v);
}
inline CValueExpr* Id(const char16_t* name) { return new CIdRefValueExpr(CIdRefValueExpr::kPlain, name); }
inline CValueExpr* Global(const char16_t* name) { return new CIdRefValueExpr(CIdRefValueExpr::kGlobal, name); }
inline CValueExpr* Ns(const char16_t* prefix, const char16_t* uri, const char16_t* name) {
  return new CIdRefValueExpr(prefix, uri, name);
}
inline CValueExpr* Un(int op, CValueExpr* operand) { return new CUnaryValueExpr(op, operand); }
inline CValueExpr* Bin(int op, CValueExpr* left, CValueExpr* right) { return new CBinaryValueExpr(op, left, right); }
inline CValueExpr* Member(CValueExpr* object, const char16_t* name) { return new CMemberOfValueExpr(object, name); }
inline CValueExpr* Index(CValueExpr* object, CValueExpr* index) { return new CArrayIndexValueExpr(object, index); }
inline CValueExpr* Call(const CRuleProgram& program, const char16_t* name, std::initializer_list<CValueExpr*> arguments) {
  auto* call = new CFuncCallValueExpr(program.FindFunction(name));
  EXPECT_NE(call->GetFunction(), nullptr) << U8(name);
  for (CValueExpr* argument : arguments) call->AddArgument(argument);
  return call;
}

inline std::string Printed(const CValueExpr& expression) { return U8(PrintToText(expression)); }

/// The items joined as the rule engine joins them (", ", wrapped before column 80).
inline std::string List(std::initializer_list<std::string> items) {
  CWString text;
  for (const std::string& item : items) text.AppendListItemFormat(u"%S", W(item).GetText());
  return U8(text);
}

/// The attribute's value printed in the annotated form, or "(absent)".
inline std::string ValueOfAttribute(const CAttrTreeNode& node, const char16_t* name) {
  CRuleValue value;
  if (!node.GetAttributeValue(name, value)) return "(absent)";
  CWString text;
  value.Print(text, CRuleValue::kAnnotated);
  return U8(text);
}

/// A program (with globals), a run over an input tree r(a, b, c) and an output tree, and a log.
class RuleFixture : public ::testing::Test {
 protected:
  RuleFixture() {
    program.ResetGlobals();
    input.SetRoot(new CAttrTreeNode(u"r"), true);
    for (const char16_t* name : {u"a", u"b", u"c"}) Top()->InsertChild(new CAttrTreeNode(name));
    output.SetRoot(new CAttrTreeNode(u"out"), true);
  }
  CAttrTreeNode* Top() const { return input.GetTopNode(); }
  /// Puts the input tree under a "#Root" and adds an extension node of namespace `uri`
  /// (with "_range" when `range` is not negative); returns it.
  CAttrTreeNode* AddExtensionNode(const char16_t* uri, int32_t range) {
    if (input.GetRoot()->GetName() != u"#Root") {
      CAttrTreeNode* top = input.GetRoot();
      input.SetRoot(top, false);
      auto* root = new CAttrTreeNode(u"#Root");
      root->InsertChild(top);
      input.SetRoot(root, true);
    }
    auto* extension = new CAttrTreeNode(u"#ExtensionData");
    extension->SetStringAttribute(u"_ns", uri);
    if (range >= 0) extension->SetNumberAttribute(u"_range", range);
    input.GetRoot()->InsertChild(extension);
    return extension;
  }
  CAttrTreeNode* Child(int i) const { return Top()->GetChild(i); }

  /// The printed result (annotated), or the error text, of evaluating `expression` (owned).
  std::string Eval(CValueExpr* expression, CEvalContext& context) {
    std::unique_ptr<CValueExpr> owned(expression);
    CRuleValue result;
    std::string error = ErrorOf([&] { owned->Evaluate(context, result); });
    if (error != "(no error)") return error;
    CWString text;
    result.Print(text, CRuleValue::kAnnotated);
    return U8(text);
  }

  CTestLog log;
  CRuleProgram program;
  CRuleEngineTree input;
  CRuleEngineTree output;
  CRuleRunContext run{&program, false, &input, &output, &log.Stream()};
};

}  // namespace Ulvo::Test
