// graphics/images/Deflate.h: the one door to zlib: a deflate compressor producing one zlib
// stream (RFC 1950) piece by piece, and the CRC-32 of the PNG standard.
#pragma once

#include "framework/app/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ulvo {

/// The zlib level that libraries default to (6).
inline constexpr int kDefaultDeflateLevel = -1;

class CDeflater {
 public:
  CDeflater();
  ~CDeflater();
  CDeflater(const CDeflater&) = delete;
  CDeflater& operator=(const CDeflater&) = delete;

  /// Starts a zlib stream at `level` (0-9, or kDefaultDeflateLevel); E_Alloc when zlib cannot.
  /// `expectedBytes` (0: unknown) is how much input the stream will take: a small input gets a
  /// window and tables of its size instead of zlib's 256 KB, which it would touch mostly for
  /// nothing.
  RStatus Begin(int level, size_t expectedBytes = 0);
  /// Compresses `size` bytes and appends all output they produce to `out`. With `flush` the
  /// output is complete up to here (a sync flush), so that it can end a chunk; with `finish` the
  /// stream ends. Failure is E_BadData (zlib refused) or E_Alloc.
  RStatus Compress(const uint8_t* data, size_t size, bool flush, bool finish, std::vector<uint8_t>& out);

 private:
  struct SState;
  std::unique_ptr<SState> m_state;
};

/// The running CRC-32 of the PNG standard (start with 0).
uint32_t UpdateCrc32(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace Ulvo
