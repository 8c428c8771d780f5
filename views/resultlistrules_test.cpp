#include "views/ResultListRules.h"

#include <gtest/gtest.h>

using namespace ResultListRules;

TEST(ResultListRulesTest, LayoutsCycle) {
  EXPECT_EQ(NextLayout(inLine), columns);
  EXPECT_EQ(NextLayout(columns), table);
  EXPECT_EQ(NextLayout(table), inLine);
}

TEST(ResultListRulesTest, RowFocusedAfterRemoval) {
  struct Case {
    std::vector<int> selected;
    int focused, count, want;
  } cases[] = {
      {{3}, 3, 10, 3},           // the next row moves up into the place
      {{3, 4, 5}, 4, 10, 3},     // the first row after the run, three rows up
      {{1, 5, 6}, 5, 10, 4},     // rows removed before it are not counted
      {{8, 9}, 9, 10, 7},        // nothing below: the last row before the run
      {{0, 1, 2}, 2, 3, 0},      // nothing left
      {{2, 7, 8, 9}, 8, 10, 5},  // backward past a lone selected row
      {{4}, 2, 10, 2},           // the focused row not selected stays focused
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindRowAfterRemoval(c.selected, c.focused, c.count), c.want)
        << "focused " << c.focused << " of " << c.count;
}

TEST(ResultListRulesTest, SelectionJoinedForTheClipboard) {
  const QStringList three{"кошка", "ложка", "крошка"};
  EXPECT_EQ(JoinSelection(three, 0), "кошка ложка крошка");
  EXPECT_EQ(JoinSelection(three, 1), "кошка, ложка, крошка");
  EXPECT_EQ(JoinSelection(three, 2), "кошка (ложка, крошка)");
  for (int format : {0, 1, 2}) {
    EXPECT_EQ(JoinSelection({"кошка"}, format), "кошка");
    EXPECT_EQ(JoinSelection({}, format), "");
  }
}
