/*
 * Tests the local-time conversions with round trips over dates at and across year and century
 * boundaries. It checks that an out-of-range day carries into the next month, and it checks utcNow
 * and the range guard of secondsToLocalTime.
 */
#include "platform/SystemTime.h"

#include <gtest/gtest.h>

using Platform::CalendarTime;

TEST(SystemTimeTest, LocalTimeRoundTripsThroughSeconds) {
  const CalendarTime cases[] = {{2000, 1, 1, 0, 0, 0, 0},
                                {2026, 7, 15, 13, 45, 59, 0},
                                {1999, 12, 31, 23, 59, 59, 0},
                                {2100, 2, 28, 12, 0, 0, 0},
                                {1970, 1, 2, 0, 0, 0, 0}};
  // Milliseconds are not compared, since secondsToLocalTime always sets them to 0.
  for (const auto& c : cases) {
    std::int64_t s = 0;
    ASSERT_TRUE(Platform::localTimeToSeconds(c, s)) << c.year;
    CalendarTime back;
    ASSERT_TRUE(Platform::secondsToLocalTime(s, back));
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(back.hour, c.hour);
    EXPECT_EQ(back.minute, c.minute);
    EXPECT_EQ(back.second, c.second);
  }
}

TEST(SystemTimeTest, FieldsOutOfRangeCarryTheCWay) {
  std::int64_t a = 0, b = 0;
  ASSERT_TRUE(Platform::localTimeToSeconds({2021, 4, 31, 12, 0, 0, 0}, a));
  ASSERT_TRUE(Platform::localTimeToSeconds({2021, 5, 1, 12, 0, 0, 0}, b));
  // Day 31 of April carries into 1 May at the same hour, so both give the same second.
  EXPECT_EQ(a, b);
}

TEST(SystemTimeTest, NowIsACurrentUtcTime) {
  CalendarTime now = Platform::utcNow();
  // A sanity bound on the system clock; a machine whose clock is set before 2024 fails here.
  EXPECT_GE(now.year, 2024);
  EXPECT_LE(now.millisecond, 999);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

TEST(SystemTimeTest, SecondsBeyondTheRuntimeRangeDoNotConvert) {
  CalendarTime t;
  // INT64_MAX seconds lies far beyond any year that tm_year holds, so the conversion fails either
  // at the range check or in localtime_r.
  EXPECT_FALSE(Platform::secondsToLocalTime(INT64_MAX, t));
}
