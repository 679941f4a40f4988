// framework/app/SystemUtils.h: small services over the operating system: tick count, waiting,
// environment, OS version, exported functions, process images, and conversions between file
// times, broken-down times and the framework's time stamps with locale date and time texts.
//
// A time stamp is what Ulvo::CTimeStamp holds: seconds since 1970 UTC, -1 when unset.
#pragma once

#include <cstdint>

#include "platform/Time.h"

namespace Ulvo {

class CFSPath;
class CString;

/// Milliseconds since an arbitrary start (monotonic); wraps after about 49.7 days, so compare
/// unsigned differences.
uint32_t GetTickCountMs();

/// Waits `milliseconds`. There is no message queue here, so nothing is dispatched meanwhile.
void WaitWithMessages(uint32_t milliseconds);

/// True when the variable is defined (its text may be empty); false and an empty text otherwise.
bool GetEnvironmentString(const char* name, CString& text);

/// The operating system's version: `kind` the major and `minor` the minor number of the kernel
/// release; `reserved` 0.
void GetOSVersion(int32_t& kind, int32_t& minor, int32_t& reserved);
/// True: this system is of the modern (NT-like) family.
bool IsWindowsNT();

/// The address of an export of a loaded module (a library handle or the main module handle);
/// null when missing.
void* GetProcAddressOf(void* module, const char* name);

/// The executable file of process `processId` (0: this process) as a local path; false when it
/// cannot be found.
bool GetProcessImagePath(int processId, CFSPath& path);

/// The time stamp of a file time; -1 when it lies before 1970 or cannot be converted.
int64_t FileTimeToTimeStamp(const FILETIME& fileTime);
/// False for an unset or unconvertible time stamp.
bool TimeStampToFileTime(int64_t timeStamp, FILETIME& fileTime);
/// Year, month (1-12), day, hour, minute and second of the time stamp's local time; day of
/// week and milliseconds 0. False when it cannot be converted.
bool TimeStampToSystemTime(int64_t timeStamp, SYSTEMTIME& systemTime);
/// The time stamp of a local date and time; -1 for an invalid one.
int64_t SystemTimeToTimeStamp(const SYSTEMTIME& systemTime);

/// The date in the user's locale: the long form ("Monday, July 12, 2004" in English) or the
/// short form ("%x"); at most 100 characters. False when the time stamp cannot be converted.
bool FormatDate(int64_t timeStamp, CString& text, bool longForm);
/// The time in the user's locale ("%X"), without seconds unless `withSeconds`.
bool FormatTime(int64_t timeStamp, CString& text, bool withSeconds);

}  // namespace Ulvo
