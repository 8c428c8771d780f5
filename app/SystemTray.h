// The program's icon in the notification area: its tip, the tray menu on a right click,
// the default command on a left click, balloons. Where the desktop has no notification
// area, the icon is simply not there and the window stays on the taskbar.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class CSystemTray : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxTipLength = 127;
  static constexpr int kMaxBalloonText = 255;
  static constexpr int kMaxBalloonTitle = 63;

  explicit CSystemTray(QObject* parent = nullptr);
  ~CSystemTray() override;

  // Shows the icon with its tip and menu; false (and no icon) without a notification area.
  bool Create(const QIcon& icon, const QString& tip, QMenu* menu, int defaultCommand);
  bool IsEnabled() const { return _icon != nullptr; }
  bool SetTooltipText(const QString& text);
  QString GetTooltipText() const { return _tip; }
  bool ShowBalloon(const QString& text, const QString& title, int timeoutSeconds);
  bool RemoveIcon();

 signals:
  // The default command of a left click, or a click on the balloon.
  void command(int id);
  void balloonClicked();

 private:
  QSystemTrayIcon* _icon = nullptr;
  QPointer<QMenu> _menu;
  QString _tip;
  int _defaultCommand = 0;
};

// Hides a window into the notification area (off the taskbar) and brings it back. Unless
// told not to, and when the desktop's interface effects are on, the window's caption flies
// to the notification area as it goes and back as it comes.
void MinimiseToTray(QWidget* window, bool noAnimation = false);
void RestoreFromTray(QWidget* window, bool noAnimation = false);
// Where the icon sits; the bottom right corner of the work area, 150 by 30, when the
// notification area does not say.
QRect NotificationAreaRect();
// The caption strip of a window on the screen: its frame's top, as high as its title bar.
QRect CaptionRect(const QWidget* window);
// Draws a caption flying from one place to the other, without waiting for it; false when
// the desktop's interface effects are off.
bool AnimateCaption(QWidget* window, const QRect& from, const QRect& to);
