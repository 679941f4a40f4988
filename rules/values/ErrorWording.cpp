// rules/values/ErrorWording.cpp: the first item of an error text and node descriptions.

#include "rules/values/ErrorWording.h"

#include <cstdarg>

#include "rules/tree/AttrTreeNode.h"

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

// Builds rule-engine error texts as list items: a formatted first item, then node descriptions.
// Both FormatNodeDescription overloads take their wording from DescribeNode, so texts and error
// objects describe a node alike, and MakeNodeError joins a message with one description.
CWString MakeWrappedString(const char16_t* format, ...) {
  CWString text;
  va_list args;
  va_start(args, format);
  text.AppendListItem(format, args);
  va_end(args);
  return text;
}

namespace {

CWString DescribeNode(const char16_t* caption, const CAttrTreeNode* node) {
  CWString item;
  if (!node) {
    item.Format(u"%S node (none)", caption);
  } else {
    item.Format(u"%S node #%d ('%S')", caption, static_cast<int>(node->GetSerial()), node->GetName().GetText());
  }
  return item;
}

}  // namespace

void FormatNodeDescription(CWString& text, const char16_t* caption, const CAttrTreeNode* node) {
  // The finished item goes in as an argument, since a "%" in a node's name would otherwise be read
  // as part of a format.
  text.AppendListItemFormat(u"%S", DescribeNode(caption, node).GetText());
}

void FormatNodeDescription(CErrorMessage& error, const char16_t* caption, const CAttrTreeNode* node) {
  error.AppendListItemFormat(u"%S", DescribeNode(caption, node).GetText());
}

CErrorMessage MakeNodeError(const char16_t* message, const char16_t* caption, const CAttrTreeNode* node) {
  CErrorMessage error(u"%S", message);
  FormatNodeDescription(error, caption, node);
  return error;
}

}  // namespace Ulvo
