// rules/expr/NumberRanges.cpp: ranges of numbers, their union and intersection.

#include "rules/expr/NumberRanges.h"

#include <algorithm>

#include "rules/compiler/RuleTokens.h"

namespace Ulvo {

namespace {

// Held in 64 bits so that c - 1 and c + 1 below stay exact at both ends. For c equal to INT32_MIN,
// "<" gives a range whose end lies before its start, and Append drops it.
constexpr int64_t kLowest = INT32_MIN;
constexpr int64_t kHighest = INT32_MAX;

}  // namespace

CNumberRanges CNumberRanges::ForComparison(int op, int32_t constant) {
  const int64_t c = constant;
  CNumberRanges ranges;
  switch (op) {
    case kTokenEqual: ranges.Append(c, c); break;
    case kTokenNotEqual:
      ranges.Append(kLowest, c - 1);
      ranges.Append(c + 1, kHighest);
      break;
    case u'<': ranges.Append(kLowest, c - 1); break;
    case u'>': ranges.Append(c + 1, kHighest); break;
    case kTokenLessEqual: ranges.Append(kLowest, c); break;
    case kTokenGreaterEqual: ranges.Append(c, kHighest); break;
    default: break;
  }
  return ranges;
}

// Ranges must arrive in order of `first`, since just the last stored range is compared. [1,3]
// followed by [4,6] becomes [1,6].
void CNumberRanges::Append(int64_t first, int64_t last) {
  if (first > last) return;
  if (!m_ranges.empty() && first <= m_ranges.back().last + 1) {
    m_ranges.back().last = std::max(m_ranges.back().last, last);
    return;
  }
  m_ranges.push_back({first, last});
}

CNumberRanges CNumberRanges::Union(const CNumberRanges& other) const {
  std::vector<SRange> all(m_ranges);
  all.insert(all.end(), other.m_ranges.begin(), other.m_ranges.end());
  // Sorting gives Append the order it needs.
  std::sort(all.begin(), all.end(), [](const SRange& a, const SRange& b) { return a.first < b.first; });
  CNumberRanges joined;
  for (const SRange& range : all) joined.Append(range.first, range.last);
  return joined;
}

CNumberRanges CNumberRanges::Intersection(const CNumberRanges& other) const {
  CNumberRanges common;
  size_t i = 0;
  size_t j = 0;
  while (i < m_ranges.size() && j < other.m_ranges.size()) {
    const SRange& a = m_ranges[i];
    const SRange& b = other.m_ranges[j];
    common.Append(std::max(a.first, b.first), std::min(a.last, b.last));
    // The range that ends first can meet nothing further, while the other may still overlap the
    // next one. Pairs without overlap give first > last and are dropped by Append.
    if (a.last < b.last) {
      ++i;
    } else {
      ++j;
    }
  }
  return common;
}

bool CNumberRanges::Contains(int32_t number) const {
  // Finds the first range that starts after the number; the one before it is the sole candidate.
  const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), int64_t{number},
                                      [](int64_t n, const SRange& range) { return n < range.first; });
  return after != m_ranges.begin() && number <= std::prev(after)->last;
}

}  // namespace Ulvo
