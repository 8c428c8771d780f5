/*
 * Shows the notification-area icon and flies the window's caption between the window and the icon
 * as it hides or returns. Create records the icon in a file-wide guarded pointer, so
 * NotificationAreaRect can find where it sits; the pointer clears itself when the icon is deleted.
 * MinimiseToTray and RestoreFromTray hide or show the window and start a CaptionFlight: a
 * frameless strip whose geometry is animated from one rectangle to the other, and which closes and
 * deletes itself when the animation ends.
 */
#include "app/SystemTray.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The icon shown last: the notification area's place is where it sits.
QPointer<QSystemTrayIcon> g_areaIcon;

// Length of one caption flight, in milliseconds.
constexpr int kFlightMs = 250;

// A caption bar on its way: drawn as the title bars of the desktop's palette are, never
// taking the focus or the mouse, gone when it arrives.
class CaptionFlight : public QWidget {
 public:
  // The strip is never managed by the window manager, takes no focus and lets the mouse pass
  // through.
  CaptionFlight(QWidget* window, const QRect& from, const QRect& to)
      : QWidget(window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                            Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint),
        _title(window->windowTitle()) {
    setObjectName(QStringLiteral("captionAnimation"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing at the animation's end frees the widget, so the bare new in AnimateCaption holds
    // nothing afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(from);
    auto* flight = new QPropertyAnimation(this, "geometry", this);
    flight->setDuration(kFlightMs);
    flight->setStartValue(from);
    flight->setEndValue(to);
    // Starts slowly and speeds up towards the target.
    flight->setEasingCurve(QEasingCurve::InQuad);
    connect(flight, &QAbstractAnimation::finished, this, &QWidget::close);
    show();
    flight->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor active = palette().color(QPalette::Active, QPalette::Highlight);
    QLinearGradient fill(rect().topLeft(), rect().topRight());
    fill.setColorAt(0, active.darker(130));
    fill.setColorAt(1, active.lighter(130));
    p.fillRect(rect(), fill);
    // A strip below 10 pixels high or 30 wide shows only its gradient, without the title.
    if (height() < 10 || width() < 30) return;
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    // The title is inset 6 pixels on each side and elided on the right to fit.
    const QRect text = rect().adjusted(6, 0, -6, 0);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(_title, Qt::ElideRight, text.width()));
  }

 private:
  QString _title;
};

bool animationsOn() { return QApplication::isEffectEnabled(Qt::UI_General); }

}  // namespace

CSystemTray::CSystemTray(QObject* parent) : QObject(parent) {}

CSystemTray::~CSystemTray() { RemoveIcon(); }

bool CSystemTray::Create(const QIcon& icon, const QString& tip, QMenu* menu, int defaultCommand) {
  // A second call keeps the first icon, menu and command and still reports success.
  if (_icon) return true;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  _icon = new QSystemTrayIcon(icon, this);
  _menu = menu;
  _defaultCommand = defaultCommand;
  if (menu) _icon->setContextMenu(menu);
  g_areaIcon = _icon;
  SetTooltipText(tip);
  connect(_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    // Only a left click (Trigger) with a nonzero default command emits it.
    if (r == QSystemTrayIcon::Trigger && _defaultCommand) emit command(_defaultCommand);
  });
  connect(_icon, &QSystemTrayIcon::messageClicked, this, &CSystemTray::balloonClicked);
  _icon->show();
  return true;
}

bool CSystemTray::SetTooltipText(const QString& text) {
  // The tip is cut to 127 characters and kept even without an icon, so GetTooltipText returns it.
  _tip = text.left(kMaxTipLength);
  if (!_icon) return false;
  _icon->setToolTip(_tip);
  return true;
}

bool CSystemTray::ShowBalloon(const QString& text, const QString& title, int timeoutSeconds) {
  if (!_icon || !QSystemTrayIcon::supportsMessages()) return false;
  // The timeout is converted from seconds to milliseconds: 5 becomes 5000.
  _icon->showMessage(title.left(kMaxBalloonTitle), text.left(kMaxBalloonText),
                     QSystemTrayIcon::Information, timeoutSeconds * 1000);
  return true;
}

bool CSystemTray::RemoveIcon() {
  if (!_icon) return false;
  _icon->hide();
  // Deleting the icon also clears the file-wide pointer that NotificationAreaRect reads.
  delete _icon;
  _icon = nullptr;
  return true;
}

QRect NotificationAreaRect() {
  // The icon's own geometry is used only when it is visible and non-empty.
  if (g_areaIcon && g_areaIcon->isVisible()) {
    const QRect icon = g_areaIcon->geometry();
    if (icon.isValid() && !icon.isEmpty()) return icon;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // A work area of 1920 by 1040 at the origin gives a 150 by 30 rectangle at (1770, 1010).
  return QRect(work.right() + 1 - 150, work.bottom() + 1 - 30, 150, 30);
}

QRect CaptionRect(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  // The title height is the distance from the frame's top to the client area's top. When that is
  // zero, as before the frame is drawn, the style's title-bar height is used; the height is at
  // least 1, so the strip is never empty.
  int title = window->geometry().top() - frame.top();
  if (title <= 0) title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return QRect(frame.topLeft(), QSize(frame.width(), std::max(title, 1)));
}

bool AnimateCaption(QWidget* window, const QRect& from, const QRect& to) {
  // Also false for a null window or an empty rectangle.
  if (!window || !animationsOn() || from.isEmpty() || to.isEmpty()) return false;
  new CaptionFlight(window, from, to);
  return true;
}

void MinimiseToTray(QWidget* window, bool noAnimation) {
  // Only a window on the screen has a caption to fly.
  if (!noAnimation && window->isVisible() && !window->isMinimized())
    AnimateCaption(window, CaptionRect(window), NotificationAreaRect());
  // A hidden top-level window leaves the taskbar too.
  window->hide();
}

void RestoreFromTray(QWidget* window, bool noAnimation) {
  // Taken before the window is shown, so the flight runs only when the window was actually away.
  const bool wasHidden = !window->isVisible() || window->isMinimized();
  // Clears only the minimised bit, so a maximised state survives.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  if (!noAnimation && wasHidden)
    AnimateCaption(window, NotificationAreaRect(), CaptionRect(window));
}
