// Progress displays: when they show, Cancel, and what the pump lets through while an
// operation runs inside an event handler.
#include "controls/ProgressMeters.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs an operation of `total` units in `steps` steps; after each step the clock must have
// moved by `stepMs` (waited for as a condition, so events run meanwhile as they would in a
// long search). `during` runs once, at the step given.
struct Operation {
  CDisplayedMeter meter;
  std::uint32_t total = 100;
  int steps = 10;
  int stepMs = 0;
  int eventAt = -1;
  std::function<void()> during;
  int done = 0;
  bool stopped = false;

  Operation() { meter.setMinInterval(0); }
  void Run() {
    meter.setRange(total, steps);
    for (int s = 1; s <= steps; ++s) {
      if (meter.shouldStop()) {
        stopped = true;
        break;
      }
      if (stepMs > 0) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < stepMs) {
        }
      }
      if (s == eventAt && during) during();
      meter.setPosition(std::int32_t(std::uint64_t(total) * s / steps));
      done = s;
    }
    meter.end();
  }
};

TEST(ProgressDialog, ShowsOnlyWhenTheOperationLastsAndIsUnderHalfDone) {
  struct Case {
    int stepMs;
    int delay;
    bool shown;
  } cases[] = {
      {0, 2000, false},  // over within the delay
      {30, 20, true},    // at 10 % when the delay has passed
      // Past half before the delay ends (150 ms a tenth): the 400 ms margin leaves room for
      // a loaded machine's slow dialog set-up before the first step.
      {150, 1000, false},
  };
  for (const Case& c : cases) {
    Operation op;
    op.stepMs = c.stepMs;
    CProgressDlgMeterImp display(&op.meter, nullptr, true);
    display.showDelay = c.delay;
    op.meter.SetDisplay(&display);
    bool seen = false;
    op.eventAt = op.steps - 1;
    op.during = [&] { seen = display.Dialog() && display.Dialog()->IsShown(); };
    op.Run();
    EXPECT_EQ(seen, c.shown) << c.stepMs << " ms a step, delay " << c.delay;
    EXPECT_EQ(display.Dialog(), nullptr);  // gone with the operation
  }
}

TEST(ProgressDialog, CancelStopsTheOperationAndTheDialogStaysToItsEnd) {
  Operation op;
  op.stepMs = 15;
  op.steps = 40;
  CProgressDlgMeterImp display(&op.meter, nullptr, true);
  display.showDelay = 10;
  op.meter.SetDisplay(&display);
  bool visibleAfterCancel = false;
  op.eventAt = 5;
  op.during = [&] {
    ASSERT_TRUE(display.Dialog() && display.Dialog()->IsShown());
    QTimer::singleShot(0, display.Dialog()->CancelButton(), &QPushButton::click);
  };
  op.meter.SetDisplay(&display);
  QObject probe;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &probe, [&] {
    if (op.meter.isStopRequested() && display.Dialog())
      visibleAfterCancel = display.Dialog()->isVisible();
  });
  check.start(0);
  op.Run();
  EXPECT_TRUE(op.stopped);
  EXPECT_LT(op.done, op.steps);
  EXPECT_TRUE(visibleAfterCancel);
  EXPECT_EQ(display.Dialog(), nullptr);

  // Without cancel the dialog has no button and is shorter.
  CProgressDlg plain(nullptr, nullptr, false, 0);
  CProgressDlg full(nullptr, nullptr, true, 0);
  EXPECT_TRUE(plain.CancelButton()->isHidden());
  EXPECT_LT(plain.sizeHint().height(), full.sizeHint().height());
}

TEST(ProgressPump, OnlyCancelEscEnterPaintAndTimersPassAndACloseWaitsForTheEnd) {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Operation op;
  op.stepMs = 15;
  op.steps = 20;
  CProgressDlgMeterImp display(&op.meter, &window, true);
  display.showDelay = 10;
  op.meter.SetDisplay(&display);
  int timers = 0;
  bool openDuringRun = false;
  op.eventAt = 4;
  op.during = [&] {
    QTimer::singleShot(0, &window, [&] {
      ++timers;
      QTest::keyClicks(edit, "cat");  // typing into the window: dropped
      window.close();                 // held back
      openDuringRun = window.isVisible();
    });
  };
  op.Run();
  EXPECT_EQ(timers, 1);
  EXPECT_TRUE(openDuringRun);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(op.stopped);
  // The run is over: the window closes now.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
}

TEST(ProgressBar, SixtyFourBitHalfwayRuleAndItsPlace) {
  // 90,000,000 units (more than 86 MB): 40 % shows the bar, 60 % does not.
  for (int percent : {40, 60}) {
    QWidget view;
    view.resize(600, 100);
    view.show();
    CDisplayedMeter meter;
    meter.setMinInterval(0);
    CMenuBarMeterImp bar(&meter, &view, [] { return QRect(0, 0, 300, 24); });
    bar.showDelay = 50;
    meter.SetDisplay(&bar);
    meter.setRange(90000000u, 100);  // the bar's clock starts in here
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.elapsed() > 60; }));
    meter.setPosition(std::int32_t(90000000LL * percent / 100));
    EXPECT_EQ(bar.Bar() && bar.Bar()->isVisible(), percent == 40) << percent;
    if (percent == 40) {
      EXPECT_EQ(bar.Bar()->BarText(), "Остановить");
    }
    meter.end();
    EXPECT_EQ(bar.Bar(), nullptr);
  }
  // A word input 300 wide on a 1280 x 1024 screen: min(341, 150) = 150, inset by 2.
  EXPECT_EQ(CMenuBarMeterImp::BarRect(QRect(10, 5, 300, 24), QSize(1280, 1024)),
            QRect(QPoint(162, 7), QPoint(307, 26)));
}

TEST(ProgressBar, AClickOnTheBarStopsTheOperation) {
  QWidget view;
  view.resize(600, 100);
  view.show();
  Operation op;
  op.stepMs = 10;
  op.steps = 40;
  CMenuBarMeterImp bar(&op.meter, &view, [] { return QRect(0, 0, 400, 24); });
  bar.showDelay = 5;
  op.meter.SetDisplay(&bar);
  op.eventAt = 5;
  op.during = [&] {
    ASSERT_TRUE(bar.Bar() && bar.Bar()->isVisible());
    QTimer::singleShot(0, bar.Bar(), [&] { QTest::mouseClick(bar.Bar(), Qt::LeftButton); });
  };
  op.Run();
  EXPECT_TRUE(op.stopped);
  EXPECT_LT(op.done, op.steps);
}

}  // namespace
