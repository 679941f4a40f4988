// platform/SystemInfo.h: facts about the running system and processes over POSIX: the kernel
// release (uname) for the OS version, a process's executable (/proc/<pid>/exe), a plain sleep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

/// The kernel release's first two numbers ("6.1.0-18-amd64" gives 6 and 1); 0 and 0 when they
/// cannot be read.
void GetOSRelease(int32_t& major, int32_t& minor);

/// The executable file of process `processId` (0: this process), written into `buffer`
/// (always terminated); false when it cannot be read or does not fit.
bool GetProcessImagePath(int processId, char* buffer, size_t size);

/// Waits `milliseconds` (there is no message queue to keep serving).
void SleepMs(uint32_t milliseconds);

}  // namespace Platform
