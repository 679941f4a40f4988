// renderer/internal/MathMLTextStream.h: the memory stream the MathML text exports write into:
// CR LF line ends, two blanks per indentation level, and a text encoding with or without its
// byte-order mark.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/text/Stream.h"

/// Bytes in a block that at least doubles when it grows, zero past the length. The MathML
/// writers put out one or two bytes at a time, which a general memory stream's block handling
/// would cost more than the writing itself.
class CMathMLTextStream final : public Ulvo::CStream {
 public:
  explicit CMathMLTextStream(uint32_t flags);

  bool Write(uint32_t count, const void* buffer, uint32_t& written) override;
  /// Any position is accepted; a write there fills the gap with zeros.
  bool SetPos(uint32_t position) override;
  bool GetPos(uint32_t& position) override;
  /// A longer length is zero-filled; a position beyond a shorter one moves back to it.
  bool SetLength(uint32_t length) override;
  bool GetLength(uint32_t& length) override;

  /// The content (null while empty); valid until the next write.
  const uint8_t* GetData() const { return m_length > 0 ? m_bytes.get() : nullptr; }

 private:
  [[gnu::noinline]] bool WriteAnywhere(uint32_t count, const void* buffer, uint32_t& written);
  /// Room for `size` bytes, the new ones zero; false when there can be none.
  bool Reserve(uint64_t size);

  std::unique_ptr<uint8_t[]> m_bytes;
  uint32_t m_capacity = 0;
  uint32_t m_length = 0;
  uint32_t m_position = 0;
};

/// A new open stream in `encoding` (CStream::kUtf8 or kUtf16, little-endian), which begins with
/// the encoding's byte-order mark only when `mark` is set.
std::unique_ptr<CMathMLTextStream> MakeMathMLTextStream(int32_t encoding, bool mark);
