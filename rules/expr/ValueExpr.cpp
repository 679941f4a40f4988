// rules/expr/ValueExpr.cpp: the expression base, constants, operators, conditionals, function
// calls and argument lists. Names, members and indexes are in NameValueExpr.cpp.

#include "rules/expr/ValueExpr.h"

#include "rules/compiler/RuleTokens.h"
#include "rules/expr/EvalContext.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/internal/BuiltinFunctionObjects.h"
#include "rules/internal/DumpIndent.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/TextCaptureStream.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

// ---- Base ------------------------------------------------------------------------------------

void CValueExpr::Assign(CEvalContext&, CRuleValue&) const { ThrowInOperation(u"illegal expression for assignment"); }

// The default for expressions that are no name or member; exists() has nothing to look up in them.
bool CValueExpr::Exists(CEvalContext&) const { throw CErrorMessage(u"expression not valid for exists()"); }

const CValueExpr* CValueExpr::Operand(int) const { return nullptr; }

// False means that the value is in `result`. An override that returns true has put a string into
// the view instead, and the caller must read that and not `result`.
bool CValueExpr::EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view&) const {
  Evaluate(context, result);
  return false;
}

// Null means that the node cannot be told without evaluating, not that there is none. Callers must
// then evaluate in full.
CAttrTreeNode* CValueExpr::PeekNode(const CEvalContext&) const { return nullptr; }

// Runs the expression for what it does and drops the value. Assignments override this to avoid
// producing a value nobody reads.
void CValueExpr::EvaluateForEffect(CEvalContext& context) const {
  CRuleValue ignored;
  Evaluate(context, ignored);
}

// Evaluates to a value and converts it in place. Overrides that answer without a value must give
// the same result as this conversion, because callers use either form for conditions.
bool CValueExpr::EvaluateBoolean(CEvalContext& context) const {
  CRuleValue value;
  Evaluate(context, value);
  value.ConvertTo(CRuleValue::kBoolean);
  return value.GetInteger() != 0;
}

int32_t CValueExpr::EvaluateNumber(CEvalContext& context) const {
  CRuleValue value;
  Evaluate(context, value);
  value.ConvertTo(CRuleValue::kNumber);
  return value.GetInteger();
}

CAttrTreeNode* CValueExpr::EvaluateNode(CEvalContext& context) const {
  CRuleValue value;
  Evaluate(context, value);
  value.ConvertTo(CRuleValue::kNodeRef);
  return value.GetNode();
}

CWString CValueExpr::EvaluateString(CEvalContext& context) const {
  CRuleValue value;
  Evaluate(context, value);
  value.ConvertTo(CRuleValue::kString);
  return value.GetText();
}

void CValueExpr::AddOperationItem(CErrorMessage& error) const {
  error.AppendListItemFormat(u"in %S operation", KindName());
}

void CValueExpr::ThrowInOperation(const char16_t* message) const {
  // The text is passed as an argument and not as the format, so a percent sign in it is printed as
  // it stands.
  CErrorMessage error(u"%S", message);
  AddOperationItem(error);
  throw error;
}

CWString PrintToText(const CValueExpr& expression) {
  CTextCaptureStream stream;
  expression.Print(stream);
  return stream.GetText();
}

// ---- Lists -----------------------------------------------------------------------------------

void CValueExprList::Print(CStream& stream) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (i) stream.WriteWChar(u',');
    Get(i)->Print(stream);
  }
}

void CValueExprList::Dump(CStream& log) const {
  for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Dump(log);
}

void CValueExprList::PrintCall(CStream& stream, const IRuleEngineFunction& function) const {
  stream.WriteWString(function.GetName());
  stream.WriteWChar(u'(');
  Print(stream);
  stream.WriteWChar(u')');
}

void CValueExprList::DumpCall(CStream& log, const char16_t* className, const IRuleEngineFunction& function) const {
  log.PrintfW(u"%S '%S' {\n", className, function.GetName());
  {
    CDumpIndent indent(log);
    Dump(log);
  }
  log.WriteWString(u"}\n");
}

namespace {

void AddFunctionItem(CErrorMessage& error, const IRuleEngineFunction& function) {
  error.AppendListItemFormat(u"while evaluating '%S' function", function.GetName());
}

}  // namespace

// A call can fail in two ways: the function returns false with a text in `error`, or something
// below it throws, such as the evaluation of an argument. Both leave with this function's name
// added.
void CValueExprList::Call(IRuleEngineFunction& function, CEvalContext& context, CRuleValue& result) const {
  try {
    CWString error;
    // Thrown inside the try block so that the handler below adds the function item to this error
    // as well.
    if (!function.Call(context, *this, result, error)) throw CErrorMessage::FromText(error);
  } catch (CErrorMessage& error) {
    AddFunctionItem(error, function);
    // Rethrows the same object, so in f(g(x)) an error in x collects the item for g first and then
    // the one for f.
    throw;
  }
}

bool CValueExprList::CallLending(IRuleEngineFunction& function, CEvalContext& context, CRuleValue& result,
                                 std::u16string_view& lent) const {
  try {
    CWString error;
    bool lending = false;
    // `lending` tells where a successful call left its answer: in `lent` when true, in `result`
    // when false.
    if (!function.CallLending(context, *this, result, lent, lending, error)) throw CErrorMessage::FromText(error);
    return lending;
  } catch (CErrorMessage& error) {
    AddFunctionItem(error, function);
    throw;
  }
}

// The depth of the deepest argument, and 0 for an empty list.
int CValueExprList::GetDepth() const {
  int depth = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (Get(i)->GetDepth() > depth) depth = Get(i)->GetDepth();
  }
  return depth;
}

// ---- Constants ---------------------------------------------------------------------------------

CConstantValueExpr::CConstantValueExpr(const CRuleValue& value)
    : m_kind(value.GetKind()), m_integer(value.GetInteger()), m_text(value.GetText().View()), m_node(value.GetNode()) {}

CConstantValueExpr::CConstantValueExpr(std::u16string_view text)
    : m_kind(CRuleValue::kString), m_integer(0), m_text(text), m_node(nullptr) {}

const CAttrNameFilter& CConstantValueExpr::GetNameFilter() const {
  // The filter is built at the first request and kept for later ones. The returned reference is
  // valid as long as this constant lives.
  if (!m_nameFilter) {
    m_nameFilter = std::make_unique<CAttrNameFilter>(m_text.GetText(), true);
    m_nameFilter->ShareHeldNames();
  }
  return *m_nameFilter;
}

void CConstantValueExpr::Evaluate(CEvalContext&, CRuleValue& result) const { Fill(result); }

bool CConstantValueExpr::EvaluateLending(CEvalContext&, CRuleValue& result, std::u16string_view& lent) const {
  if (m_kind != CRuleValue::kString) {
    Fill(result);
    return false;
  }
  // The view points into this expression's own text, so it stays valid while the expression does
  // and no copy is made. Constants of other kinds are handed over as values.
  lent = m_text.View();
  return true;
}

void CConstantValueExpr::Fill(CRuleValue& result) const {
  switch (m_kind) {
    case CRuleValue::kString:
      result.SetString(m_text.GetText(), m_text.GetLength());
      break;
    case CRuleValue::kBoolean:
      result.SetBoolean(m_integer != 0);
      break;
    case CRuleValue::kNumber:
      result.SetNumber(m_integer);
      break;
    case CRuleValue::kNodeRef:
      result.SetNode(m_node);
      break;
    case CRuleValue::kAttrRef:
      // For an attribute reference m_text holds the attribute's name and m_node its node.
      result.SetAttributeReference(m_node, m_text.GetText());
      break;
    default:
      result.SetNone();
      break;
  }
}

// Builds a fresh value from the stored parts; Print and Dump go through it so that a constant is
// written in the form CRuleValue gives its values.
CRuleValue CConstantValueExpr::GetValue() const {
  CRuleValue value;
  Fill(value);
  return value;
}

void CConstantValueExpr::Print(CStream& stream) const { GetValue().Print(stream, CRuleValue::kAnnotated); }

void CConstantValueExpr::Dump(CStream& log) const {
  log.WriteWString(u"CConstantValueExpr: ");
  GetValue().Print(log, CRuleValue::kAnnotated);
  log.WriteWString(u";\n");
}

// ---- Unary operators ---------------------------------------------------------------------------

CUnaryValueExpr::CUnaryValueExpr(int op, CValueExpr* operand) : m_op(op), m_operand(operand) {
  TakeDepth(operand);
}

bool CUnaryValueExpr::ReadsOnlyOwnNode() const {
  // ^ and $ reach other nodes.
  return (m_op == u'!' || m_op == u'-' || m_op == u'+') && m_operand && m_operand->ReadsOnlyOwnNode();
}

const char16_t* CUnaryValueExpr::KindName() const {
  switch (m_op) {
    case u'!': return u"!";
    case u'$': return u"$";
    case u'+': return u"+";
    case u'-': return u"-";
    case u'^': return u"^";
    default: return u"(unknown)";
  }
}

void CUnaryValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  CRuleValue operand;
  m_operand->Evaluate(context, operand);
  switch (m_op) {
    case u'!': CRuleValue::Not(operand, result); return;
    case u'-': CRuleValue::Negate(operand, result); return;
    case u'+': CRuleValue::ToNumber(operand, result); return;
    case u'^': CRuleValue::Parent(operand, result); return;
    case u'$': {
      // The operand has already been evaluated here, so an error in it comes before this one.
      // Either a match node or an explicit list is enough.
      if (!context.GetMatchNode() && !context.GetMatchList()) throw CErrorMessage(u"match is not defined in this context");
      operand.ConvertTo(CRuleValue::kNumber);
      // $ follows the rules of GetMatchElement: $(-1) is the last match element, and an index
      // outside the elements gives null.
      CAttrTreeNode* element = context.GetMatchElement(operand.GetInteger());
      if (!element) throw CErrorMessage(u"match index %d out-of-range", static_cast<int>(operand.GetInteger()));
      result.SetNode(element);
      return;
    }
    default:
      ThrowInOperation(u"unknown operator");
  }
}

CAttrTreeNode* CUnaryValueExpr::EvaluateNode(CEvalContext& context) const {
  // Asks the operand for its node directly, which spares building a node value just to take it
  // apart again.
  if (m_op == u'^') return CRuleValue::ParentOf(m_operand->EvaluateNode(context));
  return CValueExpr::EvaluateNode(context);
}

CAttrTreeNode* CUnaryValueExpr::PeekNode(const CEvalContext& context) const {
  // Works through nested operators: for ^^this the inner ^ peeks at the parent of "this" and the
  // outer one at the grandparent. A null at one of these steps gives null.
  CAttrTreeNode* node = m_op == u'^' ? m_operand->PeekNode(context) : nullptr;
  return node ? node->GetParent() : nullptr;
}

bool CUnaryValueExpr::EvaluateBoolean(CEvalContext& context) const {
  // Not converts its operand to a boolean, as the operand's own test does.
  if (m_op == u'!') return !m_operand->EvaluateBoolean(context);
  return CValueExpr::EvaluateBoolean(context);
}

void CUnaryValueExpr::Assign(CEvalContext& context, CRuleValue& target) const {
  // $ and ^ yield nodes, so their value can serve as the target of an assignment. The other unary
  // operators go to the base, which throws.
  if (m_op != u'$' && m_op != u'^') {
    CValueExpr::Assign(context, target);
    return;
  }
  Evaluate(context, target);
}

void CUnaryValueExpr::Print(CStream& stream) const {
  stream.PrintfW(u"(%S ", KindName());
  m_operand->Print(stream);
  stream.WriteWChar(u')');
}

void CUnaryValueExpr::Dump(CStream& log) const {
  log.PrintfW(u"CUnaryValueExpr %S {\n", KindName());
  {
    CDumpIndent indent(log);
    m_operand->Dump(log);
  }
  log.WriteWString(u"}\n");
}

// ---- Binary operators --------------------------------------------------------------------------

namespace {

// The constant kinds that the quick tests below can compare. A boolean constant takes the general
// path.
bool IsTestConstant(const CConstantValueExpr* constant) {
  return constant && (constant->GetKind() == CRuleValue::kString || constant->GetKind() == CRuleValue::kNumber);
}

// Whether the record reads back as a number (InferKind's kNumber), and which: a text that
// parses as one is neither "true" nor "false".
bool StoredNumber(const CAttrTreeAttribute& record, int32_t& number) {
  return !record.GetNode() && ParseRuleNumber(record.GetText().GetText(), number);
}

bool IsOrdering(int op) { return op == u'<' || op == u'>' || op == kTokenLessEqual || op == kTokenGreaterEqual; }

// The expression as an identifier for which FindRecord can answer. "this", "match", global and
// namespaced names give null.
const CIdRefValueExpr* AsPlainName(const CValueExpr* expression) {
  const CIdRefValueExpr* id = expression->AsIdRefExpr();
  return id && id->IsAttributeName() && !id->IsNamespaced() ? id : nullptr;
}

// The one argument of a call of `function`, or null.
const CValueExpr* ArgumentOf(const CValueExpr* expression, const IRuleEngineFunction& function) {
  const CFuncCallValueExpr* call = expression->AsCallExpr();
  // The function is compared by address, so a call counts when it is bound to this very function
  // object.
  if (!call || call->GetFunction() != &function || call->GetArguments().GetCount() != 1) return nullptr;
  return call->GetArguments().Get(0);
}

}  // namespace

CBinaryValueExpr::CBinaryValueExpr(int op, CValueExpr* left, CValueExpr* right)
    : m_op(op), m_left(left), m_right(right) {
  TakeDepth(left);
  TakeDepth(right);
  // Rule files hold thousands of expressions: each kind looks only for what it can use.
  if (op == u'=') {
    // Null when the left side is no identifier; the assignment then goes through Assign on the
    // left side. m_name also serves comparisons and joined ranges, so it must be read together
    // with the operator.
    m_name = left->AsIdRefExpr();
    return;
  }
  if (op == kTokenAndAnd || op == kTokenOrOr) {
    // The operands are complete by now, so a chain such as a == 1 || a == 2 || a == 3 is joined
    // from the inside out while it is built.
    JoinNumberRanges();
    return;
  }
  const bool equality = op == kTokenEqual || op == kTokenNotEqual;
  // Arithmetic operators have no quick test.
  if (!equality && !IsOrdering(op)) return;
  const CConstantValueExpr* rightConstant = right->AsConstantExpr();
  const bool rightNumber = rightConstant && rightConstant->GetKind() == CRuleValue::kNumber;
  if (!equality) {
    // Orderings are recognised with the number on the right, as in a < 5 or count(x) > 2. For 5 <
    // a nothing is noted and EvaluateOperator does the work.
    if (!rightNumber) return;
    if ((m_name = AsPlainName(left))) {
      m_number = rightConstant->GetInteger();
    } else if ((m_nodeOf = ArgumentOf(left, FunctionCount()))) {
      m_countQuestion = true;
      m_number = rightConstant->GetInteger();
    }
    return;
  }
  // Conditions are mostly such tests; they need not copy the attribute's text or the constant
  // to compare them.
  for (auto [other, constant] : {std::pair(left, right), std::pair(right, left)}) {
    // The first round takes the right side as the constant and the second the left side, so a == 5
    // and 5 == a are both recognised.
    const CConstantValueExpr* value = constant == right ? rightConstant : constant->AsConstantExpr();
    if (!IsTestConstant(value)) continue;
    // A plain name can be tested against a string or a number. For other operands just a string
    // helps, since TryConstantTest compares texts; with a number the search goes on, and count(x)
    // == 2 is picked up after the loop.
    if (const CIdRefValueExpr* id = AsPlainName(other)) {
      m_name = id;
    } else if (value->GetKind() != CRuleValue::kString) {
      continue;
    }
    m_testSide = constant == left ? kConstantLeft : kConstantRight;
    // For name(x) == "mi" this keeps x, so that TryNodeQuestion can read the node's name without a
    // function call. It is null when the other side is no such call.
    if (value->GetKind() == CRuleValue::kString) m_nodeOf = ArgumentOf(other, FunctionName());
    return;
  }
  // Reached when the loop found no test, as for count(x) == 2 or count(x) != 0.
  if (rightNumber && (m_nodeOf = ArgumentOf(left, FunctionCount()))) {
    m_countQuestion = true;
    m_number = rightConstant->GetInteger();
  }
}

// Gives && and || one set of numbers when both sides ask about the same attribute. For unicode >=
// 0xEF01 && unicode <= 0xEF0A the sides run from 0xEF01 up and from the lowest number to 0xEF0A;
// their intersection is 0xEF01 to 0xEF0A. If a side has no such set, nothing is stored and both
// sides are evaluated in turn.
void CBinaryValueExpr::JoinNumberRanges() {
  const CBinaryValueExpr* left = m_left->AsBinaryExpr();
  const CBinaryValueExpr* right = left ? m_right->AsBinaryExpr() : nullptr;
  const CIdRefValueExpr* name = nullptr;
  const CIdRefValueExpr* rightName = nullptr;
  CNumberRanges leftRanges;
  CNumberRanges rightRanges;
  if (!right || !left->GetNumberRanges(name, leftRanges) || !right->GetNumberRanges(rightName, rightRanges) ||
      name->GetName().View() != rightName->GetName().View()) {
    return;
  }
  // `name` points to the identifier inside the left operand and was copied out beforehand, so it
  // stays valid when the release below clears the operand's own m_name.
  m_name = name;
  // Owned by this expression until its destructor or an enclosing && or || releases it.
  m_ranges = new CNumberRanges(m_op == kTokenAndAnd ? leftRanges.Intersection(rightRanges) : leftRanges.Union(rightRanges));
  // This set answers for the operands' own: they are evaluated only when the name holds no
  // number, and then their sets could not answer either. A long chain would otherwise keep a
  // set at each of its levels.
  const_cast<CBinaryValueExpr*>(left)->ReleaseNumberRanges();
  const_cast<CBinaryValueExpr*>(right)->ReleaseNumberRanges();
}

void CBinaryValueExpr::ReleaseNumberRanges() {
  // Affects operands that hold a joined set. A simple comparison such as a == 5 keeps its name and
  // constant, which it still needs to evaluate itself.
  if (!RangeName()) return;
  delete m_ranges;
  m_ranges = nullptr;
  // Must be cleared together with the set: EvaluateBoolean takes a range name as the sign that
  // m_ranges can be read. Without it the operand evaluates its two sides.
  m_name = nullptr;
}

CBinaryValueExpr::~CBinaryValueExpr() {
  // The operator is tested first because m_ranges has a meaning for && and || alone.
  if (IsShortCircuit()) delete m_ranges;
}

bool CBinaryValueExpr::IsShortCircuit() const { return m_op == kTokenAndAnd || m_op == kTokenOrOr; }

const CConstantValueExpr* CBinaryValueExpr::TestConstant() const {
  if (m_testSide == kNoTest) return nullptr;
  // The cast holds because the constructor sets m_testSide after it has found a constant on that
  // side.
  return static_cast<const CConstantValueExpr*>((m_testSide == kConstantLeft ? m_left : m_right).Get());
}

// m_name is also set for assignments, equality tests and joined ranges, hence the look at the
// operator.
const CIdRefValueExpr* CBinaryValueExpr::OrderName() const { return IsOrdering(m_op) ? m_name : nullptr; }

bool CBinaryValueExpr::GetNameTest(const CIdRefValueExpr*& name, const CConstantValueExpr*& constant) const {
  // Reports tests of the form name == constant, with the constant on either side; != gives false
  // although it is a name test too.
  if (!TestName() || m_op != kTokenEqual) return false;
  name = TestName();
  constant = TestConstant();
  return true;
}

// Describes this condition as a set of numbers for one attribute name, or returns false when it
// has no such form, as for a == "x" or count(x) > 2.
bool CBinaryValueExpr::GetNumberRanges(const CIdRefValueExpr*& name, CNumberRanges& ranges) const {
  if (RangeName()) {
    name = m_name;
    // A copy, so the caller may release this expression's set afterwards.
    ranges = *m_ranges;
  } else if (TestName() && TestConstant()->GetKind() == CRuleValue::kNumber) {
    name = TestName();
    ranges = CNumberRanges::ForComparison(m_op, TestConstant()->GetInteger());
  } else if (OrderName()) {
    name = OrderName();
    ranges = CNumberRanges::ForComparison(m_op, m_number);
  } else {
    return false;
  }
  return true;
}

// Must be called with a test constant present. Returns false just for a number constant that
// TryNameTest could not settle; with a string constant it reaches an answer or an operand throws.
bool CBinaryValueExpr::TryConstantTest(CEvalContext& context, bool& holds) const {
  if (TestName() && TryNameTest(context, holds)) return true;
  if (TestConstant()->GetKind() != CRuleValue::kString) return false;
  // Evaluating the constant has no effect: the other operand may go first whichever side it is.
  CRuleValue other;
  std::u16string_view lent;
  if (TestOther()->EvaluateLending(context, other, lent)) {
    // Comparing the two booleans covers both operators: for != with equal texts, true == false
    // gives false.
    holds = (lent == TestConstant()->GetTextView()) == (m_op == kTokenEqual);
    return true;
  }
  if (other.Is(CRuleValue::kString)) {
    const bool equal = other.GetText().View() == TestConstant()->GetTextView();
    holds = equal == (m_op == kTokenEqual);
    return true;
  }
  // The other value is no string, so the conversions of CRuleValue decide.
  CRuleValue constant;
  TestConstant()->Evaluate(context, constant);
  // The operands go back to the sides they have in the rule before they are compared.
  const CRuleValue& left = (m_testSide == kConstantLeft) ? constant : other;
  const CRuleValue& right = (m_testSide == kConstantLeft) ? other : constant;
  CRuleValue result;
  if (m_op == kTokenEqual) {
    CRuleValue::Equals(left, right, result);
  } else {
    CRuleValue::NotEquals(left, right, result);
  }
  holds = result.GetInteger() != 0;
  return true;
}

bool CBinaryValueExpr::HoldsFor(int32_t left, int32_t right) const {
  switch (m_op) {
    case u'<': return left < right;
    case u'>': return left > right;
    case kTokenLessEqual: return left <= right;
    case kTokenGreaterEqual: return left >= right;
    case kTokenEqual: return left == right;
    // Stands for !=. Callers come here with comparison operators, so no other operator reaches
    // this line.
    default: return left != right;
  }
}

bool CBinaryValueExpr::TryNumberOrder(CEvalContext& context, bool& holds) const {
  const CAttrTreeAttribute* record = OrderName()->FindRecord(context);
  int32_t number = 0;
  // An absent attribute, a node or a text that is no number is left to the general path, which
  // converts the value or reports the missing name.
  if (!record || !StoredNumber(*record, number)) return false;
  holds = HoldsFor(number, m_number);
  return true;
}

bool CBinaryValueExpr::TryNodeQuestion(CEvalContext& context, bool& holds) const {
  // What name() and count() answer for a node; the general path reports a missing one.
  if (NameOf()) {
    const CAttrTreeNode* node = NameOf()->PeekNode(context);
    // A peek that gives nothing is no error yet: the caller goes on to evaluate the call itself.
    if (!node) return false;
    holds = (std::u16string_view(node->GetName().GetText()) == TestConstant()->GetTextView()) == (m_op == kTokenEqual);
    return true;
  }
  const CAttrTreeNode* node = CountOf()->PeekNode(context);
  if (!node) return false;
  // For count(this) > 0 this compares the child count with 0, without calling the function.
  holds = HoldsFor(node->GetChildCount(), m_number);
  return true;
}

// Compares the stored text in place when it reads back as the same kind as the constant. Returns
// false otherwise and leaves `holds` alone.
bool CBinaryValueExpr::TryNameTest(CEvalContext& context, bool& holds) const {
  const CAttrTreeAttribute* record = TestName()->FindRecord(context);
  if (!record) return false;
  int32_t number = 0;
  // For a number constant the text is first parsed as a number, and InferKind is asked when that
  // fails. Both leave the value in `number`.
  const uint32_t kind = TestConstant()->GetKind() == CRuleValue::kNumber && StoredNumber(*record, number)
                            ? CRuleValue::kNumber
                            : record->InferKind(number);
  // A string value is read up to its first zero character, as GetValue reads it.
  if (kind != TestConstant()->GetKind()) return false;
  const bool equal = kind == CRuleValue::kNumber ? number == TestConstant()->GetInteger()
                                                 : std::u16string_view(record->GetText().GetText()) ==
                                                       TestConstant()->GetTextView();
  holds = equal == (m_op == kTokenEqual);
  return true;
}

// The names carry their own spaces because Print places them directly between the operands.
const char16_t* CBinaryValueExpr::KindName() const {
  switch (m_op) {
    case u'=': return u" = ";
    case u'*': return u" * ";
    case u'/': return u" / ";
    case u'%': return u" % ";
    case u'+': return u" + ";
    case u'-': return u" - ";
    case u'<': return u" < ";
    case u'>': return u" > ";
    case kTokenEqual: return u" == ";
    case kTokenNotEqual: return u" != ";
    case kTokenAndAnd: return u" && ";
    case kTokenOrOr: return u" || ";
    case kTokenLessEqual: return u" <= ";
    case kTokenGreaterEqual: return u" >= ";
    default: return u"(unknown)";
  }
}

const CValueExpr* CBinaryValueExpr::Operand(int index) const {
  return index == 0 ? m_left.Get() : index == 1 ? m_right.Get() : nullptr;
}

void CBinaryValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  switch (m_op) {
    case u'=': {
      if (AssignName()) {
        AssignToName(context, &result);
        return;
      }
      CRuleValue target;
      // The target is settled before the right side is evaluated, so an error in the target comes
      // first and the right side is then not run.
      m_left->Assign(context, target);
      CRuleValue value;
      m_right->Evaluate(context, value);
      // Targets such as $1 or ^this arrive as nodes and not as attribute references. What is left
      // must convert to a node.
      if (!target.Is(CRuleValue::kAttrRef)) target.ConvertTo(CRuleValue::kNodeRef);
      CAttrTreeNode* node = target.GetNode();
      if (!node) ThrowInOperation(u"illegal expression for assignment");
      // A bare node as target stores the value under the empty attribute name.
      node->SetAttributeValue(target.Is(CRuleValue::kAttrRef) ? target.GetText().GetText() : u"", value);
      // An assignment yields the value assigned. It is moved after the store because the store
      // still reads it.
      result = std::move(value);
      return;
    }
    case kTokenAndAnd:
    case kTokenOrOr:
      // The result of && and || is a boolean, not the value of one of the operands.
      result.SetBoolean(EvaluateBoolean(context));
      return;
    default:
      break;
  }
  bool holds = false;
  // The quick tests run in this order because name(x) == "mi" qualifies for the first two: peeking
  // at the node avoids the call that the constant test would make. A test that returns false has
  // decided nothing and the next one is tried.
  if ((NodeOf() && TryNodeQuestion(context, holds)) || (TestConstant() && TryConstantTest(context, holds)) ||
      (OrderName() && TryNumberOrder(context, holds))) {
    result.SetBoolean(holds);
    return;
  }
  EvaluateOperator(context, result);
}

bool CBinaryValueExpr::EvaluateBoolean(CEvalContext& context) const {
  if (RangeName()) {
    // Each comparison reads the same stored number: one look answers them all.
    const CAttrTreeAttribute* record = m_name->FindRecord(context);
    int32_t number = 0;
    // For unicode == 0x20 || unicode == 0xA0 with 0x20 stored, the answer comes from the joined
    // set. When the name holds no number or is absent, both sides are evaluated below, which also
    // reports the missing name.
    if (record && StoredNumber(*record, number)) return m_ranges->Contains(number);
  }
  switch (m_op) {
    // The right side is not evaluated when the left one decides, so its effects and errors do not
    // occur. Rules can thus guard a member access with a test in front of it.
    case kTokenAndAnd: return m_left->EvaluateBoolean(context) && m_right->EvaluateBoolean(context);
    case kTokenOrOr: return m_left->EvaluateBoolean(context) || m_right->EvaluateBoolean(context);
    case u'=': return CValueExpr::EvaluateBoolean(context);
    default: break;
  }
  bool holds = false;
  if ((NodeOf() && TryNodeQuestion(context, holds)) || (TestConstant() && TryConstantTest(context, holds)) ||
      (OrderName() && TryNumberOrder(context, holds))) {
    return holds;
  }
  CRuleValue result;
  EvaluateOperator(context, result);
  result.ConvertTo(CRuleValue::kBoolean);
  return result.GetInteger() != 0;
}

void CBinaryValueExpr::EvaluateForEffect(CEvalContext& context) const {
  if (m_op == u'=' && AssignName()) {
    // The null result tells AssignToName that nobody reads the value, which permits storing a lent
    // text directly.
    AssignToName(context, nullptr);
  } else {
    CValueExpr::EvaluateForEffect(context);
  }
}

void CBinaryValueExpr::AssignToName(CEvalContext& context, CRuleValue* result) const {
  bool named = false;
  // As in the general assignment, the target is settled before the right side runs. The returned
  // node is not null.
  CAttrTreeNode* node = AssignName()->GetAssignedNode(context, named);
  CRuleValue value;
  std::u16string_view lent;
  // A lent text can be stored straight away when no result is wanted and the target has a name. In
  // the other cases a full value is needed.
  if (!result && named) {
    // When the right side does not lend, this call has already filled `value`, and it is stored
    // below without a second evaluation.
    if (m_right->EvaluateLending(context, value, lent)) {
      AssignName()->StoreText(node, lent);
      return;
    }
  } else {
    m_right->Evaluate(context, value);
  }
  if (named) {
    AssignName()->Store(node, value);
  } else {
    // "this = x" stores under the empty name, as the general assignment does for a bare node.
    node->SetAttributeValue(u"", value);
  }
  // Moved last, since the store above reads the value.
  if (result) *result = std::move(value);
}

void CBinaryValueExpr::EvaluateSum(CEvalContext& context, CRuleValue& result) const {
  // Rules build their words by chains of +: the left part is the sum so far.
  m_left->Evaluate(context, result);
  CRuleValue right;
  std::u16string_view lent;
  const bool lending = m_right->EvaluateLending(context, right, lent);
  // Appending is right when both sides are strings. For other kinds CRuleValue::Add decides what
  // the sum means.
  if (result.Is(CRuleValue::kString) && (lending || right.Is(CRuleValue::kString))) {
    result.AppendString(lending ? lent : right.GetText().View());
    return;
  }
  // The right side was lent but the left is no string, so Add needs the text as a value.
  if (lending) right.SetString(lent.data(), static_cast<int32_t>(lent.size()));
  // `result` holds the left operand and also receives the sum, so the operand is moved out before
  // Add writes there.
  const CRuleValue left = std::move(result);
  CRuleValue::Add(left, right, result);
}

void CBinaryValueExpr::EvaluateOperator(CEvalContext& context, CRuleValue& result) const {
  // Sums evaluate their own operands and must branch off before the two evaluations below, or both
  // sides would run twice.
  if (m_op == u'+') {
    EvaluateSum(context, result);
    return;
  }
  CRuleValue left;
  CRuleValue right;
  m_left->Evaluate(context, left);
  m_right->Evaluate(context, right);
  switch (m_op) {
    case kTokenEqual: CRuleValue::Equals(left, right, result); return;
    case kTokenNotEqual: CRuleValue::NotEquals(left, right, result); return;
    case u'<': CRuleValue::Compare(CRuleValue::kLess, left, right, result); return;
    case u'>': CRuleValue::Compare(CRuleValue::kGreater, left, right, result); return;
    case kTokenLessEqual: CRuleValue::Compare(CRuleValue::kLessEqual, left, right, result); return;
    case kTokenGreaterEqual: CRuleValue::Compare(CRuleValue::kGreaterEqual, left, right, result); return;
    case u'*': CRuleValue::MultiplyDivide(CRuleValue::kMultiply, left, right, result); return;
    case u'/': CRuleValue::MultiplyDivide(CRuleValue::kDivide, left, right, result); return;
    case u'%': CRuleValue::MultiplyDivide(CRuleValue::kModulo, left, right, result); return;
    case u'+': CRuleValue::Add(left, right, result); return;
    case u'-': CRuleValue::Subtract(left, right, result); return;
    default: ThrowInOperation(u"unknown operator");
  }
}

void CBinaryValueExpr::Assign(CEvalContext& context, CRuleValue& target) const {
  // The value of a + or - expression may serve as a target, which the assignment then converts to
  // a node. The other operators are refused by the base.
  if (m_op != u'+' && m_op != u'-') {
    CValueExpr::Assign(context, target);
    return;
  }
  Evaluate(context, target);
}

void CBinaryValueExpr::Print(CStream& stream) const {
  // The parentheses show the grouping the parser chose: a + b * c prints as (a + (b * c)).
  stream.WriteWChar(u'(');
  m_left->Print(stream);
  stream.WriteWString(KindName());
  m_right->Print(stream);
  stream.WriteWChar(u')');
}

void CBinaryValueExpr::Dump(CStream& log) const {
  log.PrintfW(u"CBinaryValueExpr %S {\n", KindName());
  {
    CDumpIndent indent(log);
    m_left->Dump(log);
    m_right->Dump(log);
  }
  log.WriteWString(u"}\n");
}

// ---- Conditionals ------------------------------------------------------------------------------

CTrinaryValueExpr::CTrinaryValueExpr(int op, CValueExpr* condition, CValueExpr* thenExpr, CValueExpr* elseExpr)
    : m_op(op), m_parts{TOwnedChild<CValueExpr>(condition), TOwnedChild<CValueExpr>(thenExpr),
                        TOwnedChild<CValueExpr>(elseExpr)} {
  // The condition and both branches count, whichever branch is later chosen.
  for (const auto& part : m_parts) TakeDepth(part.Get());
}

bool CBinaryValueExpr::ReadsOnlyOwnNode() const {
  // An assignment is excluded even when both sides read just the own node, because it writes.
  return m_op != u'=' && m_left && m_right && m_left->ReadsOnlyOwnNode() && m_right->ReadsOnlyOwnNode();
}

bool CTrinaryValueExpr::ReadsOnlyOwnNode() const {
  for (const auto& part : m_parts) {
    // Either branch may be chosen at run time, so both must qualify along with the condition.
    if (!part || !part->ReadsOnlyOwnNode()) return false;
  }
  return true;
}

bool CFuncCallValueExpr::ReadsOnlyOwnNode() const {
  // Among function calls exists() alone can qualify, and just when its arguments do.
  if (m_function != &FunctionExists()) return false;
  for (int32_t i = 0; i < m_arguments.GetCount(); ++i) {
    if (!m_arguments.Get(i)->ReadsOnlyOwnNode()) return false;
  }
  return true;
}

const char16_t* CTrinaryValueExpr::KindName() const { return m_op == u'?' ? u" ?: " : u"(unknown)"; }

const CValueExpr* CTrinaryValueExpr::Operand(int index) const {
  return index >= 0 && index < 3 ? m_parts[index].Get() : nullptr;
}

void CTrinaryValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  // Part 1 is taken when the condition holds and part 2 when it does not. The other branch is not
  // evaluated, so its effects and errors do not occur.
  m_parts[m_parts[0]->EvaluateBoolean(context) ? 1 : 2]->Evaluate(context, result);
}

bool CTrinaryValueExpr::EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const {
  // The chosen branch decides whether a text is lent, so a conditional between two string
  // constants makes no copy.
  return m_parts[m_parts[0]->EvaluateBoolean(context) ? 1 : 2]->EvaluateLending(context, result, lent);
}

void CTrinaryValueExpr::Print(CStream& stream) const {
  stream.WriteWChar(u'(');
  m_parts[0]->Print(stream);
  stream.WriteWChar(u'?');
  m_parts[1]->Print(stream);
  stream.WriteWChar(u':');
  m_parts[2]->Print(stream);
  stream.WriteWChar(u')');
}

void CTrinaryValueExpr::Dump(CStream& log) const {
  log.PrintfW(u"CTrinaryValueExpr %S {\n", KindName());
  {
    CDumpIndent indent(log);
    for (const auto& part : m_parts) part->Dump(log);
  }
  log.WriteWString(u"}\n");
}

// ---- Function calls ----------------------------------------------------------------------------

void CFuncCallValueExpr::AddArgument(CValueExpr* argument) {
  TakeDepth(argument);
  m_arguments.Add(argument);
}

void CFuncCallValueExpr::Evaluate(CEvalContext& context, CRuleValue& result) const {
  m_arguments.Call(*m_function, context, result);
}

bool CFuncCallValueExpr::EvaluateBoolean(CEvalContext& context) const {
  // exists() answers without a value of its own.
  if (m_function != &FunctionExists() || m_arguments.GetCount() != 1) return CValueExpr::EvaluateBoolean(context);
  try {
    return m_arguments.Get(0)->Exists(context);
  } catch (CErrorMessage& error) {
    // Adds the same item as CValueExprList::Call, so an error in the argument reads alike whether
    // exists() is tested as a condition or evaluated as a value.
    AddFunctionItem(error, *m_function);
    throw;
  }
}

bool CFuncCallValueExpr::EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const {
  // Lets a function hand out a text without copying it, for example to a sum or to a comparison
  // with a string constant.
  return m_arguments.CallLending(*m_function, context, result, lent);
}

void CFuncCallValueExpr::Print(CStream& stream) const { m_arguments.PrintCall(stream, *m_function); }

void CFuncCallValueExpr::Dump(CStream& log) const { m_arguments.DumpCall(log, u"CFuncCallValueExpr", *m_function); }

}  // namespace Ulvo
