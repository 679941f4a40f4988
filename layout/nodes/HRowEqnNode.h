// layout/nodes/HRowEqnNode.h: CHRowEqnNode, the row: children side by side on one baseline, the
// layout node of mrow, of the inferred rows of the schemata, of table cells and of the rows that
// line breaking makes.
//
// A row spaces its children by their per-child side spaces or by the spacing between their
// spacing classes, keeps a minimum gap after a slanted child (italic letters, integrals), centres
// large operators on the math axis, and, when its content is taller than its font, hands a
// stretch request of kind 2 to every descendant and lays the stretchable ones out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "layout/base/EqnNode.h"
#include "layout/internal/InlineBuffer.h"

/// The spacing classes of one child's two sides.
struct SSpacingPair {
  int32_t left = 0;
  int32_t right = 0;

  friend bool operator==(const SSpacingPair&, const SSpacingPair&) = default;
};

/// One pair per child that is not space-like, in child order; rows of up to kInlinePairs children
/// allocate nothing.
class CSpacingClassList {
 public:
  static constexpr size_t kInlinePairs = 200;

  /// Room for `capacity` pairs, none used.
  explicit CSpacingClassList(size_t capacity) : m_pairs(capacity) {}

  size_t GetCount() const { return m_count; }
  SSpacingPair& operator[](size_t i) { return m_pairs[i]; }
  const SSpacingPair& operator[](size_t i) const { return m_pairs[i]; }
  /// Beyond the capacity nothing is added.
  void Append(const SSpacingPair& pair) {
    if (m_count < m_pairs.GetCapacity()) m_pairs[m_count++] = pair;
  }
  bool IsInline() const { return m_pairs.IsInline(); }

 private:
  Ulvo::TInlineBuffer<SSpacingPair, kInlinePairs> m_pairs;
  size_t m_count = 0;
};

class CHRowEqnNode : public CEqnNode {
 public:
  /// Stretch states (GetStoredCount): new, laid out, and laying the children out again after a
  /// too-tall row's stretch request.
  enum : int32_t { kStretchIdle = 0, kStretchNew = 1, kStretchAgain = 2 };

  /// With spacing, the row's classes are those of its first and last children that are not
  /// space-like, and it puts spacing between its children; without, it reports class 2 and
  /// places its children advance to advance.
  explicit CHRowEqnNode(bool spacing) : m_spacing(spacing) {}
  /// Appends the children in order (null entries are skipped).
  CHRowEqnNode(bool spacing, std::initializer_list<CEqnNode*> children);

  bool HasSpacing() const { return m_spacing; }
  /// The children stand in script style (a script, a fraction's part in text style), as the
  /// row's style says: their classes are spaced by the script table.
  bool IsScriptStyle() const;
  /// The children stand in reverse reading order: spacing classes, side spaces and the
  /// demotion of binary operators are read in reading order and mirrored onto the line.
  void SetRightToLeft(bool rightToLeft) { m_rightToLeft = rightToLeft; }

  /// Places the children and, when the row is taller than 110 % of its font's ascent or
  /// descent, lets its stretchy descendants grow to it. True when a child overflowed or the
  /// row's LineBreak is 0.
  bool Layout(int32_t width) override;
  /// The stretch state: stretchy descendants read it while a request is delivered.
  int32_t GetStoredCount() const override { return m_stretchState; }
  /// The first (side 0) or last child's, unless there is none or its class on that side is 13
  /// (a space): then the row's box edge.
  int32_t GetEdge(int32_t side, int32_t limit, const Ulvo::BandProfile* neighbour) const override;
  void GetBounds(int32_t side, Ulvo::BandProfile& outline) const override;
  /// With exactly one child, that child's core; else the row.
  CEqnNode* GetCoreNode(int32_t code) override;
  /// With exactly one child, that child's answer; else the box centre.
  int32_t GetHorizAnchor(int32_t kind, int32_t y) const override;
  /// Kind 0 asks the first child, kind 5 the last, kind 2 an only child; false otherwise.
  bool FindAnchorPart(int32_t kind) const override;
  bool IsLineContainer() const override { return true; }
  /// Kinds 0-2 ask the last child, others the first; false without children.
  bool IsOperator(int32_t kind) const override;
  /// An only child's answer; false otherwise.
  bool IsStretchable() const override;
  bool IsRowNode() const final { return true; }
  /// An only child's content; else the box.
  bool WidenToContent(int64_t& top, int64_t& bottom) const override;
  /// 2 without spacing; else the class of the first (last) child that is not space-like, or of
  /// the first (last) child when all are; 0 without children.
  int32_t GetSpacingClass(int32_t side) const override;

  /// The pairs of the children that are not space-like in reading order (for a right-to-left
  /// row, last child first, each side's class the one that reads first), with the classes of
  /// function names, after the binary-operator demotion (SpacingClass.h).
  void CollectSpacingClasses(CSpacingClassList& pairs) const;
  /// How a row sets a node among its children: the node's origin stands `lead` left of the pen,
  /// which then moves on by `width` (its advance for a plain node).
  struct SPlacement {
    int64_t lead = 0;
    int64_t width = 0;
  };
  static SPlacement PlacementOf(const CEqnNode& node);
  /// The box becomes the union of the children's and the origin the first child's; line
  /// breaking calls it after moving children.
  void UpdateBoxFromChildren();

 private:
  void PlaceChildren(const CSpacingClassList& pairs, bool inScript);
  /// The space after the child u on the line (whose script base is `kern`): the side spaces
  /// between it and the next, else the space of their classes from the pairs in reading order;
  /// k counts the children placed that are not space-like and moves on past u.
  int32_t SpaceAfter(CEqnNode& u, CEqnNode& kern, const CSpacingClassList& pairs, size_t& k, bool inScript) const;
  /// The extent of what the row's stretchy children enclose, which they cover without overhang
  /// by the sizes the delimiter rule asks of it: where the rest of the row is tokens and scripts,
  /// the ink of their leaves, in a row of any height; for other content, their boxes, only with
  /// `floor` (a row of ordinary height). False otherwise, as without a stretchy child.
  bool GetFenceStretchTarget(bool floor, CGlyph& target, int32_t& axis) const;
  /// The ink that the row's fences must cover whatever the delimiter rule allows: that of its
  /// children other than tokens, scripts, spaces and tables; false without one.
  bool GetFencedInk(int32_t& top, int32_t& bottom) const;
  /// The row's font size when its content, the fence stretch target, lies within the fences at
  /// their own size that it holds: the row's fences need no size above theirs. Else 0.
  int32_t GetOwnSizeFenceAround(const CGlyph& content) const;
  /// The ink of all the row's children but its stretchy ones, which its fences' sizes are
  /// placed to cover; false without any.
  bool GetEnclosedInk(int32_t& top, int32_t& bottom) const;
  /// After the stretch request: the children it left not laid out, and stretchable leaves.
  bool RelayoutChildren(int32_t width);

  bool m_spacing;
  bool m_rightToLeft = false;
  int32_t m_stretchState = kStretchNew;
};
