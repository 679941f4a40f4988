// speech/functions/OperatorFunctions.cpp: what an operator or a name of one is to a listener:
// is_large_op, ends_expression, limit_name, limit_kind and function_name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/OpSupplement.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

bool IsNaryOperator(int32_t code) {
  return code == 0x2140 || (code >= 0x220F && code <= 0x2211) || (code >= 0x222B && code <= 0x2233) ||
         (code >= 0x22C0 && code <= 0x22C3) || (code >= 0x2A00 && code <= 0x2A1C) || code == 0x2AFC ||
         code == 0x2AFF;
}

/// "limsup", "liminf", "injlim" or "projlim" for a text that spells that limit operator, its two
/// words parted by one word space or by none, as converters write them; else "".
std::u16string_view LimitName(std::u16string_view text) {
  const SOpSupplementRecord* record = OpSupplement::Find(text);
  return record != nullptr && record->split != 0 ? record->name : std::u16string_view();
}

}  // namespace

bool IsRelation(const CAttrTreeNode* node) {
  constexpr uint32_t kSumPriority = 28000;
  const std::u16string text = OperatorText(node);
  if (text.empty()) return false;
  const COpKeyword& record = kMathMLOpDictionary.Find(EOpForm::kInfix, text);
  return CMathMLOpDictionary::GetForm(record) == EOpForm::kInfix && record.priority > 0 &&
         record.priority < kSumPriority;
}

bool IsLargeOperator(const CAttrTreeNode* node) {
  int32_t code = 0;
  if (!GetUnicode(OnlyChar(node), code)) return false;
  if (IsNaryOperator(code)) return true;
  return code <= 0xFFFF && DictionaryRecord(EOpForm::kInfix, code).IsLargeOp();
}

/// A large operator: one n-ary or large operator character, also under or over an accent
/// (accent="true", accentunder="true" or an accent of the operator dictionary) or with a prime,
/// which decorate it.
/// Limits are spoken the same way on a union or a direct sum as on a sum, whichever form the
/// dictionary gives them.
class CFunction_is_large_op : public CNodeTest {
 public:
  CFunction_is_large_op() : CNodeTest(u"is_large_op", Test) {}

  static bool Test(const CAttrTreeNode* node) {
    if (node && node->GetChildCount() == 2 &&
        (((IsNamed(node, u"mover") || IsNamed(node, u"munder")) && IsAccentScript(node, 1)) ||
         (IsNamed(node, u"msup") && IsMarkScript(node->GetChild(1)))))
      node = node->GetChild(0);
    return IsLargeOperator(node);
  }
};

/// ends_expression(node): whether a listener hears nothing go on from the node: it is the last
/// part of its rows up to a structure's part or the whole expression, or what follows it is a
/// separator, a closing fence or a relation, which begin no operand.
class CFunction_ends_expression : public CNodeTest {
 public:
  CFunction_ends_expression() : CNodeTest(u"ends_expression", Test) {}

 private:
  /// A row whose parts a listener hears go on into the row around it.
  static bool IsOpenRow(const CAttrTreeNode* node) {
    for (const char16_t* name : {u"mrow", u"mstyle", u"mpadded", u"merror", u"math", u"semantics", u"mrow_node"}) {
      if (IsNamed(node, name)) return true;
    }
    return false;
  }
  static bool Test(const CAttrTreeNode* node) {
    for (CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node); at && IsOpenRow(at->GetParent()); at = at->GetParent()) {
      if (const CAttrTreeNode* next = at->GetSibling(1)) return BeginsNoOperand(next);
    }
    return true;
  }
  static bool BeginsNoOperand(const CAttrTreeNode* node) {
    CWString role;
    if (node->GetStringAttribute(u"fence_role", role)) return role == u"close" || role == u"separator";
    return IsRelation(node) || IsClosingFence(node);
  }
};

std::u16string_view KnownFunctionName(std::u16string_view text) {
  static constexpr std::u16string_view kNames[] = {
      u"ln",      u"Re",      u"Im",      u"tr",      u"Pr",      u"sin",     u"cos",     u"tan",     u"cot",
      u"sec",     u"csc",     u"log",     u"exp",     u"lim",     u"max",     u"min",     u"det",     u"sup",
      u"inf",     u"gcd",     u"mod",     u"arg",     u"dim",     u"sgn",     u"erf",     u"lcm",     u"deg",
      u"ker",     u"sinh",    u"cosh",    u"tanh",    u"coth",    u"erfc",    u"diag",    u"sech",    u"csch",
      u"arcsin",  u"arccos",  u"arctan",  u"arccot",  u"arcsec",  u"arccsc",  u"arcsinh", u"arccosh", u"arctanh",
      u"arcsech", u"arccsch", u"arccoth"};
  for (std::u16string_view known : kNames) {
    if (text == known) return known;
  }
  return LimitName(text);
}

/// function_name(node): the name of a function or operator with a word of its own that a token
/// spells (sin, det, arccosh, and the limit operators of two words), also with a capital, or "".
class CFunction_function_name : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_function_name() : CSimpleRuleEngineFunction(u"function_name", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    std::u16string text = TokenText(values[0].GetNode(), 2, 8);
    std::u16string_view name = KnownFunctionName(text);
    // A capitalised name, as converters write the principal and the many-valued forms (Log,
    // Arcsinh), is its small-letter name; a name in capitals stays an abbreviation.
    if (name.empty() && text.size() < 8 && text[0] >= u'A' && text[0] <= u'Z' && text[1] >= u'a' && text[1] <= u'z') {
      text[0] = static_cast<char16_t>(text[0] + 32);
      name = KnownFunctionName(text);
    }
    result.SetString(name.data(), static_cast<int32_t>(name.size()));
    return true;
  }
};

/// limit_name(node): the limit operator a token of two words spells (see LimitName), or that lim
/// with a bar or an arrow under or over it draws, as TeX's \varlimsup and its kin do, also with
/// a line above or below it as an enclosure's; else "".
class CFunction_limit_name : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_limit_name() : CSimpleRuleEngineFunction(u"limit_name", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const std::u16string_view name = Of(values[0].GetNode());
    result.SetString(name.data(), static_cast<int32_t>(name.size()));
    return true;
  }
  static std::u16string_view Of(const CAttrTreeNode* node) {
    const std::u16string_view name = LimitName(TokenText(node, 6, 8));
    return name.empty() ? TwoLevelName(node) : name;
  }

 private:
  static std::u16string_view TwoLevelName(const CAttrTreeNode* node) {
    if (IsNamed(node, u"menclose")) return EnclosedName(node);
    const bool over = IsNamed(node, u"mover");
    if ((!over && !IsNamed(node, u"munder")) || node->GetChildCount() != 2) return {};
    const CAttrTreeNode* base = node->GetChild(0);
    if ((!IsNamed(base, u"mi") && !IsNamed(base, u"mo")) || TokenText(base, 3, 3) != u"lim") return {};
    const int32_t c = OperatorChar(node->GetChild(1));
    const bool bar = c > 0 && IsInCharacterSet(static_cast<char32_t>(c), ECharacterSet::kHorizontalLine);
    if (over) return bar ? u"limsup" : std::u16string_view();
    if (bar) return u"liminf";
    if (c == 0x2192 || c == 0x27F6) return u"injlim";
    if (c == 0x2190 || c == 0x27F5) return u"projlim";
    return {};
  }
  /// Temml's form: lim, as text too, in an enclosure of one line.
  static std::u16string_view EnclosedName(const CAttrTreeNode* node) {
    CWString notation;
    if (node->GetChildCount() != 1 || !node->GetStringAttribute(u"notation", notation)) return {};
    const CAttrTreeNode* base = node->GetChild(0);
    if ((!IsNamed(base, u"mi") && !IsNamed(base, u"mo") && !IsNamed(base, u"mtext")) || TokenText(base, 3, 3) != u"lim")
      return {};
    if (notation == u"top") return u"limsup";
    if (notation == u"bottom") return u"liminf";
    return {};
  }
};

/// limit_kind(node): how a base takes the scripts of its script element, as limits whose words
/// end in "of": "LargeOp" for a large operator (is_large_op), "Limit" for lim or a limit
/// operator's name (limit_name); "" for any other base, whose scripts are scripts.
class CFunction_limit_kind : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_limit_kind() : CSimpleRuleEngineFunction(u"limit_kind", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    const bool limit = TokenText(node, 3, 3) == u"lim" || !CFunction_limit_name::Of(node).empty();
    result.SetString(CFunction_is_large_op::Test(node) ? u"LargeOp" : limit ? u"Limit" : u"");
    return true;
  }
};

void RegisterOperatorFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_is_large_op isLargeOp;
  static CFunction_ends_expression endsExpression;
  static CFunction_limit_name limitName;
  static CFunction_limit_kind limitKind;
  static CFunction_function_name functionName;
  functions.insert(functions.end(), {&isLargeOp, &endsExpression, &limitName, &limitKind, &functionName});
}

}  // namespace SpeechFunctions
