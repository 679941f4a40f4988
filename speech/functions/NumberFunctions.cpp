// speech/functions/NumberFunctions.cpp: arithmetic and what a number is: sum, mod, pow,
// rootof, digit_to_string, is_roman, is_mixed_fraction and number_style.

#include <cmath>
#include <cstdint>
#include <vector>

#include "speech/functions/CharacterNames.h"
#include "speech/functions/SpeechFunctionFamilies.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include "framework/text/WideChar.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kTwoNumbers[] = {CRuleValue::kNumber, CRuleValue::kNumber};
constexpr uint32_t kDigitKinds[] = {CRuleValue::kNumber, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString};

}  // namespace

bool IsWholeNumber(const CAttrTreeNode* node, bool sign) {
  const int count = IsNamed(node, u"mn") ? node->GetChildCount() : 0;
  int32_t code = 0;
  const int first = sign && count > 1 && GetUnicode(node->GetChild(0), code) && IsMinusSign(static_cast<char32_t>(code)) ? 1 : 0;
  if (count == 0) return false;
  for (int i = first; i < count; ++i) {
    if (!GetUnicode(node->GetChild(i), code) || code < u'0' || code > u'9') return false;
  }
  return true;
}

class CFunction_sum : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_sum() : CSimpleRuleEngineFunction(u"sum", 2, kTwoNumbers) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetNumber(static_cast<int32_t>(static_cast<uint32_t>(values[0].GetInteger()) +
                                          static_cast<uint32_t>(values[1].GetInteger())));
    return true;
  }
};

class CFunction_mod : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_mod() : CSimpleRuleEngineFunction(u"mod", 2, kTwoNumbers) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    const int32_t a = values[0].GetInteger();
    const int32_t b = values[1].GetInteger();
    // Both would trap the process instead of answering.
    if (b == 0) {
      error.AppendListItemFormat(u"'mod' by zero");
      return false;
    }
    if (a == INT32_MIN && b == -1) {
      error.AppendListItemFormat(u"'mod' of -2147483648 by -1 overflows");
      return false;
    }
    result.SetNumber(a % b);
    return true;
  }
};

class CFunction_pow : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_pow() : CSimpleRuleEngineFunction(u"pow", 2, kTwoNumbers) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetNumber(RoundToInt32(std::pow(static_cast<double>(values[0].GetInteger()), Power(values[1].GetInteger()))));
    return true;
  }

 protected:
  CFunction_pow(const char16_t* name) : CSimpleRuleEngineFunction(name, 2, kTwoNumbers) {}
  virtual double Power(int32_t b) const { return b; }
};

class CFunction_rootof : public CFunction_pow {
 public:
  CFunction_rootof() : CFunction_pow(u"rootof") {}

 protected:
  double Power(int32_t b) const override { return 1.0 / b; }
};

class CFunction_digit_to_string : public CSpeechRuleEngineFunction {
 public:
  CFunction_digit_to_string() : CSpeechRuleEngineFunction(u"digit_to_string", 12, kDigitKinds) {}
  bool Compute(uint32_t, std::vector<CRuleValue> values, CRuleValue& result, CWString&) override {
    const int32_t code = values[0].GetInteger();
    size_t word = 11;
    if (code >= '0' && code <= '9') word = 1 + (code - '0');
    else if (code >= 0 && code <= 9) word = 1 + code;
    result.SetString(values[word].GetText());
    return true;
  }
};

class CFunction_is_roman : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_is_roman() : CSimpleRuleEngineFunction(u"is_roman", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    bool roman = node != nullptr;
    for (int i = 0; roman && i < node->GetChildCount(); ++i) {
      int32_t code = 0;
      roman = GetUnicode(node->GetChild(i), code) && IsRomanLetter(code);
    }
    if (roman) MarkChildren(*node, u"Roman");
    result.SetBoolean(roman);
    return true;
  }

 private:
  static bool IsRomanLetter(int32_t code) {
    return code > 0 && code < 0x10000 && Ulvo::WcsChr(u"CDILMVX", static_cast<char16_t>(code)) != nullptr;
  }
};

/// is_mixed_fraction(node): a fraction of two whole numbers right after a whole number, or joined
/// to it by an invisible plus, as a mixed number is written ("2½"); the whole number may be
/// negative, its sign in the number or in a row with it, and an invisible plus makes one of a
/// fraction of letters too ("3⁤a/b"). A times between them, seen or not, keeps a product, and a
/// fraction without a line is none. The superscript's element of a slanted fraction of whole
/// numbers written by hand ("2{}^1/{}_5") is one too.
class CFunction_is_mixed_fraction : public CNodeTest {
 public:
  CFunction_is_mixed_fraction() : CNodeTest(u"is_mixed_fraction", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (SlantedFractionStart(node) == node) {
      return IsWholeNumber(node->GetChild(1), false) && IsWholeNumber(SlantedFractionDenominator(node), false) &&
             IsWhole(PartBefore(node));
    }
    if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2 || node->FindAttribute(u"line_role")) return false;
    if (IsScriptPart(node)) return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    const CAttrTreeNode* whole = at->GetSibling(-1);
    const bool joined = OperatorChar(whole) == 0x2064;
    if (joined) whole = at->GetSibling(-2);
    return IsPart(node->GetChild(0), joined) && IsPart(node->GetChild(1), joined) && IsWhole(whole);
  }
  /// A script, whose sibling is its base, not a whole number before it ("16^{3/2}").
  static bool IsScriptPart(const CAttrTreeNode* node) {
    const CAttrTreeNode* parent = node->GetParent();
    return parent != nullptr && node->GetIndex() > 0 && IsScriptElement(parent->GetName().View());
  }
  static bool IsPart(const CAttrTreeNode* node, bool joined) {
    return IsWholeNumber(node, false) || (joined && IsNamed(node, u"mi") && node->GetChildCount() > 0);
  }
  static bool IsWhole(const CAttrTreeNode* node) {
    if (IsNamed(node, u"mrow") && node->GetChildCount() == 2 &&
        IsMinusSign(static_cast<char32_t>(OperatorChar(node->GetChild(0))))) {
      node = node->GetChild(1);
    }
    return IsWholeNumber(node, true);
  }
};

/// number_style(node): the style a number is drawn in, said once before it as a name's is ("bold
/// 0"): its mathvariant, its own or the one a style hands down, when that is one of the letters'
/// styles (their faces draw the digits too), else its first character's style (𝟎); "" for a
/// plain number and any other node.
class CFunction_number_style : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_number_style() : CSimpleRuleEngineFunction(u"number_style", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    result.SetString(u"");
    if (!IsNamed(node, u"mn") || node->GetChildCount() == 0) return true;
    if (const Ulvo::CAttrTreeAttribute* variant = node->FindAttribute(u"mathvariant")) {
      if (SpeechCharacterNames::FindStyledChar(u'a', variant->GetText().View()) != 0) {
        result.SetString(variant->GetText());
        return true;
      }
    }
    int32_t code = 0;
    uint32_t plain = 0;
    const char16_t* style =
        GetUnicode(node->GetChild(0), code) && code > 0 ? SpeechCharacterNames::FindCharStyle(code, plain) : nullptr;
    if (style) result.SetString(style);
    return true;
  }
};

void RegisterNumberFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_sum sum;
  static CFunction_mod mod;
  static CFunction_pow pow;
  static CFunction_rootof rootof;
  static CFunction_digit_to_string digitToString;
  static CFunction_is_roman isRoman;
  static CFunction_is_mixed_fraction isMixedFraction;
  static CFunction_number_style numberStyle;
  functions.insert(functions.end(),
                   {&sum, &mod, &pow, &rootof, &digitToString, &isRoman, &isMixedFraction, &numberStyle});
}

}  // namespace SpeechFunctions
