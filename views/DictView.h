// The view of one dictionary: the word view with an HTML card, a list view for the search
// list, the history and the favourites, a lower toolbar, and the run of a query through the
// dictionary's HTML output. It is the output's controller: the output hands links,
// messages and the progress of its run back through it. The concrete views supply the
// dictionary, its output and its filter panel.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "appdata/FilteredHistory.h"
#include "appdata/HistoryEntry.h"
#include "controls/HtmlWordListCtrl.h"
#include "controls/SuperTooltip.h"
#include "controls/WordListCtrl.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/query/QueryOutputController.h"
#include "dictlib/results/ResultWords.h"
#include "views/CardPresenter.h"
#include "views/HistoryNavigator.h"
#include "views/ResultListController.h"
#include "views/WordView.h"

class CMenuEx;

class CDictView : public CWordView, public DictLib::IQueryOutputController {
  Q_OBJECT
 public:
  // What the card shows; the card presenter keeps it.
  using CardKind = CardPresenter::Kind;
  static constexpr bool IsMessageKind(CardKind kind) { return CardPresenter::IsMessageKind(kind); }
  static constexpr bool IsInfoPageKind(CardKind kind) {
    return CardPresenter::IsInfoPageKind(kind);
  }

  // A view starts on its search list, or with `startMode` none on its card.
  CDictView(DictLib::DictType type, IViewHost* host, QWidget* parent = nullptr,
            ListMode startMode = ListMode::search);
  ~CDictView() override;

  // --- The output controller ---
  CoreLib::StrEx MakeWordLink(const char* word, const char* text, int first, int second) override;
  CoreLib::StrEx MakeLink(const char* target, const char* text) override;
  bool OnOutputBegin() override { return true; }
  void OnFooterDone() override {}
  void OnHeaderDone() override {}
  bool OnHtmlChunk(const CoreLib::StrEx&) override { return true; }
  void OnBodyDone() override;
  bool ShowMessageCard(DictLib::MessageType type, const CoreLib::StrEx& header,
                       const CoreLib::StrEx& help, const CoreLib::StrEx& comment) override;
  bool ShowQueryWord(const Word&) override { return false; }

  // --- The frame's and view manager's side ---
  using CWordView::QueryWord;
  ListMode GetListMode() const override;
  bool SetListMode(ListMode mode) override;
  bool IsInfoPageShown() const override {
    return lists.IsCardShown() && IsInfoPageKind(GetCardKind());
  }
  bool IsDescriptionShown() const override { return IsDictionaryAboutShown(); }
  void LeaveInfoPage() override { presenter.LeaveInfoPage(); }
  void ShowDescription() override { ShowDictionaryAbout(CoreLib::StrEx()); }
  void ClipboardQuery(const QString& text, bool force) override;
  bool IsQueryTyped() const override { return lists.IsQueryTyped(); }
  void SetQueryTyped(bool typed) override { lists.SetQueryTyped(typed); }

  // --- Overrides of the word view ---
  bool QueryWord(const Word& word) override;
  QRect GetContentRect() const override;
  CToolBarEx* GetOptionsBar() const override { return optionsBar; }
  void UpdateToolBarState() override;
  QString GetViewTitle() override;
  void RecalcLayout() override;
  QWidget* GetInputWnd() const override;
  CWordEdit* GetWordEdit() const override;
  void OnInputTextChanged() override;
  bool FocusCard() override;
  void QueryCurrentWord(bool addToHistory, bool post) override;
  bool RunQuery(bool addToHistory) override;
  bool IsBusy() const override { return busy; }
  bool IsFirstPageShown() const override { return firstPageDrawn; }
  void RefreshResultList() override;
  void ApplyFont() override;
  void ApplyAccentMode() override;
  bool GoBack() override;
  bool GoForward() override;
  bool NavigateBack() override;
  bool CancelInput() override;
  void QueryHistoryStep() override;

  // --- Own operations, in the order the concrete views override them ---
  virtual bool CanAddQueryToFavourites() const { return lists.IsCardShown(); }
  virtual bool IsCardWithoutFavourites() const {
    return lists.IsCardShown() && !CanAddQueryToFavourites();
  }
  virtual CoreLib::StrEx GetDictionaryTitle() = 0;
  virtual CoreLib::StrEx GetDictionaryInfoHtml(const CoreLib::StrEx& text) = 0;
  virtual bool ShowDictionaryAbout(const CoreLib::StrEx& text);
  virtual CoreLib::StrEx GetSelectionText() { return CoreLib::StrEx(); }
  bool QueryClipboardWord(bool force);
  virtual CoreLib::StrEx BuildMessageHtml(DictLib::MessageType, const CoreLib::StrEx& header,
                                          const CoreLib::StrEx& help,
                                          const CoreLib::StrEx& comment) {
    return CardPresenter::MessageHtml(header, help, comment);
  }
  virtual Word GetInputWord() const;
  // Why the text in the word input cannot be looked up, in the user's words (the command
  // line's check and words); empty when it can.
  QString InputRefusal() const;
  // Shows why `text` (the input's when null) is refused as the message card; false when it
  // is not refused.
  bool RefuseInput(const QString* text = nullptr);
  // Tells once in the window, naming the file, that the view's dictionary at `path` did
  // not load (whichever view is shown); nothing for an empty path.
  static void TellLoadFailure(const std::u16string& path);
  virtual bool CheckDictionaryAvailable() = 0;
  virtual void UpdateListVisibility();
  virtual void OnBeforeQuery() {}
  virtual void AddToHistory();
  virtual void TouchCurrentHistoryEntry();
  virtual void OnQueryFinished(bool) {}
  virtual bool ShowSearchList();
  virtual bool UpdateSearchList();
  bool ShowFavouritesList();
  bool FilterFavourites();
  bool ShowHistoryList();
  bool FilterHistory();
  bool QueryListItem(int row);
  virtual bool QueryLinkedWord(const Word& word, int first, int second,
                               const CoreLib::StrEx& target);
  virtual bool QueryWordFromLink(const Word& word);
  virtual bool QueryPhrase(const DictLib::FormAndLemma& form);
  bool SetCurrentHistoryItem();
  virtual bool QuerySelectedItem();
  virtual bool ToggleSelectedResults() { return false; }
  virtual bool DeleteSelectedItems();
  virtual bool ShowCurrentHistoryWord();
  virtual void SetCardKind(CardKind kind);
  virtual HistoryEntryKind GetHistoryEntryKind();
  virtual CoreLib::CPtr<DictLib::ResultWords> GetResultWords() = 0;
  virtual bool ExecuteQuery() = 0;
  virtual bool RestoreResults(DictLib::ResultWords* words) = 0;
  DictLib::IResultWords* GetShownWords();
  virtual DictLib::IResultWords* PeekResultWords();
  DictLib::IResultWords* GetListWords();
  virtual bool CanQueryWord(const Word& word) = 0;
  // Enter on a typed word without stress that several rows of the search list read alike
  // (homographs told apart by stress alone) asks the typed word itself, whose answer holds
  // every one of them, instead of opening the first row.
  virtual bool AsksTypedHomographsTogether() const { return false; }
  virtual bool AppendContextMenuItems(int row, QMenu* menu);
  virtual void ResetFilters() = 0;
  virtual bool AreFiltersAtDefaults() = 0;
  virtual IWordListCtrl* GetCardList();

  // --- Non-virtual ---
  bool SetCardShown(bool show);
  // The card's results cleared while the user types: no list stands behind the card, or
  // comes back when the card shows (the kept list mode becomes none). True when one did.
  bool ForgetListBehindCard();
  // Shows again the card a history or favourites list was opened over; false when it has
  // no entry in the history any more.
  bool ReturnToCardBeforeList();
  IWordListCtrl* GetCurrentList();
  bool DeleteHistoryEntries();
  bool DeleteFavourites();
  void UpdateFavouriteButtons();
  void LeaveCard();
  void ShowSearchListCommand();
  void ShowMessageTooltip();
  // A link clicked in the card or in the message tooltip; `entryId` is the id of the card
  // entry that holds the link (empty when none).
  bool OnHyperlink(const QString& link, const QString& entryId);
  // The clipboard query over a text the frame read from the clipboard.
  bool QueryClipboardText(const QString& clipboard, bool force);
  void OnContextMenu(const QRect& screenRect, int row);
  // A word clicked in a list: a row outside the shown list is std::invalid_argument;
  // flag 0 queries it.
  void OnWordClicked(int row, int flag);
  bool CreateCard();

  // What the card shows, its messages and the information pages.
  CardPresenter& Cards() { return presenter; }
  bool IsDictionaryAboutShown() const { return presenter.IsDescriptionShown(); }

  // --- State, for the views built on this one and for tests ---
  bool IsCardShown() const { return lists.IsCardShown(); }
  CardKind GetCardKind() const { return presenter.GetKind(); }
  // The card shows a query's dictionary card (not a message or an information page).
  bool IsDictionaryCardShown() const {
    return lists.IsCardShown() && GetCardKind() == CardKind::dictionary;
  }
  ListMode GetStoredListMode() const { return lists.GetStoredMode(); }
  const ResultListController::Results& GetResults() const { return lists.GetResults(); }
  // Enter committed in the word input or a list's filter: what the list controller decides.
  void RequestQuery();
  // Several rows of the search list are the typed word, which carries no stress.
  bool TypedWordReadsSeveralRows() const;
  bool IsTooltipPending() const { return presenter.IsTooltipPending(); }
  const Word& GetHistoryWord() const { return historyWord; }
  const Word& GetLastQueryWord() const { return lastQueryWord; }
  CHtmlWordListCtrl* GetCard() const { return card; }
  CWordListCtrl* GetList() const { return list; }
  CWordEdit* GetFilterEdit() const { return filterEdit; }
  Favorites* GetFavorites() const { return favorites.get(); }
  bool HasPendingQuery() const { return pendingQuery.has_value(); }
  const SuperTooltipInfo& GetLastTooltip() const { return lastTooltip; }

 protected:
  void OnInitialUpdate() override;
  void OnCheckDictionary() override;
  void OnActivateView(bool activate) override;
  void OnActivateFrame(bool active) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void SetupCommands();
  // The commands of the information pages (help, settings, about): the presenter's.
  void SetupInfoCommands();
  void LoadToolBars();
  // Shows the popup menu away from `exclude` (screen coordinates); the chosen item or null.
  virtual QAction* TrackContextMenu(QMenu* menu, const QRect& exclude);
  // A navigation key of the input or the view goes to the shown list: true when taken.
  bool HandleListKey(QKeyEvent* e);
  // Does what the list controller said Enter does; true when Enter was taken.
  bool DoEnter(const ResultListController::EnterStep& step);
  // A key let go in the view: Enter as the list controller says, a list's keys, then the
  // word view's.
  bool OnListKeyUp(QKeyEvent* e);
  void ForwardKeyToList(int key, Qt::KeyboardModifiers mods);
  void SelectRowAfterDeleting(int row);
  void OnResetFilters();
  void OnFavouriteCommand(bool add);
  // Sends an edit command to the input the user sees.
  void SendEditCommand(int command);

  // The sort and the selected words of a result-list view, kept by the list controller.
  ResultListController::Results& Results() { return lists.GetResults(); }

  // What the views built on this one set themselves: the word the history takes for the
  // query and their search list.
  Word historyWord;
  CoreLib::CPtr<DictLib::ResultWords> searchList;

 private:
  // The card and the view as the card presenter sees them.
  class CardSide;
  // Whether the card or a list is shown (SetCardShown), which list (SetListMode), whether
  // the user typed the query (SetQueryTyped), and what Enter does.
  ResultListController lists;
  bool busy = false;
  bool dictionaryAvailable = false;
  CoreLib::CPtr<Favorites> favorites;
  // Back, the card's history entry, favourites and deleting entries.
  std::unique_ptr<HistoryNavigator> navigator;
  CHtmlWordListCtrl* card = nullptr;
  CWordListCtrl* list = nullptr;
  CWordEdit* filterEdit = nullptr;
  Word lastQueryWord;
  bool enterDown = false;
  CToolBarEx* optionsBar = nullptr;

  // The run asked for is a step of the history walk: it touches no entry.
  bool historyStep = false;
  // A query asked for while a run was being stopped: its history flag, run after the run.
  std::optional<bool> pendingQuery;
  bool cardCreated = false;
  bool firstPageDrawn = false;
  bool trimPosted = false;
  int firstPageReport = -1;
  bool forwardingKey = false;
  // The last message tooltip described.
  SuperTooltipInfo lastTooltip;
  std::unique_ptr<CardSide> cardSide;
  CardPresenter presenter;
};
