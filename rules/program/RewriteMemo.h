// rules/program/RewriteMemo.h: what the bottom-up rewriting of one parent remembers of failed
// attempts, so that the restart after each rewrite tries again only where something changed.
// Only rules whose patterns look at nothing but the siblings in their way are remembered (and
// only attempts that set no tag and met no stored reference): such an attempt fails again at
// its position while every sibling it looked at is still there, by serial number, with the
// same write stamp. The memo catches up whenever the tree-write clock has moved.
//
// Upkeep is proportional to the change: a watch on the parent reports the wraps the rules made
// and the children written, so that of the failures before the first change only blocks that
// may have looked into it are read, and those after it keep theirs by distance (only a change
// the watch cannot place compares every child). Repetitions that look only at siblings keep where their iterations
// ended, so that one started again at the same child resumes after the iterations before the
// first change instead of walking them again.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "rules/tree/GapArray.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {

class CBottomUpRuleList;

class CRewriteMemo {
 public:
  CRewriteMemo(const CBottomUpRuleList& rules, const CAttrTreeNode* parent);

  const CAttrTreeNode* GetParent() const { return m_parent; }
  /// The first child position from `position` on where rule `rule` is not known to fail
  /// (the child count when there is none).
  int NextCandidate(int32_t rule, int position);
  /// After a failed attempt that looked at the children from `position` to `furthest`.
  void NoteFailure(int32_t rule, int position, int furthest, const CAttrTreeNode& tagHolder);

  /// A repetition `key` starting at `start` again: the position from which its iterations
  /// must run (`start` when nothing is known) and the furthest child the skipped ones looked at.
  int ResumeRepetition(const void* key, int start, int& furthest);
  /// After a run of iterations from ResumeRepetition's position: each ended at `ends[i]`
  /// having looked up to `reaches[i]` (rising). Only a run of at least a few iterations is kept.
  void NoteRepetition(const void* key, int start, int resumedAt, std::span<const int> ends,
                      std::span<const int> reaches);
  /// Room for the ends and reaches of the repetitions in progress: each appends its own after
  /// those of the repetitions it runs inside, and takes them off again when it is done.
  std::vector<int>& GetIterationEnds() { return m_iterationEnds; }
  std::vector<int>& GetIterationReaches() { return m_iterationReaches; }

 private:
  struct SChild {
    uint32_t serial;
    uint32_t stamp;
  };
  struct SRepetition {
    uint32_t epoch;
    std::vector<int> ends;
    std::vector<int> reaches;
  };
  struct SKey {
    const void* key;
    int start;
    bool operator==(const SKey& other) const { return key == other.key && start == other.start; }
  };
  struct SKeyHash {
    size_t operator()(const SKey& key) const {
      return std::hash<const void*>()(key.key) ^ (static_cast<size_t>(key.start) * 0x9E3779B97F4A7C15ull);
    }
  };

  void CatchUpIfMoved();
  /// Places the watched wraps; false when the change must be found by comparing every child.
  bool CatchUpFromWatch();
  void CatchUpByComparing();
  /// Children [front, end) of the last catch-up became [front, newEnd); the rest are unchanged.
  void Replace(int front, int end, int newEnd);
  /// The first child position that changed at any catch-up after `epoch`; -1 when too long ago.
  int FirstChangeSince(uint32_t epoch) const;
  bool HoldsReferences(int first, int last) const;
  void Forget(std::unordered_map<SKey, SRepetition, SKeyHash>::iterator repetition);
  void ForgetRepetitions();
  /// The failure at `position` (before the gap) looked as far as `reach`.
  void NoteReach(size_t rule, int position, int reach);
  /// Positions [first, last) of the current children holding stored references, in order.
  void FindReferences(int first, int last, std::vector<int>& positions) const;

  const CAttrTreeNode* m_parent;
  CChildWriteWatch m_watch;
  bool m_any = false;
  uint32_t m_clock = 0;
  /// The children as at the last catch-up.
  TGapArray<SChild> m_children;
  /// Per rule, per child position: how far past it a failed attempt there looked (reaching
  /// the child count for the end), or -1.
  std::vector<TGapArray<int>> m_failures;
  /// Per rule, the positions not known to fail.
  std::vector<int> m_pending;
  /// Per rule, per block of the failures before the gap: at least as far as any of them
  /// looked, so that only blocks that may look into a change are read.
  std::vector<std::vector<int>> m_blockReaches;
  std::vector<bool> m_remembered;
  /// The positions of the children that hold a stored reference, rising.
  std::vector<int> m_references;
  /// The first changed position of each catch-up, the latest last.
  std::vector<int> m_fronts;
  std::unordered_map<SKey, SRepetition, SKeyHash> m_repetitions;
  size_t m_keptIterations = 0;
  // Reused between catch-ups.
  std::vector<SChild> m_now;
  std::vector<int> m_dirtyBefore;
  std::vector<int> m_moved;
  std::vector<int> m_newReferences;
  std::vector<int> m_iterationEnds;
  std::vector<int> m_iterationReaches;
};

}  // namespace Ulvo
