// rules/program/GapArray.h: Ulvo::TGapArray, an array whose replacements cost the distance from
// the previous one rather than the length of the tail: the elements are kept with a gap at
// the place of the last replacement, and a replacement elsewhere first moves the gap there.
// Rewriting moves along a run of siblings, so each step moves the gap a little way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Ulvo {

template <typename T>
class TGapArray {
 public:
  void Assign(size_t count, const T& fill) {
    m_items.assign(count, fill);
    m_gapStart = count;
    m_gapLength = 0;
  }
  int GetCount() const { return static_cast<int>(m_items.size() - m_gapLength); }
  T& operator[](int index) { return m_items[Physical(index)]; }
  const T& operator[](int index) const { return m_items[Physical(index)]; }

  /// The elements before the gap, stored together from position 0.
  int GetFrontCount() const { return static_cast<int>(m_gapStart); }
  T* GetFront() { return m_items.data(); }
  /// The elements after the gap, stored together from position GetFrontCount().
  T* GetBack() { return m_items.data() + m_gapStart + m_gapLength; }
  const T* GetFront() const { return m_items.data(); }
  const T* GetBack() const { return m_items.data() + m_gapStart + m_gapLength; }

  void AssignFrom(const std::vector<T>& items) {
    m_items = items;
    m_gapStart = items.size();
    m_gapLength = 0;
  }
  /// Puts the gap before position `at`.
  void MoveGap(int at) {
    const size_t to = static_cast<size_t>(at);
    if (to < m_gapStart) {
      std::move_backward(m_items.begin() + to, m_items.begin() + m_gapStart, m_items.begin() + m_gapStart + m_gapLength);
    } else if (to > m_gapStart) {
      std::move(m_items.begin() + m_gapStart + m_gapLength, m_items.begin() + to + m_gapLength,
                m_items.begin() + m_gapStart);
    }
    m_gapStart = to;
  }

  /// Elements [front, end) become `count` copies of `fill`; the gap is left after them.
  void Replace(int front, int end, int count, const T& fill) {
    MoveGap(front);
    m_gapLength += static_cast<size_t>(end - front);
    if (m_gapLength < static_cast<size_t>(count)) {
      // A new gap of a quarter of the elements keeps growth amortised.
      const size_t grow = static_cast<size_t>(count) + m_items.size() / 4 + 16;
      m_items.insert(m_items.begin() + m_gapStart + m_gapLength, grow, fill);
      m_gapLength += grow;
    }
    std::fill(m_items.begin() + m_gapStart, m_items.begin() + m_gapStart + count, fill);
    m_gapStart += static_cast<size_t>(count);
    m_gapLength -= static_cast<size_t>(count);
  }

 private:
  size_t Physical(int index) const {
    const size_t at = static_cast<size_t>(index);
    return at < m_gapStart ? at : at + m_gapLength;
  }

  std::vector<T> m_items;
  size_t m_gapStart = 0;
  size_t m_gapLength = 0;
};

}  // namespace Ulvo
