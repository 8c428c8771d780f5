// The base of every dictionary view: the word input, the top toolbar, the filter panel,
// the query history of the view's dictionary and the progress meter of its long
// operations. It turns the input's notifications into query requests, walks the history,
// changes the font size and the way stress is shown, and lays the input, panel and
// toolbar out. How a query runs is left to the views built on it.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

#include "appdata/FilteredHistory.h"
#include "appdata/History.h"
#include "controls/CommandRouter.h"
#include "controls/Toolbars.h"
#include "controls/WordInput.h"
#include "corelib/FastObject.h"
#include "corelib/Word.h"
#include "dictlib/container/DictType.h"
#include "dictlib/settings/GeneralSettings.h"
#include "views/DictDialogBar.h"
#include "views/ShellView.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "views/ViewMeter.h"

class QMenu;

class CWordView : public CShellView, public CViewMeter {
  Q_OBJECT
 public:
  using Word = CoreLib::WordT<CoreLib::StrEx>;

  // `host` is the window around the view; null: IViewHost::Default().
  CWordView(DictLib::DictType type, IViewHost* host, QWidget* parent = nullptr);
  ~CWordView() override;

  // --- What the frame and the view manager use ---
  DictLib::DictType GetDictType() const override { return dictType; }
  QString GetQueryWord() const override;
  void QueryWord(const QString& word) override;
  void ClipboardQuery(const QString& text, bool force) override;
  void CancelOperation() override;
  void InitialUpdate() override;
  bool SaveState() override;
  bool OnCommand(int id) override;
  bool HasHistory() const override { return history && history->GetCount() > 0; }
  bool HasFavorites() const override { return history && history->HasFavorites(); }
  int WidthLacking() const override;

  // --- The view's own operations, in the order the views built on it override them ---
  // Puts the word into the input; when its text changed, posts a query (true).
  virtual bool QueryWord(const Word& word);
  int ShowView(bool show);
  // Brings the enabled and checked states of a popup's commands up to date.
  virtual void UpdateMenuPopup(QMenu* popup, int index, bool system);
  virtual QRect GetContentRect() const;
  CToolBarEx* GetToolBar() const { return toolBar; }
  virtual CToolBarEx* GetOptionsBar() const { return GetToolBar(); }
  virtual void UpdateToolBarState();
  virtual QString GetViewTitle();
  virtual void RecalcLayout();
  virtual QWidget* GetInputWnd() const { return wordInput; }
  virtual CWordEdit* GetWordEdit() const { return wordInput->Edit(); }
  virtual void OnInputTextChanged() {}
  virtual void AttachFilterControls() = 0;
  virtual bool FocusCard() = 0;
  virtual void QueryCurrentWord(bool addToHistory, bool post) = 0;
  void PostQueryRequest(bool addToHistory);
  virtual bool RunQuery(bool addToHistory) = 0;
  bool IsBusy() const override = 0;
  virtual void RefreshResultList() = 0;
  virtual void UpdateFilterCounts() = 0;
  void ChangeFontSize(bool larger);
  virtual void ApplyFont();
  virtual void ApplyAccentMode();
  virtual bool GoBack();
  virtual bool GoForward();
  // Runs the history's current word again as a step of the walk back and forward, which
  // counts as no new use of it.
  virtual void QueryHistoryStep() { QueryCurrentWord(false, true); }
  virtual bool NavigateBack() { return GoBack(); }
  virtual bool CancelInput();

  // --- Other operations ---
  // A word as the screen writes it (combining accents for the stresses).
  static Word WordFromText(const QString& text);
  bool SetInputWord(const Word& word);
  History* GetHistory() const { return history.get(); }
  FilteredHistory* GetFilteredHistory() const { return filteredHistory.get(); }
  CWordComboBox* GetWordInput() const { return wordInput; }
  QRect GetWordInputRect() const;
  QRect GetListRect() const;
  QRect GetDroppedInputRect() const;
  void FocusInput();
  // Makes the panel of the template the settings ask for, unless it stands already, and
  // binds its controls to the view's handlers by the view's table; true when a new panel
  // was made.
  bool CreateFilterPanel(const std::vector<PanelBinding>& bindings = {});
  int GetPanelDialogId() const;
  void ShowFilterPanel(bool show);
  bool SetFilterPanelVisible(bool show);
  bool IsFilterPanelVisible() const;
  // The widget is the view, the panel or inside one of them.
  bool IsInViewOrPanel(const QWidget* w) const;
  CDictDialogBar* GetFilterPanel() const { return filterPanel; }
  // A control of the panel by its child id; null when the panel or the control is missing.
  QWidget* GetPanelControl(int id) const;
  bool InputHasWildcard() const;
  void ResetFontSize();
  void UpdateFontButtons(bool larger);
  void ToggleAccentMode();
  void UpdateAccentButtons();
  void LayoutWordInput();
  // Sends a key to the word input as if it was typed there; true when the key is taken
  // (Up and Down are swallowed; Enter, Tab and Backspace are left to the caller).
  bool RouteKeyToInput(QKeyEvent* e);
  static DictLib::AccentOutputMode GetAccentOutputMode();
  static bool IsPanelSimpleSet();
  static bool IsButtonChecked(QWidget* button);
  static bool SetButtonCheck(QWidget* button, bool check);
  static bool SetSpinPosition(QWidget* spin, int position);
  void HideAppTooltip();

  IViewHost& GetHost() const { return *host; }
  CCommandRouter& GetRouter() const { return *router; }

 protected:
  // The panel's list of dictionaries is filled anew (availability or the view changed).
  void RefreshPanelDictionaryList();
  // Binds a command of the view's table: its handler and update handler (its texts and keys
  // are its row's).
  QAction* AddViewCommand(int id, CCommandRouter::Handler handler,
                          CCommandRouter::UpdateHandler update = {});
  virtual void OnInitialUpdate();
  // Asked once, after the first update and the events waiting then, whether the view's
  // dictionary can be used.
  virtual void OnCheckDictionary() {}
  // Reads the view's history from its file; false when there was none to read.
  virtual bool LoadHistory();
  virtual void OnActivateView(bool activate);
  // The program window was activated (true) or left (false).
  virtual void OnActivateFrame(bool) {}

  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Room for the bars, the word input and a few lines of the card: a window made smaller
  // than that would cut the input.
  QSize minimumSizeHint() const override;
  void keyPressEvent(QKeyEvent* e) override;
  // A key let go in the view: Backspace goes back; true when taken.
  bool OnKeyUp(QKeyEvent* e);
  bool event(QEvent* e) override;

  // The panel templates of the simple and the full panel (0: the view has no panel); the
  // settings choose between them.
  void SetPanelTemplates(int simple, int full) {
    simplePanelId = simple;
    fullPanelId = full;
  }

 private:
  // The panel the view owns; it lives in the main window, beside the view.
  QPointer<CDictDialogBar> filterPanel;
  int simplePanelId = 0;
  int fullPanelId = 0;
  int currentPanelId = 0;
  CoreLib::CPtr<History> history;
  CoreLib::CPtr<FilteredHistory> filteredHistory;
  DictLib::DictType dictType;
  CWordComboBox* wordInput = nullptr;
  CToolBarEx* toolBar = nullptr;

  IViewHost* host;
  CCommandRouter* router;
  bool initialized = false;
  bool routingKey = false;
};
