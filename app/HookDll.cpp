/*
 * Loads the hook library with dlopen, counts its users on install, and relays its notifications
 * from the watch thread to the UI thread. Post queues each name under a mutex and bumps an
 * eventfd, and the eventfd's socket notifier calls Deliver on the target's thread. The chord
 * switches live in a mutex-guarded, process-wide set of names that the library queries through
 * HasSwitch. The destructor stops the watch before it deletes the notifier and closes the eventfd.
 */
#include "app/HookDll.h"

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdio>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "appdata/AppSettings.h"
#include "controls/ExceptionBoundary.h"

namespace {

std::mutex atomMutex;
// A function-local static, so the set exists on first use; every access holds atomMutex.
std::set<std::string>& atoms() {
  static std::set<std::string> table;
  return table;
}

bool isFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

using InstallFn = int (*)(LyrvaneHookTarget*);
using UninstallFn = int (*)(LyrvaneHookTarget*);

}  // namespace

bool GlobalAtoms::Has(const char* name) {
  std::lock_guard<std::mutex> lock(atomMutex);
  return atoms().count(name) != 0;
}

void GlobalAtoms::Set(const char* name, bool on) {
  std::lock_guard<std::mutex> lock(atomMutex);
  if (on)
    atoms().insert(name);
  else
    atoms().erase(name);
  // Checks that the set now agrees with the request and throws std::invalid_argument otherwise.
  if ((atoms().count(name) != 0) != on)
    throw std::invalid_argument(std::string("The switch could not be set: ") + name);
}

CHookDll::CHookDll(std::string libraryPath, QObject* target, Handler handler)
    : _path(std::move(libraryPath)), _handler(std::move(handler)) {
  _hookTarget.context = this;
  _hookTarget.post = &CHookDll::Post;
  _hookTarget.hasSwitch = &CHookDll::HasSwitch;
  // Nonblocking, so Post's write and Deliver's read never stall; without an eventfd no notifier is
  // made and queued names are not delivered.
  _wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (_wake >= 0) {
    _notifier = new QSocketNotifier(_wake, QSocketNotifier::Read, target);
    QObject::connect(_notifier, &QSocketNotifier::activated, _notifier, [this] { Deliver(); });
  }
  PublishHookSwitches();
}

CHookDll::~CHookDll() {
  if (_count > 0) {
    // Forces the count to one so this Uninstall is the last and the watch stops however many users
    // remain.
    _count = 1;
    Uninstall();
  }
  delete _notifier.data();
  if (_wake >= 0) close(_wake);
  try {
    GlobalAtoms::Set(LYRVANE_HOOK_SWITCH_CTRL_CC, false);
    GlobalAtoms::Set(LYRVANE_HOOK_SWITCH_CTRL_INS_INS, false);
  } catch (const std::exception&) {
  }
}

void CHookDll::SetGlobalAtom(const char* name, bool on) {
  // Calls Set only for a real change.
  if (GlobalAtoms::Has(name) == on) return;
  GlobalAtoms::Set(name, on);
}

void CHookDll::PublishHookSwitches() {
  LyrvaneAppSettings& settings = GetAppSettings();
  SetGlobalAtom(LYRVANE_HOOK_SWITCH_CTRL_INS_INS, settings.IsCtrlInsertInsertEnabled);
  SetGlobalAtom(LYRVANE_HOOK_SWITCH_CTRL_CC, settings.IsCtrlCcEnabled);
}

bool CHookDll::Install() {
  if (_count >= 1) {
    ++_count;
    return true;
  }
  if (!isFile(_path)) return false;
  // The module stays loaded after a failed install, so a later Install reuses it instead of
  // reopening it.
  if (!_module) _module = dlopen(_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!_module) {
    std::fprintf(stderr, "The hook library did not load: %s\n", dlerror());
    return false;
  }
  auto install = reinterpret_cast<InstallFn>(dlsym(_module, "InstallHook"));
  if (!install) return false;
  if (install(&_hookTarget)) ++_count;
  return _count > 0;
}

bool CHookDll::Uninstall() {
  if (!_module || _count <= 0) return false;
  // With two users, the first call leaves one and returns true; only the second reaches
  // UninstallHook.
  if (--_count > 0) return true;
  if (auto uninstall = reinterpret_cast<UninstallFn>(dlsym(_module, "UninstallHook"))) {
    // Joins the watch thread, so no notification can arrive after this.
    uninstall(&_hookTarget);
    dlclose(_module);
    _module = nullptr;
  }
  return true;
}

void CHookDll::Post(void* context, const char* notification) {
  // Runs on the watch thread: only queue the name and wake the UI thread.
  auto* self = static_cast<CHookDll*>(context);
  {
    std::lock_guard<std::mutex> lock(self->_queueMutex);
    self->_queue.push_back(notification);
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(self->_wake, &one, sizeof one);
}

void CHookDll::Deliver() {
  std::uint64_t count;
  // Reading resets the eventfd's counter, so several Posts before one wake-up lead to a single
  // Deliver that drains the whole queue.
  [[maybe_unused]] ssize_t n = read(_wake, &count, sizeof count);
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(_queueMutex);
    // Swapping under the lock keeps it short; handlers run unlocked, so Post can keep queueing
    // meanwhile.
    names.swap(_queue);
  }
  for (const std::string& name : names)
    ExceptionBoundary::Run([&] {
      if (_handler) _handler(QString::fromStdString(name));
    });
}

int CHookDll::HasSwitch(void*, const char* name) { return GlobalAtoms::Has(name) ? 1 : 0; }
