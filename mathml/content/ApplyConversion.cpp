// mathml/content/ApplyConversion.cpp: ConvertApply, which finds an application's operator and
// chooses its converter, and the converters of functions, operator lists and infix operators.
// Any operator the tables do not know is drawn as a function application: its symbol, then its
// arguments in parentheses.

#include "mathml/content/ApplyConverters.h"

#include "mathml/content/ContentOperations.h"
#include "mathml/content/ElementConverters.h"
#include "mathml/dictionaries/AttrKeywords.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/TagKeywords.h"
#include "mathml/tree/ContentNodes.h"
#include "mathml/tree/ErrorNode.h"
#include "mathml/tree/MoNode.h"
#include "mathml/tree/RowNodes.h"
#include "mathml/values/EnumAttrVal.h"

#include <string_view>

namespace {

using FApplyConverter = CMathMLNode* (*)(const SApplyContext&);

// Compares by address: tag keywords are single objects, so identity is equality. A null tag
// matches nothing, as the callers list only addresses of keywords; they need no null test of their
// own.
bool IsOneOf(const CTagKeyword* tag, std::initializer_list<const CTagKeyword*> tags) {
  for (const CTagKeyword* entry : tags) {
    if (entry == tag) return true;
  }
  return false;
}

// One shared bit is enough, so a caller may pass several flags joined with |, as ConvertInfix
// does. Without a tag the answer is false.
bool HasFlag(const CTagKeyword* tag, uint32_t flags) { return tag != nullptr && (tag->flags & flags) != 0; }

// The argument is presentation markup by now, so the number's type has to be read from the content
// node it is linked to.
bool IsComplexCartesianNumber(const CMathMLNode* child) {
  const CMathMLNode* link = child->GetContentLink();
  if (link == nullptr || link->GetEffectiveTag(true) != &TagKw::Cn) return false;
  const Ulvo::TEnumAttrVal<Ulvo::CNumType>* type = nullptr;
  return link->FindOwnAttributeAs(&Ulvo::AttrKw::TypeCn, type) && type->GetValue() == Ulvo::CNumType::kComplexCartesian;
}

// `children` counts the operator too: "rational" with its two arguments has 3.
struct SSymbolConverter {
  int32_t children;
  std::u16string_view name;
  FApplyConverter convert;
};

// Operators written as MathML 3 symbols, by child count and name (exactly).
const SSymbolConverter kSymbolConverters[] = {
    {3, u"rational", ConvertRational},
    {3, u"complex_cartesian", ConvertComplexCartesian},
    {3, u"complex_polar", ConvertComplexPolar},
    {3, u"based_integer", ConvertBasedNumber},
    {3, u"based_float", ConvertBasedNumber},
    {3, u"vector_selector", ConvertIndexSelector},
    {3, u"nthdiff", ConvertOrdinaryDerivative},
    {4, u"matrix_selector", ConvertIndexSelector},
    {4, u"partialdiffdegree", ConvertPartialDerivative},
};

// Takes csymbols that resolve to no element of their own. Count and name must both match;
// "rational" with four children, for instance, is written as a plain function with its arguments
// in parentheses.
CMathMLNode* ConvertSymbolOperator(const SApplyContext& s) {
  const int32_t children = CountChildren(s.apply);
  for (const SSymbolConverter& entry : kSymbolConverters) {
    if (entry.children != children || entry.name != s.op->GetText().View()) continue;
    // A converter that answers null must have left the children in the apply, because
    // ConvertFunctionOfList below reads them again.
    if (CMathMLNode* result = entry.convert(s)) return result;
    break;
  }
  return ConvertFunctionOfList(s);
}

// A container written as an apply of its csymbol.
CMathMLNode* ConvertSymbolContainer(const SApplyContext& s) {
  if (s.tag == &TagKw::List || s.tag == &TagKw::Set) return ConvertListOrSet(s.apply, s.tag, true);
  if (s.tag == &TagKw::Interval) return ConvertInterval(s.apply, true);
  if (s.tag == &TagKw::Piecewise) return ConvertPiecewise(s.apply, true);
  if (s.tag == &TagKw::Vector) return ConvertVector(s.apply, true);
  if (s.tag == &TagKw::Matrix) return ConvertMatrix(s.apply, true);
  if (s.tag == &TagKw::Matrixrow) return ConvertMatrixRow(s.apply, true);
  return nullptr;
}

// The order of the tests matters: those on flags come before the table, so a tag with
// kUnaryFunction or kJoinedBySign is taken there and an entry for it in the table would not be
// reached. A null tag passes every test and ends at ConvertFunctionApplication.
CMathMLNode* ConvertByOperator(const SApplyContext& s) {
  const CTagKeyword* tag = s.tag;
  // These three carry on past the flag test: Exp has its entry in the table, Conjugate its own
  // line further down, and Ln is not named again, so it ends at the function application unless
  // another flag claims it.
  if (HasFlag(tag, CTagKeyword::kUnaryFunction) && !IsOneOf(tag, {&TagKw::Ln, &TagKw::Exp, &TagKw::Conjugate})) {
    return ConvertPrefixFunction(s);
  }
  if (IsOneOf(tag, {&TagKw::Gcd, &TagKw::Median, &TagKw::Mode, &TagKw::Sdev, &TagKw::Lcm})) return ConvertFunctionOfList(s);
  if (IsOneOf(tag, {&TagKw::Max, &TagKw::Min})) return ConvertMaxMin(s);
  if (tag == &TagKw::Mean) return ConvertMean(s);
  if (HasFlag(tag, CTagKeyword::kJoinedBySign)) return ConvertInfix(s);

  struct SOperatorConverter {
    const CTagKeyword* tag;
    FApplyConverter convert;
  };
  static const SOperatorConverter kConverters[] = {
      {&TagKw::Times, ConvertTimes},         {&TagKw::Divide, ConvertDivide},
      {&TagKw::Minus, ConvertMinus},         {&TagKw::Power, ConvertPower},
      {&TagKw::Factorial, ConvertFactorial}, {&TagKw::Root, ConvertRoot},
      {&TagKw::Log, ConvertLog},             {&TagKw::Limit, ConvertLimit},
      {&TagKw::Int, ConvertBigOperator},     {&TagKw::Sum, ConvertBigOperator},
      {&TagKw::Product, ConvertBigOperator}, {&TagKw::Transpose, ConvertTranspose},
      {&TagKw::Exp, ConvertExp},             {&TagKw::Inverse, ConvertInverse},
  };
  for (const SOperatorConverter& entry : kConverters) {
    if (entry.tag == tag) return entry.convert(s);
  }
  // The symbol forms pass their variables in another way than the elements do, hence a converter
  // for each form.
  if (tag == &TagKw::Diff) return s.csymbol ? ConvertOrdinaryDerivative(s) : ConvertDerivative(s);
  if (tag == &TagKw::Partialdiff) return s.csymbol ? ConvertPartialDerivative(s) : ConvertDerivative(s);

  if (HasFlag(tag, CTagKeyword::kEnclosingFunction)) {
    if (tag == &TagKw::Floor) return ConvertEnclosed(s, u"\u230A", u"\u230B");
    if (tag == &TagKw::Ceiling) return ConvertEnclosed(s, u"\u2308", u"\u2309");
    return ConvertEnclosed(s, u"|", u"|");
  }
  if (tag == &TagKw::Quotient) return ConvertQuotient(s);
  if (tag == &TagKw::Conjugate) return ConvertConjugate(s);
  if (tag == &TagKw::Selector) return ConvertSelector(s);
  if (tag == &TagKw::Moment) return ConvertMoment(s);
  // Null here only means that the symbol is no container, so the tests go on.
  if (s.csymbol) {
    if (CMathMLNode* result = ConvertSymbolContainer(s)) return result;
  }
  if (IsOneOf(tag, {&TagKw::Forall, &TagKw::Exists})) return ConvertQuantifier(s);
  if (tag == &TagKw::Lambda) return ConvertLambdaApplication(s);
  // Null leaves the apply to the token conversion.
  if (IsOneOf(tag, {&TagKw::Piece, &TagKw::Otherwise})) return nullptr;
  return ConvertFunctionApplication(s);
}

// A presentation element in operator position is kept inside an merror; the proxy standing for
// it in the holder then stands for the merror.
void MarkPresentationOperator(CMathMLNode* opNode) {
  // Read before the wrapping, while opNode is still the node the proxy was made for.
  CMathMLNode* proxy = opNode->GetContentLink();
  CMathMLNode* error = WrapInError(opNode, CMathMLError::kPresentationForContent, opNode->GetTagName());
  // An unchanged node means that no merror was made, and without a proxy there is nothing to
  // redirect.
  if (error == opNode || proxy == nullptr) return;
  auto* standIn = new CContentProxyNode(error);
  if (CMathMLNode* holder = proxy->GetParent()) holder->ReplaceChild(proxy, standIn);
  delete proxy;
  // Without a holder nothing took ownership of the new proxy.
  if (standIn->GetParent() == nullptr) delete standIn;
}

// The row of the apply's children from `first` on.
CMathMLNode* RowOfChildren(CMathMLNode* apply, int32_t first) {
  CMathMLNode* row = NewRow();
  MoveChildren(apply, row, first, -1);
  return row;
}

}  // namespace

const char16_t* SApplyContext::Name() const { return tag != nullptr ? tag->name : u""; }

// Works in a fixed order: decide on parentheses and fence complex arguments while the apply is
// still whole, find the operator's content node, then hand over to a converter, which takes the
// children out of the apply. A bind goes to ConvertBind or is drawn as a function, an unresolved
// csymbol goes to ConvertSymbolOperator, and the rest go to ConvertByOperator.
CMathMLNode* ConvertApply(CMathMLNode* apply) {
  SApplyContext s;
  s.apply = apply;
  const CMathMLNode* parent = apply->GetParent();
  const CTagKeyword* parentTag = parent != nullptr ? parent->GetEffectiveTag(true) : nullptr;
  // Only an enclosing apply or fn can ask for parentheses; an apply that stands directly in a row,
  // say, gets none.
  s.parenthesize = (parentTag == &TagKw::Apply || parentTag == &TagKw::Fn) && NeedsParentheses(parent, apply);

  // Must run before the operator is touched, since FenceComplexArgument judges by the content link
  // of the first child.
  for (CMathMLNode* child = apply->GetFirstChild(); child != nullptr; child = child->GetNext()) {
    if (IsComplexCartesianNumber(child)) FenceComplexArgument(apply, child);
  }
  CMathMLNode* opNode = apply->GetFirstChild();
  // An apply without children has no operator to look at and becomes an empty inferred row.
  if (opNode == nullptr) return NewRow(CMathMLNode::kInferred);

  // An operator marked by a repair of its own is still the content it was made from.
  if (CMathMLNode* link = GetConvertedFrom(opNode)) {
    s.op = link;
  } else {
    if (opNode->GetTag() == nullptr || !opNode->GetTag()->IsContent()) MarkPresentationOperator(opNode);
    s.op = opNode;
  }
  // The effective tag of a csymbol can be that of the element it stands for, while its own tag
  // stays Csymbol. So a csymbol for times has tag Times and csymbol set, and one that resolves to
  // nothing has tag Csymbol.
  s.tag = s.op->GetEffectiveTag(true);
  s.csymbol = s.op->GetTag() == &TagKw::Csymbol;

  if (apply->GetTag() == &TagKw::Bind) {
    if (IsOneOf(s.tag, {&TagKw::Lambda, &TagKw::Exists, &TagKw::Forall})) {
      // ConvertBind declines with fewer than three children; the bind is then drawn as a function
      // application, like a bind with any other operator.
      if (CMathMLNode* result = ConvertBind(s)) return result;
    }
    return ConvertFunctionApplication(s);
  }
  if (s.tag == &TagKw::Csymbol) return ConvertSymbolOperator(s);
  return ConvertByOperator(s);
}

// The last resort of the dispatch, also used by converters that find their arguments do not fit.
// They must call it before they take anything out of the apply, since it starts from the first
// child and counts again.
CMathMLNode* ConvertFunctionApplication(const SApplyContext& s) {
  CMathMLNode* opNode = s.apply->GetFirstChild();
  if (opNode->GetTag() != nullptr && opNode->GetTag()->IsContent()) {
    // Its own conversion failed: show it as a token, which keeps it as its content.
    CMathMLNode* token = ConvertToken(opNode);
    s.apply->ReplaceChild(opNode, token);
    token->SetContentLink(opNode);
    opNode = token;
  }
  // The count includes the operator, so 2 asks for at least one argument, and -1 sets no upper
  // limit.
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  const char16_t* name = opNode->GetContentLink() != nullptr ? s.op->GetTagName() : s.apply->GetTagName();
  CMathMLNode* row = RowOfChildren(s.apply, 0);
  CMathMLNode* argument = ChildAt(row, 1);
  // An argument that is already a row opening with "(" is left as it is; fencing it again would
  // give f((x)).
  const bool bracketed = argument != nullptr && argument->GetTag() == &TagKw::Mrow &&
                         argument->GetFirstChild() != nullptr && argument->GetFirstChild()->GetText().View() == u"(";
  if (!bracketed) FenceChildren(row, true, false, u"(", u")");
  return ReportArgumentError(row, repair, name);
}

// The argument follows the symbol without parentheses of its own, as in sin x; only the whole
// application is fenced, where its parent asks for it.
CMathMLNode* ConvertPrefixFunction(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, 2));
  CMathMLNode* row = HonourParentheses(RowOfChildren(s.apply, 0), s.parenthesize);
  return ReportArgumentError(row, repair, s.Name());
}

// Always writes the parentheses, even around a single argument, and so has no use for
// s.parenthesize.
CMathMLNode* ConvertFunctionOfList(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  CMathMLNode* row = RowOfChildren(s.apply, 0);
  FenceChildren(row, true, false, u"(", u")");
  return ReportArgumentError(row, repair, s.Name());
}

// With a condition just before the last child the set is described, otherwise it is listed. The
// children max, x, condition, x² give max{x² | condition}, with x kept hidden; max, a, b give
// max{a, b}.
CMathMLNode* ConvertMaxMin(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  CMathMLNode* last = s.apply->GetLastChild();
  CMathMLNode* row = nullptr;
  if (HasContentTag(last->GetPrevious(), TagKw::Condition)) {
    CMathMLNode* condition = last->GetPrevious();
    // The row takes the operator out of the apply first. Once the set has taken the last child and
    // the condition too, the first child left in the apply is the bound variable, which is what
    // the lookup below relies on.
    row = new CMrowNode({s.apply->GetFirstChild()});
    CMathMLNode* set = new CMrowNode({last, NewMo(u"|"), condition});
    FenceChildren(set, false, true, u"{", u"}");
    AppendChild(row, set);
    if (CMathMLNode* variable = s.apply->GetFirstChild()) AppendHidden(variable, row);
  } else {
    row = RowOfChildren(s.apply, 0);
    FenceChildren(row, true, false, u"{", u"}");
  }
  return ReportArgumentError(row, repair, s.Name());
}

CMathMLNode* ConvertMean(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, -1));
  // The brackets alone say "mean", so the symbol goes. It is deleted only after the count, which
  // includes it; from here on the node must not be used, while s.Name() still works because it
  // reads the keyword.
  delete s.apply->GetFirstChild();
  CMathMLNode* row = RowOfChildren(s.apply, 0);
  FenceChildren(row, true, true, u"\u2329", u"\u232A");
  return ReportArgumentError(row, repair, s.Name());
}

namespace {

// The arguments joined by the operator; `maximum` as for CheckArgumentCount.
CMathMLNode* JoinArguments(const SApplyContext& s, int32_t maximum, EArgumentRepair& repair) {
  // At least 3 means the operator and two operands. The operator stays behind in the apply when
  // the operands move, and is then handed to JoinWithOperator.
  repair = MapOperatorRepair(CheckArgumentCount(s.apply, 3, maximum));
  CMathMLNode* op = s.apply->GetFirstChild();
  CMathMLNode* row = RowOfChildren(s.apply, 1);
  JoinWithOperator(row, op);
  return row;
}

}  // namespace

CMathMLNode* ConvertInfix(const SApplyContext& s) {
  const bool binary = HasFlag(s.tag, CTagKeyword::kBinaryOperator | CTagKeyword::kBinaryRelation);
  EArgumentRepair repair = kArgumentsFit;
  // JoinArguments sets `repair`, so it has to finish in a statement before the one that reports
  // it; as arguments of one call their order would not be certain.
  CMathMLNode* row = HonourParentheses(JoinArguments(s, binary ? 3 : -1, repair), s.parenthesize);
  return ReportArgumentError(row, repair, s.Name());
}

CMathMLNode* ConvertTimes(const SApplyContext& s) {
  EArgumentRepair repair = kArgumentsFit;
  CMathMLNode* row = JoinArguments(s, -1, repair);
  // Comes before the parentheses: ShowNumberTimes expects operand, sign, operand from the first
  // child on, and a fence in front would shift that pattern.
  ShowNumberTimes(row);
  return ReportArgumentError(HonourParentheses(row, s.parenthesize), repair, s.Name());
}

CMathMLNode* ConvertMinus(const SApplyContext& s) {
  const EArgumentRepair repair = MapOperatorRepair(CheckArgumentCount(s.apply, 2, 3));
  CMathMLNode* op = s.apply->GetFirstChild();
  CMathMLNode* row = RowOfChildren(s.apply, 1);
  // Two operands are a subtraction, a − b; a single one is a negation, with the sign put in front
  // of it, −a.
  if (CountChildren(row) == 2) {
    JoinWithOperator(row, op);
  } else {
    row->InsertBefore(op, row->GetFirstChild());
  }
  return ReportArgumentError(HonourParentheses(row, s.parenthesize), repair, u"minus");
}

// Steps through the row in overlapping triples, the right operand of one being the left operand of
// the next. For 2, 3 and x the row has 5 children and so (5 - 3) / 2 + 1 = 2 triples: the sign
// between 2 and 3 becomes ×, the one between 3 and x stays invisible.
void ShowNumberTimes(CMathMLNode* row) {
  const int32_t count = CountChildren(row);
  if (count <= 2) return;
  const COpKeyword& invisibleTimes = kMathMLOpDictionary.Find(EOpForm::kInfix, u"\u2062");
  auto isNumber = [](const CMathMLNode* node) {
    if (node->GetUnwrappedTag(true) != &TagKw::Mn) return false;
    const std::u16string_view text = node->GetUnwrappedText().View();
    // The range from '+' to '9' also takes in the comma, '-', '.' and '/', so "-5" and ".5" count
    // as numbers; empty text does not.
    return !text.empty() && text[0] >= u'+' && text[0] <= u'9';
  };
  CMathMLNode* first = row->GetFirstChild();
  for (int32_t triple = 0; triple < (count - 3) / 2 + 1 && first != nullptr; ++triple) {
    CMathMLNode* middle = first->GetNext();
    CMathMLNode* third = middle != nullptr ? middle->GetNext() : nullptr;
    if (third == nullptr) break;
    auto* mo = dynamic_cast<CMoNode*>(middle);
    // Dictionary entries are compared by address, so an operator with another entry is left alone.
    if (mo != nullptr && isNumber(first) && isNumber(third) && &mo->GetOperatorEntry() == &invisibleTimes) {
      mo->SetText(u"\u00D7");
      // The entry found for the old text no longer fits, so it is looked up again.
      mo->FindOperatorEntry();
    }
    first = third;
  }
}

void FenceComplexArgument(CMathMLNode* apply, CMathMLNode* argument) {
  const CMathMLNode* opNode = apply->GetFirstChild();
  const CMathMLNode* link = opNode != nullptr ? opNode->GetContentLink() : nullptr;
  // Without a content link the operator's precedence is unknown, and a number of one part needs no
  // fence.
  if (link == nullptr || CountChildren(argument) <= 1) return;
  if (!IsOperatorWithText(ChildAt(argument, 1), u"+")) return;
  const CTagKeyword* tag = link->GetEffectiveTag(true);
  // Under times, 3 + 4i becomes (3 + 4i); under an operator that binds more loosely than plus it
  // stays bare.
  if (tag == nullptr || tag->precedence < TagKw::Plus.precedence) return;
  FenceChildren(argument, false, true, u"(", u")");
}
