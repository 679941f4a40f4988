// rules/tree/AttrTreeDump.cpp: the text dumps of attributed trees that every rule-engine log
// uses, and the identifier form of node names.

#include "rules/tree/AttrTreeNode.h"

#include "rules/internal/DumpIndent.h"
#include "rules/values/RuleValue.h"

#include "framework/text/Stream.h"

namespace Ulvo {

namespace {

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

void Write(CStream& stream, const CWString& text) { stream.WriteWString(text.GetText(), text.GetLength()); }

}  // namespace

// An empty or null name never enters the loop and so stays plain. "a_1" is written as it is, while
// "_a" becomes "`_a`", because the underscore test needs i > 0.
void QuoteNodeName(const char16_t* name, CWString& text) {
  std::u16string_view view(name ? name : u"");
  bool plain = true;
  for (size_t i = 0; i < view.size() && plain; ++i) {
    plain = IsAsciiLetterOrDigit(view[i]) || (i > 0 && view[i] == u'_');
  }
  text.Clear();
  if (plain) {
    text.Append(view.data(), static_cast<int>(view.size()));
    return;
  }
  text.AppendChar(u'`');
  text.Append(view.data(), static_cast<int>(view.size()));
  text.AppendChar(u'`');
}

// The value goes through GetValue first, so the line shows the inferred value, not the raw stored
// text.
void CAttrTreeAttribute::Print(CStream& stream, int mode) const {
  CRuleValue value;
  GetValue(value);
  Write(stream, *m_name);
  stream.WriteWString(u" = ");
  value.Print(stream, mode);
  stream.WriteWChar(u'\n');
}

void CAttrTreeNode::PrintAttributes(CStream& stream, int mode) const {
  for (const auto& attribute : m_attributes) attribute->Print(stream, mode);
}

void CAttrTreeNode::PrintAttributeValue(CStream& stream, int mode, const char16_t* name) const {
  if (CAttrTreeAttribute* attribute = FindAttribute(name)) {
    attribute->Print(stream, mode);
    return;
  }
  // No line break follows here, whereas the line of a found attribute ends with one.
  stream.WriteWString(u"(unknown)");
}

bool CAttrTreeNode::HasDumpBody(int mode) const {
  // Mode 0 prints no attributes, so a node that has only attributes counts as a leaf there.
  // WriteNodeHead and DumpSubtree must both go by this answer, or braces and indentation stop
  // matching.
  return !m_children.IsEmpty() || (mode > 0 && !m_attributes.empty());
}

void CAttrTreeNode::WriteNodeHead(CStream& stream, int mode) const {
  CWString quoted;
  QuoteNodeName(m_name->GetText(), quoted);
  Write(stream, quoted);
  if (mode == 2) {
    // A root shows parent 0, the same as a child of the node with serial 0.
    stream.PrintfW(u" /* node = %d, parent = %d */", static_cast<int>(m_serial),
                   static_cast<int>(m_parent ? m_parent->m_serial : 0));
  }
  if (!HasDumpBody(mode)) {
    stream.WriteWChar(u'\n');
    return;
  }
  // The brace and the indent level opened here are closed by DumpSubtree once the node's children
  // are written.
  stream.WriteWString(u" {\n");
  stream.Indent();
  if (mode > 0) {
    PrintAttributes(stream, mode);
    if (!m_attributes.empty() && !m_children.IsEmpty()) stream.WriteWChar(u'\n');
  }
}

void CAttrTreeNode::DumpSubtree(CStream& stream, int mode) const {
  CDumpIndent restorer(stream, false);
  struct SFrame {
    const CAttrTreeNode* node;
    int next;
  };
  WriteNodeHead(stream, mode);
  if (!HasDumpBody(mode)) return;
  std::vector<SFrame> stack{{this, 0}};
  while (!stack.empty()) {
    SFrame& frame = stack.back();
    const CAttrTreeNode* node = frame.node;
    // The starting node is at stack size 1, so nodes at level 2000 still show their head and
    // attributes, but not their children. Moving next to the child count makes the test below
    // fail, so the brace is closed in this same pass.
    if (frame.next == 0 && !node->m_children.IsEmpty() && static_cast<int>(stack.size()) >= kMaxTreeDepth) {
      stream.WriteWString(u"(deeper nodes not shown)\n");
      frame.next = node->GetChildCount();
    }
    if (frame.next < node->GetChildCount()) {
      // next is advanced before the push, as push_back may move the frames and leave the reference
      // dangling.
      const CAttrTreeNode* child = node->m_children[frame.next++];
      child->WriteNodeHead(stream, mode);
      if (child->HasDumpBody(mode)) stack.push_back({child, 0});
      continue;
    }
    stream.Unindent();
    stream.WriteWString(u"}\n");
    stack.pop_back();
  }
}

void CAttrTreeNode::Dump(const char16_t* caption, CStream& stream, int mode) const {
  CDumpIndent restorer(stream, false);
  const char16_t* title = caption ? caption : u"";
  stream.WriteWString(title);
  stream.WriteWString(u" {\n");
  stream.Indent();
  DumpSubtree(stream, mode);
  stream.Unindent();
  stream.WriteWChar(u'}');
  if (mode == 2) {
    stream.WriteWString(u" // ");
    stream.WriteWString(title);
  }
  stream.WriteWString(u"\n\n");
}

}  // namespace Ulvo
