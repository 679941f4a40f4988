// graphics/internal/BigEndian.h: reading the big-endian fields of font tables (sfnt, CFF). The
// caller has checked that the bytes lie inside its data.
#pragma once

#include <cstdint>

namespace Ulvo::Internal {

inline uint16_t ReadU16BE(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline uint32_t ReadU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace Ulvo::Internal
