// A dictionary view on a real X server (Xvfb), over the small fake dictionary of the
// tests: its bars, input, search list, message card and history list as a person sees
// them. Screenshots go to the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "controls/testing/HtmlTesting.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "views/testing/ViewTesting.h"

namespace {

using ControlsTesting::kStepMs;

using namespace ViewTesting;

// Taken once the screen stands still there.
void Screenshot(const QString& name, const QWidget& w) {
  QDir().mkpath(LYRVANE_SCREENSHOT_DIR);
  const QRect area = w.frameGeometry();
  ControlsTesting::WhenStill([&] {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
  }).save(QDir(LYRVANE_SCREENSHOT_DIR).filePath(name), "PNG");
}

TEST(ViewOnScreen, SearchListMessageCardAndHistory) {
  FakeHost host;
  TestView view(&host);
  view.resize(520, 400);
  view.InitialUpdate();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ASSERT_TRUE(ControlsTesting::WaitForPage(*view.GetCard()));

  // The bars take their height and the input sits between them, the list below it.
  EXPECT_GT(view.GetToolBar()->height(), 20);
  EXPECT_GT(view.GetOptionsBar()->height(), 20);
  EXPECT_TRUE(view.rect().contains(view.GetWordInput()->geometry()));
  EXPECT_FALSE(view.GetWordInput()->geometry().intersects(view.GetList()->geometry()));

  view.GetWordInput()->setFocus();
  Type(view.GetWordInput()->Edit(), QStringLiteral("кош"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetList()->isVisible(); }, kStepMs));
  EXPECT_EQ(view.GetList()->GetCount(), 3);
  Screenshot("views_search_list.png", view);

  view.ShowMessageCard(DictLib::MessageType::help, CoreLib::StrEx(Cp("Слово не найдено").c_str()),
                       CoreLib::StrEx(Cp("Задайте ударение апострофом после гласной.").c_str()),
                       {});
  ASSERT_TRUE(ControlsTesting::WaitShown(*view.GetCard()));
  EXPECT_TRUE(view.GetCard()->isVisible());
  ASSERT_TRUE(ControlsTesting::WaitFramed(*view.GetCard()));
  Screenshot("views_message_card.png", view);

  view.GetWordInput()->Edit()->SetWord(W("кошка"));
  ASSERT_TRUE(view.RunQuery(true));
  view.GetWordInput()->Edit()->SetWord(W("мышка"));
  ASSERT_TRUE(view.RunQuery(true));
  ASSERT_TRUE(view.OnCommand(ViewCommand::historyList));
  EXPECT_TRUE(view.GetFilterEdit()->isVisible());
  EXPECT_EQ(view.GetList()->GetCount(), 2);
  Screenshot("views_history.png", view);
}

// A view made hidden is told its first page drawn once it shows, not before.
TEST(ViewOnScreen, TheFirstPageIsToldDrawnOnceTheViewShows) {
  FakeHost host;
  TestView view(&host);
  view.InitialUpdate();
  EXPECT_FALSE(view.IsFirstPageShown());

  bool drawn = false;
  QObject::connect(&view, &CShellView::firstPageShown, [&] { drawn = true; });
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_TRUE(view.GetCard()->IsCreated());
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawn; }, kStepMs));
  EXPECT_TRUE(view.IsFirstPageShown());
  EXPECT_TRUE(view.GetCard()->IsPageReady());
}

}  // namespace
