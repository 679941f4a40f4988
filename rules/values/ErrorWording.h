// rules/values/ErrorWording.h: how the rule engine words its errors. Every rule-engine error
// is a list of items (", " between them, a line break and two blanks before an item that
// would pass column 80); these helpers make the first item and the node descriptions that
// run-time errors append. Text that comes from rule files or trees always enters as a "%S"
// argument, never as a format.
#pragma once

#include "framework/text/String.h"

namespace Ulvo {

class CAttrTreeNode;
class CErrorMessage;

/// A new text whose first list item is the formatted text.
CWString MakeWrappedString(const char16_t* format, ...);

/// Appends the list item "<caption> node #<serial> ('<name>')"; a null node is described as
/// "<caption> node (none)".
void FormatNodeDescription(CWString& text, const char16_t* caption, const CAttrTreeNode* node);
void FormatNodeDescription(CErrorMessage& error, const char16_t* caption, const CAttrTreeNode* node);

/// The error "<message>, <caption> node #<serial> ('<name>')"; `message` is literal text.
CErrorMessage MakeNodeError(const char16_t* message, const char16_t* caption, const CAttrTreeNode* node);

}  // namespace Ulvo
