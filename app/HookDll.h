// The program's side of the hook library: loads it from the program folder, starts and
// stops its watch, and publishes which chords are switched on. The library's
// notifications reach the handler on the target object's (UI) thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "hook/LyrvaneHook.h"

// The switches the hook library reads: a process-wide table of names, each present
// exactly while its chord is switched on.
namespace GlobalAtoms {
bool Has(const char* name);
// Adds or deletes the name; std::invalid_argument when it could not be deleted.
void Set(const char* name, bool on);
}  // namespace GlobalAtoms

class CHookDll {
 public:
  // Receives the notification name on the target's thread.
  using Handler = std::function<void(const QString& notification)>;

  CHookDll(std::string libraryPath, QObject* target, Handler handler);
  // Removes the watch when it is still in place and deletes both switches.
  ~CHookDll();
  CHookDll(const CHookDll&) = delete;
  CHookDll& operator=(const CHookDll&) = delete;

  // Starts the watch, or counts one more user; false where the library is missing, does
  // not load or cannot watch the keyboard.
  bool Install();
  // One user less; the watch stops (and its thread ends) at the last.
  bool Uninstall();
  // The two switches from the settings.
  void PublishHookSwitches();
  static void SetGlobalAtom(const char* name, bool on);

  int GetInstallCount() const { return _count; }
  bool IsLoaded() const { return _module != nullptr; }

 private:
  static void Post(void* context, const char* notification);
  static int HasSwitch(void* context, const char* name);
  void Deliver();

  std::string _path;
  Handler _handler;
  LyrvaneHookTarget _hookTarget{};
  int _count = 0;
  void* _module = nullptr;
  // The watch thread's notifications, handed to the UI thread through an eventfd.
  std::mutex _queueMutex;
  std::vector<std::string> _queue;
  int _wake = -1;
  QPointer<QSocketNotifier> _notifier;
};
