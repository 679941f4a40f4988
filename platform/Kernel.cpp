// platform/Kernel.cpp: Win32 kernel stand-ins over POSIX (errno, getenv, clock_gettime).

#include "platform/Kernel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace Platform {
namespace {

// Supplies Win32-style errors, process data and a tick count from POSIX calls. The last error has
// two sources: a number stored by SetLastError, and errno translated through a table. A stored
// number is paired with the errno value seen at that moment, and GetLastError prefers it until
// errno differs. This state is per thread, as errno is, so threads do not see each other's errors.
struct SErrnoMapping {
  int err;
  uint32_t win32;
};

// Each errno stands for the Win32 error that Windows reports for the same condition.
constexpr SErrnoMapping kErrnoTable[] = {
    {0, kErrorSuccess},
    {ENOENT, kErrorFileNotFound},
    {ENOTDIR, kErrorPathNotFound},
    {ELOOP, kErrorPathNotFound},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EROFS, kErrorWriteProtect},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EEXIST, kErrorAlreadyExists},
    {EINVAL, kErrorInvalidParameter},
    {ENAMETOOLONG, kErrorFilenameTooLong},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {ENOSPC, kErrorDiskFull},
    {EISDIR, kErrorAccessDenied},
    {EBUSY, kErrorBusy},
    {ETXTBSY, kErrorSharingViolation},
    {EWOULDBLOCK, kErrorSharingViolation},
};

thread_local uint32_t t_storedError = 0;
// The errno value when SetLastError ran; a different value later means that a newer call has
// failed.
thread_local int t_errnoAtStore = 0;
thread_local bool t_hasStored = false;

}  // namespace

uint32_t Win32ErrorFromErrno(int err) {
  for (const SErrnoMapping& m : kErrnoTable) {
    if (m.err == err) return m.win32;
  }
  // An errno without a table row ends here, so callers get a nonzero error for it.
  return kErrorGenFailure;
}

uint32_t GetLastError() {
  // With errno 0, SetLastError(8) makes this return 8; once a failing open sets errno to ENOENT,
  // the result is 2.
  if (t_hasStored && errno == t_errnoAtStore) return t_storedError;
  // Dropped for good, so that errno returning to its earlier value cannot revive the old number.
  t_hasStored = false;
  return Win32ErrorFromErrno(errno);
}

void SetLastError(uint32_t error) {
  t_storedError = error;
  t_errnoAtStore = errno;
  t_hasStored = true;
}

void GetErrorText(uint32_t error, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // Numbers without a case below, such as kErrorBusy, leave this empty text as the result.
  buffer[0] = 0;
  const char* text = nullptr;
  switch (error) {
    case kErrorSuccess: text = "The operation completed successfully."; break;
    case kErrorFileNotFound: text = "The system cannot find the file specified."; break;
    case kErrorPathNotFound: text = "The system cannot find the path specified."; break;
    case kErrorAccessDenied: text = "Access is denied."; break;
    case kErrorInvalidHandle: text = "The handle is invalid."; break;
    case kErrorNotEnoughMemory: text = "Not enough memory resources are available to process this command."; break;
    case kErrorWriteProtect: text = "The media is write protected."; break;
    case kErrorSharingViolation: text = "The process cannot access the file because it is being used by another process."; break;
    case kErrorFileExists: text = "The file exists."; break;
    case kErrorInvalidParameter: text = "The parameter is incorrect."; break;
    case kErrorDiskFull: text = "There is not enough space on the disk."; break;
    case kErrorInvalidName: text = "The filename, directory name, or volume label syntax is incorrect."; break;
    case kErrorModuleNotFound: text = "The specified module could not be found."; break;
    case kErrorDirNotEmpty: text = "The directory is not empty."; break;
    case kErrorAlreadyExists: text = "Cannot create a file when that file already exists."; break;
    case kErrorFilenameTooLong: text = "The filename or extension is too long."; break;
    default: break;
  }
  if (!text) return;
  // strncpy adds no terminator when it cuts the text, hence the explicit one below: with size 5,
  // "Access is denied." becomes "Acce".
  std::strncpy(buffer, text, static_cast<size_t>(size) - 1);
  buffer[size - 1] = 0;
}

uint32_t GetCurrentProcessId() { return static_cast<uint32_t>(::getpid()); }

uint32_t GetTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Computed in 64 bits so that the cast below simply drops the high bits, wrapping after about
  // 49.7 days. For example, 3 s and 250000000 ns give 3250.
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

const char* GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

}  // namespace Platform
