/*
 * Wraps the C runtime's clock and time-zone conversions. utcNow reads CLOCK_REALTIME and breaks it
 * down with gmtime_r. The two conversions go through mktime and localtime_r, so the process's
 * time-zone setting decides the offset and daylight saving. In both directions, tm's years counted
 * from 1900 and months counted from 0 are shifted to CalendarTime's full year and 1-based month.
 */
#include "platform/SystemTime.h"

#include <cerrno>
#include <ctime>
#include <limits>

namespace Platform {

CalendarTime utcNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  CalendarTime c;
  c.year = t.tm_year + 1900;
  c.month = t.tm_mon + 1;
  c.day = t.tm_mday;
  c.hour = t.tm_hour;
  c.minute = t.tm_min;
  c.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second stays within the minute
  // Nanoseconds are truncated to milliseconds: 999,999,999 ns gives 999, so the value stays within
  // 0..999.
  c.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return c;
}

bool localTimeToSeconds(const CalendarTime& local, std::int64_t& seconds) {
  tm t{};
  t.tm_year = local.year - 1900;
  t.tm_mon = local.month - 1;
  t.tm_mday = local.day;
  t.tm_hour = local.hour;
  t.tm_min = local.minute;
  t.tm_sec = local.second;
  // -1 lets mktime work out for itself whether daylight saving applies at that local time.
  t.tm_isdst = -1;
  errno = 0;
  time_t r = mktime(&t);
  // -1 is also one second before 1970; only errno tells the two apart.
  if (r == static_cast<time_t>(-1) && errno != 0) return false;
  seconds = static_cast<std::int64_t>(r);
  return true;
}

bool secondsToLocalTime(std::int64_t seconds, CalendarTime& local) {
  // Where time_t is narrower than 64 bits, this rejects values it cannot hold; otherwise a year
  // too large is reported by localtime_r failing.
  if (seconds > std::numeric_limits<time_t>::max() || seconds < std::numeric_limits<time_t>::min())
    return false;
  time_t s = static_cast<time_t>(seconds);
  tm t{};
  if (!localtime_r(&s, &t)) return false;
  local.year = t.tm_year + 1900;
  local.month = t.tm_mon + 1;
  local.day = t.tm_mday;
  local.hour = t.tm_hour;
  local.minute = t.tm_min;
  local.second = t.tm_sec;
  // localtime_r works in whole seconds, so no fraction is known.
  local.millisecond = 0;
  return true;
}

}  // namespace Platform
