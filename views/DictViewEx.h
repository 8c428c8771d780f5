// The view of a dictionary whose answer is a list of result words (rhymes, word forms):
// its card shows the results in a line, in columns or as a detailed table, sorts and
// groups them, and lets the user pick words into a second list, the selected words, kept
// with the query's history entry (a query with selected words is a favourite). The view
// switches between the results and the selected words, moves words between the two and
// copies the selection to the clipboard.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "controls/WordListCtrl.h"
#include "views/DictView.h"

class QMenu;

class CDictViewEx : public CDictView {
  Q_OBJECT
 public:
  CDictViewEx(DictLib::DictType type, IViewHost* host, QWidget* parent = nullptr,
              ListMode startMode = ListMode::search);
  ~CDictViewEx() override;

  // --- Overrides of the dictionary view ---
  void UpdateMenuPopup(QMenu* popup, int index, bool system) override;
  void UpdateToolBarState() override;
  void RecalcLayout() override;
  void QueryCurrentWord(bool addToHistory, bool post) override;
  void ApplyFont() override;
  void ApplyAccentMode() override;
  bool SetListMode(ListMode mode) override;
  CoreLib::StrEx GetSelectionText() override;
  void UpdateListVisibility() override;
  void OnBeforeQuery() override;
  bool QuerySelectedItem() override;
  bool ToggleSelectedResults() override;
  bool DeleteSelectedItems() override;
  bool ShowCurrentHistoryWord() override;
  void SetCardKind(CardKind kind) override;
  HistoryEntryKind GetHistoryEntryKind() override;
  DictLib::IResultWords* PeekResultWords() override;
  bool AppendContextMenuItems(int row, QMenu* menu) override;
  IWordListCtrl* GetCardList() override;

  // The layout of the shown results (0 while no dictionary card is shown).
  virtual int GetResultViewMode() const;
  // The card turns to the selected words or back to the results: a view whose filters
  // mean something else for each keeps them apart.
  virtual void OnSelectedWordsShown(bool) {}

  // --- Own operations ---
  bool SetResultViewMode(int mode);
  void SetSortKey(DictLib::WordField key);
  bool ApplySortOrder();
  void ShowResults();
  void ShowSelectedWords();
  bool SetShowSelected(bool show);
  bool AttachSelectedList();
  void RebindShownResults();
  // The current query's selected words (the history's stored list of its entry), headed as
  // the results are.
  CoreLib::CPtr<DictLib::ResultWords> CurrentSelectedList();
  // Moves the selected rows of the shown list to the selected words, or back from them.
  void MoveSelectedWords();
  bool CopySelectionToClipboard();
  void UpdateResultsButtons();
  // The words of the shown list's selected rows; all selected words when no row is
  // selected while they are shown.
  QStringList SelectedWordTexts();

  // --- State, for the views built on this one and for tests ---
  bool IsShowingSelected() const { return GetResults().IsShowingSelected(); }
  const DictLib::SortOrder& GetSortOrder() const { return GetResults().GetSortOrder(); }
  CWordListCtrl* GetTable() const { return table; }

 protected:
  void OnInitialUpdate() override;
  void OnActivateFrame(bool active) override;
  // The column-sort notification of the table: the order and direction it asks for.
  void OnSortOrderSet(const DictLib::SortOrder& order, bool ascendingOrder);
  // The shown list control: the table in layout 2, else the card.
  IWordListCtrl* GetShownControl() { return GetCardList(); }

 private:
  CWordListCtrl* table = nullptr;
  std::uint8_t viewMode = 3;

  void SetupResultCommands();
  void BuildMenus();
  // The message shown as a tooltip when a move left the shown list without rows.
  void ReportEmptiedList(bool wordsGone);

  QMenu* sortPopup = nullptr;
  QMenu* layoutPopup = nullptr;
};
