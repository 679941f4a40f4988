// rules/compiler/ParseExpressions.cpp: the value-expression grammar of the rule parser, twelve
// levels from assignment (lowest precedence) to primaries. Part of Ulvo::CRuleProgram.

#include "rules/program/RuleProgram.h"

#include <memory>
#include <utility>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/ParserNesting.h"
#include "rules/values/ErrorWording.h"

namespace Ulvo {

namespace {

using Expr = std::unique_ptr<CValueExpr>;

// Levels 3 to 8 (ORDER LEVELS), lowest precedence first: whether their operators chain (left
// to right) or stand at most once.
constexpr bool kLevelChains[] = {
    true,   // or: ||
    true,   // and: &&
    false,  // equality: == !=
    false,  // relational: < > <= >=
    true,   // additive: + -
    true,   // multiplicative: * / %
};
constexpr int kBinaryLevelCount = sizeof(kLevelChains) / sizeof(kLevelChains[0]);

// The level of a binary operator token, or -1.
int BinaryLevel(int token) {
  switch (token) {
    case kTokenOrOr: return 0;
    case kTokenAndAnd: return 1;
    case kTokenEqual: case kTokenNotEqual: return 2;
    case '<': case '>': case kTokenLessEqual: case kTokenGreaterEqual: return 3;
    case '+': case '-': return 4;
    case '*': case '/': case '%': return 5;
    default: return -1;
  }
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
// Parsed by precedence climbing: the operators of `lowest` and above. An operator of a level
// that has already taken its one operator ends the expression, as no level could take it.
CValueExpr* CRuleProgram::ParseBinaryLevel(int lowest) {
  Expr left(ParseUnary());
  int highest = kBinaryLevelCount - 1;
  while (left) {
    int level = BinaryLevel(m_token);
    if (level < lowest || level > highest) break;
    int op = m_token;
    ScanToken();
    Expr right(ParseBinaryLevel(level + 1));
    if (!right) return nullptr;
    left.reset(Checked(new CBinaryValueExpr(op, left.release(), right.release())));
    highest = kLevelChains[level] ? level : level - 1;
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
  // The reference a call would have named; looked at only when reporting one.
  const CValueExpr* head = nullptr;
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
  } else if (IRuleEngineFunction* function = m_token == kTokenIdentifier ? FindFunction(m_tokenText->GetText()) : nullptr) {
    ScanToken();
    auto call = std::make_unique<CFuncCallValueExpr>(function);
    CFuncCallValueExpr* target = call.get();
    ParseArgumentList([target](CValueExpr* argument) { target->AddArgument(argument); });
    base.reset(Checked(call.release()));
  } else {
    base.reset(ParseReference());
    head = base.get();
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
      ScanToken();
      if (m_token != kTokenScope) {
        base.reset(Checked(new CMemberOfValueExpr(base.release(), GetPreviousText().GetText())));
        continue;
      }
      CWString name = GetPreviousText();
      ScanToken();
      if (!Expect(kTokenIdentifier)) return nullptr;
      CWString member = *m_tokenText;
      ScanToken();
      if (const CWString* uri = FindNamespace(name.GetText())) {
        base.reset(Checked(new CMemberOfValueExpr(base.release(), name.GetText(), uri->GetText(), member.GetText())));
      } else {
        ReportError(MakeWrappedString(u"unknown namespace prefix '%S'", name.GetText()));
      }
    } else if (m_token == '(') {
      // The head is still owned by the base: nothing has been given up since it was parsed.
      const auto* name = dynamic_cast<const CIdRefValueExpr*>(head);
      bool plain = name && name->GetScope() == CIdRefValueExpr::kPlain && !name->IsNamespaced();
      ReportError(MakeWrappedString(u"unknown function '%S'", plain ? name->GetName().GetText() : u""));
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
      auto global = std::make_unique<CIdRefValueExpr>(CIdRefValueExpr::kGlobal, m_tokenText->GetText());
      ScanToken();
      return global.release();
    }
    case kTokenIdentifier: {
      ScanToken();
      if (m_token != kTokenScope) return new CIdRefValueExpr(CIdRefValueExpr::kPlain, GetPreviousText().GetText());
      CWString name = GetPreviousText();
      ScanToken();
      if (!Expect(kTokenIdentifier)) return nullptr;
      CWString member = *m_tokenText;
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
    case kTokenString: {
      // A text token holds no NUL, so its whole text is the constant.
      auto text = std::make_unique<CConstantValueExpr>(m_tokenText->View());
      ScanToken();
      return text.release();
    }
    case kTokenTrue:
    case kTokenFalse:
      constant.SetBoolean(m_token == kTokenTrue);
      break;
    case kTokenMatch:
    case kTokenThis: {
      auto keyword = std::make_unique<CIdRefValueExpr>(CIdRefValueExpr::kPlain, m_tokenText->GetText());
      ScanToken();
      return keyword.release();
    }
    default:
      if (m_context) m_context->ReportBadSyntax();
      ScanToken();
      return nullptr;
  }
  ScanToken();
  return new CConstantValueExpr(std::move(constant));
}

}  // namespace Ulvo
