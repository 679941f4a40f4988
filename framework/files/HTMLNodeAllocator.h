// framework/files/HTMLNodeAllocator.h: the allocator of the markup tree's nodes and strings. A
// document of a few megabytes makes a million small objects that die together; taken from slabs
// in the order they are made, they lie in document order, cost no search and leave the general
// heap unfragmented; a slab is used again once everything in it is gone (a few empty slabs are
// kept for the next document).
//
// The slabs lie in one reserved range of address space, so that a node is named by a 32-bit
// handle instead of a pointer: a node links to four others, and four pointers alone would take
// more than the markup of "<mi>x</mi>". Sanitizer builds take strings from the general heap and
// mark freed nodes as unusable, so that they check the nodes' lifetimes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Ulvo {

/// Memory for `size` bytes (objects up to 512 bytes come from the slabs).
void* AllocateNodeMemory(size_t size);
/// Gives back memory of AllocateNodeMemory with the same size.
void FreeNodeMemory(void* memory, size_t size) noexcept;
/// The bytes that the process's trees hold now, rounding included (for the memory checks).
size_t GetNodeMemoryInUse() noexcept;
/// The most slab memory that held objects at once since the last call (for the memory checks).
size_t TakeNodeSlabPeak() noexcept;
/// Gives the memory of the empty slabs kept for a next document back to the system: for a
/// reader done with reading, whose next work needs memory of other kinds.
void TrimNodeSlabs() noexcept;

/// While one lives, the nodes and strings made come from slabs apart from the long-lived ones:
/// for a copy that is gone before the scope ends, so that objects made beside it for a tree
/// that stays (a new attribute) do not keep the copy's memory taken.
class CTemporaryNodeScope {
 public:
  CTemporaryNodeScope() noexcept;
  ~CTemporaryNodeScope();
  CTemporaryNodeScope(const CTemporaryNodeScope&) = delete;
  CTemporaryNodeScope& operator=(const CTemporaryNodeScope&) = delete;
};

/// The largest node block.
inline constexpr size_t kLargestNodeBlock = 512;
/// Memory for a node of `size` bytes (at most kLargestNodeBlock), aligned to 4 or 8, that has a
/// handle; throws std::bad_alloc when none is left.
void* AllocateNodeBlock(size_t size, size_t alignment = 4);
/// Gives back a block of AllocateNodeBlock with the same size.
void FreeNodeBlock(void* block, size_t size) noexcept;

/// A node block's name: its offset in the range in units of 4 bytes; 0 is no block.
using TNodeHandle = uint32_t;

namespace Internal {
extern char* g_nodeRange;
}  // namespace Internal

inline TNodeHandle NodeHandle(const void* block) {
  return block ? static_cast<TNodeHandle>((static_cast<const char*>(block) - Internal::g_nodeRange) >> 2) : 0;
}
inline void* NodeBlockAt(TNodeHandle handle) {
  return handle ? Internal::g_nodeRange + (static_cast<size_t>(handle) << 2) : nullptr;
}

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
