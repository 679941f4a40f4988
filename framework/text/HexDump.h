// framework/text/HexDump.h: a diagnostic hex dump of a memory block onto a stream, 16 bytes a
// line with their offset, hex values and printable characters.
#pragma once

#include "framework/text/Stream.h"

namespace Ulvo {

/// Writes the bytes from `first` up to `end`, each line as
/// [prefix] "0x%04x: " 16 cells "%02x " (blanks past the end, one more blank before the 5th,
/// 9th and 13th) " |" 16 characters ("." for unprintable ones, grouped the same way) "|" LF.
/// Nothing is written for an empty block. False when a write failed.
bool HexDump(CStream& stream, const void* first, const void* end, const char* prefix = nullptr);

}  // namespace Ulvo
