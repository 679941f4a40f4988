// graphics/internal/FontFileText.h: the token separators and hexadecimal numbers shared by the
// readers of font-encoding files (graphics/fonts/EncodingFile.cpp) and of the font-information
// file (graphics/fonts/FontInfoFile.cpp).
#pragma once

#include <cstdint>

#include "framework/text/StringUtils.h"

namespace Ulvo::Internal {

/// Blanks, tabs and commas separate the tokens of a line.
inline bool IsFontTokenSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

/// A hexadecimal number as the files write it: optional sign, optional "0x", then digits up to
/// the first other character; no digits read as 0. The low 32 bits are kept, and whether the
/// number lies outside 0-0xFFFFFFFF.
struct SHexValue {
  uint32_t low = 0;
  bool negative = false;
  bool huge = false;

  bool InRange(uint32_t first, uint32_t last) const {
    if (huge) return false;
    if (negative) return low == 0 && first == 0;
    return low >= first && low <= last;
  }
  /// The low 16 bits of the signed value (two's complement when negative).
  uint16_t Low16() const { return static_cast<uint16_t>((negative ? 0u - low : low) & 0xFFFF); }
};

inline SHexValue ReadHexValue(const char* text) {
  SHexValue v;
  const char* p = text;
  if (*p == '+' || *p == '-') v.negative = *p++ == '-';
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
  for (int digit; (digit = HexValue(static_cast<unsigned char>(*p))) >= 0; ++p) {
    if (v.low >> 28) v.huge = true;
    v.low = (v.low << 4) | static_cast<uint32_t>(digit);
  }
  return v;
}

}  // namespace Ulvo::Internal
