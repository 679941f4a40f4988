// layout/nodes/AdornDir.h: the direction groups of an adornment node's layout: one group of
// attached nodes placed the same way (right superscripts, left subscripts, the stack over the
// base ...), and CAdornLayout, which sorts the attachments into the seven groups and places them
// around the base for one layout. Everything here lives on the stack of one layout call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/internal/InlineBuffer.h"
#include "layout/nodes/AdornEqnNode.h"

/// One attachment of a group: its record and its node (null for an empty slot or a mark).
struct SAdornItem {
  const SAdornAttachment* record = nullptr;
  CEqnNode* node = nullptr;
};

class CAdornLayout;

class CAdornDir {
 public:
  /// Groups of up to this many items allocate nothing.
  static constexpr size_t kInlineItems = 20;

  /// Room for `capacity` items (the number of attachment records).
  CAdornDir(CAdornLayout& layout, size_t capacity) : m_layout(layout), m_items(capacity) {}
  virtual ~CAdornDir() = default;
  CAdornDir(const CAdornDir&) = delete;
  CAdornDir& operator=(const CAdornDir&) = delete;

  /// The direction code of the group (CAdornEqnNode::kDir...).
  virtual int32_t GetCode() const = 0;

  void Add(const SAdornAttachment& record, CEqnNode* node);
  size_t GetCount() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }
  const SAdornItem& GetItem(size_t i) const { return m_items[i]; }
  /// The node of item i; null for a missing item or one without a node.
  CEqnNode* GetNode(size_t i) const { return i < m_count ? m_items[i].node : nullptr; }
  /// The first item's node, or the first node of any item.
  CEqnNode* GetFirstNode() const;
  bool IsInline() const { return m_items.IsInline(); }

  /// Where the group continues: its pen and baseline.
  int32_t x = 0;
  int32_t y = 0;

 protected:
  CAdornLayout& m_layout;
  Ulvo::TInlineBuffer<SAdornItem, kInlineItems> m_items;
  size_t m_count = 0;
};

/// Sub- or superscripts of one side.
class CScriptAdornDir : public CAdornDir {
 public:
  CScriptAdornDir(CAdornLayout& layout, size_t capacity, bool right, bool superscript)
      : CAdornDir(layout, capacity), m_right(right), m_superscript(superscript) {}

  /// 9 (superscripts) or 8 on a large-operator base; else 1 or 0 on the right, 4 or 3 on the left.
  int32_t GetCode() const override;
  /// 1 or 0 on the right, 4 or 3 on the left, whatever the base.
  int32_t GetSideCode() const;
  bool IsRight() const { return m_right; }

  /// The group's baseline by the shift of its style, beside a base that is no lone character
  /// (or a large operator) no nearer than the script's drop inside the base's box; `paired` with
  /// scripts on the other side of the baseline.
  void Prepare(bool paired);
  /// The group's start: the kern node's edge moved into the base's ink by at most the kern,
  /// less the slant offset, then MinGap outward.
  void ComputeStart(int32_t slantOffset);
  /// Places item i at the group's pen and advances it; answers the item's reference x (the
  /// group's x for a missing item).
  int32_t PlaceItem(size_t i);
  /// Moves item i and the group's pen by dx.
  void ShiftItem(size_t i, int32_t dx);
  /// The largest descent (ascent) of the items' nodes; 0 without nodes.
  int32_t GetMaxDescent() const;
  int32_t GetMaxAscent() const;

 private:
  int32_t GetMaxOfItems(int32_t (CEqnNode::*measure)() const) const;

  bool m_right;
  bool m_superscript;
};

/// A stack or overlay group: prepared once, then each item placed.
class CNonScriptAdornDir : public CAdornDir {
 public:
  using CAdornDir::CAdornDir;

  virtual void Prepare() = 0;
  virtual void PlaceItem(size_t i) = 0;

  /// The smallest left and largest right of the group, from its anchor and its items, each
  /// accent where it would stand without the base's skew.
  int32_t plainMinLeft = 0;
  int32_t plainMaxRight = 0;

 protected:
  /// `skew`: how far right of its unskewed place the item stands.
  void Widen(const CEqnNode& item, int32_t skew = 0);
};

/// The stack over (or under) the base: limits and accents going outward one after the other.
class CUnderOverAdornDir : public CNonScriptAdornDir {
 public:
  CUnderOverAdornDir(CAdornLayout& layout, size_t capacity, bool over)
      : CNonScriptAdornDir(layout, capacity), m_over(over) {}

  int32_t GetCode() const override;
  /// Starts at the base's top (bottom), at the base's anchor there.
  void Prepare() override;
  /// An accent MinGap further out, a limit by its limit gap and shift; centred on the base's
  /// anchor at that height.
  void PlaceItem(size_t i) override;

 private:
  bool m_over;
};

/// Overlays centred on the base's box, on its baseline.
class CCenterAdornDir : public CNonScriptAdornDir {
 public:
  using CNonScriptAdornDir::CNonScriptAdornDir;

  int32_t GetCode() const override;
  void Prepare() override;
  void PlaceItem(size_t i) override;
};

/// The seven groups of one layout of an adornment node.
class CAdornLayout {
 public:
  /// Sorts the node's attachments into the groups; the base must exist.
  CAdornLayout(CAdornEqnNode& node, CEqnNode& base);

  /// Scripts of both sides, then the stacks and overlays, then the node's box.
  void Place();

  CAdornEqnNode& GetNode() const { return m_node; }
  CEqnNode& GetBase() const { return m_base; }

  CScriptAdornDir rightSup;  ///< positions 5 and 7-10
  CScriptAdornDir leftSup;   ///< 1
  CScriptAdornDir rightSub;  ///< 4
  CScriptAdornDir leftSub;   ///< 2
  CUnderOverAdornDir over;   ///< 0
  CUnderOverAdornDir under;  ///< 3
  CCenterAdornDir centre;    ///< 6

 private:
  void PlaceScriptSide(CScriptAdornDir& sup, CScriptAdornDir& sub, bool right);
  void ResolveScriptCollision(CScriptAdornDir& sup, CScriptAdornDir& sub, bool right);
  void SetNodeBox();

  CAdornEqnNode& m_node;
  CEqnNode& m_base;
};
