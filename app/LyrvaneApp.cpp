#include "app/LyrvaneApp.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>

#include "app/KeyboardLayout.h"
#include "appdata/AppSettings.h"
#include "appdata/AppVersion.h"
#include "controls/ExceptionBoundary.h"
#include "controls/WordListColumns.h"
#include "corelib/Shell.h"
#include "dictlib/settings/IniSettings.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeSettings.h"

namespace {

// The version whose rhyme settings the running program still reads as they are.
const char kRhymeSettingsVersion[] = "3.7.0.0";
const char16_t kStartupShortcutName[] = u"Lyrvane 3.desktop";

// Texts of the string table.
enum : unsigned {
  kError = 142,
  kNotEnoughMemory = 144,
};

// How long a start that found the program running tries to reach it.
constexpr qint64 kHandOverMs = 5000;

int signalPipe[2] = {-1, -1};

void onTerminate(int) {
  const char byte = 1;
  // Only async-signal-safe work here: the UI thread does the rest.
  [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

}  // namespace

void CLyrvaneCommandLineInfo::ParseParam(const QString& param, bool isSwitch, bool) {
  if (isSwitch && param == QLatin1String("start")) startHidden = true;
}

void CLyrvaneCommandLineInfo::Parse(const QStringList& arguments) {
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool isSwitch = a.size() > 1 && (a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/'));
    ParseParam(isSwitch ? a.mid(1) : a, isSwitch, i + 1 == arguments.size());
  }
}

CLyrvaneApp::CLyrvaneApp() = default;

CLyrvaneApp::~CLyrvaneApp() {
  // The watch stops before the window it notifies goes.
  _hook.reset();
  _frame.reset();
}

bool CLyrvaneApp::IsAnotherInstanceRunning() {
  _instance = std::make_unique<CSingleInstance>();
  switch (_instance->ClaimInstance()) {
    case CSingleInstance::Claim::another: {
      // The program runs; it may still be making its socket, or be unable to (something
      // else stands at its path): this start asks it to show itself for a while, then
      // ends all the same.
      QElapsedTimer waited;
      waited.start();
      while (!_instance->HandOver() && waited.elapsed() < kHandOverMs) QThread::msleep(100);
      return true;
    }
    case CSingleInstance::Claim::noLock:
      if (_instance->HandOver()) return true;
      break;
    case CSingleInstance::Claim::mine:
      break;
  }
  if (!_instance->Listen())
    std::fprintf(stderr, "Another start of the program will not find this one: %s\n",
                 qPrintable(_instance->GetName()));
  return false;
}

bool CLyrvaneApp::InitInstance(const QStringList& arguments) {
  // A second start only hands over: it reads and writes no file.
  if (IsAnotherInstanceRunning()) return false;
  _primary = true;
  // From here on a SIGTERM ends the session normally, saving it.
  InstallSignalHandlers();

  if (IsMemoryTooLow(AvailableMemory())) {
    ShowFatalError(UiString(kNotEnoughMemory));
    return false;
  }

  LyrvaneAppSettings& settings = GetAppSettings();
  if (RhymeSettingsOutdated(settings.CurrentAppVersion.c_str()))
    RhymeLib::RhymeSettings::instance().setDefaults();

  CLyrvaneCommandLineInfo commandLine;
  commandLine.Parse(arguments);

  LoadStartupFont();
  CMainFrame::Options options;
  options.startHidden = commandLine.startHidden;
  _frame = std::make_unique<CMainFrame>(options);
  connect(_instance.get(), &CSingleInstance::activateRequested, _frame.get(),
          [this] { _frame->OnAreYouMe(); });

  ActivateRussianKeyboardLayout();

  // The watch is in place before the window shows.
  CMainFrame* frame = _frame.get();
  const std::string hookPath =
      Platform::utf16ToUtf8(CoreLib::getModuleRelativePath(u"LyrvaneHook.so"));
  _hook = std::make_unique<CHookDll>(hookPath, frame, [frame](const QString& notification) {
    frame->OnClipboardHotkey(notification);
  });
  _hook->Install();
  connect(frame, &CMainFrame::hookSwitchesChanged, this, [this] {
    if (_hook) _hook->PublishHookSwitches();
  });

  // Without a notification area a hidden start would leave no way back to the window.
  if (commandLine.startHidden && _frame->GetTray().IsEnabled())
    _frame->HideToTray();
  else
    _frame->show();

  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { SaveSession(); });
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (gui) {
    gui->setQuitOnLastWindowClosed(false);
    // Logging out: the session manager may end the process without a normal quit.
    connect(gui, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { SaveSession(); });
  }
  return true;
}

void CLyrvaneApp::SaveSession() {
  if (!_primary || !_frame) return;
  ExceptionBoundary::Run([this] {
    RhymeLib::RhymeSettings& rhymes = RhymeLib::RhymeSettings::instance();
    rhymes.save();
    _frame->SaveSession();
  });
}

int CLyrvaneApp::ExitInstance() {
  if (_exited) return 0;
  _exited = true;
  if (_hook) _hook->Uninstall();
  if (_primary) {
    SaveSession();
    UpdateStartupShortcut();
  }
  _instance.reset();
  return 0;
}

bool CLyrvaneApp::UpdateStartupShortcut() {
  const std::u16string folder = CoreLib::getSpecialFolderPath(Platform::specialFolderStartup);
  if (folder.empty()) return false;
  const std::u16string path = CoreLib::combinePath(folder, kStartupShortcutName);
  if (GetAppSettings().IsStartup)
    return CoreLib::createShortcut(CoreLib::getModulePath(), path, u"Lyrvane 3", u"/start");
  const std::string file = Platform::utf16ToUtf8(path);
  return std::remove(file.c_str()) == 0;
}

bool CLyrvaneApp::RhymeSettingsOutdated(const char* storedVersion) {
  AppVersionNumber stored, threshold;
  stored.parse(storedVersion);
  threshold.parse(kRhymeSettingsVersion);
  return stored.compare(threshold) < 0;
}

bool CLyrvaneApp::IsMemoryTooLow(long long availableBytes) {
  return availableBytes >= 0 && availableBytes < kMinimumMemory;
}

long long CLyrvaneApp::AvailableMemory() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  long long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) break;
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

void ShowFatalError(const QString& text) {
  QWidget* owner = QApplication::activeWindow();
  QMessageBox::critical(owner, owner ? UiString(kError) : QStringLiteral("Lyrvane"), text);
}

bool CLyrvaneApp::ActivateRussianKeyboardLayout() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  return LockRussianLayoutGroup();
}

void CLyrvaneApp::InstallSignalHandlers() {
  if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char buffer[16];
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    // A normal quit: the session is saved on the way out, and nothing waits for the user.
    if (_frame)
      _frame->RequestQuit(true);
    else
      QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void LoadStartupFont() {
  const std::string path =
      Platform::utf16ToUtf8(CoreLib::getModuleRelativePath(u"rage-lyrvane.ttf"));
  if (CoreLib::isExistingFile(CoreLib::getModuleRelativePath(u"rage-lyrvane.ttf")))
    QFontDatabase::addApplicationFont(QString::fromStdString(path));
}
