// rules/functions/NodeFunctions.cpp: the built-in functions error and exists, the node
// questions name, count, parent, root and index, and min and max.

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/internal/BuiltinFunctionObjects.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

namespace Ulvo {

namespace {

// Implements error and exists, the questions about a single node, and min and max. The first two
// work on unevaluated expressions in Call, since one must control what gets evaluated and the
// other must not evaluate at all; the rest declare their argument kinds in the arrays here and
// compute from ready values. Node functions first pass their value through NodeArgument, which
// turns an empty reference into an error, and those that need a parent share FailNoParent. The
// accessors at the end return one shared object for each function.
constexpr uint32_t kOneNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kTwoNumbers[] = {CRuleValue::kNumber, CRuleValue::kNumber};

// The node of a converted node argument; a reference to no node fails the call.
CAttrTreeNode* NodeArgument(const CRuleValue& value, CWString& error) {
  // Null is still returned after the message, so each caller has to test for it and return false.
  if (!value.GetNode()) error.AppendListItemFormat(u"empty node reference");
  return value.GetNode();
}

// Appends the reason and then a description of the node it concerns. The constant false lets
// parent and index fail in a single return statement.
bool FailNoParent(CAttrTreeNode* node, CWString& error) {
  error.AppendListItemFormat(u"node has no parent");
  FormatNodeDescription(error, u"on", node);
  return false;
}

}  // namespace

/// error(message [, quiet]): reports the message through the run and lets the run go on.
class CFunction_error : public CNamedRuleEngineFunction {
 public:
  CFunction_error() : CNamedRuleEngineFunction(u"error") {}
  // The result parameter is unnamed because the function yields no value and leaves it untouched.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue&, CWString& error) override {
    int count = arguments.GetCount();
    CWString message;
    // Evaluated before the count is checked, so a call with three arguments still evaluates its
    // message and then fails.
    if (count >= 1) message = arguments.Get(0)->EvaluateString(context);
    if (count < 1 || count > 2) {
      error.AppendListItemFormat(u"wrong number of arguments");
      return false;
    }
    // A true quiet argument makes the call succeed without reporting; the message has been
    // evaluated by then all the same.
    if (count == 2 && arguments.Get(1)->EvaluateBoolean(context)) return true;
    // The message goes to the context, not into error, and the call returns true: error is kept
    // for calls that are themselves wrong.
    context.ReportRunError(message);
    return true;
  }
};

/// exists(expression): whether the expression names something, without evaluating it.
class CFunction_exists : public CNamedRuleEngineFunction {
 public:
  CFunction_exists() : CNamedRuleEngineFunction(u"exists") {}
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() != 1) {
      error.AppendListItemFormat(u"wrong number of arguments");
      return false;
    }
    // A negative answer is a normal false result; the call fails only on a wrong argument count.
    result.SetBoolean(arguments.Get(0)->Exists(context));
    return true;
  }
};

// Offers the name in two ways: Compute stores it in a result value, ComputeLending hands out a
// view without building that value. Both fail alike on an empty node reference, so a change to one
// belongs in the other too.
class CFunction_name : public CSimpleRuleEngineFunction {
 public:
  CFunction_name() : CSimpleRuleEngineFunction(u"name", 1, kOneNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    result.SetString(node->GetName());
    return true;
  }
  // The result value is left unset. The view borrows the characters of the node's name, so it must
  // be used before that name changes or goes away.
  bool ComputeLending(int, CRuleValue* values, CRuleValue&, std::u16string_view& lent, bool& lending,
                      CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    // The name up to its first zero character, as the string value would hold it.
    lent = std::u16string_view(node->GetName().GetText());
    // Set only on success, to tell the caller that the answer is in lent and not in the result
    // value.
    lending = true;
    return true;
  }
};

// Fails only on an empty node reference; a count of zero is an ordinary result.
class CFunction_count : public CSimpleRuleEngineFunction {
 public:
  CFunction_count() : CSimpleRuleEngineFunction(u"count", 1, kOneNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    result.SetNumber(node->GetChildCount());
    return true;
  }
};

// A node without a parent fails the call rather than giving an empty node reference, so a
// successful result always holds a node.
class CFunction_parent : public CSimpleRuleEngineFunction {
 public:
  CFunction_parent() : CSimpleRuleEngineFunction(u"parent", 1, kOneNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    if (!node->GetParent()) return FailNoParent(node, error);
    result.SetNode(node->GetParent());
    return true;
  }
};

// Needs no parent test, unlike parent and index, so an empty reference is its only error.
class CFunction_root : public CSimpleRuleEngineFunction {
 public:
  CFunction_root() : CSimpleRuleEngineFunction(u"root", 1, kOneNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    result.SetNode(node->GetRoot());
    return true;
  }
};

// The index is a place among the parent's children, so a node without a parent has none and the
// call fails instead of giving a number.
class CFunction_index : public CSimpleRuleEngineFunction {
 public:
  CFunction_index() : CSimpleRuleEngineFunction(u"index", 1, kOneNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = NodeArgument(values[0], error);
    if (!node) return false;
    if (!node->GetParent()) return FailNoParent(node, error);
    result.SetNumber(node->GetIndex());
    return true;
  }
};

/// min and max: the first argument wins a tie.
class CFunction_min_max : public CSimpleRuleEngineFunction {
 public:
  CFunction_min_max(const char16_t* name, bool smaller) : CSimpleRuleEngineFunction(name, 2, kTwoNumbers), m_smaller(smaller) {}
  // Has no failing path of its own, hence the unnamed error parameter. Both numbers are compared
  // as 32-bit signed integers.
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    int32_t a = values[0].GetInteger();
    int32_t b = values[1].GetInteger();
    // For 3 and 5, min tests 5 < 3 and keeps 3, while max tests 5 > 3 and takes 5. The strict
    // comparisons keep a when both are equal.
    result.SetNumber(m_smaller ? (b < a ? b : a) : (b > a ? b : a));
    return true;
  }

 private:
  // True for min, false for max; set once when the shared object is built.
  bool m_smaller;
};

// Built on first use and kept until the program ends, so the reference can be stored; the
// accessors below follow the same pattern.
IRuleEngineFunction& FunctionError() {
  static CFunction_error function;
  return function;
}
IRuleEngineFunction& FunctionExists() {
  static CFunction_exists function;
  return function;
}
IRuleEngineFunction& FunctionName() {
  static CFunction_name function;
  return function;
}
IRuleEngineFunction& FunctionCount() {
  static CFunction_count function;
  return function;
}
IRuleEngineFunction& FunctionParent() {
  static CFunction_parent function;
  return function;
}
IRuleEngineFunction& FunctionRoot() {
  static CFunction_root function;
  return function;
}
IRuleEngineFunction& FunctionIndex() {
  static CFunction_index function;
  return function;
}
IRuleEngineFunction& FunctionMin() {
  static CFunction_min_max function(u"min", true);
  return function;
}
IRuleEngineFunction& FunctionMax() {
  static CFunction_min_max function(u"max", false);
  return function;
}

}  // namespace Ulvo
