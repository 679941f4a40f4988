// platform/PageMemory.h: blocks of whole pages straight from the system (mmap), aligned to
// their size, with transparent huge pages asked for where the kernel offers them, so that a
// large block costs a few page faults rather than one per 4 KB.
#pragma once

#include <cstddef>

namespace Platform {

/// A zero-filled block of `size` bytes aligned to `size` (a power of two of at least the page
/// size); null when the system has no memory left.
void* AllocatePageBlock(size_t size);
/// Returns a block of AllocatePageBlock of the same size.
void FreePageBlock(void* block, size_t size);

/// A range of `size` bytes of address space aligned to `alignment` (powers of two of at least
/// the page size) that holds no memory until CommitPages; null when the system has no room.
void* ReserveAddressRange(size_t size, size_t alignment);
/// Makes pages of a reserved range usable (zero-filled when new); false when the system has no
/// memory left.
bool CommitPages(void* start, size_t size);
/// Gives the memory of committed pages back; they stay usable and read as zero.
void DiscardPages(void* start, size_t size);

/// Lets the C library's heap (a thread's heap too) be extended `bytes` ahead of need: a heap that
/// grows then costs one system call per `bytes` instead of one per page. Pages still cost only
/// when first touched.
void SetHeapGrowthStep(size_t bytes);

/// Maps the next `bytes` of the calling thread's heap in one request, ahead of need: a fresh
/// heap hands its memory out from its top, in order, so these are the pages the thread's next
/// allocations take, and each would otherwise be a page fault of its own. For after
/// SetHeapGrowthStep of at least `bytes`: a heap gives back what is freed at its top beyond that.
void PrefaultHeap(size_t bytes);

}  // namespace Platform
