// rules/program/Statements.h: statements of a rule program. Every statement, named pattern and
// rule records where in the source it was written; an expression statement acts through the
// side effects of its expression (assignments, calls).
#pragma once

#include "rules/compiler/CompilerContext.h"
#include "rules/program/OwningPointers.h"
#include "rules/program/SyntaxArena.h"

namespace Ulvo {

class CEvalContext;
class CRuleRunContext;
class CStream;
class CValueExpr;

class CRuleEngineStatement : public CSyntaxObject {
 public:
  explicit CRuleEngineStatement(const CSourcePosition& position) : m_position(position) {}
  virtual ~CRuleEngineStatement() = default;
  CRuleEngineStatement(const CRuleEngineStatement&) = delete;
  CRuleEngineStatement& operator=(const CRuleEngineStatement&) = delete;

  const CSourcePosition& GetPosition() const { return m_position; }

 private:
  CSourcePosition m_position;
};

class CImperativeStatement : public CRuleEngineStatement {
 public:
  using CRuleEngineStatement::CRuleEngineStatement;
  virtual void Execute(CRuleRunContext& run, CEvalContext& context) const = 0;
  /// "statement {", "source code: ...;", with flag bit 0 the syntax tree, "} // statement".
  virtual void Dump(CStream& log, int flags) const = 0;
  /// The source form: the statement as written, ending in ";".
  virtual void Print(CStream& stream) const = 0;
};

class CExprStatement : public CImperativeStatement {
 public:
  /// Takes ownership of the expression.
  CExprStatement(const CSourcePosition& position, CValueExpr* expression);
  ~CExprStatement() override;
  void Execute(CRuleRunContext& run, CEvalContext& context) const override;
  void Dump(CStream& log, int flags) const override;
  void Print(CStream& stream) const override;
  const CValueExpr* GetExpression() const { return m_expression.Get(); }

 private:
  TOwnedChild<CValueExpr> m_expression;
};

class CStatementList : private TPointerArray<CImperativeStatement, kSyntaxListCapacity> {
 public:
  CStatementList() = default;
  ~CStatementList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;

  /// Each statement in order, with the same arguments.
  void Execute(CRuleRunContext& run, CEvalContext& context) const;
  /// Nothing when empty; else "<title> {", each statement's Dump one level in, "} // <title>".
  void Dump(CStream& log, int flags, const char16_t* title) const;
  /// Nothing when empty; else "<title> {", one statement per line one level in, "} // <title>".
  void Print(CStream& stream, const char16_t* title) const;
};

}  // namespace Ulvo
