// framework/app/SystemUtils.cpp: tick count, environment, OS facts and time conversions over the
// platform's kernel, loader, system and time stand-ins.

#include "framework/app/SystemUtils.h"

#include "framework/files/FSPath.h"
#include "framework/text/String.h"
#include "platform/Kernel.h"
#include "platform/Library.h"
#include "platform/SystemInfo.h"

namespace Ulvo {
namespace {

// File times count 100-nanosecond intervals from 1601; time stamps count seconds from 1970.
constexpr int64_t kFileTimeTicksPerSecond = 10000000;
// 369 years with 89 leap days are 134774 days of 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
// 100 characters and the terminator.
constexpr int kTimeTextSize = 101;

// Common ending of FormatDate and FormatTime. The buffer is read only when `ok` is true, because
// the callers pass it uninitialized and a failed conversion may have left it so.
bool ToText(bool ok, const char* buffer, CString& text) {
  if (!ok) {
    text.Clear();
    return false;
  }
  text = buffer;
  return true;
}

}  // namespace

uint32_t GetTickCountMs() { return Platform::GetTickCount(); }

void WaitWithMessages(uint32_t milliseconds) { Platform::SleepMs(milliseconds); }

bool GetEnvironmentString(const char* name, CString& text) {
  const char* value = Platform::GetEnv(name);
  if (!value) {
    text.Clear();
    return false;
  }
  text = value;
  return true;
}

void GetOSVersion(int32_t& kind, int32_t& minor, int32_t& reserved) {
  Platform::GetOSRelease(kind, minor);
  reserved = 0;
}

bool IsWindowsNT() { return true; }

void* GetProcAddressOf(void* module, const char* name) { return Platform::GetProcAddress(module, name); }

bool GetProcessImagePath(int processId, CFSPath& path) {
  char native[4096];
  // On failure `path` keeps its former value, unlike the text functions here, which clear their
  // result.
  if (!Platform::GetProcessImagePath(processId, native, sizeof native)) return false;
  path.AssignNative(native);
  return true;
}

int64_t FileTimeToTimeStamp(const FILETIME& fileTime) {
  // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
  uint64_t ticks = (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
  // The division drops fractions of a second: 116444736015000000 ticks give 11644473601 seconds,
  // hence time stamp 1. The subtraction is done signed so that times before 1970 become negative
  // and are caught below.
  int64_t seconds = static_cast<int64_t>(ticks / kFileTimeTicksPerSecond) - kSecondsFrom1601To1970;
  SYSTEMTIME local{};
  // `local` is only a probe: its contents are discarded, and the call just tells whether the
  // platform can convert this time.
  if (seconds < 0 || !Platform::LocalTimeOf(seconds, local)) return -1;
  return seconds;
}

bool TimeStampToFileTime(int64_t timeStamp, FILETIME& fileTime) {
  SYSTEMTIME local{};
  // The last second whose tick count still fits 64 bits, 1833029933770; beyond it the
  // multiplication below would wrap.
  constexpr int64_t kLatest = static_cast<int64_t>(UINT64_MAX / kFileTimeTicksPerSecond) - kSecondsFrom1601To1970;
  // All tests come before the first write, so `fileTime` is unchanged when the result is false.
  if (timeStamp < 0 || timeStamp > kLatest || !Platform::LocalTimeOf(timeStamp, local)) return false;
  uint64_t ticks = static_cast<uint64_t>(timeStamp + kSecondsFrom1601To1970) * kFileTimeTicksPerSecond;
  fileTime.dwLowDateTime = static_cast<uint32_t>(ticks);
  fileTime.dwHighDateTime = static_cast<uint32_t>(ticks >> 32);
  return true;
}

bool TimeStampToSystemTime(int64_t timeStamp, SYSTEMTIME& systemTime) {
  if (!Platform::LocalTimeOf(timeStamp, systemTime)) return false;
  // Overwrites whatever weekday the conversion supplied, so callers cannot read the day of the
  // week from here.
  systemTime.wDayOfWeek = 0;
  return true;
}

int64_t SystemTimeToTimeStamp(const SYSTEMTIME& systemTime) { return Platform::SecondsOfLocalTime(systemTime); }

bool FormatDate(int64_t timeStamp, CString& text, bool longForm) {
  char buffer[kTimeTextSize];
  // ToText receives the buffer as a pointer and reads it only in its body, after the formatting
  // call has finished, so the evaluation order of the arguments does not matter.
  return ToText(Platform::FormatLocalDate(timeStamp, longForm, buffer, sizeof buffer), buffer, text);
}

bool FormatTime(int64_t timeStamp, CString& text, bool withSeconds) {
  char buffer[kTimeTextSize];
  return ToText(Platform::FormatLocalTime(timeStamp, withSeconds, buffer, sizeof buffer), buffer, text);
}

}  // namespace Ulvo
