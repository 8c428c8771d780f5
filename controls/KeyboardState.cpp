// Caps Lock from the keyboard itself (the XKB indicator state of X11's core keyboard), and
// whether a compositing manager runs.
// Kept apart from every Qt header, since the X11 headers define macros (None, Bool,
// Status, CursorShape) that clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdio>

int ReadXkbCapsLock(void* display) {
  if (!display) return -1;
  unsigned state = 0;
  if (XkbGetIndicatorState(static_cast<Display*>(display), XkbUseCoreKbd, &state) != Success)
    return -1;
  return (state & 1u) ? 1 : 0;
}

// Whether a compositing manager draws the screen (it owns the selection _NET_WM_CM_S<n>
// of the default screen): only then does a window's transparency show what lies below.
bool XCompositingRunning(void* display) {
  if (!display) return false;
  Display* d = static_cast<Display*>(display);
  char name[32];
  std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(d));
  const Atom selection = XInternAtom(d, name, False);
  return selection != 0 && XGetSelectionOwner(d, selection) != 0;
}
