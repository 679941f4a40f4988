// rules/program/RewriteMemo.cpp: remembering and forgetting failed bottom-up attempts.

#include "rules/program/RewriteMemo.h"

#include <algorithm>

#include "rules/match/MatchExpr.h"
#include "rules/program/BottomUpRule.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {

CRewriteMemo::CRewriteMemo(const CBottomUpRuleList& rules, const CAttrTreeNode* parent) : m_parent(parent) {
  m_failures.resize(static_cast<size_t>(rules.GetCount()));
  m_remembered.resize(static_cast<size_t>(rules.GetCount()), false);
  for (int32_t i = 0; i < rules.GetCount(); ++i) {
    if (!rules.Get(i)->GetPattern()->LooksOnlyAtSiblings()) continue;
    m_failures[static_cast<size_t>(i)].assign(static_cast<size_t>(parent->GetChildCount()), -1);
    m_remembered[static_cast<size_t>(i)] = true;
    m_any = true;
  }
  m_clock = CAttrTreeNode::GetTreeWriteClock();
  for (int i = 0; const CAttrTreeNode* child = parent->GetChild(i); ++i) {
    m_children.push_back({child->GetSerial(), child->GetWriteStamp()});
  }
}

bool CRewriteMemo::KnownToFail(int32_t rule, int position) {
  if (!m_any) return false;
  if (CAttrTreeNode::GetTreeWriteClock() != m_clock) CatchUp();
  const std::vector<int>& failures = m_failures[static_cast<size_t>(rule)];
  return position < static_cast<int>(failures.size()) && failures[static_cast<size_t>(position)] >= 0;
}

void CRewriteMemo::NoteFailure(int32_t rule, int position, int furthest, const CAttrTreeNode& tagHolder) {
  if (!m_remembered[static_cast<size_t>(rule)]) return;
  std::vector<int>& failures = m_failures[static_cast<size_t>(rule)];
  const int count = static_cast<int>(failures.size());
  if (position >= count || CAttrTreeNode::GetTreeWriteClock() != m_clock || tagHolder.GetAttributeCount() != 0) {
    return;
  }
  furthest = std::clamp(furthest, position, count);
  if (HoldsReferences(position, std::min(furthest, count - 1))) return;
  failures[static_cast<size_t>(position)] = furthest;
}

bool CRewriteMemo::HoldsReferences(int first, int last) const {
  // A stored reference would let a condition read some other node.
  for (int i = first; i <= last; ++i) {
    const CAttrTreeNode* child = m_parent->GetChild(i);
    for (int a = 0; a < child->GetAttributeCount(); ++a) {
      if (child->GetAttribute(a)->GetNode()) return true;
    }
  }
  return false;
}

void CRewriteMemo::CatchUp() {
  m_clock = CAttrTreeNode::GetTreeWriteClock();
  m_now.clear();
  for (int i = 0; const CAttrTreeNode* child = m_parent->GetChild(i); ++i) {
    m_now.push_back({child->GetSerial(), child->GetWriteStamp()});
  }
  const int before = static_cast<int>(m_children.size());
  const int after = static_cast<int>(m_now.size());
  const int shorter = std::min(before, after);
  // The children in place at the front and at the back; whatever lies between changed.
  int front = 0;
  while (front < shorter && m_now[front].serial == m_children[front].serial) ++front;
  int back = 0;
  while (back < shorter - front && m_now[after - 1 - back].serial == m_children[before - 1 - back].serial) ++back;
  const int shift = after - before;
  m_dirtyBefore.assign(static_cast<size_t>(before) + 1, 0);
  for (int j = 0; j < before; ++j) {
    bool dirty = true;
    if (j < front) {
      dirty = m_now[j].stamp != m_children[j].stamp;
    } else if (j >= before - back) {
      dirty = m_now[j + shift].stamp != m_children[j].stamp;
    }
    m_dirtyBefore[j + 1] = m_dirtyBefore[j] + (dirty ? 1 : 0);
  }
  const bool unmoved = front == before && before == after;
  for (size_t rule = 0; rule < m_failures.size(); ++rule) {
    if (!m_remembered[rule]) continue;
    std::vector<int>& failures = m_failures[rule];
    m_moved.assign(static_cast<size_t>(after), -1);
    for (int q = 0; q < before; ++q) {
      const int furthest = failures[q];
      if (furthest < 0) continue;
      const int last = std::min(furthest, before - 1);
      if (m_dirtyBefore[last + 1] != m_dirtyBefore[q]) continue;
      if (furthest < front || unmoved) {
        m_moved[q] = furthest;
      } else if (q >= before - back) {
        m_moved[q + shift] = furthest + shift;
      }
    }
    failures.swap(m_moved);
  }
  m_children.swap(m_now);
}

}  // namespace Ulvo
