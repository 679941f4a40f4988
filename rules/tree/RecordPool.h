// rules/tree/RecordPool.h: Ulvo::TRecordPool, the memory of tree nodes and attribute records.
// Every pass of a speech computation builds a tree and deletes another, and the general heap
// made up much of that time; freed blocks of one size are kept per thread and handed out
// again. A thread keeps at most kMostKept blocks; the rest go back to the heap, as do all of
// them when the thread ends.
#pragma once

#include <cstddef>
#include <new>

namespace Ulvo {

template <size_t kSize>
class TRecordPool {
 public:
  static void* Take() {
    SList& list = List();
    if (!list.head) return ::operator new(kSize);
    SBlock* block = list.head;
    list.head = block->next;
    --list.count;
    return block;
  }

  static void Give(void* memory) noexcept {
    if (!memory) return;
    SList& list = List();
    if (list.closed || list.count >= kMostKept) {
      ::operator delete(memory);
      return;
    }
    if (!list.closer) {
      // The list itself is trivial, so that blocks freed after the thread's other objects are
      // gone (by statics at exit) still find it closed.
      thread_local SCloser closer;
      list.closer = &closer;
    }
    auto* block = static_cast<SBlock*>(memory);
    block->next = list.head;
    list.head = block;
    ++list.count;
  }

 private:
  static constexpr size_t kMostKept = 1 << 16;
  struct SBlock {
    SBlock* next;
  };
  static_assert(kSize >= sizeof(SBlock));
  struct SCloser;
  struct SList {
    SBlock* head;
    size_t count;
    bool closed;
    SCloser* closer;
  };
  struct SCloser {
    ~SCloser() {
      SList& list = List();
      list.closed = true;
      while (list.head) {
        SBlock* next = list.head->next;
        ::operator delete(list.head);
        list.head = next;
      }
      list.count = 0;
    }
  };
  static SList& List() {
    thread_local constinit SList list{nullptr, 0, false, nullptr};
    return list;
  }
};

/// The class operators of a pooled type: a derived type of another size uses the heap.
template <class T>
void* TakePooled(size_t size) {
  return size == sizeof(T) ? TRecordPool<sizeof(T)>::Take() : ::operator new(size);
}

template <class T>
void GivePooled(void* memory, size_t size) noexcept {
  if (size == sizeof(T)) {
    TRecordPool<sizeof(T)>::Give(memory);
  } else {
    ::operator delete(memory);
  }
}

/// The allocator of the small arrays of tree nodes (children, attribute records), which come
/// and go with the nodes: arrays of up to 16 elements whose count is a power of two, as
/// growing from empty gives them, use the pools of their size.
template <class T>
class TPoolAllocator {
 public:
  using value_type = T;
  TPoolAllocator() noexcept = default;
  template <class U>
  TPoolAllocator(const TPoolAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    switch (n) {
      case 1: return static_cast<T*>(TRecordPool<sizeof(T)>::Take());
      case 2: return static_cast<T*>(TRecordPool<2 * sizeof(T)>::Take());
      case 4: return static_cast<T*>(TRecordPool<4 * sizeof(T)>::Take());
      case 8: return static_cast<T*>(TRecordPool<8 * sizeof(T)>::Take());
      case 16: return static_cast<T*>(TRecordPool<16 * sizeof(T)>::Take());
      default: return static_cast<T*>(::operator new(n * sizeof(T)));
    }
  }
  void deallocate(T* memory, size_t n) noexcept {
    switch (n) {
      case 1: TRecordPool<sizeof(T)>::Give(memory); return;
      case 2: TRecordPool<2 * sizeof(T)>::Give(memory); return;
      case 4: TRecordPool<4 * sizeof(T)>::Give(memory); return;
      case 8: TRecordPool<8 * sizeof(T)>::Give(memory); return;
      case 16: TRecordPool<16 * sizeof(T)>::Give(memory); return;
      default: ::operator delete(memory);
    }
  }
  friend bool operator==(const TPoolAllocator&, const TPoolAllocator&) noexcept { return true; }
};

}  // namespace Ulvo
