#include "appdata/FilteredHistory.h"

#include <gtest/gtest.h>

#include "appdata/HistoryTesting.h"

namespace {

using namespace HistoryTesting;
using CoreLib::CPtr;

std::string rows(DictLib::ResultWords& list) {
  list.runPendingAction();
  std::string out;
  for (int i = 0; i < list.getCount(); ++i)
    out += (i ? " " : "") + text(list.createOutputWord(i)->getWord());
  return out;
}

// The row of a list that shows the form; -1 when none does.
int rowOfForm(DictLib::ResultWords& list, std::uint32_t lemmaId) {
  list.runPendingAction();
  for (int i = 0; i < list.getCount(); ++i) {
    CPtr<DictLib::FormAndLemma> form = list.getShownWord(i).getFormAndLemma();
    if (form && form->lemmaId == lemmaId) return i;
  }
  return -1;
}

class FilteredHistoryTest : public ::testing::Test {
 protected:
  FilteredHistoryTest() : dict(new StubDict(DictLib::DictType::rhymes)), history(new History()) {
    configure(*history);
    history->SetDictionary(dict.get());
    // Added oldest first: "замок" with the stress on "а" ends up at the top.
    history->AddEntry(entry("заря", 3));
    history->AddEntry(entry("дом", 1));
    history->AddEntry(entry("замок", 3));
    history->AddEntry(entry("зал"));
    history->AddEntry(entry("замок", 1));
  }
  CPtr<StubDict> dict;
  CPtr<History> history;
};

TEST_F(FilteredHistoryTest, WithoutPrefixItIsTheHistoryItself) {
  CPtr<FilteredHistory> list(new FilteredHistory(history.get()));
  history->SetCurrent(2);
  EXPECT_EQ(rows(*list), "замок зал замок дом заря");
  EXPECT_EQ(list->getCount(), history->GetCount());
  EXPECT_EQ(list->getChangeTime(), history->GetChangeStamp());
  EXPECT_EQ(list->FindCurrentEntry(), 2);
  EXPECT_EQ(list->SetCurrentEntry(4), 4);
  EXPECT_EQ(list->SetCurrentEntry(9), -1);
  EXPECT_EQ(history->GetCurrentIndex(), -1);
  EXPECT_EQ(list->findByPrefix(Platform::utf8ToCp1251("да").c_str(), -1, false), -1);
  EXPECT_EQ(list->findByPrefix(Platform::utf8ToCp1251("до").c_str(), -1, false), 3);
  EXPECT_THROW(FilteredHistory(nullptr), std::invalid_argument);
}

TEST_F(FilteredHistoryTest, APrefixNarrowsByTextAndByAMarkedStress) {
  CPtr<FilteredHistory> list(new FilteredHistory(history.get()));
  list->setQueryWord(word("за"));
  EXPECT_EQ(rows(*list), "замок зал замок заря");
  list->setQueryWord(word("зам"));
  EXPECT_EQ(rows(*list), "замок замок");
  // "за" with the stress on its "а": only the words stressed there.
  list->setQueryWord(word("за", 1));
  EXPECT_EQ(rows(*list), "замок");
  EXPECT_FALSE(list->getShownStateFlag());

  // The current entry's row, found by its word; none when it does not pass.
  history->SetCurrent(0);
  EXPECT_EQ(list->FindCurrentEntry(), 0);
  history->SetCurrent(2);
  EXPECT_EQ(list->FindCurrentEntry(), -1);
  list->setQueryWord(word("зам"));
  EXPECT_EQ(list->FindCurrentEntry(), 1);
  EXPECT_EQ(list->SetCurrentEntry(0), 0);
  EXPECT_EQ(text(history->GetCurrentWord()), "замок");
  EXPECT_EQ(history->GetCurrentWord().accent, 1);
}

TEST_F(FilteredHistoryTest, FavouritesFollowTheHistoryAndGiveEntriesBackByForm) {
  // Two favourites of one word, told apart by their forms, and one marked favourite.
  history->AddEntry(formEntry("стекло", 5, 100, 0));
  history->SetCurrent(0);
  history->SetCurrentKind(HistoryEntryKind::Favorites);
  history->AddEntry(formEntry("стекло", 2, 101, 3));
  history->SetCurrent(0);
  history->SetCurrentKind(HistoryEntryKind::Favorites);
  history->SetCurrent(history->FindWord(word("дом", 1)));
  CPtr<DictLib::ResultWords> chosen = history->GetCurrentResultList();
  chosen->addFoundWord(DictLib::ResultWord(Platform::utf8ToCp1251("ком").c_str()));
  history->MarkChanged();

  CPtr<Favorites> favorites(new Favorites(history.get()));
  favorites->setSortOrder(DictLib::SortOrder(), true, true);  // in history order
  EXPECT_EQ(rows(*favorites), "стекло стекло дом");
  EXPECT_THROW(Favorites(nullptr), std::invalid_argument);

  // Removing one "стекло" keeps the other: entries are found by their form.
  CoreLib::Array<int> selected;
  selected.add(rowOfForm(*favorites, 100));
  EXPECT_TRUE(favorites->RemoveEntries(selected));
  EXPECT_EQ(rowOfForm(*favorites, 100), -1);
  EXPECT_GE(rowOfForm(*favorites, 101), 0);
  EXPECT_EQ(rows(*favorites), "стекло дом");
  const int removed = history->FindFormId(std::int32_t(DictLib::FormId(100, 0).pack()));
  ASSERT_GE(removed, 0);
  EXPECT_EQ(history->GetEntry(removed)->kind, HistoryEntryKind::SearchResults);
  EXPECT_TRUE(history->GetEntry(history->FindFormId(std::int32_t(DictLib::FormId(101, 3).pack())))
                  ->IsFavorite());

  // The stored list goes, the entry stays in the history.
  selected.removeAll();
  selected.add(1);
  EXPECT_TRUE(favorites->RemoveEntries(selected));
  EXPECT_EQ(rows(*favorites), "стекло");
  const int home = history->FindWord(word("дом", 1));
  ASSERT_GE(home, 0);
  EXPECT_FALSE(history->HasStoredList(home));
  EXPECT_EQ(history->GetEntry(home)->kind, HistoryEntryKind::SearchResults);

  // A query that comes with a stored list shows at the next look.
  CPtr<HistoryEntry> withList = entry("кит", 1);
  withList->list = new DictLib::ResultWords(withList->word, DictLib::DGramInfo(), true);
  withList->list->addFoundWord(DictLib::ResultWord(Platform::utf8ToCp1251("сыт").c_str()));
  history->AddEntry(withList);  // the newest, first
  EXPECT_EQ(rows(*favorites), "кит стекло");

  EXPECT_FALSE(favorites->RemoveEntries(CoreLib::Array<int>()));
  selected.removeAll();
  selected.add(1);
  selected.add(0);
  EXPECT_THROW(favorites->RemoveEntries(selected), std::invalid_argument);
}

}  // namespace
