// The hook library's interface: a small shared library beside the program that watches
// the key presses of every program on the X display and tells its target when Ctrl+C or
// Ctrl+Insert was pressed twice. It never grabs a key, so copying keeps working
// everywhere else. Plain C, so the program can load it by name and live without it.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define LYRVANE_HOOK_EXPORT __attribute__((visibility("default")))

// Names of the two notifications the library hands to its target.
#define LYRVANE_HOOK_CTRL_CC "Lyrvane3_HookCtrlCc"
#define LYRVANE_HOOK_CTRL_INS_INS "Lyrvane3_HookCtrlInsIns"
// Names of the two switches the library asks about before each notification: a chord
// is reported only while its switch is present.
#define LYRVANE_HOOK_SWITCH_CTRL_CC "Lyrvane3_CtrlCcEnabled"
#define LYRVANE_HOOK_SWITCH_CTRL_INS_INS "Lyrvane3_CtrlInsInsEnabled"

// What the program gives the library in place of a window: where notifications go and
// where the switches are read. Both callbacks run on the library's own thread; `post`
// must only queue the notification for the program's UI thread.
struct LyrvaneHookTarget {
  void* context;
  void (*post)(void* context, const char* notification);
  int (*hasSwitch)(void* context, const char* name);
};

// Starts watching for the target; nonzero when the watch is in place. Zero where the
// keyboard cannot be watched (no X display, a Wayland session, no XRecord extension),
// or when a watch for another target runs already.
LYRVANE_HOOK_EXPORT int InstallHook(struct LyrvaneHookTarget* target);
// Stops the watch of that target and waits for its thread to end; nonzero when one ran.
LYRVANE_HOOK_EXPORT int UninstallHook(struct LyrvaneHookTarget* target);

#ifdef __cplusplus
}
#endif
