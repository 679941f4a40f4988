// speech/functions/NumberFunctions.cpp: arithmetic, character texts and token tests: sum, mod,
// pow, rootof, toStr, charAt, word_at, digit_to_string, is_upper_word, is_upper_letter, is_roman,
// contains_character, matches, limit_name, function_name, known_notations and is_mixed_fraction.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"
#include "speech/functions/SpeechRuleEngineFunction.h"

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"
#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpSupplement.h"
#include "mathml/values/ListAttrVal.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

using SpeechFunctions::GetUnicode;
using SpeechFunctions::IsNamed;
using SpeechFunctions::OperatorChar;
using SpeechFunctions::RoundToInt32;
using SpeechFunctions::TokenText;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

namespace {

constexpr uint32_t kTwoNumbers[] = {CRuleValue::kNumber, CRuleValue::kNumber};
constexpr uint32_t kStringNumber[] = {CRuleValue::kString, CRuleValue::kNumber};
constexpr uint32_t kNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kString[] = {CRuleValue::kString};
constexpr uint32_t kNodeStringBoolean[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kBoolean};
constexpr uint32_t kNodeTwoStringsBoolean[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kString,
                                               CRuleValue::kBoolean};
constexpr uint32_t kDigitKinds[] = {CRuleValue::kNumber, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString,
                                    CRuleValue::kString, CRuleValue::kString, CRuleValue::kString};

/// Marks every child with `mark` = true.
void MarkChildren(CAttrTreeNode& node, const char16_t* mark) {
  CRuleValue flag;
  flag.SetBoolean(true);
  for (int i = 0; i < node.GetChildCount(); ++i) node.GetChild(i)->SetAttributeValue(mark, flag);
}

}  // namespace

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

class CFunction_toStr : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_toStr() : CSimpleRuleEngineFunction(u"toStr", 2, kStringNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const int32_t code = values[1].GetInteger();
    CWString text;
    if (code < 256) {
      text.AppendChar(static_cast<char16_t>(code & 0xFFFF));
    } else {
      CWString digits;
      digits.Format(u"%04x", static_cast<unsigned>(code));
      text = values[0].GetText();
      text.AppendChar(u' ');
      // One digit after another up to the fourth; the rest stay together.
      for (int i = 0; i < digits.GetLength(); ++i) {
        if (i >= 1 && i <= 3) text.AppendChar(u' ');
        text.AppendChar(digits[i]);
      }
    }
    result.SetString(text);
    return true;
  }
};

class CFunction_charAt : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_charAt() : CSimpleRuleEngineFunction(u"charAt", 2, kStringNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CWString& text = values[0].GetText();
    const int32_t index = values[1].GetInteger();
    result.SetNumber(index >= 0 && index < text.GetLength() ? text[index] : 0);
    return true;
  }
};

/// word_at(text, index): the text's word of that index, words parted by blanks; "" past the last.
class CFunction_word_at : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_word_at() : CSimpleRuleEngineFunction(u"word_at", 2, kStringNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CWString& text = values[0].GetText();
    int32_t index = values[1].GetInteger();
    const int length = text.GetLength();
    int at = 0;
    while (at < length) {
      while (at < length && text[at] == u' ') ++at;
      const int start = at;
      while (at < length && text[at] != u' ') ++at;
      if (at > start && index-- == 0) {
        result.SetString(text.GetText() + start, at - start);
        return true;
      }
    }
    result.SetString(u"");
    return true;
  }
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

namespace {

/// "limsup", "liminf", "injlim" or "projlim" for a text that spells that limit operator, its two
/// words parted by one word space or by none, as converters write them; else "".
std::u16string_view LimitName(std::u16string_view text) {
  const SOpSupplementRecord* record = OpSupplement::Find(text);
  return record != nullptr && record->split != 0 ? record->name : std::u16string_view();
}

}  // namespace

/// limit_name(node): the limit operator a token of two words spells (see LimitName), or that lim
/// with a bar or an arrow under or over it draws, as TeX's \varlimsup and its kin do; else "".
class CFunction_limit_name : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_limit_name() : CSimpleRuleEngineFunction(u"limit_name", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    std::u16string_view name = LimitName(TokenText(node, 6, 8));
    if (name.empty()) name = TwoLevelName(node);
    result.SetString(name.data(), static_cast<int32_t>(name.size()));
    return true;
  }

 private:
  static std::u16string_view TwoLevelName(const CAttrTreeNode* node) {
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
};

/// known_notations(text): the enclosure notations of a notation list that the engine knows, one
/// blank between them; the drawing passes over the others too.
class CFunction_known_notations : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_known_notations() : CSimpleRuleEngineFunction(u"known_notations", 1, kString) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    Ulvo::CNotationListAttrVal notations;
    CWString known;
    if (notations.Parse(values[0].GetText().GetText()) == Ulvo::kAttrValid) notations.KnownToText(known);
    result.SetString(known);
    return true;
  }
};

std::u16string_view SpeechFunctions::KnownFunctionName(std::u16string_view text) {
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
    std::u16string_view name = SpeechFunctions::KnownFunctionName(text);
    // A capitalised name, as converters write the principal and the many-valued forms (Log,
    // Arcsinh), is its small-letter name; a name in capitals stays an abbreviation.
    if (name.empty() && text.size() < 8 && text[0] >= u'A' && text[0] <= u'Z' && text[1] >= u'a' && text[1] <= u'z') {
      text[0] = static_cast<char16_t>(text[0] + 32);
      name = SpeechFunctions::KnownFunctionName(text);
    }
    result.SetString(name.data(), static_cast<int32_t>(name.size()));
    return true;
  }
};

class CFunction_is_upper_word : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_is_upper_word() : CSimpleRuleEngineFunction(u"is_upper_word", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    CAttrTreeNode* node = values[0].GetNode();
    bool upper = node && node->GetChildCount() >= 2;
    for (int i = 0; upper && i < node->GetChildCount(); ++i) {
      int32_t code = 0;
      upper = GetUnicode(node->GetChild(i), code) && code >= 'A' && code <= 'Z';
    }
    if (upper) MarkChildren(*node, u"UpperWord");
    result.SetBoolean(upper);
    return true;
  }
};

class CFunction_is_upper_letter : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_is_upper_letter() : CSimpleRuleEngineFunction(u"is_upper_letter", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    int32_t code = 0;
    result.SetBoolean(IsNamed(node, u"mi") && node->GetChildCount() == 1 && GetUnicode(node->GetChild(0), code) &&
                      code >= 'A' && code <= 'Z');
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

class CFunction_contains_character : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_contains_character() : CSimpleRuleEngineFunction(u"contains_character", 3, kNodeStringBoolean) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    const CWString& characters = values[1].GetText();
    const bool exact = values[2].GetInteger() != 0;
    bool found = false;
    for (int i = 0; node && !found && i < node->GetChildCount(); ++i) {
      int32_t code = 0;
      if (!GetUnicode(node->GetChild(i), code)) continue;
      const char16_t unit[] = {static_cast<char16_t>(code), 0};
      if (unit[0] == 0) continue;
      found = exact ? Ulvo::WcsChr(characters, unit[0]) != nullptr : Ulvo::WcsIStr(characters, unit) != nullptr;
    }
    result.SetBoolean(found);
    return true;
  }
};

class CFunction_matches : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_matches() : CSimpleRuleEngineFunction(u"matches", 4, kNodeTwoStringsBoolean) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    const CWString& attribute = values[1].GetText();
    const CWString& text = values[2].GetText();
    const bool exact = values[3].GetInteger() != 0;
    bool same = node && node->GetChildCount() == text.GetLength();
    for (int i = 0; same && i < text.GetLength(); ++i) {
      int32_t code = 0;
      same = node->GetChild(i)->GetNumberAttribute(attribute, code);
      if (!same) break;
      const char16_t unit = static_cast<char16_t>(code);
      same = (code == text[i]) ||
             (!exact && code >= 0 && code < 0x10000 &&
              SpeechFunctions::ToSimpleUpper(unit) == SpeechFunctions::ToSimpleUpper(text[i]));
    }
    result.SetBoolean(same);
    return true;
  }
};

/// is_mixed_fraction(node): a fraction of two whole numbers right after a whole number, or joined
/// to it by an invisible plus, as a mixed number is written ("2½"); a times between them, seen
/// or not, keeps a product, and a fraction without a line is none.
class CFunction_is_mixed_fraction : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_is_mixed_fraction() : CSimpleRuleEngineFunction(u"is_mixed_fraction", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(Test(values[0].GetNode()));
    return true;
  }

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2 || node->FindAttribute(u"line_role") ||
        !IsWholeNumber(node->GetChild(0)) || !IsWholeNumber(node->GetChild(1)))
      return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    const CAttrTreeNode* whole = at->GetSibling(-1);
    if (OperatorChar(whole) == 0x2064) whole = at->GetSibling(-2);
    return IsWholeNumber(whole);
  }
  static bool IsWholeNumber(const CAttrTreeNode* node) {
    if (!IsNamed(node, u"mn") || node->GetChildCount() == 0) return false;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      int32_t code = 0;
      if (!GetUnicode(node->GetChild(i), code) || code < u'0' || code > u'9') return false;
    }
    return true;
  }
};

void AppendNumberFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // Made when first asked for, on the thread that compiles the rules, not before main.
  static CFunction_sum sum;
  static CFunction_mod mod;
  static CFunction_pow pow;
  static CFunction_rootof rootof;
  static CFunction_toStr toStr;
  static CFunction_charAt charAt;
  static CFunction_word_at wordAt;
  static CFunction_digit_to_string digitToString;
  static CFunction_is_upper_word isUpperWord;
  static CFunction_is_upper_letter isUpperLetter;
  static CFunction_is_roman isRoman;
  static CFunction_contains_character containsCharacter;
  static CFunction_matches matches;
  static CFunction_limit_name limitName;
  static CFunction_function_name functionName;
  static CFunction_known_notations knownNotations;
  static CFunction_is_mixed_fraction isMixedFraction;
  functions.insert(functions.end(), {&sum, &mod, &pow, &rootof, &toStr, &charAt, &wordAt, &digitToString,
                                     &isUpperWord, &isUpperLetter, &isRoman, &containsCharacter, &matches, &limitName,
                                     &functionName, &knownNotations, &isMixedFraction});
}
