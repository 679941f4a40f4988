// speech/customisation/RuleSourcePrinter.h: top-down rules printed back as rule-language source
// that compiles to the same rules, for copying the main translator's rules into a user
// translator. (The rule engine's own print form is for logs: its statement blocks and
// unescaped string constants do not read back.)
#pragma once

#include "framework/text/String.h"

namespace Ulvo {
class CRuleProgram;
class CStream;
class CTopDownRule;
class CValueExpr;
}  // namespace Ulvo

namespace Customisation {

/// Appends the source form of an expression, fully parenthesised.
void AppendExpressionSource(Ulvo::CWString& out, const Ulvo::CValueExpr& expression);
/// Appends "<name> ? <condition> => <outputs>;\n".
void AppendRuleSource(Ulvo::CWString& out, const Ulvo::CTopDownRule& rule);
/// Every top-down rule of that name, in file order.
void PrintNamedRuleSources(const Ulvo::CRuleProgram& program, const char16_t* ruleName, Ulvo::CStream& stream);
/// The "UIWord" rules whose rule reference equals `ruleRef`.
void PrintUIWordRuleSources(const Ulvo::CRuleProgram& program, const Ulvo::CWString& ruleRef, Ulvo::CStream& stream);

}  // namespace Customisation
