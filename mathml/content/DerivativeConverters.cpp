// mathml/content/DerivativeConverters.cpp: derivatives: the element forms with bound variables
// and degrees (d/dx f, ∂²/∂x∂y f, f′, D-operators) and the MathML 3 forms written as symbols
// applied to a lambda ("nthdiff", "partialdiffdegree", partialdiff with variable positions).

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/CalculusSupport.h"
#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using CNodeList = std::vector<CMathMLNode*>;

// Inserting each digit at the front turns the low-to-high order of the divisions into reading
// order: 12 gives "2", then "12". The loop body runs once even for 0, which gives "0" and not an
// empty text.
std::u16string DecimalText(size_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

// A null node matches no text, so an absent degree can be passed. The comparison is exact: "01"
// does not count as "1".
bool HasText(const CMathMLNode* node, const char16_t* text) { return node != nullptr && node->GetText().View() == text; }

// A node this conversion took out of the tree and did not place is deleted; one still in a
// tree goes with it.
void DropUnplaced(CMathMLNode* node) {
  // The missing parent is the sole sign that a node was not placed, so the same unplaced node must
  // not be passed twice.
  if (node != nullptr && node->GetParent() == nullptr) delete node;
}

// The fraction d/dx (diff) or ∂/∂x (partialdiff) for the variables, each with an optional
// degree. Takes every node given: places it or drops it.
CMathMLNode* MakeDerivativeFraction(const CNodeList& variables, const CNodeList& degrees, CMathMLNode* totalDegree,
                                    const CTagKeyword* tag) {
  const char16_t* differential = tag == &TagKw::Partialdiff ? u"\u2202" : u"\uED10";
  // One variable without a degree needs no exponents: d/dx. A total degree is then not shown, so
  // it is dropped here.
  if (variables.size() == 1 && degrees[0] == nullptr) {
    DropUnplaced(totalDegree);
    return new CMfracNode({NewMi(differential), new CMrowNode({NewMi(differential), variables[0]})});
  }
  CMathMLNode* exponent = totalDegree;
  if (exponent == nullptr) {
    exponent = NewRow();
    // Without a given total the exponent is the written sum of the degrees, not its value: x of
    // degree 2 and y without a degree give "2+1". The degrees are cloned because the originals may
    // go into the denominator.
    for (CMathMLNode* degree : degrees) {
      if (exponent->GetFirstChild() != nullptr) AppendChild(exponent, NewMo(u"+"));
      AppendChild(exponent, degree != nullptr && !HasText(degree, u"1") ? CloneSubtree(degree) : NewMn(u"1"));
    }
  }
  CMathMLNode* denominator = NewRow();
  for (size_t i = 0; i < variables.size(); ++i) {
    CMathMLNode* degree = degrees[i];
    // A variable of degree 0 is left out of the denominator; it and its degree are deleted by the
    // loop further down.
    if (HasText(degree, u"0")) continue;
    AppendChild(denominator, NewMi(differential));
    if (degree != nullptr && !HasText(degree, u"1")) {
      AppendChild(denominator, new CMsupNode({variables[i], degree}));
    } else {
      AppendChild(denominator, variables[i]);
    }
  }
  // Runs after the denominator is filled, because only then does the parent tell placed nodes from
  // leftovers, such as a degree "1" that is not written.
  for (size_t i = 0; i < variables.size(); ++i) {
    DropUnplaced(variables[i]);
    DropUnplaced(degrees[i]);
  }
  CMathMLNode* numerator = new CMsupNode({NewMi(differential), exponent});
  return new CMfracNode({numerator, denominator});
}

// D or Dⁿ followed by the function in parentheses.
CMathMLNode* MakeDOperator(CMathMLNode* order, CMathMLNode* function) {
  CMathMLNode* fenced = function;
  // The parentheses go around the children of a row in place, so a function that is not a row gets
  // one first.
  if (fenced->GetTag() != &TagKw::Mrow) fenced = new CMrowNode({function});
  FenceChildren(fenced, false, true, u"(", u")");
  CMathMLNode* sign = NewMo(u"\uED16");
  if (order != nullptr) sign = new CMsupNode({sign, order});
  return new CMrowNode({sign, fenced});
}

// The text of an index read as a decimal number from 1 to `count`; 0 when it is none.
size_t ReadIndex(const CMathMLNode* item, size_t count) {
  const std::u16string_view text = item->GetUnwrappedText().View();
  if (text.empty()) return 0;
  size_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + static_cast<size_t>(c - u'0');
    // Stopping once the value exceeds the count rejects the index and also keeps a long run of
    // digits from overflowing.
    if (value > count) return 0;
  }
  return value;
}

// Replaces the variables by those the items select by position (1 = the first), in item order;
// a variable selected again is copied. False for an index out of range.
bool SelectByIndices(CNodeList& variables, const CNodeList& items) {
  CNodeList selected;
  for (const CMathMLNode* item : items) {
    const size_t index = ReadIndex(item, variables.size());
    // The selected originals still stand in the tree here, so only the copies are deleted and the
    // caller can still fall back to the unchanged arguments.
    if (index == 0) {
      for (CMathMLNode* copy : selected) DropUnplaced(copy);
      return false;
    }
    CMathMLNode* variable = variables[index - 1];
    // One node cannot stand twice in the denominator. With variables x, y and items 2, 1, 1 the
    // selection is y, x and a copy of x.
    if (std::find(selected.begin(), selected.end(), variable) != selected.end()) variable = CloneSubtree(variable);
    selected.push_back(variable);
  }
  variables = std::move(selected);
  return true;
}

// The derivative row: the fraction, a thin space, then the body.
CMathMLNode* FinishSymbolDerivative(const SApplyContext& s, CMathMLNode* fraction, CMathMLNode* body) {
  CMathMLNode* row = new CMrowNode({fraction, NewMi(u"\u2009"), body});
  // The fraction and the body have to be out of the apply by now, since this deletes the remains
  // of the lambda and the list, including variables that were not selected.
  DeleteAllButFirstChild(s.apply);
  return HonourParentheses(row, s.parenthesize);
}

}  // namespace

// Reads a converted bind by position: of its five children, child 1 ends with the bound variables
// and child 3 is the body. The nodes stay in the tree, so a caller can still back out, and must
// detach what it keeps before deleting the lambda.
bool GetLambdaVariables(CMathMLNode* node, std::vector<CMathMLNode*>& variables, CMathMLNode*& body) {
  variables.clear();
  body = nullptr;
  const CMathMLNode* link = node != nullptr ? node->GetContentLink() : nullptr;
  if (link == nullptr || link->GetTag() != &TagKw::Bind || node->GetTag() != &TagKw::Mrow) return false;
  if (CountChildren(node) != 5) return false;
  CMathMLNode* header = ChildAt(node, 1);
  CMathMLNode* bound = header->GetLastChild();
  if (bound == nullptr) return false;
  if (bound->GetTag() != &TagKw::Mrow) {
    variables.push_back(bound);
  } else if (CountChildren(bound) == 1) {
    variables.push_back(bound->GetFirstChild());
  } else {
    // Several variables are separated by commas inside fences and so have odd indices: in ( x , y
    // ) they are children 1 and 3, and index 5 ends the loop.
    for (int32_t i = 1; CMathMLNode* variable = ChildAt(bound, i); i += 2) variables.push_back(variable);
  }
  body = ChildAt(node, 3);
  return !variables.empty();
}

// Accepts a list written as an applied symbol and takes the items at the odd positions between
// fences and commas. Success means at least one item; the items remain in the tree.
bool GetListItems(CMathMLNode* node, std::vector<CMathMLNode*>& items) {
  items.clear();
  if (node == nullptr || !HasContentTag(node, TagKw::List, true) || node->GetTag() != &TagKw::Mrow) return false;
  if (CountChildren(node) < 3) return false;
  for (int32_t i = 1; CMathMLNode* item = ChildAt(node, i); i += 2) items.push_back(item);
  return true;
}

// Relies on a deleted node leaving its parent's child list. Without children both ends are null
// and the loop does not start.
void DeleteAllButFirstChild(CMathMLNode* node) {
  while (node->GetFirstChild() != node->GetLastChild()) delete node->GetLastChild();
}

CMathMLNode* ConvertDerivative(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  // Counted after the repair and without the operator, so fillers count as arguments too.
  const int32_t arguments = CountChildren(s.apply) - 1;

  CNodeList children;
  // The children are listed beforehand because the next loop deletes the bvar nodes it visits.
  for (CMathMLNode* child = ChildAt(s.apply, 1); child != nullptr; child = child->GetNext()) children.push_back(child);
  CNodeList variables;
  CNodeList degrees;
  CMathMLNode* totalDegree = nullptr;
  for (size_t i = 0; i < children.size(); ++i) {
    CMathMLNode* child = children[i];
    if (!HasContentTag(child, TagKw::Bvar)) {
      // A degree counts as the total only directly before the last argument; with x, y, degree 3,
      // f the exponent becomes 3.
      if (i + 2 == children.size() && HasContentTag(child, TagKw::Degree)) totalDegree = child;
      continue;
    }
    CMathMLNode* variable = child->GetFirstChild();
    if (variable == nullptr) continue;
    // Read before the variable is detached, while the two are still siblings.
    CMathMLNode* degree = variable->GetNext();
    if (degree != nullptr && !HasContentTag(degree, TagKw::Degree)) degree = nullptr;
    variables.push_back(variable->Detach());
    degrees.push_back(degree != nullptr ? degree->Detach() : nullptr);
    delete child;
  }

  CMathMLNode* row = NewRow();
  if (!variables.empty()) {
    if (totalDegree != nullptr) totalDegree->Detach();
    AppendChild(row, MakeDerivativeFraction(variables, degrees, totalDegree, s.tag));
    AppendChild(row, NewMi(u"\u2009"));
    // The bvars and the total degree are gone from the apply, so everything after the operator is
    // what is being differentiated.
    MoveChildren(s.apply, row, 1, -1);
  } else if (arguments == 2 && HasContentTag(ChildAt(s.apply, 1), TagKw::List)) {
    CMathMLNode* list = ChildAt(s.apply, 1);
    CMathMLNode* items = NewRow();
    // Leaves the fences behind to be deleted with the list: of the five children of ( 1 , 2 ),
    // those at 1 to 3 move.
    MoveChildren(list, items, 1, CountChildren(list) - 1);
    delete list;
    AppendChild(row, new CMsubNode({NewMo(u"\uED16"), items}));
    AppendChild(row, NewMi(u"\u2009"));
    MoveChildren(s.apply, row, 1, -1);
  } else if (s.tag == &TagKw::Diff && arguments == 1) {
    AppendChild(row, new CMsupNode({ChildAt(s.apply, 1), NewMo(u"\u2032")}));
  } else {
    AppendChild(row, NewMi(u"\u2009"));
    MoveChildren(s.apply, row, 1, -1);
  }
  return ReportArgumentError(row, repair, s.Name());
}

CMathMLNode* ConvertOrdinaryDerivative(const SApplyContext& s) {
  const bool nth = s.op->GetText().View() == u"nthdiff";
  // The operator is included: diff has the operator and a function, nthdiff has the order between
  // them.
  const int32_t needed = nth ? 3 : 2;
  if (CheckArgumentCount(s.apply, needed, needed) != kArgumentsFit) return ConvertFunctionApplication(s);
  CMathMLNode* function = s.apply->GetLastChild();
  CMathMLNode* order = nth ? ChildAt(s.apply, 1) : nullptr;

  CNodeList variables;
  CMathMLNode* body = nullptr;
  if (GetLambdaVariables(function, variables, body)) {
    // Nothing has been detached yet, so the general application still finds all its arguments.
    if (variables.size() != 1) return ConvertFunctionApplication(s);
    // The fences are added in place, so the body pointer stays valid for the detaching that
    // follows.
    ParenthesizeIfNeeded(GetOperatorPriority(EOpForm::kPrefix, u"\uED10"), body);
    body->Detach();
    variables[0]->Detach();
    if (order != nullptr) order->Detach();
    CMathMLNode* fraction = MakeDerivativeFraction(variables, {order}, nullptr, &TagKw::Diff);
    return FinishSymbolDerivative(s, fraction, body);
  }
  CMathMLNode* result = nullptr;
  // A plain identifier gives f′; other functions give D(f), and nthdiff gives Dⁿ(f) even for an
  // identifier.
  if (!nth && HasContentTag(function, TagKw::Ci)) {
    result = new CMsupNode({function, NewMo(u"\u2032")});
  } else {
    if (order != nullptr) order->Detach();
    result = MakeDOperator(order, function->Detach());
  }
  return HonourParentheses(result, s.parenthesize);
}

CMathMLNode* ConvertPartialDerivative(const SApplyContext& s) {
  const bool withDegrees = s.op->GetText().View() == u"partialdiffdegree";
  const int32_t needed = withDegrees ? 4 : 3;
  if (CheckArgumentCount(s.apply, needed, needed) != kArgumentsFit) return ConvertFunctionApplication(s);

  CNodeList items;
  CNodeList variables;
  CMathMLNode* body = nullptr;
  if (!GetListItems(ChildAt(s.apply, 1), items) || !GetLambdaVariables(s.apply->GetLastChild(), variables, body)) {
    return ConvertFunctionApplication(s);
  }
  CNodeList degrees;
  CMathMLNode* totalDegree = nullptr;
  if (withDegrees) {
    // Degrees are matched to variables by position, so the two lists must have the same length.
    if (items.size() != variables.size()) return ConvertFunctionApplication(s);
    degrees = items;
    totalDegree = ChildAt(s.apply, 2);
  } else {
    if (!SelectByIndices(variables, items)) return ConvertFunctionApplication(s);
    degrees.assign(variables.size(), nullptr);
    // Each selected position is one differentiation: items 1, 1, 2 over x, y give the total 3 and
    // the denominator ∂x∂x∂y. The number is made after the last early return, so no fallback has
    // to free it.
    totalDegree = NewMn(DecimalText(variables.size()).c_str());
  }
  ParenthesizeIfNeeded(GetOperatorPriority(EOpForm::kPrefix, u"\u2202"), body);
  body->Detach();
  for (CMathMLNode* variable : variables) variable->Detach();
  for (CMathMLNode* degree : degrees) {
    if (degree != nullptr) degree->Detach();
  }
  // The written total still stands under the apply, while the computed one has never had a parent.
  if (totalDegree->GetParent() != nullptr) totalDegree->Detach();
  CMathMLNode* fraction = MakeDerivativeFraction(variables, degrees, totalDegree, &TagKw::Partialdiff);
  return FinishSymbolDerivative(s, fraction, body);
}
