// The system clock and the conversions between seconds since 1970 and calendar
// time in the local time zone, the way the C runtime does them, so that the engine
// needs no system header for time stamps.
#pragma once

#include <cstdint>

namespace Platform {

struct CalendarTime {
  int year = 1970;  // full year, e.g. 2026
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;  // 0..999
};

// The current date and time of day in UTC, with milliseconds.
CalendarTime utcNow();

// Seconds since 1970-01-01 00:00:00 UTC of a local date and time; the time zone's
// daylight saving decides itself. Out-of-range fields are carried the C way (day 31
// of April is 1 May). False when the time cannot be represented.
bool localTimeToSeconds(const CalendarTime& local, std::int64_t& seconds);

// The local date and time of `seconds` (milliseconds 0). False when it cannot be
// converted (a year beyond what the runtime can hold).
bool secondsToLocalTime(std::int64_t seconds, CalendarTime& local);

}  // namespace Platform
