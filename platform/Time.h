// platform/Time.h: stand-ins for the Win32 time records (FILETIME, SYSTEMTIME) and the local
// time and locale date/time texts over the C library (localtime_r, mktime, strftime_l in the
// user's locale from LC_ALL / LC_TIME / LANG). Times are seconds since 1970 UTC; times before
// 1970 are not supported.
#pragma once

#include <cstddef>
#include <cstdint>

/// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
  uint32_t dwLowDateTime;
  uint32_t dwHighDateTime;
};

/// A broken-down date and time; month 1-12, day of week 0 (Sunday) to 6.
struct SYSTEMTIME {
  uint16_t wYear;
  uint16_t wMonth;
  uint16_t wDayOfWeek;
  uint16_t wDay;
  uint16_t wHour;
  uint16_t wMinute;
  uint16_t wSecond;
  uint16_t wMilliseconds;
};

namespace Platform {

/// The local date and time of `seconds` (milliseconds 0); false when it cannot be converted.
bool LocalTimeOf(int64_t seconds, SYSTEMTIME& local);
/// The seconds of a local date and time; -1 when a field is out of range or it cannot be
/// converted.
int64_t SecondsOfLocalTime(const SYSTEMTIME& local);

/// The user's locale's date of `seconds`: its short form ("%x"), or the long form
/// "weekday, month day, year" with the locale's names. False when it cannot be converted or
/// does not fit `size` bytes.
bool FormatLocalDate(int64_t seconds, bool longForm, char* buffer, size_t size);
/// The user's locale's time of `seconds` ("%X"), without seconds unless `withSeconds`.
bool FormatLocalTime(int64_t seconds, bool withSeconds, char* buffer, size_t size);

}  // namespace Platform
