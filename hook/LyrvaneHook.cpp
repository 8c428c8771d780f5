// The watch runs on its own thread over two display connections of its own: the data
// connection receives the recorded key presses, the control connection sets the
// recording up and tears it down. The thread waits on both connections and on a wake
// pipe, so UninstallHook can stop it at any moment and join it.
//
// The server tells its clients of every change of the keyboard's mapping: a tool that
// remaps spare keys, a new layout, and the first key of another input device (in a fresh
// X session, the first key any program types). The control connection listens to them and
// finds the chord keys anew; the data connection asks nothing about the keyboard, so it is
// told nothing, and whatever event still reaches it is taken off its queue at once.
#include "hook/LyrvaneHook.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>
#include <errno.h>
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
  // The server has started the recording.
  bool recording = false;
  ChordDetector detector;
  std::thread thread;
};

std::mutex watchMutex;
Watch* running = nullptr;

bool waylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland && *wayland;
}

void lookUpKeys(Watch& w);

void onRecorded(XPointer closure, XRecordInterceptData* record) {
  Watch& w = *reinterpret_cast<Watch*>(closure);
  if (record->category == XRecordStartOfData) w.recording = true;
  if (record->category == XRecordFromServer && record->data_len * 4 >= sizeof(xEvent)) {
    const xEvent& event = *reinterpret_cast<const xEvent*>(record->data);
    if ((event.u.u.type & 0x7f) == KeyPress) {
      // A change of the keyboard's mapping made just before this press reaches the control
      // connection beside it, perhaps not before it: taken in first, the press is read with
      // the keys where the change put them.
      if (XEventsQueued(w.control, QueuedAfterReading) > 0) lookUpKeys(w);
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

// The chord keys as the keyboard maps them now ("c" and Insert may move to other keys),
// asked on the control connection, which also hears of every change: the data connection
// carries the recording alone.
void lookUpKeys(Watch& w) {
  // The look-ups read from the connection too: a change they brought is taken in as well.
  do {
    while (XEventsQueued(w.control, QueuedAfterReading) > 0) {
      XEvent event;
      XNextEvent(w.control, &event);
      if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
    }
    w.keyC = XKeysymToKeycode(w.control, XK_c);
    w.keyInsert = XKeysymToKeycode(w.control, XK_Insert);
    w.keyKpInsert = XKeysymToKeycode(w.control, XK_KP_Insert);
  } while (XEventsQueued(w.control, QueuedAlready) > 0);
}

// Hands every recorded press the data connection has to onRecorded. Events on that
// connection mean nothing here; one left in its queue would stop XRecordProcessReplies from
// reading (it reads only while that queue is empty).
void readRecorded(Watch& w) {
  do {
    while (XEventsQueued(w.data, QueuedAlready) > 0) {
      XEvent event;
      XNextEvent(w.data, &event);
    }
    XRecordProcessReplies(w.data);
  } while (XEventsQueued(w.data, QueuedAlready) > 0);
}

// Waits until the server has started the recording, so that no key pressed after the
// install returns is missed; a server too busy to start it within two seconds starts it
// later.
void waitRecording(Watch& w) {
  pollfd fd = {ConnectionNumber(w.data), POLLIN, 0};
  for (int waits = 0; waits < 20; ++waits) {
    readRecorded(w);
    if (w.recording || (poll(&fd, 1, 100) < 0 && errno != EINTR)) return;
  }
}

void runWatch(Watch* w) {
  pollfd fds[3] = {{ConnectionNumber(w->data), POLLIN, 0},
                   {w->wake[0], POLLIN, 0},
                   {ConnectionNumber(w->control), POLLIN, 0}};
  for (;;) {
    // Everything read is handled before the thread sleeps: what Xlib holds already would
    // not wake the poll below.
    if (fds[2].revents) lookUpKeys(*w);
    readRecorded(*w);
    for (pollfd& fd : fds) fd.revents = 0;
    if (poll(fds, 3, -1) < 0) continue;
    if (fds[1].revents) break;
    if ((fds[0].revents | fds[2].revents) & (POLLERR | POLLHUP)) break;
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
  lookUpKeys(*w);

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
  waitRecording(*w);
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
