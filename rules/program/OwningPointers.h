// rules/program/OwningPointers.h: the owning containers of rule-program syntax trees.
// Ulvo::TPointerArray owns a list of objects; TOwnedChild holds one child that may or may not
// be owned (a named pattern's expression is owned by the program, not by each reference).
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

namespace Ulvo {

/// An owning array of pointers. Its first entry is held in the array itself (most lists of a
/// syntax tree hold one); it grows to `kFirstCapacity` entries next and doubles after that. Get
/// answers null past the end, so a walk stops at the first null.
template <class T, int kFirstCapacity = 10>
class TPointerArray {
  static_assert(kFirstCapacity > 1);

 public:
  TPointerArray() = default;
  ~TPointerArray() {
    for (int32_t i = 0; i < m_count; ++i) delete m_items[i];
    if (m_items != &m_first) delete[] m_items;
  }
  TPointerArray(const TPointerArray&) = delete;
  TPointerArray& operator=(const TPointerArray&) = delete;

  /// Takes ownership of `item` (also when growing fails: it is deleted then).
  void Add(T* item) {
    if (m_capacity == 0) {
      m_items = &m_first;
      m_capacity = 1;
    }
    if (m_count == m_capacity) {
      int32_t capacity = m_capacity > 1 ? m_capacity * 2 : kFirstCapacity;
      T** items = nullptr;
      try {
        items = new T*[static_cast<size_t>(capacity)];
      } catch (...) {
        delete item;
        throw;
      }
      if (m_count) std::memcpy(items, m_items, sizeof(T*) * static_cast<size_t>(m_count));
      if (m_items != &m_first) delete[] m_items;
      m_items = items;
      m_capacity = capacity;
    }
    m_items[m_count++] = item;
  }
  T* Get(int32_t index) const { return index >= 0 && index < m_count ? m_items[index] : nullptr; }
  int32_t GetCount() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }

 protected:
  T** Items() const { return m_items; }

 private:
  // Points at m_first until a second entry comes: the array is neither copied nor moved.
  T** m_items = nullptr;
  T* m_first = nullptr;
  int32_t m_capacity = 0;
  int32_t m_count = 0;
};

/// The first capacity of the lists inside syntax trees (arguments, statements, outputs): most
/// hold one to three entries, and a compiled program has thousands of them.
inline constexpr int kSyntaxListCapacity = 3;

/// One child of a syntax-tree object with its owned flag: set when the pointer is given
/// non-null at construction; the child is deleted only when owned. Moving hands over pointer
/// and flag and clears the source's flag. The flag lives in the pointer's lowest bit (the
/// children are polymorphic, so never at an odd address): a syntax tree holds thousands.
template <class T>
class TOwnedChild {
 public:
  TOwnedChild() = default;
  explicit TOwnedChild(T* child) : m_bits(Bits(child) | (child ? kOwned : 0)) {}
  /// A child that belongs to someone else.
  static TOwnedChild Borrowed(T* child) {
    TOwnedChild holder;
    holder.m_bits = Bits(child);
    return holder;
  }
  ~TOwnedChild() {
    static_assert(alignof(T) > 1, "the owned flag needs the pointer's lowest bit");
    if (IsOwned()) delete Get();
  }
  TOwnedChild(const TOwnedChild&) = delete;
  TOwnedChild& operator=(const TOwnedChild&) = delete;
  TOwnedChild(TOwnedChild&& other) noexcept : m_bits(other.m_bits) { other.m_bits &= ~kOwned; }
  TOwnedChild& operator=(TOwnedChild&& other) noexcept {
    if (this != &other) {
      if (IsOwned() && Get() != other.Get()) delete Get();
      m_bits = other.m_bits;
      other.m_bits &= ~kOwned;
    }
    return *this;
  }

  T* Get() const { return reinterpret_cast<T*>(m_bits & ~kOwned); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsOwned() const { return (m_bits & kOwned) != 0; }
  /// Hands the child over: the holder no longer owns it (the pointer stays readable).
  T* Release() {
    m_bits &= ~kOwned;
    return Get();
  }

 private:
  static constexpr uintptr_t kOwned = 1;
  static uintptr_t Bits(T* child) { return reinterpret_cast<uintptr_t>(child); }

  uintptr_t m_bits = 0;
};

}  // namespace Ulvo
