// Two more views of a dictionary view's history, each a result list over the shared
// History: the history narrowed to the words that begin with what the user typed, and
// the favourites, the entries that carry chosen words or were marked. Both rebuild
// themselves from the history at every search; they keep nothing else.
#pragma once

#include "appdata/History.h"
#include "dictlib/results/ResultWords.h"

// Whether an entry's word begins with a typed prefix: its text byte for byte and, when
// the prefix carries a known stress, the same stressed letter. An empty prefix passes
// every entry.
bool PassesHistoryPrefix(const HistoryEntry& entry, const CoreLib::WordT<CoreLib::StrEx>& prefix);

class FilteredHistory : public DictLib::ResultWords {
 public:
  // std::invalid_argument without a history.
  explicit FilteredHistory(History* history);

  History* getHistory() const { return _history.get(); }
  // The typed prefix is the list's query word; none shows the whole history.
  bool hasPrefix() const;

  // While there is no prefix every question goes to the history itself.
  int getCount() override;
  CoreLib::Language getLanguage() const override { return _history->getLanguage(); }
  bool isEmpty() const override;
  CoreLib::CPtr<DictLib::IOutputWord> createOutputWord(int i) override;
  bool runPendingAction() override;
  std::int64_t getChangeTime() const override;
  bool setSortOrder(const DictLib::SortOrder&, bool, bool = false) override { return false; }
  DictLib::SortOrder getSortOrder() const override { return {}; }
  bool isAscending() const override { return false; }
  int findWordIndex(const DictLib::ResultWord& word) const override;
  int findByPrefix(const char* text, int start, bool backwards) override;

  // At most kMaxFilteredCount words in history order; more mark the list cut.
  bool search() override;
  bool Search() { return search(); }
  // The row of the history's current entry, or -1.
  int FindCurrentEntry();
  // Makes the entry at the row the history's current one; returns its history index, or
  // -1 (and none current) for a row outside the list.
  int SetCurrentEntry(int row);

 private:
  CoreLib::CPtr<History> _history;
};

class Favorites : public DictLib::ResultWords {
 public:
  // std::invalid_argument without a history.
  explicit Favorites(History* history);

  History* getHistory() const { return _history.get(); }
  bool isStoredList() const override { return false; }
  CoreLib::Language getLanguage() const override { return _history->getLanguage(); }
  // Searches again first when the history changed since the list was built.
  bool runPendingAction() override;
  bool hasHiddenWords() const override { return false; }

  bool search() override;
  bool Search() { return search(); }
  // Gives the selected rows (ascending) back to the plain history: each entry, found by
  // its form id (by its word when it has none), loses its stored list and becomes a
  // plain search result. False for an empty selection.
  bool RemoveEntries(const CoreLib::Array<int>& rows);

 private:
  // The history entry shown at a row; -1 when none.
  int _entryOfRow(int row) const;

  CoreLib::CPtr<History> _history;
  std::int64_t _builtFrom = 0;
};
