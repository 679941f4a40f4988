// framework/config/TimeStamp.cpp: time stamps over the C library's local time, and timers.

#include "framework/config/TimeStamp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/text/String.h"

namespace Ulvo {
namespace {

// Reads `n` characters of `text` as a decimal number.
int ReadField(const char* text, int n) {
  // Zero-filled, so a field of up to 7 characters stays terminated for strtol. Parse asks for 4 at
  // most.
  char field[8] = {};
  std::memcpy(field, text, static_cast<size_t>(n));
  return static_cast<int>(std::strtol(field, nullptr, 10));
}

// Built on first use, so a timer started by another file's static constructor finds it ready. The
// pointers are not owned.
std::vector<CTimer*>& RunningTimers() {
  static std::vector<CTimer*> timers;
  return timers;
}

// Starts at 1 because 0 is the identifier of a timer that is not running.
uintptr_t g_nextTimerId = 1;

}  // namespace

CTimeStamp CTimeStamp::Now() { return CTimeStamp(static_cast<int64_t>(std::time(nullptr))); }

void CTimeStamp::Set(int year, int month, int day, int hour, int minute, int second) {
  struct tm fields {};
  // struct tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  fields.tm_isdst = -1;
  // mktime answers -1 on failure, which is also kUnset, so no separate check is needed.
  m_time = static_cast<int64_t>(std::mktime(&fields));
}

void CTimeStamp::Parse(const char* text) {
  if (!text || std::strlen(text) < 19) {
    m_time = kUnset;
    return;
  }
  // Offsets in "03/15/2024 08:05:09": month 0, day 3, year 6, hour 11, minute 14, second 17. The
  // last field ends at character 19, hence the length test above.
  Set(ReadField(text + 6, 4), ReadField(text, 2), ReadField(text + 3, 2), ReadField(text + 11, 2),
      ReadField(text + 14, 2), ReadField(text + 17, 2));
}

bool CTimeStamp::ToLocal(struct tm& out) const {
  if (!IsSet()) return false;
  time_t value = static_cast<time_t>(m_time);
  return localtime_r(&value, &out) != nullptr;
}

bool CTimeStamp::Format(const char* format, char* buffer, int size) const {
  if (!buffer || size <= 0) return false;
  // Terminated before the tests below, so a missing format or an unset stamp leaves an empty text.
  buffer[0] = 0;
  struct tm local {};
  if (!format || !ToLocal(local)) return false;
  return std::strftime(buffer, static_cast<size_t>(size), format, &local) > 0;
}

bool CTimeStamp::Format(const char* format, CString& out) const {
  out.Clear();
  if (!format) return false;
  // Room for conversions that grow: the 17 characters of the default format get 117 bytes and need
  // 20 with the terminator.
  int size = static_cast<int>(std::strlen(format)) + 100;
  bool written;
  {
    CString::CBuffer buffer(out, size);
    written = Format(format, buffer.Get(), size);
  }
  return written;
}

bool CTimeStamp::FormatDefault(CString& out) const {
  if (!IsSet()) {
    out.Clear();
    return false;
  }
  return Format("%m/%d/%Y %H:%M:%S", out);
}

CTimer::CTimer(uint32_t interval, bool startNow) : m_interval(interval) {
  if (startNow) Start();
}

CTimer::~CTimer() { Stop(); }

void CTimer::Start() {
  // A second entry in the list would count the timer twice, so a running timer keeps its place and
  // its identifier.
  if (m_running) return;
  RunningTimers().push_back(this);
  m_timerId = g_nextTimerId++;
  m_running = true;
}

void CTimer::Stop() {
  if (!m_running) return;
  auto& timers = RunningTimers();
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
  m_timerId = 0;
  m_running = false;
}

void CTimer::Restart(uint32_t interval) {
  Stop();
  // Must come before Start only by convention of the list: the timer rejoins at the end under a
  // new identifier, even if it was stopped before.
  if (interval != 0) m_interval = interval;
  Start();
}

bool CTimer::FireTimer(uintptr_t timerId) {
  auto& timers = RunningTimers();
  auto it = std::find_if(timers.begin(), timers.end(), [&](CTimer* t) { return t->m_timerId == timerId; });
  if (it == timers.end()) return false;
  // OnTimer may start or stop timers, so the list is not walked across the call.
  CTimer* timer = *it;
  // OnTimer may have restarted the timer. It then has a new identifier, and the false answer,
  // which belongs to the old run, must not stop the new one.
  if (!timer->OnTimer() && timer->m_timerId == timerId) timer->Stop();
  return true;
}

int CTimer::GetRunningCount() { return static_cast<int>(RunningTimers().size()); }

}  // namespace Ulvo
