// speech/output/TreeToText.cpp: collecting the words of a speech tree, without recursion so that
// no tree depth can exhaust the stack.

#include "speech/output/TreeToText.h"

#include <utility>
#include <vector>

#include "rules/tree/AttrTreeNode.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

void AppendText(const CAttrTreeNode& node, CWString& text) {
  if (const Ulvo::CAttrTreeAttribute* words = node.FindAttribute(u"text")) text += words->GetText();
}

}  // namespace

CWString TreeToText(const CAttrTreeNode* node) {
  CWString text;
  if (!node) return text;
  // Each entry: a node and the index of its next child to visit.
  std::vector<std::pair<const CAttrTreeNode*, int>> stack;
  stack.emplace_back(node, 0);
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    if (next == 0) {
      if (current->GetName() == u"concat") {
        for (int i = 0; i < current->GetChildCount(); ++i) {
          const CAttrTreeNode* child = current->GetChild(i);
          if (child->GetName() == u"string") AppendText(*child, text);
        }
        text += u' ';
        stack.pop_back();
        continue;
      }
      if (current->GetChildCount() == 0) {
        if (current->GetName() == u"string" && current->FindAttribute(u"text")) {
          AppendText(*current, text);
          text += u' ';
        }
        stack.pop_back();
        continue;
      }
    }
    if (next < current->GetChildCount()) {
      const CAttrTreeNode* child = current->GetChild(next++);
      stack.emplace_back(child, 0);
    } else {
      stack.pop_back();
    }
  }
  return text;
}
