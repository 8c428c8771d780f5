#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>

#include "app/FrameViewHost.h"
#include "app/HookDll.h"
#include "app/LyrvaneApp.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"
#include "app/SystemTray.h"
#include "appdata/AppSettings.h"
#include "appdata/UserNotices.h"
#include "controls/DrawUtils.h"
#include "controls/WordListColumns.h"
#include "dictlib/settings/IniStoreTesting.h"
#include "platform/File.h"
#include "platform/TempDirTesting.h"
#include "views/testing/ViewTesting.h"

namespace {

TEST(CommandLine, OnlyTheExactStartSwitchStartsHidden) {
  struct Case {
    QStringList args;
    bool hidden;
  };
  const Case cases[] = {
      {{"-start"}, true},   {{"/start"}, true},    {{"x", "/start"}, true},
      {{"start"}, false},   {{"-Start"}, false},   {{"/START"}, false},
      {{"--start"}, false}, {{"-started"}, false}, {{}, false},
  };
  for (const Case& c : cases) {
    CLyrvaneCommandLineInfo info;
    info.Parse(c.args);
    EXPECT_EQ(info.startHidden, c.hidden) << c.args.join(' ').toStdString();
  }
}

TEST(StartUp, RhymeSettingsAreResetOnlyFromAnOlderVersion) {
  struct Case {
    const char* stored;
    bool reset;
  };
  const Case cases[] = {{"", true},         {"garbage", true},   {"3.6.9.9", true},
                        {"3.7.0.0", false}, {"3.10.0.0", false}, {"4.0.0.0", false},
                        {"0.0.0.0", true}};
  for (const Case& c : cases)
    EXPECT_EQ(CLyrvaneApp::RhymeSettingsOutdated(c.stored), c.reset) << c.stored;
}

TEST(StartUp, TooLittleMemoryIsTenMegabytes) {
  EXPECT_TRUE(CLyrvaneApp::IsMemoryTooLow(10 * 1024 * 1024 - 1));
  EXPECT_FALSE(CLyrvaneApp::IsMemoryTooLow(10 * 1024 * 1024));
  EXPECT_FALSE(CLyrvaneApp::IsMemoryTooLow(-1));  // unknown: never refuse to start
  // The message names the limit the check applies.
  EXPECT_EQ(UiString(144), QString::fromUtf8("Недостаточно памяти (<10Мб)"));
}

TEST(StartUp, TheAutostartEntryFollowsTheSetting) {
  Platform::Testing::TempDir dir("lyrvane_autostart_");
  const char* old = getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.dir().c_str(), 1);
  const auto entry = dir.dir() / "autostart" / "Lyrvane 3.desktop";
  CLyrvaneApp app;
  GetAppSettings().IsStartup = true;
  EXPECT_TRUE(app.UpdateStartupShortcut());
  std::ifstream in(entry);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"/start\""), std::string::npos) << text;
  GetAppSettings().IsStartup = false;
  EXPECT_TRUE(app.UpdateStartupShortcut());
  EXPECT_FALSE(std::filesystem::exists(entry));
  if (old)
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  Platform::Testing::TempDir _dir{"lyrvane_instance_"};
  QString _name = QString::fromStdString(_dir.path("instance"));
};

TEST_F(SingleInstanceTest, ASecondStartFindsTheFirstAndAsksItToShow) {
  EXPECT_FALSE(CSingleInstance(_name).HandOver(200));  // nobody there yet

  CSingleInstance first(_name);
  ASSERT_TRUE(first.Listen());
  QSignalSpy asked(&first, &CSingleInstance::activateRequested);
  bool answered = false;
  std::thread other([&] { answered = CSingleInstance(_name).HandOver(3000); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, 5000));
  other.join();
  EXPECT_TRUE(answered);
}

// At the socket's path a socket left by a crash is taken over; a file of any other kind is
// the user's and is moved aside whole, never deleted.
TEST_F(SingleInstanceTest, ASocketLeftByACrashIsTakenOverAndStrangersAreIgnored) {
  const std::string path = _name.toStdString();
  for (const char* left : {"socket", "file", "folder"}) {
    SCOPED_TRACE(left);
    if (std::string(left) == "socket") {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
      ::close(fd);  // the socket file stays, as after a crash
    } else if (std::string(left) == "file") {
      std::ofstream(path) << "the user's own";
    } else {
      std::filesystem::create_directory(path);
    }
    {
      CSingleInstance first(_name);
      ASSERT_TRUE(first.Listen());
      // Connected is enough: the answer needs this thread's event loop.
      EXPECT_TRUE(CSingleInstance(_name).HandOver(300));
    }
    const std::string aside = path + ".aside-1";
    if (std::string(left) == "file") {
      std::ifstream in(aside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own");
    } else {
      EXPECT_EQ(std::filesystem::is_directory(aside), std::string(left) == "folder");
    }
    std::filesystem::remove_all(aside);
  }
  CSingleInstance first(_name);
  ASSERT_TRUE(first.Listen());
  QSignalSpy asked(&first, &CSingleInstance::activateRequested);
  QLocalSocket stranger;
  stranger.connectToServer(_name);
  ASSERT_TRUE(stranger.waitForConnected(2000));
  stranger.write("rm -rf /\n");
  stranger.flush();
  (void)QTest::qWaitFor([&] { return stranger.state() != QLocalSocket::ConnectedState; }, 2000);
  EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
  EXPECT_EQ(asked.count(), 0);
}

// Starts at the same moment: exactly one is the program, whatever stands at the socket's
// path, and the lock goes with the program that held it.
TEST_F(SingleInstanceTest, OfStartsAtTheSameMomentExactlyOneIsTheProgram) {
  for (const bool directoryAtSocket : {false, true}) {
    if (directoryAtSocket) std::filesystem::create_directory(_name.toStdString());
    constexpr int kStarts = 8;
    std::vector<CSingleInstance::Claim> claims(kStarts);
    std::vector<std::unique_ptr<CSingleInstance>> starts;
    for (int i = 0; i < kStarts; ++i) starts.push_back(std::make_unique<CSingleInstance>(_name));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kStarts; ++i)
      threads.emplace_back([&, i] {
        ++ready;
        while (ready < kStarts) std::this_thread::yield();
        claims[std::size_t(i)] = starts[std::size_t(i)]->ClaimInstance();
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::count(claims.begin(), claims.end(), CSingleInstance::Claim::mine), 1)
        << directoryAtSocket;
    EXPECT_EQ(std::count(claims.begin(), claims.end(), CSingleInstance::Claim::another),
              kStarts - 1)
        << directoryAtSocket;
    // The program ends: the next start is the program.
    const auto mine = std::find(claims.begin(), claims.end(), CSingleInstance::Claim::mine);
    starts[std::size_t(mine - claims.begin())].reset();
    EXPECT_EQ(CSingleInstance(_name).ClaimInstance(), CSingleInstance::Claim::mine)
        << directoryAtSocket;
  }
}

// Whatever stands at the lock's path that is no lock file (a folder, a link) is moved aside:
// the program holds a lock all the same, and a later start finds it held.
TEST_F(SingleInstanceTest, AFolderOrLinkAtTheLocksPathStillLeavesALockHeld) {
  const std::string lock = _name.toStdString() + ".lock";
  for (const bool folder : {true, false}) {
    if (folder)
      std::filesystem::create_directory(lock);
    else
      std::filesystem::create_symlink(_dir.path("elsewhere"), lock);
    {
      CSingleInstance first(_name);
      EXPECT_EQ(first.ClaimInstance(), CSingleInstance::Claim::mine) << folder;
      EXPECT_EQ(CSingleInstance(_name).ClaimInstance(), CSingleInstance::Claim::another) << folder;
    }
    const std::string aside = lock + ".aside-1";
    EXPECT_TRUE(folder ? std::filesystem::is_directory(aside) : std::filesystem::is_symlink(aside))
        << folder;
    EXPECT_TRUE(std::filesystem::is_regular_file(lock)) << folder;
    std::filesystem::remove_all(aside);
    std::filesystem::remove(lock);
  }
}

TEST(MainFramePlacement, AWindowIsMadeToFitTheScreensFreeArea) {
  const QRect area(0, 24, 1280, 1000);
  const struct {
    QRect wanted, placed;
  } cases[] = {
      {{900, 100, 360, 440}, {900, 100, 360, 440}},    // fits: stays
      {{0, 0, 32767, 32767}, {0, 24, 1280, 1000}},     // larger than the screen
      {{1200, 900, 5000, 5000}, {0, 24, 1280, 1000}},  // larger, and off the edge
      {{1100, 900, 360, 440}, {920, 584, 360, 440}},   // over the right and bottom edges
      {{-500, -500, 360, 440}, {0, 24, 360, 440}},     // over the left and top edges
  };
  for (const auto& c : cases)
    EXPECT_EQ(CMainFrame::FitInto(c.wanted, area), c.placed)
        << c.wanted.x() << "," << c.wanted.y() << " " << c.wanted.width() << "x"
        << c.wanted.height();
}

std::string fakeHook() { return LYRVANE_FAKE_HOOK; }

int fakeCalls(int which) {
  void* m = dlopen(fakeHook().c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!m) return -1;
  auto calls = reinterpret_cast<int (*)(int)>(dlsym(m, "FakeHookCalls"));
  const int n = calls ? calls(which) : -1;
  dlclose(m);
  return n;
}

TEST(HookDll, InstallsOnceForSeveralUsersAndHandsChordsToTheUiThread) {
  GetAppSettings().IsCtrlCcEnabled = true;
  QObject target;
  QStringList received;
  {
    CHookDll hook(fakeHook(), &target, [&](const QString& n) { received << n; });
    EXPECT_TRUE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_CC));
    ASSERT_TRUE(hook.Install());
    EXPECT_TRUE(hook.Install());
    EXPECT_EQ(hook.GetInstallCount(), 2);
    EXPECT_EQ(fakeCalls(0), 1);
    // Posted from the library, received on this thread's event loop.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
    EXPECT_EQ(received.value(0), QStringLiteral(LYRVANE_HOOK_CTRL_CC));

    EXPECT_TRUE(hook.Uninstall());
    EXPECT_TRUE(hook.IsLoaded());
    EXPECT_EQ(fakeCalls(1), 0);
    EXPECT_TRUE(hook.Uninstall());
    EXPECT_FALSE(hook.IsLoaded());
    EXPECT_FALSE(hook.Uninstall());
  }
  // Gone with the controller.
  EXPECT_FALSE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_CC));
  EXPECT_FALSE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_INS_INS));
}

TEST(HookDll, SwitchesFollowTheSettingsOneByOne) {
  LyrvaneAppSettings& s = GetAppSettings();
  s.IsCtrlCcEnabled = true;
  s.IsCtrlInsertInsertEnabled = true;
  QObject target;
  CHookDll hook(fakeHook(), &target, {});
  s.IsCtrlCcEnabled = false;
  hook.PublishHookSwitches();
  EXPECT_FALSE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_CC));
  EXPECT_TRUE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_INS_INS));
  s.IsCtrlCcEnabled = true;
  hook.PublishHookSwitches();
  EXPECT_TRUE(GlobalAtoms::Has(LYRVANE_HOOK_SWITCH_CTRL_CC));
}

TEST(HookDll, WithoutAUsableLibraryTheProgramRunsOnWithoutChords) {
  QObject target;
  Platform::Testing::TempDir dir("lyrvane_hook_");
  std::ofstream(dir.path("broken.so")) << "not a library";
  for (const std::string& path :
       {dir.path("missing.so"), dir.path("broken.so"), dir.dir().string()}) {
    CHookDll hook(path, &target, {});
    EXPECT_FALSE(hook.Install()) << path;
    EXPECT_EQ(hook.GetInstallCount(), 0);
    EXPECT_FALSE(hook.Uninstall());
  }
  setenv("LYRVANE_FAKE_HOOK_REFUSE", "1", 1);
  CHookDll refused(fakeHook(), &target, {});
  EXPECT_FALSE(refused.Install());
  unsetenv("LYRVANE_FAKE_HOOK_REFUSE");
}

TEST(MainFrame, StartsWithoutAnyDictionaryFile) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return false; };
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  ASSERT_TRUE(started.wait(5000));
  EXPECT_EQ(frame.GetViewManager().GetCurrentIndex(), -1);
  EXPECT_THROW(frame.GetCurrentDictViewInfo(), std::invalid_argument);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Lyrvane"));
  // Commands and the clipboard chord find no view and do nothing.
  frame.OnClipboardHotkey(QStringLiteral(LYRVANE_HOOK_CTRL_CC));
  EXPECT_FALSE(frame.ActivateDictionaryByCommand(42000));
  frame.GetRouter().Execute(FrameCommand::nextDictionaryCarry);
  frame.SaveSession();
  EXPECT_EQ(GetAppSettings().DictionaryStatuses, CoreLib::StrEx("R,m=-,ex=-,S=-,R=-,e=-"));
}

// Failures met outside the window (a history kept aside, a save that failed) are told in
// it, once, in one box; settings that could not be saved are among them.
TEST(MainFrame, TellsTheFailuresOnceInTheWindow) {
  UserNotices::Instance().Reset();
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return false; };
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  ASSERT_TRUE(started.wait(5000));
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

  UserNotices::Instance().Post("a", "История запросов не прочитана.");
  UserNotices::Instance().Post("a", "История запросов не прочитана.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.GetNoticeBox() != nullptr; }, 5000));
  QPointer<QMessageBox> box = frame.GetNoticeBox();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), QStringLiteral("История запросов не прочитана."));

  // The settings' file cannot be replaced: the save says so, and the box tells it too.
  CoreLib::CIniFile& ini = DictLib::getIniStore();
  const std::string iniPath = Platform::utf16ToUtf8(ini.getFullPath());
  const std::string blocker = Platform::temporaryPathFor(iniPath);
  std::filesystem::create_directory(blocker);
  GetAppSettings().DictionaryStatuses = CoreLib::StrEx("changed");
  ini.setValue(CoreLib::StrEx("Test"), CoreLib::StrEx("Dirty"), CoreLib::StrEx("1"));
  EXPECT_FALSE(frame.SaveSession());
  std::filesystem::remove(blocker);
  const QString told =
      QStringLiteral("Настройки не сохранены в файл «%1»: файл не удалось записать.")
          .arg(QString::fromStdString(iniPath));
  ASSERT_TRUE(QTest::qWaitFor([&] { return box && box->text().contains(told); }, 5000))
      << (box ? box->text().toStdString() : std::string("no box"));
  EXPECT_EQ(frame.GetNoticeBox(), box.data()) << "one box";
  box->accept();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !box; }, 5000));
  EXPECT_TRUE(frame.SaveSession());
  QApplication::processEvents();
  EXPECT_EQ(frame.GetNoticeBox(), nullptr);
  UserNotices::Instance().Reset();
}

TEST(MainFrame, OpensAtItsDefaultPlaceAndKeepsAPlacementOnlyOnAScreen) {
  LyrvaneAppSettings& s = GetAppSettings();
  s.WindowPlacement = WindowPlacementRecord();
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return false; };
  {
    CMainFrame frame(options);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // 360 x 440 for the dialog font it was made for, grown with ours (wider here).
    const QSize units = DialogBaseUnits(DialogFont());
    EXPECT_EQ(frame.size(), QSize(MulDiv(360, units.width(), 6), MulDiv(440, units.height(), 13)));
    EXPECT_EQ(frame.pos(), QPoint(work.right() + 1 - 10 - frame.width(), work.top() + 10));
  }
  // A placement off every screen (a monitor that is gone) is not applied.
  s.WindowPlacement.normalPosition = {5000, 5000, 5300, 5400};
  {
    CMainFrame frame(options);
    EXPECT_NE(frame.pos(), QPoint(5000, 5000));
  }
  s.WindowPlacement.normalPosition = {20, 30, 320, 430};
  {
    CMainFrame frame(options);
    EXPECT_EQ(frame.pos(), QPoint(20, 30));
    EXPECT_EQ(frame.size(), QSize(300, 400));
    EXPECT_FALSE(frame.windowState() & Qt::WindowMaximized);
  }
  // A window closed maximised opens maximised over the same normal place.
  s.WindowPlacement.setShowState(WindowShowState::maximized);
  {
    CMainFrame frame(options);
    EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame.normalGeometry().topLeft(), QPoint(20, 30));
  }
  s.WindowPlacement = WindowPlacementRecord();
}

// The frame's keys work anywhere in the window, the view's inside the view: a key in both
// would be ambiguous, and then neither would answer. The frame shares with the views only
// the ids it offers them first, and has a command of each kind for every dictionary.
TEST(FrameCommands, TheFramesKeysAndEachViewsNeverMeet) {
  const CCommandTable& frame = FrameCommandTable();
  for (const CCommandTable* view :
       {&ViewCommands::DictViewTable(), &ViewCommands::ResultViewTable(),
        &ViewCommands::RhymeViewTable(), &ViewCommands::CardViewTable()}) {
    EXPECT_EQ(CCommandTable::Clashes({&frame, view}, false), QStringList());
    EXPECT_EQ(CCommandTable::Clashes({&frame, view}, true),
              (QStringList{QStringLiteral("id %1").arg(int(FrameCommand::help)),
                           QStringLiteral("id %1").arg(int(FrameCommand::about))}));
  }
  for (const DictViewInfo& row : CViewManager::DefaultRows()) {
    EXPECT_TRUE(frame.Has(row.switchCommand)) << row.switchCommand;
    EXPECT_TRUE(frame.Has(row.searchCommand)) << row.searchCommand;
  }
  for (const CommandRow& row : frame.Rows()) EXPECT_EQ(row.keyScope, Qt::WindowShortcut) << row.id;
}

TEST(MainFrame, PinTwiceReturnsToTheNormalBand) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return false; };
  CMainFrame frame(options);
  GetAppSettings().IsPinnedWindow = false;
  frame.GetRouter().Execute(FrameCommand::pin);
  EXPECT_TRUE(frame.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(frame.GetRouter().GetAction(FrameCommand::pin)->text(),
            QStringLiteral("Открепить поверх других окон"));
  frame.GetRouter().Execute(FrameCommand::pin);
  EXPECT_FALSE(frame.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(frame.GetRouter().GetAction(FrameCommand::pin)->text(),
            QStringLiteral("Прикрепить поверх других окон"));
  EXPECT_FALSE(GetAppSettings().IsPinnedWindow);

  // The window menu's item says what it will do and shows the state by its image.
  std::unique_ptr<QMenu> menu(frame.createPopupMenu());
  ASSERT_GE(menu->actions().size(), 2);
  QAction* item = menu->actions()[0];
  EXPECT_TRUE(menu->actions()[1]->isSeparator());
  EXPECT_EQ(item->text(), QStringLiteral("Прикрепить поверх других окон\tCtrl+T"));
  const QImage unpinnedImage = item->icon().pixmap(16).toImage();
  item->trigger();
  EXPECT_TRUE(frame.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(item->text(), QStringLiteral("Открепить поверх других окон\tCtrl+T"));
  EXPECT_NE(item->icon().pixmap(16).toImage(), unpinnedImage);
  item->trigger();
  EXPECT_FALSE(frame.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(item->icon().pixmap(16).toImage(), unpinnedImage);
}

// A view with a word input, as the frame's keys find it.
class InputView : public CShellView {
 public:
  InputView(DictLib::DictType type, QWidget* parent) : CShellView(parent), type(type) {
    input = new QLineEdit(this);
    setFocusProxy(input);
    // The views take F1 for their about page, from any of their widgets.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, [this] { ++helpKeys; });
    addAction(help);
  }
  DictLib::DictType GetDictType() const override { return type; }
  QString GetQueryWord() const override { return input->text(); }
  void QueryWord(const QString& word) override { input->setText(word); }
  void ClipboardQuery(const QString& text, bool force) override {
    clipboardQueries << text + (force ? "!" : "");
  }
  int WidthLacking() const override { return lacking; }
  ListMode GetListMode() const override { return listMode; }
  bool SetListMode(ListMode mode) override {
    const bool changed = mode != listMode;
    listMode = mode;
    return changed;
  }
  bool IsQueryTyped() const override { return typed; }
  void SetQueryTyped(bool t) override { typed = t; }
  DictLib::DictType type;
  ListMode listMode = ListMode::search;
  bool typed = false;
  QLineEdit* input;
  QStringList clipboardQueries;
  int helpKeys = 0;
  int lacking = 0;
};

// The default size grows by what the view shown lacks for its title, when the window first
// shows (out of the tray after a hidden start); a size the user gave the window stays.
// The toolbar command hides and shows the toolbar at once and keeps the choice.
TEST(MainFrame, TheToolbarCommandTogglesTheToolbarAndKeepsTheChoice) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return false; };
  GetAppSettings().IsToolBarShown = true;
  CMainFrame frame(options);
  auto* toolbar = frame.findChild<QToolBar*>(QStringLiteral("toolbar"));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_FALSE(frame.ShowToolBar(true)) << "shown already";
  frame.GetRouter().Execute(FrameCommand::toggleToolBar);
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_FALSE(GetAppSettings().IsToolBarShown);
  frame.GetRouter().Execute(FrameCommand::toggleToolBar);
  EXPECT_FALSE(toolbar->isHidden());
  EXPECT_TRUE(GetAppSettings().IsToolBarShown);
}

TEST(MainFrame, AFirstStartGrowsToShowTheViewWholeAndAStoredSizeStays) {
  LyrvaneAppSettings& s = GetAppSettings();
  GetAppSettings().DictionaryStatuses = CoreLib::StrEx("R,m=+,ex=+,S=+,R=+,e=+");
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize units = DialogBaseUnits(DialogFont());
  const int defaultWidth = MulDiv(360, units.width(), 6);
  const struct {
    CoreLib::Rect stored;
    bool hidden;
    int width, right;
  } cases[] = {
      {{}, false, defaultWidth + 37, work.right() + 1 - 10},  // 10 pixels from the edge still
      {{}, true, defaultWidth + 37, work.right() + 1 - 10},   // once out of the tray
      {{20, 30, 320, 430}, false, 300, 320},                  // the user's size
  };
  for (const auto& c : cases) {
    s.WindowPlacement = WindowPlacementRecord();
    s.WindowPlacement.normalPosition = c.stored;
    CMainFrame::Options options;
    options.startHidden = c.hidden;
    options.fileCheck = [](const CoreLib::StrEx&) { return true; };
    options.viewFactory = [](DictLib::DictType type, QWidget* parent) {
      auto* view = new InputView(type, parent);
      view->lacking = 37;
      return view;
    };
    CMainFrame frame(options);
    QSignalSpy started(&frame, &CMainFrame::startupDone);
    // As the program shows it: the first show makes the views, before the native window.
    if (!c.hidden) frame.show();
    ASSERT_TRUE(started.count() > 0 || started.wait(5000));
    if (c.hidden) {
      EXPECT_EQ(frame.width(), defaultWidth) << "hidden, nothing to measure";
      frame.ShowFromTray();
      EXPECT_TRUE(QTest::qWaitFor([&] { return frame.width() == c.width; }, 5000));
    }
    // Fitted once the window shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.width() == c.width; }, 5000));
    EXPECT_EQ(frame.width(), c.width) << c.width << (c.hidden ? " hidden" : "");
    // The default place keeps its margin with the frame; a stored place is the window's
    // own, without the frame, as it was stored.
    const QRect placed = c.stored.right > 0 ? frame.geometry() : frame.frameGeometry();
    EXPECT_EQ(placed.right() + 1, c.right) << c.width << (c.hidden ? " hidden" : "");
    // Hidden and shown again later, a window fitted once keeps the width it has.
    frame.resize(frame.width() - 50, frame.height());
    frame.hide();
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(frame.width(), c.width - 50);
  }
  s.WindowPlacement = WindowPlacementRecord();
}

TEST(MainFrame, DictionaryKeysSwitchViewsFromTheWordInput) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  options.viewFactory = [](DictLib::DictType type, QWidget* parent) {
    return new InputView(type, parent);
  };
  GetAppSettings().DictionaryStatuses = CoreLib::StrEx("R,m=+,ex=+,S=+,R=+,e=+");
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  ASSERT_TRUE(started.wait(5000));
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  CViewManager& views = frame.GetViewManager();
  auto current = [&] { return views.GetCurrentInfo().shortName; };
  auto input = [&] { return static_cast<InputView*>(views.GetActiveView())->input; };
  ASSERT_EQ(current(), QStringLiteral("Рифмы"));
  input()->setText(QStringLiteral("кошка"));
  input()->setFocus();

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* to;
    const char* word;  // the query word the view then holds
  };
  const Case cases[] = {
      {Qt::Key_Tab, Qt::ControlModifier, "Эпитеты", ""},       // next, the query stays
      {Qt::Key_Backtab, Qt::ShiftModifier, "Рифмы", "кошка"},  // previous, carried back
      {Qt::Key_Tab, Qt::NoModifier, "Эпитеты", "кошка"},       // next, carried
      {Qt::Key_Tab, Qt::NoModifier, "Слова", "кошка"},         // wraps to the first
  };
  for (const Case& c : cases) {
    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    EXPECT_EQ(current(), QString::fromUtf8(c.to)) << c.to;
    EXPECT_EQ(input()->text(), QString::fromUtf8(c.word)) << c.to;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("%1 — Lyrvane").arg(QString::fromUtf8(c.to)));
  }

  // F1 reaches the view shown (the frame takes no F1 of its own).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  EXPECT_EQ(static_cast<InputView*>(views.GetActiveView())->helpKeys, 1);

  // The clipboard chord queries the copied text in the view shown, forced.
  QGuiApplication::clipboard()->setText(QStringLiteral("ложка"));
  frame.OnClipboardHotkey(QStringLiteral(LYRVANE_HOOK_CTRL_CC));
  auto* shown = static_cast<InputView*>(views.GetActiveView());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->clipboardQueries.isEmpty(); }, 5000));
  EXPECT_EQ(shown->clipboardQueries, QStringList{QStringLiteral("ложка!")});

  // Ctrl+T pins the window and takes it back.
  GetAppSettings().IsPinnedWindow = false;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(GetAppSettings().IsPinnedWindow);
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_FALSE(GetAppSettings().IsPinnedWindow);
  GetAppSettings().DictionaryStatuses = CoreLib::StrEx();
}

TEST(MainFrame, TheDictionaryButtonIsLaidOutWithTheDictionarysNameFromTheStart) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  options.viewFactory = [](DictLib::DictType type, QWidget* parent) {
    return new InputView(type, parent);
  };
  CMainFrame frame(options);
  auto* button = frame.findChild<QToolButton*>(QStringLiteral("dictionaryButton"));
  ASSERT_NE(button, nullptr);
  // Named before the window first shows, when the views are not made yet.
  EXPECT_EQ(button->text(), frame.GetCurrentDictViewInfo().fullName);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_GE(button->width(), button->sizeHint().width());
  EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
}

// The chord is seen as the keys are pressed; the program copied from may take the
// clipboard only after it, and the text it holds then may still be the one copied before.
TEST(MainFrame, TheChordQueriesTheTextTheClipboardTakesAfterIt) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  options.viewFactory = [](DictLib::DictType type, QWidget* parent) {
    return new InputView(type, parent);
  };
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  ASSERT_TRUE(started.wait(5000));
  auto* view = static_cast<InputView*>(frame.GetViewManager().GetActiveView());
  ASSERT_NE(view, nullptr);
  QClipboard* clipboard = QGuiApplication::clipboard();

  struct Case {
    const char* name;
    const char* before;  // on the clipboard at the chord ("" for nothing)
    int afterMs;         // when the copying program takes it (-1: never)
    const char* copied;
    const char* queried;  // "" for no query
  };
  const Case cases[] = {
      {"copied before the chord", "кошка", -1, "", "кошка!"},
      {"copied just after the chord", "ложка", 40, "окошко", "окошко!"},
      {"copied well after the chord, nothing before", "", 600, "кошка", "кошка!"},
      {"nothing copied at all", "", -1, "", ""},
  };
  for (const Case& c : cases) {
    view->clipboardQueries.clear();
    if (*c.before)
      clipboard->setText(QString::fromUtf8(c.before));
    else
      clipboard->clear();
    frame.OnClipboardHotkey(QStringLiteral(LYRVANE_HOOK_CTRL_CC));
    if (c.afterMs >= 0)
      QTimer::singleShot(c.afterMs, [&] { clipboard->setText(QString::fromUtf8(c.copied)); });
    if (*c.queried) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !view->clipboardQueries.isEmpty(); }, 5000))
          << c.name;
    } else {
      // Nothing ever came: the view is left as it was, and a text copied after the wait
      // is not taken for the chord's.
      QTest::qWait(CMainFrame::kClipboardSettleMs + CMainFrame::kClipboardWaitMs + 300);
      clipboard->setText(QStringLiteral("поздно"));
      QTest::qWait(50);
    }
    const QStringList expected =
        *c.queried ? QStringList{QString::fromUtf8(c.queried)} : QStringList();
    EXPECT_EQ(view->clipboardQueries, expected) << c.name;
  }
}

// The chord can come while the program starts, before its views are made, and making them
// can keep this thread busy for longer than the chord waits for the copied text.
TEST(MainFrame, AChordDuringASlowStartIsAnsweredOnceTheViewsAreMade) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  bool slow = true;
  options.viewFactory = [&slow](DictLib::DictType type, QWidget* parent) {
    if (std::exchange(slow, false))
      std::this_thread::sleep_for(std::chrono::milliseconds(CMainFrame::kClipboardWaitMs + 200));
    return new InputView(type, parent);
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  // The copying program takes the clipboard a moment after the start is over.
  QObject::connect(&frame, &CMainFrame::startupDone, &frame, [clipboard] {
    QTimer::singleShot(300, clipboard,
                       [clipboard] { clipboard->setText(QStringLiteral("кошка")); });
  });
  // The chord comes before the views are made (it shows the window, which makes them).
  EXPECT_EQ(frame.GetViewManager().ActiveViewOrNull(), nullptr);
  frame.OnClipboardHotkey(QStringLiteral(LYRVANE_HOOK_CTRL_CC));
  ASSERT_TRUE(started.count() > 0 || started.wait(10000));
  auto* view = static_cast<InputView*>(frame.GetViewManager().GetActiveView());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->clipboardQueries.isEmpty(); }, 5000));
  EXPECT_EQ(view->clipboardQueries, QStringList{QStringLiteral("кошка!")});
}

TEST(MainFrame, AQuitDuringAQueryStopsTheRunAndTheProgramEndsAfterIt) {
  ViewTesting::FakeHost host;
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  options.viewFactory = [&host](DictLib::DictType, QWidget* parent) {
    auto* view = new ViewTesting::TestView(&host);
    view->setParent(parent);
    return view;
  };
  GetAppSettings().DictionaryStatuses = CoreLib::StrEx();
  CMainFrame frame(options);
  QSignalSpy started(&frame, &CMainFrame::startupDone);
  ASSERT_TRUE(started.wait(5000));
  auto* view = static_cast<ViewTesting::TestView*>(frame.GetViewManager().GetActiveView());
  std::vector<std::string> steps;
  // The run reports progress, and the user ends the program from the events it pumps.
  view->duringRun = [&] {
    view->setRange(100, 10);
    frame.close();
    steps.push_back(view->isStopRequested() ? "asked to stop" : "not asked to stop");
  };
  QTimer::singleShot(0, &frame, [&] {
    view->GetWordInput()->Edit()->SetWord(ViewTesting::W("кошка"));
    view->RunQuery(true);
    steps.push_back("run unwound");
  });
  // Had the quit been lost, this ends the wait.
  QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"asked to stop", "run unwound"}));
  EXPECT_FALSE(view->isRunning());
}

QWidget* captionFlight() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("captionAnimation")) return w;
  return nullptr;
}

TEST(SystemTray, TheCaptionFliesToTheTrayAndBackOnlyWithTheDesktopsEffectsOn) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Lyrvane"));
  window.setGeometry(100, 120, 300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // Without an icon on the screen the notification area is a corner of the work area: the
  // caption flies to the bottom right, inside the screen.
  const QRect area = NotificationAreaRect();
  EXPECT_FALSE(area.isEmpty());
  EXPECT_TRUE(work.contains(area));
  EXPECT_EQ(area.bottomRight(), work.bottomRight());

  const bool effects = QApplication::isEffectEnabled(Qt::UI_General);
  QApplication::setEffectEnabled(Qt::UI_General, false);
  MinimiseToTray(&window);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(captionFlight(), nullptr);
  RestoreFromTray(&window);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(captionFlight(), nullptr);

  QApplication::setEffectEnabled(Qt::UI_General, true);
  MinimiseToTray(&window, true);
  RestoreFromTray(&window, true);
  EXPECT_EQ(captionFlight(), nullptr);

  const QRect caption = CaptionRect(&window);
  EXPECT_EQ(caption.topLeft(), window.frameGeometry().topLeft());
  EXPECT_EQ(caption.width(), window.frameGeometry().width());
  MinimiseToTray(&window);
  EXPECT_FALSE(window.isVisible());
  QWidget* flight = captionFlight();
  ASSERT_NE(flight, nullptr);
  // It flies on while the window is hidden, from the caption to the tray, and is gone.
  EXPECT_TRUE(flight->isVisible());
  auto* path = flight->findChild<QPropertyAnimation*>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->startValue().toRect(), caption);
  EXPECT_EQ(path->endValue().toRect(), NotificationAreaRect());
  EXPECT_TRUE(QTest::qWaitFor([] { return captionFlight() == nullptr; }, 5000));

  RestoreFromTray(&window);
  EXPECT_TRUE(window.isVisible());
  flight = captionFlight();
  ASSERT_NE(flight, nullptr);
  path = flight->findChild<QPropertyAnimation*>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->startValue().toRect(), NotificationAreaRect());
  EXPECT_EQ(path->endValue().toRect(), CaptionRect(&window));
  EXPECT_TRUE(QTest::qWaitFor([] { return captionFlight() == nullptr; }, 5000));
  QApplication::setEffectEnabled(Qt::UI_General, effects);
}

}  // namespace

namespace {

// A panel as tall as a filter panel's controls reach.
class TallPanel : public QWidget {
 public:
  QSize sizeHint() const override { return QSize(120, 400); }
  QSize minimumSizeHint() const override { return QSize(120, 400); }
};

}  // namespace

// In a window too low for it, a filter panel scrolls, and its scroll bar is added to its
// width rather than cutting it.
TEST(FrameViewHost, APanelTooTallForTheWindowScrollsWholeInWidth) {
  CMainFrame::Options options;
  options.fileCheck = [](const CoreLib::StrEx&) { return true; };
  CMainFrame frame(options);
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QWidget(&window), 1);
  CFrameViewHost host(&frame, row);
  auto* panel = new TallPanel;
  host.ShowControlBar(panel, true);
  window.resize(400, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("panelScroll"));
  ASSERT_TRUE(scroll);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 2000));
  EXPECT_EQ(panel->height(), 400);
  EXPECT_EQ(panel->width(), 120);
  EXPECT_GE(scroll->width(), 120 + bar->width());
  bar->setValue(bar->maximum());
  EXPECT_EQ(panel->mapTo(&window, QPoint(0, panel->height())).y(), scroll->height());

  // Tall enough, the window shows it whole without a scroll bar.
  window.resize(400, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 2000));
  EXPECT_EQ(scroll->width(), 120);
  host.ShowControlBar(panel, false);
  EXPECT_FALSE(scroll->isVisible());
  // A panel the view replaces takes its scroll area with it.
  delete panel;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.findChild<QScrollArea*>(); }, 2000));
}
