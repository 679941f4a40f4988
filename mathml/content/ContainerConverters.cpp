// mathml/content/ContainerConverters.cpp: intervals, lists and sets (with bound variables and a
// condition), vectors, matrices and their rows, and lambda expressions, each in its element form
// and, but lambda, in its form as an apply of a csymbol.

#include "mathml/content/ElementConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/TableNodes.h"
#include "mathml/values/EnumAttrVal.h"

#include <string_view>

namespace {

// The first child that is an argument: in the symbol form the operator comes first.
int32_t FirstArgument(bool symbolForm) { return symbolForm ? 1 : 0; }

// The closure the operator's name of a symbol-form interval gives.
uint32_t ClosureOfSymbol(const CMathMLNode* apply) {
  // The name is read from the operator's content link. A missing operator or link leaves it empty,
  // which matches none of the names below and so gives an open interval.
  const CMathMLNode* op = apply->GetFirstChild();
  const CMathMLNode* link = op != nullptr ? op->GetContentLink() : nullptr;
  const std::u16string_view name = link != nullptr ? link->GetText().View() : std::u16string_view();
  if (name == u"interval" || name == u"interval_cc" || name == u"integer_interval") return Ulvo::CClosure::kClosed;
  if (name == u"interval_oc") return Ulvo::CClosure::kOpenClosed;
  if (name == u"interval_co") return Ulvo::CClosure::kClosedOpen;
  return Ulvo::CClosure::kOpen;
}

uint32_t ClosureOfElement(const CMathMLNode* node) {
  const Ulvo::TEnumAttrVal<Ulvo::CClosure>* closure = nullptr;
  // The pointer starts null and is tested afterwards, so an element without a usable closure
  // attribute counts as closed, unlike a symbol with an unlisted name.
  node->LookupAttributeAs(&Ulvo::AttrKw::Closure, closure);
  return closure != nullptr && closure->IsSet() ? closure->GetValue() : Ulvo::CClosure::kClosed;
}

}  // namespace

CMathMLNode* ConvertInterval(CMathMLNode* node, bool symbolForm) {
  // The symbol form counts one more because the operator is a child as well. Of three children a,
  // b, c in the element form, b and c are gathered into one row that becomes the right end.
  const EArgumentRepair repair = symbolForm ? CheckArgumentCount(node, 3, 3) : CheckArgumentCount(node, 2, 2);
  const uint32_t closure = symbolForm ? ClosureOfSymbol(node) : ClosureOfElement(node);
  // Round marks on both sides stand for the open interval; each branch changes only the sides that
  // are closed, so closed-open gives "[a,b)".
  const char16_t* open = u"(";
  const char16_t* close = u")";
  if (closure == Ulvo::CClosure::kClosed) {
    open = u"[";
    close = u"]";
  } else if (closure == Ulvo::CClosure::kClosedOpen) {
    open = u"[";
  } else if (closure == Ulvo::CClosure::kOpenClosed) {
    close = u"]";
  }
  CMathMLNode* row = NewRow();
  MoveChildren(node, row, FirstArgument(symbolForm), -1);
  FenceChildren(row, true, true, open, close);
  return ReportArgumentError(row, repair, node->GetTagName());
}

// Chooses between three shapes: condition next to last, condition last, or plain items. Only the
// plain items get their commas from FenceChildren, since it would also put commas around the bar.
CMathMLNode* ConvertListOrSet(CMathMLNode* node, const CTagKeyword* tag, bool symbolForm) {
  const bool isSet = tag == &TagKw::Set;
  const int32_t first = FirstArgument(symbolForm);
  // The operator of the symbol form is left out, so 0 means an empty list or set in both forms.
  // The branches rely on that: the last child is then null or the operator itself.
  const int32_t arguments = CountChildren(node) - first;
  bool separators = true;
  bool withoutVariable = false;
  CMathMLNode* row = NewRow();
  CMathMLNode* last = node->GetLastChild();
  if (!symbolForm && arguments >= 2 && HasContentTag(last->GetPrevious(), TagKw::Condition)) {
    // The expression last: { expression | condition }; the bound variables are not shown.
    CMathMLNode* condition = last->GetPrevious();
    // The expression and the condition must leave the node first, because the loop after them
    // deletes everything still in it.
    AppendChild(row, last);
    AppendChild(row, NewMo(u"\u2223"));
    AppendChild(row, condition);
    while (CMathMLNode* variable = node->GetFirstChild()) delete variable;
    separators = false;
  } else if (arguments > 0 && HasContentTag(last, TagKw::Condition)) {
    // A condition standing alone gets an empty operator in front, so the bar has something on its
    // left, and the finished row is wrapped in an error. Inserting at the first argument keeps a
    // symbol's operator at index 0.
    if (arguments < 2) {
      node->InsertBefore(NewMo(u"", CMathMLNode::kFromRepair), ChildAt(node, first));
      withoutVariable = true;
    }
    AppendChild(row, ChildAt(node, first));
    // Each pass takes the child at the same index, since the ones before it have moved out.
    // Children x, y and a condition c give "{x,y∣c}" for a set.
    while (ChildAt(node, first) != last) {
      AppendChild(row, NewMo(u","));
      AppendChild(row, ChildAt(node, first));
    }
    AppendChild(row, NewMo(u"\u2223"));
    AppendChild(row, last);
    separators = false;
  } else if (arguments > 0) {
    MoveChildren(node, row, first, -1);
  }
  FenceChildren(row, separators, true, isSet ? u"{" : u"[", isSet ? u"}" : u"]");
  if (withoutVariable) return WrapInError(row, CMathMLError::kConditionWithoutBoundVariable, nullptr);
  return row;
}

// The operator of the symbol form stays behind in the node; items 1, 2, 3 give "(1,2,3)" and an
// empty vector "()".
CMathMLNode* ConvertVector(CMathMLNode* node, bool symbolForm) {
  CMathMLNode* row = NewRow();
  MoveChildren(node, row, FirstArgument(symbolForm), -1);
  FenceChildren(row, true, true, u"(", u")");
  return row;
}

CMathMLNode* ConvertMatrixRow(CMathMLNode* node, bool symbolForm) {
  auto* row = new CMtrNode(CMathMLNode::kFromConversion);
  for (CMathMLNode* cell = ChildAt(node, FirstArgument(symbolForm)); cell != nullptr;) {
    // Read before the cell moves into its mtd, where its next sibling is no longer the next cell
    // of the row.
    CMathMLNode* next = cell->GetNext();
    AppendChild(row, new CMtdNode({cell}));
    cell = next;
  }
  // A row without cells still gets one, holding an empty number.
  if (row->GetFirstChild() == nullptr) {
    auto* filler = new CMtdNode(CMathMLNode::kInferred);
    AppendChild(filler, NewMn(u"", CMathMLNode::kInferred));
    AppendChild(row, filler);
  }
  return row;
}

CMathMLNode* ConvertMatrix(CMathMLNode* node, bool symbolForm) {
  bool strayChild = false;
  int32_t rows = 0;
  for (CMathMLNode* child = ChildAt(node, FirstArgument(symbolForm)); child != nullptr;) {
    CMathMLNode* next = child->GetNext();
    ++rows;
    // In the symbol form a row is itself an apply, so the tag is looked for on the first child of
    // its content, the operator.
    if (!HasContentTag(child, TagKw::Matrixrow, symbolForm)) {
      auto* row = new CMtrNode(CMathMLNode::kFromRepair);
      auto* cell = new CMtdNode(CMathMLNode::kFromRepair);
      // The new row takes the child's place before the child goes into the cell; the other way
      // round the child's position among the rows would be lost.
      node->ReplaceChild(child, row);
      AppendChild(cell, child);
      AppendChild(row, cell);
      strayChild = true;
    }
    child = next;
  }
  CMathMLNode* result = NewRow();
  // Without rows no table is made, and the result is just the pair of parentheses.
  if (rows > 0) {
    auto* table = new CMtableNode(CMathMLNode::kFromConversion);
    MoveChildren(node, table, FirstArgument(symbolForm), -1);
    AppendChild(result, table);
  }
  // Up to three rows get round marks, four or more square ones. Stray children were counted as
  // rows too.
  if (rows <= 3) {
    FenceChildren(result, false, true, u"(", u")");
  } else {
    FenceChildren(result, false, true, u"[", u"]");
  }
  // Reported once, however many children had to be wrapped.
  if (strayChild) return WrapInError(result, CMathMLError::kMatrixChild, nullptr);
  return result;
}

CMathMLNode* ConvertLambda(CMathMLNode* node) {
  // Guarantees a last child to act as the body. If the element has one child, the filler appended
  // after it becomes the body and the child is handled as a variable.
  const EArgumentRepair repair = CheckArgumentCount(node, 2, -1);
  bool allVariables = true;
  CMathMLNode* body = node->GetLastChild();
  CMathMLNode* variables = NewRow();
  // Variables leave from the front one at a time, so the loop stops when only the body is left.
  while (node->GetFirstChild() != body) {
    CMathMLNode* variable = node->GetFirstChild();
    if (!HasContentTag(variable, TagKw::Bvar)) allVariables = false;
    AppendChild(variables, variable);
  }
  if (CountChildren(variables) >= 2) FenceChildren(variables, true, true, u"(", u")");
  CMathMLNode* result = new CMrowNode({variables, NewMo(u"\u21A6"), body});
  result = ReportArgumentError(result, repair, u"lambda");
  if (!allVariables) result = WrapInError(result, CMathMLError::kLambdaChild, nullptr);
  return result;
}
