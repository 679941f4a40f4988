// framework/app/Console.h: the console output of the application classes (usage text, error
// lines), written to the standard error stream.
#pragma once

#include <string_view>

namespace Ulvo {

/// Writes text to standard error as it stands and flushes it.
void WriteToStandardError(std::string_view text);

}  // namespace Ulvo
