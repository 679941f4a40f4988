// framework/files/HTMLNode.cpp: links and ownership of the markup tree, editing, searching,
// visiting, normalising and cloning, each as a loop over the links.

#include "framework/files/HTMLNode.h"

#include <vector>

#include "framework/files/HTMLElementNode.h"

namespace Ulvo {
namespace {

// The node after `node` in document order within the subtree of `root`, or null: its first
// child when `descend`, else the next sibling of it or of its nearest ancestor that has one.
const CHTMLNode* NextInSubtree(const CHTMLNode* node, const CHTMLNode* root, bool descend) {
  if (descend && node->GetFirstChild()) return node->GetFirstChild();
  while (node && node != root) {
    if (node->GetNextSibling()) return node->GetNextSibling();
    node = node->GetParent();
  }
  return nullptr;
}

}  // namespace

bool CHTMLNode::CVisitor::VisitElement(CHTMLElementNode&, CHTMLNode*&) { return true; }
void CHTMLNode::CVisitor::VisitText(CHTMLTextNode&, CHTMLNode*&) {}

CHTMLNode::~CHTMLNode() {
  if (m_parent) m_parent->Unlink(this);
  DeleteChildren();
}

void CHTMLNode::DeleteChildren() {
  // Leaves first: every node is destroyed once it has no children and no links left, so its
  // destructor has nothing to walk. No recursion, whatever the depth.
  CHTMLNode* node = m_first;
  while (node && node != this) {
    if (node->m_first) {
      node = node->m_first;
      continue;
    }
    CHTMLNode* parent = node->m_parent;
    CHTMLNode* next = node->m_next;
    parent->m_first = next;
    if (next) next->m_previous = nullptr;
    else parent->m_last = nullptr;
    node->m_parent = node->m_next = nullptr;
    delete node;
    node = next ? next : parent;
  }
}

CHTMLElementNode* CHTMLNode::AsElement() { return IsElement() ? static_cast<CHTMLElementNode*>(this) : nullptr; }
const CHTMLElementNode* CHTMLNode::AsElement() const {
  return IsElement() ? static_cast<const CHTMLElementNode*>(this) : nullptr;
}
CHTMLTextNode* CHTMLNode::AsText() { return IsText() ? static_cast<CHTMLTextNode*>(this) : nullptr; }
const CHTMLTextNode* CHTMLNode::AsText() const { return IsText() ? static_cast<const CHTMLTextNode*>(this) : nullptr; }

void CHTMLNode::Unlink(CHTMLNode* child) {
  if (child->m_previous) child->m_previous->m_next = child->m_next;
  else m_first = child->m_next;
  if (child->m_next) child->m_next->m_previous = child->m_previous;
  else m_last = child->m_previous;
  child->m_parent = child->m_previous = child->m_next = nullptr;
}

void CHTMLNode::Link(CHTMLNode* child, CHTMLNode* before) {
  if (before && before->m_parent != this) before = nullptr;
  child->m_parent = this;
  child->m_next = before;
  child->m_previous = before ? before->m_previous : m_last;
  if (child->m_previous) child->m_previous->m_next = child;
  else m_first = child;
  if (before) before->m_previous = child;
  else m_last = child;
}

CHTMLNode* CHTMLNode::InsertChild(CHTMLNode* node, CHTMLNode* before) {
  if (!node || node == this || node == before) return node;
  if (node->IsDocument()) {
    while (CHTMLNode* child = node->m_first) {
      node->Unlink(child);
      Link(child, before);
    }
    delete node;
    return nullptr;
  }
  if (node->m_parent) node->m_parent->Unlink(node);
  Link(node, before);
  return node;
}

CHTMLNode* CHTMLNode::RemoveChild(CHTMLNode* child) {
  if (!child || child->m_parent != this) return nullptr;
  Unlink(child);
  return child;
}

void CHTMLNode::Detach() {
  if (m_parent) m_parent->Unlink(this);
}

CHTMLNode* CHTMLNode::ReplaceChild(CHTMLNode* node, CHTMLNode* oldChild) {
  if (!oldChild || oldChild->m_parent != this || node == oldChild) return nullptr;
  InsertChild(node, oldChild);
  Unlink(oldChild);
  return oldChild;
}

void CHTMLNode::ReplaceWith(CHTMLNode* other) {
  if (!m_parent || other == this) return;
  m_parent->InsertChild(other, this);
  delete this;
}

CHTMLNode* CHTMLNode::Unwrap() {
  if (!m_parent) return nullptr;
  CHTMLNode* first = m_first;
  while (CHTMLNode* child = m_first) {
    Unlink(child);
    m_parent->Link(child, this);
  }
  delete this;
  return first;
}

void CHTMLNode::WrapChildren(CHTMLNode* node) {
  if (!node || node == this) return;
  if (node->m_parent) node->m_parent->Unlink(node);
  while (CHTMLNode* child = m_first) {
    Unlink(child);
    node->Link(child, nullptr);
  }
  Link(node, nullptr);
}

int CHTMLNode::GetChildCount() const {
  int count = 0;
  for (const CHTMLNode* n = m_first; n; n = n->m_next) ++count;
  return count;
}

CHTMLNode* CHTMLNode::GetChild(int index) const {
  if (index < 0) return nullptr;
  CHTMLNode* n = m_first;
  for (; n && index > 0; --index) n = n->m_next;
  return n;
}

CHTMLElementNode* CHTMLNode::GetElementChild(int index) const {
  if (index < 0) return nullptr;
  for (CHTMLNode* n = m_first; n; n = n->m_next) {
    if (n->IsElement() && index-- == 0) return n->AsElement();
  }
  return nullptr;
}

CHTMLElementNode* CHTMLNode::GetNextElementSibling() const {
  for (CHTMLNode* n = m_next; n; n = n->m_next) {
    if (n->IsElement()) return n->AsElement();
  }
  return nullptr;
}

CHTMLElementNode* CHTMLNode::FindElement(bool deep, const char* name, bool localName) const {
  if (!name) return nullptr;
  for (const CHTMLNode* n = m_first; n; n = deep ? NextInSubtree(n, this, true) : n->m_next) {
    const CHTMLElementNode* element = n->AsElement();
    if (element && element->NameMatches(name, localName)) return const_cast<CHTMLElementNode*>(element);
  }
  return nullptr;
}

CHTMLElementNode* CHTMLNode::FindNextElement(const char* name) const {
  for (CHTMLNode* n = m_next; n; n = n->m_next) {
    CHTMLElementNode* element = n->AsElement();
    if (element && (!name || element->NameMatches(name, false))) return element;
  }
  return nullptr;
}

CHTMLNode* CHTMLNode::Accept(CVisitor& visitor, const char* filter) {
  CHTMLNode* next = m_next;
  if (CHTMLTextNode* text = AsText()) {
    if (!filter) visitor.VisitText(*text, next);
    return next;
  }
  if (CHTMLElementNode* element = AsElement()) {
    bool visited = !filter || element->NameMatches(filter, false);
    if (visited && !visitor.VisitElement(*element, next)) return next;
  }

  // The children, depth first; `resume` holds, per level entered, where the level above goes on.
  std::vector<CHTMLNode*> resume;
  CHTMLNode* current = m_first;
  for (;;) {
    while (!current) {
      if (resume.empty()) return next;
      current = resume.back();
      resume.pop_back();
    }
    CHTMLNode* after = current->m_next;
    if (CHTMLTextNode* text = current->AsText()) {
      if (!filter) visitor.VisitText(*text, after);
      current = after;
      continue;
    }
    bool descend = true;
    if (CHTMLElementNode* element = current->AsElement()) {
      if (!filter || element->NameMatches(filter, false)) descend = visitor.VisitElement(*element, after);
    }
    if (descend && current->m_first) {
      resume.push_back(after);
      current = current->m_first;
    } else {
      current = after;
    }
  }
}

void CHTMLNode::Normalize() {
  for (const CHTMLNode* n = this; n; n = NextInSubtree(n, this, true)) {
    if (const CHTMLElementNode* element = n->AsElement()) const_cast<CHTMLElementNode*>(element)->NormalizeSelf();
  }
}

CHTMLNode* CHTMLNode::DeepClone(bool deep) const {
  CHTMLNode* root = Clone();
  if (!deep) return root;
  // Walk the source in document order; `copy` follows it in the clone.
  CHTMLNode* copy = root;
  const CHTMLNode* source = this;
  while (source) {
    if (source->m_first) {
      source = source->m_first;
      copy = copy->InsertChild(source->Clone());
      continue;
    }
    while (source != this && !source->m_next) {
      source = source->m_parent;
      copy = copy->m_parent;
    }
    if (source == this) break;
    source = source->m_next;
    copy = copy->m_parent->InsertChild(source->Clone());
  }
  return root;
}

CHTMLNode* CHTMLDocumentNode::Clone() const { return new CHTMLDocumentNode(); }

CHTMLNode* CHTMLTextNode::Clone() const { return new CHTMLTextNode(m_text); }

}  // namespace Ulvo
