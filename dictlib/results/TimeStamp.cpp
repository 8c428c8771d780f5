/*
 * Keeps time stamps and time spans as whole seconds plus 0..999 milliseconds. Additions and
 * conversions to a single millisecond count saturate at the ends of the 64-bit range instead of
 * wrapping. Stamps convert to and from local calendar time for text written as day/month/year with
 * a time. A stamp can be checked for a plausible year. In a container a stamp is stored as 8 bytes
 * of seconds followed by 2 bytes of milliseconds.
 */
#include "dictlib/results/TimeStamp.h"

#include <cstdio>
#include <limits>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/SystemTime.h"

namespace DictLib {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  // On overflow the result sticks at the end of the range that b pushes toward.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
  return r;
}

// Seconds and milliseconds as milliseconds, saturated at the ends of the range.
std::int64_t toMilliseconds(std::int64_t seconds, std::uint16_t ms) noexcept {
  std::int64_t r;
  if (__builtin_mul_overflow(seconds, std::int64_t{1000}, &r)) return seconds > 0 ? kMax : kMin;
  return saturatedAdd(r, ms);
}

// Splits n milliseconds into whole seconds (rounded down) and 0..999 milliseconds.
void splitMilliseconds(std::int64_t n, std::int64_t& seconds, std::uint16_t& ms) noexcept {
  // Flooring the division keeps the remainder in 0..999: -1500 gives -2 seconds and 500 ms, not -1
  // and -500.
  std::int64_t s = n / 1000;
  std::int64_t rest = n % 1000;
  if (rest < 0) {
    rest += 1000;
    --s;
  }
  seconds = s;
  ms = static_cast<std::uint16_t>(rest);
}

}  // namespace

// --- TimeSpan

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  std::int64_t carry;
  // Milliseconds beyond a second carry into the seconds: 2500 adds 2 seconds and keeps 500.
  splitMilliseconds(milliseconds, carry, _milliseconds);
  _seconds = ((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds + carry;
}

bool TimeSpan::parse(const char* text) {
  if (!text) return false;
  int days, hours, minutes, seconds;
  // Text like "3 04:05:06" means 3 days, 4 hours, 5 minutes and 6 seconds. Any other shape, or a
  // field out of range, returns false and leaves the span unchanged.
  if (std::sscanf(text, "%d %d:%d:%d", &days, &hours, &minutes, &seconds) != 4) return false;
  if (days < 0 || days > 20000 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 ||
      seconds < 0 || seconds > 59)
    return false;
  *this = TimeSpan(days, hours, minutes, seconds);
  return true;
}

CoreLib::StrEx TimeSpan::format() const {
  // A negative span (never parsed, only computed) shows its size after a minus sign.
  bool negative = _seconds < 0;
  // Negating through the unsigned type also works for the smallest int64.
  std::uint64_t s = negative ? 0 - static_cast<std::uint64_t>(_seconds) : _seconds;
  char text[48];
  // 90061 seconds show as "1 01:01:01"; milliseconds are not shown.
  std::snprintf(text, sizeof text, "%s%llu %02u:%02u:%02u", negative ? "-" : "",
                static_cast<unsigned long long>(s / 86400), static_cast<unsigned>(s % 86400 / 3600),
                static_cast<unsigned>(s % 3600 / 60), static_cast<unsigned>(s % 60));
  return CoreLib::StrEx(text);
}

std::int64_t TimeSpan::toNumber() const noexcept { return toMilliseconds(_seconds, _milliseconds); }

// --- TimeStamp

TimeStamp::TimeStamp(std::int64_t seconds, int milliseconds) {
  std::int64_t carry;
  splitMilliseconds(milliseconds, carry, _milliseconds);
  _seconds = saturatedAdd(seconds, carry);
}

TimeStamp TimeStamp::now() {
  Platform::CalendarTime utc = Platform::utcNow();
  std::int64_t seconds = 0;
  Platform::localTimeToSeconds(utc, seconds);
  return TimeStamp(seconds, utc.millisecond);
}

bool TimeStamp::isPlausible() const {
  Platform::CalendarTime local;
  if (!Platform::secondsToLocalTime(_seconds, local)) return false;
  // Plausible means a local year from 2000 up to the year after the current one.
  return local.year >= 2000 && local.year <= Platform::utcNow().year + 1;
}

bool TimeStamp::parse(const char* text) {
  if (!text) return false;
  Platform::CalendarTime t;
  // Text is read as day/month/year hours:minutes:seconds. Milliseconds become 0, and a failed
  // parse leaves the stamp unchanged.
  if (std::sscanf(text, "%d/%d/%d %d:%d:%d", &t.day, &t.month, &t.year, &t.hour, &t.minute,
                  &t.second) != 6)
    return false;
  if (t.year < 1999 || t.year > 3000 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
      t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return false;
  std::int64_t seconds;
  if (!Platform::localTimeToSeconds(t, seconds)) return false;
  _seconds = seconds;
  _milliseconds = 0;
  return true;
}

bool TimeStamp::write(COutZipFile& writer) const {
  // Seconds go out as 8 bytes and milliseconds as 2, the same layout that read expects.
  writer.writeInt64(static_cast<std::uint64_t>(_seconds));
  writer.writeInt16(_milliseconds);
  return true;
}

bool TimeStamp::read(CInpZipFile& reader) {
  std::uint64_t seconds = 0;
  std::uint16_t ms = 0;
  // A short read, or a millisecond field of 1000 or more, resets the stamp to its default and
  // returns false.
  if (!reader.readInt64(seconds) || !reader.readInt16(ms) || ms >= 1000) {
    *this = TimeStamp();
    return false;
  }
  _seconds = static_cast<std::int64_t>(seconds);
  _milliseconds = ms;
  return true;
}

void TimeStamp::addMilliseconds(std::int64_t n) noexcept {
  std::int64_t seconds;
  std::uint16_t ms;
  splitMilliseconds(n, seconds, ms);
  // With 700 ms held and n = 500, the sum is 1200, so 200 ms remain and one second carries.
  ms += _milliseconds;
  if (ms >= 1000) {
    ms -= 1000;
    seconds += 1;  // cannot overflow: n / 1000 is far from the limits
  }
  _seconds = saturatedAdd(_seconds, seconds);
  _milliseconds = ms;
}

TimeStamp& TimeStamp::operator+=(const TimeSpan& span) noexcept {
  // Seconds are added first; the span's milliseconds then go through addMilliseconds so they can
  // carry into the seconds.
  _seconds = saturatedAdd(_seconds, span.getSeconds());
  addMilliseconds(span.getMilliseconds());
  return *this;
}

std::int64_t TimeStamp::toNumber() const noexcept {
  return toMilliseconds(_seconds, _milliseconds);
}

CoreLib::StrEx TimeStamp::format(char dateSeparator) const {
  Platform::CalendarTime t;
  // An empty string is returned when the seconds have no local calendar time.
  if (!Platform::secondsToLocalTime(_seconds, t)) return CoreLib::StrEx();
  char text[64];
  // Day and month are padded to two digits, the year is printed as it is, and the time follows
  // after a space.
  std::snprintf(text, sizeof text, "%02d%c%02d%c%d %02d:%02d:%02d", t.day, dateSeparator, t.month,
                dateSeparator, t.year, t.hour, t.minute, t.second);
  return CoreLib::StrEx(text);
}

CoreLib::StrEx TimeStamp::formatDotted() const { return format('.'); }
CoreLib::StrEx TimeStamp::formatSlashed() const { return format('/'); }

}  // namespace DictLib
