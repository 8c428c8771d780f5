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

// Hides a window into the notification area (off the taskbar) and brings it back.
void MinimiseToTray(QWidget* window);
void RestoreFromTray(QWidget* window);
