// graphics/fonts/BuiltinEncodings.h: the 73 encodings that the program carries itself (symbol and
// math fonts, the Windows and Mac code pages, the east-Asian repertoires, "ZRCode", "Unknown")
// and the inclusion table between them.
//
// They are built once, in one fixed order, by the first use of the encoding registry (which
// happens before main); each adds itself at the front, so after start-up the registry begins
// with "Unknown", "ZRCode", "MacTurkish" and ends with "ZRMain". Their tables are static data;
// the registry never deletes them, and they stay valid until the process ends.
#pragma once

#include <cstddef>
#include <span>

namespace Ulvo {

class CEncoding;

/// One pair of the inclusion table: every character of `member` is shown by `container`.
struct SEncodingInclusion {
  const CEncoding* container;
  const CEncoding* member;
};

/// Builds the built-in encodings when they do not exist yet (GetEncodingList calls this).
void EnsureBuiltinEncodings();
/// True while the built-in encodings are being built.
bool IsBuildingBuiltinEncodings();

/// The names of the built-in encodings in construction order.
std::span<const char* const> GetBuiltinEncodingNames();
/// The built-in encoding of a name (not one registered later under the same name); null when
/// there is none.
const CEncoding* FindBuiltinEncoding(const char* name);
/// The used pairs of the inclusion table, in table order.
std::span<const SEncodingInclusion> GetEncodingInclusions();

}  // namespace Ulvo
