// framework/app/GlobalMem.cpp: the global memory holder over the platform's blocks.

#include "framework/app/GlobalMem.h"

#include <cstring>

#include "framework/app/Status.h"
#include "platform/Metafile.h"

namespace Ulvo {
namespace {

// Holds a block of global memory together with a flag that tells whether to free it. Allocations
// made here are zero-filled and throw E_Alloc on failure, while Read and Write report a bad range
// by returning false. They lock the block just for the copy.
HGLOBAL AllocateOrThrow(size_t size) {
  HGLOBAL handle = Platform::GlobalAlloc(GHND, size);
  if (!handle) throw E_Alloc;
  return handle;
}

}  // namespace

CGlobalMem::CGlobalMem(size_t size) : m_handle(AllocateOrThrow(size)), m_owns(true) {}

// Makes an owned copy; the source is only locked and read. If it cannot be locked, the new block
// stays zero-filled.
CGlobalMem::CGlobalMem(HGLOBAL other) : CGlobalMem(Platform::GlobalSize(other)) {
  CGlobalLock from(other);
  if (from.Get()) Write(from.Get(), GetSize(), 0);
}

CGlobalMem::CGlobalMem(size_t size, const void* bytes) : CGlobalMem(size) {
  if (bytes && size) Write(bytes, size, 0);
}

void CGlobalMem::Resize(size_t size) {
  // An empty holder gets a fresh block that it owns, whatever m_owns was before.
  if (!m_handle) {
    m_handle = AllocateOrThrow(size);
    m_owns = true;
    return;
  }
  if (!Platform::GlobalReAlloc(m_handle, size, GHND)) throw E_Alloc;
}

void CGlobalMem::Free() {
  // A borrowed block is only forgotten, not freed.
  if (m_owns) Platform::GlobalFree(m_handle);
  m_handle = nullptr;
  m_owns = false;
}

void CGlobalMem::FreeMetafilePicture() {
  // The metafile handle is stored inside the block, so it has to be read before Free. A block too
  // small for the structure makes Read fail and is just freed.
  METAFILEPICT picture{};
  // A handle that names no metafile is refused by DeleteMetaFile.
  if (m_owns && Read(&picture, sizeof picture, 0)) DeleteMetaFile(picture.hMF);
  Free();
}

void* CGlobalMem::Lock() { return Platform::GlobalLock(m_handle); }

void CGlobalMem::Unlock() { Platform::GlobalUnlock(m_handle); }

HGLOBAL CGlobalMem::Detach() {
  // From here the caller is responsible for the block.
  HGLOBAL handle = m_handle;
  m_handle = nullptr;
  m_owns = false;
  return handle;
}

void CGlobalMem::Attach(HGLOBAL handle, bool owns) {
  // Going on to Free would release the very block that is being attached, so only the ownership
  // changes.
  if (handle == m_handle) {
    m_owns = owns;
    return;
  }
  Free();
  m_handle = handle;
  m_owns = owns;
}

bool CGlobalMem::Read(void* destination, size_t count, size_t offset) const {
  size_t size = GetSize();
  // Comparing with the remaining space avoids an overflow in offset + count. For a size of 100 and
  // an offset of 90, a count of 20 exceeds the 10 left and is refused.
  if (offset > size || count > size - offset) return false;
  if (count == 0) return true;
  CGlobalLock lock(m_handle);
  std::memcpy(destination, static_cast<const unsigned char*>(lock.Get()) + offset, count);
  return true;
}

bool CGlobalMem::Write(const void* source, size_t count, size_t offset) {
  size_t size = GetSize();
  // A write does not grow the block; call Resize first when more room is needed.
  if (offset > size || count > size - offset) return false;
  if (count == 0) return true;
  CGlobalLock lock(m_handle);
  std::memcpy(static_cast<unsigned char*>(lock.Get()) + offset, source, count);
  return true;
}

}  // namespace Ulvo
