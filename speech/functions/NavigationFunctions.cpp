// speech/functions/NavigationFunctions.cpp: the functions that walk or test the tree a pass
// rewrites: child, has_parent, has_next, next, has_previous, previous, is_edge,
// descendant_count, is_continued_fraction, is_simple_nested_modifier, is_large_op, is_accent and
// accent_word.

#include <span>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "mathml/dictionaries/OpDictionary.h"
#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"
#include "rules/values/RuleValue.h"

using SpeechFunctions::GetUnicode;
using SpeechFunctions::IsNamed;
using SpeechFunctions::RequireNode;
using Ulvo::CAttrTreeNode;
using Ulvo::CRuleValue;
using Ulvo::CWString;

namespace {

constexpr uint32_t kNode[] = {CRuleValue::kNodeRef};
constexpr uint32_t kNodeNumber[] = {CRuleValue::kNodeRef, CRuleValue::kNumber};
constexpr uint32_t kNodeString[] = {CRuleValue::kNodeRef, CRuleValue::kString};

/// The one child named "char", or null.
CAttrTreeNode* OnlyChar(const CAttrTreeNode* node) {
  if (!node || node->GetChildCount() != 1) return nullptr;
  CAttrTreeNode* child = node->GetChild(0);
  return IsNamed(child, u"char") ? child : nullptr;
}

/// The character of an mo of one character, or 0.
int32_t OperatorChar(const CAttrTreeNode* node) {
  int32_t code = 0;
  return IsNamed(node, u"mo") && GetUnicode(OnlyChar(node), code) ? code : 0;
}

/// The operator dictionary's record of one character in a form ("_pre_", "" or "_post_"), or null.
const COpKeyword* DictionaryRecord(const char16_t* form, int32_t code) {
  CWString name(form);
  const char16_t key[] = {static_cast<char16_t>(code), 0};
  name += key;
  return kMathMLOpDictionary.Find(name);
}

/// An operator of one character that the operator dictionary makes an accent in any of its
/// forms, as a script over a base is.
bool IsDictionaryAccent(const CAttrTreeNode* node) {
  const int32_t code = OperatorChar(node);
  if (code <= 0 || code > 0xFFFF) return false;
  for (const char16_t* form : {u"_post_", u"", u"_pre_"}) {
    const COpKeyword* record = DictionaryRecord(form, code);
    if (record && record->IsAccent()) return true;
  }
  return false;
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

/// The five functions that take a node and an optional count, evaluated here.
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

class CFunction_has_parent : public CSiblingFunction {
 public:
  CFunction_has_parent() : CSiblingFunction(u"has_parent", kHasParent) {}
};
class CFunction_has_next : public CSiblingFunction {
 public:
  CFunction_has_next() : CSiblingFunction(u"has_next", kHasNext) {}
};
class CFunction_next : public CSiblingFunction {
 public:
  CFunction_next() : CSiblingFunction(u"next", kNext) {}
};
class CFunction_has_previous : public CSiblingFunction {
 public:
  CFunction_has_previous() : CSiblingFunction(u"has_previous", kHasPrevious) {}
};
class CFunction_previous : public CSiblingFunction {
 public:
  CFunction_previous() : CSiblingFunction(u"previous", kPrevious) {}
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

/// A large operator: one n-ary or large operator character, also under or over an accent
/// (accent="true", accentunder="true" or an accent of the operator dictionary), which decorates it.
/// Limits are spoken the same way on a union or a direct sum as on a sum, whichever form the
/// dictionary gives them.
class CFunction_is_large_op : public CNodeTest {
 public:
  CFunction_is_large_op() : CNodeTest(u"is_large_op", Test) {}

 private:
  static bool Test(const CAttrTreeNode* node) {
    const bool over = IsNamed(node, u"mover");
    if ((over || IsNamed(node, u"munder")) && node->GetChildCount() == 2) {
      CWString accent;
      if ((node->GetStringAttribute(over ? u"accent" : u"accentunder", accent) && accent == u"true") ||
          IsDictionaryAccent(node->GetChild(1)))
        node = node->GetChild(0);
    }
    return IsLargeOperator(node);
  }
  static bool IsLargeOperator(const CAttrTreeNode* node) {
    int32_t code = 0;
    if (!GetUnicode(OnlyChar(node), code)) return false;
    if (IsNaryOperator(code)) return true;
    for (const char16_t* form : {u"", u"_pre_", u"_post_"}) {
      if (const COpKeyword* record = DictionaryRecord(form, code)) return record->IsLargeOp();
    }
    return false;
  }
  static bool IsNaryOperator(int32_t code) {
    return code == 0x2140 || (code >= 0x220F && code <= 0x2211) || (code >= 0x222B && code <= 0x2233) ||
           (code >= 0x22C0 && code <= 0x22C3) || (code >= 0x2A00 && code <= 0x2A1C) || code == 0x2AFC ||
           code == 0x2AFF;
  }
};

/// An operator of one character that the operator dictionary makes an accent.
class CFunction_is_accent : public CNodeTest {
 public:
  CFunction_is_accent() : CNodeTest(u"is_accent", IsDictionaryAccent) {}
};

/// accent_word(script, "over" or "under"): the word reference of an accent character standing
/// there ("Hat", "UnderBar"), or "" for any other script.
class CFunction_accent_word : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_accent_word() : CSimpleRuleEngineFunction(u"accent_word", 2, kNodeString) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString&) override {
    result.SetString(Word(values[0].GetNode(), values[1].GetText() == u"under"));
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
        {0x2015, u"Bar"},     {0x2C9, u"Bar"}};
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
  static CFunction_has_parent hasParent;
  static CFunction_has_next hasNext;
  static CFunction_next next;
  static CFunction_has_previous hasPrevious;
  static CFunction_previous previous;
  static CFunction_edge_node edgeNode;
  static CFunction_descendant_count descendantCount;
  static CFunction_is_continued_fraction isContinuedFraction;
  static CFunction_is_simple_nested_modifier isSimpleNestedModifier;
  static CFunction_is_large_op isLargeOp;
  static CFunction_is_accent isAccent;
  static CFunction_accent_word accentWord;
  functions.insert(functions.end(), {&child, &hasParent, &hasNext, &next, &hasPrevious, &previous,
                                     &edgeNode, &descendantCount, &isContinuedFraction,
                                     &isSimpleNestedModifier, &isLargeOp, &isAccent, &accentWord});
}
