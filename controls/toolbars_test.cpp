// Toolbars and menu images: strips, borders, the title's place, buttons on the right-hand
// bar, and the command images of menus.
#include "controls/Toolbars.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "controls/CommandRouter.h"
#include "controls/ControlImages.h"

namespace {

using ControlImages::State;

TEST(Toolbars, StripsCutIntoImagesOfTheirWidth) {
  QImage strip(240, 24, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  auto list = CImageList::FromStrip(strip, 24);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetImageCount(), 10);
  EXPECT_EQ(list->GetImageSize(), QSize(24, 24));
  EXPECT_FALSE(CImageList::FromStrip(QImage(), 16));
  EXPECT_FALSE(CImageList::LoadPng("/nonexistent/strip.png", 16));
  EXPECT_THROW(list->GetImage(10), std::invalid_argument);

  MenuCommandImages images;
  EXPECT_EQ(images.GetImageIndex(MenuImageCommand::addToSelected), -1);  // nothing loaded yet
  ASSERT_TRUE(images.LoadOwnImages());
  EXPECT_EQ(images.GetNormalImages()->GetImageCount(), 9);
  EXPECT_EQ(images.GetImageIndex(MenuImageCommand::addToSelected), 1);
  EXPECT_EQ(images.GetImageIndex(MenuImageCommand::wordSortDescending), 6);
  EXPECT_EQ(images.GetImageIndex(12345), -1);
  EXPECT_EQ(ImageToMenuBitmap(images.GetHotImages().get(), 0, 0xFFFFFF).size(), QSize(16, 16));
  EXPECT_THROW(ImageToMenuBitmap(images.GetNormalImages().get(), 9, -1), std::invalid_argument);
  EXPECT_THROW(ImageToMenuBitmap(nullptr, 0, -1), std::invalid_argument);
  // The states differ: hot is lighter, disabled grey.
  const QImage normal = ControlImages::MenuStrip(State::normal);
  const QImage disabled = ControlImages::MenuStrip(State::disabled);
  EXPECT_NE(normal, disabled);
}

TEST(Toolbars, BordersFromTheIndentAndTheLines) {
  CTrueColorToolBar bar;
  bar.SetIndent(3);
  bar.SetBorderLines(true, false);
  EXPECT_EQ(bar.Borders().top(), 3);
  EXPECT_EQ(bar.Borders().bottom(), 2);
  bar.SetIndent(1);
  EXPECT_EQ(bar.Borders().top(), 2);
  EXPECT_EQ(bar.Borders().bottom(), 1);
  EXPECT_FALSE(bar.SetIndent(1));
  EXPECT_TRUE(bar.SetAlternateColors(true));
  EXPECT_EQ(bar.Color(CTrueColorToolBar::TitleText), RGBValue(255, 255, 255));
}

TEST(Toolbars, TitleCentredOrBetweenTheButtons) {
  CCommandRouter router;
  auto strip = [](State s) { return CImageList::FromStrip(ControlImages::ToolbarStrip(s), 24); };
  CToolBarEx bar;
  bar.LoadToolBar({40005, 40006, 0, 40009}, router, strip(State::normal), nullptr, nullptr);
  bar.CreateRightToolBar({41016}, router, strip(State::normal), nullptr, nullptr);
  bar.resize(600, 34);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  bar.SetTitle("Рифмы");
  Qt::Alignment align;
  const QRect title = bar.TitleRect(bar.rect(), &align);
  EXPECT_EQ(align, Qt::AlignHCenter);
  EXPECT_EQ(title.center().x(), bar.rect().center().x());
  EXPECT_EQ(bar.ShownTitle(), "Рифмы");
  bar.SetTitle(QString(60, QChar(0x436)));  // too wide for the middle: between the parts
  const QRect between = bar.TitleRect(bar.rect(), &align);
  EXPECT_EQ(align, Qt::AlignLeft);
  // Too wide for the room between the parts too: cut with an ellipsis inside that room,
  // never drawn on under the right-hand buttons.
  const QString shown = bar.ShownTitle();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(QFontMetrics(FontUtils::Instance().GetBoldCaptionFont()).horizontalAdvance(shown),
            between.width());
  EXPECT_LE(between.right(), bar.RightToolBar()->geometry().left());
  // As much wider as it says it lacks, the bar shows the title whole.
  const int lacking = bar.TitleShortfall();
  EXPECT_GT(lacking, 0);
  bar.resize(bar.width() + lacking, bar.height());
  EXPECT_EQ(bar.TitleShortfall(), 0);
  EXPECT_EQ(bar.ShownTitle(), bar.GetTitle());
  // A title with a short name shows that name, whole, where the title would be cut.
  bar.SetTitle(QString(60, QChar(0x436)), "Рифмы");
  EXPECT_EQ(bar.ShownTitle(), bar.GetTitle());
  bar.resize(bar.width() - lacking, bar.height());
  EXPECT_EQ(bar.ShownTitle(), "Рифмы");
  // A command of the right-hand bar is found there; one of neither bar is not.
  EXPECT_TRUE(bar.CheckButton(41016, true));
  EXPECT_TRUE(router.GetAction(41016)->isChecked());
  EXPECT_TRUE(bar.EnableButton(40005, false));
  EXPECT_FALSE(bar.CheckButton(99999, true));
  // The right-hand bar sits at the right end.
  EXPECT_EQ(bar.RightToolBar()->geometry().right(), bar.rect().right());
  // Drop-down buttons: the style is switched on once.
  QMenu menu;
  bar.AddDropDownButton(40009, &menu, true);
  EXPECT_TRUE(bar.HasDropDownStyle());
  EXPECT_EQ(bar.ButtonOf(40009)->popupMode(), QToolButton::InstantPopup);
  bar.grab();
}

TEST(Toolbars, MenuItemsFromTheCommandTable) {
  // 42400's string names Ctrl+G after a tab: the item shows the row's key instead.
  const CCommandTable table({{.id = 40005, .text = 40005},
                             {.id = 42400, .text = 42400, .keys = {QKeySequence("Ctrl+K")}}});
  CCommandRouter router(nullptr, &table);
  CMenuEx menu;
  QAction* back = menu.AppendItem(router, 40005, 0, false);
  EXPECT_EQ(back->text(), "Перейти к предыдущему запросу (карточке)");
  EXPECT_FALSE(back->isEnabled());
  QAction* group = menu.AppendItem(router, 42400, 0, true);
  EXPECT_EQ(group->text(), "&Группировать");
  EXPECT_EQ(group->shortcut(), QKeySequence("Ctrl+K"));
  // A text of its own takes the place of the row's.
  EXPECT_EQ(menu.AppendItem(router, 42400, 57823, true)->text(), "Свернуть все группы");
  MenuCommandImages images;
  images.LoadOwnImages();
  EXPECT_TRUE(menu.SetItemImage(back, images.GetNormalImages().get(), 0));
  EXPECT_FALSE(back->icon().isNull());
}

}  // namespace
