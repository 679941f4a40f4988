// rules/tree/AttrTreeNode.cpp: construction, deletion and structure editing of attributed-tree
// nodes. Attribute access is in AttrTreeAttributes.cpp, dumps in AttrTreeDump.cpp.

#include "rules/tree/AttrTreeNode.h"

#include <algorithm>
#include <utility>

#include "rules/tree/RecordPool.h"
#include "rules/tree/SharedNames.h"
#include "rules/values/ErrorWording.h"

#include "framework/text/ErrorMessage.h"

namespace Ulvo {

namespace {

uint32_t s_nextSerial = 0;

}  // namespace

void* CAttrTreeNode::operator new(size_t size) { return TakePooled<CAttrTreeNode>(size); }

// The destructor is virtual, so size is that of the object's real type even when it is deleted
// through a CAttrTreeNode pointer.
void CAttrTreeNode::operator delete(void* memory, size_t size) noexcept { GivePooled<CAttrTreeNode>(memory, size); }

void* CAttrTreeAttribute::operator new(size_t size) { return TakePooled<CAttrTreeAttribute>(size); }

void CAttrTreeAttribute::operator delete(void* memory, size_t size) noexcept {
  GivePooled<CAttrTreeAttribute>(memory, size);
}

CAttrTreeNode::CAttrTreeNode(const char16_t* name, int expectedChildren)
    : m_name(FindSharedName(name ? name : u"")), m_serial(s_nextSerial++) {
  if (!m_name) {
    m_ownName = std::make_unique<CWString>(name);
    m_name = m_ownName.get();
  }
  if (expectedChildren > 0) m_children.Reserve(static_cast<size_t>(expectedChildren));
}

// Only the address of the name is kept, so the shared copy must outlive the node.
CAttrTreeNode::CAttrTreeNode(SSharedName shared, int expectedChildren)
    : m_name(&shared.name), m_serial(s_nextSerial++) {
  if (expectedChildren > 0) m_children.Reserve(static_cast<size_t>(expectedChildren));
}

// The parent's child list is not touched, so a node that has a parent must be taken out of it
// first, as Detach does.
CAttrTreeNode::~CAttrTreeNode() {
  m_attributes.clear();
  if (m_children.IsEmpty()) return;
  // Each node's children are taken over before it is deleted, so no destructor recurses.
  std::vector<CAttrTreeNode*> pending;
  auto takeChildren = [&pending](CChildList& children) {
    CAttrTreeNode* const* items = children.Pack();
    pending.insert(pending.end(), items, items + children.GetCount());
    // Without this, the destructor of a node in the loop below would find the same children and
    // delete them a second time.
    children.Clear();
  };
  takeChildren(m_children);
  while (!pending.empty()) {
    CAttrTreeNode* node = pending.back();
    pending.pop_back();
    if (!node->m_children.IsEmpty()) takeChildren(node->m_children);
    delete node;
  }
}

uint32_t CAttrTreeNode::GetNextSerial() { return s_nextSerial; }

CChildWriteWatch::CChildWriteWatch(const CAttrTreeNode* parent)
    : m_parent(parent), m_previous(CAttrTreeNode::s_watch) {
  CAttrTreeNode::s_watch = this;
}

// Putting back the previous watch means that nested watches must end in the reverse order of their
// start.
CChildWriteWatch::~CChildWriteWatch() { CAttrTreeNode::s_watch = m_previous; }

void CChildWriteWatch::Clear() {
  m_restructured = false;
  m_wraps.clear();
  m_written.clear();
}

// Needs a standing watch, which NoteAttributeWrite has checked. Only the last entry is compared,
// so writes to a, a, b, a are kept as a, b, a.
void CAttrTreeNode::NoteWatchedWrite() {
  if (m_parent == s_watch->m_parent && !s_watch->m_restructured &&
      (s_watch->m_written.empty() || s_watch->m_written.back() != this)) {
    s_watch->m_written.push_back(this);
  }
}

void CAttrTreeNode::NoteStructureWrite() { ++s_treeWriteClock; }

// Wraps noted before stay in the watch's list; WrapChildren adds none once the flag is set.
void CAttrTreeNode::NoteRestructure() {
  NoteStructureWrite();
  if (s_watch && s_watch->m_parent == this) {
    s_watch->m_restructured = true;
    s_watch->m_written.clear();
  }
}

int CAttrTreeNode::IndexOfChild(const CAttrTreeNode* node) const {
  for (int i = 0; i < m_children.GetCount(); ++i) {
    if (m_children[i] == node) return i;
  }
  return -1;
}

int CAttrTreeNode::GetIndex() const { return m_parent ? m_parent->IndexOfChild(this) : -1; }

CAttrTreeNode* CAttrTreeNode::GetRoot() {
  CAttrTreeNode* node = this;
  while (node->m_parent) node = node->m_parent;
  return node;
}

CAttrTreeNode* CAttrTreeNode::GetSibling(int64_t offset) {
  if (offset == 0) return this;
  if (!m_parent) return nullptr;
  int64_t position = static_cast<int64_t>(GetIndex()) + offset;
  // The range is tested before the cast to int, so a large offset is not cut down to a valid
  // index. Index 2 with offset -3 gives -1, hence null.
  if (position < 0 || position >= m_parent->GetChildCount()) return nullptr;
  return m_parent->m_children[static_cast<int>(position)];
}

bool CAttrTreeNode::GetSiblingDistance(const CAttrTreeNode* other, int32_t& distance) const {
  if (other == this) {
    distance = 0;
    return true;
  }
  if (!other || !m_parent || other->m_parent != m_parent) return false;
  distance = GetIndex() - other->GetIndex();
  return true;
}

int CAttrTreeNode::FindChildByName(const char16_t* name, int start) const {
  // A start equal to the child count is allowed and finds nothing, so a search can go on after a
  // match in the last place.
  if (start < 0 || start > GetChildCount()) {
    CErrorMessage error(u"child index %d out-of-range", start);
    FormatNodeDescription(error, u"on", this);
    throw error;
  }
  std::u16string_view wanted(name ? name : u"");
  for (int i = start; i < GetChildCount(); ++i) {
    if (m_children[i]->m_name->View() == wanted) return i;
  }
  return -1;
}

// Callers run this before they change a list, a parent or the clock, so a throw leaves both trees
// as they were and the child with the caller.
void CAttrTreeNode::CheckInsertable(const CAttrTreeNode* child) const {
  if (!child) throw MakeNodeError(u"no node to insert", u"into", this);
  if (child->m_parent) {
    CErrorMessage error(u"node #%d ('%S') already has a parent", static_cast<int>(child->m_serial),
                        child->m_name->GetText());
    FormatNodeDescription(error, u"into", this);
    throw error;
  }
  // A parentless node can only contain this one when it is this node or this node's root.
  bool cycle = child == this;
  if (!cycle && !child->m_children.IsEmpty()) {
    const CAttrTreeNode* root = this;
    while (root->m_parent) root = root->m_parent;
    cycle = root == child;
  }
  if (cycle) throw MakeNodeError(u"can't insert a node into its own subtree", u"into", this);
}

void CAttrTreeNode::InsertChild(CAttrTreeNode* child, int index) {
  CheckInsertable(child);
  NoteRestructure();
  child->m_parent = this;
  // With three children, index 3 or -1 appends, and index 0 puts the new child first.
  if (index >= 0 && index < GetChildCount()) {
    m_children.Replace(index, index, &child, 1);
  } else {
    m_children.PushBack(child);
  }
}

// The range test comes first, so with a bad index the new child is neither checked nor taken over.
CAttrTreeNode* CAttrTreeNode::ReplaceChild(int index, CAttrTreeNode* child) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  CheckInsertable(child);
  NoteRestructure();
  CAttrTreeNode* old = m_children[index];
  old->m_parent = nullptr;
  m_children[index] = child;
  child->m_parent = this;
  return old;
}

CAttrTreeNode* CAttrTreeNode::Detach() {
  if (!m_parent) return this;
  // The index must be read while m_parent is still set. Once detached, the node is no longer
  // deleted with its old parent, so the caller has to see to it.
  int index = GetIndex();
  m_parent->NoteRestructure();
  m_parent->m_children.Erase(index, index + 1);
  m_parent = nullptr;
  return this;
}

bool CAttrTreeNode::UnwrapChild(CAttrTreeNode* child) {
  int index = IndexOfChild(child);
  if (index < 0) return false;
  NoteRestructure();
  CAttrTreeNode* const* grandchildren = child->m_children.Pack();
  const int count = child->m_children.GetCount();
  for (int i = 0; i < count; ++i) grandchildren[i]->m_parent = this;
  // [a, x, b] with x holding [p, q] becomes [a, p, q, b].
  m_children.Replace(index, index + 1, grandchildren, count);
  // The child is emptied before the delete, otherwise its destructor would delete the
  // grandchildren that now belong to this node.
  child->m_children.Clear();
  child->m_parent = nullptr;
  delete child;
  return true;
}

void CAttrTreeNode::WrapChildren(CAttrTreeNode* node, int start, int count) {
  // The sum is taken in 64 bits so that a big start and count can't overflow past the test. A
  // count of 0 passes and simply inserts the node at start.
  if (start < 0 || count < 0 || static_cast<int64_t>(start) + count > GetChildCount()) {
    CErrorMessage error(u"can't wrap %d children at index %d", count, start);
    FormatNodeDescription(error, u"on", this);
    throw error;
  }
  CheckInsertable(node);
  // NoteRestructure would make a watch give up here; a wrap can still be followed by its start and
  // count.
  NoteStructureWrite();
  // The wrapped run stored together, just before the gap.
  m_children.MoveGap(start + count);
  CAttrTreeNode* const* wrapped = m_children.GetFront() + start;
  for (int i = 0; i < count; ++i) wrapped[i]->m_parent = node;
  // wrapped points into m_children, so the node must take the run before the next Replace
  // overwrites it. Wrapping [a, b, c, d] at 1 with count 2 gives [a, node, d], with b and c ahead
  // of any children the node already had.
  node->m_children.Replace(0, 0, wrapped, count);
  m_children.Replace(start, start + count, &node, 1);
  node->m_parent = this;
  if (s_watch && s_watch->m_parent == this && !s_watch->m_restructured) {
    // The written children just wrapped are no longer among the watched ones.
    s_watch->m_wraps.push_back({start, count});
    std::vector<const CAttrTreeNode*>& written = s_watch->m_written;
    written.erase(std::remove_if(written.begin(), written.end(),
                                 [this](const CAttrTreeNode* child) { return child->m_parent != this; }),
                  written.end());
  }
}

CAttrTreeNode* CAttrTreeNode::Clone(bool deep) const {
  auto shallow = [](const CAttrTreeNode& source) {
    auto copy = std::make_unique<CAttrTreeNode>(source.m_name->GetText(), source.GetChildCount());
    for (const auto& attribute : source.m_attributes) copy->SetAttributeFromRecord(*attribute);
    return copy;
  };
  std::unique_ptr<CAttrTreeNode> root = shallow(*this);
  if (!deep) return root.release();
  // Depth-first with an explicit stack, so that serial numbers follow pre-order.
  struct SFrame {
    const CAttrTreeNode* source;
    CAttrTreeNode* copy;
    size_t next;
  };
  std::vector<SFrame> stack{{this, root.get(), 0}};
  while (!stack.empty()) {
    SFrame& frame = stack.back();
    if (frame.next >= static_cast<size_t>(frame.source->GetChildCount())) {
      stack.pop_back();
      continue;
    }
    const CAttrTreeNode* child = frame.source->m_children[static_cast<int>(frame.next++)];
    std::unique_ptr<CAttrTreeNode> copy = shallow(*child);
    CAttrTreeNode* parent = frame.copy;
    // Linked directly, without InsertChild: the copy is fresh, and no watch can stand on a tree
    // not yet handed out. PushBack comes before release, so the copy has an owner at each step.
    copy->m_parent = parent;
    parent->m_children.PushBack(copy.get());
    stack.push_back({child, copy.release(), 0});
  }
  return root.release();
}

CAttrTreeNode* CAttrTreeNode::GetTopLevelNode(int index) const {
  // Index 0 gives child 1, and the upper limit keeps index + 1 within int. GetChild answers null
  // past the last child.
  if (*m_name != u"#Root" || index < 0 || index > INT32_MAX - 1) return nullptr;
  return GetChild(index + 1);
}

}  // namespace Ulvo
