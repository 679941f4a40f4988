// rules/compiler/RuleTokens.h: token codes of the rule language. Single-character tokens are
// their character code; the rest are numbered here. Operator codes of value expressions are
// these token codes too.
#pragma once

#include <cstdint>

namespace Ulvo {

enum ERuleToken : int32_t {
  kTokenEnd = 255,        ///< end of file
  kTokenArrow = 300,      ///< =>
  kTokenEqual = 301,      ///< ==
  kTokenNotEqual = 302,   ///< !=
  kTokenAndAnd = 303,     ///< &&
  kTokenOrOr = 304,       ///< ||
  kTokenLessEqual = 305,  ///< <=
  kTokenGreaterEqual = 306,  ///< >=
  kTokenScope = 307,      ///< ::
  kTokenIdentifier = 400, ///< also a back-quoted identifier
  kTokenNumber = 401,     ///< decimal, hexadecimal or character constant
  kTokenString = 402,
  // Keywords: 1000 plus the position in the keyword table (ORDER KEYWORDS).
  kTokenInput = 1000,
  kTokenManifest = 1001,
  kTokenNamespaces = 1002,
  kTokenGlobals = 1003,
  kTokenPatterns = 1004,
  kTokenRules = 1005,
  kTokenOutputs = 1006,
  kTokenTrue = 1007,
  kTokenFalse = 1008,
  kTokenMatch = 1009,
  kTokenThis = 1010,
  kTokenAny = 1011,
  kTokenCall = 1012,
  kTokenNew = 1013,
};

/// The keywords in code order (ORDER KEYWORDS), null-terminated.
extern const char16_t* const kRuleKeywords[];
inline constexpr int kRuleKeywordCount = 14;

}  // namespace Ulvo
