// rules/tree/GapArray.h: Ulvo::TGapArray, an array whose replacements cost the distance from
// the previous one rather than the length of the tail: the elements are kept with a gap at
// the place of the last replacement, and a replacement elsewhere first moves the gap there.
// Rewriting moves along a run of siblings, so each step moves the gap a little way; a node's
// children are kept so too, so that wrapping runs of a long child list one after the other
// never moves all the children behind them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

template <typename T, typename TAllocator = std::allocator<T>>
class TGapArray {
 public:
  void Assign(size_t count, const T& fill) {
    m_items.assign(count, fill);
    m_gapStart = static_cast<uint32_t>(count);
    m_gapLength = 0;
  }
  int GetCount() const { return static_cast<int>(m_items.size() - m_gapLength); }
  bool IsEmpty() const { return m_items.size() == m_gapLength; }
  T& operator[](int index) { return m_items[Physical(index)]; }
  const T& operator[](int index) const { return m_items[Physical(index)]; }
  void Reserve(size_t count) { m_items.reserve(count); }
  void Clear() {
    m_items.clear();
    m_gapStart = 0;
    m_gapLength = 0;
  }

  /// The elements before the gap, stored together from position 0.
  int GetFrontCount() const { return static_cast<int>(m_gapStart); }
  T* GetFront() { return m_items.data(); }
  /// The elements after the gap, stored together from position GetFrontCount().
  T* GetBack() { return m_items.data() + m_gapStart + m_gapLength; }
  const T* GetFront() const { return m_items.data(); }
  const T* GetBack() const { return m_items.data() + m_gapStart + m_gapLength; }
  /// Moves the gap behind the last element: all of them stored together from GetFront().
  T* Pack() {
    MoveGap(GetCount());
    return m_items.data();
  }

  void AssignFrom(const std::vector<T>& items) {
    m_items.assign(items.begin(), items.end());
    m_gapStart = static_cast<uint32_t>(items.size());
    m_gapLength = 0;
  }
  /// Puts the gap before position `at`.
  void MoveGap(int at) {
    const uint32_t to = static_cast<uint32_t>(at);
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
    Open(front, end, count);
    std::fill(m_items.begin() + m_gapStart, m_items.begin() + m_gapStart + count, fill);
    Close(count);
  }
  /// Elements [front, end) become the `count` elements at `items` (which may not lie in this
  /// array); the gap is left after them.
  void Replace(int front, int end, const T* items, int count) {
    Open(front, end, count);
    std::copy(items, items + count, m_items.begin() + m_gapStart);
    Close(count);
  }
  void PushBack(const T& item) {
    if (m_gapLength == 0 && m_gapStart == m_items.size()) {
      // No gap to keep: building a list appends as a vector does.
      m_items.push_back(item);
      ++m_gapStart;
      return;
    }
    Replace(GetCount(), GetCount(), &item, 1);
  }
  void Erase(int front, int end) { Replace(front, end, static_cast<const T*>(nullptr), 0); }

 private:
  size_t Physical(int index) const {
    const size_t at = static_cast<size_t>(index);
    return at < m_gapStart ? at : at + m_gapLength;
  }
  /// The gap at `front`, holding [front, end) and room for `count`.
  void Open(int front, int end, int count) {
    MoveGap(front);
    m_gapLength += static_cast<uint32_t>(end - front);
    if (m_gapLength < static_cast<uint32_t>(count)) {
      // A new gap of a quarter of the elements keeps growth amortised; a short array grows as
      // a vector does.
      const size_t grow = static_cast<size_t>(count) - m_gapLength + m_items.size() / 4;
      m_items.insert(m_items.begin() + m_gapStart + m_gapLength, grow, T());
      m_gapLength += static_cast<uint32_t>(grow);
    }
  }
  void Close(int count) {
    m_gapStart += static_cast<uint32_t>(count);
    m_gapLength -= static_cast<uint32_t>(count);
  }

  std::vector<T, TAllocator> m_items;
  uint32_t m_gapStart = 0;
  uint32_t m_gapLength = 0;
};

}  // namespace Ulvo
