// graphics/images/Deflate.cpp: the deflate compressor and CRC-32 over zlib.

#include "graphics/images/Deflate.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <zlib.h>

namespace Ulvo {

struct CDeflater::SState {
  static constexpr size_t kScratchSize = 32768;
  z_stream stream{};
  bool open = false;
  // zlib writes here, then what it wrote is appended: no buffer is zeroed for it first.
  std::unique_ptr<uint8_t[]> scratch{new uint8_t[kScratchSize]};
};

CDeflater::CDeflater() : m_state(std::make_unique<SState>()) {}

CDeflater::~CDeflater() {
  if (m_state->open) deflateEnd(&m_state->stream);
}

RStatus CDeflater::Begin(int level, size_t expectedBytes) {
  if (m_state->open) deflateEnd(&m_state->stream);
  m_state->stream = z_stream{};
  // A window that holds the whole input finds every match the full one would; the hash table
  // and symbol buffer follow the input's size (memory level 8, zlib's default, from 16 KB on).
  int windowBits = MAX_WBITS;
  int memLevel = 8;
  if (expectedBytes > 0) {
    // bit_width(n - 1): the smallest e with 2^e >= n; 262 is zlib's look-ahead beyond the input.
    const int bits = static_cast<int>(std::bit_width(expectedBytes + 262 - 1));
    windowBits = std::clamp(bits, 9, MAX_WBITS);
    memLevel = std::clamp(static_cast<int>(std::bit_width(expectedBytes - 1)) - 6, 2, 8);
  }
  m_state->open = deflateInit2(&m_state->stream, level, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  return m_state->open ? Ok : E_Alloc;
}

RStatus CDeflater::Compress(const uint8_t* data, size_t size, bool flush, bool finish, std::vector<uint8_t>& out) {
  if (!m_state->open) return E_BadData;
  if (size > UINT_MAX) return E_TooMuchData;
  z_stream& z = m_state->stream;
  const int mode = finish ? Z_FINISH : (flush ? Z_SYNC_FLUSH : Z_NO_FLUSH);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  // A step whose output fills the scratch buffer is called again, until zlib has taken all input
  // and given all output the mode asks for (the end of the stream for finish).
  for (;;) {
    z.next_out = m_state->scratch.get();
    z.avail_out = static_cast<uInt>(SState::kScratchSize);
    const int result = deflate(&z, mode);
    const bool full = z.avail_out == 0;
    out.insert(out.end(), m_state->scratch.get(), m_state->scratch.get() + (SState::kScratchSize - z.avail_out));
    if (result == Z_STREAM_END) {
      deflateEnd(&z);
      m_state->open = false;
      return Ok;
    }
    if (result != Z_OK && !(result == Z_BUF_ERROR && full)) return E_BadData;
    if (!full && z.avail_in == 0 && !finish) return Ok;
  }
}

uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t size) {
  while (size > 0) {
    const uInt n = size > UINT_MAX ? UINT_MAX : static_cast<uInt>(size);
    crc = static_cast<uint32_t>(crc32(crc, data, n));
    data += n;
    size -= n;
  }
  return crc;
}

}  // namespace Ulvo
