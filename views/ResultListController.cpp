#include "views/ResultListController.h"

#include <stdexcept>

HistoryEntryKind ResultListController::EntryKind() const {
  if (cardShown) return HistoryEntryKind::SearchResults;
  if (listMode == ListMode::search) return HistoryEntryKind::Search;
  throw std::invalid_argument("ResultListController::EntryKind: a list other than the search list");
}

bool ResultListController::SetCardShown(bool show) {
  const bool changed = cardShown != show;
  cardShown = show;
  return changed;
}

bool ResultListController::ForgetListBehindCard() {
  if (listMode == ListMode::none) return false;
  listMode = ListMode::none;
  return true;
}

ResultListController::Switch ResultListController::PlanSwitch(ListMode asked, bool hasSearchList,
                                                              bool messageShown,
                                                              bool infoPageShown) const {
  Switch s;
  s.mode = asked;
  // The card asked for while a list stands behind it keeps the search list there.
  if (s.mode == ListMode::none && listMode != ListMode::none) s.mode = ListMode::search;
  // A list over the card, or anything over a message, is drawn anew.
  s.redraw = (cardShown && s.mode != ListMode::none) || messageShown;
  if (!hasSearchList && s.mode == ListMode::search) {
    // A view without a search list shows its card; leaving an information page redraws it.
    s.redraw = infoPageShown;
    s.mode = ListMode::none;
  }
  s.changed = s.mode != listMode;
  return s;
}

bool ResultListController::TakeSwitch(const Switch& s) {
  listMode = s.mode;
  if (s.mode == ListMode::none) return SetCardShown(true);
  cardShown = false;
  return true;
}

ResultListController::EnterStep ResultListController::WhatEnterDoes(const EnterContext& c) const {
  if (c.from == EnterFrom::view) {
    // Over a list or a card of word links, the selected row's word is queried; otherwise
    // (or when its query does not go) Enter stops a run, or sends the user to the input.
    return {c.pressedHere ? c.row : -1,
            c.stoppableRun ? EnterThen::stopRun : EnterThen::focusInput};
  }
  // Committed in an input: a list whose rows stand for what was typed (the history, the
  // favourites, or the search list of the typed word) opens its focused row.
  const bool useList = !cardShown && (listMode != ListMode::search || c.inputIsListQuery);
  if (useList && c.row >= 0) return {c.row, EnterThen::nothing};
  // A filter of the history or favourites with no row left does nothing; a typed word no
  // row stands for is asked itself.
  if (useList && listMode != ListMode::search) return {-1, EnterThen::nothing};
  return {-1, EnterThen::query};
}
