// Calendar times with milliseconds (first and last use of a query, the last update
// check) and durations in the same form (configured intervals).
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;

class TimeSpan {
 public:
  TimeSpan() = default;
  // Milliseconds of 1000 or more are carried into the seconds.
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  std::int64_t getSeconds() const noexcept { return _seconds; }
  std::uint16_t getMilliseconds() const noexcept { return _milliseconds; }

  // "days hours:minutes:seconds"; days 0..20000, hours 0..23, minutes and seconds
  // 0..59. False leaves the value as it was.
  bool parse(const char* text);
  // "%D %H:%M:%S": whole days, then the rest as two-digit hours, minutes, seconds.
  CoreLib::StrEx format() const;
  // The span in milliseconds.
  std::int64_t toNumber() const noexcept;

  bool operator==(const TimeSpan&) const = default;

 private:
  std::int64_t _seconds = 0;
  std::uint16_t _milliseconds = 0;
};

class TimeStamp {
 public:
  TimeStamp() = default;
  // Milliseconds of 1000 or more are carried into the seconds.
  TimeStamp(std::int64_t seconds, int milliseconds);

  // The current UTC date and time of day, converted as if they were local time, so
  // that the text forms show the UTC time of day.
  static TimeStamp now();

  void assign(const TimeStamp& other) noexcept { *this = other; }
  std::int64_t getSeconds() const noexcept { return _seconds; }
  std::uint16_t getMilliseconds() const noexcept { return _milliseconds; }

  // True when the local year lies between 2000 and the current year plus one: a
  // stamp written today is always plausible, a damaged one rarely is.
  bool isPlausible() const;
  // "day/month/year hour:minute:second" in local time, milliseconds 0. The year must
  // lie in 1999..3000. False leaves the value as it was.
  bool parse(const char* text);

  // 8 bytes of seconds and 2 of milliseconds, little-endian.
  bool write(COutZipFile& writer) const;
  // False on a short read or milliseconds of 1000 or more; the stamp is then zero.
  bool read(CInpZipFile& reader);

  // Adds n milliseconds (n may be negative), keeping the milliseconds below 1000.
  void addMilliseconds(std::int64_t n) noexcept;
  TimeStamp& operator+=(const TimeSpan& span) noexcept;

  // Milliseconds since the epoch; saturates instead of overflowing.
  std::int64_t toNumber() const noexcept;

  // "%d.%m.%Y %H:%M:%S" and "%d/%m/%Y %H:%M:%S" of the local time; empty when the
  // time cannot be converted.
  CoreLib::StrEx formatDotted() const;
  CoreLib::StrEx formatSlashed() const;

  bool operator==(const TimeStamp&) const = default;

 private:
  CoreLib::StrEx format(char dateSeparator) const;

  std::int64_t _seconds = 0;
  std::uint16_t _milliseconds = 0;
};

}  // namespace DictLib
