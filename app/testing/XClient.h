// The end-to-end tests' own connection to the X server, apart from Qt's: it finds a
// process's windows, grabs them and types keys through the XTest extension. Kept apart
// from Qt's headers, which Xlib's macros break.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <vector>

struct XWindowInfo {
  unsigned long id = 0;
  int width = 0, height = 0;
  bool viewable = false;
};

class XClient {
 public:
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool ok() const { return _d != nullptr; }

  // The windows of a process at any depth (by _NET_WM_PID, which Qt sets on each): an
  // icon docked in a notification area lies inside the area's window.
  std::vector<XWindowInfo> windowsOf(long long pid);
  // The program's main window: its largest window above 100 x 100 pixels (none: id 0).
  XWindowInfo mainWindowOf(long long pid);
  unsigned long rootWindow();
  QImage grab(unsigned long window);
  // Holds Control, presses the key `times` times, releases Control.
  void ctrlChord(bool insertKey, int times);
  // A key by its X keysym, with Control and Shift held as asked.
  void key(unsigned long keysym, bool ctrl = false, bool shift = false);
  // A left click (two for a double click) at a point of the window, the pointer left there.
  void click(unsigned long window, int x, int y, int times = 1);
  // Types text letter by letter, as from a keyboard that has each letter (Cyrillic too).
  void type(const QString& text);
  // Moves a symbol to a keycode the keyboard leaves free, as another layout moves a
  // letter; its old key types nothing then. Undone when the client goes.
  void moveKey(unsigned long keysym);
  // Gives the window the keyboard, as a window manager does with the window clicked.
  void focus(unsigned long window);
  // The window's title (_NET_WM_NAME).
  QString windowName(unsigned long window);
  // Where a window lies on the screen, and the window with the frame a window manager
  // put around it (its ancestor just below the root; the window itself when unframed).
  QRect placeOnScreen(unsigned long window);
  QRect frameOnScreen(unsigned long window);
  // The least size the window's program lets it have (its size hints; empty when none).
  QSize minimumSize(unsigned long window);
  // Asks for a new size of a window, as the user dragging its border does.
  void resize(unsigned long window, int width, int height);
  // Whether a window manager runs (it names its check window on the root).
  bool windowManagerRunning();
  // Whether a notification area runs (its selection has an owner).
  bool trayRunning();
  // Whether some client owns the CLIPBOARD selection.
  bool clipboardOwned();

 private:
  void* _d;
  // Letters given a keycode the keyboard left free, kept until the client goes: the
  // program reads a changed keyboard map when it gets to it, so a keycode that changed its
  // letter again in between would type the later letter.
  std::map<unsigned long, unsigned char> _letterCodes;
  // The keys moveKey changed, with their symbols before.
  std::vector<std::pair<unsigned char, std::vector<unsigned long>>> _movedKeys;
  // The keycode of a symbol as the server maps it now: Xlib's own copy of the map is
  // brought up to date only by events this client never reads.
  unsigned char keycodeOf(unsigned long keysym);
  // A keycode with no symbol, from the highest down; 0 when none is left.
  unsigned char freeKeycode();
};
