// Caps Lock from the keyboard itself: on X11 the XKB indicator state of the core keyboard.
// Kept apart from the other sources, since the X11 headers define macros (None, Bool,
// Status) that clash with Qt's names.
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>

#include <QGuiApplication>

#include "controls/WordListCtrl.h"

int CWordListCtrl::ReadCapsLock() {
#if QT_CONFIG(xcb)
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return -1;
  unsigned state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return -1;
  return (state & 1u) ? 1 : 0;
#else
  return -1;
#endif
}
