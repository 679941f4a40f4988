// mathml/content/LimitConverters.cpp: integrals, sums and products with their limits and bound
// variable, and limits, in the element forms and the MathML 3 forms written as symbols.

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/CalculusSupport.h"
#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"

#include <string_view>
#include <vector>

namespace {

// The parts found among an operator's arguments, null where absent. The struct does not own them:
// some still stand under the apply and others are already detached, so the converter has to place
// them.
struct SLimits {
  // May also be a condition or a domain of application, which are shown below the operator in the
  // same way.
  CMathMLNode* lower = nullptr;
  CMathMLNode* upper = nullptr;
  CMathMLNode* variable = nullptr;
  /// Only from the symbol form's lambda.
  CMathMLNode* body = nullptr;
};

// An interval ( a , b ) gives its ends: the fences and the comma go, the row keeps b.
void TakeIntervalApart(CMathMLNode* interval, SLimits& limits) {
  delete interval->GetFirstChild();
  delete interval->GetLastChild();
  // The comma is at index 1 only because the opening fence was deleted first: ( a , b ) has become
  // a , b.
  delete ChildAt(interval, 1);
  limits.lower = interval->GetFirstChild()->Detach();
  // The row itself stays under the apply and now holds just b, so a pointer to it taken before the
  // scan remains valid.
  limits.upper = interval;
}

// Sorts the arguments by the tag of their content links. When a qualifier occurs twice, the later
// one wins; an argument that matches no case is left in place, where the converter may take it as
// the body.
SLimits ScanLimits(CMathMLNode* apply) {
  SLimits limits;
  for (CMathMLNode* child = ChildAt(apply, 1); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    const CTagKeyword* tag = GetContentTag(child);
    if (tag == &TagKw::Lowlimit || tag == &TagKw::Condition || tag == &TagKw::Domainofapplication) {
      limits.lower = child;
    } else if (tag == &TagKw::Uplimit) {
      limits.upper = child;
    } else if (tag == &TagKw::Bvar) {
      limits.variable = child;
    } else if (tag == &TagKw::Interval && CountChildren(child) == 5) {
      // The count of 5 guarantees the two fences, the two ends and the comma that the taking apart
      // expects.
      TakeIntervalApart(child, limits);
    }
    child = next;
  }
  return limits;
}

// Judges by the content the domain was made from: an apply whose first child is one of three
// interval symbols. The domain must not be null.
bool IsIntervalSymbol(const CMathMLNode* domain) {
  const CMathMLNode* link = domain->GetContentLink();
  if (link == nullptr || link->GetEffectiveTag(true) != &TagKw::Apply || link->GetFirstChild() == nullptr) return false;
  const std::u16string_view name = link->GetFirstChild()->GetText().View();
  return name == u"integer_interval" || name == u"interval" || name == u"oriented_interval";
}

// A converted bind of a lambda in one bound variable.
bool IsLambdaOfBoundVariable(const CMathMLNode* function) {
  const CMathMLNode* link = function->GetContentLink();
  if (link == nullptr || link->GetTag() != &TagKw::Bind) return false;
  const CMathMLNode* op = link->GetFirstChild();
  const CMathMLNode* variable = op != nullptr ? op->GetNext() : nullptr;
  return variable != nullptr && op->GetEffectiveTag(true) == &TagKw::Lambda &&
         variable->GetEffectiveTag(true) == &TagKw::Bvar && CountChildren(function) == 5;
}

// Reads the symbol form by position: operator, optional domain, function. Ends, variable and body
// are detached before their containers are deleted; a function that is no suitable lambda stays
// under the apply for the caller.
SLimits ScanCsymbolLimits(CMathMLNode* apply) {
  SLimits limits;
  const int32_t children = CountChildren(apply);
  CMathMLNode* function = ChildAt(apply, children == 3 ? 2 : 1);
  if (children == 3) {
    CMathMLNode* domain = ChildAt(apply, 1);
    if (IsIntervalSymbol(domain) && CountChildren(domain) == 5) {
      limits.lower = ChildAt(domain, 1)->Detach();
      // Index 2 is right because the lower end has just left: ( a , b ) is now ( , b ).
      limits.upper = ChildAt(domain, 2)->Detach();
      delete domain;
    } else if (domain->GetContentLink() != nullptr) {
      limits.lower = domain;
    }
  }
  if (function != nullptr && IsLambdaOfBoundVariable(function)) {
    limits.variable = ChildAt(function, 1)->GetLastChild()->Detach();
    limits.body = ChildAt(function, 3)->Detach();
    // The body is treated as a factor behind the operator, so a sum such as a + b gets
    // parentheses, in place and without changing the pointer.
    ParenthesizeIfNeeded(GetOperatorPriority(EOpForm::kInfix, u"\u2062"), limits.body);
    delete function;
  }
  return limits;
}

// Compares nodes by identity. Pass a node that is not null, because a null one would equal any
// absent limit.
bool IsPart(const CMathMLNode* node, const SLimits& limits) {
  return node == limits.lower || node == limits.upper || node == limits.variable;
}

}  // namespace

CMathMLNode* ConvertBigOperator(const SApplyContext& s) {
  const bool symbolForm = IsCsymbolOperator(s.apply);
  const EArgumentRepair repair =
      MapOperatorRepair(symbolForm ? CheckArgumentCount(s.apply, 2, 3) : CheckArgumentCount(s.apply, 2, -1));
  CMathMLNode* op = s.apply->GetFirstChild();
  // The body is the last argument unless that is one of the limits or the variable.
  CMathMLNode* last = s.apply->GetLastChild();
  SLimits limits = symbolForm ? ScanCsymbolLimits(s.apply) : ScanLimits(s.apply);
  CMathMLNode* body = limits.body;
  if (body == nullptr && !symbolForm && last != op && !IsPart(last, limits)) body = last;
  if (body == nullptr && symbolForm) {
    // The scan may have detached or deleted arguments, so the last child is looked up again
    // instead of using the one noted before it.
    CMathMLNode* candidate = s.apply->GetLastChild();
    if (candidate != op && !IsPart(candidate, limits)) body = candidate;
  }

  CMathMLNode* row = NewRow();
  const bool lowerIsCondition = HasContentTag(limits.lower, TagKw::Condition);
  if (limits.lower == nullptr && limits.upper == nullptr) {
    AppendChild(row, op);
  } else {
    // The script node takes a base, an under and an over part, so an absent limit is filled with
    // an empty row.
    CMathMLNode* lower = limits.lower != nullptr ? limits.lower : NewRow();
    CMathMLNode* upper = limits.upper != nullptr ? limits.upper : NewRow();
    bool variableShown = false;
    // Sums and products show the variable in the lower limit, as in i = 1. An integral shows it
    // after the body instead, and a condition stands below the operator without such a prefix.
    if (s.tag != &TagKw::Int && limits.variable != nullptr && !lowerIsCondition) {
      lower = new CMrowNode({limits.variable, NewMo(u"="), lower});
      variableShown = true;
    }
    AppendChild(row, new CMunderoverNode({op, lower, upper}));
    if (limits.variable != nullptr && !variableShown) AppendHidden(limits.variable, row);
  }
  if (body != nullptr) AppendChild(row, body);

  bool missingVariable = false;
  if (s.tag == &TagKw::Int && !HasContentTag(limits.lower, TagKw::Domainofapplication)) {
    CMathMLNode* variable = limits.variable;
    const bool hasLimit = limits.lower != nullptr || limits.upper != nullptr;
    if (variable == nullptr && !symbolForm && hasLimit) {
      variable = NewMi(u"\uFFFD", CMathMLNode::kFromRepair);
      missingVariable = true;
    }
    if (variable != nullptr) {
      AppendChild(row, NewMi(u"\uEF08"));
      AppendChild(row, NewMo(u"\uED10"));
      // Out of its placeholder, which stays behind empty.
      AppendChild(row, variable);
    }
  }
  // Comes after the body was placed, so an merror that serves as the body is no longer a child of
  // the apply and keeps its position.
  MoveErrorChildren(s.apply, row);
  CMathMLNode* result = row;
  if (missingVariable) result = WrapInError(row, CMathMLError::kIntegralWithoutBoundVariable, nullptr);
  return ReportArgumentError(result, repair, s.Name());
}

CMathMLNode* ConvertLimit(const SApplyContext& s) {
  // The symbol form has exactly four children: the operator, the limit point, the direction and
  // the lambda.
  const EArgumentRepair repair = s.csymbol ? CheckArgumentCount(s.apply, 4, 4) : CheckArgumentCount(s.apply, 2, -1);
  CMathMLNode* variable = nullptr;
  CMathMLNode* limit = nullptr;
  CMathMLNode* body = nullptr;
  const char16_t* direction = u"\u2192";
  if (s.csymbol) {
    std::vector<CMathMLNode*> variables;
    // Checked before anything is moved, so the general application gets the arguments in their
    // places.
    if (!GetLambdaVariables(s.apply->GetLastChild(), variables, body) || variables.size() != 1) {
      return ConvertFunctionApplication(s);
    }
    variable = variables[0];
    limit = ChildAt(s.apply, 1);
    const std::u16string_view side = ChildAt(s.apply, 2)->GetText().View();
    // Coming from above the values fall, hence the arrow pointing down, and from below they rise;
    // other directions keep the plain arrow.
    if (side == u"above") direction = u"\u2198";
    if (side == u"below") direction = u"\u2197";
  } else {
    for (CMathMLNode* child = ChildAt(s.apply, 1); child != nullptr; child = child->GetNext()) {
      const CTagKeyword* tag = GetContentTag(child);
      if (tag == &TagKw::Bvar) variable = child;
      if (tag == &TagKw::Lowlimit || tag == &TagKw::Condition) limit = child;
    }
    CMathMLNode* last = s.apply->GetLastChild();
    if (last != variable && last != limit && last != s.apply->GetFirstChild()) body = last;
  }

  // Without both qualifiers no "x → a" can be formed, so all children, the operator included, are
  // kept in order inside an error.
  if (limit == nullptr || variable == nullptr) {
    CMathMLNode* row = NewRow();
    MoveChildren(s.apply, row, 0, -1);
    return ReportArgumentError(WrapInError(row, CMathMLError::kLimitQualifiers, nullptr), repair, u"limit");
  }
  CMathMLNode* under = nullptr;
  // The condition takes the whole place below the operator, so the bvar is not placed and has to
  // be deleted.
  if (!s.csymbol && HasContentTag(limit, TagKw::Condition)) {
    under = new CMrowNode({limit});
    delete variable;
  } else {
    under = new CMrowNode({variable, NewMo(direction), limit});
  }
  CMathMLNode* op = s.apply->GetFirstChild();
  CMathMLNode* result = new CMrowNode({new CMunderNode({op, under}), body});
  return ReportArgumentError(result, repair, u"limit");
}
