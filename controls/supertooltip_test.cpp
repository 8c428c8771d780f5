// Super tooltips: the HTML built from a tool's text, the two looks, placement, and the
// toolbar tooltips with header, body and shortcut.
#include "controls/SuperTooltip.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "controls/CommandRouter.h"

namespace {

struct Tool {
  Tool() {
    window.resize(200, 40);
    info.toolWindow = &window;
  }
  QWidget window;
  SuperTooltipInfo info;
  TooltipRecord record;
};

TEST(SuperTooltip, StringPartsGiveHeaderBodyAndFooter) {
  CXSuperTooltip tip;
  Tool t;
  t.info.id = 40005;
  tip.LoadTooltipText(t.info);
  EXPECT_EQ(t.info.header, "Назад");
  EXPECT_EQ(t.info.body, "Перейти к предыдущему запросу (карточке)");  // part 3 is empty
  EXPECT_EQ(t.info.footer, "Клавиша <b>Back</b> — с возвратом из результатов в словник");

  tip.SetAccelerator(40005, QKeySequence("Alt+Left"));
  const QString html = tip.BuildHtml(t.info, t.record);
  EXPECT_TRUE(
      html.startsWith("<font color=#464646><table><tr><td><b>Назад</b></td>"
                      "<td align=\"right\"><b>Alt+Left</b></td></tr></table>"))
      << html.toStdString();
  EXPECT_TRUE(html.contains("<indent><br>Перейти к предыдущему запросу (карточке)</indent>"));
  EXPECT_TRUE(html.contains(
      "<br><hr color=#A2A2AB>\r\nКлавиша <b>Back</b>"));  // 0xE0D4D4 (blue E0) scaled by 195/255
  EXPECT_TRUE(html.endsWith("</font>"));
  EXPECT_EQ(t.record.mask, 30);
  EXPECT_TRUE(t.record.anchored);
  EXPECT_EQ(t.record.text, html);
}

TEST(SuperTooltip, BodiesPlainHtmlAndEmpty) {
  CXSuperTooltip tip;
  {  // one part only: the body, no header, no footer; lines kept as they are
    Tool t;
    t.info.body = "  первая строка \nвторая";
    const QString html = tip.BuildHtml(t.info, t.record);
    EXPECT_EQ(html, "<font color=#464646>первая строка\r\nвторая</font>");
  }
  {  // a body with tags keeps its markup and loses its newlines and tabs
    Tool t;
    t.info.header = "Заголовок";
    t.info.body = "<b>жирно</b>\n\tи нет";
    const QString html = tip.BuildHtml(t.info, t.record);
    EXPECT_TRUE(html.contains("<indent><b>жирно</b>и нет</indent>")) << html.toStdString();
  }
  {  // no text at all: no tooltip, never a placeholder
    Tool t;
    EXPECT_TRUE(tip.BuildHtml(t.info, t.record).isEmpty());
    t.info.header = "Только заголовок";
    EXPECT_TRUE(tip.BuildHtml(t.info, t.record).isEmpty());
    tip.ShowAt(t.info);
    EXPECT_FALSE(tip.isVisible());
  }
  {  // a direction of its own: not anchored
    Tool t;
    t.info.body = "текст";
    t.info.direction = 48;
    tip.BuildHtml(t.info, t.record);
    EXPECT_FALSE(t.record.anchored);
    EXPECT_EQ(t.record.direction, 48);
    EXPECT_EQ(t.record.mask, 30 | 8);
  }
  {  // the plain look: the header alone
    Tool t;
    tip.mode = 1;
    t.info.header = "Подсказка\rв одну строку";
    EXPECT_EQ(tip.BuildHtml(t.info, t.record), "Подсказка в одну строку");
    EXPECT_TRUE(tip.PlainLook());
    EXPECT_EQ(t.record.direction, 33);
    tip.mode = 0;
  }
}

TEST(SuperTooltip, PlacementFollowsTheDirectionAndStaysOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QRect button(100, 10, 24, 24);
  EXPECT_EQ(CXSuperTooltip::Place(button, QSize(200, 80), 0, screen).topLeft(), QPoint(101, 34));
  // Near the bottom right corner it moves above and to the left of the tool.
  const QRect corner(1250, 1000, 24, 20);
  const QRect r = CXSuperTooltip::Place(corner, QSize(200, 80), 0, screen);
  EXPECT_LE(r.bottom(), corner.top());
  EXPECT_LE(r.right(), screen.right());
}

TEST(SuperTooltip, ToolbarButtonsShowHeaderBodyAndShortcut) {
  // The strings of 40010 name Ctrl+R at the header's right; the row's own key wins.
  const CCommandTable table({{.id = 40005, .text = 40005, .keys = {QKeySequence("Alt+Left")}},
                             {.id = 40010, .text = 40010, .keys = {QKeySequence("Ctrl+K")}}});
  CCommandRouter router(nullptr, &table);
  QAction* back = router.AddCommand(40005);
  QAction* results = router.AddCommand(40010);
  QAction* silent = router.AddCommand(40999, "");
  // Short names keep the three buttons on the bar (the rows' texts are whole sentences).
  back->setText("1");
  results->setText("2");
  QToolBar bar;
  bar.addAction(back);
  bar.addAction(results);
  bar.addAction(silent);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  CXSuperTooltip tip;
  tip.AddTool(&bar, SuperTooltipInfo());

  auto hover = [&](QAction* action) {
    QWidget* button = bar.widgetForAction(action);
    const QPoint local = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, local, button->mapToGlobal(local));
    QApplication::sendEvent(button, &help);
  };
  hover(back);
  ASSERT_TRUE(tip.isVisible());
  const QString text = tip.CurrentRecord().text;
  EXPECT_TRUE(text.contains("<b>Назад</b>"));
  EXPECT_TRUE(text.contains("Перейти к предыдущему запросу"));
  EXPECT_TRUE(text.contains(QKeySequence("Alt+Left").toString(QKeySequence::NativeText)));
  EXPECT_GE(tip.geometry().top(), bar.mapToGlobal(QPoint(0, bar.height())).y());  // below the bar
  hover(results);
  ASSERT_TRUE(tip.isVisible());
  EXPECT_TRUE(
      tip.CurrentRecord().text.contains(QKeySequence("Ctrl+K").toString(QKeySequence::NativeText)))
      << tip.CurrentRecord().text.toStdString();
  EXPECT_FALSE(tip.CurrentRecord().text.contains("Ctrl+R"))
      << tip.CurrentRecord().text.toStdString();
  // A tool with no text: no tooltip.
  hover(silent);
  EXPECT_FALSE(tip.isVisible());

  // The tooltip goes on the next input, or when the pointer leaves the button; pointer moves
  // over the button keep it.
  QWidget* button = bar.widgetForAction(back);
  const QPoint inside = button->mapToGlobal(button->rect().center());
  const QPoint outside = bar.mapToGlobal(QPoint(bar.width() + 40, bar.height() + 40));
  auto move = [&](QPoint to) {
    QCursor::setPos(to);
    QMouseEvent e(QEvent::MouseMove, bar.mapFromGlobal(to), to, Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&bar, &e);
  };
  QKeyEvent key(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), bar.mapToGlobal(QPointF(1, 1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QWheelEvent wheel(QPointF(1, 1), bar.mapToGlobal(QPointF(1, 1)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  const std::pair<const char*, std::function<void()>> inputs[] = {
      {"key", [&] { QApplication::sendEvent(&bar, &key); }},
      {"click", [&] { QApplication::sendEvent(&bar, &click); }},
      {"wheel", [&] { QApplication::sendEvent(&bar, &wheel); }},
      {"pointer left", [&] { move(outside); }},
  };
  for (const auto& [name, input] : inputs) {
    move(inside);
    hover(back);
    ASSERT_TRUE(tip.isVisible()) << name;
    move(inside + QPoint(1, 1));
    EXPECT_TRUE(tip.isVisible()) << name;
    input();
    EXPECT_FALSE(tip.isVisible()) << name;
  }
  // Shown at a point (a message below the input), it goes on the next key as well.
  SuperTooltipInfo message;
  message.header = QStringLiteral("Избранное");
  message.body = QStringLiteral("Нет запросов с отобранными словами.");
  message.toolWindow = &bar;
  message.rect = QRect(10, 10, 0, 0);
  tip.ShowAt(message);
  ASSERT_TRUE(tip.isVisible());
  move(outside);
  EXPECT_TRUE(tip.isVisible());
  QApplication::sendEvent(&bar, &key);
  EXPECT_FALSE(tip.isVisible());
  // Its time up, the tooltip fades out where the desktop fades tooltips, else goes at once.
  for (const bool fades : {true, false}) {
    QApplication::setEffectEnabled(Qt::UI_General, fades);
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, fades);
    hover(back);
    ASSERT_TRUE(tip.isVisible());
    tip.FadeOut();
    EXPECT_EQ(tip.isVisible(), fades);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 5000));
    EXPECT_EQ(tip.windowOpacity(), 1.0) << "the next tooltip shows whole";
  }
}

TEST(SuperTooltip, FooterShowsTheFirstIconOfItsStrip) {
  // A strip of two 16 x 16 icons, red then green: the footer shows the red one only.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage strip(32, 16, QImage::Format_ARGB32);
  strip.fill(QColor(0, 255, 0));
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) strip.setPixel(x, y, qRgb(255, 0, 0));
  const QString path = dir.filePath("footer.png");
  ASSERT_TRUE(strip.save(path, "PNG"));

  auto colours = [](const QImage& img) {
    std::pair<bool, bool> redGreen{false, false};
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y) {
        const QRgb c = img.pixel(x, y);
        redGreen.first |= c == qRgb(255, 0, 0);
        redGreen.second |= c == qRgb(0, 255, 0);
      }
    return redGreen;
  };
  Tool t;
  t.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
  CXSuperTooltip tip;
  for (const QString& icons : {path, dir.filePath("missing.png")}) {
    t.info.body = QStringLiteral("Найти рифмы");
    t.info.footer = QStringLiteral("Клавиша <b>F5</b>");
    t.info.iconList = icons;
    tip.ShowAt(t.info);
    ASSERT_TRUE(tip.isVisible());
    const auto [red, green] = colours(tip.grab().toImage());
    EXPECT_EQ(red, icons == path) << icons.toStdString();
    EXPECT_FALSE(green);
    EXPECT_TRUE(CXSuperTooltip::ToRichText(tip.CurrentRecord().text).contains("F5"));
  }
}

// The default look casts a shadow 5 pixels right and down at 20% darkness where the desktop
// composes windows; elsewhere the body fills the whole window.
TEST(SuperTooltip, TheDefaultLookCastsItsShadowOnlyWhereTheDesktopComposes) {
  Tool t;
  t.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
  CXSuperTooltip tip;
  tip.SetShadowed(true);
  t.info.body = QStringLiteral("Найти рифмы");
  tip.ShowAt(t.info);
  ASSERT_TRUE(tip.isVisible());
  ASSERT_FALSE(tip.PlainLook());
  QImage shot = tip.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const int w = shot.width(), h = shot.height();
  const QColor shadow = shot.pixelColor(w - 3, h - 3);  // below and right of the body
  EXPECT_NEAR(shadow.alpha(), 255 * 20 / 100, 3);
  EXPECT_LT(shadow.lightness(), 10);
  EXPECT_EQ(shot.pixelColor(w - 2, 1).alpha(), 0);  // the shadow starts 5 pixels down
  EXPECT_EQ(shot.pixelColor(1, h - 2).alpha(), 0);  // and 5 pixels right
  EXPECT_EQ(shot.pixelColor(w / 2, h / 2).alpha(), 255);

  tip.SetShadowed(false);
  tip.ShowAt(t.info);
  shot = tip.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3).alpha(), 255);
}

}  // namespace
