// rules/program/RewriteMemo.h: what the bottom-up rewriting of one parent remembers of failed
// attempts, so that the restart after each rewrite tries again only where something changed.
// Only rules whose patterns look at nothing but the siblings in their way are remembered (and
// only attempts that set no tag and met no stored reference): such an attempt fails again at
// its position while every sibling it looked at is still there, by serial number, with the
// same write stamp. The memo catches up whenever the tree-write clock has moved.
#pragma once

#include <cstdint>
#include <vector>

namespace Ulvo {

class CAttrTreeNode;
class CBottomUpRuleList;

class CRewriteMemo {
 public:
  CRewriteMemo(const CBottomUpRuleList& rules, const CAttrTreeNode* parent);

  /// Rule `rule` failed at the position before and nothing it looked at has changed since.
  bool KnownToFail(int32_t rule, int position);
  /// After a failed attempt that looked at the children from `position` to `furthest`.
  void NoteFailure(int32_t rule, int position, int furthest, const CAttrTreeNode& tagHolder);

 private:
  struct SChild {
    uint32_t serial;
    uint32_t stamp;
  };
  void CatchUp();
  bool HoldsReferences(int first, int last) const;

  const CAttrTreeNode* m_parent;
  bool m_any = false;
  uint32_t m_clock = 0;
  /// The children as at the last catch-up.
  std::vector<SChild> m_children;
  /// Per rule, per child position: the furthest position a failed
  /// attempt there looked at (the child count for the end), or -1.
  std::vector<std::vector<int>> m_failures;
  std::vector<bool> m_remembered;
  // Reused between catch-ups.
  std::vector<SChild> m_now;
  std::vector<int> m_dirtyBefore;
  std::vector<int> m_moved;
};

}  // namespace Ulvo
