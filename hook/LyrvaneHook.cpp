// The watch runs on its own thread over two display connections of its own: the data
// connection receives the recorded key presses, the control connection sets the
// recording up and tears it down. The thread waits on the data connection and on a wake
// pipe, so UninstallHook can stop it at any moment and join it.
#include "hook/LyrvaneHook.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "hook/ChordDetector.h"

namespace {

using LyrvaneHook::Chord;
using LyrvaneHook::ChordDetector;
using LyrvaneHook::ChordKey;

struct Watch {
  LyrvaneHookTarget* target = nullptr;
  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  int wake[2] = {-1, -1};
  KeyCode keyC = 0, keyInsert = 0, keyKpInsert = 0;
  ChordDetector detector;
  std::thread thread;
};

std::mutex watchMutex;
Watch* running = nullptr;

bool waylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland && *wayland;
}

void onRecorded(XPointer closure, XRecordInterceptData* record) {
  Watch& w = *reinterpret_cast<Watch*>(closure);
  if (record->category == XRecordFromServer && record->data_len * 4 >= sizeof(xEvent)) {
    const xEvent& event = *reinterpret_cast<const xEvent*>(record->data);
    if ((event.u.u.type & 0x7f) == KeyPress) {
      const KeyCode code = event.u.u.detail;
      const unsigned state = event.u.keyButtonPointer.state;
      const bool ctrlOnly = (state & ControlMask) && !(state & (ShiftMask | Mod1Mask | Mod4Mask));
      ChordKey key = ChordKey::other;
      if (code == w.keyC)
        key = ChordKey::c;
      else if (code == w.keyInsert || code == w.keyKpInsert)
        key = ChordKey::insert;
      const Chord chord = w.detector.press(key, ctrlOnly, event.u.keyButtonPointer.time);
      const char* notification = chord == Chord::ctrlCc       ? LYRVANE_HOOK_CTRL_CC
                                 : chord == Chord::ctrlInsIns ? LYRVANE_HOOK_CTRL_INS_INS
                                                              : nullptr;
      const char* name =
          chord == Chord::ctrlCc ? LYRVANE_HOOK_SWITCH_CTRL_CC : LYRVANE_HOOK_SWITCH_CTRL_INS_INS;
      // The switches are read at each chord, so a change in the settings holds at once.
      if (notification && w.target->hasSwitch(w.target->context, name))
        w.target->post(w.target->context, notification);
    }
  }
  XRecordFreeData(record);
}

void runWatch(Watch* w) {
  pollfd fds[2] = {{ConnectionNumber(w->data), POLLIN, 0}, {w->wake[0], POLLIN, 0}};
  for (;;) {
    XRecordProcessReplies(w->data);
    fds[0].revents = fds[1].revents = 0;
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) break;
    if (fds[0].revents & (POLLERR | POLLHUP)) break;
  }
}

void closeWatch(Watch* w) {
  if (w->context) {
    XRecordDisableContext(w->control, w->context);
    XRecordFreeContext(w->control, w->context);
    XSync(w->control, False);
  }
  if (w->data) XCloseDisplay(w->data);
  if (w->control) XCloseDisplay(w->control);
  for (int fd : w->wake)
    if (fd >= 0) close(fd);
  delete w;
}

}  // namespace

extern "C" int InstallHook(LyrvaneHookTarget* target) {
  if (!target || !target->post || !target->hasSwitch) return 0;
  std::lock_guard<std::mutex> lock(watchMutex);
  if (running) return 0;
  if (waylandSession()) return 0;
  XInitThreads();
  auto* w = new Watch;
  w->target = target;
  w->control = XOpenDisplay(nullptr);
  w->data = w->control ? XOpenDisplay(nullptr) : nullptr;
  int major = 0, minor = 0;
  if (!w->data || !XRecordQueryVersion(w->control, &major, &minor) ||
      pipe2(w->wake, O_CLOEXEC) != 0) {
    closeWatch(w);
    return 0;
  }
  w->keyC = XKeysymToKeycode(w->data, XK_c);
  w->keyInsert = XKeysymToKeycode(w->data, XK_Insert);
  w->keyKpInsert = XKeysymToKeycode(w->data, XK_KP_Insert);

  XRecordClientSpec clients = XRecordAllClients;
  XRecordRange* range = XRecordAllocRange();
  if (!range) {
    closeWatch(w);
    return 0;
  }
  range->device_events.first = KeyPress;
  range->device_events.last = KeyPress;
  w->context = XRecordCreateContext(w->control, 0, &clients, 1, &range, 1);
  XFree(range);
  XSync(w->control, False);
  if (!w->context ||
      !XRecordEnableContextAsync(w->data, w->context, onRecorded, reinterpret_cast<XPointer>(w))) {
    closeWatch(w);
    return 0;
  }
  w->thread = std::thread(runWatch, w);
  running = w;
  return 1;
}

extern "C" int UninstallHook(LyrvaneHookTarget* target) {
  Watch* w;
  {
    std::lock_guard<std::mutex> lock(watchMutex);
    if (!running || running->target != target) return 0;
    w = running;
    running = nullptr;
  }
  const char byte = 1;
  while (write(w->wake[1], &byte, 1) < 0) {
  }
  w->thread.join();
  closeWatch(w);
  return 1;
}
