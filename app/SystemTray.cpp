#include "app/SystemTray.h"

#include <QWidget>

CSystemTray::CSystemTray(QObject* parent) : QObject(parent) {}

CSystemTray::~CSystemTray() { RemoveIcon(); }

bool CSystemTray::Create(const QIcon& icon, const QString& tip, QMenu* menu, int defaultCommand) {
  if (_icon) return true;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  _icon = new QSystemTrayIcon(icon, this);
  _menu = menu;
  _defaultCommand = defaultCommand;
  if (menu) _icon->setContextMenu(menu);
  SetTooltipText(tip);
  connect(_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger && _defaultCommand) emit command(_defaultCommand);
  });
  connect(_icon, &QSystemTrayIcon::messageClicked, this, &CSystemTray::balloonClicked);
  _icon->show();
  return true;
}

bool CSystemTray::SetTooltipText(const QString& text) {
  _tip = text.left(kMaxTipLength);
  if (!_icon) return false;
  _icon->setToolTip(_tip);
  return true;
}

bool CSystemTray::ShowBalloon(const QString& text, const QString& title, int timeoutSeconds) {
  if (!_icon || !QSystemTrayIcon::supportsMessages()) return false;
  _icon->showMessage(title.left(kMaxBalloonTitle), text.left(kMaxBalloonText),
                     QSystemTrayIcon::Information, timeoutSeconds * 1000);
  return true;
}

bool CSystemTray::RemoveIcon() {
  if (!_icon) return false;
  _icon->hide();
  delete _icon;
  _icon = nullptr;
  return true;
}

void MinimiseToTray(QWidget* window) {
  // A hidden top-level window leaves the taskbar too.
  window->hide();
}

void RestoreFromTray(QWidget* window) {
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}
