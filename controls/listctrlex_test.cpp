// The hot-tracking list: disabled rows, image buttons, hot rows and row heights.
#include "controls/ListCtrlEx.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/ControlImages.h"

namespace {

// Each test starts with four rows, the third one disabled, the menu image strip cut into 16-pixel
// images, and the list shown and exposed, so row rectangles and painting are real.
class ListCtrlExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"Рифмы", "Словоформы", "Синонимы", "Эпитеты"}) {
      CListCtrlEx::Item item;
      item.text = QString::fromUtf8(t);
      item.image = 0;
      list.AddItem(item);
    }
    list.EnableItem(2, false);
    // Only the first image list is given; the other two slots are null.
    list.SetImageLists(
        CImageList::FromStrip(ControlImages::MenuStrip(ControlImages::State::normal), 16), nullptr,
        nullptr);
    list.resize(200, 120);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  }
  // A row's centre in viewport coordinates, which is where the mouse events are aimed.
  QPoint center(int row) { return list.visualItemRect(list.item(row)).center(); }
  // Sends a buttonless move straight to the viewport; the hot row and hot image follow these
  // moves.
  void move(QPoint pos) {
    QMouseEvent e(QEvent::MouseMove, pos, list.viewport()->mapToGlobal(pos), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &e);
  }
  CListCtrlEx list;
};

TEST_F(ListCtrlExTest, DisabledRowsAreSkippedNeverHotAndCannotBeClicked) {
  list.SetSelectedAndFocused(1, true);
  QTest::keyClick(&list, Qt::Key_Down);
  // Row 2 is disabled, so keyboard navigation passes over it in both directions.
  EXPECT_EQ(list.GetSelectedIndex(), 3);  // over the disabled row 2
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, center(2));
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(list.GetItemTextColor(2), GetSysColor(COLOR_GRAYTEXT));
  // Signals are counted from here: the moves over rows 2 and 0 must give two in all, the last
  // naming row 0.
  QSignalSpy hot(&list, &CListCtrlEx::hotRowChanged);
  move(center(2));
  EXPECT_EQ(list.GetItemBackground(2), GetSysColor(COLOR_WINDOW));  // never drawn hot
  move(center(0));
  EXPECT_TRUE(QTest::qWaitFor([&] { return hot.count() == 2; }));
  EXPECT_EQ(hot.last()[0].toInt(), 0);
  // Leaving removes the highlight and tells nobody.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&list, &leave);
  EXPECT_EQ(list.HotRow(), -1);
  // Lets queued signals arrive, so the check below proves that the leave emitted none.
  QTest::qWait(0);
  EXPECT_EQ(hot.count(), 2);
  list.grab();
  // Index 4 is one past the last of the four rows.
  EXPECT_THROW(list.IsItemEnabled(4), std::invalid_argument);
}

TEST_F(ListCtrlExTest, AnImageButtonReportsItsClickWhereverTheButtonIsReleased) {
  list.SetImagePosition(2);
  list.SetImageButtons(true);
  QSignalSpy clicked(&list, &CListCtrlEx::imageButtonClicked);
  const QPoint image = list.GetImageRect(1).center();
  move(image);
  ASSERT_EQ(list.HotImage(), 1);
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, image);
  EXPECT_EQ(list.PressedImage(), 1);
  EXPECT_EQ(list.GetSelectedIndex(), -1);  // the row is not selected
  // The release lands over row 3, yet the click is still reported for image 1, where the press
  // began.
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, center(3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }));
  EXPECT_EQ(clicked[0][0].toInt(), 1);
}

TEST_F(ListCtrlExTest, RowHeightFactor) {
  const QFontMetrics fm(list.font());
  list.rowHeightFactor = 1.4;
  // For example, with a font height of 16 and no leading, int(16 * 1.4) + 4 = int(22.4) + 4 = 26.
  EXPECT_EQ(list.GetItemHeight(0), int((fm.height() + fm.leading()) * 1.4) + 4);
  EXPECT_EQ(list.CalcContentHeight(), 4 * list.GetItemHeight(0));
  list.SetBorderColor(0xABAAA9);
  // Setting a border colour adds 2 pixels to the content height.
  EXPECT_EQ(list.CalcContentHeight(), 4 * list.GetItemHeight(0) + 2);
}

TEST_F(ListCtrlExTest, BorderIsDrawnAroundTheRows) {
  list.SetBorderColor(0x0000FF);
  const QImage img = list.grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(0, 0)), 0x0000FFu);
  EXPECT_EQ(FromQColor(img.pixelColor(img.width() - 1, img.height() / 2)), 0x0000FFu);
}

}  // namespace
