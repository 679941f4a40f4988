// rules/expr/RangeTests.h: whether a node lies in a range of extension data, and whether it
// starts or ends one. A node is in range for a namespace when one of its range attributes
// leads to an extension record of that namespace (holding the attribute, when one is named).
#pragma once

namespace Ulvo {

class CAttrTreeNode;

bool IsInRange(const CAttrTreeNode* node, const char16_t* uri, const char16_t* attribute);
/// In range, and the sibling before (`previous`) or after is missing, out of range, or in
/// another record of the same namespace.
bool IsRangeBoundary(CAttrTreeNode* node, const char16_t* uri, const char16_t* attribute, bool previous);

}  // namespace Ulvo
