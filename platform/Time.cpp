// platform/Time.cpp: local time conversions and locale texts.

#include "platform/Time.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace Platform {
namespace {

// The user's locale for dates and times, made once; the "C" locale when the environment names
// none that is installed. The process-wide locale (setlocale) is left alone.
locale_t UserLocale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!l) l = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    return l;
  }();
  return locale;
}

bool LocalTm(int64_t seconds, std::tm& out) {
  if (seconds < 0) return false;
  auto t = static_cast<std::time_t>(seconds);
  return localtime_r(&t, &out) != nullptr;
}

bool Format(const std::tm& tm, const char* format, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  buffer[0] = 0;
  size_t n = strftime_l(buffer, size, format, &tm, UserLocale());
  // strftime reports 0 both for a text that does not fit and for an empty one.
  return n > 0 || format[0] == 0;
}

// The locale's time format without its seconds field: the "%S" and the separator before it go.
std::string TimeFormatWithoutSeconds() {
  std::string format = nl_langinfo_l(T_FMT, UserLocale());
  int expansions = 0;  // a locale whose formats name each other must not loop
  for (size_t at = 0; (at = format.find('%', at)) != std::string::npos && at + 1 < format.size();) {
    char c = format[at + 1];
    std::string expansion;
    if (c == 'T') expansion = "%H:%M:%S";
    if (c == 'r') expansion = nl_langinfo_l(T_FMT_AMPM, UserLocale());
    if (expansion.empty() || ++expansions > 4) {
      at += 2;
      continue;
    }
    format.replace(at, 2, expansion);
  }
  for (size_t at; (at = format.find("%S")) != std::string::npos;) {
    size_t from = at;
    if (from > 0 && format[from - 1] != '%' && format[from - 1] != ' ') --from;
    format.erase(from, at + 2 - from);
  }
  return format.empty() ? "%H:%M" : format;
}

}  // namespace

bool LocalTimeOf(int64_t seconds, SYSTEMTIME& local) {
  std::tm tm{};
  if (!LocalTm(seconds, tm)) return false;
  local.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  local.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
  local.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  local.wDay = static_cast<uint16_t>(tm.tm_mday);
  local.wHour = static_cast<uint16_t>(tm.tm_hour);
  local.wMinute = static_cast<uint16_t>(tm.tm_min);
  local.wSecond = static_cast<uint16_t>(tm.tm_sec);
  local.wMilliseconds = 0;
  return true;
}

int64_t SecondsOfLocalTime(const SYSTEMTIME& local) {
  if (local.wYear < 1970 || local.wMonth < 1 || local.wMonth > 12 || local.wDay < 1 || local.wDay > 31 ||
      local.wHour > 23 || local.wMinute > 59 || local.wSecond > 60) {
    return -1;
  }
  std::tm tm{};
  tm.tm_year = local.wYear - 1900;
  tm.tm_mon = local.wMonth - 1;
  tm.tm_mday = local.wDay;
  tm.tm_hour = local.wHour;
  tm.tm_min = local.wMinute;
  tm.tm_sec = local.wSecond;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // mktime moves 31 April to 1 May; such a date does not exist.
  if (t < 0 || tm.tm_mday != local.wDay) return -1;
  return static_cast<int64_t>(t);
}

bool FormatLocalDate(int64_t seconds, bool longForm, char* buffer, size_t size) {
  std::tm tm{};
  if (!LocalTm(seconds, tm)) return false;
  if (!longForm) return Format(tm, "%x", buffer, size);
  // The long form follows the usual English order with the locale's day and month names; the
  // C library has no long date format of its own. The day number has no leading zero.
  char format[32];
  std::snprintf(format, sizeof format, "%%A, %%B %d, %%Y", tm.tm_mday);
  return Format(tm, format, buffer, size);
}

bool FormatLocalTime(int64_t seconds, bool withSeconds, char* buffer, size_t size) {
  std::tm tm{};
  if (!LocalTm(seconds, tm)) return false;
  if (withSeconds) return Format(tm, "%X", buffer, size);
  return Format(tm, TimeFormatWithoutSeconds().c_str(), buffer, size);
}

}  // namespace Platform
