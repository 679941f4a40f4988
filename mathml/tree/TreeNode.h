// mathml/tree/TreeNode.h: TTreeNode<T>, the intrusive links (parent, siblings, first and last
// child) that MathML nodes and layout nodes are built on, with the editing operations and the
// depth-first visitor walk that both trees share.
//
// T derives from TTreeNode<T>. A node owns its children: destroying it detaches it from its
// parent and deletes its whole subtree. The links are kept as tree-node pointers and turned into
// T only when handed out, so that a node being destroyed (no longer a T) can still unlink itself.
#pragma once

#include <cstdint>

template <class T>
class TTreeNode {
 public:
  /// A depth-first walk over a subtree (Accept).
  class CVisitor {
   public:
    /// False skips the node's children and its VisitLeave.
    virtual bool VisitEnter(T* node) = 0;
    /// The walk ignores the answer.
    virtual bool VisitLeave(T* node) {
      (void)node;
      return true;
    }

   protected:
    ~CVisitor() = default;
  };

  TTreeNode() { ++s_constructed; }
  /// Links are not copied: a copy stands in no tree.
  TTreeNode(const TTreeNode&) : TTreeNode() {}
  TTreeNode& operator=(const TTreeNode&) = delete;

  virtual ~TTreeNode() {
    Unlink();
    while (m_firstChild != nullptr) delete m_firstChild;
  }

  /// A new unlinked copy of the node without children; null where a kind is never copied.
  virtual T* Clone() const { return nullptr; }

  T* GetParent() const { return AsT(m_parent); }
  T* GetPrevious() const { return AsT(m_previous); }
  T* GetNext() const { return AsT(m_next); }
  T* GetFirstChild() const { return AsT(m_firstChild); }
  T* GetLastChild() const { return AsT(m_lastChild); }

  /// Detaches the child from its present parent, then links it in front of `before` (one of this
  /// node's children), or as the last child when `before` is null.
  T* InsertBefore(T* child, T* before) {
    if (child == before) return child;
    TTreeNode* c = child;
    c->Unlink();
    c->m_parent = this;
    if (before != nullptr) {
      TTreeNode* b = before;
      c->m_previous = b->m_previous;
      c->m_next = b;
      if (b->m_previous != nullptr) {
        b->m_previous->m_next = c;
      } else {
        m_firstChild = c;
      }
      b->m_previous = c;
    } else {
      c->m_previous = m_lastChild;
      if (m_lastChild != nullptr) {
        m_lastChild->m_next = c;
      } else {
        m_firstChild = c;
      }
      m_lastChild = c;
    }
    return child;
  }

  /// Unlinks one of this node's children (not deleted); its parent and sibling links become null.
  T* RemoveChild(T* child) {
    TTreeNode* c = child;
    if (c->m_parent == this) c->Unlink();
    return child;
  }

  /// Removes the node from its parent's children when it has a parent.
  T* Detach() {
    Unlink();
    return AsT(this);
  }

  /// `newChild` (detached from wherever it stands) takes the place of `oldChild`, which is
  /// unlinked, not deleted.
  T* ReplaceChild(T* oldChild, T* newChild) {
    if (oldChild == newChild) return oldChild;
    InsertBefore(newChild, oldChild);
    return RemoveChild(oldChild);
  }

  /// The zero-based position among the parent's children; 0 without a parent.
  unsigned GetChildIndex() const {
    if (m_parent == nullptr) return 0;
    unsigned index = 0;
    for (const TTreeNode* c = m_parent->m_firstChild; c != nullptr; c = c->m_next, ++index) {
      if (c == this) return index;
    }
    return 0;
  }

  /// The node after this one in document order inside `top`'s subtree (children first); null
  /// after its last node. Walks without recursion, however deep the tree.
  T* GetNextWithin(const TTreeNode* top) const {
    if (m_firstChild != nullptr) return AsT(m_firstChild);
    const TTreeNode* node = this;
    while (node != nullptr && node != top && node->m_next == nullptr) node = node->m_parent;
    return node == nullptr || node == top ? nullptr : AsT(node->m_next);
  }

  /// Visits the node and its subtree; answers the next sibling, read after the visit.
  T* Accept(CVisitor& visitor) {
    T* self = AsT(this);
    if (visitor.VisitEnter(self)) {
      for (TTreeNode* c = m_firstChild; c != nullptr;) c = c->Accept(visitor);
      visitor.VisitLeave(self);
    }
    return AsT(m_next);
  }

  /// Tree nodes of this kind constructed by the calling thread so far (wraps at 2^32): the
  /// difference across a build is how many nodes it made, whatever other threads build.
  static uint32_t GetConstructedCount() { return s_constructed; }

 private:
  static T* AsT(const TTreeNode* node) { return static_cast<T*>(const_cast<TTreeNode*>(node)); }

  /// Takes the node out of its parent's children using its own links only.
  void Unlink() {
    if (m_parent == nullptr) return;
    if (m_previous != nullptr) {
      m_previous->m_next = m_next;
    } else {
      m_parent->m_firstChild = m_next;
    }
    if (m_next != nullptr) {
      m_next->m_previous = m_previous;
    } else {
      m_parent->m_lastChild = m_previous;
    }
    m_parent = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
  }

  inline static thread_local uint32_t s_constructed = 0;

  TTreeNode* m_parent = nullptr;
  TTreeNode* m_previous = nullptr;
  TTreeNode* m_next = nullptr;
  TTreeNode* m_firstChild = nullptr;
  TTreeNode* m_lastChild = nullptr;
};
