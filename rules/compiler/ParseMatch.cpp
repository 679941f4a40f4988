// rules/compiler/ParseMatch.cpp: the match-expression grammar of the rule parser (patterns of
// bottom-up rules and named patterns). Part of Ulvo::CRuleProgram.

#include "rules/program/RuleProgram.h"

#include <memory>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/ParserNesting.h"
#include "rules/match/MatchExpr.h"

namespace Ulvo {

namespace {

using Match = std::unique_ptr<CMatchExpr>;

// Tells ParseSequence whether another element follows; '|', ')', ';' or the arrow thus ends a
// sequence without an error. The set must match what ParseMatchPrimary can begin with, or
// sequences stop early.
bool StartsMatchElement(int token) {
  return token == '!' || token == '(' || token == '[' || token == kTokenIdentifier || token == kTokenAny;
}

}  // namespace

// Takes ownership at once, so a tree that is too deep is deleted with its operands and callers see
// only null.
CMatchExpr* CRuleProgram::Checked(CMatchExpr* expression) {
  Match owned(expression);
  if (!owned || TooDeep(owned->GetDepth())) return nullptr;
  return owned.release();
}

// alternatives -> sequence { '|' sequence }
CMatchExpr* CRuleProgram::ParseAlternatives() {
  CNesting nesting(*this);
  // Every '(' or '[' comes back here through ParseMatchPrimary, so this bounds the recursion;
  // Checked separately bounds the depth of the built tree, which also grows in these loops.
  if (nesting.TooDeep()) return nullptr;
  Match left(ParseSequence());
  while (left && m_token == '|') {
    ScanToken();
    // A failed right side keeps the alternatives built so far.
    Match right(ParseSequence());
    if (!right) break;
    // Groups to the left: "a b | c | d" becomes Or(Or(And(a, b), c), d). A null from Checked ends
    // the loop and fails the whole expression.
    left.reset(Checked(new COrMatchExpr(left.release(), right.release())));
  }
  return left.release();
}

// sequence -> repetition { repetition }
CMatchExpr* CRuleProgram::ParseSequence() {
  Match left(ParseRepetition());
  while (left && StartsMatchElement(m_token)) {
    Match right(ParseRepetition());
    if (!right) break;
    left.reset(Checked(new CAndMatchExpr(left.release(), right.release())));
  }
  return left.release();
}

// repetition -> primary [ '*' | '+' ]
CMatchExpr* CRuleProgram::ParseRepetition() {
  Match primary(ParseMatchPrimary());
  if (!primary) return nullptr;
  if (m_token == '*') {
    ScanToken();
    return Checked(new CZeroOrMoreMatchExpr(primary.release()));
  }
  if (m_token == '+') {
    ScanToken();
    return Checked(new COneOrMoreMatchExpr(primary.release()));
  }
  return primary.release();
}

// primary -> [ '!' ] ( '(' alternatives ')' | '[' alternatives ']' | item )
CMatchExpr* CRuleProgram::ParseMatchPrimary() {
  // The '!' binds tighter than a repetition sign, which ParseRepetition adds outside: "!a*" is
  // ZeroOrMore(Not(a)).
  bool negated = m_token == '!';
  if (negated) {
    ScanToken();
    if (m_token == '[' && m_context) m_context->ReportBadSyntax();
  }
  Match inner;
  if (m_token == '(' || m_token == '[') {
    int close = m_token == '(' ? ')' : ']';
    ScanToken();
    inner.reset(ParseAlternatives());
    if (!inner) return nullptr;
    Expect(close);
    ScanToken();
    if (close == ']') inner.reset(Checked(new COptionalMatchExpr(inner.release())));
  } else {
    inner.reset(ParseMatchItem());
  }
  if (!inner || !negated) return inner.release();
  return Checked(new CNotMatchExpr(inner.release()));
}

// item -> ( name | 'any' ) [ '?' expression ] [ '@' name ]
CMatchExpr* CRuleProgram::ParseMatchItem() {
  // A bad token is reported and consumed, and an item with an empty name stands in for it.
  // Consuming it guarantees progress for ParseRulesSection, which would otherwise meet the same
  // token again.
  if (m_token != kTokenIdentifier && m_token != kTokenAny) {
    if (m_context) m_context->ReportBadSyntax();
    ScanToken();
    return new CNodeTypeMatchExpr(u"");
  }
  bool any = m_token == kTokenAny;
  ScanToken();
  // Points into the previous token's text, so it has to be used before the condition below is
  // parsed.
  const char16_t* name = any ? u"any" : GetPreviousText().GetText();
  Match item;
  // A named pattern takes precedence over a node type of the same name.
  if (const CNamedPattern* pattern = m_patterns.Find(name)) {
    item.reset(Checked(new CNamedPatternMatchExpr(pattern)));
    if (!item) return nullptr;
  } else {
    item = std::make_unique<CNodeTypeMatchExpr>(name);
  }
  if (m_token == '?') {
    ScanToken();
    std::unique_ptr<CValueExpr> condition(ParseExpression());
    if (!condition) return nullptr;
    item.reset(Checked(new CConditionMatchExpr(item.release(), condition.release())));
    if (!item) return nullptr;
  }
  // The tag wraps the condition: "a ? x @ t" is TagAssign(Condition(a, x), t). No value operator
  // uses '@', so ParseExpression stops there.
  if (m_token == '@') {
    ScanToken();
    if (!Expect(kTokenIdentifier)) return nullptr;
    item.reset(Checked(new CTagAssignMatchExpr(item.release(), m_tokenText->GetText())));
    ScanToken();
  }
  return item.release();
}

}  // namespace Ulvo
