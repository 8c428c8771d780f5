#include "app/MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "app/AppIcon.h"
#include "app/DictionaryViews.h"
#include "app/FrameExtents.h"
#include "app/FrameViewHost.h"
#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "appdata/UserNotices.h"
#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/SuperTooltip.h"
#include "controls/WordListColumns.h"
#include "controls/WordText.h"
#include "dictlib/settings/IniSettings.h"
#include "platform/Encoding.h"
#include "platform/File.h"

using CoreLib::StrEx;

namespace {

// Texts of the string table.
enum : unsigned {
  kNewVersion = 125,
  kSettingsNotSaved = 1778,
  kNoDictionaries = 2106,
  kMinimize = 2108,
  kRestore = 2110,
  kMaximize = 2112,
  kClose = 2114,
  kNoDictionaryFiles = 2116,
  kAboutText = 2118,
  kCheckForUpdates = 57674,
  kNoUpdates = 57675,
  kUnpin = 57846,
  kPin = 57847,
};

// The notice of a newer version, with its number.
QString NewVersionText(const QString& version) {
  return UiString(kNewVersion).replace(QLatin1String("%s"), version);
}

// A menu item's text without its key ("\t" and what follows), for an action that shows
// its own shortcut.
QString WithoutKey(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0); }

// The stay-on-top item's images, ours: a pin lying ready to be pushed in (the window is
// not pinned) and a pin pushed in (it is).
QIcon pinImage(bool pinned) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(8, 8);
  if (!pinned) p.rotate(45);
  p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
  p.drawLine(QPointF(0, 1), QPointF(0, 7));
  p.setPen(QPen(QColor(0x7a, 0x1f, 0x1f), 1));
  p.setBrush(QColor(0xc0, 0x39, 0x2b));
  p.drawRect(QRectF(-2.5, -6.5, 5, 5));
  p.drawRect(QRectF(-4.5, -1.5, 9, 2));
  p.end();
  return QIcon(pixmap);
}

QRect toQRect(const CoreLib::Rect& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

CMainFrame::CMainFrame(Options options)
    : _options(std::move(options)),
      _router(new CCommandRouter(this, &FrameCommandTable())),
      _stack(new QStackedWidget(this)),
      _noDictionaries(new QLabel(this)),
      _tray(new CSystemTray(this)),
      _trayMenu(new QMenu(this)),
      _updateCheck(new CUpdateCheck(this)),
      _dictionaries(std::make_unique<SharedDictionaries>()),
      _tooltip(new CXSuperTooltip(this)) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowTitle(QStringLiteral("Lyrvane"));
  setWindowIcon(AppIcon());
  if (!_options.viewFactory)
    _options.viewFactory = [this](DictLib::DictType type, QWidget* parent) {
      return CreateDictionaryView(type, parent, *_dictionaries, _viewHost.get());
    };
  _views = std::make_unique<CViewManager>(_stack, _options.viewFactory, _options.fileCheck);
  _views->LoadViewList(GetAppSettings().DictionaryStatuses);

  _noDictionaries->setObjectName(QStringLiteral("noDictionaries"));
  _noDictionaries->setWordWrap(true);
  _noDictionaries->setAlignment(Qt::AlignCenter);
  _noDictionaries->setMargin(16);
  _noDictionaries->setText(UiString(kNoDictionaryFiles));
  _stack->addWidget(_noDictionaries);
  // The active view's filter panel stands at the left of the views.
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(_stack, 1);
  setCentralWidget(central);
  _viewHost = std::make_unique<CFrameViewHost>(this, row);

  SetupCommands();
  BuildTrayMenu();
  _menuImages.LoadOwnImages();
  _tooltip->LoadAccelerators(*_router);
  qApp->installEventFilter(this);

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  toolbar->setMovable(false);
  _dictionaryButton = new QToolButton(toolbar);
  _dictionaryButton->setObjectName(QStringLiteral("dictionaryButton"));
  _dictionaryButton->setPopupMode(QToolButton::InstantPopup);
  _dictionaryButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  _dictionaryButton->setMenu(new QMenu(_dictionaryButton));
  connect(_dictionaryButton->menu(), &QMenu::aboutToShow, this, [this] { ShowDictionaryMenu(); });
  toolbar->addWidget(_dictionaryButton);
  toolbar->addAction(_router->GetAction(FrameCommand::pin));
  addToolBar(Qt::TopToolBarArea, toolbar);
  toolbar->setVisible(GetAppSettings().IsToolBarShown);
  _toolBar = toolbar;

  _updateTimer.setSingleShot(true);
  connect(&_updateTimer, &QTimer::timeout, this,
          [this] { ExceptionBoundary::Run([this] { StartUpdateCheck(true); }); });
  connect(_updateCheck, &CUpdateCheck::finished, this,
          [this](bool automatic, bool ok, const UpdateInfo& info, const QString& error) {
            if (!ok && !error.isEmpty())
              std::fprintf(stderr, "The update check found nothing: %s\n", qPrintable(error));
            ExceptionBoundary::Run([&] { OnUpdateInfo(automatic, ok, info); });
          });

  PlaceWindow();
  _tray->Create(AppIcon(), QStringLiteral("Lyrvane"), _trayMenu, FrameCommand::toggleTray);
  connect(_tray, &CSystemTray::command, this, [this](int id) { _router->Execute(id); });
  connect(_tray, &CSystemTray::balloonClicked, this,
          [this] { _router->Execute(FrameCommand::update); });
  ApplyAlwaysOnTop();
  // The dictionary's name is on its button before the window first shows: set later, it
  // would be drawn into the button's size for no text until the toolbar is laid out
  // again, and that waits behind the views' start.
  UpdateTrayTip();

  _frameWatch.setInterval(20);
  connect(&_frameWatch, &QTimer::timeout, this,
          [this] { ExceptionBoundary::Run([this] { OnFrameWatch(); }); });
  _chordClipboardTimer.setSingleShot(true);
  connect(&_chordClipboardTimer, &QTimer::timeout, this,
          [this] { ExceptionBoundary::Run([this] { ReadChordClipboard(); }); });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] {
      // The copying program has taken the clipboard: its text is read once this change
      // has been handled.
      if (_chordClipboardPending) _chordClipboardTimer.start(0);
    });

  // A failure met anywhere (a history kept aside, a dictionary that did not load, a
  // save) is told from the event loop, after the work that met it.
  _previousNoticeListener = UserNotices::Instance().SetListener([this] {
    QTimer::singleShot(0, this, [this] { ExceptionBoundary::Run([this] { ShowNotices(); }); });
  });

  ExceptionBoundary::PostGuarded(this, [this] { OnStartup(); });
}

CMainFrame::~CMainFrame() {
  UserNotices::Instance().SetListener(std::move(_previousNoticeListener));
  qApp->removeEventFilter(this);
  try {
    GetAppSettings().DictionaryStatuses = _views->SaveViewList();
  } catch (const std::exception&) {
  }
  // The views tell their host as they go: they go while it is still there.
  delete takeCentralWidget();
}

void CMainFrame::SetupCommands() {
  CCommandRouter& r = *_router;
  r.SetKeyWidget(this);
  // Every command is offered to the active view first; the frame handles what it leaves.
  auto add = [&](int id, CCommandRouter::Handler h) {
    r.AddCommand(id);
    r.SetHandler(id, [this, id, h = std::move(h)] {
      CShellView* view = _views->ActiveViewOrNull();
      if (!view || !view->OnCommand(id)) h();
    });
  };
  add(FrameCommand::pin, [this] {
    GetAppSettings().IsPinnedWindow = !GetAppSettings().IsPinnedWindow;
    ApplyAlwaysOnTop();
  });
  r.GetAction(FrameCommand::pin)->setCheckable(true);
  r.SetUpdateHandler(FrameCommand::pin,
                     [](CCmdUI& ui) { ui.SetCheck(GetAppSettings().IsPinnedWindow); });
  // The window menu's item does what the toolbar's does.
  add(FrameCommand::pinWindowMenu, [this] { _router->Execute(FrameCommand::pin); });
  add(FrameCommand::windowMenu, [this] {
    QMenu* menu = createPopupMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, 0)));
  });
  add(FrameCommand::nextDictionary, [this] { SwitchDictionary(false, true); });
  add(FrameCommand::nextDictionaryCarry, [this] { SwitchDictionary(true, true); });
  add(FrameCommand::prevDictionaryCarry, [this] { SwitchDictionary(true, false); });
  add(FrameCommand::toggleMaximize, [this] { isMaximized() ? showNormal() : showMaximized(); });
  add(FrameCommand::exit, [this] { close(); });
  auto toolBarShown = [this] {
    return _toolBar ? !_toolBar->isHidden() : GetAppSettings().IsToolBarShown;
  };
  add(FrameCommand::toggleToolBar, [this, toolBarShown] { ShowToolBar(!toolBarShown()); });
  r.GetAction(FrameCommand::toggleToolBar)->setCheckable(true);
  r.SetUpdateHandler(FrameCommand::toggleToolBar,
                     [toolBarShown](CCmdUI& ui) { ui.SetCheck(toolBarShown()); });
  add(FrameCommand::about, [this] { ShowAbout(); });
  add(FrameCommand::help, [this] { ShowAbout(); });
  add(FrameCommand::toggleTray, [this] {
    if (isVisible() && !isMinimized()) {
      HideToTray();
    } else {
      if (CShellView* view = _views->ActiveViewOrNull()) view->LeaveInfoPage();
      ShowFromTray();
    }
  });
  r.SetUpdateHandler(FrameCommand::toggleTray, [this](CCmdUI& ui) {
    ui.SetText(
        UiString(isVisible() && !isMinimized() ? FrameText::hideToTray : FrameText::showFromTray));
  });
  add(FrameCommand::update, [this] { OnUpdateCommand(); });
  r.SetUpdateHandler(FrameCommand::update, [](CCmdUI& ui) {
    LyrvaneAppSettings& s = GetAppSettings();
    if (s.IsNewerAppVersionAvailable()) {
      ui.SetText(UiString(FrameText::updateProgram));
      ui.Enable(true);
    } else if (!HasUpdateSite()) {
      // No update site is set: there is nothing to check.
      ui.SetText(UiString(kNoUpdates));
      ui.Enable(false);
    } else if (s.IsLastCheckOlderThan(DictLib::TimeSpan(0, 0, 15, 0))) {
      ui.SetText(UiString(kCheckForUpdates));
      ui.Enable(true);
    } else {
      ui.SetText(UiString(kNoUpdates));
      ui.Enable(false);
    }
  });
  for (const DictViewInfo& row : CViewManager::DefaultRows()) {
    const int command = row.switchCommand;
    r.AddCommand(command, row.fullName);
    r.SetHandler(command, [this, command] { ActivateDictionaryByCommand(command); });
    r.SetUpdateHandler(command, [this, command](CCmdUI& ui) {
      const int i = _views->FindViewByCommand(command, false);
      ui.Enable(_views->IsAvailable(i));
      ui.SetRadio(i >= 0 && i == _views->GetCurrentIndex());
    });
    const int search = row.searchCommand;
    r.AddCommand(search, row.fullName);
    r.SetHandler(search, [this, search] {
      const int i = _views->FindViewByCommand(search, true);
      if (_views->ActivateView(i, true)) UpdateTrayTip();
    });
  }
  r.WatchInput(true);
}

void CMainFrame::BuildTrayMenu() {
  _trayMenu->setObjectName(QStringLiteral("trayMenu"));
  QAction* show = _router->GetAction(FrameCommand::toggleTray);
  _trayMenu->addAction(show);
  _trayMenu->setDefaultAction(show);
  _trayMenu->addSeparator();
  _trayMenu->addAction(_router->GetAction(FrameCommand::about));
  _trayMenu->addAction(_router->GetAction(FrameCommand::update));
  _trayMenu->addSeparator();
  _trayMenu->addAction(_router->GetAction(FrameCommand::exit));
  _router->AttachMenu(_trayMenu);
}

void CMainFrame::PlaceWindow() {
  LyrvaneAppSettings& s = GetAppSettings();
  QScreen* primary = QGuiApplication::primaryScreen();
  // The default size was made for the dialog font of another system at 96 DPI: it grows
  // with our font, whose pixels already follow the screen's resolution, so that a first
  // start shows every name and choice whole.
  const QSize size = ScaleFromDesignFont(
      QSize(s.MainWindowDefaultSize.x, s.MainWindowDefaultSize.y), DialogFont());
  const int width = qMax(200, size.width());
  const int height = qMax(200, size.height());
  const QRect work = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
  const CoreLib::Point margin = s.MainWindowDefaultMargin;
  const int x = margin.x > 0 ? work.left() + margin.x : work.right() + 1 + margin.x - width;
  const int y = margin.y > 0 ? work.top() + margin.y : work.bottom() + 1 + margin.y - height;
  // Whatever the settings say, the window opens whole on the screen. Positions are those
  // of the window without its frame, as they are stored: a position that counts the frame
  // is applied by the toolkit only once the frame is known, after the window shows, and so
  // lands a frame's width off the one stored. Where the margin wants the frame is settled
  // once the frame is there (KeepFrameOnScreen).
  setGeometry(FitInto(QRect(x, y, width, height), work));
  _fitPending = true;
  _defaultPlace = true;
  _frameCheckPending = true;

  const WindowPlacementRecord& stored = s.WindowPlacement;
  const QRect normal = toQRect(stored.normalPosition);
  if (_options.startHidden || normal.isEmpty()) return;
  // A placement on a monitor that is gone is not applied.
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().contains(normal)) {
      setGeometry(normal);
      _fitPending = false;
      _defaultPlace = false;
      if (stored.showState() == WindowShowState::maximized) setWindowState(Qt::WindowMaximized);
      return;
    }
  }
}

QRect CMainFrame::FitInto(const QRect& wanted, const QRect& area) {
  if (area.isEmpty()) return wanted;
  const QSize size = wanted.size().boundedTo(area.size());
  const int x = std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width());
  const int y = std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height());
  return QRect(QPoint(x, y), size);
}

void CMainFrame::FitDefaultWidth() {
  CShellView* view = _views->ActiveViewOrNull();
  // Hidden, the window has no layout to measure: it is fitted when it first shows (out of
  // the tray). A size the user gave it stays.
  if (!_fitPending || !view || !isVisible()) return;
  _fitPending = false;
  if (isMaximized()) return;
  centralWidget()->layout()->activate();
  const int lacking = view->WidthLacking();
  if (lacking <= 0) return;
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
  // The frame's sides count: the window with them must fit the screen's width.
  const int frameWidth = FrameRect().width() - this->width();
  const int width = screen.isEmpty()
                        ? this->width() + lacking
                        : std::min(this->width() + lacking, screen.width() - frameWidth);
  const int grow = width - this->width();
  // The edge the default place keeps its margin from stays where it is.
  const int left = geometry().left() - (GetAppSettings().MainWindowDefaultMargin.x <= 0 ? grow : 0);
  setGeometry(QRect(QPoint(left, geometry().top()), QSize(width, height())));
  KeepFrameOnScreen();
}

QRect CMainFrame::FrameRect() const {
  if (const std::optional<QMargins> extents = WindowFrameExtents(winId()))
    return geometry().marginsAdded(*extents);
  return frameGeometry();
}

bool CMainFrame::KeepFrameOnScreen() {
  if (isMaximized() || isFullScreen() || !isVisible()) return false;
  QRect frame = FrameRect();
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = this->screen();
  if (!screen) return false;
  const QRect work = screen->availableGeometry();
  // A window whose frame is larger than the screen gives up the excess, so that the frame,
  // not only the window inside it, fits (as far as the window's least size lets it).
  const QSize excess = (frame.size() - work.size()).expandedTo(QSize(0, 0));
  bool resized = false;
  if (excess.width() > 0 || excess.height() > 0) {
    const QRect inner = geometry();
    const QSize size = (inner.size() - excess).expandedTo(minimumSize());
    if (size != inner.size()) {
      setGeometry(QRect(inner.topLeft(), size));
      frame = FrameRect();
      resized = true;
    }
  }
  QPoint place = frame.topLeft();
  if (_defaultPlace) {
    // The default margins are kept by the frame, as the user sees the window.
    const CoreLib::Point margin = GetAppSettings().MainWindowDefaultMargin;
    place.setX(margin.x > 0 ? work.left() + margin.x : work.right() + 1 + margin.x - frame.width());
    place.setY(margin.y > 0 ? work.top() + margin.y
                            : work.bottom() + 1 + margin.y - frame.height());
  }
  // Whole on the screen, its title bar first where it is larger than the screen.
  place.setX(std::max(work.left(), std::min(place.x(), work.right() + 1 - frame.width())));
  place.setY(std::max(work.top(), std::min(place.y(), work.bottom() + 1 - frame.height())));
  if (place == frame.topLeft()) return resized;
  setGeometry(geometry().translated(place - frame.topLeft()));
  return true;
}

void CMainFrame::WatchForFrame() {
  // The window manager frames the window after it shows and tells the frame's size by a
  // property the toolkit reads on demand, with no event of its own: the window looks for
  // it a while. Once it is there the window is placed so that the frame lies whole on the
  // screen. Only this once: where the user moves it later is theirs.
  if (!_frameCheckPending || _frameWatch.isActive()) return;
  _frameWatchTime.invalidate();
  _frameWatch.start();
}

void CMainFrame::OnFrameWatch() {
  // The wait counts from the first look: a start that keeps the program busy for seconds
  // after the window shows would otherwise spend it all, and leave a frame that came
  // meanwhile (its title bar off the screen) as it is.
  if (!_frameWatchTime.isValid()) _frameWatchTime.start();
  if (!isVisible() || !_frameCheckPending || _frameWatchTime.hasExpired(kFrameWaitMs)) {
    // No frame came in time: the window manager draws none, and the window is whole as it is.
    _frameWatch.stop();
    _frameCheckPending = false;
    return;
  }
  // Moved, the window is looked at again: a window manager still placing a new window may
  // put it back where it first asked to be.
  if (FrameRect() != geometry() && !KeepFrameOnScreen()) {
    _frameCheckPending = false;
    _frameWatch.stop();
  }
}

void CMainFrame::setVisible(bool visible) {
  if (visible && !_startupDone) ExceptionBoundary::Run([this] { OnStartup(); });
  QMainWindow::setVisible(visible);
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  WatchForFrame();
  // What was met while the window was hidden in the tray is told now.
  if (UserNotices::Instance().HasPending())
    QTimer::singleShot(0, this, [this] { ExceptionBoundary::Run([this] { ShowNotices(); }); });
  // Shown out of the tray for the first time, after a start hidden there.
  if (_fitPending && _startupDone)
    QTimer::singleShot(0, this, [this] { ExceptionBoundary::Run([this] { FitDefaultWidth(); }); });
}

void CMainFrame::StorePlacement() {
  WindowPlacementRecord& p = GetAppSettings().WindowPlacement;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  p.normalPosition.left = r.left();
  p.normalPosition.top = r.top();
  p.normalPosition.right = r.right() + 1;
  p.normalPosition.bottom = r.bottom() + 1;
  // A window closed while minimised or in the tray opens shown next time.
  p.setShowState(isMaximized()                ? WindowShowState::maximized
                 : (isMinimized() || _inTray) ? WindowShowState::shown
                                              : WindowShowState::normal);
}

void CMainFrame::OnStartup() {
  if (_startupDone) return;
  _startupDone = true;
  // What the last run could not save when the system ended it is told now.
  UserNotices::Instance().PostKeptFromLastRun(UserNotices::KeptNoticeFolders());
  // The start is over once every view is made; the first is used from here on.
  _views->CreateViews([this] { emit startupDone(); });
  if (CShellView* view = _views->ActiveViewOrNull()) {
    _stack->setCurrentWidget(view);
    view->setFocus();
    FitDefaultWidth();
  } else {
    _stack->setCurrentWidget(_noDictionaries);
  }
  UpdateTrayTip();
  ScheduleUpdateCheck();
  // A chord that came before the views were made is answered now.
  if (_chordClipboardPending && !_chordClipboardTimer.isActive()) _chordClipboardTimer.start(0);
}

void CMainFrame::QueryInActiveView(const QString& text) {
  if (CShellView* view = _views->ActiveViewOrNull()) view->QueryWord(text);
}

bool CMainFrame::ActivateDictionaryByCommand(int command) {
  const int i = _views->FindViewByCommand(command, false);
  if (i < 0) return false;
  const bool changed = _views->ActivateView(i, false);
  UpdateTrayTip();
  return changed;
}

void CMainFrame::SwitchDictionary(bool carry, bool forward) {
  forward ? _views->SelectNextAvailable(carry) : _views->SelectPrevAvailable(carry);
  UpdateTrayTip();
}

void CMainFrame::UpdateTrayTip() {
  QString name;
  if (_views->GetCurrentIndex() >= 0) name = _views->GetCurrentInfo().shortName;
  const QString tip =
      name.isEmpty() ? QStringLiteral("Lyrvane") : QStringLiteral("Lyrvane (%1)").arg(name);
  _tray->SetTooltipText(tip);
  setWindowTitle(name.isEmpty() ? QStringLiteral("Lyrvane")
                                : QStringLiteral("%1 — Lyrvane").arg(name));
  if (_dictionaryButton)
    _dictionaryButton->setText(_views->GetCurrentIndex() >= 0 ? _views->GetCurrentInfo().fullName
                                                              : UiString(kNoDictionaries));
}

void CMainFrame::ShowDictionaryMenu() {
  QMenu* menu = _dictionaryButton->menu();
  menu->clear();
  for (int i = 0; i < _views->GetCount(); ++i) {
    const DictViewInfo& row = _views->GetInfo(i);
    if (!row.available) continue;
    QAction* action = menu->addAction(row.fullName);
    action->setCheckable(true);
    action->setChecked(i == _views->GetCurrentIndex());
    const int command = row.switchCommand;
    connect(action, &QAction::triggered, this, [this, command] { _router->Execute(command); });
  }
}

bool CMainFrame::ShowToolBar(bool show) {
  const bool shown = _toolBar ? !_toolBar->isHidden() : GetAppSettings().IsToolBarShown;
  if (shown == show) return false;
  GetAppSettings().IsToolBarShown = show;
  if (_toolBar) _toolBar->setVisible(show);
  return true;
}

void CMainFrame::ApplyAlwaysOnTop() {
  const bool pinned = GetAppSettings().IsPinnedWindow;
  if (QAction* pin = _router->GetAction(FrameCommand::pin)) {
    pin->setChecked(pinned);
    pin->setText(WithoutKey(UiString(pinned ? kUnpin : kPin)));
    // On the toolbar the pin is an image (its text the tooltip): the narrow window keeps
    // its room for the dictionary's name.
    pin->setIcon(pinImage(pinned));
  }
  if (QAction* item = _router->GetAction(FrameCommand::pinWindowMenu)) {
    // The item names the key its row shows: the toolbar pin's.
    const QKeySequence key = _router->Table()->ShownKey(FrameCommand::pinWindowMenu);
    item->setText(WithoutKey(UiString(pinned ? kUnpin : kPin)) + QLatin1Char('\t') +
                  key.toString(QKeySequence::NativeText));
    item->setIcon(pinImage(pinned));
  }
  if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == pinned) return;
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, pinned);
  // Changing the flag re-creates the native window hidden.
  if (wasVisible) show();
}

QMenu* CMainFrame::createPopupMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("windowMenu"));
  menu->addAction(_router->GetAction(FrameCommand::pinWindowMenu));
  menu->addSeparator();
  connect(menu->addAction(UiString(kMinimize)), &QAction::triggered, this,
          [this] { showMinimized(); });
  connect(menu->addAction(UiString(isMaximized() ? kRestore : kMaximize)), &QAction::triggered,
          this, [this] { _router->Execute(FrameCommand::toggleMaximize); });
  menu->addSeparator();
  connect(menu->addAction(UiString(kClose)), &QAction::triggered, this, [this] { close(); });
  return menu;
}

void CMainFrame::HideToTray() {
  if (!_tray->IsEnabled()) {
    showMinimized();
    return;
  }
  _inTray = true;
  MinimiseToTray(this);
}

bool CMainFrame::ShowFromTray() {
  const bool hidden = !isVisible() || isMinimized();
  _inTray = false;
  _minimisedToTray = false;
  RestoreFromTray(this);
  return hidden;
}

void CMainFrame::OnAreYouMe() { ShowFromTray(); }

void CMainFrame::OnClipboardHotkey(const QString&) {
  ShowFromTray();
  // The watch sees the keys as the X server takes them, often before the program copied
  // from has handled its Ctrl+C and taken the clipboard; and what this process knows of
  // the clipboard's owner is brought up to date only by events still queued behind the
  // chord. Read at once, the clipboard may hold nothing yet, or the text copied before.
  // So the text is read from the event loop: when the clipboard changes hands, else after
  // a short settle time, and again until some text is there or the wait is over. The wait
  // counts from the first read: this thread may have been busy long after the chord.
  _chordClipboardPending = true;
  _clipboardWait.invalidate();
  _chordClipboardTimer.start(kClipboardSettleMs);
}

void CMainFrame::ReadChordClipboard() {
  // Before the views are made there is no view to query in: the start takes the chord up.
  if (!_chordClipboardPending || !_startupDone) return;
  if (!_clipboardWait.isValid()) _clipboardWait.start();
  const QString text = GetClipboardText();
  if (text.simplified().isEmpty()) {
    if (_clipboardWait.elapsed() >= kClipboardWaitMs)
      _chordClipboardPending = false;  // nothing was copied: the view stays as it is
    else
      _chordClipboardTimer.start(100);
    return;
  }
  _chordClipboardPending = false;
  _chordClipboardTimer.stop();
  if (CShellView* view = _views->ActiveViewOrNull()) view->ClipboardQuery(text, true);
}

QString CMainFrame::GetClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

bool CMainFrame::SetClipboardText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (text.isEmpty() || !clipboard) return false;
  clipboard->setText(text);
  return true;
}

bool CMainFrame::HasUpdateSite() {
  return !UpdateRules::SiteUrl(FromCp1251(GetAppSettings().UpdateSiteURL)).isEmpty();
}

bool CMainFrame::ScheduleUpdateCheck() {
  LyrvaneAppSettings& s = GetAppSettings();
  if (!s.IsCheckUpdateEnabled || !HasUpdateSite() || !s.IsCheckUpdateDue()) return false;
  _updateTimer.start(
      int(std::clamp<std::int64_t>(s.CheckUpdateDelayAfterAppStart.toNumber(), 0, 1 << 30)));
  return true;
}

bool CMainFrame::StartUpdateCheck(bool automatic) {
  _updateTimer.stop();
  return _updateCheck->Start(FromCp1251(GetAppSettings().UpdateSiteURL), automatic);
}

void CMainFrame::OnUpdateInfo(bool automatic, bool ok, const UpdateInfo& info) {
  LyrvaneAppSettings& s = GetAppSettings();
  // Stamped also when nothing came, so the next automatic check waits its full time.
  s.CheckUpdateLastDate = DictLib::TimeStamp::now();
  bool newer = false;
  if (ok) {
    s.LastAppVersion = ToCp1251Text(info.version);
    newer = s.IsNewerAppVersionAvailable();
    if (newer) {
      s.AppUpdatePageURL = ToCp1251Text(info.page);
      s.BalloonUpdateMessage = ToCp1251Text(info.message);
      if (automatic) {
        QString text = FromCp1251(s.BalloonUpdateMessage);
        if (text.isEmpty()) text = NewVersionText(FromCp1251(s.CompareAppVersions()));
        _tray->ShowBalloon(text, QString(), 30);
      }
      if (!automatic) OpenUrl(UpdateRules::PageUrl(FromCp1251(s.UpdateSiteURL), info.page));
    }
  }
  _router->UpdateCommands({FrameCommand::update});
  emit updateHandled(automatic, newer);
}

void CMainFrame::OnUpdateCommand() {
  LyrvaneAppSettings& s = GetAppSettings();
  if (s.IsNewerAppVersionAvailable())
    OpenUrl(UpdateRules::PageUrl(FromCp1251(s.UpdateSiteURL), FromCp1251(s.AppUpdatePageURL)));
  else
    StartUpdateCheck(false);
}

void CMainFrame::OpenUrl(const QUrl& url) {
  // Only an address on the update site, checked when it was made, is ever opened.
  if (url.isEmpty()) return;
  if (_options.openUrl)
    _options.openUrl(url);
  else
    QDesktopServices::openUrl(url);
}

QString CMainFrame::UpdateNewsHtml() const {
  LyrvaneAppSettings& s = GetAppSettings();
  if (!s.IsNewerAppVersionAvailable()) return QString();
  QString html = QStringLiteral("<p><b>%1</b></p>")
                     .arg(NewVersionText(FromCp1251(s.CompareAppVersions())).toHtmlEscaped());
  const QString message = FromCp1251(s.BalloonUpdateMessage);
  if (!message.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(message.toHtmlEscaped());
  const QUrl page =
      UpdateRules::PageUrl(FromCp1251(s.UpdateSiteURL), FromCp1251(s.AppUpdatePageURL));
  if (!page.isEmpty())
    html += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                .arg(page.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     page.toDisplayString().toHtmlEscaped());
  return html;
}

void CMainFrame::ShowAbout() {
  auto* box = new QMessageBox(this);
  box->setObjectName(QStringLiteral("aboutBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(_router->Table()->MenuText(FrameCommand::about));
  box->setTextFormat(Qt::RichText);
  box->setTextInteractionFlags(Qt::TextBrowserInteraction);
  QString text = QStringLiteral("<p><b>Lyrvane</b> %1</p><p>%2</p>")
                     .arg(FromCp1251(GetAppVersionString()).toHtmlEscaped(),
                          UiString(kAboutText).toHtmlEscaped());
  text += UpdateNewsHtml();
  box->setText(text);
  box->open();
}

bool CMainFrame::SaveSession() {
  bool saved = true;
  ExceptionBoundary::Run([&] {
    LyrvaneAppSettings& s = GetAppSettings();
    if (isVisible() || _inTray) StorePlacement();
    s.DictionaryStatuses = _views->SaveViewList();
    // A history that was not saved has told why (UserNotices).
    for (int i = 0; i < _views->GetCount(); ++i)
      if (CShellView* view = _views->GetInfo(i).view) saved = view->SaveState() && saved;
    s.save();
    CoreLib::CIniFile& ini = DictLib::getIniStore();
    try {
      ini.save();
    } catch (const Platform::FileError& e) {
      saved = false;
      const std::string path = Platform::utf16ToUtf8(ini.getFullPath());
      std::fprintf(stderr, "lyrvane: the settings were not saved: %s\n", e.what());
      UserNotices::Instance().Post(
          "settings-save:" + path,
          UserNotices::Format(kSettingsNotSaved, {path, UserNotices::WriteFailureReason(&e)}));
    }
  });
  return saved;
}

void CMainFrame::ShowNotices() {
  // Hidden in the tray or not yet shown: told when the window shows.
  if (!isVisible() || !UserNotices::Instance().HasPending()) return;
  // A menu the user opened stays open: the notice comes once it has closed.
  if (QApplication::activePopupWidget()) {
    QTimer::singleShot(250, this, [this] { ExceptionBoundary::Run([this] { ShowNotices(); }); });
    return;
  }
  QString text;
  for (const UserNotices::Notice& n : UserNotices::Instance().Take()) {
    // On the error stream too, for the log of a session.
    std::fprintf(stderr, "lyrvane: %s\n", n.text.c_str());
    text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + QString::fromStdString(n.text);
  }
  if (_noticeBox) {
    // One box: what comes while it is open joins it.
    _noticeBox->setText(_noticeBox->text() + QStringLiteral("\n\n") + text);
    return;
  }
  auto* box =
      new QMessageBox(QMessageBox::Warning, QStringLiteral("Lyrvane"), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("noticeBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);
  // Neither modal nor taking the focus: what the user types or opens goes on where it was,
  // and the notice waits beside it to be read.
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  _noticeBox = box;
  box->show();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  StorePlacement();
  event->accept();
  RequestQuit();
}

void CMainFrame::RequestQuit(bool bySystem) {
  _quitBySystem = _quitBySystem || bySystem;
  bool running = false;
  for (int i = 0; i < _views->GetCount(); ++i) {
    CShellView* view = _views->GetInfo(i).view;
    if (view && view->IsBusy()) {
      view->CancelOperation();
      running = true;
    }
  }
  if (!running) {
    // Saved now, while the window can still tell a save that failed; the program ends
    // once the user has read it.
    if (!_quitSaved) {
      _quitSaved = true;
      SaveSession();
      if (_quitBySystem) {
        // Nobody may be there to read a box: the failure waits for the next start.
        UserNotices::KeepForNextStart(UserNotices::Instance().Take(),
                                      UserNotices::KeptNoticeFolders());
      } else if (UserNotices::Instance().HasPending()) {
        if (!isVisible()) show();
        ShowNotices();
        if (_noticeBox) {
          connect(_noticeBox, &QObject::destroyed, this, [] { QCoreApplication::quit(); });
          return;
        }
      }
    }
    QCoreApplication::quit();
    return;
  }
  // Asked again from the main loop, after the run has returned there.
  QTimer::singleShot(20, this, [this] { RequestQuit(); });
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized() && _tray->IsEnabled()) {
      _minimisedToTray = true;
      // Leave the state change first; hiding inside it confuses some window managers.
      QTimer::singleShot(0, this, [this] {
        if (isMinimized()) {
          setWindowState(windowState() & ~Qt::WindowMinimized);
          HideToTray();
        }
      });
    }
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && _startupDone) {
    ScheduleUpdateCheck();
  }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Esc while the tooltip shows closes the tooltip only, not the input or a page.
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && _tooltip->isVisible()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      if (event->type() == QEvent::KeyPress) _tooltip->hide();
      event->accept();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
