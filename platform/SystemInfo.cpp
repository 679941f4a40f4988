// platform/SystemInfo.cpp: uname, /proc and nanosleep.

#include "platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Platform {

void GetOSRelease(int32_t& major, int32_t& minor) {
  major = minor = 0;
  utsname name{};
  if (uname(&name) != 0) return;
  char* end = nullptr;
  long a = std::strtol(name.release, &end, 10);
  long b = (end && *end == '.') ? std::strtol(end + 1, nullptr, 10) : 0;
  major = static_cast<int32_t>(a);
  minor = static_cast<int32_t>(b);
}

bool GetProcessImagePath(int processId, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  buffer[0] = 0;
  char link[64];
  if (processId == 0) {
    std::snprintf(link, sizeof link, "/proc/self/exe");
  } else {
    std::snprintf(link, sizeof link, "/proc/%d/exe", processId);
  }
  ssize_t n = readlink(link, buffer, size);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    buffer[0] = 0;
    return false;
  }
  buffer[n] = 0;
  return true;
}

void SleepMs(uint32_t milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace Platform
