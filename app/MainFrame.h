// The program's one top-level window: the dictionary views (one shown at a time, through
// the view manager), the notification-area icon, the dictionary switcher, the clipboard
// chords and the update check. It places itself, remembers its placement, can stay on
// top of other windows, and saves what the user would lose when the session ends.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/FrameCommands.h"
#include "app/SystemTray.h"
#include "app/UpdateCheck.h"
#include "app/ViewManager.h"
#include "controls/CommandRouter.h"
#include "controls/Toolbars.h"
#include "views/ViewCommands.h"

class QStackedWidget;
struct SharedDictionaries;
class CFrameViewHost;
class CXSuperTooltip;
class QLabel;
class QToolBar;
class QToolButton;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  struct Options {
    bool startHidden = false;
    // Makes the dictionary views; the program's own views over the shared dictionaries
    // (in the program folder) when empty.
    CViewManager::ViewFactory viewFactory;
    // Tells whether a dictionary file exists; the program folder when empty.
    CViewManager::FileCheck fileCheck;
    // Opens an address in the user's browser (tests record it instead).
    std::function<void(const QUrl&)> openUrl;
  };

  explicit CMainFrame(Options options);
  ~CMainFrame() override;

  CViewManager& GetViewManager() { return *_views; }
  CSystemTray& GetTray() { return *_tray; }
  CCommandRouter& GetRouter() { return *_router; }
  // The rich tooltip of the toolbars, panels and messages, shared by the views.
  CXSuperTooltip& GetSuperTooltip() { return *_tooltip; }
  MenuCommandImages& GetMenuImages() { return _menuImages; }
  // The active view takes the links of the tooltip.
  void SetTooltipLinkHandler(std::function<void(const QString&)> handler) {
    _tooltipLinks = std::move(handler);
  }
  // std::invalid_argument when no dictionary is current.
  const DictViewInfo& GetCurrentDictViewInfo() const { return _views->GetCurrentInfo(); }
  void QueryInActiveView(const QString& text);

  bool ActivateDictionaryByCommand(int command);
  void UpdateTrayTip();
  void ApplyAlwaysOnTop();
  // Shows or hides the toolbar at once and keeps the choice in IsToolBarShown; false when
  // it already was so.
  bool ShowToolBar(bool show);
  // The window menu: the stay-on-top item above the window's own commands. The desktop's
  // menu of the title bar belongs to the window manager, which takes no items of ours:
  // this one opens from the toolbar's context menu and with Alt+Space (where the window
  // manager leaves that key to the program).
  QMenu* createPopupMenu() override;
  bool ShowFromTray();
  bool IsInTray() const { return _inTray; }
  // Hides into the notification area; without one, minimises.
  void HideToTray();

  static QString GetClipboardText();
  // An acceptable update site is set, so there is something to check.
  static bool HasUpdateSite();
  static bool SetClipboardText(const QString& text);

  // Answers a later start of the program: shows itself, restored from the tray.
  void OnAreYouMe();
  // Ctrl+C twice or Ctrl+Insert twice in another program: the window comes up and the
  // view shown queries the copied text once the clipboard holds it (see below).
  void OnClipboardHotkey(const QString& notification);
  // How long after the chord the copying program may still take the clipboard, and how
  // long the chord waits for any text at all before it gives up (nothing is queried then).
  // A chord that comes while the views are being made is answered once they are.
  static constexpr int kClipboardSettleMs = 150;
  static constexpr int kClipboardWaitMs = 2000;
  bool IsClipboardChordPending() const { return _chordClipboardPending; }

  // The window's rectangle as wanted, made to fit the screen's free area: no larger than
  // it, moved inside it.
  static QRect FitInto(const QRect& wanted, const QRect& area);

  // The update check: set the timer when a check is due; start one now.
  bool ScheduleUpdateCheck();
  bool StartUpdateCheck(bool automatic);
  bool IsUpdateTimerActive() const { return _updateTimer.isActive(); }
  // What the last check learnt, for the about page (the message HTML-escaped).
  QString UpdateNewsHtml() const;

  // Ends the program. A query that runs is asked to stop first (through its meter), and
  // the program ends once the run has unwound: a quit taken inside the run's event pump
  // would be held there, or cut the run off with its history entry half made. A save that
  // failed is told before the program ends, and the program waits for the user to read
  // it; asked by the system (`bySystem`: a SIGTERM, a logout), the program ends once it
  // has saved what it can and keeps the failure to tell at the next start.
  void RequestQuit(bool bySystem = false);

  // Stores the window's placement, the dictionary list, every view's history and the
  // settings. Safe to call any number of times; never throws. False when something was
  // not saved (UserNotices tells the user what).
  bool SaveSession();
  // Tells the user, in one message box, the failures posted to UserNotices and not yet
  // told; nothing while the window is hidden.
  void ShowNotices();
  QMessageBox* GetNoticeBox() const { return _noticeBox; }

 signals:
  // The deferred start-up created the views.
  void startupDone();
  void updateHandled(bool automatic, bool newer);
  // The user switched a key chord on or off: the chord watch must learn it.
  void hookSwitchesChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The first show makes the views first: a web view added to a window that has its
  // native window already makes it take a new one, which the desktop shows as the window
  // going and coming back.
  void setVisible(bool visible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnStartup();
  void SetupCommands();
  void BuildTrayMenu();
  void PlaceWindow();
  // A window at its default size grows, once, when it first shows with a view, to show the
  // view's title whole.
  void FitDefaultWidth();
  // Moves the window so that its frame lies whole on its screen; at the default place,
  // the frame keeps the default margins. False when it was there already.
  bool KeepFrameOnScreen();
  // The window with the frame the window manager drew, as the user sees it.
  QRect FrameRect() const;
  void WatchForFrame();
  void OnFrameWatch();
  static constexpr int kFrameWaitMs = 3000;
  void StorePlacement();
  void OnUpdateInfo(bool automatic, bool ok, const UpdateInfo& info);
  void OnUpdateCommand();
  void ShowAbout();
  void ShowDictionaryMenu();
  void SwitchDictionary(bool carry, bool forward);
  void OpenUrl(const QUrl& url);
  void ReadChordClipboard();

  Options _options;
  CCommandRouter* _router;
  QStackedWidget* _stack;
  QLabel* _noDictionaries;
  std::unique_ptr<CViewManager> _views;
  CSystemTray* _tray;
  QMenu* _trayMenu;
  QToolButton* _dictionaryButton = nullptr;
  QToolBar* _toolBar = nullptr;
  CUpdateCheck* _updateCheck;
  QTimer _updateTimer;
  // The clipboard read of the last chord, while it waits for the copied text.
  QTimer _chordClipboardTimer;
  QElapsedTimer _clipboardWait;
  bool _chordClipboardPending = false;
  bool _inTray = false;
  bool _minimisedToTray = false;
  bool _startupDone = false;
  bool _fitPending = false;         // at its default size and not yet fitted to its view
  bool _defaultPlace = false;       // placed by the default margins, not by a stored place
  bool _frameCheckPending = false;  // not yet framed by the window manager
  QTimer _frameWatch;
  QElapsedTimer _frameWatchTime;
  // The views hold counted references: a dictionary lives as long as its last view.
  std::unique_ptr<SharedDictionaries> _dictionaries;
  std::unique_ptr<CFrameViewHost> _viewHost;
  CXSuperTooltip* _tooltip;
  MenuCommandImages _menuImages;
  std::function<void(const QString&)> _tooltipLinks;
  std::function<void()> _previousNoticeListener;
  QPointer<QMessageBox> _noticeBox;
  bool _quitSaved = false;
  bool _quitBySystem = false;
};
