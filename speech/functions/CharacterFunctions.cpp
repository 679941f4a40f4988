// speech/functions/CharacterFunctions.cpp: what the rules cannot know of a character:
// char_style, plain_char, variant_style, char_name, accented_letter, char_set, is_space and
// is_invisible.

#include <string>
#include <string_view>
#include <vector>

#include "speech/functions/CharacterNames.h"
#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

constexpr uint32_t kNumber[] = {CRuleValue::kNumber};
constexpr uint32_t kNumberString[] = {CRuleValue::kNumber, CRuleValue::kString};

uint32_t CodeOf(const CRuleValue& value) {
  const int32_t code = value.GetInteger();
  return code < 0 ? 0 : static_cast<uint32_t>(code);
}

}  // namespace

/// The style of a styled letter or digit as its mathvariant value, "" for any other character.
class CFunction_char_style : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_char_style() : CSimpleRuleEngineFunction(u"char_style", 1, kNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    uint32_t plain = 0;
    const char16_t* style = SpeechCharacterNames::FindCharStyle(CodeOf(values[0]), plain);
    result.SetString(style ? style : u"");
    return true;
  }
};

/// The character speech names in place of a styled or private-use one.
class CFunction_plain_char : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_plain_char() : CSimpleRuleEngineFunction(u"plain_char", 1, kNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetNumber(static_cast<int32_t>(SpeechCharacterNames::FindSpokenChar(CodeOf(values[0]))));
    return true;
  }
};

/// The mathvariant value when the character has a styled form in it, else "".
class CFunction_variant_style : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_variant_style() : CSimpleRuleEngineFunction(u"variant_style", 2, kNumberString) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CWString& variant = values[1].GetText();
    const bool styled = SpeechCharacterNames::FindStyledChar(CodeOf(values[0]), variant.View()) != 0;
    result.SetString(styled ? variant : CWString());
    return true;
  }
};

/// The lower-case Unicode name, "" for a character without one.
class CFunction_char_name : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_char_name() : CSimpleRuleEngineFunction(u"char_name", 1, kNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    std::string name;
    CWString text;
    if (SpeechCharacterNames::FindUnicodeName(CodeOf(values[0]), name)) {
      // The names are ASCII.
      for (char c : name) text.AppendChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    result.SetString(text);
    return true;
  }
};

/// accented_letter(code): a Latin letter with an accent as its letter and the accent ("e acute",
/// "U diaeresis", as the plain letters are said), or a letter of a name of its own ("dotless i"),
/// read from its Unicode name; "" for any other character.
class CFunction_accented_letter : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_accented_letter() : CSimpleRuleEngineFunction(u"accented_letter", 1, kNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(CWString());
    std::string name;
    if (!SpeechCharacterNames::FindUnicodeName(CodeOf(values[0]), name)) return true;
    // "latin small letter e with acute"
    const bool small = name.starts_with("latin small letter ");
    if (!small && !name.starts_with("latin capital letter ")) return true;
    const size_t letter = small ? 19 : 21;
    constexpr std::string_view kWith = " with ";
    if (name.size() <= letter + 1 + kWith.size() || name.compare(letter + 1, kWith.size(), kWith) != 0) {
      // A letter of its own name ("dotless i", "sharp s", "eth"): that name.
      if (name.size() <= letter || name.find(" with ", letter) != std::string::npos) return true;
      CWString text(small ? u"" : u"capital ");
      for (size_t i = letter; i < name.size(); ++i) text.AppendChar(static_cast<char16_t>(static_cast<unsigned char>(name[i])));
      result.SetString(text);
      return true;
    }
    const char base = name[letter];
    if (base < 'a' || base > 'z') return true;
    CWString text;
    text.AppendChar(static_cast<char16_t>(small ? base : base - 'a' + 'A'));
    text.AppendChar(u' ');
    for (size_t i = letter + 1 + kWith.size(); i < name.size(); ++i) {
      text.AppendChar(static_cast<char16_t>(static_cast<unsigned char>(name[i])));
    }
    result.SetString(text);
    return true;
  }
};

/// char_set(code): the name of the set the character is in ("space", "prime", "sign"; the table
/// of mathml/dictionaries/CharacterSets.h), "" for none.
class CFunction_char_set : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_char_set() : CSimpleRuleEngineFunction(u"char_set", 1, kNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(GetCharacterSetName(FindCharacterSet(CodeOf(values[0]))));
    return true;
  }
};

/// Whether a character is in one set; the sets the character rules ask of every character.
class CCharacterSetTest : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CCharacterSetTest(const char16_t* name, ECharacterSet set) : CSimpleRuleEngineFunction(name, 1, kNumber), m_set(set) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(IsInCharacterSet(CodeOf(values[0]), m_set));
    return true;
  }

 private:
  ECharacterSet m_set;
};

void RegisterCharacterFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  static CFunction_char_style charStyle;
  static CFunction_plain_char plainChar;
  static CFunction_variant_style variantStyle;
  static CFunction_char_name charName;
  static CFunction_accented_letter accentedLetter;
  static CFunction_char_set charSet;
  // A blank of a width, and a character that shows nothing.
  static CCharacterSetTest isSpace(u"is_space", ECharacterSet::kSpace);
  static CCharacterSetTest isInvisible(u"is_invisible", ECharacterSet::kInvisible);
  functions.insert(functions.end(), {&charStyle, &plainChar, &variantStyle, &charName, &accentedLetter, &charSet, &isSpace,
                                     &isInvisible});
}

}  // namespace SpeechFunctions
