// framework/app/Console.h: the console output of the application classes: error lines on the
// standard error stream, and the usage and version that a user asked for on standard output.
#pragma once

#include <string_view>

namespace Ulvo {

/// Writes text to standard error as it stands and flushes it.
void WriteToStandardError(std::string_view text);
/// Writes text to standard output as it stands and flushes it; false when it could not be
/// written whole (a full disk, a closed pipe).
bool WriteToStandardOutput(std::string_view text);

}  // namespace Ulvo
