// rules/functions/AttributeFunctions.cpp: the built-in functions over attributes
// (find_attribute, concat_attributes, check_attributes, delete_attributes, copy_attributes)
// and the range tests (is_range_start, is_range_end, is_in_range).

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/internal/BuiltinFunctionObjects.h"
#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {

namespace {

// Implements the built-in functions that read, test, delete and copy node attributes, and those
// that ask about ranges. Most take unevaluated argument expressions in Call, so they can inspect
// an argument's form or delay evaluating it; concat_attributes instead gets ready values in
// Compute, in the order of the kinds below. A failing call appends its reason to error and returns
// false, while the answer of a successful one goes into result. The accessors at the end hand out
// one shared object per function, with a constructor flag telling apart pairs that share a class.
constexpr uint32_t kConcatKinds[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kBoolean};

// Returns false in every case, so that a caller can report the count and fail in one return
// statement.
bool WrongCount(CWString& error) {
  error.AppendListItemFormat(u"wrong number of arguments");
  return false;
}

// The optional names and include arguments after `first` node arguments, evaluated before the
// count is checked against its upper bound.
struct SNameArguments {
  // Tells a missing names argument from one whose text is empty; copy_attributes treats the two
  // differently.
  bool hasNames = false;
  // The names' text: a text constant's own, else `evaluated`'s.
  const char16_t* text = u"";
  // The constant's names, split already (letting them pass); null when evaluated.
  const CAttrNameFilter* split = nullptr;
  // Owns the characters that text points to when the names were computed, so it has to live as
  // long as text is in use.
  CWString evaluated;
  // Stays true when the call has no include argument.
  bool include = true;
};

// Fills out from the arguments at first and first + 1. With first = 1, a call of four arguments
// has its names and include evaluated and then fails, because 4 > 1 + 2. Text may point into the
// constant expression or into out itself, so out must not outlive the arguments.
bool ReadNameArguments(CEvalContext& context, const CValueExprList& arguments, int first, SNameArguments& out,
                       CWString& error) {
  int count = arguments.GetCount();
  if (count > first) {
    out.hasNames = true;
    // Most calls name their attributes in a constant: read where it lies, not copied per call.
    const auto* constant = dynamic_cast<const CConstantValueExpr*>(arguments.Get(first));
    // A constant of another kind takes the evaluating branch, which turns it into a string.
    if (constant && constant->GetKind() == CRuleValue::kString) {
      out.text = constant->GetTextView().data();
      out.split = &constant->GetNameFilter();
    } else {
      out.evaluated = arguments.Get(first)->EvaluateString(context);
      // Taken from the stored string, not from the temporary that EvaluateString returned, which
      // is gone by now.
      out.text = out.evaluated.GetText();
    }
  }
  if (count > first + 1) out.include = arguments.Get(first + 1)->EvaluateBoolean(context);
  if (count > first + 2) return WrongCount(error);
  return true;
}

// Evaluates the argument once. Null means the error text is already appended, so the caller only
// has to return false.
CAttrTreeNode* NodeOrFail(CEvalContext& context, const CValueExpr& argument, CWString& error) {
  CAttrTreeNode* node = argument.EvaluateNode(context);
  if (!node) error.AppendListItemFormat(u"empty node reference");
  return node;
}

}  // namespace

/// find_attribute(node, identifier, default): the identifier's inherited value, else the default.
class CFunction_find_attribute : public CNamedRuleEngineFunction {
 public:
  CFunction_find_attribute() : CNamedRuleEngineFunction(u"find_attribute") {}
  // The three arguments are treated differently: the first is evaluated to a node, the second is
  // never evaluated but used as an identifier to look up, and the third is evaluated only when
  // needed.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() != 3) {
      error.AppendListItemFormat(u"wrong number of arguments for 'find_attribute'");
      return false;
    }
    // Comes before the check of the second argument, so an empty node is reported even if the
    // identifier is invalid too.
    CAttrTreeNode* node = NodeOrFail(context, *arguments.Get(0), error);
    if (!node) return false;
    const auto* identifier = dynamic_cast<const CIdRefValueExpr*>(arguments.Get(1));
    if (!identifier) {
      error.AppendListItemFormat(u"Invalid second argument for 'find_attribute'");
      return false;
    }
    // The default is evaluated only if the lookup finds nothing, so its cost and any errors it
    // raises are avoided when the attribute exists.
    if (!identifier->LookupInherited(context, node, result)) arguments.Get(2)->Evaluate(context, result);
    return true;
  }
};

/// concat_attributes(node, name, recursive): the stored texts of the children's attribute.
class CFunction_concat_attributes : public CSimpleRuleEngineFunction {
 public:
  CFunction_concat_attributes() : CSimpleRuleEngineFunction(u"concat_attributes", 3, kConcatKinds) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    // The node is already a value here, not an expression, so NodeOrFail cannot be used and the
    // test is repeated.
    if (!values[0].GetNode()) {
      error.AppendListItemFormat(u"empty node reference");
      return false;
    }
    CWString text;
    // The third value is a boolean read through its integer form: zero stays with recursive off,
    // anything else turns it on.
    values[0].GetNode()->ConcatChildAttributes(values[1].GetText().GetText(), text, values[2].GetInteger() != 0);
    result.SetString(text);
    return true;
  }
};

/// check_attributes and delete_attributes (node [, names [, include]]). Without names the list
/// is empty: with the default include nothing passes.
class CFunction_check_or_delete_attributes : public CNamedRuleEngineFunction {
 public:
  CFunction_check_or_delete_attributes(const char16_t* name, bool remove) : CNamedRuleEngineFunction(name), m_delete(remove) {}
  // Both functions share the argument handling and differ only in the node method called at the
  // end. The node is resolved first, so an empty one fails before names or include are evaluated.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() < 1) return WrongCount(error);
    CAttrTreeNode* node = NodeOrFail(context, *arguments.Get(0), error);
    if (!node) return false;
    SNameArguments names;
    if (!ReadNameArguments(context, arguments, 1, names, error)) return false;
    // Only the text form of the names is used here, even if a constant has them split already. The
    // boolean is whatever the chosen method returns; false is an answer, not a failed call.
    result.SetBoolean(m_delete ? node->DeleteAttributesNamed(names.text, names.include)
                               : node->CheckAttributes(names.text, names.include));
    return true;
  }

 private:
  // True for the delete_attributes object, false for the check_attributes one; fixed at
  // construction.
  bool m_delete;
};

/// copy_attributes(source, destination [, names [, include]]): without names, every attribute.
class CFunction_copy_attributes : public CNamedRuleEngineFunction {
 public:
  CFunction_copy_attributes() : CNamedRuleEngineFunction(u"copy_attributes") {}
  // Evaluates source, destination, names and include in that order, and stops at the first empty
  // node, before anything is copied.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() < 2) return WrongCount(error);
    CAttrTreeNode* source = NodeOrFail(context, *arguments.Get(0), error);
    if (!source) return false;
    CAttrTreeNode* destination = NodeOrFail(context, *arguments.Get(1), error);
    if (!destination) return false;
    SNameArguments names;
    if (!ReadNameArguments(context, arguments, 2, names, error)) return false;
    bool copied = false;
    if (names.split) {
      // A local filter combines the constant's split names with this call's include value, leaving
      // the constant's own filter as it was for later calls. It must stay alive until the copy
      // below returns.
      const CAttrNameFilter filter = names.split->WithInclude(names.include);
      // With a run in the context the copy goes through the run; otherwise the destination node
      // does it directly. Note that the destination comes first here, though the rule's arguments
      // start with the source.
      copied = context.GetRun() ? context.GetRun()->CopyAttributesAcrossTrees(destination, source, &filter)
                                : destination->CopyAttributes(*source, &filter);
    } else {
      // Null stands for no names argument, which copies every attribute; an empty names text is
      // passed on as an empty string instead. Include is still true in the null case, since it can
      // only follow names.
      const char16_t* filter = names.hasNames ? names.text : nullptr;
      copied = context.GetRun() ? context.GetRun()->CopyAttributesAcrossTrees(destination, source, filter, names.include)
                                : destination->CopyAttributesNamed(*source, filter, names.include);
    }
    result.SetBoolean(copied);
    return true;
  }
};

/// is_range_start and is_range_end (identifier or member).
class CFunction_is_range_start_or_end : public CNamedRuleEngineFunction {
 public:
  CFunction_is_range_start_or_end(const char16_t* name, bool start) : CNamedRuleEngineFunction(name), m_start(start) {}
  // The argument is not evaluated to a value: its expression type decides which node is tested. A
  // bare identifier is tested on the match node, while a member expression finds its node from the
  // context itself.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() != 1) {
      error.AppendListItemFormat(u"wrong number of arguments for '%S'", GetName());
      return false;
    }
    const CValueExpr* argument = arguments.Get(0);
    if (const auto* identifier = dynamic_cast<const CIdRefValueExpr*>(argument)) {
      if (!context.GetMatchNode()) {
        error.AppendListItemFormat(u"No 'match' node for '%S'", GetName());
        return false;
      }
      result.SetBoolean(identifier->IsRangeBoundary(context, context.GetMatchNode(), m_start));
      return true;
    }
    if (const auto* member = dynamic_cast<const CMemberOfValueExpr*>(argument)) {
      result.SetBoolean(member->IsRangeBoundary(context, m_start));
      return true;
    }
    error.AppendListItemFormat(u"Invalid argument for '%S'", GetName());
    return false;
  }

 private:
  // Picks the boundary asked for: true for the start, false for the end.
  bool m_start;
};

/// is_in_range(p::a) or is_in_range(node.p::a).
class CFunction_is_in_range : public CNamedRuleEngineFunction {
 public:
  CFunction_is_in_range() : CNamedRuleEngineFunction(u"is_in_range") {}
  // Checks run from the argument's form, to the presence of a match node, to the namespace, so the
  // first that fails decides the message.
  bool Call(CEvalContext& context, const CValueExprList& arguments, CRuleValue& result, CWString& error) override {
    if (arguments.GetCount() != 1) {
      error.AppendListItemFormat(u"wrong number of arguments for 'is_in_range'");
      return false;
    }
    const CValueExpr* argument = arguments.Get(0);
    const auto* identifier = dynamic_cast<const CIdRefValueExpr*>(argument);
    const auto* member = dynamic_cast<const CMemberOfValueExpr*>(argument);
    // Past this test one of the two pointers is set, which lets the code below use member whenever
    // identifier is null.
    if (!identifier && !member) {
      error.AppendListItemFormat(u"Invalid argument for 'is_in_range'");
      return false;
    }
    // Only a bare identifier needs the match node; a member expression brings its own.
    if (identifier && !context.GetMatchNode()) {
      error.AppendListItemFormat(u"No 'match' node for 'is_in_range'");
      return false;
    }
    // A form such as p::a passes, a plain a does not.
    if (identifier ? !identifier->IsNamespaced() : !member->IsNamespaced()) {
      error.AppendListItemFormat(u"Argument of 'is_in_range' must be a namespaced attribute");
      return false;
    }
    result.SetBoolean(identifier ? identifier->IsInRange(context, context.GetMatchNode()) : member->IsInRange(context));
    return true;
  }
};

// The object is built on the first call and lives until the program ends, so the address kept in
// the built-in table stays valid. The accessors below work the same way.
IRuleEngineFunction& FunctionFindAttribute() {
  static CFunction_find_attribute function;
  return function;
}
IRuleEngineFunction& FunctionConcatAttributes() {
  static CFunction_concat_attributes function;
  return function;
}
IRuleEngineFunction& FunctionCheckAttributes() {
  static CFunction_check_or_delete_attributes function(u"check_attributes", false);
  return function;
}
IRuleEngineFunction& FunctionDeleteAttributes() {
  static CFunction_check_or_delete_attributes function(u"delete_attributes", true);
  return function;
}
IRuleEngineFunction& FunctionCopyAttributes() {
  static CFunction_copy_attributes function;
  return function;
}
IRuleEngineFunction& FunctionIsRangeStart() {
  static CFunction_is_range_start_or_end function(u"is_range_start", true);
  return function;
}
IRuleEngineFunction& FunctionIsRangeEnd() {
  static CFunction_is_range_start_or_end function(u"is_range_end", false);
  return function;
}
IRuleEngineFunction& FunctionIsInRange() {
  static CFunction_is_in_range function;
  return function;
}

}  // namespace Ulvo
