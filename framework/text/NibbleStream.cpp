// framework/text/NibbleStream.cpp: the nibble writer and reader.

#include "framework/text/NibbleStream.h"

namespace Ulvo {

// Packs pairs of half bytes into single bytes of the underlying stream and unpacks them again. One
// flag and one byte carry the state between calls: 0xA and then 0x3 write 0xA3, and after an odd
// number of nibbles the last one reaches the stream only through Flush.
bool CNibbleStream::WriteNibble(int nibble) {
  auto n = static_cast<uint8_t>(nibble & 0x0F);
  if (!m_pending) {
    m_byte = static_cast<uint8_t>(n << 4);
    m_pending = true;
    return true;
  }
  m_pending = false;
  return m_stream->WriteByte(static_cast<uint8_t>(m_byte | n));
}

bool CNibbleStream::Flush() {
  if (!m_pending) return true;
  m_pending = false;
  return m_stream->WriteByte(m_byte);
}

int CNibbleStream::ReadNibble() {
  if (m_pending) {
    m_pending = false;
    return m_byte & 0x0F;
  }
  int status = 0;
  m_byte = m_stream->ReadByte(status);
  if (status < 0) return -1;
  m_pending = true;
  return m_byte >> 4;
}

}  // namespace Ulvo
