// rules/program/RewriteMemo.cpp: remembering and forgetting failed bottom-up attempts and the
// iterations of repetitions.

#include "rules/program/RewriteMemo.h"

#include <algorithm>
#include <climits>

#include "rules/match/MatchExpr.h"
#include "rules/program/BottomUpRule.h"

namespace Ulvo {

namespace {

// Repetitions kept: shorter runs cost less to walk again than to keep, and old records are
// dropped rather than checked against a long history.
constexpr size_t kShortestKeptRepetition = 8;
// Tested after a catch-up; beyond it all records go at once, with no choice of the oldest.
constexpr size_t kMaxKeptRepetitions = 4096;
// Iterations kept in all (two numbers each): the memory stays bounded whatever the rules.
constexpr size_t kMaxKeptIterations = size_t{1} << 19;
// The number of changes a repetition record may lag behind before FirstChangeSince gives it up.
constexpr size_t kRepetitionHistory = 16;
// Positions that share one upper bound in m_blockReaches: position 300 falls into block 1, which
// covers 256 to 511.
constexpr int kReachBlock = 256;

// The first position from `position` on whose entry is negative; `count` when none. Blocks
// of entries are tested at once, which the compiler turns into vector instructions.
int FindNegative(const int* entries, int position, int count) {
  constexpr int kBlock = 16;
  while (position + kBlock <= count) {
    // The OR of the entries has its sign bit set exactly when one of them is negative, so one test
    // covers the block. The loop below then finds the place within it, or walks the short tail.
    int any = 0;
    for (int i = 0; i < kBlock; ++i) any |= entries[position + i];
    if (any < 0) break;
    position += kBlock;
  }
  while (position < count && entries[position] >= 0) ++position;
  return position;
}

}  // namespace

// Sets up one table per rule with an entry per child: -1 means the rule must be tried there, and a
// number n that it failed having looked no further than n children on. m_pending counts the -1
// entries. A failure holds as long as the children it looked at are unchanged, so the memo also
// keeps a snapshot of the children, the positions of those with node references, and the write
// clock the snapshot belongs to. A moved clock makes NextCandidate and ResumeRepetition catch up
// before they answer.
CRewriteMemo::CRewriteMemo(const CBottomUpRuleList& rules, const CAttrTreeNode* parent)
    : m_parent(parent), m_watch(parent) {
  m_failures.resize(static_cast<size_t>(rules.GetCount()));
  m_pending.resize(static_cast<size_t>(rules.GetCount()), 0);
  m_blockReaches.resize(static_cast<size_t>(rules.GetCount()));
  m_remembered.resize(static_cast<size_t>(rules.GetCount()), false);
  for (int32_t i = 0; i < rules.GetCount(); ++i) {
    // A pattern that looks elsewhere can change its result without a change among these children,
    // so its rule keeps an empty table and has every attempt made.
    if (!rules.Get(i)->GetPattern()->LooksOnlyAtSiblings()) continue;
    m_failures[static_cast<size_t>(i)].Assign(static_cast<size_t>(parent->GetChildCount()), -1);
    m_pending[static_cast<size_t>(i)] = parent->GetChildCount();
    m_remembered[static_cast<size_t>(i)] = true;
    m_any = true;
  }
  m_clock = CAttrTreeNode::GetTreeWriteClock();
  for (int i = 0; const CAttrTreeNode* child = parent->GetChild(i); ++i) {
    m_now.push_back({child->GetSerial(), child->GetWriteStamp()});
  }
  m_children.AssignFrom(m_now);
  FindReferences(0, parent->GetChildCount(), m_references);
}

// Gives the first position from the given one on where the rule still has to be tried. When there
// is none, the answer is at least the child count, which ends the walk in
// CBottomUpRuleList::Apply.
int CRewriteMemo::NextCandidate(int32_t rule, int position) {
  if (!m_any || !m_remembered[static_cast<size_t>(rule)]) return position;
  CatchUpIfMoved();
  const TGapArray<int>& failures = m_failures[static_cast<size_t>(rule)];
  const int count = failures.GetCount();
  const int gap = failures.GetFrontCount();
  if (m_pending[static_cast<size_t>(rule)] == 0) position = std::max(position, count);
  // The entries lie in two stretches around the gap, and each is searched by itself. With the gap
  // at 10, position 12 is searched from index 2 of the back stretch, and a hit at index 5 there
  // means position 15.
  if (position < gap) position = FindNegative(failures.GetFront(), position, gap);
  if (position >= gap && position < count) position = gap + FindNegative(failures.GetBack(), position - gap, count - gap);
  return position < count ? position : std::max(position, m_parent->GetChildCount());
}

void CRewriteMemo::NoteFailure(int32_t rule, int position, int furthest, const CAttrTreeNode& tagHolder) {
  if (!m_remembered[static_cast<size_t>(rule)]) return;
  TGapArray<int>& failures = m_failures[static_cast<size_t>(rule)];
  const int count = failures.GetCount();
  // A write during the attempt makes the result belong to no known state of the children. A
  // failure that left tags is not kept either, because a skipped attempt leaves the tag holder
  // empty.
  if (position >= count || CAttrTreeNode::GetTreeWriteClock() != m_clock || tagHolder.GetAttributeCount() != 0) {
    return;
  }
  // The value count is allowed: it stands for an attempt that looked past the last child and so
  // depends on where the children end.
  furthest = std::clamp(furthest, position, count);
  if (HoldsReferences(position, std::min(furthest, count - 1))) return;
  // A slot that already holds a failure was taken off the count before.
  if (failures[position] < 0) --m_pending[static_cast<size_t>(rule)];
  // Kept as a distance, so that entries behind a change stay right when they move. A failure at 10
  // that looked up to 13 is stored as 3; if it moves to 8, the 3 still leads to the same child,
  // now at 11.
  failures[position] = furthest - position;
  // The block bounds cover the entries before the gap; one behind it is noted in Replace when the
  // gap moves past it.
  if (position < failures.GetFrontCount()) NoteReach(static_cast<size_t>(rule), position, furthest);
}

void CRewriteMemo::NoteReach(size_t rule, int position, int reach) {
  std::vector<int>& blocks = m_blockReaches[rule];
  const size_t block = static_cast<size_t>(position / kReachBlock);
  if (block >= blocks.size()) blocks.resize(block + 1, INT_MIN);
  blocks[block] = std::max(blocks[block], reach);
}

// The search needs m_references in ascending order. With references at 4 and 9, the range 5 to 8
// finds 9, which lies beyond it, so the answer is no.
bool CRewriteMemo::HoldsReferences(int first, int last) const {
  // A stored reference would let a condition read some other node.
  auto found = std::lower_bound(m_references.begin(), m_references.end(), first);
  return found != m_references.end() && *found <= last;
}

void CRewriteMemo::FindReferences(int first, int last, std::vector<int>& positions) const {
  for (int i = first; i < last; ++i) {
    const CAttrTreeNode* child = m_parent->GetChild(i);
    for (int a = 0; a < child->GetAttributeCount(); ++a) {
      if (child->GetAttribute(a)->GetNode()) {
        positions.push_back(i);
        // One entry per child, however many references it holds.
        break;
      }
    }
  }
}

// ---- Catching up ----------------------------------------------------------------------------------

void CRewriteMemo::CatchUpIfMoved() {
  // The clock also moves for writes that leave these children alone; CatchUpFromWatch then finds
  // nothing to forget.
  if (CAttrTreeNode::GetTreeWriteClock() == m_clock) return;
  if (!CatchUpFromWatch()) CatchUpByComparing();
  // Clock and watch are reset together, so the next catch-up starts from the snapshot just brought
  // up to date.
  m_clock = CAttrTreeNode::GetTreeWriteClock();
  m_watch.Clear();
  if (m_repetitions.size() > kMaxKeptRepetitions) ForgetRepetitions();
}

bool CRewriteMemo::CatchUpFromWatch() {
  if (m_watch.IsRestructured()) return false;
  // The wraps in order, folded into one changed stretch [front, end) of the current children.
  int front = INT_MAX;
  int end = INT_MIN;
  int shift = 0;
  for (const CChildWriteWatch::SWrap& wrap : m_watch.GetWraps()) {
    const int after = wrap.start + wrap.count;
    // Carries a position over one wrap. For 3 children wrapped at 5, position 4 stays, 10 becomes
    // 8, and 6, inside the wrap, becomes 6, the place just behind the new node.
    auto map = [&](int at) { return at <= wrap.start ? at : at >= after ? at + 1 - wrap.count : wrap.start + 1; };
    if (front <= end) {
      front = std::min(map(front), wrap.start);
      end = std::max(map(end), wrap.start + 1);
    } else {
      front = wrap.start;
      end = wrap.start + 1;
    }
    shift += 1 - wrap.count;
  }
  const int count = m_parent->GetChildCount();
  // The old count worked out from the wraps must agree with the snapshot; otherwise the wraps do
  // not explain the change and the children are compared instead.
  if (count - shift != m_children.GetCount()) return false;
  // Only the folded stretch is forgotten below, so a child written outside it needs the full
  // comparison. Without wraps the stretch is empty, and a single written child is enough for that.
  for (const CAttrTreeNode* written : m_watch.GetWritten()) {
    bool placed = false;
    for (int i = std::max(front, 0); i < std::min(end, count) && !placed; ++i) placed = m_parent->GetChild(i) == written;
    if (!placed) return false;
  }
  if (front > end) {
    // No child changed; INT_MAX records a change that lies behind every position.
    m_fronts.push_back(INT_MAX);
    return true;
  }
  // Wraps of 3 at 5 and then of 2 at 2 fold into [2, 5) with a shift of -3, so the old children 2
  // to 7 are replaced by the new children 2 to 4.
  Replace(front, end - shift, end);
  return true;
}

void CRewriteMemo::Replace(int front, int end, int newEnd) {
  m_children.Replace(front, end, newEnd - front, SChild{0, 0});
  for (int i = front; i < newEnd; ++i) {
    const CAttrTreeNode* child = m_parent->GetChild(i);
    m_children[i] = {child->GetSerial(), child->GetWriteStamp()};
  }
  auto from = std::lower_bound(m_references.begin(), m_references.end(), front);
  auto to = std::lower_bound(from, m_references.end(), end);
  // Shifted before the erase, which makes these iterators invalid.
  for (auto it = to; it != m_references.end(); ++it) *it += newEnd - end;
  m_newReferences.clear();
  FindReferences(front, newEnd, m_newReferences);
  from = m_references.erase(from, to);
  m_references.insert(from, m_newReferences.begin(), m_newReferences.end());
  for (size_t rule = 0; rule < m_failures.size(); ++rule) {
    if (!m_remembered[rule]) continue;
    TGapArray<int>& failures = m_failures[rule];
    const int gap = failures.GetFrontCount();
    failures.MoveGap(front);
    int* entries = failures.GetFront();
    // Entries the gap has just moved past join the front stretch, so their reaches must enter the
    // block bounds before those are used below.
    for (int i = gap; i < front; ++i) {
      if (entries[i] >= 0) NoteReach(rule, i, i + entries[i]);
    }
    // Those before the change that looked into it; those after it keep their distances.
    std::vector<int>& blocks = m_blockReaches[rule];
    // Rounded up to take in the block the change falls into: a front of 300 gives 2 blocks.
    const size_t blocksBefore = std::min(blocks.size(), static_cast<size_t>((front + kReachBlock - 1) / kReachBlock));
    for (size_t block = 0; block < blocksBefore; ++block) {
      // The bound is the furthest any entry of the block looked, so the whole block can be passed
      // over when it ends before the change.
      if (blocks[block] < front) continue;
      const int first = static_cast<int>(block) * kReachBlock;
      const int last = std::min(first + kReachBlock, front);
      int reach = INT_MIN;
      for (int i = first; i < last; ++i) {
        // The same as i + entries[i] < front: the attempt stopped short of the change and its
        // failure stands. Entries of -1 take this branch too and have no reach to add.
        if (entries[i] < front - i) {
          if (entries[i] >= 0) reach = std::max(reach, i + entries[i]);
          continue;
        }
        entries[i] = -1;
        ++m_pending[rule];
      }
      // Exact again; the block's slots from the change on are no longer before the gap.
      blocks[block] = reach;
    }
    // Read while the gap stands at front, where the back stretch begins with the entries about to
    // be replaced. Their -1 entries leave the count and the new ones all join it.
    const int* replaced = failures.GetBack();
    for (int i = 0; i < end - front; ++i) m_pending[rule] -= replaced[i] < 0 ? 1 : 0;
    m_pending[rule] += newEnd - front;
    failures.Replace(front, end, newEnd - front, -1);
  }
  m_fronts.push_back(front);
}

// Works out what changed from serials and stamps when the wraps do not tell. A failure is kept if
// the children it looked at are all unchanged and still stand side by side; the tables are then
// rebuilt with the gap at the end.
void CRewriteMemo::CatchUpByComparing() {
  m_now.clear();
  for (int i = 0; const CAttrTreeNode* child = m_parent->GetChild(i); ++i) {
    m_now.push_back({child->GetSerial(), child->GetWriteStamp()});
  }
  const int before = m_children.GetCount();
  const int after = static_cast<int>(m_now.size());
  const int shorter = std::min(before, after);
  // The children in place at the front and at the back; whatever lies between changed.
  int front = 0;
  while (front < shorter && m_now[front].serial == m_children[front].serial) ++front;
  // Limited to what the front has not claimed, so that no child is counted in both.
  int back = 0;
  while (back < shorter - front && m_now[after - 1 - back].serial == m_children[before - 1 - back].serial) ++back;
  const int shift = after - before;
  int firstChange = front == before && before == after ? INT_MAX : front;
  // Running totals of changed children, so that a range is tested with one comparison. Changed
  // flags 0, 1, 0 give 0, 0, 1, 1: the range 2 to 2 has equal totals and is unchanged, while 0 to
  // 1 has not.
  m_dirtyBefore.assign(static_cast<size_t>(before) + 1, 0);
  for (int j = 0; j < before; ++j) {
    bool dirty = true;
    if (j < front) {
      dirty = m_now[j].stamp != m_children[j].stamp;
    } else if (j >= before - back) {
      dirty = m_now[j + shift].stamp != m_children[j].stamp;
    }
    if (dirty) firstChange = std::min(firstChange, j);
    m_dirtyBefore[j + 1] = m_dirtyBefore[j] + (dirty ? 1 : 0);
  }
  const bool unmoved = front == before && before == after;
  for (size_t rule = 0; rule < m_failures.size(); ++rule) {
    if (!m_remembered[rule]) continue;
    TGapArray<int>& failures = m_failures[rule];
    m_moved.assign(static_cast<size_t>(after), -1);
    for (int q = 0; q < before; ++q) {
      if (failures[q] < 0) continue;
      const int furthest = q + failures[q];
      const int last = std::min(furthest, before - 1);
      if (m_dirtyBefore[last + 1] != m_dirtyBefore[q]) continue;
      // Unchanged children are not enough, since a new one may stand between them. When x is put
      // between a and b, a failure at a that looked at b is dropped, while one at b that looked no
      // further back moves along with it.
      if (furthest < front || unmoved) {
        m_moved[q] = failures[q];
      } else if (q >= before - back) {
        m_moved[q + shift] = failures[q];
      }
    }
    failures.AssignFrom(m_moved);
    m_blockReaches[rule].clear();
    for (int q = 0; q < after; ++q) {
      if (m_moved[q] >= 0) NoteReach(rule, q, q + m_moved[q]);
    }
    m_pending[rule] = static_cast<int>(std::count(m_moved.begin(), m_moved.end(), -1));
  }
  m_children.AssignFrom(m_now);
  m_references.clear();
  FindReferences(0, after, m_references);
  m_fronts.push_back(firstChange);
}

// ---- Repetitions ----------------------------------------------------------------------------------

int CRewriteMemo::FirstChangeSince(uint32_t epoch) const {
  if (m_fronts.size() - epoch > kRepetitionHistory) return -1;
  int first = INT_MAX;
  for (size_t i = epoch; i < m_fronts.size(); ++i) first = std::min(first, m_fronts[i]);
  return first;
}

// Returns the position from which a repetition has to go on, or start when nothing can be reused;
// furthest is set only when something is. The reaches must not decrease, as the cut is found by
// binary search. With ends and reaches of 3, 5, 7 and a first change at 6, two iterations are kept
// and the walk resumes at 5.
int CRewriteMemo::ResumeRepetition(const void* key, int start, int& furthest) {
  CatchUpIfMoved();
  auto found = m_repetitions.find({key, start});
  if (found == m_repetitions.end()) return start;
  SRepetition& repetition = found->second;
  const int first = FirstChangeSince(repetition.epoch);
  // The iterations that looked at nothing from the first change on end as before.
  const size_t kept = first < 0 ? 0
                                : static_cast<size_t>(std::lower_bound(repetition.reaches.begin(),
                                                                       repetition.reaches.end(), first) -
                                                      repetition.reaches.begin());
  if (kept == 0) {
    Forget(found);
    return start;
  }
  m_keptIterations -= repetition.ends.size() - kept;
  repetition.ends.resize(kept);
  repetition.reaches.resize(kept);
  furthest = repetition.reaches.back();
  return repetition.ends.back();
}

void CRewriteMemo::NoteRepetition(const void* key, int start, int resumedAt, std::span<const int> ends,
                                  std::span<const int> reaches) {
  const uint32_t epoch = static_cast<uint32_t>(m_fronts.size());
  auto found = m_repetitions.find({key, start});
  // A new run that is too short is not worth a record, but a resumed one may add any number of
  // iterations to the record it came from.
  if (CAttrTreeNode::GetTreeWriteClock() != m_clock || (resumedAt == start && ends.size() < kShortestKeptRepetition)) {
    if (found != m_repetitions.end()) Forget(found);
    return;
  }
  if (resumedAt == start) {
    if (found != m_repetitions.end()) Forget(found);
    m_repetitions[{key, start}] = {epoch, {ends.begin(), ends.end()}, {reaches.begin(), reaches.end()}};
  } else {
    // The new iterations fit on only if the record still ends where the walk was resumed.
    if (found == m_repetitions.end() || found->second.ends.back() != resumedAt) return;
    SRepetition& repetition = found->second;
    // The older iterations may take the new epoch as well, because ResumeRepetition has cut off
    // those a change had reached.
    repetition.epoch = epoch;
    repetition.ends.insert(repetition.ends.end(), ends.begin(), ends.end());
    repetition.reaches.insert(repetition.reaches.end(), reaches.begin(), reaches.end());
  }
  m_keptIterations += ends.size();
  if (m_keptIterations > kMaxKeptIterations) ForgetRepetitions();
}

void CRewriteMemo::Forget(std::unordered_map<SKey, SRepetition, SKeyHash>::iterator repetition) {
  // Counted off before the erase, after which the iterator is no longer valid.
  m_keptIterations -= repetition->second.ends.size();
  m_repetitions.erase(repetition);
}

void CRewriteMemo::ForgetRepetitions() {
  m_repetitions.clear();
  m_keptIterations = 0;
}

}  // namespace Ulvo
