// speech/output/TreeToText.cpp: collecting the words of a speech tree, without recursion so that
// no tree depth can exhaust the stack.

#include "speech/output/TreeToText.h"

#include <utility>
#include <vector>

#include "rules/tree/AttrTreeNode.h"

using Ulvo::CAttrTreeNode;
using Ulvo::CWString;

namespace {

enum class EEscape { kNone, kXml, kSapi4 };

EEscape EscapeOf(const CAttrTreeNode& node, EEscape inherited) {
  const Ulvo::CAttrTreeAttribute* escape = node.FindAttribute(u"escape");
  if (!escape) return inherited;
  const CWString& name = escape->GetText();
  if (name == u"xml") return EEscape::kXml;
  if (name == u"sapi4") return EEscape::kSapi4;
  return EEscape::kNone;
}

void AppendEscaped(const CWString& words, EEscape escape, CWString& text) {
  if (escape == EEscape::kNone) {
    text += words;
    return;
  }
  for (int i = 0; i < words.GetLength(); ++i) {
    const char16_t c = words[i];
    if (escape == EEscape::kSapi4) {
      // A lone backslash would open a control tag.
      if (c == u'\\') text += u'\\';
      text += c;
      continue;
    }
    switch (c) {
      case u'&': text += u"&amp;"; break;
      case u'<': text += u"&lt;"; break;
      case u'>': text += u"&gt;"; break;
      case u'"': text += u"&quot;"; break;
      case u'\'': text += u"&apos;"; break;
      default:
        // Characters XML cannot carry at all are left out rather than break the document.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) break;
        text += c;
    }
  }
}

/// The words of a "string" or "markup" leaf; false for any other node.
bool AppendLeaf(const CAttrTreeNode& node, EEscape escape, CWString& text) {
  const Ulvo::CAttrTreeAttribute* words = node.FindAttribute(u"text");
  if (!words) return false;
  if (node.GetName() == u"string") {
    AppendEscaped(words->GetText(), escape, text);
    return true;
  }
  if (node.GetName() == u"markup") {
    text += words->GetText();
    return true;
  }
  return false;
}

struct SVisit {
  const CAttrTreeNode* node;
  int next;  // the index of its next child to visit
  EEscape escape;
};

}  // namespace

CWString TreeToText(const CAttrTreeNode* node) {
  CWString text;
  if (!node) return text;
  std::vector<SVisit> stack;
  stack.push_back({node, 0, EscapeOf(*node, EEscape::kNone)});
  while (!stack.empty()) {
    SVisit& top = stack.back();
    const CAttrTreeNode* current = top.node;
    if (top.next == 0) {
      if (current->GetName() == u"concat") {
        for (int i = 0; i < current->GetChildCount(); ++i) {
          AppendLeaf(*current->GetChild(i), top.escape, text);
        }
        text += u' ';
        stack.pop_back();
        continue;
      }
      if (current->GetChildCount() == 0) {
        if (AppendLeaf(*current, top.escape, text) && current->GetName() == u"string") text += u' ';
        stack.pop_back();
        continue;
      }
    }
    if (top.next < current->GetChildCount()) {
      const CAttrTreeNode* child = current->GetChild(top.next++);
      const EEscape escape = top.escape;
      stack.push_back({child, 0, EscapeOf(*child, escape)});
    } else {
      stack.pop_back();
    }
  }
  return text;
}
