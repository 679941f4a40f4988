// speech/functions/NavigationFunctions.cpp: the functions that walk or test the tree a pass
// rewrites: child, has_parent, has_next, next, has_previous, previous, is_edge,
// descendant_count, is_continued_fraction, is_simple_nested_modifier, is_large_op, is_accent,
// accent_word, is_blank, is_mark_script, is_accent_script, is_script_base, is_prescript and
// ends_expression.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/OpDictionary.h"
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

/// Primes and stars, which mark their base rather than raise it to a power: a token that starts
/// with a prime or is one star, or a row of up to three whose first part holds the mark and
/// whose characters are one to three primes or one star, as converters write them.
bool IsMarkScript(const CAttrTreeNode* node) {
  if (!node || node->GetChildCount() == 0) return false;
  auto prime = [](int32_t c) { return c == 0x2032 || c == 0x2033 || c == 0x2034 || c == u'\''; };
  auto star = [](int32_t c) { return c == u'*' || c == 0x2217; };
  int32_t code = 0;
  if (IsNamed(node, u"mo") || IsNamed(node, u"mi")) {
    return GetUnicode(node->GetChild(0), code) && (prime(code) || (node->GetChildCount() == 1 && star(code)));
  }
  if (!IsNamed(node, u"mrow") || node->GetChildCount() > 3) return false;
  const CAttrTreeNode* first = node->GetChild(0);
  bool marked = false;
  for (int i = 0; !marked && i < first->GetChildCount(); ++i) {
    marked = GetUnicode(first->GetChild(i), code) && (prime(code) || star(code));
  }
  if (!marked) return false;
  CWString codes;
  node->ConcatChildAttributes(u"unicode", codes, true);
  for (const char16_t* marks : {u"8242", u"8243", u"8244", u"39", u"82428242", u"824282428242", u"42", u"8727"}) {
    if (codes == marks) return true;
  }
  return false;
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
    for (const char16_t* name : {u"msub", u"msup", u"msubsup", u"munder", u"mover", u"munderover"}) {
      if (IsNamed(parent, name)) return true;
    }
    return false;
  }
};

/// is_prescript(node): a script element on an empty base that stands first in its row, after an
/// operator that closes nothing or after a number, with something after it: its scripts prefix
/// what follows ("{}^{3}He"), as the prescripts of mmultiscripts do.
class CFunction_is_prescript : public CNodeTest {
 public:
  CFunction_is_prescript() : CNodeTest(u"is_prescript", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    if (!IsScript(node) || !IsEmptyBase(node->GetChild(0))) return false;
    CAttrTreeNode* at = const_cast<CAttrTreeNode*>(node);
    if (!at->GetSibling(1)) return false;
    const CAttrTreeNode* previous = at->GetSibling(-1);
    return !previous || IsNamed(previous, u"mn") || (IsNamed(previous, u"mo") && !IsClosingFence(previous));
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
    const std::u16string text = OperatorText(node);
    // Infix relations and separators bind more loosely than a sum.
    const COpKeyword& record = kMathMLOpDictionary.Find(EOpForm::kInfix, text);
    const bool infix = CMathMLOpDictionary::GetForm(record) == EOpForm::kInfix;
    return (infix && record.priority > 0 && record.priority < kSumPriority) || IsClosingFence(node);
  }
  static constexpr uint32_t kSumPriority = 28000;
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
        {0xFE37, u"OverBrace"}, {175, u"Bar"},        {95, u"Bar"},
        {0x304, u"Bar"},      {0x305, u"Bar"},        {0x203E, u"Bar"},
        {0x2015, u"Bar"}};
    static constexpr SAccent kUnder[] = {
        {95, u"UnderBar"},      {175, u"UnderBar"},      {0x332, u"UnderBar"},   {0x203E, u"UnderBar"},
        {0x23DF, u"UnderBrace"}, {0xFE38, u"UnderBrace"}, {126, u"UnderTilde"}, {0x330, u"UnderTilde"}};
    const int32_t code = OperatorChar(node);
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
  functions.insert(functions.end(), {&child, &hasParent, &hasNext, &next, &hasPrevious, &previous,
                                     &edgeNode, &descendantCount, &isContinuedFraction,
                                     &isSimpleNestedModifier, &isLargeOp, &isAccent, &accentWord, &isBlank,
                                     &isMarkScript, &isAccentScript, &isScriptBase, &isPrescript,
                                     &endsExpression});
}
