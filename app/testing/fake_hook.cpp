// A stand-in hook library for the controller's tests: it watches nothing, counts the calls
// of its two exports and can be told to refuse through an environment variable.
#include <cstdlib>

#include "hook/LyrvaneHook.h"

namespace {
int installs = 0;
int uninstalls = 0;
}  // namespace

extern "C" LYRVANE_HOOK_EXPORT int InstallHook(LyrvaneHookTarget* target) {
  if (!target || std::getenv("LYRVANE_FAKE_HOOK_REFUSE")) return 0;
  ++installs;
  // Reports a chord at once, as the watch thread would, to show the hand-over.
  if (target->hasSwitch(target->context, LYRVANE_HOOK_SWITCH_CTRL_CC))
    target->post(target->context, LYRVANE_HOOK_CTRL_CC);
  return 1;
}

extern "C" LYRVANE_HOOK_EXPORT int UninstallHook(LyrvaneHookTarget*) {
  ++uninstalls;
  return 1;
}

extern "C" LYRVANE_HOOK_EXPORT int FakeHookCalls(int which) {
  return which ? uninstalls : installs;
}
