// What a dictionary view shows in place of its card and what its keys do there: whether the
// card or a list is shown, which list (the search list, the history, the favourites) is
// shown or stands behind the card, whether the user typed the query, and what Enter does.
// It keeps the state and makes the decisions over plain values; the view does what they
// say to its windows, so a test drives it without one.
#pragma once

#include <cstdint>

#include "appdata/HistoryEntry.h"
#include "dictlib/results/ResultValueTypes.h"
#include "views/ShellView.h"

class ResultListController {
 public:
  using ListMode = CShellView::ListMode;

  // A view starts on its search list, or with `start` none on its card.
  explicit ResultListController(ListMode start)
      : cardShown(start == ListMode::none), listMode(start) {}

  // --- State ---
  bool IsCardShown() const { return cardShown; }
  // The list shown, or the one behind the card (none when no list stands behind it).
  ListMode GetStoredMode() const { return listMode; }
  // What the view lists: none while the card shows.
  ListMode GetShownMode() const { return cardShown ? ListMode::none : listMode; }
  bool IsListShown(ListMode mode) const { return !cardShown && listMode == mode; }
  // The word input (not the history's or favourites' filter) takes the typing: the card
  // or the search list shows.
  bool InputSearches() const { return cardShown || listMode == ListMode::search; }
  // The query word was typed by the user (not carried from a link, the clipboard or
  // another view).
  bool IsQueryTyped() const { return queryTyped; }
  // A query asked for now goes into the history: always, unless the history list is shown
  // (its row is an entry already).
  bool QueryAddsToHistory() const { return !IsListShown(ListMode::history); }
  // The kind of history entry the shown query makes; a history or favourites list makes
  // none (std::invalid_argument).
  HistoryEntryKind EntryKind() const;

  // --- Changes (each true when the state changed) ---
  bool SetCardShown(bool show);
  void SetQueryTyped(bool typed) { queryTyped = typed; }
  // The card's results cleared while the user types: no list stands behind the card.
  bool ForgetListBehindCard();

  // Switching to `asked` (none: the card): the mode the view really takes, whether it
  // differs from the stored one, and whether the view redraws even when not.
  struct Switch {
    ListMode mode = ListMode::none;
    bool changed = false;
    bool redraw = false;
  };
  // `hasSearchList`: the view has a search list (a view without one shows its card);
  // `messageShown`, `infoPageShown`: what the card shows now.
  Switch PlanSwitch(ListMode asked, bool hasSearchList, bool messageShown,
                    bool infoPageShown) const;
  // Takes the planned switch: the card (mode none, true when it was not shown) or a list.
  bool TakeSwitch(const Switch& s);

  // --- Enter ---
  // Where Enter came from: committed in the word input or the filter of a list, or
  // released over the view (its list or card) after being pressed there.
  enum class EnterFrom : std::uint8_t { input, view };
  struct EnterContext {
    EnterFrom from = EnterFrom::input;
    // input: the typed word is the query the search list shows.
    bool inputIsListQuery = false;
    // input: the focused row of the list; view: the selected row of the shown list or
    // card when it has word links (-1 when none).
    int row = -1;
    // view: Enter was pressed over the view too (not in the input).
    bool pressedHere = false;
    // view: a query runs and was not asked to stop yet.
    bool stoppableRun = false;
  };
  enum class EnterThen : std::uint8_t {
    nothing,     // done
    query,       // the typed word is queried (its card says what the dictionary has of it)
    stopRun,     // the running query stops
    focusInput,  // the input takes the focus
  };
  struct EnterStep {
    // The row whose word is queried first (-1: none); when that query does not go, `then`.
    int row = -1;
    EnterThen then = EnterThen::nothing;
  };
  EnterStep WhatEnterDoes(const EnterContext& c) const;

  // --- The results of a result-list view ---
  // How the card's results are sorted, and whether it shows the words the user picked
  // from them (the selected words) in their place.
  class Results {
   public:
    const DictLib::SortOrder& GetSortOrder() const { return sort; }
    bool IsAscending() const { return ascending; }
    void SetSort(const DictLib::SortOrder& order, bool ascendingOrder) {
      sort = order;
      ascending = ascendingOrder;
    }
    void SetSortKey(DictLib::WordField key) { sort.key = key; }
    void SetAscending(bool ascendingOrder) { ascending = ascendingOrder; }
    void ToggleFromEnd() { sort.fromEnd = sort.fromEnd ? 0 : 1; }
    bool IsShowingSelected() const { return showSelected; }
    // True when it changed.
    bool SetShowingSelected(bool show) {
      const bool changed = showSelected != show;
      showSelected = show;
      return changed;
    }

   private:
    DictLib::SortOrder sort{DictLib::WordField::none, 0};
    bool ascending = true;
    bool showSelected = false;
  };
  Results& GetResults() { return results; }
  const Results& GetResults() const { return results; }

 private:
  bool cardShown;
  ListMode listMode;
  bool queryTyped = true;
  Results results;
};
