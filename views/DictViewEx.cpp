/*
 * Extends the dictionary view with a result list that a dictionary card can show in three layouts,
 * where the table layout uses a control of its own, and with a second list of "selected words"
 * kept in the current history entry. The constructor adds the table and the result commands, and
 * OnInitialUpdate adds the sort and layout menus, the grouping setting and the stored layout.
 * Words come from GetResultWords, which is chained to the history entry's selected list through
 * setNextList. PeekResultWords picks that list or the results, RebindShownResults restores and
 * sorts them and hands them to the shown control, and MoveSelectedWords moves rows between the two
 * lists. Whether the selected words are shown is a flag in the list controller's results;
 * SetShowSelected, ShowResults, ShowSelectedWords and OnBeforeQuery keep it and the history
 * entry's kind in step.
 */
#include "views/DictViewEx.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "appdata/AppSettings.h"
#include "controls/ExceptionBoundary.h"
#include "controls/Toolbars.h"
#include "controls/WordText.h"
#include "corelib/ResourceString.h"
#include "dictlib/settings/GeneralSettings.h"
#include "views/ResultListRules.h"

namespace {

// Messages of a move that left the shown list without rows.
enum : unsigned {
  kAllMoved = 5,
  kNoSelectedWords = 6,
  kAllFilteredMoved = 7,
  kAllFilteredRemoved = 8,
  // These two and the grouping ids are not messages: they are the texts of context-menu items
  // passed to `append` in AppendContextMenuItems.
  kAddToSelected = 11,
  kRemoveFromSelected = 12,
  kGroupingOff = 57825,
  kGroupingOn = 57826,
};

// The titles of the options bar's drop-down menus.
enum : unsigned {
  kSortMenuTitle = 2420,
  kSortByTitle = 2421,
  kLayoutMenuTitle = 2422,
};

// Pairs a sort command with the word field it sorts by.
struct SortCommand {
  int command;
  DictLib::WordField key;
};
// SetupResultCommands and BuildMenus both walk this table, so one row adds both the command and
// its item in the "sort by" submenu, in this order.
constexpr SortCommand kSortCommands[] = {
    {ResultCommand::sortByWord, DictLib::WordField::word},
    {ResultCommand::sortByBadness, DictLib::WordField::badness},
    {ResultCommand::sortByPartOfSpeech, DictLib::WordField::partOfSpeech},
    {ResultCommand::sortByGramInfo, DictLib::WordField::gramInfo},
    {ResultCommand::sortBySyllables, DictLib::WordField::syllables},
    {ResultCommand::sortByFrequency, DictLib::WordField::frequency},
};

}  // namespace

CDictViewEx::CDictViewEx(DictLib::DictType type, IViewHost* viewHost, QWidget* parent,
                         ListMode startMode)
    : CDictView(type, viewHost, parent, startMode) {
  // The table layout shows the results in this control; the other layouts show them in the card
  // itself.
  table = new CWordListCtrl(this);
  table->setObjectName(QStringLiteral("317"));
  // It stays hidden here; UpdateListVisibility hides whichever of the table and the card the
  // current layout does not use.
  table->hide();
  connect(table, &CWordListCtrl::wordDoubleClicked, this,
          [this](int) { ExceptionBoundary::Run([&] { QuerySelectedItem(); }); });
  connect(table, &CWordListCtrl::spacePressed, this,
          [this] { ExceptionBoundary::Run([&] { ToggleSelectedResults(); }); });
  connect(table, &CWordListCtrl::deletePressed, this,
          [this] { ExceptionBoundary::Run([&] { DeleteSelectedItems(); }); });
  connect(table, &CWordListCtrl::sortOrderSet, this,
          [this](DictLib::SortOrder order, bool asc) { OnSortOrderSet(order, asc); });
  connect(table, &CWordListCtrl::contextMenuRequested, this, [this](const QRect& r, int item) {
    ExceptionBoundary::Run([&] { OnContextMenu(r, item); });
  });
  // Only the commands are added here; the menus that show them are built later, in
  // OnInitialUpdate.
  SetupResultCommands();
}

CDictViewEx::~CDictViewEx() = default;

// --- Commands ---

void CDictViewEx::SetupResultCommands() {
  using namespace ResultCommand;
  // The router switches to the result view's table before any command below is added.
  GetRouter().UseTable(&ViewCommands::ResultViewTable());
  AddViewCommand(
      cycleLayout, [this] { SetResultViewMode(ResultListRules::NextLayout(GetResultViewMode())); },
      [this](CCmdUI& ui) {
        ui.Enable(IsDictionaryCardShown());
        // The layout cycle is checked only while the table layout is in use.
        ui.SetCheck(GetResultViewMode() == ResultListRules::table);
      });
  // The ids of the three layouts are taken as consecutive from layoutInLine: mode 2 is
  // layoutInLine + 2, the same value as GetResultViewMode's table layout.
  for (int mode = 0; mode < 3; ++mode)
    AddViewCommand(
        layoutInLine + mode, [this, mode] { SetResultViewMode(mode); },
        [this, mode](CCmdUI& ui) {
          ui.Enable(IsCardShown());
          ui.SetRadio(GetResultViewMode() == mode);
        });
  AddViewCommand(
      toggleGrouping,
      [this] {
        IWordListCtrl* c = GetShownControl();
        const bool on = !c->IsGroupingOn();
        // The setting is written only when the control accepted the change, so a refused switch
        // does not change the next start.
        if (c->SetGrouping(on)) DictLib::getGeneralSettings().HasGroupsInWordList = on;
      },
      [this](CCmdUI& ui) {
        IWordListCtrl* c = GetShownControl();
        const bool can = IsCardShown() && c->SupportsGroups();
        ui.Enable(can);
        // `can` is part of the check as well, so an item that is disabled is never shown checked.
        ui.SetCheck(can && c->IsGroupingOn());
      });
  AddViewCommand(collapseGroups, [this] { GetShownControl()->ExpandAllGroups(false); });
  AddViewCommand(expandGroups, [this] { GetShownControl()->ExpandAllGroups(true); });
  AddViewCommand(
      sortMenu, [] {},
      [this](CCmdUI& ui) { ui.Enable(IsCardWithoutFavourites() && IsDictionaryCardShown()); });
  for (const SortCommand& s : kSortCommands)
    AddViewCommand(
        s.command, [this, key = s.key] { SetSortKey(key); },
        [this, key = s.key](CCmdUI& ui) {
          ui.Enable(IsCardShown());
          ui.SetRadio(GetResults().GetSortOrder().key == key);
        });
  for (int id : {int(sortAscending), int(sortDescending)})
    AddViewCommand(
        id,
        [this, id] {
          // One handler serves both ids: it sets the direction the id names, then re-sorts the
          // shown words.
          Results().SetAscending(id == sortAscending);
          ApplySortOrder();
        },
        [this](CCmdUI& ui) { ui.Enable(IsCardShown()); });
  AddViewCommand(
      sortFromEnd,
      [this] {
        Results().ToggleFromEnd();
        ApplySortOrder();
      },
      [this](CCmdUI& ui) {
        ui.Enable(IsCardShown());
        ui.SetCheck(IsCardShown() && GetResults().GetSortOrder().fromEnd != 0);
      });
  AddViewCommand(
      showResults, [this] { ShowResults(); },
      [this](CCmdUI& ui) { ui.Enable(IsCardShown() && IsShowingSelected()); });
  // Whether the query shown is the history's current entry and that entry has selected
  // words.
  auto shownHasSelected = [this] {
    // The entry must be the current one and must be for the word the card shows, so selected words
    // of another word are never offered.
    return GetHistory()->GetCurrentEntry() && GetHistory()->GetCurrentWord().equals(historyWord) &&
           GetHistory()->CurrentHasList() && !CurrentSelectedList()->isEmpty();
  };
  // Named whole: the view's flag of the same name would stand for the command's id.
  AddViewCommand(
      ResultCommand::showSelected, [this] { ShowSelectedWords(); },
      [this, shownHasSelected](CCmdUI& ui) {
        ui.Enable(IsCardShown() && !IsShowingSelected() && shownHasSelected());
      });
  AddViewCommand(
      toggleSelected,
      [this] {
        if (IsShowingSelected())
          ShowResults();
        else
          ShowSelectedWords();
      },
      [this, shownHasSelected](CCmdUI& ui) {
        // From the results, the toggle needs selected words to go to and a shown list that is not
        // empty; from the selected words it is always enabled.
        ui.Enable(IsCardShown() &&
                  (IsShowingSelected() || (shownHasSelected() && !GetShownControl()->IsEmpty())));
      });
  auto hasSelectedRow = [this] { return GetShownControl()->GetSelectedIndex() >= 0; };
  // These three commands call the same method; MoveSelectedWords moves into the selected words or
  // back out of them, depending on which list is shown.
  AddViewCommand(
      addToSelected, [this] { MoveSelectedWords(); },
      [this, hasSelectedRow](CCmdUI& ui) {
        ui.Enable(IsCardShown() && !IsShowingSelected() && hasSelectedRow());
      });
  AddViewCommand(
      removeFromSelected, [this] { MoveSelectedWords(); },
      [this](CCmdUI& ui) {
        ui.Enable(IsCardShown() && IsShowingSelected() && GetHistory()->CurrentHasList() &&
                  !CurrentSelectedList()->isEmpty());
      });
  AddViewCommand(
      moveSelected, [this] { MoveSelectedWords(); },
      [this, hasSelectedRow](CCmdUI& ui) { ui.Enable(IsCardShown() && hasSelectedRow()); });
  AddViewCommand(ViewCommand::copy, [this] {
    // When nothing was copied (no dictionary card, or no selected text), the copy goes to the
    // input the user sees.
    if (!CopySelectionToClipboard()) SendEditCommand(ViewCommand::copy);
  });
}

// The menus belong to the view; each refreshes its items through UpdateMenuPopup right before it
// opens.
void CDictViewEx::BuildMenus() {
  using namespace ResultCommand;
  CCommandRouter& r = GetRouter();
  auto* sort = new CMenuEx(this);
  // The object name is made from the command id.
  sort->setObjectName(QStringLiteral("menu%1").arg(int(sortMenu)));
  sort->setTitle(UiString(kSortMenuTitle));
  sort->AppendItem(r, sortFromEnd, 0, true);
  sort->AppendItem(r, toggleGrouping, 0, true);
  auto* by = new CMenuEx(sort);
  by->setTitle(UiString(kSortByTitle));
  for (const SortCommand& s : kSortCommands) by->AppendItem(r, s.command, 0, true);
  sort->addMenu(by);
  sort->AppendItem(r, sortAscending, 0, true);
  sort->AppendItem(r, sortDescending, 0, true);
  connect(sort, &QMenu::aboutToShow, this, [this, sort] { UpdateMenuPopup(sort, 0, false); });
  connect(by, &QMenu::aboutToShow, this, [this, by] { UpdateMenuPopup(by, 0, false); });
  sortPopup = sort;

  auto* layouts = new CMenuEx(this);
  layouts->setObjectName(QStringLiteral("menu%1").arg(int(layoutMenu)));
  layouts->setTitle(UiString(kLayoutMenuTitle));
  for (int id : {int(layoutInLine), int(layoutColumns), int(layoutTable)})
    layouts->AppendItem(r, id, 0, true);
  connect(layouts, &QMenu::aboutToShow, this,
          [this, layouts] { UpdateMenuPopup(layouts, 0, false); });
  layoutPopup = layouts;

  // Without an options bar the menus are built but no button opens them.
  if (CToolBarEx* bar = GetOptionsBar()) {
    bar->AddDropDownButton(sortMenu, sortPopup, true);
    bar->AddDropDownButton(cycleLayout, layoutPopup, false);
  }
}

// The base updates the items first; only then are the direction items hidden. For an ascending
// list "ascending" is hidden and "descending" shown.
void CDictViewEx::UpdateMenuPopup(QMenu* popup, int index, bool system) {
  CDictView::UpdateMenuPopup(popup, index, system);
  // System menus and a null popup get only the base update.
  if (system || !popup) return;
  // Only the direction the list is not sorted in is offered.
  if (QAction* up = GetRouter().GetAction(ResultCommand::sortAscending);
      up && popup->actions().contains(up))
    up->setVisible(!GetResults().IsAscending());
  if (QAction* down = GetRouter().GetAction(ResultCommand::sortDescending);
      down && popup->actions().contains(down))
    down->setVisible(GetResults().IsAscending());
}

// --- Layout and visibility ---

void CDictViewEx::OnInitialUpdate() {
  // The base goes first: GetCard below needs the card it sets up.
  CDictView::OnInitialUpdate();
  const bool groups = DictLib::getGeneralSettings().HasGroupsInWordList;
  GetCard()->SetGrouping(groups);
  table->setGeometry(GetListRect());
  // Both controls take the same grouping, so switching layouts does not change it.
  table->SetGrouping(groups);
  GetCard()->SetColoringType(DictLib::WordField::none);
  table->SetColoringType(DictLib::WordField::none);
  // A stored layout above the table layout is capped to the table layout; the setting's value
  // itself is left as it is.
  viewMode = std::uint8_t(std::min<int>(GetAppSettings().ViewMode.value, ResultListRules::table));
  BuildMenus();
  // The stored layout takes effect here, after the menus exist.
  UpdateListVisibility();
}

void CDictViewEx::RecalcLayout() {
  CDictView::RecalcLayout();
  // The geometry is set only when it changed.
  if (table && table->geometry() != GetListRect()) table->setGeometry(GetListRect());
}

int CDictViewEx::GetResultViewMode() const {
  // Only a dictionary card has layouts; a message or an information page, or a mode out of range,
  // reads as layout 0.
  return GetCardKind() == CardKind::dictionary && viewMode <= ResultListRules::table ? viewMode : 0;
}

IWordListCtrl* CDictViewEx::GetCardList() {
  // The control the base treats as the card's list: the table in the table layout, the card
  // otherwise.
  return GetResultViewMode() == ResultListRules::table ? static_cast<IWordListCtrl*>(table)
                                                       : static_cast<IWordListCtrl*>(GetCard());
}

void CDictViewEx::UpdateListVisibility() {
  // The base decides what is visible first; this one only hides the control the layout does not
  // use and gives the card its layout.
  CDictView::UpdateListVisibility();
  if (IsCardShown()) {
    if (GetResultViewMode() == ResultListRules::table) {
      GetCard()->hide();
    } else {
      table->hide();
      GetCard()->SetViewMode(GetResultViewMode());
    }
  } else {
    // Without a card (a list is shown) both controls are hidden.
    GetCard()->hide();
    table->hide();
  }
}

bool CDictViewEx::SetResultViewMode(int mode) {
  if (mode < 0 || mode > ResultListRules::table)
    throw std::invalid_argument("CDictViewEx::SetResultViewMode: no such layout");
  // Nothing is done, and false is returned, without a card or when the layout does not change.
  if (!IsCardShown() || mode == GetResultViewMode()) return false;
  IWordListCtrl* old = GetShownControl();
  QWidget* focus = QApplication::focusWidget();
  // Focus is noted before switching, so the new control takes focus when the old one or the view
  // had it.
  const bool hadFocus = focus == this || old->HasFocus();
  viewMode = std::uint8_t(mode);
  // The layout is saved in the settings, so OnInitialUpdate restores it.
  GetAppSettings().ViewMode = WordListViewMode(std::uint8_t(mode));
  UpdateListVisibility();
  IWordListCtrl* now = GetShownControl();
  // The state moves over only when the control changes; the card's layouts share one control.
  if (now != old) now->CopyStateFrom(old);
  if (hadFocus) now->SetFocus();
  return true;
}

void CDictViewEx::ApplyFont() {
  table->SetFontSize(GetAppSettings().ListFontSize.value);
  CDictView::ApplyFont();
}

void CDictViewEx::ApplyAccentMode() {
  CDictView::ApplyAccentMode();
  table->SetAccentMode(GetAccentOutputMode());
}

void CDictViewEx::UpdateToolBarState() {
  // The results buttons go first, so the base's update, which enables buttons, runs after them.
  UpdateResultsButtons();
  CDictView::UpdateToolBarState();
}

void CDictViewEx::UpdateResultsButtons() {
  CToolBarEx* bar = GetToolBar();
  if (!bar) return;
  // Of showResults and showSelected at most one is visible: showResults while the selected words
  // are shown, showSelected otherwise, and neither outside an error, warning or dictionary card
  // without favourites.
  const bool shown = IsCardWithoutFavourites() &&
                     (GetCardKind() == CardKind::error || GetCardKind() == CardKind::warning ||
                      GetCardKind() == CardKind::dictionary);
  bar->HideButton(ResultCommand::showResults, !shown || !IsShowingSelected());
  bar->HideButton(ResultCommand::showSelected, !shown || IsShowingSelected());
  if (shown) {
    // Their updates enable them.
    bar->EnableButton(ResultCommand::showResults, false);
    bar->EnableButton(ResultCommand::showSelected, false);
  }
}

// --- Sorting ---

void CDictViewEx::SetSortKey(DictLib::WordField key) {
  Results().SetSortKey(key);
  // Without a card the key is only kept; RebindShownResults sorts by it when the card next shows
  // words.
  if (IsCardShown()) ApplySortOrder();
}

bool CDictViewEx::ApplySortOrder() {
  if (!IsCardShown()) return false;
  DictLib::IResultWords* words = GetShownWords();
  // False with no card, no shown words, or when setSortOrder refuses; only a sort that was applied
  // redraws the list.
  if (!words || !words->setSortOrder(GetResults().GetSortOrder(), GetResults().IsAscending(), true))
    return false;
  RefreshResultList();
  return true;
}

void CDictViewEx::OnSortOrderSet(const DictLib::SortOrder& order, bool ascendingOrder) {
  Results().SetSort(order, ascendingOrder);
}

// --- Queries and the selected words ---

void CDictViewEx::QueryCurrentWord(bool addToHistory, bool post) {
  // The selected list is chained to the results, or showing it is turned off, before the base runs
  // the query.
  AttachSelectedList();
  CDictView::QueryCurrentWord(addToHistory, post);
}

bool CDictViewEx::ShowCurrentHistoryWord() {
  AttachSelectedList();
  return CDictView::ShowCurrentHistoryWord();
}

bool CDictViewEx::SetListMode(ListMode mode) {
  const bool changed = CDictView::SetListMode(mode);
  // The card opened from the favourites list is to show the selected words.
  if (!IsCardShown() && GetStoredListMode() == ListMode::favorites)
    Results().SetShowingSelected(true);
  return changed;
}

void CDictViewEx::OnBeforeQuery() {
  historyWord = GetInputWord();
  CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords();
  // The input word is looked up in the history; only an entry with a stored list brings its
  // selected words along.
  const int i = GetHistory()->FindWord(historyWord);
  if (i >= 0 && GetHistory()->HasStoredList(i)) {
    GetHistory()->SetCurrent(i);
    if (results) results->setNextList(CurrentSelectedList().get());
    const CoreLib::CPtr<HistoryEntry> entry = GetHistory()->GetEntry(i);
    Results().SetShowingSelected(entry->kind == HistoryEntryKind::Favorites);
    // For a favourites entry the history word becomes the entry's word instead of the input's.
    if (IsShowingSelected()) historyWord = entry->word;
  } else {
    if (results) results->setNextList(nullptr);
    Results().SetShowingSelected(false);
  }
  // The card is shown before the rebind, because RebindShownResults does nothing without one.
  SetCardShown(true);
  RebindShownResults();
}

void CDictViewEx::RebindShownResults() {
  if (!IsCardShown()) return;
  DictLib::IResultWords* words = PeekResultWords();
  // RestoreResults gets null when the words are not ResultWords; they are re-sorted only when it
  // succeeds and there are words, but the control gets them in either case.
  if (RestoreResults(dynamic_cast<DictLib::ResultWords*>(words)) && words)
    words->setSortOrder(GetResults().GetSortOrder(), GetResults().IsAscending(), true);
  GetShownControl()->SetWords(words, false);
}

bool CDictViewEx::AttachSelectedList() {
  // True when the current entry has a list; otherwise showing the selected words is turned off.
  if (GetHistory()->CurrentHasList()) {
    if (CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords())
      results->setNextList(CurrentSelectedList().get());
    return true;
  }
  SetShowSelected(false);
  return false;
}

bool CDictViewEx::SetShowSelected(bool show) {
  // Nothing happens when the flag does not change.
  if (!Results().SetShowingSelected(show)) return false;
  OnSelectedWordsShown(show);
  if (!show)
    if (CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords())
      results->setNextList(nullptr);
  RebindShownResults();
  UpdateResultsButtons();
  // A button was hidden and another shown, so the toolbar's layout is done again.
  GetToolBar()->RecalcLayout();
  return true;
}

void CDictViewEx::ShowResults() {
  // Unlike SetShowSelected, this rebinds and asks for a query even when the flag was already
  // clear, and it gives the history entry the matching kind.
  if (Results().SetShowingSelected(false)) OnSelectedWordsShown(false);
  GetHistory()->SetCurrentKind(GetHistoryEntryKind());
  RebindShownResults();
  UpdateResultsButtons();
  GetToolBar()->RecalcLayout();
  PostQueryRequest(true);
}

void CDictViewEx::ShowSelectedWords() {
  if (Results().SetShowingSelected(true)) OnSelectedWordsShown(true);
  GetHistory()->SetCurrentKind(GetHistoryEntryKind());
  if (CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords())
    results->setNextList(CurrentSelectedList().get());
  RebindShownResults();
  UpdateResultsButtons();
  GetToolBar()->RecalcLayout();
  PostQueryRequest(true);
}

HistoryEntryKind CDictViewEx::GetHistoryEntryKind() {
  // With a card the kind follows the shown list; without one only the search list has a kind, and
  // a history or favourites list throws.
  if (IsCardShown())
    return IsShowingSelected() ? HistoryEntryKind::Favorites : HistoryEntryKind::SearchResults;
  if (GetStoredListMode() == ListMode::search) return HistoryEntryKind::Search;
  throw std::invalid_argument("CDictViewEx::GetHistoryEntryKind: a history list is shown");
}

DictLib::IResultWords* CDictViewEx::PeekResultWords() {
  if (!IsCardShown()) throw std::invalid_argument("CDictViewEx::PeekResultWords: no card is shown");
  // The history keeps the entry's list; the pointer lives as long as the entry does.
  if (IsShowingSelected()) return CurrentSelectedList().get();
  return CDictView::PeekResultWords();
}

void CDictViewEx::SetCardKind(CardKind kind) {
  // A warning, or any message while the selected words are shown, leaves the dictionary
  // card in place: the message becomes a tooltip.
  if (kind < CardKind::aboutPage && IsCardShown() &&
      (IsShowingSelected() || kind == CardKind::warning))
    return;
  CDictView::SetCardKind(kind);
}

bool CDictViewEx::QuerySelectedItem() {
  if (IsCardShown()) {
    // On a card a double click or Enter moves the words between the two lists instead of querying
    // one.
    ToggleSelectedResults();
    return true;
  }
  return QueryListItem(GetList()->GetSelectedIndex());
}

bool CDictViewEx::ToggleSelectedResults() {
  if (!IsCardShown()) return false;
  MoveSelectedWords();
  return true;
}

bool CDictViewEx::DeleteSelectedItems() {
  if (!IsCardShown()) return CDictView::DeleteSelectedItems();
  // On a card Delete moves words only while the selected words are shown; on the results it takes
  // the key and does nothing.
  if (IsShowingSelected()) MoveSelectedWords();
  return true;
}

CoreLib::CPtr<DictLib::ResultWords> CDictViewEx::CurrentSelectedList() {
  CoreLib::CPtr<DictLib::ResultWords> selected = GetHistory()->GetCurrentResultList();
  // The history names the list by its dictionary's description, which may be a whole page
  // of sources; the card heads the selected words as it heads the results.
  if (CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords())
    selected->setDescriptionTexts(results->getDescription(), results->getComment());
  return selected;
}

void CDictViewEx::MoveSelectedWords() {
  if (!IsCardShown())
    throw std::invalid_argument("CDictViewEx::MoveSelectedWords: no card is shown");
  if (!GetHistory()->GetCurrentEntry()) return;
  IWordListCtrl* shownCtrl = GetShownControl();
  std::vector<int> rows;
  shownCtrl->GetSelection(rows);
  if (rows.empty()) return;
  // The sort puts the lowest row first; the focused row, when there is none, is that lowest row.
  // Rows {7, 3, 5} with no focus give {3, 5, 7} and 3.
  std::sort(rows.begin(), rows.end());
  const int focused =
      shownCtrl->GetFocusedIndex() >= 0 ? shownCtrl->GetFocusedIndex() : rows.front();
  const int oldCount = shownCtrl->GetCount();
  // The selection is cleared before any row is removed.
  shownCtrl->ClearSelection();

  CoreLib::CPtr<DictLib::ResultWords> results = GetResultWords();
  // The selected list is chained first, so the words moved out of the results have a list to go
  // to.
  if (results) results->setNextList(CurrentSelectedList().get());
  auto* shown = dynamic_cast<DictLib::ResultWords*>(PeekResultWords());
  if (!shown) return;
  CoreLib::Array<int> indexes;
  for (int r : rows) indexes.setAtGrow(indexes.getCount(), r);
  int lowest = rows.front();
  // When nothing was moved, the history is not marked and the list is not redrawn.
  if (shown->removeShownWords(indexes, lowest) == 0) return;
  // The entry now has (or lost) selected words: it is written with the history.
  GetHistory()->MarkChanged();

  shownCtrl->Rebuild();
  UpdateFilterCounts();
  // An emptied list gets the message; otherwise only the table layout selects the row that follows
  // the removed rows.
  if (shown->isShownEmpty()) {
    ReportEmptiedList(shown->isEmpty());
  } else if (GetResultViewMode() == ResultListRules::table) {
    shownCtrl->SetSelectedAndFocused(ResultListRules::FindRowAfterRemoval(rows, focused, oldCount),
                                     true);
  }
  // The favourites are marked as stale and any action waiting on them is run.
  GetFavorites()->invalidate();
  GetFavorites()->runPendingAction();
  // When no entry in the history has favourites any more, the search list mode is set again and
  // the card stays shown.
  if (!GetHistory()->HasFavorites()) {
    SetListMode(ListMode::search);
    SetCardShown(true);
  }
}

void CDictViewEx::ReportEmptiedList(bool wordsGone) {
  unsigned id;
  // `wordsGone` is true when the list holds no words at all; false when only the filter hides the
  // rest. Emptied selected words switch the card back to the results.
  if (wordsGone) {
    id = IsShowingSelected() ? kNoSelectedWords : kAllMoved;
    if (IsShowingSelected()) ShowResults();
  } else {
    id = IsShowingSelected() ? kAllFilteredRemoved : kAllFilteredMoved;
  }
  ShowMessageCard(DictLib::MessageType::warning, CoreLib::loadResourceString(id), CoreLib::StrEx(),
                  CoreLib::StrEx());
  // A warning does not replace a shown card (SetCardKind), so the message is also shown as a
  // tooltip once the posted call runs.
  ExceptionBoundary::PostGuarded(this, [this] { ShowMessageTooltip(); });
}

// --- Clipboard and the context menu ---

QStringList CDictViewEx::SelectedWordTexts() {
  QStringList words;
  if (!IsCardShown()) return words;
  IWordListCtrl* c = GetShownControl();
  std::vector<int> rows;
  c->GetSelection(rows);
  // With no rows selected, all rows of the selected words are taken.
  if (rows.empty() && IsShowingSelected())
    for (int i = 0, n = c->GetCount(); i < n; ++i) rows.push_back(i);
  // The words are joined in the order of the list, whatever order the rows were selected in.
  std::sort(rows.begin(), rows.end());
  for (int row : rows)
    if (CoreLib::CPtr<DictLib::IOutputWord> w = c->GetOutputWord(row))
      words << FromCp1251(w->getWord());
  return words;
}

CoreLib::StrEx CDictViewEx::GetSelectionText() {
  return ToCp1251Text(ResultListRules::JoinSelection(
      SelectedWordTexts(), GetAppSettings().WordListFormatForClipboard.value));
}

bool CDictViewEx::CopySelectionToClipboard() {
  // False outside a dictionary card without favourites, or when the joined text is empty.
  if (!IsCardWithoutFavourites() || !IsDictionaryCardShown()) return false;
  const QString text = ResultListRules::JoinSelection(
      SelectedWordTexts(), GetAppSettings().WordListFormatForClipboard.value);
  if (text.isEmpty()) return false;
  GetHost().SetClipboardText(text);
  return true;
}

void CDictViewEx::OnActivateFrame(bool active) {
  CDictView::OnActivateFrame(active);
  // With the setting on, the selection is copied when the frame is deactivated.
  if (!active && GetAppSettings().IsCopyToClipboardEnabled) CopySelectionToClipboard();
}

bool CDictViewEx::AppendContextMenuItems(int row, QMenu* menu) {
  // Items are added only on a card without favourites and with a menu; false otherwise.
  if (!IsCardWithoutFavourites() || !menu) return false;
  CCommandRouter& r = GetRouter();
  auto* m = qobject_cast<CMenuEx*>(menu);
  auto append = [&](int command, unsigned text, bool enabled) {
    // A CMenuEx adds the item itself; for another menu, or when that gives no action, the router's
    // action is added with its text set here.
    QAction* a = m ? m->AppendItem(r, command, text, enabled) : nullptr;
    if (!a) {
      a = r.AddCommand(command);  // with its row's text
      // Only the resource string's first line is used as the item's text.
      if (text) a->setText(UiString(text).section('\n', 0, 0));
      a->setEnabled(enabled);
      menu->addAction(a);
    }
    return a;
  };
  append(ResultCommand::moveSelected, IsShowingSelected() ? kRemoveFromSelected : kAddToSelected,
         true);
  IWordListCtrl* c = GetShownControl();
  const bool grouping = c->IsGroupingOn();
  // On an empty place with groups the menu offers collapse, expand and grouping off; collapse and
  // expand are enabled only when some group is not already in that state.
  if (row < 0 && grouping) {
    menu->addSeparator();
    append(ResultCommand::collapseGroups, 0, !c->AreAllGroupsCollapsed());
    append(ResultCommand::expandGroups, 0, !c->AreAllGroupsExpanded());
    append(ResultCommand::toggleGrouping, kGroupingOff, true);
  } else if (row >= 0) {
    menu->addSeparator();
    GetHost().AppendDictionaryMenuItems(menu);
    if (!grouping) {
      menu->addSeparator();
      append(ResultCommand::toggleGrouping, kGroupingOn, true);
    }
  }
  return true;
}
