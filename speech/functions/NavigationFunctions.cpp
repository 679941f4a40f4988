// speech/functions/NavigationFunctions.cpp: the functions that walk or test the tree a pass
// rewrites: child, has_parent, has_next, next, has_previous, previous, is_edge,
// descendant_count, is_continued_fraction, is_simple_nested_modifier, is_large_op, is_accent,
// accent_word, is_blank, is_mark_script, is_accent_script, is_script_base, is_prescript,
// ends_expression, is_relation, script_kind, script_place, point_role and is_fenced.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/CharacterSets.h"
#include "mathml/dictionaries/OpDictionary.h"
#include "mathml/dictionaries/ScriptElements.h"
#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"
#include "rules/values/RuleValue.h"

using SpeechFunctions::GetUnicode;
using SpeechFunctions::IsBlank;
using SpeechFunctions::IsEmptyBase;
using SpeechFunctions::IsNamed;
using SpeechFunctions::IsScript;
using SpeechFunctions::OnlyChar;
using SpeechFunctions::OperatorChar;
using SpeechFunctions::RequireNode;
using SpeechFunctions::TokenText;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

namespace {

constexpr uint32_t kNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kNodeNumber[] = {CRuleValue::kNodeRef, CRuleValue::kNumber};
constexpr uint32_t kNodeString[] = {CRuleValue::kNodeRef, CRuleValue::kString};

/// The operator dictionary's record of one character in a form.
const COpKeyword& DictionaryRecord(EOpForm form, int32_t code) {
  const char16_t key = static_cast<char16_t>(code);
  return kMathMLOpDictionary.Find(form, std::u16string_view(&key, 1));
}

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

/// Whether the script at `index` of an munder, mover or munderover is an accent: the element's
/// own accent or accentunder says so when it is given, then the script operator's own accent,
/// then the operator dictionary, as the drawing decides.
bool IsAccentScript(const CAttrTreeNode* element, int32_t index) {
  const CAttrTreeNode* script = element ? element->GetChild(index) : nullptr;
  if (!script || index < 1) return false;
  const bool under = index == 1 && !IsNamed(element, u"mover");
  CWString value;
  if (element->GetStringAttribute(under ? u"accentunder" : u"accent", value)) return value == u"true";
  if (IsNamed(script, u"mo") && script->GetStringAttribute(u"accent", value)) return value == u"true";
  return IsDictionaryAccent(script);
}

/// The character set of a char node's character (kNone for a node without one).
ECharacterSet SetOf(const CAttrTreeNode* node) {
  int32_t code = 0;
  return GetUnicode(node, code) && code > 0 ? FindCharacterSet(static_cast<char32_t>(code)) : ECharacterSet::kNone;
}

/// Primes and stars, which mark their base rather than raise it to a power: a token that starts
/// with a prime or is one star, or a row of up to three tokens whose first holds the mark and
/// whose characters are primes or one star, as converters write them.
bool IsMarkScript(const CAttrTreeNode* node) {
  if (!node || node->GetChildCount() == 0) return false;
  if (IsNamed(node, u"mo") || IsNamed(node, u"mi")) {
    const ECharacterSet set = SetOf(node->GetChild(0));
    return set == ECharacterSet::kPrime || (node->GetChildCount() == 1 && set == ECharacterSet::kStar);
  }
  if (!IsNamed(node, u"mrow") || node->GetChildCount() > 3) return false;
  int primes = 0;
  int stars = 0;
  int others = 0;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CAttrTreeNode* token = node->GetChild(i);
    if (i == 0 && token->GetChildCount() == 0) return false;
    for (int j = 0; j < token->GetChildCount(); ++j) {
      const ECharacterSet set = SetOf(token->GetChild(j));
      primes += set == ECharacterSet::kPrime;
      stars += set == ECharacterSet::kStar;
      others += set != ECharacterSet::kPrime && set != ECharacterSet::kStar;
    }
  }
  return others == 0 && (stars == 0 ? primes > 0 : stars == 1 && primes == 0);
}

bool IsNaryOperator(int32_t code) {
  return code == 0x2140 || (code >= 0x220F && code <= 0x2211) || (code >= 0x222B && code <= 0x2233) ||
         (code >= 0x22C0 && code <= 0x22C3) || (code >= 0x2A00 && code <= 0x2A1C) || code == 0x2AFC ||
         code == 0x2AFF;
}

/// One n-ary character, or one the operator dictionary makes a large operator.
bool IsLargeOperator(const CAttrTreeNode* node) {
  int32_t code = 0;
  if (!GetUnicode(OnlyChar(node), code)) return false;
  if (IsNaryOperator(code)) return true;
  return code <= 0xFFFF && DictionaryRecord(EOpForm::kInfix, code).IsLargeOp();
}

/// The text of an mo of characters of the basic plane, or "".
std::u16string OperatorText(const CAttrTreeNode* node) {
  return IsNamed(node, u"mo") ? TokenText(node, 1, INT32_MAX) : std::u16string();
}

/// An operator that closes a pair of fences: marked so among bars and braces, or one that the
/// operator dictionary makes a closing fence and no opening one.
bool IsClosingFence(const CAttrTreeNode* node) {
  CWString role;
  if (node && node->GetStringAttribute(u"fence_role", role)) return role == u"close";
  const std::u16string text = OperatorText(node);
  if (text.empty()) return false;
  const COpKeyword& record = kMathMLOpDictionary.Find(EOpForm::kPostfix, text);
  return (record.flags & COpKeyword::kClosingFence) && !(record.flags & COpKeyword::kOpeningFence);
}

/// The node stands alone in an mfenced, or between an operator that closes nothing and one that
/// closes a pair.
bool IsFenced(const CAttrTreeNode* node) {
  CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
  if (!at) return false;
  const CAttrTreeNode* row = at->GetParent();
  if (IsNamed(row, u"mrow_node") && row->GetChildCount() == 3 && IsNamed(row->GetParent(), u"mfenced_node")) return true;
  const CAttrTreeNode* before = at->GetSibling(-1);
  return IsNamed(before, u"mo") && !IsClosingFence(before) && IsClosingFence(at->GetSibling(1));
}

/// An operator that begins no operand after it: a relation or a separator, which bind more
/// loosely than a sum.
bool IsRelation(const CAttrTreeNode* node) {
  constexpr uint32_t kSumPriority = 28000;
  const std::u16string text = OperatorText(node);
  if (text.empty()) return false;
  const COpKeyword& record = kMathMLOpDictionary.Find(EOpForm::kInfix, text);
  return CMathMLOpDictionary::GetForm(record) == EOpForm::kInfix && record.priority > 0 &&
         record.priority < kSumPriority;
}

/// A function of one node that answers whether the node passes `test` (no node: it does not).
class CNodeTest : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CNodeTest(const char16_t* name, bool (*test)(const CAttrTreeNode*))
      : CSimpleRuleEngineFunction(name, 1, kNode), m_test(test) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetBoolean(m_test(values[0].GetNode()));
    return true;
  }

 private:
  bool (*m_test)(const CAttrTreeNode*);
};

}  // namespace

class CFunction_child : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_child() : CSimpleRuleEngineFunction(u"child", 2, kNodeNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = values[0].GetNode();
    if (!RequireNode(node, GetName(), error)) return false;
    const int32_t index = values[1].GetInteger();
    const int64_t count = node->GetChildCount();
    const int64_t at = index < 0 ? count + index : index;
    if (at < 0 || at >= count) {
      error = Ulvo::MakeWrappedString(u"index %d out of range", static_cast<int>(index));
      return false;
    }
    result.SetNode(node->GetChild(static_cast<int>(at)));
    return true;
  }
};

/// The five functions that take a node and an optional count (has_parent, has_next, next,
/// has_previous, previous), evaluated here.
class CSiblingFunction : public Ulvo::CNamedRuleEngineFunction {
 public:
  enum EKind { kHasParent, kHasNext, kNext, kHasPrevious, kPrevious };
  CSiblingFunction(const char16_t* name, EKind kind) : CNamedRuleEngineFunction(name), m_kind(kind) {}

  bool Call(Ulvo::CEvalContext& context, const Ulvo::CValueExprList& arguments, CRuleValue& result,
            CWString& error) override {
    const int count = arguments.GetCount();
    if (count < 1 || count > 2) {
      error.AppendListItemFormat(u"'%S' should have one or two args", GetName());
      return false;
    }
    CAttrTreeNode* node = arguments.Get(0)->EvaluateNode(context);
    const int32_t k = count == 2 ? arguments.Get(1)->EvaluateNumber(context) : 1;
    if (!node) {
      // Offset 0 and the question on no node are answered; walking from no node is not.
      if (k == 0 && (m_kind == kHasParent || m_kind == kHasNext || m_kind == kHasPrevious)) {
        result.SetBoolean(false);
        return true;
      }
      return RequireNode(node, GetName(), error);
    }
    switch (m_kind) {
      case kHasParent: {
        const CAttrTreeNode* at = node;
        for (int32_t i = 0; i < k && at; ++i) at = at->GetParent();
        result.SetBoolean(at != nullptr);
        return true;
      }
      case kHasNext:
      case kHasPrevious:
        result.SetBoolean(node->GetSibling(m_kind == kHasNext ? int64_t{k} : -int64_t{k}) != nullptr);
        return true;
      case kNext:
      case kPrevious: {
        CAttrTreeNode* sibling = node->GetSibling(m_kind == kNext ? int64_t{k} : -int64_t{k});
        if (!sibling) {
          error.AppendListItemFormat(m_kind == kNext ? u"node has no next sibling" : u"node has no previous sibling");
          Ulvo::FormatNodeDescription(error, u"on", node);
          return false;
        }
        result.SetNode(sibling);
        return true;
      }
    }
    return false;
  }

 private:
  EKind m_kind;
};

/// True when the node and each of its ancestors is the last child of its parent.
class CFunction_edge_node : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_edge_node() : CSimpleRuleEngineFunction(u"is_edge", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = values[0].GetNode();
    if (!RequireNode(node, GetName(), error)) return false;
    bool edge = true;
    for (CAttrTreeNode* at = node; at && edge; at = at->GetParent()) edge = at->GetSibling(1) == nullptr;
    result.SetBoolean(edge);
    return true;
  }
};

class CFunction_descendant_count : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_descendant_count() : CSimpleRuleEngineFunction(u"descendant_count", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    const CAttrTreeNode* node = values[0].GetNode();
    if (!RequireNode(node, GetName(), error)) return false;
    int32_t count = 0;
    std::vector<const CAttrTreeNode*> pending{node};
    while (!pending.empty()) {
      const CAttrTreeNode* at = pending.back();
      pending.pop_back();
      count += at->GetChildCount();
      for (int i = 0; i < at->GetChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
    result.SetNumber(count);
    return true;
  }
};

/// a / (b + a / (b + ...)): each denominator a row of three whose last term is the next
/// fraction, the chain ending in an ellipsis.
class CFunction_is_continued_fraction : public CNodeTest {
 public:
  CFunction_is_continued_fraction() : CNodeTest(u"is_continued_fraction", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    while (true) {
      if (!IsNamed(node, u"mfrac") || node->GetChildCount() != 2) return false;
      const CAttrTreeNode* row = node->GetChild(1);
      if (!IsNamed(row, u"mrow") || row->GetChildCount() != 3) return false;
      const CAttrTreeNode* op = row->GetChild(1);
      if (!IsNamed(op, u"mo") || op->GetChildCount() != 1) return false;
      const CAttrTreeNode* last = row->GetChild(2);
      if (IsNamed(last, u"mfrac")) {
        node = last;
        continue;
      }
      int32_t code = 0;
      return last->GetChildCount() == 1 && GetUnicode(last->GetChild(0), code) && code == 0x2026;
    }
  }
};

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

/// is_script_base(node): the base of a script or of an under or over script, whose element
/// frames what it says.
class CFunction_is_script_base : public CNodeTest {
 public:
  CFunction_is_script_base() : CNodeTest(u"is_script_base", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    const CAttrTreeNode* parent = node ? node->GetParent() : nullptr;
    if (!parent || parent->GetChild(0) != node) return false;
    const SScriptElement* element = FindScriptElement(parent->GetName().View());
    return element != nullptr && !element->pairs;
  }
};

/// is_prescript(node): a script element on an empty base that stands first in its row, after an
/// operator that takes an operand after it or after a number, with something after it: its
/// scripts prefix what follows ("{}^{3}He"), as the prescripts of mmultiscripts do.
class CFunction_is_prescript : public CNodeTest {
 public:
  CFunction_is_prescript() : CNodeTest(u"is_prescript", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (!IsScript(node) || !IsEmptyBase(node->GetChild(0))) return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    if (!at->GetSibling(1)) return false;
    const CAttrTreeNode* previous = at->GetSibling(-1);
    return !previous || IsNamed(previous, u"mn") || (IsNamed(previous, u"mo") && !IsScriptedOperator(previous));
  }
  /// An operator that a script after it raises, as it raises a closing fence: a postfix one (n!),
  /// a large one (its limit) and the differential operators, which stand for an operand ("∇²").
  static bool IsScriptedOperator(const CAttrTreeNode* node) {
    if (IsClosingFence(node) || IsLargeOperator(node)) return true;
    const std::u16string text = OperatorText(node);
    if (text.empty()) return false;
    if (text.size() == 1 && IsInCharacterSet(text[0], ECharacterSet::kDifferential)) return true;
    // Without an infix or a prefix record, both forms fall back on the postfix one.
    return CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kInfix, text)) == EOpForm::kPostfix &&
           CMathMLOpDictionary::GetForm(kMathMLOpDictionary.Find(EOpForm::kPrefix, text)) == EOpForm::kPostfix;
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

/// script_kind(node): "Script" for an element of scripts beside its base, "Limit" for one of
/// limits under and over it, "" for any other node.
class CFunction_script_kind : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_script_kind() : CSimpleRuleEngineFunction(u"script_kind", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    const CAttrTreeNode* node = values[0].GetNode();
    const SScriptElement* element = node ? FindScriptElement(node->GetName().View()) : nullptr;
    result.SetString(element == nullptr ? u"" : element->limits ? u"Limit" : u"Script");
    return true;
  }
};

/// script_place(node): where the node stands in the script element around it: "Base", "Sub",
/// "Super", "Under" or "Over"; "" outside one (and for mprescripts).
class CFunction_script_place : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_script_place() : CSimpleRuleEngineFunction(u"script_place", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(Name(Place(values[0].GetNode())));
    return true;
  }

 private:
  static EScriptPlace Place(const CAttrTreeNode* node) {
    const CAttrTreeNode* parent = node ? node->GetParent() : nullptr;
    const SScriptElement* element = parent ? FindScriptElement(parent->GetName().View()) : nullptr;
    if (element == nullptr) return EScriptPlace::kNone;
    const int index = node->GetIndex();
    if (index == 0) return EScriptPlace::kBase;
    // The scripts after mprescripts are counted from it.
    int from = 0;
    for (int i = 1; element->pairs && i <= index; ++i) {
      if (!IsNamed(parent->GetChild(i), u"mprescripts")) continue;
      if (i == index) return EScriptPlace::kNone;
      from = i;
    }
    return element->PlaceAt(index - from);
  }
  static const char16_t* Name(EScriptPlace place) {
    switch (place) {
      case EScriptPlace::kBase: return u"Base";
      case EScriptPlace::kSub: return u"Sub";
      case EScriptPlace::kSuper: return u"Super";
      case EScriptPlace::kUnder: return u"Under";
      case EScriptPlace::kOver: return u"Over";
      case EScriptPlace::kNone: break;
    }
    return u"";
  }
};

/// point_role(node): what a full stop is, written as an operator or an identifier or at the end of
/// a number: "Dot" for one of two or more in a row (an ellipsis, a range "1..m", a number's own
/// last point before another, as MathJax writes "3..N"), but "Stop" for the last of four or more,
/// a full stop after an ellipsis; "Decimal" for one that digits follow; "Stop" for any other; ""
/// for a number whose last point is no dot, and for any other node.
class CFunction_point_role : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_point_role() : CSimpleRuleEngineFunction(u"point_role", 1, kNode) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(Role(values[0].GetNode()));
    return true;
  }

 private:
  static const char16_t* Role(const CAttrTreeNode* node) {
    if (node == nullptr) return u"";
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    const CAttrTreeNode* next = at->GetSibling(1);
    if (EndsInPoint(node)) return IsPoint(next) ? u"Dot" : u"";
    if (!IsPoint(node)) return u"";
    int before = 0;
    while (IsPoint(at->GetSibling(-1 - before))) ++before;
    if (EndsInPoint(at->GetSibling(-1 - before))) ++before;
    if (IsPoint(next)) return u"Dot";
    if (before > 0) return before >= 3 ? u"Stop" : u"Dot";
    int32_t digit = 0;
    const bool digits = IsNamed(next, u"mn") && next->GetChildCount() > 0 && GetUnicode(next->GetChild(0), digit) &&
                        digit >= u'0' && digit <= u'9';
    return digits ? u"Decimal" : u"Stop";
  }
  /// An operator or an identifier of one full stop, as KaTeX and Temml write one.
  static bool IsPoint(const CAttrTreeNode* node) {
    int32_t code = 0;
    return (IsNamed(node, u"mo") || IsNamed(node, u"mi")) && GetUnicode(OnlyChar(node), code) && code == u'.';
  }
  /// A number of digits and a point after them ("3.").
  static bool EndsInPoint(const CAttrTreeNode* node) {
    const int count = IsNamed(node, u"mn") ? node->GetChildCount() : 0;
    int32_t code = 0;
    return count > 1 && GetUnicode(node->GetChild(count - 1), code) && code == u'.';
  }
};

/// A large operator: one n-ary or large operator character, also under or over an accent
/// (accent="true", accentunder="true" or an accent of the operator dictionary) or with a prime,
/// which decorate it.
/// Limits are spoken the same way on a union or a direct sum as on a sum, whichever form the
/// dictionary gives them.
class CFunction_is_large_op : public CNodeTest {
 public:
  CFunction_is_large_op() : CNodeTest(u"is_large_op", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (node && node->GetChildCount() == 2 &&
        (((IsNamed(node, u"mover") || IsNamed(node, u"munder")) && IsAccentScript(node, 1)) ||
         (IsNamed(node, u"msup") && IsMarkScript(node->GetChild(1)))))
      node = node->GetChild(0);
    return IsLargeOperator(node);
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
    const int32_t code = OperatorChar(node);
    if (code > 0 && IsInCharacterSet(static_cast<char32_t>(code), ECharacterSet::kHorizontalLine))
      return under ? u"UnderBar" : u"Bar";
    for (const SAccent& accent : under ? std::span<const SAccent>(kUnder) : std::span<const SAccent>(kOver)) {
      if (accent.code == code) return accent.word;
    }
    return u"";
  }
};

void AppendNavigationFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // Made when first asked for, on the thread that compiles the rules, not before main.
  static CFunction_child child;
  static CSiblingFunction hasParent(u"has_parent", CSiblingFunction::kHasParent);
  static CSiblingFunction hasNext(u"has_next", CSiblingFunction::kHasNext);
  static CSiblingFunction next(u"next", CSiblingFunction::kNext);
  static CSiblingFunction hasPrevious(u"has_previous", CSiblingFunction::kHasPrevious);
  static CSiblingFunction previous(u"previous", CSiblingFunction::kPrevious);
  static CFunction_edge_node edgeNode;
  static CFunction_descendant_count descendantCount;
  static CFunction_is_continued_fraction isContinuedFraction;
  static CFunction_is_simple_nested_modifier isSimpleNestedModifier;
  static CFunction_is_large_op isLargeOp;
  // An operator of one character that the operator dictionary makes an accent.
  static CNodeTest isAccent(u"is_accent", IsDictionaryAccent);
  static CFunction_accent_word accentWord;
  // None, or a row without children, as converters write an empty script.
  static CNodeTest isBlank(u"is_blank", IsBlank);
  // Primes or a star (see IsMarkScript).
  static CNodeTest isMarkScript(u"is_mark_script", IsMarkScript);
  static CFunction_is_accent_script isAccentScript;
  static CFunction_is_script_base isScriptBase;
  static CFunction_is_prescript isPrescript;
  static CFunction_ends_expression endsExpression;
  // A relation or a separator, as ends_expression tells them (see IsRelation).
  static CNodeTest isRelation(u"is_relation", IsRelation);
  static CFunction_script_kind scriptKind;
  static CFunction_script_place scriptPlace;
  static CFunction_point_role pointRole;
  static CNodeTest isFenced(u"is_fenced", IsFenced);
  functions.insert(functions.end(), {&child, &hasParent, &hasNext, &next, &hasPrevious, &previous,
                                     &edgeNode, &descendantCount, &isContinuedFraction,
                                     &isSimpleNestedModifier, &isLargeOp, &isAccent, &accentWord, &isBlank,
                                     &isMarkScript, &isAccentScript, &isScriptBase, &isPrescript,
                                     &endsExpression, &isRelation, &scriptKind, &scriptPlace, &pointRole,
                                     &isFenced});
}
