// rules/tree/AttrTreeNode.h: Ulvo::CAttrTreeNode, the tree the rule language works on (input
// and output trees of a run, the globals and manifest nodes, extension data), and its
// attribute records.
//
// A node has a name, a process-wide serial number, a parent, ordered children (owned) and
// ordered attributes (owned). An attribute stores its value untyped, as a text and a node
// pointer, and reads back as a typed Ulvo::CRuleValue by inference: node and text give an
// attribute reference, a node alone a node reference, "true"/"false" a boolean, a text that
// ParseRuleNumber accepts a number, anything else a string.
//
// Rewriting can make trees very deep, so deleting, cloning, dumping and the other walks over a
// subtree never recurse per level. Dumps stop descending at kMaxTreeDepth levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "rules/tree/GapArray.h"
#include "rules/tree/RecordPool.h"

#include "framework/text/String.h"

namespace Ulvo {

class CAttrNameFilter;
class CAttrTreeNode;
class CRuleValue;
class CStream;

/// Walks over a tree stop with an error past this depth; dumps stop descending there.
inline constexpr int kMaxTreeDepth = 2000;

/// One attribute record: a name and the untyped stored value.
class CAttrTreeAttribute {
 public:
  explicit CAttrTreeAttribute(const char16_t* name);
  /// Named by a name FindSharedName gave.
  explicit CAttrTreeAttribute(const CWString& sharedName) : m_name(&sharedName) {}
  CAttrTreeAttribute(const CAttrTreeAttribute&) = delete;
  CAttrTreeAttribute& operator=(const CAttrTreeAttribute&) = delete;
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size) noexcept;

  const CWString& GetName() const { return *m_name; }
  /// The name is one FindSharedName gave.
  bool HasSharedName() const { return !m_ownName; }
  /// The stored text; also the attribute name of a stored attribute reference.
  const CWString& GetText() const { return *m_text; }
  /// The referenced node of a stored node or attribute reference; not owned.
  CAttrTreeNode* GetNode() const { return m_node; }

  /// Sets the text and clears the node.
  void SetText(const char16_t* text);
  /// Appends to the text, keeping the node.
  void AppendText(const char16_t* text);
  /// Stores a value (a value of kind none changes nothing).
  void SetValue(const CRuleValue& value);
  /// Stores the boolean `flag`, as SetValue stores one.
  void SetBoolean(bool flag);
  /// Stores the number, as SetValue stores one.
  void SetNumber(int32_t number);
  /// Reads the value back by inference (file comment).
  void GetValue(CRuleValue& value) const;
  /// The kind GetValue would give, without making the value; `number` is set for a number.
  uint32_t InferKind(int32_t& number) const;
  /// Copies text and node.
  void CopyFrom(const CAttrTreeAttribute& other);
  /// The dump line "<name> = <value>\n", the value printed in `mode`.
  void Print(CStream& stream, int mode) const;

 private:
  /// The own text, to be written (a shared text is copied into it first).
  CWString& OwnText();
  /// Stores `text`, shared when short (SharedNames.h); it may lie in the stored text.
  void StoreText(std::u16string_view text);
  /// InferKind without the kept answer.
  uint32_t Infer(int32_t& number) const;

  // The name is shared (SharedNames.h) or m_ownName (rare: made only then); the text is
  // m_ownText, a shared short text, or, for the marks every run sets, one shared "true" or
  // "false".
  const CWString* m_name;
  const CWString* m_text = &m_ownText;
  std::unique_ptr<CWString> m_ownName;
  CWString m_ownText;
  CAttrTreeNode* m_node = nullptr;
  // What InferKind found since the last write (kKindUnknown: not asked yet), and its number.
  static constexpr uint32_t kKindUnknown = ~0u;
  mutable uint32_t m_kind = kKindUnknown;
  mutable int32_t m_number = 0;
};

/// Visits the range attributes of a node: those whose name begins with "_range", which hold
/// node references to extension nodes. `range` is the number after "_range" (0 without digits).
class CRangeOnNodeVisitor {
 public:
  /// True goes on to the next range attribute.
  virtual bool Visit(CAttrTreeNode* node, const char16_t* attributeName, int32_t range) = 0;

 protected:
  ~CRangeOnNodeVisitor() = default;
};

/// One entry of GetEnumAttribute's table; the table ends with a null text.
struct SAttrEnumEntry {
  const char16_t* text;
  int32_t number;
};

/// Told of the writes among the children of one parent while it stands (one at a time; a
/// newer watch shadows an older one until it ends): wraps of its children, in order, and the
/// children whose attributes changed. Any other change of the child list only sets the flag
/// `restructured`, after which the written children are no longer followed.
class CChildWriteWatch {
 public:
  explicit CChildWriteWatch(const CAttrTreeNode* parent);
  ~CChildWriteWatch();
  CChildWriteWatch(const CChildWriteWatch&) = delete;
  CChildWriteWatch& operator=(const CChildWriteWatch&) = delete;

  struct SWrap {
    int start;
    int count;
  };
  const CAttrTreeNode* GetParent() const { return m_parent; }
  bool IsRestructured() const { return m_restructured; }
  const std::vector<SWrap>& GetWraps() const { return m_wraps; }
  /// Children still in the list whose attributes changed (repeats possible).
  const std::vector<const CAttrTreeNode*>& GetWritten() const { return m_written; }
  void Clear();

 private:
  friend class CAttrTreeNode;
  const CAttrTreeNode* m_parent;
  CChildWriteWatch* m_previous;
  bool m_restructured = false;
  std::vector<SWrap> m_wraps;
  std::vector<const CAttrTreeNode*> m_written;
};

class CAttrTreeNode {
 public:
  /// Takes the next serial number; room is reserved for `expectedChildren` children.
  explicit CAttrTreeNode(const char16_t* name, int expectedChildren = 0);
  /// Named by a name FindSharedName gave, without looking it up again.
  struct SSharedName {
    const CWString& name;
  };
  explicit CAttrTreeNode(SSharedName shared, int expectedChildren = 0);
  /// Deletes the attributes, then the whole subtree (without recursion).
  virtual ~CAttrTreeNode();
  CAttrTreeNode(const CAttrTreeNode&) = delete;
  CAttrTreeNode& operator=(const CAttrTreeNode&) = delete;
  static void* operator new(size_t size);
  static void operator delete(void* memory, size_t size) noexcept;

  const CWString& GetName() const { return *m_name; }
  /// Process-wide, from 0, one per construction; never reused.
  uint32_t GetSerial() const { return m_serial; }
  /// The serial number the next node will take.
  static uint32_t GetNextSerial();
  CAttrTreeNode* GetParent() const { return m_parent; }
  /// Counts every change of a child list and every attribute change of a node that has a
  /// parent: whoever remembers a reading knows that nothing has changed while it stays.
  static uint32_t GetTreeWriteClock() { return s_treeWriteClock; }
  /// The clock's reading at this node's last attribute change while it had a parent; 0: none.
  uint32_t GetWriteStamp() const { return m_writeStamp; }

  // Structure.
  int GetChildCount() const { return m_children.GetCount(); }
  /// Null when out of range.
  CAttrTreeNode* GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? m_children[index] : nullptr;
  }
  /// -1 when absent.
  int IndexOfChild(const CAttrTreeNode* node) const;
  /// Own position in the parent; -1 for a root.
  int GetIndex() const;
  CAttrTreeNode* GetRoot();
  /// Offset 0: this node (also for a root); otherwise the sibling at that offset, or null.
  CAttrTreeNode* GetSibling(int64_t offset);
  /// The same node: 0; children of one parent: own index minus the other's; else false.
  bool GetSiblingDistance(const CAttrTreeNode* other, int32_t& distance) const;
  /// The first child at or after `start` with that name, -1 when none. Throws when `start` is
  /// not between 0 and the child count.
  int FindChildByName(const char16_t* name, int start) const;
  /// Inserts before `index`, or appends when the index is not a child position. Throws when
  /// the child already has a parent or would contain this node.
  void InsertChild(CAttrTreeNode* child, int index = -1);
  /// The old child (no longer parented, not deleted), or null when out of range. The new child
  /// is checked as InsertChild checks it.
  CAttrTreeNode* ReplaceChild(int index, CAttrTreeNode* child);
  /// Leaves the parent; returns this node.
  CAttrTreeNode* Detach();
  /// The child's children take its place, and the emptied child is deleted; false when absent.
  bool UnwrapChild(CAttrTreeNode* child);
  /// Moves the children [start, start + count) to the front of `node`, which takes their
  /// place. Throws (changing nothing) for a range outside the children or an unfit node.
  void WrapChildren(CAttrTreeNode* node, int start, int count);
  /// A copy with a new serial number and the same attributes (stored node references shared);
  /// with `deep` also copies of all descendants. The caller owns it.
  CAttrTreeNode* Clone(bool deep) const;
  /// Asked of a "#Root" node: the node after the top node at `index` (extension data); else null.
  CAttrTreeNode* GetTopLevelNode(int index) const;

  // Attribute records (exact names).
  int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }
  CAttrTreeAttribute* FindAttribute(const char16_t* name) const;
  CAttrTreeAttribute* FindOrAddAttribute(const char16_t* name);
  /// The same for a name that FindSharedName gave: every record of that name holds that very
  /// copy, so the records are told apart by where their names lie.
  CAttrTreeAttribute* FindSharedAttribute(const CWString& sharedName) const;
  CAttrTreeAttribute* FindOrAddSharedAttribute(const CWString& sharedName);
  /// The record of the name another record bears (of this node or any other).
  CAttrTreeAttribute* FindOrAddAttributeNamedAs(const CAttrTreeAttribute& record);
  /// Null when out of range.
  const char16_t* GetAttributeName(int index) const;
  CAttrTreeAttribute* GetAttribute(int index) const {
    return index >= 0 && index < GetAttributeCount() ? m_attributes[static_cast<size_t>(index)].get() : nullptr;
  }

  // Typed reads: false (or the default) when absent. A present value that cannot become the
  // asked kind throws the conversion error.
  bool GetAttributeValue(const char16_t* name, CRuleValue& value) const;
  /// As above; a non-null `sharedName` (FindSharedName of the name) finds the record faster.
  bool GetAttributeValue(const char16_t* name, const CWString* sharedName, CRuleValue& value) const;
  /// The stored text, without inference.
  bool GetStringAttribute(const char16_t* name, CWString& text) const;
  bool GetAnsiStringAttribute(const char16_t* name, CString& text) const;
  bool GetNumberAttribute(const char16_t* name, int32_t& number) const;
  bool GetBooleanAttribute(const char16_t* name, bool& flag) const;
  bool GetNodeAttribute(const char16_t* name, CAttrTreeNode*& node) const;
  /// As above, with the items "while accessing attribute '<name>'" and the node appended to a
  /// conversion error.
  int32_t GetNumberAttributeOr(const char16_t* name, int32_t defaultValue) const;
  bool GetBooleanAttributeOr(const char16_t* name, bool defaultValue) const;
  /// The number of the table entry whose text equals the stored text; the default when absent;
  /// any other text throws with the allowed values listed.
  int32_t GetEnumAttribute(const char16_t* name, int32_t defaultValue, const SAttrEnumEntry* table) const;

  // Writes, each finding or adding the record.
  void SetAttributeValue(const char16_t* name, const CRuleValue& value);
  void SetStringAttribute(const char16_t* name, const char16_t* text);
  void SetAnsiStringAttribute(const char16_t* name, const char* text);
  void SetNumberAttribute(const char16_t* name, int32_t number);
  /// Stored as the number 0 or 1 (reads back as a number).
  void SetFlagAttribute(const char16_t* name, bool flag);
  void SetNodeAttribute(const char16_t* name, CAttrTreeNode* node);
  void SetAttributeFromRecord(const CAttrTreeAttribute& record);
  /// Append to the stored text and leave the stored node as it is.
  void AppendStringAttribute(const char16_t* name, const char16_t* text);
  void AppendAnsiStringAttribute(const char16_t* name, const char* text);
  void AppendCharAttribute(const char16_t* name, char16_t c);
  /// The stored text (empty when absent) equals `text`.
  bool StringAttributeEquals(const char16_t* name, const char16_t* text) const;
  /// Present, and its value as a number equals `number` (a value that is no number: false).
  bool NumberAttributeEquals(const char16_t* name, int32_t number) const;

  // Deleting, testing and copying by name filter (a null filter passes every name).
  bool DeleteAttribute(const char16_t* name);
  void DeleteAllAttributes();
  bool DeleteAttributes(const CAttrNameFilter* filter);
  bool DeleteAttributesNamed(const char16_t* names, bool include);
  /// At least one attribute, and some name passes.
  bool AnyAttributePasses(const CAttrNameFilter* filter) const;
  bool CheckAttributes(const char16_t* names, bool include) const;
  /// Copies every passing attribute of `source` (text and node); true when any was copied.
  bool CopyAttributes(const CAttrTreeNode& source, const CAttrNameFilter* filter);
  bool CopyAttributesNamed(const CAttrTreeNode& source, const char16_t* names, bool include);
  /// Appends the stored text of the attribute on each child that has it; with `recursive` on
  /// every descendant in pre-order.
  void ConcatChildAttributes(const char16_t* name, CWString& text, bool recursive) const;

  /// Visits the range attributes in order (those present when the walk starts); false as soon
  /// as a visit answers false.
  bool VisitRangeAttributes(CRangeOnNodeVisitor& visitor);

  // Dumps (mode 0, 1 or 2).
  /// "<caption> {", the subtree one level in, "}", in mode 2 " // <caption>", then a blank line.
  void Dump(const char16_t* caption, CStream& stream, int mode) const;
  /// The node format, recursively (without recursion), to kMaxTreeDepth levels.
  void DumpSubtree(CStream& stream, int mode) const;
  void PrintAttributes(CStream& stream, int mode) const;
  /// That attribute's line, or "(unknown)".
  void PrintAttributeValue(CStream& stream, int mode, const char16_t* name) const;

 private:
  void CheckInsertable(const CAttrTreeNode* child) const;
  // Loose nodes (tag holders, globals) change on every attempt and concern no sibling run.
  void NoteAttributeWrite() {
    if (!m_parent) return;
    m_writeStamp = ++s_treeWriteClock;
    if (s_watch) NoteWatchedWrite();
  }
  void NoteWatchedWrite();
  static void NoteStructureWrite();
  /// A change of this node's child list other than a wrap.
  void NoteRestructure();
  void WriteNodeHead(CStream& stream, int mode) const;
  bool HasDumpBody(int mode) const;

  friend class CChildWriteWatch;
  static inline uint32_t s_treeWriteClock = 0;
  /// The watch standing (CChildWriteWatch), or null.
  static inline CChildWriteWatch* s_watch = nullptr;

  using CAttributeList =
      std::vector<std::unique_ptr<CAttrTreeAttribute>, TPoolAllocator<std::unique_ptr<CAttrTreeAttribute>>>;
  using CChildList = TGapArray<CAttrTreeNode*, TPoolAllocator<CAttrTreeNode*>>;

  // Shared (SharedNames.h), or m_ownName (rare: made only then).
  const CWString* m_name;
  std::unique_ptr<CWString> m_ownName;
  uint32_t m_serial;
  uint32_t m_writeStamp = 0;
  CAttributeList m_attributes;
  CAttrTreeNode* m_parent = nullptr;
  CChildList m_children;
};

/// The name as written in rule source: unchanged when every character is an ASCII letter or
/// digit ("_" too after the first), otherwise in back-quotes. The empty name stays empty.
void QuoteNodeName(const char16_t* name, CWString& text);

}  // namespace Ulvo
