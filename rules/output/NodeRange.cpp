// rules/output/NodeRange.cpp: node ranges and their two evaluations, with every message of a
// range that does not fit.

#include "rules/output/NodeRange.h"

#include <cstdint>

#include "rules/expr/EvalContext.h"
#include "rules/expr/ValueExpr.h"
#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"
#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

// Puts both nodes into one error, for failures that concern the pair. It does not return, so the
// checks that call it need no else branch.
[[noreturn]] void ThrowTwoNodes(const char16_t* message, const CAttrTreeNode* start, const CAttrTreeNode* end) {
  CErrorMessage error = MakeNodeError(message, u"start", start);
  FormatNodeDescription(error, u"end", end);
  throw error;
}

// The node a range bound gives, or null when the value is no node reference.
CAttrTreeNode* NodeOf(const CRuleValue& value) { return value.Is(CRuleValue::kNodeRef) ? value.GetNode() : nullptr; }

// Gives the node whose children a "*" start counts through. It throws instead of returning null,
// so its caller can use the result directly.
CAttrTreeNode* MatchParent(const CEvalContext& context) {
  if (!context.GetMatchNode()) throw CErrorMessage(u"match is not defined in this context");
  return context.GetMatchNode();
}

}  // namespace

CNodeRange::CNodeRange(bool single, CValueExpr* start, CValueExpr* end) : m_single(single), m_start(start), m_end(end) {}

// Defined here because the header only forward-declares CValueExpr, and deleting the owned bounds
// needs the complete type.
CNodeRange::~CNodeRange() = default;

int CNodeRange::GetDepth() const {
  int start = m_start ? m_start->GetDepth() : 0;
  int end = m_end ? m_end->GetDepth() : 0;
  // Missing bounds count as 0, so a plain "*" has depth 1; a start of depth 3 with an end of depth
  // 2 gives 4.
  return 1 + (start > end ? start : end);
}

void CNodeRange::Print(CStream& stream) const {
  auto bound = [&stream](const CValueExpr* expression) {
    if (expression) {
      expression->Print(stream);
    } else {
      stream.WriteWChar(u'*');
    }
  };
  // A single range prints its bare bound, so without a start it is "*". The bracketed form without
  // a start or an end is "[*]": the comma appears only together with an end.
  if (m_single) {
    bound(m_start.Get());
    return;
  }
  stream.WriteWChar(u'[');
  bound(m_start.Get());
  if (m_end) {
    stream.WriteWChar(u',');
    m_end->Print(stream);
  }
  stream.WriteWChar(u']');
}

// Both bounds are reduced to a parent, a first index and a length. The caller's position changes
// only at the very end, so a range that throws leaves it where it was.
CAttrTreeNode* EvaluateOutputRange(const CNodeRange& range, CEvalContext& context, int& position, int& start,
                                   int& count) {
  CAttrTreeNode* first = nullptr;
  CAttrTreeNode* parent = nullptr;
  if (range.GetStart()) {
    CRuleValue value;
    range.GetStart()->Evaluate(context, value);
    first = NodeOf(value);
    if (!first) throw CErrorMessage(u"start of range not a node");
    parent = first->GetParent();
    if (!parent) throw MakeNodeError(u"start of range is a root node", u"on", first);
  }
  // Where a range without a start node begins: at the position among the match node's children.
  auto fromStart = [&] {
    // Without a start node, this call is also what sets the parent, so the branches below must
    // make it before they read the parent's child count.
    if (first) return first->GetIndex();
    parent = MatchParent(context);
    return position;
  };
  // 64 bits keep the sums below from overflowing: start 2 plus length 2147483647 is already too
  // large for 32 bits.
  int64_t length = 0;
  if (range.IsSingle()) {
    start = fromStart();
    // A start node stands for itself alone, while "*" takes the rest: with 5 children and position
    // 2 the length is 3.
    length = first ? 1 : int64_t{parent->GetChildCount()} - start;
  } else if (range.GetEnd()) {
    CRuleValue value;
    range.GetEnd()->Evaluate(context, value);
    if (value.Is(CRuleValue::kNodeRef) && value.GetNode()) {
      CAttrTreeNode* last = value.GetNode();
      if (first) {
        if (last->GetParent() != parent) ThrowTwoNodes(u"start and end of range have different parents", first, last);
        start = first->GetIndex();
        // The end node belongs to the range, hence the added 1: indexes 2 to 4 give 3 nodes, and
        // the same node at both ends gives 1.
        length = int64_t{last->GetIndex()} - start + 1;
        if (length < 1) ThrowTwoNodes(u"start comes after end in range", first, last);
      } else {
        // With "*" and an end node, the end node supplies the parent and the match node is not
        // consulted.
        parent = last->GetParent();
        if (!parent) throw MakeNodeError(u"end of range is a root node", u"end", last);
        start = position;
        length = int64_t{last->GetIndex()} - start + 1;
        if (length < 1) throw MakeNodeError(u"end is before * in range", u"end", last);
      }
    } else if (value.Is(CRuleValue::kNumber)) {
      if (value.GetInteger() < 0) throw CErrorMessage(u"range length (%d) is less than zero", static_cast<int>(value.GetInteger()));
      start = fromStart();
      length = value.GetInteger();
      // With 5 children and start 3, a length of 2 just fits and 3 is refused. A length of 0 is
      // allowed and covers nothing.
      if (start < 0 || start + length > parent->GetChildCount()) throw CErrorMessage(u"not enough nodes to satisfy range");
    } else {
      // A null node reference also ends up here, because the first branch requires a node.
      throw CErrorMessage(u"end of range not a node or a length");
    }
  } else {
    start = fromStart();
    length = int64_t{parent->GetChildCount()} - start;
  }
  // An open range whose position lies past the last child has a negative length, such as 4 - 5 =
  // -1, and becomes empty.
  count = length > 0 ? static_cast<int>(length) : 0;
  position = start + count;
  return parent;
}

// Works on places in the match list, not on sibling indexes. Unlike EvaluateOutputRange, it leaves
// position at the first node of the range, so moving past the range is up to the caller.
void EvaluateCreatorRange(const CNodeRange& range, CEvalContext& context, int& position, int& count) {
  const int matchCount = context.GetMatchCount();
  bool hasStart = range.GetStart() != nullptr;
  if (hasStart) {
    CRuleValue value;
    range.GetStart()->Evaluate(context, value);
    CAttrTreeNode* first = NodeOf(value);
    if (!first) throw CErrorMessage(u"start of range not a node");
    int place = context.GetMatchIndex(first);
    // A negative index means that the node is not among the matched ones, even if it is a sibling
    // of them.
    if (place < 0) throw MakeNodeError(u"start of range not a matching node", u"start", first);
    position = place;
  }
  if (range.IsSingle()) {
    count = hasStart ? 1 : matchCount - position;
    return;
  }
  if (!range.GetEnd()) {
    count = matchCount - position;
    return;
  }
  CRuleValue value;
  range.GetEnd()->Evaluate(context, value);
  if (value.Is(CRuleValue::kNodeRef) && value.GetNode()) {
    int place = context.GetMatchIndex(value.GetNode());
    if (place < 0) throw MakeNodeError(u"end of range not a matching node", u"on", value.GetNode());
    if (place < position) throw CErrorMessage(u"range end (%d) comes before start (%d)", place, position);
    // The end is included: places 1 to 3 give a count of 3.
    count = place - position + 1;
    return;
  }
  if (value.Is(CRuleValue::kNumber)) {
    int32_t length = value.GetInteger();
    // Comparing with the remaining number avoids adding position and length, which could overflow.
    // With 5 matched nodes and position 3, lengths 0 to 2 are accepted.
    if (length < 0 || length > matchCount - position) throw CErrorMessage(u"length %d out-of-range", static_cast<int>(length));
    count = length;
    return;
  }
  throw CErrorMessage(u"end of range not a node or a length");
}

}  // namespace Ulvo
