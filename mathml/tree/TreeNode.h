// mathml/tree/TreeNode.h: TTreeNode<T>, the intrusive links (parent, siblings, first and last
// child) that MathML nodes and layout nodes are built on, with the editing operations and the
// depth-first visitor walk that both trees share.
//
// T derives from TTreeNode<T>. A node owns its children: destroying it detaches it from its
// parent and deletes its whole subtree.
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
    // Not through Detach: the derived part is gone, so this is no T any more.
    if (m_parent != nullptr) Links(m_parent).Unlink(*this);
    while (m_firstChild != nullptr) delete m_firstChild;
  }

  /// A new unlinked copy of the node without children; null where a kind is never copied.
  virtual T* Clone() const { return nullptr; }

  T* GetParent() const { return m_parent; }
  T* GetPrevious() const { return m_previous; }
  T* GetNext() const { return m_next; }
  T* GetFirstChild() const { return m_firstChild; }
  T* GetLastChild() const { return m_lastChild; }

  /// Detaches the child from its present parent, then links it in front of `before` (one of this
  /// node's children), or as the last child when `before` is null.
  T* InsertBefore(T* child, T* before) {
    if (child == before) return child;
    Links(child).Detach();
    TTreeNode& c = Links(child);
    c.m_parent = Self();
    c.m_next = before;
    if (before != nullptr) {
      TTreeNode& b = Links(before);
      c.m_previous = b.m_previous;
      if (b.m_previous != nullptr) {
        Links(b.m_previous).m_next = child;
      } else {
        m_firstChild = child;
      }
      b.m_previous = child;
    } else {
      c.m_previous = m_lastChild;
      if (m_lastChild != nullptr) {
        Links(m_lastChild).m_next = child;
      } else {
        m_firstChild = child;
      }
      m_lastChild = child;
    }
    return child;
  }

  /// Unlinks one of this node's children (not deleted); its parent and sibling links become null.
  T* RemoveChild(T* child) {
    Unlink(Links(child));
    return child;
  }

  /// Removes the node from its parent's children when it has a parent.
  T* Detach() {
    if (m_parent != nullptr) Links(m_parent).RemoveChild(Self());
    return Self();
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
    for (const T* c = Links(m_parent).m_firstChild; c != nullptr; c = Links(c).m_next, ++index) {
      if (c == Self()) return index;
    }
    return 0;
  }

  /// Visits the node and its subtree; answers the next sibling, read after the visit, so that a
  /// visitor may unlink the node it is visiting.
  T* Accept(CVisitor& visitor) {
    T* self = Self();
    if (visitor.VisitEnter(self)) {
      for (T* c = m_firstChild; c != nullptr;) c = Links(c).Accept(visitor);
      visitor.VisitLeave(self);
    }
    return m_next;
  }

  /// Tree nodes of this kind constructed in the process so far (wraps at 2^32): the difference
  /// across a build is how many nodes it made.
  static uint32_t GetConstructedCount() { return s_constructed; }

 private:
  // Takes the links of one of this node's children out of the list.
  void Unlink(TTreeNode& c) {
    if (c.m_previous != nullptr) {
      Links(c.m_previous).m_next = c.m_next;
    } else {
      m_firstChild = c.m_next;
    }
    if (c.m_next != nullptr) {
      Links(c.m_next).m_previous = c.m_previous;
    } else {
      m_lastChild = c.m_previous;
    }
    c.m_parent = nullptr;
    c.m_previous = nullptr;
    c.m_next = nullptr;
  }

  T* Self() { return static_cast<T*>(this); }
  const T* Self() const { return static_cast<const T*>(this); }
  static TTreeNode& Links(T* node) { return *static_cast<TTreeNode*>(node); }
  static const TTreeNode& Links(const T* node) { return *static_cast<const TTreeNode*>(node); }

  inline static uint32_t s_constructed = 0;

  T* m_parent = nullptr;
  T* m_previous = nullptr;
  T* m_next = nullptr;
  T* m_firstChild = nullptr;
  T* m_lastChild = nullptr;
};
