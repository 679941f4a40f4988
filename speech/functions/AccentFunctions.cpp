// speech/functions/AccentFunctions.cpp: what an accent over or under a base is: is_accent,
// is_accent_script, accent_word and is_simple_nested_modifier.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kNodeNumber[] = {CRuleValue::kNodeRef, CRuleValue::kNumber};
constexpr uint32_t kNodeString[] = {CRuleValue::kNodeRef, CRuleValue::kString};

/// An operator of one character that the operator dictionary makes an accent in any of its
/// forms, as a script over a base is.
bool IsDictionaryAccent(const CAttrTreeNode* node) {
  const int32_t code = OperatorChar(node);
  if (code <= 0 || code > 0xFFFF) return false;
  for (EOpForm form : {EOpForm::kPostfix, EOpForm::kInfix, EOpForm::kPrefix}) {
    if (DictionaryRecord(form, code).IsAccent()) return true;
  }
  return false;
}

}  // namespace

bool IsAccentScript(const CAttrTreeNode* element, int32_t index) {
  const CAttrTreeNode* script = element ? element->GetChild(index) : nullptr;
  if (!script || index < 1) return false;
  const bool under = index == 1 && !IsNamed(element, u"mover");
  CWString value;
  if (element->GetStringAttribute(under ? u"accentunder" : u"accent", value)) return value == u"true";
  if (IsNamed(script, u"mo") && script->GetStringAttribute(u"accent", value)) return value == u"true";
  return IsDictionaryAccent(script);
}

/// A dot, hat, bar, tilde, diaeresis or three dots over or under a single letter, also stacked.
class CFunction_is_simple_nested_modifier : public CNodeTest {
 public:
  CFunction_is_simple_nested_modifier() : CNodeTest(u"is_simple_nested_modifier", Test) {}

 private:
  static bool IsModifier(const CAttrTreeNode* node) {
    return node && node->GetChildCount() == 2 && (IsNamed(node, u"mover") || IsNamed(node, u"munder"));
  }
  static bool Test(const CAttrTreeNode* node) {
    while (true) {
      if (!IsModifier(node)) return false;
      const CAttrTreeNode* accent = node->GetChild(1);
      int32_t code = 0;
      if (!IsNamed(accent, u"mo") || accent->GetChildCount() != 1 || !GetUnicode(accent->GetChild(0), code)) return false;
      if (code != 46 && code != 94 && code != 95 && code != 126 && code != 168 && code != 8411) return false;
      const CAttrTreeNode* base = node->GetChild(0);
      if (IsNamed(base, u"mi") && base->GetChildCount() == 1) return true;
      node = base;
    }
  }
};

/// is_accent_script(element, index): whether the script at that index is an accent (see
/// IsAccentScript).
class CFunction_is_accent_script : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_is_accent_script() : CSimpleRuleEngineFunction(u"is_accent_script", 2, kNodeNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(IsAccentScript(values[0].GetNode(), values[1].GetInteger()));
    return true;
  }
};

/// accent_word(script, "over" or "under"): the word reference of an accent character standing
/// there ("Hat", "UnderBar"), or "" for any other script.
class CFunction_accent_word : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_accent_word() : CSimpleRuleEngineFunction(u"accent_word", 2, kNodeString) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* script = values[0].GetNode();
    const char16_t* word = Word(script, values[1].GetText() == u"under");
    // An arrow over a large operator decorates it; it is no vector.
    const CAttrTreeNode* element = script ? script->GetParent() : nullptr;
    if (word == std::u16string_view(u"Vector") && element && IsLargeOperator(element->GetChild(0))) word = u"";
    result.SetString(word);
    return true;
  }

 private:
  /// The character of an operator of one, or of a run of one drawn as a rule ("________"), an
  /// operator's or a text's (converters write \overset{\text{–}}{6}).
  static int32_t RepeatedChar(const CAttrTreeNode* node) {
    const bool text = IsNamed(node, u"mtext") && node->GetChildCount() > 0;
    if (!text && (!IsNamed(node, u"mo") || node->GetChildCount() < 2)) return OperatorChar(node);
    int32_t code = 0;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      int32_t at = 0;
      if (!IsNamed(node->GetChild(i), u"char") || !GetUnicode(node->GetChild(i), at) || (i > 0 && at != code)) return 0;
      code = at;
    }
    return IsInCharacterSet(static_cast<char32_t>(code), ECharacterSet::kHorizontalLine) ? code : 0;
  }
  struct SAccent {
    int32_t code;
    const char16_t* word;
  };
  static const char16_t* Word(const CAttrTreeNode* node, bool under) {
    static constexpr SAccent kOver[] = {
        {94, u"Hat"},         {0x302, u"Hat"},        {0x2C6, u"Hat"},
        {126, u"Tilde"},      {0x303, u"Tilde"},      {0x2DC, u"Tilde"},
        {46, u"Dot"},         {0x307, u"Dot"},        {0x2D9, u"Dot"},
        {168, u"DoubleDot"},  {0x308, u"DoubleDot"},  {0x20DB, u"TripleDot"},
        {0x2192, u"Vector"},  {0x20D7, u"Vector"},    {0x23DE, u"OverBrace"},
        {0xFE37, u"OverBrace"}};
    static constexpr SAccent kUnder[] = {
        {0x23DF, u"UnderBrace"}, {0xFE38, u"UnderBrace"}, {126, u"UnderTilde"}, {0x330, u"UnderTilde"}};
    const int32_t code = RepeatedChar(node);
    if (code > 0 && IsInCharacterSet(static_cast<char32_t>(code), ECharacterSet::kHorizontalLine))
      return under ? u"UnderBar" : u"Bar";
    for (const SAccent& accent : under ? std::span<const SAccent>(kUnder) : std::span<const SAccent>(kOver)) {
      if (accent.code == code) return accent.word;
    }
    return u"";
  }
};

void RegisterAccentFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // An operator of one character that the operator dictionary makes an accent.
  static CNodeTest isAccent(u"is_accent", IsDictionaryAccent);
  static CFunction_is_accent_script isAccentScript;
  static CFunction_accent_word accentWord;
  static CFunction_is_simple_nested_modifier isSimpleNestedModifier;
  functions.insert(functions.end(), {&isAccent, &isAccentScript, &accentWord, &isSimpleNestedModifier});
}

}  // namespace SpeechFunctions
