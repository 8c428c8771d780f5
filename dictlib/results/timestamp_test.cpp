/*
 * Tests TimeStamp, which holds seconds plus milliseconds, and TimeSpan, which is built from days,
 * hours, minutes, seconds and milliseconds. Arithmetic and construction carry surplus milliseconds
 * into seconds. Text is day first and never shows milliseconds, and a refused parse keeps the old
 * value. Plausibility runs from 2000 to the end of the next UTC year. The binary form is written
 * and read back through a zip component, and a refused read resets the stamp to its default.
 */
#include "dictlib/results/TimeStamp.h"

#include <gtest/gtest.h>

#include <string>

#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"
#include "platform/SystemTime.h"

using DictLib::TimeSpan;
using DictLib::TimeStamp;

namespace {

// The conversion makes EXPECT_EQ compare text rather than pointers, and print readable strings on
// failure.
std::string str(const CoreLib::StrEx& s) { return std::string(s.c_str()); }

// On a refused parse a failure naming the text is recorded, and the default stamp is returned,
// since parse keeps the value.
TimeStamp stampOf(const char* text) {
  TimeStamp t;
  EXPECT_TRUE(t.parse(text)) << text;
  return t;
}

}  // namespace

TEST(TimeStampTest, MillisecondsCarryAcrossSecondBoundaries) {
  TimeStamp t(1'700'000'000, 999);
  // 999 ms plus 2 is 1001 ms, which carries one second and leaves 1 ms; subtracting 2 then borrows
  // it back.
  t.addMilliseconds(2);
  EXPECT_EQ(t.getSeconds(), 1'700'000'001);
  EXPECT_EQ(t.getMilliseconds(), 1);
  t.addMilliseconds(-2);
  EXPECT_EQ(t, TimeStamp(1'700'000'000, 999));
  // 999 + 2500 = 3499 ms, which is three more seconds and 499 ms.
  t.addMilliseconds(2'500);
  EXPECT_EQ(t, TimeStamp(1'700'000'003, 499));
  // The number is seconds times 1000 plus milliseconds.
  EXPECT_EQ(t.toNumber(), 1'700'000'003'499);

  // 499 + 600 = 1099 ms, which carries one second onto the added second: 3 + 1 + 1 = 5 seconds and
  // 99 ms.
  t += TimeSpan(0, 0, 0, 1, 600);
  EXPECT_EQ(t, TimeStamp(1'700'000'005, 99));
  // The constructor also normalises: 1500 ms becomes one extra second and 500 ms.
  EXPECT_EQ(TimeStamp(5, 1500), TimeStamp(6, 500));
}

TEST(TimeStampTest, TextFormsShowTheLocalTimeWithoutMilliseconds) {
  // The text is day/month/year, so this is the 5th of March.
  TimeStamp t = stampOf("5/3/2024 7:08:09");
  EXPECT_EQ(t.getMilliseconds(), 0);
  EXPECT_EQ(str(t.formatSlashed()), "05/03/2024 07:08:09");
  EXPECT_EQ(str(t.formatDotted()), "05.03.2024 07:08:09");
  // 999 ms are dropped, not rounded, so the shown second stays 09.
  t.addMilliseconds(999);
  EXPECT_EQ(str(t.formatSlashed()), "05/03/2024 07:08:09");
  // The slashed form reads back to the same value.
  EXPECT_EQ(stampOf(str(stampOf("31/12/2030 23:59:59").formatSlashed()).c_str()),
            stampOf("31/12/2030 23:59:59"));
  // A stamp beyond the formattable range yields an empty string.
  EXPECT_EQ(str(TimeStamp(INT64_MAX, 0).formatDotted()), "");
}

TEST(TimeStampTest, ParseRefusesBadTextsAndKeepsTheValue) {
  const char* bad[] = {
      "1/1/1998 12:00:00",  // before 1999
      "1/1/2020 24:00:00",
      "1/1/2020 12:60:00",
      "1/1/2020 12:00:60",
      "1/1/2020 -1:00:00",
      "1/1/2020 12:00",  // five numbers
      "0/1/2020 12:00:00",
      "32/1/2020 12:00:00",
      "1/0/2020 12:00:00",
      "1/13/2020 12:00:00",
      "1/1/3001 12:00:00",  // beyond what the stamps are meant for
      "",
      "now",
  };
  TimeStamp t(12345, 678);
  for (const char* text : bad) {
    EXPECT_FALSE(t.parse(text)) << text;
    EXPECT_EQ(t, TimeStamp(12345, 678)) << text;
  }
  EXPECT_FALSE(t.parse(nullptr));
  // 1999 is the earliest year parse accepts, even though isPlausible still rejects it.
  EXPECT_TRUE(t.parse("1/1/1999 00:00:00"));
}

TEST(TimeStampTest, PlausibleYearsRunFrom2000ToNextYear) {
  const int year = Platform::utcNow().year;
  EXPECT_FALSE(TimeStamp().isPlausible());  // 1970
  EXPECT_FALSE(stampOf("31/12/1999 23:59:59").isPlausible());
  EXPECT_TRUE(stampOf("1/1/2000 00:00:00").isPlausible());
  // Stamps written now must stay plausible, also in the years after 2025.
  EXPECT_TRUE(TimeStamp::now().isPlausible());
  EXPECT_TRUE(stampOf("15/6/2026 12:00:00").isPlausible());
  // The window ends at the last second of next year, derived from the current UTC year read once
  // above.
  std::string lastDay = "31/12/" + std::to_string(year + 1) + " 23:59:59";
  std::string tooLate = "1/1/" + std::to_string(year + 2) + " 00:00:00";
  EXPECT_TRUE(stampOf(lastDay.c_str()).isPlausible());
  EXPECT_FALSE(stampOf(tooLate.c_str()).isPlausible());
  EXPECT_FALSE(TimeStamp(INT64_MAX, 0).isPlausible());
}

TEST(TimeStampTest, NowShowsTheUtcTimeOfDay) {
  // A minute change between the two utcNow calls would make the expected prefix ambiguous, so up
  // to three attempts are made; if all three straddle a minute, nothing is checked.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Platform::CalendarTime before = Platform::utcNow();
    TimeStamp now = TimeStamp::now();
    Platform::CalendarTime after = Platform::utcNow();
    if (before.minute != after.minute) continue;  // a minute turned in between
    char expected[32];
    std::snprintf(expected, sizeof expected, "%02d/%02d/%d %02d:%02d", after.day, after.month,
                  after.year, after.hour, after.minute);
    // The first 16 characters are "dd/mm/yyyy hh:mm", so the seconds, which may differ, are left
    // out.
    EXPECT_EQ(str(now.formatSlashed()).substr(0, 16), expected);
    EXPECT_LT(now.getMilliseconds(), 1000);
    return;
  }
}

TEST(TimeSpanTest, ConstructParseAndFormat) {
  TimeSpan twelveHours;
  ASSERT_TRUE(twelveHours.parse("0 12:00:00"));
  EXPECT_EQ(twelveHours.getSeconds(), 43200);
  EXPECT_EQ(twelveHours.toNumber(), 43'200'000);
  EXPECT_EQ(str(twelveHours.format()), "0 12:00:00");
  EXPECT_EQ(twelveHours, TimeSpan(0, 12, 0, 0));

  TimeSpan span(365, 2, 3, 4, 5);
  // The arguments run days, hours, minutes, seconds, milliseconds.
  EXPECT_EQ(span.getSeconds(), ((365 * 24 + 2) * 60 + 3) * 60 + 4);
  EXPECT_EQ(str(span.format()), "365 02:03:04");
  EXPECT_EQ(span.toNumber(), span.getSeconds() * 1000 + 5);
  EXPECT_EQ(TimeSpan(0, 0, 0, 0, 2500), TimeSpan(0, 0, 0, 2, 500));

  TimeSpan kept(0, 0, 5, 0);
  // The day count is capped at 20000, and each time field must lie in its usual range.
  for (const char* text : {"20001 00:00:00", "1 24:00:00", "1 00:60:00", "1 00:00:60",
                           "-1 00:00:00", "1 00:00", "", "soon"}) {
    EXPECT_FALSE(kept.parse(text)) << text;
    EXPECT_EQ(kept, TimeSpan(0, 0, 5, 0)) << text;
  }
  EXPECT_TRUE(kept.parse("20000 23:59:59"));
  EXPECT_EQ(str(kept.format()), "20000 23:59:59");
}

TEST(TimeStampTest, BinaryFormRoundTripsAndRefusesBadMilliseconds) {
  ziptest::TempDir dir;
  TimeStamp stamp(1'700'000'000, 999);
  stamp.addMilliseconds(2);
  {
    DictLib::COutZipFile out;
    // Writer and reader use the same file signature and component number 1.
    ASSERT_TRUE(out.open(dir.path16("h.dat"), 0x02931AFE));
    ASSERT_TRUE(out.beginComponent(1));
    EXPECT_TRUE(stamp.write(out));
    // These raw writes follow the stamp's layout, a 64-bit seconds value then a 16-bit
    // milliseconds value: first a record with 1000 ms, then seconds with no milliseconds after
    // them.
    out.writeInt64(123);
    out.writeInt16(1000);
    out.writeInt64(5);
    out.close();
  }
  DictLib::CInpZipFile in;
  ASSERT_TRUE(in.open(dir.path16("h.dat"), 0x02931AFE));
  ASSERT_TRUE(in.selectComponent(in.findComponent(1)));
  TimeStamp back;
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back, TimeStamp(1'700'000'001, 1));
  EXPECT_FALSE(back.read(in));  // milliseconds of 1000
  // Unlike parse, a failed read resets the stamp rather than keeping its old value.
  EXPECT_EQ(back, TimeStamp());
  EXPECT_FALSE(back.read(in));  // the data ends early
}
