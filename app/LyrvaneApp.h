// The desktop program's start-up and shut-down: the single-instance hand-over, the
// settings, the command line, the main frame, the keyboard layout and the clipboard
// chords; and, at the end of a session however it ends (quit, SIGTERM, logout), saving
// what the user would otherwise lose.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "app/HookDll.h"
#include "app/MainFrame.h"
#include "app/SingleInstance.h"

// The command line: "/start" or "-start" (exactly so) starts hidden; nothing else counts.
struct CLyrvaneCommandLineInfo {
  bool startHidden = false;
  void ParseParam(const QString& param, bool isSwitch, bool isLast);
  void Parse(const QStringList& arguments);
};

class CLyrvaneApp : public QObject {
  Q_OBJECT
 public:
  CLyrvaneApp();
  ~CLyrvaneApp() override;

  // False: the program ends at once (another instance was asked to show itself, or the
  // main window could not be made). `arguments` without the program name.
  bool InitInstance(const QStringList& arguments);
  // Saves the session, stops the chord watch, brings the start-up entry in line.
  int ExitInstance();

  bool IsAnotherInstanceRunning();
  bool UpdateStartupShortcut();
  // Switches to a Russian layout group the user already has; changes no configuration.
  static bool ActivateRussianKeyboardLayout();
  // Rhyme settings written by a version before this one's are reset to their defaults.
  static bool RhymeSettingsOutdated(const char* storedVersion);
  // Below kMinimumMemory of available memory the program does not start; -1 (unknown)
  // never stops it. The message that says so names the same limit.
  static constexpr long long kMinimumMemory = 10 * 1024 * 1024;
  static bool IsMemoryTooLow(long long availableBytes);
  // The memory the system can give without swapping (MemAvailable); -1 when unknown.
  static long long AvailableMemory();

  CMainFrame* GetMainFrame() const { return _frame.get(); }
  CHookDll* GetHook() const { return _hook.get(); }

 private:
  void SaveSession();
  void InstallSignalHandlers();

  std::unique_ptr<CSingleInstance> _instance;
  std::unique_ptr<CMainFrame> _frame;
  std::unique_ptr<CHookDll> _hook;
  bool _primary = false;
  bool _exited = false;
};

// The application's font file when it lies in the program folder.
void LoadStartupFont();
// An error box over the main window when there is one.
void ShowFatalError(const QString& text);
