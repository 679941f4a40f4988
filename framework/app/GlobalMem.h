// framework/app/GlobalMem.h: holders of global memory blocks (the clipboard's and the memory
// streams' exchange format): Ulvo::CGlobalMem owns or borrows a block, Ulvo::CGlobalLock keeps
// one locked for its lifetime.
#pragma once

#include <cstddef>

#include "platform/GlobalMemory.h"

namespace Ulvo {

/// Every allocation failure throws E_Alloc (as Ulvo::RStatus).
class CGlobalMem {
 public:
  CGlobalMem() = default;
  /// A zero-filled block of `size` bytes, owned.
  explicit CGlobalMem(size_t size);
  /// An owned copy of another block (its size and bytes).
  explicit CGlobalMem(HGLOBAL other);
  /// An owned block holding a copy of `size` bytes.
  CGlobalMem(size_t size, const void* bytes);
  ~CGlobalMem() { Free(); }
  CGlobalMem(const CGlobalMem&) = delete;
  CGlobalMem& operator=(const CGlobalMem&) = delete;

  /// Allocates a zero-filled block (owned) when there is none, else changes the size,
  /// zero-filling new bytes.
  void Resize(size_t size);
  /// Frees the block when owned; the holder is empty afterwards either way.
  void Free();
  /// Free, after deleting the metafile that the block's METAFILEPICT names when the block is
  /// owned (the clipboard's picture format).
  void FreeMetafilePicture();
  void* Lock();
  void Unlock();
  size_t GetSize() const { return Platform::GlobalSize(m_handle); }
  HGLOBAL GetHandle() const { return m_handle; }
  bool IsOwned() const { return m_owns; }
  /// Returns the handle and empties the holder; the caller takes ownership.
  HGLOBAL Detach();
  /// Holds another block (the current one is freed first when owned).
  void Attach(HGLOBAL handle, bool owns);
  /// Copy `count` bytes from the block at `offset` into `destination`, or from `source` into
  /// the block; false when the range lies outside the block.
  bool Read(void* destination, size_t count, size_t offset) const;
  bool Write(const void* source, size_t count, size_t offset);

 private:
  HGLOBAL m_handle = nullptr;
  bool m_owns = false;
};

/// Locks a block on construction and unlocks it on destruction.
class CGlobalLock {
 public:
  explicit CGlobalLock(HGLOBAL handle) : m_handle(handle), m_bytes(Platform::GlobalLock(handle)) {}
  explicit CGlobalLock(const CGlobalMem& block) : CGlobalLock(block.GetHandle()) {}
  ~CGlobalLock() {
    if (m_bytes) Platform::GlobalUnlock(m_handle);
  }
  CGlobalLock(const CGlobalLock&) = delete;
  CGlobalLock& operator=(const CGlobalLock&) = delete;

  /// The block's bytes; null when the handle was null.
  void* Get() const { return m_bytes; }

 private:
  HGLOBAL m_handle;
  void* m_bytes;
};

}  // namespace Ulvo
