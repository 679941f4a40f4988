// framework/files/HTMLNodeAllocator.h: the allocator of the markup tree's nodes and strings. A
// document of a few megabytes makes a million small objects that die together; taken from slabs
// in the order they are made, they lie in document order, cost no search and leave the general
// heap unfragmented; a slab is used again once everything in it is gone (a few empty slabs are
// kept for the next document). Sanitizer builds use the general heap, so that it checks the
// nodes' lifetimes.
#pragma once

#include <cstddef>
#include <string>

namespace Ulvo {

/// Memory for `size` bytes (objects up to 512 bytes come from the slabs).
void* AllocateNodeMemory(size_t size);
/// Gives back memory of AllocateNodeMemory with the same size.
void FreeNodeMemory(void* memory, size_t size) noexcept;
/// The bytes that the process's trees hold now, rounding included (for the memory checks).
size_t GetNodeMemoryInUse() noexcept;

template <class T>
struct TNodeAllocator {
  using value_type = T;
  TNodeAllocator() noexcept = default;
  template <class U>
  TNodeAllocator(const TNodeAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateNodeMemory(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { FreeNodeMemory(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TNodeAllocator<U>&) const noexcept { return true; }
};

/// The string type of node texts, names and attribute text.
using TNodeString = std::basic_string<char, std::char_traits<char>, TNodeAllocator<char>>;

}  // namespace Ulvo
