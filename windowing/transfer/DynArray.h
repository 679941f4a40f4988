// windowing/transfer/DynArray.h: Ulvo::CDynArray, the growable array of the windowing toolkit
// (data-transfer formats and media, drop targets, the control font cache). It grows by a fixed
// step; destroying it frees its block, never what the elements point to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace Ulvo {

template <class T>
class CDynArray {
 public:
  /// Answers false to stop a search at that element.
  class CVisitor {
   public:
    virtual ~CVisitor() = default;
    virtual bool Visit(int32_t index, const T& element) = 0;
  };

  explicit CDynArray(int32_t growthStep = 20) : m_step(growthStep > 0 ? growthStep : 20) {}
  /// A copy of `count` elements of `other` from `start` (a negative count: all from `start`).
  CDynArray(const CDynArray& other, int32_t start, int32_t count) : m_step(other.m_step) {
    start = std::clamp(start, 0, other.m_count);
    int32_t available = other.m_count - start;
    int32_t n = count < 0 ? available : std::min(count, available);
    for (int32_t i = 0; i < n; ++i) Append(other.m_data[start + i]);
  }
  CDynArray(const CDynArray&) = delete;
  CDynArray& operator=(const CDynArray&) = delete;

  int32_t GetCount() const { return m_count; }
  int32_t GetCapacity() const { return m_capacity; }
  /// Null outside the array.
  T* GetAt(int32_t index) { return index >= 0 && index < m_count ? &m_data[index] : nullptr; }
  const T* GetAt(int32_t index) const { return index >= 0 && index < m_count ? &m_data[index] : nullptr; }

  /// A full array first moves to a block one growth step larger; false when it cannot grow.
  bool Append(const T& element) {
    if (m_count == m_capacity) {
      if (m_capacity > std::numeric_limits<int32_t>::max() - m_step) return false;
      int32_t capacity = m_capacity + m_step;
      auto grown = std::make_unique<T[]>(static_cast<size_t>(capacity));
      std::copy(m_data.get(), m_data.get() + m_count, grown.get());
      m_data = std::move(grown);
      m_capacity = capacity;
    }
    m_data[m_count++] = element;
    return true;
  }
  /// Later elements move down; the freed last slot is cleared. False outside the array.
  bool RemoveAt(int32_t index) {
    if (index < 0 || index >= m_count) return false;
    std::move(m_data.get() + index + 1, m_data.get() + m_count, m_data.get() + index);
    m_data[--m_count] = T{};
    return true;
  }
  /// The first index whose visit answers false; -1 when every visit answered true.
  int32_t Find(CVisitor& visitor) const {
    for (int32_t i = 0; i < m_count; ++i) {
      if (!visitor.Visit(i, m_data[i])) return i;
    }
    return -1;
  }

 private:
  std::unique_ptr<T[]> m_data;
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  int32_t m_step;
};

}  // namespace Ulvo
