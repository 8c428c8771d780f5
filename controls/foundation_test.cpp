// The exception boundary and the command router.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "controls/CommandRouter.h"
#include "controls/ExceptionBoundary.h"
#include "dictlib/meter/OperationMeter.h"

namespace {

// Collects what reaches the boundary while it lives.
class Reports {
 public:
  Reports() {
    _previous =
        ExceptionBoundary::SetReporter([this](DictLib::MessageType type, const QString& text) {
          EXPECT_EQ(type, DictLib::MessageType::criticalError);
          texts.append(text);
        });
  }
  ~Reports() { ExceptionBoundary::SetReporter(_previous); }
  QStringList texts;

 private:
  ExceptionBoundary::Reporter _previous;
};

// An event handler that fails on the events of one type.
class FailingObject : public QObject {
 public:
  static QEvent::Type type() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  bool event(QEvent* e) override {
    if (e->type() == type()) throw std::bad_alloc();
    return QObject::event(e);
  }
};

TEST(ExceptionBoundary, SlotsQueuedCallsAndEventsNeverLetAnExceptionOut) {
  Reports reports;
  QPushButton button;
  ExceptionBoundary::ConnectGuarded(&button, &QPushButton::clicked, &button, [](bool) {
    throw std::invalid_argument("bad index in a slot");
  });
  QTest::mouseClick(&button, Qt::LeftButton);  // the click event reaches the slot
  int after = 0;
  ExceptionBoundary::PostGuarded(&button, [] { throw std::runtime_error(std::string(300, 'x')); });
  ExceptionBoundary::PostGuarded(&button, [&] { ++after; });  // order kept, loop goes on
  FailingObject failing;
  QCoreApplication::postEvent(&failing, new QEvent(FailingObject::type()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return reports.texts.size() == 3 && after == 1; }));
  // The program's own text stays out of what the user reads.
  EXPECT_FALSE(reports.texts[0].isEmpty());
  EXPECT_FALSE(reports.texts[0].contains(QStringLiteral("bad index")));
  EXPECT_EQ(reports.texts[1].size(), 255);   // cut as the query run cuts its messages
  EXPECT_FALSE(reports.texts[2].isEmpty());  // the event's handler, caught by notify()
}

TEST(ExceptionBoundary, ACancelledOperationIsNoError) {
  Reports reports;
  EXPECT_FALSE(ExceptionBoundary::Run([] { DictLib::throwOperationException(); }));
  EXPECT_TRUE(ExceptionBoundary::Run([] {}));
  EXPECT_TRUE(reports.texts.isEmpty());
}

TEST(CommandRouter, ActionsRunHandlersAndUpdatesRunBeforeAMenuAndAfterInput) {
  CCommandRouter router;
  bool canAdd = false;
  int added = 0;
  QAction* add = router.AddCommand(40012, "Добавить");
  EXPECT_EQ(router.AddCommand(40012), add);  // one action per command
  EXPECT_EQ(router.CommandOf(add), 40012);
  router.SetHandler(40012, [&] { ++added; });
  router.SetUpdateHandler(40012, [&](CCmdUI& ui) { ui.Enable(canAdd); });
  router.SetUpdateHandler(41016, [&](CCmdUI& ui) { ui.SetRadio(true); });

  QMenu menu;
  menu.addAction(add);
  menu.addAction(router.GetAction(41016));
  router.AttachMenu(&menu);
  canAdd = true;
  emit menu.aboutToShow();
  EXPECT_TRUE(add->isEnabled());
  EXPECT_TRUE(router.GetAction(41016)->isChecked());
  EXPECT_NE(router.GetAction(41016)->actionGroup(), nullptr);  // drawn with the radio mark

  add->trigger();
  EXPECT_EQ(added, 1);
  EXPECT_FALSE(router.Execute(999));

  // After input every command is brought up to date once the input was handled.
  router.WatchInput(true);
  canAdd = false;
  QPushButton button;
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !add->isEnabled(); }));
  router.WatchInput(false);
}

TEST(CommandRouter, AFailingHandlerIsReportedAndTheRouterGoesOn) {
  Reports reports;
  CCommandRouter router;
  router.SetHandler(1, [] { throw std::runtime_error("handler failed"); });
  router.SetUpdateHandler(1, [](CCmdUI&) { throw std::runtime_error("update failed"); });
  QSignalSpy executed(&router, &CCommandRouter::commandExecuted);
  router.GetAction(1)->trigger();
  router.UpdateCommands();
  EXPECT_EQ(executed.count(), 1);
  EXPECT_EQ(reports.texts, QStringList({"handler failed", "update failed"}));
}

}  // namespace
