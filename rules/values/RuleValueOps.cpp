// rules/values/RuleValueOps.cpp: comparisons, arithmetic, node offsets and the unary operations
// of rule values. Arithmetic is done in unsigned 32 bits, so that it wraps as the language
// says without signed overflow; sibling offsets are 64-bit.

#include "rules/values/RuleValue.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "rules/tree/AttrTreeNode.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

namespace {

// MakeNodeError describes the left node and the right one is appended to the same error, so the
// message carries both operands in order.
[[noreturn]] void ThrowWithNodes(const char16_t* message, const CAttrTreeNode* left, const CAttrTreeNode* right) {
  CErrorMessage error = MakeNodeError(message, u"left", left);
  FormatNodeDescription(error, u"right", right);
  throw error;
}

// Operators convert through this copy, which keeps their operands unchanged; it throws whatever
// ConvertTo throws.
CRuleValue ConvertedCopy(const CRuleValue& value, uint32_t kind) {
  CRuleValue copy = value;
  copy.ConvertTo(kind);
  return copy;
}

uint32_t Bits(int32_t n) { return static_cast<uint32_t>(n); }
int32_t FromBits(uint32_t n) { return static_cast<int32_t>(n); }

}  // namespace

// Numbers take the short way, without copying a whole value and its text.
int32_t CRuleValue::AsNumber(const CRuleValue& a) {
  if (a.m_kind == kNumber) return a.m_integer;
  return ConvertedCopy(a, kNumber).m_integer;
}

// A null node and an offset with no sibling fail alike. `result` is written only once a sibling is
// found.
void CRuleValue::SiblingAt(CAttrTreeNode* node, int64_t offset, CRuleValue& result) {
  CAttrTreeNode* sibling = node ? node->GetSibling(offset) : nullptr;
  if (!sibling) {
    CErrorMessage error(u"node offset %lld out-of-range", static_cast<long long>(offset));
    FormatNodeDescription(error, u"on", node);
    throw error;
  }
  result.SetNode(sibling);
}

// The lower kind is converted to the higher one: the string "12" equals the number 12, while
// boolean against number throws, as that conversion is not defined. `result` is written last, so
// it may be one of the operands.
void CRuleValue::Equals(const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  if (a.m_kind != b.m_kind) {
    if (a.m_kind < b.m_kind) {
      // After the conversion both kinds match, so the call nests only once.
      Equals(ConvertedCopy(a, b.m_kind), b, result);
    } else {
      Equals(a, ConvertedCopy(b, a.m_kind), result);
    }
    return;
  }
  bool equal = false;
  switch (a.m_kind) {
    case kString: equal = a.m_text == b.m_text; break;
    case kBoolean: equal = (a.m_integer != 0) == (b.m_integer != 0); break;
    case kNumber: equal = a.m_integer == b.m_integer; break;
    case kNodeRef: equal = a.m_node == b.m_node; break;
    // Two values of kind none, or two attribute references, count as unequal.
    default: equal = false; break;
  }
  result.SetBoolean(equal);
}

void CRuleValue::NotEquals(const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  Equals(a, b, result);
  result.SetBoolean(result.m_integer == 0);
}

// Apart from two node references, both sides are compared as numbers: the string "10" is greater
// than "9", and a string that is no number throws.
void CRuleValue::Compare(int op, const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  int32_t left = 0;
  int32_t right = 0;
  if (a.m_kind == kNodeRef && b.m_kind == kNodeRef) {
    CAttrTreeNode* parent = a.m_node ? a.m_node->GetParent() : nullptr;
    // A node without a parent is refused even against itself, because places are only compared
    // under a shared parent.
    if (!parent || !b.m_node || b.m_node->GetParent() != parent) {
      ThrowWithNodes(u"nodes with different parents can't be compared", a.m_node, b.m_node);
    }
    left = a.m_node->GetIndex();
    right = b.m_node->GetIndex();
  } else {
    left = AsNumber(a);
    right = AsNumber(b);
  }
  bool holds = false;
  switch (op) {
    case kLess: holds = left < right; break;
    case kGreater: holds = left > right; break;
    case kLessEqual: holds = left <= right; break;
    case kGreaterEqual: holds = left >= right; break;
    default: holds = false; break;
  }
  result.SetBoolean(holds);
}

void CRuleValue::MultiplyDivide(int op, const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  // Both operands are converted before the operator is looked at, so a bad operand is reported
  // ahead of a zero divisor.
  int32_t left = AsNumber(a);
  int32_t right = AsNumber(b);
  if (op == kMultiply) {
    result.SetNumber(FromBits(Bits(left) * Bits(right)));
    return;
  }
  if (right == 0) throw CErrorMessage(u"divide by zero");
  // The one quotient that does not fit traps on x86; it wraps to itself, remainder 0.
  if (left == INT32_MIN && right == -1) {
    result.SetNumber(op == kDivide ? INT32_MIN : 0);
    return;
  }
  // -7 divided by 2 gives -3, remainder -1. An operator other than multiply or divide is taken as
  // remainder.
  result.SetNumber(op == kDivide ? left / right : left % right);
}

// The order of the operands matters: node plus number is a sibling, but number plus node tries to
// make the node a string and throws. The string "1" plus the number 2 gives "12".
void CRuleValue::Add(const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  if (a.m_kind == kNumber && b.m_kind == kNumber) {
    result.SetNumber(FromBits(Bits(a.m_integer) + Bits(b.m_integer)));
    return;
  }
  if (a.m_kind == kNodeRef && b.m_kind == kNumber) {
    SiblingAt(a.m_node, b.m_integer, result);
    return;
  }
  // Strings are read as they are; only other kinds are converted, on copies.
  CRuleValue leftCopy;
  // Both copies are declared out here because `left` and `right` may refer to them until the sum
  // is built.
  CRuleValue rightCopy;
  const CRuleValue& left = a.m_kind == kString ? a : (leftCopy = ConvertedCopy(a, kString));
  const CRuleValue& right = b.m_kind == kString ? b : (rightCopy = ConvertedCopy(b, kString));
  // The sum is read up to its first zero character, whichever part holds it.
  const std::u16string_view head(left.m_text.GetText());
  // A left text of "ab", a zero and "c" has head size 2 but length 4, so the right part is dropped
  // and the sum is "ab".
  const std::u16string_view tail =
      static_cast<int>(head.size()) < left.m_text.GetLength() ? std::u16string_view() : right.m_text.GetText();
  CWString text;
  text.Reserve(static_cast<int>(head.size() + tail.size()) + 1);
  text.Append(head.data(), static_cast<int>(head.size()));
  text.Append(tail.data(), static_cast<int>(tail.size()));
  // `result` may be `a` or `b`, whose text head and tail point into, so it is cleared only after
  // the sum is complete.
  result.SetNone();
  result.m_kind = kString;
  result.m_text = std::move(text);
}

// The kind is neither checked nor set: this value must already be a string.
void CRuleValue::AppendString(std::u16string_view tail) {
  // As in Add: the sum is read up to its first zero character, whichever part holds it.
  const int head = static_cast<int>(std::u16string_view(m_text.GetText()).size());
  if (head < m_text.GetLength()) {
    m_text.Delete(head, m_text.GetLength() - head);
    return;
  }
  // Without a zero, find gives npos and substr keeps the whole tail.
  tail = tail.substr(0, tail.find(u'\0'));
  m_text.Append(tail.data(), static_cast<int>(tail.size()));
}

void CRuleValue::Subtract(const CRuleValue& a, const CRuleValue& b, CRuleValue& result) {
  if (a.m_kind == kNodeRef && b.m_kind == kNodeRef) {
    int32_t distance = 0;
    if (!a.m_node || !b.m_node || !a.m_node->GetSiblingDistance(b.m_node, distance)) {
      ThrowWithNodes(u"nodes are not siblings", a.m_node, b.m_node);
    }
    result.SetNumber(distance);
    return;
  }
  if (a.m_kind == kNodeRef && b.m_kind == kNumber) {
    // Widening comes before the minus sign: negating -2147483648 gives 2147483648, which needs
    // more than 32 bits.
    SiblingAt(a.m_node, -static_cast<int64_t>(b.m_integer), result);
    return;
  }
  result.SetNumber(FromBits(Bits(AsNumber(a)) - Bits(AsNumber(b))));
}

void CRuleValue::Not(const CRuleValue& a, CRuleValue& result) {
  result.SetBoolean(ConvertedCopy(a, kBoolean).m_integer == 0);
}

// Subtracting from zero in unsigned lets -2147483648 negate to itself.
void CRuleValue::Negate(const CRuleValue& a, CRuleValue& result) {
  result.SetNumber(FromBits(0u - Bits(AsNumber(a))));
}

void CRuleValue::ToNumber(const CRuleValue& a, CRuleValue& result) { result.SetNumber(AsNumber(a)); }

// An attribute reference is read through to its node first; other kinds throw.
void CRuleValue::Parent(const CRuleValue& a, CRuleValue& result) { result.SetNode(ParentOf(ConvertedCopy(a, kNodeRef).m_node)); }

// A null node and a node at the top of its tree both end in the error.
CAttrTreeNode* CRuleValue::ParentOf(CAttrTreeNode* node) {
  CAttrTreeNode* parent = node ? node->GetParent() : nullptr;
  if (!parent) throw MakeNodeError(u"node has no parent", u"on", node);
  return parent;
}

}  // namespace Ulvo
