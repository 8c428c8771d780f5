#include "app/FrameExtents.h"

#include <QGuiApplication>
// Xlib's macros break Qt's headers: Xlib comes after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

std::optional<QMargins> WindowFrameExtents(unsigned long window) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display || !window) return std::nullopt;
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (extents == 0) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<QMargins> margins;
  if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) == Success &&
      data && format == 32 && items == 4) {
    // left, right, top, bottom, each as a long whatever the server's word size.
    const long* v = reinterpret_cast<const long*>(data);
    if (v[0] || v[1] || v[2] || v[3])
      margins = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
  }
  if (data) XFree(data);
  return margins;
}
