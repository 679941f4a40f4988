// platform/Kernel.h: stand-in for the Win32 kernel services the framework calls (last error,
// environment, main module, tick count), over POSIX.
// Errors are reported as Win32 error numbers, so that the framework keeps one mapping from
// those numbers to its status codes; errno values are translated here, once.
#pragma once

#include <cstdint>

namespace Platform {

/// The Win32 error numbers that the errno translation produces.
enum : uint32_t {
  kErrorSuccess = 0,
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorAccessDenied = 5,
  kErrorInvalidHandle = 6,
  kErrorNotEnoughMemory = 8,
  kErrorWriteProtect = 19,
  kErrorSharingViolation = 32,
  kErrorFileExists = 80,
  kErrorInvalidParameter = 87,
  kErrorBufferOverflow = 111,
  kErrorDiskFull = 112,
  kErrorInvalidName = 123,
  kErrorModuleNotFound = 126,
  kErrorDirNotEmpty = 145,
  kErrorBusy = 170,
  kErrorAlreadyExists = 183,
  kErrorFilenameTooLong = 206,
  kErrorDirectory = 267,
  kErrorGenFailure = 31,
};

/// Translates an errno value into the Win32 error number of the same condition
/// (ENOENT gives 2, EACCES gives 5, ENOTEMPTY gives 145, ...); unknown values give 31.
uint32_t Win32ErrorFromErrno(int err);

/// The calling thread's last error as a Win32 error number: the translation of errno, unless
/// SetLastError stored a number since the last call that changed errno.
uint32_t GetLastError();
void SetLastError(uint32_t error);

/// The system's message text for a Win32 error number, written into `buffer` (always
/// terminated, cut to `size`); an empty text when there is none.
void GetErrorText(uint32_t error, char* buffer, int size);

/// Opaque handle of the running program's main module; never null. Defined beside the loader
/// stand-in that the program links (Library.cpp, or NoLibrary.cpp where the C library is linked in).
void* GetMainModuleHandle();

/// Milliseconds since an arbitrary start, from the monotonic clock; wraps like GetTickCount.
uint32_t GetTickCount();

/// The number of the running process, as the system knows it.
uint32_t GetCurrentProcessId();

/// The value of an environment variable, or null when it is not defined.
const char* GetEnv(const char* name);

}  // namespace Platform
