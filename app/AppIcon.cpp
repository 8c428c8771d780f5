/*
 * Draws the program icon once, in five sizes from 16 to 64 pixels, and keeps it in a
 * function-local static so later calls return the same icon.
 */
#include "app/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon AppIcon() {
  static QIcon icon;
  if (!icon.isNull()) return icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5d, 0x8a));
    // A half-pixel inset keeps the antialiased edge inside the pixmap; at 48 pixels the corners
    // round by 8.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(int(size * 0.72));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Л"));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
