/*
 * Opens its own X display connection, reads the keyboard's group names through XKB, and locks the
 * first group whose name contains Russian in either spelling. The display is flushed so the lock
 * request reaches the server before the connection closes.
 */
#include "app/KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstring>

bool LockRussianLayoutGroup() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool done = false;
  if (XkbDescPtr desc = XkbAllocKeyboard()) {
    if (XkbGetNames(display, XkbGroupNamesMask, desc) == Success && desc->names) {
      for (int group = 0; group < XkbNumKbdGroups && !done; ++group) {
        const Atom atom = desc->names->groups[group];
        if (!atom) continue;
        char* name = XGetAtomName(display, atom);
        if (name && (std::strstr(name, "Russian") || std::strstr(name, "Русск")))
          done = XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
        if (name) XFree(name);
      }
    }
    XkbFreeKeyboard(desc, 0, True);
  }
  XFlush(display);
  XCloseDisplay(display);
  return done;
}
