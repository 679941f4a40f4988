// platform/GlobalMemory.h: stand-in for the Win32 global-memory blocks (HGLOBAL) over the heap.
// A handle names a heap record holding the block, its size and a lock count; blocks never move,
// so "movable" and "fixed" blocks behave alike. Left out on purpose: shared (DDE) and discardable
// memory; GMEM_DDESHARE is accepted and changes nothing, every block being visible to the whole
// process. Blocks are limited to 4 GB - 1, the largest size a stream can address.
#pragma once

#include <cstddef>

struct SGlobalBlock;
using HGLOBAL = SGlobalBlock*;

inline constexpr unsigned GMEM_FIXED = 0x0;
inline constexpr unsigned GMEM_MOVEABLE = 0x2;
inline constexpr unsigned GMEM_ZEROINIT = 0x40;
inline constexpr unsigned GMEM_DDESHARE = 0x2000;
inline constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

namespace Platform {

/// A new block of `size` bytes (zero-filled with GMEM_ZEROINIT); null, with the last error 8,
/// when it cannot be allocated.
HGLOBAL GlobalAlloc(unsigned flags, size_t size);
/// Changes the block's size (new bytes zero-filled with GMEM_ZEROINIT); returns the handle, or
/// null when it fails, leaving the block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t size, unsigned flags);
/// Frees the block; returns null (a null handle is ignored).
HGLOBAL GlobalFree(HGLOBAL block);
/// The block's bytes (null for a null handle); counts the lock.
void* GlobalLock(HGLOBAL block);
/// Releases one lock; false when the block is no longer locked.
bool GlobalUnlock(HGLOBAL block);
/// The block's size in bytes; 0 for a null handle.
size_t GlobalSize(HGLOBAL block);

}  // namespace Platform
