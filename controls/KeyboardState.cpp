// Caps Lock from the keyboard itself: the XKB indicator state of X11's core keyboard.
// Kept apart from every Qt header, since the X11 headers define macros (None, Bool,
// Status, CursorShape) that clash with Qt's names.
#include <X11/XKBlib.h>

int ReadXkbCapsLock(void* display) {
  if (!display) return -1;
  unsigned state = 0;
  if (XkbGetIndicatorState(static_cast<Display*>(display), XkbUseCoreKbd, &state) != Success)
    return -1;
  return (state & 1u) ? 1 : 0;
}
