// rules/match/NamedPattern.h: the patterns section of a program: named match expressions, in
// the order of definition. A pattern can use only the patterns defined before it.
#pragma once

#include <optional>

#include "rules/match/MatchExpr.h"
#include "rules/values/FixedText.h"
#include "rules/program/Statements.h"

namespace Ulvo {

class CNamedPattern : public CRuleEngineStatement {
 public:
  /// Takes ownership of the expression.
  CNamedPattern(const CSourcePosition& position, const char16_t* name, CMatchExpr* expression);
  const CFixedText& GetName() const { return m_name; }
  const CMatchExpr* GetExpression() const { return m_expression.Get(); }
  /// The expression's DescribeStart, worked out once for all its references.
  const SStartNames& GetStartNames() const;

 private:
  CFixedText m_name;
  TOwnedChild<CMatchExpr> m_expression;
  mutable std::optional<SStartNames> m_startNames;
};

class CNamedPatternList : private TPointerArray<CNamedPattern> {
 public:
  CNamedPatternList() = default;
  virtual ~CNamedPatternList() = default;
  using TPointerArray::Add;
  using TPointerArray::Get;
  using TPointerArray::GetCount;
  using TPointerArray::IsEmpty;
  /// The first pattern of that name (exact), or null.
  const CNamedPattern* Find(const char16_t* name) const;
  /// "patterns {", one line "<name> = <source form>;" per pattern one level in, "}", a blank line.
  void Print(CStream& stream) const;
};

}  // namespace Ulvo
