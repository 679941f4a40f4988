// rules/compiler/ParseExpressions.cpp: the value-expression grammar of the rule parser, twelve
// levels from assignment (lowest precedence) to primaries. Part of Ulvo::CRuleProgram.

#include "rules/program/RuleProgram.h"

#include <memory>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/ParserNesting.h"
#include "rules/values/ErrorWording.h"

namespace Ulvo {

namespace {

using Expr = std::unique_ptr<CValueExpr>;

// Levels 3 to 8 (ORDER LEVELS): the operators of each, and whether they chain (left to right)
// or stand at most once.
struct SBinaryLevel {
  int operators[4];
  bool chains;
};
constexpr SBinaryLevel kBinaryLevels[] = {
    {{kTokenOrOr}, true},                                      // or
    {{kTokenAndAnd}, true},                                    // and
    {{kTokenEqual, kTokenNotEqual}, false},                    // equality
    {{'<', '>', kTokenLessEqual, kTokenGreaterEqual}, false},  // relational
    {{'+', '-'}, true},                                        // additive
    {{'*', '/', '%'}, true},                                   // multiplicative
};
constexpr int kBinaryLevelCount = sizeof(kBinaryLevels) / sizeof(kBinaryLevels[0]);

bool IsLevelOperator(int level, int token) {
  for (int op : kBinaryLevels[level].operators) {
    if (op && op == token) return true;
  }
  return false;
}

}  // namespace

bool CRuleProgram::TooDeep(int depth) {
  if (depth <= kMaxSyntaxDepth) return false;
  ReportError(MakeWrappedString(u"expression nested too deeply"));
  return true;
}

CValueExpr* CRuleProgram::Checked(CValueExpr* expression) {
  Expr owned(expression);
  if (!owned || TooDeep(owned->GetDepth())) return nullptr;
  return owned.release();
}

// assignment -> conditional [ '=' assignment ]
CValueExpr* CRuleProgram::ParseExpression() {
  CNesting nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  Expr left(ParseConditional());
  if (!left || m_token != '=') return left.release();
  ScanToken();
  Expr right(ParseExpression());
  if (!right) return nullptr;
  return Checked(new CBinaryValueExpr('=', left.release(), right.release()));
}

// conditional -> or [ '?' assignment ':' conditional ]
CValueExpr* CRuleProgram::ParseConditional() {
  Expr condition(ParseBinaryLevel(0));
  if (!condition || m_token != '?') return condition.release();
  ScanToken();
  Expr thenExpr(ParseExpression());
  if (!thenExpr || !Expect(':')) return nullptr;
  ScanToken();
  CNesting nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  Expr elseExpr(ParseConditional());
  if (!elseExpr) return nullptr;
  return Checked(new CTrinaryValueExpr('?', condition.release(), thenExpr.release(), elseExpr.release()));
}

// level -> next { operator next }   (equality and relational: at most one operator)
CValueExpr* CRuleProgram::ParseBinaryLevel(int level) {
  auto operand = [&]() -> CValueExpr* {
    return level + 1 < kBinaryLevelCount ? ParseBinaryLevel(level + 1) : ParseUnary();
  };
  Expr left(operand());
  while (left && IsLevelOperator(level, m_token)) {
    int op = m_token;
    ScanToken();
    Expr right(operand());
    if (!right) return nullptr;
    left.reset(Checked(new CBinaryValueExpr(op, left.release(), right.release())));
    if (!kBinaryLevels[level].chains) break;
  }
  return left.release();
}

// unary -> ( '!' | '+' | '-' ) unary | postfix
CValueExpr* CRuleProgram::ParseUnary() {
  if (m_token != '!' && m_token != '+' && m_token != '-') return ParsePostfix();
  int op = m_token;
  ScanToken();
  CNesting nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  Expr operand(ParseUnary());
  if (!operand) return nullptr;
  return Checked(new CUnaryValueExpr(op, operand.release()));
}

// postfix -> head { '[' expression ']' | '.' name [ '::' name ] | '(' arguments ')' }
// head -> 'match' [ '[' expression ']' ] | function '(' arguments ')' | reference
CValueExpr* CRuleProgram::ParsePostfix() {
  Expr base;
  CWString headName;
  if (m_token == kTokenMatch) {
    ScanToken();
    if (m_token == '[') {
      ScanToken();
      Expr index(ParseExpression());
      if (!index) return nullptr;
      Expect(']');
      ScanToken();
      base.reset(Checked(new CArrayIndexValueExpr(nullptr, index.release())));
    } else {
      base = std::make_unique<CIdRefValueExpr>(CIdRefValueExpr::kPlain, u"match");
    }
  } else if (IRuleEngineFunction* function = m_token == kTokenIdentifier ? FindFunction(m_tokenText.GetText()) : nullptr) {
    ScanToken();
    std::vector<Expr> arguments;
    ParseArgumentList(&arguments);
    auto call = std::make_unique<CFuncCallValueExpr>(function);
    for (Expr& argument : arguments) call->AddArgument(argument.release());
    base.reset(Checked(call.release()));
  } else {
    base.reset(ParseReference());
    const auto* name = dynamic_cast<const CIdRefValueExpr*>(base.get());
    if (name && name->GetScope() == CIdRefValueExpr::kPlain && !name->IsNamespaced()) headName = name->GetName();
  }
  while (base) {
    if (m_token == '[') {
      ScanToken();
      // A failed index leaves the base as it is.
      if (CValueExpr* index = ParseExpression()) base.reset(Checked(new CArrayIndexValueExpr(base.release(), index)));
      Expect(']');
      ScanToken();
    } else if (m_token == '.') {
      ScanToken();
      if (m_token != kTokenIdentifier) return nullptr;
      CWString name = m_tokenText;
      ScanToken();
      if (m_token != kTokenScope) {
        base.reset(Checked(new CMemberOfValueExpr(base.release(), name.GetText())));
        continue;
      }
      ScanToken();
      if (!Expect(kTokenIdentifier)) return nullptr;
      CWString member = m_tokenText;
      ScanToken();
      if (const CWString* uri = FindNamespace(name.GetText())) {
        base.reset(Checked(new CMemberOfValueExpr(base.release(), name.GetText(), uri->GetText(), member.GetText())));
      } else {
        ReportError(MakeWrappedString(u"unknown namespace prefix '%S'", name.GetText()));
      }
    } else if (m_token == '(') {
      ReportError(MakeWrappedString(u"unknown function '%S'", headName.GetText()));
      ParseArgumentList(nullptr);
    } else {
      break;
    }
  }
  return base.release();
}

// reference -> ( '$' | '^' ) reference | primary
CValueExpr* CRuleProgram::ParseReference() {
  if (m_token != '$' && m_token != '^') return ParsePrimary();
  int op = m_token;
  ScanToken();
  CNesting nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  Expr operand(ParseReference());
  if (!operand) return nullptr;
  return Checked(new CUnaryValueExpr(op, operand.release()));
}

// primary -> '(' expression ')' | '::' name | name [ '::' name ] | number | string | 'true' |
//            'false' | 'match' | 'this'
CValueExpr* CRuleProgram::ParsePrimary() {
  CRuleValue constant;
  switch (m_token) {
    case '(': {
      ScanToken();
      Expr inner(ParseExpression());
      if (!inner || !Expect(')')) return nullptr;
      ScanToken();
      return inner.release();
    }
    case kTokenScope: {
      ScanToken();
      if (!Expect(kTokenIdentifier)) return nullptr;
      auto global = std::make_unique<CIdRefValueExpr>(CIdRefValueExpr::kGlobal, m_tokenText.GetText());
      ScanToken();
      return global.release();
    }
    case kTokenIdentifier: {
      CWString name = m_tokenText;
      ScanToken();
      if (m_token != kTokenScope) return new CIdRefValueExpr(CIdRefValueExpr::kPlain, name.GetText());
      ScanToken();
      if (!Expect(kTokenIdentifier)) return nullptr;
      CWString member = m_tokenText;
      ScanToken();
      const CWString* uri = FindNamespace(name.GetText());
      if (!uri) {
        ReportError(MakeWrappedString(u"unknown namespace prefix '%S'", name.GetText()));
        return nullptr;
      }
      return new CIdRefValueExpr(name.GetText(), uri->GetText(), member.GetText());
    }
    case kTokenNumber:
      constant.SetNumber(static_cast<int32_t>(m_number));
      break;
    case kTokenString:
      constant.SetString(m_tokenText);
      break;
    case kTokenTrue:
    case kTokenFalse:
      constant.SetBoolean(m_token == kTokenTrue);
      break;
    case kTokenMatch:
    case kTokenThis: {
      auto keyword = std::make_unique<CIdRefValueExpr>(CIdRefValueExpr::kPlain, m_tokenText.GetText());
      ScanToken();
      return keyword.release();
    }
    default:
      if (m_context) m_context->ReportBadSyntax();
      ScanToken();
      return nullptr;
  }
  ScanToken();
  return new CConstantValueExpr(constant);
}

}  // namespace Ulvo
