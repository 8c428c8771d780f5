/*
 * Drives a recording display through the meter's whole life, from the idle state through starts,
 * reports, range changes and cancels to the end. RecordingMeter answers each on-call from flags
 * that a test sets. It logs every call except positions and keeps each position it accepts, so
 * each test can check exactly what reached the display.
 */
#include "dictlib/meter/OperationMeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictlib/container/ziptest_util.h"
#include "dictlib/meter/MeterSteps.h"
#include "dictlib/meter/OperationMeterTesting.h"

using DictLib::COperationMeter;

namespace {

// A display that records what it was told and can be made to refuse.
class RecordingMeter : public COperationMeter {
 public:
  // The interval defaults to 0 here rather than the meter's 100 ms, so every worthwhile position
  // is reported and no test depends on timing.
  explicit RecordingMeter(std::uint32_t intervalMs = 0) { setMinInterval(intervalMs); }

  std::vector<std::string> log;
  std::vector<std::int32_t> reported;
  bool acceptStart = true, acceptRange = true, acceptCancel = true;
  bool stopAfterCancel = true;  // the cancel protocol: after a cancel, positions are refused
  bool refusePositions = false;

 protected:
  bool onStart() override {
    log.push_back("start");
    return acceptStart;
  }
  void onEnd() override { log.push_back("end"); }
  bool onCancelRequest() override {
    log.push_back("cancel");
    return acceptCancel;
  }
  bool onRangeChanged() override {
    log.push_back("range");
    return acceptRange;
  }
  bool onPositionChanged() override {
    // Refusing after a cancel is how the display tells the running operation to stop, and the
    // meter then puts the position back.
    if (refusePositions || (stopAfterCancel && isStopRequested())) return false;
    reported.push_back(getPosition());
    return true;
  }
  bool onTextChanged() override {
    log.push_back("text");
    return true;
  }
  bool onTitleChanged() override {
    log.push_back("title");
    return true;
  }
};

}  // namespace

TEST(OperationMeter, StartsIdleAndRefusesWhatNeedsAnOperation) {
  RecordingMeter m;
  EXPECT_FALSE(m.isRunning());
  EXPECT_EQ(m.getPosition(), -1);
  EXPECT_EQ(m.getLastReported(), -1);
  EXPECT_FALSE(m.end());
  EXPECT_FALSE(m.cancel());
  EXPECT_FALSE(m.setPosition(5));
  // A zero total is refused before onStart is called, which is why the log stays empty.
  EXPECT_FALSE(m.setRange(0, 20));
  EXPECT_TRUE(m.log.empty());
  DictLib::MeterTesting::SilentMeter plain;
  EXPECT_EQ(plain.getMinInterval(), 100u);
  EXPECT_FALSE(plain.cancel());
}

TEST(OperationMeter, ReportsOnlyStepsAndTheEnd) {
  RecordingMeter m;
  ASSERT_TRUE(m.setRange(1000, 20));
  EXPECT_EQ(m.getStep(), 50u);
  EXPECT_TRUE(m.isRunning());
  // With step 50, positions 1 to 49 are taken but not reported, and 50 is reported.
  for (int p = 1; p <= 1000; ++p) ASSERT_TRUE(m.setPosition(p)) << p;
  // 0 at the start, then every 50 positions; 1000 is both a step and the total.
  ASSERT_EQ(m.reported.size(), 21u);
  for (std::size_t i = 0; i < m.reported.size(); ++i) EXPECT_EQ(m.reported[i], int(i) * 50);
  EXPECT_FALSE(m.setPosition(1000)) << "the current position is not taken again";
  EXPECT_FALSE(m.setPosition(1001)) << "beyond the total";
  // 940 lies a full step below the last report of 1000 (940 + 50 <= 1000).
  EXPECT_TRUE(m.setPosition(940)) << "a step backwards is reported";
  EXPECT_EQ(m.reported.back(), 940);
  EXPECT_TRUE(m.end());
  EXPECT_EQ(m.log.back(), "end");
  // From 940, the end's position of 1000 is a full step ahead, so it is reported.
  EXPECT_EQ(m.reported.back(), 1000);
  EXPECT_FALSE(m.isRunning());
  EXPECT_EQ(m.getTotal(), 1000u) << "the total stays after the end";
}

TEST(OperationMeter, TimeLimitSwallowsReportsButNotPositions) {
  RecordingMeter m(3600 * 1000);
  ASSERT_TRUE(m.setRange(100, 10));
  for (int p = 1; p <= 100; ++p) ASSERT_TRUE(m.setPosition(p));
  EXPECT_EQ(m.reported, std::vector<std::int32_t>{0}) << "nothing within the interval";
  EXPECT_EQ(m.getPosition(), 100);
  EXPECT_TRUE(m.end());
  // By then the position already is 100, so end's attempt to take 100 is refused before any
  // report.
  EXPECT_EQ(m.reported.size(), 1u) << "the final position is not reported again";
  EXPECT_EQ(m.log.back(), "end");
}

TEST(OperationMeter, RangeChangesOfARunningMeter) {
  RecordingMeter m;
  ASSERT_TRUE(m.setRange(100, 10));
  EXPECT_FALSE(m.setRange(100, 5)) << "the running total again";
  ASSERT_TRUE(m.setPosition(60));
  m.acceptRange = false;
  EXPECT_FALSE(m.setRange(200, 10));
  EXPECT_EQ(m.getTotal(), 100u) << "a refused total is put back";
  m.acceptRange = true;
  EXPECT_TRUE(m.setRange(200, 10));
  EXPECT_EQ(m.getTotal(), 200u);
  EXPECT_EQ(m.getStep(), 20u);
  EXPECT_TRUE(m.isRunning());
  // A total the position has already reached ends the operation.
  EXPECT_TRUE(m.setRange(50, 10));
  EXPECT_FALSE(m.isRunning());
  EXPECT_EQ(m.log.back(), "end");
}

TEST(OperationMeter, RefusedStartStaysIdle) {
  RecordingMeter m;
  m.acceptStart = false;
  // Since the meter stays idle, the next setRange with the same total starts it rather than being
  // refused as a repeat.
  EXPECT_FALSE(m.setRange(10, 1));
  EXPECT_FALSE(m.isRunning());
  EXPECT_TRUE(m.reported.empty());
  m.acceptStart = true;
  EXPECT_TRUE(m.setRange(10, 100));
  EXPECT_EQ(m.getStep(), 1u) << "at least 1";
  EXPECT_EQ(m.reported, std::vector<std::int32_t>{0});
}

TEST(OperationMeter, CancelProtocol) {
  RecordingMeter m;
  // 100 parts of 100 make a step of 1, so every position reaches the display and can be refused.
  ASSERT_TRUE(m.setRange(100, 100));
  ASSERT_TRUE(m.setTextFromAnsi("working"));
  m.acceptCancel = false;
  EXPECT_FALSE(m.cancel());
  EXPECT_FALSE(m.isStopRequested());
  EXPECT_TRUE(m.getText().empty()) << "the text is cleared before the display is asked";
  m.acceptCancel = true;
  EXPECT_TRUE(m.cancel());
  EXPECT_TRUE(m.shouldStop());
  EXPECT_FALSE(m.cancel()) << "a second cancel";
  // 1 is a full step from 0 and reaches the display, which refuses it because a stop is requested.
  EXPECT_FALSE(m.setPosition(1)) << "the operation learns it must stop";
  EXPECT_EQ(m.getPosition(), 0) << "a refused position is put back";
  // end still ends the meter, although its final position is refused as well.
  EXPECT_TRUE(m.end());
  EXPECT_FALSE(m.isStopRequested());
  EXPECT_FALSE(m.shouldStop());
  // The same meter serves the next operation.
  EXPECT_TRUE(m.setRange(10, 1));
  EXPECT_TRUE(m.setPosition(10));
}

// An operation's steps stop when the user cancelled or when the display refuses a new
// position; a repeated position is no reason to stop.
TEST(OperationMeter, StepsStopWhenTheDisplayRefuses) {
  RecordingMeter m;
  {
    DictLib::MeterRun run(&m);
    ASSERT_TRUE(m.setRange(100, 100));
    EXPECT_TRUE(run.step(1));
    // setPosition refuses the repeat, but step lets it pass because it equals the current
    // position.
    EXPECT_TRUE(run.step(1)) << "the same position again";
    m.refusePositions = true;
    // A new, in-range position refused by a running meter is turned into a stop by step.
    EXPECT_FALSE(run.step(2)) << "refused without a cancel";
    EXPECT_FALSE(m.isStopRequested());
  }
  // The run's destructor called end when the block closed.
  EXPECT_FALSE(m.isRunning()) << "the run ends the meter";

  RecordingMeter cancelled;
  DictLib::MeterRun run(&cancelled);
  ASSERT_TRUE(cancelled.setRange(100, 100));
  EXPECT_TRUE(run.step(1));
  run.cancel();
  // The display refuses 2 because a stop is requested, and step reports the stop.
  EXPECT_FALSE(run.step(2));
  EXPECT_TRUE(DictLib::MeterRun(nullptr).step(5)) << "no meter, no stop";
}

TEST(OperationMeter, TextsReportOnlyChanges) {
  RecordingMeter m;
  EXPECT_TRUE(m.setTitle(u"Словарь"));
  EXPECT_FALSE(m.setTitle(u"Словарь"));
  EXPECT_TRUE(m.setTextFromAnsi("\xEB\xE5\xF1"));  // "лес" in Windows-1251
  EXPECT_EQ(m.getText(), u"лес");
  EXPECT_TRUE(m.showLoadingFile(u"/data/словарь.txt"));
  EXPECT_EQ(m.getText(), u"Loading from text-file '/data/словарь.txt'...");
  EXPECT_TRUE(m.showSavingPath(u"out.dic"));
  EXPECT_EQ(m.getText(), u"Saving to text-file 'out.dic'...");
  ziptest::TempDir tmp;
  ziptest::writeFile(tmp.path("words.txt"), "x");
  CoreLib::CInpBufFile file;
  ASSERT_TRUE(file.open(tmp.path16("words.txt")));
  EXPECT_TRUE(m.startFileLoad(file));
  EXPECT_EQ(m.getText(), u"Loading from text-file 'words.txt'...") << "the name without its folder";
  // The second, equal title left no entry: one title and four texts.
  EXPECT_EQ(m.log, (std::vector<std::string>{"title", "text", "text", "text", "text"}));
}

TEST(OperationMeter, ExceptionUnwinds) {
  EXPECT_THROW(DictLib::throwOperationException(), DictLib::COperationException);
}

TEST(PerfTimer, ArithmeticAndOrder) {
  DictLib::PerfTimer a(1000);
  DictLib::PerfTimer b = a + 1;
  EXPECT_TRUE(a.isBefore(b));
  EXPECT_TRUE(a.differs(b));
  EXPECT_FALSE(b.isBefore(a));
  // 36,000,000 ms in counter counts still fits the 64-bit value.
  DictLib::PerfTimer far = a + 10LL * 3600 * 1000;  // ten hours do not wrap
  EXPECT_TRUE(b.isBefore(far));
  DictLib::PerfTimer t = DictLib::PerfTimer::now();
  EXPECT_TRUE(t.isSet());
  // The test expects a later reading never to lie before an earlier one.
  EXPECT_FALSE(DictLib::PerfTimer::now().isBefore(t));
}
