// rules/compiler/ParseSections.cpp: the sections of a rule program, statement blocks, rules,
// outputs, ranges and argument lists. Part of Ulvo::CRuleProgram.
//
// program -> [ 'manifest' block ] [ 'namespaces' '{' { prefix '=' string ';' } '}' ]
//            [ 'globals' block ] [ 'patterns' '{' { name '=' alternatives ';' } '}' ]
//            [ 'rules' '{' { bottom-up rule } '}' ] [ 'outputs' '{' { top-down rule } '}' ]

#include "rules/program/RuleProgram.h"

#include <memory>
#include <utility>

#include "rules/compiler/CompilerContext.h"
#include "rules/compiler/RuleTokens.h"
#include "rules/expr/ValueExpr.h"
#include "rules/internal/ParserNesting.h"
#include "rules/match/MatchExpr.h"
#include "rules/output/NodeRange.h"
#include "rules/output/OutputExpr.h"
#include "rules/values/ErrorWording.h"

namespace Ulvo {

namespace {

using Expr = std::unique_ptr<CValueExpr>;

}  // namespace

// Each section is optional, but the order is fixed: one that comes too early or twice is still
// unread at the end and fails the final Expect. With manifestOnly, parsing stops at the first
// token after the manifest, or at the first token of all if there is none. A compiler context must
// be set, as the section parsers dereference it for positions.
void CRuleProgram::ParseProgram(bool manifestOnly) {
  auto addTo = [](CStatementList& list) {
    return [&list](CImperativeStatement* statement) { list.Add(statement); };
  };
  ScanToken();
  if (m_token == kTokenManifest) {
    ScanToken();
    ParseStatementBlock(addTo(m_manifestStatements));
  }
  if (manifestOnly) return;
  if (m_token == kTokenNamespaces) {
    ScanToken();
    ParseNamespaces();
  }
  if (m_token == kTokenGlobals) {
    ScanToken();
    ParseStatementBlock(addTo(m_globalStatements));
  }
  if (m_token == kTokenPatterns) {
    ScanToken();
    ParsePatterns();
  }
  // No scan here, unlike the other sections: ParseRulesSection steps over the keyword itself.
  if (m_token == kTokenRules) ParseRulesSection();
  if (m_token == kTokenOutputs) {
    ScanToken();
    ParseOutputsSection();
  }
  Expect(kTokenEnd);
}

// block -> '{' { expression ';' } '}'
bool CRuleProgram::NextInSection(const char16_t* endOfFileMessage) {
  // Steps over the token the caller stopped on: '{' at first, then normally the ';' of the last
  // element. Element parsers must therefore leave their ';' current, or a token is lost. As each
  // call takes a token, a failed element cannot stall the loop; parsing resumes just after the
  // token it failed on.
  ScanToken();
  if (m_token == '}') {
    // Leaves the token after the section current, where ParseProgram looks for the next keyword.
    ScanToken();
    return false;
  }
  if (m_token == kTokenEnd) {
    ReportError(MakeWrappedString(u"%S", endOfFileMessage));
    return false;
  }
  return true;
}

// Starts on '{' and ends past the matching '}', or on the end of file. The callback receives each
// statement together with its ownership.
void CRuleProgram::ParseStatementBlock(const std::function<void(CImperativeStatement*)>& add) {
  Expect('{');
  while (NextInSection(u"Unexpected end-of-file inside '{ ... }'.")) {
    // Taken before ParseExpression reads on, so that it belongs to the start of the statement.
    CSourcePosition position(*m_context);
    Expr expression(ParseExpression());
    // The ';' is left for the block's next scan.
    if (expression && Expect(';')) add(new CExprStatement(position, expression.release()));
  }
}

void CRuleProgram::ParseNamespaces() {
  Expect('{');
  while (NextInSection(u"Unexpected end-of-file inside of namespaces section.")) {
    CWString prefix = GetTokenText();
    ScanToken();
    if (!Expect('=')) continue;
    ScanToken();
    if (!Expect(kTokenString)) continue;
    CWString uri = *m_tokenText;
    ScanToken();
    if (!Expect(';')) continue;
    // The first definition of a prefix stays in force; a repeated one is reported and dropped.
    if (FindNamespace(prefix.GetText())) {
      ReportError(MakeWrappedString(u"namespace prefix '%S' already defined", prefix.GetText()));
    } else {
      AddNamespace(prefix.GetText(), uri.GetText());
    }
  }
}

void CRuleProgram::ParsePatterns() {
  Expect('{');
  while (NextInSection(u"Unexpected end-of-file inside of patterns section.")) {
    if (!Expect(kTokenIdentifier)) continue;
    CWString name = *m_tokenText;
    CSourcePosition position(*m_context);
    ScanToken();
    if (!Expect('=')) continue;
    ScanToken();
    std::unique_ptr<CMatchExpr> pattern(ParseAlternatives());
    if (!pattern || !Expect(';')) continue;
    if (m_patterns.Find(name.GetText())) {
      ReportError(MakeWrappedString(u"pattern '%S' already defined.", name.GetText()));
      continue;
    }
    // Added only once its body is parsed, so a pattern sees just the ones before it. Its own name
    // inside the body, if not yet defined, becomes a node type, and patterns cannot refer to each
    // other in a circle.
    m_patterns.Add(new CNamedPattern(position, name.GetText(), pattern.release()));
  }
}

void CRuleProgram::ParseRulesSection() {
  ScanToken();
  Expect('{');
  // This loop does not use NextInSection, because ParseBottomUpRule consumes its own ';' and
  // leaves the next rule's first token current.
  ScanToken();
  // A section that runs into the end of file ends without a message of its own.
  while (m_token != '}' && m_token != kTokenEnd) ParseBottomUpRule();
  ScanToken();
}

// bottom-up rule -> alternatives '=>' { name [ range ] [ block ] } ';'
void CRuleProgram::ParseBottomUpRule() {
  CSourcePosition position(*m_context);
  std::unique_ptr<CMatchExpr> pattern(ParseAlternatives());
  if (!pattern) return;
  // Reported without giving up the rule, so that errors further on are still found.
  if (pattern->CanMatchEmpty()) ReportError(MakeWrappedString(u"match expression will match no tokens"));
  if (!Expect(kTokenArrow)) return;
  ScanToken();
  auto rule = std::make_unique<CBottomUpRule>(position, pattern.release());
  while (m_token != ';' && m_token != '}') {
    if (!Expect(kTokenIdentifier)) break;
    CWString name = *m_tokenText;
    ScanToken();
    std::unique_ptr<CNodeRange> range;
    // An identifier here is the next creator's name, not a range: "X Y" makes two creators, "X 0
    // Y" gives X the range 0. A range that starts with a name needs brackets or parentheses.
    if (m_token != ';' && m_token != '{' && m_token != kTokenIdentifier) range.reset(ParseRange());
    // The creator keeps company with its rule through a plain pointer; handing the rule to
    // m_bottomUpRules later does not change its address.
    auto creator = std::make_unique<CBUNodeCreator>(rule.get(), name.GetText(), range.release());
    if (m_token == '{') {
      CStatementList& statements = creator->GetStatements();
      ParseStatementBlock([&statements](CImperativeStatement* statement) { statements.Add(statement); });
    }
    rule->GetCreators().Add(creator.release());
  }
  m_bottomUpRules.Add(rule.release());
  if (Expect(';')) ScanToken();
}

void CRuleProgram::ParseOutputsSection() {
  Expect('{');
  while (NextInSection(u"Unexpected end-of-file inside statements section.")) ParseTopDownRule();
}

// top-down rule -> ( name | 'any' ) [ '?' expression ] '=>' [ outputs ] ';'
void CRuleProgram::ParseTopDownRule() {
  CSourcePosition position(*m_context);
  CWString name;
  if (m_token == kTokenIdentifier || m_token == kTokenAny) {
    name = m_token == kTokenAny ? CWString(u"any") : *m_tokenText;
  } else if (m_context) {
    m_context->ReportBadSyntax();
  }
  // Skips the name, or the bad token in its place; the rule then continues with an empty name.
  ScanToken();
  Expr condition;
  if (m_token == '?') {
    ScanToken();
    condition.reset(ParseExpression());
    if (!condition) return;
  }
  if (!Expect(kTokenArrow)) return;
  ScanToken();
  auto rule = std::make_unique<CTopDownRule>(position, name.GetText(), condition.release());
  if (m_token != ';') {
    CTopDownRule* target = rule.get();
    ParseOutputList([target](COutputExpr* output) { target->AddOutput(output); });
  }
  // The ';' stays current for NextInSection. The rule is added even when the ';' is missing.
  Expect(';');
  m_topDownRules.Add(rule.release());
}

// outputs -> output { ',' output }
void CRuleProgram::ParseOutputList(const std::function<void(COutputExpr*)>& add) {
  for (;;) {
    if (COutputExpr* output = ParseOutput()) add(output);
    // Applies after a failed output too: "call f(1), b" with f unknown stops on f, so b is not
    // reached and the caller's Expect reports the leftover token.
    if (m_token != ',') return;
    ScanToken();
  }
}

// output -> 'call' function '(' arguments ')' | block | name { '/' part } [ '(' outputs ')' ]
//           [ block ] | range
COutputExpr* CRuleProgram::ParseOutput() {
  // Nested outputs such as a(b(c)) recurse through ParseOutputList, one level for each
  // parenthesis.
  CNesting nesting(*this);
  if (nesting.TooDeep()) return nullptr;
  if (m_token == kTokenCall) {
    ScanToken();
    if (!Expect(kTokenIdentifier)) return nullptr;
    IRuleEngineFunction* function = FindFunction(m_tokenText->GetText());
    if (!function) {
      ReportError(MakeWrappedString(u"Unknown function '%S' in call expression", m_tokenText->GetText()));
      return nullptr;
    }
    ScanToken();
    auto call = std::make_unique<CFuncCallOutputExpr>(function);
    CFuncCallOutputExpr* target = call.get();
    ParseArgumentList([target](CValueExpr* argument) { target->AddArgument(argument); });
    // The depth is checked last because it can grow with each added argument; if it is too great,
    // the unique_ptr deletes the call.
    return TooDeep(call->GetDepth()) ? nullptr : call.release();
  }
  if (m_token == '{') {
    auto statements = std::make_unique<CStatementListOutputExpr>();
    CStatementListOutputExpr* target = statements.get();
    ParseStatementBlock([target](CImperativeStatement* statement) { target->AddStatement(statement); });
    return TooDeep(statements->GetDepth()) ? nullptr : statements.release();
  }
  if (m_token == kTokenIdentifier) {
    CWString options;
    ScanToken();
    // The name is the previous text until an option's word replaces it.
    const CWString* name = m_previousText;
    CWString ownName;
    // In "a/b/c", scanning past b swaps the two text buffers, and c is then written over a. Only
    // names with options need the copy.
    if (m_token == '/') {
      ownName = *name;
      name = &ownName;
    }
    while (m_token == '/') {
      ScanToken();
      if (m_token == kTokenIdentifier) {
        options.AppendChar(u'/');
        options.Append(*m_tokenText);
      } else if (m_token == kTokenNumber) {
        // Numbers are written back in decimal: "a/b/0x10" gives the options "/b/16".
        options.AppendFormat(u"/%u", static_cast<unsigned>(m_number));
      } else if (m_context) {
        m_context->ReportBadSyntax();
      }
      ScanToken();
    }
    // Built before the children are parsed, since their tokens reuse the buffer that name may
    // point to.
    auto node = std::make_unique<CNodeOutputExpr>(name->GetText(), options.GetText());
    CNodeOutputExpr* target = node.get();
    if (m_token == '(') {
      ScanToken();
      if (m_token != ')') ParseOutputList([target](COutputExpr* output) { target->AddOutput(output); });
      Expect(')');
      ScanToken();
    }
    if (m_token == '{') {
      ParseStatementBlock([target](CImperativeStatement* statement) { target->AddStatement(statement); });
    }
    return TooDeep(node->GetDepth()) ? nullptr : node.release();
  }
  // Anything else is tried as a range. One that starts with a name never gets here, as the name is
  // taken as a node above.
  auto range = std::make_unique<CNodeRangeOutputExpr>(ParseRange());
  return TooDeep(range->GetDepth()) ? nullptr : range.release();
}

// range -> '[' ( expression | '*' ) ',' ( expression | '*' ) ']' | expression | '*'
CNodeRange* CRuleProgram::ParseRange() {
  // Null means '*', and also an expression that failed and was already reported. The '*' is tested
  // first because no expression can start with it.
  auto bound = [this]() -> CValueExpr* {
    if (m_token != '*') return ParseExpression();
    ScanToken();
    return nullptr;
  };
  if (m_token != '[') {
    Expr single(bound());
    // The flag tells the single form from the pair: "*" is (true, null, null), "[*,*]" is (false,
    // null, null) and "[2,*]" is (false, 2, null).
    return new CNodeRange(true, single.release(), nullptr);
  }
  ScanToken();
  Expr first(bound());
  Expect(',');
  ScanToken();
  Expr second(bound());
  Expect(']');
  ScanToken();
  return new CNodeRange(false, first.release(), second.release());
}

// arguments -> '(' [ expression { ',' expression } [ ',' ] ] ')'
void CRuleProgram::ParseArgumentList(const std::function<void(CValueExpr*)>& add) {
  Expect('(');
  ScanToken();
  // Testing for ')' after each comma allows a trailing one, as in "(1, 2,)"; testing for the end
  // of file stops an unclosed list.
  while (m_token != ')' && m_token != kTokenEnd) {
    Expr argument(ParseExpression());
    // The callback may be empty, as for an unknown function in ParsePostfix: the arguments are
    // still parsed, then deleted.
    if (argument && add) add(argument.release());
    // One token is taken whether or not it is the comma.
    if (m_token != ')') {
      Expect(',');
      ScanToken();
    }
  }
  Expect(')');
  ScanToken();
}

}  // namespace Ulvo
