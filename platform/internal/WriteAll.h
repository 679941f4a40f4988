// platform/internal/WriteAll.h: writing a whole buffer through a file descriptor, for the
// stand-ins that write files with write(2) (file copies, registry stores).
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace Platform {

/// Writes every byte, again after an interrupting signal: 0, or the errno of the write that
/// failed (EIO when the file takes no more bytes).
inline int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace Platform
