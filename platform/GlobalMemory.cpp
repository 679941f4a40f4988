// platform/GlobalMemory.cpp: global-memory blocks as heap records.

#include "platform/GlobalMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Kernel.h"

// Each handle is a pointer to one of these records, which owns a separately allocated byte buffer;
// a resize swaps the buffer while the handle stays the same. Failed and oversized requests give
// null and store a last error for GetLastError. The lock count is bookkeeping: neither
// GlobalReAlloc nor GlobalFree looks at it.
struct SGlobalBlock {
  unsigned char* bytes;
  size_t size;
  int locks;
};

namespace Platform {
namespace {

constexpr size_t kMaxBlockSize = UINT32_MAX;

// malloc(0) may give null; a block always has at least one byte behind it.
unsigned char* AllocateBytes(size_t size, bool zero) {
  void* p = zero ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
  return static_cast<unsigned char*>(p);
}

}  // namespace

HGLOBAL GlobalAlloc(unsigned flags, size_t size) {
  if (size > kMaxBlockSize) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // If the record itself cannot be allocated, its initializer is not run, so no byte buffer is
  // left behind.
  auto* block = new (std::nothrow) SGlobalBlock{AllocateBytes(size, (flags & GMEM_ZEROINIT) != 0), size, 0};
  if (block && !block->bytes) {
    delete block;
    block = nullptr;
  }
  if (!block) SetLastError(kErrorNotEnoughMemory);
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t size, unsigned flags) {
  if (!block) return nullptr;
  if (size > kMaxBlockSize) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // On failure realloc keeps the old buffer, so the record is changed only after the check.
  void* p = std::realloc(block->bytes, size ? size : 1);
  if (!p) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  block->bytes = static_cast<unsigned char*>(p);
  // Needs the old size, so it runs before the update below: growing from 10 to 16 bytes clears
  // bytes 10 to 15.
  if ((flags & GMEM_ZEROINIT) && size > block->size) std::memset(block->bytes + block->size, 0, size - block->size);
  block->size = size;
  return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block) {
    std::free(block->bytes);
    delete block;
  }
  return nullptr;
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes;
}

bool GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return false;
  // With two locks held, the first call gives true and the second false.
  return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block) { return block ? block->size : 0; }

}  // namespace Platform
