// speech/functions/NavigationFunctions.cpp: the functions that walk the tree a pass rewrites:
// child, has_parent, has_next, next, has_previous, previous, is_edge and descendant_count.

#include <cstdint>
#include <vector>

#include "speech/functions/SpeechFunctionFamilies.h"

#include "rules/expr/ValueExpr.h"
#include "rules/functions/RuleEngineFunction.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"
#include "rules/values/RuleValue.h"

namespace SpeechFunctions {

namespace {

// The order matches how Compute reads its values: the node from values[0], the index from
// values[1].
constexpr uint32_t kNodeNumber[] = {CRuleValue::kNodeRef, CRuleValue::kNumber};

}  // namespace

// Picks a child by zero-based index, where a negative index counts back from the end. A null node
// or an index outside the children is an error, so on a node without children every index fails.
class CFunction_child : public Ulvo::CSimpleRuleEngineFunction {
 public:
  CFunction_child() : CSimpleRuleEngineFunction(u"child", 2, kNodeNumber) {}
  bool Compute(int, CRuleValue* values, CRuleValue& result, CWString& error) override {
    CAttrTreeNode* node = values[0].GetNode();
    if (!RequireNode(node, GetName(), error)) return false;
    const int32_t index = values[1].GetInteger();
    const int64_t count = node->GetChildCount();
    // With three children, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and is caught by the
    // range check below. The error text reports the index as the caller gave it, not the adjusted
    // one.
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
  // The kHas kinds answer with a boolean, while kNext and kPrevious yield a node or fail.
  enum EKind { kHasParent, kHasNext, kNext, kHasPrevious, kPrevious };
  CSiblingFunction(const char16_t* name, EKind kind) : CNamedRuleEngineFunction(name), m_kind(kind) {}

  // The arguments arrive as unevaluated expressions, so this method checks their count and
  // evaluates them itself, which is what allows the second one to be left out.
  bool Call(Ulvo::CEvalContext& context, const Ulvo::CValueExprList& arguments, CRuleValue& result,
            CWString& error) override {
    const int count = arguments.GetCount();
    if (count < 1 || count > 2) {
      error.AppendListItemFormat(u"'%S' should have one or two args", GetName());
      return false;
    }
    CAttrTreeNode* node = arguments.Get(0)->EvaluateNode(context);
    // A missing count means one step. The count is evaluated even when the node is null, because
    // the null case below depends on it.
    const int32_t k = count == 2 ? arguments.Get(1)->EvaluateNumber(context) : 1;
    if (!node) {
      // Offset 0 and the question on no node are answered; walking from no node is not.
      if (k == 0 && (m_kind == kHasParent || m_kind == kHasNext || m_kind == kHasPrevious)) {
        result.SetBoolean(false);
        return true;
      }
      // next and previous end here for any count when there is no node, the has_ questions only
      // for a count other than 0.
      return RequireNode(node, GetName(), error);
    }
    switch (m_kind) {
      case kHasParent: {
        const CAttrTreeNode* at = node;
        // Climbs k parents and stops early at the top, so a huge count costs no more than the
        // depth of the tree. A count of 0 or less never enters the loop, leaving the node itself,
        // and the answer is true.
        for (int32_t i = 0; i < k && at; ++i) at = at->GetParent();
        result.SetBoolean(at != nullptr);
        return true;
      }
      case kHasNext:
      case kHasPrevious:
        // The count is widened before it is negated, since negating -2147483648 in 32 bits would
        // overflow. A negative count reverses the direction: has_next with -1 looks up the same
        // offset as has_previous with 1.
        result.SetBoolean(node->GetSibling(m_kind == kHasNext ? int64_t{k} : -int64_t{k}) != nullptr);
        return true;
      case kNext:
      case kPrevious: {
        // Uses the same offset as the matching has_ question, so a rule can ask has_next with a
        // count first and then call next with that count without hitting the error below.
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
    // Climbs from the node to the root and stops at the first one that has a following sibling.
    // For the last child of a first child with a sibling after it, the first step keeps edge true
    // and the second makes it false.
    for (CAttrTreeNode* at = node; at && edge; at = at->GetParent()) edge = at->GetSibling(1) == nullptr;
    result.SetBoolean(edge);
    return true;
  }
};

// Counts everything below the node but not the node itself, using an explicit stack so that a deep
// tree does not deepen the call stack.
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
      // Each node is counted once, through its parent. For a node with two children, one of which
      // has three leaves, this adds 2, then 3 and zeros, giving 5.
      count += at->GetChildCount();
      for (int i = 0; i < at->GetChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
    result.SetNumber(count);
    return true;
  }
};

void RegisterNavigationFunctions(std::vector<Ulvo::IRuleEngineFunction*>& functions) {
  // The vector receives pointers to these function-local statics, which live until the program
  // ends, so its holder must not delete them. A second call would append the same pointers again.
  static CFunction_child child;
  static CSiblingFunction hasParent(u"has_parent", CSiblingFunction::kHasParent);
  static CSiblingFunction hasNext(u"has_next", CSiblingFunction::kHasNext);
  static CSiblingFunction next(u"next", CSiblingFunction::kNext);
  static CSiblingFunction hasPrevious(u"has_previous", CSiblingFunction::kHasPrevious);
  static CSiblingFunction previous(u"previous", CSiblingFunction::kPrevious);
  static CFunction_edge_node edgeNode;
  static CFunction_descendant_count descendantCount;
  functions.insert(functions.end(),
                   {&child, &hasParent, &hasNext, &next, &hasPrevious, &previous, &edgeNode, &descendantCount});
}

}  // namespace SpeechFunctions
