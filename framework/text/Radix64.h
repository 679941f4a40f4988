// framework/text/Radix64.h: a radix-64 text form of a byte stream and its decoder, for binary
// data inside text. The alphabet is a-z, A-Z, 0-9 and two characters of the caller's choice
// (by default "+" and "-"). Three bytes b0 b1 b2 become four characters with the values
// b0 & 63, (b1 & 15) << 2 | b0 >> 6, (b2 & 3) << 4 | b1 >> 4, b2 >> 2; a short last group
// gets one more character for its pending high bits; there is no padding.
#pragma once

#include "framework/text/Stream.h"

namespace Ulvo {

/// Encodes every byte of `source` up to its end onto `destination`. With a line length of at
/// least 1 and both texts given, `lineEnd` and then `linePrefix` are written after every
/// `lineLength` characters. False when a write failed.
bool WriteRadix64(CStream& destination, CStream& source, int lineLength = 0, const char* lineEnd = nullptr,
                  const char* linePrefix = nullptr, char value62 = '+', char value63 = '-');

/// Decodes characters of `source` up to `terminator` (0: none) or its end onto `destination`,
/// skipping every character outside the alphabet (line breaks, prefixes). Bits left over after
/// the last whole byte are dropped. False when a write failed.
bool ReadRadix64(CStream& source, CStream& destination, char terminator = 0, char value62 = '+',
                 char value63 = '-');

}  // namespace Ulvo
