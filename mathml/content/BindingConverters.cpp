// mathml/content/BindingConverters.cpp: the operators that bind variables without limits: the
// quantifiers, the MathML 3 bind of a lambda or quantifier, and the application of a lambda.

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TokenNodes.h"

// Every step takes the apply's current first child, so the apply shrinks from the front and its
// first child is the next one not yet shown.
CMathMLNode* ConvertQuantifier(const SApplyContext& s) {
  // The minimum of 2 counts the operator too. An apply holding only its operator gets one filler,
  // which then serves as the body.
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  CMathMLNode* result = new CMrowNode(CMathMLNode::kFromSource);
  AppendChild(result, s.apply->GetFirstChild());

  CMathMLNode* variables = NewRow();
  while (HasContentTag(s.apply->GetFirstChild(), TagKw::Bvar)) {
    AppendChild(variables, s.apply->GetFirstChild());
    // The variable just appended has left the apply, so this looks at the one after it: x and y
    // give "x , y" with no trailing comma.
    if (HasContentTag(s.apply->GetFirstChild(), TagKw::Bvar)) AppendChild(variables, NewMo(u","));
  }
  AppendChild(result, variables);
  if (HasContentTag(s.apply->GetFirstChild(), TagKw::Condition)) {
    AppendChild(result, NewMo(u"\u2223"));
    AppendChild(result, s.apply->GetFirstChild());
  }
  // With only an operator and a bvar the count fits but no body is left, so the row ends without
  // joining text.
  if (CMathMLNode* body = s.apply->GetLastChild()) {
    const char16_t* joint = s.tag == &TagKw::Exists ? u" for which " : u", then ";
    AppendChild(result, new CMtextNode(joint, CMathMLNode::kFromConversion));
    AppendChild(result, body);
  }
  result = HonourParentheses(result, s.parenthesize);
  MoveChildren(s.apply, result, 0, -1);
  return ReportArgumentError(result, repair, s.Name());
}

CMathMLNode* ConvertBind(const SApplyContext& s) {
  // Operator, one variable and a body are the least that fits; declining here leaves the apply
  // untouched.
  if (CountChildren(s.apply) < 3) return nullptr;
  CMathMLNode* body = s.apply->GetLastChild();
  CMathMLNode* dot = NewMo(u".");
  dot->SetAttributeFromText(&Ulvo::AttrKw::LspaceMo, u"0.2em");
  dot->SetAttributeFromText(&Ulvo::AttrKw::Rspace, u"0.2em");

  const char16_t* sign = u"\u03BB";
  if (s.tag == &TagKw::Exists) sign = u"\u2203";
  if (s.tag == &TagKw::Forall) sign = u"\u2200";
  CMathMLNode* header = new CMrowNode({NewMi(sign), NewMo(u"\u2061")});
  // Exactly three children mean a single variable, shown bare; two or more are gathered as
  // "(x,y)".
  if (CountChildren(s.apply) == 3) {
    AppendChild(header, ChildAt(s.apply, 1));
  } else {
    CMathMLNode* variables = NewRow();
    while (ChildAt(s.apply, 1) != body) AppendChild(variables, ChildAt(s.apply, 1));
    FenceChildren(variables, true, true, u"(", u")");
    AppendChild(header, variables);
  }
  return HonourParentheses(new CMrowNode({header, dot, body}), s.parenthesize);
}

CMathMLNode* ConvertLambdaApplication(const SApplyContext& s) {
  // Must run before the body is read: with the operator alone the last child would be the operator
  // itself, and the loop from index 1 would never meet it.
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 3, -1));
  CMathMLNode* body = s.apply->GetLastChild();
  CMathMLNode* variables = NewRow();
  bool allVariables = true;
  while (ChildAt(s.apply, 1) != body) {
    CMathMLNode* variable = ChildAt(s.apply, 1);
    // A child that is not a bvar is still shown among the variables; it only adds an error at the
    // end.
    if (!HasContentTag(variable, TagKw::Bvar)) allVariables = false;
    AppendChild(variables, variable);
  }
  if (CountChildren(variables) > 1) FenceChildren(variables, true, true, u"(", u")");
  CMathMLNode* result = new CMrowNode({variables, NewMo(u"\u21A6"), body});
  result = ReportArgumentError(result, repair, u"lambda");
  // When the count was already reported, this adds to the same merror instead of nesting a second
  // one.
  if (!allVariables) result = WrapInError(result, CMathMLError::kLambdaChild, nullptr);
  return result;
}
