// layout/internal/InlineBuffer.h: TInlineBuffer, scratch storage of a size fixed when a layout
// starts: inside the object for up to N elements, so that ordinary rows and scripts allocate
// nothing, else one heap array that is freed with the buffer, also on an exception.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace Ulvo {

template <class T, size_t N>
class TInlineBuffer {
 public:
  /// `capacity` value-initialised elements.
  explicit TInlineBuffer(size_t capacity) : m_capacity(capacity) {
    if (capacity > N) m_heap = std::make_unique<T[]>(capacity);
  }
  TInlineBuffer(const TInlineBuffer&) = delete;
  TInlineBuffer& operator=(const TInlineBuffer&) = delete;

  size_t GetCapacity() const { return m_capacity; }
  bool IsInline() const { return m_heap == nullptr; }
  T* data() { return m_heap ? m_heap.get() : m_inline.data(); }
  const T* data() const { return m_heap ? m_heap.get() : m_inline.data(); }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }

 private:
  size_t m_capacity;
  std::array<T, N> m_inline{};
  std::unique_ptr<T[]> m_heap;
};

}  // namespace Ulvo
