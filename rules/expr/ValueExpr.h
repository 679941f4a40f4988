// rules/expr/ValueExpr.h: value expressions, the compiled form of every expression of the rule
// language (conditions, assignments, function arguments, range bounds).
//
// An expression evaluates into a Ulvo::CRuleValue within an evaluation context, resolves as
// the target of an assignment, and prints in two forms: its source form (Print) and an indented
// tree (Dump). Failures throw Ulvo::CErrorMessage; an unknown identifier in a silent context
// throws CEvalContext::ExceptionId instead. Sub-expressions are owned by their expression.
// Operator codes are token codes (single characters by their code, "==" 301 and so on).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "rules/expr/NumberRanges.h"
#include "rules/program/OwningPointers.h"
#include "rules/program/SyntaxArena.h"
#include "rules/tree/AttrNameFilter.h"
#include "rules/values/FixedText.h"
#include "rules/values/RuleValue.h"

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeAttribute;
class CAttrTreeNode;
class CBinaryValueExpr;
class CConstantValueExpr;
class CFuncCallValueExpr;
class CIdRefValueExpr;
class CErrorMessage;
class CEvalContext;
class CStream;
class IRuleEngineFunction;

class CValueExpr : public CSyntaxObject {
 public:
  virtual ~CValueExpr() = default;
  CValueExpr(const CValueExpr&) = delete;
  CValueExpr& operator=(const CValueExpr&) = delete;

  virtual void Evaluate(CEvalContext& context, CRuleValue& result) const = 0;
  /// Resolves the expression as an assignment target: an attribute reference, or a node
  /// reference (whose attribute with the empty name is assigned). The base throws
  /// "illegal expression for assignment, in <kind> operation".
  virtual void Assign(CEvalContext& context, CRuleValue& target) const;
  /// Whether the expression names something that exists; the base throws.
  virtual bool Exists(CEvalContext& context) const;
  /// The source form.
  virtual void Print(CStream& stream) const = 0;
  /// The tree form, one construct per line, nested constructs one indentation level deeper.
  virtual void Dump(CStream& log) const = 0;
  /// The operator as printed (" + " for a binary plus), or the kind of expression.
  virtual const char16_t* KindName() const = 0;
  virtual int OperandCount() const { return 0; }
  /// The expression as one of these kinds, or null: what a dynamic_cast says, without its
  /// search of the class tree (the compiler asks it of most expressions it builds).
  virtual const CBinaryValueExpr* AsBinaryExpr() const { return nullptr; }
  virtual const CConstantValueExpr* AsConstantExpr() const { return nullptr; }
  virtual const CFuncCallValueExpr* AsCallExpr() const { return nullptr; }
  virtual const CIdRefValueExpr* AsIdRefExpr() const { return nullptr; }
  /// Null when out of range (or for a "match[i]" without object).
  virtual const CValueExpr* Operand(int index) const;
  /// Whether evaluating reads nothing but the match node's own attributes and the tags, and
  /// writes nothing: the same nodes then always give the same value.
  virtual bool ReadsOnlyOwnNode() const { return false; }
  /// Evaluate, except that an expression whose value is a string held in the trees or in the
  /// program (a node's name, a constant) may lend it instead: true with `lent` set and `result`
  /// untouched. The text is followed by a zero character and stays valid while the trees are
  /// unchanged.
  virtual bool EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const;
  /// Evaluate for the effects alone, as a statement does: the value need not be made.
  virtual void EvaluateForEffect(CEvalContext& context) const;
  /// The node the expression gives when that is known without effects and without errors
  /// ("match", "this", their parents); null: evaluate it.
  virtual CAttrTreeNode* PeekNode(const CEvalContext& context) const;

  // Evaluate, then convert (conversion failures throw). Conditions are mostly booleans of
  // stored attributes and comparisons: an expression that reaches the same outcome, and the
  // same errors, without making the value overrides EvaluateBoolean.
  virtual bool EvaluateBoolean(CEvalContext& context) const;
  int32_t EvaluateNumber(CEvalContext& context) const;
  virtual CAttrTreeNode* EvaluateNode(CEvalContext& context) const;
  CWString EvaluateString(CEvalContext& context) const;

  /// Throws `message` (literal text) with the item "in <kind> operation".
  [[noreturn]] void ThrowInOperation(const char16_t* message) const;
  /// Adds the item "in <kind> operation" to an error passing through.
  void AddOperationItem(CErrorMessage& error) const;

  /// Levels of this syntax tree (a constant is 1); the parser bounds it.
  int GetDepth() const { return m_depth; }

 protected:
  CValueExpr() = default;
  void TakeDepth(const CValueExpr* child) {
    if (child && child->m_depth + 1 > m_depth) m_depth = child->m_depth + 1;
  }

 private:
  int m_depth = 1;
};

/// The arguments of a call: an owning list; printed joined by ",".
class CValueExprList : private TPointerArray<CValueExpr, kSyntaxListCapacity> {
 public:
  CValueExprList() = default;
  ~CValueExprList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;
  void Print(CStream& stream) const;
  void Dump(CStream& log) const;
  /// A call of `function` with these arguments: the source form "name(a,b)", and the dump
  /// "<className> 'name' {" with the argument dumps one level in, "}".
  void PrintCall(CStream& stream, const IRuleEngineFunction& function) const;
  void DumpCall(CStream& log, const char16_t* className, const IRuleEngineFunction& function) const;
  /// Calls `function`: a false answer is thrown as its error text, and every error that leaves
  /// the call gets "while evaluating '<name>' function".
  void Call(IRuleEngineFunction& function, CEvalContext& context, CRuleValue& result) const;
  /// The same through IRuleEngineFunction::CallLending: true with `lent` set instead of
  /// `result` when the function lends its text.
  bool CallLending(IRuleEngineFunction& function, CEvalContext& context, CRuleValue& result,
                   std::u16string_view& lent) const;
  /// The deepest element's depth (0 when empty).
  int GetDepth() const;
};

class CIdRefValueExpr;

class CConstantValueExpr : public CValueExpr {
 public:
  const CConstantValueExpr* AsConstantExpr() const override { return this; }
  explicit CConstantValueExpr(const CRuleValue& value);
  /// A text constant, made without a value in between: a rule file holds thousands.
  explicit CConstantValueExpr(std::u16string_view text);
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  bool EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override { return u"constant"; }
  bool ReadsOnlyOwnNode() const override { return true; }
  CRuleValue GetValue() const;
  uint32_t GetKind() const { return m_kind; }
  int32_t GetInteger() const { return m_integer; }
  std::u16string_view GetTextView() const { return m_text.View(); }
  /// The text read as a list of attribute names (letting them pass), split on first use:
  /// calls that name their attributes in a constant need not split it each time.
  const CAttrNameFilter& GetNameFilter() const;

 private:
  void Fill(CRuleValue& result) const;

  // The value's fields, its text in exact-size storage.
  uint32_t m_kind;
  int32_t m_integer;
  CFixedText m_text;
  CAttrTreeNode* m_node;
  mutable std::unique_ptr<CAttrNameFilter> m_nameFilter;
};

/// "!", "+", "-", "$" (match element) and "^" (parent).
class CUnaryValueExpr : public CValueExpr {
 public:
  CUnaryValueExpr(int op, CValueExpr* operand);
  bool ReadsOnlyOwnNode() const override;
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  void Assign(CEvalContext& context, CRuleValue& target) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override;
  bool EvaluateBoolean(CEvalContext& context) const override;
  CAttrTreeNode* EvaluateNode(CEvalContext& context) const override;
  CAttrTreeNode* PeekNode(const CEvalContext& context) const override;
  int OperandCount() const override { return 1; }
  const CValueExpr* Operand(int index) const override { return index == 0 ? m_operand.Get() : nullptr; }
  int GetOperator() const { return m_op; }

 private:
  int m_op;
  TOwnedChild<CValueExpr> m_operand;
};

/// Assignment, arithmetic, comparisons and the short-circuit "&&" and "||".
class CBinaryValueExpr : public CValueExpr {
 public:
  const CBinaryValueExpr* AsBinaryExpr() const override { return this; }
  CBinaryValueExpr(int op, CValueExpr* left, CValueExpr* right);
  ~CBinaryValueExpr() override;
  bool ReadsOnlyOwnNode() const override;
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  bool EvaluateBoolean(CEvalContext& context) const override;
  void EvaluateForEffect(CEvalContext& context) const override;
  void Assign(CEvalContext& context, CRuleValue& target) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override;
  int OperandCount() const override { return 2; }
  const CValueExpr* Operand(int index) const override;
  int GetOperator() const { return m_op; }
  /// For "name == constant" (either way round) with a plain attribute name and a string or
  /// number constant: the two operands; otherwise false.
  bool GetNameTest(const CIdRefValueExpr*& name, const CConstantValueExpr*& constant) const;
  /// For comparisons of one plain attribute name with number constants, joined by && and ||:
  /// the name and the numbers for which the whole holds while the name holds a number.
  bool GetNumberRanges(const CIdRefValueExpr*& name, CNumberRanges& ranges) const;

 private:
  /// A comparison with a constant: true with its outcome in `holds`; false (nothing
  /// evaluated yet) when the general path must decide.
  bool TryConstantTest(CEvalContext& context, bool& holds) const;
  /// The outcome of a name test when the attribute's stored kind is the constant's, worked out
  /// on the stored text without making values; false when the general path must decide.
  bool TryNameTest(CEvalContext& context, bool& holds) const;
  /// An ordering of a plain attribute name and a number constant when the attribute holds a
  /// number; false (nothing evaluated) otherwise.
  bool TryNumberOrder(CEvalContext& context, bool& holds) const;
  /// name(node) compared with a string, count(node) with a number, when PeekNode knows the
  /// node; false (nothing evaluated) otherwise.
  bool TryNodeQuestion(CEvalContext& context, bool& holds) const;
  /// The outcome of the operator for two numbers.
  bool HoldsFor(int32_t left, int32_t right) const;
  /// Assignment to a name: what Evaluate does for "=", without an attribute reference made;
  /// without `result` a lent text is stored as it is.
  void AssignToName(CEvalContext& context, CRuleValue* result) const;
  /// For && and ||: the ranges of the two operands, when both are on one name.
  void JoinNumberRanges();
  /// Drops the ranges of an && or || that an enclosing one answers for.
  void ReleaseNumberRanges();
  /// Everything but assignments and the short-circuit operators.
  void EvaluateOperator(CEvalContext& context, CRuleValue& result) const;
  /// "+": a string sum grows in place.
  void EvaluateSum(CEvalContext& context, CRuleValue& result) const;

  // The one fast path the operator allows, in fields its kinds share: thousands of these are
  // built at every start. The name is the tested, ordered, range or assigned one by operator.
  bool IsShortCircuit() const;
  const CConstantValueExpr* TestConstant() const;
  const CValueExpr* TestOther() const { return (m_testSide == kConstantLeft ? m_right : m_left).Get(); }
  const CIdRefValueExpr* TestName() const { return m_testSide != kNoTest ? m_name : nullptr; }
  const CIdRefValueExpr* OrderName() const;
  const CIdRefValueExpr* RangeName() const { return IsShortCircuit() ? m_name : nullptr; }
  const CIdRefValueExpr* AssignName() const { return m_op == u'=' ? m_name : nullptr; }
  const CValueExpr* NodeOf() const { return IsShortCircuit() ? nullptr : m_nodeOf; }
  const CValueExpr* NameOf() const { return m_countQuestion ? nullptr : NodeOf(); }
  const CValueExpr* CountOf() const { return m_countQuestion ? NodeOf() : nullptr; }

  enum ETestSide : uint8_t { kNoTest, kConstantLeft, kConstantRight };

  int m_op;
  TOwnedChild<CValueExpr> m_left;
  TOwnedChild<CValueExpr> m_right;
  const CIdRefValueExpr* m_name = nullptr;
  union {
    // The argument of name() compared with a string constant, or of count() compared with a
    // number constant (m_number, count() on the left).
    const CValueExpr* m_nodeOf = nullptr;
    // For && and ||, owned: the numbers of one name for which the whole holds (GetNumberRanges).
    CNumberRanges* m_ranges;
  };
  // The number of an ordering "name op number" (the name on the left) or of a count().
  int32_t m_number = 0;
  // Which operand is a string or number constant compared with a name, or a string constant
  // compared with anything (no name).
  ETestSide m_testSide = kNoTest;
  bool m_countQuestion = false;
};

/// condition ? then : else
class CTrinaryValueExpr : public CValueExpr {
 public:
  CTrinaryValueExpr(int op, CValueExpr* condition, CValueExpr* thenExpr, CValueExpr* elseExpr);
  bool ReadsOnlyOwnNode() const override;
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  bool EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override;
  int OperandCount() const override { return 3; }
  const CValueExpr* Operand(int index) const override;

 private:
  int m_op;
  TOwnedChild<CValueExpr> m_parts[3];
};

/// name(arguments): the function (not owned) gets the arguments unevaluated.
class CFuncCallValueExpr : public CValueExpr {
 public:
  const CFuncCallValueExpr* AsCallExpr() const override { return this; }
  explicit CFuncCallValueExpr(IRuleEngineFunction* function) : m_function(function) {}
  /// Only exists() of such operands: other functions may look anywhere.
  bool ReadsOnlyOwnNode() const override;
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  bool EvaluateBoolean(CEvalContext& context) const override;
  bool EvaluateLending(CEvalContext& context, CRuleValue& result, std::u16string_view& lent) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override { return u"function call"; }
  int OperandCount() const override { return m_arguments.GetCount(); }
  const CValueExpr* Operand(int index) const override { return m_arguments.Get(index); }
  /// Takes ownership; the parser adds the arguments in order.
  void AddArgument(CValueExpr* argument);
  CValueExprList& GetArguments() { return m_arguments; }
  const CValueExprList& GetArguments() const { return m_arguments; }
  IRuleEngineFunction* GetFunction() const { return m_function; }

 private:
  IRuleEngineFunction* m_function;
  CValueExprList m_arguments;
};

/// A name: plain (attributes of the this, tag or match node; "this"; "match"), global
/// ("::name": the globals and manifest nodes) or namespaced ("p::name": extension data).
class CIdRefValueExpr : public CValueExpr {
 public:
  const CIdRefValueExpr* AsIdRefExpr() const override { return this; }
  enum EScope : int { kPlain = 0, kGlobal = 1 };
  CIdRefValueExpr(int scope, const char16_t* name);
  CIdRefValueExpr(const char16_t* prefix, const char16_t* uri, const char16_t* name);
  /// A plain name: the attributes of this, the tags and the match node.
  bool ReadsOnlyOwnNode() const override;
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  bool EvaluateBoolean(CEvalContext& context) const override;
  CAttrTreeNode* EvaluateNode(CEvalContext& context) const override;
  CAttrTreeNode* PeekNode(const CEvalContext& context) const override;
  void Assign(CEvalContext& context, CRuleValue& target) const override;
  bool Exists(CEvalContext& context) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override { return u"identifier reference"; }

  const CFixedText& GetName() const { return m_name; }
  const CFixedText& GetPrefix() const { return m_prefix; }
  const CFixedText& GetUri() const { return m_uri; }
  int GetScope() const { return m_scope; }
  bool IsNamespaced() const { return !m_uri.IsEmpty(); }
  /// A plain name that reads an attribute (not "this" or "match").
  bool IsAttributeName() const { return m_attributeName; }
  /// The record a plain attribute name reads in `context`, or null (not found, or another
  /// kind of name).
  const CAttrTreeAttribute* FindRecord(const CEvalContext& context) const;
  /// The node an assignment to the name writes, throwing as Assign throws; `named` tells the
  /// attribute of this name (else the empty name: "this" was assigned).
  CAttrTreeNode* GetAssignedNode(CEvalContext& context, bool& named) const;
  /// Stores `value` as the attribute of this name on `node`.
  void Store(CAttrTreeNode* node, const CRuleValue& value) const;
  /// Stores a string value of that text (followed by a zero character).
  void StoreText(CAttrTreeNode* node, std::u16string_view text) const;

  /// The value as seen from `node` and its ancestors, nearest first (attribute inheritance);
  /// false when not found. A global name throws.
  bool LookupInherited(CEvalContext& context, CAttrTreeNode* node, CRuleValue& result) const;
  /// Range tests with this identifier as the argument (see RangeTests.h).
  bool IsInRange(CEvalContext& context, CAttrTreeNode* node) const;
  bool IsRangeBoundary(CEvalContext& context, CAttrTreeNode* node, bool previous) const;

 private:
  bool Lookup(CEvalContext& context, CRuleValue& result, bool mustExist) const;
  const CAttrTreeAttribute* RecordOn(const CAttrTreeNode& node) const;
  /// The record a plain attribute name or a global name reads, or null.
  const CAttrTreeAttribute* FindReadRecord(const CEvalContext& context) const;

  int m_scope;
  CFixedText m_prefix;
  CFixedText m_uri;
  CFixedText m_name;
  /// FindSharedName of the name (null: none), the quicker way to the records.
  const CWString* m_sharedName;
  bool m_attributeName = false;
  bool m_this = false;
  bool m_match = false;
};

/// object.name or object.p::name: an attribute of the node the object gives.
class CMemberOfValueExpr : public CValueExpr {
 public:
  CMemberOfValueExpr(CValueExpr* object, const char16_t* name);
  CMemberOfValueExpr(CValueExpr* object, const char16_t* prefix, const char16_t* uri, const char16_t* name);
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  void Assign(CEvalContext& context, CRuleValue& target) const override;
  bool Exists(CEvalContext& context) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override { return u"."; }
  int OperandCount() const override { return 1; }
  const CValueExpr* Operand(int index) const override { return index == 0 ? m_object.Get() : nullptr; }

  const CFixedText& GetName() const { return m_name; }
  const CFixedText& GetPrefix() const { return m_prefix; }
  bool IsNamespaced() const { return !m_uri.IsEmpty(); }
  bool IsInRange(CEvalContext& context) const;
  bool IsRangeBoundary(CEvalContext& context, bool previous) const;

 private:
  bool Lookup(CEvalContext& context, CRuleValue& result, CAttrTreeNode*& node) const;
  /// The namespace and attribute name of a range test (a plain member names a prefix).
  void RangeArguments(CEvalContext& context, const char16_t*& uri, const char16_t*& attribute) const;

  TOwnedChild<CValueExpr> m_object;
  CFixedText m_prefix;
  CFixedText m_uri;
  CFixedText m_name;
  const CWString* m_sharedName;
};

/// object[index] (a child; negative counts from the end) or match[index] (a match element).
class CArrayIndexValueExpr : public CValueExpr {
 public:
  /// A null object means "match".
  CArrayIndexValueExpr(CValueExpr* object, CValueExpr* index);
  void Evaluate(CEvalContext& context, CRuleValue& result) const override;
  void Print(CStream& stream) const override;
  void Dump(CStream& log) const override;
  const char16_t* KindName() const override { return u"."; }
  int OperandCount() const override { return 2; }
  const CValueExpr* Operand(int index) const override;

 private:
  TOwnedChild<CValueExpr> m_object;
  TOwnedChild<CValueExpr> m_index;
};

/// The printed form of an expression as a text.
CWString PrintToText(const CValueExpr& expression);

}  // namespace Ulvo
