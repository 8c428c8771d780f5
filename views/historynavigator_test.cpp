// The history navigator alone, over a real history and its lists: the card's entry, the
// card a list was opened over, what Back does, favourites, and deleting picked rows.
#include "views/HistoryNavigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appdata/HistoryTesting.h"

namespace {

using namespace HistoryTesting;
using CoreLib::CPtr;
using Step = HistoryNavigator::BackStep;

class HistoryNavigatorTest : public ::testing::Test {
 protected:
  HistoryNavigatorTest()
      : dict(new StubDict(DictLib::DictType::rhymes)),
        history(new History()),
        filtered((configure(*history), history->SetDictionary(dict.get()),
                  new FilteredHistory(history.get()))),
        favorites(new Favorites(history.get())),
        navigator(*history, *filtered, *favorites) {
    // Added oldest first: "лес" ends up at the top.
    for (const char* w : {"кот", "дом", "сад", "лес"}) history->AddEntry(entry(w, 1));
  }
  int RowOf(const char* utf8) const {
    for (int i = 0; i < history->GetCount(); ++i)
      if (text(history->GetEntry(i)->word) == utf8) return i;
    return -1;
  }
  void Select(const char* utf8) {
    for (int i = 0; i < history->GetCount(); ++i)
      if (text(history->GetEntry(i)->word) == utf8) history->SetCurrent(i);
  }

  CPtr<StubDict> dict;
  CPtr<History> history;
  CPtr<FilteredHistory> filtered;
  CPtr<Favorites> favorites;
  HistoryNavigator navigator;
};

TEST_F(HistoryNavigatorTest, TheCardsEntryAndTheCardBehindAList) {
  history->SetCurrent(-1);
  EXPECT_FALSE(navigator.RememberCardEntry());
  Select("сад");
  EXPECT_TRUE(navigator.RememberCardEntry());
  EXPECT_FALSE(navigator.RememberCardEntry());
  EXPECT_TRUE(navigator.IsCardEntryCurrent());
  Select("дом");
  EXPECT_FALSE(navigator.IsCardEntryCurrent());
  EXPECT_TRUE(navigator.ForgetCardEntry());
  EXPECT_FALSE(navigator.ForgetCardEntry());

  // A list opened over "дом"'s card: leaving it (which may sort the history and move
  // the current entry) makes "дом" current again.
  navigator.OnListOpened(true);
  ASSERT_TRUE(navigator.HasCardBeforeList());
  int left = 0;
  EXPECT_TRUE(navigator.ReturnToCardBeforeList([&] {
    ++left;
    history->SortByLastUse();
    Select("лес");
  }));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(text(history->GetCurrentWord()), "дом");

  // Deleted in the list: nothing is left or made current.
  CoreLib::Array<int> indices;
  indices.add(history->GetCurrentIndex());
  ASSERT_TRUE(history->RemoveEntries(indices));
  Select("кот");
  EXPECT_FALSE(navigator.ReturnToCardBeforeList([&] { ++left; }));
  EXPECT_EQ(left, 1);
  EXPECT_EQ(text(history->GetCurrentWord()), "кот");

  // A list opened over no card, or another list, forgets it.
  navigator.OnListOpened(false);
  EXPECT_TRUE(navigator.HasCardBeforeList());
  navigator.ForgetCardBeforeList();
  EXPECT_FALSE(navigator.HasCardBeforeList());
}

TEST_F(HistoryNavigatorTest, WhatBackDoes) {
  struct Case {
    bool dictionaryCard, message, cardBeforeMessage, listBehindCard, cardEntryCurrent,
        historyCurrent;
    Step expected;
  };
  const Case cases[] = {
      // The query's card goes back to its list, or to the query before when it has no
      // list behind it or is a card the history walk showed.
      {true, false, false, true, true, true, Step::leaveCard},
      {true, false, false, false, true, true, Step::historyBack},
      {true, false, false, true, false, true, Step::historyBack},
      // A message over a list goes back to the list; over a card, to that card's query;
      // with no query behind it, to an empty input.
      {false, true, false, true, false, true, Step::leaveCard},
      {false, true, true, true, false, true, Step::requery},
      {false, true, true, true, false, false, Step::clearInput},
      // A list: nothing to go back from.
      {false, false, false, true, false, true, Step::none},
  };
  for (const Case& c : cases) {
    navigator.ForgetCardEntry();
    Select("сад");
    if (c.cardEntryCurrent) navigator.RememberCardEntry();
    if (!c.historyCurrent) history->SetCurrent(-1);
    HistoryNavigator::Shown shown;
    shown.dictionaryCard = c.dictionaryCard;
    shown.message = c.message;
    shown.cardBeforeMessage = c.cardBeforeMessage;
    shown.listBehindCard = c.listBehindCard;
    EXPECT_EQ(navigator.WhatBackDoes(shown), c.expected)
        << c.dictionaryCard << c.message << c.cardBeforeMessage << c.listBehindCard
        << c.cardEntryCurrent << c.historyCurrent;
  }
}

TEST_F(HistoryNavigatorTest, DeletingHistoryRowsKeepsFavouritesUnlessAgreedAndTheCurrentEntry) {
  Select("дом");
  ASSERT_TRUE(navigator.SetCurrentFavourite(true));
  EXPECT_TRUE(navigator.IsCurrentFavourite());
  EXPECT_FALSE(navigator.SetCurrentFavourite(true));
  Select("кот");
  const std::string before = words(*history);

  // The user keeps the favourite: only the others go, "кот" stays current.
  int asked = -1;
  auto keep = [&](int favourites) { return asked = favourites, true; };
  // The list is the history: the rows of "дом" and "лес".
  const std::vector<int> rows = {RowOf("дом"), RowOf("лес")};
  HistoryNavigator::Deleted deleted = navigator.DeleteHistoryRows(rows, keep);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(deleted.any);
  EXPECT_FALSE(deleted.currentDeleted);
  EXPECT_EQ(words(*history), "дом сад кот*") << before;

  // Rows of a filtered list stand for the entries it shows there; the current one deleted
  // is told.
  filtered->setQueryWord(word("к", -2));
  filtered->runPendingAction();
  deleted = navigator.DeleteHistoryRows({0}, keep);
  EXPECT_TRUE(deleted.any);
  EXPECT_TRUE(deleted.currentDeleted);
  EXPECT_EQ(words(*history), "дом сад");

  // Only a favourite picked, kept: nothing is deleted; agreed: it goes.
  filtered->setQueryWord(word("", -2));
  filtered->runPendingAction();
  EXPECT_FALSE(navigator.DeleteHistoryRows({RowOf("дом")}, keep).any);
  EXPECT_FALSE(navigator.DeleteHistoryRows({}, keep).any);
  EXPECT_TRUE(navigator.DeleteHistoryRows({RowOf("дом")}, [](int) { return false; }).any);
  EXPECT_EQ(words(*history), "сад");
}

TEST_F(HistoryNavigatorTest, FavouritesAreAskedAboutAndDeletedByTheirRows) {
  for (const char* w : {"кот", "сад", "лес"}) {
    Select(w);
    navigator.SetCurrentFavourite(true);
  }
  favorites->runPendingAction();
  ASSERT_EQ(favorites->getCount(), 3);
  EXPECT_EQ(navigator.FavouritesQuestion({1}, 3), 57841u);
  EXPECT_EQ(navigator.FavouritesQuestion({0, 1}, 3), 57842u);
  EXPECT_EQ(navigator.FavouritesQuestion({2, 0, 1}, 3), 57843u);
  EXPECT_TRUE(navigator.DeleteFavouriteRows({2, 0}));
  EXPECT_EQ(favorites->getCount(), 1);
  EXPECT_FALSE(navigator.DeleteFavouriteRows({}));
  // The history keeps the words; only their mark goes.
  EXPECT_EQ(history->GetCount(), 4);
}

}  // namespace
