// graphics/internal/ByteWriter.h: a growing byte buffer with the 8-, 16- and 32-bit writes of the
// image file formats; the writers build a whole file in one and hand it to the stream at once, so
// that a file that cannot be made writes nothing.
#pragma once

#include "framework/text/Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Ulvo::Internal {

/// Writes all the bytes with one stream write; false unless every byte went out.
inline bool WriteWhole(CStream& stream, const std::vector<uint8_t>& bytes) {
  if (bytes.size() > UINT32_MAX) return false;
  uint32_t written = 0;
  const auto size = static_cast<uint32_t>(bytes.size());
  return stream.WriteBytes(size, bytes.data(), written) && written == size && !stream.IsFailed();
}

class CByteWriter {
 public:
  void Byte(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
  void WordLE(uint32_t v) {
    Byte(v);
    Byte(v >> 8);
  }
  void DWordBE(uint32_t v) {
    Byte(v >> 24);
    Byte(v >> 16);
    Byte(v >> 8);
    Byte(v);
  }
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
  }
  void Text(const char* text) { Bytes(text, std::strlen(text)); }
  /// Overwrites 4 bytes at `offset`, high byte first.
  void PatchDWordBE(size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }

  size_t Size() const { return m_bytes.size(); }
  std::vector<uint8_t>& Data() { return m_bytes; }
  const std::vector<uint8_t>& Data() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace Ulvo::Internal
