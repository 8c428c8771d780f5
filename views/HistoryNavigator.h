// The history and favourites of a dictionary view as the user walks them: the history entry
// the shown card belongs to, the card a history or favourites list was opened over, what
// Back does, marking the query a favourite, and deleting the entries picked in the history
// or favourites list. It works on the history objects alone and asks the user through the
// callbacks it is given, so a test drives it without a window; the view shows the result.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "appdata/FilteredHistory.h"
#include "appdata/History.h"

class HistoryNavigator {
 public:
  // The view keeps the three objects as long as the navigator.
  HistoryNavigator(History& history, FilteredHistory& filtered, Favorites& favorites)
      : history(history), filtered(filtered), favorites(favorites) {}

  // --- The card's entry ---
  // Keeps the current entry as the card's; false when none is current or it is kept.
  bool RememberCardEntry();
  // The card's results are gone; true when an entry was kept.
  bool ForgetCardEntry();
  bool IsCardEntryCurrent() const;

  // A history or favourites list opened, over the dictionary card when `overCard`: Esc
  // in the list goes back to that card. Any other list or the card forgets it.
  void OnListOpened(bool overCard);
  void ForgetCardBeforeList() { cardBeforeList = CoreLib::CPtr<HistoryEntry>(); }
  bool HasCardBeforeList() const { return !cardBeforeList.isNull(); }
  // Makes the card the list was opened over the current entry again, after `leaveList`
  // (which may sort the history); false, doing nothing, when it was deleted in the list.
  bool ReturnToCardBeforeList(const std::function<void()>& leaveList);

  // --- Back ---
  // What the view shows when Back is pressed.
  struct Shown {
    bool dictionaryCard = false;  // a query's card
    bool message = false;         // a message or an information page as the card
    bool cardBeforeMessage = false;
    bool listBehindCard = false;  // a list stands behind the card
  };
  enum class BackStep : std::uint8_t {
    none,         // nothing to go back from
    leaveCard,    // the list behind the card
    historyBack,  // the query before in the history
    requery,      // the current history entry's query again, in place of the message
    clearInput,   // nothing behind the message: an empty input
  };
  BackStep WhatBackDoes(const Shown& shown) const;

  // --- Favourites ---
  bool IsCurrentFavourite() const;
  // Marks the current entry a favourite or takes the mark away; true when it changed.
  bool SetCurrentFavourite(bool favourite);

  // --- Deleting ---
  struct Deleted {
    bool any = false;             // entries were removed
    bool currentDeleted = false;  // the current entry among them
  };
  // Deletes the history entries the filtered list shows at `rows`; the favourites among
  // them only when `keepFavourites(count)` is false (the user agreed to lose them). The
  // entry current before stays current when it stays.
  Deleted DeleteHistoryRows(std::vector<int> rows,
                            const std::function<bool(int favourites)>& keepFavourites);
  // The question before deleting favourite rows: one, several, or the whole list of
  // `listed` rows; its string id.
  unsigned FavouritesQuestion(const std::vector<int>& rows, int listed) const;
  // Deletes the favourites at `rows` of their list; false when none was.
  bool DeleteFavouriteRows(std::vector<int> rows);

 private:
  History& history;
  FilteredHistory& filtered;
  Favorites& favorites;
  CoreLib::CPtr<HistoryEntry> cardEntry;
  CoreLib::CPtr<HistoryEntry> cardBeforeList;

  int IndexOf(const HistoryEntry* entry) const;
};
