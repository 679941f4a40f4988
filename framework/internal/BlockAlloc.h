// framework/internal/BlockAlloc.h: the heap allocator of the framework's memory blocks (memory
// streams), with a test seam that makes allocations fail on demand. Blocks come from
// std::malloc, so callers free detached blocks with std::free.
#pragma once

#include <cstddef>

namespace Ulvo::Internal {

/// std::malloc, unless a test asked for failure; null when the block cannot be had.
void* AllocateBlock(size_t size);

/// Test seam: after `successes` more successful allocations, every further one fails until the
/// seam is reset with a negative count (the default: never fail).
void FailAllocationsAfter(int successes);

}  // namespace Ulvo::Internal
