// layout/base/TableAttrList.cpp: scope covering and the ordering that makes the first covering
// entry the most specific one.

#include "layout/base/TableAttrList.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

/// A range's size as an ordering key consistent with covering: a bounded range comes before
/// every range reaching to the end, a smaller bounded range before a larger one, and of two
/// ranges reaching to the end the one starting later (the smaller) first. Whenever a covers b,
/// ExtentKey(b) <= ExtentKey(a).
std::tuple<int, int64_t> ExtentKey(int32_t first, int32_t last) {
  if (last == -1) return {1, -int64_t{first}};
  return {0, int64_t{last} - first};
}

}  // namespace

bool TableRangeCovers(int32_t first, int32_t last, int32_t b0, int32_t b1) {
  if (last != -1) return b0 != -1 && b1 != -1 && b0 >= first && b0 <= last && b1 >= first && b1 <= last;
  return (b0 == -1 || b0 >= first) && (b1 == -1 || b1 >= first);
}

bool CTableAttrScope::Covers(const CTableAttrScope& query) const {
  return TableRangeCovers(firstRow, lastRow, query.firstRow, query.lastRow) &&
         TableRangeCovers(firstColumn, lastColumn, query.firstColumn, query.lastColumn);
}

void CTableAttrList::Add(const CTableAttrScope& scope, const CRenderAttrKey& key, const CRenderAttrData& value) {
  m_entries.push_back({{&key, value}, scope});
  m_sorted = false;
}

void CTableAttrList::Sort() {
  if (m_sorted) return;
  // Coverage alone is only a partial order, which a sort may not be given: the extent keys make
  // a total preorder that still puts every covered scope before the scopes covering it.
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const CTableAttrValue& a, const CTableAttrValue& b) {
    if (a.key != b.key) return std::greater<const CRenderAttrKey*>()(a.key, b.key);
    if (a.scope.kind != b.scope.kind) return a.scope.kind < b.scope.kind;
    const auto ka = std::tuple_cat(ExtentKey(a.scope.firstRow, a.scope.lastRow),
                                   ExtentKey(a.scope.firstColumn, a.scope.lastColumn));
    const auto kb = std::tuple_cat(ExtentKey(b.scope.firstRow, b.scope.lastRow),
                                   ExtentKey(b.scope.firstColumn, b.scope.lastColumn));
    return ka < kb;
  });
  m_sorted = true;
}

const CTableAttrValue* CTableAttrList::Find(const CTableAttrScope& query, const CRenderAttrKey& key) const {
  for (const CTableAttrValue& entry : m_entries) {
    if (entry.key == &key && entry.scope.Covers(query)) return &entry;
  }
  return nullptr;
}
