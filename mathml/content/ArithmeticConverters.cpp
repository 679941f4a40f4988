// mathml/content/ArithmeticConverters.cpp: operators with a layout of their own: fractions,
// powers, factorials, roots, logarithms, transposes, exponentials, inverses, operators between
// fences, quotients, conjugates, selectors and moments.

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/EmptyNodes.h"
#include "mathml/tree/EnclosingNodes.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/tree/ScriptNodes.h"

namespace {

// Index 0 is the operator, so the first argument is 1. Indexes hold only while the apply still has
// its children, as a new node takes over those it is given.
CMathMLNode* Argument(const SApplyContext& s, int32_t index) { return ChildAt(s.apply, index); }

// Checks for exactly `count` children (operator included) and reports with the operator's name.
EArgumentRepair CheckExactly(const SApplyContext& s, int32_t count) {
  // Call this before any child is moved, since it counts what is in the apply.
  return MapOperatorRepair(CheckArgumentCount(s.apply, count, count));
}

}  // namespace

CMathMLNode* ConvertDivide(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 3);
  // Both arguments are looked up before the constructor runs, so taking the first cannot shift the
  // index of the second.
  CMathMLNode* fraction = new CMfracNode({Argument(s, 1), Argument(s, 2)});
  return ReportArgumentError(HonourParentheses(fraction, s.parenthesize), repair, s.Name());
}

// Adds no parentheses to the base: a nested apply was converted earlier and got its own from
// ConvertApply.
CMathMLNode* ConvertPower(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 3);
  return ReportArgumentError(new CMsupNode({Argument(s, 1), Argument(s, 2)}), repair, s.Name());
}

CMathMLNode* ConvertFactorial(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  return ReportArgumentError(new CMrowNode({Argument(s, 1), NewMo(u"!")}), repair, s.Name());
}

// The index comes from a degree element or, in the symbol form, from the last argument. The symbol
// form with x and 2 gives a square root, with x and 3 a root with index 3; the element form
// without a degree is a square root of its only argument.
CMathMLNode* ConvertRoot(const SApplyContext& s) {
  CMathMLNode* degree = FindDegreeOrLogbase(s.apply);
  const bool withIndex = degree != nullptr || s.csymbol;
  const EArgumentRepair repair = CheckExactly(s, withIndex ? 3 : 2);
  // Only the symbol form says "square root" by an index of 2; a degree element always shows.
  const bool square = !withIndex || (s.csymbol && CountChildren(s.apply) == 3 &&
                                     IsNumberWithText(s.apply->GetLastChild(), u"2"));
  CMathMLNode* radicand = Argument(s, 1);
  // A degree may stand before the radicand, which is then the child after it.
  if (radicand == degree) radicand = radicand->GetNext();
  CMathMLNode* result = nullptr;
  if (square) {
    result = new CMsqrtNode({radicand});
  } else {
    CMathMLNode* index = degree != nullptr ? degree : s.apply->GetLastChild();
    result = new CMrootNode({radicand, index});
  }
  return ReportArgumentError(result, repair, u"root");
}

// The symbol form gives the base by position: log, 2, 8 is shown as log with subscript 2, then 8.
// The element form looks for a base element and expects one child more when it finds one.
CMathMLNode* ConvertLog(const SApplyContext& s) {
  CMathMLNode* base = nullptr;
  EArgumentRepair repair = kArgumentsFit;
  if (s.csymbol) {
    const int32_t children = CountChildren(s.apply);
    // Nothing has been moved yet, so the apply can still be drawn as a plain function.
    if (children != 2 && children != 3) return ConvertFunctionApplication(s);
    if (children == 3) base = Argument(s, 1);
  } else {
    base = FindDegreeOrLogbase(s.apply);
    repair = CheckExactly(s, base != nullptr ? 3 : 2);
  }
  CMathMLNode* op = s.apply->GetFirstChild();
  CMathMLNode* argument = Argument(s, 1);
  // Has to be settled before the subscript node takes the base out of the apply, after which its
  // next sibling is no longer the argument.
  if (base != nullptr && argument == base) argument = base->GetNext();
  CMathMLNode* result = nullptr;
  if (base != nullptr) {
    CMathMLNode* logarithm = new CMsubNode({op, base});
    result = new CMrowNode({logarithm, argument});
  } else {
    result = new CMrowNode({op, argument});
  }
  return ReportArgumentError(result, repair, u"log");
}

CMathMLNode* ConvertTranspose(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  return ReportArgumentError(new CMsupNode({Argument(s, 1), NewMi(u"T")}), repair, s.Name());
}

// The operator's symbol is not used; a new identifier serves as the base and the argument becomes
// the exponent.
CMathMLNode* ConvertExp(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  return ReportArgumentError(new CMsupNode({NewMi(u"\uED11"), Argument(s, 1)}), repair, s.Name());
}

CMathMLNode* ConvertInverse(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  CMathMLNode* argument = Argument(s, 1);
  // A row even for the single number, so that the parentheses below have something to go into.
  CMathMLNode* exponent = new CMrowNode({NewMn(u"-1")});
  // sin⁻¹, but f⁽⁻¹⁾: only an elementary function's inverse reads without parentheses.
  const CTagKeyword* tag = GetContentTag(argument);
  if (tag == nullptr || (tag->flags & CTagKeyword::kElementaryFunction) == 0) {
    FenceChildren(exponent, false, true, u"(", u")");
  }
  return ReportArgumentError(new CMsupNode({argument, exponent}), repair, s.Name());
}

// The operator's symbol is not shown; the fences alone tell floor, ceiling and the functions
// between bars apart.
CMathMLNode* ConvertEnclosed(const SApplyContext& s, const char16_t* open, const char16_t* close) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  return ReportArgumentError(new CMrowNode({NewMo(open), Argument(s, 1), NewMo(close)}), repair, s.Name());
}

// Shown as the floor of a fraction, so 7 and 2 give ⌊7/2⌋.
CMathMLNode* ConvertQuotient(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 3);
  CMathMLNode* fraction = new CMfracNode({Argument(s, 1), Argument(s, 2)});
  return ReportArgumentError(new CMrowNode({NewMo(u"\u230A"), fraction, NewMo(u"\u230B")}), repair, s.Name());
}

CMathMLNode* ConvertConjugate(const SApplyContext& s) {
  const EArgumentRepair repair = CheckExactly(s, 2);
  CMathMLNode* bar = NewMo(u"\u00AF", CMathMLNode::kFromSource);
  return ReportArgumentError(new CMoverNode({Argument(s, 1), bar}), repair, s.Name());
}

// The children after the base become one subscript, separated by commas: A, 1, 2 gives A with the
// subscript "1,2". With a base alone the subscript is an empty row.
CMathMLNode* ConvertSelector(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  CMathMLNode* base = Argument(s, 1);
  CMathMLNode* indexes = NewRow();
  for (CMathMLNode* index = base->GetNext(); index != nullptr;) {
    // Read first, because appending the index to the row cuts it off from its siblings in the
    // apply.
    CMathMLNode* next = index->GetNext();
    if (indexes->GetFirstChild() != nullptr) AppendChild(indexes, NewMo(u","));
    AppendChild(indexes, index);
    index = next;
  }
  // Scripts of an mmultiscripts come in pairs of subscript and superscript; this fills the empty
  // superscript.
  auto* none = new CNoneNode(CMathMLNode::kFromConversion);
  return ReportArgumentError(new CMmultiscriptsNode({base, indexes, none}), repair, u"selector");
}

// Builds ⟨x³⟩ from the degree 3 and the value x, with the centre as a subscript after the bracket
// unless it is 0. The symbol form has degree, centre and values in that order; the element form
// finds degree and centre by their tags and can do without either.
CMathMLNode* ConvertMoment(const SApplyContext& s) {
  CMathMLNode* degree = nullptr;
  CMathMLNode* centre = nullptr;
  EArgumentRepair repair = kArgumentsFit;
  if (s.csymbol) {
    repair = MapOperatorRepair(CheckArgumentCount(s.apply, 4, -1));
    // Must come before the operator is deleted, since the function application shows it.
    if (repair != kArgumentsFit) return ConvertFunctionApplication(s);
    degree = Argument(s, 1);
    centre = Argument(s, 2);
  } else {
    repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
    degree = FindDegreeOrLogbase(s.apply);
    centre = FindChildByContentTag(s.apply, TagKw::Momentabout);
    // The operator node is no degree or centre.
    if (centre == s.apply->GetFirstChild()) centre = nullptr;
  }
  // With the operator, degree and centre out of the way, what is left in the apply is just the
  // values, and all of them can be moved at once. The detached nodes have no parent until they are
  // placed below.
  delete s.apply->GetFirstChild();
  if (degree != nullptr) degree->Detach();
  if (centre != nullptr && centre != degree) centre->Detach();

  CMathMLNode* values = NewRow();
  MoveChildren(s.apply, values, 0, -1);
  // A single value reads clearly without parentheses, even with a degree as its exponent.
  if (CountChildren(values) > 1) FenceChildren(values, true, false, u"(", u")");
  CMathMLNode* inner = values;
  if (degree != nullptr) inner = new CMsupNode({values, degree});
  CMathMLNode* result = new CMrowNode({NewMo(u"\u2329"), inner, NewMo(u"\u232A")});
  if (centre != nullptr && centre != degree) {
    // A moment about 0 is shown without its centre. The node was detached above and goes into no
    // other, so it is deleted here.
    if (IsNumberWithText(centre, u"0")) {
      delete centre;
    } else {
      result = new CMsubNode({result, centre});
    }
  }
  return ReportArgumentError(result, repair, u"moment");
}
