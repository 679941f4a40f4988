// speech/functions/TextFunctions.cpp: texts and the characters of a token: toStr, charAt,
// word_at, is_upper_word, is_upper_letter, contains_character and matches.

#include <cstdint>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "framework/text/StringUtils.h"
#include "framework/text/WideChar.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

// Argument kinds in the order Compute indexes values; the count a constructor passes beside one of
// these arrays equals its length, so the two change together.
constexpr uint32_t kStringNumber[] = {CRuleValue::kString, CRuleValue::kNumber};
constexpr uint32_t kNodeStringBoolean[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kBoolean};
constexpr uint32_t kNodeTwoStringsBoolean[] = {CRuleValue::kNodeRef, CRuleValue::kString, CRuleValue::kString,
                                               CRuleValue::kBoolean};

}  // namespace

// Below 256 the result is the character alone and the first argument is ignored; from 256 up it is
// the first argument, a blank and the code's hex digits. With the text "U", code 0x2211 gives "U 2
// 2 1 1" and 0x1D400 gives "U 1 d 4 00".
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

// The index counts UTF-16 units from 0, so a character outside the basic plane takes two. The
// result is the unit's number, not a text; an index below 0 or past the end gives 0.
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
      // The index counts down only when a word was found, so trailing blanks, which leave at equal
      // to start, count as none. In "a bc" with index 1, "a" lowers it to 0 and "bc" is returned;
      // a negative index never meets 0 and ends in "".
      if (at > start && index-- == 0) {
        result.SetString(text.GetText() + start, at - start);
        return true;
      }
    }
    result.SetString(u"");
    return true;
  }
};

// True for two or more children that each carry a code from A to Z; the node's own name is not
// tested. A null node or a single letter gives false. A true answer also marks the children, so
// asking can change the tree.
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
    // Marking waits until the loop has passed every child, so "ABc" leaves no marks on its first
    // two letters.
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
    // The tests run left to right: the node is dereferenced only once IsNamed has accepted it, and
    // its first child is read only when it is the sole one.
    result.SetBoolean(IsNamed(node, u"mi") && node->GetChildCount() == 1 && GetUnicode(node->GetChild(0), code) &&
                      code >= 'A' && code <= 'Z');
    return true;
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
      // A zero unit would be the empty string in the case-blind search and the terminator in the
      // exact one, neither of them a character of the list.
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
    // Equal counts let one index serve both the children and the text below. A node without
    // children matches an empty text; a null node matches nothing.
    bool same = node && node->GetChildCount() == text.GetLength();
    for (int i = 0; same && i < text.GetLength(); ++i) {
      int32_t code = 0;
      same = node->GetChild(i)->GetNumberAttribute(attribute, code);
      if (!same) break;
      const char16_t unit = static_cast<char16_t>(code);
      // The range test keeps the case-blind comparison off codes that the cast to one unit has
      // cut: 0x10041 would otherwise pass as 0x41, "A".
      same = (code == text[i]) ||
             (!exact && code >= 0 && code < 0x10000 &&
              ToSimpleUpper(unit) == ToSimpleUpper(text[i]));
    }
    result.SetBoolean(same);
    return true;
  }
};

void RegisterTextFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // The list receives plain pointers to these statics, which live until the program ends, so its
  // holder must not delete them. A second call would append the same seven objects again.
  static CFunction_toStr toStr;
  static CFunction_charAt charAt;
  static CFunction_word_at wordAt;
  static CFunction_is_upper_word isUpperWord;
  static CFunction_is_upper_letter isUpperLetter;
  static CFunction_contains_character containsCharacter;
  static CFunction_matches matches;
  functions.insert(functions.end(),
                   {&toStr, &charAt, &wordAt, &isUpperWord, &isUpperLetter, &containsCharacter, &matches});
}

}  // namespace SpeechFunctions
