// framework/internal/ReplacingWrite.h: writing a file so that it is never left half-written:
// the text goes into a new sibling file, which replaces the file only once it is complete.
// Used by the configuration, registry and profile stores.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/app/Status.h"

namespace Ulvo {

class CFSPath;
class CStream;

/// Creates a unique sibling of `path` (missing folders created) as a file stream with
/// `streamFlags`, lets `write` fill it, and when that and closing succeed renames it over
/// `path`. On any failure the sibling is deleted and `path` is left as it was. Returns the
/// first failure, else Ok.
RStatus WriteFileReplacing(const CFSPath& path, uint32_t streamFlags, const std::function<RStatus(CStream&)>& write);

}  // namespace Ulvo
