// speech/program/RuleFileTime.h: the last-write time of a rule file, in nanoseconds, so that an
// edit within the same second as a compile is still seen.
#pragma once

#include <cstdint>

/// A time that is not known.
inline constexpr int64_t kUnsetFileTime = -1;

/// The last-write time of the file at a native path (links followed); kUnsetFileTime when it
/// cannot be read.
int64_t ReadRuleFileTime(const char* nativePath);
