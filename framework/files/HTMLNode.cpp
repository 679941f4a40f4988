// framework/files/HTMLNode.cpp: links and ownership of the markup tree, editing, searching,
// visiting, normalising and cloning, each as a loop over the links; documents with their
// anchors, and text nodes.

#include "framework/files/HTMLNode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "framework/files/HTMLElementNode.h"

namespace Ulvo {
namespace {

// The node after `node` in document order within the subtree of `root`, or null: its first
// child when `descend`, else the next sibling of it or of its nearest ancestor that has one.
const CHTMLNode* NextInSubtree(const CHTMLNode* node, const CHTMLNode* root, bool descend) {
  if (descend && node->GetFirstChild()) return node->GetFirstChild();
  // The climb stops at `root`, so the siblings of `root` itself are not reached; a `root` without
  // children gives null at once.
  while (node && node != root) {
    if (node->GetNextSibling()) return node->GetNextSibling();
    node = node->GetParent();
  }
  return nullptr;
}

}  // namespace

// By default an element's children are visited too. The reference parameter is where Accept goes
// on afterwards, and an override may change it.
bool CHTMLNode::CVisitor::VisitElement(CHTMLElementNode&, CHTMLNode*&) { return true; }
void CHTMLNode::CVisitor::VisitText(CHTMLTextNode&, CHTMLNode*&) {}

// In a tree teardown both steps find nothing to do, because DeleteChildren clears a node's links
// and removes its children before deleting it.
CHTMLNode::~CHTMLNode() {
  if (CHTMLNode* parent = GetParent()) parent->Unlink(this);
  DeleteChildren();
}

template <class TNode>
void CHTMLNode::DestroyInBlock(TNode* node) noexcept {
  // The size follows from the node's fields, which the destructor ends.
  const size_t bytes = node->BlockBytes();
  node->~TNode();
  FreeNodeBlock(node, bytes);
}

void* CHTMLNode::operator new(size_t size) { return ::operator new(size); }
void CHTMLNode::operator delete(void* memory) noexcept { ::operator delete(memory); }

// A delete expression hands the node over still alive, so m_type picks the destructor and the way
// the memory goes back. Elements and texts return to node blocks, documents to the general heap.
// An anchor must not come here, as it would be taken for a document; FreeAnchor releases it.
void CHTMLNode::operator delete(CHTMLNode* node, std::destroying_delete_t) noexcept {
  switch (node->m_type) {
    case kElementNode: DestroyInBlock(static_cast<CHTMLElementNode*>(node)); return;
    case kTextNode: DestroyInBlock(static_cast<CHTMLTextNode*>(node)); return;
    default: {
      auto* document = static_cast<CHTMLDocumentNode*>(node);
      document->~CHTMLDocumentNode();
      ::operator delete(document);
      return;
    }
  }
}

// Copies this node without its children or its place in a tree; DeepClone adds the children.
CHTMLNode* CHTMLNode::Clone() const {
  if (const CHTMLElementNode* element = AsElement()) {
    CHTMLElementNode* copy = CHTMLElementNode::Create(element->m_kind, element->GetNameView(), element->IsMarkerForm());
    copy->SetEndTagName(element->GetEndTagName());
    return copy;
  }
  if (const CHTMLTextNode* text = AsText()) {
    CHTMLTextNode* copy = CHTMLTextNode::Create(text->GetView());
    // kOwnText must not be copied: it tells how the source stores its characters. Create has set
    // it for the copy if needed, and a wrong one would make Own read characters as a handle.
    copy->m_flags |= text->m_flags & (CHTMLTextNode::kMarkupModes | CHTMLTextNode::kMarkupNotNormal);
    return copy;
  }
  return new CHTMLDocumentNode();
}

// A document is not allocated in a node block that a handle could name, so its children store the
// handle of its anchor, which holds the document's address.
TNodeHandle CHTMLNode::ParentHandle() const {
  return IsDocument() ? static_cast<const CHTMLDocumentNode*>(this)->m_anchor : NodeHandle(this);
}

// The first child's m_previous leads to the last child, so it must not be returned as a sibling.
// With children A, B, C, A links back to C, while C's m_next is 0.
CHTMLNode* CHTMLNode::GetPreviousSibling() const {
  const CHTMLNode* parent = GetParent();
  return parent && parent->m_first != NodeHandle(this) ? At(m_previous) : nullptr;
}

void CHTMLNode::DeleteChildren() {
  // Leaves first: every node is destroyed once it has no children and no links left, so its
  // destructor has nothing to walk. No recursion, whatever the depth.
  CHTMLNode* node = GetFirstChild();
  while (node && node != this) {
    if (node->m_first) {
      node = At(node->m_first);
      continue;
    }
    // Parent and next sibling are read here because the node is gone before the walk continues.
    CHTMLNode* parent = node->GetParent();
    CHTMLNode* next = node->GetNextSibling();
    // The node is its parent's first child; the next one takes its link to the last.
    parent->m_first = node->m_next;
    if (next) next->m_previous = node->m_previous;
    node->m_parent = node->m_previous = node->m_next = 0;
    delete node;
    // After the last child the walk climbs to the parent, whose m_first is now 0, so the next
    // round destroys it unless it is this node.
    node = next ? next : parent;
  }
}

CHTMLElementNode* CHTMLNode::AsElement() { return IsElement() ? static_cast<CHTMLElementNode*>(this) : nullptr; }
const CHTMLElementNode* CHTMLNode::AsElement() const {
  return IsElement() ? static_cast<const CHTMLElementNode*>(this) : nullptr;
}
CHTMLTextNode* CHTMLNode::AsText() { return IsText() ? static_cast<CHTMLTextNode*>(this) : nullptr; }
const CHTMLTextNode* CHTMLNode::AsText() const { return IsText() ? static_cast<const CHTMLTextNode*>(this) : nullptr; }

// `child` must be a child of this node. It keeps its own children and ends up with no links, ready
// for Link or delete.
void CHTMLNode::Unlink(CHTMLNode* child) {
  CHTMLNode* previous = child->GetPreviousSibling();
  CHTMLNode* next = child->GetNextSibling();
  if (previous) previous->m_next = child->m_next;
  else m_first = child->m_next;
  if (next) {
    // When the first child goes, this hands its link to the last child on to the new first one:
    // removing A from A, B, C leaves B linking back to C.
    next->m_previous = child->m_previous;
  } else if (m_first) {
    // The last child goes: the first one links to the one before it.
    At(m_first)->m_previous = previous ? NodeHandle(previous) : m_first;
  }
  child->m_parent = child->m_previous = child->m_next = 0;
}

// `child` must be unlinked already, since its old links are overwritten. A `before` that is null
// or belongs to another parent means appending.
void CHTMLNode::Link(CHTMLNode* child, CHTMLNode* before) {
  if (before && before->GetParent() != this) before = nullptr;
  const TNodeHandle handle = NodeHandle(child);
  child->m_parent = ParentHandle();
  if (!m_first) {
    // A single child is first and last at once, so its m_previous is its own handle.
    m_first = child->m_previous = handle;
    child->m_next = 0;
    return;
  }
  CHTMLNode* first = At(m_first);
  if (!before) {
    // The first child's back link gives the last child directly, so appending needs no walk over
    // the siblings.
    At(first->m_previous)->m_next = handle;
    child->m_previous = first->m_previous;
    child->m_next = 0;
    first->m_previous = handle;
  } else if (before == first) {
    // The new first child takes over the link to the last one, which must be read before the old
    // first child's m_previous is overwritten.
    child->m_previous = first->m_previous;
    child->m_next = m_first;
    first->m_previous = handle;
    m_first = handle;
  } else {
    At(before->m_previous)->m_next = handle;
    child->m_previous = before->m_previous;
    child->m_next = NodeHandle(before);
    before->m_previous = handle;
  }
}

// Takes `node` from wherever it is and links it here. Null, this node or `before` itself changes
// nothing. A document is dissolved: its children go in and it is deleted, so after a null result
// the caller must not use its pointer again.
CHTMLNode* CHTMLNode::InsertChild(CHTMLNode* node, CHTMLNode* before) {
  if (!node || node == this || node == before) return node;
  if (node->IsDocument()) {
    // Each round takes the first remaining child and puts it in front of the same `before`, which
    // keeps the children's order.
    while (CHTMLNode* child = node->GetFirstChild()) {
      node->Unlink(child);
      Link(child, before);
    }
    delete node;
    return nullptr;
  }
  if (node->GetParent()) node->GetParent()->Unlink(node);
  Link(node, before);
  return node;
}

// The removed node belongs to the caller from here on, with its subtree.
CHTMLNode* CHTMLNode::RemoveChild(CHTMLNode* child) {
  if (!child || child->GetParent() != this) return nullptr;
  Unlink(child);
  return child;
}

void CHTMLNode::Detach() {
  if (GetParent()) GetParent()->Unlink(this);
}

// The new node goes in first because `oldChild` marks the place. The caller then owns the returned
// `oldChild`; with a null `node` it is merely taken out.
CHTMLNode* CHTMLNode::ReplaceChild(CHTMLNode* node, CHTMLNode* oldChild) {
  if (!oldChild || oldChild->GetParent() != this || node == oldChild) return nullptr;
  InsertChild(node, oldChild);
  Unlink(oldChild);
  return oldChild;
}

void CHTMLNode::ReplaceWith(CHTMLNode* other) {
  if (!GetParent() || other == this) return;
  // Moving `other` before the delete also lets it come from this node's own subtree, which is
  // destroyed next. The destructor does the unlinking.
  GetParent()->InsertChild(other, this);
  delete this;
}

// Null has two meanings: without a parent the node stays as it is, but a node without children is
// deleted and has no first child to return.
CHTMLNode* CHTMLNode::Unwrap() {
  if (!GetParent()) return nullptr;
  CHTMLNode* first = GetFirstChild();
  while (CHTMLNode* child = GetFirstChild()) {
    Unlink(child);
    GetParent()->Link(child, this);
  }
  delete this;
  return first;
}

void CHTMLNode::WrapChildren(CHTMLNode* node) {
  if (!node || node == this) return;
  // Unlinking comes first, since `node` may be a child of this one and the loop would otherwise
  // link it into itself. Children it already has stay in front of those moved in.
  if (node->GetParent()) node->GetParent()->Unlink(node);
  while (CHTMLNode* child = GetFirstChild()) {
    Unlink(child);
    node->Link(child, nullptr);
  }
  Link(node, nullptr);
}

int CHTMLNode::GetChildCount() const {
  int count = 0;
  for (const CHTMLNode* n = GetFirstChild(); n; n = n->GetNextSibling()) ++count;
  return count;
}

CHTMLNode* CHTMLNode::GetChild(int index) const {
  if (index < 0) return nullptr;
  CHTMLNode* n = GetFirstChild();
  for (; n && index > 0; --index) n = n->GetNextSibling();
  return n;
}

CHTMLElementNode* CHTMLNode::GetElementChild(int index) const {
  if (index < 0) return nullptr;
  for (CHTMLNode* n = GetFirstChild(); n; n = n->GetNextSibling()) {
    // The index counts down only at elements, because the test before it fails for other nodes.
    // With text, P, text, B and index 1, P lowers it to 0 and B is returned.
    if (n->IsElement() && index-- == 0) return n->AsElement();
  }
  return nullptr;
}

CHTMLElementNode* CHTMLNode::GetNextElementSibling() const {
  for (CHTMLNode* n = GetNextSibling(); n; n = n->GetNextSibling()) {
    if (n->IsElement()) return n->AsElement();
  }
  return nullptr;
}

// This node itself is not a candidate. Without `deep` only its children are tried, otherwise the
// whole subtree in document order. A null name finds nothing, whereas in FindNextElement it
// accepts the next element whatever its name.
CHTMLElementNode* CHTMLNode::FindElement(bool deep, const char* name, bool localName) const {
  if (!name) return nullptr;
  for (const CHTMLNode* n = GetFirstChild(); n; n = deep ? NextInSubtree(n, this, true) : n->GetNextSibling()) {
    const CHTMLElementNode* element = n->AsElement();
    if (element && element->NameMatches(name, localName)) return const_cast<CHTMLElementNode*>(element);
  }
  return nullptr;
}

CHTMLElementNode* CHTMLNode::FindNextElement(const char* name) const {
  for (CHTMLNode* n = GetNextSibling(); n; n = n->GetNextSibling()) {
    CHTMLElementNode* element = n->AsElement();
    if (element && (!name || element->NameMatches(name, false))) return element;
  }
  return nullptr;
}

// Returns the node to go on with after this subtree: the next sibling, or what the visitor put in
// its place. With a filter, texts are skipped and elements of other names are entered without a
// visit. A visitor that deletes its element must return false, since the children are read after a
// true; one that deletes the following sibling must also change the reference.
CHTMLNode* CHTMLNode::Accept(CVisitor& visitor, const char* filter) {
  CHTMLNode* next = GetNextSibling();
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
  CHTMLNode* current = GetFirstChild();
  for (;;) {
    // An entry is null when the element entered was the last of its level, so several levels may
    // be left in a row.
    while (!current) {
      if (resume.empty()) return next;
      current = resume.back();
      resume.pop_back();
    }
    CHTMLNode* after = current->GetNextSibling();
    if (CHTMLTextNode* text = current->AsText()) {
      if (!filter) visitor.VisitText(*text, after);
      current = after;
      continue;
    }
    bool descend = true;
    if (CHTMLElementNode* element = current->AsElement()) {
      if (!filter || element->NameMatches(filter, false)) descend = visitor.VisitElement(*element, after);
    }
    if (descend && current->GetFirstChild()) {
      resume.push_back(after);
      current = current->GetFirstChild();
    } else {
      current = after;
    }
  }
}

// Covers this node and its subtree. A text is rewritten within its own node, so the walk can go on
// from it.
void CHTMLNode::Normalize() {
  for (const CHTMLNode* n = this; n; n = NextInSubtree(n, this, true)) {
    if (const CHTMLElementNode* element = n->AsElement()) const_cast<CHTMLElementNode*>(element)->NormalizeSelf();
    else if (const CHTMLTextNode* text = n->AsText(); text && !text->IsNormalMarkup())
      const_cast<CHTMLTextNode*>(text)->NormalizeMarkup();
  }
}

bool CHTMLNode::IsNormalized() const {
  for (const CHTMLNode* n = this; n; n = NextInSubtree(n, this, true)) {
    if (const CHTMLElementNode* element = n->AsElement(); element && !element->IsNormal()) return false;
    if (const CHTMLTextNode* text = n->AsText(); text && !text->IsNormalMarkup()) return false;
  }
  return true;
}

CHTMLNode* CHTMLNode::DeepClone(bool deep) const {
  CHTMLNode* root = Clone();
  if (!deep) return root;
  // Walk the source in document order; `copy` follows it in the clone.
  CHTMLNode* copy = root;
  const CHTMLNode* source = this;
  while (source) {
    if (source->GetFirstChild()) {
      source = source->GetFirstChild();
      // Both pointers go down together, and InsertChild returns the clone because a child is not a
      // document.
      copy = copy->InsertChild(source->Clone());
      continue;
    }
    while (source != this && !source->GetNextSibling()) {
      source = source->GetParent();
      copy = copy->GetParent();
    }
    // Back at the start, everything is copied; a source without children gets here directly,
    // without climbing.
    if (source == this) break;
    source = source->GetNextSibling();
    copy = copy->GetParent()->InsertChild(source->Clone());
  }
  return root;
}

// The anchor's m_parent and m_previous together hold the bytes of the document's address, not
// handles. The assertion keeps the two fields adjacent, as one copy spans both.
TNodeHandle CHTMLNode::MakeAnchor(CHTMLNode* document) {
  static_assert(offsetof(CHTMLNode, m_previous) == offsetof(CHTMLNode, m_parent) + sizeof(TNodeHandle));
  auto* anchor = new (AllocateNodeBlock(sizeof(CHTMLNode))) CHTMLNode(kAnchorNode);
  std::memcpy(&anchor->m_parent, &document, sizeof document);
  return NodeHandle(anchor);
}

CHTMLNode* CHTMLNode::AnchoredDocument(const CHTMLNode* anchor) {
  CHTMLNode* document;
  std::memcpy(&document, &anchor->m_parent, sizeof document);
  return document;
}

void CHTMLNode::FreeAnchor(TNodeHandle anchor) {
  // Its links hold the document's address; there is nothing to destroy.
  FreeNodeBlock(NodeBlockAt(anchor), sizeof(CHTMLNode));
}

// Only the address is stored, so it does not matter that the document is still being constructed.
CHTMLDocumentNode::CHTMLDocumentNode() : CHTMLNode(kDocumentNode), m_anchor(MakeAnchor(this)) {}

CHTMLDocumentNode::~CHTMLDocumentNode() {
  // The children reach their document through the anchor while they are deleted, so it has to be
  // freed after them. The base destructor then finds no children left.
  DeleteChildren();
  FreeAnchor(m_anchor);
}

// Texts: in the node's block when it holds them, else (and once changed) in one of their own.
namespace {

// Even an empty text keeps room behind its fields for a handle, because Reserve later writes the
// handle of the separate text there.
constexpr size_t kLeastTextTrailing = sizeof(TNodeHandle);

}  // namespace

size_t CHTMLTextNode::BlockBytesFor(size_t length) {
  return sizeof(CHTMLTextNode) + std::max(length, kLeastTextTrailing);
}

CHTMLTextNode* CHTMLTextNode::Create(std::string_view text) {
  const bool inBlock = BlockBytesFor(text.size()) <= kLargestNodeBlock;
  // A text too long for a block gets the smallest one, with room for just the handle.
  const size_t bytes = inBlock ? BlockBytesFor(text.size()) : BlockBytesFor(0);
  auto* node = new (AllocateNodeBlock(bytes)) CHTMLTextNode();
  if (inBlock) {
    if (!text.empty()) std::memcpy(node->Trailing(), text.data(), text.size());
    node->m_length = static_cast<uint32_t>(text.size());
    return node;
  }
  try {
    node->SetText(text);
  } catch (...) {
    FreeNodeBlock(node, bytes);
    throw;
  }
  return node;
}

CHTMLTextNode::CHTMLTextNode() : CHTMLNode(kTextNode) {}

CHTMLTextNode::~CHTMLTextNode() {
  if (SOwnText* own = Own()) {
    FreeNodeMemory(own->chars, own->capacity);
    FreeNodeBlock(own, sizeof(SOwnText));
  }
}

// With kOwnText set, the bytes behind the fields are a handle, not characters. They are copied out
// because that place need not be aligned for one.
CHTMLTextNode::SOwnText* CHTMLTextNode::Own() const {
  if (!(m_flags & kOwnText)) return nullptr;
  TNodeHandle handle;
  std::memcpy(&handle, Trailing(), sizeof handle);
  return static_cast<SOwnText*>(NodeBlockAt(handle));
}

const char* CHTMLTextNode::Chars() const {
  const SOwnText* own = Own();
  return own ? own->chars : Trailing();
}

// In the block, the size follows from m_length; once the text has moved out, the length varies
// freely and the recorded size counts.
size_t CHTMLTextNode::BlockBytes() const {
  const SOwnText* own = Own();
  return own ? own->blockBytes : BlockBytesFor(m_length);
}

// On return the node has a text of its own with at least `length` bytes and its old characters.
// Both allocations come before any change to the node, so a failure leaves it as it was.
void CHTMLTextNode::Reserve(size_t length) {
  SOwnText* own = Own();
  if (own && own->capacity >= length) return;
  if (length > UINT32_MAX) throw std::bad_alloc();
  // The first capacity is exactly the length, but at least 1. Later ones at least double: from
  // 100, a need of 120 gives 200 and a need of 500 gives 500.
  const size_t capacity =
      std::max({length, own ? std::min<size_t>(size_t{own->capacity} * 2, UINT32_MAX) : length, size_t{1}});
  char* chars = static_cast<char*>(AllocateNodeMemory(capacity));
  if (!own) {
    try {
      own = static_cast<SOwnText*>(AllocateNodeBlock(sizeof(SOwnText), alignof(SOwnText)));
    } catch (...) {
      FreeNodeMemory(chars, capacity);
      throw;
    }
    own->chars = nullptr;
    own->capacity = 0;
    // This must be recorded while kOwnText is still unset, when BlockBytes computes the size from
    // the length the block was made for.
    own->blockBytes = static_cast<uint32_t>(BlockBytes());
  }
  // The copy must precede writing the handle, which overwrites characters held in the block.
  // SetText may ask for less than the present length: 30 characters replaced by 5 give a capacity
  // of 5, so only 5 are copied.
  if (m_length) std::memcpy(chars, Chars(), std::min<size_t>(m_length, capacity));
  if (own->chars) FreeNodeMemory(own->chars, own->capacity);
  own->chars = chars;
  own->capacity = static_cast<uint32_t>(capacity);
  const TNodeHandle handle = NodeHandle(own);
  std::memcpy(Trailing(), &handle, sizeof handle);
  m_flags |= kOwnText;
}

void CHTMLTextNode::SetText(std::string_view text) {
  // The block's size follows from the first length: a change always takes a text of its own.
  const std::string copy = Aliases(text) ? std::string(text) : std::string();
  if (!copy.empty()) text = copy;
  Reserve(text.size());
  if (!text.empty()) std::memcpy(Own()->chars, text.data(), text.size());
  m_length = static_cast<uint32_t>(text.size());
}

void CHTMLTextNode::AppendText(std::string_view text) {
  if (text.empty()) return;
  const std::string copy = Aliases(text) ? std::string(text) : std::string();
  if (!copy.empty()) text = copy;
  // The sum is formed in size_t so that it cannot wrap at 32 bits; Reserve refuses a length beyond
  // that.
  Reserve(size_t{m_length} + text.size());
  std::memcpy(Own()->chars + m_length, text.data(), text.size());
  m_length += static_cast<uint32_t>(text.size());
}

CHTMLTextNode* CHTMLTextNode::CreateMarkup(std::string_view markup, int mode, bool normal) {
  CHTMLTextNode* node = Create(markup);
  // The mode is limited to 0 to 2 and stored one higher, so mode 0 becomes 1 and differs from the
  // zero bits of a node made by Create.
  node->m_flags |= static_cast<uint8_t>(((std::clamp(mode, 0, 2) + 1) << kMarkupModeShift) | (normal ? 0 : kMarkupNotNormal));
  return node;
}

// Writes out the children of `nodes`, not `nodes` itself, and replaces the text with the result.
// The mode bits stay; the not-normal flag is set again only if some child is not normalised and
// this node holds markup.
void CHTMLTextNode::SetMarkup(const CHTMLNode& nodes) {
  std::string markup;
  bool normal = true;
  for (const CHTMLNode* child = nodes.GetFirstChild(); child; child = child->GetNextSibling()) {
    child->AppendToText(markup);
    normal = normal && child->IsNormalized();
  }
  SetText(markup);
  m_flags = static_cast<uint8_t>((m_flags & ~kMarkupNotNormal) | (normal || !HoldsMarkup() ? 0 : kMarkupNotNormal));
}

void CHTMLTextNode::NormalizeMarkup() {
  // Declared outside the scope because SetMarkup still reads the nodes after it ends. If parsing
  // gives null, text and flags stay unchanged.
  std::unique_ptr<CHTMLDocumentNode> nodes;
  {
    CTemporaryNodeScope temporary;
    nodes = ParseMarkup();
    if (nodes) nodes->Normalize();
  }
  // Made outside the scope: the text stays with the tree.
  if (nodes) SetMarkup(*nodes);
}

bool CHTMLTextNode::Aliases(std::string_view text) const {
  const char* chars = Chars();
  return !text.empty() && text.data() >= chars && text.data() < chars + m_length;
}

}  // namespace Ulvo
