// framework/files/WholeFile.h: writing a file so that it is either complete or absent.
#pragma once

#include <cstdint>
#include <string_view>

namespace Ulvo {

class CFSPath;

/// Writes the text to a sibling file and puts it in the target's place only when all of it was
/// written, so that a failure leaves an earlier file intact and no partial one behind.
/// `streamFlags` adds stream flags (kTranslateLineEnds for CR LF line ends).
bool WriteWholeFile(const CFSPath& target, std::string_view text, uint32_t streamFlags = 0);

}  // namespace Ulvo
