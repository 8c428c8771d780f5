// The filter panel's number combo box: which items show, how counts read, and that user
// input neither raises nor selects while the list is closed.
#include "controls/NumberComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

struct Combo {
  explicit Combo(std::vector<int> counts) {
    const char* names[] = {"Все", "сущ.", "прил.", "глаг."};
    for (size_t i = 0; i < counts.size(); ++i) box.AddItem(names[i % 4], 0);
    box.SetCounts(counts, true);
  }
  std::vector<int> shown() const {
    std::vector<int> items;
    for (int r = 0; r < box.count(); ++r) items.push_back(box.itemData(r).toInt());
    return items;
  }
  CNumberComboBox box;
};

TEST(NumberComboBox, HiddenEmptyItemsAndTheRedundantTotal) {
  EXPECT_EQ(Combo({9, 7, 2, 0}).shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Combo({7, 7, 0, 0}).shown(), (std::vector<int>{1}));  // the total says nothing new

  // The selected item stays shown after its count fell to 0.
  Combo c({9, 7, 2, 0});
  EXPECT_TRUE(c.box.SelectByData(2));
  EXPECT_FALSE(c.box.SelectByData(2));
  c.box.SetCounts({7, 7, 0, 0}, true);
  EXPECT_EQ(c.shown(), (std::vector<int>{1, 2}));
  EXPECT_EQ(c.box.GetSelectedData(), 2);
  EXPECT_FALSE(c.box.SelectByData(3));  // not shown

  // Truncated counts show every item again; wrong sizes change nothing.
  EXPECT_TRUE(c.box.SetCountsTruncated(true));
  EXPECT_EQ(c.shown().size(), 4u);
  EXPECT_FALSE(c.box.SetCounts({1, 2}, true));
  EXPECT_THROW(c.box.SetItemCount(4, 1), std::invalid_argument);
  EXPECT_THROW(Combo({3, 7, 0, 0}), std::invalid_argument);  // a count above the total
}

TEST(NumberComboBox, CountTexts) {
  Combo c({9, 7, 2, 0});
  EXPECT_EQ(c.box.CountText(0), " 9");
  EXPECT_EQ(c.box.CountText(3), "");  // no number for 0
  c.box.SetCountsTruncated(true);
  EXPECT_EQ(c.box.CountText(0), " >9");  // only the total is a lower bound
  EXPECT_EQ(c.box.CountText(1), " 7");
  c.box.SetCountsUnknown(true);
  EXPECT_EQ(c.box.CountText(0), " ?");
  EXPECT_EQ(c.box.CountText(1), " >7");
  c.box.SetCountsTruncated(false);
  EXPECT_EQ(c.box.CountText(1), " 7");
}

TEST(NumberComboBox, ClosedListKeysNeverSelectAndOperationsReportNothing) {
  Combo c({9, 7, 2, 0});
  c.box.SelectByData(1);
  QSignalSpy chosen(&c.box, &CNumberComboBox::itemChosen);
  QSignalSpy changed(&c.box, qOverload<int>(&QComboBox::currentIndexChanged));
  c.box.show();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_A})
    QTest::keyClick(&c.box, key);
  EXPECT_EQ(c.box.GetSelectedData(), 1);
  EXPECT_TRUE(c.box.SelectNextItem());
  EXPECT_FALSE(c.box.SelectNextItem());  // at the last row
  EXPECT_TRUE(c.box.SelectPrevItem());
  EXPECT_EQ(chosen.count(), 0);
  EXPECT_EQ(changed.count(), 0);
  // Down opens the list; a choice there is reported with its item index.
  QTest::keyClick(&c.box, Qt::Key_Down);
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.box.view()->isVisible(); }));
  emit c.box.activated(2);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].toInt(), 2);
  c.box.hidePopup();
  c.box.grab();  // painting the closed combo and its rows raises nothing
  c.box.view()->grab();
}

}  // namespace
