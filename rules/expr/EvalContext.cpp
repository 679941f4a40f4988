// rules/expr/EvalContext.cpp: match elements of an evaluation context.

#include "rules/expr/EvalContext.h"

#include "rules/run/RuleRunContext.h"
#include "rules/tree/AttrTreeNode.h"

namespace Ulvo {

void CEvalContext::SetMatch(CAttrTreeNode* matchNode, const SMatchList* list) {
  m_match = matchNode;
  m_list = list;
}

int CEvalContext::GetMatchCount() const {
  // An explicit list takes precedence over the match node's children here and in the two look-ups
  // below.
  if (m_list) return m_list->count;
  return m_match ? m_match->GetChildCount() : 0;
}

CAttrTreeNode* CEvalContext::GetMatchElement(int64_t index) const {
  int64_t count = GetMatchCount();
  // With 3 elements, -1 becomes 2 and is found, while -4 becomes -1 and is refused by the next
  // test. The 64-bit sum cannot overflow for a 32-bit index.
  if (index < 0) index += count;
  if (index < 0 || index >= count) return nullptr;
  return m_list ? m_list->nodes[index] : m_match->GetChild(static_cast<int>(index));
}

int CEvalContext::GetMatchIndex(const CAttrTreeNode* node) const {
  if (!node) return -1;
  if (m_list) {
    for (int i = 0; i < m_list->count; ++i) {
      if (m_list->nodes[i] == node) return i;
    }
    return -1;
  }
  // Without a list the elements are the match node's children, so the child index is the place.
  return m_match && node->GetParent() == m_match ? node->GetIndex() : -1;
}

void CEvalContext::ReportRunError(const CWString& message) {
  if (m_run) m_run->ReportRunError(message);
}

}  // namespace Ulvo
