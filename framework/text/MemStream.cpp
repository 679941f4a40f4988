// framework/text/MemStream.cpp: memory streams over heap blocks, callers' blocks and texts, and
// global memory blocks.

#include "framework/text/MemStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/app/GlobalMem.h"
#include "framework/internal/BlockAlloc.h"
#include "framework/text/WideChar.h"

namespace Ulvo {
namespace {
// Serves reads and writes from a memory block that is either the stream's own or borrowed from a
// caller. SetBlock installs a block, FreeBlock lets it go, and Grow moves the contents into a
// larger or writable block of the stream's own when a write needs it. The length never exceeds the
// capacity, but the position may lie beyond the length.
constexpr uint64_t kGrowthStep = 1000;
}  // namespace

CMemStream::CMemStream(uint32_t flags) : CStream(flags) {
  // The derived constructor installs the block and opens the stream itself.
  if (flags & kDerivedSetup) return;
  m_ownsBlock = true;
  SetState(kOpen);
}

// Writes go straight into the caller's memory while they fit within size. Once Grow has moved the
// contents, later writes no longer reach the caller's block.
CMemStream::CMemStream(void* block, uint32_t size, uint32_t flags) : CStream(flags) {
  SetBlock(static_cast<uint8_t*>(block), size, false, false);
}

CMemStream::CMemStream(const void* block, uint32_t size, uint32_t flags) : CStream(flags) {
  // Only read: the copy-before-write rule keeps the caller's bytes unchanged.
  SetBlock(static_cast<uint8_t*>(const_cast<void*>(block)), size, false, true);
}

CMemStream::CMemStream(const char* text, uint32_t flags) : CStream(flags) {
  size_t n = text ? std::strlen(text) : 0;
  // The text is only read: the cast is undone by the copy-before-write rule.
  SetBlock(reinterpret_cast<uint8_t*>(const_cast<char*>(text)), static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)), false, true);
}

CMemStream::CMemStream(const char16_t* text, uint32_t flags) : CStream(flags) {
  size_t n = text ? 2 * WcsLen(text) : 0;
  // The limit is even, so a cut cannot split a two-byte unit.
  SetBlock(reinterpret_cast<uint8_t*>(const_cast<char16_t*>(text)), static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX - 1)), false, true);
}

CMemStream::~CMemStream() {
  SetState(kClosed);
  FreeBlock();
}

// Does not free the block it replaces; AttachOwned calls FreeBlock first for that. An owned block
// must come from malloc or its kin, since std::free releases it.
void CMemStream::SetBlock(uint8_t* block, uint32_t size, bool owned, bool readOnly) {
  m_block = block;
  m_capacity = m_length = size;
  m_position = 0;
  m_ownsBlock = owned;
  m_readOnlyBlock = readOnly;
  m_modified = false;
  SetState(kOpen);
}

void CMemStream::FreeBlock() {
  if (m_ownsBlock) std::free(m_block);
  m_block = nullptr;
  m_capacity = m_length = m_position = 0;
  m_ownsBlock = false;
  m_readOnlyBlock = false;
}

// Makes room for `size` bytes in a writable block of the stream's own when the current block is
// too small or may not be written; new bytes are zero.
bool CMemStream::Grow(uint64_t size) {
  if (size <= m_capacity && !m_readOnlyBlock) return true;
  // Growing at least twofold keeps a stream written in small pieces linear in its length.
  const uint64_t grown = size > m_capacity ? 2 * uint64_t{m_capacity} : 0;
  // The present length counts too, so that a small write into a read-only block keeps the bytes
  // after it. From capacity 1000, a request for 1001 bytes gives 2000; a request for 5500 gives
  // 6000.
  const uint64_t wanted = std::max({size, uint64_t{m_length}, grown});
  uint64_t capacity = (wanted + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
  if (capacity > UINT32_MAX) capacity = UINT32_MAX;
  if (capacity < size) return false;
  auto* fresh = static_cast<uint8_t*>(Internal::AllocateBlock(static_cast<size_t>(capacity)));
  // Returning before any member changes leaves the old block usable after a failed allocation.
  if (!fresh) return false;
  if (m_length) std::memcpy(fresh, m_block, m_length);
  std::memset(fresh + m_length, 0, static_cast<size_t>(capacity - m_length));
  if (m_ownsBlock) std::free(m_block);
  m_block = fresh;
  m_capacity = static_cast<uint32_t>(capacity);
  m_ownsBlock = true;
  m_readOnlyBlock = false;
  return true;
}

bool CMemStream::Read(uint32_t count, void* buffer, uint32_t& read) {
  read = 0;
  if (m_position > m_length) return SetError(Failure);
  uint32_t n = std::min(count, m_length - m_position);
  // At the end this returns false without setting an error; a zero count before the end is true.
  // With 10 bytes and position 8, asking for 5 reads 2 and succeeds, and the next read returns
  // false.
  if (n == 0) return m_position < m_length;
  std::memcpy(buffer, m_block + m_position, n);
  m_position += n;
  read = n;
  return true;
}

bool CMemStream::Write(uint32_t count, const void* buffer, uint32_t& written) {
  // Text writers put out a byte at a time at the end: that case skips the general one's work.
  if (count == 1 && m_position == m_length && m_length < m_capacity && !m_readOnlyBlock && CanWrite()) {
    m_block[m_length] = *static_cast<const uint8_t*>(buffer);
    m_position = ++m_length;
    m_modified = true;
    written = 1;
    return true;
  }
  written = 0;
  if (!CanWrite()) return SetError(E_NoAccess);
  // Marked even when no bytes are asked for or growing then fails.
  m_modified = true;
  if (count == 0) return true;
  // Computed in 64 bits so that an end beyond the 32-bit range is noticed instead of wrapping.
  uint64_t end = uint64_t{m_position} + count;
  if (end > UINT32_MAX || !Grow(end)) return SetError(Failure);
  // Clears the gap left by a position past the end, which may hold old bytes after SetLength
  // shortened the stream. With length 10 and position 15, bytes 10 to 14 become zero.
  if (m_position > m_length) std::memset(m_block + m_length, 0, m_position - m_length);
  std::memcpy(m_block + m_position, buffer, count);
  m_position = static_cast<uint32_t>(end);
  m_length = std::max(m_length, m_position);
  written = count;
  return true;
}

bool CMemStream::SetPos(uint32_t position) {
  // Any position is accepted; beyond the length, Read fails while Write fills the gap.
  m_position = position;
  return true;
}

bool CMemStream::GetPos(uint32_t& position) {
  position = m_position;
  return true;
}

bool CMemStream::SetLength(uint32_t length) {
  if (!CanWrite()) return SetError(E_NoAccess);
  m_modified = true;
  if (length > m_length) {
    if (!Grow(length)) return SetError(Failure);
    std::memset(m_block + m_length, 0, length - m_length);
  }
  // Shortening keeps the block and its capacity, and a position beyond the new end is pulled back
  // to it.
  m_length = length;
  if (m_position > length) m_position = length;
  return true;
}

bool CMemStream::GetLength(uint32_t& length) {
  length = m_length;
  return true;
}

void CMemStream::Attach(void* block, uint32_t size, bool owned) {
  SetBlock(static_cast<uint8_t*>(block), size, owned, false);
}

void CMemStream::AttachOwned(void* block, uint32_t size) {
  FreeBlock();
  Attach(block, size, true);
}

void CMemStream::Close() {
  SetState(kClosed);
  FreeBlock();
}

void* CMemStream::DetachBuffer() {
  void* block = m_block;
  // Ownership is dropped first so that FreeBlock only resets the members. An owned block becomes
  // the caller's to free; a borrowed one is returned as it is. The length is reset too, so it must
  // be asked for beforehand.
  m_ownsBlock = false;
  FreeBlock();
  SetState(kClosed);
  return block;
}

HGLOBAL CMemStream::DetachToGlobalMemory() {
  // The stream keeps its own block and stays in its present state.
  CGlobalMem copy(m_length, m_block);
  return copy.Detach();
}

CMemHandStream::CMemHandStream(HGLOBAL handle, uint32_t flags) : CMemStream(flags | kDerivedSetup), m_handle(handle) {
  void* bytes = Platform::GlobalLock(handle);
  if (!bytes) {
    SetError(E_BadArgument);
    return;
  }
  // The locked bytes are borrowed, so FreeBlock never frees them.
  SetBlock(static_cast<uint8_t*>(bytes), static_cast<uint32_t>(Platform::GlobalSize(handle)), false, false);
}

// The base destructor runs afterwards and frees only a block that Grow allocated.
CMemHandStream::~CMemHandStream() { Platform::GlobalUnlock(m_handle); }

}  // namespace Ulvo
