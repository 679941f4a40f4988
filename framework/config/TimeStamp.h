// framework/config/TimeStamp.h: Ulvo::CTimeStamp, a calendar time in seconds with an unset
// state, made from local date and time fields or the text "MM/DD/YYYY HH:MM:SS" and formatted
// in local time (the log's "%m/%d/%Y %H:%M:%S"); and Ulvo::CTimer, a periodic timer.
//
// The console programs have no message loop, so no system timer ever fires: a timer keeps its
// place in the running-timer list and its identifier, and FireTimer delivers a tick by hand.
#pragma once

#include <cstdint>
#include <ctime>

namespace Ulvo {

class CString;

class CTimeStamp {
 public:
  static constexpr int64_t kUnset = -1;

  CTimeStamp() = default;
  explicit CTimeStamp(int64_t seconds) : m_time(seconds) {}
  /// The current time.
  static CTimeStamp Now();

  /// Local time fields (month 1-12) through mktime, which normalises them (February 30 is
  /// March 2); unset when mktime fails.
  void Set(int year, int month, int day, int hour, int minute, int second);
  /// "MM/DD/YYYY HH:MM:SS" (separators not checked); unset for a text under 19 characters.
  void Parse(const char* text);
  bool IsSet() const { return m_time != kUnset; }
  int64_t GetTime() const { return m_time; }
  void SetTime(int64_t seconds) { m_time = seconds; }

  /// The local time; false when it cannot be computed (also for an unset stamp).
  bool ToLocal(struct tm& out) const;
  /// strftime of the local time into `buffer`; false when nothing was written.
  bool Format(const char* format, char* buffer, int size) const;
  bool Format(const char* format, CString& out) const;
  /// "%m/%d/%Y %H:%M:%S"; false for an unset stamp.
  bool FormatDefault(CString& out) const;

 private:
  int64_t m_time = kUnset;
};

class CTimer {
 public:
  /// Not running until Start (or `startNow`).
  explicit CTimer(uint32_t interval, bool startNow = false);
  /// Stops the timer first.
  virtual ~CTimer();
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

  /// The work of one tick; false stops the timer.
  virtual bool OnTimer() = 0;

  /// Joins the running-timer list and gets a timer identifier; nothing when already running.
  void Start();
  /// Leaves the list and drops the identifier; nothing when not running.
  void Stop();
  /// Stop, the new interval when it is not 0, Start.
  void Restart(uint32_t interval = 0);

  bool IsRunning() const { return m_running; }
  uint32_t GetInterval() const { return m_interval; }
  uintptr_t GetTimerId() const { return m_timerId; }

  /// The timer procedure: calls OnTimer of the running timer with this identifier and stops it
  /// when that answers false. False when no running timer has the identifier.
  static bool FireTimer(uintptr_t timerId);
  /// Running timers, in the order they were started.
  static int GetRunningCount();

 private:
  uint32_t m_interval;
  bool m_running = false;
  uintptr_t m_timerId = 0;
};

}  // namespace Ulvo
