// The result-list controller alone: what a switch of list does to the card and the kept
// list, and what Enter does from the input and over the view, as tables of cases.
#include "views/ResultListController.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Mode = ResultListController::ListMode;
using From = ResultListController::EnterFrom;
using Then = ResultListController::EnterThen;

// A controller showing `mode` (none: the card, with no list behind it) or the card over
// the list `behind`.
ResultListController Showing(Mode mode, Mode behind = Mode::none) {
  // The controller is built on the list asked for, or on `behind` when only the card is asked, and
  // SetCardShown then raises the card over that list: Showing(Mode::none, Mode::search) is the
  // card with the search list kept behind it.
  ResultListController c(mode == Mode::none ? behind : mode);
  if (mode == Mode::none) c.SetCardShown(true);
  return c;
}

TEST(ResultListControllerTest, StartsOnItsSearchListOrItsCard) {
  const ResultListController list(Mode::search);
  EXPECT_FALSE(list.IsCardShown());
  EXPECT_EQ(list.GetShownMode(), Mode::search);
  EXPECT_TRUE(list.IsQueryTyped());
  const ResultListController card(Mode::none);
  EXPECT_TRUE(card.IsCardShown());
  EXPECT_EQ(card.GetShownMode(), Mode::none);
}

// PlanSwitch is called on a const controller, so it only computes the plan: the mode to show,
// whether what is shown changes, and whether a redraw alone is needed.
TEST(ResultListControllerTest, SwitchingLists) {
  struct Case {
    const char* name;
    Mode shown, behind, asked;
    bool hasSearchList, message, infoPage;
    Mode mode;
    bool changed, redraw;
  };
  // Traced from the cases: the card asked over the history list plans the search list with a
  // change; the list kept behind the card asked again changes nothing but redraws; without a
  // search list a request for it falls back to the card, redrawing only where a message and an
  // information page are up.
  const Case cases[] = {
      {"the same list again", Mode::search, Mode::none, Mode::search, true, false, false,
       Mode::search, false, false},
      {"history from the search list", Mode::search, Mode::none, Mode::history, true, false, false,
       Mode::history, true, false},
      {"the card asked over a list keeps the search list behind it", Mode::history, Mode::none,
       Mode::none, true, false, false, Mode::search, true, false},
      {"the list behind the card, shown again", Mode::none, Mode::search, Mode::search, true, false,
       false, Mode::search, false, true},
      {"anything over a message redraws", Mode::history, Mode::none, Mode::history, true, true,
       false, Mode::history, false, true},
      {"no search list: the card", Mode::none, Mode::none, Mode::search, false, false, false,
       Mode::none, false, false},
      {"no search list, leaving an information page", Mode::none, Mode::none, Mode::search, false,
       true, true, Mode::none, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResultListController list = Showing(c.shown, c.behind);
    const auto plan = list.PlanSwitch(c.asked, c.hasSearchList, c.message, c.infoPage);
    EXPECT_EQ(plan.mode, c.mode);
    EXPECT_EQ(plan.changed, c.changed);
    EXPECT_EQ(plan.redraw, c.redraw);
  }
}

TEST(ResultListControllerTest, TakingASwitchShowsTheListOrTheCard) {
  ResultListController c = Showing(Mode::none, Mode::search);
  // Here the history list replaces the card, and TakeSwitch returns true.
  EXPECT_TRUE(c.TakeSwitch({Mode::history, true, true}));
  EXPECT_EQ(c.GetShownMode(), Mode::history);
  EXPECT_TRUE(c.IsListShown(Mode::history));
  EXPECT_FALSE(c.InputSearches());  // the history's filter takes the typing
  EXPECT_FALSE(c.QueryAddsToHistory());
  // The card comes once: true only when it was not shown.
  EXPECT_TRUE(c.TakeSwitch({Mode::none, true, false}));
  // With the card already up the same switch returns false; the stored mode is now Mode::none, so
  // no list is left behind the card.
  EXPECT_FALSE(c.TakeSwitch({Mode::none, false, false}));
  EXPECT_TRUE(c.IsCardShown());
  EXPECT_EQ(c.GetStoredMode(), Mode::none);
  EXPECT_TRUE(c.InputSearches());
  EXPECT_TRUE(c.QueryAddsToHistory());
}

TEST(ResultListControllerTest, ForgettingTheListBehindTheCard) {
  ResultListController c = Showing(Mode::none, Mode::favorites);
  EXPECT_EQ(c.GetStoredMode(), Mode::favorites);
  // The first call finds the favourites kept behind the card and drops them; the second finds
  // nothing to forget and returns false.
  EXPECT_TRUE(c.ForgetListBehindCard());
  EXPECT_FALSE(c.ForgetListBehindCard());
  EXPECT_EQ(c.GetStoredMode(), Mode::none);
  EXPECT_TRUE(c.IsCardShown());
}

TEST(ResultListControllerTest, HistoryEntryKindOfWhatIsShown) {
  EXPECT_EQ(Showing(Mode::none, Mode::history).EntryKind(), HistoryEntryKind::SearchResults);
  EXPECT_EQ(Showing(Mode::search).EntryKind(), HistoryEntryKind::Search);
  // The favourites list has no history entry kind, so EntryKind throws instead of answering.
  EXPECT_THROW(Showing(Mode::favorites).EntryKind(), std::invalid_argument);
}

TEST(ResultListControllerTest, WhatEnterDoes) {
  struct Case {
    const char* name;
    Mode shown;  // none: the card
    // By the case names, the bool says the search list is the typed word's own, the int is the
    // focused or selected row (-1 for none), and the two trailing flags say whether the press
    // began over the view and whether a run is in progress.
    ResultListController::EnterContext context;
    int row;
    Then then;
  };
  // Traced: from the input, a focused row of the typed word's list or of a filter is opened and
  // Enter stops there, while no row or another word's list queries the typed word; over the view,
  // the selected row counts only if the press began there, then the input takes the focus, or over
  // the card during a run the run stops.
  const Case cases[] = {
      // Committed in the input.
      {"a typed word over the card is queried",
       Mode::none,
       {From::input, false, 3},
       -1,
       Then::query},
      {"the search list of the typed word opens its focused row",
       Mode::search,
       {From::input, true, 2},
       2,
       Then::nothing},
      {"the search list of the typed word with no row: the word itself",
       Mode::search,
       {From::input, true, -1},
       -1,
       Then::query},
      {"the search list of another word: the typed word is queried",
       Mode::search,
       {From::input, false, 0},
       -1,
       Then::query},
      {"the history filter opens its focused row",
       Mode::history,
       {From::input, false, 1},
       1,
       Then::nothing},
      {"a favourites filter with no row left does nothing",
       Mode::favorites,
       {From::input, false, -1},
       -1,
       Then::nothing},
      // Released over the view.
      {"over a list, the selected row",
       Mode::search,
       {From::view, false, 4, true, false},
       4,
       Then::focusInput},
      {"over the card during a run, the row, else the run stops",
       Mode::none,
       {From::view, false, 0, true, true},
       0,
       Then::stopRun},
      {"pressed in the input, released over the view: no row",
       Mode::history,
       {From::view, false, 4, false, false},
       -1,
       Then::focusInput},
      {"no row selected", Mode::none, {From::view, false, -1, true, false}, -1, Then::focusInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case keeps the search list behind, so a Mode::none case is the card over a search
    // list.
    const auto step = Showing(c.shown, Mode::search).WhatEnterDoes(c.context);
    EXPECT_EQ(step.row, c.row);
    EXPECT_EQ(step.then, c.then);
  }
}

}  // namespace

namespace {

TEST(ResultListControllerTest, ResultsSortAndSelectedWords) {
  ResultListController c(Mode::search);
  ResultListController::Results& r = c.GetResults();
  EXPECT_FALSE(r.IsShowingSelected());
  EXPECT_TRUE(r.SetShowingSelected(true));
  EXPECT_FALSE(r.SetShowingSelected(true));  // no change: the view redraws nothing
  r.SetSort({DictLib::WordField::word, 0}, false);
  r.ToggleFromEnd();
  // SetSortKey replaces only the key: the fromEnd flag set by ToggleFromEnd stays nonzero and the
  // order still reads as not ascending.
  r.SetSortKey(DictLib::WordField::frequency);
  EXPECT_EQ(r.GetSortOrder().key, DictLib::WordField(DictLib::WordField::frequency));
  EXPECT_NE(r.GetSortOrder().fromEnd, 0);
  EXPECT_FALSE(r.IsAscending());
}

}  // namespace
