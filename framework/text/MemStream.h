// framework/text/MemStream.h: memory streams. Ulvo::CMemStream keeps its bytes in a growable heap
// block of its own or works over a caller's block or text; Ulvo::CMemHandStream works over a
// locked global memory block. Images and metadata are built in them and handed on as blocks.
#pragma once

#include <cstdint>

#include "framework/text/Stream.h"
#include "platform/GlobalMemory.h"

namespace Ulvo {

/// Growth at least doubles the capacity and rounds it up to a multiple of 1,000 bytes. Bytes
/// between the old length and a position written beyond it read as zeros. Blocks are std::malloc blocks: a block handed to
/// AttachOwned must come from std::malloc, and DetachBuffer's result is freed with std::free.
class CMemStream : public CStream {
 public:
  /// Constructor flag: the derived class sets up block, sizes and state.
  static constexpr uint32_t kDerivedSetup = 0x10000;

  /// An empty stream with a growable block of its own; open.
  explicit CMemStream(uint32_t flags = 0);
  /// Over a caller's writable block of `size` bytes (not owned); writes go into the block until
  /// they pass its end, then the content moves to a block of the stream's own.
  CMemStream(void* block, uint32_t size, uint32_t flags = 0);
  /// Over a caller's constant block: read in place, copied into a block of the stream's own
  /// before the first write.
  CMemStream(const void* block, uint32_t size, uint32_t flags = 0);
  /// Over a terminated narrow text (its bytes, terminator excluded) or wide text (2 bytes per
  /// unit). The text is never changed: the first write copies it into a block of the stream's own.
  explicit CMemStream(const char* text, uint32_t flags = 0);
  explicit CMemStream(const char16_t* text, uint32_t flags = 0);
  /// A char pointer and a number could mean a text with flags or a block with its size: cast
  /// the pointer to const char* for a text, to void* or const void* for a block.
  CMemStream(char* ambiguous, uint32_t sizeOrFlags) = delete;
  CMemStream(char* ambiguous, int sizeOrFlags) = delete;
  CMemStream(const char* ambiguous, int sizeOrFlags) = delete;
  ~CMemStream() override;

  /// Reading at the end is false without failure; reading from a position beyond the length
  /// fails the stream.
  bool Read(uint32_t count, void* buffer, uint32_t& read) override;
  /// Fails with E_NoAccess on a read-only stream and with Failure when the block cannot grow.
  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  /// Any position is accepted; a write there fills the gap with zeros.
  bool SetPos(uint32_t position) override;
  bool GetPos(uint32_t& position) override;
  /// A longer length is zero-filled; a position beyond a shorter one moves back to it.
  bool SetLength(uint32_t length) override;
  bool GetLength(uint32_t& length) override;

  /// Puts the stream over another block (position 0, open, not modified) without freeing the
  /// old one.
  void Attach(void* block, uint32_t size, bool owned);
  /// Frees the old block when owned, then attaches `block` with ownership.
  void AttachOwned(void* block, uint32_t size);
  /// Closes the stream and frees its block when owned.
  void Close();
  /// Hands the block to the caller (who frees it when the stream owned it) and closes.
  void* DetachBuffer();
  /// A new global memory block holding a copy of the content, owned by the caller; the stream
  /// keeps its content. Throws E_Alloc when the block cannot be allocated.
  HGLOBAL DetachToGlobalMemory();

  /// The content (null while nothing is allocated); valid until the next write.
  const uint8_t* GetData() const { return m_block; }
  uint32_t GetCapacity() const { return m_capacity; }
  bool OwnsBlock() const { return m_ownsBlock; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

 protected:
  /// Installs a block without freeing the old one: position 0, length = capacity = size, open.
  void SetBlock(uint8_t* block, uint32_t size, bool owned, bool readOnly);

 private:
  bool Grow(uint64_t size);
  void FreeBlock();

  uint8_t* m_block = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_length = 0;
  uint32_t m_position = 0;
  bool m_ownsBlock = false;
  bool m_modified = false;
  bool m_readOnlyBlock = false;  ///< a caller's text: copied before the first write
};

/// A memory stream over a global memory block (not owned), locked for the stream's lifetime.
/// Writes past the block's end move the content to a heap block of the stream's own; the global
/// block then keeps its old bytes.
class CMemHandStream : public CMemStream {
 public:
  explicit CMemHandStream(HGLOBAL handle, uint32_t flags = 0);
  ~CMemHandStream() override;

  HGLOBAL GetHandle() const { return m_handle; }

 private:
  HGLOBAL m_handle;
};

}  // namespace Ulvo
