/*
 * Keeps two entry pointers over the history. The card's entry is compared by identity with the
 * current one. The entry a list was opened over is looked up again by search, because the list may
 * sort or delete entries. Back is chosen from a Shown snapshot plus those pointers. Deleting
 * history rows maps filtered rows to history indices through the filtered list, which moves the
 * current entry, so it is restored before anything is removed.
 */
#include "views/HistoryNavigator.h"

#include <algorithm>

bool HistoryNavigator::RememberCardEntry() {
  // With no current entry (index below zero), or the same entry already kept, nothing changes.
  if (history.GetCurrentIndex() < 0 || IsCardEntryCurrent()) return false;
  cardEntry = history.GetCurrentEntry();
  return true;
}

bool HistoryNavigator::ForgetCardEntry() {
  const bool had = !cardEntry.isNull();
  cardEntry = CoreLib::CPtr<HistoryEntry>();
  return had;
}

bool HistoryNavigator::IsCardEntryCurrent() const {
  // Identity, not equality: an equal entry at another address is not the card's.
  return !cardEntry.isNull() && cardEntry.get() == history.GetCurrentEntry().get();
}

void HistoryNavigator::OnListOpened(bool overCard) {
  // Without overCard the entry kept from before stays as it is.
  if (overCard) cardBeforeList = history.GetCurrentEntry();
}

int HistoryNavigator::IndexOf(const HistoryEntry* entry) const {
  // A null entry skips the search and gives -1, as an entry no longer in the history does.
  for (int k = 0; entry && k < history.GetCount(); ++k)
    if (history.GetEntry(k).get() == entry) return k;
  return -1;
}

bool HistoryNavigator::ReturnToCardBeforeList(const std::function<void()>& leaveList) {
  // The copy keeps the entry alive while leaveList runs, and its index is looked up again
  // afterwards because leaveList may reorder the history.
  const CoreLib::CPtr<HistoryEntry> shown = cardBeforeList;
  if (IndexOf(shown.get()) < 0) return false;
  leaveList();
  history.SetCurrent(IndexOf(shown.get()));
  return true;
}

HistoryNavigator::BackStep HistoryNavigator::WhatBackDoes(const Shown& shown) const {
  if (shown.dictionaryCard) {
    // Back from the current query's card goes to the list it came from; a view with no
    // list behind its card (no search list) walks back to the query before instead of
    // leaving an empty window.
    return IsCardEntryCurrent() && shown.listBehindCard ? BackStep::leaveCard
                                                        : BackStep::historyBack;
  }
  if (!shown.message) return BackStep::none;
  // With a card before the message, a current history entry (index 0 or more) is queried again;
  // index -1 clears the input.
  if (!shown.cardBeforeMessage) return BackStep::leaveCard;
  return history.GetCurrentIndex() >= 0 ? BackStep::requery : BackStep::clearInput;
}

bool HistoryNavigator::IsCurrentFavourite() const {
  return history.GetCurrentKind() == HistoryEntryKind::Favorites;
}

bool HistoryNavigator::SetCurrentFavourite(bool favourite) {
  return history.SetCurrentKind(favourite ? HistoryEntryKind::Favorites
                                          : HistoryEntryKind::SearchResults);
}

HistoryNavigator::Deleted HistoryNavigator::DeleteHistoryRows(
    std::vector<int> rows, const std::function<bool(int favourites)>& keepFavourites) {
  Deleted deleted;
  if (rows.empty()) return deleted;
  std::sort(rows.begin(), rows.end());
  // The rows stand for the entries the filtered list shows there; finding them moves the
  // current entry, which is put back after.
  const CoreLib::CPtr<HistoryEntry> current = history.GetCurrentEntry();
  std::vector<int> entries;
  for (int row : rows) {
    // Rows the filtered list cannot map (negative result) are skipped.
    const int i = filtered.SetCurrentEntry(row);
    if (i >= 0) entries.push_back(i);
  }
  // With no current entry before, IndexOf gives -1.
  history.SetCurrent(IndexOf(current.get()));
  int favourites = 0;
  for (int i : entries)
    if (history.GetEntry(i)->IsFavorite()) ++favourites;
  // The callback is asked only when favourites are among the entries: three entries with one
  // favourite and a true answer leave two.
  if (favourites > 0 && keepFavourites(favourites))
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](int i) { return history.GetEntry(i)->IsFavorite(); }),
                  entries.end());
  if (entries.empty()) return deleted;
  std::sort(entries.begin(), entries.end());
  // Needs a non-null current entry and uses the index restored above, before removal shifts
  // indices.
  deleted.currentDeleted = current && std::find(entries.begin(), entries.end(),
                                                history.GetCurrentIndex()) != entries.end();
  CoreLib::Array<int> indices;
  for (int i : entries) indices.add(i);
  // A failed removal returns an empty Deleted, so any stays false even though entries were found.
  if (!history.RemoveEntries(indices)) return Deleted();
  filtered.invalidate();
  filtered.runPendingAction();
  deleted.any = true;
  return deleted;
}

unsigned HistoryNavigator::FavouritesQuestion(const std::vector<int>& rows, int listed) const {
  constexpr unsigned kOne = 57841, kSeveral = 57842, kAll = 57843;
  // Zero or one row gets the single question; all 4 of 4 listed rows give the whole-list one
  // unless favourites hide words, which gives the several one.
  if (rows.size() <= 1) return kOne;
  return int(rows.size()) == listed && !favorites.hasHiddenWords() ? kAll : kSeveral;
}

bool HistoryNavigator::DeleteFavouriteRows(std::vector<int> rows) {
  if (rows.empty()) return false;
  // Duplicate rows are passed on as they are.
  std::sort(rows.begin(), rows.end());
  CoreLib::Array<int> indices;
  for (int row : rows) indices.add(row);
  if (!favorites.RemoveEntries(indices)) return false;
  favorites.invalidate();
  favorites.runPendingAction();
  return true;
}
