/*
 * Drives and inspects the X server for end-to-end tests over one Xlib connection, opened at
 * construction and closed in the destructor. Window lookups walk the window tree from the root and
 * match each window's _NET_WM_PID; grabs copy a window's pixels into a QImage. Input goes through
 * XTest fake events, and each gesture ends with XSync so the server has taken it before the call
 * returns. Keycodes that type and moveKey give new symbols are recorded in the two members, and
 * the destructor puts moved keys back and empties the letter keycodes before closing.
 */
#include "app/testing/XClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>

// The header holds the Display as void*, and every use here casts it back through this macro.
#define D static_cast<Display*>(_d)

namespace {
// A window can go between listing and asking about it: that is no error for a watcher.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Xlib keeps one error handler per process, so this quiet handler covers every connection in the
// process. When no display opens, _d stays null and ok() reports it.
XClient::XClient() : _d(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreErrors); }
XClient::~XClient() {
  if (!_d) return;
  // Restores in reverse order of recording. Within one moveKey call the cleared keys come back
  // first and its target, saved with only NoSymbol, is emptied last. A keycode recorded by several
  // calls ends with the symbols saved earliest.
  for (auto moved = _movedKeys.rbegin(); moved != _movedKeys.rend(); ++moved) {
    std::vector<KeySym> syms(moved->second.begin(), moved->second.end());
    XChangeKeyboardMapping(D, moved->first, int(syms.size()), syms.data(), 1);
  }
  for (const auto& [sym, code] : _letterCodes) {
    // type gave each letter keycode two symbols, so two NoSymbol entries leave it carrying nothing
    // again.
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(D, code, 2, none, 1);
  }
  // Waits until the server has applied the restored map before the connection goes.
  XSync(D, False);
  XCloseDisplay(D);
}

namespace {

// Depth-first walk below `window`. A child whose _NET_WM_PID holds exactly one 32-bit value equal
// to pid is recorded with its size and whether it is viewable. Its own children are searched
// whether it matched or not, so a window nested inside another client's window is still found.
void collect(Display* d, Window window, Atom pidAtom, long long pid,
             std::vector<XWindowInfo>& found) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for one CARDINAL item; Xlib returns format-32 data as C longs, hence the read through
    // long*.
    if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && format == 32 && *reinterpret_cast<long*>(data) == pid) {
      XWindowAttributes a;
      // A window destroyed since the tree was listed fails here and is skipped; its X error goes
      // to the quiet handler.
      if (XGetWindowAttributes(d, children[i], &a))
        found.push_back({children[i], a.width, a.height, a.map_state == IsViewable});
    }
    // The property data is freed whether or not it matched; the children list is freed only after
    // every recursion has used it.
    if (data) XFree(data);
    collect(d, children[i], pidAtom, pid, found);
  }
  if (children) XFree(children);
}

}  // namespace

std::vector<XWindowInfo> XClient::windowsOf(long long pid) {
  std::vector<XWindowInfo> found;
  // The atom is created when missing, so a server where no client set it still gives a usable atom
  // and simply no matches.
  collect(D, DefaultRootWindow(D), XInternAtom(D, "_NET_WM_PID", False), pid, found);
  return found;
}

XWindowInfo XClient::mainWindowOf(long long pid) {
  // A window never shown may have no X window yet: the tray icon's is not the main one.
  XWindowInfo best;
  // Example: windows of 1000 x 700, 22 x 22 and 300 x 80 give the first, because the other two
  // fail a 100-pixel limit. When none passes, best keeps its default id 0.
  for (const XWindowInfo& w : windowsOf(pid))
    if (w.width > 100 && w.height > 100 && w.width * w.height > best.width * best.height) best = w;
  return best;
}

unsigned long XClient::rootWindow() { return DefaultRootWindow(D); }

// Reads the whole window at its current size as a ZPixmap and copies it pixel by pixel with alpha
// forced opaque. A window that cannot be queried or read gives a null QImage.
QImage XClient::grab(unsigned long window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(D, window, &a)) return {};
  XImage* image = XGetImage(D, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return {};
  QImage result(a.width, a.height, QImage::Format_RGB32);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) result.setPixel(x, y, 0xFF000000u | XGetPixel(image, x, y));
  XDestroyImage(image);
  return result;
}

void XClient::ctrlChord(bool insertKey, int times) {
  const KeyCode mod = keycodeOf(XK_Control_L);
  // Control+Insert or Control+C, chosen by insertKey; times 2 gives the double press.
  const KeyCode code = keycodeOf(insertKey ? XK_Insert : XK_c);
  // All in one request buffer with no server-side delay: the server takes the presses
  // back to back, as a user's quick double press (a busy test machine cannot stretch the
  // gap between them), and records them at once (a delayed event's record data may wait
  // in the server's buffer until a later request flushes it).
  XTestFakeKeyEvent(D, mod, True, 0);
  // Each repeat is a full press and release of the key while Control stays down.
  for (int i = 0; i < times; ++i) {
    XTestFakeKeyEvent(D, code, True, 0);
    XTestFakeKeyEvent(D, code, False, 0);
  }
  XTestFakeKeyEvent(D, mod, False, 0);
  XSync(D, False);
}

// Modifiers go down before the key and come up in reverse order after it, as on a real keyboard.
void XClient::key(unsigned long keysym, bool ctrl, bool shift) {
  const KeyCode control = keycodeOf(XK_Control_L);
  const KeyCode shiftKey = keycodeOf(XK_Shift_L);
  const KeyCode code = keycodeOf(keysym);
  if (ctrl) XTestFakeKeyEvent(D, control, True, 0);
  if (shift) XTestFakeKeyEvent(D, shiftKey, True, 0);
  XTestFakeKeyEvent(D, code, True, 0);
  XTestFakeKeyEvent(D, code, False, 0);
  if (shift) XTestFakeKeyEvent(D, shiftKey, False, 0);
  if (ctrl) XTestFakeKeyEvent(D, control, False, 0);
  XSync(D, False);
}

void XClient::click(unsigned long window, int x, int y, int times) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTestFakeMotionEvent with screen -1 takes root coordinates, so the window-relative point is
  // translated first.
  XTranslateCoordinates(D, window, DefaultRootWindow(D), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(D, -1, rootX, rootY, 0);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(D, 1, True, 0);
    XTestFakeButtonEvent(D, 1, False, 0);
  }
  XSync(D, False);
}

void XClient::type(const QString& text) {
  // Each letter gets a keycode of its own among those the keyboard leaves free, all mapped
  // before the first key, so no key waits on a map that changes under it.
  std::vector<KeySym> missing;
  for (const QChar c : text) {
    // Latin-1 code points are their own keysyms; any other character uses the Unicode keysym form,
    // for example U+0436 becomes 0x01000436.
    const KeySym sym = c.unicode() < 0x100 ? KeySym(c.unicode()) : KeySym(0x01000000 | c.unicode());
    // Collects each symbol once and skips those an earlier call already mapped, so "абба" adds two
    // entries.
    if (!_letterCodes.count(sym) && std::find(missing.begin(), missing.end(), sym) == missing.end())
      missing.push_back(sym);
  }
  if (!missing.empty()) {
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(D, &low, &high);
    // One snapshot of the whole map, with perCode symbols per keycode, indexed as (code - low) *
    // perCode + i.
    KeySym* map = XGetKeyboardMapping(D, KeyCode(low), high - low + 1, &perCode);
    // Takes free keycodes from the top down and gives each one the last missing symbol, until
    // either runs out. The snapshot is not read again, but each keycode is visited only once, so
    // none gets two letters.
    for (int code = high; code >= low && !missing.empty(); --code) {
      bool empty = true;
      for (int i = 0; i < perCode; ++i)
        empty = empty && map[(code - low) * perCode + i] == NoSymbol;
      if (!empty) continue;
      // The same symbol in both columns makes the key type it with or without Shift.
      KeySym both[2] = {missing.back(), missing.back()};
      XChangeKeyboardMapping(D, code, 2, both, 1);
      _letterCodes[missing.back()] = static_cast<unsigned char>(code);
      missing.pop_back();
    }
    XFree(map);
    // No wait for the program to take the new map: the server tells it of the change
    // before any key pressed after it, and the program reads its events in order.
    XSync(D, False);
  }
  // Letters are pressed in text order, so a repeated letter reuses its keycode. Each press and
  // release is synced before the pause.
  for (const QChar c : text) {
    const KeySym sym = c.unicode() < 0x100 ? KeySym(c.unicode()) : KeySym(0x01000000 | c.unicode());
    const auto code = _letterCodes.find(sym);
    if (code == _letterCodes.end()) continue;  // more letters than free keycodes
    XTestFakeKeyEvent(D, code->second, True, 0);
    XTestFakeKeyEvent(D, code->second, False, 0);
    XSync(D, False);
    // A typist's pace between letters: part of the gesture, not a wait for the program.
    usleep(50000);
  }
}

// Scans keycodes upward and every column of each, and returns the lowest keycode that carries the
// symbol in any column, or 0 when none does.
unsigned char XClient::keycodeOf(unsigned long keysym) {
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(D, &low, &high);
  KeySym* map = XGetKeyboardMapping(D, KeyCode(low), high - low + 1, &perCode);
  unsigned char found = 0;
  for (int code = low; code <= high && !found; ++code)
    for (int i = 0; i < perCode && !found; ++i)
      if (map[(code - low) * perCode + i] == keysym) found = static_cast<unsigned char>(code);
  XFree(map);
  return found;
}

unsigned char XClient::freeKeycode() {
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(D, &low, &high);
  KeySym* map = XGetKeyboardMapping(D, KeyCode(low), high - low + 1, &perCode);
  unsigned char found = 0;
  // A keycode counts as free only when every one of its columns holds NoSymbol.
  for (int code = high; code >= low && !found; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (empty) found = static_cast<unsigned char>(code);
  }
  XFree(map);
  return found;
}

void XClient::moveKey(unsigned long keysym) {
  // The target is picked before anything is cleared, so a keycode emptied below cannot be chosen.
  const unsigned char to = freeKeycode();
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(D, &low, &high);
  KeySym* map = XGetKeyboardMapping(D, KeyCode(low), high - low + 1, &perCode);
  // The target is recorded first, as all NoSymbol, so that undoing in reverse empties it last.
  _movedKeys.push_back({to, std::vector<unsigned long>(size_t(perCode), NoSymbol)});
  for (int code = low; code <= high; ++code) {
    KeySym* row = map + (code - low) * perCode;
    // Any keycode carrying the symbol in any column is saved whole and cleared whole, which drops
    // its other symbols too.
    if (std::find(row, row + perCode, KeySym(keysym)) == row + perCode) continue;
    _movedKeys.push_back(
        {static_cast<unsigned char>(code), std::vector<unsigned long>(row, row + perCode)});
    std::vector<KeySym> none(size_t(perCode), NoSymbol);
    XChangeKeyboardMapping(D, code, perCode, none.data(), 1);
  }
  XFree(map);
  KeySym both[2] = {keysym, keysym};
  // With no free keycode left, the old keys stay cleared and no key types the symbol.
  if (to) XChangeKeyboardMapping(D, to, 2, both, 1);
  XSync(D, False);
}

void XClient::focus(unsigned long window) {
  XRaiseWindow(D, window);
  // RevertToParent passes focus to the parent if the window stops being viewable; CurrentTime
  // makes the request apply whatever the last focus time was.
  XSetInputFocus(D, window, RevertToParent, CurrentTime);
  XSync(D, False);
}

QString XClient::windowName(unsigned long window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  QString name;
  // The length is counted in 32-bit units, so up to 4096 bytes of the UTF8_STRING title are read.
  // A longer title is cut, and a window without the property gives an empty string.
  if (XGetWindowProperty(D, window, XInternAtom(D, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(D, "UTF8_STRING", False), &type, &format, &items, &after,
                         &data) == Success &&
      data && format == 8)
    name = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
  if (data) XFree(data);
  return name;
}

QRect XClient::placeOnScreen(unsigned long window) {
  XWindowAttributes a;
  Window child = 0;
  int x = 0, y = 0;
  // The attributes' x and y are relative to the parent, so the screen origin comes from
  // translating the window's (0,0) to the root. Any failed query gives an empty QRect.
  if (!XGetWindowAttributes(D, window, &a) ||
      !XTranslateCoordinates(D, window, DefaultRootWindow(D), 0, 0, &x, &y, &child))
    return {};
  return QRect(x, y, a.width, a.height);
}

QRect XClient::frameOnScreen(unsigned long window) {
  Window top = window;
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(D, top, &root, &parent, &children, &count)) return {};
    // Only the parent is used from each query; the children list is freed at once.
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  return placeOnScreen(top);
}

QSize XClient::minimumSize(unsigned long window) {
  XSizeHints hints{};
  long supplied = 0;
  // With no PMinSize the result is QSize(), the invalid (-1, -1), which a caller can tell from a
  // real 0 x 0 minimum.
  if (!XGetWMNormalHints(D, window, &hints, &supplied) || !(hints.flags & PMinSize)) return {};
  return QSize(hints.min_width, hints.min_height);
}

void XClient::resize(unsigned long window, int width, int height) {
  // Under a window manager that redirects resizes, the size that results is up to the manager.
  XResizeWindow(D, window, unsigned(width), unsigned(height));
  XSync(D, False);
}

bool XClient::windowManagerRunning() {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  Window check = 0;
  // The property holds one WINDOW item, the id of the manager's check window.
  if (XGetWindowProperty(D, DefaultRootWindow(D), XInternAtom(D, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                         &data) == Success &&
      data && items == 1)
    check = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  // A manager that ended may leave the property behind, naming a window that is gone.
  XWindowAttributes a;
  return check != 0 && XGetWindowAttributes(D, check, &a);
}

bool XClient::trayRunning() {
  // Looks only at the tray selection of screen 0.
  return XGetSelectionOwner(D, XInternAtom(D, "_NET_SYSTEM_TRAY_S0", False)) != 0;
}

bool XClient::clipboardOwned() {
  // Any owner counts, whether the program under test or another client.
  return XGetSelectionOwner(D, XInternAtom(D, "CLIPBOARD", False)) != 0;
}
